/*
 * Computes the shell-side film coefficients of the condensing tubes, the flooded pool and a
 * desuperheater bundle. On the condensing path a film model picked by flag runs first, the
 * vapour-side resistance of a mixture follows, and the two are joined in series before scaling to
 * the external surface. Condensation and pool properties come from the shared PelnaGlobals() set,
 * which must be filled beforehand, while the desuperheater gets its vapour as an argument.
 * Failures travel through lngErr and sErrMsg, so a nested result counts only after lngErr has been
 * tested.
 */
#include "PELNA_mALFAE.h"

#include <algorithm>
#include <cmath>

#include "ST_mUtility_cond.h"
#include "com/array.h"
#include "com/object.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mMathObject.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

constexpr double NA = vb::NotAvailableDbl;
constexpr double g = 9.81;  // m/s2

// The frame of a procedure with a result r0 after a run-time error.
template <class Body>
double Frame(std::string_view name, double r0, vb::Long& lngErr, std::string& sErrMsg, Body&& body) {
  // A body that stops itself through lngErr still hands back its own return value; r0 replaces it
  // only when the frame reports a run-time error. With r0 = 0 a failure looks like a legitimate
  // zero, so callers must go by lngErr and not by the number.
  double result = r0;
  if (!st::ErrorFrame(name, lngErr, sErrMsg, [&] { result = body(); })) return r0;
  return result;
}

// Blocking finding of a method switch: the list holds only its entry.
void BlockMethod(const char* code, double flag, vb::Long& lngErr, std::string& sErrMsg) {
  // Starting from an empty list drops the warnings gathered so far, unlike the non-blocking
  // warnings below, which are appended to sErrMsg.
  lngErr = st::kBlockingCheck;
  sErrMsg = st::AddWarning("", code, vb::Format(flag, "0.0"), vb::NotAvailable, 18);
}

bool TakesReducedCoefficient(vb::Long code) {
  return code == 1002 || code == 1004 || code == 5009 || code == 5010 || code == 5130;
}

}  // namespace

double CalculateALFAE(const CondMethodFlags& flags, double Pdew, double mRef, double dT, const TubeGeometry& outside,
                      double kw, double DIshell, double NTcond, double SextM, double XTCoefficient, double& RBell,
                      vb::Long& lngErr, std::string& sErrMsg) {
  // Cleared before the frame, so RBell reads 0 whenever the calculation ends before a resistance
  // has been found.
  RBell = 0;
  return Frame("CalculateALFAE", NA, lngErr, sErrMsg, [&]() -> double {
    const TubeGeometry& o = outside;
    double alpha;
    if (SwitchIs(flags.FlagALFAE, 1)) {
      double phi = 0;
      alpha = Get_ALFAE_FF(dT, o.FinHeight, o.FinThickness, o.Theta, o.FinPitch, o.Dtip, o.Dbase, kw, phi, lngErr,
                           sErrMsg);
    } else if (SwitchIs(flags.FlagALFAE, 2)) {
      alpha = Get_ALFAE_XT(dT, o.Dbase, SextM, XTCoefficient, lngErr, sErrMsg);
    } else {
      BlockMethod("W5007", flags.FlagALFAE, lngErr, sErrMsg);
      return NA;
    }
    // Tested before the resistance is calculated, since that procedure starts its own status and
    // would clear this error.
    if (lngErr > 0) return NA;
    double Z = 0, alphaV = 0;
    const double R = Get_TResistance_BELL(mRef, DIshell, NTcond, o.Dtip, o.FinPitch, o.FinHeight, o.FinThickness,
                                          flags.FlagBell, Z, alphaV, lngErr, sErrMsg);
    RBell = R;
    if (lngErr > 0) return NA;
    // Both film models refer their coefficient to the root cylinder. Example: alpha = 10000, R =
    // 0.0001 and rootShare = 0.3 give 1 / (0.0001 + 0.00003) = 7692, and 2308 on the external
    // surface; a code with the reduced coefficient gives 0.6 * 10000 * 0.3 = 1800. For those codes
    // the resistance is still calculated and reported in RBell, and its failure still stops the
    // method.
    const double rootShare = vb::Div(kPi * o.Dbase, SextM);  // root cylinder over external surface
    const double alphaMix = TakesReducedCoefficient(PelnaGlobals().CondPhysProp.RefCode)
                                ? 0.6 * alpha
                                : vb::Div(1, vb::Div(1, alpha) + R * rootShare);
    return vb::Checked(rootShare * alphaMix);
  });
}

