#pragma once
// Arithmetic shared by the tube-side correlations: checked powers and quotients, the math object's
// logarithm and arc cosine, and the guard on the number of integration steps.
#include <cmath>
#include <string>

#include "com/object.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mMathObject.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/math.h"

namespace st::tubeside {

// Pi as the engines carry it; the condensing stratified-flow angle uses the full constant.
inline constexpr double kPi = 3.1415926;
inline constexpr double kPiFull = 3.141592653589793;
inline constexpr double kG = 9.81;  // m/s2

inline double Pw(double x, double y) { return vb::Pow(x, y); }
inline double Dv(double a, double b) { return vb::Div(a, b); }
inline double Ck(double x) { return vb::Checked(x); }

// A code or flag compared after rounding to three decimals.
inline double Code(double v) { return vb::Round(v, 3); }

// Base-10 logarithm from the thread's math object; errText receives its domain message (empty when x
// was in the domain).
inline double Log10(double x, std::string& errText) { return MathLog10(MorviGlobals(), x, errText); }

// Arc cosine in radians from the thread's math object.
inline double ACos(double x) { return MathACos(MorviGlobals(), x); }

// The integration loops count their steps in a 16-bit integer and end when the count equals N, so N
// must be a whole number from 1 to 32767; anything else would run the counter into its overflow
// after 32767 points. Raised at once as an invalid argument instead.
inline void RequireStepCount(double N) {
  if (!(N >= 1 && N <= 32767 && N == std::floor(N)))
    vb::Raise(vb::err::InvalidCall, "Number of integration steps must be a whole number from 1 to 32767, not " +
                                        vb::CStr(N));
}

}  // namespace st::tubeside
