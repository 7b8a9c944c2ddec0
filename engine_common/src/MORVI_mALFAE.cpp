/*
 * Computes the shell-side heat transfer coefficient by the Bell-Delaware method: an ideal-bank
 * value multiplied by five correction factors. Get_ALFAE settles the bulk properties and the wall
 * viscosity, hands them to CalculateALFAE_BellDelaware and rescales what comes back to tube.SextM.
 * The status pair lngErr and sErrMsg runs through the factor functions in turn, and a positive
 * lngErr ends the calculation. A caller may pass a ShellSideBulk, which carries the bulk
 * properties and the factors from one call to the next, so that a new wall temperature costs only
 * a viscosity lookup and the wall correction.
 */
#include "engine_common/MORVI_mALFAE.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace st {

namespace {

// Seven decimals: a fuller value would shift the coefficient Get_ALFAE returns by about 2 parts in
// 10^8.
constexpr double kPi = 3.1415926;

// Codes arrive as doubles, so they match when their difference rounds to 0 at three decimals:
// 1.0004 counts as 1, 1.001 does not.
bool SameCode(double a, double b) { return vb::Round(a - b, 3) == 0; }

// The text vb::Format writes for a figure a factor's warning quotes, kept per thread for the value
// last asked at that check. The correction factors follow from the bundle's geometry and step with
// the flow only at their Reynolds thresholds, so that every evaluation of a rating quotes the same
// figures again, and the list of every evaluation but the reported one is thrown away: formatting
// them afresh each time cost a fifth of a desuperheater's rating. The text is that of the same
// value, pattern and decimal separator, so it is the text Format would write.
class KeptFigure {
 public:
  // Only a view of the pattern is held, so its characters must outlive the object, as a string
  // literal's do.
  explicit KeptFigure(std::string_view pattern) : pattern_(pattern) {}
  // The reference is to the kept text and changes with the next call for another value; copy it to
  // hold it longer.
  const std::string& operator()(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const char separator = vb::DecimalSeparator();
    if (!held_ || bits != bits_ || separator != separator_) {
      // Format runs before the key is updated, so if it throws, the old text still stands beside
      // its own old key.
      text_ = vb::Format(value, pattern_);
      bits_ = bits;
      separator_ = separator;
      held_ = true;
    }
    return text_;
  }

 private:
  std::string_view pattern_;
  bool held_ = false;
  uint64_t bits_ = 0;
  char separator_ = 0;
  std::string text_;
};

// One Reynolds range of the ideal-bank correlations: from Re (inclusive) upward.
struct BankRow {
  // c1 is the coefficient and c2 the Reynolds exponent; c3 and c4 shape the exponent of the pitch
  // term, and a c3 of 0 switches that term off.
  double ReFrom, c1, c2, c3, c4;
};
using BankTable = std::array<BankRow, 5>;

// Colburn factor Ji: a1, a2 and, in the top range only, a3, a4.
constexpr BankTable kJiTriangular30 = {{{10000, 0.321, -0.388, 1.450, 0.519},
                                        {1000, 0.321, -0.388, 0, 0},
                                        {100, 0.593, -0.477, 0, 0},
                                        {10, 1.360, -0.657, 0, 0},
                                        {0, 1.400, -0.667, 0, 0}}};
// Here c1 and c2 change at Re 10000 too, so Ji steps there even before the pitch term: 0.107 x
// 10000^-0.266 = 0.00923 below, 0.370 x 10000^-0.395 = 0.00973 from it on.
constexpr BankTable kJiSquare90 = {{{10000, 0.370, -0.395, 1.187, 0.370},
                                    {1000, 0.107, -0.266, 0, 0},
                                    {100, 0.408, -0.460, 0, 0},
                                    {10, 0.900, -0.631, 0, 0},
                                    {0, 0.970, -0.667, 0, 0}}};
constexpr BankTable kJiRotated45 = {{{10000, 0.370, -0.396, 1.930, 0.500},
                                     {1000, 0.370, -0.396, 0, 0},
                                     {100, 0.730, -0.500, 0, 0},
                                     {10, 0.498, -0.656, 0, 0},
                                     {0, 1.550, -0.667, 0, 0}}};

// Takes the first row whose start Re reaches, so a table must run from the highest range down: Re
// 5000 passes the 10000 row and stops at the 1000 row.
const BankRow& RowFor(const BankTable& t, double Re) {
  for (const BankRow& r : t)
    if (Re >= r.ReFrom) return r;
  return t.back();  // Re below 0: the laminar row
}

// The entries of a warning list of their own appended to `list` as AddWarning appended each of them:
// an entry whose code the list holds already is left out.
std::string AppendWarnings(std::string list, const std::string& entries) {
  // Each entry runs up to and including its '/', and its code is the text before the first '_'.
  // With the list "W0500_a/" and the entries "W0500_b/W0504_c/", only "W0504_c/" is added.
  for (size_t start = 0; start < entries.size();) {
    const size_t slash = entries.find('/', start);
    const size_t end = slash == std::string::npos ? entries.size() : slash + 1;  // after its '/'
    const std::string entry = entries.substr(start, end - start);
    if (list.find(entry.substr(0, entry.find('_'))) == std::string::npos) list += entry;
    start = end;
  }
  return list;
}

// A bulk viscosity twice that at the wall gives 2^0.14 = 1.10 for selector 1 and 2^0.25 = 1.19 for
// selector 2. Any other selector means no correction and raises no error.
double WallCorrection(double mu, double muWall, double selector) {
  if (SameCode(selector, 1)) return vb::Pow(vb::Div(mu, muWall), 0.14);
  if (SameCode(selector, 2)) return vb::Pow(vb::Div(mu, muWall), 0.25);
  return 1.0;
}

}  // namespace

