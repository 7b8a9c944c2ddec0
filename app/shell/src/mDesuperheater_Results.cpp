// The result record of one rated desuperheater model.
#include "mDesuperheater_Results.h"

#include "db/db.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"

namespace trelm {

namespace {
// The margin slot of the desuperheater's output array (shared with the condenser's), in %.
constexpr int kMarginSlot = 68;

bool Holds(const std::string& list, const std::string& code) { return list.find(code) != std::string::npos; }
}  // namespace

// The status number picks the list to search: fatal codes count only when it is not zero, warning
// codes only when it is zero. Text "W5001" with status 0 is therefore not fatal.
vb::Integer GetWarningCodes_D(vb::Long lngErr, const std::string& sErrMsg) {
  if (lngErr != 0) {
    for (const char* code : kDesupFatalCodes)
      if (Holds(sErrMsg, code)) return ErrLevel::Fatal;
    return ErrLevel::Blocked;
  }
  // An empty code is skipped because an empty string is found in every text and would turn each
  // clean rating into a warning.
  for (const std::string& code : ProgramGlobals.DesuperheaterWarnings)
    if (!code.empty() && Holds(sErrMsg, code)) return ErrLevel::Warning;
  return ErrLevel::Clean;
}

void SaveResult_D(const std::string& cfg, const std::string& version, db::Recordset& records, vb::Integer index,
                  const com::Array<vb::Single>& ratingOut, vb::Long lngErr, std::string& sErrMsg,
                  ModelResults& results) {
  // Stays null when resizing fails, so the handler can tell that there is no record to mark.
  ModelResult* r = nullptr;
  try {
    ResizeResults(results, index);
    // Taken after the resize, which may move the records.
    r = &results(index);
    r->Out = ratingOut;
    r->Series = records.Field("Series").ToString();
    r->Model = records.Field("Model").ToString();
    r->ASME = "NA";
    // Read for ASME products only, so a Null in this field cannot fail other ratings.
    if (ProgramGlobals.ProductsVersion == kProductsVersionASME) r->ASME = records.Field("ASME").ToString();
    RecordMargin(*r, ratingOut(kMarginSlot));
    RecordModelVolumes(records, *r);
    r->EngineErr = lngErr;
    r->MsgCodes = sErrMsg;
    RecordModelConnections(records, r->Conn);
    r->CFG = cfg;
    r->Version = version;
    r->Length = records.Field("Length").ToSingle();
    RecordMessages(*r, lngErr, sErrMsg, &GetWarningCodes_D);
  } catch (const vb::Error& e) {
    MarkNotRated(r, e, "SaveResult_D");
  }
}

}  // namespace trelm
