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

  bool SelectFluids(vb::Long refrigerant, vb::Long brine) {
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", refrigerant, vb::Single(0), side, lngErr, sErrMsg);
    if (lngErr != 0) return false;
    side = 2;
    com::Call(engine, "SetFluid_CAS", brine, vb::Single(brine == kGlycol ? 30 : 0), side, lngErr, sErrMsg);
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

}  // namespace
