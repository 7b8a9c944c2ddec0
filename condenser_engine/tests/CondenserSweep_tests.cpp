// The condenser rating (MakeRatingNEW and MakeRating by name) over a table of duties: every
// refrigerant of the condenser application's list, the fixture models of both series (and the
// one-pass model co-current as well), water and 30 % propylene glycol, the dew-temperature search on
// and off. The duties are those whose iterations need care: a required capacity that is not the heat
// the water takes to its entered outlet (a quarter of it, and one and a half times it), so that the
// outlet iteration's first pass, at the entered capacity's refrigerant flow, lies far from the
// balanced outlet; and a subcooling close to what the approach allows, so that a search for a
// small capacity reaches the lowest dew temperature at which the subcooling can still be given.
// Every rating either rates or ends in a check of its own quoting a state (a velocity, an approach,
// a limit, the capacity rated at the subcooling's limit); none ends in an iteration that did not
// converge (W5034, W5036) or in a run-time error (R449A on the glycol at one and a half times the
// water's heat ended in "Error 5" of the shell side's coefficient: its first pass's secant sent the
// assumed outlet below the inlet, and the refrigerant flow negative). Where it rates, block A closes its
// balances, and block B meets the required capacity at a dew temperature whose subcooling the
// approach allows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pelna/CondSlots.h"
#include "../../engine_common/tests/RatingFixtures.h"
#include "com/array.h"
#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"
#include "vb/error.h"

