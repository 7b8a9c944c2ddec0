// The property library's fluid loader on a fluid file: the file deciphered, its document read and
// the fluid entered in the registry. The first byte chooses what the rest is: 0 the file's bytes as
// stored (damaged headers, wrong keys, cut files), otherwise the document, enciphered here with the
// library's key so that the loader's document path sees what the input says.
#include <exception>
#include <string>

#include "FuzzSupport.h"
#include "fluid_file.hpp"
#include "fluid_key.hpp"
#include "registry.hpp"

using namespace trelmfuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TAVRIN::set_logger_silencing(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const fs::path folder = [] {
    const fs::path f = PrivateFolder() / "tavrin";
    fs::create_directories(f);
    return f;
  }();
  const fs::path file = folder / "FUZZ.ref";
  if (data[0] == 0) {
    WriteBytes(file, data + 1, size - 1);
  } else {
    const std::string document(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!TAVRIN::write_fluid_file(file.string(), document, TAVRIN::fluid_key_text()).empty()) return 0;
  }
  std::lock_guard<std::recursive_mutex> lock(TAVRIN::library_mutex());
  Check(TAVRIN::update_fluid_path(folder.string()) == 0, "the fluid folder is not accepted");
  TAVRIN::fluid_registry().clear();
  const int loaded = TAVRIN::load_fluid("FUZZ");
  Check(loaded == 0 || loaded == 1, "the loader answers neither 0 nor 1");
  if (loaded != 0) Check(TAVRIN::fluid_registry().empty(), "a refused fluid file was entered in the registry");
  return 0;
}
