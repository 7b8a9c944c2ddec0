// The two zones of the refrigerant path in a dry-expansion evaporator: the superheating zone at the
// outlet end and the start of evaporation at the inlet end. Pressures run backwards from the outlet
// (the dew pressure of the rated temperature): the dew point lies at the outlet pressure plus the
// vapour pressure drop, evaporation starts at that plus the two-phase drop of the evaporation zone.
#include <cmath>
#include <span>

#include "cSTEvapInside.h"
#include "engine_common/MORVI_mALFAI.h"
#include "engine_common/MORVI_mDPI.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mPhysProp.h"
#include "engine_common/ST_mUtility.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace morvi {

namespace {

constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;
constexpr vb::Integer kRefSide = 2;
constexpr double kTwoPi = 6.2831852;  // the product's rounded 2 pi of the wall resistance
// Below this superheat (K) the zone carries no duty and stands as a stub of kStubLength metres.
constexpr double kNoSuperheat = 0.1;
constexpr double kStubLength = 0.001;
// Convergence of the dew-point pressure (percent change) and of the start quality (percent).
constexpr double kPressureChange = 0.015;
constexpr double kQualityChange = 2.5;
constexpr int kMaxPasses = 10;

// Ends the zone on a callee's failure; the callee's text stays in sErrMsg.
void StopOn(vb::Long lngErr) {
  if (lngErr > 0) throw st::StatusStop();
}

// Saturation value at pressure p (Pa) of the refrigerant: from the component, or from the
// one-value wrappers when the fluid has fits of its own. `g` is the thread's globals block.
double SatAt(st::MorviGlobalsBlock& g, C code, double p, vb::Long fluid, vb::Long& lngErr, std::string& sErrMsg) {
  const double pS = vb::CSng(p);
  if (g.boCASFluid) {
    const double state = code == C::EnthalpyLiq ? st::kLiquidState : st::kVapourState;
    return st::GetPhysProp(g, code, NA, pS, state, kRefSide);
  }
  double pp = pS;
  double r = 0;
  switch (code) {
    case C::EnthalpyLiq: r = st::HLIQ_P(fluid, pp, lngErr, sErrMsg); break;
    case C::EnthalpyVap: r = st::HVAP_P(fluid, pp, lngErr, sErrMsg); break;
    default: r = st::TDEW_P(fluid, pp, lngErr, sErrMsg); break;
  }
  StopOn(lngErr);
  return r;
}

}  // namespace