namespace {

namespace fs = std::filesystem;
using namespace pelna;
namespace I = CondRatingIn;
namespace K = CondRatingCheck;
namespace O = CondRatingOut;
constexpr vb::Single NA = vb::NotAvailable;
constexpr vb::Long kWater = 46, kGlycol = 15;  // 15: propylene glycol, at 30 %
constexpr vb::Long kBlocked = 500000;

// The refrigerant codes of the condenser application's list (data/program/data/r_con.txt).
std::vector<vb::Long> CondenserRefrigerants() {
  std::vector<vb::Long> codes;
  std::ifstream f(fs::path(PELNA_FIXTURES_DIR) / ".." / ".." / ".." / "data" / "program" / "data" / "r_con.txt");
  for (std::string line; std::getline(f, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    codes.push_back(std::stol(line));
  }
  return codes;
}

// One duty: water (or glycol) from wTi to wTu at wMV, the refrigerant condensing at tdew; the
// required capacity is `share` times the heat the fluid takes to wTu.
struct Duty {
  const char* what;
  double wTi, wTu, wMV, tdew, superheat, subcooling, share;
};

// Per model: a flow near its nominal one and the duties.
struct ModelCase {
  const char* model;
  double flowArrangement;  // 1: counter-current; 0 with one pass: co-current
  double wMV;              // m3/s
};
const ModelCase kModels[] = {
    {"PLOR-E27-3 2P", 1, 0.0105}, {"MJX263-4 1P", 1, 0.0085}, {"MJX263-4 1P", 0, 0.0085},
    {"MJX263-4 2P", 1, 0.0096},   {"MJX263-4 4P", 1, 0.0045}, {"MJX217-3 4P", 1, 0.002},
};

class CondenserSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program = TRELM_PROGRAM_DIR;
    if (!fs::exists(program / "libVortaxn.so") || !fs::exists(program / "tavrin" / "Fl_data.bnr"))
      GTEST_SKIP() << "the property component is not in the program folder";
    engine = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\Pelna.dll", "cSTCondOutside");
    std::string tavrin = (program / "tavrin").string();
    com::Call(engine, "SetWorkingFolder_CAS", tavrin, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    models = rating_fixtures::LoadModels(PELNA_FIXTURES_DIR, "condenser_models.csv");
    check = rating_fixtures::LoadChecks(PELNA_FIXTURES_DIR, "check_values.csv", K::kUpper);
  }

  // The refrigerant and the secondary fluid at `concentration` % (the glycol at 30 % where none is
  // given, the other fluids at none).
  bool SelectFluids(vb::Long refrigerant, vb::Long brine, vb::Single concentration = -1) {
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", refrigerant, vb::Single(0), side, lngErr, sErrMsg);
    if (lngErr != 0) return false;
    side = 2;
    if (concentration < 0) concentration = brine == kGlycol ? 30 : 0;
    com::Call(engine, "SetFluid_CAS", brine, concentration, side, lngErr, sErrMsg);
    return lngErr == 0;
  }

  // Heat the secondary fluid (selected) takes from wTi to wTo at wMV, W: its density and specific
  // heat at the mean temperature.
  double FluidHeat(double wMV, double wTi, double wTo) {
    com::Array<vb::Single> res;
    vb::Single t = static_cast<vb::Single>((wTi + wTo) / 2);
    vb::Long err = 0;
    std::string msg;
    com::Call(engine, "CalculateBrineProperties", t, res, err, msg);
    EXPECT_EQ(err, 0) << msg;
    return res(BrinePropRes::Density) * res(BrinePropRes::Cp) * wMV * (wTo - wTi);
  }

  com::Array<vb::Single> Input(const ModelCase& m, const Duty& d, vb::Long refrigerant, vb::Long brine, double Q,
                               bool search) {
    com::Array<vb::Single> in(0, I::kUpper);
    for (const auto& [slot, value] : models.at(m.model)) in(slot) = static_cast<vb::Single>(value);
    in(I::BrineCode) = static_cast<vb::Single>(brine);
    in(I::BrineConc) = brine == kGlycol ? 30.0f : 0.0f;
    in(I::RefCode) = static_cast<vb::Single>(refrigerant);
    in(I::Q) = static_cast<vb::Single>(Q);
    in(I::wTi) = static_cast<vb::Single>(d.wTi);
    in(I::wTu) = static_cast<vb::Single>(d.wTu);
    in(I::wMV) = static_cast<vb::Single>(d.wMV);
    in(I::rTdew) = static_cast<vb::Single>(d.tdew);
    in(I::rDTsuph) = static_cast<vb::Single>(d.superheat);
    in(I::rDTsubc) = static_cast<vb::Single>(d.subcooling);
    in(I::FoulingInt) = 0.00002f;
    in(I::FoulingExt) = 0.00002f;
    in(I::FindTdew) = search ? 1 : 0;
    in(I::FlowArrangement) = static_cast<vb::Single>(m.flowArrangement);
    in(I::ReusePhysProp) = 0;
    in(I::SuphTreated) = 1;
    return in;
  }

  // A drawn duty `c` (its fluids selected, at its concentration and its fouling on both sides)
  // rated on model m by `method`, with the search on unless `search` is false, entered at dew
  // temperature `dew`; the status pair is left in lngErr and sErrMsg. C holds the sweep line's
  // figures by name.
  template <class C>
  com::Array<vb::Single> RateDrawn(const ModelCase& m, const char* method, const C& c, double dew,
                                   bool search = true) {
    const Duty d{"drawn", c.wTi, c.wTu, c.wMV, dew, c.superheat, c.subcooling, 1};
    auto in = Input(m, d, c.refrigerant, c.brine, c.Q, search);
    in(I::BrineConc) = static_cast<vb::Single>(c.concentration);
    in(I::FoulingExt) = static_cast<vb::Single>(c.fouling);
    in(I::FoulingInt) = static_cast<vb::Single>(c.foulingTubes);
    com::Array<vb::Single> out(0, O::kUpper);
    sErrMsg.clear();
    lngErr = -1;
    com::Call(engine, method, in, check, out, lngErr, sErrMsg);
    return out;
  }

  com::ObjectPtr engine;
  std::map<std::string, std::map<int, double>> models;
  com::Array<vb::Single> check;
  vb::Long lngErr = -1;
  std::string sErrMsg;
};

// The entry of `code` in a warning list, or "".
std::string Entry(const std::string& list, const char* code) {
  const size_t at = list.find(std::string(code) + "_");
  if (at == std::string::npos) return "";
  return list.substr(at, list.find('/', at) - at);
}

// The value and the limit an entry quotes.
std::pair<double, double> Quoted(const std::string& entry) {
  const size_t a = entry.find('_'), b = entry.find('_', a + 1), c = entry.find('_', b + 1);
  return {std::stod(entry.substr(a + 1, b - a - 1)), std::stod(entry.substr(b + 1, c - b - 1))};
}

TEST_F(CondenserSweep, EveryDutyRatesOrEndsInACheckQuotingItsState) {
  const std::vector<vb::Long> refrigerants = CondenserRefrigerants();
  ASSERT_GT(refrigerants.size(), 20u);
  int rated = 0, blockB = 0, atLimit = 0, stopped = 0;
  for (const vb::Long brine : {kWater, kGlycol}) {
    for (const vb::Long refrigerant : refrigerants) {
      if (!SelectFluids(refrigerant, brine)) {
        ADD_FAILURE() << "refrigerant " << refrigerant << ": " << sErrMsg;
        continue;
      }
      for (const ModelCase& m : kModels) {
        const bool counterCurrent = m.flowArrangement == 1 || std::string(m.model).find("1P") == std::string::npos;
        const Duty duties[] = {
            // Water heated by 5 K, the refrigerant 6 K above the outlet.
            {"5 K rise", 30, 35, m.wMV, 41, 5, 3, 0.25},
            {"5 K rise", 30, 35, m.wMV, 41, 5, 3, 1.5},
            // A large subcooling for the approach: 6 K of at most 0.8 x (bubble - inlet) = 7.2 K.
            {"subcooling near its limit", 22, 28, m.wMV, 31, 10, 6, 0.25},
            {"subcooling near its limit", 22, 28, m.wMV, 31, 10, 6, 1.0},
            // Half the flow heated by 9 K.
            {"9 K rise", 17, 26, m.wMV / 2, 32, 14, 7.5, 0.25},
        };
        for (const Duty& d : duties) {
          const double Q = d.share * FluidHeat(d.wMV, d.wTi, d.wTu);
          for (const bool search : {true, false}) {
            for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
              const bool newer = std::string(method) == "MakeRatingNEW";
              SCOPED_TRACE(std::string(m.model) + (counterCurrent ? "" : " co-current") + ", refrigerant " +
                           std::to_string(refrigerant) + (brine == kWater ? " on water, " : " on glycol, ") + d.what +
                           ", capacity x" + std::to_string(d.share) + (search ? ", search, " : ", no search, ") +
                           method);
              const auto in = Input(m, d, refrigerant, brine, Q, search);
              com::Array<vb::Single> out(0, O::kUpper);
              sErrMsg.clear();
              lngErr = -1;
              try {
                com::Call(engine, method, in, check, out, lngErr, sErrMsg);
              } catch (const vb::Error& e) {
                ADD_FAILURE() << "run-time error " << e.Number();
                continue;
              }
              if (lngErr != 0 && lngErr != kBlocked) {
                ADD_FAILURE() << "run-time error " << lngErr << ": " << sErrMsg;
                continue;
              }
              for (const char* code : {"W5034", "W5036", "W0033"})
                EXPECT_EQ(Entry(sErrMsg, code), "") << sErrMsg;
              const std::string stop = Entry(sErrMsg, "W5037");
              if (lngErr == kBlocked && stop.empty()) {
                // A check of the entered duty or of a state the rating reports, alone in the list.
                ++stopped;
                EXPECT_EQ(sErrMsg.find('/'), sErrMsg.size() - 1) << "one entry: " << sErrMsg;
                continue;
              }
              ++rated;
              // Block A at the entered dew temperature: the fluid takes what the zones transfer,
              // and leaves below the condensing refrigerant.
              const double qA = out(O::Qcalc), tOut = out(O::wTuCalc);
              ASSERT_NE(out(O::Qcalc), NA) << sErrMsg;
              EXPECT_NEAR(FluidHeat(d.wMV, d.wTi, tOut), qA, 0.02 * qA) << sErrMsg;
              EXPECT_GT(tOut, d.wTi);
              EXPECT_LT(tOut, d.tdew);
              if (!search) continue;
              const double base = counterCurrent ? d.wTi : d.wTu;
              if (!stop.empty()) {
                // The search reached the lowest dew temperature whose subcooling the approach
                // allows, and the model gives more than the required capacity there.
                ++atLimit;
                const auto [rated, required] = Quoted(stop);
                EXPECT_NEAR(required, Q, 1e-3 * Q);
                EXPECT_GT(rated, required);
                if (newer) {
                  EXPECT_EQ(lngErr, kBlocked);
                  EXPECT_EQ(sErrMsg, stop + "/") << "the stop alone";
                  // Block B reports the pass at the limit, and the stop quotes its capacity.
                  EXPECT_NEAR(out(O::QcalcMatch), rated, 1e-3 * rated);
                  EXPECT_NEAR(check(K::DTsubcMaxFactor) * (out(O::Res46Match) - base), d.subcooling, 2e-3);
                  EXPECT_LT(out(O::rTdewMatch), d.tdew);
                } else {
                  // The older driver lists it and rates without block B.
                  EXPECT_EQ(lngErr, 0);
                  EXPECT_EQ(out(O::QcalcMatch), NA);
                }
                continue;
              }
              if (lngErr != 0 || out(O::QcalcMatch) == NA) continue;
              // Block B: the required capacity at a dew temperature whose subcooling is allowed.
              ++blockB;
              EXPECT_NEAR(out(O::QcalcMatch), Q, 2 * check(K::TolTdew) / 100 * Q) << sErrMsg;
              EXPECT_GE(check(K::DTsubcMaxFactor) * (out(O::Res46Match) - base), d.subcooling - 1e-4);
              EXPECT_GT(out(O::rTdewMatch), out(O::Res46Match) - 1e-4);
            }
          }
        }
      }
    }
  }
  std::printf("[   INFO   ] %d rated (%d with block B), %d at the subcooling's limit, %d stopped by a check\n", rated,
              blockB, atLimit, stopped);
  EXPECT_GT(blockB, 0);
  EXPECT_GT(atLimit, 0);
}

