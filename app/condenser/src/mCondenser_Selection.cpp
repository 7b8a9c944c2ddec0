// The condenser selection run: the per-model loop over the candidate records, the catalogue rules,
// the result records, the filter, the order and the length of the list.
#include "mCondenser_Selection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "mCondenser.h"
#include "mCondenser_CheckValues.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {

namespace in = pelna::CondRatingIn;
namespace chk = pelna::CondRatingCheck;
namespace out = pelna::CondRatingOut;

// The list is ordered and filtered on the coefficient margin.
constexpr vb::Integer kMarginSlot = out::Margin2;
// Outside R&D mode the list keeps the rows 0 to 5.
constexpr vb::Integer kLastListedRow = 5;

// ---- Catalogue rules ----------------------------------------------------------------------------

// What the catalogue says of a series, by the series name as the model records spell it. A series
// not listed takes the row "*".
struct SeriesRule {
  std::string_view Series;
  // Refrigerants the series is not approved with (checked at each new tube of the run).
  std::array<std::string_view, 5> NotApprovedWith;
  // Shells above this outside diameter (m) have no high-pressure version; 0 = every shell has one.
  // Such a shell in a high-pressure duty is rated at the standard version's maximum pressure.
  vb::Single LargestHighPressureShell;
  std::string_view LargerShells;  // their diameters in mm, for the message
};
constexpr vb::Single kStandardMaximumPressure = kStandardMaximumPressure_C;  // Pa
// The row "*" must stay last, because RuleOf falls back on the last element. A row with a shell
// limit is judged on the shell alone: RefusedByCatalogue returns before it reads that row's
// refrigerants.
constexpr SeriesRule kSeriesRules[] = {
    {"TQ", {}, 0, ""},
    {"TW", {}, 0, ""},
    {"MJX", {}, 0.458f, "508, 559 and 610"},
    {"MJZ", {}, 0.458f, "508, 559 and 610"},
    {"MQV", {"R32"}, 0, ""},
    {"MQVB", {"R32"}, 0, ""},
    {"*", {"R410A", "R452B", "R454B", "DR5", "R32"}, 0, ""},
};

// The comparison is exact, including case, and always yields a rule: a name that differs in one
// letter gets the row "*" with its five refused refrigerants.
const SeriesRule& RuleOf(const std::string& series) {
  for (const SeriesRule& r : kSeriesRules)
    if (r.Series == series) return r;
  return kSeriesRules[std::size(kSeriesRules) - 1];
}

// Unused places of the array are empty views. Skipping them keeps an empty refrigerant name from
// counting as not approved.
bool NotApproved(const SeriesRule& rule, const std::string& refrigerant) {
  return std::any_of(rule.NotApprovedWith.begin(), rule.NotApprovedWith.end(),
                     [&](std::string_view r) { return !r.empty() && r == refrigerant; });
}

// Series optimised for one refrigerant (series names in capitals; the refrigerant as the lists name it).
struct SeriesRefrigerant {
  std::string_view Series;
  std::string_view Refrigerant;
};
// Series names here must be in capitals, since the lookup compares them with the upper-case form
// of the name it is given.
constexpr SeriesRefrigerant kBuiltForOneRefrigerant[] = {{"PLOR-E", "R134a"}};

// Secondary fluids whose nozzle-velocity limits the catalogue derates (names in capitals, and their
// fluid codes): sea water erodes the nozzles at the velocities fresh water takes.
struct NozzleDerating {
  std::string_view Brine;
  vb::Single FluidCode;
  vb::Single Factor;
};
constexpr NozzleDerating kNozzleDerating[] = {{"SEA WATER", kSeaWaterCode, 0.8f}};

// ---- The run ------------------------------------------------------------------------------------

// The rated models of a run: those the rating blocked or failed, and those rated whose coefficient
// margin lies outside the margin window.
struct RunCounts {
  int Rated = 0, Blocked = 0, OutsideWindow = 0;
};
// Has to run before the list is filtered, since it counts the rows still present. A blocked model
// is not also counted as outside the window: with a window of 0 to 10, a blocked model at 12 adds
// to Blocked only.
RunCounts CountRatedModels(const ModelResults& results, vb::Single minMargin, vb::Single maxMargin) {
  RunCounts c;
  // The list has a row 0 even when nothing was rated; its empty CFG tells that no result was saved
  // there.
  if (results(0).CFG.empty()) return c;
  for (const ModelResult& r : results.Elements()) {
    ++c.Rated;
    const vb::Single m = r.Out(kMarginSlot);
    if (r.ErrLevel >= 1) ++c.Blocked;
    else if (!(minMargin <= m && m <= maxMargin)) ++c.OutsideWindow;
  }
  return c;
}

