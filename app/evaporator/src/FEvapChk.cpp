// The evaporator check-values editor: its controls and layout, the two check-value files of the
// evaporator and heat-pump ratings, their save and their reset from the factory copies.
#include "FEvapChk.h"

#include "forms/application.h"
#include "mCheckValueFile.h"
#include "mFormResolution.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFixed.h"
#include "mProgramDataFile.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {
constexpr vb::Integer kRows = FEvapChk::kRows;

// Row captions by slot; an empty caption leaves the label blank.
constexpr const char* kEvaporatorCaptions[kRows] = {"Min ext. fouling * 10000 (m2K/W)",
                                                    "Max ext. fouling * 10000 (m2K/W)",
                                                    "Tol. on cycle for get rTdew (%)",
                                                    "Tol. on calculated wTu (\u00B0C)",
                                                    "Tol. on cycle on wall temp. (\u00B0C)",
                                                    "N. intervals to calc. mean alfaI",
                                                    "Min vapor velocity inside tubes (m/s)",
                                                    "Max vapor velocity inside tubes (m/s)",
                                                    "Factor to set max DTsuph",
                                                    "",
                                                    "Min dew evap. temperature (\u00B0C)",
                                                    "Max dew evap. temperature (\u00B0C)",
                                                    "Max difference wTu-Tedew (\u00B0C)",
                                                    "Wall temp. for LT config. (\u00B0C)",
                                                    "Min wall temperature (\u00B0C)",
                                                    "Max difference wTi-Tedew (\u00B0C)",
                                                    "Max superheating DT (\u00B0C)",
                                                    "",
                                                    "",
                                                    ""};
constexpr const char* kHeatPumpCaptions[kRows] = {"Min ext. fouling * 10000 (m2K/W)",
                                                  "Max ext. fouling * 10000 (m2K/W)",
                                                  "Tol. on cycle for get rTdew (%)",
                                                  "Tol. on calculated wTu (\u00B0C)",
                                                  "Tol. on cycle on wall temp. (\u00B0C)",
                                                  "N. intervals to calc. mean alfaI",
                                                  "Min vapor velocity inside tubes (m/s)",
                                                  "Max vapor velocity inside tubes (m/s)",
                                                  "",
                                                  "",
                                                  "Min dew cond. temperature (\u00B0C)",
                                                  "Max dew cond. temperature (\u00B0C)",
                                                  "Max difference Tcdew-wTu (\u00B0C)",
                                                  "Max inlet vapor temp. (\u00B0C)",
                                                  "Max difference Tcdew-wTi (\u00B0C)",
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  ""};

// Rows 0 and 1 hold the shell-side fouling, shown times 10000.
bool IsFouling(vb::Integer row) { return row == 0 || row == 1; }
vb::Single BoxValue(const std::string& text, vb::Integer row) {
  const vb::Single v = CheckValueBoxNumber(text);
  return IsFouling(row) ? v / 10000.0f : v;
}

void Report(const vb::Error& e, const std::string& routine) { ShowErrorReport(e.Number(), e.Description(), routine); }
}  // namespace

// ---- Construction and layout ---------------------------------------------------------------------

bool FEvapChk::MakeRows() {
  optApp.SetMaker([this](vb::Integer) -> forms::OptionButton& { return Add<forms::OptionButton>("optApp"); });
  Label2.SetMaker([this](vb::Integer) -> forms::Label& { return AddTo<forms::Label>(Frame3, "Label2"); });
  Text2.SetMaker([this](vb::Integer) -> forms::TextBox& { return AddTo<forms::TextBox>(Frame3, "Text2"); });
  optApp.Load(0);
  optApp.Load(1);
  for (vb::Integer i = 0; i < kRows; ++i) {
    Label2.Load(i);
    Text2.Load(i);
  }
  return true;
}

