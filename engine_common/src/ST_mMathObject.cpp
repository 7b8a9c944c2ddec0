/*
 * Forwards five maths functions to the object in g.oMathObject. Each one first asks Early for the
 * typed interface and calls it directly; when that pointer is null, the same method is called by
 * name and its result converted to Double. Both routes need the same method name and argument
 * order, so change them together.
 */
#include "engine_common/ST_mMathObject.h"

#include "com/object.h"
#include "quorval/IQuorvalrary.h"

namespace st {

namespace {

quorval::IQuorvalrary* Early(EngineObjects& g) { return g.mathEarly.Of(g.oMathObject); }

}  // namespace

double MathACos(EngineObjects& g, double x) {
  if (auto* m = Early(g)) return m->d_aCos(x);
  return com::Call(g.oMathObject, "d_aCos", x).ToDouble();
}

double MathCosh(EngineObjects& g, double x) {
  if (auto* m = Early(g)) return m->d_Cosh(x);
  return com::Call(g.oMathObject, "d_Cosh", x).ToDouble();
}

double MathSinh(EngineObjects& g, double x) {
  if (auto* m = Early(g)) return m->d_Sinh(x);
  return com::Call(g.oMathObject, "d_Sinh", x).ToDouble();
}

double MathLog10(EngineObjects& g, double x, std::string& errText) {
  if (auto* m = Early(g)) return m->d_Log10(x, errText);
  return com::Call(g.oMathObject, "d_Log10", x, errText).ToDouble();
}

double MathPolynomial(EngineObjects& g, double x, com::Array<double>& coefficients) {
  if (auto* m = Early(g)) return m->EvaluatePolynomium(x, coefficients).ToDouble();
  return com::Call(g.oMathObject, "EvaluatePolynomium", x, coefficients).ToDouble();
}

}  // namespace st
