#pragma once
// What every fuzz target of the file readers shares: a private folder for the files it writes and
// the checks that fail a run.
//
// A reader is driven as the program drives it: the input bytes are written to the file the reader
// opens, then the reader is called. Whatever the bytes, the reader must return (no crash, no hang),
// close every file it opened and report what it refused as it documents; a check that fails
// aborts, which libFuzzer reports as a finding with the input that caused it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace trelmfuzz {

namespace fs = std::filesystem;

// Stops the run with a finding.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}
inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

// A folder of this process alone below the system's temporary folder, removed at exit.
inline const fs::path& PrivateFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "trelm_fuzz_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("no private temporary folder");
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(PrivateFolder(), ec);
    });
    return fs::path(pattern);
  }();
  return folder;
}

inline void WriteBytes(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) Fail("cannot write the input file");
}
inline void WriteText(const fs::path& file, std::string_view text) {
  WriteBytes(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace trelmfuzz
