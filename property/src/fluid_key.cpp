/*
 * Picks the fluid key text: a non-empty TAVRIN_FLUID_KEY wins, while an unset or empty one yields
 * the build's default.
 */
#include "fluid_key.hpp"

#include <cstdlib>

#ifndef TAVRIN_DEFAULT_FLUID_KEY
#error "TAVRIN_DEFAULT_FLUID_KEY must be defined by the build"
#endif

namespace TAVRIN {

std::string fluid_key_text() {
    if (const char* override_key = std::getenv("TAVRIN_FLUID_KEY"); override_key && *override_key)
        return override_key;
    return TAVRIN_DEFAULT_FLUID_KEY;
}

}  // namespace TAVRIN
