// The oil heater's two ratings by name on the plain-tube shell with two and four tube passes: oil
// given as a user fluid (code 9999) heated from 40 to 50 degC by a propylene glycol, by a user's hot
// water (code 9999 in the tube-side slots) or by steam condensing at 120 degC. Balances close,
// temperatures are ordered, the margin moves with surface and fouling, every stop leaves the
// output as it stood and no file, and the result file beside the engine is whole or not written.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include <sys/stat.h>

#include "../../engine_common/tests/RatingFixtures.h"
#include "EvapTestSupport.h"
#include "engine_common/ST_mEffectiveness.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mWriteFailure.h"
#include "morvi/HeaterSlots.h"
#include "vb/convert.h"
#include "vb/textfile.h"

namespace {

namespace fs = std::filesystem;
using namespace morvi_test;
namespace I = morvi::OilHeaterRatingIn;
namespace O = morvi::OilHeaterRatingOut;

constexpr const char* kTwoPasses = "OH-205-100P-2";
constexpr const char* kFourPasses = "OH-205-100P-4";
constexpr vb::Long kPropyleneGlycol = 15;
constexpr vb::Long kUser = 9999;
// The oil: 870 kg/m3, 2000 J/(kg K), 0.0015 m3/s from 40 to 50 degC.
constexpr double kOilRho = 870, kOilCp = 2000, kOilFlow = 0.0015;
constexpr double kDuty = kOilRho * kOilCp * kOilFlow * 10;  // 26.1 kW

enum class Heating { Glycol, UserWater, Steam };
const char* Name(Heating h) {
  return h == Heating::Glycol ? "30 % propylene glycol" : h == Heating::UserWater ? "user hot water" : "steam";
}
constexpr Heating kHeatings[] = {Heating::Glycol, Heating::UserWater, Heating::Steam};

bool IsNA(vb::Single v) { return v == vb::NotAvailable; }
bool HasCode(const std::string& list, const std::string& code) { return list.find(code + "_") != std::string::npos; }
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OilHeaterRating : public EngineTest {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("morvi_oilheater_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    vb::SetDecimalSeparator('.');
    fs::remove_all(folder);
    EngineTest::TearDown();
  }

  // The component with the tube-side fluid of `h` selected; the oil needs none.
  void Fluids(Heating h) {
    UseComponent(0);
    if (h == Heating::Glycol) SetFluid(kRefSide, kPropyleneGlycol, 30);
    if (h == Heating::Steam) SetFluid(kRefSide, kWater);
    engine->ResultFolder = folder;
  }

  // The input array of `model` heated by `h`: the tube-side flow that gives the oil's duty.
  com::Array<vb::Single> Inputs(const std::string& model, Heating h) {
    static const auto models = rating_fixtures::LoadModels(MORVI_FIXTURES_DIR, "oil_heaters.csv");
    com::Array<vb::Single> in(0, I::kUpper);
    for (const auto& [slot, value] : models.at(model)) in(slot) = static_cast<vb::Single>(value);
    in(I::OilCode) = kUser;
    in(I::UserFluidCp) = kOilCp;
    in(I::UserFluidConductivity) = 0.13f;
    in(I::UserFluidDensity) = kOilRho;
    in(I::UserFluidViscosity) = 0.05f;
    in(I::UserFluidFreezing) = -30;
    in(I::Q) = static_cast<vb::Single>(kDuty);
    in(I::wTi) = 40;
    in(I::wTu) = 50;
    in(I::wMV) = static_cast<vb::Single>(kOilFlow);
    in(I::FoulingPct) = 5;
    in(I::FlowArrangement) = 1;
    in(I::ReusePhysProp) = 0;
    in(I::TolwTu) = 0.05f;
    in(I::TolTtOut) = 0.05f;
    switch (h) {
      case Heating::Glycol: {
        in(I::TubeFluidCode) = static_cast<vb::Single>(kPropyleneGlycol);
        in(I::TtIn) = 80;
        in(I::TtOut) = 75;
        com::Array<vb::Single> p;
        vb::Integer side = kRefSide;
        vb::Long e = 0;
        std::string m;
        engine->CalculateBrineProperties(77.5f, p, side, e, m);
        EXPECT_EQ(e, 0) << m;
        in(I::TubeFlow) = static_cast<vb::Single>(kDuty / (p(0) * p(1) * 5));
        break;
      }
      case Heating::UserWater:
        in(I::TubeFluidCode) = kUser;
        in(I::TtIn) = 80;
        in(I::TtOut) = 75;
        in(I::TubeUserCp) = 4195;
        in(I::TubeUserConductivity) = 0.668f;
        in(I::TubeUserDensity) = 973;
        in(I::TubeUserViscosity) = 3.6e-4f;
        in(I::TubeUserFreezing) = 0;
        in(I::TubeFlow) = static_cast<vb::Single>(kDuty / (973.0 * 4195 * 5));
        break;
      case Heating::Steam:
        in(I::TubeFluidCode) = static_cast<vb::Single>(kWater);
        in(I::Tsat) = 120;
        in(I::TubeFlow) = static_cast<vb::Single>(kDuty / 2.2e6);
        break;
    }
    return in;
  }
  com::Array<vb::Single> Checks() {
    return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "oil_heater_check_values.csv", 25);
  }
  void Rate(com::Array<vb::Single>& in, const char* method = "MakeOilHeaterRating") {
    auto check = Checks();
    out = com::Array<vb::Single>(0, O::kUpper);
    sErrMsg.clear();
    lngErr = -1;
    com::Call(*engine, method, in, check, out, lngErr, sErrMsg);
  }
  fs::path ResultFile() const { return folder / "oilh_dati.csv"; }

