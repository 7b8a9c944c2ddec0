// The heat-pump application on a secondary-fluid flow far too small for the series' shells (water 30
// to 35 degC, R407C condensing at 50 degC from vapour entering at 75 degC): a capacity of 0.01 kW
// with the flow computed, or a flow of 0.001 m3/h with the capacity computed. Each model ends in a
// check of the engine's own, shown in its words; no message or result carries the property
// component's refusal, an error number or a routine name.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "FEvapTestSupport.h"

namespace {

using namespace evaptest;

class HeatPumpSmallFlowTest : public FEvapTest {};

TEST_F(HeatPumpSmallFlowTest, EveryModelEndsInTheEnginesOwnCheck) {
  struct Way {
    const char* what;
    vb::Integer computed;  // the option of the computed box: 2 the flow, 0 the capacity
    int box;               // the box typed: 0 the capacity (kW), 2 the flow (m3/h)
    const char* value;
  };
  const Way ways[] = {{"0.01 kW, the flow computed", 2, 0, "0.01"}, {"0.001 m3/h, the capacity computed", 0, 2, "0.001"}};
  ProgramGlobals.RDVersion = true;  // blocked models are listed too
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    FEvap& f = Open();
    f.cboApp.SetListIndex(1);
    f.cboNC.SetText("2");
    f.optBrine(w.computed).SetValue(true);
    for (auto [box, text] : std::vector<std::pair<forms::TextBox*, std::string>>{
             {&f.txtBrine(w.box), w.value}, {&f.txtBrine(3), "30"}, {&f.txtBrine(4), "35"}, {&f.txtRef(0), "75"},
             {&f.txtRef(2), "50"}})
      ASSERT_TRUE(Type(*box, text)) << text;
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    std::string shown;
    for (const std::string& p : Prompts()) shown += p + "\n";
    ASSERT_TRUE(f.Results.IsAllocated()) << shown;
    int checked = 0;
    for (vb::Integer i = f.Results.LBound(); i <= f.Results.UBound(); ++i) {
      const trelm::ModelResult& r = f.Results(i);
      if (!r.Messages.IsAllocated()) continue;
      for (const std::string& m : r.Messages.Elements()) {
        shown += r.Model + ": " + m + "\n";
        if (m.rfind("[W", 0) == 0) ++checked;
      }
    }
    for (const char* internal : {"VORTAX", "BalanceBrineSide", "ROUTINE", "invalid property"})
      EXPECT_EQ(shown.find(internal), std::string::npos) << shown;
    EXPECT_FALSE(std::regex_search(shown, std::regex("Error -?[0-9]"))) << shown;
    EXPECT_GT(checked, 0) << shown;
    f.UnloadSilently();
  }
}

}  // namespace
