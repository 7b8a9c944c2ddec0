/*
 * Computes tube-side pressure drops for single-phase flow, for a secondary fluid described by a
 * fitted curve, and for evaporating or condensing flow. Get_DPsh and Get_DP2ph are the assemblers:
 * they call the friction, nozzle, bend and momentum methods in turn, add the parts and write them
 * with the total into out. After a call that can fail, lngErr is tested and a positive value ends
 * the work with a result of 0, so lngErr must not be positive on entry. Powers and friction
 * factors that recur are kept per thread, keyed by the inputs they depend on.
 */
#include "engine_common/MORVI_mDPI.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "MORVI_mTubeSideMath.h"
#include "com/variant.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mNozzle.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/format.h"

namespace st {

using namespace tubeside;

namespace {

// Homogeneous mixture density and viscosity at quality x.
double RhoHomogeneous(double x, double rhoG, double rhoL) { return Dv(1, Dv(1 - x, rhoL) + Dv(x, rhoG)); }
// The reciprocals are weighted by mass, so the thin vapour dominates early: x = 0.2 with 0.012 and
// 0.2 gives 1 / (0.8 / 0.2 + 0.2 / 0.012) = 0.048. At x = 0 the result is muL, at x = 1 it is muG.
double MuHomogeneous(double x, double muG, double muL) { return Dv(1, Dv(1 - x, muL) + Dv(x, muG)); }

// The terms of the two-phase multiplier that hold over the steps of one integration: the friction
// ratio of E, the property group H and the liquid-only gradient's factor.
struct FrictionGradientTerms {
  // One object serves one set of G, D, densities, viscosities and friction factors. Only the
  // quality may change between the calls that share it; otherwise the held terms belong to another
  // flow.
  Once<> frictionRatio, H, liquidOnly;
};

// Multiplies the liquid-only friction gradient by phi2. At x = 0 phi2 is 1, leaving the
// liquid-only gradient; at x = 1 F vanishes and E turns it into the vapour-only one, since rhoL *
// fGO / (rhoG * fLO) swaps both density and friction factor.
double FrictionGradientAt(FrictionGradientTerms& t, double G, double x, double rhoG, double muG, double rhoL,
                          double muL, double sigma, double D, double fGO, double fLO, vb::Long& lngErr,
                          std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_FX_Cavallini", lngErr, sErrMsg, [&] {
    const double rhoH = RhoHomogeneous(x, rhoG, rhoL);
    const double We = Dv(G * G * D, rhoH * sigma);
    const double Fr = Dv(G * G, rhoH * rhoH * kG * D);
    const double E = (1 - x) * (1 - x) + x * x * t.frictionRatio([&] { return Dv(rhoL * fGO, rhoG * fLO); });
    const double F = Pw(x, 0.78) * Pw(1 - x, 0.224);
    // H depends on the four properties alone, so it can outlive one integration. The key has to
    // list each value the inner calculation reads, or a stale H would be returned. The power of
    // 0.7 needs muG no larger than muL.
    const double H = t.H([&] {
      thread_local LastResult<4> last;
      return last({rhoL, rhoG, muG, muL},
                  [&] { return Pw(Dv(rhoL, rhoG), 0.91) * Pw(Dv(muG, muL), 0.19) * Pw(1 - Dv(muG, muL), 0.7); });
    });
    const double phi2 = E + Dv(3.23 * F * H, Pw(Fr, 0.045) * Pw(We, 0.035));
    result = Ck(t.liquidOnly([&] { return Dv(G * G * 4 * fLO, 2 * rhoL * D); }) * phi2);
  });
  return result;
}

// The Rouhani-Axelsson void fraction's powers of the property set and the mass velocity alone (the
// drift velocity's and the distribution parameter's), the same at every quality of one set: taken
// once for the two ends of a span, and again from this thread's last where the set recurs (the start
// of evaporation's iteration).
struct VoidFractionTerms {
  Once<> drift, distribution;
};

