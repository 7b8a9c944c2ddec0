// The tube-side zones of the ratings with one phase, or a condensing vapour, in the tubes: the
// desuperheater's superheated vapour, and the oil heater's hot liquid or condensing steam. The
// single-phase part they share (mass velocity, coefficient, friction, tube ends and connections) is
// SinglePhaseTubes.h; each zone adds its own.
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "SinglePhaseTubes.h"
#include "cSTEvapInside.h"
#include "engine_common/ST_mBrineBalance.h"
#include "engine_common/MORVI_mDPI.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mPhysProp.h"
#include "engine_common/ST_mUtility.h"
#include "morvi/HeaterSlots.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace morvi {

namespace {

constexpr vb::Integer kRefSide = 2;
constexpr vb::Long kPressureUnit = 17;
// The share of the inlet pressure up to which a vapour's pressure drop may be computed on its mean
// density as an incompressible flow's (the usual limit of the Darcy equation for gases is 40 %).
constexpr double kMaxPressureDropShare = 0.4;
// The outlet enthalpy has settled when a pass changes it by less than this percentage.
constexpr double kEnthalpyChange = 1.0;
constexpr int kMaxPressurePasses = 10;
// Velocity heads of one pass turn, and the quality steps of the condensation zone's friction.
constexpr double kTurnHeads = 0.75;
constexpr double kCondensationSteps = 4.0;

void Clear(com::Array<double>& result) {
  for (int i = result.LBound(); i <= result.UBound(); ++i) result(i) = 0;
}

void StopOn(vb::Long lngErr) {
  if (lngErr > 0) throw st::StatusStop();
}

// The single-phase tube side; when a correlation stops it after the inlet connection was rated, the
// inlet connection's mass velocity, velocity and Reynolds number stay in result(13..15), where both
// zones keep them.
void RateKeepingConnections(double m, const SinglePhaseFluid& fluid, const SinglePhaseBundle& bundle,
                            SinglePhaseTubeSide& t, com::Array<double>& result, vb::Long& lngErr,
                            std::string& sErrMsg) {
  static_assert(TotalDesupResult::GconnIn == SinglePhaseZoneResult::GconnIn &&
                TotalDesupResult::ReConnIn == SinglePhaseZoneResult::ReConnIn);
  namespace R = SinglePhaseZoneResult;
  try {
    RateSinglePhaseTubes(m, fluid, bundle, t, lngErr, sErrMsg);
  } catch (const st::StatusStop&) {
    if (t.connInDone) {
      result(R::GconnIn) = t.GconnIn;
      result(R::vConnIn) = t.vConnIn;
      result(R::ReConnIn) = t.ReConnIn;
    }
    throw;
  }
}

// Each property of a single-phase set: the liquid value when above 0, else the vapour value.
double LiquidOrVapour(double liquid, double vapour) { return liquid > 0 ? liquid : vapour; }

}  // namespace

