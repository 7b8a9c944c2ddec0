#include "mPropertyDataRange.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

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
  Component() {
    st::VortaxObjects o = st::CreateVortaxObjects(fs::path(ProgramGlobals.AppPath));
    calculator_ = std::move(o.calculator);
    setting_ = std::move(o.setting);
    std::string folder = GetFluidDataFolder();
    com::Call(setting_, "SetPhysPropWorkingFolder", folder);
  }
  void Select(vb::Integer side, vb::Long code, vb::Single concentration) {
    com::Call(setting_, "SetPhysPropFluid", side, code, concentration);
  }
  double Get(Code code, double t, double p, double state, vb::Integer side) {
    vb::Long c = static_cast<vb::Long>(code);
    vb::Single st = static_cast<vb::Single>(t), sp = static_cast<vb::Single>(p), ss = static_cast<vb::Single>(state);
    std::string detail;
    return com::Call(calculator_, "GetPhysProp", c, st, sp, ss, side, detail).ToDouble();
  }
  // True when the component answers (a finite value).
  bool Answers(Code code, double t, double p, double state, vb::Integer side) {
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
  while (std::fabs(bad - good) > kResolution) {
    const double mid = 0.5 * (good + bad);
    if (answers(mid)) good = mid;
    else bad = mid;
  }
  return good;
}

// The first of the start temperatures that is answered.
std::optional<double> FirstAnswered(std::initializer_list<double> starts, const std::function<bool(double)>& answers) {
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

PropertyDataRange ProbeRefrigerant(Component& c, vb::Long code) {
  PropertyDataRange r;
  c.Select(kRefrigerantSide, code, vb::NotAvailable);
  r.CriticalTemperature = c.Get(Code::CriticalTemperature, NA, NA, NA, kRefrigerantSide);
  r.CriticalPressure = c.Get(Code::CriticalPressure, NA, NA, NA, kRefrigerantSide);
  const double tc = r.CriticalTemperature;
  auto saturated = [&](double t) {
    return c.Answers(Code::EnthalpyLiq, t, NA, kLiquid, kRefrigerantSide) &&
           c.Answers(Code::EnthalpyVap, t, NA, kVapour, kRefrigerantSide);
  };
  const std::optional<double> start = FirstAnswered({0, 20, -20, 40, -40, tc - 10, tc - 30}, saturated);
  if (!start) {
    r.Problem = NoDataText("saturated", code);
    return r;
  }
  r.Highest = saturated(tc) ? tc : Edge(*start, tc, saturated);
  r.Lowest = Edge(*start, kColdest, saturated);
  r.PressureAtHighest = c.Get(Code::SatPressure, r.Highest, NA, kLiquid, kRefrigerantSide);
  // Superheated vapour 1 K above the dew line, at the dew pressure.
  auto superheated = [&](double t) {
    try {
      const double p = c.Get(Code::SatPressure, t, NA, kVapour, kRefrigerantSide);
      return c.Answers(Code::EnthalpyVap, t + 1, p, kVapour, kRefrigerantSide);
    } catch (const vb::Error&) {
      return false;
    }
  };
  if (superheated(r.Highest)) r.HighestSuperheated = r.Highest;
  else if (superheated(*start)) r.HighestSuperheated = Edge(*start, r.Highest, superheated);
  else if (const auto s = FirstAnswered({-20, -40, 20, 40}, superheated)) r.HighestSuperheated = Edge(*s, r.Highest, superheated);
  else r.HighestSuperheated = r.Lowest;  // no superheated vapour at all: nothing above the lowest
  return r;
}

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
    if (f > -275) r.FreezingTemperature = f;
  } catch (const vb::Error&) {
    // a fluid without a freezing temperature of its own
  }
  return r;
}

// Runs ask on a thread of its own with a component of its own; a failure becomes the Problem.
PropertyDataRange OnProbingThread(const std::function<PropertyDataRange(Component&)>& ask, const std::string& what,
                                  vb::Long code) {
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

// The data file as it is now: an answer is kept while it stays the same file.
std::tuple<std::string, std::uintmax_t, long long> FileState() {
  const std::string path = PropertyDataFile();
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  const auto time = fs::last_write_time(path, ec);
  return {path, ec ? 0 : size, ec ? 0 : static_cast<long long>(time.time_since_epoch().count())};
}

using Key = std::tuple<int, vb::Long, vb::Single, std::tuple<std::string, std::uintmax_t, long long>>;
std::mutex gMutex;
std::map<Key, PropertyDataRange>& Kept() {
  static std::map<Key, PropertyDataRange> kept;
  return kept;
}

PropertyDataRange KeptOrProbed(int kind, vb::Long code, vb::Single concentration,
                               const std::function<PropertyDataRange()>& probe) {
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

namespace {
double Shown(double value, vb::Integer quantity) {
  return UnitCoversion(static_cast<vb::Single>(value), -1, ProgramGlobals.ActiveUnitSystem, quantity);
}
bool Given(double v) { return v > -5e34; }
}  // namespace

void TightenTemperatureLimits(BoxLimits& limits, double lowest, const std::string& lowestReason, double highest,
                              const std::string& highestReason) {
  if (Given(lowest)) TightenMinimum(limits, Shown(lowest, UnitQuantity::Temperature), "L", lowestReason);
  if (Given(highest)) TightenMaximum(limits, Shown(highest, UnitQuantity::Temperature), highestReason);
}

void TightenToSecondaryFluid(BoxLimits& limits, vb::Long fluidCode, vb::Single concentration, const std::string& name,
                             bool refuseFreezing) {
  if (static_cast<vb::Single>(fluidCode) == kUserDefinedFluidCode) return;
  const PropertyDataRange r = SecondaryDataRange(fluidCode, concentration);
  if (!r.Known()) return;
  TightenTemperatureLimits(limits, r.Lowest, "the lowest temperature of " + name + " in the property data", r.Highest,
                           "the highest temperature of " + name + " in the property data");
  if (refuseFreezing && Given(r.FreezingTemperature))
    TightenMinimum(limits, Shown(r.FreezingTemperature, UnitQuantity::Temperature), "S",
                   "the freezing point of " + name);
}

void TightenPressureMaximum(BoxLimits& limits, double pressure, const std::string& reason) {
  if (Given(pressure)) TightenMaximum(limits, Shown(pressure, UnitQuantity::Pressure), reason);
}

std::optional<double> DewTemperatureAt(vb::Long fluidCode, double pressure) {
  std::optional<double> t;
  OnProbingThread(
      [&](Component& c) {
        c.Select(kRefrigerantSide, fluidCode, vb::NotAvailable);
        try {
          t = c.Get(Code::SatTemperature, NA, pressure, kVapour, kRefrigerantSide);
        } catch (const vb::Error&) {
          t.reset();
        }
        return PropertyDataRange{};
      },
      "refrigerant", fluidCode);
  return t;
}

}  // namespace trelm
