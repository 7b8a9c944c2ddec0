#include "engine_common/MORVI_mALFAI.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "MORVI_mTubeSideMath.h"
#include "com/variant.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mERROR.h"
#include "vb/format.h"

namespace st {

using namespace tubeside;

namespace {

// The Gungor-Winterton terms that hold over one mean: the stratification factor E2, the boiling
// term 3000 Bo^0.86, the density ratio's power and lambda/d; the Prandtl power for the liquid
// viscosity of the point (which changes along the mean only when the refrigerant carries oil).
struct GungorWintertonTerms {
  Once<> E2, boiling, densityRatio, conductance;
  KeptFor<> prandtl;
};

// The Lockhart-Martinelli parameter's property powers: (rhoV/rhoL)^0.5 and (muL/muV)^0.1.
struct XttTerms {
  Once<> densityRatio;
  KeptFor<> viscosityRatio;
};

// The nucleate part's terms: the diameter factor, and the product of the reduced-pressure, molar-mass
// and heat-flux powers with the text of the logarithm's domain error that came with it.
struct NucleateTerms {
  struct Leading {
    double value;
    std::string logErr;
  };
  Once<> Fd;
  XttTerms xtt;
  Once<Leading> leading;
};

// The convective part's terms: those before the liquid-only Nusselt number (the exponent n and the
// mass-velocity, diameter, Froude, Bond and fin factors), the Nusselt number itself for the point's
// liquid viscosity, the density ratio's root of the two-phase multiplier and the fin and Bond-Froude
// powers of the product.
struct ConvectiveTerms {
  struct Front {
    double n, FG, FD, Frv, Bond, Rx;
  };
  struct Back {
    double finConductance, bondFroude;
  };
  Once<Front> front;
  KeptFor<> NuLO;
  Once<> rootDensityRatio;
  Once<Back> back;
};

struct RippledCavalliniTerms {
  Once<> Fg;
  NucleateTerms nucleate;
  ConvectiveTerms convective;
};

double GungorWintertonAt(GungorWintertonTerms& t, double G, double rhoV, double rhoL, double cpL, double lambdaL,
                         double muL, double hlv, double d, double q, double x, vb::Long& lngErr,
                         std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_ALFAI_Smooth_GungorWinterton", lngErr, sErrMsg, [&] {
    const double E2 = t.E2([&] {
      const double Frl = Dv(G * G, rhoL * rhoL * kG * d);
      return Frl >= 0.05 ? 1.0 : Pw(Frl, 0.1 - 2 * Frl);
    });
    const double boiling = t.boiling([&] { return 3000 * Pw(Dv(q, hlv * G), 0.86); });
    const double E =
        (1 + boiling + 1.12 * Pw(Dv(x, 1 - x), 0.75) * t.densityRatio([&] { return Pw(Dv(rhoL, rhoV), 0.41); })) *
        E2;
    const double prandtl = t.prandtl(muL, [&] { return Pw(Dv(cpL * muL, lambdaL), 0.4); });
    const double Rel = Dv((1 - x) * G * d, muL);
    const double alphaL = 0.023 * Pw(Rel, 0.8) * prandtl * t.conductance([&] { return Dv(lambdaL, d); });
    result = Ck(alphaL * E);
  });
  return result;
}

double XttAt(XttTerms& t, double x, double rhoV, double muV, double rhoL, double muL, vb::Long& lngErr,
             std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_Xtt", lngErr, sErrMsg, [&] {
    const double Xtt = Pw(Dv(1 - x, x), 0.9) * t.densityRatio([&] { return Pw(Dv(rhoV, rhoL), 0.5); }) *
                       t.viscosityRatio(muL, [&] { return Pw(Dv(muL, muV), 0.1); });
    result = Ck(std::min(Xtt, 1.0));
  });
  return result;
}

