// Input-range and geometry checks of the condenser and desuperheater ratings.
#include <string>

#include "pelna/CondSlots.h"
#include "ST_mUtility_cond.h"
#include "engine_common/ST_mERROR.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

// Passed as the pressure when a brine property is asked by temperature alone.
constexpr double NA = vb::NotAvailableDbl;

// A blocking finding: the list holds only its entry.
void Block(vb::Long& lngErr, std::string& sErrMsg, const char* code, const com::Variant& value,
           const com::Variant& limit, vb::Long quantity) {
  // The list is rebuilt from an empty string, so warnings gathered before are dropped. Callers
  // leave their function right after a block, which keeps this entry the only one.
  lngErr = st::kBlockingCheck;
  sErrMsg = st::AddWarning("", code, value, limit, quantity);
}

// A soft finding, appended.
void Warn(std::string& sErrMsg, const char* code, const com::Variant& value, const com::Variant& limit,
          vb::Long quantity) {
  // lngErr stays as it was, so a warning by itself does not mark the rating as blocked.
  sErrMsg = st::AddWarning(sErrMsg, code, value, limit, quantity);
}

// A value and the limit it was compared with, each a figure with two decimals and the digits beyond
// them (st::QuotePair).
st::QuotedPair Q2(double value, double limit) { return st::QuotePair(value, limit, 2); }
// Takes value and limit from one pair, so the two figures are quoted with digits chosen together.
void Block(vb::Long& lngErr, std::string& sErrMsg, const char* code, const st::QuotedPair& q, vb::Long quantity) {
  Block(lngErr, sErrMsg, code, q.value, q.limit, quantity);
}
void Warn(std::string& sErrMsg, const char* code, const st::QuotedPair& q, vb::Long quantity) {
  Warn(sErrMsg, code, q.value, q.limit, quantity);
}

// The temperature tests of a condensing duty; `found` marks the dew temperature found for the
// entered capacity (its own range codes, no brine-rise test).
void CondTemperatureChecks(bool found, double wTi, double wTu, double dblTdew, double dblTbub, double rDTsubc,
                           double rDTsuph, double dblTdewMin, double dblTdewMax, const com::Array<vb::Single>& check,
                           bool counterCurrent, vb::Long& lngErr, std::string& sErrMsg) {
  // The tests run in a fixed order and the first failure ends them, so the order decides which
  // code the user sees. A dew temperature equal to either limit passes.
  if (dblTdew < dblTdewMin) return Block(lngErr, sErrMsg, found ? "W5804" : "W5015", Q2(dblTdew, dblTdewMin), 1);
  if (dblTdew > dblTdewMax) return Block(lngErr, sErrMsg, found ? "W5805" : "W5016", Q2(dblTdew, dblTdewMax), 1);
  // The sum is narrowed to Single like the limit it meets, so rounding noise cannot block:
  // 120.0000000001 against a limit of 120 compares as equal and passes.
  const vb::Single vapourIn = vb::CSng(dblTdew + rDTsuph);
  const vb::Single tvapInMax = check(CondRatingCheck::TvapInMax);
  if (vapourIn > tvapInMax) return Block(lngErr, sErrMsg, "W5021", Q2(vapourIn, tvapInMax), 1);
  // Exactly 1 K of subcooling passes and 0.99 K blocks.
  if (rDTsubc < 1) return Block(lngErr, sErrMsg, "W5009", st::Figure(rDTsubc), vb::Integer(1), 0);
  // Zero superheat, a saturated inlet vapour, is accepted. No limit figure is quoted for a
  // negative one.
  if (rDTsuph < 0) return Block(lngErr, sErrMsg, "W5010", st::Figure(rDTsuph), vb::NotAvailable, 0);
  // The negated comparison also blocks equal temperatures: brine in and out at 30 has no rise to
  // carry the duty.
  if (!found && !(wTu > wTi)) return Block(lngErr, sErrMsg, "W5008", Q2(wTu, wTi), 1);
  // The brine must leave at least 0.5 K below the refrigerant at the end where it leaves.
  constexpr vb::Single kMinApproach = 0.5f;
  // In counter-current flow the brine leaves where the vapour enters, so it is held against the
  // dew temperature: dew 40 and brine out 39.6 leave 0.4 K and block. Otherwise it leaves beside
  // the subcooled liquid: bubble point 40, subcooling 3 and brine out 36.8 leave 0.2 K and block.
  if (counterCurrent) {
    const vb::Single approach = vb::CSng(dblTdew - wTu);
    if (approach < kMinApproach) return Block(lngErr, sErrMsg, "W5011", Q2(approach, kMinApproach), 0);
  } else {
    const vb::Single approach = vb::CSng(dblTbub - rDTsubc - wTu);
    if (approach < kMinApproach) return Block(lngErr, sErrMsg, "W5012", Q2(approach, kMinApproach), 0);
  }
  // Subcooling may use only a share of the gap between the bubble point and the brine at the
  // liquid end. With a factor of 0.9, a bubble point of 40 and brine entering at 30, more than 9 K
  // blocks in counter-current flow. In the other arrangement the brine outlet counts, and at 35
  // the limit falls to 4.5 K.
  const double maxSubcooling = check(CondRatingCheck::DTsubcMaxFactor) * (dblTbub - (counterCurrent ? wTi : wTu));
  if (rDTsubc > maxSubcooling) return Block(lngErr, sErrMsg, "W5022", Q2(rDTsubc, maxSubcooling), 0);
}

}  // namespace

