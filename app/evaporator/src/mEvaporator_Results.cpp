// The result record of one rated evaporator or heat-pump condenser model (margin, volumes,
// configuration, version, connections, messages and error level) and the design version a duty
// needs.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "mDatabase.h"
#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/text.h"

namespace trelm {

namespace {

namespace out = morvi::EvapRatingOut;

// Engine values at or below half of NotAvailable were not computed.
constexpr vb::Single kNotComputed = -5E34f;
// The engine's dew temperature for the entered capacity when it found none.
constexpr vb::Single kNoDewTemperature = -300.0f;

// Codes of the engine that never block a rating, after the program's evaporator warnings. W0574 (the
// secondary-fluid outlet has reached its freezing point) stands beside the wall's W0570/W0571: the
// program's list holds the outlet's "close to freezing" W0573 but not this one, which would leave a
// row whose outlet reached freezing shown clean. W0568/W0569 are the same two warnings for the dew
// search's estimate of the fluid's temperature at the tube wall. W0559: the evaporator's dew search
// ended on a jump of the model's capacity, within which the required capacity lies; the row reports
// the side above it. W0560: the required capacity is met at more than one dew temperature, and the
// row reports the highest. W0562: the heat-pump condenser's outlet balance ended on a jump of the
// model's duty; the row reports the side nearer its balance. W0587: the older policy's search ended
// at the highest evaporating temperature at which the liquid before the valve flashes; the row
// reports the entered one.
constexpr std::array<const char*, 17> kInformationalCodes = {"W0559", "W0560", "W0562", "W0568", "W0569", "W0570",
                                                             "W0571", "W0574", "W0575", "W0576", "W0587", "W0650",
                                                             "W0651", "W0652", "W0653", "W0654", "W0802"};
// Codes the heat-pump condenser's ratings carry that count as warnings there as well: the design
// version (W0045 high pressure or a blend of large glide, W0046 high temperature), which the
// warnings button shows in every mode, and the velocities through the connections above the
// recommended (W0820 inlet, W0821 outlet).
constexpr std::array<const char*, 4> kHeatPumpCodes = {"W0045", "W0046", "W0820", "W0821"};
// Codes of a stopped rating that make it fatal for the run (W5010 is listed twice, as it always was;
// W5832, the liquid before the valve colder than the evaporating refrigerant, is the entries' for
// every model).
// The stops of the engine's searches for the duty's dew or condensing temperature are the model's
// own and block it alone (not listed): at a limit of the series after rating the model there
// (W5538, W5539; heat pump W5541, W5543, W5544, W5546, W5547, W5553), where the tubes cannot pass the
// required capacity's flow (W5552).
constexpr std::array<const char*, 35> kFatalCodes = {
    "W5500", "W5501", "W5505", "W5506", "W5507", "W5508", "W5517", "W5518", "W5524", "W5525", "W5532",
    "W5542", "W5010", "W5560", "W5561", "W5562", "W5563", "W5564", "W5565", "W5566", "W5567", "W5015",
    "W5016", "W5021", "W5010", "W5008", "W5011", "W5570", "W5548", "W5576", "W5830", "W5832", "W5836",
    "W5837", "W5838"};

constexpr const char* kConfigStandard = "STD";
constexpr const char* kConfigLowTemperature = "LT";

// The sizes of the model record: secondary-fluid and refrigerant volumes (dm3) to one decimal, the
// overall length (mm) to a whole number, the shell diameter (m).
void RecordEvaporatorSizes(const db::Recordset& records, ModelResult& r) {
  r.VolumeB = OneDecimalValue(records.Field("VH2O"));
  r.VolumeR = OneDecimalValue(records.Field("VREF"));
  r.Length = vb::CSng(vb::CDbl(FormatForDisplay(records.Field("Length").ToSingle(), "0")));
  r.DEXT = records.Field("DEXT").ToSingle();
}

// The connections: sizes as the engine used them; in the heat-pump application the engine swaps
// the refrigerant connections (the vapour enters where the evaporator's vapour leaves), and the
// texts follow.
void RecordEvaporatorConnections(bool boEvap, const db::Recordset& records, const com::Array<vb::Single>& ratingOut,
                                 Connections& conn) {
  conn.RefIn.Size = ratingOut(out::RefConnIn);
  conn.RefOut.Size = ratingOut(out::RefConnOut);
  conn.BrineIn.Size = ratingOut(out::BRINEIN);
  conn.BrineOut.Size = ratingOut(out::BRINEOUT);
  conn.RefIn.Text = FieldText(records, boEvap ? "RCONNIN_String" : "RCONNOUT_String");
  conn.RefOut.Text = FieldText(records, boEvap ? "RCONNOUT_String" : "RCONNIN_String");
  conn.BrineIn.Text = FieldText(records, "BRINEIN_String");
  conn.BrineOut.Text = FieldText(records, "BRINEOUT_String");
}

vb::Integer ErrorLevelOfEvaporator(vb::Long lngErr, const std::string& sErrMsg) {
  return GetErrorLevel_E(true, lngErr, sErrMsg);
}

vb::Integer ErrorLevelOfHeatPump(vb::Long lngErr, const std::string& sErrMsg) {
  return GetErrorLevel_E(false, lngErr, sErrMsg);
}

// A stop the evaporator's search for the duty's dew temperature ends with at the lowest or highest
// evaporating temperature of the series, once it has rated the model there (the dew-limit codes
// otherwise stop a rating whose entered dew temperature lies outside that range).
bool IsEvaporatorSearchLimitStop(const std::string& sErrMsg) {
  return sErrMsg.rfind("W5560", 0) == 0 || sErrMsg.rfind("W5561", 0) == 0;
}

// The record's error level from the engine's status pair. A fatal code after the model was rated
// (block A written) is this model's, not one of the entered temperatures that would stop every
// model (those stop before block A): the heat pump's, and the evaporator's dew-temperature limits
// (W5560, W5561: its search found a dew temperature outside them), so the run goes on and the record
// is blocked, not fatal. (The searches' stops at a limit they rated have codes of their own, which
// block the model alone.)
void RecordLevel(bool boEvap, const com::Array<vb::Single>& ratingOut, vb::Long lngErr, std::string& sErrMsg,
                 ModelResult& r) {
  RecordMessages(r, lngErr, sErrMsg, boEvap ? &ErrorLevelOfEvaporator : &ErrorLevelOfHeatPump);
  const bool modelsOwnStop = !boEvap || IsEvaporatorSearchLimitStop(sErrMsg);
  if (modelsOwnStop && lngErr == kWarningListError && r.ErrLevel == ErrLevel::Fatal &&
      ratingOut(out::QCalc) > kNotComputed)
    r.ErrLevel = ErrLevel::Blocked;
}

// The record's first part, the same for both writers.
ModelResult& StartRecord(db::Recordset& records, vb::Integer index, const com::Array<vb::Single>& ratingOut,
                         const std::string& series, ModelResults& results, ModelResult*& r) {
  ResizeResults(results, index);
  r = &results(index);
  r->Out = ratingOut;
  r->Series = series;
  r->Model = FieldText(records, "Model");
  r->ASME = "NA";
  if (ProgramGlobals.ProductsVersion == kProductsVersionASME) r->ASME = FieldText(records, "ASME");
  return *r;
}

}  // namespace

std::vector<std::string> GetWarningCodes_E(bool boEvap) {
  std::vector<std::string> codes = ProgramGlobals.EvaporatorWarnings;
  codes.insert(codes.end(), kInformationalCodes.begin(), kInformationalCodes.end());
  if (!boEvap) codes.insert(codes.end(), kHeatPumpCodes.begin(), kHeatPumpCodes.end());
  return codes;
}

vb::Integer GetErrorLevel_E(bool boEvap, vb::Long lngErr, const std::string& sErrMsg) {
  if (lngErr == 0) {
    for (const std::string& code : GetWarningCodes_E(boEvap))
      if (!code.empty() && sErrMsg.find(code) != std::string::npos) return ErrLevel::Warning;
    return ErrLevel::Clean;
  }
  for (const char* code : kFatalCodes)
    if (sErrMsg.find(code) != std::string::npos) return ErrLevel::Fatal;
  return ErrLevel::Blocked;
}

void SaveResultNEW_E(bool boEvap, const std::string& version, db::Recordset& records, vb::Integer index,
                     const com::Array<vb::Single>& ratingOut, vb::Single wallTempLT, const std::string& series,
                     vb::Long& lngErr, std::string& sErrMsg, ModelResults& results) {
  ModelResult* r = nullptr;
  try {
    StartRecord(records, index, ratingOut, series, results, r);
    if (ratingOut(out::Res63) <= kNotComputed || ratingOut(out::rTdewMatch) <= kNoDewTemperature) {
      r->MarginText = "-999";
      r->MarginOK = 0;
    } else {
      r->MarginText = SignedMarginText(ratingOut(out::Res63));
      r->MarginOK = -1;
    }
    RecordEvaporatorSizes(records, *r);

    r->CFG = kConfigStandard;
    if (boEvap && r->MarginOK != 0) {
      const std::string s = vb::UCase(r->Series);
      const vb::Single tDew = ratingOut(out::rTdew);
      if (s == "ZEPHALOR" || s == "FENWAX-E" || s == "FENWAX3" || s == "FENWAX2") {
        // The coldest refrigerant of the two ratings: the entered dew temperature, or the found
        // one's start of evaporation moved to the entered dew temperature.
        vb::Single t = tDew;
        const vb::Single shifted = ratingOut(out::rTstartMatch) - ratingOut(out::rTdewMatch) + tDew;
        if (shifted < t) t = shifted;
        if (t < wallTempLT) r->CFG = kConfigLowTemperature;
      } else if (s == "VQ" && vb::Round(static_cast<double>(tDew) - wallTempLT, 4) < 0) {
        // The VQ low-temperature build: its message list is closed. The engine's status stays as it
        // is, so that a rating the engine stopped stays stopped.
        r->CFG = kConfigLowTemperature;
        if (!sErrMsg.empty() && sErrMsg.back() != '/') sErrMsg += "/";
      }
    }
    r->Version = version;
    r->EngineErr = lngErr;
    r->MsgCodes = sErrMsg;
    RecordEvaporatorConnections(boEvap, records, ratingOut, r->Conn);
    RecordLevel(boEvap, ratingOut, lngErr, sErrMsg, *r);
  } catch (const vb::Error& e) {
    MarkNotRated(r, e, "SaveResultNEW_E");
  }
}

void SaveResult_E(bool boEvap, db::Recordset& records, vb::Integer index, const com::Array<vb::Single>& ratingOut,
                  vb::Single wallTempLT, const std::string& series, vb::Long lngErr, const std::string& sErrMsg,
                  ModelResults& results) {
  ModelResult* r = nullptr;
  try {
    StartRecord(records, index, ratingOut, series, results, r);
    RecordMargin(*r, ratingOut(out::Res63));
    RecordEvaporatorSizes(records, *r);
    r->CFG = kConfigStandard;
    if (boEvap && r->MarginOK != 0) {
      vb::Single t = ratingOut(out::rTdew);
      if (ratingOut(out::rTstart) < t) t = ratingOut(out::rTstart);
      if (t < wallTempLT) r->CFG = kConfigLowTemperature;
    }
    r->EngineErr = lngErr;
    r->MsgCodes = sErrMsg;
    RecordEvaporatorConnections(boEvap, records, ratingOut, r->Conn);
    std::string list = sErrMsg;
    RecordLevel(boEvap, ratingOut, lngErr, list, *r);
  } catch (const vb::Error& e) {
    MarkNotRated(r, e, "SaveResult_E");
  }
}

bool DecideSeriesVersion_E(vb::Single psMax, vb::Single psMaxHP, vb::Single& ps, vb::Single pReq,
                           const std::string& series, const std::string& refrigerant, std::string& version,
                           std::string& notice) {
  version = kVersionStandard_E;
  notice.clear();
  ps = psMax;
  // Gauge design pressures (bar) against the absolute pressure (Pa): safe by 1 bar.
  if (vb::CSng(static_cast<double>(psMax) * 100000.0) >= pReq) return true;
  const std::string s = vb::UCase(series);
  const std::string notApproved = "This series is not approved with " + refrigerant + "!";
  if (s == "QN") {
    // The low-temperature series has no high-pressure version.
    notice = notApproved;
    return ProgramGlobals.RDVersion;
  }
  ps = psMaxHP;
  if (vb::CSng(static_cast<double>(psMaxHP) * 100000.0) < pReq) {
    notice = notApproved;
    if (!ProgramGlobals.RDVersion) return false;
    version = kVersionNotApproved_E;
  } else {
    notice = "It is needed the High Pressure version with the selected refrigerant!";
    version = kVersionHighPressure_E;
  }
  if (s == "VQ" && refrigerant == "R32") version = kVersionR32_E;
  return true;
}

bool GetSeriesVersion_E(vb::Single psMax, vb::Single psMaxHP, vb::Single& ps, vb::Single pReq,
                        const std::string& series, const std::string& refrigerant, std::string& version,
                        std::set<std::string>* shown) {
  std::string notice;
  const bool offered = DecideSeriesVersion_E(psMax, psMaxHP, ps, pReq, series, refrigerant, version, notice);
  if (!notice.empty() && (shown == nullptr || shown->insert(notice).second))
    ShowProgramMessage(msgkind::Notice, notice, "Warning!");
  return offered;
}

bool RecheckModelVersion_E(vb::Single psMax, vb::Single psMaxHP, vb::Single& ps, vb::Single pReq,
                           const std::string& series, const std::string& refrigerant, std::string& version,
                           std::set<std::string>* shown) {
  if (vb::UCase(series) != "ZEPHALOR") return true;
  // Each model is judged on its own design pressures: a model never keeps the pressure or the
  // version that the model before it needed, so that its version and PED category are the ones it
  // gets when it is rated alone.
  return GetSeriesVersion_E(psMax, psMaxHP, ps, pReq, series, refrigerant, version, shown);
}

}  // namespace trelm
