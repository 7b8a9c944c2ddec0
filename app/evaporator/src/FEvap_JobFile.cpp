// The evaporator and heat-pump job file (*.cal, tag "EvapHP"): the application, the selections, the
// entries and the options of the form, one value a line in the line kinds of the shared job-file
// module, the values in calculation units; and the form's defaults file, the same format in the
// data folder (one for each product version).
#include <array>
#include <optional>

#include "FEvap.h"
#include "FEvap_JobFile.h"
#include "mGenericUtility.h"
#include "mJobFile.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {
constexpr const char* kTag = "EvapHP";

// The secondary-fluid value behind each box txtBrine(0) to (5); the concentration (1) has none.
constexpr vb::Integer kBrineValue[] = {0, -1, 1, 2, 3, 4};

// The rest of an open job file, after its heading.
EvapJobValues ReadEvapJob(JobFileReader& in, const JobFileLists& lists) {
  EvapJobValues job;
  job.Application = in.Choice(lists.Application, "an application");
  job.Flow = in.Choice(lists.Flow, "a flow arrangement");
  job.Series = in.Text();
  job.TubeMaterial = in.Text();
  job.Circuits = in.Text();
  job.Model = in.Text();
  for (auto& o : job.Options) o = in.Integer();
  for (auto& v : job.Brine) v = in.OptionalNumber();
  in.FluidCodes(job.BrineLine, job.BrineCode, job.OtherFluid, job.RefLine, job.RefCode);
  for (auto& v : job.Ref) v = in.OptionalNumber();
  job.Corrections = in.Choice(lists.Corrections, "a correction");
  job.Poly = in.Integer();  // not applied: the polynomial fits are never taken from a file
  job.FindTdew = in.CheckBoxValue();
  job.DPModel = in.Text();
  for (auto& v : job.Oil) v = in.OptionalNumber();
  return job;
}
}  // namespace

JobFileRefusal ReadEvapJobFile(const std::string& path, const JobFileLists& lists, EvapJobValues& job) {
  return ReadJobFileValues(path, kTag, job, [&](JobFileReader& in) { return ReadEvapJob(in, lists); });
}

std::string FEvap::DefaultJobFilePath() {
  return ProgramGlobals.AppPath + "data/" +
         (ProgramGlobals.ProductsVersion == kProductsVersionCE ? "e_default.dat" : "e_usadef.dat");
}

bool FEvap::Export2File(const std::string& path, std::string* written) {
  std::string target = path;
  if (target.empty()) {
    target = ChooseJobFile(true, LastFolder, LastFolder);
    if (target.empty()) return true;
  }
  try {
    const FluidListEntry& brine = FluidAt(ProgramGlobals.EvapBrines, cboBrine.ListIndex());
    const FluidListEntry& ref = FluidAt(ProgramGlobals.EvapRefrigerants, cboRef.ListIndex());
    WriteJobFile(target, kTag, [&](JobFileWriter& out) {
      auto optional = [&](const forms::TextBox& box, vb::Single value) { out.OptionalNumber(!box.Text().empty(), value); };
      out.Integer(cboApp.ListIndex());
      out.Integer(cboFlow.ListIndex());
      out.Text(cboSeries.Text());
      out.Text(cboTubeMat.Text());
      out.Text(cboNC.Text());
      out.Text(cboModel.Text());
      for (vb::Integer i = 0; i <= 5; ++i) out.Integer(optBrine(i).Value() ? -1 : 0);
      for (vb::Integer i = 0; i <= 5; ++i) {
        if (kBrineValue[i] < 0) out.TypedNumber(txtBrine(i).Text());
        else optional(txtBrine(i), BrineValues(kBrineValue[i]));
      }
      out.Number(brine.FluidCode);
      if (brine.FluidCode == kUserDefinedFluidCode) out.OtherFluid(OtherFluid);
      out.Number(ref.FluidCode);
      for (vb::Integer i = 0; i <= 6; ++i) optional(txtRef(i), RefValues(i));
      out.Integer(cboCorr.ListIndex());
      out.Integer(chkPoly.Value());
      out.Integer(chkResult.Value());
      out.Text(cboDPModel.Text());
      for (vb::Integer i = 0; i <= 1; ++i) optional(txtOil(i), OilValues(i));
    });
    if (written) *written = target;
    return true;
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Critical, FileWriteErrorText(e.Number(), e.Description(), target), "Warning!", "", "",
                       "", "Export2File");
    return false;
  }
}

