// The desuperheater form's balance with the vapour inlet temperature to be found, on the real
// condenser engine and property data: the shipped duty (30 kW of R407C hot gas at 2.0 MPa leaving at
// 60 degC, dew point near 50 degC) with the vapour flow entered instead of the inlet temperature.
// A flow of 0.33 kg/s needs vapour at about 139 degC, 89 K superheated, close to the top of the
// superheated table (100 K): the form balances it and shows the inlet; less flow needs a hotter
// inlet, and a flow whose inlet would lie beyond the table gives the message that says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FDesupTestSupport.h"

namespace {

using namespace desuptest;

class DesupHotGasBalance : public FDesupTest {
 protected:
  // The defaults with the vapour inlet emptied and `flow` kg/s entered; true when the balance ran.
  bool Balance(FDesup& f, const std::string& flow) {
    Type(f.txtRef(2), "");
    Type(f.txtRef(4), flow);
    messages->Messages.clear();
    f.Busy = true;
    const bool done = f.CalculateThermalBalance();
    f.Busy = false;
    return done;
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> p;
    for (const auto& m : messages->Messages) p.push_back(m.Prompt);
    return p;
  }
};

TEST_F(DesupHotGasBalance, TheInletTemperatureOfTheVapourFlowIsFoundInsideTheTable) {
  FDesup& f = Open();
  ASSERT_EQ(f.txtBrine(0).Text(), "30.0");
  ASSERT_EQ(f.txtRef(3).Text(), "60.0");
  double previous = 1e9;
  for (const char* flow : {"0.30", "0.33", "0.40", "0.60"}) {
    SCOPED_TRACE(flow);
    ASSERT_TRUE(Balance(f, flow)) << (Prompts().empty() ? "" : Prompts().front());
    EXPECT_EQ(Prompts(), std::vector<std::string>{});
    EXPECT_EQ(f.JR, 2) << "the inlet temperature is the unknown";
    ASSERT_FALSE(f.txtRef(2).Text().empty());
    const double inlet = Num(f.txtRef(2));
    EXPECT_GT(inlet, 60);
    EXPECT_LT(inlet, previous) << "more vapour, less superheat for the same duty";
    previous = inlet;
    if (std::string(flow) == "0.33") {
      EXPECT_NEAR(inlet, 139, 3);
      EXPECT_NEAR(f.CalcValues.VapourTin, inlet, 0.05) << "the box shows the balanced value";
    }
  }
}

TEST_F(DesupHotGasBalance, AnInletBeyondTheTableGivesItsMessage) {
  FDesup& f = Open();
  EXPECT_FALSE(Balance(f, "0.20"));  // 150 kJ/kg of superheat: far beyond 100 K
  const auto prompts = Prompts();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("property tables"), std::string::npos) << prompts[0];
  EXPECT_EQ(prompts[0].find("invalid property"), std::string::npos) << prompts[0];
  EXPECT_TRUE(f.txtRef(2).Text().empty());
}

}  // namespace
