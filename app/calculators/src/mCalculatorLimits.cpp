// The calculators' box limits from what the property data serve.
#include "mCalculatorLimits.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

#include "mGenericUtility.h"
#include "mPropertyDataRange.h"
#include "mPropertyDataStates.h"
#include "shell/ProgramGlobals.h"

namespace trelm {

namespace {

constexpr double NA = vb::NotAvailableDbl;
using Code = st::PhysPropCode;
constexpr double kLiquid = 0, kVapour = 1;
// The liquid before the expansion valve stays this much warmer than the dew temperature: the
// evaporating calculator refuses less at Calculate (K).
constexpr double kLiquidAboveDew = 5;
// Two temperatures of the data closer than this are the same one (K): a pure fluid's dew line
// inverted at its own saturation pressure.
constexpr double kSameTemperature = 1e-3;
// Dew temperatures at which the superheated vapour is sampled for the data's largest superheat (K).
constexpr double kSuperheatSampling = 1;
// A limit this close to a step of the digits shown (in steps) lies on it: the Single a value is
// converted in loses that much (a dew temperature of -60 shown as -60.000004).
constexpr double kOnTheGrid = 1e-4;
// A search for a temperature edge ends within this (K).
constexpr double kEdgeResolution = 1e-6;

bool Given(double v) { return v > -5e34; }

// The data file as it is now: what was found is kept while it stays the same file.
std::tuple<std::string, std::uintmax_t, long long> DataFileState() {
  namespace fs = std::filesystem;
  const std::string path = PropertyDataFile();
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  const auto time = fs::last_write_time(path, ec);
  return {path, ec ? 0 : size, ec ? 0 : static_cast<long long>(time.time_since_epoch().count())};
}

std::mutex gKeptMutex;

template <class Key, class Value, class Make>
const Value& Kept(std::map<Key, Value>& kept, const Key& key, Make make) {
  {
    std::lock_guard lock(gKeptMutex);
    if (auto it = kept.find(key); it != kept.end()) return it->second;
  }
  Value v = make();
  std::lock_guard lock(gKeptMutex);
  return kept.emplace(key, std::move(v)).first->second;
}

// Replaces bound by candidate where candidate is the tighter one (a minimum: the higher).
void Narrow(EntryBound& bound, bool minimum, const EntryBound& candidate) {
  if (!candidate.Given()) return;
  if (!bound.Given() || (minimum ? candidate.Value > bound.Value : candidate.Value < bound.Value)) bound = candidate;
}

EntryBound Bound(double value, std::string reason) {
  EntryBound b;
  b.Value = value;
  b.Reason = std::move(reason);
  return b;
}

// Decimals of a display format ("0.0": 1; "" the automatic one: 2).
int DisplayDecimals(const std::string& format) {
  if (format.empty()) return 2;
  const size_t dot = format.find('.');
  if (dot == std::string::npos) return 0;
  return static_cast<int>(format.size() - dot - 1);
}

// ---- Refrigerant states, asked on the probing thread ---------------------------------------------

// The condensing (or evaporating) set at the dew temperature t serves the saturated liquid at the
// bubble point, subcooled by subcooling: the dew pressure, the bubble temperature at it and the
// liquid there are in the data.
bool LiquidServedAtDew(PropertyStates& s, double t, double subcooling) {
  const std::optional<double> p = s.SaturationPressure(t, true);
  if (!p) return false;
  const std::optional<double> tb = s.SaturationTemperature(*p, false);
  if (!tb) return false;
  // The glide of a blend asks both lines at the dew pressure.
  if (!s.SaturationTemperature(*p, true)) return false;
  return s.LiquidAnswered(*tb, *p) && s.LiquidAnswered(*tb - subcooling, *p);
}

// The liquid at the bubble temperature t before the expansion valve: its bubble pressure, the dew
// temperature at that pressure (the evaporating set compares it with the critical one) and the
// liquid there are in the data.
bool LiquidServedAtBubble(PropertyStates& s, double t) {
  const std::optional<double> p = s.SaturationPressure(t, false);
  if (!p) return false;
  return s.SaturationTemperature(*p, true).has_value() && s.LiquidAnswered(t, *p);
}

// The lowest temperature at or above from (upto the highest) at which served holds; nullopt when it
// holds nowhere up to upto.
std::optional<double> LowestServed(double from, double upto, const std::function<bool(double)>& served) {
  if (served(from)) return from;
  if (!served(upto)) return std::nullopt;
  return AnsweredEdge(upto, from, served, kEdgeResolution);
}
std::optional<double> HighestServed(double upto, double from, const std::function<bool(double)>& served) {
  if (served(upto)) return upto;
  if (!served(from)) return std::nullopt;
  return AnsweredEdge(from, upto, served, kEdgeResolution);
}

RefrigerantServed Probe(vb::Long code, const std::string& name) {
  RefrigerantServed f;
  f.Name = name;
  const PropertyDataRange r = RefrigerantDataRange(code);
  if (!r.Known()) {
    f.Problem = r.Problem;
    return f;
  }
  f.Lowest = r.Lowest;
  f.Highest = r.Highest;
  f.CriticalPressure = r.CriticalPressure;
  f.HighestDew = std::min(r.Highest, r.HighestSuperheated);
  const bool asked = AskRefrigerantStates(code, [&](PropertyStates& s) {
    const auto dewServed = [&](double t) { return LiquidServedAtDew(s, t, 0); };
    f.LowestDew = LowestServed(f.Lowest, f.HighestDew, dewServed).value_or(f.HighestDew);
    f.LowestDewPressure = s.SaturationPressure(f.Lowest, true).value_or(NA);
    f.LowestDewSetPressure = s.SaturationPressure(f.LowestDew, true).value_or(NA);
    f.LowestLiquidPressure = s.SaturationPressure(f.LowestDew + kLiquidAboveDew, false).value_or(NA);
    if (const std::optional<double> p = s.SaturationPressure(f.HighestDew, true))
      f.BubbleAtHighestDew = s.SaturationTemperature(*p, false).value_or(NA);
    const auto bubbleServed = [&](double t) { return LiquidServedAtBubble(s, t); };
    f.HighestBubble = HighestServed(f.Highest, f.LowestDew, bubbleServed).value_or(f.LowestDew);
    f.HighestBubblePressure = s.SaturationPressure(f.HighestBubble, false).value_or(NA);
    const std::optional<double> pb = s.SaturationPressure(f.Highest, false), pd = s.SaturationPressure(f.Highest, true);
    if (pb && pd) f.HighestTwoPhasePressure = std::min(*pb, *pd);
    // The superheated vapour, sampled along the dew line.
    f.HighestSuperheat = 0;
    f.HighestVapour = f.HighestDew;
    for (double t = f.Lowest;; t += kSuperheatSampling) {
      t = std::min(t, f.HighestDew);
      const double sh = s.HighestSuperheat(t);
      f.HighestSuperheat = std::max(f.HighestSuperheat, sh);
      f.HighestVapour = std::max(f.HighestVapour, t + sh);
      if (t >= f.HighestDew) break;
    }
  });
  if (!asked) f.Problem = PropertyDataFileText();
  return f;
}

// The saturated vapour's enthalpy at the dew pressure of t, as the evaporating set takes it.
std::optional<double> VapourEnthalpyAtDew(PropertyStates& s, double t) {
  const std::optional<double> p = s.SaturationPressure(t, true);
  if (!p) return std::nullopt;
  return s.Value(Code::EnthalpyVap, NA, *p, kVapour);
}
// The expansion of the liquid at tliq to the dew temperature tdew leaves it wet (an inlet quality
// not above 1): its enthalpy is not above the saturated vapour's.
bool ExpansionLeavesWet(PropertyStates& s, double tliq, double tdew) {
  const std::optional<double> hl = s.Value(Code::EnthalpyLiq, tliq, NA, kLiquid);
  const std::optional<double> hv = VapourEnthalpyAtDew(s, tdew);
  return hl && hv && *hl <= *hv;
}

std::string DataOf(const RefrigerantServed& f) { return f.Name + " in the property data"; }
bool IsBlend(const RefrigerantServed& f) { return f.LowestDew > f.Lowest + kSameTemperature; }
std::string LowestDewReason(const RefrigerantServed& f) {
  return IsBlend(f) ? "the lowest dew temperature of " + f.Name + " whose bubble point is in the property data"
                    : "the lowest dew temperature of " + DataOf(f);
}

}  // namespace

// ---- Ranges and box limits -------------------------------------------------------------------------

void EntryRange::Tighten(const EntryRange& other) {
  if (other.Minimum.Given() && (!Minimum.Given() || other.Minimum.Value > Minimum.Value ||
                                (other.Minimum.Value == Minimum.Value && other.Minimum.Strict)))
    Minimum = other.Minimum;
  if (other.Maximum.Given() && (!Maximum.Given() || other.Maximum.Value < Maximum.Value ||
                                (other.Maximum.Value == Maximum.Value && other.Maximum.Strict)))
    Maximum = other.Maximum;
}

void TightenBoxLimits(BoxLimits& limits, const EntryRange& range, vb::Integer quantity, bool inDisplayUnits) {
  const vb::Integer active = ProgramGlobals.ActiveUnitSystem;
  const bool converted = quantity >= 0 && !inDisplayUnits;
  const int decimals =
      quantity >= 0 ? std::clamp(DisplayDecimals(ProgramGlobals.UnitTable(active, quantity).DisplayFormat), 0, 2) : 2;
  // The inward rounding: to the digits shown, never finer than 0.01.
  const double step = std::pow(10.0, -decimals);
  const auto shown = [&](double v) {
    return converted ? static_cast<double>(UnitCoversion(static_cast<vb::Single>(v), -1, active, quantity)) : v;
  };
  if (range.Minimum.Given()) {
    const double s = shown(range.Minimum.Value);
    double m = std::ceil(s / step - kOnTheGrid) * step;
    if (range.Minimum.Strict && m <= s + kOnTheGrid * step) m += step;
    TightenMinimum(limits, m, "L", range.Minimum.Reason);
    if (limits.Minimum && *limits.Minimum == 0) limits.Minimum = 0.0;  // never quoted as "-0.00"
  }
  if (range.Maximum.Given()) {
    const double s = shown(range.Maximum.Value);
    double m = std::floor(s / step + kOnTheGrid) * step;
    if (range.Maximum.Strict && m >= s - kOnTheGrid * step) m -= step;
    TightenMaximum(limits, m, range.Maximum.Reason);
    if (limits.Maximum && *limits.Maximum == 0) limits.Maximum = 0.0;
  }
}

// ---- Refrigerants ------------------------------------------------------------------------------------

const RefrigerantServed& RefrigerantServedOf(vb::Long fluidCode, const std::string& name) {
  using Key = std::tuple<vb::Long, std::string, std::tuple<std::string, std::uintmax_t, long long>>;
  static std::map<Key, RefrigerantServed> kept;
  return Kept(kept, Key{fluidCode, name, DataFileState()}, [&] { return Probe(fluidCode, name); });
}

std::array<EntryRange, 4> CondensingOwnRanges(const RefrigerantServed& f) {
  std::array<EntryRange, 4> r;
  if (!f.Known()) return r;
  r[0].Minimum = Bound(f.LowestDew, LowestDewReason(f));
  r[0].Maximum = Bound(f.HighestVapour, "the highest temperature of superheated vapour of " + DataOf(f));
  r[1].Minimum = Bound(f.LowestDew, LowestDewReason(f));
  r[1].Maximum = Bound(f.HighestDew, "the highest dew temperature of " + DataOf(f));
  r[2].Minimum = Bound(0.0, "the liquid is at or below its bubble temperature");
  if (Given(f.BubbleAtHighestDew))
    r[2].Maximum = Bound(f.BubbleAtHighestDew - f.Lowest, "the largest subcooling of " + DataOf(f));
  if (Given(f.LowestDewPressure)) r[3].Minimum = Bound(f.LowestDewPressure, "the lowest dew pressure of " + DataOf(f));
  if (Given(f.CriticalPressure)) r[3].Maximum = Bound(f.CriticalPressure, "the critical pressure of " + f.Name);
  return r;
}

std::array<EntryRange, 4> CondensingRangesOf(vb::Long fluidCode, const RefrigerantServed& f,
                                             const CalculatorEntries& e);
std::array<EntryRange, 5> EvaporatingRangesOf(vb::Long fluidCode, const RefrigerantServed& f, bool pcond,
                                              const CalculatorEntries& e);

namespace {
// The ranges of entries already asked for: a window checks the same entries box by box, typed and
// at Calculate.
template <size_t N, class Make>
std::array<EntryRange, N> KeptRanges(int calculator, vb::Long fluidCode, const RefrigerantServed& f,
                                     const CalculatorEntries& e, Make make) {
  using Key = std::tuple<int, vb::Long, std::string, std::vector<std::optional<double>>, std::vector<std::string>,
                         std::tuple<std::string, std::uintmax_t, long long>>;
  static std::map<Key, std::array<EntryRange, N>> kept;
  constexpr size_t kMostKept = 4096;
  const Key key{calculator, fluidCode, f.Name, e.Value, e.Shown, DataFileState()};
  {
    std::lock_guard lock(gKeptMutex);
    if (auto it = kept.find(key); it != kept.end()) return it->second;
  }
  std::array<EntryRange, N> r = make();
  std::lock_guard lock(gKeptMutex);
  if (kept.size() >= kMostKept) kept.clear();
  kept.emplace(key, r);
  return r;
}
}  // namespace

std::array<EntryRange, 4> CondensingRanges(vb::Long fluidCode, const RefrigerantServed& f, const CalculatorEntries& e) {
  if (!f.Known()) return CondensingOwnRanges(f);
  return KeptRanges<4>(0, fluidCode, f, e, [&] { return CondensingRangesOf(fluidCode, f, e); });
}

std::array<EntryRange, 4> CondensingRangesOf(vb::Long fluidCode, const RefrigerantServed& f,
                                             const CalculatorEntries& e) {
  std::array<EntryRange, 4> r = CondensingOwnRanges(f);
  if (!f.Known()) return r;
  const std::optional<double> tvap = e.Value[0], tdew = e.Value[1], subc = e.Value[2], pmax = e.Value[3];
  std::array<EntryRange, 4> cross;
  AskRefrigerantStates(fluidCode, [&](PropertyStates& s) {
    if (tvap && *tvap >= f.LowestDew) {
      // The superheated table starts above the saturated one: a vapour inlet above the dew
      // temperature needs a dew temperature whose superheated vapour reaches it.
      const auto served = [&](double t) { return t >= *tvap || s.SuperheatedAnswered(t, *tvap - t); };
      if (const std::optional<double> t = LowestServed(f.LowestDew, std::min(*tvap, f.HighestDew), served))
        Narrow(cross[1].Minimum, true,
               Bound(*t, "the lowest dew temperature of " + f.Name + " whose superheated vapour at " + e.Shown[0] +
                             " is in the property data"));
    }
    if (tdew) {
      const std::string at = " at the dew temperature " + e.Shown[1];
      Narrow(cross[0].Maximum, false,
             Bound(*tdew + s.HighestSuperheat(*tdew),
                   "the highest temperature of superheated vapour of " + f.Name + at + " in the property data"));
      if (const std::optional<double> p = s.SaturationPressure(*tdew, true)) {
        Narrow(cross[3].Minimum, true, Bound(*p, "the dew pressure of " + f.Name + at));
        if (const std::optional<double> tb = s.SaturationTemperature(*p, false))
          Narrow(cross[2].Maximum, false,
                 Bound(*tb - f.Lowest, "the subcooling that takes the liquid of " + f.Name + " condensed" + at +
                                           " to the lowest temperature in the property data"));
      }
    }
    if (subc && *subc > 0) {
      const auto served = [&](double t) { return LiquidServedAtDew(s, t, *subc); };
      if (const std::optional<double> t = LowestServed(f.LowestDew, f.HighestDew, served))
        Narrow(cross[1].Minimum, true,
               Bound(*t, "the lowest dew temperature at which the liquid of " + f.Name + " subcooled by " + e.Shown[2] +
                             " stays in the property data"));
    }
    if (pmax) {
      // The dew temperature of the maximum pressure, or the highest one there is beyond it.
      std::optional<double> t = s.SaturationTemperature(*pmax, true);
      if (!t) t = s.Value(Code::HighestSatTemperature, NA, NA, kVapour);
      if (t)
        Narrow(cross[1].Maximum, false,
               Bound(*t, "the dew temperature at the maximum operating pressure " + e.Shown[3]));
    }
  });
  for (size_t i = 0; i < r.size(); ++i) r[i].Tighten(cross[i]);
  return r;
}

std::array<EntryRange, 5> EvaporatingOwnRanges(const RefrigerantServed& f, bool pcond) {
  std::array<EntryRange, 5> r;
  if (!f.Known()) return r;
  if (pcond) {
    r[0].Minimum = Bound(f.LowestLiquidPressure, "the bubble pressure of " + f.Name +
                                                     " 5 K above its lowest dew temperature in the property data");
    r[0].Maximum =
        Bound(f.HighestBubblePressure, "the bubble pressure of " + f.Name + " at the end of its property data");
    r[1].Minimum = Bound(f.Lowest, "the lowest liquid temperature of " + DataOf(f));
    r[1].Maximum = Bound(f.HighestBubble, "the highest liquid temperature of " + DataOf(f));
  } else {
    r[0].Minimum = Bound(f.Lowest, "the lowest bubble temperature of " + DataOf(f));
    r[0].Maximum = Bound(f.HighestBubble, "the highest bubble temperature of " + DataOf(f));
    r[1].Minimum = Bound(0.0, "the liquid is at or below its bubble temperature");
    r[1].Maximum = Bound(f.HighestBubble - f.Lowest, "the largest subcooling of the liquid of " + DataOf(f));
  }
  r[2].Minimum = Bound(f.LowestDew, LowestDewReason(f));
  r[2].Maximum = Bound(f.HighestDew, "the highest dew temperature of " + DataOf(f));
  // A subcooling, a superheat and a pressure drop are 0 or more (Calculate refuses them below 0).
  r[3].Minimum = Bound(0.0, "the vapour is at or above its dew temperature");
  r[3].Maximum = Bound(f.HighestSuperheat, "the largest superheat of " + DataOf(f));
  r[4].Minimum = Bound(0.0, "a pressure drop is 0 or more");
  if (Given(f.HighestTwoPhasePressure) && Given(f.HighestBubblePressure) && Given(f.LowestDewSetPressure))
    r[4].Maximum = Bound(std::min(f.HighestTwoPhasePressure, f.HighestBubblePressure) - f.LowestDewSetPressure,
                         "the pressure drop that raises the inlet pressure of " + f.Name + " beyond its property data");
  return r;
}

std::array<EntryRange, 5> EvaporatingRanges(vb::Long fluidCode, const RefrigerantServed& f, bool pcond,
                                            const CalculatorEntries& e) {
  if (!f.Known()) return EvaporatingOwnRanges(f, pcond);
  return KeptRanges<5>(pcond ? 2 : 1, fluidCode, f, e, [&] { return EvaporatingRangesOf(fluidCode, f, pcond, e); });
}

std::array<EntryRange, 5> EvaporatingRangesOf(vb::Long fluidCode, const RefrigerantServed& f, bool pcond,
                                              const CalculatorEntries& e) {
  std::array<EntryRange, 5> r = EvaporatingOwnRanges(f, pcond);
  if (!f.Known()) return r;
  std::array<EntryRange, 5> cross;
  // The liquid before the valve, where its boxes give it.
  std::optional<double> liquid;
  std::string liquidShown;
  AskRefrigerantStates(fluidCode, [&](PropertyStates& s) {
    if (!pcond) {
      const std::optional<double> tcbub = e.Value[0], subc = e.Value[1];
      if (subc && *subc > 0)
        Narrow(cross[0].Minimum, true,
               Bound(f.Lowest + *subc, "the lowest liquid temperature of " + f.Name +
                                           " in the property data plus the subcooling " + e.Shown[1]));
      if (tcbub)
        Narrow(cross[1].Maximum, false,
               Bound(*tcbub - f.Lowest, "the subcooling that takes the liquid at the bubble temperature " + e.Shown[0] +
                                            " to the lowest temperature in the property data"));
      if (tcbub && subc) {
        liquid = *tcbub - *subc;
        liquidShown = e.Shown[0] + " less " + e.Shown[1];
      }
      // The liquid so warm that the valve would leave it vapour only at the dew temperature.
      if (const std::optional<double> tdew = e.Value[2]) {
        const auto wet = [&](double t) { return ExpansionLeavesWet(s, t, *tdew); };
        if (const std::optional<double> warmest = HighestServed(f.HighestBubble, f.Lowest, wet)) {
          const std::string why = "the liquid temperature at which " + f.Name +
                                  " would leave the valve as vapour only at the dew temperature " + e.Shown[2];
          Narrow(cross[0].Maximum, false, Bound(*warmest + subc.value_or(0), why));
          if (tcbub && *tcbub > *warmest) Narrow(cross[1].Minimum, true, Bound(*tcbub - *warmest, why));
        }
      }
    } else {
      if (const std::optional<double> pc = e.Value[0])
        if (const std::optional<double> tb = s.SaturationTemperature(*pc, false))
          Narrow(cross[1].Maximum, false,
                 Bound(*tb, "the bubble temperature of " + f.Name + " at the condensing pressure " + e.Shown[0]));
      liquid = e.Value[1];
      liquidShown = e.Shown[1];
      if (const std::optional<double> tdew = e.Value[2]) {
        const auto wet = [&](double t) { return ExpansionLeavesWet(s, t, *tdew); };
        if (const std::optional<double> warmest = HighestServed(f.HighestBubble, f.Lowest, wet))
          Narrow(cross[1].Maximum, false,
                 Bound(*warmest, "the liquid temperature at which " + f.Name +
                                     " would leave the valve as vapour only at the dew temperature " + e.Shown[2]));
      }
    }
    if (liquid) {
      // The dew temperature so cold that the liquid would leave the valve as vapour only.
      const auto wet = [&](double t) { return ExpansionLeavesWet(s, *liquid, t); };
      if (const std::optional<double> t = LowestServed(f.LowestDew, std::min(*liquid, f.HighestDew), wet))
        Narrow(cross[2].Minimum, true,
               Bound(*t, "the lowest dew temperature at which the liquid of " + f.Name + " at " + liquidShown +
                             " leaves the valve wet"));
    }
    if (const std::optional<double> superheat = e.Value[3]; superheat && *superheat > 0) {
      // The superheated table starts above the saturated one.
      const auto served = [&](double t) { return s.SuperheatedAnswered(t, *superheat); };
      if (const std::optional<double> t = LowestServed(f.LowestDew, f.HighestDew, served))
        Narrow(cross[2].Minimum, true,
               Bound(*t, "the lowest dew temperature of " + f.Name + " at which a superheat of " + e.Shown[3] +
                             " is in the property data"));
    }
    if (const std::optional<double> tdew = e.Value[2]) {
      const std::string at = " at the dew temperature " + e.Shown[2];
      Narrow(cross[3].Maximum, false,
             Bound(s.HighestSuperheat(*tdew), "the largest superheat of " + f.Name + at + " in the property data"));
      const std::optional<double> pd = s.SaturationPressure(*tdew, true);
      if (pd && Given(f.HighestTwoPhasePressure) && Given(f.HighestBubblePressure)) {
        double cap = std::min(f.HighestTwoPhasePressure, f.HighestBubblePressure);
        std::string why =
            "the pressure drop that raises the inlet pressure of " + f.Name + at + " beyond its property data";
        // The inlet pressure must not reach the bubble pressure of the liquid before the valve (it
        // would enter as liquid), while the liquid stands 5 K above the dew temperature as Calculate
        // asks (else Calculate says that first).
        if (liquid && *liquid - *tdew > kLiquidAboveDew)
          if (const std::optional<double> pl = s.SaturationPressure(*liquid, false); pl && *pl < cap) {
            cap = *pl;
            why = "the pressure drop that raises the inlet pressure" + at + " to the bubble pressure of " + f.Name +
                  " at the liquid temperature " + liquidShown;
          }
        Narrow(cross[4].Maximum, false, Bound(std::max(0.0, cap - *pd), why));
      }
    }
  });
  for (size_t i = 0; i < r.size(); ++i) r[i].Tighten(cross[i]);
  return r;
}

std::optional<double> BubblePressureAt(vb::Long fluidCode, double t) {
  std::optional<double> p;
  AskRefrigerantStates(fluidCode, [&](PropertyStates& s) { p = s.SaturationPressure(t, false); });
  return p;
}

std::optional<double> BubbleTemperatureAt(vb::Long fluidCode, double p) {
  std::optional<double> t;
  AskRefrigerantStates(fluidCode, [&](PropertyStates& s) { t = s.SaturationTemperature(p, false); });
  return t;
}

// ---- Secondary fluids --------------------------------------------------------------------------------

namespace {
// The coldest and hottest temperatures a search for a secondary fluid's range starts from.
constexpr double kColdest = -273, kHottest = 1000;

SecondaryServed ProbeSecondary(vb::Long code, vb::Single concentration) {
  SecondaryServed f;
  const bool asked = AskSecondaryStates(code, concentration, [&](PropertyStates& s) {
    const auto served = [&](double t) { return s.SecondaryAnswered(t); };
    std::optional<double> start;
    for (double t : {20.0, 40.0, 0.0, 60.0, -20.0, 80.0, 100.0, 150.0, 200.0, -40.0})
      if (served(t)) {
        start = t;
        break;
      }
    if (!start) {
      f.Problem = "no temperature";
      return;
    }
    f.Lowest = AnsweredEdge(*start, kColdest, served, kEdgeResolution);
    f.Highest = AnsweredEdge(*start, kHottest, served, kEdgeResolution);
  });
  if (!asked || !f.Problem.empty()) {
    f.Problem = SecondaryDataRange(code, concentration).Problem;
    if (f.Problem.empty())
      f.Problem = "The property data file " + PropertyDataFile() +
                  " holds no secondary-fluid data for the fluid code " + std::to_string(code) +
                  " at this concentration: choose another concentration or fluid.";
  }
  return f;
}
}  // namespace

const SecondaryServed& SecondaryServedOf(vb::Long fluidCode, vb::Single concentration) {
  using Key = std::tuple<vb::Long, vb::Single, std::tuple<std::string, std::uintmax_t, long long>>;
  static std::map<Key, SecondaryServed> kept;
  return Kept(kept, Key{fluidCode, concentration, DataFileState()},
              [&] { return ProbeSecondary(fluidCode, concentration); });
}

EntryRange SecondaryTemperatureRange(const SecondaryServed& f, const std::string& name) {
  EntryRange r;
  if (!f.Known()) return r;
  r.Minimum = Bound(f.Lowest, "the lowest temperature of " + name + " in the property data");
  r.Maximum = Bound(f.Highest, "the highest temperature of " + name + " in the property data");
  return r;
}

EntryRange ConcentrationRange(vb::Long fluidCode, const std::string& name, double listMinimum, double listMaximum) {
  using Key = std::tuple<vb::Long, double, double, std::tuple<std::string, std::uintmax_t, long long>>;
  static std::map<Key, EntryRange> kept;
  return Kept(kept, Key{fluidCode, listMinimum, listMaximum, DataFileState()}, [&] {
    EntryRange r;
    r.Minimum = Bound(listMinimum, "the lowest concentration of " + name);
    r.Maximum = Bound(listMaximum, "the highest concentration of " + name);
    // The concentrations the data hold: those at which the fluid can be selected.
    const auto held = [&](double c) {
      return AskSecondaryStates(fluidCode, static_cast<vb::Single>(c), [](PropertyStates&) {});
    };
    const double middle = 0.5 * (listMinimum + listMaximum);
    if (!held(middle)) return r;  // the fluid's data say why at Calculate
    if (!held(listMinimum))
      r.Minimum = Bound(AnsweredEdge(middle, listMinimum, held, 1e-4),
                        "the lowest concentration of " + name + " in the property data");
    if (!held(listMaximum))
      r.Maximum = Bound(AnsweredEdge(middle, listMaximum, held, 1e-4),
                        "the highest concentration of " + name + " in the property data");
    return r;
  });
}

}  // namespace trelm
