#pragma once
// cQuorvalrary: hyperbolic and inverse trigonometric functions, the base-10 logarithm and
// polynomial sums, reached by name and through the declared interface IQuorvalrary (the same
// members either way). Methods with an sErrMsg parameter clear the module error text, evaluate and
// copy the text to sErrMsg (empty when x was inside the domain).
#include <string>

#include "com/interface.h"
#include "com/object.h"
#include "quorval/IQuorvalrary.h"

namespace quorval {

class cQuorvalrary : public com::Dispatch<cQuorvalrary>, public IQuorvalrary {
 public:
  static constexpr std::string_view kClassName = "cQuorvalrary";
  static const com::MethodTable<cQuorvalrary>& Methods();

  void* QueryInterface(const com::Guid& iid) override {
    return com::ImplementsInterfaces<cQuorvalrary, IQuorvalrary>(*this, iid);
  }

  double d_Cosh(double& x) override;
  double d_aCosech(double& x) override;
  double d_aCos(double& x) override;
  double d_Coth(double& x) override;
  double d_Sech(double& x) override;
  double d_Tanh(double& x) override;
  double d_aSinh(double& x) override;
  double d_aCot(double& x) override;
  double d_aSin(double& x, std::string& sErrMsg) override;
  double d_aCosh(double& x, std::string& sErrMsg) override;
  double d_aTanh(double& x, std::string& sErrMsg) override;
  double d_Cosech(double& x, std::string& sErrMsg) override;
  double d_aSech(double& x, std::string& sErrMsg) override;
  double d_Sinh(double& x) override;
  double d_aCoth(double& x, std::string& sErrMsg) override;
  double d_Log10(double& x, std::string& sErrMsg) override;
  com::Variant EvaluatePolynomium(double& x, com::Array<double>& c) override;
};

}  // namespace quorval
