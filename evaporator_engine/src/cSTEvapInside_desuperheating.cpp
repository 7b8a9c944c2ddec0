// The refrigerant side of an evaporator shell run as a heat-pump condenser. Superheated vapour enters
// the tubes at the dew pressure of the rating; while the tube wall stays above the dew temperature
// it only cools (the dry desuperheating zone), and from the point where the wall reaches it the
// vapour condenses (the condensing zone, which takes the rest of the desuperheating with it) and
// leaves as liquid subcooled below the bubble temperature of the outlet pressure. Pressures run
// forward from the inlet. The refrigerant flow depends on the outlet state and the outlet state on
// the pressure drops of that flow: the trials repeat until the outlet pressure settles.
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
#include "vb/format.h"
#include "vb/math.h"

namespace morvi {

namespace {

constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;
constexpr vb::Integer kRefSide = 2;
constexpr vb::Long kNoUnit = 18;
constexpr vb::Long kLengthUnit = 14;
// Trials of the outlet pressure, and repetitions of the dry zone on its own dew temperature.
constexpr int kMaxTrials = 10;
constexpr int kMaxDewRepetitions = 10;
// The boundary search ends when the two secondary temperatures agree within this (K); a boundary
// within kNearDew of the dew temperature is refused.
constexpr double kBoundaryTolerance = 1e-5;
constexpr double kNearDew = 1.0;
// Enough steps of the bracketed search to shrink any interval of vapour temperatures far below the
// tolerance (each Illinois step at least halves the bracket's weight on the end that stays).
constexpr int kMaxBoundarySteps = 60;
// The dry zone's dew temperature has settled when it moves less than this (K). Its repetitions
// contract by the share of the zone's own pressure drop in the dew temperature (a few per cent), so
// that a ten-thousandth of a kelvin is reached in two or three; the duty moves by some 10 W per
// millikelvin of it, and a coarser rule would step where the repetitions' count changes.
constexpr double kDewSettled = 1e-4;
// The outlet pressure has settled when it moves less than this (percent). Where the count of trials
// changes the outlet liquid's enthalpy moves by the shift of its bubble temperature over this share
// of the pressure, and the duty by up to 0.2 %: below the tolerances the outlet and the dew searches
// stop on, and a finer rule would cost a second trial in every rating whose drop is below it.
constexpr double kPressureSettled = 0.5;
// The two-phase drop of the condensing length is integrated over four quality steps.
constexpr double kQualitySteps = 4.0;

void StopOn(vb::Long lngErr) {
  if (lngErr > 0) throw st::StatusStop();
}

[[noreturn]] void Stop(vb::Long& lngErr, std::string& sErrMsg, const char* code, const com::Variant& value,
                       const com::Variant& limit, vb::Long quantity) {
  lngErr = st::kBlockingCheck;
  sErrMsg = st::AddWarning("", code, value, limit, quantity);
  throw st::StatusStop();
}

// The refrigerant's states the zone asks for: from the component, or from the one-value routines
// where the fluid has fits of its own (the vapour enthalpy always from the component).
struct RefrigerantStates {
  st::MorviGlobalsBlock& g;
  vb::Long code;
  vb::Long& lngErr;
  std::string& sErrMsg;

  double LiquidEnthalpy(double t, double p) const {
    if (g.boCASFluid)
      return st::GetPhysProp(g, C::EnthalpyLiq, vb::CSng(t), vb::CSng(p), st::kLiquidState, kRefSide);
    double tt = vb::CSng(t);
    const double h = st::HLIQ_T(code, tt, lngErr, sErrMsg);
    StopOn(lngErr);
    return h;
  }
  double VapourEnthalpy(double t, double p) const {
    return st::GetPhysProp(g, C::EnthalpyVap, vb::CSng(t), vb::CSng(p), st::kVapourState, kRefSide);
  }
  double DewTemperature(double p) const { return Saturation(p, st::kVapourState); }
  double BubbleTemperature(double p) const { return Saturation(p, st::kLiquidState); }