double NucleateAt(NucleateTerms& t, double q, double x, double rhoV, double muV, double rhoL, double muL, double pr,
                  double M, double d, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_AlfaNB_Rippled_Cavallini", lngErr, sErrMsg, [&] {
    const double Fd = t.Fd([&] {
      thread_local LastResult<1> last;  // (the tube's alone: the same over every zone of a model)
      return last({d}, [&] { return Pw(Dv(0.01, d), 0.38); });
    });
    const double Xtt = XttAt(t.xtt, x, rhoV, muV, rhoL, muL, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double suppression = 1.36 * Pw(Xtt, 0.36);
    const NucleateTerms::Leading& leading = t.leading([&] {
      NucleateTerms::Leading l;
      // Evaluated left to right: a negative pr fails at its power before the logarithm is asked for.
      const double prTerm = 55 * Pw(pr, 0.12);
      const double logTerm = Pw(-Log10(pr, l.logErr), -0.55);
      l.value = prTerm * logTerm * Pw(M, -0.5) * Pw(q, 0.67);
      return l;
    });
    result = Ck(leading.value * suppression * Fd);
    if (!leading.logErr.empty()) {
      lngErr = kBlockingCheck;
      sErrMsg = "Get_AlfaNB_Rippled_Cavallini\r\n" + leading.logErr;
    }
  });
  return result;
}

double ConvectiveAt(ConvectiveTerms& t, double G, double x, double rhoV, double rhoL, double cpL, double lambdaL,
                    double muL, double sigma, double d, double h, double ng, double gamma, double beta,
                    vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_AlfaCV_Rippled_Cavallini", lngErr, sErrMsg, [&] {
    const ConvectiveTerms::Front& f = t.front([&] {
      ConvectiveTerms::Front v;
      v.n = G >= 500 ? -0.21 : -0.15;
      v.FG = Pw(Dv(100, G), 0.36);
      // (the diameter factor and the fins' area ratio are the tube's alone: the same over every zone
      // of a model)
      thread_local LastResult<1> lastFD;
      v.FD = lastFD({d}, [&] { return Pw(Dv(0.01, d), 0.59); });
      v.Frv = Dv(Pw(Dv(G, rhoV), 2), kG * d);
      v.Bond = Dv(rhoL * kG * h * kPi * d, 8 * sigma * ng);
      thread_local LastResult<5> lastRx;
      v.Rx = lastRx({h, ng, gamma, d, beta}, [&] {
        return Dv(Dv(2 * h * ng * (1 - std::sin(gamma)), kPi * d * std::cos(gamma)) + 1, std::cos(beta * kPi / 180));
      });
      return v;
    });
    const double NuLO = t.NuLO(muL, [&] {
      const double Prl = Dv(cpL * muL, lambdaL);
      return 0.023 * Pw(Dv(G * d, muL), 0.8) * Pw(Prl, 0.333);
    });
    const double H = Pw((1 - x) + 2.63 * x * t.rootDensityRatio([&] { return Pw(Dv(rhoL, rhoV), 0.5); }), 0.8);
    const ConvectiveTerms::Back& b =
        t.back([&] {
          thread_local LastResult<1> lastFins;
          const double fins = lastFins({f.Rx}, [&] { return Pw(f.Rx, 2.14); });
          return ConvectiveTerms::Back{fins * Dv(lambdaL, d), Pw(f.Bond * f.Frv, f.n)};
        });
    result = Ck(b.finConductance * H * NuLO * b.bondFroude * f.FD * f.FG);
  });
  return result;
}

double RippledCavalliniAt(RippledCavalliniTerms& t, double G, double x, double q, double pr, double M, double rhoV,
                          double muV, double rhoL, double cpL, double lambdaL, double muL, double sigma, double glide,
                          double d, double h, double ng, double gamma, double beta, vb::Long& lngErr,
                          std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_ALFAI_Rippled_Cavallini", lngErr, sErrMsg, [&] {
    const double Fg = t.Fg([&] { return std::max(vb::Exp(-0.027 * std::abs(glide)), 0.1); });
    const double alphaNB = NucleateAt(t.nucleate, q, x, rhoV, muV, rhoL, muL, pr, M, d, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double alphaCV = ConvectiveAt(t.convective, G, x, rhoV, rhoL, cpL, lambdaL, muL, sigma, d, h, ng, gamma,
                                        beta, lngErr, sErrMsg);
    if (lngErr <= 0) result = Ck(alphaNB * Fg + alphaCV);
  });
  return result;
}

}  // namespace

