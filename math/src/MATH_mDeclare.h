#pragma once
// The math library's module state: the text of the last domain error, one per thread.
#include <string>

namespace quorval {

std::string& ModuleErrorText();

// -1E35 as a Single, widened to a Double: the result of a failed domain check.
inline constexpr double kNotAvailable = static_cast<double>(-1e35f);
// Half pi as the library has always written it (slightly below pi/2 at full precision).
inline constexpr double kHalfPi = 1.5707963267949;

}  // namespace quorval
