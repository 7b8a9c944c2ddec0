#pragma once
// The math object's functions as the engines' correlations call them (the thread's oMathObject,
// cQuorvalrary of the math library): through the object's declared interface when it has one, by
// name otherwise (a stand-in object); the same member functions answer either way. A thread
// without a math object raises error 91, as a call by name does.
#include <string>

#include "com/array.h"
#include "engine_common/MORVI_mDeclare.h"

namespace st {

// Arc cosine, radians; outside -1..1 the math object's not-available marker.
double MathACos(EngineObjects& g, double x);
double MathCosh(EngineObjects& g, double x);
double MathSinh(EngineObjects& g, double x);
// Base-10 logarithm; errText receives the math object's domain message (empty inside the domain).
double MathLog10(EngineObjects& g, double x, std::string& errText);
// c(0) + c(1) x + c(2) x^2 + ... over the bounds of the coefficients.
double MathPolynomial(EngineObjects& g, double x, com::Array<double>& coefficients);

}  // namespace st
