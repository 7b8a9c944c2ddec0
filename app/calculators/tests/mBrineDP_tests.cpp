// The pressure-drop curve module: the range grid, the correction factor, the values kept per point,
// the display text of a point's messages, list positions over curves of different lengths and the
// CSV file's text.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ProductDatabaseSupport.h"
#include "mBrineDP.h"
#include "mGenericUtility.h"
#include "vb/error.h"

namespace {

using namespace trelm;

TEST(PressureDropRange, PointsFollowMinStepAndTheRoundedCount) {
  struct Case {
    const char* name;
    double min;
    std::optional<double> max;
    double step;
    std::vector<double> points;
  } cases[] = {
      // The count (Max - Min) / Step is rounded half to even: 3.5 gives 4, 2.5 gives 2.
      {"Max half a step beyond the last point", 1, 2.75, 0.5, {1, 1.5, 2, 2.5, 3}},
      {"Max half a step short of it", 1, 2.25, 0.5, {1, 1.5, 2}},
      {"Max itself not a point", 1, 2, 0.3, {1, 1.3, 1.6, 1.9}},
      {"flows in m3/h", 36, 72, 9, {36, 45, 54, 63, 72}},
      {"no Max: the single point Min", 2, std::nullopt, 0, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> x = RangePoints(c.min, c.max, c.step);
    ASSERT_EQ(x.size(), c.points.size());
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], c.points[i], 1e-12);
  }
  // 36 to 72 m3/h are 0.01 to 0.02 m3/s.
  const std::vector<double> flows = RangePoints(36, 72, 9);
  EXPECT_NEAR(flows.front() / 3600, 0.01, 1e-15);
  EXPECT_NEAR(flows.back() / 3600, 0.02, 1e-15);
  // One velocity over a bundle: 1 m/s in 100 tubes of 12 mm in two passes.
  EXPECT_NEAR(FlowFromVelocity(1, 0.012f, 100, 2), 0.005655, 5e-7);
}

TEST(PressureDropRange, ImpossibleRangesAreRunTimeErrors) {
  struct Case {
    const char* name;
    double min, max, step;
    int32_t error;
  } cases[] = {
      {"a step of 0", 1, 2, 0, vb::err::DivisionByZero},
      {"more points than a 16-bit count holds", 0.05, 10000, 0.05, vb::err::Overflow},
      {"a step of the wrong sign", 1, 2, -0.5, vb::err::SubscriptOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      RangePoints(c.min, c.max, c.step);
      ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.Number(), c.error);
    }
  }
}

TEST(PressureDropPoint, CorrectionFactorAndTheBreakdownOfAPoint) {
  DPTubeData tube;
  tube.CorrDP = 1.1;
  struct Case {
    double commercial;
    bool none;
    double factor;
  } cases[] = {{1.05, false, 1.155}, {0, false, 1.1}, {-1, false, 1.1}, {1.05, true, 1}};
  for (const Case& c : cases) {
    tube.CommCorrDP = c.commercial;
    EXPECT_NEAR(DPCorrectionFactor(tube, c.none), c.factor, 1e-12) << c.commercial << " " << c.none;
  }

  tube.NTUBES = 120;
  tube.NPASSES = 2;
  DPTubeOutputs out;
  out.DPNozzleIn = 1200;
  out.DPNozzleOut = 800;
  out.DPTubeDistributed = 9000;
  out.DPTubeConcentrated = 1500;
  out.DPBend = 2500;
  const double factor = 1.155;
  out.DPTot = (1200 + 800 + 9000 + 1500 + 2500) * factor;
  const DPPoint p = MakeDPPoint(0.0125, tube, 1.5, factor, out);
  using namespace DPRes;
  // The components carry the factor and sum to the engine's total; the shares refer to the
  // uncorrected total and sum to 100 %.
  double sum = 0;
  for (int k : {DPNozzleIn, DPNozzleOut, DPTubeDistributed, DPTubeConcentrated, DPBend}) sum += p[k];
  EXPECT_NEAR(sum, p[DPTot], 1e-3 * p[DPTot] * 1e-3);
  EXPECT_NEAR(p[DPTubeDistributed], 9000 * factor, 1e-2);
  EXPECT_NEAR(p[ShareNozzles], 2000.0 / 15000 * 100, 1e-4);
  EXPECT_NEAR(p[ShareDistributed], 60, 1e-4);
  EXPECT_NEAR(p[ShareConcentrated], 4000.0 / 15000 * 100, 1e-4);
  EXPECT_NEAR(p[ShareNozzles] + p[ShareDistributed] + p[ShareConcentrated], 100, 1e-4);
  EXPECT_FLOAT_EQ(p[CorrFactor], 1.155f);
  EXPECT_FLOAT_EQ(p[FBend], 1.5f);

  // Nothing flows: a total of 0 gives shares of 0, not a division by zero.
  const DPPoint still = MakeDPPoint(0, tube, 1.5, factor, DPTubeOutputs{});
  EXPECT_EQ(still[ShareNozzles], 0);
  EXPECT_EQ(still[ShareDistributed], 0);
  EXPECT_EQ(still[ShareConcentrated], 0);
}

