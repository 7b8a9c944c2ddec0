/*
 * Finds the temperatures and pressures between which the property component answers for a fluid,
 * and tightens the limits of input boxes to them. A look-up builds a key from the question and the
 * state of the data file, and returns the kept answer when there is one. Otherwise a short-lived
 * thread with its own component tries start temperatures and halves brackets until the ends of the
 * data are found. The two maps of kept answers share one mutex. The Tighten functions take these
 * results, convert them to display units and leave a box alone where no value is known.
 */
#include "mPropertyDataRange.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

#include <sys/stat.h>

#include "com/object.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mVortax.h"
#include "mGenericUtility.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {

namespace fs = std::filesystem;
using Code = st::PhysPropCode;
constexpr double NA = vb::NotAvailableDbl;
constexpr vb::Integer kRefrigerantSide = 1, kSecondarySide = 2;
constexpr double kLiquid = 0, kVapour = 1;
// The coldest and hottest temperatures a search starts from: beyond every table of the data.
constexpr double kColdest = -273, kHottest = 1000;
// A search ends when its bracket is narrower than this (K): far below the 0.01 K the limits are
// quoted with.
constexpr double kResolution = 1e-7;

// The component on the probing thread: its two classes, created from the program folder.
class Component {
 public:
  // The data folder is set here, before a fluid can be selected, so Select and Get work on the
  // same folder for the component's whole life.
  Component() {
    st::VortaxObjects o = st::CreateVortaxObjects(fs::path(ProgramGlobals.AppPath));
    calculator_ = std::move(o.calculator);
    setting_ = std::move(o.setting);
    std::string folder = GetFluidDataFolder();
    com::Call(setting_, "SetPhysPropWorkingFolder", folder);
  }
  // Must come before Get for the same side: Get passes a side but no fluid, so the answer depends
  // on the last selection made here.
  void Select(vb::Integer side, vb::Long code, vb::Single concentration) {
    com::Call(setting_, "SetPhysPropFluid", side, code, concentration);
  }
  // The arguments are narrowed to Single before the call, so two temperatures that round to the
  // same Single are one question. Arguments a property does not need are passed as NA. Errors are
  // left to the caller.
  double Get(Code code, double t, double p, double state, vb::Integer side) {
    vb::Long c = static_cast<vb::Long>(code);
    vb::Single st = static_cast<vb::Single>(t), sp = static_cast<vb::Single>(p), ss = static_cast<vb::Single>(state);
    std::string detail;
    return com::Call(calculator_, "GetPhysProp", c, st, sp, ss, side, detail).ToDouble();
  }
  // True when the component answers (a finite value).
  bool Answers(Code code, double t, double p, double state, vb::Integer side) {
    // An error and a non-finite value both count as refused, which lets the searches run without
    // exceptions. The reason for the refusal is lost here, so calls whose failure must reach the
    // user go through Get instead.
    try {
      return std::isfinite(Get(code, t, p, state, side));
    } catch (const vb::Error&) {
      return false;
    }
  }

 private:
  com::ObjectPtr calculator_, setting_;
};

// The edge between good (answered) and bad (refused) of a range that is answered in one piece:
// the last answered value, within kResolution.
double Edge(double good, double bad, const std::function<bool(double)>& answers) {
  // good must be answered on entry and stays so, since it only moves to an answered mid; bad may
  // lie on either side of it. From 20 towards 1000 the width of 980 falls below 1e-7 after 34
  // halvings. If bad itself were answered, the result would stop just short of it, so callers test
  // such an end first.
  while (std::fabs(bad - good) > kResolution) {
    const double mid = 0.5 * (good + bad);
    if (answers(mid)) good = mid;
    else bad = mid;
  }
  return good;
}

// The first of the start temperatures that is answered.
std::optional<double> FirstAnswered(std::initializer_list<double> starts, const std::function<bool(double)>& answers) {
  // The order of the list is the order of preference, and later temperatures are not asked once
  // one is answered. The result then serves as the good end that Edge needs.
  for (double t : starts)
    if (answers(t)) return t;
  return std::nullopt;
}

