// The condenser rating of catalogue models, as the program calls it: the engine created by name from
// the built library, the real property component, R134a condensing on the shell side and water in
// the tubes. The physics is checked on the results: the energy balances close, the temperatures lie
// in order, and the capacity moves the right way with water flow, surface and fouling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "pelna/CondSlots.h"
#include "../../engine_common/tests/RatingFixtures.h"
#include "com/array.h"
#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"

namespace {

namespace fs = std::filesystem;
using namespace pelna;
namespace I = CondRatingIn;
namespace K = CondRatingCheck;
namespace O = CondRatingOut;
constexpr vb::Single NA = vb::NotAvailable;
constexpr vb::Long kR134a = 81, kR407C = 1004, kR410A = 80, kWater = 46;

// One condensing duty: water heated from 30 to 35 degC by R134a condensing at 40 degC with 5 K
// superheat and 3 K subcooling.
struct Duty {
  double Q;          // W
  double wMV;        // m3/s
  double wTi = 30;   // degC
  double wTu = 35;   // degC
};

class CondenserRating : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program = TRELM_PROGRAM_DIR;
    if (!fs::exists(program / "libVortaxn.so") || !fs::exists(program / "tavrin" / "Fl_data.bnr"))
      GTEST_SKIP() << "the property component is not in the program folder";
    engine = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\Pelna.dll", "cSTCondOutside");
    std::string tavrin = (program / "tavrin").string();
    com::Call(engine, "SetWorkingFolder_CAS", tavrin, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    SelectFluids(kR134a);
    models = rating_fixtures::LoadModels(PELNA_FIXTURES_DIR, "condenser_models.csv");
    check = rating_fixtures::LoadChecks(PELNA_FIXTURES_DIR, "check_values.csv", K::kUpper);
  }

