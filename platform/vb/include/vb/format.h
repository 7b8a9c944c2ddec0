#pragma once
// Format(value, pattern): numbers as text by a user-defined pattern or a named format.
//
// Patterns: digit placeholders "0" (always a digit) and "#" (a digit only when significant), "." the
// decimal separator, "," a thousands separator when it stands between digit placeholders, "%"
// multiplies by 100, "E+00" / "E-00" / "e+00" / "e-00" the scientific form with at least as many
// exponent digits as zeros; any other character and text in double quotes or after "\" is a literal.
// Up to three sections separated by ";" (positive; negative; zero). Named formats: "General Number",
// "Fixed", "Standard", "Percent", "Scientific". Rounding is half away from zero on the value's own
// decimal digits (7 significant digits for a Single, 15 for a Double), as the run time rounds.
#include <string>
#include <string_view>

#include "vb/types.h"

namespace vb {

std::string Format(double value, std::string_view pattern);
std::string Format(Single value, std::string_view pattern);
inline std::string Format(int value, std::string_view pattern) {
  return Format(static_cast<double>(value), pattern);
}

}  // namespace vb