void cSTEvapInside::Calculate_TotalDesuperheating(double Qcur, double wTuCur, double wTi,
                                                  const st::ShellGeometry& shell, double NCREF, double AlfaEw,
                                                  double sRatio, double Pitch, bool boCounterCurrent, double FFenhI,
                                                  RefRatingData& ref, const st::FluidProperties& p,
                                                  const st::ExtTubeGeometry& tube, double dConnIn, double dConnOut,
                                                  const ModelSwitches& sw, com::Array<double>& result,
                                                  vb::Long& lngErr, std::string& sErrMsg) {
  Clear(result);
  st::ErrorFrame("Calculate_TotalDesuperheating", lngErr, sErrMsg, [&] {
    namespace R = TotalDesupResult;
    auto& g = st::MorviGlobals();
    const st::TubeGeometry fin = InternalFinning(tube);
    // The zone's vapour: the mean of the inlet and outlet states, and each end's own state.
    const SinglePhaseFluid vapour{(p.RhoSuph1 + p.RhoSuph2) / 2, (p.CpSuph1 + p.CpSuph2) / 2,
                                  (p.LambdaSuph1 + p.LambdaSuph2) / 2, (p.MuSuph1 + p.MuSuph2) / 2,
                                  p.RhoSuph1, p.MuSuph1, p.RhoSuph2, p.MuSuph2};
    const SinglePhaseBundle bundle{shell, tube, fin, sw, ref.NPRef, NCREF, Pitch, sRatio, FFenhI, dConnIn, dConnOut};
    const double HvapIn = p.HSuph1;
    // The vapour's enthalpy at the outlet temperature and the outlet pressure the last drop left. A
    // drop that takes the outlet state beyond the superheated tables (its superheat grows as its
    // pressure falls) leaves this trial no state: it stops with W5612, quoting the outlet temperature
    // and the dew temperature of that pressure, and the outlet search looks below it.
    const auto outletEnthalpy = [&] {
      try {
        return st::GetPhysProp(g, st::PhysPropCode::EnthalpyVap, vb::CSng(ref.TvapOut), vb::CSng(ref.PvapOut),
                               st::kVapourState, kRefSide);
      } catch (const vb::Error& e) {
        if (!st::IsPropertyRefusal(e)) throw;
        double dew = vb::NotAvailableDbl;
        try {
          dew = st::GetPhysProp(g, st::PhysPropCode::SatTemperature, vb::NotAvailableDbl, vb::CSng(ref.PvapOut),
                                st::kVapourState, kRefSide);
        } catch (const vb::Error& refused) {
          if (!st::IsPropertyRefusal(refused)) throw;
        }
        lngErr = st::kBlockingCheck;
        sErrMsg = st::AddWarning("", "W5612", st::Figure(ref.TvapOut), st::Figure(dew), 1);
        throw st::StatusStop();
      }
    };

    SinglePhaseTubeSide t;
    double mRef = 0, tWallOut = 0, DPtot = 0;
    // (the state the zone starts from, the same on every trial of a rating: kept in `ref`)
    const auto startEnthalpy = [&] {
      auto& kept = ref.keptStartEnthalpy;
      const vb::Single T = vb::CSng(ref.TvapOut), P = vb::CSng(ref.PvapOut);
      if (kept.held && std::bit_cast<uint32_t>(kept.T) == std::bit_cast<uint32_t>(T) &&
          std::bit_cast<uint32_t>(kept.P) == std::bit_cast<uint32_t>(P))
        return kept.H;
      const double H = outletEnthalpy();
      kept = {true, T, P, H};
      return H;
    };
    for (int pass = 1;; ++pass) {
      const double HvapOutOld = pass == 1 ? startEnthalpy() : outletEnthalpy();
      // After the drop of the pass before, the vapour at the entered outlet temperature may hold as
      // much heat as the vapour entering (its enthalpy rises as its pressure falls at a temperature,
      // and the entered cooling may be small): the tubes then cool no flow by this duty, and a flow
      // from the difference would be negative. Such a trial is no state of the zone: it stops with
      // W5613, quoting that drop and the inlet pressure, and the outlet search looks below it.
      if (!(HvapIn - HvapOutOld > 0)) {
        lngErr = st::kBlockingCheck;
        sErrMsg = st::AddWarning("", "W5613", st::Figure(ref.PvapIn - ref.PvapOut, 0), st::Figure(ref.PvapIn, 0),
                                 kPressureUnit);
        throw st::StatusStop();
      }
      mRef = vb::Div(Qcur, HvapIn - HvapOutOld);
      RateKeepingConnections(mRef, vapour, bundle, t, result, lngErr, sErrMsg);
      // Wall at the vapour outlet end, between the vapour and the secondary fluid there.
      const double tSecEnd = boCounterCurrent ? wTi : wTuCur;
      tWallOut = vb::Div(AlfaEw * tube.SextM * tSecEnd + t.alphaI * tube.SintM * ref.TvapOut,
                         AlfaEw * tube.SextM + t.alphaI * tube.SintM);
      result(R::GconnIn) = t.GconnIn;
      result(R::vConnIn) = t.vConnIn;
      result(R::ReConnIn) = t.ReConnIn;
      result(R::GconnOut) = t.GconnOut;
      result(R::vConnOut) = t.vConnOut;
      result(R::ReConnOut) = t.ReConnOut;
      DPtot = t.DPfric + t.DPcontraction + t.DPexpansion + t.DPconnIn + t.DPconnOut;
      // The drops are those of a vapour of nearly constant density; a flow that loses a large share
      // of the inlet pressure (or more than all of it) expands on its way and approaches choking in
      // the connections, and has no outlet state this zone can rate: stop before asking for one.
      if (DPtot >= kMaxPressureDropShare * ref.PvapIn) {
        lngErr = st::kBlockingCheck;
        sErrMsg = st::AddWarning("", "W5610", st::Figure(DPtot, 0), st::Figure(ref.PvapIn, 0), kPressureUnit);
        throw st::StatusStop();
      }
      ref.PvapOut = ref.PvapIn - DPtot;
      ref.HvapOut = outletEnthalpy();
      const double change = vb::Div(std::abs(HvapOutOld - ref.HvapOut) * 100, HvapOutOld);
      if (change < kEnthalpyChange) break;
      if (pass == kMaxPressurePasses) {
        sErrMsg = st::AddWarning(sErrMsg, "W0558", vb::NotAvailable, vb::NotAvailable, 18);
        break;
      }
    }
    result(R::mRef) = mRef;
    result(R::G) = t.G;
    result(R::PvapOut) = ref.PvapOut;
    result(R::HvapOut) = ref.HvapOut;
    result(R::AlfaI) = t.alphaI;
    result(R::tWallOut) = tWallOut;
    result(R::DPtot) = DPtot;
    result(R::DPfric) = t.DPfric;
    result(R::DPtubeIn) = t.DPcontraction;  // into the tubes at the inlet end
    result(R::DPtubeOut) = t.DPexpansion;   // out of the tubes at the outlet end
    result(R::DPconnIn) = t.DPconnIn;
    result(R::DPconnOut) = t.DPconnOut;
  });
}

