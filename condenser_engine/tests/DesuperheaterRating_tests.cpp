// The desuperheater ratings of a catalogue-like model, by name on the real property component: R134a
// vapour cooled from 80 degC towards its dew point by water. The NTU method predicts the outlet
// temperatures and the capacity; the LMTD method, given those temperatures, must find the model's
// own surface again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pelna/CondSlots.h"
#include "../../engine_common/tests/RatingFixtures.h"
#include "com/array.h"
#include "com/object.h"
#include "NtuSettling.h"
#include "engine_common/ST_mObjectLoader.h"

namespace {

namespace fs = std::filesystem;
using namespace pelna;
namespace I = CondRatingIn;
namespace D = DesupRatingIn;
namespace K = CondRatingCheck;
namespace O = CondRatingOut;
namespace DO = DesupRatingOut;
constexpr vb::Single NA = vb::NotAvailable;
constexpr vb::Long kR134a = 81, kWater = 46;

class DesuperheaterRating : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program = TRELM_PROGRAM_DIR;
    if (!fs::exists(program / "libVortaxn.so") || !fs::exists(program / "tavrin" / "Fl_data.bnr"))
      GTEST_SKIP() << "the property component is not in the program folder";
    engine = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\Pelna.dll", "cSTCondOutside");
    std::string tavrin = (program / "tavrin").string();
    com::Call(engine, "SetWorkingFolder_CAS", tavrin, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", kR134a, vb::Single(0), side, lngErr, sErrMsg);
    side = 2;
    com::Call(engine, "SetFluid_CAS", kWater, vb::Single(0), side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    models = rating_fixtures::LoadModels(PELNA_FIXTURES_DIR, "desuperheater_models.csv");
    check = rating_fixtures::LoadChecks(PELNA_FIXTURES_DIR, "check_values.csv", K::kUpper);
    // The condensing pressure at a dew point of 40 degC.
    vb::Single p = 0;
    com::Call(engine, "CalculateTPref", vb::Single(40), NA, vb::Single(1), p, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    pin = p;
  }

  // 2 kg/s of vapour at 80 degC, water 0.0015 m3/s from 30 degC; outlets 50 and 38 degC.
  com::Array<vb::Single> Input() {
    com::Array<vb::Single> in(0, D::kUpper);
    for (const auto& [slot, value] : models.at("DS154-2 2P")) in(slot) = static_cast<vb::Single>(value);
    in(I::BrineCode) = kWater;
    in(I::RefCode) = kR134a;
    in(I::Q) = 55000;
    in(I::wTi) = 30;
    in(I::wTu) = 38;
    in(I::wMV) = 0.0015f;
    in(D::rMFR) = 2;
    in(D::rTi) = 80;
    in(D::rTu) = 50;
    in(D::rPin) = pin;
    in(I::FlowArrangement) = 1;
    in(I::ReusePhysProp) = 0;
    in(D::ConvTol1) = 0.01f;
    in(D::ConvTol2) = 0.01f;
    return in;
  }

  com::Array<vb::Single> Rate(com::Array<vb::Single> in, const char* method) {
    com::Array<vb::Single> out(0, DO::kUpper);
    sErrMsg.clear();
    com::Call(engine, method, in, check, out, lngErr, sErrMsg);
    return out;
  }

  com::ObjectPtr engine;
  std::map<std::string, std::map<int, double>> models;
  com::Array<vb::Single> check;
  vb::Single pin = 0;
  vb::Long lngErr = -1;
  std::string sErrMsg;
};

TEST_F(DesuperheaterRating, NtuPredictionAndLmtdCheckAgree) {
  const auto ntu = Rate(Input(), "MakeRatingDesuperheater_NTU");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double q = ntu(DO::Result), rOut = ntu(DO::rTuCalc), wOut = ntu(DO::wTuCalc);
  EXPECT_GT(q, 10000);
  // Temperatures in order: the vapour cools, stays superheated and stays warmer than the water
  // entering; the water warms and stays colder than the vapour entering.
  EXPECT_LT(rOut, 80);
  EXPECT_GT(rOut, ntu(DO::rTdew));
  EXPECT_GT(rOut, 30);
  EXPECT_GT(wOut, 30);
  EXPECT_LT(wOut, 80);
  // Both fluids carry the capacity: the water by its heat-capacity rate, the vapour by its enthalpy,
  // whose mean specific heat over the span lies between those of its ends (it rises towards the dew
  // line; the vapour leaves at the shell's lower outlet pressure, where its enthalpy is a little
  // higher: 2 % below the lower end).
  EXPECT_NEAR(ntu(O::wDensity) * ntu(O::wCp) * 0.0015 * (wOut - 30), q, 0.02 * q);
  EXPECT_GT(q, 0.98 * 2 * ntu(DO::VapInCp) * (80 - rOut));
  EXPECT_LT(q, 2 * ntu(DO::VapOutCp) * (80 - rOut));
  EXPECT_GT(ntu(DO::Epsilon), 0);
  EXPECT_LT(ntu(DO::Epsilon), 1);
  EXPECT_NEAR(ntu(DO::Margin), (q - 55000) * 100 / 55000, 0.01);

  // The LMTD method on the predicted duty needs the model's own surface.
  auto in = Input();
  in(I::Q) = static_cast<vb::Single>(q);
  in(D::rTu) = static_cast<vb::Single>(rOut);
  in(I::wTu) = static_cast<vb::Single>(wOut);
  const auto lmtd = Rate(in, "MakeRatingDesuperheater");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NEAR(lmtd(DO::Result), lmtd(O::Sext), 0.05 * lmtd(O::Sext));
  EXPECT_NEAR(lmtd(DO::Margin), 0, 5);
  EXPECT_NEAR(lmtd(DO::K), ntu(DO::K), 0.03 * ntu(DO::K));
  // Slots that belong to the other method stay not available.
  EXPECT_EQ(lmtd(DO::Epsilon), NA);
  EXPECT_EQ(lmtd(DO::wWMIN), NA);
  EXPECT_EQ(ntu(O::ReusePhysProp), NA);
}

TEST_F(DesuperheaterRating, TwoShellPassesWithFourTubePassesGetTheirCapacity) {
  // Two refrigerant passes around four tube passes: two one-shell exchangers in series, nearer to
  // counter-current than one shell pass, so at least as much capacity.
  auto in = Input();
  in(I::NPASSES) = 4;
  for (int s = I::NTTxP1; s <= I::NTTxP4; ++s) in(s) = 5;
  in(I::wMV) = 0.0008f;  // the same tube velocity in half the tubes per pass
  const auto one = Rate(in, "MakeRatingDesuperheater_NTU");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  in(I::NPRef) = 2;
  const auto two = Rate(in, "MakeRatingDesuperheater_NTU");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(two(DO::Result), 0);
  EXPECT_GE(two(DO::Epsilon), one(DO::Epsilon));
  EXPECT_GE(two(DO::Result), one(DO::Result) * 0.999);
}

TEST_F(DesuperheaterRating, ToleranceOfZeroUsesUpTheIterationsAndWarns) {
  auto in = Input();
  in(D::ConvTol1) = 0;
  const auto out = Rate(in, "MakeRatingDesuperheater_NTU");
  EXPECT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NE(sErrMsg.find("W0580_-1E+35_-1E+35_18/"), std::string::npos) << sErrMsg;
  EXPECT_NE(out(DO::Result), NA);
}

// The NTU iteration's stop rule over whole iterations: W0580 on the 26th pass whether that pass
// settled or not, never before it; a side that settled stays settled. The real iteration contracts
// by a factor of some hundreds a pass and sits on its fixed point after five, so that a tolerance
// which ends it settled on exactly its 26th pass exists only for an iteration that creeps: the
// changes here are such iterations' (the rating's own 26th pass is covered above, with a
// tolerance of 0).
TEST(NtuSettling, TheTwentySixthPassIsWarnedOfWhetherItSettlesOrNot) {
  struct Case {
    const char* what;
    double brineTol, vapourTol;
    std::function<double(int)> brine, vapour;  // the change of each outlet over pass n, K
    int lastPass;
    bool settled, warned;
  };
  const auto creeping = [](double rate) { return [rate](int n) { return std::pow(rate, n); }; };
  const auto never = [](int) { return 1.0; };
  const double r = 0.5;  // a creeping iteration: each pass halves the change
  const Case cases[] = {
      {"both settle on pass 3", 0.2, 0.2, creeping(r), creeping(r), 3, true, false},
      {"the brine settles on pass 25", std::pow(r, 24.5), 1, creeping(r), creeping(r), 25, true, false},
      {"the brine settles on pass 26", std::pow(r, 25.5), 1, creeping(r), creeping(r), 26, true, true},
      {"the vapour settles on pass 26", 1, std::pow(r, 25.5), creeping(r), creeping(r), 26, true, true},
      {"neither settles", 0.01, 0.01, never, never, 26, false, true},
      {"the brine on pass 2, the vapour never", 0.3, 0.01, creeping(r), never, 26, false, true},
      {"the brine on pass 2, the vapour on pass 26", 0.3, std::pow(r, 25.5), creeping(r), creeping(r), 26, true, true},
      // A side that settled early stays settled when its change grows again.
      {"the brine on pass 1, rising after it, the vapour on 10", 0.6, std::pow(r, 9.5),
       [](int n) { return n == 1 ? 0.5 : 5.0; }, creeping(r), 10, true, false},
      {"a tolerance of 0 never settles", 0, 1, [](int) { return 0.0; }, creeping(r), 26, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pelna::NtuSettling settling(c.brineTol, c.vapourTol);
    int n = 0, warnings = 0;
    pelna::NtuSettling::Outcome pass{};
    do {
      ++n;
      pass = settling.Pass(n, c.brine(n), c.vapour(n));
      if (pass.warn) ++warnings;
      if (pass.warn) { EXPECT_EQ(n, pelna::kMaxNtuIterations); }
    } while (!pass.last && n < 100);
    EXPECT_EQ(n, c.lastPass);
    EXPECT_EQ(pass.settled, c.settled);
    EXPECT_EQ(warnings, c.warned ? 1 : 0);
  }
}

TEST_F(DesuperheaterRating, AShellSideMethodOtherThanKernBlocksAfterTheEcho) {
  for (const char* method : {"MakeRatingDesuperheater", "MakeRatingDesuperheater_NTU"}) {
    SCOPED_TRACE(method);
    auto in = Input();
    in(I::FlagALFAE) = 2;
    const auto out = Rate(in, method);
    EXPECT_EQ(lngErr, 500000);
    EXPECT_EQ(sErrMsg.substr(0, 6), "W5007_");
    EXPECT_FLOAT_EQ(out(DO::rMFR), 2);
    for (int s : {DO::DTML, DO::K, DO::Result, O::wCp}) EXPECT_EQ(out(s), NA) << s;
  }
}

TEST_F(DesuperheaterRating, BadInputGetsAStatusAndNoResult) {
  struct Case {
    int slot;
    vb::Single value;
  };
  const Case cases[] = {{I::Q, 0},        {I::wMV, 0},    {D::rMFR, 0},   {I::NTUBES, 0}, {I::NPASSES, 0},
                        {I::BaffleNumber, -1}, {I::SintM, 0}, {I::DIbase, 0}, {D::rTu, 90},  {D::rPin, 0}};
  for (const char* method : {"MakeRatingDesuperheater", "MakeRatingDesuperheater_NTU"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(method) + " slot " + std::to_string(c.slot));
      auto in = Input();
      in(c.slot) = c.value;
      const auto out = Rate(in, method);
      EXPECT_NE(lngErr, 0) << sErrMsg;
      EXPECT_FALSE(sErrMsg.empty());
      EXPECT_EQ(out(DO::Result), NA);
    }
  }
}


// Vapour the refrigerant's property tables do not hold. R744's superheated tables end at a dew
// temperature of 20 degC while its saturation line runs to the critical point, 31 degC: every
// desuperheater rating of R744 at an inlet pressure above its dew pressure at 20 degC ended in the
// component's error 1020 with the routine's name. Such entries block with W5612, quoting the vapour
// temperature and the dew temperature of its pressure; every refrigerant of the desuperheater's
// list at a dew temperature of 15 degC, vapour from 55 to 25 degC, rates with its balance closed
// or stops with a check of its own, both methods.
TEST_F(DesuperheaterRating, VapourBeyondThePropertyTablesBlocksWithItsOwnCheck) {
  std::vector<vb::Long> refrigerants;
  std::ifstream list(std::string(PELNA_FIXTURES_DIR) + "/../../../data/program/data/r_des.txt");
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') refrigerants.push_back(std::stol(line));
  }
  ASSERT_FALSE(refrigerants.empty());
  constexpr vb::Long kR744 = 5138;
  const auto select = [&](vb::Long refrigerant) {
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", refrigerant, vb::Single(0), side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
  };
  const auto pressure = [&](double tdew) {
    vb::Single p = 0;
    com::Call(engine, "CalculateTPref", vb::Single(tdew), NA, vb::Single(1), p, lngErr, sErrMsg);
    EXPECT_EQ(lngErr, 0) << sErrMsg;
    return p;
  };
  struct Case {
    vb::Long refrigerant;
    double tdew, rTi, rTu;
    const char* stop;  // nullptr: rates or stops with another check of its own
  };
  std::vector<Case> cases;
  for (vb::Long r : refrigerants) cases.push_back({r, 15, 55, 25, nullptr});
  cases.push_back({kR744, 25, 80, 40, "W5612_80.00_25.00_1/"});
  cases.push_back({kR744, 30.2, 70, 45, "W5612_70.00_30.20_1/"});
  for (const Case& c : cases)
    for (const char* method : {"MakeRatingDesuperheater", "MakeRatingDesuperheater_NTU"}) {
      SCOPED_TRACE(std::string(method) + ", refrigerant " + std::to_string(c.refrigerant) + ", dew " +
                   std::to_string(c.tdew));
      select(c.refrigerant);
      auto in = Input();
      in(I::RefCode) = static_cast<vb::Single>(c.refrigerant);
      in(D::rPin) = pressure(c.tdew);
      in(D::rTi) = static_cast<vb::Single>(c.rTi);
      in(D::rTu) = static_cast<vb::Single>(c.rTu);
      in(I::wTi) = 10;
      in(I::wTu) = 14;
      in(D::rMFR) = 0.5f;
      in(I::Q) = 15000;
      const auto out = Rate(in, method);
      ASSERT_TRUE(lngErr == 0 || lngErr == 500000) << lngErr << ": " << sErrMsg;
      if (c.stop) {
        EXPECT_EQ(sErrMsg, c.stop);
        EXPECT_EQ(out(DO::Result), NA);
        continue;
      }
      EXPECT_EQ(sErrMsg.find("W5612"), std::string::npos) << sErrMsg;
      if (lngErr != 0) continue;
      // The water takes what the vapour gives: its outlet (the entered one of the mean-temperature
      // method, the calculated one of the NTU method; slot 22 is the mean temperature difference)
      // between its inlet and the vapour inlet.
      const double q = out(DO::Result);
      EXPECT_GT(q, 0);
      const bool byNTU = std::string(method) == "MakeRatingDesuperheater_NTU";
      const double waterOut = byNTU ? out(DO::wTuCalc) : out(DO::wTu);
      EXPECT_GT(waterOut, 10);
      EXPECT_LT(waterOut, c.rTi);
      EXPECT_GT(out(DO::DTML), 0);
      EXPECT_LT(out(DO::DTML), c.rTi - 10);
      if (byNTU) {
        // The vapour's heat is the duty: it leaves between the water inlet and its own inlet.
        EXPECT_GT(out(DO::rTuCalc), 10);
        EXPECT_LT(out(DO::rTuCalc), c.rTi);
      }
    }
}

// The NTU prediction is one state of the model whatever outlets are entered as its first estimates:
// the outlet vapour's properties are those of the outlet the iteration reaches (taken at the entered
// outlet, the answer moved with it by up to 0.6 K), the water takes the capacity, and the vapour
// leaves superheated; a model that would cool the vapour below its dew temperature stops with
// W5839, quoting that outlet and the dew temperature. Every refrigerant of the desuperheater list.
TEST_F(DesuperheaterRating, NtuPredictionIsOneStateFromEveryStartOrStopsBelowTheDewPoint) {
  std::vector<vb::Long> refrigerants;
  std::ifstream list(std::string(PELNA_FIXTURES_DIR) + "/../../../data/program/data/r_des.txt");
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') refrigerants.push_back(std::stol(line));
  }
  ASSERT_FALSE(refrigerants.empty());
  int states = 0, belowDew = 0;
  for (const vb::Long refrigerant : refrigerants) {
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", refrigerant, vb::Single(0), side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    vb::Single p = 0;
    com::Call(engine, "CalculateTPref", vb::Single(40), NA, vb::Single(1), p, lngErr, sErrMsg);
    if (lngErr != 0) continue;  // no dew line at 40 degC
    // Vapour flow, kg/s: enough to stay superheated, and so little that the water cools it to the
    // dew point.
    for (const double vapour : {2.0, 0.3}) {
      std::vector<com::Array<vb::Single>> outs;
      for (const double start : {43.0, 70.0}) {
        SCOPED_TRACE("refrigerant " + std::to_string(refrigerant) + ", vapour " + std::to_string(vapour) +
                     " kg/s, vapour outlet entered " + std::to_string(start));
        auto in = Input();
        in(I::RefCode) = static_cast<vb::Single>(refrigerant);
        in(D::rPin) = p;
        in(D::rMFR) = static_cast<vb::Single>(vapour);
        in(D::rTu) = static_cast<vb::Single>(start);
        in(I::wTu) = start > 50 ? 33.0f : 39.0f;
        const auto out = Rate(in, "MakeRatingDesuperheater_NTU");
        ASSERT_TRUE(lngErr == 0 || lngErr == 500000) << lngErr << ": " << sErrMsg;
        if (sErrMsg.rfind("W5839", 0) == 0) {
          ++belowDew;
          EXPECT_EQ(out(DO::Result), NA);
          const size_t a = sErrMsg.find('_'), b = sErrMsg.find('_', a + 1);
          EXPECT_LT(std::stod(sErrMsg.substr(a + 1, b - a - 1)), std::stod(sErrMsg.substr(b + 1)));
          continue;
        }
        if (lngErr != 0) continue;
        ++states;
        const double q = out(DO::Result), rOut = out(DO::rTuCalc), wOut = out(DO::wTuCalc);
        EXPECT_GT(rOut, out(DO::rTdew));
        EXPECT_LT(rOut, 80);
        EXPECT_NEAR(out(O::wDensity) * out(O::wCp) * 0.0015 * (wOut - 30), q, 0.01 * q);
        outs.push_back(out);
      }
      if (outs.size() == 2) {
        EXPECT_NEAR(outs[0](DO::rTuCalc), outs[1](DO::rTuCalc), 0.05) << "refrigerant " << refrigerant;
        EXPECT_NEAR(outs[0](DO::wTuCalc), outs[1](DO::wTuCalc), 0.05) << "refrigerant " << refrigerant;
      }
    }
  }
  EXPECT_GT(states, 0);
  EXPECT_GT(belowDew, 0);
}