void Get_ALFAE_FF_PhysProp(double& rhoV, double& r, double& rhoL, double& kL, double& sigma, double& muL,
                           double& muV, double& cpL, vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("Get_ALFAE_FF_PhysProp", lngErr, sErrMsg, [&] {
    const CondFluidProperties& P = PelnaGlobals().CondPhysProp;
    rhoV = P.RhoVap;
    r = P.Hlv;
    rhoL = P.RhoLiq;
    kL = P.LambdaLiq;
    sigma = P.Sigma;
    muL = P.MuLiq;
    muV = P.MuVap;
    cpL = P.CpLiq;
  });
}

void Get_ALFAE_XT_PhysProp(double& rhoV, double& r, double& rhoL, double& kL, double& muL, vb::Long& lngErr,
                           std::string& sErrMsg) {
  st::ErrorFrame("Get_ALFAE_XT_PhysProp", lngErr, sErrMsg, [&] {
    const CondFluidProperties& P = PelnaGlobals().CondPhysProp;
    rhoV = P.RhoVap;
    r = P.Hlv;
    rhoL = P.RhoLiq;
    kL = P.LambdaLiq;
    muL = P.MuLiq;
  });
}

double Get_FloodingAngle(double s_t, double theta, double h, double Do, double sigma, double rho_l, vb::Long& lngErr,
                         std::string& sErrMsg) {
  return Frame("Get_FloodingAngle", 0, lngErr, sErrMsg, [&] {
    const double x = vb::Div((1 - std::sin(theta)) * s_t, std::cos(theta));
    double B;
    // The two forms meet at the switch: where x = 2h, the factor (s_t / h) / (1 + r * r) equals
    // cos(theta), so the angle does not jump with the fin gap. With theta = 0 and s_t = 2h, r is 1
    // and the factor is 2 / 2 = 1; at s_t = 3h it has fallen to 3 / 3.25 = 0.92.
    if (x > 2 * h) {
      const double r = vb::Div(s_t, 2 * h);
      B = vb::Div(4 * sigma, rho_l * g * Do * s_t) * vb::Div(s_t, h) / (1 + r * r);
    } else {
      B = vb::Div(4 * sigma * std::cos(theta), rho_l * g * Do * s_t);
    }
    // Beyond 2 the arccosine would get an argument above 1. Within the range, B = 0 gives pi
    // (nothing flooded), B = 1 gives pi / 2 and B = 2 gives 0.
    if (B > 2) return 0.0;  // the capillary rise covers the whole circumference
    return st::MathACos(PelnaGlobals(), B - 1);
  });
}