std::string NoDataText(const std::string& what, vb::Long code) {
  return "The property data file " + PropertyDataFile() + " holds no " + what + " data for the fluid code " +
         std::to_string(code) + ": choose another fluid, or reinstall the program's property data.";
}

// A component failure in the program's words.
std::string ProblemOf(const vb::Error& e, const std::string& what, vb::Long code) {
  // Both sides are compared as unsigned 32-bit numbers, so an error number held as a negative Long
  // still matches. The status constants are offset by ObjectErrorBase here, unlike in
  // IsPropertyDataFileError, which takes them bare.
  const auto raised = static_cast<uint32_t>(e.Number());
  if (raised == static_cast<uint32_t>(vb::err::ObjectErrorBase + st::kPhysPropDataUnreadable) ||
      raised == static_cast<uint32_t>(vb::err::ObjectErrorBase + st::kPhysPropFileNotOpened))
    return PropertyDataFileText();
  if (raised == static_cast<uint32_t>(vb::err::ObjectErrorBase + st::kPhysPropInvalidProperty))
    return NoDataText(what, code);
  // The component library itself could not be loaded or created.
  return "The property component of the program folder cannot be used (" + e.Description() +
         "): reinstall the program.";
}

// Works from the saturated table outwards: critical point, saturated range, superheated range
// inside it, then the pressures at the ends. Each step uses the results of the one before, so the
// order matters. An error from a bare Get ends the probe and becomes the Problem in
// OnProbingThread.
PropertyDataRange ProbeRefrigerant(Component& c, vb::Long code) {
  PropertyDataRange r;
  c.Select(kRefrigerantSide, code, vb::NotAvailable);
  r.CriticalTemperature = c.Get(Code::CriticalTemperature, NA, NA, NA, kRefrigerantSide);
  r.CriticalPressure = c.Get(Code::CriticalPressure, NA, NA, NA, kRefrigerantSide);
  const double tc = r.CriticalTemperature;
  // Liquid and vapour must both be answered, so the range found is the one the two tables have in
  // common.
  auto saturated = [&](double t) {
    return c.Answers(Code::EnthalpyLiq, t, NA, kLiquid, kRefrigerantSide) &&
           c.Answers(Code::EnthalpyVap, t, NA, kVapour, kRefrigerantSide);
  };
  // The fixed temperatures come first; the two relative to the critical temperature catch a fluid
  // whose table holds none of them.
  const std::optional<double> start = FirstAnswered({0, 20, -20, 40, -40, tc - 10, tc - 30}, saturated);
  if (!start) {
    r.Problem = NoDataText("saturated", code);
    return r;
  }
  // The critical temperature is tried first so that it is kept exactly when the table reaches it.
  // For a table ending at 100 with a critical temperature of 101.06, it is refused and the search
  // from 0 halves at 50.53, then 75.795, and closes in on 100.
  r.Highest = saturated(tc) ? tc : Edge(*start, tc, saturated);
  r.Lowest = Edge(*start, kColdest, saturated);
  r.PressureAtHighest = c.Get(Code::SatPressure, r.Highest, NA, kLiquid, kRefrigerantSide);
  // Superheated vapour 1 K above the dew line, at the dew pressure.
  auto superheated = [&](double t) {
    try {
      // The pressure is asked anew for each t, because the dew pressure belongs to that
      // temperature. A t without one counts as refused.
      const double p = c.Get(Code::SatPressure, t, NA, kVapour, kRefrigerantSide);
      return c.Answers(Code::EnthalpyVap, t + 1, p, kVapour, kRefrigerantSide);
    } catch (const vb::Error&) {
      return false;
    }
  };
  // The saturated start may lie where no superheated vapour is held, so other temperatures are
  // tried before giving up. Edge needs an answered point of this narrower range, not of the
  // saturated one.
  std::optional<double> vapourStart;
  if (superheated(*start)) vapourStart = *start;
  else vapourStart = FirstAnswered({-20, -40, 20, 40}, superheated);
  if (!vapourStart) {
    // no superheated vapour at all: nothing above the lowest
    r.HighestSuperheated = r.LowestSuperheated = r.Lowest;
  } else {
    // The ends of the saturated range are taken as they are when vapour is answered there;
    // otherwise the edge lies between them and vapourStart. With saturated data from -60 and
    // superheated data from -50, the lower search runs downwards and gives about -50.
    r.HighestSuperheated = superheated(r.Highest) ? r.Highest : Edge(*vapourStart, r.Highest, superheated);
    r.LowestSuperheated = superheated(r.Lowest) ? r.Lowest : Edge(*vapourStart, r.Lowest, superheated);
  }
  // The overlap of the two ranges sets the pressures: the higher of the lowest temperatures and
  // the lower of the highest. When no superheated vapour was found, both come out as Lowest and
  // the two pressures are equal.
  r.LowestDewPressure = c.Get(Code::SatPressure, std::max(r.Lowest, r.LowestSuperheated), NA, kVapour, kRefrigerantSide);
  r.HighestDewPressure =
      c.Get(Code::SatPressure, std::min(r.Highest, r.HighestSuperheated), NA, kVapour, kRefrigerantSide);
  return r;
}