// ---- Evaporation ----------------------------------------------------------------------------------

namespace {
double ZoneMeanAlfaVap(double G, double xin, double xout, double xde, double N, double q, double S,
                       const ModelFlags& flags, const FluidProperties& fp, const TubeGeometry& tube, double w,
                       double muOil, double L, bool zone, vb::Long& lngErr, std::string& sErrMsg);
}  // namespace

namespace {

// The evaporation zone's mean coefficient is a pure function of its arguments: the scalars, the
// tube, the flags and the property set (each bit for bit), the factor k, the thread's math object
// and the status pair it is handed. The ratings of a catalogue fit ask it again with all of them
// the same (one line's model at each correction factor rates the same first trials before the
// factor enters: a quarter of the calls of the evaporator's fit). This thread's last calls are kept
// with what they gave, so that a call asked again returns the result, the factor and the status
// pair the computation gives again, to the bit. Structs are compared by their bytes: a copy whose
// padding differs is only a miss.
class KeptZoneMeans {
 public:
  static_assert(std::is_trivially_copyable_v<TubeGeometry> && std::is_trivially_copyable_v<ModelFlags> &&
                std::is_trivially_copyable_v<FluidProperties>);
  using Scalars = std::array<uint64_t, 11>;

  // The call's result, with k and the status pair set as it leaves them: the kept call's, or
  // computed and kept in its slot (the slot's strings keep their storage from call to call; a call
  // that throws is not kept).
  template <class F>
  double operator()(const Scalars& scalars, const TubeGeometry& tube, const ModelFlags& flags,
                    const FluidProperties& fp, double& k, vb::Long& lngErr, std::string& sErrMsg, F&& compute) {
    Set& set = sets_[SetOf(scalars)];
    for (int way = 0; way < kWays; ++way) {
      const Entry& e = set.ways[way];
      if (e.used && e.scalars == scalars && e.lngErrIn == lngErr && SameBytes(e.tube, tube) &&
          SameBytes(e.flags, flags) && SameBytes(e.fp, fp) && e.sErrMsgIn == sErrMsg) {
        set.lastUsed = way;
        k = e.k;
        lngErr = e.lngErr;
        if (!e.sameList) sErrMsg = e.sErrMsg;
        return e.result;
      }
    }
    // (the way not used last takes the new call)
    const int way = 1 - set.lastUsed;
    Entry& e = set.ways[way];
    set.lastUsed = way;
    e.used = false;
    e.scalars = scalars;
    std::memcpy(&e.tube, &tube, sizeof tube);
    std::memcpy(&e.flags, &flags, sizeof flags);
    std::memcpy(&e.fp, &fp, sizeof fp);
    e.lngErrIn = lngErr;
    e.sErrMsgIn = sErrMsg;
    e.result = compute();
    e.k = k;
    e.lngErr = lngErr;
    e.sameList = sErrMsg == e.sErrMsgIn;
    if (!e.sameList) e.sErrMsg = sErrMsg;
    e.used = true;
    return e.result;
  }

 private:
  template <class T>
  static bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
  struct Entry {
    bool used = false;
    Scalars scalars{};
    TubeGeometry tube;
    ModelFlags flags;
    FluidProperties fp;
    vb::Long lngErrIn = 0;
    std::string sErrMsgIn;
    double result = 0, k = 0;
    vb::Long lngErr = 0;
    bool sameList = true;  // the call left the list as it was handed
    std::string sErrMsg;
  };
  // (a fit's calls asked again come back within the sixteen calls before them; sets chosen by a
  // hash of the scalars, two calls kept in each, so that two calls of one rating whose scalars fall
  // in one set do not put each other out on every rating of it)
  static constexpr int kWays = 2;
  static constexpr size_t kSets = 32;
  struct Set {
    std::array<Entry, kWays> ways{};
    int lastUsed = 1;
  };
  static size_t SetOf(const Scalars& scalars) {
    uint64_t h = 0;
    for (uint64_t v : scalars) h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 40) % kSets;
  }
  std::array<Set, kSets> sets_{};
};
thread_local KeptZoneMeans tKeptZoneMeans;