// Divides rhoL * x by Ab * C + Bt, the usual drift-flux expression multiplied through by both
// densities so that neither phase's share is divided by its own density. Pure liquid and pure
// vapour are answered exactly, as 0 and 1, before any term is worked out.
double VoidFractionAt(VoidFractionTerms& t, double x, double G, double D, double rhoG, double rhoL, double sigma,
                      vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_VoidFraction", lngErr, sErrMsg, [&] {
    if (x == 1) {
      result = 1;
      return;
    }
    if (x == 0) return;
    const double Vd = 1.18 * (1 - x) * t.drift([&] {  // drift velocity, m/s
      thread_local LastResult<3> last;
      return last({sigma, rhoL, rhoG}, [&] { return Pw(Dv(kG * sigma * (rhoL - rhoG), rhoL * rhoL), 0.25); });
    });
    const double Ab = (1 - x) * rhoG + x * rhoL;
    const double Bt = Dv(rhoG * rhoL * Vd, G);
    // Solves the void fraction formula below for C with the result set to 0.1: C = (rhoL * x / 0.1
    // - Bt) / Ab.
    const double C01 = Dv(rhoL * x / 0.1 - Bt, Ab);  // distribution parameter giving a void fraction of 0.1
    const double C0 = 1 + 0.2 * (1 - x) * t.distribution([&] {
      thread_local LastResult<3> last;
      return last({D, rhoL, G}, [&] { return Pw(Dv(kG * D * rhoL * rhoL, G * G), 0.25); });
    });
    // C0 at or above C01 means a void fraction of 0.1 or less. Averaging the two averages the
    // reciprocals of the void fractions: where C0 alone would give 0.05, the result is 1 / ((20 +
    // 10) / 2) = 0.067.
    const double C = C0 >= C01 ? (C0 + C01) / 2 : C0;
    result = Ck(Dv(rhoL * x, Ab * C + Bt));
  });
  return result;
}

// The first Double of a record; a record without one is a subscript fault.
double First(std::span<const double> record) {
  if (record.empty()) vb::Raise(vb::err::SubscriptOutOfRange);
  return record[0];
}

template <size_t N>
void WriteOut(com::Array<double>& out, const std::array<double, N>& slots) {
  // Slots go out from index 0 in the order of the array, and callers of out read them by that
  // position. The assemblers call this last, so an early return on an error leaves out as it was.
  for (size_t i = 0; i < N; ++i) out(static_cast<int32_t>(i)) = slots[i];
}

}  // namespace

// ---- Single phase ---------------------------------------------------------------------------------

double Get_DPsh(vb::Integer orientation, double G, double m, double n, double D1, std::span<const double> secondFitting,
                double dInside, double dSecond, double L, double rho, double mu, double tubeType, double beta1,
                double beta2, com::Array<double>& out, vb::Long& lngErr, std::string& sErrMsg) {
  // A nonzero orientation makes the D1 connection the inlet and the second fitting the outlet;
  // zero swaps the two. Either way dp1 belongs to D1 and dp2 to the second fitting, so the slots
  // keep their meaning.
  double total = 0;
  ErrorFrame("Get_DPsh", lngErr, sErrMsg, [&] {
    double f = 0, Re = 0, zeta = 0;
    const double dpFriction = Get_DPTubeSuph(tubeType, L, dInside, dSecond, G, rho, mu, f, Re, lngErr, sErrMsg);
    if (lngErr > 0) return;

    const double Re1 = Dv(D1 * G, mu), v1 = Dv(G, rho);
    const double dp1 = orientation != 0 ? Get_DPnozzle_IN(Re1, v1, rho, beta1, zeta, lngErr, sErrMsg)
                                        : Get_DPnozzle_OUT(Re1, v1, rho, beta1, zeta, lngErr, sErrMsg);
    if (lngErr > 0) return;

    const double D2 = First(secondFitting);
    // The flow m is shared by n fittings before it is divided by one fitting's area: m = 2, n = 2
    // and D2 = 0.1 give 1 / 0.00785 = 127.
    const double G2 = Dv(Dv(m, n), kPi / 4 * D2 * D2);
    const double Re2 = Dv(G2 * D2, mu), v2 = Dv(G2, rho);
    const double dp2 = orientation != 0 ? Get_DPnozzle_OUT(Re2, v2, rho, beta2, zeta, lngErr, sErrMsg)
                                        : Get_DPnozzle_IN(Re2, v2, rho, beta2, zeta, lngErr, sErrMsg);
    if (lngErr > 0) return;

    const double sum = Ck(dpFriction + dp1 + dp2);
    WriteOut(out, std::array<double, 7>{sum, dpFriction, dp1, dp2, G2, Re2, v2});
    total = sum;
  });
  return total;
}

