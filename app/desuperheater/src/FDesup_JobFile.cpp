// The desuperheater job file (*.cal, tag "Desup"): the selections and entries of the form, one value
// a line in the line kinds of the shared job-file module, the values in calculation units; and the
// form's defaults file, the same format in the data folder.
#include <array>
#include <optional>

#include "FCond.h"
#include "FDesup.h"
#include "FDesup_JobFile.h"
#include "mGenericUtility.h"
#include "mJobFile.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {
constexpr const char* kTag = "Desup";

// The rest of an open job file, after its heading.
DesupJobValues ReadDesupJob(JobFileReader& in, const JobFileLists& lists) {
  DesupJobValues job;
  job.FirstBrineCode = in.Single();
  job.Configuration = in.Choice(lists.Configuration, "a configuration");
  job.Flow = in.Choice(lists.Flow, "a flow arrangement");
  job.TubeMaterial = in.Text();
  job.Series = in.Text();
  job.Model = in.Text();
  for (auto& v : job.Brine) v = in.OptionalNumber();
  in.FluidCodes(job.BrineLine, job.BrineCode, job.OtherFluid, job.RefLine, job.RefCode);
  for (auto& v : job.Ref) v = in.OptionalNumber();
  job.Corrections = in.Choice(lists.Corrections, "a correction");
  job.NozzleIn = in.Single();
  job.NozzleOut = in.Single();
  job.Connections = in.Single();
  return job;
}
}  // namespace

JobFileRefusal ReadDesupJobFile(const std::string& path, const JobFileLists& lists, DesupJobValues& job) {
  return ReadJobFileValues(path, kTag, job, [&](JobFileReader& in) { return ReadDesupJob(in, lists); });
}

std::string FDesup::DefaultsFile() {
  return ProgramGlobals.AppPath + "data/" +
         (ProgramGlobals.ProductsVersion == kProductsVersionCE ? "d_default.dat" : "d_usadef.dat");
}

bool FDesup::Export2File(std::string& path) {
  std::string target = path;
  if (target.empty()) {
    target = ChooseJobFile(true, LastFolder, LastFolder);
    if (target.empty()) return true;
  }
  try {
    const FluidListEntry& brine = FluidAt(ProgramGlobals.DesupBrines, cboBrine.ListIndex());
    const FluidListEntry& ref = FluidAt(ProgramGlobals.DesupRefrigerants, cboRef.ListIndex());
    const DesupCalcValues& v = CalcValues;
    WriteJobFile(target, kTag, [&](JobFileWriter& out) {
      auto optional = [&](const forms::TextBox& box, vb::Single value) { out.OptionalNumber(!box.Text().empty(), value); };
      out.Number(brine.FluidCode);
      out.Integer(cboConfiguration.ListIndex());
      out.Integer(cboFlow.ListIndex());
      out.Text(cboTubeMat.Text());
      out.Text(cboSeries.Text());
      out.Text(cboModel.Text());
      optional(txtBrine(0), v.Capacity);
      out.TypedNumber(txtBrine(1).Text());
      optional(txtBrine(2), v.BrineFlow);
      optional(txtBrine(3), v.BrineTin);
      optional(txtBrine(4), v.BrineTout);
      optional(txtBrine(5), v.FoulingInt);
      out.Number(brine.FluidCode);
      if (brine.FluidCode == kUserDefinedFluidCode) out.OtherFluid(OtherFluid);
      out.Number(ref.FluidCode);
      optional(txtRef(0), v.Pin);
      optional(txtRef(1), v.Tdew);
      optional(txtRef(2), v.VapourTin);
      optional(txtRef(3), v.VapourTout);
      optional(txtRef(4), v.VapourFlow);
      optional(txtRef(5), v.FoulingExt);
      out.Integer(cboCorr.ListIndex());
      for (const forms::TextBox* b : {&txtDin, &txtDout, &txtNConn}) out.BoxNumberOrNone(b->Text());
    });
    path = target;
    return true;
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Critical, FileWriteErrorText(e.Number(), e.Description(), target), "Warning!", "", "",
                       "", "Export2File");
    return false;
  }
}

