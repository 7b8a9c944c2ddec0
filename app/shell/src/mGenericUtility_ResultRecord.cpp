// Writing the result record of one rated model: the pieces every rating application's result
// writer shares (list size, margin text, rounded volumes, connections, messages and error level,
// and the record that could not be written).
#include <filesystem>
#include <fstream>
#include <string>

#include "db/db.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mMsgFileWrite.h"
#include "mMsgFixed.h"
#include "vb/convert.h"
#include "vb/text.h"
#include "vb/textfile.h"

namespace trelm {

namespace {
using vb::kCrLf;
// Engine values at or below half of NotAvailable were not computed.
constexpr vb::Single kNotComputed = -5E34f;
}  // namespace

// index is the new upper bound, not a count: 3 makes room for four records. A list without
// dimensions cannot be redimensioned with its contents kept, so the first call allocates it from
// 0.
void ResizeResults(ModelResults& results, vb::Integer index) {
  if (results.IsAllocated()) {
    results.ReDimPreserve(index);
  } else {
    results.ReDim({{0, index}});
  }
}

std::string SignedMarginText(vb::Single margin) {
  std::string text = FormatForDisplay(margin, "0.0");
  // The sign is judged on the text read back, not on margin itself, so it agrees with the digits
  // shown: 0.06 becomes "+0.1".
  if (vb::CDbl(text) > 0) text = "+" + text;
  return text;
}

void RecordMargin(ModelResult& r, vb::Single margin) {
  // The comparison is strict: a margin of exactly -5E34 counts as not computed, while a real one
  // such as -250 is kept.
  if (margin > kNotComputed) {
    r.MarginText = SignedMarginText(margin);
    r.MarginOK = -1;
  } else {
    r.MarginText = "-999";
    r.MarginOK = 0;
  }
}

void RecordModelVolumes(const db::Recordset& records, ModelResult& r) {
  r.VolumeB = OneDecimalValue(records.Field("VolumeB"));
  r.VolumeR = OneDecimalValue(records.Field("VolumeR"));
  r.ReserveR = OneDecimalValue(records.Field("ReserveR"));
  r.DEXT = records.Field("DEXT").ToSingle();
}

// The value passes through text and back, so the stored number equals the one displayed: 12.34 is
// stored as 12.3.
vb::Single OneDecimalValue(const com::Variant& value) {
  return vb::CSng(vb::CDbl(FormatForDisplay(value.ToSingle(), "0.0")));
}

void RecordModelConnections(const db::Recordset& records, Connections& conn) {
  conn.RefIn.Size = records.Field("refin").ToSingle();
  conn.RefOut.Size = records.Field("refout").ToSingle();
  conn.BrineIn.Size = records.Field("BRINEIN").ToSingle();
  conn.BrineOut.Size = records.Field("BRINEOUT").ToSingle();
  conn.RefIn.Text = records.Field("REFIN_String").ToString();
  conn.RefOut.Text = records.Field("REFOUT_String").ToString();
  conn.BrineIn.Text = records.Field("BRINEIN_String").ToString();
  conn.BrineOut.Text = records.Field("BRINEOUT_String").ToString();
}

void RecordMessages(ModelResult& r, vb::Long lngErr, std::string& sErrMsg,
                    vb::Integer (*level)(vb::Long lngErr, const std::string& sErrMsg)) {
  // A fresh array of one text drops earlier messages and makes element 0 assignable.
  r.Messages = com::Array<std::string>(0, 0);
  if (lngErr != 0 && lngErr != kWarningListError) {
    r.Messages(0) = EngineStopText(lngErr, sErrMsg, "The rating");
    r.ErrLevel = ErrLevel::Fatal;
    return;
  }
  GetMessage(sErrMsg, r.Messages);
  // The level is judged after the lookup, on sErrMsg as GetMessage leaves it.
  r.ErrLevel = level(lngErr, sErrMsg);
}

void MarkNotRated(ModelResult* r, const vb::Error& e, const std::string& routine) {
  // The report comes before the null test, so a failure without a record is still shown.
  ShowErrorReport(e.Number(), e.Description(), routine);
  if (r == nullptr) return;
  MarkRecordNotRated(*r, e);
}

// Fields not set here, such as the volumes, keep what the writer had stored. The blocked level is
// what FilterResults and the row searches test.
void MarkRecordNotRated(ModelResult& r, const vb::Error& e) {
  r.MarginText = "-999";
  r.Margin2Text = "-999";
  r.MarginOK = 0;
  r.Messages = com::Array<std::string>(0, 0);
  r.Messages(0) = vb::ErrorText(e);
  r.ErrLevel = ErrLevel::Blocked;
}

bool WriteResultFile(const std::string& path, const std::string& routine,
                     const std::function<void(std::ostream& file)>& write) {
  try {
    vb::ReplaceFile(path, [&](const std::filesystem::path& temp) {
      std::ofstream file(temp, std::ios::binary | std::ios::trunc);
      if (!file) vb::Raise(75, "Path/File access error");
      // The numbers of a result file with "." whatever the user's separator: its fields are
      // separated by ",".
      const vb::ThreadDecimalSeparator point('.');
      write(file);
      // Closing flushes the last buffered bytes. Testing the stream before that would miss a disk
      // that fills up on the final write, and the incomplete file would replace the target.
      file.close();
      if (!file) vb::Raise(61, "Disk full");
    });
    return true;
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, FileWriteErrorText(e, path), "Warning!");
    return false;
  }
}

}  // namespace trelm