// Block B is a state of the exchanger at the dew temperature found, or the rating stops quoting it.
// Its refrigerant side is that dew temperature's: its pressure and the flow that carries the entered
// capacity between the vapour entering and the liquid leaving there, as block A of a rating entered
// at that dew temperature has them (found off the entered one, the flow was formed with the
// entered one's enthalpies: 1.5-13 % off). Its capacity is what the fluid takes to its entered
// outlet; a required capacity 0.8 or 1.2 times that stops with W5038, quoting both. A stop of a
// check of the dew temperature found (W5804, W5805, W5011, W5012) quotes a written block B. The
// older driver, which has no such check, never reports a block B above the fluid's highest dew
// temperature: it lists W5805 and rates without block B.
TEST_F(CondenserSweep, BlockBIsTheStateOfTheDewTemperatureFoundOrTheRatingStopsQuotingIt) {
  const std::vector<vb::Long> refrigerants = CondenserRefrigerants();
  int states = 0, unbalanced = 0, foundChecks = 0, beyond = 0;
  for (const vb::Long brine : {kWater, kGlycol}) {
    for (const vb::Long refrigerant : refrigerants) {
      if (!SelectFluids(refrigerant, brine)) {
        ADD_FAILURE() << "refrigerant " << refrigerant << ": " << sErrMsg;
        continue;
      }
      for (const ModelCase& m : kModels) {
        // The entered dew temperature well off the one the capacity needs, both ways; a model at
        // twice its flow and capacity, whose search climbs to the fluid's limit.
        const Duty duties[] = {
            {"dew 3 K above the outlet", 30, 35, m.wMV, 38, 5, 3, 1.0},
            {"dew 15 K above the outlet", 30, 35, m.wMV, 50, 5, 3, 1.0},
            {"capacity 0.8 x the fluid's", 30, 35, m.wMV, 41, 5, 3, 0.8},
            {"capacity 1.2 x the fluid's", 30, 35, m.wMV, 41, 5, 3, 1.2},
            {"twice the flow, 8 K rise", 27, 35, 2 * m.wMV, 41, 5, 3, 1.0},
        };
        for (const Duty& d : duties) {
          const double fluid = FluidHeat(d.wMV, d.wTi, d.wTu), Q = d.share * fluid;
          for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
            const bool newer = std::string(method) == "MakeRatingNEW";
            SCOPED_TRACE(std::string(m.model) + (m.flowArrangement == 1 ? "" : " co-current") + ", refrigerant " +
                         std::to_string(refrigerant) + (brine == kWater ? " on water, " : " on glycol, ") + d.what +
                         ", " + method);
            const auto in = Input(m, d, refrigerant, brine, Q, true);
            com::Array<vb::Single> out(0, O::kUpper);
            sErrMsg.clear();
            lngErr = -1;
            com::Call(engine, method, in, check, out, lngErr, sErrMsg);
            ASSERT_TRUE(lngErr == 0 || lngErr == kBlocked) << lngErr << ": " << sErrMsg;
            const double tFound = out(O::rTdewMatch);
            // (a stop before block A is a check of the entered temperatures)
            if (lngErr == kBlocked && out(O::Qcalc) != NA) {
              for (const char* code : {"W5804", "W5805", "W5011", "W5012"}) {
                const std::string e = Entry(sErrMsg, code);
                if (e.empty()) continue;
                ++foundChecks;
                ASSERT_NE(tFound, NA) << "the check quotes a block B not written: " << sErrMsg;
                const double quoted = Quoted(e).first;
                const double approach = code[4] == '1' ? tFound - d.wTu : out(O::Res48Match) - d.wTu;
                EXPECT_NEAR(quoted, code[4] == '1' || code[4] == '2' ? approach : tFound, 1e-3) << sErrMsg;
              }
              const std::string open = Entry(sErrMsg, "W5038");
              if (!open.empty()) {
                ++unbalanced;
                EXPECT_EQ(sErrMsg, open + "/") << "the stop alone";
                const auto [capacity, taken] = Quoted(open);
                EXPECT_NEAR(capacity, out(O::QcalcMatch), 1) << "the capacity of the written block B";
                EXPECT_NEAR(taken, fluid, 2e-3 * fluid);
                EXPECT_GT(std::abs(capacity - taken), 2 * check(K::TolTdew) / 100 * Q);
              }
            }
            if (lngErr == kBlocked) continue;
            if (!newer && Entry(sErrMsg, "W5805") != "") {
              ++beyond;
              EXPECT_EQ(tFound, NA) << sErrMsg;
              continue;
            }
            if (tFound == NA || out(O::Margin + O::kMatchOffset) == NA) continue;
            EXPECT_NE(d.share, 0.8) << "a capacity the fluid does not carry is no state: " << sErrMsg;
            EXPECT_NE(d.share, 1.2) << "a capacity the fluid does not carry is no state: " << sErrMsg;
            // Block A of a rating entered at the dew temperature found holds its refrigerant side.
            Duty at = d;
            at.tdew = tFound;
            const auto inAt = Input(m, at, refrigerant, brine, Q, false);
            com::Array<vb::Single> outAt(0, O::kUpper);
            std::string msgAt;
            vb::Long errAt = -1;
            com::Call(engine, method, inAt, check, outAt, errAt, msgAt);
            if (outAt(O::rMFR) == NA) continue;
            ++states;
            const double dropAt = outAt(O::Qcalc) / outAt(O::rMFR);
            EXPECT_NEAR(out(O::rMFRMatch) * dropAt, Q, 2e-4 * Q) << sErrMsg;
            EXPECT_NEAR(out(O::rPcondMatch), outAt(O::rPcond), 1e-4 * outAt(O::rPcond));
            EXPECT_NEAR(out(O::QcalcMatch), fluid, 2 * check(K::TolTdew) / 100 * Q + 0.005 * fluid) << sErrMsg;
          }
        }
      }
    }
  }
  std::printf("[   INFO   ] %d blocks B checked as states, %d stopped by W5038, %d checks of the dew found, %d W5805 "
              "of the older driver\n",
              states, unbalanced, foundChecks, beyond);
  EXPECT_GT(states, 0);
  EXPECT_GT(unbalanced, 0);
}

