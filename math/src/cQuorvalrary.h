#pragma once
// cQuorvalrary: hyperbolic and inverse trigonometric functions, the base-10 logarithm and
// polynomial sums, reached by name. Methods with an sErrMsg parameter clear the module error text,
// evaluate and copy the text to sErrMsg (empty when x was inside the domain).
#include <string>

#include "com/object.h"

namespace quorval {

class cQuorvalrary : public com::Dispatch<cQuorvalrary> {
 public:
  static constexpr std::string_view kClassName = "cQuorvalrary";
  static const com::MethodTable<cQuorvalrary>& Methods();

  double d_Cosh(double& x);
  double d_aCosech(double& x);
  double d_aCos(double& x);
  double d_Coth(double& x);
  double d_Sech(double& x);
  double d_Tanh(double& x);
  double d_aSinh(double& x);
  double d_aCot(double& x);
  double d_aSin(double& x, std::string& sErrMsg);
  double d_aCosh(double& x, std::string& sErrMsg);
  double d_aTanh(double& x, std::string& sErrMsg);
  double d_Cosech(double& x, std::string& sErrMsg);
  double d_aSech(double& x, std::string& sErrMsg);
  double d_Sinh(double& x);
  double d_aCoth(double& x, std::string& sErrMsg);
  double d_Log10(double& x, std::string& sErrMsg);
  com::Variant EvaluatePolynomium(double& x, com::Array<double>& c);
};

}  // namespace quorval