FEvapChk::FEvapChk() : Form("FEvapChk") {
  SetCaption("Evaporator/HP check values");
  LayOut();
  optApp.Click = [this](vb::Integer i) { optApp_Click(i); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdSetDefaultFixed.Click = [this] { cmdSetDefaultFixed_Click(); };
  cmdClose.Click = [this] { cmdClose_Click(); };
  KeyPreview = true;
}

FEvapChk::~FEvapChk() = default;

std::shared_ptr<FEvapChk> FEvapChk::ShowDefault() {
  auto f = forms::DefaultInstance<FEvapChk>();
  f->Show();
  f->Activate();
  return f;
}

void FEvapChk::LayOut() {
  Move(0, 0, 7850, 6200);
  optApp(0).SetCaption("Evaporator");
  optApp(0).Move(240, 120, 2400, 285);
  optApp(1).SetCaption("Heat Pump Evaporator");
  optApp(1).Move(2880, 120, 2800, 285);
  Frame3.SetCaption("Fixed check values");
  Frame3.Move(120, 480, 7500, 4260);
  // Two columns of ten rows: slots 0 to 9 on the left, 10 to 19 on the right.
  for (vb::Integer i = 0; i < kRows; ++i) {
    // The left column's captions are the longer ones.
    const bool leftColumn = i < 10;
    const double left = leftColumn ? 120 : 3960;
    // The boxes are narrow (the values are short numbers), leaving the room to the captions.
    const double labelWidth = leftColumn ? 3080 : 2780;
    const double top = 300 + 390 * (i % 10);
    Label2(i).Move(left, top + 30, labelWidth, 285);
    Text2(i).Move(left + labelWidth + 40, top, 620, 315);
    Text2(i).SetAlignment(1);
  }
  cmdSave.SetCaption("Save");
  cmdSave.Move(120, 4920, 1500, 400);
  cmdSetDefaultFixed.SetCaption("Reset default");
  cmdSetDefaultFixed.Move(1740, 4920, 1500, 400);
  cmdClose.SetCaption("&Close");
  cmdClose.Move(6120, 4920, 1500, 400);
  cmdClose.Cancel = true;
}

std::string FEvapChk::CheckValueFilePath(bool isEvaporator) { return DataPath(isEvaporator ? "echk.dat" : "hchk.dat"); }
std::string FEvapChk::DefaultCheckValueFilePath(bool isEvaporator) {
  return DataPath(isEvaporator ? "echkdef.dat" : "hchkdef.dat");
}

const CheckValuePage& FEvapChk::Page() const {
  return IsEvaporator ? EvaporatorCheckValuePage() : HeatPumpCheckValuePage();
}

std::vector<vb::Single>& FEvapChk::ApplicationValues() const {
  return IsEvaporator ? ProgramGlobals.EvapCheckValues : ProgramGlobals.HeatPumpCheckValues;
}

// ---- Load, unload, keys ----------------------------------------------------------------------------

void FEvapChk::Form_Load() {
  try {
    SetFormFontName(*this, "Arial");
    Move(Left(), Top(), 7850, 6200);
    try {
      SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
    } catch (const vb::Error&) {
      // a program folder without the icon keeps the window's default one
    }
    ScaleFormToScreen(*this, "");
    CenterFormOnScreen(*this);
    optApp(0).SetValue(true);
    // Selecting the option that is already set fires nothing: the first showing reads it here.
    if (FileValues.empty()) optApp_Click(0);
  } catch (const vb::Error& e) {
    Report(e, "FEvapChk_Load");
  }
}

void FEvapChk::Form_Unload(bool&) { forms::SetScreenMousePointer(forms::pointer::Default); }

void FEvapChk::cmdClose_Click() { Unload(); }

void FEvapChk::Form_KeyPress(vb::Integer& keyAscii) { KeyPressNextField(keyAscii); }

void FEvapChk::Form_KeyDown(vb::Integer& keyCode, vb::Integer) { ArrowKeyMovesFromTextBox(*this, keyCode); }

// ---- The values ------------------------------------------------------------------------------------

void FEvapChk::optApp_Click(vb::Integer index) {
  IsEvaporator = index == 0;
  ReadCheckValues(IsEvaporator);
}

void FEvapChk::SetCaptions(bool isEvaporator, std::vector<std::string>& captions) {
  for (forms::Label* l : Label2.Elements()) l->SetCaption("");
  if (captions.size() < static_cast<size_t>(kRows)) captions.resize(kRows);
  const auto& table = isEvaporator ? kEvaporatorCaptions : kHeatPumpCaptions;
  for (vb::Integer i = 0; i < kRows; ++i) captions[static_cast<size_t>(i)] = table[i];
}

bool FEvapChk::ReadCheckValues(bool isEvaporator) {
  try {
    std::vector<vb::Single> values;
    // Reported by the reader when it fails; the boxes keep what they showed.
    if (!ReadCheckValueFile(CheckValueFilePath(isEvaporator), values)) return false;
    // Judged as the start judges it: a file the editor could not show is named, not half shown.
    const CheckValuePage& page = isEvaporator ? EvaporatorCheckValuePage() : HeatPumpCheckValuePage();
    if (const std::string fault = CheckValueFault(page, values); !fault.empty()) {
      ReportProgramDataFile(CheckValueFilePath(isEvaporator), fault);
      return false;
    }
    FileValues = values;
    Captions.assign(FileValues.size(), "");
    SetCaptions(isEvaporator, Captions);
    for (vb::Integer i = 0; i < kRows; ++i) {
      const vb::Single v = FileValues[static_cast<size_t>(i)];
      Text2(i).SetText(vb::CStr(IsFouling(i) ? vb::CSng(v * 10000.0f) : v));
      // A slot without meaning in this application has no row.
      const bool shown = v != kNoCheckValue || IsFouling(i);
      Text2(i).SetVisible(shown);
      Label2(i).SetVisible(shown);
      Label2(i).SetCaption(Captions[static_cast<size_t>(i)]);
    }
    return true;
  } catch (const vb::Error& e) {
    Report(e, "ReadCheckValues");
    return false;
  }
}

void FEvapChk::ApplyCheckValues() {
  // Every box converted first, so that a box that is no number changes no slot.
  std::vector<vb::Single> values(kRows);
  for (vb::Integer i = 0; i < kRows; ++i)
    values[static_cast<size_t>(i)] = Text2(i).Visible() ? BoxValue(Text2(i).Text(), i) : kNoCheckValue;
  std::vector<vb::Single>& target = ApplicationValues();
  if (target.size() < static_cast<size_t>(kRows)) target.resize(kRows, kNoCheckValue);
  for (vb::Integer i = 0; i < kRows; ++i) target[static_cast<size_t>(i)] = values[static_cast<size_t>(i)];
}

void FEvapChk::cmdSave_Click() {
  try {
    // Every shown box must hold a number in its range, no minimum above its maximum: nothing is
    // written otherwise, and the refused box gets the focus.
    const CheckValuePage& page = Page();
    const int refused = RefusedCheckValueBox(page, [&](int i) -> forms::TextBox* {
      forms::TextBox& box = Text2(static_cast<vb::Integer>(page.Boxes[static_cast<size_t>(i)].Slot));
      return box.Visible() ? &box : nullptr;
    });
    if (refused >= 0) {
      Text2(static_cast<vb::Integer>(page.Boxes[static_cast<size_t>(refused)].Slot)).SetFocus();
      return;
    }
    // A shown row the page does not know (a slot the file holds a value for) must hold a number.
    for (vb::Integer i = 0; i < kRows; ++i) {
      if (!Text2(i).Visible() || CheckValueBoxOfSlot(page, i)) continue;
      const std::string text = Text2(i).Text();
      if (!IsCheckValueNumber(text)) {
        forms::Beep();
        ShowProgramMessage(msgkind::Notice, NotANumberText(Label2(i).Caption(), text), "Warning!");
        Text2(i).SetFocus();
        return;
      }
    }
    // One line per slot of the program-wide array: the rows from their boxes (a hidden row keeps its
    // mark), the slots beyond the rows with the values in use.
    const std::vector<vb::Single>& current = ApplicationValues();
    std::vector<std::string> lines(std::max(current.size(), static_cast<size_t>(kRows)));
    for (size_t k = 0; k < lines.size(); ++k) {
      const vb::Integer row = static_cast<vb::Integer>(k);
      if (row < kRows)
        lines[k] = Text2(row).Visible() ? CheckValueFileText(BoxValue(Text2(row).Text(), row))
                                        : CheckValueFileText(kNoCheckValue);
      else
        lines[k] = CheckValueFileText(current[k]);
    }
    if (WriteCheckValueFile(CheckValueFilePath(IsEvaporator), lines)) {
      ApplyCheckValues();
      ShowFileWritten("check values file", CheckValueFilePath(IsEvaporator), "Save");
    }
  } catch (const vb::Error& e) {
    Report(e, "cmdSave_Click");
  }
}

void FEvapChk::cmdSetDefaultFixed_Click() {
  try {
    // A missing or damaged factory copy is reported; the working file and the values in use stay.
    if (!ResetCheckValueFile(DefaultCheckValueFilePath(IsEvaporator), CheckValueFilePath(IsEvaporator), kRows, {},
                             &Page()))
      return;
    if (ReadCheckValues(IsEvaporator)) ApplyCheckValues();
  } catch (const vb::Error& e) {
    Report(e, "cmdSetDefaultFixed_Click");
  }
}

}  // namespace trelm
