// The design version a condenser series needs for a duty, and the limits it puts in the engine's
// check values. The MJX series is designed for 28 bar(g) with a 120 degC shell and 90 degC tubes,
// 42 bar(g) in its high-pressure version, 25 bar(g) with 150 degC shell and 110 degC tubes in its
// high-temperature version.
#include <gtest/gtest.h>

#include "CondenserTestSupport.h"
#include "pelna/CondSlots.h"
#include "mCondenser.h"
#include "mGenericUtility_Results.h"

namespace {

using condtest::CondenserDatabaseTest;
namespace ck = pelna::CondRatingCheck;

const std::string kHP = "It is needed the High Pressure version with the selected refrigerant!";
const std::string kT = "It is needed the High Temperature version with the required input conditions!";
const std::string kNotApproved = "This series is not approved at the required input conditions";

// MJX limits in Pa absolute with the reduction factor 1.
constexpr vb::Single kDesign = 2.9e6f, kHigh = 4.3e6f, kHighTemp = 2.6e6f;

class SeriesVersion : public CondenserDatabaseTest {
 protected:
  void SetUp() override {
    CondenserDatabaseTest::SetUp();
    check = com::Array<vb::Single>(0, trelm::kCondRatingCheckUpper);
    check(ck::PdesignReduction) = 1.0f;
  }
  void Decide(vb::Single temperature, vb::Single pressure, const std::string& series = "MJX") {
    trelm::GetSeriesVersion_C(check, series, temperature, pressure, version, message);
  }
  std::vector<vb::Single> Limits() const {
    return {check(ck::TdewMax), check(ck::Pmax), check(ck::TvapInMax), check(ck::TtubeMax)};
  }
  com::Array<vb::Single> check;
  std::string version = "x", message = "x";
};

TEST_F(SeriesVersion, FromTheRefrigerantSide) {
  using L = std::vector<vb::Single>;
  const L standard = {120, kDesign, 120, 90}, high = {120, kHigh, 120, 90}, hot = {150, kHighTemp, 150, 110};
  struct Case {
    vb::Single t, p;
    const char* version;
    std::string message;
    L limits;
  };
  const std::vector<Case> cases = {
      {120.004f, kDesign, "", "", standard},  // on the limits (0.005 above still counts as on them)
      {40, 1.0e6f, "", "", standard},
      {100, 3.5e6f, "HP", kHP, high},
      {100, kHigh, "HP", kHP, high},
      {100, 4.4e6f, "N/A", kNotApproved + " with ", standard},
      {130, 2.5e6f, "T", kT, hot},
      {130, 2.7e6f, "HP", kHP, high},  // hot vapour at a pressure above the T version: HP, not N/A
      {150.01f, 1.0e6f, "N/A", kNotApproved, standard},
      {170, 5.0e6f, "N/A", kNotApproved, standard},
  };
  for (const Case& c : cases) {
    Decide(c.t, c.p);
    EXPECT_EQ(version, c.version) << c.t << " " << c.p;
    EXPECT_EQ(message, c.message) << c.t << " " << c.p;
    EXPECT_EQ(Limits(), c.limits) << c.t << " " << c.p;
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SeriesVersion, DesignPressureFromTheReducedGaugePressure) {
  db::ExecuteScript(*trelm::ProgramGlobals.DbConnection,
                    "INSERT INTO C_PMAX VALUES ('FIX', 20, 120, 90, 30, 18, 150, 110);");
  trelm::SeriesDesignLimits l;
  trelm::GetMaxPressure_C("FIX", 0.9f, l);
  EXPECT_EQ(l.DesignPressure, 1900000.0f);
  EXPECT_EQ(l.HighPressure, 2800000.0f);
  trelm::GetMaxPressure_C("FIX", 1.0f, l);
  EXPECT_EQ(l.DesignPressure, 2100000.0f);
  EXPECT_EQ(l.HighTempTempTubes, 110.0f);

  // A series without limits: 2.8E6 Pa and no temperature at all, so only a duty at 0 degC passes.
  trelm::SeriesDesignLimits none;
  trelm::GetMaxPressure_C("NOSUCH", 1.0f, none);
  EXPECT_EQ(none.DesignPressure, 2800000.0f);
  EXPECT_EQ(none.DesignTempShell, 0.0f);
  Decide(0.004f, 1.0e6f, "NOSUCH");
  EXPECT_EQ(version, "");
  Decide(0.006f, 1.0e6f, "NOSUCH");
  EXPECT_EQ(version, "N/A");
  EXPECT_EQ(message, kNotApproved);
}

TEST_F(SeriesVersion, SecondaryFluidTemperatures) {
  struct Case {
    vb::Single t, p;        // refrigerant side
    vb::Single brine;       // secondary-fluid outlet
    bool ok;
    const char* version;
    std::string message;
  };
  const std::string tubesT = "It is needed the High Temperature version with the required tube side input conditions!";
  const std::string tubesNA = "This series is not approved at the required input conditions!";
  const std::vector<Case> cases = {
      {40, 1.0e6f, 35, true, "", ""},
      {40, 1.0e6f, 90.004f, true, "", ""},
      {40, 2.5e6f, 100, true, "T", tubesT},  // a standard series moves to the T version
      {40, 2.8e6f, 100, false, "N/A", tubesNA + "\r\nPlease, reduce the tube side temperatures or the condensing temperature."},
      {40, 1.0e6f, 115, false, "N/A", tubesNA},
      {100, 3.5e6f, 95, false, "N/A",
       "This series is not approved at the required input conditions! The selected refrigerant requires the High "
       "Pressure version but the secondary fluid temperatures require the High Temperature version."},
      {130, 2.5e6f, 115, false, "N/A",
       "This series is not approved at the required input conditions (secondary fluid temperatures too high)!"},
      {130, 2.5e6f, 105, true, "T", kT},   // within the T version's tube limit
      {170, 1.0e6f, 200, true, "N/A", kNotApproved},  // not approved already: nothing changes
  };
  for (const Case& c : cases) {
    Decide(c.t, c.p);
    const bool ok = trelm::CheckSecondaryTemps_C(check, "MJX", c.brine, c.p, version, message);
    EXPECT_EQ(ok, c.ok) << c.t << " " << c.brine;
    EXPECT_EQ(version, c.version) << c.t << " " << c.brine;
    EXPECT_EQ(message, c.message) << c.t << " " << c.brine;
  }
  // Moved to T by the tubes: the shell's dew limit stays that of the standard version.
  Decide(40, 2.5e6f);
  ASSERT_TRUE(trelm::CheckSecondaryTemps_C(check, "MJX", 100, 2.5e6f, version, message));
  EXPECT_EQ(Limits(), (std::vector<vb::Single>{120, kHighTemp, 150, 110}));
  // Only a standard series can be moved.
  std::string hp = "HP", text = "kept";
  EXPECT_FALSE(trelm::CheckHighTempVersion_C(check, "MJX", 100, 2.5e6f, hp, text));
  EXPECT_EQ(hp, "HP");
  EXPECT_EQ(text, "kept");
}

TEST_F(SeriesVersion, PedCategoryFollowsTheDesignPressureOfTheVersion) {
  // The rating gives each model the PED category of its refrigerant volume at the gauge design
  // pressure of the version chosen. TQ21-13 (28.7 litres, 32 bar(g), 45 bar(g) in the HP version)
  // lies at about 920 and 1290 bar litres, on either side of the limit of 1000.
  db::Recordset rs = Models("TQ", "2P", "CU", "TQ21-13");
  ASSERT_EQ(rs.RecordCount(), 1);
  const com::Variant volume = rs.Field("VolumeR");
  const auto category = [&](vb::Single t, vb::Single p, vb::Single fluid) {
    Decide(t, p, "TQ");
    const vb::Single ps = (check(ck::Pmax) / 100000.0f - 1.0f) / check(ck::PdesignReduction);
    return trelm::GetPEDcategory(volume, fluid, ps, 1.0f);
  };
  EXPECT_EQ(category(60, 1.5e6f, 81), "II");
  EXPECT_EQ(version, "");
  EXPECT_EQ(category(60, 4.0e6f, 81), "III");
  EXPECT_EQ(version, "HP");
  // Ammonia, a fluid of group 1, one category higher at the same pressure and volume.
  EXPECT_EQ(category(60, 1.5e6f, 48), "III");
  EXPECT_EQ(category(60, 4.0e6f, 48), "IV");
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
