// The dry-expansion evaporator rating (MakeEvapRatingNEW by name) over a grid of duties on both
// fixture models: every rating either rates, with its balances closed against the property
// component asked directly and its temperatures ordered, or ends in a check message of its own
// (velocity, approach, dew-temperature limits, superheat length), never in a run-time error, a
// property error, a balance that did not settle or a mean temperature difference with a negative
// end. And the first pass's balance of the outlet temperature ends at its fixed point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EvapRating.h"
#include "RatingSweep.h"
#include "engine_common/ST_mERROR.h"

namespace {

using namespace morvi_test;
using namespace morvi_test::sweep;
namespace I = morvi::EvapRatingIn;
namespace K = morvi::EvapRatingCheck;
namespace O = morvi::EvapRatingOut;

// A secondary fluid of the grid at its fixture temperatures and flow.
struct Stream {
  vb::Long brine;
  vb::Single concentration;
  double wTi, wTu, wMV;
};
constexpr Stream kWaterStream{kWater, 0, 12, 7, 0.00477};
constexpr Stream kGlycolStream{kEthyleneGlycol, 30, 0, -4, 0.005247};

SweepDuty DutyOf(const char* model, vb::Long refrigerant, const Stream& s, double wTu, double flow, double approach,
                 double fouling) {
  SweepDuty d;
  d.model = model;
  d.refrigerant = refrigerant;
  d.brine = s.brine;
  d.concentration = s.concentration;
  d.wTi = s.wTi;
  d.wTu = wTu;
  d.wMV = s.wMV * flow;
  d.tdew = wTu - approach;
  d.fouling = fouling;
  return d;
}

// Both models, the three refrigerants, water and 30 % glycol, approaches of 3 to 8 K, half to twice
// the fixture's flow, two foulings.
std::vector<SweepDuty> Grid() {
  std::vector<SweepDuty> duties;
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (vb::Long refrigerant : {kR134a, kR407C, kR410A})
      for (const Stream& s : {kWaterStream, kGlycolStream})
        for (double approach : {3.0, 5.0, 8.0})
          for (double flow : {0.5, 1.0, 2.0})
            for (double fouling : {0.000017, 0.000117})
              duties.push_back(DutyOf(model, refrigerant, s, s.wTu, flow, approach, fouling));
  return duties;
}

// Duties that ended in an overflow, a balance that did not settle or a negative end of a mean
// temperature difference, with the duties they were reported with.
std::vector<SweepDuty> Repros() {
  const auto at = [](SweepDuty d, double Q) {
    d.Q = Q;
    return d;
  };
  return {
      at(DutyOf(kPlainModel, kR410A, kGlycolStream, -4, 2, 3, 0.000117), 160272.6),
      at(DutyOf(kPlainModel, kR134a, kWaterStream, 5.5, 1, 3.5, 0.000017), 130057.7),
      at(DutyOf(kPlainModel, kR134a, kWaterStream, 5.5, 1, 3.5, 0.000117), 130057.7),
      at(DutyOf(kPlainModel, kR407C, kWaterStream, 7, 2, 3, 0.000017), 200088.8),
      at(DutyOf(kMicrofinModel, kR134a, kWaterStream, 7, 2, 3, 0.000017), 200088.8),
      at(DutyOf(kMicrofinModel, kR134a, kGlycolStream, -5.2, 1, 2.8, 0.000017), 104177.2),
      at(DutyOf(kMicrofinModel, kR407C, kGlycolStream, -4, 2, 3, 0.000017), 160272.6),
  };
}

// The check messages a rating may end in on a duty the model cannot meet.
const char* const kChecks[] = {"W5534", "W5535", "W5574", "W5575", "W0577", "W0578",
                               "W0539", "W5545", "W5560", "W5561", "W5509"};
// What no rating may report.
const char* const kFaults[] = {"W5537", "W5503", "W5504", "W5577", "W5533", "W5536"};

class DryExpansionSweep : public EngineTest {
 protected:
  com::Array<vb::Single> Checks() {
    return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "check_values.csv", K::kUpper);
  }
  // Selects the duty's fluids; a duty without one of its own takes the secondary fluid's balance.
  SweepDuty Prepared(SweepDuty d) {
    UseComponent(d.refrigerant, d.brine, d.concentration);
    if (d.Q == 0) d.Q = SecondaryDuty(d.wMV, d.wTi, d.wTu);
    return d;
  }
  Outcome Rate(com::Array<vb::Single>& in, com::Array<vb::Single> check) {
    out = com::Array<vb::Single>(0, O::kUpper);
    return RateByName(*engine, "MakeEvapRatingNEW", in, std::move(check), out);
  }

