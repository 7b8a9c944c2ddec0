#pragma once
// The declared interface of the math library's class cQuorvalrary (interface _cQuorvalrary of its
// type library), for callers that bind early: they create the object from the library as every
// caller does, ask it for this interface and call its methods directly; the same methods answer by
// name. Header only: a caller shares this declaration, it links nothing of the library.
#include <string>
#include <string_view>

#include "com/array.h"
#include "com/variant.h"

namespace quorval {

class IQuorvalrary {
 public:
  static constexpr std::string_view kIID = "{8E3B6F41-2C0D-4A57-B1C9-4D2E51A00002}";

  virtual double d_Cosh(double& x) = 0;
  virtual double d_aCosech(double& x) = 0;
  virtual double d_aCos(double& x) = 0;
  virtual double d_Coth(double& x) = 0;
  virtual double d_Sech(double& x) = 0;
  virtual double d_Tanh(double& x) = 0;
  virtual double d_aSinh(double& x) = 0;
  virtual double d_aCot(double& x) = 0;
  virtual double d_aSin(double& x, std::string& sErrMsg) = 0;
  virtual double d_aCosh(double& x, std::string& sErrMsg) = 0;
  virtual double d_aTanh(double& x, std::string& sErrMsg) = 0;
  virtual double d_Cosech(double& x, std::string& sErrMsg) = 0;
  virtual double d_aSech(double& x, std::string& sErrMsg) = 0;
  virtual double d_Sinh(double& x) = 0;
  virtual double d_aCoth(double& x, std::string& sErrMsg) = 0;
  virtual double d_Log10(double& x, std::string& sErrMsg) = 0;
  virtual com::Variant EvaluatePolynomium(double& x, com::Array<double>& c) = 0;

 protected:
  ~IQuorvalrary() = default;
};

}  // namespace quorval