double Get_ALFAE_FF(double dT, double h, double t, double theta, double p, double Do, double Dr, double kw,
                    double& phi, vb::Long& lngErr, std::string& sErrMsg) {
  return Frame("Get_ALFAE_FF", 0, lngErr, sErrMsg, [&]() -> double {
    double rhoV, r, rhoL, kL, sigma, muL, muV, cpL;
    Get_ALFAE_FF_PhysProp(rhoV, r, rhoL, kL, sigma, muL, muV, cpL, lngErr, sErrMsg);
    // The property variables are uninitialised until the copy succeeds, so they must not be read
    // after an error.
    if (lngErr > 0) return 0;
    // Fin thickness and gap at the tip and at the root of a trapezoidal fin.
    const double tt = t - h * std::tan(theta), tr = t + h * std::tan(theta);
    // t is the thickness at half the fin height. With p = 1 mm, t = 0.3 mm, h = 1 mm and
    // tan(theta) = 0.1, the tip is 0.2 mm thick and the root 0.4 mm, leaving gaps of 0.8 and 0.6
    // mm. The tip thickness and the root gap are divisors below and must stay positive. The local
    // st does not hide the namespace, because lookup before :: ignores variables.
    const double st = p - tt, sr = p - tr;
    phi = Get_FloodingAngle(st, theta, h, Do, sigma, rhoL, lngErr, sErrMsg);
    if (lngErr > 0) return 0;
    com::Array<double> coefficients(0, 4);
    coefficients(0) = 0.874;
    coefficients(1) = 0.001991;
    coefficients(2) = -0.02642;
    coefficients(3) = 0.00553;
    coefficients(4) = -0.001363;
    const double zeta = st::MathPolynomial(PelnaGlobals(), phi, coefficients);
    // Condensate retained on the flanks and at the roots within the unflooded arc. tan(phi/2) / phi and
    // phi / sin(phi) take their limits 1/2 and 1 when the whole circumference is flooded.
    const double tanHalfOverPhi = phi > 0 ? std::tan(phi / 2) / phi : 0.5;
    // The caps keep the free shares 1 - S1 and 1 - S2 from turning negative: tan(phi / 2) grows
    // without bound as phi nears pi.
    const double S1 = std::min(1.0, vb::Div(2 * sigma * tanHalfOverPhi, rhoL * g * Dr * h));
    const double S2 = std::min(1.0, vb::Div(4 * sigma * tanHalfOverPhi, rhoL * g * Dr * sr));
    const double halfPi = kPi / 2;
    // Mean condensate path along the flank. Both branches give pi * h / 2 at phi = pi / 2, so the
    // gravity term stays continuous there.
    const double Sm = phi <= halfPi ? (phi > 0 ? phi * h / std::sin(phi) : h) : vb::Div(phi * h, 2 - std::sin(phi));

    const double drive = (rhoL - rhoV) * g;
    // The flux grows with the 0.75 power of the film difference: one sixteenth of the difference
    // leaves one eighth of the flux. A negative difference would put a negative number under the
    // fourth root.
    const auto flux = [&](double A, double d) { return vb::Pow(vb::Div(rhoL * r * A * vb::Pow(kL * d, 3), muL), 0.25); };
    double dTt = dT, dTf = dT, dTx = dT;
    // The root film sees the full difference on each pass, since the fin's temperature drop starts
    // from the root; tip and flank differences shrink from dT as the iteration goes on.
    const double dTr = dT;
    bool flooded = false;
    double qt = 0, qf = 0, qr = 0, qx = 0;
    constexpr int kMaxPasses = 50;
    int k = 0;
    bool converged = false;
    do {
      ++k;
      const double At = 0.143 * vb::Div(sigma, tt * tt * tt) + 0.281 * vb::Div(drive, Do);
      const double Af = 0.143 * vb::Div(sigma, h * h * h) + 0.791 * vb::Div(drive, Sm);
      const double Ar = 0.143 * vb::Div(sigma, sr * sr * sr) + zeta * zeta * zeta * vb::Div(drive, Dr);
      qt = flux(At, dTt);
      qf = flux(Af, dTf);
      qr = 2.96 * flux(Ar, dTr);
      if (!flooded) qx = flux(At, dTx);
      // Fin efficiency of a fin with a tip: temperature differences at its tip and mean over its flank.
      const double alphaT = vb::Div(qt, dTt), alphaF = vb::Div(qf, dTf);
      // The fin conducts the heat taken up by both flanks (hence 2 * alphaF), and beta adds what
      // enters through the tip. As m * h goes to 0, C goes to 1 and S to 0, and the fin keeps the
      // full dT.
      const double m = vb::Sqr(vb::Div(2 * alphaF, kw * tt));
      const double beta = vb::Div(alphaT, m * kw);
      const double C = st::MathCosh(PelnaGlobals(), m * h), S = st::MathSinh(PelnaGlobals(), m * h);
      const double dTtNew = vb::Div(dT, C + beta * S);
      const double dTfNew = vb::Div(dT, m * h) * vb::Div(S + beta * (C - 1), C + beta * S);
      // Flooded arc: the fin conducts from its tip through the retained condensate.
      double dTxNew = dT - qx * h / kw;
      // A conduction drop larger than dT means the flooded tip cannot carry the flux assumed. Its
      // flux is then set to zero for good: the flag stops later passes from recalculating qx,
      // which would otherwise swing between the two states.
      if (dTxNew < 0) {
        dTxNew = dT;
        qx = 0;
        flooded = true;
      }
      if (dTxNew < 0) dTxNew = 0;
      converged = std::abs(dTt - dTtNew) <= 0.01 && std::abs(dTf - dTfNew) <= 0.01 && std::abs(dTx - dTxNew) <= 0.01;
      // On convergence the old differences stay, so the fluxes used below belong to the
      // differences they were calculated from.
      if (!converged) {
        dTt = dTtNew;
        dTf = dTfNew;
        dTx = dTxNew;
      }
    } while (!converged && k <= kMaxPasses);
    // The loop tests k after counting, so pass 51 can run, and reaching it is warned of even if
    // that pass converged. The last fluxes are used either way.
    if (k > kMaxPasses) sErrMsg = st::AddWarning(sErrMsg, "W0010", vb::NotAvailable, vb::NotAvailable, 18);

    // Heat per fin pitch: flanks and tips and roots in the unflooded arc, tips in the flooded arc.
    const double Q = phi * ((Do * Do - Dr * Dr) / 2 * (1 - S1) * qf + tt * Do * qt) + phi * (1 - S2) * Dr * sr * qr +
                     (kPi - phi) * Do * tt * qx;
    return vb::Checked(vb::Div(Q, kPi * Do * p * dT) * Do / Dr);
  });
}