  fs::path folder;
  com::Array<vb::Single> out;
};

// ---- By the given temperatures ---------------------------------------------------------------------

// The surface the duty needs is Q / (F DTML K), the margin compares it with the installed surface,
// the wall lies between the oil and the heating fluid, and the slots of each regime hold what the
// rating found; steam keeps its saturation temperature along the whole path (R = 0, F = 1).
TEST_F(OilHeaterRating, BalancesCloseAndTemperaturesAreOrdered) {
  for (const char* model : {kTwoPasses, kFourPasses}) {
    for (Heating h : kHeatings) {
      SCOPED_TRACE(std::string(model) + ", " + Name(h));
      Fluids(h);
      auto in = Inputs(model, h);
      Rate(in);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      const double A = out(O::Ainst), Areq = out(O::RequiredSurface);
      EXPECT_NEAR(A, 100 * (2.5 - 0.1) * 0.03487, 1e-5);
      EXPECT_NEAR(Areq, kDuty / (out(O::DTeff) * out(O::K)), 1e-5 * Areq);
      EXPECT_NEAR(out(O::Margin), (A - Areq) * 100 / Areq, 1e-4);
      EXPECT_NEAR(out(O::DTeff), out(O::TFactor) * out(O::DTML), 1e-4);
      const double tubeMean = h == Heating::Steam ? 120 : 77.5;
      EXPECT_GT(out(O::Twall), out(O::wTmean));
      EXPECT_LT(out(O::Twall), tubeMean);
      EXPECT_EQ(out(O::wTmean), 45);
      // The overall coefficient lies below each film coefficient referred to the inside.
      EXPECT_LT(out(O::K), out(O::AlphaI));
      EXPECT_LT(out(O::K), out(O::AlphaE) / (0.03487 / 0.0399));
      EXPECT_GT(out(O::wDP), 0);
      EXPECT_EQ(out(O::OilCp), kOilCp);
      EXPECT_EQ(out(O::OilViscosity), 0.05f);
      EXPECT_EQ(out(O::OilFreezing), -30);
      EXPECT_EQ(out(O::TubeDPMultiplier), in(I::TubeDPMultiplier));
      EXPECT_EQ(out(131), in(99));  // the echo of the model inputs
      if (h == Heating::Steam) {
        EXPECT_EQ(out(O::TFactor), 1);
        EXPECT_NEAR(out(O::DTML), (80 - 70) / std::log(80.0 / 70), 1e-4);  // 120 - 40 and 120 - 50
        EXPECT_EQ(out(O::Tsat), 120);
        EXPECT_TRUE(IsNA(out(O::TtIn)) && IsNA(out(O::TtOut)));
        EXPECT_EQ(out(O::TubeMassFlow), in(I::TubeFlow));
        EXPECT_GT(out(O::SteamHlv), 2.1e6);
        EXPECT_LT(out(O::SteamHlv), 2.3e6);
        EXPECT_NEAR(out(O::TubeInletVel), out(O::TubeG) / out(O::SteamVapDensity), 1e-4);
        EXPECT_NEAR(out(O::Steam::DPTotal), out(O::Steam::DPInlet) + out(O::Steam::DP2ph), 1e-3);
        EXPECT_TRUE(IsNA(out(O::TubeCp)));
      } else {
        EXPECT_TRUE(IsNA(out(O::Tsat)));
        EXPECT_EQ(out(O::TtIn), 80);
        EXPECT_LT(out(O::TFactor), 1);
        EXPECT_GT(out(O::TFactor), 0.9);
        // The tube side carries the oil's duty.
        const double C = out(O::TubeMassFlow) * out(O::TubeCp);
        EXPECT_NEAR(C * 5, kDuty, 0.01 * kDuty);
        // The pass turns: 0.75 velocity heads per pair of passes, the extra turn of four passes on top.
        const double head = out(O::TubeG) * out(O::TubeG) / (2 * out(O::TubeDensity));
        const double heads = in(I::NPRef) == 4 ? 1.5 + in(I::TurnLossK4) : 0.75;
        EXPECT_NEAR(out(O::DPPassTurns), head * heads, 1e-5 * head * heads);
        EXPECT_TRUE(IsNA(out(O::SteamHlv)));
        double parts = 0;
        for (int s : {O::DPPassTurns, O::DPFriction, O::DPTubeExits, O::DPConnIn, O::DPTubeEntrances, O::DPConnOut})
          parts += out(s);
        EXPECT_NEAR(out(O::tDP), parts * in(I::TubeDPMultiplier), 1e-3);
        EXPECT_GT(out(O::DPFriction), 0);
      }
      if (h == Heating::UserWater) {
        EXPECT_EQ(out(O::TubeCp), 4195);
        EXPECT_EQ(out(O::TubeConductivity), 0.668f);
        EXPECT_EQ(out(O::TubeViscosity), 3.6e-4f);
        EXPECT_EQ(out(O::TubeDensity), 973);
        EXPECT_EQ(out(O::TubeFreezing), 0);
      }
    }
  }
}