// The run's state between models.
class Run {
 public:
  // Duty, choice, engine and events are held by reference and must outlive the object. The check
  // values and the version are copied into the result because the run changes them.
  Run(const CondenserDuty& duty, const CondenserChoice& choice, com::ObjectPtr& engine, const SelectionEvents& events)
      : duty_(duty), choice_(choice), engine_(engine), events_(events) {
    r_.Check = choice.Check;
    r_.SeriesVersion = choice.SeriesVersion;
  }

  // Good for one call, as the result is moved out. A vb::Error skips the listing, so Listed stays
  // false, while the models rated before it remain in Results.
  SelectionResult Execute() {
    try {
      RateModels();
    } catch (const vb::Error& e) {
      r_.Failed = true;
      Say(msgkind::Notice, vb::ErrorText(e));
    }
    return std::move(r_);
  }

 private:
  const CondenserDuty& duty_;
  const CondenserChoice& choice_;
  com::ObjectPtr& engine_;
  const SelectionEvents& events_;
  SelectionResult r_;

  // Stores the message first and then hands the stored one to the sink, so Messages is complete
  // with or without a sink.
  void Say(vb::Integer kind, const std::string& text) {
    r_.Messages.push_back({kind, text});
    if (events_.Message) events_.Message(r_.Messages.back());
  }

  void RateModels();
  // The catalogue's refusal of the model about to be rated: a message, and true when the run ends.
  bool RefusedByCatalogue(const db::Recordset& rs, const std::string& series, bool tubeChanged, bool shellChanged);
  void ListResults();
};