// Checks a dew temperature that was entered: out of range it gives W5015 or W5016, and the brine
// must get warmer.
void CheckCondInputTemperatures(double wTi, double wTu, double dblTdew, double dblTbub, double rDTsubc,
                                double rDTsuph, double dblTdewMin, double dblTdewMax,
                                const com::Array<vb::Single>& check, bool boCounterCurrent, vb::Long& lngErr,
                                std::string& sErrMsg) {
  CondTemperatureChecks(false, wTi, wTu, dblTdew, dblTbub, rDTsubc, rDTsuph, dblTdewMin, dblTdewMax, check,
                        boCounterCurrent, lngErr, sErrMsg);
}

// Checks a dew temperature that was calculated: out of range it gives W5804 or W5805. The
// remaining limits are those of an entered one.
void CheckCondTdewFound(double wTi, double wTu, double dblTdew, double dblTbub, double rDTsubc, double rDTsuph,
                        double dblTdewMin, double dblTdewMax, const com::Array<vb::Single>& check,
                        bool boCounterCurrent, vb::Long& lngErr, std::string& sErrMsg) {
  CondTemperatureChecks(true, wTi, wTu, dblTdew, dblTbub, rDTsubc, rDTsuph, dblTdewMin, dblTdewMax, check,
                        boCounterCurrent, lngErr, sErrMsg);
}

void CheckTdewFoundMax(double dblTdew, double dblTdewFound, double rDTsuph, vb::Long& lngErr, std::string& sErrMsg) {
  // The limit is the inlet vapour temperature, entered dew plus superheat. With 40 and 20, a found
  // dew temperature of 60 passes and 60.5 gives W0830.
  const double vapourIn = dblTdew + rDTsuph;
  if (dblTdewFound > vapourIn) {
    const st::QuotedPair q = Q2(dblTdewFound, vapourIn);
    sErrMsg = st::AddWarning("", "W0830", q.value, q.limit, 1);
  }
}

