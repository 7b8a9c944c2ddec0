// The driver of a fuzz target in the ordinary build, where libFuzzer is not linked: every file named
// on the command line, or found in a folder named there, is handed to the target once, as libFuzzer
// hands it an input. The target's own checks abort on a finding, so a seed that breaks a reader fails
// the test that runs this driver; an ordinary end prints how many inputs were replayed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional in a target; a weak declaration is null where the target does not define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool Replay(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty input is handed over as libFuzzer hands it: a valid pointer and size 0.
  static const uint8_t none = 0;
  LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path arg(argv[i]);
    std::error_code ec;
    if (fs::is_directory(arg, ec)) {
      for (const auto& entry : fs::recursive_directory_iterator(arg))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
      inputs.push_back(arg);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  // The empty input first: every reader must refuse it.
  static const uint8_t none = 0;
  LLVMFuzzerTestOneInput(&none, 0);
  int failed = 0;
  for (const auto& file : inputs)
    if (!Replay(file)) ++failed;
  std::printf("%zu inputs replayed, %d unreadable\n", inputs.size() + 1, failed);
  return failed == 0 ? 0 : 1;
}