// More tubes, more margin; a larger fouling allowance, less (the allowance at the lowest value
// costs nothing).
TEST_F(OilHeaterRating, MarginRisesWithTheTubeCountAndFallsWithTheFoulingAllowance) {
  for (Heating h : kHeatings) {
    SCOPED_TRACE(Name(h));
    Fluids(h);
    auto in = Inputs(kTwoPasses, h);
    double previous = 1e9;
    for (vb::Single fouling : {5.0f, 15.0f, 25.0f}) {
      in(I::FoulingPct) = fouling;
      Rate(in);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_LT(out(O::Margin), previous) << fouling;
      previous = out(O::Margin);
    }
    in(I::FoulingPct) = 5;
    previous = -1e9;
    for (vb::Single tubes : {80.0f, 100.0f, 120.0f}) {
      in(90) = tubes;
      Rate(in);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_GT(out(O::Margin), previous) << tubes;
      previous = out(O::Margin);
    }
  }
}

// Every stop returns 500000 with its code at once: the output holds what was written before it and
// NotAvailable after it (no echo of the inputs), and no result file is written. A fouling allowance
// below the lowest one only warns.
TEST_F(OilHeaterRating, StopsLeaveTheOutputAsItStoodAndWriteNoFile) {
  struct Case {
    const char* code;
    std::function<void(com::Array<vb::Single>&)> change;
    bool headerWritten;  // the output's first slots were written before the stop
  };
  const std::vector<Case> cases = {
      {"W5013", [](auto& in) { in(90) = 200; }, true},
      {"W5526", [](auto& in) { in(I::NPBRINE) = 3; }, true},
      {"W5517", [](auto& in) { in(I::FoulingPct) = -1; }, true},
      {"W5518", [](auto& in) { in(I::FoulingPct) = 31; }, true},
      {"W5550", [](auto& in) { in(I::wMV) = 0.02f; }, true},
      {"W5524", [](auto& in) { in(I::TubeDisposition) = 7; }, false},
      {"W5501", [](auto& in) { in(I::FlagALFAE) = 1; }, true},
      {"W5500", [](auto& in) { in(I::FlagDPE) = 2; }, true},
      {"W5802", [](auto& in) { in(I::wTu) = 78; }, true},
  };
  Fluids(Heating::UserWater);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto in = Inputs(kTwoPasses, Heating::UserWater);
    c.change(in);
    Rate(in);
    EXPECT_EQ(lngErr, 500000);
    EXPECT_EQ(sErrMsg.rfind(std::string(c.code) + "_", 0), 0u) << sErrMsg;
    EXPECT_EQ(IsNA(out(O::OilCode)), !c.headerWritten);
    EXPECT_TRUE(IsNA(out(131)));
    EXPECT_TRUE(IsNA(out(O::TubeDPMultiplier)));
    EXPECT_FALSE(fs::exists(ResultFile()));
  }
  auto in = Inputs(kTwoPasses, Heating::UserWater);
  in(I::FoulingPct) = 4.9f;
  Rate(in);
  EXPECT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_TRUE(HasCode(sErrMsg, "W0017")) << sErrMsg;
  EXPECT_TRUE(fs::exists(ResultFile()));
}