  void SelectFluids(vb::Long refrigerant, vb::Long brine = kWater, vb::Single concentration = 0) {
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", refrigerant, vb::Single(0), side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    side = 2;
    com::Call(engine, "SetFluid_CAS", brine, concentration, side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
  }

  // The input array of a model for a duty, with the dew search on.
  com::Array<vb::Single> Input(const std::string& model, const Duty& duty, vb::Long refrigerant = kR134a) {
    com::Array<vb::Single> in(0, I::kUpper);
    for (const auto& [slot, value] : models.at(model)) in(slot) = static_cast<vb::Single>(value);
    in(I::BrineCode) = kWater;
    in(I::RefCode) = static_cast<vb::Single>(refrigerant);
    in(I::Q) = static_cast<vb::Single>(duty.Q);
    in(I::wTi) = static_cast<vb::Single>(duty.wTi);
    in(I::wTu) = static_cast<vb::Single>(duty.wTu);
    in(I::wMV) = static_cast<vb::Single>(duty.wMV);
    in(I::FoulingInt) = 0;
    in(I::rTdew) = 40;
    in(I::rDTsuph) = 5;
    in(I::rDTsubc) = 3;
    in(I::FoulingExt) = 0;
    in(I::FindTdew) = 1;
    in(I::FlowArrangement) = 1;
    in(I::ReusePhysProp) = 0;
    in(I::SuphTreated) = 1;
    return in;
  }

  com::Array<vb::Single> Rate(com::Array<vb::Single> in, const char* method = "MakeRatingNEW") {
    com::Array<vb::Single> out(0, O::kUpper);
    sErrMsg.clear();
    com::Call(engine, method, in, check, out, lngErr, sErrMsg);
    return out;
  }

  // Enthalpies of the vapour inlet and the liquid outlet of the duty, J/kg.
  void Enthalpies(vb::Single tdew, double& hIn, double& hOut, vb::Single pmax = 2000000) {
    com::Array<vb::Single> res;
    vb::Long err = 0;
    std::string msg;
    com::Call(engine, "CalculateCondensingFluidProperties", tdew, vb::Single(3), vb::Single(5),
              pmax, res, err, msg);
    ASSERT_EQ(err, 0) << msg;
    hIn = res(CondFluidPropRes::VapIn + CondFluidPropRes::kEnthalpy);
    hOut = res(CondFluidPropRes::LiqOut + CondFluidPropRes::kEnthalpy);
  }

  com::ObjectPtr engine;
  std::map<std::string, std::map<int, double>> models;
  com::Array<vb::Single> check;
  vb::Long lngErr = -1;
  std::string sErrMsg;
};

struct ModelCase {
  const char* model;
  Duty duty;
};
// Each capacity is the heat its water takes between the entered temperatures: block B is a state at
// them (a capacity the water does not carry stops with W5038).
const ModelCase kModels[] = {
    {"PLOR-E27-3 2P", {200000, 0.0096}},  // plain copper tubes
    {"MJX263-4 1P", {400000, 0.0192}},    // low-fin tubes, one pass
    {"MJX263-4 2P", {200000, 0.0096}},
    {"MJX217-3 4P", {112400, 0.003, 24, 33}},  // a long water path: a large temperature rise
};

TEST_F(CondenserRating, EveryModelRatesWithClosedBalancesAndOrderedTemperatures) {
  for (const ModelCase& c : kModels) {
    SCOPED_TRACE(c.model);
    const auto out = Rate(Input(c.model, c.duty));
    ASSERT_EQ(lngErr, 0) << sErrMsg;

    // Block A at the entered dew temperature.
    const double q = out(O::Qcalc), wTuCalc = out(O::wTuCalc);
    EXPECT_GT(q, 0.2 * c.duty.Q);
    EXPECT_LT(q, 5 * c.duty.Q);
    const double qsc = out(O::Qsc) == NA ? 0 : out(O::Qsc);  // no subcooling zone: slot not written
    EXPECT_NEAR(q, out(O::Qcond) + qsc, 1e-3 * q);
    // Water side: the duty that heats the water from its inlet to the calculated outlet.
    const double water = out(O::wDensity) * out(O::wCp) * c.duty.wMV * (wTuCalc - c.duty.wTi);
    EXPECT_NEAR(water, q, 0.02 * q);
    // Refrigerant side: the mass flow from the superheated inlet to the subcooled outlet.
    double hIn = 0, hOut = 0;
    Enthalpies(40, hIn, hOut);
    EXPECT_NEAR(out(O::rMFR) * (hIn - hOut), q, 2e-3 * q);
    // Temperatures: water below the condensing refrigerant, liquid subcooled below the bubble point.
    EXPECT_GT(wTuCalc, c.duty.wTi);
    EXPECT_LT(wTuCalc, out(O::rTdew));
    EXPECT_LE(out(O::Res46), out(O::rTdew));
    EXPECT_NEAR(out(O::Res48), out(O::Res46) - 3, 1e-3);
    EXPECT_GT(out(O::Res43), out(O::rTdew));
    EXPECT_LT(out(O::Res47), out(O::rPcond));  // the shell-side drop lowers the pressure
    EXPECT_GT(out(O::Kcond), 300);
    EXPECT_GT(out(O::wDPTot), 0);

    // Block B: the dew temperature at which the model transfers the entered capacity.
    EXPECT_NEAR(out(O::QcalcMatch), c.duty.Q, 0.01 * c.duty.Q);
    const double tFound = out(O::rTdewMatch);
    EXPECT_GT(tFound, c.duty.wTu + 0.5);  // the refrigerant stays above the water it heats
    // A model that does more than the duty at 40 degC needs a lower dew temperature for it.
    if (q > c.duty.Q * 1.01) {
      EXPECT_LT(tFound, 40);
    }
    if (q < c.duty.Q * 0.99) {
      EXPECT_GT(tFound, 40);
    }
    // Its refrigerant flow carries the capacity between the vapour entering and the liquid leaving
    // at the dew temperature found, and its pressure is that dew temperature's.
    double hInB = 0, hOutB = 0;
    Enthalpies(static_cast<vb::Single>(tFound), hInB, hOutB);
    EXPECT_NEAR(out(O::rMFRMatch) * (hInB - hOutB), c.duty.Q, 1e-3 * c.duty.Q);
    EXPECT_NE(out(O::Margin2), NA);
  }
}

TEST_F(CondenserRating, CapacityRisesWithWaterFlowAndTubesAndFallsWithFouling) {
  const Duty duty = kModels[1].duty;
  const auto capacity = [&](auto change) {
    auto in = Input("MJX263-4 1P", duty);
    in(I::FindTdew) = 0;
    change(in);
    const auto out = Rate(in);
    EXPECT_EQ(lngErr, 0) << sErrMsg;
    return static_cast<double>(out(O::Qcalc));
  };
  const double base = capacity([](auto&) {});
  EXPECT_GT(capacity([](auto& in) { in(I::wMV) = 0.0230f; }), base);
  EXPECT_LT(capacity([](auto& in) { in(I::wMV) = 0.0160f; }), base);
  EXPECT_LT(capacity([](auto& in) {
              in(I::NTUBES) = 58;
              in(I::NTTxP1) = 58;
              in(I::wMV) = 0.0192f * 58 / 68;  // same tube velocity
            }),
            base * 58 / 68 * 1.02);
  EXPECT_LT(capacity([](auto& in) { in(I::FoulingInt) = 0.0001f; }), base);
  EXPECT_LT(capacity([](auto& in) { in(I::FoulingExt) = 0.0001f; }), base);
}

TEST_F(CondenserRating, FoundDewTemperatureRisesWithTheRequiredCapacity) {
  double previous = -1000;
  // (the water flow carries each capacity between the same temperatures)
  for (double q : {300000.0, 400000.0, 500000.0}) {
    const auto out = Rate(Input("MJX263-4 1P", {q, 0.0192 * q / 400000}));
    ASSERT_EQ(lngErr, 0) << q << " " << sErrMsg;
    EXPECT_GT(out(O::rTdewMatch), previous + 0.5);
    previous = out(O::rTdewMatch);
  }
}

TEST_F(CondenserRating, AReusedPropertySetRatesTheNextModelAsAComputedOne) {
  // The selection computes the refrigerant set with its first model and reuses it for the others.
  auto first = Input("MJX263-4 1P", kModels[1].duty);
  Rate(first);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  auto next = Input("MJX263-4 2P", kModels[2].duty);
  const auto computed = Rate(next);
  Rate(first);
  next(I::ReusePhysProp) = 1;
  const auto reused = Rate(next);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  for (int s : {O::Qcalc, O::rMFR, O::QcalcMatch, O::rTdewMatch, O::Margin2})
    EXPECT_FLOAT_EQ(reused(s), computed(s)) << s;
  EXPECT_EQ(reused(O::ReusePhysProp), 1);
}

TEST_F(CondenserRating, RatingOnlyLeavesBlockBUnwritten) {
  auto in = Input("MJX263-4 2P", kModels[2].duty);
  in(I::FindTdew) = 0;
  const auto out = Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NE(out(O::Qcalc), NA);
  for (int s : {O::QcondMatch, O::rTdewMatch, O::wDPTotMatch, O::wCpMatch}) EXPECT_EQ(out(s), NA) << s;
  EXPECT_EQ(out(O::wTuCalcMatch), 35);
  EXPECT_GT(out(O::wVelTubeMatch), 0);  // the velocity of the input check
}

TEST_F(CondenserRating, ZeotropicBlendRatesWithItsGlide) {
  SelectFluids(kR407C);
  const auto out = Rate(Input("MJX263-4 2P", kModels[2].duty, kR407C));
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double glide = out(O::rTdew) - out(O::Res46);
  EXPECT_GT(glide, 3);
  EXPECT_LT(glide, 8);
  EXPECT_LT(out(O::wTuCalc), out(O::Res46) + glide);
  EXPECT_NEAR(out(O::Res46Match), out(O::rTdewMatch) - glide, 0.05);
}

TEST_F(CondenserRating, AnOversizedModelRatesWithTheWaterLeavingCloseToTheDewPoint) {
  // R410A at 50 degC on a two-pass bundle with about 60 % of its nominal water flow, heated from 40 to
  // 45 degC: at the entered dew temperature the bundle could give far more than the duty, so in the
  // first outlet iterations the water leaves within a few hundredths of a kelvin of the dew point and
  // the secant through them points past it. The model must still rate, at a lower dew temperature.
  SelectFluids(kR410A);
  check(K::Pmax) = 4200000;  // R410A condenses at about 3.1 MPa at 50 degC
  for (double q : {125000.0, 250000.0}) {  // the duty, and twice the duty with twice the water
    for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
      SCOPED_TRACE(std::string(method) + " " + std::to_string(q));
      const Duty duty{q, 0.006 * q / 125000, 40, 45};
      auto in = Input("MJX263-4 2P", duty, kR410A);
      in(I::rTdew) = 50;
      const auto out = Rate(in, method);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      const double qA = out(O::Qcalc), wTuCalc = out(O::wTuCalc);
      EXPECT_GT(wTuCalc, 45);
      EXPECT_LT(wTuCalc, 50);
      const double water = out(O::wDensity) * out(O::wCp) * duty.wMV * (wTuCalc - duty.wTi);
      EXPECT_NEAR(water, qA, 0.02 * qA);
      double hIn = 0, hOut = 0;
      Enthalpies(50, hIn, hOut, check(K::Pmax));
      EXPECT_NEAR(out(O::rMFR) * (hIn - hOut), qA, 2e-3 * qA);
      // Block B: the duty at the dew temperature found for it, below the entered one where the model
      // gives more than the duty at 50 degC, above it where it gives less.
      EXPECT_NEAR(out(O::QcalcMatch), duty.Q, 0.01 * duty.Q);
      EXPECT_GT(out(O::rTdewMatch), 45.5);
      if (qA > duty.Q) {
        EXPECT_LT(out(O::rTdewMatch), 50);
      } else {
        EXPECT_GT(out(O::rTdewMatch), 50);
      }
    }
  }
}