double Get_ALFAE_XT(double dT, double Dr, double SextM, double XTCoefficient, vb::Long& lngErr, std::string& sErrMsg) {
  return Frame("Get_ALFAE_XT", 0, lngErr, sErrMsg, [&]() -> double {
    double rhoV, r, rhoL, kL, muL;
    Get_ALFAE_XT_PhysProp(rhoV, r, rhoL, kL, muL, lngErr, sErrMsg);
    if (lngErr > 0) return 0;
    const double nusselt = 0.725 * vb::Pow(vb::Div(kL * kL * kL * rhoL * (rhoL - rhoV) * g * r, muL * dT * Dr), 0.25);
    // The factor SextM / (pi * Dr) is the inverse of rootShare in CalculateALFAE. Without a
    // mixture resistance the two cancel for the Nusselt part, whereas XTCoefficient, added after
    // the scaling, is reduced by rootShare.
    return vb::Checked(vb::Div(SextM, kPi * Dr) * nusselt + XTCoefficient);
  });
}

double Get_ALFA_DittusBoelter(double k, double D, double Re, double Pr, vb::Long& lngErr, std::string& sErrMsg) {
  return Frame("Get_ALFA_DittusBoelter", 0, lngErr, sErrMsg,
               [&] { return vb::Checked(0.023 * vb::Div(k, D) * vb::Pow(Re, 0.8) * vb::Pow(Pr, 0.4)); });
}

double Get_ALFA_Rohsenow(double Do, double Dr, double m, double A, double k, double mu, double Pr, double p, double t,
                         vb::Long& lngErr, std::string& sErrMsg) {
  return Frame("Get_ALFA_Rohsenow", 0, lngErr, sErrMsg, [&] {
    const double re = vb::Div(Dr * 0.5 * m, mu * A);
    // Clear gap between fins; the pitch must exceed the thickness, as the gap is a divisor and the
    // base of fractional powers.
    const double gap = p - t;
    return vb::Checked(0.134 * vb::Div(k, Dr) * vb::Pow(re, 0.68) * vb::Pow(Pr, 0.33) *
                       vb::Pow(vb::Div((Do - Dr) / 2, gap), -0.2) * vb::Pow(vb::Div(t, gap), -0.12));
  });
}

double Get_BellAreaFactor(double R, double Ds, double N, double Do) {
  const double ratio = vb::Div(Do, Ds);
  const double a = ratio * ratio * N;
  double factor;
  // The pieces join at their limits: about 0.55 at a = 0.17, 0.95 at 0.34 and 1 at 0.45. Example:
  // 100 tubes of 19 mm in a 400 mm shell give a = 0.2256 and a factor of 0.681.
  if (a < 0.17) factor = 0.55;
  else if (a < 0.34) factor = 2.3529 * a + 0.15;
  else if (a <= 0.45) factor = 0.4545 * a + 0.7955;
  else factor = 1;
  return factor * R;
}