// The same on glycol, where the ribbed tubes' coefficient steps: its correlation changes the Prandtl
// number's exponent at a Reynolds number of 10,000 (some 15 % of the coefficient), and on a flow there
// the model balances on both sides of the step. From the entered outlets the iteration settled on
// either, as the entry fell (R22 on 37 % glycol: vapour outlet 54.42 / 54.68 degC; R227ea, R125:
// 0.3 K); it starts from the inlet temperatures alone now. The sweep's duties, each from three
// entered vapour outlets, and a table of flows around them for more refrigerants; every state closes
// both balances (the fluid's heat and the vapour's enthalpy drop) and keeps its temperatures in order
// (a vapour settled within the iteration's tolerance of its dew point leaves saturated, at it).
TEST_F(DesuperheaterRating, NtuPredictionAtTheTubeSideStepIsOneStateFromEveryStart) {
  constexpr vb::Long kPropyleneGlycol = 15;
  struct Case {
    vb::Long refrigerant, brine;
    double concentration, wTi, wTu, wMV, Q, rTi, rTu, pin, rMFR, fouling, foulingTubes;
  };
  const Case cases[] = {
      {79, kPropyleneGlycol, 37.4, 34.3074298, 40.0709109, 0.00241854416, 73610.5952, 81.0255401, 73.7827712,
       1721526.41, 2.17352423, 9.29487014e-05, 7.3082243e-05},
      {55, kPropyleneGlycol, 30.8, 34.7713395, 37.4163227, 0.00186700993, 38690.3766, 93.6381291, 56.1271854,
       703439.418, 1.79848572, 7.81675292e-05, 2.59187073e-05},
      {64, kPropyleneGlycol, 27.8, 24.8013958, 32.0492699, 0.00224234552, 81506.4518, 89.8358692, 79.5525171,
       1933395.35, 2.09522054, 5.92154911e-05, 9.71066499e-05},
      {65, kPropyleneGlycol, 25, 17.6935023, 26.2080476, 0.00176100461, 18568.2506, 56.5243422, 51.4536948,
       1842940.49, 2.69923855, 2.17360715e-05, 8.77185593e-05},
      {1004, kWater, 0, 31.2889984, 36.4949323, 0.00180873651, 23497.5457, 58.0171518, 47.7032273, 1660438.36,
       1.80038709, 2.51480418e-05, 5.01487516e-05},
  };
  int states = 0, compared = 0;
  for (const Case& c : cases) {
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", c.refrigerant, vb::Single(0), side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    side = 2;
    com::Call(engine, "SetFluid_CAS", c.brine, vb::Single(c.concentration), side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    // The duty's own flow, and flows 3 and 10 % either side.
    for (const double flowShare : {1.0, 0.9, 0.97, 1.03, 1.1}) {
      const double wMV = c.wMV * flowShare;
      std::vector<com::Array<vb::Single>> outs;
      double dew = NA;
      for (const double start : {c.rTu, 0.3, 0.8}) {
        SCOPED_TRACE("refrigerant " + std::to_string(c.refrigerant) + ", fluid " + std::to_string(wMV) +
                     " m3/s, vapour outlet entered " + (start > 1 ? std::to_string(start) : "at share " +
                                                                           std::to_string(start)));
        auto in = Input();
        in(I::BrineCode) = static_cast<vb::Single>(c.brine);
        in(I::BrineConc) = static_cast<vb::Single>(c.concentration);
        in(I::RefCode) = static_cast<vb::Single>(c.refrigerant);
        in(I::Q) = static_cast<vb::Single>(c.Q);
        in(I::wTi) = static_cast<vb::Single>(c.wTi);
        in(I::wTu) = static_cast<vb::Single>(c.wTu);
        in(I::wMV) = static_cast<vb::Single>(wMV);
        in(I::FoulingExt) = static_cast<vb::Single>(c.fouling);
        in(I::FoulingInt) = static_cast<vb::Single>(c.foulingTubes);
        in(D::rPin) = static_cast<vb::Single>(c.pin);
        in(D::rMFR) = static_cast<vb::Single>(c.rMFR);
        in(D::rTi) = static_cast<vb::Single>(c.rTi);
        // (a share of the way from the dew point to the inlet once the dew point is known)
        in(D::rTu) = static_cast<vb::Single>(start > 1 ? start : dew + start * (c.rTi - dew));
        const auto out = Rate(in, "MakeRatingDesuperheater_NTU");
        ASSERT_TRUE(lngErr == 0 || lngErr == 500000) << lngErr << ": " << sErrMsg;
        if (lngErr != 0) continue;
        ++states;
        dew = out(DO::rTdew);
        const double q = out(DO::Result), rOut = out(DO::rTuCalc), wOut = out(DO::wTuCalc);
        EXPECT_GE(rOut, out(DO::rTdew));
        EXPECT_LT(rOut, c.rTi);
        EXPECT_GT(wOut, c.wTi);
        EXPECT_LT(wOut, c.rTi);
        EXPECT_NEAR(out(O::wDensity) * out(O::wCp) * wMV * (wOut - c.wTi), q, 0.01 * q);
        EXPECT_NEAR(c.rMFR * (out(DO::VapInH) - out(DO::VapOutH)), q, 0.01 * q);
        outs.push_back(out);
      }
      for (size_t k = 1; k < outs.size(); ++k) {
        ++compared;
        // (each outlet settles within its tolerance, 0.01 K, of the iteration's balance)
        EXPECT_NEAR(outs[0](DO::rTuCalc), outs[k](DO::rTuCalc), 0.03) << c.refrigerant << ", " << wMV << " m3/s";
        EXPECT_NEAR(outs[0](DO::wTuCalc), outs[k](DO::wTuCalc), 0.03) << c.refrigerant << ", " << wMV << " m3/s";
        EXPECT_NEAR(outs[0](DO::Result), outs[k](DO::Result), 2e-3 * outs[0](DO::Result));
      }
    }
  }
  EXPECT_GT(compared, 30);
  std::printf("[   INFO   ] %d states, %d compared with another start\n", states, compared);
}

}  // namespace
