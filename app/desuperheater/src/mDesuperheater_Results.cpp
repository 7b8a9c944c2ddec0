// The result record of one rated desuperheater model and the CSV of the listed records.
#include "mDesuperheater.h"

#include <fstream>
#include <ostream>

#include "db/db.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
// The margin slot of the desuperheater's output array (shared with the condenser's), in %.
constexpr int kMarginSlot = 68;

// A plain substring search: a code counts wherever it stands in the list, and an empty code would
// be found in every list.
bool Holds(const std::string& list, const std::string& code) { return list.find(code) != std::string::npos; }
}  // namespace

// The error number decides first: any non-zero lngErr gives Fatal or Blocked, never a warning. So
// 500000 with none of the fatal codes in the text is Blocked, while 0 with a listed warning code
// is Warning.
vb::Integer GetWarningCodes_D(vb::Long lngErr, const std::string& sErrMsg) {
  if (lngErr != 0) {
    for (const char* code : DesupFatalCodes)
      if (Holds(sErrMsg, code)) return ErrLevel::Fatal;
    return ErrLevel::Blocked;
  }
  // Empty entries are skipped because they would match any text and turn every clean rating into a
  // warning.
  for (const std::string& code : ProgramGlobals.DesuperheaterWarnings)
    if (!code.empty() && Holds(sErrMsg, code)) return ErrLevel::Warning;
  return ErrLevel::Clean;
}

void SaveResult_D(const std::string& cfg, const std::string& version, db::Recordset& records, vb::Integer index,
                  const com::Array<vb::Single>& ratingOut, vb::Long lngErr, std::string& sErrMsg,
                  ModelResults& results) {
  // Stays null until the slot exists, so the handler below can tell a failure in the resize from
  // one in a later field.
  ModelResult* r = nullptr;
  try {
    ResizeResults(results, index);
    // Taken only after the resize, which may move the records.
    r = &results(index);
    r->Out = ratingOut;
    r->Series = records.Field("Series").ToString();
    r->Model = records.Field("Model").ToString();
    r->ASME = "NA";
    if (ProgramGlobals.ProductsVersion == kProductsVersionASME) r->ASME = records.Field("ASME").ToString();
    RecordMargin(*r, ratingOut(kMarginSlot));
    RecordModelVolumes(records, *r);
    r->EngineErr = lngErr;
    // Copied before RecordMessages, which receives sErrMsg by name and could change it.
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

namespace trelm {

std::string DesupResultHeaderFile() { return ProgramGlobals.AppPath + "data/d_head.dat"; }

namespace {
// An unallocated array gives 0, so the loops from 1 to this bound write no slot.
vb::Long LastSlot(const ModelResult& r) { return r.Out.IsAllocated() ? r.Out.UBound() : 0; }
}  // namespace

bool WriteResultHeader_D(const std::string& /*fluidText*/, const std::string& /*refrigerantText*/,
                         const ModelResults& results, const std::string& path) {
  return WriteResultFile(path, "WriteResultHeader_D", [&](std::ostream& file) {
    const std::string captions = FirstLineOfDataFile(DesupResultHeaderFile());
    file << ProgramGlobals.PgmName << " " << ProgramGlobals.PgmVersion << " - " << ProgramGlobals.PgmDate << kCrLf;
    std::string numbers = "N,Model,iErr,Margin,";
    // The first record alone sets the numbered columns; an upper bound of 3 gives
    // "N,Model,iErr,Margin,1,2,3,". Slot 0 is not written.
    const vb::Long upper = results.IsAllocated() ? LastSlot(results(results.LBound())) : 0;
    for (vb::Long k = 1; k <= upper; ++k) numbers += std::to_string(k) + ",";
    file << numbers << kCrLf << "-,-,-,%," << captions << kCrLf;
    // Without records the file still gets its three heading lines.
    if (!results.IsAllocated()) return;
    for (vb::Integer i = results.LBound(); i <= results.UBound(); ++i) {
      const ModelResult& r = results(i);
      std::string line = vb::CStr(i) + "," + r.Model + "," + vb::CStr(r.ErrLevel) + "," + WithFilePoint(r.MarginText);
      // Each row runs to its own last slot, and the message codes follow: with 3 slots they are
      // the eighth field.
      for (vb::Long k = 1; k <= LastSlot(r); ++k) line += "," + vb::CStr(r.Out(k));
      line += "," + WithFilePoint(r.MsgCodes);
      file << line << kCrLf;
    }
  });
}

}  // namespace trelm
