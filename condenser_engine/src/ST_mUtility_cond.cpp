// Geometry, wall-temperature and flow helpers of the condenser engine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "ST_mUtility_cond.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/MORVI_mCorrection.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mMathObject.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;

// Flow area of one tube of inside diameter d, m2.
double TubeArea(double d) { return kPi / 4 * d * d; }

}  // namespace

// ---- Subcooling zone, pitches, wall temperature ---------------------------------------------------

void InitializeSubcParameters(double dblH, double dblD, double& dblTheta, double& dblArea, vb::Long& lngErr,
                              std::string& sErrMsg) {
  st::ErrorFrame("InitializeSubcParameters", lngErr, sErrMsg, [&] {
    const double R = dblD / 2;
    double x = 1 - vb::Div(dblH, R);
    const double halfAngle = st::MathACos(PelnaGlobals(), x);
    // The math library answers a cosine outside -1..1 (a pool above the shell or below its bottom)
    // with its not-available marker instead of failing; that is an invalid argument here.
    if (!(std::abs(halfAngle) < 1e30)) vb::Raise(vb::err::InvalidCall);
    dblTheta = 2 * halfAngle;
    dblArea = R * R / 2 * (dblTheta - std::sin(dblTheta));
  });
}

namespace {

// Pitch factors of the four layouts: horizontal, vertical.
struct LayoutFactors {
  double horizontal, vertical;
};
constexpr LayoutFactors kLayouts[] = {{1.0, 0.866}, {1.0, 1.0}, {1.414, 0.707}, {1.732, 0.5}};

const LayoutFactors* FindLayout(double layout) {
  for (int k = 1; k <= 4; ++k)
    if (SwitchIs(layout, k)) return &kLayouts[k - 1];
  return nullptr;
}

}  // namespace

double Get_HTubePitch(double dblLayout, double dblPitch, vb::Long& lngErr, std::string& sErrMsg) {
  double result = -1;
  st::ErrorFrame("Get_HTubePitch", lngErr, sErrMsg, [&] {
    if (const LayoutFactors* f = FindLayout(dblLayout)) {
      result = f->horizontal * dblPitch;
    } else {
      lngErr = st::kBlockingCheck;
      sErrMsg = st::AddWarning("", "W5024", vb::Format(dblLayout, "0.0"), vb::NotAvailable, 18);
    }
  });
  return result;
}

double Get_VTubePitch(double dblLayout, double dblPitch, vb::Long& lngErr, std::string& sErrMsg) {
  double result = -1;
  st::ErrorFrame("Get_VTubePitch", lngErr, sErrMsg, [&] {
    if (const LayoutFactors* f = FindLayout(dblLayout)) result = f->vertical * dblPitch;
  });
  return result;
}

double Get_Gs_KERN(double dblW, double dblPitch, double dblD, const CondShellGeometry& shell, double dblB,
                   vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  if (!st::ErrorFrame("Get_Gs_KERN", lngErr, sErrMsg, [&] {
        const double crossFlowArea = vb::Div((dblPitch - dblD) * shell.DIshell * dblB, dblPitch);
        result = vb::Div(dblW, crossFlowArea);
      }))
    return 0;
  return result;
}

vb::Single GetTubeTempBoil(double wTi, double wTu, double dblPasses, vb::Long& lngErr, std::string& sErrMsg) {
  const double lastPass = vb::Round(dblPasses - 1, 3);
  if (lastPass == 0) return vb::CSng((wTu - wTi) * vb::Div(1, dblPasses) + wTi);
  if (lastPass > 0) return vb::CSng(vb::Div((wTu - wTi) * (dblPasses - 1), dblPasses) + wTi);
  return 0;
}