double Get_TResistance_BELL(double mRef, double DIshell, double NTcond, double Do, double p, double h, double t,
                            double FlagBell, double& Z, double& alpha_v, vb::Long& lngErr, std::string& sErrMsg) {
  Z = 0;
  alpha_v = NA;
  return Frame("Get_TResistance_BELL", 0, lngErr, sErrMsg, [&]() -> double {
    const CondFluidProperties& P = PelnaGlobals().CondPhysProp;
    // This return comes before FlagBell is looked at, so an invalid flag is reported only for a
    // fluid with a glide of 1 K or more. Z stays 0 and alpha_v NotAvailable.
    if (P.TemperatureGlide < 1) return 0;  // a pure fluid or a near-azeotrope
    // Sensible vapour heat over the condensation enthalpy: a 6 K glide with a vapour heat capacity
    // of 1000 J/(kg K) and 150000 J/kg gives Z = 0.02.
    Z = vb::Div((P.Tdew - P.Tbub) * 0.5 * P.CpVap, P.HvapDew - P.HliqBub);
    const double prV = vb::Div(P.MuVap * P.CpVap, P.LambdaVap);
    const double A = (DIshell * DIshell - NTcond * Do * Do) * kPi / 4;
    // The wetted perimeter counts the tubes and the shell wall. For 100 tubes of 19 mm in a 400 mm
    // shell, A is 0.0973 m2 and Dh is 0.0539 m.
    const double Dh = vb::Div(4 * A, (NTcond * Do + DIshell) * kPi);
    const double reV = vb::Div(vb::Div(0.5 * mRef, A) * Dh, P.MuVap);  // half the flow: mean quality 0.5
    if (SwitchIs(FlagBell, 0)) {
      alpha_v = Get_ALFA_DittusBoelter(P.LambdaVap, Dh, reV, prV, lngErr, sErrMsg);
    } else if (SwitchIs(FlagBell, 1)) {
      // Gets the full mRef because it halves the flow itself; passing half here would count the
      // mean quality twice.
      alpha_v = Get_ALFA_Rohsenow(Do, Do - 2 * h, mRef, A, P.LambdaVap, P.MuVap, prV, p, t, lngErr, sErrMsg);
    } else {
      BlockMethod("W5003", FlagBell, lngErr, sErrMsg);
      return 0;
    }
    if (lngErr > 0) return 0;
    return Get_BellAreaFactor(vb::Div(Z, alpha_v), DIshell, NTcond, Do);
  });
}

double Get_ALFAE_MeanOnTubes(double alpha, double N, double e, double& factor, vb::Long& lngErr, std::string& sErrMsg) {
  return Frame("Get_ALFAE_MeanOnTubes", 0, lngErr, sErrMsg, [&] {
    // A negative exponent lowers the mean as rows are added: N = 10 with e = -0.15 gives 0.708,
    // and a single row gives 1.
    factor = vb::Pow(N, e);
    return alpha * factor;
  });
}

double CalculateALFAEsubc(double mRef, double poolAngle, double poolArea, double NTsc, const TubeGeometry& outside,
                          double DIshell, double& velocity, vb::Long& lngErr, std::string& sErrMsg) {
  return Frame("CalculateALFAEsubc", 0, lngErr, sErrMsg, [&] {
    const CondFluidProperties& P = PelnaGlobals().CondPhysProp;
    const double rho = P.RhoLiqOut, mu = P.MuLiqOut, cp = P.CpLiqOut, k = P.LambdaLiqOut;
    const double Do = outside.Dtip;
    // Pool cross-section left free by the flooded tubes. It must stay positive, so the caller
    // updates pool angle and area along with NTsc. Example: a 0.02 m2 pool with 20 tubes of 19 mm
    // leaves 0.0143 m2.
    const double A = poolArea - NTsc * kPi * Do * Do / 4;
    // poolAngle is the central angle in radians, so the first term is the wetted shell arc; the
    // free liquid surface is not counted as wall.
    const double perimeter = poolAngle * DIshell / 2 + kPi * NTsc * Do;
    const double Dh = vb::Div(4 * A, perimeter);
    const double pr = vb::Div(cp * mu, k);
    const double re = vb::Div(vb::Div(mRef, A) * Dh, mu);
    const double p = outside.FinPitch, h = outside.FinHeight, t = outside.FinThickness;
    velocity = vb::Div(vb::Div(mRef, A), rho);
    // The fin-spacing terms describe finned tubes; a plain tube (no fin height or thickness) has none,
    // where the powers of p/h and p/t would overflow.
    const double finTerms = (h > 0 && t > 0 && p > 0) ? vb::Pow(vb::Div(p, h), 0.2) * vb::Pow(vb::Div(p, t), 0.1134) : 1.0;
    return vb::Checked(0.2 * 0.134 * vb::Div(k, Do) * vb::Pow(re, 0.8) * vb::Pow(pr, 0.333) * finTerms);
  });
}