void cSTEvapInside::Calculate_Superheating(double sRatio, double refout, const RefRatingData& ref,
                                           const SecRatingData& sec, const ModelSwitches& sw,
                                           const st::ShellGeometry& shell, const st::ExtTubeGeometry& tube,
                                           const st::TubePitchData& pitch, const st::BaffleGeometry& baffles,
                                           st::FluidProperties& secProps, const st::FluidProperties& refProps,
                                           bool boCounterCurrent, bool boFinFlag, double Qcur, double TdewCur,
                                           double wTuCur, double FoulingInt, double FoulingExtNet,
                                           com::Array<double>& result, vb::Long& lngErr, std::string& sErrMsg,
                                           st::ShellSideBulk* keptShellSide) {
  for (int i = result.LBound(); i <= result.UBound(); ++i) result(i) = 0;
  st::ErrorFrame("Calculate_Superheating", lngErr, sErrMsg, [&] {
    auto& g = st::MorviGlobals();
    const st::TubeGeometry fin = InternalFinning(tube);
    const double sigma = st::Get_LayoutArea(vb::Div((fin.DIbase + fin.DItip) / 2, pitch.Pitch), sw.Layout);
    const double SiSe = vb::Div(tube.SintM, tube.SextM);

    // Shell side at the refrigerant outlet end.
    const double tSecEnd = boCounterCurrent ? sec.wTi : wTuCur;
    const double tWall = (ref.rDTsuph / 2 + TdewCur + tSecEnd) / 2;
    st::BellDelawareFactors factors;
    const double alphaShell =
        st::Get_ALFAE(g, sw.FlagALFAE, sec.wMV, static_cast<double>(sec.BrineCode), secProps, tSecEnd, tWall, 1.0,
                      sec.NPBRINE, sw.Layout, boFinFlag, tube, pitch, shell, baffles, factors, lngErr, sErrMsg,
                      keptShellSide);
    StopOn(lngErr);

    // Outlet state and the zone's mean vapour properties.
    const double hSuph = refProps.HSuph1;
    double tOut = 0;
    if (g.boCASFluid) {
      tOut = TdewCur + ref.rDTsuph;
    } else {
      tOut = SatAt(g, C::SatTemperature, refProps.Pdew, refProps.lngCode, lngErr, sErrMsg) + ref.rDTsuph;
    }
    const double rho = (refProps.RhoSuph1 + refProps.RhoVap) / 2;
    const double cp = (refProps.CpSuph1 + refProps.CpVap) / 2;
    const double lambda = (refProps.LambdaSuph1 + refProps.LambdaVap) / 2;
    const double mu = (refProps.MuSuph1 + refProps.MuVap) / 2;

    const double mRef = vb::Div(Qcur, hSuph - ref.Hin);
    double dMean = 0;
    const double G = st::Get_VelocityMeanDiameter(mRef, shell, ref.NPRef, fin.DItip, fin.DIbase, dMean);
    const double alphaTube = st::Calculate_ALFAIsuph(sw.FlagALFAIgas, G, rho, cp, lambda, mu, fin.DItip, fin,
                                                     tube.SintM, tube.LT * ref.NPRef, lngErr, sErrMsg);
    StopOn(lngErr);

    const double capacityRate = secProps.RhoSec * sec.wMV * secProps.CpSec;  // W/K
    const double wall = vb::Div(tube.SintM, tube.Conductivity * kTwoPi) * vb::Log(vb::Div(tube.Do, fin.DItip));
    const double Ki =
        vb::Div(1, vb::Div(1, alphaTube) + FoulingInt + vb::Div(SiSe, alphaShell) + SiSe * FoulingExtNet + wall);
    const double tubesPerPass = vb::Div(shell.Nt, ref.NPRef);

    auto dpsh = DPshResult();
    double P = refProps.Pdew, Qsuph = 0, tDewP = 0, tSecDew = 0, DTML = 0, Asuph = 0, Lsuph = 0, DPsuph = 0;
    for (int pass = 1;; ++pass) {
      const double hV = SatAt(g, C::EnthalpyVap, P, refProps.lngCode, lngErr, sErrMsg);
      Qsuph = ref.rDTsuph < kNoSuperheat ? 0 : std::max(0.0, (hSuph - hV) * mRef);
      tDewP = SatAt(g, C::SatTemperature, P, refProps.lngCode, lngErr, sErrMsg);
      double DTout = 0;
      if (boCounterCurrent) {
        tSecDew = sec.wTi - vb::Div(Qsuph, capacityRate);
        DTout = sec.wTi - tOut;
      } else {
        tSecDew = wTuCur + vb::Div(Qsuph, capacityRate);
        DTout = wTuCur - tOut;
      }
      double DTdew = tSecDew - tDewP;
      DTML = CalculateDTML(DTout, DTdew, lngErr, sErrMsg);
      StopOn(lngErr);
      Asuph = vb::Div(Qsuph, DTML * Ki);
      Lsuph = vb::Div(vb::Div(Asuph, tube.SintM), tubesPerPass);
      if (Lsuph >= tube.LT) {
        lngErr = st::kBlockingCheck;
        sErrMsg = st::AddWarning("", "W5509", Lsuph, tube.LT, 14);
        throw st::StatusStop();
      }
      if (Qsuph == 0) Lsuph = kStubLength;
      const double outlet[] = {refout};
      DPsuph = st::Get_DPsh(-1, G, mRef, shell.Spare3 /* refrigerant circuits */, dMean, outlet,
                            fin.DItip, fin.DIbase, Lsuph, rho, mu, sw.FlagDPIgas, sigma, sRatio, dpsh, lngErr,
                            sErrMsg);
      StopOn(lngErr);
      const double Pnew = refProps.Pdew + DPsuph;
      const double change = vb::Div(std::abs(P - Pnew) * 100, Pnew);
      if (change < kPressureChange) break;
      P = Pnew;
      if (pass == kMaxPasses) {
        sErrMsg = st::AddWarning(sErrMsg, "W0508", vb::NotAvailable, vb::NotAvailable, 18);
        break;
      }
    }

    using namespace suph;
    result(suph::mRef) = mRef;
    result(suph::G) = G;
    result(suph::Qsuph) = Qsuph;
    result(suph::Asuph) = Asuph;
    result(suph::Lsuph) = Lsuph;
    result(suph::DPsuph) = DPsuph;
    result(suph::Pdew) = refProps.Pdew;
    result(suph::tSecDew) = tSecDew;
    result(suph::Ki) = Ki;
    result(suph::DTML) = DTML;
    result(AlphaTube) = alphaTube;
    result(AlphaShell) = alphaShell;
    result(Hsuph) = hSuph;
    result(DPentrance) = dpsh(2);
    result(DPoutlet) = dpsh(3);
    result(DPfriction) = dpsh(1);
    result(VelOutlet) = dpsh(6);
    result(ReOutlet) = dpsh(5);
    result(GOutlet) = dpsh(4);
    result(suph::tDewP) = tDewP;
  });
  // A zone that did not complete returns nothing.
  if (lngErr > 0)
    for (int i = result.LBound(); i <= result.UBound(); ++i) result(i) = 0;
}