// The kept tube-side set: a reuse request takes it only when it is the set this rating needs; on a
// fresh thread, or after another fluid's rating, a reuse request computes.
TEST_F(OilHeaterRating, AReuseRequestTakesOnlyTheMatchingKeptSet) {
  Fluids(Heating::Steam);
  auto steamIn = Inputs(kTwoPasses, Heating::Steam);
  Rate(steamIn);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const vb::Single steamHlv = out(O::SteamHlv);

  auto in = Inputs(kTwoPasses, Heating::UserWater);
  in(I::ReusePhysProp) = 1;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(out(O::TubeDensity), 973);  // its own set, not the steam's
  const vb::Single margin = out(O::Margin);
  Rate(in);  // the kept set is now this one: reused, the same rating
  EXPECT_EQ(out(O::Margin), margin);

  // Reuse of the steam set after a rating of another fluid computes it again.
  steamIn(I::ReusePhysProp) = 1;
  Rate(steamIn);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(out(O::SteamHlv), steamHlv);

  // A fresh thread holds no set: the request computes there too.
  vb::Single fresh = 0;
  std::thread([&] {
    st::InitializeEngineObjects(st::MorviGlobals(), kProgram);
    auto other = std::make_shared<morvi::cSTEvapInside>();
    other->ResultFolder = folder;
    auto check = Checks();
    com::Array<vb::Single> o(0, O::kUpper);
    vb::Long e = -1;
    std::string m;
    com::Call(*other, "MakeOilHeaterRating", in, check, o, e, m);
    fresh = e == 0 ? o(O::TubeDensity) : -1;
  }).join();
  EXPECT_EQ(fresh, 973);
}

// ---- The result file --------------------------------------------------------------------------------

