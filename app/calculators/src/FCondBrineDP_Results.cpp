// The pressure-drop calculator's results: the header and point lists, the details of one point,
// the emptying of the results, and the Save, Show and Warnings buttons.
#include "FCondBrineDP.h"

#include "FSaveOpen.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFileWrite.h"
#include "mMsgFixed.h"
#include "mSaveOpen.h"
#include "print/rtf_writer.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
// The rows of a curve share one colour, blue and black by turns, so that curves can be told apart.
constexpr vb::Long kBlue = 0xFF0000;  // RGB(0, 0, 255)
constexpr vb::Long kBlack = 0;

// One column of both lists. InitListHeader shows Title and Unit as the two rows of the header
// list, while AddColumns uses only Title.
struct ListColumn {
  const char* Title;
  const char* Unit;
};
// The order is fixed by ShowResult, which fills the cells by number: 0 model, 1 velocity, 2 flow
// rate, 3 pressure drop, 4 error. Moving an entry here means moving its cell there.
constexpr ListColumn kColumns[] = {
    {"Model", "-"}, {"Velocity", "m/s"}, {"Flow Rate", "m3/h"}, {"Pr. Drop", "kPa"}, {"Error", "-"}};
// Must equal the number of entries in kColumns, because InitListHeader indexes the table up to
// this count.
constexpr vb::Integer kColumnCount = 5;

// Can be called before every fill: a list that already has the right number of columns is left
// alone, otherwise its columns are rebuilt.
void AddColumns(forms::ListView& list) {
  if (list.ColumnCount() == kColumnCount) return;
  list.ClearColumns();
  for (const ListColumn& c : kColumns) list.AddColumn(c.Title);
}
}  // namespace

// ---- Lists ---------------------------------------------------------------------------------------

void FCondBrineDP::InitListHeader() {
  AddColumns(lstHeader);
  lstHeader.ClearItems();
  const vb::Long titles = lstHeader.AddItem(kColumns[0].Title);
  const vb::Long units = lstHeader.AddItem(kColumns[0].Unit);
  // Starts at 1 because column 0 is the text given to AddItem.
  for (vb::Integer k = 1; k < kColumnCount; ++k) {
    lstHeader.SetSubItem(titles, k, kColumns[k].Title);
    lstHeader.SetSubItem(units, k, kColumns[k].Unit);
  }
  lstHeader.AutoSizeColumns();
  lstHeader.SetSelectedItem(0);
}

// Adds one row per point, curve after curve, with no point skipped. GetCurvePoint later turns a
// row position back into a curve and a point, so this order must stay: with curves of 3 and 4
// points, position 5 is the second point of the second curve.
void FCondBrineDP::ShowResult() {
  try {
    lstResult.SetVisible(false);
    AddColumns(lstResult);
    lstResult.ClearItems();
    for (size_t m = 0; m < Curves.size(); ++m) {
      const DPCurveResult& curve = Curves[m];
      const vb::Long colour = m % 2 == 0 ? kBlue : kBlack;
      for (int i = 0; i < curve.Points(); ++i) {
        const DPPoint& p = curve.Res[static_cast<size_t>(i)];
        const vb::Long row = lstResult.AddItem(curve.Model);
        lstResult.SetSubItem(row, 1, FormatForDisplay(p[DPRes::VelTube], "0.00"));
        // The point holds m3/s and the list shows m3/h: 0.01 becomes 36.000. The drop below goes
        // from Pa to kPa in the same way, 25000 becoming 25.00.
        lstResult.SetSubItem(row, 2, FormatForDisplay(vb::CSng(p[DPRes::Flow] * 3600.0), "0.000"));
        lstResult.SetSubItem(row, 3, FormatForDisplay(vb::CSng(p[DPRes::DPTot] / 1000.0), "0.00"));
        lstResult.SetSubItem(row, 4, vb::CStr(curve.ErrNo[static_cast<size_t>(i)]));
        for (vb::Integer k = 0; k < kColumnCount; ++k) lstResult.SetSubItemForeColor(row, k, colour);
      }
    }
    lstResult.AutoSizeColumns();
    // Comes after the automatic sizing, since the captions stand in a separate list and both need
    // matching widths to line up.
    RedimLists();
    lstResult.SetVisible(true);
    SelectedItem = 1;
    // An empty list has no first row to select. The details are not filled here; cmdShow_Click
    // calls ShowPointDetails itself.
    if (lstResult.ItemCount() > 0) lstResult.SetSelectedItem(SelectedItem);
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, vb::ErrorText(e), "Warning!", "", "",
                       "", "ShowResult");
  }
}