// One duty, one dew temperature found, from every entered one and in both drivers. The passes of the
// search rated their zones with the refrigerant set of the entered dew temperature (its pressure,
// enthalpies and condensate), so the model's capacity at one dew temperature moved with the entry
// (2.5 % for 4 K) and the dew temperatures found lay 0.3-0.5 K apart, both "within tolerance". The
// sweep's duties (its repro lines: R143a, R290, R404A on ethylene glycol; R507, R22, R125, R1270 on
// water), each entered at the two dew temperatures the sweep compared and 10 K above the outlet:
// block B meets the required capacity, its refrigerant flow carries it between the vapour entering
// and the liquid leaving at the dew temperature found, its temperatures are in order, and every
// start finds the dew temperature within what the search's tolerance allows: a block B within
// 2 TolTdew % of the duty (what the search accepts) fixes its dew temperature to about that share of
// the difference that drives it, and two of them lie at most twice that apart.
TEST_F(CondenserSweep, OneDutyFindsOneDewTemperatureFromEveryEnteredOneInBothDrivers) {
  constexpr vb::Long kEthyleneGlycol = 14;
  struct Case {
    const char* model;
    vb::Long refrigerant, brine;
    double concentration, wTi, wTu, wMV, Q, dewA, dewB, superheat, subcooling, fouling, foulingTubes;
  };
  const Case cases[] = {
      {"PLOR-E27-3 2P", 65, kEthyleneGlycol, 15.8, 27.5497774, 31.6888024, 0.00567610331, 94825.6592, 35.4830414,
       39.4830414, 2.59844189, 2.09768084, 2.89450433e-05, 1.35495864e-05},
      {"PLOR-E27-3 2P", 65, kEthyleneGlycol, 16.8, 22.4494901, 25.6929521, 0.00616048703, 80442.6823, 34.9458998,
       30.9458998, 6.76812337, 2.10772059, 5.07693435e-05, 2.433871e-05},
      {"MJX263-4 2P", 66, kEthyleneGlycol, 32.4, 21.8687594, 31.8495838, 0.00662266944, 253512.335, 40.7660443,
       36.7660443, 3.76677395, 5.83084598, 1.43216156e-05, 1.1005592e-05},
      {"PLOR-E27-3 2P", 1001, kEthyleneGlycol, 34.8, 26.6661408, 30.4755531, 0.00618856212, 89648.0558, 42.0918661,
       38.0918661, 9.52068847, 2.98488169, 2.42349471e-05, 8.7156971e-06},
      {"PLOR-E27-3 2P", 1007, kWater, 0, 13.8856254, 17.5392746, 0.00645590628, 98675.2324, 23.9944572, 27.9944572,
       9.22740011, 4.42665946, 9.27846637e-06, 1.2540488e-06},
      {"PLOR-E27-3 2P", 79, kWater, 0, 31.1658502, 38.1963224, 0.00385421491, 112580.212, 43.853969, 47.853969,
       4.9737256, 4.78396146, 4.55154255e-05, 5.67639526e-06},
      {"PLOR-E27-3 2P", 64, kWater, 0, 18.9283643, 24.2389795, 0.00458182868, 101562.975, 27.3117878, 31.3117878,
       4.47295213, 2.99420556, 3.05661244e-05, 9.90226556e-05},
      {"PLOR-E27-3 2P", 67, kWater, 0, 28.9741947, 33.7341651, 0.00564020112, 111673.057, 45.0727523, 41.0727523,
       5.33611616, 5.51419756, 5.73079398e-06, 7.26829862e-05},
  };
  const ModelCase* plor = &kModels[0];
  int compared = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(SelectFluids(c.refrigerant, c.brine, vb::Single(c.concentration))) << sErrMsg;
    ModelCase m = *plor;
    m.model = c.model;
    std::vector<double> found;
    for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
      for (const double dew : {c.dewA, c.dewB, c.wTu + 10}) {
        SCOPED_TRACE(std::string(c.model) + ", refrigerant " + std::to_string(c.refrigerant) + ", dew entered " +
                     std::to_string(dew) + ", " + method);
        const com::Array<vb::Single> out = RateDrawn(m, method, c, dew);
        ASSERT_EQ(lngErr, 0) << sErrMsg;
        const double tFound = out(O::rTdewMatch);
        ASSERT_NE(tFound, NA) << sErrMsg;
        EXPECT_NEAR(out(O::QcalcMatch), c.Q, 2 * check(K::TolTdew) / 100 * c.Q) << sErrMsg;
        // The refrigerant's heat at the dew temperature found.
        com::Array<vb::Single> res;
        vb::Long err = 0;
        std::string msg;
        com::Call(engine, "CalculateCondensingFluidProperties", static_cast<vb::Single>(tFound),
                  static_cast<vb::Single>(c.subcooling), static_cast<vb::Single>(c.superheat), check(K::Pmax), res,
                  err, msg);
        ASSERT_EQ(err, 0) << msg;
        const double drop = res(CondFluidPropRes::VapIn + CondFluidPropRes::kEnthalpy) -
                            res(CondFluidPropRes::LiqOut + CondFluidPropRes::kEnthalpy);
        EXPECT_NEAR(out(O::rMFRMatch) * drop, c.Q, 1e-3 * c.Q);
        // Temperatures: the vapour condenses above the fluid it heats, the bubble point below the dew
        // point, the liquid leaves above the fluid entering (counter-current).
        EXPECT_GT(tFound, c.wTu);
        EXPECT_LE(out(O::Res46Match), tFound);
        EXPECT_GT(out(O::Res48Match), c.wTi);
        found.push_back(tFound);
      }
    }
    for (const double t : found) {
      ++compared;
      EXPECT_NEAR(t, found.front(), 2 * (2 * check(K::TolTdew) / 100) * (found.front() - c.wTi))
          << c.model << ", refrigerant " << c.refrigerant;
    }
  }
  EXPECT_EQ(compared, 48);
}