// Only the liquid's density is asked, so the range is that of the density table. The outer ends
// are fixed temperatures, not a critical point as for a refrigerant. For a table starting at 1,
// the search down from 20 first tries -126.5, is refused, and closes in on 1.
PropertyDataRange ProbeSecondary(Component& c, vb::Long code, vb::Single concentration) {
  PropertyDataRange r;
  c.Select(kSecondarySide, code, concentration);
  auto liquid = [&](double t) { return c.Answers(Code::DensityLiq, t, NA, kLiquid, kSecondarySide); };
  const std::optional<double> start = FirstAnswered({20, 40, 0, 60, -20, 80, 100, 150, 200, -40}, liquid);
  if (!start) {
    r.Problem = NoDataText("liquid", code);
    return r;
  }
  r.Highest = Edge(*start, kHottest, liquid);
  r.Lowest = Edge(*start, kColdest, liquid);
  try {
    const double f = c.Get(Code::FreezingTemperature, NA, NA, NA, kSecondarySide);
    // A value at or below -275, colder than absolute zero, is no temperature; the field then keeps
    // its NotAvailable default, and no freezing limit is set from it.
    if (f > -275) r.FreezingTemperature = f;
  } catch (const vb::Error&) {
    // a fluid without a freezing temperature of its own
  }
  return r;
}

// Runs ask on a thread of its own with a component of its own; a failure becomes the Problem.
PropertyDataRange OnProbingThread(const std::function<PropertyDataRange(Component&)>& ask, const std::string& what,
                                  vb::Long code) {
  // The worker writes result through a reference, which holds because join comes before the read
  // and before the function returns. The exceptions are caught inside the thread, since one
  // leaving a thread's function would end the program. A failure resets result, so a Problem does
  // not travel with half-filled limits.
  PropertyDataRange result;
  std::thread worker([&] {
    try {
      Component c;
      result = ask(c);
    } catch (const vb::Error& e) {
      result = PropertyDataRange{};
      result.Problem = ProblemOf(e, what, code);
    } catch (const std::exception& e) {
      result = PropertyDataRange{};
      result.Problem = std::string("The property data cannot be asked: ") + e.what();
    }
  });
  worker.join();
  return result;
}

// The data file as it is now (its path, size and time of change; 0 and 0 when it cannot be read):
// an answer is kept while it stays the same file. One stat of the file; within a run of look-ups
// (PropertyDataFileRun) the first one's state serves the whole run.
using FileKey = std::tuple<std::string, std::uintmax_t, long long>;
// Both are per thread, so a run on one thread does not freeze the file state another thread sees.
// The count allows nesting; the state is filled at the first look-up.
thread_local int tRunsOpen = 0;
thread_local std::optional<FileKey> tRunState;

FileKey StatOfFile() {
  const std::string path = PropertyDataFile();
  struct ::stat st {};
  if (::stat(path.c_str(), &st) != 0) return {path, 0, 0};
  // Seconds and nanoseconds are joined into one number, so two writes within the same second can
  // still differ: 5 s and 20 ns give 5000000020.
  constexpr long long kNanosecondsPerSecond = 1000000000;
  return {path, static_cast<std::uintmax_t>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * kNanosecondsPerSecond + st.st_mtim.tv_nsec};
}

