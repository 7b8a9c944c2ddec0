// Dry-expansion duties whose entries reached past the property component's data and ended in its
// own text, "[VORTAX.DLL] You try to get an invalid property!", in every mode of both drivers:
// - R744 with the liquid before the valve condensed between the end of its saturated table (29 degC)
//   and its critical point (31 degC): its pressure came from the line closed to the critical point,
//   and the subcooled liquid at that pressure was refused. The entry is refused before the rating
//   with W5830 quoting the highest temperature of the saturated liquid in the data, the limit the
//   evaporator form puts on the liquid's bubble temperature;
// - blends on water at 1 to 2 % of the shell's duty: the first pass held the share of a trial that
//   cooled the water towards freezing with the water's heat capacity of the last balance, and the
//   balance took the water's mean just below 0 degC.
// - a liquid before the valve subcooled below the evaporating refrigerant's bubble point: the
//   expansion left it liquid, at a negative inlet quality whose saturation temperature the
//   component refused. The entry is refused before the rating with W5832 quoting the liquid's
//   temperature and that bubble point.
// Each now rates or stops with a check of its own; no component text, no error number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RatingSweep.h"
#include "engine_common/ST_mERROR.h"
#include "morvi/EvapSlots.h"

namespace {

using namespace morvi_test;
using namespace morvi_test::sweep;
namespace K = morvi::EvapRatingCheck;
namespace O = morvi::EvapRatingOut;

constexpr vb::Long kR744 = 5138, kR449A = 5134, kEthyleneGlycol = 14;

class PropertyRefusalEntries : public EngineTest {
 protected:
  com::Array<vb::Single> Checks() {
    return rating_fixtures::LoadChecks(MORVI_FIXTURES_DIR, "check_values.csv", K::kUpper);
  }
  // Rates d in every driver and mode (the newer and the older driver with the dew search on, off and
  // at a fixed outlet) and hands each outcome to look(mode, outcome), after what every rating must
  // meet: no run-time error, a rating or a check of its own, no component text.
  template <class Look>
  void RateInEveryMode(const SweepDuty& d, Look look) {
    for (const char* method : {"MakeEvapRatingNEW", "MakeEvapRating"})
      for (double mode : {1.0, 0.0, -1.0}) {
        UseComponent(d.refrigerant, d.brine, d.concentration);
        auto in = SweepInputs(d);
        in(SI::FindTdew) = static_cast<vb::Single>(mode);
        out = com::Array<vb::Single>(0, O::kUpper);
        const Outcome r = RateByName(*engine, method, in, Checks(), out);
        SCOPED_TRACE(d.Describe() + ", liquid " + std::to_string(d.tLiquid) + " less " + std::to_string(d.subcooling) +
                     " K, " + method + " mode " + std::to_string(mode) + ": " + r.Describe());
        ASSERT_FALSE(r.runTimeError);
        EXPECT_TRUE(r.lngErr == 0 || r.lngErr == st::kBlockingCheck);
        EXPECT_EQ(r.sErrMsg.find("VORTAX"), std::string::npos);
        EXPECT_EQ(r.sErrMsg.find('\n'), std::string::npos);  // no routine name after an error text
        look(mode, r);
      }
  }
  void ExpectRatedOrOwnCheck(const SweepDuty& d, const std::string& stop = "") {
    RateInEveryMode(d, [&](double, const Outcome& r) {
      if (!stop.empty()) {
        EXPECT_EQ(r.sErrMsg, stop);
      }
      ++ratings;
      if (r.Rated()) ++rated;
    });
  }
  com::Array<vb::Single> out;
  int ratings = 0, rated = 0;
};

SweepDuty R744OnGlycol(double tLiquid, double subcooling) {
  SweepDuty d;
  d.model = kPlainModel;
  d.refrigerant = kR744;
  d.brine = kEthyleneGlycol;
  d.concentration = 28;
  d.wTi = 13.4621719;
  d.wTu = 8.28377847;
  d.wMV = 0.002670099;
  d.Q = 46159.601;
  d.tdew = 1.80724355;
  d.superheat = 7.21368477;
  d.tLiquid = tLiquid;
  d.subcooling = subcooling;
  d.fouling = 6.76048932e-05;
  return d;
}

// The reported duty and a table of liquids condensed from below the table's end to the critical
// point, subcooled by 0.5 to 8 K, on both shells and at a third of the flow: above the end the entry
// is refused with W5830 and the end (29 degC); at and below it the liquid is in the data.
TEST_F(PropertyRefusalEntries, R744LiquidCondensedAboveItsDataIsRefusedWithTheirLimit) {
  const auto stopFor = [](double tLiquid) {
    return tLiquid > 29.0001 ? "W5830_" + st::Figure(vb::CSng(tLiquid)) + "_29.00_1/" : std::string();
  };
  ExpectRatedOrOwnCheck(R744OnGlycol(29.3208776, 3.18403434), stopFor(29.3208776));
  for (const char* model : {kPlainModel, kMicrofinModel})
    for (double tLiquid : {27.0, 29.0, 29.2, 29.9, 30.5, 30.9})
      for (double subcooling : {0.5, 3.2, 8.0})
        for (double share : {1.0, 0.35}) {
          SweepDuty d = R744OnGlycol(tLiquid, subcooling);
          d.model = model;
          d.wMV *= share;
          d.Q *= share;
          ExpectRatedOrOwnCheck(d, stopFor(tLiquid));
        }
  EXPECT_GT(ratings, 0);
}

SweepDuty BlendOnWater(vb::Long refrigerant, const char* model, double wMV, double tdew) {
  SweepDuty d;
  d.model = model;
  d.refrigerant = refrigerant;
  d.brine = kWater;
  d.wTi = 7.49348476;
  d.wTu = 4.64619312;
  d.wMV = wMV;
  d.Q = 1304.38354 * wMV / 9.7953404e-05;
  d.tdew = tdew;
  d.superheat = 7.83915407;
  d.tLiquid = 26.8530846;
  d.subcooling = 3.07367122;
  d.fouling = 3.4159841e-05;
  return d;
}

// The reported duty, and the blends of the evaporator's list with a glide on water at 1 to 2 % of
// the shell's duty, dew temperatures from 2 to 8 K below the water outlet.
TEST_F(PropertyRefusalEntries, BlendsOnWaterAtASmallShareOfTheShellsDutyRateOrStopWithACheck) {
  ExpectRatedOrOwnCheck(BlendOnWater(kR449A, kMicrofinModel, 9.7953404e-05, -3.17977128));
  // Two more the random sweep found: R455A on water at 0.2 and 1.7 m3/h.
  const auto r455a = [](double wTi, double wTu, double wMV, double Q, double tdew, double superheat, double tLiquid,
                        double subcooling, double fouling) {
    SweepDuty d;
    d.model = kMicrofinModel;
    d.refrigerant = 5145;
    d.brine = kWater;
    d.wTi = wTi, d.wTu = wTu, d.wMV = wMV, d.Q = Q, d.tdew = tdew, d.superheat = superheat;
    d.tLiquid = tLiquid, d.subcooling = subcooling, d.fouling = fouling;
    return d;
  };
  ExpectRatedOrOwnCheck(r455a(9.72424733, 3, 5.68408257e-05, 1605.85059, -5.15364371, 3.53459989, 36.1568835,
                              4.48550552, 3.09440179e-05));
  ExpectRatedOrOwnCheck(r455a(7.26495485, 3.74258612, 0.000476842473, 7060.20766, -3.93821113, 2.30288425,
                              23.5250706, 4.89592891, 7.30210093e-05));
  constexpr vb::Long kR407C = 1004, kR448A = 5131, kR454C = 5143, kR455A = 5145, kR407A = 5133, kR407F = 5137,
                     kR452B = 5150, kR454B = 5152;
  for (vb::Long blend : {kR449A, kR407C, kR448A, kR454C, kR455A, kR407A, kR407F, kR452B, kR454B})
    for (const char* model : {kPlainModel, kMicrofinModel})
      for (double wMV : {6e-5, 9.8e-5, 1.5e-4})
        for (double tdew : {2.6, -1.0, -3.2}) ExpectRatedOrOwnCheck(BlendOnWater(blend, model, wMV, tdew));
  EXPECT_GT(ratings, 0);
}

// The sweep's duty (R134a on water at 16 degC, evaporating at 13.7 degC, its liquid 21.2 degC less
// 7.9 K of subcooling), and every refrigerant of the evaporator's list on both shells, evaporating
// at 2 and -8 degC, with its liquid 0.5 K below and above the evaporating refrigerant's bubble
// point: below, every driver and mode stops with W5832 alone, quoting the liquid and the bubble
// point; above, no W5832, and a search whose duty asks for an evaporating temperature above the
// liquid's limit ends on the pass rated there with W5587 (the older policy on block A with W0587)
// where it ended in the component's text, or in W5832 quoting the bubble point of a pass no block
// reports. Never the component's text or an error number.
// The evaporating refrigerant's bubble point at dew temperature tdew (the component's fluid).
double BubbleAt(double tdew) {
  const double NA = vb::NotAvailableDbl;
  const double pDew = st::GetPhysProp(st::MorviGlobals(), st::PhysPropCode::SatPressure, vb::CSng(tdew), NA,
                                      st::kVapourState, kRefSide);
  return st::GetPhysProp(st::MorviGlobals(), st::PhysPropCode::SatTemperature, NA, pDew, st::kLiquidState, kRefSide);
}

TEST_F(PropertyRefusalEntries, ALiquidColderThanTheEvaporatingRefrigerantIsRefusedWithBoth) {
  SweepDuty repro;
  repro.model = kPlainModel;
  repro.refrigerant = kR134a;
  repro.brine = kWater;
  repro.wTi = 19.7724225, repro.wTu = 16.2361232, repro.wMV = 0.000331172135, repro.Q = 4894.80999;
  repro.tdew = 13.6849955, repro.superheat = 2.15217761, repro.tLiquid = 21.1677469, repro.subcooling = 7.85675932;
  repro.fouling = 0.000160698664;
  std::vector<std::pair<SweepDuty, bool>> duties{{repro, true}};
  for (vb::Long refrigerant : EvaporatorRefrigerants())
    for (const char* model : {kPlainModel, kMicrofinModel})
      for (double tdew : {2.0, -8.0}) {
        UseComponent(refrigerant, kWater, 0);
        const double bubble = BubbleAt(tdew);
        for (bool below : {true, false}) {
          SweepDuty d;
          d.model = model;
          d.refrigerant = refrigerant;
          d.brine = kWater;
          d.wTi = 12, d.wTu = 7, d.wMV = 0.00477, d.Q = SecondaryDuty(d.wMV, d.wTi, d.wTu);
          d.tdew = tdew, d.superheat = 5;
          d.tLiquid = tdew + 8;
          d.subcooling = d.tLiquid - (below ? bubble - 0.5 : bubble + 0.5);
          duties.push_back({d, below});
        }
      }
  int refused = 0, limited = 0;
  for (const auto& [d, below] : duties)
    RateInEveryMode(d, [&](double mode, const Outcome& r) {
      if (!below) {
        EXPECT_EQ(r.sErrMsg.find("W5832"), std::string::npos);
        // A search that needs an evaporating temperature at which the liquid would stay liquid ends
        // on the pass rated at that limit, quoting its capacity and the duty.
        // (the older policy keeps block A alone, with W0587 quoting the liquid and the limit)
        const double liquid = d.tLiquid - d.subcooling;
        if (r.sErrMsg.rfind("W5587_", 0) == 0) {
          ++limited;
          EXPECT_EQ(mode, 1.0);
          ASSERT_NE(out(O::QCalcMatch), vb::NotAvailable);
          EXPECT_NEAR(std::stod(r.sErrMsg.substr(6)), out(O::QCalcMatch), 0.6);
          EXPECT_GT(out(O::QCalcMatch), d.Q);
          EXPECT_LE(BubbleAt(out(O::rTdewMatch)), liquid + 0.01) << "block B's liquid flashes";
        }
        const size_t older = r.sErrMsg.find("W0587_");
        if (older != std::string::npos) {
          ++limited;
          EXPECT_EQ(r.lngErr, 0);
          EXPECT_NEAR(std::stod(r.sErrMsg.substr(older + 6)), liquid, 0.01);
          EXPECT_EQ(out(O::QCalcMatch), vb::NotAvailable);
        }
        return;
      }
      ++refused;
      ASSERT_EQ(r.sErrMsg.rfind("W5832_", 0), 0u);
      EXPECT_EQ(r.sErrMsg.find('/'), r.sErrMsg.size() - 1) << "one entry";
      EXPECT_EQ(r.sErrMsg.substr(r.sErrMsg.size() - 3), "_1/") << "quoted as temperatures";
      const size_t second = r.sErrMsg.find('_', 6);
      const double liquid = std::stod(r.sErrMsg.substr(6)), bubble = std::stod(r.sErrMsg.substr(second + 1));
      EXPECT_NEAR(liquid, d.tLiquid - d.subcooling, 0.01);
      EXPECT_LT(liquid, bubble);
      EXPECT_LE(bubble, d.tdew + 0.01);
    });
  EXPECT_GT(refused, 0);
  EXPECT_GT(limited, 0) << "the table reaches the search's liquid limit";
}

}  // namespace
