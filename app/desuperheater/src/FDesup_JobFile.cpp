// The desuperheater job file (*.cal, tag "Desup"): the selections and entries of the form, one value
// a line in the line kinds of the shared job-file module, the values in calculation units; and the
// form's defaults file, the same format in the data folder.
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "FCond.h"
#include "FCond_JobFile.h"
#include "FDesup.h"
#include "FDesup_JobFile.h"
#include "mCondenser_Forms.h"
#include "mDesuperheater.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Results.h"
#include "mJobFile.h"
#include "mMsgFileWrite.h"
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
  job.Line.FirstBrine = in.Line();
  job.Configuration = in.Choice(lists.Configuration, "a configuration");
  job.Flow = in.Choice(lists.Flow, "a flow arrangement");
  job.TubeMaterial = in.Text();
  job.Line.TubeMaterial = in.Line();
  job.Series = in.Text();
  job.Line.Series = in.Line();
  job.Model = in.Text();
  job.Line.Model = in.Line();
  job.Line.Brine = in.Line() + 1;
  for (auto& v : job.Brine) v = in.OptionalNumber();
  job.Line.BrineCode = in.Line() + 1;
  in.FluidCodes(job.BrineLine, job.BrineCode, job.OtherFluid, job.RefLine, job.RefCode);
  job.Line.RefCode = in.Line();
  job.Line.Ref = in.Line() + 1;
  for (auto& v : job.Ref) v = in.OptionalNumber();
  job.Corrections = in.Choice(lists.Corrections, "a correction");
  job.Line.Nozzles = in.Line() + 1;
  job.NozzleIn = in.Single();
  job.NozzleOut = in.Single();
  job.Connections = in.Single();
  return job;
}
}  // namespace

JobFileRefusal ReadDesupJobFile(const std::string& path, const JobFileLists& lists, DesupJobValues& job,
                                std::string* refusedLine) {
  return ReadJobFileValues(
      path, kTag, job, [&](JobFileReader& in) { return ReadDesupJob(in, lists); }, refusedLine);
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
    ShowProgramMessage(msgkind::Critical, FileWriteErrorText(e, target), "Warning!");
    return false;
  }
}

FDesup::LimitBasis FDesup::JobLimitBasis(const DesupJobValues& job) const {
  LimitBasis b;
  const auto& conc = job.Brine[1];
  b.Fluids = JobFluids(FluidLists(), job.RefCode, job.BrineCode, job.OtherFluid && job.OtherFluid->InUse != 0,
                       conc ? std::optional<double>(*conc) : std::nullopt);
  return b;
}

void FDesup::CheckJobFileValues(const DesupJobValues& job, const std::string& file) {
  // The fluids and the names, before any number.
  CheckCondJobFileNames(job, ProgramGlobals.DesupBrines, ProgramGlobals.DesupRefrigerants, file);

  // Each number as its box will show it, against the limits the box applies when it is typed with
  // the fluids, the concentration and the dew temperature of the file (not those the window shows).
  const LimitBasis basis = JobLimitBasis(job);
  auto inBox = [&](const forms::TextBox& box, const NumberLimits& l, const std::string& text, vb::Long line) {
    if (!IsWithinBoxLimits(text, l)) throw ValueOutsideBox(file, line, forms::NamingCaption(box), l, text);
  };
  auto number = [&](const forms::TextBox& box, const NumberLimits& l, vb::Single value, vb::Long line) {
    inBox(box, l, BoxValueTextOf(value, ProgramGlobals.ActiveUnitSystem, vb::CInt(vb::CDbl(box.Tag)), l).Judged, line);
  };
  for (vb::Integer i = 0; i <= 5; ++i) {
    const vb::Long line = job.Line.Brine + i;
    if (const auto& v = job.Brine[static_cast<size_t>(i)]) {
      const NumberLimits l = BrineLimits(i, basis);
      // The concentration of a fluid that takes none is emptied when the fluid is chosen.
      if (i != 1) number(txtBrine(i), l, *v, line);
      else if (basis.Fluids.Secondary && basis.Fluids.Secondary->ConcentrationFlag > 0)
        inBox(txtBrine(i), l, FormatForDisplay(*v, ""), line);
    }
    if (const auto& v = job.Ref[static_cast<size_t>(i)]) number(txtRef(i), RefLimits(i, basis), *v, job.Line.Ref + i);
  }
  // A nozzle line above 0 fills its box: the bores as numbers, the connections as a whole number.
  const std::array<std::pair<forms::TextBox*, vb::Single>, 3> nozzles = {
      {{&txtDin, job.NozzleIn}, {&txtDout, job.NozzleOut}, {&txtNConn, job.Connections}}};
  for (size_t i = 0; i < nozzles.size(); ++i) {
    const auto& [box, value] = nozzles[i];
    if (value <= 0) continue;
    const NumberLimits l = NozzleLimits(*box);
    const vb::Long line = job.Line.Nozzles + static_cast<vb::Long>(i);
    std::string text;
    try {
      text = i < 2 ? vb::CStr(vb::CSng(value)) : vb::CStr(vb::CInt(value));
    } catch (const vb::Error&) {
      throw ValueOutsideBox(file, line, forms::NamingCaption(*box), l, vb::CStr(value));
    }
    inBox(*box, l, text, line);
  }
}