double ComputeALFAIvap(double G, double xin, double x, double N, double q, double S, const TubeGeometry& tube,
                       const ModelFlags& flags, const FluidProperties& fp, double w, double muOil, double L,
                       double& k, vb::Long& lngErr, std::string& sErrMsg);

}  // namespace

double Calculate_ALFAIvap(double G, double xin, double x, double N, double q, double S, const TubeGeometry& tube,
                          const ModelFlags& flags, const FluidProperties& fp, double w, double muOil, double L,
                          double& k, vb::Long& lngErr, std::string& sErrMsg) {
  const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  // (the thread's math object, whose logarithm the nucleate part takes, is an argument too)
  const auto mathObject = reinterpret_cast<uintptr_t>(MorviGlobals().oMathObject.get());
  const KeptZoneMeans::Scalars scalars = {bits(G), bits(xin), bits(x),     bits(N), bits(q), bits(S),
                                          bits(w), bits(muOil), bits(L), bits(k), mathObject};
  return tKeptZoneMeans(scalars, tube, flags, fp, k, lngErr, sErrMsg, [&] {
    return ComputeALFAIvap(G, xin, x, N, q, S, tube, flags, fp, w, muOil, L, k, lngErr, sErrMsg);
  });
}

namespace {

double ComputeALFAIvap(double G, double xin, double x, double N, double q, double S, const TubeGeometry& tube,
                       const ModelFlags& flags, const FluidProperties& fp, double w, double muOil, double L,
                       double& k, vb::Long& lngErr, std::string& sErrMsg) {
  double result = vb::NotAvailableDbl;
  ErrorFrame("Calculate_ALFAIvap", lngErr, sErrMsg, [&] {
    double alpha = 0;
    if (x >= 0) {
      alpha = Get_AverageAlfaVap(G, x, x, 0, N, q, S, flags, fp, tube, w, muOil, L, lngErr, sErrMsg);
    } else {
      const double d0 = Get_RippledTubeDiameter(2, flags.IntSurfaceFlag, tube.DItip, tube.DIbase);
      double xdi = 0, xde = 0, Rev = 0, Bo = 0, We = 0, Fr = 0;
      Get_DryOutQuality_MoriYoshida(G, fp.MuVap, fp.RhoVap, fp.RhoLiq, fp.Sigma, fp.Hlv, q, d0,
                                    flags.IntSurfaceFlag, xdi, xde, Rev, Bo, We, Fr, lngErr, sErrMsg);
      if (lngErr > 0) return;
      alpha = ZoneMeanAlfaVap(G, xin, xdi, xde, N, q, S, flags, fp, tube, w, muOil, L, true, lngErr, sErrMsg);
    }
    if (lngErr <= 0) {
      if (!(k > 0)) k = 1;
      result = Ck(alpha * k);
    }
  });
  return result;
}

}  // namespace

double Get_AverageAlfaVap(double G, double xin, double xout, double xde, double N, double q, double S,
                          const ModelFlags& flags, const FluidProperties& fp, const TubeGeometry& tube, double w,
                          double muOil, double L, vb::Long& lngErr, std::string& sErrMsg) {
  return ZoneMeanAlfaVap(G, xin, xout, xde, N, q, S, flags, fp, tube, w, muOil, L, false, lngErr, sErrMsg);
}