// The condensate pool of one rating: once a subcooling-zone pass of the call has computed the pool's
// height, the rating reports that pool, never "no pool", so that block B (at the found dew
// temperature) has a pool wherever block A (the first pass, at the entered one) has; a reported
// height lies inside the shell. A later zone pass whose first tube count (half the lowest line) is
// already within 5 % computes no new height and keeps the pool of the call as it stands. Each call
// is its own: the table rated forwards and backwards gives the same results slot for slot, so that
// nothing of one model's pool reaches the next.
TEST_F(CondenserRating, ThePoolOfOneRatingIsReportedAndNotCarriedToTheNext) {
  struct Rated {
    std::string what;
    com::Array<vb::Single> out;
    std::string list;
  };
  std::vector<com::Array<vb::Single>> inputs;
  std::vector<std::string> names;
  for (const ModelCase& c : kModels)
    for (const double subcooling : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0})
      for (const double q : {0.8, 1.0, 1.25}) {
        auto in = Input(c.model, {c.duty.Q * q, c.duty.wMV, c.duty.wTi, c.duty.wTu});
        in(I::rDTsubc) = static_cast<vb::Single>(subcooling);
        inputs.push_back(in);
        names.push_back(std::string(c.model) + ", " + std::to_string(subcooling) + " K subcooling, duty x" +
                        std::to_string(q));
      }
  const auto rateAll = [&](bool backwards) {
    std::vector<Rated> rated(inputs.size() * 2);
    for (std::size_t n = 0; n < inputs.size(); ++n) {
      const std::size_t k = backwards ? inputs.size() - 1 - n : n;
      for (int d = 0; d < 2; ++d) {
        const char* method = d == 0 ? "MakeRatingNEW" : "MakeRating";
        const auto out = Rate(inputs[k], method);
        rated[2 * k + d] = {names[k] + ", " + method, out, std::to_string(lngErr) + " " + sErrMsg};
      }
    }
    return rated;
  };
  const auto forwards = rateAll(false), backwards = rateAll(true);
  int withPool = 0;
  for (std::size_t k = 0; k < forwards.size(); ++k) {
    const Rated& r = forwards[k];
    SCOPED_TRACE(r.what + ": " + r.list);
    for (int slot = 0; slot <= O::kUpper; ++slot)
      ASSERT_EQ(r.out(slot), backwards[k].out(slot)) << "slot " << slot;
    ASSERT_EQ(r.list, backwards[k].list);
    const double hA = r.out(O::HLiquid), hB = r.out(O::HLiquidMatch);
    if (hA == NA || hB == NA) continue;  // stopped, or no block B
    const double shell = inputs[k / 2](I::DIshell);
    for (const double h : {hA, hB}) {
      EXPECT_GE(h, 0);
      EXPECT_LT(h, shell);
    }
    if (hA > 0) {
      ++withPool;
      EXPECT_GT(hB, 0) << "block A has a pool of " << hA << " m";
    }
  }
  EXPECT_GT(withPool, 0);
}