 private:
  double Saturation(double p, double state) const {
    if (g.boCASFluid) return st::GetPhysProp(g, C::SatTemperature, NA, vb::CSng(p), state, kRefSide);
    double pp = vb::CSng(p);
    const double t = state == st::kVapourState ? st::TDEW_P(code, pp, lngErr, sErrMsg)
                                               : st::TBUB_P(code, pp, lngErr, sErrMsg);
    StopOn(lngErr);
    return t;
  }
};

// The end of the dry zone: the vapour temperature Tx (between the dew temperature Td and the inlet
// temperature Tin) at which the wall reaches Td. There the secondary temperature of the energy
// balance from the inlet end, TsB (C the secondary capacity per refrigerant flow, J/(kg K)), meets
// the one that holds the wall at Td, TsW (r the vapour's over the external conductance per external
// surface). The balance takes the heat the vapour gives up cooling from Tin to Tx, both enthalpies
// at the inlet pressure Pin: taken at different pressures they would differ at Tx = Tin by a
// pressure effect no wall transfers, and the one at the inlet temperature lies inside the tables
// wherever the entering vapour's does (the zone's lower pressure raises its superheat). Tb, the mean
// of TsB and TsW, is the secondary temperature there.
//
// What it converges to: the root of f(Tx) = TsB - TsW, which rises with Tx (TsB with the vapour's
// enthalpy, while TsW falls), so that the root is unique. It is bracketed by Td + 1 K, where f < 0
// unless the boundary lies within 1 K of Td (then the zone stops with W5551: the vapour would reach
// saturation with the wall still dry), and Tin, where f = Te - Td + r (Tin - Td) is positive exactly
// when the wall at the inlet lies above Td, so that the zone shrinks to nothing where the wall comes
// down to Td. The root is found by regula falsi with the Illinois step (the end that stays twice
// running is halved in weight); the search stops on |f| below kBoundaryTolerance, a
// hundred-thousandth of a kelvin: the boundary, and with it the duty of the zone, then moves
// continuously with the duty and the temperatures. (A search that stopped at the first trial within
// a coarse tolerance would give a boundary that jumps where the trials' path changes, and a duty
// with steps that no balance of the outlet temperature can settle on.)
double DryZoneEnd(const RefrigerantStates& states, bool counterCurrent, double Td, double Tin, double Pin, double Te,
                  double C, double r, double& Tb, vb::Long& lngErr, std::string& sErrMsg) {
  double lo = Td + kNearDew, hi = Tin;
  if (!(hi > lo)) Stop(lngErr, sErrMsg, "W5551", vb::NotAvailable, vb::NotAvailable, kNoUnit);
  const double hIn = states.VapourEnthalpy(Tin, Pin);
  double TsB = 0, TsW = 0;
  const auto f = [&](double Tx) {
    const double given = hIn - states.VapourEnthalpy(Tx, Pin);  // J/kg
    TsB = counterCurrent ? Te - vb::Div(given, C) : Te + vb::Div(given, C);
    TsW = Td - (Tx - Td) * r;
    return TsB - TsW;
  };
  double fLo = f(lo);
  if (!(fLo < 0)) Stop(lngErr, sErrMsg, "W5551", vb::NotAvailable, vb::NotAvailable, kNoUnit);
  double fHi = Te - Td + (Tin - Td) * r;
  double Tx = hi;
  TsB = Te, TsW = Td - (Tin - Td) * r;
  if (fHi > 0) {
    int kept = 0;  // which end stayed at the last step: -1 the lower, +1 the upper
    for (int step = 1; step <= kMaxBoundarySteps; ++step) {
      Tx = (lo * fHi - hi * fLo) / (fHi - fLo);
      if (!(Tx > lo && Tx < hi)) Tx = (lo + hi) / 2;
      const double fx = f(Tx);
      if (std::abs(fx) < kBoundaryTolerance || hi - lo < kBoundaryTolerance) break;
      if (fx > 0) {
        hi = Tx, fHi = fx;
        if (kept == -1) fLo /= 2;
        kept = -1;
      } else {
        lo = Tx, fLo = fx;
        if (kept == 1) fHi /= 2;
        kept = 1;
      }
    }
  }
  Tb = (TsB + TsW) / 2;
  return Tx;
}

}  // namespace

void cSTEvapInside::Calculate_Desuperheating(double duty, double wTu, double wTi, double wMV,
                                             const st::FluidProperties& secProps, double /*alphaShell*/,
                                             double /*foulingExcess*/, RefRatingData& ref, double BendRatio,
                                             double Ke, double FoulingInt, double sRatio, double TubePitch,
                                             bool boCounterCurrent, double FFenhI, double EvapCalcParam2,
                                             const st::FluidProperties& refProps, const st::ExtTubeGeometry& tube,
                                             const st::ShellGeometry& shell, const double (&connections)[2],
                                             const ModelSwitches& sw, com::Array<double>& result, vb::Long& lngErr,
                                             std::string& sErrMsg) {
  for (int i = result.LBound(); i <= result.UBound(); ++i) result(i) = 0;
  st::ErrorFrame("Calculate_Desuperheating", lngErr, sErrMsg, [&] {
    const RefrigerantStates states{st::MorviGlobals(), ref.RefCode, lngErr, sErrMsg};
    const st::TubeGeometry fin = InternalFinning(tube);
    const double sigma = st::Get_LayoutArea(vb::Div((fin.DIbase + fin.DItip) / 2, TubePitch), sw.Layout);
    const double SiSe = vb::Div(tube.SintM, tube.SextM);
    const double tubesPerPass = vb::Div(shell.Nt, ref.NPRef);
    const double NCREF = shell.Spare3;  // refrigerant circuits
    const double inlet[] = {connections[0]};
    const double outlet = connections[1];
    const double capacityRate = secProps.RhoSec * wMV * secProps.CpSec;  // of the secondary fluid, W/K
    // The superheated vapour entering at Tin.
    const double Tin = ref.TinVap;
    const double hIn = refProps.HVapIn;
    const double rhoV = refProps.RhoVapIn, muV = refProps.MuVapIn;
    // The secondary fluid at the refrigerant inlet end.
    const double Te = boCounterCurrent ? wTu : wTi;

    double Td = ref.rTdew, Pd = ref.Pdew;  // after the dry zone (at the start of condensation)
    double TL = ref.rTbub - ref.rDTsubc, PL = ref.Pdew;
    double Ld = 0;
    double mRef = 0, G = 0, dMean = 0, aV = 0, Tb = Te, Qd = 0, Ad = 0, DPd = 0;
    double Tx = 0, DTMLd = 0, Kd = 0;  // as the last trial with a dry zone found them
    double Lc = 0, Ac = 0, DPc = 0, Pout = 0, TbubOut = 0;
    auto dpsh = DPshResult();
    auto dp2ph = DP2phResult();

    for (int trial = 1;; ++trial) {
      const double hL = states.LiquidEnthalpy(TL, PL);
      mRef = vb::Div(duty, hIn - hL);
      G = st::Get_VelocityMeanDiameter(mRef, shell, ref.NPRef, fin.DItip, fin.DIbase, dMean);
      // The vapour's coefficient over one tube, in every trial. Its entry term taken over the dry
      // length of the trial before would grow without bound as that length vanishes (Gnielinski's
      // (d/L)^(2/3)), while a trial after one without dry zone takes it over one tube: the wall at the
      // inlet, and with it the dry zone, would jump where the zone begins.
      aV = st::Calculate_ALFAIsuph(sw.FlagALFAIgas, G, rhoV, refProps.CpVapIn, refProps.LambdaVapIn, muV, fin.DItip,
                                   fin, tube.SintM, tube.LT, lngErr, sErrMsg);
      StopOn(lngErr);
      // The wall at the inlet between the vapour and the secondary fluid.
      const double Tw = vb::Div(aV * tube.SintM * Tin + Ke * tube.SextM * Te, aV * tube.SintM + Ke * tube.SextM);

      // The vapour over the inlet connections alone, and the dew temperature after them: the start
      // of condensation where the wall at the inlet lies at or below it, and the start of the dry
      // zone's repetitions where not (so that a dry zone shrinking to nothing ends at this state).
      // The wall alone decides: a dry zone that began only with the wall some margin above the dew
      // temperature, or never with the secondary fluid some kelvin below it, would begin with a
      // finite duty, and the duty of the model would step there.
      Ld = Qd = Ad = 0;
      Tb = Te;
      DPd = st::Get_DPsh(0, G, mRef, NCREF, dMean, inlet, fin.DItip, fin.DIbase, 0.0, rhoV, muV, sw.FlagDPIgas, sigma,
                         sRatio, dpsh, lngErr, sErrMsg);
      StopOn(lngErr);
      Pd = ref.Pdew2 - DPd;
      Td = states.DewTemperature(Pd);

      if (Tw > Td) {
        if (boCounterCurrent) {
          // The secondary fluid after taking up the whole latent heat from its inlet: at the dew
          // temperature it could not condense the vapour any more.
          const double Tc = wTi + vb::Div(mRef * refProps.Hlv, capacityRate);
          if (Tc >= Td) Stop(lngErr, sErrMsg, "W5531", Tc, Td, 1);
        }
        const double C = vb::Div(capacityRate, mRef);  // secondary capacity per refrigerant flow, J/(kg K)
        const double r = vb::Div(aV, Ke) * SiSe;
        Kd = vb::Div(1, vb::Div(SiSe, Ke) + vb::Div(1, aV) + FoulingInt);
        // The dry zone on the dew temperature at its end, which its own pressure drop sets: repeated
        // until that dew temperature settles.
        for (int repetition = 1;; ++repetition) {
          Tx = DryZoneEnd(states, boCounterCurrent, Td, Tin, ref.Pdew2, Te, C, r, Tb, lngErr, sErrMsg);
          double d1 = Tin - Te, d2 = Tx - Tb;
          DTMLd = CalculateDTML(d1, d2, lngErr, sErrMsg);
          StopOn(lngErr);
          Qd = std::abs(Te - Tb) * capacityRate;
          Ad = vb::Div(Qd, DTMLd * Kd);
          Ld = vb::Div(vb::Div(Ad, tube.SintM), tubesPerPass);
          if (Ld >= tube.LT) Stop(lngErr, sErrMsg, "W5530", st::Figure(Ld), tube.LT, kLengthUnit);
          DPd = st::Get_DPsh(0, G, mRef, NCREF, dMean, inlet, fin.DItip, fin.DIbase, Ld, rhoV, muV, sw.FlagDPIgas,
                             sigma, sRatio, dpsh, lngErr, sErrMsg);
          StopOn(lngErr);
          Pd = ref.Pdew2 - DPd;
          const double TdNew = states.DewTemperature(Pd);
          const bool settled = std::abs(TdNew - Td) < kDewSettled;
          Td = TdNew;
          if (settled) break;
          if (repetition == kMaxDewRepetitions) {
            // Go on with the last dew temperature.
            sErrMsg = st::AddWarning(sErrMsg, "W0556", vb::NotAvailable, vb::NotAvailable, kNoUnit);
            break;
          }
        }
      }

      // The condensing zone over the rest of the path.
      Lc = tube.LT * ref.NPRef - Ld;
      Ac = Lc * tube.SintM * tubesPerPass;
      DPc = st::Get_DP2ph(0, 1.0, 0.0, Lc, G, mRef, NCREF, ref.NPRef, kQualitySteps, BendRatio, dMean, outlet, sigma,
                          sRatio, sw.FlagDPI, std::span<const double>(&sw.UTUBE, 1), refProps, fin, dp2ph, FFenhI,
                          EvapCalcParam2, lngErr, sErrMsg);
      StopOn(lngErr);
      Pout = Pd - DPc;
      ref.Pout = Pout;
      TbubOut = states.BubbleTemperature(Pout);
      ref.ToutLiq = TbubOut - ref.rDTsubc;

      if (vb::Div(std::abs(Pout - PL) * 100, PL) < kPressureSettled) break;
      PL = Pout;
      TL = ref.ToutLiq;
      if (trial == kMaxTrials) {
        sErrMsg = st::AddWarning(sErrMsg, "W0556", vb::NotAvailable, vb::NotAvailable, kNoUnit);
        break;
      }
    }

    using namespace desup;
    result(desup::mRef) = mRef;
    result(desup::G) = G;
    result(Pdry) = Pd;
    result(TdewDry) = Td;
    result(desup::TbubOut) = TbubOut;
    result(desup::Tx) = Tx;
    result(tSecBoundary) = Tb;
    result(desup::DTML) = DTMLd;
    result(desup::Kd) = Kd;
    result(desup::Qd) = Qd;
    result(desup::Ad) = Ad;
    result(desup::Ld) = Ld;
    result(AlphaVap) = aV;
    result(desup::Ac) = Ac;
    result(desup::Lc) = Lc;
    result(desup::DPd) = DPd;
    for (int k = 1; k <= kDPshParts; ++k) result(DPshFirst + k - 1) = dpsh(k);
    result(desup::DPc) = DPc;
    for (int k = 1; k <= kDP2phParts; ++k) result(DP2phFirst + k - 1) = dp2ph(k);
  });
  // A zone that did not complete returns nothing.
  if (lngErr > 0)
    for (int i = result.LBound(); i <= result.UBound(); ++i) result(i) = 0;
}

}  // namespace morvi
