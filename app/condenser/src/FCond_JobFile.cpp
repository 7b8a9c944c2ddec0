// The condenser job file (*.cal): everything the user has entered, one value a line, the values in
// calculation units so that a file reads back under any unit system; and the form's defaults file.
//
// Line kinds: text as it stands; integers in list-print form (" 0 ", "-1 "); numbers in the general
// text of a Single with "." as decimal separator; optional numbers as an empty line when the box is
// empty.
#include <array>
#include <filesystem>
#include <optional>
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
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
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

using vb::ErrorText;

// The values of a job file after its two heading lines, in calculation units, as read before any of
// them reaches the form. An empty number line is a box left empty.
struct JobFileValues {
  vb::Single FirstBrineCode = 0;
  vb::Integer Configuration = 0, Flow = 0;
  std::string TubeMaterial, Series, Model;
  std::array<vb::Integer, 6> Options{};
  std::array<std::optional<vb::Single>, 6> Brine, Ref;
  std::string BrineLine, RefLine;  // the fluid codes as written, for the messages
  vb::Single BrineCode = 0, RefCode = 0;
  std::optional<OtherFluidData> OtherFluid;  // only after the user-defined fluid's code
  vb::Integer Superheating = 0, Subcooling = 0, FindTdew = 0, Corrections = 0, RecalculateProperties = 0;
  vb::Single NozzleIn = 0, NozzleOut = 0, NozzlesIn = 0, NozzlesOut = 0;
};