void FCondBrineDP::RedimLists() {
  AlignListViewColumns(lstHeader, lstResult);
  lstHeader.Refresh();
  lstResult.Refresh();
}

// ---- The chosen point ------------------------------------------------------------------------------

void FCondBrineDP::ShowPointDetails(vb::Integer position) {
  int m = -1, p = -1;
  if (!GetCurvePoint(Curves, position, m, p)) return;  // a position outside the list shows nothing
  const DPCurveResult& curve = Curves[static_cast<size_t>(m)];
  const DPPoint& r = curve.Res[static_cast<size_t>(p)];
  using namespace DPRes;
  const auto show = [](forms::TextBox& box, double value, const char* pattern) {
    box.SetText(FormatForDisplay(value, pattern));
  };
  // Each index table follows the order of its text boxes, so box i shows entry i: nozzle in,
  // nozzle out, tube.
  const int re[] = {ReyNozzleIn, ReyNozzleOut, ReyTube};
  const int vel[] = {VelNozzleIn, VelNozzleOut, VelTube};
  for (vb::Integer i = 0; i <= 2; ++i) {
    show(txtRe(i), r[static_cast<size_t>(re[i])], "0");
    show(txtVel(i), r[static_cast<size_t>(vel[i])], "0.00");
  }
  const int dp[] = {DPNozzleIn, DPNozzleOut, DPBend, DPTubeConcentrated, DPTubeDistributed};
  for (vb::Integer i = 0; i <= 4; ++i) show(txtDP(i), r[static_cast<size_t>(dp[i])] / 1000.0, "0.000");
  // The five drops above are summed up in three shares, which are shown unscaled because they are
  // already percentages.
  const int share[] = {ShareNozzles, ShareConcentrated, ShareDistributed};
  for (vb::Integer i = 0; i <= 2; ++i) show(txtPerc(i), r[static_cast<size_t>(share[i])], "0.00");
  // The coefficients A, B and C are in Fit[1] to Fit[3], hence the shift by one. They are shown
  // without a fixed number of decimals, as rounding would change the curve computed from them.
  for (vb::Integer i = 0; i <= 2; ++i) txtCoeff(i).SetText(vb::CStr(curve.Fit[static_cast<size_t>(i) + 1]));
  // Messages may be empty for a whole curve, so that is tested before the point's own entry is
  // read.
  cmdWarning.SetEnabled(!curve.Messages.empty() && !curve.Messages[static_cast<size_t>(p)].empty());
  if (fraMore.Visible()) {
    // In the order of the txtMore boxes 0 to 10. Lengths are held in metres and shown in mm, so
    // 0.0164 appears as 16.40; the two connection sizes come from the curve, not from the point.
    const std::pair<double, const char*> more[] = {
        {r[NTubes], "0"},        {r[LTube] * 1000.0, "0"}, {r[DIbase] * 1000.0, "0.00"},
        {r[NStart], "0.0"},      {r[FinHI] * 1000.0, "0.00"}, {r[Alfa], "0.0"},
        {curve.Conn.BrineIn.Size * 1000.0, "0.00"}, {curve.Conn.BrineOut.Size * 1000.0, "0.00"},
        {r[SRatio], "0.00"},     {r[FBend], "0.00"},       {r[FFenh], "0.00"}};
    // Overwrites whatever the panel's boxes hold, typed values included.
    for (vb::Integer i = 0; i <= 10; ++i) show(txtMore(i), more[i].first, more[i].second);
  }
  labVal(0).SetCaption(curve.Brine);
  labVal(1).SetCaption("T=" + FormatForDisplay(curve.Temperature, "0.00"));
  labVal(2).SetCaption(FormatForDisplay(curve.Density, "0.0") + " kg/m3");
  labVal(3).SetCaption(FormatForDisplay(curve.Viscosity, "0.00") + " cP");
  labVal(4).SetCaption("Corr=" + vb::CStr(r[CorrFactor]));
}

