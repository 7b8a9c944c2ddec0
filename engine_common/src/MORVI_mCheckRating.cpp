#include "engine_common/MORVI_mCheckRating.h"

#include <array>
#include <cmath>

#include "MORVI_mCheckEntries.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mPhysProp.h"
#include "engine_common/ST_mUtility.h"
#include "vb/convert.h"
#include "vb/math.h"

namespace st {

using namespace checks;

void CheckEvapTemperatures(double wTi, double wTu, double tE, double /*unused*/, double subcooling, double superheat,
                           double tCdew, const com::Array<vb::Single>& checkValues, vb::Integer counterCurrent,
                           vb::Long& lngErr, std::string& sErrMsg) {
  const vb::Single tdewMin = checkValues(10), tdewMax = checkValues(11), minApproach = checkValues(12);
  if (S(tE) < tdewMin) return Block("W5560", Q2(tE, tdewMin), kQTemperature, lngErr, sErrMsg);
  if (S(tE) > tdewMax) return Block("W5561", Q2(tE, tdewMax), kQTemperature, lngErr, sErrMsg);
  if (subcooling < 0) return Block("W5562", st::Figure(subcooling), NotGiven(), kQTempDiff, lngErr, sErrMsg);
  if (superheat < 0) return Block("W5010", st::Figure(superheat), NotGiven(), kQTempDiff, lngErr, sErrMsg);
  if (wTi <= wTu) return Block("W5008", Q2(wTu, wTi), kQTemperature, lngErr, sErrMsg);
  if (S(tCdew - tE) < 5.0f) return Block("W5564", Q2(tCdew - tE, 5.0), kQTempDiff, lngErr, sErrMsg);
  if (S(wTu - tE) < minApproach) return Block("W5566", Q2(wTu - tE, minApproach), kQTempDiff, lngErr, sErrMsg);
  // The superheat may use a share of the driving difference at the end where the vapour leaves.
  const double span = counterCurrent != 0 ? wTi - tE : wTu - tE;
  const vb::Single limit = S(static_cast<double>(checkValues(8)) * span);
  if (S(superheat) > limit) return Block("W5565", Q2(superheat, limit), kQTempDiff, lngErr, sErrMsg);
}

void CheckTevapLimits(double tdew, vb::Single lower, vb::Single upper, vb::Long& lngErr, std::string& sErrMsg) {
  if (S(tdew) < lower) return Block("W5560", Q2(tdew, lower), kQTemperature, lngErr, sErrMsg);
  if (S(tdew) > upper) return Block("W5561", Q2(tdew, upper), kQTemperature, lngErr, sErrMsg);
}

void CheckMaxValue(double value, double limit, vb::Long& lngErr, std::string& sErrMsg) {
  if (value > limit) Block("W5550", value, limit, kQVolumeFlow, lngErr, sErrMsg);
}

void CheckDesuperheaterData(double, double, double tdew, double, double tvap, const com::Array<vb::Single>&, double,
                            vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("CheckDesuperheaterData", lngErr, sErrMsg, [&] {
    // Between the temperatures as the rating reports them (Singles, as CheckTevapLimits compares):
    // an outlet entered 5 K above the dew temperature shown rates, where the dew temperature's
    // digits beyond the Single stopped it with "5.00 below 5.00".
    const double difference = static_cast<double>(S(tvap)) - static_cast<double>(S(tdew));
    if (difference < 5) Block("W5540", Q2(difference, 5.0), kQTempDiff, lngErr, sErrMsg);
  });
}

void CheckCondTemperatures(double wTi, double wTu, double tC, double tB, double superheat, double subcooling,
                           const com::Array<vb::Single>& checkValues, vb::Integer counterCurrent, vb::Long& lngErr,
                           std::string& sErrMsg) {
  const double tdewMin = checkValues(10), tdewMax = checkValues(11);
  const vb::Single minApproach = checkValues(12), maxInletVapour = checkValues(13);
  if (tC < tdewMin) return Block("W5015", Q2(tC, tdewMin), kQTemperature, lngErr, sErrMsg);
  if (tC > tdewMax) return Block("W5016", Q2(tC, tdewMax), kQTemperature, lngErr, sErrMsg);
  if (S(tC + superheat) > maxInletVapour)
    return Block("W5021", Q2(tC + superheat, maxInletVapour), kQTemperature, lngErr, sErrMsg);
  if (superheat < 0) return Block("W5010", st::Figure(superheat), NotGiven(), kQTempDiff, lngErr, sErrMsg);
  // The liquid leaves the condensing refrigerant at its bubble temperature or below it.
  if (subcooling < 0) return Block("W5562", st::Figure(subcooling), NotGiven(), kQTempDiff, lngErr, sErrMsg);
  if (wTu <= wTi) return Block("W5008", Q2(wTu, wTi), kQTemperature, lngErr, sErrMsg);
  if (counterCurrent != 0) {
    if (S(tC - wTu) < minApproach) return Block("W5011", Q2(tC - wTu, minApproach), kQTempDiff, lngErr, sErrMsg);
    // Counter-current the subcooled liquid leaves beside the secondary fluid's inlet, at the bubble
    // temperature less the subcooling: at the inlet or below it (a zeotrope's glide, a large
    // subcooling) the refrigerant cannot be condensed and subcooled as entered (the zones' ends
    // would cross at every outlet), and the dew search keeps its liquid above the inlet as well.
    // Co-current the approach to the outlet above holds the bubble temperature above the inlet.
    if (S(tB - subcooling) <= S(wTi)) Block("W5548", Q2(tB - subcooling, wTi), kQTemperature, lngErr, sErrMsg);
  } else {
    if (S(tB - wTu) < minApproach) Block("W5570", Q2(tB - wTu, minApproach), kQTempDiff, lngErr, sErrMsg);
  }
}

namespace {

// The secondary fluid's freezing temperature as a Single: the user's for code 9999, the property
// component's otherwise; below -275 it is unknown.
vb::Single FreezingTemperatureOf(vb::Long fluidCode, double userFreezing) {
  if (fluidCode == 9999) return S(userFreezing);
  return S(GetPhysProp(MorviGlobals(), PhysPropCode::FreezingTemperature, 0, vb::NotAvailableDbl, kLiquidState,
                       kShellSide));
}

// The warnings of t against the known freezing temperature tF: within 1 K above it `close` (limit
// tF + 1), at or below it `reached` (limit tF).
void FreezingWarnings(double t, vb::Single tF, const char* close, const char* reached, std::string& sErrMsg) {
  if (S(t) > tF) {
    if (S(t - tF) < 1.0f) Warn(close, Q2(t, static_cast<double>(tF) + 1), kQTemperature, sErrMsg);
    return;
  }
  Warn(reached, Q2(t, tF), kQTemperature, sErrMsg);
}

}  // namespace

void CheckFreezingPoint(double t, vb::Long fluidCode, double, double userFreezing, vb::Integer blocking,
                        vb::Long& lngErr, std::string& sErrMsg, vb::Integer strict, vb::Integer alternate) {
  const vb::Single tF = FreezingTemperatureOf(fluidCode, userFreezing);
  if (tF < -275) return;  // freezing point unknown
  const bool above = S(t) > tF;
  if (blocking != 0) {
    if (!above) Block("W5567", Q2(t, tF), kQTemperature, lngErr, sErrMsg);
    return;
  }
  if (!above && strict != 0) return Block("W5569", Q2(t, tF), kQTemperature, lngErr, sErrMsg);
  const char* close = strict != 0 ? "W0572" : (alternate != 0 ? "W0573" : "W0570");
  FreezingWarnings(t, tF, close, alternate != 0 ? "W0574" : "W0571", sErrMsg);
}

void WarnFreezingPoint(double t, vb::Long fluidCode, double userFreezing, const FreezingCodes& codes,
                       std::string& sErrMsg) {
  const vb::Single tF = FreezingTemperatureOf(fluidCode, userFreezing);
  if (tF < -275) return;  // freezing point unknown
  FreezingWarnings(t, tF, codes.close, codes.reached, sErrMsg);
}

void CheckMeanTemperature(double t1, double t2, double limit, vb::Long& lngErr, std::string& sErrMsg) {
  const double mean = (t1 + t2) / 2;
  if (mean < limit) Block("W5576", Q2(mean, limit), kQTemperature, lngErr, sErrMsg);
}

void CheckRefrigerantMassVelocity(double G, double limit, vb::Long fluidCode, vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("CheckRefrigerantMassVelocity", lngErr, sErrMsg, [&] {
    if (fluidCode == 48 || G >= limit) return;
    Warn("W0555", st::Figure(G, 1), st::Figure(limit, 1), kQMassVelocity, sErrMsg);
  });
}

void CheckRefrigerantVelocity(double massFlow, double tubes, double passes, double d1, double d2, double rho,
                              double lower, double upper, vb::Long& lngErr, std::string& sErrMsg,
                              vb::Integer firstPair, vb::Integer& offences) {
  ErrorFrame("CheckRefrigerantVelocity", lngErr, sErrMsg, [&] {
    const std::array<double, 1> tubeRecord = {tubes};
    double meanDiameter = 0;
    const double v = vb::Div(Get_VelocityMeanDiameter(massFlow, tubeRecord, passes, d1, d2, meanDiameter), rho);
    const char* low = firstPair != 0 ? "W5534" : "W5574";
    const char* high = firstPair != 0 ? "W5535" : "W5575";
    if (v < lower || v > upper) offences = vb::CInt(static_cast<double>(offences) + 1);
    if (offences < 3) return;
    if (v < lower) {
      Block(low, st::Figure(v), lower, kQVelocity, lngErr, sErrMsg);
    } else if (v > upper) {
      Block(high, st::Figure(v), upper, kQVelocity, lngErr, sErrMsg);
    }
  });
}

void CheckReportedVelocity(double v, double lower, double upper, vb::Long& lngErr, std::string& sErrMsg) {
  // The limits are the entered Singles: compared in Single precision, a listed 2.24 meets a limit
  // entered as 2.24 (2.2400000095 as a double).
  const vb::Single listed = S(std::round(v * 100) / 100);
  if (listed < S(lower)) {
    Block("W5534", st::Figure(v), S(lower), kQVelocity, lngErr, sErrMsg);
  } else if (listed > S(upper)) {
    Block("W5535", st::Figure(v), S(upper), kQVelocity, lngErr, sErrMsg);
  }
}

namespace {

// The nominal-velocity entry for v outside [lower, upper], quoting `quoted`, or an empty code.
bool NominalEntry(double v, double lower, double upper, double quoted, const std::string& list, std::string& out) {
  if (v < lower) {
    out = AddWarning(list, "W0577", st::Figure(quoted), lower, kQVelocity);
  } else if (v > upper) {
    out = AddWarning(list, "W0578", st::Figure(quoted), upper, kQVelocity);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool CheckVrefNominalConditions(double v, double lower, double upper, vb::Long& lngErr, std::string& sErrMsg,
                                std::optional<double> quoted) {
  bool written = false;
  ErrorFrame("CheckVrefNominalConditions", lngErr, sErrMsg,
             [&] { written = NominalEntry(v, lower, upper, quoted.value_or(v), sErrMsg, sErrMsg); });
  return written;
}

bool CheckVrefNominalConditionsNEW(double v, double lower, double upper, vb::Long& lngErr, std::string& sErrMsg,
                                   std::optional<double> quoted) {
  bool written = false;
  ErrorFrame("CheckVrefNominalConditionsNEW", lngErr, sErrMsg,
             [&] { written = NominalEntry(v, lower, upper, quoted.value_or(v), "", sErrMsg); });
  return written;
}

}  // namespace st
