#include "engine_common/MORVI_mALFAIcon.h"

#include <cmath>
#include <optional>

#include "MORVI_mTubeSideMath.h"
#include "com/variant.h"
#include "engine_common/ST_mERROR.h"
#include "vb/format.h"

namespace st {

using namespace tubeside;

namespace {

// The smallest inside diameter of the Cavallini smooth-tube correlation, m, and the unit quantity
// of a diameter (mm, in).
constexpr double kSmoothTubeMinDiameter = 0.003;
constexpr vb::Long kDiameterQuantity = 12;
constexpr std::string_view kSmoothCavallini = "Get_ALFAIcon_Smooth_Cavallini";

// The annular-flow terms that hold over one mean: the property group H, and for the mass velocity
// of the point (the duty's, or a regime boundary's) the Fanning factors with their ratio, the Weber
// power and the shear quotient.
struct AnnularTerms {
  struct Flow {
    double fLO, fGO, frictionRatio;
    double WeGO;
  };
  struct Shear {
    double HoverWe, shear;
  };
  Once<> H;
  KeptFor<Flow> flow;
  KeptFor<Shear> shear;
};

// The stratified-flow terms that hold over one mean: the density ratio's power of the void fraction
// and the Nusselt film term.
struct StratifiedTerms {
  Once<> densityRatio, film;
};

// The smooth-tube terms that hold over one mean: the gas scale, the property powers of Xtt, the
// liquid-only coefficient, the slug-flow boundary point and the annular value there, and the terms
// of the two regimes.
struct SmoothCavalliniTerms {
  struct SlugBoundary {
    double x16, G16;
  };
  Once<> gasScale, XttDensity, XttViscosity, alphaLO;
  Once<SlugBoundary> slug;
  std::optional<double> alphaA16;
  AnnularTerms annular;
  StratifiedTerms stratified;
  // The annular values are looked up in, and added to, the thread's table of earlier means (a mean's
  // points; a coefficient asked for at one point computes its own).
  bool fromEarlierMeans = false;
};

double AnnularAt(AnnularTerms& t, double x, double G, double d, double rhoV, double muV, double rhoL, double muL,
                 double lambdaL, double cpL, double sigma, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame(kSmoothCavallini, lngErr, sErrMsg, [&] {
    const AnnularTerms::Flow& flow = t.flow(G, [&] {
      auto fanning = [](double Re) { return Re > 2000 ? 0.046 * Pw(Re, -0.2) : Dv(16, Re); };
      const double ReLO = Dv(G * d, muL), ReGO = Dv(G * d, muV);
      AnnularTerms::Flow f;
      f.fLO = fanning(ReLO), f.fGO = fanning(ReGO);
      f.WeGO = Dv(G * G * d, sigma * rhoV);
      f.frictionRatio = Dv(rhoL * f.fGO, rhoV * f.fLO);
      return f;
    });
    const double E = (1 - x) * (1 - x) + x * x * flow.frictionRatio;
    const double F = Pw(x, 0.6978);
    const double H = t.H([&] {
      return Pw(Dv(rhoL, rhoV), 0.3278) * Pw(Dv(muV, muL), -1.181) * Pw(1 - Dv(muV, muL), 3.477);
    });
    const AnnularTerms::Shear& shear = t.shear(G, [&] {
      return AnnularTerms::Shear{Dv(H, Pw(flow.WeGO, 0.1458)), Dv(2 * flow.fLO * G * G, rhoL * d)};
    });
    const double phi2 = E + 1.262 * F * shear.HoverWe;
    const double tau = phi2 * shear.shear * d / 4;  // wall shear stress, Pa
    const double Rel = Dv((1 - x) * G * d, muL);
    const double deltaPlus = Rel > 1145 ? 0.0504 * Pw(Rel, 0.875) : Pw(Rel / 2, 0.5);
    const double Prl = Dv(muL * cpL, lambdaL);
    double Tplus = 0;
    if (deltaPlus <= 5) {
      Tplus = deltaPlus * Prl;
    } else if (deltaPlus < 30) {
      Tplus = 5 * (Prl + vb::Log(1 + Prl * (deltaPlus / 5 - 1)));
    } else {
      Tplus = 5 * (Prl + vb::Log(1 + 5 * Prl) + 0.495 * vb::Log(deltaPlus / 30));
    }
    result = Ck(Dv(rhoL * cpL * vb::Sqr(Dv(tau, rhoL)), Tplus));
  });
  return result;
}

// The annular value at (x, G) and the property set, kept per thread over the means of a rating: the
// quality points of a span and the boundary mass velocities that depend on them alone recur in every
// mean at the same properties. AnnularAt's only other effect is the status pair, which a hit leaves as
// a successful computation would (lngErr 0); a failed computation is not kept.
double AnnularKept(AnnularTerms& t, double x, double G, double d, double rhoV, double muV, double rhoL, double muL,
                   double lambdaL, double cpL, double sigma, vb::Long& lngErr, std::string& sErrMsg) {
  thread_local ResultTable<10> table;
  const ResultTable<10>::Key key{x, G, d, rhoV, muV, rhoL, muL, lambdaL, cpL, sigma};
  if (const auto kept = table.Find(key)) {
    lngErr = kEngineOk;
    return *kept;
  }
  const double alpha = AnnularAt(t, x, G, d, rhoV, muV, rhoL, muL, lambdaL, cpL, sigma, lngErr, sErrMsg);
  if (lngErr <= 0) table.Keep(key, alpha);
  return alpha;
}

double StratifiedAt(StratifiedTerms& t, double alphaA, double alphaLO, double JG, double x, double dT, double d,
                    double rhoV, double rhoL, double muL, double lambdaL, double hlv, vb::Long& lngErr,
                    std::string& sErrMsg) {
  double result = 0;
  ErrorFrame(kSmoothCavallini, lngErr, sErrMsg, [&] {
    const double eps = Dv(x, x + (1 - x) * t.densityRatio([&] { return Pw(Dv(rhoV, rhoL), 0.66); }));
    const double thetaOverPi = ACos(2 * eps - 1) / kPiFull;
    const double film = t.film([&] {
      return Pw(Dv(lambdaL * lambdaL * lambdaL * rhoL * (rhoL - rhoV) * kG * hlv, muL * d * dT), 0.25);
    });
    const double alphaS =
        Dv(0.725, 1 + 0.82 * Pw(Dv(1 - x, x), 0.268)) * film + thetaOverPi * Pw(1 - x, 0.8) * alphaLO;
    result = Ck((alphaA - alphaS) * JG / 2.5 + alphaS);
  });
  return result;
}

double SmoothCavalliniAt(SmoothCavalliniTerms& t, double x, double G, double d, double dT, const FluidProperties& fp,
                         vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame(kSmoothCavallini, lngErr, sErrMsg, [&] {
    const double rhoV = fp.RhoVap, muV = fp.MuVap;
    const double rhoL = fp.RhoLiqOut, muL = fp.MuLiqOut, cpL = fp.CpLiqOut, lambdaL = fp.LambdaLiqOut;
    const double sigma = fp.SigmaOut;
    const auto annular = [&](double xa, double Ga) {
      return t.fromEarlierMeans
                 ? AnnularKept(t.annular, xa, Ga, d, rhoV, muV, rhoL, muL, lambdaL, cpL, sigma, lngErr, sErrMsg)
                 : AnnularAt(t.annular, xa, Ga, d, rhoV, muV, rhoL, muL, lambdaL, cpL, sigma, lngErr, sErrMsg);
    };
    const double pr = Dv(fp.Pcond, fp.CriticalPressure);
    // The diameter and its limit in metres, as a diameter (shown in mm or in): written in mm as a
    // length it showed a thousand times too large.
    if (d < kSmoothTubeMinDiameter)
      sErrMsg = AddWarning(sErrMsg, "W0547", st::Figure(d, 4), st::Figure(kSmoothTubeMinDiameter, 4), kDiameterQuantity);
    if (pr > 0.74) sErrMsg = AddWarning(sErrMsg, "W0548", vb::Format(pr, "0.000"), 0.75, 18);
    const double densityRatio = Dv(rhoL, rhoV);
    if (densityRatio < 4) sErrMsg = AddWarning(sErrMsg, "W0549", vb::Format(densityRatio, "0.00"), 4.0, 18);

    const double gasScale = t.gasScale([&] { return vb::Sqr(kG * d * rhoV * (rhoL - rhoV)); });
    const double JG = Dv(x * G, gasScale);
    const double Xtt = Pw(Dv(1 - x, x), 0.9) * t.XttDensity([&] { return Pw(Dv(rhoV, rhoL), 0.5); }) *
                       t.XttViscosity([&] { return Pw(Dv(muL, muV), 0.1); });
    const double alphaLO = t.alphaLO(
        [&] { return 0.023 * Pw(Dv(G * d, muL), 0.8) * Dv(lambdaL, d) * Pw(Dv(cpL * muL, lambdaL), 0.4); });

    double alpha = 0;
    if (JG > 2.5) {
      alpha = annular(x, G);
    } else if (Xtt >= 1.6) {
      // Slug flow: linear in x from the liquid-only value to the value at the quality where Xtt = 1.6,
      // taken at the mass flux that puts that quality on the JG = 2.5 boundary.
      const SmoothCavalliniTerms::SlugBoundary& slug = t.slug([&] {
        const double P = Pw(Dv(rhoV, rhoL), 0.5556) * Pw(Dv(muL, muV), 0.1111);
        const double x16 = Dv(P, P + 1.686);
        return SmoothCavalliniTerms::SlugBoundary{x16, Dv(2.5 * gasScale, x16)};
      });
      const double x16 = slug.x16;
      const double JG16 = Dv(JG, x) * x16;
      if (!t.alphaA16) {
        const double alphaA = annular(x16, slug.G16);
        if (lngErr > 0) return;
        t.alphaA16 = alphaA;
      }
      const double alpha16 = StratifiedAt(t.stratified, *t.alphaA16, alphaLO, JG16, x16, dT, d, rhoV, rhoL, muL,
                                          lambdaL, fp.Hlv, lngErr, sErrMsg);
      alpha = alphaLO + (alpha16 - alphaLO) * Dv(x, x16);
    } else {
      // Annular-stratifying and stratified flow: the annular value at the mass flux that gives JG = 2.5.
      const double G25 = Dv(2.5 * gasScale, x);
      const double alphaA = annular(x, G25);
      if (lngErr > 0) return;
      alpha = StratifiedAt(t.stratified, alphaA, alphaLO, JG, x, dT, d, rhoV, rhoL, muL, lambdaL, fp.Hlv, lngErr,
                           sErrMsg);
    }
    if (lngErr <= 0) result = Ck(alpha);
  });
  return result;
}

}  // namespace

double Calculate_ALFAIcon(double G, double xin, double xout, double x, double N, double unused, double dT, double S,
                          const TubeGeometry& tube, const ModelFlags& flags, const FluidProperties& fp, double L,
                          vb::Long& lngErr, std::string& sErrMsg) {
  double result = vb::NotAvailableDbl;
  ErrorFrame("Calculate_ALFAIcon", lngErr, sErrMsg, [&] {
    const double alpha = x >= 0 ? Get_AverageAlfaCon(G, x, x, N, unused, dT, S, flags, fp, tube, L, lngErr, sErrMsg)
                                : Get_AverageAlfaCon(G, xin, xout, N, unused, dT, S, flags, fp, tube, L, lngErr, sErrMsg);
    if (lngErr <= 0) result = alpha;
  });
  return result;
}

double Get_AverageAlfaCon(double G, double xin, double xout, double N, double /*unused*/, double dT, double S,
                          const ModelFlags& flags, const FluidProperties& fp, const TubeGeometry& tube, double L,
                          vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_AverageAlfaCon", lngErr, sErrMsg, [&] {
    const double glide = fp.TemperatureGlide;
    const double glideOverHlv = Dv(glide, fp.Hlv);
    const double pr = Dv(fp.Pcond, fp.CriticalPressure);
    const double step = Dv(xin - xout, N);  // positive when condensing from high to low quality
    const bool single = vb::Round(step, 3) == 0;
    if (!single) RequireStepCount(N);

    // Vapour-only Dittus-Boelter coefficient on the bore: the reference of the Bell resistance.
    const double alphaDB = Calculate_ALFAIsuph(0, G, fp.RhoVap, fp.CpVap, fp.LambdaVap, fp.MuVap, tube.DItip, tube,
                                               0, L, lngErr, sErrMsg);
    if (lngErr > 0) return;

    const double method = Code(flags.FlagALFAI);
    SmoothCavalliniTerms cavallini;  // the terms that depend only on the property set, G, dT and the tube
    cavallini.fromEarlierMeans = true;
    double xq = xin + step / 2;
    double sum = 0;
    for (vb::Integer i = 1;; i = vb::CInt(static_cast<double>(i) + 1)) {
      xq = single ? xin : xq - step;
      double alphaTP = 0;
      if (method == 0) {
        alphaTP = SmoothCavalliniAt(cavallini, xq, G, tube.DItip, dT, fp, lngErr, sErrMsg);
      } else if (method == 1) {
        alphaTP = Get_ALFAIcon_Rippled_Kedzierski(xq, G, pr, dT, fp, tube, tube.DItip, S, lngErr, sErrMsg);
      } else if (method == 2) {
        alphaTP = Get_ALFAIcon_Rippled_Cavallini(xq, G, fp, tube, flags.IntSurfaceFlag, lngErr, sErrMsg);
      } else {
        lngErr = kBlockingCheck;
        sErrMsg = AddWarning("", "W5505", vb::Format(flags.FlagALFAI, "0.0"), com::Variant(vb::NotAvailable), 18);
        return;
      }
      if (lngErr > 0) return;
      const double Rb = Get_BellResistance(glide, Pw(xq, 0.8) * alphaDB, fp.CpVap, xq, glideOverHlv, lngErr, sErrMsg);
      if (lngErr > 0) return;
      double alphaI = Dv(1, Dv(1, alphaTP) + Rb);
      alphaI = Dv(tube.DItip * kPi, S) * alphaI;
      if (single) {
        result = Ck(alphaI);
        return;
      }
      sum += alphaI / N;
      if (static_cast<double>(i) == N) break;
    }
    result = Ck(sum);
  });
  return result;
}

