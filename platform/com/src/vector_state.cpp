// The vector registers' state at the entry of an engine call (see com/object.h).
#include "com/object.h"

namespace com {

#if defined(__x86_64__)

namespace {
bool HasAvx() {
  static const bool avx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  return avx;
}
}  // namespace

// Out of line on purpose: at a call every vector register is the caller's to save, so zeroing
// their upper halves here cannot disturb a value the caller keeps.
void CleanVectorUpperState() noexcept {
  if (HasAvx()) __asm__ volatile("vzeroupper" ::: "memory");
}

#else

void CleanVectorUpperState() noexcept {}

#endif

}  // namespace com