  // The way the rating of `d` ended, and on a rating its balances and temperatures.
  void Expect(const SweepDuty& d) {
    SCOPED_TRACE(d.Describe());
    auto in = SweepInputs(d);
    const auto check = Checks();
    const Outcome r = Rate(in, check);
    ASSERT_FALSE(r.runTimeError) << r.Describe();
    ASSERT_TRUE(r.lngErr == 0 || r.lngErr == st::kBlockingCheck) << r.Describe();
    for (const char* fault : kFaults) EXPECT_FALSE(r.Has(fault)) << r.Describe();
    if (r.lngErr != 0) {
      bool known = false;
      for (const char* code : kChecks) known = known || r.sErrMsg.rfind(code, 0) == 0;
      EXPECT_TRUE(known) << "a check of its own stands first: " << r.Describe();
      return;
    }
    ++rated;

    // Block A: the secondary fluid gives up what the zones take, and the refrigerant carries it
    // from the liquid before the valve to the superheated outlet.
    const double qA = out(O::QCalc);
    EXPECT_NEAR(SecondaryDuty(d.wMV, d.wTi, out(O::wTuCalc)), qA, 0.005 * qA);
    EXPECT_NEAR(out(O::rMFR) * EvaporatorEnthalpyRise(d.tdew, d.superheat, d.tLiquid, d.subcooling), qA, 0.01 * qA);
    // Counter-current: the secondary fluid cools past the dew point to its outlet, above the
    // refrigerant entering below it; the vapour leaves below the secondary inlet.
    EXPECT_GT(d.wTi, out(O::Res19));
    EXPECT_GT(out(O::Res19), out(O::wTuCalc));
    EXPECT_GT(out(O::wTuCalc), out(O::rTstart));
    EXPECT_LT(d.tdew + d.superheat, d.wTi);

    // Block B: the required duty within the search tolerance at the entered outlet, carried by the
    // refrigerant at the dew temperature found, below the outlet.
    const double qB = out(O::QCalcMatch);
    const double tol = check(K::TolTdew) / 100 * (r.Has("W0536") ? 2 : 1);
    EXPECT_NEAR(qB, d.Q, tol * d.Q);
    const double tdewB = out(O::rTdewMatch);
    EXPECT_NEAR(out(O::rMFRMatch) * EvaporatorEnthalpyRise(tdewB, d.superheat, d.tLiquid, d.subcooling), qB,
                0.01 * qB);
    EXPECT_GT(d.wTu, out(O::rTstartMatch));
    EXPECT_LT(tdewB + d.superheat, d.wTi);
  }
  int rated = 0;
  com::Array<vb::Single> out;
};

TEST_F(DryExpansionSweep, EveryDutyRatesOrEndsInACheckOfItsOwn) {
  const auto grid = Grid();
  for (const SweepDuty& d : grid) Expect(Prepared(d));
  // Most of the grid rates; the rest are duties the models cannot meet at the dew temperature
  // entered (velocity) or at all.
  EXPECT_GT(rated, static_cast<int>(grid.size()) / 3);
}

TEST_F(DryExpansionSweep, TheDutiesOnceReportedWithAFaultRateOrEndInACheck) {
  for (const SweepDuty& d : Repros()) Expect(Prepared(d));
  EXPECT_GT(rated, 0);
}

