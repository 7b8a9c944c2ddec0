// The condenser job file (*.cal, tag "CondOut"): everything the user has entered, one value a line,
// in the line kinds of the shared job-file module; and the form's defaults file.
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "FCond.h"
#include "FCond_JobFile.h"
#include "mCondenser_Forms.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Results.h"
#include "mJobFile.h"
#include "mMsgFileWrite.h"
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
  job.Line.FirstBrine = in.Line();
  job.Configuration = in.Choice(lists.Configuration, "a configuration");
  job.Flow = in.Choice(lists.Flow, "a flow arrangement");
  job.TubeMaterial = in.Text();
  job.Line.TubeMaterial = in.Line();
  job.Series = in.Text();
  job.Line.Series = in.Line();
  job.Model = in.Text();
  job.Line.Model = in.Line();
  for (auto& o : job.Options) o = in.Integer();
  job.Line.Brine = in.Line() + 1;
  boxes(job.Brine);
  job.Line.BrineCode = in.Line() + 1;
  in.FluidCodes(job.BrineLine, job.BrineCode, job.OtherFluid, job.RefLine, job.RefCode);
  job.Line.RefCode = in.Line();
  job.Line.Ref = in.Line() + 1;
  boxes(job.Ref);
  job.Superheating = in.CheckBoxValue();
  job.Subcooling = in.CheckBoxValue();
  job.FindTdew = in.CheckBoxValue();
  job.Corrections = in.Choice(lists.Corrections, "a correction");
  job.RecalculateProperties = in.CheckBoxValue();
  job.Line.Nozzles = in.Line() + 1;
  job.NozzleIn = in.Single();
  job.NozzleOut = in.Single();
  job.NozzlesIn = in.Single();
  job.NozzlesOut = in.Single();
  return job;
}
}  // namespace

JobFileRefusal ReadCondJobFile(const std::string& path, const JobFileLists& lists, CondJobFileValues& job,
                               std::string* refusedLine) {
  return ReadJobFileValues(
      path, kTag, job, [&](JobFileReader& in) { return ReadCondJobBody(in, lists); }, refusedLine);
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
    ShowProgramMessage(msgkind::Critical, FileWriteErrorText(e, target), "Warning!");
    return false;
  }
}

BoxValueText FCond::JobFileBoxText(const forms::TextBox& box, vb::Single number, const BoxLimits& limits) const {
  return BoxValueTextOf(number, ProgramGlobals.ActiveUnitSystem, vb::CInt(vb::CDbl(box.Tag)), limits);
}

FCond::LimitBasis FCond::JobLimitBasis(const CondJobFileValues& job) const {
  LimitBasis b;
  const auto& conc = job.Brine[1];
  b.Fluids = JobFluids(FluidLists(), job.RefCode, job.BrineCode, job.OtherFluid && job.OtherFluid->InUse != 0,
                       conc ? std::optional<double>(*conc) : std::nullopt);
  return b;
}

void FCond::CheckJobFileValues(const CondJobFileValues& job, const std::string& file) {
  // The fluids and the names, before any number.
  CheckCondJobFileNames(job, ProgramGlobals.CondBrines, ProgramGlobals.CondRefrigerants, file);

  // Each number as its box will show it, against the limits the box applies when it is typed with
  // the fluids, the concentration and the dew temperature of the file (not those the window shows).
  const LimitBasis basis = JobLimitBasis(job);
  auto inBox = [&](const forms::TextBox& box, const NumberLimits& l, const std::string& text, vb::Long line) {
    if (!IsWithinBoxLimits(text, l)) throw ValueOutsideBox(file, line, forms::NamingCaption(box), l, text);
  };
  auto shownIn = [&](const forms::TextBox& box, const NumberLimits& l, vb::Single number, vb::Long) {
    return JobFileBoxText(box, number, l).Judged;
  };
  for (vb::Integer i = 0; i <= 5; ++i) {
    const auto& number = job.Brine[static_cast<size_t>(i)];
    const vb::Long line = job.Line.Brine + i;
    if (number) {
      const NumberLimits l = BrineLimits(i, basis);
      // The concentration of a fluid that takes none is emptied when the fluid is chosen.
      if (i != 1) inBox(txtBrine(i), l, shownIn(txtBrine(i), l, *number, line), line);
      else if (basis.Fluids.Secondary && basis.Fluids.Secondary->ConcentrationFlag > 0)
        inBox(txtBrine(i), l, FormatForDisplay(*number, ""), line);
    }
    const auto& ref = job.Ref[static_cast<size_t>(i)];
    const vb::Long refLine = job.Line.Ref + i;
    if (ref) {
      const NumberLimits l = RefLimits(i, basis);
      inBox(txtRef(i), l, shownIn(txtRef(i), l, *ref, refLine), refLine);
    }
  }
  // A nozzle line above 0 fills its box: the bores as numbers, the connections as whole numbers.
  const std::array<std::pair<forms::TextBox*, vb::Single>, 4> nozzles = {
      {{&txtDin, job.NozzleIn}, {&txtDout, job.NozzleOut}, {&txtNConnIn, job.NozzlesIn}, {&txtNConnOut, job.NozzlesOut}}};
  for (size_t i = 0; i < nozzles.size(); ++i) {
    const auto& [box, value] = nozzles[i];
    if (value <= 0) continue;
    const NumberLimits l = NozzleLimits(*box);
    const vb::Long line = job.Line.Nozzles + static_cast<vb::Long>(i);
    std::string text;
    try {
      text = i < 2 ? vb::CStr(value) : vb::CStr(vb::CInt(value));
    } catch (const vb::Error&) {
      throw ValueOutsideBox(file, line, forms::NamingCaption(*box), l, vb::CStr(value));
    }
    inBox(*box, l, text, line);
  }
}