// Returns 0 for a length that rounds to 0 at three decimals, leaving f and Re untouched. Otherwise
// the tube type selects the diameter and friction law together, and a type other than 0 or 1
// blocks with W5507.
double Get_DPTubeSuph(double tubeType, double L, double dInside, double dSecond, double G, double rho, double mu,
                      double& f, double& Re, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_DPTubeSuph", lngErr, sErrMsg, [&] {
    if (vb::Round(L, 3) <= 0) return;
    const double kind = Code(tubeType);
    double Dh = 0;
    if (kind == 0) {
      Dh = dInside;
      Re = Dv(Dh * G, mu);
      f = Get_FF_Smooth_Blasius(Re, lngErr, sErrMsg);
    } else if (kind == 1) {
      Dh = Get_RippledTubeDiameter(2, 1.0, dInside, dSecond);
      Re = Dv(Dh * G, mu);
      f = Get_FF_Rippled_Mori(Re, lngErr, sErrMsg);
    } else {
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", "W5507", vb::Format(tubeType, "0.0"), com::Variant(vb::NotAvailable), 18);
      return;
    }
    if (lngErr > 0) return;
    // The factor 4 belongs to the Fanning friction factor. With f = 0.005, L / Dh = 500, G = 100
    // and rho = 20, it is 10 * 250 = 2500 Pa.
    result = Ck(Dv(G * G * (Dv(L, Dh) * 4 * f), 2 * rho));
  });
  return result;
}

// Works with the Darcy factor and returns a quarter of it, because Get_DPTubeSuph multiplies by 4
// again. Re = 10000 gives 0.3164 / 10 = 0.03164, so 0.00791.
double Get_FF_Smooth_Blasius(double Re, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_FF_Smooth_Blasius", lngErr, sErrMsg, [&] {
    double lambda = 0;  // Darcy friction factor
    if (Re <= 2320) {
      lambda = Dv(64, Re);
    } else if (Re <= 20000) {
      lambda = Dv(0.3164, Pw(Re, 0.25));
    } else {
      lambda = Dv(0.3964, Pw(Re, 0.3)) + 0.0054;
    }
    result = lambda / 4;
  });
  return result;
}

double Get_FF_Rippled_Mori(double Re, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  // One power law covers the whole range of Re, without a laminar branch. The value is used as a
  // Fanning factor, like the smooth tube's, so it is not divided by 4 here.
  ErrorFrame("Get_FF_Rippled_Mori", lngErr, sErrMsg, [&] { result = 0.308 * Pw(Re, -0.33); });
  return result;
}

void Get_DPBrine_Flooded(double V, double fluidCode, double T, const FluidProperties& fp,
                         std::span<const double> curve, ShellDPResult& result, vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("Get_DPBrine_Flooded", lngErr, sErrMsg, [&] {
    if (curve.size() < 4) vb::Raise(vb::err::SubscriptOutOfRange);
    const double tRef = curve[0], a = curve[1], b = curve[2], c = curve[3];
    double dp = a * V * V + b * V + c;  // kPa
    // The curve holds at its reference temperature, so another T needs a property correction. Code
    // 9999 skips it and takes the curve as entered.
    if (Code(fluidCode) != 9999 && tRef != T) {
      auto& g = MorviGlobals();
      const double tRefSingle = vb::CSng(tRef);
      const double rhoRef =
          GetPhysProp(g, PhysPropCode::DensityLiq, tRefSingle, vb::NotAvailableDbl, kLiquidState, kTubeSide);
      // The division by 1000 brings the viscosity to the unit of fp.MuSec, which the ratio below
      // depends on.
      const double muRef =
          GetPhysProp(g, PhysPropCode::ViscosityLiq, tRefSingle, vb::NotAvailableDbl, kLiquidState, kTubeSide) / 1000;
      const double rho = fp.RhoSec, mu = fp.MuSec;
      // Scales with density and with the kinematic viscosity to the power 0.24. Twice the
      // viscosity at equal density raises the drop by a factor of 1.18.
      dp = dp * Dv(rho, rhoRef) * Pw(Dv(mu, muRef) * Dv(rhoRef, rho), 0.24);
    }
    // Converts kPa to Pa.
    result.DPTotal = Ck(1000 * dp * result.DPFactor);
  });
}