// ---- Blocking and warning paths -------------------------------------------------------------------

// The rating stopped by a check: the blocking entry alone, block A not written, the echo kept.
void ExpectBlocked(const com::Array<vb::Single>& out, vb::Long lngErr, const std::string& sErrMsg,
                   const std::string& list) {
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, list);
  EXPECT_EQ(out(O::Q) == NA, false);
  for (int s : {O::wTuCalc, O::Qcalc, O::Qcond, O::rTdewMatch, O::wDPTot, O::TFactorDTML}) EXPECT_EQ(out(s), NA) << s;
}

TEST_F(CondenserRating, AnOversizedModelBlocksOnTheApproachOfTheWaterOutlet) {
  // Four passes of 15 tubes at a small flow: the water would leave within 0.5 K of the dew point.
  const auto out = Rate(Input("MJX263-4 4P", {100000, 0.0048}));
  ExpectBlocked(out, lngErr, sErrMsg, "W5025_0.50_-1E+35_0/");
}

TEST_F(CondenserRating, ASubcoolingZoneLargerThanTheFloodedLinesBlocks) {
  // A single tube in the lowest line and nothing above it cannot subcool 6 K of 400 kW.
  auto in = Input("MJX263-4 1P", kModels[1].duty);
  in(I::NTLINE1) = 1;
  for (int s = I::NTLINE1 + 1; s <= I::NTLINE6; ++s) in(s) = 0;
  in(I::rDTsubc) = 6;
  const auto out = Rate(in);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg.substr(0, 6), "W5014_");
  EXPECT_NE(sErrMsg.find("_1.0_18/"), std::string::npos) << sErrMsg;  // the limit: the one tube of the line
  EXPECT_EQ(out(O::Qcalc), NA);
}