// `fluid` is both input and output: for code 9999 the caller must have filled its properties,
// otherwise they are overwritten with liquid values at tBulk. A null `kept` turns reuse off.
double Get_ALFAE(EngineObjects& g, double method, double volumeFlow, double fluidCode, FluidProperties& fluid,
                 double tBulk, double tWall, double viscSelector, double passes, double layout, bool finned,
                 const ExtTubeGeometry& tube, const TubePitchData& pitch, const ShellGeometry& shell,
                 const BaffleGeometry& baffles, BellDelawareFactors& factors, vb::Long& lngErr, std::string& sErrMsg,
                 ShellSideBulk* kept) {
  double alpha = vb::NotAvailableDbl;
  ErrorFrame("Get_ALFAE", lngErr, sErrMsg, [&] {
    double muWall;
    if (SameCode(fluidCode, 9999)) {
      // With the wall viscosity equal to the bulk one, the wall correction comes out as 1
      // whichever selector is set.
      muWall = fluid.MuSec;
    } else {
      auto liquid = [&](PhysPropCode code, double t) {
        return GetPhysProp(g, code, t, vb::NotAvailableDbl, kLiquidState, kShellSide);
      };
      const auto same = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
      // The key is the fluid code and the bulk temperature, compared bit for bit. The engine
      // objects `g` are not part of it, so one `kept` must not serve two different states of them.
      if (kept && kept->held && same(kept->fluidCode, fluidCode) && same(kept->tBulk, tBulk)) {
        fluid.RhoSec = kept->rho;
        fluid.CpSec = kept->cp;
        fluid.LambdaSec = kept->lambda;
        fluid.MuSec = kept->mu;
        fluid.Tfreeze = kept->tFreeze;
      } else {
        fluid.RhoSec = liquid(PhysPropCode::DensityLiq, tBulk);
        fluid.CpSec = liquid(PhysPropCode::CpLiq, tBulk);
        fluid.LambdaSec = liquid(PhysPropCode::ConductivityLiq, tBulk);
        fluid.MuSec = liquid(PhysPropCode::ViscosityLiq, tBulk) / 1000.0;
        fluid.Tfreeze = liquid(PhysPropCode::FreezingTemperature, tBulk);
        // Stored only after all five lookups have returned, so a lookup that throws leaves the
        // earlier set whole with its own key.
        if (kept) {
          kept->held = true;
          kept->fluidCode = fluidCode;
          kept->tBulk = tBulk;
          kept->rho = fluid.RhoSec;
          kept->cp = fluid.CpSec;
          kept->lambda = fluid.LambdaSec;
          kept->mu = fluid.MuSec;
          kept->tFreeze = fluid.Tfreeze;
        }
      }
      // A wall below freezing is read just above it, where the liquid still has a viscosity:
      // freezing at 0 and a wall at -5 give 0.2. A wall at 0.1 stays 0.1.
      const double tw = tWall < fluid.Tfreeze ? fluid.Tfreeze + 0.2 : tWall;
      muWall = liquid(PhysPropCode::ViscosityLiq, tw) / 1000.0;
    }
    // Method 0 is the one implemented; any other blocks with W5501, and the result stays not
    // available.
    if (!SameCode(method, 0)) {
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", "W5501", vb::Format(method, "0.0"), com::Variant(vb::NotAvailable), 18);
      return;
    }
    CalculateALFAE_BellDelaware(finned, volumeFlow, fluid, muWall, viscSelector, passes, layout, tube, pitch, shell,
                                baffles, factors, lngErr, sErrMsg, kept);
    // Formed whatever the status says; callers test lngErr first.
    alpha = vb::Checked(vb::Div(shell.Deq * kPi, tube.SextM) * factors.Alpha);
  });
  return alpha;
}