// ---- Two phase ------------------------------------------------------------------------------------

double Get_DP2ph(vb::Integer evaporating, double xIn, double xOut, double L, double G, double mn, double n, double Np,
                 double N, double Rb, double D1, double D2, double sigma1, double sigma2, double frictionMethod,
                 std::span<const double> tubeConfig, const FluidProperties& fp, const TubeGeometry& tube,
                 com::Array<double>& out, double frictionMult, double Kt, vb::Long& lngErr, std::string& sErrMsg) {
  double total = 0;
  ErrorFrame("Get_DP2ph", lngErr, sErrMsg, [&] {
    // Starts at zero because each direction fills different slots: 5 stays zero when condensing
    // and 12 when evaporating, so one sum serves both. Slots 2, 3 and 4 hold the fitting's
    // velocity, Reynolds number and mass velocity and are left out of the sum.
    std::array<double, 13> s{};
    const bool uTube = Code(First(tubeConfig)) == 1;
    const double Gn = Dv(Dv(mn, n), kPi / 4 * D2 * D2);
    const double rhoG = fp.RhoVap, rhoL = fp.RhoLiq;
    double zeta = 0;
    if (evaporating != 0) {
      // When evaporating, the refrigerant enters as a mixture, so the fitting is rated with the
      // homogeneous properties at xIn.
      const double rhoH = RhoHomogeneous(xIn, rhoG, rhoL);
      const double muH = MuHomogeneous(xIn, fp.MuVap, fp.MuLiq);
      s[3] = Dv(Gn * D2, muH);
      s[2] = Dv(Gn, rhoH);
      s[1] = Get_DP2ph_Expansion(xIn, rhoG, rhoL, sigma2, Gn, lngErr, sErrMsg);
      if (lngErr > 0) return;
      s[5] = Get_DP2ph_Contraction(xIn, rhoG, rhoL, sigma1, G, lngErr, sErrMsg);
      if (lngErr > 0) return;
    } else {
      // When condensing, the flow at this fitting is liquid, so the single-phase nozzle methods
      // are used with the outlet liquid's properties.
      const double rhoLiq = fp.RhoLiqOut, muLiq = fp.MuLiqOut;
      s[12] = Get_DPnozzle_IN(Dv(D1 * G, muLiq), Dv(G, rhoLiq), rhoLiq, sigma1, zeta, lngErr, sErrMsg);
      if (lngErr > 0) return;
      s[3] = Dv(Gn * D2, muLiq);
      s[2] = Dv(Gn, rhoLiq);
      s[1] = Get_DPnozzle_OUT(s[3], s[2], rhoLiq, sigma2, zeta, lngErr, sErrMsg);
      if (lngErr > 0) return;
    }
    s[6] = Get_DPtube_InOut(true, uTube, fp, xIn, xOut, sigma1, G, Np, lngErr, sErrMsg);
    if (lngErr > 0) return;
    s[7] = Get_DPtube_InOut(false, uTube, fp, xIn, xOut, sigma1, G, Np, lngErr, sErrMsg);
    if (lngErr > 0) return;
    s[8] = Get_DPtube_BendU(uTube, fp, xIn, xOut, G, Np, Rb, lngErr, sErrMsg);
    if (lngErr > 0) return;
    s[9] = Get_DPtube_Bend(uTube, fp, xIn, xOut, G, Np, Kt, lngErr, sErrMsg);
    if (lngErr > 0) return;
    s[10] = Get_DPtube2ph(evaporating, frictionMethod, xIn, xOut, N, G, L, fp, tube, frictionMult, lngErr, sErrMsg);
    if (lngErr > 0) return;
    s[11] = Get_DPtube_A(xIn, xOut, G, fp, tube, lngErr, sErrMsg);
    if (lngErr > 0) return;
    s[0] = Ck(s[1] + s[5] + s[6] + s[7] + s[8] + s[9] + s[10] + s[11] + s[12]);
    s[4] = Gn;
    WriteOut(out, s);
    total = s[0];
  });
  return total;
}

