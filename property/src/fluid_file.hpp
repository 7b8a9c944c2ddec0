// Writing an enciphered fluid file: the counterpart of the library's decipherment, used by the
// fluid-file tools only.
#pragma once

#include <string>

namespace TAVRIN {

// Enciphers `document` with the fluid key and writes it to `path` with a fresh random IV.
// The file appears complete or not at all. Returns an empty text on success, else the reason.
std::string write_fluid_file(const std::string& path, const std::string& document,
                             const std::string& key_text);

}  // namespace TAVRIN