// Works directly on the Check, In and Out arrays of the result, which is how the state of the last
// model reaches the caller. Leaving the loop by break still goes through ListResults; the return
// statements do not, so they leave Listed false.
void Run::RateModels() {
  const bool rd = choice_.RDVersion;
  com::Array<vb::Single>& check = r_.Check;
  com::Array<vb::Single>& ratingIn = r_.In;
  // Every slot starts as not available, so that one no later step fills does not pass for a real
  // zero.
  for (int i = 0; i <= kCondRatingInUpper; ++i) ratingIn(i) = vb::NotAvailable;
  // With recomputation this stays -1 for the whole run. Otherwise it goes 0 for the first rated
  // model, 1 for the following ones and back to 0 after the loop.
  ratingIn(in::ReusePhysProp) = duty_.RecomputeProperties ? -1.0f : 0.0f;
  GetPassFactors_C(choice_.Series, choice_.PassCode, duty_.Subcooling, duty_.BrineInletTemp,
                   ratingIn(in::SeriesFactor1), ratingIn(in::SeriesFactor2));
  std::string prevSeries, prevDext;
  // No real series name is empty, so the first record counts as a new tube and gets its velocity
  // range and approval check.
  vb::Integer prevTube = -1;
  vb::Integer index = -1;
  // The run reads the same tables for every model: one read lock for the whole run, and the
  // correction factors read once per series.
  const db::ReadTransaction reading(ProgramGlobals.DbConnection);
  CorrectiveFactorRows factors;
  db::Recordset rs;
  GetModelData_C(choice_.Series, choice_.Model, choice_.PassCode, choice_.TubeMaterial, rs);
  if (!rs.IsOpen()) return;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    // Fresh for each record, so an error or code of one model cannot carry over to the next.
    vb::Long lngErr = 0;
    std::string sErrMsg;
    const std::string model = rs.Field("Model").ToString();
    if (events_.Progress) events_.Progress(model);
    if (!duty_.CounterCurrent && rs.Field("NPASSES").ToDouble() > 1) continue;
    AssignInputData_C(duty_, rs, ratingIn, r_.DesigOption, r_.OwnNozzles, lngErr, sErrMsg);
    // AssignInputData_C has already reported the error. The model is passed over without a result
    // row, and the run goes on.
    if (lngErr != 0) continue;
    const std::string recSeries = rs.Field("Series").ToString();
    if (choice_.Correction >= 1) {
      vb::Single corrDP = rs.Field("CorrDP").ToSingle(), commCorrDP = rs.Field("CommCorrDP").ToSingle();
      // A missing factor ends the whole run, not just this model, and nothing is listed.
      if (!AssignCorrectiveFactors_C(recSeries, model, rs.Field("TubeMaterial").ToString(), corrDP, commCorrDP,
                                     choice_.PassCode, vb::CLng(ratingIn(in::RefCode)), ratingIn(in::CorrFactorQ),
                                     ratingIn(in::CorrFactorDP), choice_.Correction, choice_.CorrRefCode, &factors))
        return;
    }
    const vb::Integer idTube = vb::CInt(rs.Field("ID_TUBE").ToDouble());
    const std::string dext = rs.Field("DEXT").ToString();
    // The previous values are those of the last model that was rated, not of the last record read,
    // so a change seen on a skipped record is still noticed on the next one.
    const bool tubeChanged = recSeries != prevSeries || idTube != prevTube;
    if (tubeChanged) AssignVelocityRange_C(check, idTube, rs.Field("CFG").ToString(), choice_.TubeMaterial);
    // The catalogue check stands left of !rd on purpose: in R&D mode it must still give its
    // message and lower the pressure limit, and only the break is left out. After a break the
    // models rated so far are still listed.
    if (RefusedByCatalogue(rs, recSeries, tubeChanged, dext != prevDext || idTube != prevTube) && !rd) break;
    ConvertFlowPerHour_C(check(chk::WMAX), rs.Field("WMAX").ToSingle());
    com::Call(engine_, "MakeRatingNEW", ratingIn, check, r_.Out, lngErr, sErrMsg);
    r_.Rated = true;
    // Has to precede SaveResultNEW_C, which copies Out into the record.
    if (duty_.BrineFluidCode == kSeaWaterCode) r_.Out(out::BrineCode) = kSeaWaterCode;
    RemoveDuplicateCodes(sErrMsg);  // each entry once, no closing "/"
    // Counted up only after a rating, so skipped records leave no gaps and the first result lands
    // in row 0.
    ++index;
    SaveResultNEW_C(choice_.PassCode, r_.SeriesVersion, rs, index, r_.Out, r_.DesigOption, r_.OwnNozzles, lngErr,
                    sErrMsg, r_.Results);
    // From Pa absolute to bar gauge, divided by the design reduction: 3,100,000 Pa gives 31 - 1 =
    // 30, and with a reduction of 1 the category is found for 30 bar.
    const vb::Single ps = (check(chk::Pmax) / 100000 - 1) / check(chk::PdesignReduction);
    r_.Results(index).PEDCategory =
        GetPEDcategory(rs.Field("VolumeR"), com::Variant(ratingIn(in::RefCode)), com::Variant(ps), 1.0f);
    // The fatal result is already saved at this point, so it takes part in the counts and the
    // listing that follow.
    if (IsFatalResult(r_.Results(index))) {
      Say(msgkind::Critical, StoppedRatingText(r_.Results(index)));
      break;
    }
    if (ratingIn(in::ReusePhysProp) == 0) ratingIn(in::ReusePhysProp) = 1;
    prevTube = idTube;
    prevSeries = recSeries;
    prevDext = dext;
  }
  // Only the positive value is reset; the -1 of a run with recomputation is kept.
  if (ratingIn(in::ReusePhysProp) > 0) ratingIn(in::ReusePhysProp) = 0;
  ListResults();
  rs.Close();
}

// Refuses on one of two grounds, depending on the rule: the shell size in a high-pressure duty, or
// the refrigerant. The caller decides whether a refusal ends the run.
bool Run::RefusedByCatalogue(const db::Recordset& rs, const std::string& series, bool tubeChanged, bool shellChanged) {
  const bool rd = choice_.RDVersion;
  const SeriesRule& rule = RuleOf(series);
  if (rule.LargestHighPressureShell > 0) {
    // The limit itself is still allowed: a shell of 0.458 m passes, one of 0.508 m does not. The
    // size is looked at only when the shell or tube changes.
    if (shellChanged && rs.Field("DEXT").ToDouble() > rule.LargestHighPressureShell &&
        r_.SeriesVersion == kVersionHighPressure) {
      r_.Check(chk::Pmax) = kStandardMaximumPressure;
      // With the version cleared the condition above cannot hold again, so this message comes at
      // most once in a run, and later results are saved without the high-pressure version.
      r_.SeriesVersion.clear();
      Say(rd ? msgkind::Notice : msgkind::Critical, series + " series: shell diameters " +
                                                        std::string(rule.LargerShells) +
                                                        " mm are not availble in the high pressure version!");
      return true;
    }
    return false;
  }
  // In R&D mode the run goes on, so the notice appears again at each new tube.
  if (tubeChanged && NotApproved(rule, duty_.Refrigerant)) {
    Say(msgkind::Notice, "This series is not approved with " + duty_.Refrigerant + "!");
    r_.SeriesVersion.clear();
    return true;
  }
  return false;
}