// The result is negative for sigma between 0 and 1, a pressure recovery that lowers the caller's
// sum. At x = 0 psi is 1, so G = 200, rhoL = 1200 and sigma = 0.5 give 33.3 * -0.25 = -8.3.
double Get_DP2ph_Expansion(double x, double rhoG, double rhoL, double sigma, double G, vb::Long& lngErr,
                           std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_DP2ph_Expansion", lngErr, sErrMsg, [&] {
    const double psi = 1 + (Dv(rhoL, rhoG) - 1) * (x * x + 0.25 * x * (1 - x));
    result = Ck(Dv(G * G, rhoL) * psi * sigma * (sigma - 1));
  });
  return result;
}

// The jet narrows to Cc and widens again, and k is the loss of that widening. For sigma = 0.5, k
// is 0.452 and the bracket 0.204 + 0.75 = 0.954. A sigma above 1 would put a negative number under
// the root; at 1 the result is 0.
double Get_DP2ph_Contraction(double x, double rhoG, double rhoL, double sigma, double G, vb::Long& lngErr,
                             std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_DP2ph_Contraction", lngErr, sErrMsg, [&] {
    thread_local LastResult<1> lastRoot;  // (sigma is the layout's, the same over a rating)
    const double Cc = Dv(1, 1 + 0.639 * lastRoot({sigma}, [&] { return Pw(1 - sigma, 0.5); }));
    const double k = Dv(1, Cc) - 1;
    result = Ck(Dv(G * G * (k * k + 1 - sigma * sigma), 2 * RhoHomogeneous(x, rhoG, rhoL)));
  });
  return result;
}

double Get_DPtube_InOut(bool contraction, bool uTube, const FluidProperties& fp, double xIn, double xOut, double sigma,
                        double G, double Np, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_DPtube_InOut", lngErr, sErrMsg, [&] {
    if (Code(Np) == 1) return;
    const double xm = (xIn + xOut) / 2;
    const double d = contraction ? Get_DP2ph_Contraction(xm, fp.RhoVap, fp.RhoLiq, sigma, G, lngErr, sErrMsg)
                                 : Get_DP2ph_Expansion(xm, fp.RhoVap, fp.RhoLiq, sigma, G, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // Counts the changes between passes that go through a header: four passes give 3 with straight
    // tubes but 1 with U-tubes, whose other turns happen inside the tube. The single-pass case has
    // none and returned earlier.
    result = uTube ? d * (Np / 2 - 1) : (Np - 1) * d;
  });
  return result;
}

double Get_DPtube_Bend(bool uTube, const FluidProperties& fp, double xIn, double xOut, double G, double Np, double Kt,
                       vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_DPtube_Bend", lngErr, sErrMsg, [&] {
    if (Code(Np) == 1) return;
    const double xm = (xIn + xOut) / 2;
    const double dp1 = Dv(Kt * G * G, 2 * RhoHomogeneous(xm, fp.RhoVap, fp.RhoLiq));
    // A U-tube covers two passes, so only the turns between U-tubes remain here: four passes give
    // 2 - 1 = 1, and Get_DPtube_BendU accounts for the other two.
    const double count = uTube ? Np / 2 : Np;
    result = Ck((count - 1) * dp1);
  });
  return result;
}