namespace {

// Get_AverageAlfaVap: the zone mean, or the local value at the first step's quality where the step
// rounds to 0 at three decimals (the call for a local value, xin = xout). With `zone` always the
// mean: the zone of an evaporator (Calculate_ALFAIvap) is a mean however close its start lies to
// the dry-out inception, and where the two-phase part shrinks to nothing the mean goes over into the
// post-dry-out part, which the local value of the two-phase correlation is not (taken on a zone
// starting within N x 0.0005 of the inception, it gave a coefficient and a duty half as large again
// as the mean just outside that band).
double ZoneMeanAlfaVap(double G, double xin, double xout, double xde, double N, double q, double S,
                       const ModelFlags& flags, const FluidProperties& fp, const TubeGeometry& tube, double w,
                       double muOil, double L, bool zone, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_AverageAlfaVap", lngErr, sErrMsg, [&] {
    xde = std::min(xde, 1.0);
    const double glide = fp.TemperatureGlide;
    const double glideOverHlv = Dv(glide, fp.Hlv);
    const double pr = Dv(fp.Pdew, fp.CriticalPressure);
    const double step = Dv(Dv(xout - xin, N), 1 + w);
    const bool single = !zone && vb::Round(step, 3) == 0;
    if (!single) RequireStepCount(N);

    double alphaGas = 0;
    if (!single) {
      alphaGas = Calculate_ALFAIsuph(flags.FlagALFAIgas, G, fp.RhoVap, fp.CpVap, fp.LambdaVap, fp.MuVap, tube.DItip,
                                     tube, S, L, lngErr, sErrMsg);
      if (lngErr > 0) return;
    }
    // Vapour-only Dittus-Boelter coefficient on the bore: the reference of the Bell resistance.
    const double alphaDB = Calculate_ALFAIsuph(0, G, fp.RhoVap, fp.CpVap, fp.LambdaVap, fp.MuVap, tube.DItip, tube,
                                               0, L, lngErr, sErrMsg);
    if (lngErr > 0) return;

    const double method = Code(flags.FlagALFAI);
    // The terms of the correlation that depend only on the property set, G, q and the tube.
    GungorWintertonTerms gungorWinterton;
    RippledCavalliniTerms cavallini;
    double xq = Dv(xin, 1 + w);
    double sum = 0, alphaLast = 0;
    for (vb::Integer i = 1;; i = vb::CInt(static_cast<double>(i) + 1)) {
      xq += step;
      const double muL = Get_VDmixture(xq, w, muOil, fp.MuLiq, lngErr, sErrMsg);
      if (lngErr > 0) return;
      double alphaTP = 0;
      if (method == 0) {
        alphaTP = GungorWintertonAt(gungorWinterton, G, fp.RhoVap, fp.RhoLiq, fp.CpLiq, fp.LambdaLiq, muL, fp.Hlv,
                                    tube.DItip, q, xq, lngErr, sErrMsg);
      } else if (method == 1) {
        alphaTP = RippledCavalliniAt(cavallini, G, xq, q, pr, fp.MolarMass, fp.RhoVap, fp.MuVap, fp.RhoLiq, fp.CpLiq,
                                     fp.LambdaLiq, muL, fp.Sigma, glide, tube.DItip, tube.FinHI, tube.NstartI,
                                     tube.ThetaI, tube.AlfaI, lngErr, sErrMsg);
      } else {
        lngErr = kBlockingCheck;
        sErrMsg = AddWarning("", "W5505", vb::Format(flags.FlagALFAI, "0.0"), com::Variant(vb::NotAvailable), 18);
        return;
      }
      if (lngErr > 0) return;
      // The vapour's coefficient at the point's quality enters the Bell resistance of a gliding
      // mixture alone; for any other fluid only the power's own faults stand, a quality outside its
      // domain raising as it would.
      double alphaV = 0;
      if (glide >= 1 || !(xq >= 0 && xq < std::numeric_limits<double>::infinity())) alphaV = Pw(xq, 0.8) * alphaDB;
      const double Rb = Get_BellResistance(glide, alphaV, fp.CpVap, xq, glideOverHlv, lngErr, sErrMsg);
      if (lngErr > 0) return;
      double alphaI = Dv(1, Dv(1, alphaTP) + Rb);
      alphaI = Dv(tube.DItip * kPi, S) * alphaI;
      if (single) {
        result = Ck(alphaI);
        return;
      }
      sum += alphaI / N;
      alphaLast = alphaI;
      if (static_cast<double>(i) == N) break;
    }
    // After dry-out inception at xout the coefficient falls linearly to the vapour value at xde and
    // stays there up to quality 1; the zone mean weights both parts by their quality spans.
    const double alphaPostDryout = Dv(xde - xout, 1 - xout) * (alphaLast + alphaGas) / 2 +
                                   Dv(1 - xde, 1 - xout) * alphaGas;
    result = Ck(Dv((xout - xin) * sum + (1 - xout) * alphaPostDryout, 1 - xin));
  });
  return result;
}

}  // namespace