bool FCond::ImportFromFile(std::string& path) {
  std::string source = path;
  if (source.empty()) {
    std::string endFolder;  // an import leaves the folder of the next dialog as it was
    source = ChooseJobFile(false, LastJobFolder, endFolder, std::filesystem::path(DefaultsFilePath()).filename().string());
    if (source.empty()) return true;
    ImportingJobFile = true;
  }
  const std::string file = std::filesystem::path(source).filename().string();
  try {
    // The whole file is read and checked before the form changes: a file that is refused leaves
    // every box, list, option and check box as it was.
    CondJobFileValues job;
    JobFileLists lists;
    lists.Configuration = cboConfiguration.ListCount();
    lists.Flow = cboFlow.ListCount();
    lists.Corrections = cboCorr.ListCount();
    std::string refused;
    const JobFileRefusal refusal = ReadCondJobFile(source, lists, job, &refused);
    if (refusal != JobFileRefusal::None) {
      ShowProgramMessage(msgkind::Notice, JobFileRefusalText(refusal, file, refused), "Warning!");
      ImportingJobFile = false;
      return false;
    }
    CheckJobFileValues(job, file);
    struct Applying {
      bool& flag;
      explicit Applying(bool& f) : flag(f) { flag = true; }
      ~Applying() { flag = false; }
    } applying(ApplyingJobFile);

    // The selections in the order that makes each list the one the file's names were checked in:
    // the fluid and the configuration fill the tube materials, the tube material the series, the
    // series the models.
    cboBrine.SetListIndex(FindFluidByCode(ProgramGlobals.CondBrines, job.FirstBrineCode));
    cboConfiguration.SetListIndex(job.Configuration);
    cboFlow.SetListIndex(job.Flow);
    for (const auto& [combo, wanted] : {std::pair{&cboTubeMat, &job.TubeMaterial}, std::pair{&cboSeries, &job.Series},
                                        std::pair{&cboModel, &job.Model}})
      combo->SetListIndex(FindExactItem(*combo, *wanted));
    for (vb::Integer i = 0; i <= 5; ++i) optBrine(i).SetValue(job.Options[static_cast<size_t>(i)] != 0);

    const LimitBasis basis = JobLimitBasis(job);
    auto showBoxes = [&](forms::ControlArray<forms::TextBox>& boxes, const std::array<std::optional<vb::Single>, 6>& values,
                         auto variableOf, auto limitsOf) {
      for (vb::Integer i = 0; i <= 5; ++i) {
        forms::TextBox& box = boxes(i);
        box.SetText("");
        const std::optional<vb::Single>& number = values[static_cast<size_t>(i)];
        if (!number) continue;
        if (vb::Single* variable = variableOf(i)) *variable = *number;
        box.SetText(JobFileBoxText(box, *number, limitsOf(i)).Shown);
      }
    };
    showBoxes(txtBrine, job.Brine, [this](vb::Integer i) { return BrineVariable(i); },
              [&](vb::Integer i) { return BrineLimits(i, basis); });

    cboBrine.SetListIndex(FindFluidByCode(ProgramGlobals.CondBrines, job.BrineCode));
    if (const auto& other = job.OtherFluid) ApplyJobFileFluid(*other, OtherFluid);
    cboRef.SetListIndex(FindFluidByCode(ProgramGlobals.CondRefrigerants, job.RefCode));
    showBoxes(txtRef, job.Ref, [this](vb::Integer i) { return RefVariable(i); },
              [&](vb::Integer i) { return RefLimits(i, basis); });
    // The bubble and mean condensing temperatures are the form's own, from the dew temperature: a
    // file without them (written by hand, or by a program that leaves computed values out) gets them
    // computed, as typing the dew temperature would, so that no box the user cannot type into stays
    // empty for CALCULATE to refuse.
    if (!job.Ref[4] || !job.Ref[5]) UpdateTmean();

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