double Get_DPtube_BendU(bool uTube, const FluidProperties& fp, double xIn, double xOut, double G, double Np, double Rb,
                        vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_DPtube_BendU", lngErr, sErrMsg, [&] {
    if (!uTube) return;
    const double xm = (xIn + xOut) / 2;
    const double r = Dv(fp.RhoVap, fp.RhoLiq);
    // The multiplier applies to the vapour-only pressure term. It is 1 at xm = 1, and at xm = 0 it
    // becomes the density ratio r, which turns the vapour density in that term into the liquid's.
    const double phi2 = Pw(xm, 2.276) + Pw(1 - xm, 0.333) * (r + 3 * (1 - r) * xm);
    const double K = 0.25 * Pw(Rb, -0.55);
    result = Ck(Np / 2 * Dv(G * G, 2 * fp.RhoVap) * phi2 * K);
  });
  return result;
}

// Takes the momentum flux at the outlet less that at the inlet, so it is a loss when the quality
// rises and a gain when it falls.
double Get_DPtube_A(double xIn, double xOut, double G, const FluidProperties& fp, const TubeGeometry& tube,
                    vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_DPtube_A", lngErr, sErrMsg, [&] {
    // The void fraction is 0 or 1 at the ends, where the momentum terms divide by zero.
    auto inside = [](double x) {
      // Rounding catches qualities close to an end as well: 0.0004 becomes 0.01 and 0.9996 becomes
      // 0.99, while 0.002 passes unchanged.
      const double r = vb::Round(x, 3);
      return r == 0 ? 0.01 : (r == 1 ? 0.99 : x);
    };
    xIn = inside(xIn);
    xOut = inside(xOut);
    const double rhoG = fp.RhoVap, rhoL = fp.RhoLiq;
    // Both ends differ only in quality, so they can share the terms.
    VoidFractionTerms terms;
    const double aIn = VoidFractionAt(terms, xIn, G, tube.DItip, rhoG, rhoL, fp.Sigma, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double aOut = VoidFractionAt(terms, xOut, G, tube.DItip, rhoG, rhoL, fp.Sigma, lngErr, sErrMsg);
    if (lngErr > 0) return;
    auto momentum = [&](double x, double a) { return Dv(x * x, a * rhoG) + Dv((1 - x) * (1 - x), (1 - a) * rhoL); };
    result = Ck(G * G * (momentum(xOut, aOut) - momentum(xIn, aIn)));
  });
  return result;
}

double Get_VoidFraction(double x, double G, double D, double rhoG, double rhoL, double sigma, vb::Long& lngErr,
                        std::string& sErrMsg) {
  VoidFractionTerms terms;
  return VoidFractionAt(terms, x, G, D, rhoG, rhoL, sigma, lngErr, sErrMsg);
}

// The friction method also serves as the tube kind of Get_DP2ph_Cavallini, 0 for the plain
// friction factors and 1 for those with fins. Other values block with W5508 before anything is
// integrated.
double Get_DPtube2ph(vb::Integer evaporating, double frictionMethod, double xIn, double xOut, double N, double G,
                     double L, const FluidProperties& fp, const TubeGeometry& tube, double frictionMult,
                     vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_DPtube2ph", lngErr, sErrMsg, [&] {
    const double method = Code(frictionMethod);
    if (method != 0 && method != 1) {
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", "W5508", vb::Format(frictionMethod, "0.0"), com::Variant(vb::NotAvailable), 18);
      return;
    }
    const double dp = Get_DP2ph_Cavallini(evaporating, method, xIn, xOut, N, G, fp.RhoVap, fp.MuVap, fp.RhoLiq,
                                          fp.MuLiq, fp.Sigma, L, tube.DItip, tube.FinHI, tube.AlfaI, frictionMult,
                                          lngErr, sErrMsg);
    if (lngErr <= 0) result = dp;
  });
  return result;
}

