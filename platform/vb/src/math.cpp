#include "vb/math.h"

#include <dlfcn.h>

namespace vb::detail {

namespace {
double LibraryPow(double x, double y) { return std::pow(x, y); }
}  // namespace

// glibc's pow is a wrapper that calls the IEEE power function and then sets errno on overflow,
// underflow or a domain error, returning the value unchanged. The IEEE function is exported as
// __pow_finite (an entry kept for programs built against older releases); it is the very function
// the wrapper calls, chosen for the processor the same way. Only glibc on x86-64 is known to carry
// it under this version; anywhere else the library's pow is used.
PowFunction ResolveIeeePow() noexcept {
#if defined(__GLIBC__) && defined(__x86_64__)
  if (void* libm = dlopen("libm.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
    void* f = dlvsym(libm, "__pow_finite", "GLIBC_2.15");
    dlclose(libm);
    if (f) return reinterpret_cast<PowFunction>(f);
  }
#endif
  return &LibraryPow;
}

}  // namespace vb::detail