void CalculateALFAE_BellDelaware(bool finned, double volumeFlow, const FluidProperties& fluid, double muWall,
                                 double viscSelector, double passes, double layout, const ExtTubeGeometry& tube,
                                 const TubePitchData& pitch, const ShellGeometry& shell, const BaffleGeometry& baffles,
                                 BellDelawareFactors& factors, vb::Long& lngErr, std::string& sErrMsg,
                                 ShellSideBulk* kept) {
  ErrorFrame("CalculateALFAE_BellDelaware", lngErr, sErrMsg, [&] {
    // The reuse key. Shell, pitch, tube and baffle dimensions are not in it, so a `kept` belongs
    // to one bundle. The wall viscosity and its selector are left out because phi is worked out
    // afresh on a hit.
    const std::array<double, 8> of{finned ? 1.0 : 0.0, volumeFlow,     fluid.RhoSec, fluid.CpSec,
                                   fluid.LambdaSec,    fluid.MuSec,    passes,       layout};
    if (kept && kept->bellHeld &&
        std::equal(of.begin(), of.end(), kept->bellOf.begin(),
                   [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); })) {
      // The bulk terms and their warnings as they came, the wall correction afresh.
      const double phi = WallCorrection(fluid.MuSec, muWall, viscSelector);
      sErrMsg = AppendWarnings(sErrMsg, kept->bellWarnings);
      BellDelawareFactors f = kept->bell;
      // Grouped as in the full calculation, J times (ideal times phi), so that a hit gives the
      // same bits as computing anew.
      f.Alpha = vb::Checked(kept->J * (kept->idealWithoutWall * phi));
      factors = f;
      return;
    }
    // The factors' warnings go to a list of their own first (kept with the terms), then onto the
    // caller's as each would have gone; a factor that fails leaves its error text there, which
    // replaces the caller's list.
    std::string warnings;
    const auto failed = [&] {
      if (lngErr <= 0) return false;
      sErrMsg = warnings;
      return true;
    };
    const double Pr = vb::Div(fluid.MuSec * fluid.CpSec, fluid.LambdaSec);
    const double phi = WallCorrection(fluid.MuSec, muWall, viscSelector);
    const double m = volumeFlow * fluid.RhoSec;
    // Dividing the flow area by the passes raises the mass velocity: m 10, Sm 0.1 and 2 passes
    // give 10 / 0.05 = 200. With Deq 0.02 and viscosity 0.001, Re is then 4000.
    const double Gs = vb::Div(m, vb::Div(shell.Sm, passes));
    const double Re = vb::Div(Gs * shell.Deq, fluid.MuSec);

    BellDelawareFactors f;
    f.Ji = Get_Ji(pitch.Pitch, shell.Deq, Re, finned, layout, lngErr, warnings);
    if (failed()) return;
    const double idealWithoutWall = vb::Pow(Pr, -2.0 / 3.0) * f.Ji * fluid.CpSec * Gs;
    const double alphaIdeal = idealWithoutWall * phi;

    f.JC = Get_JC(shell.Fc, baffles.BcPct, lngErr, warnings);
    if (failed()) return;
    f.JL = Get_JL(shell.Ssb, shell.Stb, shell.Sm, lngErr, warnings);
    if (failed()) return;
    f.JB = Get_JB(shell.Sb, shell.Sm, Re, shell.Nss, shell.Ntcc, lngErr, warnings);
    if (failed()) return;
    f.JR = Get_JR(shell.Ntcc, shell.Ntcw, baffles.Nb, Re, lngErr, warnings);
    if (failed()) return;
    f.JS = Get_JS(baffles.Nb, baffles.L3, baffles.Linlet, baffles.Loutlet, Re, lngErr, warnings);
    if (failed()) return;

    const double J = f.JC * f.JL * f.JB * f.JR * f.JS;
    // A low product is only reported; J goes into the coefficient unchanged.
    if (J < 0.5) {
      thread_local KeptFigure text("0.00");
      warnings = AddWarning(warnings, "W0504", text(J), 0.5, 18);
    }
    sErrMsg = AppendWarnings(sErrMsg, warnings);
    if (kept) {
      kept->bellHeld = true;
      kept->bellOf = of;
      // Copied before Alpha is set below, so the kept factors carry no valid Alpha and a hit must
      // fill it in.
      kept->bell = f;
      kept->idealWithoutWall = idealWithoutWall;
      kept->J = J;
      kept->bellWarnings = warnings;
    }
    f.Alpha = vb::Checked(J * alphaIdeal);
    // The caller's factors are written only here or on a hit, so a failed factor leaves them as
    // they were.
    factors = f;
  });
}

