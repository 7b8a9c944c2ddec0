#pragma once
// The four errors of the property component. They are raised as object errors (the object-error
// base plus 1000, 1010, 1020 or 1030) with the component's fixed texts; the detail says what
// exactly was refused and goes into the caller's error-text argument.
#include <cstdint>
#include <string>

#include "vb/error.h"

namespace vortax {

enum class Fault : int32_t {
  FileUnreadable = 1000,   // the data file exists but its contents cannot be read
  FileNotOpened = 1010,    // the data file cannot be opened
  InvalidProperty = 1020,  // a property, state, fluid or range the component cannot answer
  FluidNotSet = 1030,      // no fluid selected for the side on this thread
};

inline int32_t ErrorNumber(Fault f) { return vb::err::ObjectErrorBase + static_cast<int32_t>(f); }
const char* FaultText(Fault f);

class VortaxError : public vb::Error {
 public:
  VortaxError(Fault f, std::string detail);
  Fault fault() const noexcept { return fault_; }
  const std::string& detail() const noexcept { return detail_; }

 private:
  Fault fault_;
  std::string detail_;
};

[[noreturn]] void Fail(Fault f, std::string detail);

}  // namespace vortax
