/*
 * Computes friction factors for smooth and ribbed tubes as a function of Reynolds number, on the
 * scale where the drop is 4 f (L / D) velocity heads. Each correlation runs inside a common error
 * frame. Input outside a fitted range only appends a warning and the calculation goes on. One
 * ribbed correlation takes its starting value from another and refines it by iteration.
 */
#include "PELNA_mFRICTION.h"

#include <cmath>

#include "engine_common/ST_mERROR.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

// The frame of a friction-factor procedure: result 0 after a run-time error.
template <class Body>
double Frame(std::string_view name, vb::Long& lngErr, std::string& sErrMsg, Body&& body) {
  double result = 0;
  if (!st::ErrorFrame(name, lngErr, sErrMsg, [&] { result = body(); })) return 0;
  return result;
}

// The fitted ranges of the ribbed-tube correlations.
void CheckRibbedRange(double Re, double e, double Di, double alpha, std::string& sErrMsg) {
  const double r = vb::Div(e, Di);
  if (alpha < 25 || alpha > 45)
    sErrMsg = st::AddWarning(sErrMsg, "W0025", vb::Format(alpha, "0.0"), vb::NotAvailable, 37);
  if (r < 0.024 || r > 0.041) sErrMsg = st::AddWarning(sErrMsg, "W0026", vb::Format(r, "0.000"), vb::NotAvailable, 18);
  if (Re < 5000) sErrMsg = st::AddWarning(sErrMsg, "W0027", vb::Format(Re, "0.0"), vb::Integer(5000), 18);
}

}  // namespace

double Get_FF_SMOOTH(double Re, vb::Long& lngErr, std::string& sErrMsg) {
  return Frame("Get_FF_SMOOTH", lngErr, sErrMsg, [&] {
    double darcy;
    // The branches give the Darcy factor, four times the one returned: Re 1000 gives 0.064,
    // returned as 0.016.
    if (Re <= 2320) darcy = vb::Div(64, Re);
    else if (Re <= 20000) darcy = vb::Div(0.3164, vb::Pow(Re, 0.25));
    else darcy = vb::Div(0.3964, vb::Pow(Re, 0.3)) + 0.0054;
    return darcy / 4;
  });
}

double Get_FF_RIPPLED_Webb6(double Re, double Ns, double e, double Di, double alpha, vb::Long& lngErr,
                            std::string& sErrMsg) {
  return Frame("Get_FF_RIPPLED_Webb6", lngErr, sErrMsg, [&] {
    CheckRibbedRange(Re, e, Di, alpha, sErrMsg);
    const double r = vb::Div(e, Di);
    return vb::Checked(0.108 * vb::Pow(Re, -0.283) * vb::Pow(Ns, 0.221) * vb::Pow(r, 0.785) * vb::Pow(alpha, 0.78));
  });
}

double Get_FF_RIPPLED_Webb9(double Re, double Ns, double e, double Di, double alpha, vb::Long& lngErr,
                            std::string& sErrMsg) {
  return Frame("Get_FF_RIPPLED_Webb9", lngErr, sErrMsg, [&]() -> double {
    CheckRibbedRange(Re, e, Di, alpha, sErrMsg);
    const double r = vb::Div(e, Di);
    // The explicit correlation supplies the starting point; without a valid one the iteration is
    // not entered.
    const double f6 = Get_FF_RIPPLED_Webb6(Re, Ns, e, Di, alpha, lngErr, sErrMsg);
    if (lngErr > 0) return 0;
    // Roughness function of the ribs, 1 / m = C m^0.2138 + B with m = sqrt(2 f), solved for m.
    const double C = 4.762 * vb::Pow(r * Re, 0.2138) * vb::Pow(Ns, -0.1096) * vb::Pow(alpha, -0.297);
    const double B = -2.5 * vb::Log(2 * r) - 3.75;
    constexpr int kMaxSteps = 100;
    double m = vb::Sqr(2 * f6);
    // F is 2 m^2, which equals 4 f, hence the division by 4 at the end.
    double F = 2 * m * m;
    int count = 0;
    bool converged = false;
    do {
      ++count;
      m = vb::Div(1, C * vb::Pow(m, 0.2138) + B);
      const double Fnew = 2 * m * m;
      // Iteration stops once F changes by less than 1 percent between passes.
      converged = std::abs(vb::Div(Fnew - F, F)) < 0.01;
      F = Fnew;
    } while (!converged && count <= kMaxSteps);
    // The loop can reach pass 101, and doing so always brings the warning; the last value is still
    // returned.
    if (count > kMaxSteps) sErrMsg = st::AddWarning(sErrMsg, "W0031", vb::NotAvailable, vb::NotAvailable, 18);
    return F / 4;
  });
}

double Get_FF_RIPPLED_CSL(double Re, vb::Long& lngErr, std::string& sErrMsg) {
  return Frame("Get_FF_RIPPLED_CSL", lngErr, sErrMsg, [&] {
    if (Re < 20000) sErrMsg = st::AddWarning(sErrMsg, "W0027", vb::Format(Re, "0.0"), vb::Integer(20000), 18);
    return 2.662 * vb::Pow(Re, -0.375) / 4;
  });
}

double Get_FF_RIPPLED_C6(double Re, vb::Long& lngErr, std::string& sErrMsg) {
  return Frame("Get_FF_RIPPLED_C6", lngErr, sErrMsg, [&] {
    const double l = vb::Log(Re);
    // A cubic in ln(Re) that yields the factor directly, so no division by 4 follows. At Re 20000
    // it gives about 0.0177.
    return vb::Exp(-30.216294 + 6.566 * l - 0.5398 * l * l + 0.014513 * l * l * l);
  });
}

}  // namespace pelna