// One line per output slot: the slot, the input of that slot ("999" beyond the input array) and the
// output, numbers as the line printing writes them, CR LF.
TEST_F(OilHeaterRating, ResultFileListsEverySlotAsTheLinePrintingWritesIt) {
  Fluids(Heating::UserWater);
  auto in = Inputs(kTwoPasses, Heating::UserWater);
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  std::string expected;
  const auto number = [](vb::Single x) { return (x < 0 ? "" : " ") + vb::CStr(x) + " "; };
  for (int i = 0; i <= O::kUpper; ++i)
    expected += " " + std::to_string(i) + " ," + (i <= I::kUpper ? number(in(i)) : std::string("999")) + "," +
                number(out(i)) + "\r\n";
  const std::string file = Bytes(ResultFile());
  EXPECT_EQ(file, expected);
  EXPECT_NE(file.find("\r\n 1 , 9999 , 9999 \r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\n 13 , 50 ,-1E+35 \r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\n 111 ,999,"), std::string::npos);
  EXPECT_NE(file.find("\r\n 220 ,999,-1E+35 \r\n"), std::string::npos);
  for (const auto& e : fs::directory_iterator(folder)) EXPECT_EQ(e.path(), ResultFile());

  // The numbers keep the point where the user's separator is a comma: the file's items are
  // separated by commas.
  vb::SetDecimalSeparator(',');
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(Bytes(ResultFile()), file);
  EXPECT_NE(Bytes(ResultFile()).find("\r\n 4 , 0.13 , 26100 \r\n"), std::string::npos);
}

// Two ratings that end at once on two threads leave the whole file of one of them.
TEST_F(OilHeaterRating, TwoRatingsAtOnceLeaveOneWholeFile) {
  Fluids(Heating::UserWater);
  const com::Array<vb::Single> inputs[2] = {Inputs(kTwoPasses, Heating::UserWater),
                                            Inputs(kFourPasses, Heating::UserWater)};
  for (int round = 0; round < 5; ++round) {
    std::string files[2];
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
      threads.emplace_back([&, t] {
        st::InitializeEngineObjects(st::MorviGlobals(), kProgram);
        auto e = std::make_shared<morvi::cSTEvapInside>();
        e->ResultFolder = folder;
        auto in = inputs[t];
        auto check = Checks();
        com::Array<vb::Single> o(0, O::kUpper);
        vb::Long err = -1;
        std::string m;
        ++ready;
        while (ready < 2) std::this_thread::yield();
        com::Call(*e, "MakeOilHeaterRating", in, check, o, err, m);
        if (err != 0) return;
        const auto number = [](vb::Single x) { return (x < 0 ? "" : " ") + vb::CStr(x) + " "; };
        for (int i = 0; i <= O::kUpper; ++i)
          files[t] += " " + std::to_string(i) + " ," + (i <= I::kUpper ? number(in(i)) : std::string("999")) + "," +
                      number(o(i)) + "\r\n";
      });
    }
    for (auto& t : threads) t.join();
    ASSERT_FALSE(files[0].empty() || files[1].empty());
    ASSERT_NE(files[0], files[1]);
    const std::string now = Bytes(ResultFile());
    EXPECT_TRUE(now == files[0] || now == files[1]) << "round " << round;
    for (const auto& e : fs::directory_iterator(folder)) EXPECT_EQ(e.path(), ResultFile());
  }
}

