// The condenser job file (*.cal, tag "CondOut"): everything the user has entered, one value a line,
// in the line kinds of the shared job-file module; and the form's defaults file.
#include <array>
#include <optional>

#include "FCond.h"
#include "FCond_JobFile.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mJobFile.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {
constexpr const char* kTag = "CondOut";

using vb::ErrorText;

// The rest of an open job file, after its heading.
CondJobFileValues ReadCondJobBody(JobFileReader& in, const JobFileLists& lists) {
  CondJobFileValues job;
  auto boxes = [&](std::array<std::optional<vb::Single>, 6>& values) {
    for (auto& v : values) v = in.OptionalNumber();
  };
  job.FirstBrineCode = in.Single();
  job.Configuration = in.Choice(lists.Configuration, "a configuration");
  job.Flow = in.Choice(lists.Flow, "a flow arrangement");
  job.TubeMaterial = in.Text();
  job.Series = in.Text();
  job.Model = in.Text();
  for (auto& o : job.Options) o = in.Integer();
  boxes(job.Brine);
  in.FluidCodes(job.BrineLine, job.BrineCode, job.OtherFluid, job.RefLine, job.RefCode);
  boxes(job.Ref);
  job.Superheating = in.CheckBoxValue();
  job.Subcooling = in.CheckBoxValue();
  job.FindTdew = in.CheckBoxValue();
  job.Corrections = in.Choice(lists.Corrections, "a correction");
  job.RecalculateProperties = in.CheckBoxValue();
  job.NozzleIn = in.Single();
  job.NozzleOut = in.Single();
  job.NozzlesIn = in.Single();
  job.NozzlesOut = in.Single();
  return job;
}
}  // namespace

JobFileRefusal ReadCondJobFile(const std::string& path, const JobFileLists& lists, CondJobFileValues& job) {
  return ReadJobFileValues(path, kTag, job, [&](JobFileReader& in) { return ReadCondJobBody(in, lists); });
}

std::string FCond::DefaultsFilePath() {
  return ProgramGlobals.AppPath + "data/" +
         (ProgramGlobals.ProductsVersion == kProductsVersionASME ? "c_usadef.dat" : "c_default.dat");
}

bool FCond::Export2File(std::string& path) {
  std::string target = path;
  if (target.empty()) {
    target = ChooseJobFile(true, LastJobFolder, LastJobFolder);
    if (target.empty()) return true;
  }
  try {
    const FluidListEntry& brine = FluidAt(ProgramGlobals.CondBrines, cboBrine.ListIndex());
    const FluidListEntry& ref = FluidAt(ProgramGlobals.CondRefrigerants, cboRef.ListIndex());
    WriteJobFile(target, kTag, [&](JobFileWriter& out) {
      auto optional = [&](const forms::TextBox& box, vb::Single v) { out.OptionalNumber(!box.Text().empty(), v); };
      out.Number(brine.FluidCode);
      out.Integer(cboConfiguration.ListIndex());
      out.Integer(cboFlow.ListIndex());
      out.Text(cboTubeMat.Text());
      out.Text(cboSeries.Text());
      out.Text(cboModel.Text());
      for (vb::Integer i = 0; i <= 5; ++i) out.Integer(optBrine(i).Value() ? -1 : 0);
      optional(txtBrine(0), Capacity);
      out.TypedNumber(txtBrine(1).Text());
      optional(txtBrine(2), BrineFlow);
      optional(txtBrine(3), BrineInletTemp);
      optional(txtBrine(4), BrineOutletTemp);
      optional(txtBrine(5), BrineFouling);
      out.Number(brine.FluidCode);
      if (brine.FluidCode == kUserDefinedFluidCode) out.OtherFluid(OtherFluid);
      out.Number(ref.FluidCode);
      optional(txtRef(0), VapourInletTemp);
      optional(txtRef(1), DewTemp);
      optional(txtRef(2), Subcooling);
      optional(txtRef(3), RefFouling);
      optional(txtRef(4), BubbleTemp);
      optional(txtRef(5), MeanTemp);
      out.Integer(chkSuph.Value());
      out.Integer(chkSubc.Value());
      out.Integer(chkResult.Value());
      out.Integer(cboCorr.ListIndex());
      out.Integer(chkPhysProp.Value());
      for (const forms::TextBox* b : {&txtDin, &txtDout, &txtNConnIn, &txtNConnOut}) out.BoxNumberOrNone(b->Text());
    });
    path = target;  // the caller learns which file was written
    return true;
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Critical, FileWriteErrorText(e.Number(), e.Description(), target), "Warning!", "", "",
                       "", "Export2File");
    return false;
  }
}