TEST_F(CondenserRating, IterationsThatCannotMeetTheirToleranceEndWithTheirMessages) {
  struct Case {
    int slot;
    vb::Single value;
    vb::Long err;
    std::string list;
  };
  const Case cases[] = {
      // A wall tolerance of 0: the wall iteration runs its 26 passes, the rating goes on.
      {K::TolWallT, 0, 0, "W0035_-1E+35_-1E+35_18/"},
      // An outlet tolerance that rounds to 0 at three decimals: the outlet iteration cannot converge.
      {K::TolwTu, 0.0004f, 500000, "W5034_-1E+35_-1E+35_18/"},
      // A capacity tolerance of 0: the dew search uses up its 41 iterations away from the capacity.
      {K::TolTdew, 0, 500000, "W5036_-1E+35_-1E+35_18/"},
  };
  const auto saved = check;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    check = saved;
    check(c.slot) = c.value;
    const auto out = Rate(Input("MJX263-4 1P", kModels[1].duty));
    // (the outlet iteration's 41st pass may end within twice the tolerance of its balance, which
    // warns, W0034, and rates)
    if (c.slot == K::TolwTu && lngErr == 0) {
      EXPECT_NE(sErrMsg.find("W0034_-1E+35_-1E+35_18/"), std::string::npos) << sErrMsg;
      EXPECT_NE(out(O::Qcalc), NA);
      continue;
    }
    EXPECT_EQ(lngErr, c.err);
    if (c.err == 0) {
      EXPECT_NE(sErrMsg.find(c.list), std::string::npos) << sErrMsg;
      EXPECT_NE(out(O::Qcalc), NA);
    } else {
      EXPECT_EQ(sErrMsg, c.list);
    }
  }
}

TEST_F(CondenserRating, ADewSearchAtTheLimitOfPrecisionEndsByItsLastDeviation) {
  // Capacity tolerances near the rounding noise of the properties (1E-15 to 1E-10 %): the search either
  // meets the tolerance, or uses up its 41 iterations and then ends by its last deviation: within
  // twice the tolerance it warns (W0036) and reports block B, beyond that it stops (W5036). Block B
  // is one state: the dew temperature found is the one its last iteration rated (the vapour inlet it
  // reports less the superheat), not an estimate after it.
  int met = 0, warned = 0, stopped = 0;
  for (double tol : {1e-15, 3e-15, 1e-14, 3e-14, 1e-13, 1e-12, 1e-11, 1e-10}) {
    for (const ModelCase& c : kModels) {
      SCOPED_TRACE(std::string(c.model) + " " + std::to_string(tol));
      check(K::TolTdew) = static_cast<vb::Single>(tol);
      const auto out = Rate(Input(c.model, c.duty));
      const double dev = std::abs(static_cast<double>(out(O::MarginMatch)));
      if (lngErr == 500000) {
        ++stopped;
        EXPECT_EQ(sErrMsg, "W5036_-1E+35_-1E+35_18/");
        EXPECT_EQ(out(O::QcalcMatch), NA);
      } else if (sErrMsg.find("W0036") != std::string::npos) {
        ++warned;
        EXPECT_EQ(lngErr, 0);
        EXPECT_GT(dev, tol * 0.999);
        EXPECT_LE(dev, 2 * tol * 1.001);
        EXPECT_NEAR(out(O::rTdewMatch), out(O::Res43Match) - 5, 1e-5);
      } else {
        ++met;
        EXPECT_EQ(lngErr, 0) << sErrMsg;
        EXPECT_LE(dev, tol * 1.001);
      }
    }
  }
  std::printf("[   INFO   ] %d met, %d warned, %d stopped\n", met, warned, stopped);
  EXPECT_GT(met, 0);
  EXPECT_GT(warned, 0);
  EXPECT_GT(stopped, 0);
}