// A folder the rating may not write: the file error under the method's name, with the file and the
// system's reason for the caller to say in words, the output array complete, the old file as it was
// and no temporary file beside it.
TEST_F(OilHeaterRating, AFolderThatCannotBeWrittenKeepsTheOldFileAndTheWholeOutput) {
  Fluids(Heating::UserWater);
  { std::ofstream(ResultFile(), std::ios::binary) << "old\r\n"; }
  auto in = Inputs(kTwoPasses, Heating::UserWater);
  ::chmod(folder.c_str(), 0555);
  // The superuser writes anywhere: rate as nobody for the time of the call.
  const bool asRoot = ::geteuid() == 0;
  if (asRoot && ::seteuid(65534) != 0) GTEST_SKIP() << "cannot drop privileges";
  Rate(in);
  if (asRoot) { ASSERT_EQ(::seteuid(0), 0); }
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(lngErr, 75) << sErrMsg;
  EXPECT_NE(sErrMsg.find("\r\nMakeOilHeaterRating"), std::string::npos) << sErrMsg;
  st::EngineWriteFailure failure;
  ASSERT_TRUE(st::EngineWriteFailureOf(lngErr, sErrMsg, failure)) << sErrMsg;
  EXPECT_EQ(failure.file, ResultFile().string());
  EXPECT_EQ(failure.error.Number(), 75);
  EXPECT_EQ(vb::WriteFaultOf(failure.error), vb::WriteFault::NotWritable) << sErrMsg;
  EXPECT_FALSE(IsNA(out(O::Margin)));
  EXPECT_EQ(out(131), in(99));
  EXPECT_EQ(out(O::TubeDPMultiplier), in(I::TubeDPMultiplier));
  EXPECT_EQ(Bytes(ResultFile()), "old\r\n");
  for (const auto& e : fs::directory_iterator(folder)) EXPECT_EQ(e.path(), ResultFile());
}

// ---- By effectiveness --------------------------------------------------------------------------------

// The outlet temperatures and duty the model reaches, fed back as the given temperatures and duty,
// rate with no margin; the effectiveness, the capacity ratio and the duty stay within their bounds
// and the outlets between the inlets; both outlets have settled together at the end.
TEST_F(OilHeaterRating, EffectivenessResultFedBackRatesWithoutMargin) {
  for (const char* model : {kTwoPasses, kFourPasses}) {
    for (Heating h : {Heating::Glycol, Heating::UserWater}) {
      SCOPED_TRACE(std::string(model) + ", " + Name(h));
      Fluids(h);
      auto in = Inputs(model, h);
      in(I::wTu) = 47;  // start values away from the result
      in(I::TtOut) = 70;
      Rate(in, "MakeOilHeaterRating_NTU");
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_FALSE(HasCode(sErrMsg, "W0580"));
      const double Qc = out(O::DutyCalc), wTu = out(O::wTuCalc), TtOut = out(O::TtOutCalc);
      EXPECT_GT(out(O::Epsilon), 0);
      EXPECT_LE(out(O::Epsilon), 1);
      EXPECT_LE(out(O::CapacityRatio), 1);
      EXPECT_NEAR(out(O::CapacityRatio), out(O::Cmin) / out(O::Cmax), 1e-6);
      EXPECT_LE(Qc, out(O::Cmin) * (80 - 40) * (1 + 1e-6));
      EXPECT_GT(wTu, 40);
      EXPECT_LT(wTu, 80);
      EXPECT_GT(TtOut, 40);
      EXPECT_LT(TtOut, 80);
      EXPECT_NEAR(out(O::Margin), (Qc - kDuty) * 100 / kDuty, 1e-3);
      // Both outlets moved by less than their tolerances in the last iteration.
      const double Cshell = kOilRho * kOilFlow * kOilCp;
      const double Ctube =
          std::abs(out(O::Cmin) - Cshell) < std::abs(out(O::Cmax) - Cshell) ? out(O::Cmax) : out(O::Cmin);
      EXPECT_LT(std::abs(wTu - (40 + Qc / Cshell)), 0.05);
      EXPECT_LT(std::abs(TtOut - (80 - Qc / Ctube)), 0.05);
      EXPECT_NEAR(out(O::TubeInletVel), out(O::TubeG) / out(O::TubeDensity), 1e-5);

      in(I::wTu) = static_cast<vb::Single>(wTu);
      in(I::TtOut) = static_cast<vb::Single>(TtOut);
      in(I::Q) = static_cast<vb::Single>(Qc);
      Rate(in);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      EXPECT_LT(std::abs(out(O::Margin)), 3);
    }
  }
}