double Get_Ji(double pitch, double Deq, double Re, bool finned, double layout, vb::Long& lngErr, std::string& sErrMsg) {
  double Ji = 0;
  ErrorFrame("Get_Ji", lngErr, sErrMsg, [&] {
    double fR = 1.0;
    // The fin reduction fades out towards Re 1000: 0.567 at Re 0, 0.929 at 500 and 0.9998 at 1000,
    // so it meets the 1.0 used above almost without a step.
    if (finned && Re < 1000) fR = 0.566608 + 0.0010171 * Re - 5.83886E-7 * Re * Re;
    const BankTable* table = SameCode(layout, 1)   ? &kJiTriangular30
                             : SameCode(layout, 2) ? &kJiSquare90
                             : SameCode(layout, 3) ? &kJiRotated45
                                                   : nullptr;
    if (!table) vb::Raise(vb::err::TypeMismatch);  // no coefficients for this layout
    const BankRow& r = RowFor(*table, Re);
    // Below Re 10000 c3 is 0, so the exponent is 0 and the pitch ratio has no effect. For layout 1
    // at Re 10000 it is 1.45 / (1 + 0.14 x 119) = 0.082.
    const double a = vb::Div(r.c3, 1.0 + 0.14 * vb::Pow(Re, r.c4));
    Ji = vb::Checked(r.c1 * vb::Pow(vb::Div(1.33, vb::Div(pitch, Deq)), a) * vb::Pow(Re, r.c2) * fR);
  });
  return Ji;
}

double Get_JC(double Fc, double BcPct, vb::Long& lngErr, std::string& sErrMsg) {
  double JC = 0;
  ErrorFrame("Get_JC", lngErr, sErrMsg, [&] {
    // Linear in Fc: 0.55 at 0, 1.0 at 0.625 and 1.27 at 1. BcPct does not enter the value, it only
    // decides the warning.
    JC = 0.55 + 0.72 * Fc;
    if (BcPct < 15 || BcPct > 45) {
      thread_local KeptFigure text("0.00");
      sErrMsg = AddWarning(sErrMsg, "W0500", text(BcPct), com::Variant(vb::NotAvailable), 18);
    }
  });
  return JC;
}