bool FDesup::ImportFromFile(std::string& path) {
  std::string source = path;
  if (source.empty()) {
    std::string endFolder;  // an import leaves the folder of the next dialog as it was
    source = ChooseJobFile(false, LastFolder, endFolder);
    if (source.empty()) return true;
  }
  // While the file is applied, choosing the user-defined fluid takes it from the file, not from its
  // dialog.
  Importing = true;
  auto reject = [&](vb::Integer kind, const std::string& text) {
    ShowProgramMessage(kind, text, "Warning!");
    Importing = false;
    return false;
  };
  try {
    // The whole file is read before the form changes: a short or damaged file, or a fluid this
    // program does not list, leaves the form as it was.
    DesupJobValues job;
    JobFileLists lists;
    lists.Configuration = cboConfiguration.ListCount();
    lists.Flow = cboFlow.ListCount();
    lists.Corrections = cboCorr.ListCount();
    const JobFileRefusal refusal = ReadDesupJobFile(source, lists, job);
    if (refusal != JobFileRefusal::None) return reject(msgkind::Notice, JobFileRefusalText(refusal));
    const vb::Integer brine = FindFluidByCode(ProgramGlobals.DesupBrines, job.BrineCode);
    if (brine < 0) return reject(msgkind::Critical, NotAvailableToImportText("The brine ", job.BrineLine));
    const vb::Integer ref = FindFluidByCode(ProgramGlobals.DesupRefrigerants, job.RefCode);
    if (ref < 0) return reject(msgkind::Critical, NotAvailableToImportText("The refrigerant ", job.RefLine));

    if (const vb::Integer b = FindFluidByCode(ProgramGlobals.DesupBrines, job.FirstBrineCode); b >= 0)
      cboBrine.SetListIndex(b);
    cboConfiguration.SetListIndex(job.Configuration);
    cboFlow.SetListIndex(job.Flow);
    // Each selection refills the next list through its Click handler before the next is looked up.
    struct Choice {
      forms::ComboBox* combo;
      const char* what;
      const std::string* wanted;
    };
    for (const Choice& c : {Choice{&cboTubeMat, "The tube material ", &job.TubeMaterial},
                            Choice{&cboSeries, "The series ", &job.Series}, Choice{&cboModel, "The model ", &job.Model}}) {
      const vb::Integer found = FindExactItem(*c.combo, *c.wanted);
      if (found < 0) return reject(msgkind::Critical, NotAvailableToImportText(c.what, *c.wanted));
      c.combo->SetListIndex(found);
    }

    auto showBoxes = [&](forms::ControlArray<forms::TextBox>& boxes, const std::array<std::optional<vb::Single>, 6>& values,
                         auto fieldOf) {
      for (vb::Integer i = 0; i <= 5; ++i) {
        forms::TextBox& box = boxes(i);
        box.SetText("");
        const std::optional<vb::Single>& number = values[static_cast<size_t>(i)];
        if (!number) continue;
        if (vb::Single* field = fieldOf(i)) *field = *number;
        box.SetText(Shown(*number, vb::CInt(vb::CDbl(box.Tag))));
      }
    };
    showBoxes(txtBrine, job.Brine, [this](vb::Integer i) { return BrineField(i); });
    cboBrine.SetListIndex(brine);
    if (const auto& other = job.OtherFluid) {
      ApplyJobFileFluid(*other, OtherFluid);
      UpdateCaption();
    }
    cboRef.SetListIndex(ref);
    showBoxes(txtRef, job.Ref, [this](vb::Integer i) { return RefField(i); });
    cboCorr.SetListIndex(job.Corrections);
    if (job.NozzleIn > 0) txtDin.SetText(vb::CStr(job.NozzleIn));
    if (job.NozzleOut > 0) txtDout.SetText(vb::CStr(job.NozzleOut));
    if (job.Connections > 0) txtNConn.SetText(vb::CStr(vb::CInt(job.Connections)));
    Importing = false;
    return true;
  } catch (const vb::Error& e) {
    Importing = false;
    ShowImportFailure(e);
    return false;
  }
}

void FDesup::cmdExport_Click() {
  std::string written;
  if (Export2File(written) && !written.empty()) ShowFileWritten("job file", written, "Export");
}

void FDesup::cmdImport_Click() {
  std::string none;
  ImportFromFile(none);
}

void FDesup::cmdDefault_Click() {
  std::string path = DefaultsFile();
  if (!Export2File(path)) ShowProgramMessage(msgkind::Notice, "Default values have not been set!", "Warning!");
  else ShowDefaultsWritten("Desuperheater", "Desuperheater", path);
}

void FDesup::LoadDefaults() {
  std::string path = DefaultsFile();
  ImportFromFile(path);
}

}  // namespace trelm