// Runs through the entries from the brine side to the refrigerant side and stops at the first
// failure, so at most one code is reported.
void CheckDesupInputData(double wTi, double wTu, double wMV, double dblTdew, double rPin, double rTi, double rTu,
                         double rMFR, double Q, const com::Array<vb::Single>& check, bool boCounterCurrent,
                         vb::Long& lngErr, std::string& sErrMsg) {
  namespace K = CondRatingCheck;
  if (!(wTu > wTi)) return Block(lngErr, sErrMsg, "W5008", Q2(wTu, wTi), 1);
  // Written as a negated comparison, so a flow of zero blocks as well as a negative one. The duty
  // and refrigerant flow tests below work the same way.
  if (!(wMV > 0)) return Block(lngErr, sErrMsg, "W5601", st::Figure(wMV, 0), vb::NotAvailable, 40);
  if (!(Q > 0)) return Block(lngErr, sErrMsg, "W5602", st::Figure(Q), vb::NotAvailable, 41);
  // The entry is narrowed to Single because the limit is one. Comparing the double directly could
  // block an entry equal to its limit: 60.1 as a double is slightly larger than 60.1 as a Single.
  if (vb::CSng(rPin) > check(K::Pmax)) return Block(lngErr, sErrMsg, "W5606", Q2(rPin, check(K::Pmax)), 17);
  if (vb::CSng(rTi) > check(K::TvapInMax))
    return Block(lngErr, sErrMsg, "W5021", Q2(rTi, check(K::TvapInMax)), 1);
  if (!(rTi > rTu)) return Block(lngErr, sErrMsg, "W5603", Q2(rTi, rTu), 1);
  // The outlet may sit exactly on the dew temperature but not below it, since the refrigerant has
  // to leave as vapour.
  if (rTu < dblTdew) return Block(lngErr, sErrMsg, "W5607", Q2(rTu, dblTdew), 1);
  if (!(rMFR > 0)) return Block(lngErr, sErrMsg, "W5604", st::Figure(rMFR, 0), vb::NotAvailable, 6);
  // Compares the two outlet temperatures. The difference is narrowed to Single before it meets the
  // Single tolerance, so a gap equal to the tolerance passes.
  const vb::Single approach = vb::CSng(rTu - wTu);
  if (approach < check(K::TolwTu)) return Block(lngErr, sErrMsg, "W5605", Q2(approach, check(K::TolwTu)), 0);
}

void CheckFoulingInt(double dblFouling, double dblFoulingMin, double dblFoulingMax, vb::Long& lngErr,
                     std::string& sErrMsg) {
  // A negative entry must be caught first, or the minimum test below would only warn about it.
  // With a minimum of 50 the warning starts below 49.85: 49.9 passes silently and 49.8 gives
  // W0017.
  if (dblFouling < 0) return Block(lngErr, sErrMsg, "W5017", st::Figure(dblFouling, 0), st::Figure(dblFoulingMin, 0), 22);
  // A value just below the minimum (within 0.3 %) passes as the minimum.
  if (0.997 * dblFoulingMin > dblFouling) return Warn(sErrMsg, "W0017", st::Figure(dblFouling, 0), st::Figure(dblFoulingMin, 0), 22);
  // An entry equal to the maximum still passes.
  if (dblFouling > dblFoulingMax) return Block(lngErr, sErrMsg, "W5018", st::Figure(dblFouling, 0), st::Figure(dblFoulingMax, 0), 22);
}

void CheckShellTubeCount(const CondShellGeometry& shell, vb::Long& lngErr, std::string& sErrMsg) {
  // Shell cross-section (the constant is pi/4) divided by the cell one tube takes up, so both
  // pitches must be set before. A diameter of 200 with pitches 20 and 17 gives 31415.9 / 340 =
  // 92.4.
  const double maxTubes = vb::Div(shell.DIshell * shell.DIshell * 0.78539815, shell.HTubePitch * shell.VTubePitch);
  // Both counts are cut to whole tubes, so 92.4 means 92 fit and a 93rd blocks.
  const double tubes = vb::Int(shell.NTUBES), fits = vb::Int(maxTubes);
  if (tubes > fits) Block(lngErr, sErrMsg, "W5013", tubes, fits, 18);
}

void CheckBrineReynolds(double wMV, double NTUBES, double NPASSES, double dblDi, double dblT, double dblRho,
                        double dblMu, double dblReMin, vb::Long& lngErr, std::string& sErrMsg) {
  if (dblRho < 0) {  // not a user-defined fluid: the component's values
    // The parameters are copies, so the caller's own values stay unchanged. The component gives
    // viscosity in mPa s; the division by 1000 brings it to the Pa s the Reynolds number needs.
    dblRho = GetProp(st::PhysPropCode::DensityLiq, vb::CSng(dblT), NA, st::kLiquidState, st::kTubeSide);
    dblMu = GetProp(st::PhysPropCode::ViscosityLiq, vb::CSng(dblT), NA, st::kLiquidState, st::kTubeSide) / 1000;
  }
  // Uses the average tube count per pass: 100 tubes in 4 passes share the flow among 25.
  const double velocity = vb::Div(wMV, kPi / 4 * dblDi * dblDi * vb::Div(NTUBES, NPASSES));
  // For example 1000 kg/m3, 1 m/s, 0.016 m and 0.001 Pa s give 16000.
  const double re = vb::Div(dblRho * velocity * dblDi, dblMu);
  if (re < dblReMin) Block(lngErr, sErrMsg, "W5020", vb::Format(re, "0.0"), vb::Format(dblReMin, "0.0"), 18);
}