void CheckTubeWallBoiling(double wTi, double wTu, double dblTvap, vb::Long lngBrineCode, vb::Single sngConc,
                          double dblTlimitUser, double dblPasses, vb::Integer boCheck, vb::Long& lngErr,
                          std::string& sErrMsg, vb::Integer boFlagA, vb::Integer boFlagB) {
  const vb::Single tb = GetTubeTempBoil(wTi, wTu, dblPasses, lngErr, sErrMsg);
  if (lngErr >= 1) return;
  const vb::Single tw = vb::CSng((tb + dblTvap) * 0.5);
  CheckBrineBoiling(tw, lngBrineCode, sngConc, dblTlimitUser, dblPasses, boCheck, lngErr, sErrMsg, boFlagA, boFlagB);
}

BrineBoilingScope::Memo& BrineBoilingScope::Current() {
  thread_local Memo memo;
  return memo;
}

BrineBoilingScope::BrineBoilingScope() : outer_(Current()) {
  Current() = Memo{};
  Current().active = true;
}

BrineBoilingScope::~BrineBoilingScope() { Current() = outer_; }

vb::Single BrineBoilingScope::BoilingTemperature(vb::Long lngBrineCode, vb::Single sngConc) {
  Memo& memo = Current();
  if (memo.active && memo.known && memo.code == lngBrineCode && memo.conc == sngConc) return memo.boiling;
  const vb::Single boiling = vb::CSng(GetProp(C::SatTemperature, 0, NA, st::kLiquidState, st::kTubeSide));
  if (memo.active) {
    memo.known = true;
    memo.code = lngBrineCode;
    memo.conc = sngConc;
    memo.boiling = boiling;
  }
  return boiling;
}

void CheckBrineBoiling(vb::Single sngTwall, vb::Long lngBrineCode, vb::Single sngConc, double dblTlimitUser,
                       double dblPasses, vb::Integer boCheck, vb::Long& lngErr, std::string& sErrMsg,
                       vb::Integer boFlagA, vb::Integer boFlagB) {
  vb::Single tlim = lngBrineCode == kUserFluidCode ? vb::CSng(dblTlimitUser)
                                                   : BrineBoilingScope::BoilingTemperature(lngBrineCode, sngConc);
  if (!(tlim >= -275)) tlim = 100;  // boiling temperature unknown: water's at one atmosphere
  const vb::Single margin = tlim - sngTwall;
  if (margin > 0 && margin >= 1) return;
  const char* code;
  vb::Single limit;
  if (margin > 0) {  // the wall is within 1 K of boiling
    code = boFlagA ? "W0812" : boFlagB ? "W0813" : "W0810";
    limit = tlim - 1;
  } else {  // the wall reaches the boiling temperature
    code = boFlagA ? "W0815" : boFlagB ? "W0814" : "W0811";
    limit = tlim;
  }
  sErrMsg = st::AddWarning(sErrMsg, code, st::Figure(sngTwall), st::Figure(limit), 1);
}

// ---- Rating helpers -------------------------------------------------------------------------------

namespace {

// The refused probes of the upward search end when the interval between the last accepted and the
// first refused temperature is this narrow (K), or after this many halvings.
constexpr double kTableEdge = 0.01;
constexpr int kMaxHalvings = 40;

// The vapour enthalpy at t and p, J/kg, or nothing when the component refuses the state (error 1020:
// a superheated state beyond its table). Its other errors go on to the caller.
std::optional<double> VapourEnthalpyInTable(double t, double p, vb::Integer side) {
  try {
    return GetProp(C::EnthalpyVap, t, p, st::kVapourState, side);
  } catch (const vb::Error& e) {
    if (static_cast<uint32_t>(e.Number()) == 0x800403FCu) return std::nullopt;
    throw;
  }
}

}  // namespace

