// The evaporator and heat-pump job file (*.cal, tag "EvapHP"): the application, the selections, the
// entries and the options of the form, one value a line in the line kinds of the shared job-file
// module, the values in calculation units; and the form's defaults file, the same format in the
// data folder (one for each product version).
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "FEvap.h"
#include "FEvap_JobFile.h"
#include "mDataUtility.h"
#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mJobFile.h"
#include "mMsgFileWrite.h"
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
  job.Line.Series = in.Line();
  job.TubeMaterial = in.Text();
  job.Line.TubeMaterial = in.Line();
  job.Circuits = in.Text();
  job.Line.Circuits = in.Line();
  job.Model = in.Text();
  job.Line.Model = in.Line();
  for (auto& o : job.Options) o = in.Integer();
  job.Line.Brine = in.Line() + 1;
  for (auto& v : job.Brine) v = in.OptionalNumber();
  job.Line.BrineCode = in.Line() + 1;
  in.FluidCodes(job.BrineLine, job.BrineCode, job.OtherFluid, job.RefLine, job.RefCode);
  job.Line.RefCode = in.Line();
  job.Line.Ref = in.Line() + 1;
  for (auto& v : job.Ref) v = in.OptionalNumber();
  job.Corrections = in.Choice(lists.Corrections, "a correction");
  job.Poly = in.Integer();  // not applied: the polynomial fits are never taken from a file
  job.FindTdew = in.CheckBoxValue();
  job.DPModel = in.Text();
  job.Line.DPModel = in.Line();
  job.Line.Oil = in.Line() + 1;
  for (auto& v : job.Oil) v = in.OptionalNumber();
  return job;
}
}  // namespace

JobFileRefusal ReadEvapJobFile(const std::string& path, const JobFileLists& lists, EvapJobValues& job,
                               std::string* refusedLine) {
  return ReadJobFileValues(
      path, kTag, job, [&](JobFileReader& in) { return ReadEvapJob(in, lists); }, refusedLine);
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
    ShowProgramMessage(msgkind::Critical, FileWriteErrorText(e, target), "Warning!");
    return false;
  }
}

void FEvap::CheckJobFileValues(const EvapJobValues& job, const std::string& file) {
  if (FindFluidByCode(ProgramGlobals.EvapBrines, job.BrineCode) < 0)
    throw NameNotAvailable("The brine ", job.BrineLine, file, job.Line.BrineCode);
  if (FindFluidByCode(ProgramGlobals.EvapRefrigerants, job.RefCode) < 0)
    throw NameNotAvailable("The refrigerant ", job.RefLine, file, job.Line.RefCode);

  // The names, each in the list the file's earlier selections make the form offer: the series and
  // the circuits of their fixed lists, the tube materials of the series, the models of the
  // application, series, tube material and circuits ("-- ALL --" first), the pressure-drop models.
  auto offered = [&](const std::vector<std::string>& list, const std::string& name, const char* what, vb::Long line) {
    if (std::find(list.begin(), list.end(), name) == list.end()) throw NameNotAvailable(what, name, file, line);
  };
  auto items = [](const forms::ComboBox& combo) {
    std::vector<std::string> list;
    for (vb::Integer i = 0; i < combo.ListCount(); ++i) list.push_back(combo.List(i));
    return list;
  };
  offered(items(cboSeries), job.Series, "The series ", job.Line.Series);
  db::Recordset records;
  GetPossibleTubeMaterial_E(job.Series, records);
  offered(RecordsetTexts(records, "TubeMaterial"), job.TubeMaterial, "The tube material ", job.Line.TubeMaterial);
  if (records.IsOpen()) records.Close();
  offered(items(cboNC), job.Circuits, "The number of circuits ", job.Line.Circuits);
  GetComboModels_E(records, job.Application, job.Series, job.TubeMaterial, job.Circuits);
  std::vector<std::string> models = items(cboModel);  // a query that failed leaves the list as it is
  if (records.IsOpen()) {
    models = records.RecordCount() != 0 ? RecordsetTexts(records, "MODEL", "-- ALL --") : std::vector<std::string>{};
    records.Close();
  }
  offered(models, job.Model, "The model ", job.Line.Model);
  offered(items(cboDPModel), job.DPModel, "The DPw model ", job.Line.DPModel);

  // Each number as its box will show it, against the limits the box applies to a typed value with
  // the application, the fluids, the concentration and the dew temperature of the file (not those
  // the window shows).
  const LimitBasis basis = JobLimitBasis(job);
  auto inBox = [&](const forms::TextBox& box, const NumberLimits& l, const std::string& text, vb::Long line) {
    if (!IsWithinBoxLimits(text, l)) throw ValueOutsideBox(file, line, forms::NamingCaption(box), l, text);
  };
  auto number = [&](const forms::TextBox& box, const NumberLimits& l, vb::Single value, vb::Long line) {
    inBox(box, l, BoxValueTextOf(value, ProgramGlobals.ActiveUnitSystem, vb::CInt(vb::CDbl(box.Tag)), l).Judged, line);
  };
  for (vb::Integer i = 0; i <= 5; ++i) {
    const auto& v = job.Brine[static_cast<size_t>(i)];
    if (!v) continue;
    const NumberLimits l = BrineLimits(i, basis);
    // The concentration of a fluid that takes none is emptied when the fluid is chosen.
    if (i != 1) number(txtBrine(i), l, *v, job.Line.Brine + i);
    else if (basis.Fluids.Secondary && basis.Fluids.Secondary->ConcentrationFlag > 0)
      inBox(txtBrine(i), l, FormatForDisplay(*v, ""), job.Line.Brine + i);
  }
  for (vb::Integer i = 0; i <= 6; ++i)
    if (const auto& v = job.Ref[static_cast<size_t>(i)]) number(txtRef(i), RefLimits(i, basis), *v, job.Line.Ref + i);
  for (vb::Integer i = 0; i <= 1; ++i)
    if (const auto& v = job.Oil[static_cast<size_t>(i)]) number(txtOil(i), OilLimits(i), *v, job.Line.Oil + i);
}