FileKey FileState() {
  if (tRunsOpen == 0) return StatOfFile();
  if (!tRunState) tRunState = StatOfFile();
  return *tRunState;
}

using Key = std::tuple<int, vb::Long, vb::Single, FileKey>;
// Guards both maps, Kept and KeptAnswers. It is held for the look-up and the store but not while
// the component is asked, so a slow probe does not block other threads.
std::mutex gMutex;
std::map<Key, PropertyDataRange>& Kept() {
  static std::map<Key, PropertyDataRange> kept;
  return kept;
}

PropertyDataRange KeptOrProbed(int kind, vb::Long code, vb::Single concentration,
                               const std::function<PropertyDataRange()>& probe) {
  // The state is read on the caller's thread, where an open run is counted, and before the probe.
  // If the file is replaced meanwhile, the answer stays under the old state and a later look-up
  // with the new state probes again. Two threads may probe the same key at once; the later store
  // replaces the earlier. A result with a Problem is kept too.
  const Key key{kind, code, concentration, FileState()};
  {
    std::lock_guard lock(gMutex);
    if (auto it = Kept().find(key); it != Kept().end()) return it->second;
  }
  PropertyDataRange r = probe();
  std::lock_guard lock(gMutex);
  Kept()[key] = r;
  return r;
}

}  // namespace

PropertyDataFileRun::PropertyDataFileRun() { ++tRunsOpen; }
// The state is dropped when the outermost run closes, so the next look-up reads the file again. A
// run must end on the thread it began on, because the count is per thread.
PropertyDataFileRun::~PropertyDataFileRun() {
  if (--tRunsOpen == 0) tRunState.reset();
}

std::string PropertyDataFile() { return (fs::path(GetFluidDataFolder()) / "Fl_data.bnr").string(); }

std::string PropertyDataFileText() {
  return "The property data file " + PropertyDataFile() +
         " is damaged or missing, so no fluid property can be computed." + vb::kCrLf +
         "Reinstall the program (or copy an intact Fl_data.bnr into that folder) and open the window again.";
}

bool IsPropertyDataFileError(vb::Long errorNumber) {
  return errorNumber == st::kPhysPropDataUnreadable || errorNumber == st::kPhysPropFileNotOpened;
}

PropertyDataRange RefrigerantDataRange(vb::Long fluidCode) {
  // The 0 here and the 1 for secondary fluids keep equal codes of the two kinds apart in the
  // shared map; NotAvailable fills the concentration's place.
  return KeptOrProbed(0, fluidCode, vb::NotAvailable, [&] {
    return OnProbingThread([&](Component& c) { return ProbeRefrigerant(c, fluidCode); }, "refrigerant", fluidCode);
  });
}

PropertyDataRange SecondaryDataRange(vb::Long fluidCode, vb::Single concentration) {
  return KeptOrProbed(1, fluidCode, concentration, [&] {
    return OnProbingThread([&](Component& c) { return ProbeSecondary(c, fluidCode, concentration); },
                           "secondary-fluid", fluidCode);
  });
}

bool NoSaturationPressureAt(vb::Long fluidCode, double t) {
  // With a table ending at 100, a t of 105 gives true and 100 itself gives false.
  const PropertyDataRange r = RefrigerantDataRange(fluidCode);
  return r.Known() && r.Highest != NA && t > r.Highest;
}

namespace {
double Shown(double value, vb::Integer quantity) {
  return UnitCoversion(static_cast<vb::Single>(value), -1, ProgramGlobals.ActiveUnitSystem, quantity);
}
// Tells a real value from the NotAvailable mark, which lies far below any temperature or pressure.
bool Given(double v) { return v > -5e34; }
}  // namespace

void TightenTemperatureLimits(BoxLimits& limits, double lowest, const std::string& lowestReason, double highest,
                              const std::string& highestReason) {
  if (Given(lowest)) TightenMinimum(limits, Shown(lowest, UnitQuantity::Temperature), "L", lowestReason);
  if (Given(highest)) TightenMaximum(limits, Shown(highest, UnitQuantity::Temperature), highestReason);
}