// Block A is the model at the entered dew temperature: the capacity entered is no part of it, and a
// rating without the search does not depend on it. The outlet iteration's first pass started at the
// outlet the entered capacity gives the fluid: co-current, a capacity the fluid takes only above
// the liquid leaving the subcooling zone started it beyond that liquid, and the rating stopped on
// the trial's negative temperature difference (R22 on MJX263-4 1P co-current: 327,662.58 W entered
// stopped with W5005 quoting -0.91 K, 280,029.1 W rated); elsewhere the outlet met, and the
// flooded tubes rated at the flows of the first passes, moved with the capacity entered (R407C on
// MJX263-4 2P at twice its flow: block A 0.2 % apart). Every refrigerant of the list, water and
// glycol, every model (the one-pass model co-current too), both drivers, the search on and off,
// each duty entered at 0.6, 1 and 1.25 times the fluid's heat: one ending (rated, or the same
// check), and one block A, the same to the bit.
TEST_F(CondenserSweep, BlockAIsTheSameFromEveryEnteredCapacity) {
  const std::vector<vb::Long> refrigerants = CondenserRefrigerants();
  // The co-current duty of the first-pass stop, for every refrigerant at its own temperatures.
  const ModelCase coCurrent{"MJX263-4 1P", 0, 0.00801816883};
  const Duty stopDuty{"co-current, 1 K subcooling", 10.3764324, 18.7208834, 0.00801816883, 20.2732336,
                      12.1991984, 1.04431043, 1};
  int compared = 0, rated = 0, stopped = 0;
  for (const vb::Long brine : {kWater, kGlycol}) {
    for (const vb::Long refrigerant : refrigerants) {
      if (!SelectFluids(refrigerant, brine)) {
        ADD_FAILURE() << "refrigerant " << refrigerant << ": " << sErrMsg;
        continue;
      }
      std::vector<std::pair<ModelCase, Duty>> rows = {{coCurrent, stopDuty}};
      for (const ModelCase& m : kModels) rows.push_back({m, {"5 K rise", 30, 35, m.wMV, 40, 5, 3, 1}});
      rows.push_back({kModels[3], {"twice the flow", 20, 25, 2 * kModels[3].wMV, 30, 5, 3, 1}});
      for (const auto& [m, d] : rows) {
        const double fluid = FluidHeat(d.wMV, d.wTi, d.wTu);
        for (const bool search : {false, true}) {
          for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
            SCOPED_TRACE(std::string(m.model) + (m.flowArrangement == 1 ? "" : " co-current") + ", refrigerant " +
                         std::to_string(refrigerant) + (brine == kWater ? " on water, " : " on glycol, ") + d.what +
                         (search ? ", search, " : ", no search, ") + method);
            std::string firstEnding;
            com::Array<vb::Single> first;
            for (const double share : {1.0, 0.6, 1.25}) {
              auto in = Input(m, d, refrigerant, brine, share * fluid, search);
              in(I::FoulingExt) = 0.0001f;
              com::Array<vb::Single> out(0, O::kUpper);
              sErrMsg.clear();
              lngErr = -1;
              com::Call(engine, method, in, check, out, lngErr, sErrMsg);
              ASSERT_TRUE(lngErr == 0 || lngErr == kBlocked) << lngErr << ": " << sErrMsg;
              const bool blockA = out(O::Qcalc) != NA;
              // (with the search, block B and its checks belong to the capacity entered)
              const std::string ending = search ? (blockA ? "block A" : sErrMsg.substr(0, 5))
                                                : (lngErr == 0 ? "rated" : sErrMsg.substr(0, 5));
              if (share == 1.0) {
                firstEnding = ending;
                first = out;
                (lngErr == 0 ? rated : stopped) += 1;
                continue;
              }
              ++compared;
              EXPECT_EQ(ending, firstEnding) << "at " << share << " x the fluid's heat: " << sErrMsg;
              if (!blockA || first(O::Qcalc) == NA) continue;
              for (int slot : {O::Qcalc, O::wTuCalc, O::Qsc, O::Qcond, O::rMFR, O::DTMLcond, O::Kcond})
                EXPECT_EQ(out(slot), first(slot)) << "slot " << slot << " at " << share << " x the fluid's heat";
            }
          }
        }
      }
    }
  }
  std::printf("[   INFO   ] %d ratings compared with the fluid's heat entered (%d rated, %d stopped)\n", compared,
              rated, stopped);
  EXPECT_GT(rated, 0);
  EXPECT_GT(stopped, 0);
}