double Get_ALFAIcon_Smooth_Cavallini(double x, double G, double d, double dT, const FluidProperties& fp,
                                     vb::Long& lngErr, std::string& sErrMsg) {
  SmoothCavalliniTerms terms;
  return SmoothCavalliniAt(terms, x, G, d, dT, fp, lngErr, sErrMsg);
}

double Get_ALFAIcon_Smooth_Cavallini_Annular(double x, double G, double d, double rhoV, double muV, double rhoL,
                                             double muL, double lambdaL, double cpL, double sigma, vb::Long& lngErr,
                                             std::string& sErrMsg) {
  AnnularTerms terms;
  return AnnularAt(terms, x, G, d, rhoV, muV, rhoL, muL, lambdaL, cpL, sigma, lngErr, sErrMsg);
}

double Get_ALFAIcon_Smooth_Cavallini_Strat(double alphaA, double alphaLO, double JG, double x, double dT, double d,
                                           double rhoV, double rhoL, double muL, double /*cpL*/, double lambdaL,
                                           double hlv, vb::Long& lngErr, std::string& sErrMsg) {
  StratifiedTerms terms;
  return StratifiedAt(terms, alphaA, alphaLO, JG, x, dT, d, rhoV, rhoL, muL, lambdaL, hlv, lngErr, sErrMsg);
}

