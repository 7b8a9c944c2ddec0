// The result record of one rated condenser model: margins, volumes, connections, messages and the
// error level, from the model record, the engine output and the engine's status pair.
#include <array>
#include <string>

#include "pelna/CondSlots.h"
#include "mCondenser.h"
#include "mCondenser_Support.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"

namespace trelm {

using namespace condenser_detail;

namespace {

namespace out = pelna::CondRatingOut;

// Engine values at or below half of NotAvailable were not computed.
constexpr vb::Single kNotComputed = -5E34f;
// The engine's dew temperature for the entered capacity when it found none.
constexpr vb::Single kNoDewTemperature = -300.0f;

// Codes of the engine's list that make a rating fatal for the run.
constexpr std::array<const char*, 14> kFatalCodes = {"W5001", "W5003", "W5006", "W5007", "W5015",
                                                     "W5016", "W5017", "W5018", "W5022", "W5830",
                                                     "W5835", "W5836", "W5837", "W5838"};

// The connections of the model record; with the user's own nozzles the refrigerant ones as the
// engine used them.
void RecordConnections(const db::Recordset& records, Connections& conn, bool fromEngine,
                       const com::Array<vb::Single>& ratingOut) {
  // The model record fills all connections first; the engine's sizes then replace only the
  // refrigerant inlet and outlet, so the order matters and the other connections keep the record's
  // values.
  RecordModelConnections(records, conn);
  if (!fromEngine) return;
  conn.RefIn.Size = ratingOut(out::refin);
  conn.RefOut.Size = ratingOut(out::refout);
  conn.RefIn.Text = "Din_i_" + vb::CStr(ratingOut(out::refin));
  conn.RefOut.Text = "Dout_i_" + vb::CStr(ratingOut(out::refout));
}

}  // namespace

// The engine's status decides before the text does. With a nonzero lngErr, one fatal code anywhere
// in the text gives Fatal and anything else Blocked; with 0 the fatal list is not consulted, so a
// text holding "W5003" is at most a Warning, and only if CondenserWarnings lists that code.
vb::Integer GetErrorLevel_C(vb::Long lngErr, const std::string& sErrMsg) {
  if (lngErr != 0) {
    for (const char* code : kFatalCodes) {
      if (sErrMsg.find(code) != std::string::npos) return ErrLevel::Fatal;
    }
    return ErrLevel::Blocked;
  }
  for (const std::string& code : ProgramGlobals.CondenserWarnings) {
    // An empty code must be skipped: find("") succeeds in every string and would turn each clean
    // rating into a warning.
    if (!code.empty() && sErrMsg.find(code) != std::string::npos) return ErrLevel::Warning;
  }
  return ErrLevel::Clean;
}

// Adds the entry only for the two named versions; another version leaves the text untouched. The
// caller's string itself is extended.
void AddVersionWarnings_C(const std::string& version, std::string& sErrMsg) {
  std::string code;
  if (version == kVersionHighPressure) {
    code = "W0045";
  } else if (version == kVersionHighTemperature) {
    code = "W0046";
  } else {
    return;
  }
  if (!sErrMsg.empty()) sErrMsg += "/";
  if (sErrMsg.find(code) == std::string::npos) {
    // No value, no limit, a pure number.
    sErrMsg += code + "_" + vb::CStr(vb::NotAvailable) + "_" + vb::CStr(vb::NotAvailable) + "_" +
               vb::CStr(static_cast<vb::Integer>(UnitQuantity::PureNumber));
  }
}

void SaveResultNEW_C(const std::string& cfg, const std::string& version, db::Recordset& records, vb::Integer index,
                     const com::Array<vb::Single>& ratingOut, const std::string& desigOption, vb::Integer ownNozzles,
                     vb::Long lngErr, std::string& sErrMsg, ModelResults& results) {
  // Stays null until the list has been resized, so the catch can hand MarkNotRated either the
  // record or null when there is none yet.
  ModelResult* r = nullptr;
  try {
    ResizeResults(results, index);
    r = &results(index);
    r->Out = ratingOut;
    r->Series = FieldText(records, "Series");
    r->Model = FieldText(records, "Model");
    r->ASME = "NA";
    if (ProgramGlobals.ProductsVersion == kProductsVersionASME) r->ASME = FieldText(records, "ASME");

    const vb::Single m = ratingOut(out::Margin), d = ratingOut(out::rTdewMatch), s = ratingOut(out::Margin2);
    // Either sign is enough to void both margins. With m = 12.5 but d = -300 the texts are still
    // "-999" and MarginOK is 0. A usable margin sets -1, the Basic value of True, so test MarginOK
    // for nonzero and not for 1.
    if (m <= kNotComputed || d <= kNoDewTemperature) {
      r->MarginText = "-999";
      r->Margin2Text = "-999";
      r->MarginOK = 0;
    } else {
      r->MarginText = SignedMarginText(m);
      r->MarginOK = -1;
      r->Margin2Text = SignedMarginText(s);
    }
    RecordModelVolumes(records, *r);
    RecordConnections(records, r->Conn, ownNozzles != 0, ratingOut);
    r->CFG = cfg;
    r->Version = version;
    r->DesigOption2 = desigOption;
    // Must come before MsgCodes and RecordMessages take the text, or the version warning would be
    // missing from the record.
    AddVersionWarnings_C(version, sErrMsg);
    r->EngineErr = lngErr;
    r->MsgCodes = sErrMsg;
    r->Length = records.Field("Length").ToSingle();
    RecordMessages(*r, lngErr, sErrMsg, &GetErrorLevel_C);
  } catch (const vb::Error& e) {
    MarkNotRated(r, e, "SaveResultNEW_C");
  }
}

// Records a rating by its first margin alone: it writes no second margin text, version or
// designation option, adds no version warning, and takes the connections from the model record
// even if the engine used other nozzles.
void SaveResult_C(const std::string& cfg, db::Recordset& records, vb::Integer index,
                  const com::Array<vb::Single>& ratingOut, vb::Long lngErr, std::string& sErrMsg,
                  ModelResults& results) {
  ModelResult* r = nullptr;
  try {
    ResizeResults(results, index);
    r = &results(index);
    r->Out = ratingOut;
    r->Series = FieldText(records, "Series");
    r->Model = FieldText(records, "Model");
    r->ASME = "NA";
    if (ProgramGlobals.ProductsVersion == kProductsVersionASME) r->ASME = FieldText(records, "ASME");

    RecordMargin(*r, ratingOut(out::Margin));
    RecordModelVolumes(records, *r);
    r->EngineErr = lngErr;
    r->MsgCodes = sErrMsg;
    RecordConnections(records, r->Conn, false, ratingOut);
    r->CFG = cfg;
    r->Length = records.Field("Length").ToSingle();
    // RecordMessages works on a copy, so nothing it does to the list can reach the caller's
    // sErrMsg.
    std::string list = sErrMsg;
    RecordMessages(*r, lngErr, list, &GetErrorLevel_C);
  } catch (const vb::Error& e) {
    MarkNotRated(r, e, "SaveResult_C");
  }
}

}  // namespace trelm