TEST_F(CondenserRating, AUserFluidNearItsFreezingPointWarnsAndRatesWithItsOwnProperties) {
  // A user-defined secondary fluid with water's properties at 32 degC that freezes at 29.5 degC:
  // entering at 30 degC it is 0.5 K above freezing (W0835), and the rating runs to the end on the
  // given properties.
  auto in = Input("MJX263-4 1P", kModels[1].duty);
  in(I::BrineCode) = 9999;
  in(I::UserFluidCp) = 4178;
  in(I::UserFluidConductivity) = 0.62f;
  in(I::UserFluidDensity) = 995;
  in(I::UserFluidViscosity) = 0.00076f;
  in(I::UserFluidFreezing) = 29.5f;
  const auto out = Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NE(sErrMsg.find("W0835_"), std::string::npos) << sErrMsg;
  EXPECT_FLOAT_EQ(out(O::wDensity), 995);
  EXPECT_FLOAT_EQ(out(O::wTfreeze), 29.5f);
  const double water = 995.0 * 4178 * kModels[1].duty.wMV * (out(O::wTuCalc) - 30);
  EXPECT_NEAR(water, out(O::Qcalc), 0.01 * out(O::Qcalc));
  // The older driver has no freezing check.
  Rate(in, "MakeRating");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(sErrMsg.find("W0835"), std::string::npos) << sErrMsg;
  // At the freezing point the rating stops.
  in(I::wTi) = 29.5f;
  Rate(in);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg.substr(0, 6), "W5835_");
}

TEST_F(CondenserRating, ABlendOfUncertainShellSideCondensationIsFlaggedFirst) {
  SelectFluids(5131);  // R448A, glide above 6 K
  auto in = Input("MJX263-4 2P", kModels[2].duty, 5131);
  const auto out = Rate(in);
  ASSERT_LE(lngErr, 0) << sErrMsg;
  EXPECT_EQ(sErrMsg.substr(0, 24), "W0045_-1E+35_-1E+35_18/");
  EXPECT_NE(out(O::Qcalc), NA);
  // The older driver flags only R407F's code.
  Rate(in, "MakeRating");
  EXPECT_EQ(sErrMsg.find("W0045"), std::string::npos) << sErrMsg;
}

// R448A's saturated table ends at 72 degC (dew pressure about 3.5 MPa), short of its estimated
// critical point; the catalogue's high-pressure version of the MJX series is approved to 41.4 bar
// gauge, beyond the table. That maximum pressure allows dew temperatures up to the table's end, so
// the rating is the one at a maximum pressure of exactly the table's last dew pressure, and at a
// pressure far beyond, slot for slot; a dew temperature above 72 degC is named with that limit.
TEST_F(CondenserRating, ABlendsMaximumPressureBeyondItsTableAllowsDewTemperaturesToTheTablesEnd) {
  constexpr vb::Long kR448A = 5131;
  SelectFluids(kR448A);
  check(K::TdewMax) = 75;
  vb::Single pEnd = 0;
  com::Call(engine, "CalculateTPref", vb::Single(72), NA, vb::Single(1), pEnd, lngErr, sErrMsg);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const vb::Single highPressureVersion = (41.4f + 1) * 1e5f;
  ASSERT_GT(highPressureVersion, pEnd);
  auto in = Input("MJX263-4 2P", kModels[2].duty, kR448A);
  in(I::rTdew) = 45;
  in(I::wTi) = 35;
  in(I::wTu) = 40;
  check(K::Pmax) = pEnd;
  const auto atTableEnd = Rate(in);
  ASSERT_LE(lngErr, 0) << sErrMsg;
  const std::string warnings = sErrMsg;
  for (const vb::Single pmax : {highPressureVersion, vb::Single(1e9)}) {
    SCOPED_TRACE(pmax);
    check(K::Pmax) = pmax;
    const auto out = Rate(in);
    ASSERT_LE(lngErr, 0) << sErrMsg;
    EXPECT_EQ(sErrMsg, warnings);
    for (int slot = 0; slot <= O::kUpper; ++slot) EXPECT_EQ(out(slot), atTableEnd(slot)) << "slot " << slot;
    // The rating balances: the refrigerant gives what the water takes.
    const double water = out(O::wDensity) * out(O::wCp) * kModels[2].duty.wMV * (out(O::wTuCalc) - 35);
    EXPECT_NEAR(water, out(O::Qcalc), 0.02 * out(O::Qcalc));
    auto above = in;
    above(I::rTdew) = 73;
    above(I::FindTdew) = 0;
    Rate(above);
    EXPECT_EQ(lngErr, 500000);
    EXPECT_EQ(sErrMsg, "W5830_73.00_72.00_1/");
  }
}