bool FDesup::ImportFromFile(std::string& path) {
  std::string source = path;
  if (source.empty()) {
    std::string endFolder;  // an import leaves the folder of the next dialog as it was
    source = ChooseJobFile(false, LastFolder, endFolder, std::filesystem::path(DefaultsFile()).filename().string());
    if (source.empty()) return true;
  }
  const std::string file = std::filesystem::path(source).filename().string();
  // While the file is applied, choosing the user-defined fluid takes it from the file, not from its
  // dialog.
  Importing = true;
  try {
    // The whole file is read and checked before the form changes: a file that is refused leaves
    // every box, list and selection as it was.
    DesupJobValues job;
    JobFileLists lists;
    lists.Configuration = cboConfiguration.ListCount();
    lists.Flow = cboFlow.ListCount();
    lists.Corrections = cboCorr.ListCount();
    std::string refused;
    const JobFileRefusal refusal = ReadDesupJobFile(source, lists, job, &refused);
    if (refusal != JobFileRefusal::None) {
      ShowProgramMessage(msgkind::Notice, JobFileRefusalText(refusal, file, refused), "Warning!");
      Importing = false;
      return false;
    }
    CheckJobFileValues(job, file);

    // The selections in the order that makes each list the one the file's names were checked in.
    cboBrine.SetListIndex(FindFluidByCode(ProgramGlobals.DesupBrines, job.FirstBrineCode));
    cboConfiguration.SetListIndex(job.Configuration);
    cboFlow.SetListIndex(job.Flow);
    // Each selection refills the next list through its Click handler before the next is looked up.
    for (const auto& [combo, wanted] : {std::pair{&cboTubeMat, &job.TubeMaterial}, std::pair{&cboSeries, &job.Series},
                                        std::pair{&cboModel, &job.Model}})
      combo->SetListIndex(FindExactItem(*combo, *wanted));

    const LimitBasis basis = JobLimitBasis(job);
    auto showBoxes = [&](forms::ControlArray<forms::TextBox>& boxes, const std::array<std::optional<vb::Single>, 6>& values,
                         auto fieldOf, auto limitsOf) {
      for (vb::Integer i = 0; i <= 5; ++i) {
        forms::TextBox& box = boxes(i);
        box.SetText("");
        const std::optional<vb::Single>& number = values[static_cast<size_t>(i)];
        if (!number) continue;
        if (vb::Single* field = fieldOf(i)) *field = *number;
        box.SetText(
            BoxValueTextOf(*number, ProgramGlobals.ActiveUnitSystem, vb::CInt(vb::CDbl(box.Tag)), limitsOf(i)).Shown);
      }
    };
    showBoxes(txtBrine, job.Brine, [this](vb::Integer i) { return BrineField(i); },
              [&](vb::Integer i) { return BrineLimits(i, basis); });
    cboBrine.SetListIndex(FindFluidByCode(ProgramGlobals.DesupBrines, job.BrineCode));
    if (const auto& other = job.OtherFluid) {
      ApplyJobFileFluid(*other, OtherFluid);
      UpdateCaption();
    }
    cboRef.SetListIndex(FindFluidByCode(ProgramGlobals.DesupRefrigerants, job.RefCode));
    showBoxes(txtRef, job.Ref, [this](vb::Integer i) { return RefField(i); },
              [&](vb::Integer i) { return RefLimits(i, basis); });
    DewTyped = false;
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
