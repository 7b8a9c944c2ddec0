// The result record of one rated condenser model: margins, volumes, connections, messages and the
// error level, from the model record, the engine output and the engine's status pair.
#include <array>
#include <string>

#include "pelna/CondSlots.h"
#include "mCondenser.h"
#include "mCondenser_Support.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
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
constexpr std::array<const char*, 11> kFatalCodes = {"W5001", "W5003", "W5006", "W5007", "W5015", "W5016",
                                                     "W5017", "W5018", "W5022", "W5830", "W5835"};

// A margin in percent with one decimal, "+" in front of a positive one.
std::string SignedMargin(vb::Single value) {
  std::string text = FormatForDisplay(value, "0.0");
  if (vb::CDbl(text) > 0) text = "+" + text;
  return text;
}

// A volume rounded to one decimal as the result lists show it.
vb::Single OneDecimal(const com::Variant& value) {
  return vb::CSng(vb::CDbl(FormatForDisplay(value.ToSingle(), "0.0")));
}

// The array grows or shrinks to 0 To index and keeps what it held.
void ResizeResults(ModelResults& results, vb::Integer index) {
  if (results.IsAllocated()) {
    results.ReDimPreserve(index);
  } else {
    results.ReDim({{0, index}});
  }
}

void RecordConnections(const db::Recordset& records, Connections& conn, bool fromEngine,
                       const com::Array<vb::Single>& ratingOut) {
  if (!fromEngine) {
    conn.RefIn.Size = records.Field("refin").ToSingle();
    conn.RefOut.Size = records.Field("refout").ToSingle();
    conn.RefIn.Text = FieldText(records, "REFIN_String");
    conn.RefOut.Text = FieldText(records, "REFOUT_String");
  } else {
    // The user's own nozzles, as the engine used them.
    conn.RefIn.Size = ratingOut(out::refin);
    conn.RefOut.Size = ratingOut(out::refout);
    conn.RefIn.Text = "Din_i_" + vb::CStr(ratingOut(out::refin));
    conn.RefOut.Text = "Dout_i_" + vb::CStr(ratingOut(out::refout));
  }
  conn.BrineIn.Size = records.Field("BRINEIN").ToSingle();
  conn.BrineOut.Size = records.Field("BRINEOUT").ToSingle();
  conn.BrineIn.Text = FieldText(records, "BRINEIN_String");
  conn.BrineOut.Text = FieldText(records, "BRINEOUT_String");
}

// The texts of the status list, or the error text of an engine that failed; the level last.
void RecordMessages(ModelResult& r, vb::Long lngErr, std::string& sErrMsg) {
  r.Messages = com::Array<std::string>(0, 0);
  if (lngErr != 0 && lngErr != kWarningListError) {
    r.Messages(0) = "Error " + vb::CStr(lngErr) + kCrLf + sErrMsg;
    r.ErrLevel = ErrLevel::Fatal;
    return;
  }
  GetMessage(sErrMsg, r.Messages);
  r.ErrLevel = GetErrorLevel_C(lngErr, sErrMsg);
}

// A record that could not be written completely is no rated model: it is reported and kept out
// of the models offered (not a calculated margin, level "blocked"), whatever was written before.
void MarkNotRated(ModelResult& r, const vb::Error& e, const char* routine) {
  ShowErrorReport(e.Number(), e.Description(), routine);
  r.MarginText = "-999";
  r.Margin2Text = "-999";
  r.MarginOK = 0;
  r.Messages = com::Array<std::string>(0, 0);
  r.Messages(0) = vb::ErrorText(e);
  r.ErrLevel = ErrLevel::Blocked;
}

}  // namespace

vb::Integer GetErrorLevel_C(vb::Long lngErr, const std::string& sErrMsg) {
  if (lngErr != 0) {
    for (const char* code : kFatalCodes) {
      if (sErrMsg.find(code) != std::string::npos) return ErrLevel::Fatal;
    }
    return ErrLevel::Blocked;
  }
  for (const std::string& code : ProgramGlobals.CondenserWarnings) {
    if (!code.empty() && sErrMsg.find(code) != std::string::npos) return ErrLevel::Warning;
  }
  return ErrLevel::Clean;
}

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
    if (m <= kNotComputed || d <= kNoDewTemperature) {
      r->MarginText = "-999";
      r->Margin2Text = "-999";
      r->MarginOK = 0;
    } else {
      r->MarginText = SignedMargin(m);
      r->MarginOK = -1;
      r->Margin2Text = SignedMargin(s);
    }
    r->VolumeB = OneDecimal(records.Field("VolumeB"));
    r->VolumeR = OneDecimal(records.Field("VolumeR"));
    r->ReserveR = OneDecimal(records.Field("ReserveR"));
    r->DEXT = records.Field("DEXT").ToSingle();
    RecordConnections(records, r->Conn, ownNozzles != 0, ratingOut);
    r->CFG = cfg;
    r->Version = version;
    r->DesigOption2 = desigOption;
    AddVersionWarnings_C(version, sErrMsg);
    r->EngineErr = lngErr;
    r->MsgCodes = sErrMsg;
    r->Length = records.Field("Length").ToSingle();
    RecordMessages(*r, lngErr, sErrMsg);
  } catch (const vb::Error& e) {
    if (r != nullptr) {
      MarkNotRated(*r, e, "SaveResultNEW_C");
    } else {
      ShowErrorReport(e.Number(), e.Description(), "SaveResultNEW_C");
    }
  }
}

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

    const vb::Single m = ratingOut(out::Margin);
    if (m > kNotComputed) {
      r->MarginText = SignedMargin(m);
      r->MarginOK = -1;
    } else {
      r->MarginText = "-999";
      r->MarginOK = 0;
    }
    r->VolumeB = OneDecimal(records.Field("VolumeB"));
    r->VolumeR = OneDecimal(records.Field("VolumeR"));
    r->ReserveR = OneDecimal(records.Field("ReserveR"));
    r->DEXT = records.Field("DEXT").ToSingle();
    r->EngineErr = lngErr;
    r->MsgCodes = sErrMsg;
    RecordConnections(records, r->Conn, false, ratingOut);
    r->CFG = cfg;
    r->Length = records.Field("Length").ToSingle();
    std::string list = sErrMsg;
    RecordMessages(*r, lngErr, list);
  } catch (const vb::Error& e) {
    if (r != nullptr) {
      MarkNotRated(*r, e, "SaveResult_C");
    } else {
      ShowErrorReport(e.Number(), e.Description(), "SaveResult_C");
    }
  }
}

}  // namespace trelm