double Get_ALFAIcon_Rippled_Cavallini(double x, double G, const FluidProperties& fp, const TubeGeometry& tube,
                                      double surfaceFlag, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_ALFAIcon_Rippled_Cavallini", lngErr, sErrMsg, [&] {
    const double rhoV = fp.RhoVap;
    const double rhoL = fp.RhoLiqOut, muL = fp.MuLiqOut, cpL = fp.CpLiqOut, lambdaL = fp.LambdaLiqOut;
    const double sigma = fp.SigmaOut;
    const double d = tube.DItip, h = tube.FinHI, ng = tube.NstartI, beta = tube.AlfaI, gamma = tube.ThetaI;
    double s = 0, t = 0;
    const double kind = Code(surfaceFlag);
    if (kind == 1) {
      if (Dv(h, d) >= 0.04) {
        s = 1.4, t = -0.08;
      } else {
        s = 2.0, t = -0.26;
      }
    } else if (kind == 3) {
      s = 2.1, t = -0.26;
    } else {
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", "W5532", com::Variant(surfaceFlag), com::Variant(vb::NotAvailable), 18);
      return;
    }
    const double Dm = (tube.DIbase + tube.DItip) / 2;
    const double massFlow = Dm * Dm * kPi * G / 4;  // per tube, kg/s
    const double Reeq = (Pw(Dv(rhoL, rhoV), 0.5) * x + (1 - x)) * Dv(4 * massFlow, d * kPi * muL);
    const double Frv = Dv(Pw(Dv(G, rhoV), 2), d * kG);
    const double Bond = Dv(rhoL * kG * h * kPi * d, sigma * 8 * ng);
    const double Rx = Dv(Dv(2 * h * ng * (1 - std::sin(gamma)), kPi * d * std::cos(gamma)) + 1,
                         std::cos(beta * kPi / 180));
    const double Prl = Dv(cpL * muL, lambdaL);
    const double BoFr = Bond * Frv;
    result = Ck(0.05 * Pw(Reeq, 0.8) * Dv(lambdaL, d) * Pw(Prl, 0.333) * Pw(Rx, s) * Pw(BoFr, t));
    const com::Variant na(vb::NotAvailable);
    if (Reeq < 15000) sErrMsg = AddWarning(sErrMsg, "W0551", vb::Format(Reeq, "0.0"), 15000.0, 18);
    if (Prl < 3 || Prl > 6.5) sErrMsg = AddWarning(sErrMsg, "W0552", vb::Format(Prl, "0.00"), na, 18);
    if (BoFr < 0.3 || BoFr > 508) sErrMsg = AddWarning(sErrMsg, "W0553", vb::Format(BoFr, "0.00"), na, 18);
    if (beta < 7 || beta > 30) sErrMsg = AddWarning(sErrMsg, "W0554", vb::Format(beta, "0.0"), na, 37);
  });
  return result;
}