// Nor does block A depend on the outlet entered: the largest heat the brine can take in the first
// pass was formed with its properties at the mean to the entered outlet, and co-current, on a flat
// balance, that moved block A 0.07 K (the sweep's duty: R290 on MJX263-4 1P co-current, water at
// 7.35 l/s entered to 34.24 and to 30.79 degC). Both drivers, the outlets entered 30.79 to 36 degC:
// one block A, to the bit.
TEST_F(CondenserSweep, BlockAIsTheSameFromEveryEnteredOutlet) {
  ASSERT_TRUE(SelectFluids(66, kWater));
  const ModelCase coCurrent{"MJX263-4 1P", 0, 0};
  for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
    com::Array<vb::Single> first;
    bool rated = false;
    for (const double wTu : {34.2445752, 30.7890293, 36.0}) {
      SCOPED_TRACE(std::string(method) + ", outlet entered " + std::to_string(wTu));
      const Duty d{"drawn", 25.6057105, wTu, 0.00735380396, 44.6376063, 8.39742384, 4.78196272, 1};
      auto in = Input(coCurrent, d, 66, kWater, 264384.167, false);
      in(I::FoulingExt) = 6.22059005e-05f;
      in(I::FoulingInt) = 1.20422791e-05f;
      com::Array<vb::Single> out(0, O::kUpper);
      sErrMsg.clear();
      lngErr = -1;
      com::Call(engine, method, in, check, out, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << sErrMsg;
      if (!rated) {
        first = out;
        rated = true;
        continue;
      }
      for (int slot : {O::Qcalc, O::wTuCalc, O::Qsc, O::Qcond, O::rMFR, O::DTMLcond, O::Kcond})
        EXPECT_EQ(out(slot), first(slot)) << "slot " << slot;
    }
  }
}

// A trial the zones refuse is no state and no stop: a co-current outlet iteration whose trial lay
// beyond the liquid leaving the subcooling zone (a terminal difference of the zone that is not
// positive, W5005) or needed more flooded tubes than the lines hold at the trial's refrigerant flow
// (W5014) stopped the rating with that trial's figures. The sweep's duties (one-pass model
// co-current, large subcoolings, both drivers, the search on and off): each rates, or stops with
// a check of the state the iteration met (the approach of its outlet to the liquid, W5025), never
// with a trial's.
TEST_F(CondenserSweep, ATrialTheZonesRefuseIsNoStop) {
  struct Case {
    const char* method;
    bool search;
    vb::Long refrigerant, brine;
    double concentration, wTi, wTu, wMV, Q, tdew, superheat, subcooling, fouling, foulingTubes;
  };
  const Case cases[] = {
      {"MakeRatingNEW", true, 48, 46, 0, 30.5085855, 35.3752068, 0.0153216319, 255475.018, 43.2269413, 2.0107797,
       5.65496839, 9.33064977e-05, 1.07677828e-05},
      {"MakeRating", false, 67, 14, 11.3, 29.7366084, 37.4219373, 0.00732441984, 229286.391, 44.4842524, 8.6238944,
       4.33417766, 2.41639095e-05, 1.43962091e-05},
      {"MakeRating", true, 5118, 46, 0, 20.0857931, 23.1610618, 0.0119667537, 153604.821, 33.1887321, 8.20624615,
       6.38748696, 1.45868877e-05, 4.03419244e-05},
      {"MakeRatingNEW", true, 81, 14, 26.6, 13.8619701, 18.6033413, 0.0110376467, 227741.358, 27.9281792,
       2.36787848, 7.1351451, 9.9735042e-06, 1.2163925e-05},
      {"MakeRatingNEW", false, 81, 14, 10.2, 25.4932389, 29.9542419, 0.00794269859, 149037.183, 40.2074377,
       6.14780188, 7.20954186, 3.45108335e-05, 6.39841402e-05},
      {"MakeRatingNEW", false, 52, 14, 17.2, 22.3342091, 25.9233488, 0.00772388418, 111495.478, 33.4513935,
       5.38255357, 4.96752291, 7.13768373e-05, 6.42611701e-05},
      {"MakeRating", false, 1007, 15, 16.6, 13.1043922, 17.856914, 0.00630006202, 121445.011, 27.3618063, 7.98369958,
       6.18026032, 8.97705148e-05, 2.45927891e-05},
      {"MakeRatingNEW", false, 5127, 46, 0, 32.8137129, 42.0370834, 0.00850637576, 266376.915, 53.1783868,
       3.10554577, 7.64922416, 9.37352765e-05, 1.12230767e-05},
      {"MakeRating", true, 79, 14, 39.9, 20.1601309, 25.969998, 0.00567902844, 112749.334, 36.5653798, 9.2696017,
       7.35434758, 9.05921705e-06, 9.55951261e-05},
      {"MakeRatingNEW", true, 58, 46, 0, 18.7370258, 24.5339749, 0.00640945908, 144925.85, 34.3070683, 7.13114966,
       7.03806113, 1.85999961e-05, 7.84092556e-05},
  };
  const ModelCase coCurrent{"MJX263-4 1P", 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + (c.search ? " search" : "") + ", refrigerant " +
                 std::to_string(c.refrigerant) + ", Q " + std::to_string(c.Q));
    ASSERT_TRUE(SelectFluids(c.refrigerant, c.brine, vb::Single(c.concentration))) << sErrMsg;
    const com::Array<vb::Single> out = RateDrawn(coCurrent, c.method, c, c.tdew, c.search);
    ASSERT_TRUE(lngErr == 0 || lngErr == kBlocked) << lngErr << ": " << sErrMsg;
    for (const char* trial : {"W5004", "W5005", "W5014"}) EXPECT_EQ(Entry(sErrMsg, trial), "") << sErrMsg;
    if (lngErr == kBlocked && out(O::Qcalc) == NA) {
      EXPECT_EQ(sErrMsg, "W5025_0.50_-1E+35_0/");
    }
  }
}

