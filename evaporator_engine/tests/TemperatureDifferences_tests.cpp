// Terminal and logarithmic mean temperature differences, the overall coefficient a duty implies and
// the tube-layout check of the shell-side methods.
#include <gtest/gtest.h>

#include <cmath>

#include "EvapTestSupport.h"

namespace {

using namespace morvi_test;

class TemperatureDifferences : public EngineTest {
 protected:
  void SetUp() override {
    UseStandIn([](st::PhysPropCode, vb::Single, vb::Single, vb::Single, vb::Integer) -> double { return 0; });
  }
};

TEST_F(TemperatureDifferences, EdgeCases) {
  struct Dtml {
    double dt1, dt2, expected;
    vb::Long err;
    const char* msg;
  };
  const Dtml dtml[] = {
      {10, 5, 5 / std::log(2.0), 0, "W0001_1_1_18/"},
      {-10, -5, 5 / std::log(2.0), 0, "W0001_1_1_18/"},
      {10, 10, 10, 0, "W0001_1_1_18/"},
      {10, 10.005, 10.0025, 0, "W0001_1_1_18/"},  // within 0.01 K: the arithmetic mean
      {-10, -10.005, 10.0025, 0, "W0001_1_1_18/"},
      {0, 0, 0, 0, "W0001_1_1_18/"},
      {10, -5, 0, 500000, "W5577_-1E+35_-1E+35_18/"},  // a temperature cross
      {0, 5, 0, 5, "Invalid procedure call or argument\r\nCalculateDTML"},  // ln 0
      {5, 0, 0, 11, "Division by zero\r\nCalculateDTML"},
  };
  for (const Dtml& c : dtml) {
    double a = c.dt1, b = c.dt2;
    sErrMsg = "W0001_1_1_18/";
    const double r = com::Call(*engine, "CalculateDTML", a, b, lngErr, sErrMsg).ToDouble();
    EXPECT_NEAR(r, c.expected, 1e-12) << c.dt1 << " " << c.dt2;
    EXPECT_EQ(lngErr, c.err) << c.dt1 << " " << c.dt2;
    EXPECT_EQ(sErrMsg, c.msg) << c.dt1 << " " << c.dt2;
  }
  EXPECT_NEAR(5 / std::log(2.0), 7.2135, 1e-4);

  // Continuous where the band of the arithmetic mean begins: just outside it the logarithmic mean of
  // 1 and 1.0101 K, just inside the arithmetic mean of 1 and 1.0099 K, within 1e-5 K of each other.
  {
    double a = 1, b = 1.0101, c = 1, d = 1.0099;
    const double outside = com::Call(*engine, "CalculateDTML", a, b, lngErr, sErrMsg).ToDouble();
    const double inside = com::Call(*engine, "CalculateDTML", c, d, lngErr, sErrMsg).ToDouble();
    EXPECT_NEAR(outside - inside, 0.0001, 1e-5);
  }

  // The logarithmic mean lies between the two differences.
  for (double b : {0.5, 2.0, 7.0, 9.99, 30.0}) {
    double a = 10, bb = b;
    const double r = com::Call(*engine, "CalculateDTML", a, bb, lngErr, sErrMsg).ToDouble();
    EXPECT_GE(r, std::min(a, b) - 1e-12);
    EXPECT_LE(r, std::max(a, b) + 1e-12);
  }

  struct Dt {
    bool counter;
    double wTi, wTu, rTdew, rTstart, dt1, dt2;
    vb::Long err;
    const char* msg;
  };
  const Dt dt[] = {
      {true, 12, 7, 2, 1, 10, 6, 0, "W0001_1_1_18/"},
      {false, 12, 7, 2, 1, 11, 5, 0, "W0001_1_1_18/"},
      {true, 12, 0, 2, 1, 10, -1, 500000, "W5503_-1.00_-1E+35_18/"},  // cross at the outlet end
      {true, 0, 7, 2, 1, -2, 6, 500000, "W5504_-2.00_-1E+35_18/"},    // cross at the inlet end
      {false, 12, 2, 2, 1, 11, 0, 0, "W0001_1_1_18/"},                // a zero difference passes
  };
  for (const Dt& c : dt) {
    bool counter = c.counter;
    double wTi = c.wTi, wTu = c.wTu, rTdew = c.rTdew, rTstart = c.rTstart, dt1 = 0, dt2 = 0;
    sErrMsg = "W0001_1_1_18/";
    com::Call(*engine, "CalculateDT", counter, rTdew, wTu, rTstart, wTi, dt1, dt2, lngErr, sErrMsg);
    EXPECT_EQ(dt1, c.dt1) << c.msg;  // written also when the check fails
    EXPECT_EQ(dt2, c.dt2) << c.msg;
    EXPECT_EQ(lngErr, c.err) << c.msg;
    EXPECT_EQ(sErrMsg, c.msg);
  }

  struct Ohtc {
    double q, dtml, sper, l, dl, n, expected;
    vb::Long err;
  };
  const Ohtc ohtc[] = {
      {10000, 5, 0.1, 2, 0, 100, 100, 0},
      {10000, 5, 0.1, 2.2, 0.2, 100, 100, 0},  // the plain tube ends do not count
      {10000, 0, 0.1, 2, 0, 100, 0, 11},
      {10000, 5, 0.1, 2, 2, 100, 0, 11},
  };
  for (const Ohtc& c : ohtc) {
    double q = c.q, dtmlv = c.dtml, sper = c.sper, l = c.l, dl = c.dl, n = c.n;
    const double r = com::Call(*engine, "CalculateOHTC", q, dtmlv, sper, l, dl, n, lngErr, sErrMsg).ToDouble();
    EXPECT_NEAR(r, c.expected, 1e-9) << c.l << " " << c.dl;
    EXPECT_EQ(lngErr, c.err);
    if (c.err) { EXPECT_EQ(sErrMsg, "Division by zero\r\nCalculateOHTC"); }
  }

  struct Angle {
    double method, layout, expected;
    bool warned;
  };
  const Angle angle[] = {
      {0, 4, 1, true},      {0, 3.9999, 1, true}, {1, 4, 4, false}, {0, 1, 1, false},
      {0, 2, 2, false},     {0, 3, 3, false},     {0.0004, 4, 1, true}, {0, 4.001, 4.001, false},
  };
  for (const Angle& c : angle) {
    sErrMsg = "W0001_1_1_18/";
    const double r = engine->Check_Geometry_Angle(c.method, c.layout, "W0540", lngErr, sErrMsg);
    EXPECT_EQ(r, c.expected) << c.method << " " << c.layout;
    EXPECT_EQ(lngErr, 0);
    EXPECT_EQ(sErrMsg, c.warned ? "W0001_1_1_18/W0540_-1E+35_-1E+35_18/" : "W0001_1_1_18/")
        << c.method << " " << c.layout;
  }
  // Not part of the interface reached by name.
  double m = 0, l = 4;
  std::string code = "W0540";
  EXPECT_THROW(com::Call(*engine, "Check_Geometry_Angle", m, l, code, lngErr, sErrMsg), vb::Error);
}

}  // namespace