double Get_JL(double Ssb, double Stb, double Sm, vb::Long& lngErr, std::string& sErrMsg) {
  double JL = 0;
  ErrorFrame("Get_JL", lngErr, sErrMsg, [&] {
    const double rlm = vb::Div(Ssb + Stb, Sm);
    const double rs = vb::Div(Ssb, Ssb + Stb);
    // Falls from 1 towards 0.44 (1 - rs) as the leakage share rlm grows. Ssb 0.002, Stb 0.003 and
    // Sm 0.02 give rs 0.4, rlm 0.25 and JL 0.264 + 0.736 x 0.577 = 0.69.
    JL = 0.44 * (1.0 - rs) + (1.0 - 0.44 * (1.0 - rs)) * vb::Exp(-2.2 * rlm);
    if (JL < 0.6) {
      thread_local KeptFigure text("0.00");
      sErrMsg = AddWarning(sErrMsg, "W0501", text(JL), 0.6, 18);
    }
  });
  return JL;
}

double Get_JB(double Sb, double Sm, double Re, double Nss, double Ntcc, vb::Long& lngErr, std::string& sErrMsg) {
  double JB = 0;
  ErrorFrame("Get_JB", lngErr, sErrMsg, [&] {
    const double Fsbp = vb::Div(Sb, Sm);
    const double rss = vb::Div(Nss, Ntcc);
    if (rss >= 0.5) {
      JB = 1.0;
    } else {
      const double Cbh = Re > 100 ? 1.25 : 1.35;
      // The bracket reaches 0 at rss 0.5, so this joins the 1.0 above without a step. Fsbp 0.2,
      // rss 0.1 and Re above 100 give exp(-1.25 x 0.2 x 0.415) = 0.90.
      JB = vb::Exp(-Cbh * Fsbp * (1.0 - vb::Pow(2.0 * rss, 0.333)));
    }
    // The warning limit moves with Fsbp (0.675 at 0.2); JB itself is not raised to it.
    const double JBmin = 0.3333 * Fsbp * Fsbp + 0.1457 * Fsbp + 0.6327;
    if (JB < JBmin) {
      thread_local KeptFigure value("0.00"), limit("0.00");
      sErrMsg = AddWarning(sErrMsg, "W0502", value(JB), limit(JBmin), 18);
    }
  });
  return JB;
}

double Get_JR(double Ntcc, double Ntcw, double Nb, double Re, vb::Long& lngErr, std::string& sErrMsg) {
  double JR = 0;
  ErrorFrame("Get_JR", lngErr, sErrMsg, [&] {
    const double Nc = (Ntcc + Ntcw) * (Nb + 1.0);
    const double JRl = vb::Div(1.51, vb::Pow(Nc, 0.18));
    if (Re <= 20) {
      JR = JRl;
    } else if (Re <= 100) {
      // Interpolates from JRl at Re 20 to 1 at Re 100: 12 rows and 9 baffles give Nc 120 and JRl
      // 0.638, so Re 60 gives 0.819.
      JR = JRl + (20.0 - Re) / 80.0 * (JRl - 1.0);
    } else {
      JR = 1.0;
    }
    if (JR < 0.4) {
      thread_local KeptFigure text("0.00");
      sErrMsg = AddWarning(sErrMsg, "W0503", text(JR), 0.4, 18);
      // The one factor held at its limit. The warning is formed first so that it quotes the value
      // before the clamp.
      JR = 0.4;
    }
  });
  return JR;
}

double Get_JS(double Nb, double L3, double Linlet, double Loutlet, double Re, vb::Long& lngErr, std::string& sErrMsg) {
  double JS = 0;
  ErrorFrame("Get_JS", lngErr, sErrMsg, [&] {
    // Re of exactly 100 takes the upper exponent here, while Get_JB and Get_JR still treat it as
    // the lower range.
    const double n = Re >= 100 ? 0.6 : 0.33;
    const double Li = vb::Div(Linlet, L3), Lo = vb::Div(Loutlet, L3);
    // End spacings equal to L3 give exactly 1. With 9 baffles, both ratios 1.5 and n 0.6 it is (8
    // + 2 x 1.176) / (8 + 3) = 0.94.
    JS = vb::Div((Nb - 1.0) + vb::Pow(Li, 1.0 - n) + vb::Pow(Lo, 1.0 - n), (Nb - 1.0) + Li + Lo);
  });
  return JS;
}

}  // namespace st