bool FEvap::ImportFromFile(const std::string& path) {
  std::string source = path;
  if (source.empty()) {
    std::string endFolder;  // an import leaves the folder of the next dialog as it was
    source = ChooseJobFile(false, LastFolder, endFolder);
    if (source.empty()) return true;
  }
  // While the file is applied, the selections refill the lists that follow them, and choosing the
  // user-defined fluid takes it from the file, not from its dialog.
  const bool wasImporting = Importing;
  Importing = true;
  auto reject = [&](vb::Integer kind, const std::string& text) {
    ShowProgramMessage(kind, text, "Warning!");
    Importing = wasImporting;
    return false;
  };
  try {
    // The whole file is read before the form changes: a short or damaged file leaves the form as
    // it was.
    EvapJobValues job;
    JobFileLists lists;
    lists.Application = cboApp.ListCount();
    lists.Flow = cboFlow.ListCount();
    lists.Corrections = cboCorr.ListCount();
    const JobFileRefusal refusal = ReadEvapJobFile(source, lists, job);
    if (refusal != JobFileRefusal::None) return reject(msgkind::Notice, JobFileRefusalText(refusal));

    cboApp.SetListIndex(job.Application);
    cboFlow.SetListIndex(job.Flow);
    // Each selection refills the next list through its Click handler before the next is looked up.
    struct Choice {
      forms::ComboBox* combo;
      const char* what;
      const std::string* wanted;
    };
    for (const Choice& c : {Choice{&cboSeries, "The series ", &job.Series},
                            Choice{&cboTubeMat, "The tube material ", &job.TubeMaterial},
                            Choice{&cboNC, "The number of circuits ", &job.Circuits},
                            Choice{&cboModel, "The model ", &job.Model}}) {
      const vb::Integer found = FindExactItem(*c.combo, *c.wanted);
      if (found < 0) return reject(msgkind::Critical, NotAvailableToImportText(c.what, *c.wanted));
      c.combo->SetListIndex(found);
    }
    for (vb::Integer i = 0; i <= 5; ++i) optBrine(i).SetValue(job.Options[static_cast<size_t>(i)] != 0);

    auto show = [&](forms::TextBox& box, const std::optional<vb::Single>& number, vb::Single* field) {
      box.SetText("");
      if (!number) return;
      if (field) *field = *number;
      box.SetText(Shown(*number, vb::CInt(vb::CDbl(box.Tag))));
    };
    for (vb::Integer i = 0; i <= 5; ++i)
      show(txtBrine(i), job.Brine[static_cast<size_t>(i)], kBrineValue[i] < 0 ? nullptr : &BrineValues(kBrineValue[i]));
    const vb::Integer brine = FindFluidByCode(ProgramGlobals.EvapBrines, job.BrineCode);
    if (brine < 0) return reject(msgkind::Critical, NotAvailableToImportText("The brine ", job.BrineLine));
    if (const auto& other = job.OtherFluid) ApplyJobFileFluid(*other, OtherFluid);
    cboBrine.SetListIndex(brine);
    const vb::Integer ref = FindFluidByCode(ProgramGlobals.EvapRefrigerants, job.RefCode);
    if (ref < 0) return reject(msgkind::Critical, NotAvailableToImportText("The refrigerant ", job.RefLine));
    cboRef.SetListIndex(ref);
    for (vb::Integer i = 0; i <= 6; ++i) show(txtRef(i), job.Ref[static_cast<size_t>(i)], &RefValues(i));
    cboCorr.SetListIndex(job.Corrections);
    // The polynomial fits are never taken from a file.
    chkPoly.SetValue(forms::CheckBox::Unchecked);
    chkResult.SetValue(job.FindTdew);
    const vb::Integer dp = FindExactItem(cboDPModel, job.DPModel);
    if (dp < 0) return reject(msgkind::Critical, NotAvailableToImportText("The DPw model ", job.DPModel));
    cboDPModel.SetListIndex(dp);
    for (vb::Integer i = 0; i <= 1; ++i) show(txtOil(i), job.Oil[static_cast<size_t>(i)], &OilValues(i));
    UpdateCaption();
    Importing = wasImporting;
    return true;
  } catch (const vb::Error& e) {
    Importing = wasImporting;
    ShowImportFailure(e);
    return false;
  }
}

void FEvap::LoadDefaultValues() {
  const bool wasImporting = Importing;
  Importing = true;
  ImportFromFile(DefaultJobFilePath());
  Importing = wasImporting;
}

void FEvap::cmdExport_Click() {
  std::string written;
  if (Export2File("", &written) && !written.empty()) ShowFileWritten("job file", written, "Export");
}

void FEvap::cmdImport_Click() { ImportFromFile(""); }

void FEvap::cmdDefault_Click() {
  const std::string path = DefaultJobFilePath();
  // The file holds the application too: in heat-pump mode every new window starts as a heat pump.
  if (!Export2File(path)) ShowProgramMessage(msgkind::Notice, "Default values have not been set!", "Warning!");
  else ShowDefaultsWritten(cboApp.Text(), "Evaporator/HP", path);
}

}  // namespace trelm