// Block B's condensing mean difference is the product of its own slots: its correction factor, the
// logarithmic mean of its terminal differences (its bubble temperature less the zone boundary, its
// dew temperature less the brine where it leaves the condensing zone) and the superheat factor the
// rating reports. The passes of the search rate with the superheat factor of their own dew
// temperature, and the rating reported the entered one's: R410A entered at 50 degC on MJX263-4 1P
// at its flow and twice it, and on 2P at twice it, rebuilt 15.895 K where 16.149 K was reported.
// Every refrigerant of the list, water and glycol, every model (the one-pass model co-current too),
// both drivers, the dew temperature entered 12 K above the one the duty needs and 4 K below it.
TEST_F(CondenserSweep, BlockBsMeanDifferenceIsTheProductOfItsOwnSlots) {
  const std::vector<vb::Long> refrigerants = CondenserRefrigerants();
  check(K::Pmax) = 4.5e6f;  // (R410A condenses at 50 degC)
  int compared = 0;
  double worst = 0;
  for (const vb::Long brine : {kWater, kGlycol}) {
    for (const vb::Long refrigerant : refrigerants) {
      if (!SelectFluids(refrigerant, brine)) {
        ADD_FAILURE() << "refrigerant " << refrigerant << ": " << sErrMsg;
        continue;
      }
      for (const ModelCase& m : kModels) {
        const bool counterCurrent = m.flowArrangement == 1 || std::string(m.model).find("1P") == std::string::npos;
        const Duty duties[] = {{"dew 50 degC entered", 30, 35, m.wMV, 50, 5, 3, 1},
                               {"twice the flow, dew 50 degC entered", 30, 35, 2 * m.wMV, 50, 5, 3, 1},
                               {"dew 36 degC entered", 30, 35, m.wMV, 36, 12, 3, 1}};
        for (const Duty& d : duties) {
          const double Q = FluidHeat(d.wMV, d.wTi, d.wTu);
          for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
            SCOPED_TRACE(std::string(m.model) + (counterCurrent ? "" : " co-current") + ", refrigerant " +
                         std::to_string(refrigerant) + (brine == kWater ? " on water, " : " on glycol, ") + d.what +
                         ", " + method);
            auto in = Input(m, d, refrigerant, brine, Q, true);
            in(I::FoulingExt) = 0.0002f;
            com::Array<vb::Single> out(0, O::kUpper);
            sErrMsg.clear();
            lngErr = -1;
            com::Call(engine, method, in, check, out, lngErr, sErrMsg);
            ASSERT_TRUE(lngErr == 0 || lngErr == kBlocked) << lngErr << ": " << sErrMsg;
            if (out(O::DTMLcondMatch) == NA) continue;
            const double tz = out(O::wTzoneMatch) != NA ? out(O::wTzoneMatch) : counterCurrent ? d.wTi : d.wTu;
            const double a = out(O::Res46Match) - tz;
            const double b = out(O::rTdewMatch) - (counterCurrent ? d.wTu : d.wTi);
            const double lmtd = std::abs(a - b) <= 0.01 ? a : (a - b) / std::log(a / b);
            const double rebuilt = out(O::TFactorMatch) * lmtd * out(O::TFactorDTML);
            const double reported = out(O::DTMLcondMatch);
            ++compared;
            worst = std::max(worst, std::abs(reported - rebuilt) / rebuilt);
            EXPECT_NEAR(reported, rebuilt, 1e-4 * rebuilt) << sErrMsg;
          }
        }
      }
    }
  }
  std::printf("[   INFO   ] %d blocks B compared, largest difference %.2g of the rebuilt mean\n", compared, worst);
  EXPECT_GT(compared, 0);
}