double Get_ALFAEdesup_KERN(double L, const CondMethodFlags& flags, const CondShellGeometry& shell, double mRef,
                           const CondFluidProperties& vapour, double Do, double Dr, double& DoWork, vb::Long& lngErr,
                           std::string& sErrMsg) {
  return Frame("Get_ALFAEdesup_KERN", 0, lngErr, sErrMsg, [&]() -> double {
    DoWork = Do;
    const double De = Get_DE_KERN(flags.TubeDisposition, shell.TubePitch, Do, lngErr, sErrMsg);
    if (lngErr > 0) return 0;
    // Properties are the mean of the vapour at the inlet and the vapour at the end of
    // desuperheating.
    const double mu = (vapour.MuVapIn + vapour.MuVap) / 2, k = (vapour.LambdaVapIn + vapour.LambdaVap) / 2,
                 cp = (vapour.CpVapIn + vapour.CpVap) / 2;
    const double Gs = Get_Gs_KERN(mRef, shell.TubePitch, Do, shell, shell.BaffleSpacing, lngErr, sErrMsg);
    if (lngErr > 0) return 0;
    const double re = vb::Div(De * Gs, mu);
    // Kern's correlation holds for Re from 2000 to 1e6.
    if (re < 2000) sErrMsg = st::AddWarning(sErrMsg, "W0100", vb::Round(re, 1), vb::Long(2000), 18);
    if (re > 1000000) sErrMsg = st::AddWarning(sErrMsg, "W0101", vb::Round(re, 1), vb::Long(1000000), 18);
    // The maker's factor on the tube length of the bundle.
    const double x = shell.NTUBES * L;
    double F;
    // The factor falls as the total tube length grows: 100 tubes of length 2 give x = 200 and F =
    // 3.8827 - 0.3331 * 5.298 = 2.12. The end values 4.3 and 1.99 keep it bounded for very small
    // and very large bundles.
    if (x > 295.2) F = 1.99;
    else if (x > 43.2) F = -0.3331 * vb::Log(x) + 3.8827;
    else if (x > 16.8) F = 5.382 - 0.06439 * x;
    else F = 4.3;
    return vb::Checked(0.36 * vb::Div(k, De) * vb::Pow(re, 0.55) * vb::Pow(vb::Div(mu * cp, k), 0.333) * F);
  });
}

double CalculateALFAEdesup(const CondMethodFlags& flags, const CondFluidProperties& vapour, double mRef, double unused,
                           const CondTubeData& tube, const CondShellGeometry& shell, vb::Long& lngErr,
                           std::string& sErrMsg) {
  return Frame("CalculateALFAEdesup", NA, lngErr, sErrMsg, [&]() -> double {
    if (!SwitchIs(flags.FlagALFAE, 1)) {
      BlockMethod("W5007", flags.FlagALFAE, lngErr, sErrMsg);
      return NA;
    }
    const double Do = tube.Outside.Dtip, Dr = tube.Outside.Dbase;
    double work = 0;
    const double alpha = Get_ALFAEdesup_KERN(tube.LTUBE, flags, shell, mRef, vapour, Do, Dr, work, lngErr, sErrMsg);
    if (lngErr > 0) return NA;
    // Kern's value holds on the tip cylinder, so the scaling uses Dtip, not the root diameter as
    // in CalculateALFAE.
    return vb::Checked(alpha * vb::Div(kPi * Do, tube.SextM));
  });
}

}  // namespace pelna