void TightenToSecondaryFluid(BoxLimits& limits, vb::Long fluidCode, vb::Single concentration, const std::string& name,
                             bool refuseFreezing) {
  // Leaves before any probe, as there is nothing to ask the component about the user's own fluid.
  if (static_cast<vb::Single>(fluidCode) == kUserDefinedFluidCode) return;
  const PropertyDataRange r = SecondaryDataRange(fluidCode, concentration);
  if (!r.Known()) return;
  TightenTemperatureLimits(limits, r.Lowest, "the lowest temperature of " + name + " in the property data", r.Highest,
                           "the highest temperature of " + name + " in the property data");
  // Applied after the table's lower end, as a second minimum with its own reason. It is passed
  // with "S" where the table's end has "L", because the freezing point itself is to be refused.
  if (refuseFreezing && Given(r.FreezingTemperature))
    TightenMinimum(limits, Shown(r.FreezingTemperature, UnitQuantity::Temperature), "S",
                   "the freezing point of " + name);
}

void TightenPressureMaximum(BoxLimits& limits, double pressure, const std::string& reason) {
  if (Given(pressure)) TightenMaximum(limits, Shown(pressure, UnitQuantity::Pressure), reason);
}

namespace {
// The answers of single questions to the component (a dew temperature at a pressure, the end of the
// superheated data at a dew temperature), kept as the ranges are.
using AnswerKey = std::tuple<int, vb::Long, vb::Single, FileKey>;
std::map<AnswerKey, std::optional<double>>& KeptAnswers() {
  static std::map<AnswerKey, std::optional<double>> kept;
  return kept;
}
// The question number keeps a pressure and a dew temperature of equal value apart. The answer
// comes back through the captured variable; the range OnProbingThread returns is ignored. A
// refusal, or a component that cannot be created, leaves nullopt, which is kept like a value.
std::optional<double> KeptOrAsked(int question, vb::Long code, double argument,
                                  const std::function<std::optional<double>(Component&)>& ask) {
  const AnswerKey key{question, code, static_cast<vb::Single>(argument), FileState()};
  {
    std::lock_guard lock(gMutex);
    if (auto it = KeptAnswers().find(key); it != KeptAnswers().end()) return it->second;
  }
  std::optional<double> answer;
  OnProbingThread(
      [&](Component& c) {
        c.Select(kRefrigerantSide, code, vb::NotAvailable);
        try {
          answer = ask(c);
        } catch (const vb::Error&) {
          answer.reset();
        }
        return PropertyDataRange{};
      },
      "refrigerant", code);
  std::lock_guard lock(gMutex);
  KeptAnswers()[key] = answer;
  return answer;
}
}  // namespace

std::optional<double> DewTemperatureAt(vb::Long fluidCode, double pressure) {
  return KeptOrAsked(0, fluidCode, pressure, [&](Component& c) -> std::optional<double> {
    return c.Get(Code::SatTemperature, NA, pressure, kVapour, kRefrigerantSide);
  });
}

// The superheat (K) a search for the end of the superheated data starts beyond: above every table's.
constexpr double kLargestSuperheat = 1000;

std::optional<double> HighestVapourTemperature(vb::Long fluidCode, double dewTemperature) {
  return KeptOrAsked(1, fluidCode, dewTemperature, [&](Component& c) -> std::optional<double> {
    // The pressure is fixed at that of the dew temperature while the vapour temperature rises. If
    // there is none, the error turns into nullopt in KeptOrAsked.
    const double p = c.Get(Code::SatPressure, dewTemperature, NA, kVapour, kRefrigerantSide);
    auto vapour = [&](double t) { return c.Answers(Code::EnthalpyVap, t, p, kVapour, kRefrigerantSide); };
    // Vapour 1 K above its dew line, where the tables of superheated vapour begin.
    const double first = dewTemperature + 1;
    // Edge would hand back its good end even if that were refused, so it is tested first. For a
    // dew temperature of 40, 41 is tried, then the bracket 41 to 1040 is halved at 540.5; data
    // reaching 100 K of superheat give about 140.
    if (!vapour(first)) return std::nullopt;
    return Edge(first, dewTemperature + kLargestSuperheat, vapour);
  });
}

