#pragma once
// The numeric types of the run time the engines and the program are written against.
#include <cstdint>

namespace vb {

using Single = float;     // 32-bit IEEE float
using Integer = int16_t;  // 16-bit signed
using Long = int32_t;     // 32-bit signed
using Boolean = bool;

// -1E35 as a Single marks a value that is not given or was not computed.
inline constexpr Single NotAvailable = -1e35f;
// The same marker widened to a Double (-1.0000000409184788E35).
inline constexpr double NotAvailableDbl = static_cast<double>(NotAvailable);

}  // namespace vb