// Outside R&D mode the list is filtered by the window, sorted, then cut to its final length.
// Cutting before the sort would keep the first six in catalogue order and not the six closest to
// the duty.
void Run::ListResults() {
  const bool rd = choice_.RDVersion;
  ModelResults& results = r_.Results;
  const RunCounts counts = CountRatedModels(results, choice_.MarginMin, choice_.MarginMax);
  if (!rd) FilterResults(results, choice_.MarginMin, choice_.MarginMax, kMarginSlot, -999);
  bool found = false;
  for (vb::Integer i = 0; i <= results.UBound(); ++i)
    if (results(i).MarginOK) found = true;
  // A single saved row without a usable margin is still listed; the message is for an empty list,
  // or for several rows of which none has a margin.
  if ((results(0).CFG.empty() || results.UBound() > 0) && !found) {
    // What became of the rated models tells the user which input to change.
    std::string text = "No model has been calculated: check your input data";
    // With no model rated the figures would all be 0, so the first sentence stands alone.
    if (counts.Rated > 0)
      text += vb::kCrLf + std::to_string(counts.Rated) + " models rated: " + std::to_string(counts.Blocked) +
              " blocked by the checks of the rating, " + std::to_string(counts.OutsideWindow) +
              " with a coefficient margin outside " + FormatForDisplay(choice_.MarginMin, "0") + " % to +" +
              FormatForDisplay(choice_.MarginMax, "0") + " %.";
    Say(msgkind::Notice, text);
    return;
  }
  SortResult(kMarginSlot, results);
  if (!rd) FilterResults(results, choice_.MarginMin, choice_.MarginMax, kMarginSlot, kLastListedRow);
  r_.Listed = true;
}

}  // namespace

// The temporary Run lives until the end of this statement, which covers its references. A
// vb::Error comes back as Failed with a message and is not thrown to the caller.
SelectionResult RunSelection_C(const CondenserDuty& duty, const CondenserChoice& choice, com::ObjectPtr& engine,
                               const SelectionEvents& events) {
  return Run(duty, choice, engine, events).Execute();
}

// Writes err itself only in the catch, so the caller passes it in as 0, as RateModels does for
// each record. The slots filled before an error keep their new values.
void AssignInputData_C(const CondenserDuty& duty, db::Recordset& model, com::Array<vb::Single>& ratingIn,
                       std::string& desigOption, vb::Integer& ownNozzles, vb::Long& err, std::string& errText) {
  const vb::Single NA = vb::NotAvailable;
  const auto number = [](const std::string& text) { return vb::CSng(vb::CDbl(text)); };
  const auto flag = [](bool on) { return on ? vb::Single(1) : vb::Single(0); };
  try {
    ratingIn(in::BrineCode) = GetCondenserBrineCode(duty.BrineIndex);
    ratingIn(in::BrineConc) = duty.BrineConcText.empty() ? NA : number(duty.BrineConcText);
    // Clears the user-fluid slots first, so that a fluid from the list never runs with properties
    // left from an earlier user-defined one. The loop relies on these slots being consecutive.
    for (int i = in::UserFluidCp; i <= in::UserFluidFreezing; ++i) ratingIn(i) = NA;
    if (duty.OtherFluid.InUse) {
      ratingIn(in::UserFluidCp) = duty.OtherFluid.SpecificHeat;
      ratingIn(in::UserFluidConductivity) = duty.OtherFluid.Conductivity;
      ratingIn(in::UserFluidDensity) = duty.OtherFluid.Density;
      ratingIn(in::UserFluidViscosity) = duty.OtherFluid.Viscosity;
      ratingIn(in::UserFluidFreezing) = duty.OtherFluid.FreezingPoint;
    }
    ratingIn(in::RefCode) = duty.RefCode;
    ratingIn(in::Q) = duty.Capacity;
    ratingIn(in::wTi) = duty.BrineInletTemp;
    ratingIn(in::wTu) = duty.BrineOutletTemp;
    ratingIn(in::wMV) = duty.BrineFlow;
    ratingIn(in::FoulingInt) = duty.BrineFouling;
    ratingIn(in::rTdew) = duty.DewTemp;
    // The engine takes the superheat as a difference: vapour at 80 degC with a dew point of 45
    // degC gives 35 K.
    ratingIn(in::rDTsuph) = duty.VapourInletTemp - duty.DewTemp;
    ratingIn(in::rDTsubc) = duty.Subcooling;
    ratingIn(in::FoulingExt) = duty.RefFouling;
    ratingIn(in::FindTdew) = flag(duty.FindTdew);
    ratingIn(in::FlowArrangement) = flag(duty.CounterCurrent);
    constexpr std::pair<int, const char*> kMethodFlags[] = {{in::FlagDPI, "FlagDPI"},
                                                            {in::FlagDPE, "FlagDPE"},
                                                            {in::FlagALFAI, "FlagALFAI"},
                                                            {in::FlagALFAE, "FlagALFAE"},
                                                            {in::FlagBell, "FlagBell"}};
    for (const auto& [slot, field] : kMethodFlags) ratingIn(slot) = model.Field(field).ToSingle();
    ratingIn(in::SuphTreated) = flag(duty.SuphTreated);
    ratingIn(in::SubcTreated) = flag(duty.SubcTreated);
    desigOption.clear();
    // A negative ID_STD marks the model record as a special.
    if (model.Field("ID_STD").ToDouble() < 0) desigOption = "S";
    AssignGeometricInputData_C(model, ratingIn, err, errText);
    // Without the nozzle boxes the designation found from ID_STD stands, and ownNozzles keeps the
    // caller's value.
    if (!duty.NozzlesOffered) return;
    if (duty.OwnNozzles) {
      // Several connections count as one of the same total bore area: diameter x sqrt(number), m.
      const auto bore = [&](const std::string& mm, const std::string& count) {
        // Two connections of 50 mm give 50 x 1.414 / 1000 = 0.0707 m. The count goes through CInt,
        // so it is taken as a whole number.
        return vb::CSng(number(mm) * std::sqrt(static_cast<double>(vb::CInt(vb::CDbl(count)))) / 1000.0);
      };
      // An empty box leaves its slot as it was, so one side can be the user's own while the other
      // is not; ownNozzles is set in either case.
      if (!duty.NozzleInText.empty()) ratingIn(in::refin) = bore(duty.NozzleInText, duty.NozzleInCountText);
      if (!duty.NozzleOutText.empty()) ratingIn(in::refout) = bore(duty.NozzleOutText, duty.NozzleOutCountText);
      ownNozzles = 1;
      desigOption = "S";
    } else {
      ownNozzles = 0;
      desigOption.clear();
    }
  } catch (const vb::Error& e) {
    err = e.Number();
    errText = e.Description();
    ShowProgramMessage(msgkind::Notice, "Error " + vb::CStr(err) + vb::kCrLf + errText, "Warning!", "", "", "",
                       "AssignInputData");
  }
}