// The first pass's balance of the outlet temperature at the entered dew temperature (block A), held
// against the fixed point found apart from the engine's loop: at outlet T the model rated with the
// duty the secondary fluid gives at T (a fixed-outlet rating) takes a duty Qout(T); the balance is
// the T at which the two agree, found by bisection.
TEST_F(DryExpansionSweep, TheFirstPassEndsAtItsBalanceWithinTolwTuInAFewSteps) {
  for (const char* model : {kPlainModel, kMicrofinModel}) {
    for (vb::Long refrigerant : {kR134a, kR407C, kR410A}) {
      const SweepDuty d = Prepared(DutyOf(model, refrigerant, kWaterStream, 7, 1, 5, 0.000017));
      SCOPED_TRACE(d.Describe());
      const auto check = Checks();
      auto in = SweepInputs(d);
      in(I::FindTdew) = 0;

      // The engine's first pass, step by step.
      out = com::Array<vb::Single>(0, O::kUpper);
      vb::Long err = 0;
      std::string msg;
      auto checkCopy = check;
      morvi::EvapRating rating(*engine, true, {in, checkCopy, out}, {err, msg});
      try {
        rating.Run();
      } catch (const st::StatusStop&) {
      }
      ASSERT_EQ(err, 0) << msg;
      EXPECT_LE(rating.firstPassSteps, 10);
      const double engineOutlet = out(O::wTuCalc);

      // The balance apart: the duty excess of the secondary fluid over the model's at outlet t (the
      // velocity checks let through the small duties near the inlet).
      auto open = check;
      open(K::MinVapVel) = 0.01f;
      const auto excess = [&](double t) {
        auto fixed = SweepInputs(d);
        fixed(I::FindTdew) = -1;
        fixed(I::wTu) = static_cast<vb::Single>(t);
        const double given = SecondaryDuty(d.wMV, d.wTi, t);
        fixed(I::Q) = static_cast<vb::Single>(given);
        const Outcome r = Rate(fixed, open);
        EXPECT_TRUE(r.Rated()) << t << ": " << r.Describe();
        return given - out(O::QCalc);
      };
      double lo = d.wTu - 2, hi = d.wTi - 0.2;
      ASSERT_GT(excess(lo), 0);
      ASSERT_LT(excess(hi), 0);
      while (hi - lo > 1e-4) {
        const double mid = (lo + hi) / 2;
        (excess(mid) > 0 ? lo : hi) = mid;
      }
      EXPECT_NEAR(engineOutlet, (lo + hi) / 2, check(K::TolwTu));
    }
  }
}

// Block A's outlet does not depend on where the first pass starts: the entered outlet temperature
// and the duty the secondary fluid gives down to it are the pass's first trial and first duty
// estimate, nothing else of block A reads them on a model with two refrigerant passes.
TEST_F(DryExpansionSweep, TheFirstPassEndsAtTheSameOutletFromEveryStart) {
  struct Family {
    const char* model;
    const Stream& stream;
    double tdew;
  };
  const Family families[] = {{kPlainModel, kWaterStream, 2}, {kMicrofinModel, kWaterStream, 2},
                             {kMicrofinModel, kGlycolStream, -9}};
  for (const Family& f : families) {
    for (vb::Long refrigerant : {kR134a, kR407C, kR410A}) {
      double lowest = 1e9, highest = -1e9;
      for (double start : {-2.0, -1.0, 0.0, 1.0, 2.0}) {
        SweepDuty d = DutyOf(f.model, refrigerant, f.stream, f.stream.wTu + start * (f.stream.wTi - f.stream.wTu) / 5, 1,
                             0, 0.000017);
        d.tdew = f.tdew;
        d = Prepared(d);
        SCOPED_TRACE(d.Describe());
        auto in = SweepInputs(d);
        in(I::FindTdew) = 0;
        const Outcome r = Rate(in, Checks());
        ASSERT_TRUE(r.Rated()) << r.Describe();
        lowest = std::min<double>(lowest, out(O::wTuCalc));
        highest = std::max<double>(highest, out(O::wTuCalc));
      }
      EXPECT_LT(highest - lowest, Checks()(K::TolwTu)) << f.model << ", refrigerant " << refrigerant;
    }
  }
}

}  // namespace
