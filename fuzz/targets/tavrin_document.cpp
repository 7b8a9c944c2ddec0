// The property library's fluid document (the deciphered JSON of a fluid file) read into its
// equations record. A malformed document raises (the loader turns that into a refused load) or
// leaves a block empty; it never crashes.
#include <exception>
#include <string>

#include "document.hpp"
#include "registry.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TAVRIN::set_logger_silencing(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TAVRIN::Equations record;
  try {
    TAVRIN::read_document(text, record);
  } catch (const std::exception&) {
  }
  return 0;
}