// A limit of 0 means no restriction, hence the first test: without it every shell of such a series
// would be reported. For "MJX" 0.508 gives true, for "TQ" any size gives false.
bool ShellWithoutHighPressureVersion_C(const std::string& series, vb::Single dext) {
  const SeriesRule& rule = RuleOf(series);
  return rule.LargestHighPressureShell > 0 && dext > rule.LargestHighPressureShell;
}

// Returns the refrigerant in the catalogue's spelling, ready for a message.
std::string SeriesRefrigerant_C(const std::string& series) {
  for (const SeriesRefrigerant& s : kBuiltForOneRefrigerant)
    if (vb::UCase(series) == s.Series) return std::string(s.Refrigerant);
  return "";
}

// For "plor-e" with "r134a" nothing is said; with any other refrigerant, an empty name included,
// the notice names R134a.
std::string CatalogueRefrigerantNotice(const std::string& series, const std::string& refrigerant) {
  const std::string only = SeriesRefrigerant_C(series);
  if (only.empty() || vb::UCase(refrigerant) == vb::UCase(only)) return "";
  return "The selected series is optimized for " + only + ": use another series with " + refrigerant + " !";
}

// Multiplies the limits in place, so it belongs once to each freshly prepared set of check values:
// a limit of 5 becomes 4, and a second call would make it 3.2. The overload by fluid code has the
// same effect, so use one or the other.
void DerateBrineNozzleVelocities(com::Array<vb::Single>& check, const std::string& brineName) {
  for (const NozzleDerating& d : kNozzleDerating)
    if (vb::UCase(brineName) == d.Brine) {
      check(chk::VnozMax1) *= d.Factor;
      check(chk::VnozMax2) *= d.Factor;
    }
}

void DerateBrineNozzleVelocities(com::Array<vb::Single>& check, vb::Single brineFluidCode) {
  // The exact comparison of Single values works because the code is a whole number that a Single
  // holds without rounding.
  for (const NozzleDerating& d : kNozzleDerating)
    if (brineFluidCode == d.FluidCode) {
      check(chk::VnozMax1) *= d.Factor;
      check(chk::VnozMax2) *= d.Factor;
    }
}

}  // namespace trelm