// Integrates the friction gradient over N equal lengths by the midpoint rule, with the quality
// taken as linear along the tube. It works for rising and falling quality, as dx carries the sign.
double Get_DP2ph_Cavallini(vb::Integer evaporating, double tubeKind, double xIn, double xOut, double N, double G,
                           double rhoG, double muG, double rhoL, double muL, double sigma, double L, double D,
                           double h, double beta, double frictionMult, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_DP2ph_Cavallini", lngErr, sErrMsg, [&] {
    // The liquid-only and vapour-only friction factors: the same over the start qualities that the
    // start of evaporation iterates on at one property set and flow.
    struct OnlyFactors {
      double fLO, fGO;
    };
    thread_local LastResult<9, OnlyFactors> lastFactors;
    // The key must name each input of the two factors, including evaporating, which selects k.
    // Densities are absent because the Reynolds numbers here need only D, G and viscosity.
    const LastResult<9, OnlyFactors>::Key factorsOf{tubeKind, static_cast<double>(evaporating), D, G, muL, muG, h,
                                                    beta, frictionMult};
    OnlyFactors only{};
    if (const OnlyFactors* kept = lastFactors.Find(factorsOf)) {
      only = *kept;
    } else {
      auto fanning = [](double Re) { return Re < 2300 ? Dv(16, Re) : 0.079 * Pw(Re, -0.25); };
      const double fLo = fanning(Dv(D * G, muL)), fGo = fanning(Dv(D * G, muG));
      double fLO = fLo, fGO = fGo;
      if (Code(tubeKind) != 0) {
        const double k = evaporating != 0 ? 1.65 : 1.555;
        // Treats the fins as a relative roughness. With h / D = 0.02, beta = 18 and evaporation,
        // Rx is 0.0314 and fRough 0.0146, above the plain 0.0079 at Re = 10000. The larger value
        // is kept, so fins never lower the friction.
        const double Rx = Dv(h, D) * Dv(k, std::cos(beta * kPi / 180) + 0.1);
        std::string logErr;
        const double lg = Log10(2 * Rx, logErr);
        // The logarithm reports failure through its text, which becomes the blocking message.
        // Returning here also keeps the failed factors out of lastFactors.
        if (!logErr.empty()) {
          lngErr = kBlockingCheck;
          sErrMsg = logErr;
          return;
        }
        const double fRough = Dv(1, 4 * Pw(1.74 - 2 * lg, 2));
        fLO = std::max(fLo, fRough);
        fGO = std::max(fGo, fRough);
      }
      // Scaling both factors alike leaves their ratio in E unchanged, so the whole gradient grows
      // in proportion to frictionMult.
      only = {fLO * frictionMult, fGO * frictionMult};
      lastFactors.Keep(factorsOf, only);
    }
    const double fLO = only.fLO, fGO = only.fGO;

    const double dx = Dv(xOut - xIn, N);
    RequireStepCount(N);
    // Starting half a step before xIn puts each evaluation in the middle of its length: 0.2 to 1.0
    // in four steps is taken at 0.3, 0.5, 0.7 and 0.9.
    double x = xIn - dx / 2;
    double dp = 0;
    FrictionGradientTerms terms;
    for (vb::Integer i = 1;; i = vb::CInt(static_cast<double>(i) + 1)) {
      x += dx;
      const double gradient =
          FrictionGradientAt(terms, G, x, rhoG, muG, rhoL, muL, sigma, D, fGO, fLO, lngErr, sErrMsg);
      if (lngErr > 0) return;
      dp += L / N * gradient;
      // The loop ends only when i equals N exactly, so N must be a whole number of at least 1.
      if (static_cast<double>(i) == N) break;
    }
    result = Ck(dp);
  });
  return result;
}

// Gives the gradient at a single quality, with fresh terms. The friction factors are used as
// passed, so a multiplier has to be in them already.
double Get_FX_Cavallini(double G, double x, double rhoG, double muG, double rhoL, double muL, double sigma, double D,
                        double fGO, double fLO, vb::Long& lngErr, std::string& sErrMsg) {
  FrictionGradientTerms terms;
  return FrictionGradientAt(terms, G, x, rhoG, muG, rhoL, muL, sigma, D, fGO, fLO, lngErr, sErrMsg);
}

}  // namespace st
