/*
 * Turns a Fault into the component's error: Fail throws a VortaxError whose vb::Error base carries
 * the number and fixed text, while the caller's detail is kept apart for Guarded to put into the
 * error text.
 */
#include "vortax/Errors.h"

namespace vortax {

const char* FaultText(Fault f) {
  switch (f) {
    case Fault::FileUnreadable: return "[VORTAX.DLL] Data could not be read from file Fl_data.bnr!";
    case Fault::FileNotOpened: return "[VORTAX.DLL] Fl_data.bnr could not be opened!";
    case Fault::InvalidProperty: return "[VORTAX.DLL] You try to get an invalid property!";
    case Fault::FluidNotSet: return "[VORTAX.DLL] Fluid not set!";
  }
  return "";
}

VortaxError::VortaxError(Fault f, std::string detail)
    : vb::Error(ErrorNumber(f), FaultText(f), "CLVortax"), fault_(f), detail_(std::move(detail)) {}

void Fail(Fault f, std::string detail) { throw VortaxError(f, std::move(detail)); }

}  // namespace vortax
