/*
 * Publishes the numeric functions as a class that callers reach by name or through the declared
 * interface. A call by name goes through the method table to the same member that an early-bound
 * caller uses, and the member forwards to the free functions. Domain messages travel through the
 * per-thread module text, which WithMessage clears before and copies after the evaluation.
 * DllGetClassObject is the entry through which the class is handed out.
 */
#include "cQuorvalrary.h"

#include "MATH_mDeclare.h"
#include "MATH_mMix.h"
#include "TRIG.h"
#include "com/server.h"

namespace quorval {

namespace {
// The frame of a method with a message: clear, evaluate, hand the message back. A run-time fault
// passes to the caller and leaves sErrMsg as it was.
template <class F>
double WithMessage(std::string& sErrMsg, F&& f) {
  // The functions write the text only on a domain error and never clear it. Without this line an
  // earlier message, such as one left by d_aCos, would come back with a valid result.
  ModuleErrorText().clear();
  const double r = f();
  sErrMsg = ModuleErrorText();
  return r;
}
}  // namespace

const com::MethodTable<cQuorvalrary>& cQuorvalrary::Methods() {
  // Built once, on the first call, and shared by all objects. The strings are the names callers
  // use, so changing one breaks calls by name even though the code still compiles.
  static const com::MethodTable<cQuorvalrary> table = [] {
    com::MethodTable<cQuorvalrary> t;
    t.Add("d_Cosh", &cQuorvalrary::d_Cosh)
        .Add("d_aCosech", &cQuorvalrary::d_aCosech)
        .Add("d_aCos", &cQuorvalrary::d_aCos)
        .Add("d_Coth", &cQuorvalrary::d_Coth)
        .Add("d_Sech", &cQuorvalrary::d_Sech)
        .Add("d_Tanh", &cQuorvalrary::d_Tanh)
        .Add("d_aSinh", &cQuorvalrary::d_aSinh)
        .Add("d_aCot", &cQuorvalrary::d_aCot)
        .Add("d_aSin", &cQuorvalrary::d_aSin)
        .Add("d_aCosh", &cQuorvalrary::d_aCosh)
        .Add("d_aTanh", &cQuorvalrary::d_aTanh)
        .Add("d_Cosech", &cQuorvalrary::d_Cosech)
        .Add("d_aSech", &cQuorvalrary::d_aSech)
        .Add("d_Sinh", &cQuorvalrary::d_Sinh)
        .Add("d_aCoth", &cQuorvalrary::d_aCoth)
        .Add("d_Log10", &cQuorvalrary::d_Log10)
        .Add("EvaluatePolynomium", &cQuorvalrary::EvaluatePolynomium);
    return t;
  }();
  return table;
}

// x arrives by reference but is passed on by value, so the caller's variable keeps its value. The
// methods without sErrMsg neither clear nor return the module text.
double cQuorvalrary::d_Cosh(double& x) { return Cosh(x); }
double cQuorvalrary::d_aCosech(double& x) { return ACosech(x); }
double cQuorvalrary::d_aCos(double& x) { return ACos(x); }
double cQuorvalrary::d_Coth(double& x) { return Coth(x); }
double cQuorvalrary::d_Sech(double& x) { return Sech(x); }
double cQuorvalrary::d_Tanh(double& x) { return Tanh(x); }
double cQuorvalrary::d_aSinh(double& x) { return ASinh(x); }
double cQuorvalrary::d_aCot(double& x) { return ACot(x); }
double cQuorvalrary::d_aSin(double& x, std::string& sErrMsg) { return WithMessage(sErrMsg, [&] { return ASin(x); }); }
double cQuorvalrary::d_aCosh(double& x, std::string& sErrMsg) { return WithMessage(sErrMsg, [&] { return ACosh(x); }); }
double cQuorvalrary::d_aTanh(double& x, std::string& sErrMsg) { return WithMessage(sErrMsg, [&] { return ATanh(x); }); }
double cQuorvalrary::d_Cosech(double& x, std::string& sErrMsg) {
  return WithMessage(sErrMsg, [&] { return Cosech(x); });
}
double cQuorvalrary::d_aSech(double& x, std::string& sErrMsg) { return WithMessage(sErrMsg, [&] { return ASech(x); }); }
double cQuorvalrary::d_Sinh(double& x) { return Sinh(x); }
double cQuorvalrary::d_aCoth(double& x, std::string& sErrMsg) { return WithMessage(sErrMsg, [&] { return ACoth(x); }); }
double cQuorvalrary::d_Log10(double& x, std::string& sErrMsg) { return WithMessage(sErrMsg, [&] { return Log10(x); }); }

// Faults raised in the sum, such as error 9 for an unallocated array, pass to the caller;
// otherwise the Variant holds a Double.
com::Variant cQuorvalrary::EvaluatePolynomium(double& x, com::Array<double>& c) {
  return com::Variant(PolynomialSum(x, c));
}

}  // namespace quorval

// The library's type library and class factory.
COM_EXPORT const char ComTypeLibrary[] =
    "coclass cQuorvalrary {8E3B6F41-2C0D-4A57-B1C9-4D2E51A00001}\n"
    "interface _cQuorvalrary {8E3B6F41-2C0D-4A57-B1C9-4D2E51A00002}\n";

COM_EXPORT int32_t DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** factory) {
  // The entry name repeats the coclass name in ComTypeLibrary, and GetClassObject receives both,
  // so keep them the same. Each run of the lambda makes a new object.
  static const com::ClassEntry classes[] = {
      {"cQuorvalrary", [] { return com::ObjectPtr(std::make_shared<quorval::cQuorvalrary>()); }},
  };
  return com::GetClassObject(ComTypeLibrary, classes, clsid, iid, factory);
}