void cSTEvapInside::Calculate_DPSatCond_Tube(double m, const RefRatingData& ref, double bendRatio, double sRatio,
                                             double Pitch, double FFenhI, double bendInput,
                                             const st::FluidProperties& props, const st::ExtTubeGeometry& tube,
                                             const st::ShellGeometry& shell, double dConnIn, double dConnOut,
                                             const ModelSwitches& sw, com::Array<double>& result, vb::Long& lngErr,
                                             std::string& sErrMsg) {
  Clear(result);
  st::ErrorFrame("Calculate_DPSatCond_Tube", lngErr, sErrMsg, [&] {
    namespace R = CondensationZoneResult;
    const st::TubeGeometry fin = InternalFinning(tube);
    const double NPRef = ref.NPRef;
    const double NCREF = shell.Spare3;  // the bundle's tube-side connections
    double dMean = 0;
    const double G = st::Get_VelocityMeanDiameter(m, shell, NPRef, fin.DItip, fin.DIbase, dMean);
    const double sigma = st::Get_LayoutArea(vb::Div(dMean, Pitch), sw.Layout);

    // The inlet part: saturated vapour through the inlet connection into the tubes; the vapour zone
    // before condensation starts has no length, the whole path condenses.
    const double Lvap = 0;
    auto dpsh = DPshResult();
    const double inlet[] = {dConnIn};
    const double DPinlet = st::Get_DPsh(0, G, m, NCREF, dMean, inlet, fin.DItip, fin.DIbase, Lvap, props.RhoSuph1,
                                        props.MuSuph1, sw.FlagDPIgas, sigma, sRatio, dpsh, lngErr, sErrMsg);
    StopOn(lngErr);
    const double Lc = tube.LT * NPRef - Lvap;
    const double Acond = vb::Div(shell.Nt, NPRef) * Lc * tube.SintM;

    auto dp2ph = DP2phResult();
    const double DP2ph =
        st::Get_DP2ph(0, 1.0, 0.0, Lc, G, m, NCREF, NPRef, kCondensationSteps, bendRatio, dMean, dConnOut, sigma,
                      sRatio, sw.FlagDPI, std::span<const double>(&sw.UTUBE, 1), props, fin, dp2ph, FFenhI,
                      bendInput, lngErr, sErrMsg);
    StopOn(lngErr);

    result(R::m) = m;
    result(R::G) = G;
    result(R::Lvap) = Lvap;
    result(R::Acond) = Acond;
    result(R::Lc) = Lc;
    result(R::DPinlet) = DPinlet;
    for (int k = 1; k <= 6; ++k) result(R::DPinlet + k) = dpsh(k);
    result(R::DP2ph) = DP2ph;
    for (int k = 1; k <= 12; ++k) result(R::DP2ph + k) = dp2ph(k);
  });
}