// Reads the rest of an open job file. A file that ends early is error 62, a line that should be a
// number and is not error 13; nothing is kept of a file that fails.
JobFileValues ReadJobFileValues(vb::Integer f) {
  JobFileValues job;
  auto boxes = [&](std::array<std::optional<vb::Single>, 6>& values) {
    for (auto& v : values) {
      const std::string line = NextNumberText(f);
      if (!line.empty()) v = vb::CSng(vb::CDbl(line));
    }
  };
  job.FirstBrineCode = NextSingle(f);
  job.Configuration = NextInteger(f);
  job.Flow = NextInteger(f);
  job.TubeMaterial = NextText(f);
  job.Series = NextText(f);
  job.Model = NextText(f);
  for (auto& o : job.Options) o = NextInteger(f);
  boxes(job.Brine);
  job.BrineLine = NextNumberText(f);
  job.BrineCode = vb::CSng(vb::CDbl(job.BrineLine));
  if (job.BrineCode == kUserDefinedFluidCode) {
    OtherFluidData other;
    other.InUse = NextInteger(f) != 0 ? -1 : 0;
    other.Name = NextText(f);
    other.Density = NextSingle(f);
    other.SpecificHeat = NextSingle(f);
    other.Conductivity = NextSingle(f);
    other.Viscosity = NextSingle(f);
    other.FreezingPoint = NextSingle(f);
    job.OtherFluid = other;
  }
  job.RefLine = NextNumberText(f);
  job.RefCode = vb::CSng(vb::CDbl(job.RefLine));
  boxes(job.Ref);
  job.Superheating = NextInteger(f);
  job.Subcooling = NextInteger(f);
  job.FindTdew = NextInteger(f);
  job.Corrections = NextInteger(f);
  job.RecalculateProperties = NextInteger(f);
  job.NozzleIn = NextSingle(f);
  job.NozzleOut = NextSingle(f);
  job.NozzlesIn = NextSingle(f);
  job.NozzlesOut = NextSingle(f);
  return job;
}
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
    LastJobFolder = WithTrailingSeparator(SaveOpenParams.StartFolder);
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
    LastJobFolder = WithTrailingSeparator(SaveOpenParams.StartFolder);
    ImportingJobFile = true;
  }
  auto reject = [&](vb::Integer kind, const std::string& text) {
    ShowProgramMessage(kind, text, "Warning!");
    ImportingJobFile = false;
    return false;
  };
  try {
    JobFileValues job;
    {
      vb::ScopedFile file(source, vb::OpenMode::Input);
      const vb::Integer f = file.Number();
      if (BadImportedFile(vb::LineInput(f)))
        return reject(msgkind::Notice, "The imported file is not compatible with the current program version!");
      const std::string tag = vb::UCase(NextText(f));
      if (tag != "CONDOUT")
        return reject(msgkind::Notice, "The imported file is not compatible with the current application!");
      // The whole file is read before the form changes: a short or damaged file leaves every box as it was.
      job = ReadJobFileValues(f);
      file.Close();
    }

    auto findFluid = [](const std::vector<FluidListEntry>& list, vb::Single code) -> vb::Integer {
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i].FluidCode == code) return static_cast<vb::Integer>(i);
      return -1;
    };
    // The fluids are looked up before anything changes: a fluid this program does not list refuses
    // the file with the form as it was.
    const vb::Integer brine = findFluid(ProgramGlobals.CondBrines, job.BrineCode);
    if (brine < 0)
      return reject(msgkind::Critical,
                    "The brine " + job.BrineLine + " is not available to calculate. Importing data is not possible!");
    const vb::Integer ref = findFluid(ProgramGlobals.CondRefrigerants, job.RefCode);
    if (ref < 0)
      return reject(msgkind::Critical,
                    "The refrigerant " + job.RefLine + " is not available to calculate. Importing data is not possible!");
    if (const vb::Integer b = findFluid(ProgramGlobals.CondBrines, job.FirstBrineCode); b >= 0) cboBrine.SetListIndex(b);
    cboConfiguration.SetListIndex(job.Configuration);
    cboFlow.SetListIndex(job.Flow);
    struct Choice {
      forms::ComboBox* combo;
      const char* what;
      const std::string* wanted;
    };
    for (const Choice& c : {Choice{&cboTubeMat, "The tube material ", &job.TubeMaterial},
                            Choice{&cboSeries, "The series ", &job.Series}, Choice{&cboModel, "The model ", &job.Model}}) {
      vb::Integer found = -1;
      for (vb::Integer i = 0; i < c.combo->ListCount() && found < 0; ++i)
        if (c.combo->List(i) == *c.wanted) found = i;
      if (found < 0)
        return reject(msgkind::Critical,
                      std::string(c.what) + *c.wanted + " is not available to calculate. Importing data is not possible!");
      c.combo->SetListIndex(found);
    }
    for (vb::Integer i = 0; i <= 5; ++i) optBrine(i).SetValue(job.Options[static_cast<size_t>(i)] != 0);

    auto showBoxes = [&](forms::ControlArray<forms::TextBox>& boxes, const std::array<std::optional<vb::Single>, 6>& values,
                         auto variableOf) {
      for (vb::Integer i = 0; i <= 5; ++i) {
        forms::TextBox& box = boxes(i);
        box.SetText("");
        const std::optional<vb::Single>& number = values[static_cast<size_t>(i)];
        if (!number) continue;
        const vb::Integer quantity = vb::CInt(vb::CDbl(box.Tag));
        std::string format = ProgramGlobals.UnitTable(ProgramGlobals.ActiveUnitSystem, quantity).DisplayFormat;
        double factor = 1;
        if (vb::Single* variable = variableOf(i)) *variable = *number;
        if (quantity == UnitQuantity::FoulingFactor) {
          factor = 10000;
          format = "0.00";
        }
        box.SetText(FormatForDisplay(
            UnitCoversion(vb::CSng(*number * factor), -1, ProgramGlobals.ActiveUnitSystem, quantity, UnitError), format));
      }
    };
    showBoxes(txtBrine, job.Brine, [this](vb::Integer i) { return BrineVariable(i); });

    cboBrine.SetListIndex(brine);
    if (const auto& other = job.OtherFluid) {
      OtherFluid.InUse = other->InUse;
      OtherFluid.Name = other->Name;
      OtherFluid.Density = other->Density;
      OtherFluid.SpecificHeat = other->SpecificHeat;
      OtherFluid.Conductivity = other->Conductivity;
      OtherFluid.Viscosity = other->Viscosity;
      OtherFluid.FreezingPoint = other->FreezingPoint;
    }
    cboRef.SetListIndex(ref);
    showBoxes(txtRef, job.Ref, [this](vb::Integer i) { return RefVariable(i); });

    chkSuph.SetValue(job.Superheating);
    chkSubc.SetValue(job.Subcooling);
    chkResult.SetValue(job.FindTdew);
    cboCorr.SetListIndex(job.Corrections);
    chkPhysProp.SetValue(job.RecalculateProperties);
    if (job.NozzleIn > 0) txtDin.SetText(vb::CStr(job.NozzleIn));
    if (job.NozzleOut > 0) txtDout.SetText(vb::CStr(job.NozzleOut));
    if (job.NozzlesIn > 0) txtNConnIn.SetText(vb::CStr(vb::CInt(job.NozzlesIn)));
    if (job.NozzlesOut > 0) txtNConnOut.SetText(vb::CStr(vb::CInt(job.NozzlesOut)));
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