double CalculateTfromHandP(double dblP, double dblH1, double dblH2, double dblT1, double dblT2, vb::Integer iSide,
                           vb::Long& lngErr, std::string& sErrMsg) {
  constexpr int kMaxIterations = 20;
  double result = 0;
  const auto warnNotConverged = [&] {
    sErrMsg = st::AddWarning(sErrMsg, "W0041", vb::NotAvailable, vb::NotAvailable, 18);
  };
  if (!st::ErrorFrame("CalculateTfromHandP", lngErr, sErrMsg, [&] {
        const auto h = [&](double t) { return GetProp(C::EnthalpyVap, t, dblP, st::kVapourState, iSide); };
        int iteration = 0;
        double tLow, hLow, tUp, hUp, target;
        if (vb::CSng(dblT2) < vb::NotAvailable / 2) {
          // From the dew point up to the given inlet state.
          tLow = GetProp(C::SatTemperature, NA, dblP, st::kVapourState, iSide);
          hLow = GetProp(C::EnthalpyVap, NA, dblP, st::kVapourState, iSide);
          tUp = dblT1;
          hUp = dblH1;
          target = dblH2;
        } else {
          // From the given outlet state upwards until the vapour holds more than the target: 50 K
          // above it, then 25 K per probe. A probe the component refuses (beyond its superheated
          // table) is not a bound of the answer: the probe steps back to halfway between the last
          // accepted one and the refused one, so that the bracket stays inside the table; only when
          // that interval has shrunk to kTableEdge with the target still above, the enthalpy lies
          // beyond the table and the balance stops with W5611 and the table's last temperature.
          tLow = dblT2;
          hLow = dblH2;
          target = dblH1;
          tUp = dblT2 + 50;
          double accepted = dblT2, refused = std::numeric_limits<double>::infinity();
          for (int halvings = 0;;) {
            const std::optional<double> probe = VapourEnthalpyInTable(tUp, dblP, iSide);
            if (!probe) {
              refused = tUp;
              if (refused - accepted <= kTableEdge || ++halvings > kMaxHalvings) {
                lngErr = st::kBlockingCheck;
                sErrMsg = st::AddWarning("", "W5611", st::Figure(accepted), vb::NotAvailable, 1);
                return;
              }
              tUp = (accepted + refused) / 2;
              continue;
            }
            ++iteration;
            hUp = *probe;
            if (hUp > dblH1) break;
            if (iteration >= kMaxIterations) {
              warnNotConverged();
              break;
            }
            accepted = tUp;
            tUp = std::isfinite(refused) ? (accepted + refused) / 2 : tUp + 25;
          }
        }
        do {
          ++iteration;
          const double slope = vb::Div(tUp - tLow, hUp - hLow);
          const double t = (target - hUp) * slope + tUp;
          const double ht = h(t);
          if (std::abs(vb::Div(ht - target, target)) < 0.001) {
            if (iteration > kMaxIterations) warnNotConverged();
            result = t;
            return;
          }
          if (ht < target) {
            tLow = t;
            hLow = ht;
          } else {
            tUp = t;
            hUp = ht;
          }
        } while (iteration < kMaxIterations);
        warnNotConverged();
      }))
    return 0;
  return result;
}

namespace {

// The smallest or largest positive per-pass count, NTUBES / NPASSES when none is given.
template <class Pick>
double TubesPerPass(double NTUBES, double NPASSES, const double (&counts)[4], Pick pick) {
  if (NPASSES == 1) return NTUBES;
  if (!(counts[0] > 0)) return vb::Div(NTUBES, NPASSES);
  double best = counts[0];
  for (double n : counts)
    if (n > 0) best = pick(best, n);
  return best;
}

}  // namespace

double Get_TubesPerPassMin(double NTUBES, double NPASSES, double NTTxP1, double NTTxP2, double NTTxP3,
                           double NTTxP4) {
  const double counts[4] = {NTTxP1, NTTxP2, NTTxP3, NTTxP4};
  return TubesPerPass(NTUBES, NPASSES, counts, [](double a, double b) { return std::min(a, b); });
}

double Get_TubesPerPassMax(double NTUBES, double NPASSES, double NTTxP1, double NTTxP2, double NTTxP3,
                           double NTTxP4) {
  const double counts[4] = {NTTxP1, NTTxP2, NTTxP3, NTTxP4};
  return TubesPerPass(NTUBES, NPASSES, counts, [](double a, double b) { return std::max(a, b); });
}