double Get_ALFAI_Smooth_GungorWinterton(double G, double rhoV, double rhoL, double cpL, double lambdaL, double muL,
                                        double hlv, double d, double q, double x, vb::Long& lngErr,
                                        std::string& sErrMsg) {
  GungorWintertonTerms terms;
  return GungorWintertonAt(terms, G, rhoV, rhoL, cpL, lambdaL, muL, hlv, d, q, x, lngErr, sErrMsg);
}

double Get_ALFAI_Rippled_Cavallini(double G, double x, double q, double pr, double M, double rhoV, double muV,
                                   double rhoL, double cpL, double lambdaL, double muL, double sigma, double glide,
                                   double d, double h, double ng, double gamma, double beta, vb::Long& lngErr,
                                   std::string& sErrMsg) {
  RippledCavalliniTerms terms;
  return RippledCavalliniAt(terms, G, x, q, pr, M, rhoV, muV, rhoL, cpL, lambdaL, muL, sigma, glide, d, h, ng, gamma,
                            beta, lngErr, sErrMsg);
}

double Get_AlfaNB_Rippled_Cavallini(double q, double /*G*/, double x, double rhoV, double muV, double rhoL,
                                    double muL, double pr, double M, double d, vb::Long& lngErr,
                                    std::string& sErrMsg) {
  NucleateTerms terms;
  return NucleateAt(terms, q, x, rhoV, muV, rhoL, muL, pr, M, d, lngErr, sErrMsg);
}

double Get_AlfaCV_Rippled_Cavallini(double G, double x, double rhoV, double rhoL, double cpL, double lambdaL,
                                    double muL, double sigma, double d, double h, double ng, double gamma, double beta,
                                    vb::Long& lngErr, std::string& sErrMsg) {
  ConvectiveTerms terms;
  return ConvectiveAt(terms, G, x, rhoV, rhoL, cpL, lambdaL, muL, sigma, d, h, ng, gamma, beta, lngErr, sErrMsg);
}

double Get_Xtt(double x, double rhoV, double muV, double rhoL, double muL, vb::Long& lngErr, std::string& sErrMsg) {
  XttTerms terms;
  return XttAt(terms, x, rhoV, muV, rhoL, muL, lngErr, sErrMsg);
}

double Get_VDmixture(double x, double w, double muOil, double muL, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_VDmixture", lngErr, sErrMsg, [&] {
    if (vb::Round(w, 3) > 0) {
      const double z = Dv(w, 1 - x);
      result = Ck(Pw(muL, 1 - z) * Pw(muOil, z));
    } else {
      result = muL;
    }
  });
  return result;
}

double Get_BellResistance(double glide, double alphaV, double cpV, double x, double glideOverHlv, vb::Long& lngErr,
                          std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_BellResistance", lngErr, sErrMsg, [&] {
    result = glide >= 1 ? Dv(x * cpV * glideOverHlv, alphaV) : 0.0;
  });
  return result;
}

// ---- Single phase ---------------------------------------------------------------------------------