std::optional<vb::Single> UsableConcentration(const FluidListEntry& fluid, std::optional<double> entered) {
  if (fluid.ConcentrationFlag <= 0 || !entered) return std::nullopt;
  // Both ends belong to the range: with 10 to 60, the values 10 and 60 pass and 9.9 gives nullopt.
  if (*entered < fluid.ConcMin || *entered > fluid.ConcMax) return std::nullopt;
  return static_cast<vb::Single>(*entered);
}

void TightenToSecondaryFluid(BoxLimits& limits, const FluidSelection& fluids, bool refuseFreezing) {
  // These returns must come first: they make sure that Secondary is set and that a fluid needing a
  // concentration has one, so both can be dereferenced below.
  if (fluids.UserDefinedSecondary || !fluids.Secondary || fluids.ConcentrationMissing()) return;
  const vb::Single concentration =
      fluids.Secondary->ConcentrationFlag > 0 ? *fluids.Concentration : vb::Single(vb::NotAvailable);
  TightenToSecondaryFluid(limits, fluids.SecondaryDataCode, concentration, fluids.Secondary->Name, refuseFreezing);
}

void TightenToRefrigerant(BoxLimits& limits, const FluidSelection& fluids, RefrigerantTemperature kind,
                          const std::string& what) {
  if (fluids.RefrigerantCode == 0) return;
  const PropertyDataRange r = RefrigerantDataRange(fluids.RefrigerantCode);
  if (!r.Known()) return;
  const bool dew = kind == RefrigerantTemperature::Dew;
  // A dew temperature must lie in both tables, so the tighter end is taken on each side. With
  // saturated data to 100 and superheated data to 95, a bubble box stops at 100 and a dew box at
  // 95.
  const double highest = dew ? std::min(r.Highest, r.HighestSuperheated) : r.Highest;
  const double lowest = dew ? std::max(r.Lowest, r.LowestSuperheated) : r.Lowest;
  TightenTemperatureLimits(limits, lowest, "the lowest " + what + " of " + fluids.Refrigerant + " in the property data",
                           highest, "the highest " + what + " of " + fluids.Refrigerant + " in the property data");
}

void TightenToDewPressure(BoxLimits& limits, const FluidSelection& fluids) {
  if (fluids.RefrigerantCode == 0) return;
  const PropertyDataRange r = RefrigerantDataRange(fluids.RefrigerantCode);
  if (!r.Known()) return;
  // The two ends are handled separately, so one that is not available leaves its side of the box
  // unchanged while the other still applies.
  if (Given(r.LowestDewPressure))
    TightenMinimum(limits, Shown(r.LowestDewPressure, UnitQuantity::Pressure), "L",
                   "the lowest condensing pressure of " + fluids.Refrigerant + " in the property data");
  TightenPressureMaximum(limits, r.HighestDewPressure,
                         "the highest condensing pressure of " + fluids.Refrigerant + " in the property data");
}

void TightenToSuperheatedVapour(BoxLimits& limits, const FluidSelection& fluids, double dew, const std::string& dewShown) {
  if (fluids.RefrigerantCode == 0) return;
  // Only the maximum is tightened. When no vapour is answered at this dew temperature, the box
  // keeps its limits.
  if (const std::optional<double> highest = HighestVapourTemperature(fluids.RefrigerantCode, dew))
    TightenMaximum(limits, Shown(*highest, UnitQuantity::Temperature),
                   "the highest temperature of " + fluids.Refrigerant + " vapour in the property data at the dew temperature " +
                       dewShown);
}

std::string RefrigerantDataProblem(const FluidSelection& fluids) {
  // Without a chosen refrigerant there is no problem to report, and no probe is started. Otherwise
  // the text comes from the same kept result as the limits.
  if (fluids.RefrigerantCode == 0) return {};
  return RefrigerantDataRange(fluids.RefrigerantCode).Problem;
}

}  // namespace trelm