TEST_F(CondenserRating, BadInputGetsAStatusAndNoResult) {
  // Inputs no model or duty can have: the rating must come back with an error status and without a
  // capacity, never hang or crash.
  struct Case {
    int slot;
    vb::Single value;
  };
  const Case cases[] = {{I::Q, 0},      {I::wMV, 0},     {I::NTUBES, 0},  {I::NPASSES, 0},
                        {I::SextM, 0},  {I::SintM, 0},   {I::DIbase, 0},  {I::LTUBE, 0.05f},
                        {I::DIshell, 0}, {I::CONDUCTIVITY, 0}, {I::NTALIGNED, 0}, {I::wTu, 30}};
  for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(method) + " slot " + std::to_string(c.slot));
      auto in = Input("MJX263-4 1P", kModels[1].duty);
      in(c.slot) = c.value;
      const auto out = Rate(in, method);
      EXPECT_NE(lngErr, 0) << sErrMsg;
      EXPECT_FALSE(sErrMsg.empty());
      EXPECT_EQ(out(O::QcalcMatch), NA);
    }
  }
}

// Entered temperatures the property component holds no state for: the rating blocks with the input
// check that refuses them (the set's refusal is no message for the user), in both drivers.
TEST_F(CondenserRating, TemperaturesBeyondThePropertyTablesBlockWithTheirInputCheck) {
  struct Case {
    const char* what;
    int slot;
    vb::Single value;
    const char* code;
  };
  const Case cases[] = {
      {"a dew temperature above the critical one", I::rTdew, 500, "W5830_500.00_"},
      {"a dew temperature below the tables", I::rTdew, -150, "W5015_-150.00_"},
      {"a liquid subcooled below absolute zero", I::rDTsubc, 1000, "W5022_1000.00_"},
      {"a vapour superheated beyond the tables", I::rDTsuph, 1000, "W5021_"},
  };
  for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(method) + ": " + c.what);
      auto in = Input("MJX263-4 2P", kModels[2].duty);
      in(c.slot) = c.value;
      const auto out = Rate(in, method);
      EXPECT_EQ(lngErr, 500000) << sErrMsg;
      EXPECT_EQ(sErrMsg.rfind(c.code, 0), 0u) << sErrMsg;
      EXPECT_EQ(out(O::QcalcMatch), NA);
    }
  }
}

// ---- The older driver ------------------------------------------------------------------------------