double Calculate_ALFAIsuph(double selector, double G, double /*rho*/, double cp, double lambda, double mu, double d,
                           const TubeGeometry& tube, double S, double L, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Calculate_ALFAIsuph", lngErr, sErrMsg, [&] {
    const double Pr = Dv(mu * cp, lambda);
    const double method = Code(selector);
    const bool referToSurface = vb::Round(S, 3) > 0;
    double alpha = 0;
    if (method == 0 || method == 1) {
      const double Re = Dv(d * G, mu);
      alpha = method == 0 ? Get_ALFAIG_Smooth_DittusBoelter(lambda, d, Re, Pr, lngErr, sErrMsg)
                          : Get_ALFAIG_Smooth_Gnielinski(lambda, d, Re, Pr, L, lngErr, sErrMsg);
      if (referToSurface) alpha = Dv(d * kPi * alpha, S);
    } else if (method == 2) {
      const double de = Get_RippledTubeDiameter(2, 1, d, tube.DIbase);
      const double Re = Dv(de * G, mu);
      alpha = Get_ALFAIG_Rippled_Gnielinski(lambda, de, Re, Pr, lngErr, sErrMsg);
      alpha = referToSurface ? Dv(de * kPi * alpha, S) : Dv(de, d) * alpha;
    } else {
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", "W5506", vb::Format(selector, "0.0"), com::Variant(vb::NotAvailable), 18);
      return;
    }
    if (lngErr <= 0) result = Ck(alpha);
  });
  return result;
}

double Get_ALFAIG_Smooth_DittusBoelter(double lambda, double d, double Re, double Pr, vb::Long& lngErr,
                                       std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_ALFAIG_Smooth_DittusBoelter", lngErr, sErrMsg, [&] {
    if (Re < 10000) sErrMsg = AddWarning(sErrMsg, "W0505", vb::Format(Re, "0.0"), 10000.0, 18);
    result = Ck(0.023 * Pw(Re, 0.8) * Dv(lambda, d) * Pw(Pr, 0.4));
  });
  return result;
}

namespace {

// Laminar mean Nusselt number for constant wall temperature over the length L.
double NuLaminar(double Re, double Pr, double d, double L) {
  const double developing = 1.615 * Pw(Dv(Re * Pr * d, L), 1.0 / 3) - 0.7;
  return Pw(3.66 * 3.66 * 3.66 + 0.7 * 0.7 * 0.7 + developing * developing * developing, 1.0 / 3);
}

// Turbulent Gnielinski Nusselt number with the entry term.
double NuTurbulent(double Re, double Pr, double d, double L) {
  std::string ignored;  // the logarithm of a Reynolds number above 3000 is always defined
  const double f = Pw(1.82 * Log10(Re, ignored) - 1.64, -2);
  const double f8 = f / 8;
  return Dv(f8 * (Re - 1000) * Pr * (1 + Pw(Dv(d, L), 2.0 / 3)), 1 + 12.7 * Pw(f8, 0.5) * (Pw(Pr, 2.0 / 3) - 1));
}

}  // namespace

double Get_ALFAIG_Smooth_Gnielinski(double lambda, double d, double Re, double Pr, double L, vb::Long& lngErr,
                                    std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("Get_ALFAIG_Smooth_Gnielinski", lngErr, sErrMsg, [&] {
    double Nu = 0;
    if (Re < 2000) {
      Nu = NuLaminar(Re, Pr, d, L);
    } else if (Re > 3000) {
      Nu = NuTurbulent(Re, Pr, d, L);
    } else {
      const double NuL = NuLaminar(2000, Pr, d, L), NuT = NuTurbulent(3000, Pr, d, L);
      Nu = NuL + (NuT - NuL) * (Re - 2000) / 1000;
    }
    result = Ck(Nu * Dv(lambda, d));
  });
  return result;
}

