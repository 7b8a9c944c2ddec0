// The condenser job file (*.cal): everything the user has entered, one value a line, the values in
// calculation units so that a file reads back under any unit system; and the form's defaults file.
//
// Line kinds: text as it stands; integers in list-print form (" 0 ", "-1 "); numbers in the general
// text of a Single with "." as decimal separator; optional numbers as an empty line when the box is
// empty.
#include <filesystem>
#include <system_error>

#include "FCond.h"
#include "FSaveOpen.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "mSaveOpen.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/textfile.h"

namespace trelm {

namespace {
constexpr const char* kCrLf = "\r\n";
constexpr const char* kTag = "CondOut";

std::string Separator() { return ProgramGlobals.DecimalSeparator.empty() ? std::string(".") : ProgramGlobals.DecimalSeparator; }

std::string IntegerLine(vb::Long v) { return (v < 0 ? "" : " ") + std::to_string(v) + " "; }
std::string NumberLine(vb::Single v) { return ReplaceAll(vb::CStr(v), Separator(), "."); }

// The next value of the file as text (leading blanks skipped, a comma or the line end closes it).
std::string NextText(vb::Integer f) { return vb::InputText(f); }
// The next value with "." turned into the user's separator, as the readers convert it.
std::string NextNumberText(vb::Integer f) { return ReplaceAll(vb::InputText(f), ".", Separator()); }
vb::Single NextSingle(vb::Integer f) { return vb::CSng(vb::CDbl(NextNumberText(f))); }
vb::Integer NextInteger(vb::Integer f) { return vb::CInt(vb::CDbl(NextNumberText(f))); }

std::string ErrorText(const vb::Error& e) { return "Error " + std::to_string(e.Number()) + kCrLf + e.Description(); }
}  // namespace

std::string FCond::DefaultsFilePath() {
  return ProgramGlobals.AppPath + "data/" +
         (ProgramGlobals.ProductsVersion == kProductsVersionASME ? "c_usadef.dat" : "c_default.dat");
}

bool FCond::Export2File(std::string& path) {
  std::string target = path;
  if (target.empty()) {
    SaveOpenParams.SaveMode = 1;
    SaveOpenParams.FilePattern = "*.cal";
    SaveOpenParams.FileTypeText = "Text file (*.CAL)";
    SaveOpenParams.StartFolder = StripTrailingBackslash(LastJobFolder);
    target = ShowSaveOpenDialog();
    if (target.empty()) return true;
    LastJobFolder = SaveOpenParams.StartFolder;
    if (!LastJobFolder.empty() && LastJobFolder.back() != '/') LastJobFolder += '/';
  }
  // The lines go to a file beside the target, which replaces the target only once complete: a
  // failed export never leaves a damaged job file where a good one was.
  const std::filesystem::path final(target);
  const std::filesystem::path partial = final.string() + ".part";
  try {
    {
      vb::ScopedFile file(partial, vb::OpenMode::Output);
      const vb::Integer f = file.Number();
      auto text = [&](const std::string& s) { vb::PrintLine(f, s); };
      auto optional = [&](const forms::TextBox& box, vb::Single v) { text(box.Text().empty() ? "" : NumberLine(v)); };
      const FluidListEntry& brine = FluidAt(ProgramGlobals.CondBrines, cboBrine.ListIndex());
      const FluidListEntry& ref = FluidAt(ProgramGlobals.CondRefrigerants, cboRef.ListIndex());
      text(ProgramGlobals.PgmName + "/" + ProgramGlobals.PgmVersion + "/" + ProgramGlobals.PgmDate);
      text(kTag);
      text(NumberLine(brine.FluidCode));
      text(IntegerLine(cboConfiguration.ListIndex()));
      text(IntegerLine(cboFlow.ListIndex()));
      text(cboTubeMat.Text());
      text(cboSeries.Text());
      text(cboModel.Text());
      for (vb::Integer i = 0; i <= 5; ++i) text(IntegerLine(optBrine(i).Value() ? -1 : 0));
      optional(txtBrine(0), Capacity);
      text(ReplaceAll(txtBrine(1).Text(), Separator(), "."));
      optional(txtBrine(2), BrineFlow);
      optional(txtBrine(3), BrineInletTemp);
      optional(txtBrine(4), BrineOutletTemp);
      optional(txtBrine(5), BrineFouling);
      text(NumberLine(brine.FluidCode));
      if (brine.FluidCode == kUserDefinedFluidCode) {
        text(IntegerLine(OtherFluid.InUse ? -1 : 0));
        text(OtherFluid.Name);
        for (vb::Single v : {OtherFluid.Density, OtherFluid.SpecificHeat, OtherFluid.Conductivity, OtherFluid.Viscosity,
                             OtherFluid.FreezingPoint})
          text(NumberLine(v));
      }
      text(NumberLine(ref.FluidCode));
      optional(txtRef(0), VapourInletTemp);
      optional(txtRef(1), DewTemp);
      optional(txtRef(2), Subcooling);
      optional(txtRef(3), RefFouling);
      optional(txtRef(4), BubbleTemp);
      optional(txtRef(5), MeanTemp);
      text(IntegerLine(chkSuph.Value()));
      text(IntegerLine(chkSubc.Value()));
      text(IntegerLine(chkResult.Value()));
      text(IntegerLine(cboCorr.ListIndex()));
      text(IntegerLine(chkPhysProp.Value()));
      for (const forms::TextBox* b : {&txtDin, &txtDout, &txtNConnIn, &txtNConnOut})
        text(b->Text().empty() ? IntegerLine(-1) : NumberLine(vb::CSng(vb::CDbl(b->Text()))));
      file.Close();
    }
    std::error_code ec;
    std::filesystem::rename(partial, final, ec);
    if (ec) vb::Raise(75);
    path = target;  // the caller learns which file was written
    return true;
  } catch (const vb::Error& e) {
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    ShowProgramMessage(msgkind::Critical, FileWriteErrorText(e.Number(), e.Description(), target), "Warning!", "", "",
                       "", "Export2File");
    return false;
  }
}

bool FCond::ImportFromFile(std::string& path) {
  std::string source = path;
  if (source.empty()) {
    SaveOpenParams.SaveMode = 0;
    SaveOpenParams.FilePattern = "*.cal";
    SaveOpenParams.FileTypeText = "Text file (*.CAL)";
    SaveOpenParams.StartFolder = StripTrailingBackslash(LastJobFolder);
    source = ShowSaveOpenDialog();
    if (source.empty()) return true;
    // The next file dialog of the form opens where this file was found.
    LastJobFolder = SaveOpenParams.StartFolder;
    if (!LastJobFolder.empty() && LastJobFolder.back() != '/') LastJobFolder += '/';
    ImportingJobFile = true;
  }
  auto reject = [&](vb::Integer kind, const std::string& text) {
    ShowProgramMessage(kind, text, "Warning!");
    ImportingJobFile = false;
    return false;
  };
  try {
    vb::ScopedFile file(source, vb::OpenMode::Input);
    const vb::Integer f = file.Number();
    if (BadImportedFile(vb::LineInput(f)))
      return reject(msgkind::Notice, "The imported file is not compatible with the current program version!");
    std::string tag = NextText(f);
    for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tag != "CONDOUT") return reject(msgkind::Notice, "The imported file is not compatible with the current application!");

    auto findFluid = [](const std::vector<FluidListEntry>& list, vb::Single code) -> vb::Integer {
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i].FluidCode == code) return static_cast<vb::Integer>(i);
      return -1;
    };
    if (const vb::Integer b = findFluid(ProgramGlobals.CondBrines, NextSingle(f)); b >= 0) cboBrine.SetListIndex(b);
    cboConfiguration.SetListIndex(NextInteger(f));
    cboFlow.SetListIndex(NextInteger(f));
    struct Choice {
      forms::ComboBox* combo;
      const char* what;
    };
    for (const Choice& c : {Choice{&cboTubeMat, "The tube material "}, Choice{&cboSeries, "The series "},
                            Choice{&cboModel, "The model "}}) {
      const std::string wanted = NextText(f);
      vb::Integer found = -1;
      for (vb::Integer i = 0; i < c.combo->ListCount() && found < 0; ++i)
        if (c.combo->List(i) == wanted) found = i;
      if (found < 0)
        return reject(msgkind::Critical,
                      std::string(c.what) + wanted + " is not available to calculate. Importing data is not possible!");
      c.combo->SetListIndex(found);
    }
    for (vb::Integer i = 0; i <= 5; ++i) optBrine(i).SetValue(NextInteger(f) != 0);

    auto readBoxes = [&](forms::ControlArray<forms::TextBox>& boxes, auto variableOf) {
      for (vb::Integer i = 0; i <= 5; ++i) {
        forms::TextBox& box = boxes(i);
        box.SetText("");
        const std::string line = NextNumberText(f);
        if (line.empty()) continue;
        const vb::Integer quantity = vb::CInt(vb::CDbl(box.Tag));
        std::string format = ProgramGlobals.UnitTable(ProgramGlobals.ActiveUnitSystem, quantity).DisplayFormat;
        double factor = 1;
        const vb::Single number = vb::CSng(vb::CDbl(line));
        if (vb::Single* variable = variableOf(i)) *variable = number;
        if (quantity == UnitQuantity::FoulingFactor) {
          factor = 10000;
          format = "0.00";
        }
        box.SetText(FormatForDisplay(
            UnitCoversion(vb::CSng(number * factor), -1, ProgramGlobals.ActiveUnitSystem, quantity, UnitError), format));
      }
    };
    readBoxes(txtBrine, [this](vb::Integer i) { return BrineVariable(i); });

    const std::string brineLine = NextNumberText(f);
    const vb::Single brineCode = vb::CSng(vb::CDbl(brineLine));
    const vb::Integer brine = findFluid(ProgramGlobals.CondBrines, brineCode);
    if (brine < 0)
      return reject(msgkind::Critical,
                    "The brine " + brineLine + " is not available to calculate. Importing data is not possible!");
    cboBrine.SetListIndex(brine);
    if (brineCode == kUserDefinedFluidCode) {
      OtherFluid.InUse = NextInteger(f) != 0 ? -1 : 0;
      OtherFluid.Name = NextText(f);
      OtherFluid.Density = NextSingle(f);
      OtherFluid.SpecificHeat = NextSingle(f);
      OtherFluid.Conductivity = NextSingle(f);
      OtherFluid.Viscosity = NextSingle(f);
      OtherFluid.FreezingPoint = NextSingle(f);
    }
    const std::string refLine = NextNumberText(f);
    const vb::Integer ref = findFluid(ProgramGlobals.CondRefrigerants, vb::CSng(vb::CDbl(refLine)));
    if (ref < 0)
      return reject(msgkind::Critical,
                    "The refrigerant " + refLine + " is not available to calculate. Importing data is not possible!");
    cboRef.SetListIndex(ref);
    readBoxes(txtRef, [this](vb::Integer i) { return RefVariable(i); });

    chkSuph.SetValue(NextInteger(f));
    chkSubc.SetValue(NextInteger(f));
    chkResult.SetValue(NextInteger(f));
    cboCorr.SetListIndex(NextInteger(f));
    chkPhysProp.SetValue(NextInteger(f));
    for (forms::TextBox* b : {&txtDin, &txtDout}) {
      const vb::Single v = NextSingle(f);
      if (v > 0) b->SetText(vb::CStr(v));
    }
    for (forms::TextBox* b : {&txtNConnIn, &txtNConnOut}) {
      const vb::Single v = NextSingle(f);
      if (v > 0) b->SetText(vb::CStr(vb::CInt(v)));
    }
    file.Close();
    ImportingJobFile = false;
    return true;
  } catch (const vb::Error& e) {
    ImportingJobFile = false;
    ShowProgramMessage(msgkind::Critical, ErrorText(e), "Warning!", "", "", "", "ImportFromFile");
    return false;
  }
}

void FCond::cmdExport_Click() {
  std::string written;
  if (Export2File(written) && !written.empty())
    ShowProgramMessage(msgkind::Notice, "The job file " + written + " has been written.", "Export");
}

void FCond::cmdImport_Click() {
  std::string none;
  ImportFromFile(none);
}

void FCond::cmdDefault_Click() {
  std::string path = DefaultsFilePath();
  if (!Export2File(path)) ShowProgramMessage(msgkind::Notice, "Default values have not been set!", "Warning!");
  else
    ShowProgramMessage(msgkind::Notice,
                       "Default values have been set: the form opens on them from now on (" + path + ").",
                       "Set as default");
}

void FCond::LoadDefaultValues() {
  std::string path = DefaultsFilePath();
  ImportFromFile(path);
}

}  // namespace trelm