void cSTEvapInside::Calculate_HTC_DP_1PhTube(double V, const st::ShellGeometry& shell, double NCREF,
                                             double /*bendRatio*/, double sRatio, double Pitch,
                                             bool /*boCounterCurrent*/, double FFenhI, double K4,
                                             const RefRatingData& ref, const st::FluidProperties& p,
                                             const st::ExtTubeGeometry& tube, double dConnIn, double dConnOut,
                                             const ModelSwitches& sw, double dpMultiplier, com::Array<double>& result,
                                             vb::Long& lngErr, std::string& sErrMsg) {
  Clear(result);
  st::ErrorFrame("Calculate_HTC_DP_1PhTube", lngErr, sErrMsg, [&] {
    namespace R = SinglePhaseZoneResult;
    const st::TubeGeometry fin = InternalFinning(tube);
    const double rho = LiquidOrVapour(p.RhoSec, p.RhoVap1ph);
    const double cp = LiquidOrVapour(p.CpSec, p.CpVap1ph);
    const double lambda = LiquidOrVapour(p.LambdaSec, p.LambdaVap1ph);
    const double mu = LiquidOrVapour(p.MuSec, p.MuVap1ph);
    const SinglePhaseFluid liquid{rho, cp, lambda, mu, rho, mu, rho, mu};
    const SinglePhaseBundle bundle{shell, tube, fin, sw, ref.NPRef, NCREF, Pitch, sRatio, FFenhI, dConnIn, dConnOut};
    const double NPRef = ref.NPRef;
    const double m = rho * V;

    SinglePhaseTubeSide t;
    RateKeepingConnections(m, liquid, bundle, t, result, lngErr, sErrMsg);
    // Every pass leaves its tubes at one end and enters the next ones at the other: half the passes'
    // worth of tube exits and of tube entrances.
    const double DPexit = NPRef / 2 * t.DPcontraction;
    const double DPentr = NPRef / 2 * t.DPexpansion;
    const double heads = vb::Div(t.G * t.G, 2 * rho);  // one velocity head in the tubes, Pa
    double DPturn = heads * (NPRef / 2 * kTurnHeads);
    if (NPRef == 4) DPturn += heads * K4;  // the extra turn of a four-pass bundle
    const double DPtot = (t.DPfric + DPexit + DPentr + t.DPconnIn + t.DPconnOut + DPturn) * dpMultiplier;

    result(R::m) = m;
    result(R::G) = t.G;
    result(R::AlphaI) = t.alphaI;
    result(R::DPtot) = DPtot;
    result(R::DPf) = t.DPfric;
    result(R::DPexit) = DPexit;
    result(R::DPentr) = DPentr;
    result(R::DPin) = t.DPconnIn;
    result(R::DPout) = t.DPconnOut;
    result(R::DPturn) = DPturn;
    result(R::GconnIn) = t.GconnIn;
    result(R::vConnIn) = t.vConnIn;
    result(R::ReConnIn) = t.ReConnIn;
    result(R::GconnOut) = t.GconnOut;
    result(R::vConnOut) = t.vConnOut;
    result(R::ReConnOut) = t.ReConnOut;
  });
}

}  // namespace morvi
