// The key text of the fluid-file cipher, shared by the library and the fluid-file writer.
#pragma once

#include <string>

namespace TAVRIN {

// The environment variable TAVRIN_FLUID_KEY when set and not empty, otherwise the key text
// compiled in at configuration (CMake setting TAVRIN_FLUID_KEY).
std::string fluid_key_text();

}  // namespace TAVRIN