void CheckTubeVelocity(double wMV, double& dblVelocity, double NTUBES, double NTTxP1, double NTTxP2, double NTTxP3,
                       double NTTxP4, double NPASSES, double dblDi, double Vmin1, double Vmin2, double Vmax1,
                       double Vmax2, vb::Long& lngErr, std::string& sErrMsg) {
  // Passes can differ in tube count. The pass with the fewest tubes runs fastest and the one with
  // the most runs slowest, so the upper limits are tested on the first and the lower limits on the
  // second.
  const double fewest = Get_TubesPerPassMin(NTUBES, NPASSES, NTTxP1, NTTxP2, NTTxP3, NTTxP4);
  const double most = Get_TubesPerPassMax(NTUBES, NPASSES, NTTxP1, NTTxP2, NTTxP3, NTTxP4);
  const double tubeArea = kPi / 4 * dblDi * dblDi;
  // With 24 and 26 tubes, a flow that gives 1.00 m/s in the larger pass gives 1.08 m/s in the
  // smaller.
  const double vHigh = vb::Div(wMV, tubeArea * fewest), vLow = vb::Div(wMV, tubeArea * most);
  // The outer limit goes before the inner one, otherwise a blocking velocity would only be warned
  // about. Each finding hands back the velocity that caused it.
  if (vLow < Vmin1) {
    dblVelocity = vLow;
    return Block(lngErr, sErrMsg, "W5023", Q2(vLow, Vmin1), 16);
  }
  if (vLow < Vmin2) {
    dblVelocity = vLow;
    return Warn(sErrMsg, "W0037", Q2(vLow, Vmin2), 16);
  }
  // Same order on the fast side: Vmax2 blocks, and the band from Vmax1 up to it warns.
  if (vHigh > Vmax2) {
    dblVelocity = vHigh;
    return Block(lngErr, sErrMsg, "W5019", Q2(vHigh, Vmax2), 16);
  }
  if (vHigh > Vmax1) {
    dblVelocity = vHigh;
    return Warn(sErrMsg, "W0038", Q2(vHigh, Vmax1), 16);
  }
  // Reached only when the slowest pass is at least at Vmin2 and the fastest at most at Vmax1, the
  // two bounds handed on here.
  dblVelocity = Get_TubeVelocityInterp(wMV, NTUBES, fewest, most, NPASSES, dblDi, Vmin2, Vmax1);
}

void CheckBrineNozzleVelocity(double wMV, double dblDnozzle, double VnozMax1, double VnozMax2, vb::Long& lngErr,
                              std::string& sErrMsg) {
  const double velocity = vb::Div(wMV, kPi / 4 * dblDnozzle * dblDnozzle);
  // Exceeding the limit only warns; the rating is not blocked.
  if (velocity > VnozMax1) Warn(sErrMsg, "W0804", Q2(velocity, VnozMax1), 16);
}

void CheckMaxBrineFlow(double wMV, double dblWMAX, double& dblWmaxOut, double Vmax2, double VnozMax2, double NTUBES,
                       double NTTxP1, double NTTxP2, double NTTxP3, double NTTxP4, double NPASSES, double dblDi,
                       double dblDnozzle, vb::Long& lngErr, std::string& sErrMsg) {
  // A negative dblWMAX asks for the limit to be worked out from the velocity limits and the
  // geometry. Zero counts as a given limit, and then a positive flow blocks.
  dblWmaxOut = dblWMAX >= 0
                   ? dblWMAX
                   : Get_MaxBrineFlow(Vmax2, VnozMax2, NTUBES, NTTxP1, NTTxP2, NTTxP3, NTTxP4, NPASSES, dblDi, dblDnozzle);
  if (wMV > dblWmaxOut) Block(lngErr, sErrMsg, "W5549", wMV, dblWmaxOut, 40);
}

}  // namespace pelna