// Empties the display but leaves Curves as it is. With the panel visible and keepMore false, the
// panel and the kept curves are reset too.
void FCondBrineDP::ClearResults(bool keepMore) {
  lstResult.ClearItems();
  for (auto* arr : {&txtRe, &txtVel, &txtDP, &txtPerc, &txtCoeff})
    for (forms::TextBox* b : arr->Elements()) b->SetText("");
  for (forms::Label* l : labVal.Elements()) l->SetCaption("");
  cmdWarning.SetEnabled(false);
  if (fraMore.Visible() && !keepMore) {
    for (forms::TextBox* b : txtMore.Elements()) b->SetText("");
    if (chkMore.Value() != forms::CheckBox::Unchecked) chkMore.SetValue(forms::CheckBox::Unchecked);
    chkMore.SetEnabled(false);
    // Leaves one blank record, not an empty list, so "nothing kept" has to be recognised by the
    // first record's empty Model, as cmdShow_Click does.
    AddedCurves.assign(1, DPCurveResult{});
    AddedCurvesReset = true;
  }
}

void FCondBrineDP::lstResult_ItemClick(vb::Long item) {
  // Kept for cmdWarning_Click, which looks up the same point again.
  SelectedItem = static_cast<vb::Integer>(item);
  ShowPointDetails(SelectedItem);
}

// ---- Buttons -------------------------------------------------------------------------------------

void FCondBrineDP::cmdShow_Click() {
  if (lstResult.ItemCount() == 0 || AddedCurves.empty() || AddedCurves[0].Model.empty()) return;
  // The copy must come before ClearResults, which may replace AddedCurves with a blank record.
  Curves = AddedCurves;
  // With the panel shown this also empties the kept list: the next Show needs new Adds.
  ClearResults(false);
  ShowResult();
  // ShowResult hides the list while filling it and catches its own errors, so this brings the list
  // back even if filling stopped early.
  lstResult.SetVisible(true);
  SelectedItem = 1;
  lstResult.SetSelectedItem(SelectedItem);
  ShowPointDetails(SelectedItem);
}

void FCondBrineDP::cmdWarning_Click() {
  if (lstResult.ItemCount() == 0) return;
  int m = -1, p = -1;
  if (!GetCurvePoint(Curves, SelectedItem, m, p)) return;
  const DPCurveResult& curve = Curves[static_cast<size_t>(m)];
  // The messages one per line, as they are: a message text may itself hold "/".
  const std::string text = curve.Messages[static_cast<size_t>(p)];
  const std::string title = curve.Model + " - v = " + vb::CStr(curve.Res[static_cast<size_t>(p)][DPRes::VelTube]);
  ShowProgramMessage(msgkind::Notice, text, title);
}

void FCondBrineDP::cmdSave_Click() {
  if (lstResult.ItemCount() == 0) return;
  SaveOpenParams.SaveMode = 1;
  SaveOpenParams.FilePattern = "*.csv";
  SaveOpenParams.FileTypeText = "Comma Sep. Value (*.CSV)";
  // SaveOpenParams carries settings both ways: the start folder goes in here and is read back
  // after the dialog. A cancelled dialog returns an empty path and leaves LastFolder unchanged.
  SaveOpenParams.StartFolder = StripTrailingBackslash(LastFolder);
  const std::string target = ShowSaveOpenDialog();
  if (target.empty()) return;
  SetMousePointer(forms::pointer::Hourglass);
  LastFolder = SaveOpenParams.StartFolder;
  if (!LastFolder.empty() && LastFolder.back() != '/') LastFolder += '/';
  cmdSave.SetBackColor(0x0000FF);  // red while the file is written
  // Repaints at once, because the write runs inside this handler and would otherwise finish before
  // the colour is seen.
  cmdSave.Refresh();
  // A vb::Error is caught and shown inside this call, so the button colour and the pointer are
  // restored after a failed write as well.
  const bool written = SaveCurvesToCSV(target);
  cmdSave.SetBackColor(forms::color::ButtonFace);
  cmdSave.Refresh();
  SetMousePointer(forms::pointer::Default);
  if (written) ShowFileWritten("pressure drop curves file", target, "Save");
}

// Writes from Curves, not from the list's rounded texts. Whether the run counts as velocity or
// flow rate input is read from cboIN at the moment of saving.
bool FCondBrineDP::SaveCurvesToCSV(const std::string& path) {
  try {
    const std::string program =
        ProgramGlobals.PgmName + " " + ProgramGlobals.PgmVersion + " - " + ProgramGlobals.PgmDate;
    // Written beside the target and put in its place when complete: a failure leaves no partial
    // file, and an existing target as it was.
    print::WriteWholeFile(path, CurvesCsvText(Curves, IsVelocityInput(), program));
    return true;
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Notice, FileWriteErrorText(e, path), "Warning!");
    return false;
  }
}

}  // namespace trelm
