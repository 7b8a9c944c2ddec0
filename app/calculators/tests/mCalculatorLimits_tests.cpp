// The limits of the refrigerant calculators' boxes are where the engines' answers end: for every
// refrigerant of the lists, the engine computes a trace inside a limit that depends on the data and
// refuses a little beyond it (where the limits were only cautious, the boxes would refuse values the
// engines compute; where they were loose, the engines' errors would reach the user).
#include <functional>

#include "CalculatorTestSupport.h"
#include "mCalculatorLimits.h"
#include "mPropertyDataStates.h"

namespace {

using calctest::CalculatorTest;
using trelm::CalculatorEntries;
using trelm::EntryRange;
using trelm::ProgramGlobals;

class CalculatorLimitsTest : public CalculatorTest {
 protected:
  // One limit of one box, at the entries the table starts from with some of them changed.
  struct Edge {
    const char* name;
    size_t box;
    bool upper;
    bool pressure;  // stepped relative to its value
    std::vector<std::pair<size_t, double>> changed = {};
  };
  // Moves a limit inside (a trace) or beyond it (a step the engines tell apart).
  static double Moved(const trelm::EntryBound& b, const Edge& e, bool beyond) {
    const double step = e.pressure ? (beyond ? 2e-3 : 1e-5) * b.Value : (beyond ? 0.05 : 1e-3);
    return b.Value + ((e.upper == beyond) ? step : -step);
  }
  static CalculatorEntries Entries(const std::vector<double>& values) {
    CalculatorEntries e(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      e.Value[i] = values[i];
      e.Shown[i] = std::to_string(values[i]);
    }
    return e;
  }
  // For each edge: ranges(entries) gives its limit; the engine answers (status 0) with the edge's
  // box a trace inside it, and refuses a step beyond it.
  template <size_t N>
  void ExpectEdges(const std::vector<double>& start, std::initializer_list<Edge> edges,
                   const std::function<std::array<EntryRange, N>(const CalculatorEntries&)>& ranges,
                   const std::function<vb::Long(const std::vector<double>&)>& answer) {
    for (const Edge& e : edges) {
      SCOPED_TRACE(e.name);
      std::vector<double> v = start;
      for (auto [box, value] : e.changed) v[box] = value;
      const std::array<EntryRange, N> r = ranges(Entries(v));
      const trelm::EntryBound& b = e.upper ? r[e.box].Maximum : r[e.box].Minimum;
      ASSERT_TRUE(b.Given());
      v[e.box] = Moved(b, e, false);
      EXPECT_EQ(answer(v), 0) << "a trace inside " << b.Value << " (" << b.Reason << ")";
      v[e.box] = Moved(b, e, true);
      EXPECT_NE(answer(v), 0) << "beyond " << b.Value << " (" << b.Reason << ")";
    }
  }
};

TEST_F(CalculatorLimitsTest, TheCondensingLimitsAreWhereTheEnginesAnswersEnd) {
  com::ObjectPtr engine = Engine("Pelna.dll", "cSTCondOutside");
  for (const trelm::FluidListEntry& fluid : ProgramGlobals.CondRefrigerants) {
    SCOPED_TRACE(fluid.Name);
    vb::Long code = CodeOf(ProgramGlobals.CondRefrigerants, fluid.Name);
    const trelm::RefrigerantServed& f = trelm::RefrigerantServedOf(code, fluid.Name);
    ASSERT_TRUE(f.Known());
    // Vapour at 70 degC, dew 45 degC (10 K below the data's end where they end below 55), 5 K of
    // subcooling, 30 bar (the critical pressure where the fluid condenses above 30 bar).
    const double dew = std::min(45.0, f.HighestDew - 10);
    // A maximum pressure whose dew temperature lies 5 K above the dew temperature entered.
    std::optional<double> pmax;
    trelm::AskRefrigerantStates(code, [&](trelm::PropertyStates& s) { pmax = s.SaturationPressure(dew + 5, true); });
    ASSERT_TRUE(pmax);
    ExpectEdges<4>(
        {dew + 25, dew, 5, f.HighestDew < 55 ? f.CriticalPressure : 3e6},
        {{"hottest vapour inlet", 0, true, false},
         {"coldest dew temperature of the vapour inlet", 1, false, false},
         {"dew temperature of the maximum pressure", 1, true, false, {{3, *pmax}}},
         {"largest subcooling", 2, true, false},
         {"lowest maximum pressure", 3, false, true}},
        [&](const CalculatorEntries& e) { return trelm::CondensingRanges(code, f, e); },
        [&](const std::vector<double>& v) {
          vb::Long err = 0;
          vb::Single none = vb::NotAvailable, tdew = vb::CSng(v[1]), subc = vb::CSng(v[2]),
                     suph = vb::CSng(std::max(0.0, v[0] - v[1])), pmax = vb::CSng(v[3]);
          vb::Integer side = 1;
          std::string text;
          com::Array<vb::Single> res;
          com::Call(engine, "SetFluid_CAS", code, none, side, err, text);
          com::Call(engine, "CalculateCondensingFluidProperties", tdew, subc, suph, pmax, res, err, text);
          return err;
        });
  }
}

TEST_F(CalculatorLimitsTest, TheEvaporatingLimitsAreWhereTheEnginesAnswersEnd) {
  com::ObjectPtr engine = Engine("Morvi.dll", "cSTEvapInside");
  for (const trelm::FluidListEntry& fluid : ProgramGlobals.EvapRefrigerants) {
    SCOPED_TRACE(fluid.Name);
    vb::Long code = CodeOf(ProgramGlobals.EvapRefrigerants, fluid.Name);
    const trelm::RefrigerantServed& f = trelm::RefrigerantServedOf(code, fluid.Name);
    ASSERT_TRUE(f.Known());
    // A liquid at 40 degC bubble (2 K below the data's end where they end below) subcooled by 5 K,
    // dew 0 degC (20 K below that), 5 K of superheat, 20 kPa of pressure drop.
    const double tcbub = std::min(40.0, f.HighestBubble - 2);
    // The largest subcooling takes the liquid to the data's first temperature: the dew temperature
    // at its lowest (whose bubble point is that temperature), without superheat or pressure drop.
    ExpectEdges<5>(
        {tcbub, 5, std::min(0.0, tcbub - 20), 5, 20000},
        {{"warmest liquid", 0, true, false},
         {"largest subcooling", 1, true, false, {{2, f.LowestDew}, {3, 0}, {4, 0}}},
         {"coldest dew temperature of the superheat", 2, false, false},
         {"largest superheat", 3, true, false},
         {"largest pressure drop", 4, true, true}},
        [&](const CalculatorEntries& e) { return trelm::EvaporatingRanges(code, f, false, e); },
        [&](const std::vector<double>& v) {
          vb::Long err = 0;
          vb::Single none = vb::NotAvailable, quality = vb::NotAvailable, zero = 0, poly = 0;
          vb::Single tc = vb::CSng(v[0]), subc = vb::CSng(v[1]), tdew = vb::CSng(v[2]), suph = vb::CSng(v[3]),
                     dp = vb::CSng(v[4]);
          vb::Integer side = 2;
          std::string text;
          com::Array<vb::Single> res;
          com::Call(engine, "SetFluid_CAS", code, none, side, err, text);
          com::Call(engine, "CalculateEvaporatingFluidProperties", tdew, suph, tc, subc, quality, dp, zero, poly, code,
                    res, err, text);
          return err;
        });
  }
}

}  // namespace