FEvap::LimitBasis FEvap::JobLimitBasis(const EvapJobValues& job) const {
  LimitBasis b;
  b.Evaporator = job.Application == 0;
  const auto& conc = job.Brine[1];
  b.Fluids = JobFluids(FluidLists(), job.RefCode, job.BrineCode, job.OtherFluid && job.OtherFluid->InUse != 0,
                       conc ? std::optional<double>(*conc) : std::nullopt);
  return b;
}

bool FEvap::ImportFromFile(const std::string& path) {
  std::string source = path;
  if (source.empty()) {
    std::string endFolder;  // an import leaves the folder of the next dialog as it was
    source = ChooseJobFile(false, LastFolder, endFolder, std::filesystem::path(DefaultJobFilePath()).filename().string());
    if (source.empty()) return true;
  }
  const std::string file = std::filesystem::path(source).filename().string();
  // While the file is applied, the selections refill the lists that follow them, and choosing the
  // user-defined fluid takes it from the file, not from its dialog.
  const bool wasImporting = Importing;
  Importing = true;
  try {
    // The whole file is read and checked before the form changes: a file that is refused leaves
    // every box, list, option and check box as it was.
    EvapJobValues job;
    JobFileLists lists;
    lists.Application = cboApp.ListCount();
    lists.Flow = cboFlow.ListCount();
    lists.Corrections = cboCorr.ListCount();
    std::string refused;
    const JobFileRefusal refusal = ReadEvapJobFile(source, lists, job, &refused);
    if (refusal != JobFileRefusal::None) {
      ShowProgramMessage(msgkind::Notice, JobFileRefusalText(refusal, file, refused), "Warning!");
      Importing = wasImporting;
      return false;
    }
    CheckJobFileValues(job, file);

    cboApp.SetListIndex(job.Application);
    cboFlow.SetListIndex(job.Flow);
    // Each selection refills the next list through its Click handler before the next is looked up.
    for (const auto& [combo, wanted] : {std::pair{&cboSeries, &job.Series}, std::pair{&cboTubeMat, &job.TubeMaterial},
                                        std::pair{&cboNC, &job.Circuits}, std::pair{&cboModel, &job.Model}})
      combo->SetListIndex(FindExactItem(*combo, *wanted));
    for (vb::Integer i = 0; i <= 5; ++i) optBrine(i).SetValue(job.Options[static_cast<size_t>(i)] != 0);

    const LimitBasis basis = JobLimitBasis(job);
    auto show = [&](forms::TextBox& box, const std::optional<vb::Single>& number, vb::Single* field,
                    const NumberLimits& limits) {
      box.SetText("");
      if (!number) return;
      if (field) *field = *number;
      box.SetText(BoxValueTextOf(*number, ProgramGlobals.ActiveUnitSystem, vb::CInt(vb::CDbl(box.Tag)), limits).Shown);
    };
    for (vb::Integer i = 0; i <= 5; ++i)
      show(txtBrine(i), job.Brine[static_cast<size_t>(i)], kBrineValue[i] < 0 ? nullptr : &BrineValues(kBrineValue[i]),
           BrineLimits(i, basis));
    if (const auto& other = job.OtherFluid) ApplyJobFileFluid(*other, OtherFluid);
    cboBrine.SetListIndex(FindFluidByCode(ProgramGlobals.EvapBrines, job.BrineCode));
    cboRef.SetListIndex(FindFluidByCode(ProgramGlobals.EvapRefrigerants, job.RefCode));
    for (vb::Integer i = 0; i <= 6; ++i) show(txtRef(i), job.Ref[static_cast<size_t>(i)], &RefValues(i), RefLimits(i, basis));
    cboCorr.SetListIndex(job.Corrections);
    // The polynomial fits are never taken from a file.
    chkPoly.SetValue(forms::CheckBox::Unchecked);
    chkResult.SetValue(job.FindTdew);
    cboDPModel.SetListIndex(FindExactItem(cboDPModel, job.DPModel));
    for (vb::Integer i = 0; i <= 1; ++i) show(txtOil(i), job.Oil[static_cast<size_t>(i)], &OilValues(i), OilLimits(i));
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