// Curves of npoints points each, the pressure drop 1 kPa x (curve + 1) x (point + 1).
std::vector<DPCurveResult> Curves(const std::vector<int>& npoints) {
  std::vector<DPCurveResult> curves;
  for (size_t m = 0; m < npoints.size(); ++m) {
    DPCurveResult c;
    c.Model = "M" + std::to_string(m);
    c.Series = "MJZ";
    c.CFG = "2P";
    c.Brine = "Water";
    c.Temperature = 30;
    c.Density = 995.7f;
    c.Viscosity = 0.797f;
    c.TubeMaterial = "SS";
    c.Fit = {0.99f, 1.5f, 0.25f, 0.125f};
    for (int i = 0; i < npoints[m]; ++i) {
      DPPoint p{};
      p[DPRes::Flow] = 0.01f + 0.0025f * static_cast<float>(i);
      p[DPRes::VelTube] = 1 + 0.25f * static_cast<float>(i);
      p[DPRes::DPTot] = 1000.0f * static_cast<float>((m + 1) * (i + 1));
      c.Res.push_back(p);
      c.ErrNo.push_back(0);
      c.ErrMsg.push_back("");
    }
    curves.push_back(c);
  }
  return curves;
}

TEST(PressureDropList, PositionsMapOntoEachCurvesOwnPoints) {
  // Kept runs of different ranges listed together: 5, 3 and 4 points.
  const std::vector<DPCurveResult> curves = Curves({5, 3, 4});
  struct Case {
    int position, curve, point;
  } cases[] = {{1, 0, 0}, {5, 0, 4}, {6, 1, 0}, {8, 1, 2}, {9, 2, 0}, {12, 2, 3}};
  for (const Case& c : cases) {
    int m = -9, p = -9;
    ASSERT_TRUE(GetCurvePoint(curves, c.position, m, p)) << c.position;
    EXPECT_EQ(m, c.curve) << c.position;
    EXPECT_EQ(p, c.point) << c.position;
  }
  for (int outside : {0, -1, 13, 100}) {
    int m = -9, p = -9;
    EXPECT_FALSE(GetCurvePoint(curves, outside, m, p)) << outside;
    EXPECT_EQ(m, -1);
    EXPECT_EQ(p, -1);
  }
}