TEST_F(CondenserRating, TheOlderDriverRatesAlikeWithoutTheLaterLimitsAndMargins) {
  auto in = Input("MJX263-4 2P", kModels[2].duty);
  const auto newer = Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const auto older = Rate(in, "MakeRating");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  // The same thermal model: below 99 degC at the wall and with series factors of 1 the results agree.
  for (int s : {O::Qcalc, O::wTuCalc, O::Kcond, O::QcalcMatch, O::rTdewMatch, O::wDPTotMatch})
    EXPECT_FLOAT_EQ(older(s), newer(s)) << s;
  for (int s : {O::wWMAX, O::wWMIN, O::Margin2}) {
    EXPECT_NE(newer(s), NA) << s;
    EXPECT_EQ(older(s), NA) << s;
  }
  EXPECT_FLOAT_EQ(older(O::wVelTubeMatch), newer(O::wVelTubeMatch));  // written with block B
  in(I::FindTdew) = 0;
  EXPECT_EQ(Rate(in, "MakeRating")(O::wVelTubeMatch), NA);
  // Series factors enter only the newer driver's coefficient.
  in(I::SeriesFactor1) = 0.9f;
  const double qNewer = Rate(in)(O::Qcalc);
  const double qOlder = Rate(in, "MakeRating")(O::Qcalc);
  EXPECT_LT(qNewer, qOlder);
  EXPECT_FLOAT_EQ(qOlder, older(O::Qcalc));

  // The nozzle-velocity limits are the newer driver's: a water inlet nozzle narrowed to 60 mm runs
  // at about 3.4 m/s, above a limit of 2.3 m/s; the newer driver warns (W0804), the older one's list
  // and thermal results stay as they were.
  in(I::SeriesFactor1) = 1;
  in(I::FindTdew) = 1;
  in(I::BRINEIN) = 0.06f;
  check(K::VnozMax1) = 2.3f;
  check(K::VnozMax2) = 4;
  Rate(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_NE(sErrMsg.find("W0804_"), std::string::npos) << sErrMsg;
  const auto olderAgain = Rate(in, "MakeRating");
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_EQ(sErrMsg.find("W0804"), std::string::npos) << sErrMsg;
  EXPECT_FLOAT_EQ(olderAgain(O::QcalcMatch), older(O::QcalcMatch));
}

TEST_F(CondenserRating, TheOlderDriverKeepsAFailedDewSearchBlockedAfterCompletingBlockA) {
  check(K::TolTdew) = 0;
  const auto out = Rate(Input("MJX263-4 1P", kModels[1].duty), "MakeRating");
  EXPECT_EQ(lngErr, 500000);
  EXPECT_NE(sErrMsg.find("W5036_-1E+35_-1E+35_18/"), std::string::npos) << sErrMsg;
  EXPECT_NE(out(O::Qcalc), NA);
  EXPECT_NE(out(O::wDPTot), NA);
  EXPECT_NE(out(O::wCp), NA);
  for (int s : {O::QcalcMatch, O::rTdewMatch, O::wDPTotMatch, O::wCpMatch}) EXPECT_EQ(out(s), NA) << s;
}


// The first pass's outlet iteration on a bundle that heats its water faster than the outlet assumed
// rises (R454B on MJX263-4 2P, water 15.08 -> 23.97 degC at 6.2 l/s, 18.6 K superheat, 7.3 K
// subcooling): the secant through two outlets whose calculated outlet rose 1.2 times as fast as the
// assumed one reached -4.7 degC, below the inlet, where the next duty and the refrigerant flow rated
// with it were negative, and the rating ended in "Error 5" of the shell-side coefficient. Every
// refrigerant of the condenser's list on every fixture model, both drivers: each rates with its
// outlet between the inlet and the dew temperature and its water balance closed, or stops with a
// check of its own. The same on 30 % propylene glycol heated from 30 to 35 degC with 1.5 times the
// heat it takes at 9.6 l/s (R449A on MJX263-4 2P: the secant reached 29.73 degC, below the inlet,
// and the next trial's refrigerant flow was negative: "Error 5" of the tube-side coefficient).
TEST_F(CondenserRating, TheFirstPassAssumesNoOutletBelowTheInlet) {
  std::vector<vb::Long> refrigerants;
  std::ifstream list(std::string(PELNA_FIXTURES_DIR) + "/../../../data/program/data/r_con.txt");
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') refrigerants.push_back(std::stol(line));
  }
  ASSERT_FALSE(refrigerants.empty());
  struct Row {
    Duty duty;
    vb::Long brine;
    vb::Single concentration;
    float tdew, superheat, subcooling, foulingInt, foulingExt;
  };
  constexpr vb::Long kPropyleneGlycol = 15;
  const Row rows[] = {
      {{53455.4941, 0.00619760718, 15.081217, 23.973611}, kWater, 0, 35.182711f, 18.622942f, 7.308046f,
       2.03575132e-06f, 9.18423539e-05f},
      {{285042, 0.0096, 30, 35}, kPropyleneGlycol, 30, 41, 5, 3, 0.00002f, 0.00002f},
  };
  int rated = 0;
  for (const Row& row : rows)
  for (vb::Long refrigerant : refrigerants)
    for (const ModelCase& c : kModels)
      for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
        const Duty& duty = row.duty;
        SCOPED_TRACE(std::string(c.model) + " " + method + ", refrigerant " + std::to_string(refrigerant) +
                     ", fluid " + std::to_string(row.brine));
        SelectFluids(refrigerant, row.brine, row.concentration);
        auto in = Input(c.model, duty, refrigerant);
        in(I::BrineCode) = static_cast<vb::Single>(row.brine);
        in(I::BrineConc) = row.concentration;
        in(I::rTdew) = row.tdew;
        in(I::rDTsuph) = row.superheat;
        in(I::rDTsubc) = row.subcooling;
        in(I::FoulingInt) = row.foulingInt;
        in(I::FoulingExt) = row.foulingExt;
        in(I::FindTdew) = 0;
        const auto out = Rate(in, method);
        ASSERT_TRUE(lngErr == 0 || lngErr == 500000) << lngErr << ": " << sErrMsg;
        if (lngErr != 0) continue;
        ++rated;
        const double q = out(O::Qcalc), wTuCalc = out(O::wTuCalc);
        EXPECT_GT(wTuCalc, duty.wTi);
        EXPECT_LT(wTuCalc, out(O::rTdew));
        const double water = out(O::wDensity) * out(O::wCp) * duty.wMV * (wTuCalc - duty.wTi);
        EXPECT_NEAR(water, q, 0.02 * q);
      }
  EXPECT_GT(rated, 0);
}

}  // namespace