bool FCond::ImportFromFile(std::string& path) {
  std::string source = path;
  if (source.empty()) {
    // The next file dialog of the form opens where this file was found.
    source = ChooseJobFile(false, LastJobFolder, LastJobFolder);
    if (source.empty()) return true;
    ImportingJobFile = true;
  }
  auto reject = [&](vb::Integer kind, const std::string& text) {
    ShowProgramMessage(kind, text, "Warning!");
    ImportingJobFile = false;
    return false;
  };
  try {
    // The whole file is read before the form changes: a short or damaged file leaves every box as it was.
    CondJobFileValues job;
    JobFileLists lists;
    lists.Configuration = cboConfiguration.ListCount();
    lists.Flow = cboFlow.ListCount();
    lists.Corrections = cboCorr.ListCount();
    const JobFileRefusal refusal = ReadCondJobFile(source, lists, job);
    if (refusal != JobFileRefusal::None) return reject(msgkind::Notice, JobFileRefusalText(refusal));

    // The fluids are looked up before anything changes: a fluid this program does not list refuses
    // the file with the form as it was.
    const vb::Integer brine = FindFluidByCode(ProgramGlobals.CondBrines, job.BrineCode);
    if (brine < 0)
      return reject(msgkind::Critical, NotAvailableToImportText("The brine ", job.BrineLine));
    const vb::Integer ref = FindFluidByCode(ProgramGlobals.CondRefrigerants, job.RefCode);
    if (ref < 0)
      return reject(msgkind::Critical, NotAvailableToImportText("The refrigerant ", job.RefLine));
    if (const vb::Integer b = FindFluidByCode(ProgramGlobals.CondBrines, job.FirstBrineCode); b >= 0) cboBrine.SetListIndex(b);
    cboConfiguration.SetListIndex(job.Configuration);
    cboFlow.SetListIndex(job.Flow);
    struct Choice {
      forms::ComboBox* combo;
      const char* what;
      const std::string* wanted;
    };
    for (const Choice& c : {Choice{&cboTubeMat, "The tube material ", &job.TubeMaterial},
                            Choice{&cboSeries, "The series ", &job.Series}, Choice{&cboModel, "The model ", &job.Model}}) {
      const vb::Integer found = FindExactItem(*c.combo, *c.wanted);
      if (found < 0)
        return reject(msgkind::Critical, NotAvailableToImportText(c.what, *c.wanted));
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
    if (const auto& other = job.OtherFluid) ApplyJobFileFluid(*other, OtherFluid);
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
    ShowImportFailure(e);
    return false;
  }
}

void FCond::cmdExport_Click() {
  std::string written;
  if (Export2File(written) && !written.empty())
    ShowFileWritten("job file", written, "Export");
}

void FCond::cmdImport_Click() {
  std::string none;
  ImportFromFile(none);
}

void FCond::cmdDefault_Click() {
  std::string path = DefaultsFilePath();
  if (!Export2File(path)) ShowProgramMessage(msgkind::Notice, "Default values have not been set!", "Warning!");
  else ShowDefaultsWritten("Condenser", "Condenser", path);
}

void FCond::LoadDefaultValues() {
  std::string path = DefaultsFilePath();
  ImportFromFile(path);
}

}  // namespace trelm