// Steam gives up its heat without a temperature change: Cr = 0, its outlet stays at saturation and
// the condensate follows the duty.
TEST_F(OilHeaterRating, EffectivenessWithSteam) {
  Fluids(Heating::Steam);
  auto in = Inputs(kFourPasses, Heating::Steam);
  Rate(in, "MakeOilHeaterRating_NTU");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(out(O::CapacityRatio), 0);
  EXPECT_EQ(out(O::TtOutCalc), 120);
  EXPECT_GT(out(O::DutyCalc), 0);
  EXPECT_NEAR(out(O::TubeMassFlow), out(O::DutyCalc) / out(O::SteamHlv), 1e-6 * out(O::TubeMassFlow));
  EXPECT_NEAR(out(O::Epsilon), 1 - std::exp(-out(O::NTU)), 1e-6);
  EXPECT_GT(out(O::wTuCalc), 40);
  EXPECT_LT(out(O::wTuCalc), 120);
}

// A tube fluid colder than the oil cools it: the heat flows the other way and the wall lies above
// the tube fluid's mean.
TEST_F(OilHeaterRating, EffectivenessReversesWithAColderTubeFluid) {
  Fluids(Heating::UserWater);
  auto in = Inputs(kTwoPasses, Heating::UserWater);
  in(I::TtIn) = 20;
  in(I::TtOut) = 25;
  in(I::wTu) = 35;
  Rate(in, "MakeOilHeaterRating_NTU");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_LT(out(O::wTuCalc), 40);
  EXPECT_GT(out(O::wTuCalc), 20);
  EXPECT_GT(out(O::TtOutCalc), 20);
  EXPECT_LT(out(O::TtOutCalc), 40);
  EXPECT_GT(out(O::Twall), (20 + out(O::TtOutCalc)) / 2);
  EXPECT_LT(out(O::Twall), out(O::wTmean));
}

// Tolerances no iteration meets: the loop ends after its iterations with W0580 and rates on.
TEST_F(OilHeaterRating, EffectivenessWarnsWhenTheOutletsDoNotSettle) {
  Fluids(Heating::UserWater);
  auto in = Inputs(kTwoPasses, Heating::UserWater);
  in(I::TolwTu) = 0;
  in(I::TolTtOut) = 0;
  Rate(in, "MakeOilHeaterRating_NTU");
  EXPECT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_TRUE(HasCode(sErrMsg, "W0580")) << sErrMsg;
  EXPECT_FALSE(IsNA(out(O::wDP)));
}

// One tolerance met from the start does not end the loop while the other outlet still moves.
TEST_F(OilHeaterRating, EffectivenessGoesOnWhileOneOutletStillMoves) {
  Fluids(Heating::UserWater);
  auto in = Inputs(kTwoPasses, Heating::UserWater);
  in(I::TolwTu) = 0.05f;
  in(I::TolTtOut) = 0.001f;
  in(I::TtOut) = 60;  // far from the result
  Rate(in, "MakeOilHeaterRating_NTU");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double Qc = out(O::DutyCalc);
  const double Ctube = 973.0 * in(I::TubeFlow) * 4195;
  EXPECT_LT(std::abs(out(O::TtOutCalc) - (80 - Qc / Ctube)), 0.001);
  EXPECT_LT(std::abs(out(O::wTuCalc) - (40 + Qc / (kOilRho * kOilFlow * kOilCp))), 0.05);
}

// Two shell passes with four tube passes rate as two one-shell exchangers in series.
TEST_F(OilHeaterRating, EffectivenessOfTwoShellPassesIsTwoShellsInSeries) {
  Fluids(Heating::UserWater);
  auto in = Inputs(kFourPasses, Heating::UserWater);
  in(I::NPBRINE) = 2;
  Rate(in, "MakeOilHeaterRating_NTU");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  std::string m;
  vb::Long e = 0;
  const double series = st::Get_ThermalEfficiencyOfShells(out(O::CapacityRatio), out(O::NTU),
                                                          st::kArrangementTwoShell2N, true, m, e);
  EXPECT_NEAR(out(O::Epsilon), series, 1e-5);
  EXPECT_GT(out(O::DutyCalc), 0);
  EXPECT_GT(out(O::wTuCalc), 40);
}

}  // namespace