double Get_TubeVelocityInterp(double wMV, double NTUBES, double dblTppMin, double dblTppMax, double NPASSES,
                              double dblDi, double Vmin2, double Vmax1) {
  const double meanTubesPerPass = vb::Div(NTUBES, NPASSES);
  const double v = vb::Div(wMV, TubeArea(dblDi) * meanTubesPerPass);
  if (NPASSES > 1 && dblTppMax > dblTppMin)
    return st::InterpolateLinear(dblTppMax * Vmin2, dblTppMin * Vmax1, Vmin2, Vmax1, meanTubesPerPass * v);
  return v;
}

void Get_MinBrineFlow(double& dblWmin, double Vmin1, double NTUBES, double NTTxP1, double NTTxP2, double NTTxP3,
                      double NTTxP4, double NPASSES, double dblDi, vb::Long& lngErr, std::string& sErrMsg) {
  dblWmin = TubeArea(dblDi) * Get_TubesPerPassMax(NTUBES, NPASSES, NTTxP1, NTTxP2, NTTxP3, NTTxP4) * Vmin1;
}

double Get_MaxBrineFlowTubes(double dblDi, double NTUBES, double NPASSES, double Vmax2, double NTTxP1, double NTTxP2,
                             double NTTxP3, double NTTxP4) {
  const double w1 = TubeArea(dblDi) * vb::Div(NTUBES, NPASSES) * Vmax2;
  if (NPASSES == 1 || !(NTTxP1 > 0)) return w1;
  const double w2 = TubeArea(dblDi) * Get_TubesPerPassMin(NTUBES, NPASSES, NTTxP1, NTTxP2, NTTxP3, NTTxP4) * Vmax2;
  return std::min(w1, w2);
}

double Get_MaxBrineFlow(double Vmax2, double VnozMax2, double NTUBES, double NTTxP1, double NTTxP2, double NTTxP3,
                        double NTTxP4, double NPASSES, double dblDi, double dblDnozzle) {
  const double tubes = Get_MaxBrineFlowTubes(dblDi, NTUBES, NPASSES, Vmax2, NTTxP1, NTTxP2, NTTxP3, NTTxP4);
  const double nozzle = kPi * dblDnozzle * dblDnozzle * 0.25 * VnozMax2;
  return std::min(tubes, nozzle);
}

double Get_NozzleCfgFactor(double dblCfg) {
  return vb::Round(dblCfg - 2, 2) == 0 || vb::Round(dblCfg - 4, 2) == 0 ? 0.85 : 1.0;
}

vb::Integer Get_FlowArrangementCode(double dblTubePasses, double dblRefPasses) {
  // The refrigerant passes are the shell-side passes of the shared classification.
  return st::Get_FlowArrangement(dblRefPasses, dblTubePasses);
}

bool IsCounterCurrentFlow(double dblTubePasses, double dblFlowArrangement) {
  return !(SwitchIs(dblTubePasses, 1) && SwitchIs(dblFlowArrangement, 0));
}

double Get_DE_KERN(double dblLayout, double dblPitch, double dblDe, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  if (!st::ErrorFrame("Get_DE_KERN", lngErr, sErrMsg, [&] {
        const auto is = [&](double k) { return vb::Round(dblLayout - k, 2) == 0; };
        if (is(2) || is(3)) {
          // Square pitch: four times the free area of a unit cell over the wetted perimeter.
          result = vb::Div(4 * (dblPitch * dblPitch - kPi * dblDe * dblDe / 4), kPi * dblDe);
        } else if (is(1) || is(4)) {
          // Triangular pitch: half a tube in the triangle of three tube axes.
          result = vb::Div(4 * (std::sqrt(3.0) * dblPitch * dblPitch / 4 - kPi * dblDe * dblDe / 8), kPi * dblDe / 2);
        } else {
          lngErr = st::kBlockingCheck;
          sErrMsg = st::AddWarning("", "W5100", vb::Round(dblLayout, 1), vb::NotAvailable, 18);
        }
      }))
    return 0;
  return result;
}

}  // namespace pelna