// A blend's search held at the lowest dew temperature whose subcooling the approach allows: that
// limit was taken with the glide of the pass before, kelvins away, and a blend's glide changes with
// its pressure, so the search rated, and reported, a dew temperature a few hundredths of a kelvin
// below it, and the rating stopped after block B on the found dew temperature's subcooling check
// (W5022, R407A and R407F, the sweep's duties). Both drivers: no W5022, and block B's subcooling
// within what the approach at its bubble temperature allows.
TEST_F(CondenserSweep, ABlendsSearchStaysAtTheSubcoolingLimitOfItsOwnGlide) {
  constexpr vb::Long kEthyleneGlycol = 14;
  struct Case {
    const char* model;
    vb::Long refrigerant, brine;
    double concentration, wTi, wTu, wMV, Q, dew, superheat, subcooling, fouling, foulingTubes;
  };
  const Case cases[] = {
      {"MJX263-4 1P", 5133, kGlycol, 16.1, 17.5369998, 22.6294052, 0.0114771388, 191735.784, 33.8077028, 8.09973149,
       7.08038776, 3.72302241e-06, 1.63534181e-05},
      {"MJX217-3 4P", 5133, kEthyleneGlycol, 25.9, 33.2550819, 38.853238, 0.000923689992, 20330.6673, 45.5930893,
       2.46366987, 4.74595617, 6.32266575e-05, 7.06862889e-05},
      {"MJX217-3 4P", 5137, kWater, 0, 23.7397783, 31.0830165, 0.00138848554, 49261.3677, 39.8488963, 5.23863634,
       7.02590868, 8.12760802e-06, 8.51703132e-05},
  };
  int atLimit = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(SelectFluids(c.refrigerant, c.brine, vb::Single(c.concentration))) << sErrMsg;
    ModelCase m = kModels[1];
    m.model = c.model;
    for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
      SCOPED_TRACE(std::string(c.model) + ", refrigerant " + std::to_string(c.refrigerant) + ", " + method);
      const com::Array<vb::Single> out = RateDrawn(m, method, c, c.dew);
      ASSERT_TRUE(lngErr == 0 || lngErr == kBlocked) << lngErr << ": " << sErrMsg;
      EXPECT_EQ(Entry(sErrMsg, "W5022"), "") << sErrMsg;
      if (out(O::Res46Match) == NA) continue;
      ++atLimit;
      EXPECT_GE(check(K::DTsubcMaxFactor) * (out(O::Res46Match) - c.wTi), c.subcooling - 1e-4) << sErrMsg;
    }
  }
  EXPECT_GT(atLimit, 0);
}

// A duty the model carries at no dew temperature the refrigerant allows: the search once rated dew
// temperatures beyond the fluid's highest (its critical temperature, or its dew temperature at the
// maximum pressure) with the set of a lower one, the tube wall reached the glycol's boiling point,
// and the older driver ended in the property component's text (R455A on glycol at 1.5-1.7 times the
// model's size: "[VORTAX.DLL] You try to get an invalid property!", 1020). The search rates at most
// at that limit; short of the capacity there, W5039 quotes what the model gives there and the required
// capacity: the newer driver stops with it alone after writing block B there, the older lists it and
// rates without block B. The sweep's three duties, and the first one for every refrigerant of the
// list: each rates, or ends in a check of the program's own.
TEST_F(CondenserSweep, ADutyBeyondTheHighestDewTemperatureEndsInItsOwnCheck) {
  constexpr vb::Long kEthyleneGlycol = 14, kR455A = 5145;
  struct Case {
    vb::Long refrigerant, brine;
    double concentration, wTi, wTu, wMV, Q, dew, superheat, subcooling, fouling, foulingTubes;
  };
  std::vector<Case> cases = {
      {kR455A, kGlycol, 11.2, 33.5642487, 40.8952506, 0.0122602242, 367936.094, 49.4094632, 6.60281955,
       3.60710447, 8.95020993e-05, 6.9886119e-05},
      {kR455A, kEthyleneGlycol, 10.5, 29.8197964, 38.9660993, 0.00707453451, 263933.488, 43.1550256, 7.43735089,
       1.86534812, 8.75726574e-05, 6.51188392e-05},
      {kR455A, kEthyleneGlycol, 15, 34.9941955, 42.9221746, 0.0102469556, 328388.096, 49.5979797, 4.78188771,
       1.58340358, 6.69749748e-05, 9.64768215e-07},
  };
  for (const vb::Long refrigerant : CondenserRefrigerants()) {
    Case c = cases.front();
    c.refrigerant = refrigerant;
    cases.push_back(c);
  }
  int limited = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(SelectFluids(c.refrigerant, c.brine, vb::Single(c.concentration))) << sErrMsg;
    for (const char* method : {"MakeRatingNEW", "MakeRating"}) {
      const bool newer = std::string(method) == "MakeRatingNEW";
      SCOPED_TRACE("refrigerant " + std::to_string(c.refrigerant) + ", " + std::to_string(c.Q) + " W, " + method);
      const com::Array<vb::Single> out = RateDrawn(kModels[0], method, c, c.dew);
      ASSERT_TRUE(lngErr == 0 || lngErr == kBlocked) << lngErr << ": " << sErrMsg;
      EXPECT_EQ(sErrMsg.find('['), std::string::npos) << "the component's text: " << sErrMsg;
      EXPECT_EQ(sErrMsg.find('\n'), std::string::npos) << "the component's text: " << sErrMsg;
      const std::string entry = Entry(sErrMsg, "W5039");
      if (entry.empty()) continue;
      ++limited;
      const auto [rated, required] = Quoted(entry);
      EXPECT_NEAR(required, c.Q, 1e-3 * c.Q);
      EXPECT_LT(rated, required);
      // Block A at the entered dew temperature is a state: the fluid takes what the zones transfer.
      ASSERT_NE(out(O::Qcalc), NA);
      EXPECT_NEAR(FluidHeat(c.wMV, c.wTi, out(O::wTuCalc)), out(O::Qcalc), 0.02 * out(O::Qcalc));
      if (newer) {
        EXPECT_EQ(lngErr, kBlocked);
        EXPECT_EQ(sErrMsg, entry + "/") << "the stop alone";
        // Block B reports the pass at the limit the stop quotes, above the entered dew temperature.
        EXPECT_NEAR(out(O::QcalcMatch), rated, std::max(1.0, 1e-3 * rated));
        EXPECT_GT(out(O::rTdewMatch), c.dew);
        EXPECT_LE(out(O::Res46Match), out(O::rTdewMatch));
      } else {
        EXPECT_EQ(lngErr, 0);
        EXPECT_EQ(out(O::QcalcMatch), NA);
      }
    }
  }
  EXPECT_GE(limited, 6);  // the three duties in both drivers
}

}  // namespace