TEST(PressureDropList, TheFitUsesOnlyTheRatedPointsAgainstFlowOrVelocity) {
  std::vector<DPCurveResult> curves = Curves({5});
  curves[0].ErrNo[2] = 500000;
  std::vector<float> x, y;
  CurveFitData(curves[0], false, x, y);
  const auto near = [](const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << i;
  };
  near(x, {36, 45, 63, 72});  // m3/h, the failed point left out
  near(y, {1, 2, 4, 5});      // kPa
  CurveFitData(curves[0], true, x, y);
  near(x, {1, 1.25f, 1.75f, 2});  // the computed tube velocity
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2) lines.push_back(text.substr(start, p - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}
std::vector<std::string> Fields(const std::string& line) { return SplitText(line, ","); }

TEST(PressureDropCsv, TwoModelsOfFivePointsMakeThirteenLinesOf42Fields) {
  std::vector<DPCurveResult> curves = Curves({5, 5});
  curves[1].Res[1][DPRes::Flow] = 0.0125f;
  curves[1].ErrNo[3] = 500000;
  curves[1].Fit = {0, 0, 0, 0};  // fewer than three rated points: no curve
  curves[1].Brine = "Glycol mix";
  curves[1].Temperature = -999;  // the user-defined fluid
  for (bool velocity : {true, false}) {
    SCOPED_TRACE(velocity ? "velocity range" : "flow-rate range");
    const std::vector<std::string> lines = SplitLines(CurvesCsvText(curves, velocity, "TRELM 1.0 - 2026"));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "TRELM 1.0 - 2026");
    for (size_t k = 1; k < lines.size(); ++k) EXPECT_EQ(Fields(lines[k]).size(), 42u) << k;
    EXPECT_EQ(Fields(lines[1])[41], "RC");
    const std::string unitEnd = velocity ? "DP/(m/s),-,-" : "DP/(m3/h),-,-";
    EXPECT_EQ(lines[2].substr(lines[2].size() - unitEnd.size()), unitEnd);
    EXPECT_EQ(Fields(lines[2])[1], "\xB0" "C") << "the degree sign is one byte";
    EXPECT_EQ(Fields(lines[2])[34], "\xB0" "deg");
    // The record's fields repeat on every line of its curve.
    for (size_t k = 4; k <= 7; ++k)
      for (int f : {0, 1, 2, 3, 4, 5, 6, 30, 38, 39, 40, 41}) EXPECT_EQ(Fields(lines[k])[f], Fields(lines[3])[f]);
    const std::vector<std::string> user = Fields(lines[9]);
    EXPECT_EQ(user[0], "Glycol mix");
    EXPECT_EQ(user[1], "-999.00");
    EXPECT_EQ(user[7], "45.000");  // 0.0125 m3/s
    EXPECT_EQ((std::vector<std::string>(user.begin() + 38, user.end())), (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_EQ(Fields(lines[11])[37], "500000");
    EXPECT_EQ(Fields(lines[3])[38], "1.5");
    EXPECT_EQ(Fields(lines[3])[41], "0.99");
  }
}

class PressureDropMessages : public shelltest::ProductDatabaseTest {};

TEST_F(PressureDropMessages, APointsMessagesAreItsOwnLinesAndAFailureIsSaidInWords) {
  Connect();
  DPCurveResult c = Curves({4})[0];
  // A rib height ratio outside the friction correlation: the text itself holds "/" ("e/Di").
  c.ErrMsg = {"W0026_0.048_-1E+35_18/W0027_4000.0_5000_18", "", "Overflow\r\nCalculateDPTUBE", "W5002_7.0_-1E+35_18"};
  c.ErrNo = {0, 0, 6, 500000};
  BuildPointMessages(c);
  ASSERT_EQ(c.Messages.size(), 4u);
  const std::vector<std::string> lines = SplitText(c.Messages[0], "\r\n");
  ASSERT_EQ(lines.size(), 2u) << c.Messages[0];
  EXPECT_NE(lines[0].find("[W0026]"), std::string::npos);
  EXPECT_NE(lines[0].find("e/Di"), std::string::npos) << "one message stays one line";
  EXPECT_NE(lines[1].find("[W0027]"), std::string::npos);
  EXPECT_EQ(c.Messages[1], "");
  EXPECT_EQ(c.Messages[2].rfind("The calculation of this point stopped: ", 0), 0u) << c.Messages[2];
  EXPECT_EQ(c.Messages[2].find("CalculateDPTUBE"), std::string::npos) << c.Messages[2];
  EXPECT_NE(c.Messages[3].find("[W5002]"), std::string::npos);
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(PressureDropMessages, TheCatalogueRefusesAPressureDropCorrectionOfZero) {
  Connect();
  // The correction multiplies every component and divides the total into its shares: it must be
  // above 0. A commercial correction of 0 stands for none and is kept.
  EXPECT_THROW(db::ExecuteScript(*ProgramGlobals.DbConnection, "UPDATE C_Models SET CorrDP = 0;"), vb::Error);
  EXPECT_NO_THROW(db::ExecuteScript(*ProgramGlobals.DbConnection, "UPDATE C_Models SET CommCorrDP = 0;"));
}

}  // namespace