void cSTEvapInside::Calculate_EvapStarting(double DPsuph, double Levap, double NCREF, double NPRef, double BendRatio,
                                           double mRef, double G, const st::FluidProperties& refProps,
                                           const st::TubeGeometry& finning, double refin, double sRatio,
                                           double FlagDPI, const ModelSwitches& sw, double TubeDisposition,
                                           double Pitch, double FFenhI, double EvapCalcParam2,
                                           com::Array<double>& dp2ph, double& xStart, double& tStart,
                                           vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("Calculate_EvapStarting", lngErr, sErrMsg, [&] {
    auto& g = st::MorviGlobals();
    const double dMean = (finning.DIbase + finning.DItip) / 2;
    const double sigma = st::Get_LayoutArea(vb::Div(dMean, Pitch), TubeDisposition);
    // The zone's two-phase friction is integrated over four quality steps.
    constexpr double kQualitySteps = 4.0;
    xStart = refProps.Xi;
    double xPrev = xStart, PStart = 0;
    for (int pass = 1;; ++pass) {
      const double dp = st::Get_DP2ph(-1, xPrev, 1.0, Levap, G, mRef, NCREF, NPRef, kQualitySteps, BendRatio, dMean, refin,
                                      sigma, sRatio, FlagDPI, std::span<const double>(&sw.UTUBE, 1), refProps,
                                      finning, dp2ph, FFenhI, EvapCalcParam2, lngErr, sErrMsg);
      StopOn(lngErr);
      // The expansion and contraction at the fittings do not act on the pressure where the tubes begin.
      PStart = dp - dp2ph(1) - dp2ph(5) + refProps.Pdew + DPsuph;
      const double hL = SatAt(g, C::EnthalpyLiq, PStart, refProps.lngCode, lngErr, sErrMsg);
      const double hV = SatAt(g, C::EnthalpyVap, PStart, refProps.lngCode, lngErr, sErrMsg);
      xStart = vb::Div(refProps.Hin - hL, hV - hL);
      if (xStart < 0) xStart = 0.01;
      const double change = vb::Div(std::abs(xStart - xPrev) * 100, xPrev);
      if (change < kQualityChange) break;
      xPrev = xStart;
      if (pass == kMaxPasses) {
        sErrMsg = st::AddWarning(sErrMsg, "W0510", vb::NotAvailable, vb::NotAvailable, 18);
        break;
      }
    }
    // The temperature at the start quality comes from the component whatever the fluid's fits.
    tStart = st::GetPhysProp(g, C::SatTemperature, NA, vb::CSng(PStart), vb::CSng(xStart), kRefSide);
  });
}

}  // namespace morvi