double Get_ALFAIcon_Rippled_Kedzierski(double x, double G, double pr, double dT, const FluidProperties& fp,
                                       const TubeGeometry& tube, double dItip, double S, vb::Long& lngErr,
                                       std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_ALFAIcon_Rippled_Kedzierski", lngErr, sErrMsg, [&] {
    const double rhoV = fp.RhoVap;
    const double rhoL = fp.RhoLiqOut, muL = fp.MuLiqOut, cpL = fp.CpLiqOut, lambdaL = fp.LambdaLiqOut;
    const double Dm = (tube.DIbase + tube.DItip) / 2;
    const double Dh = Dv(Dm * Dm * kPi / 4 * 4, S);  // 4 x flow area / wetted perimeter
    const double Rel = Dv(Dh * G, muL);
    const double Prl = Dv(cpL * muL, lambdaL);
    const double ratio = Dv(rhoL, rhoV);
    const double Rrho = Dv(ratio - 1, 1 + x * ratio - x);
    const double Ja = Dv(cpL * dT, fp.Hlv);
    std::string logErr;
    // Evaluated left to right as the formula reads: a zero pr with x > 0 fails at its power first.
    double Nu = 2.256 * Pw(Rel, 0.303) * Pw(Ja, -0.232 * x) * Pw(Prl, 0.393) * Pw(pr, -0.578 * x * x);
    Nu *= Pw(-Log10(pr, logErr), -0.474 * x * x);
    Nu *= Pw(Rrho, 2.531 * x);
    if (!logErr.empty()) {
      lngErr = kBlockingCheck;
      sErrMsg = "Get_ALFAIcon_Rippled_Kedzierski\r\n" + logErr;
      return;
    }
    result = Ck(Dv(S, dItip * kPi) * Dv(lambdaL, Dh) * Nu);
  });
  return result;
}

}  // namespace st