// Below Re 2300 the form lies outside its range (W0507): its (Re - 1000) factor takes it to zero at
// Re 1000 and below that it would give a negative coefficient. No flow transfers less than laminar
// flow does, so the form's value never goes below the fully developed laminar Nusselt number of a
// round tube at constant wall temperature, 3.66 (the form has no length for an entry term): the
// floor takes over near Re 1250 for a gas (Pr 0.8), continuously, and the form stands wherever it
// gives more.
double Get_ALFAIG_Rippled_Gnielinski(double lambda, double de, double Re, double Pr, vb::Long& lngErr,
                                     std::string& sErrMsg) {
  constexpr double kNuLaminar = 3.66;
  lngErr = kEngineOk;
  if (Re < 2300) sErrMsg = AddWarning(sErrMsg, "W0507", vb::Format(Re, "0.0"), 2300.0, 18);
  const double f2 = 0.308 * Pw(Re, -0.33) / 2;
  const double Nu = Ck(Dv(f2 * (Re - 1000) * Pr, 1 + 12.7 * Pw(f2, 0.5) * (Pw(Pr, 0.666) - 1)));
  return Ck(Dv(lambda, de) * (Re > 1000 && Nu > kNuLaminar ? Nu : kNuLaminar));
}

double Get_RippledTubeDiameter(vb::Integer mode, double flag, double d1, double d2) {
  if (Code(flag) == 0) return d1;
  switch (mode) {
    case 0: return d1;
    case 1: return d2;
    case 2: return d1 + (d2 - d1) * 2 / 3;
    default: return 0;
  }
}

// ---- Dry-out ----------------------------------------------------------------------------------------

void Get_DryOutQuality_MoriYoshida(double G, double muV, double rhoV, double rhoL, double sigma, double hlv, double q,
                                   double d, double surfaceFlag, double& xdi, double& xde, double& Rev, double& Bo,
                                   double& We, double& Fr, vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("Get_DryOutQuality_MoriYoshida", lngErr, sErrMsg, [&] {
    Bo = Dv(q, hlv * G);
    Fr = Dv(G * G, d * kG * rhoV * (rhoL - rhoV));
    Rev = Dv(d * G, muV);
    We = Dv(G * G * d, rhoV * sigma);
    const double rr = Dv(rhoV, rhoL);
    if (Code(surfaceFlag) == 0) {
      const double boiling = 1.75e-6 * Pw(Rev * Bo, 1.75) * Pw(rr, -0.86);
      const double x1 = 0.94 - boiling;
      const double x2 = 1.02 - boiling;
      // (a power two of the bounds share is taken once, where the first of them asks for it)
      const double We96 = Pw(We, 0.96), FrM02 = Pw(Fr, -0.02), rrM08 = Pw(rr, -0.08);
      const double x3 = 0.58 * vb::Exp(0.52 - 2.1e-5 * We96 * FrM02 * rrM08);
      const double x4 = 0.61 * vb::Exp(0.57 - 2.65e-5 * Pw(We, 0.94) * FrM02 * rrM08);
      const double Fr05 = Pw(Fr, 0.05), BoM05 = Pw(Bo, -0.05), rr16 = Pw(rr, 0.16);
      const double x5 = 0.98 * Fr05 * BoM05 * rr16;
      const double Fr04 = Pw(Fr, 0.04), BoM4 = Pw(Bo, -0.4), WeM09 = Pw(We, -0.09);
      const double x6 = 0.172 * Fr04 * BoM4 * WeM09 * Pw(rr, 0.21);
      const double x7 = 0.69 * Pw(Fr, 0.02) * Pw(Bo, -0.22) * WeM09 * rr16;
      const double m1 = std::min(x5, x6);
      const double m2 = std::min(1.01, x7);
      xdi = x3 >= m1 ? m1 : (x3 >= x1 ? x3 : x1);
      xde = x4 >= m2 ? m2 : (x4 >= x2 ? x4 : x2);
    } else {
      xdi = std::min({0.92, 0.44 * Pw(Fr, 0.04) * Pw(Bo, -0.07), 0.063 * Pw(Fr, 0.02) * Pw(Bo, -0.33)});
      xde = std::min({1.0, 0.76 * Pw(Fr, 0.023) * Pw(Bo, -0.022), 0.405 * Pw(Fr, 0.01) * Pw(Bo, -0.11)});
    }
  });
}

}  // namespace st
