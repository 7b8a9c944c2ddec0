// Rating input and velocity checks: each limit just inside and just outside, with the whole entry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "com/object.h"
#include "engine_common/MORVI_mCheckRating.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mVortax.h"

namespace {

// Each check starts with this entry in the list, so the list left behind shows whether the check
// kept, extended or replaced what was collected earlier.
constexpr const char* kEarlier = "W0100_1_1_18/";  // a warning collected before the check

// One call's in-out error state. Every call that must start clean gets a new one, since a check
// may overwrite both members and a leftover lngErr or entry would blur the next result.
struct Status {
  vb::Long lngErr = 0;
  std::string sErrMsg = kEarlier;
};

// The expected outcome of one call: the list it leaves and lngErr.
struct Outcome {
  std::string list;
  vb::Long lngErr;
};
// The call adds nothing: the earlier warning is still the whole list and lngErr stays 0.
Outcome Passes() { return {kEarlier, 0}; }
// A blocking entry stands alone. The earlier warning must be gone from the list, and lngErr must
// be 500000.
Outcome Blocks(const std::string& entry) { return {entry, 500000}; }
// A warning goes after what is already in the list and leaves lngErr at 0, so the order of the
// entries matters in the comparison.
Outcome Warns(const std::string& entry) { return {std::string(kEarlier) + entry, 0}; }

// EvapRatingCheck with slots 8 (superheat factor 0.5), 10/11 (-40..15 degC), 12 (approach 2 K),
// 13 (highest inlet vapour 95 degC).
com::Array<vb::Single> CheckValues() {
  // The five values set here are exact in single precision, so the rows that sit right on a limit
  // compare equal to it; a limit such as 0.1 would be rounded and could shift the boundary.
  com::Array<vb::Single> a(1, 30);
  a(8) = 0.5f, a(10) = -40, a(11) = 15, a(12) = 2, a(13) = 95;
  return a;
}

// One row of inputs with its outcome. The counter member holds -1 for counter-current and 0 for
// co-current flow, which selects the water temperature that bounds the superheat.
struct EvapCase {
  const char* what;
  double wTi, wTu, tE, subc, suph, tC;
  vb::Integer counter;
  Outcome expected;
};

TEST(CheckEvapTemperatures, EachTestAtItsLimit) {
  // Each limit follows from a row's own numbers. The superheat may reach 0.5 times the secondary
  // inlet less tE in counter-current flow, 0.5 * (12 - 2) = 5 K, but 0.5 * (7 - 2) = 2.5 K in
  // co-current flow, measured from the outlet. The approach is the secondary outlet less tE: 3.99
  // - 2 = 1.99 K is refused, 2 K is not. Condensing must lie 5 K above tE, so 7 passes and 6.99
  // gives 4.99. With both subcooling and superheat negative, the subcooling is the one reported.
  const EvapCase cases[] = {
      {"at TdewMin", 12, 7, -40, 5, 3, 40, -1, Passes()},
      {"below TdewMin", 12, 7, -40.01, 5, 3, 40, -1, Blocks("W5560_-40.01_-40.00_1/")},
      {"at TdewMax", 30, 25, 15, 5, 3, 40, -1, Passes()},
      {"above TdewMax", 30, 25, 15.01, 5, 3, 40, -1, Blocks("W5561_15.01_15.00_1/")},
      {"negative subcooling and superheat", 12, 7, 2, -1, -1, 40, -1, Blocks("W5562_-1.00_-1E+35_0/")},
      {"negative superheat", 12, 7, 2, 0, -0.5, 40, -1, Blocks("W5010_-0.50_-1E+35_0/")},
      {"secondary not cooled", 7, 7, 2, 5, 3, 40, -1, Blocks("W5008_7.00_7.00_1/")},
      {"condensing exactly 5 K above", 12, 7, 2, 5, 3, 7, -1, Passes()},
      {"condensing less than 5 K above", 12, 7, 2, 5, 3, 6.99, -1, Blocks("W5564_4.99_5.00_0/")},
      {"approach at its limit", 12, 4, 2, 5, 1, 40, -1, Passes()},
      {"approach below its limit", 12, 3.99, 2, 5, 1, 40, -1, Blocks("W5566_1.99_2.00_0/")},
      {"superheat at the counter-current limit", 12, 7, 2, 5, 5, 40, -1, Passes()},
      {"superheat above the counter-current limit", 12, 7, 2, 5, 5.01, 40, -1, Blocks("W5565_5.01_5.00_0/")},
      {"co-current limit", 12, 7, 2, 5, 2.5, 40, 0, Passes()},
      {"above the co-current limit", 12, 7, 2, 5, 2.51, 40, 0, Blocks("W5565_2.51_2.50_0/")},
  };
  const auto cv = CheckValues();
  for (const EvapCase& c : cases) {
    Status s;
    st::CheckEvapTemperatures(c.wTi, c.wTu, c.tE, 0, c.subc, c.suph, c.tC, cv, c.counter, s.lngErr, s.sErrMsg);
    // The whole list is compared, not just the code, so the quoted value, the limit, their
    // decimals and the loss of the earlier warning are all pinned.
    EXPECT_EQ(s.sErrMsg, c.expected.list) << c.what;
    EXPECT_EQ(s.lngErr, c.expected.lngErr) << c.what;
  }
}

TEST(CheckCondTemperatures, EachTestAtItsLimit) {
  struct Case {
    const char* what;
    double wTi, wTu, tC, tB, suph;
    vb::Integer counter;
    Outcome expected;
    // Last and with a default, so that a row ending at its outcome means 3 K of subcooling; only
    // rows that test the subcooling itself add a value.
    double subc = 3;
  };
  // The inlet vapour is tC plus superheat: 15 + 80 = 95 still passes, 80.01 gives 95.01. The
  // approach to the secondary outlet is taken from tC in counter-current flow (15 - 13.01 = 1.99)
  // and from tB in co-current flow (14 - 12.01 = 1.99). Rows that break two rules fix the order of
  // the tests: superheat is reported before subcooling, and the approach before the leaving
  // liquid.
  const Case cases[] = {
      {"at TdewMin", -50, -45, -40, -41, 5, -1, Passes()},
      {"below TdewMin", -50, -45, -40.01, -41, 5, -1, Blocks("W5015_-40.01_-40.00_1/")},
      {"above TdewMax", 5, 10, 15.5, 15, 5, -1, Blocks("W5016_15.50_15.00_1/")},
      // Above by less than the last decimal: quoted with the digits that show it.
      {"above TdewMax by 4 mK", 5, 10, 15.004, 15, 5, -1, Blocks("W5016_15.004_15.00_1/")},
      {"inlet vapour at its limit", 5, 10, 15, 14, 80, -1, Passes()},
      {"inlet vapour above", 5, 10, 15, 14, 80.01, -1, Blocks("W5021_95.01_95.00_1/")},
      {"negative superheat", 5, 10, 15, 14, -0.1, -1, Blocks("W5010_-0.10_-1E+35_0/")},
      // The liquid leaves at its bubble temperature at most: no subcooling rates, a negative one not.
      {"no subcooling", 5, 10, 15, 14, 5, -1, Passes(), 0},
      {"negative subcooling", 5, 10, 15, 14, 5, -1, Blocks("W5562_-5.00_-1E+35_0/"), -5},
      {"negative subcooling after a negative superheat", 5, 10, 15, 14, -0.1, -1, Blocks("W5010_-0.10_-1E+35_0/"), -5},
      {"secondary not heated", 10, 10, 15, 14, 5, -1, Blocks("W5008_10.00_10.00_1/")},
      {"counter-current approach at limit", 5, 13, 15, 10, 5, -1, Passes()},
      {"counter-current approach below", 5, 13.01, 15, 10, 5, -1, Blocks("W5011_1.99_2.00_0/")},
      // A glide or a subcooling that takes the leaving liquid (the bubble temperature less the
      // subcooling, 3 K here) to the secondary inlet: counter-current the refrigerant cannot be
      // condensed and subcooled as entered; co-current the approach to the outlet says so first.
      {"counter-current liquid just above the inlet", 5, 10, 15, 8.01, 5, -1, Passes()},
      {"counter-current liquid at the inlet", 5, 10, 15, 8, 5, -1, Blocks("W5548_5.00_5.00_1/")},
      {"counter-current liquid below the inlet", 5, 10, 15, 7.5, 5, -1, Blocks("W5548_4.50_5.00_1/")},
      {"counter-current bubble above the inlet, liquid below it", 5, 10, 15, 6, 5, -1, Blocks("W5548_3.00_5.00_1/")},
      {"counter-current bubble just above the inlet, no subcooling", 5, 10, 15, 5.01, 5, -1, Passes(), 0},
      {"counter-current liquid below the inlet, approach below", 5, 13.01, 15, 4.5, 5, -1,
       Blocks("W5011_1.99_2.00_0/")},
      {"co-current bubble below the inlet", 5, 10, 15, 4.5, 5, 0, Blocks("W5570_-5.50_2.00_0/")},
      {"co-current approach at limit", 5, 12, 15, 14, 5, 0, Passes()},
      {"co-current approach below", 5, 12.01, 15, 14, 5, 0, Blocks("W5570_1.99_2.00_0/")},
  };
  const auto cv = CheckValues();
  for (const Case& c : cases) {
    Status s;
    st::CheckCondTemperatures(c.wTi, c.wTu, c.tC, c.tB, c.suph, c.subc, cv, c.counter, s.lngErr, s.sErrMsg);
    EXPECT_EQ(s.sErrMsg, c.expected.list) << c.what;
    EXPECT_EQ(s.lngErr, c.expected.lngErr) << c.what;
  }
}

// The checks have different parameter lists, so each row wraps its call in a lambda that takes
// only the Status; the loop can then treat them alike.
TEST(SimpleLimitChecks, JustInsideAndJustOutside) {
  struct Case {
    const char* what;
    std::function<void(Status&)> call;
    Outcome expected;
  };
  // The mean temperature is half the sum of the first two arguments: (4 + 0) / 2 = 2 passes, (4 -
  // 0.02) / 2 = 1.99 blocks. A low mass velocity only warns, and refrigerant 48 is exempt: 10
  // against a limit of 50 leaves no entry.
  const Case cases[] = {
      {"dew temperature at the lower limit", [](Status& s) { st::CheckTevapLimits(-10, -10, 5, s.lngErr, s.sErrMsg); },
       Passes()},
      {"dew temperature below", [](Status& s) { st::CheckTevapLimits(-10.01, -10, 5, s.lngErr, s.sErrMsg); },
       Blocks("W5560_-10.01_-10.00_1/")},
      {"dew temperature above", [](Status& s) { st::CheckTevapLimits(5.2, -10, 5, s.lngErr, s.sErrMsg); },
       Blocks("W5561_5.20_5.00_1/")},
      {"volume flow at its maximum", [](Status& s) { st::CheckMaxValue(0.05, 0.05, s.lngErr, s.sErrMsg); }, Passes()},
      {"volume flow above", [](Status& s) { st::CheckMaxValue(0.0625, 0.05, s.lngErr, s.sErrMsg); },
       Blocks("W5550_0.0625_0.05_40/")},
      {"desuperheater 5 K", [](Status& s) {
         // An empty array is enough here, because the 5 K margin between 45 and 40 does not come
         // from the limit values.
         com::Array<vb::Single> none;
         st::CheckDesuperheaterData(0, 0, 40, 0, 45, none, 0, s.lngErr, s.sErrMsg);
       },
       Passes()},
      {"desuperheater below 5 K", [](Status& s) {
         // The expected 4.990002 carries single precision rounding: 44.99 is held as about
         // 44.9900017, and taking 40 away leaves the error visible in the seventh digit.
         com::Array<vb::Single> none;
         st::CheckDesuperheaterData(0, 0, 40, 0, 44.99, none, 0, s.lngErr, s.sErrMsg);
       },
       Blocks("W5540_4.990002_5.00_0/")},
      {"mean temperature at its limit", [](Status& s) { st::CheckMeanTemperature(4, 0, 2, s.lngErr, s.sErrMsg); },
       Passes()},
      {"mean temperature below", [](Status& s) { st::CheckMeanTemperature(4, -0.02, 2, s.lngErr, s.sErrMsg); },
       Blocks("W5576_1.99_2.00_1/")},
      {"mass velocity at its limit",
       [](Status& s) { st::CheckRefrigerantMassVelocity(50, 50, 12, s.lngErr, s.sErrMsg); }, Passes()},
      {"mass velocity below", [](Status& s) { st::CheckRefrigerantMassVelocity(49.94, 50, 12, s.lngErr, s.sErrMsg); },
       Warns("W0555_49.94_50.0_39/")},
      {"mass velocity of refrigerant 48",
       [](Status& s) { st::CheckRefrigerantMassVelocity(10, 50, 48, s.lngErr, s.sErrMsg); }, Passes()},
  };
  for (const Case& c : cases) {
    Status s;
    c.call(s);
    EXPECT_EQ(s.sErrMsg, c.expected.list) << c.what;
    EXPECT_EQ(s.lngErr, c.expected.lngErr) << c.what;
  }
}

// ---- Freezing point ---------------------------------------------------------------------------------

// The secondary fluid's freezing point from a stand-in for the property component.
class FreezingFluid : public com::Dispatch<FreezingFluid> {
 public:
  static constexpr std::string_view kClassName = "FreezingFluid";
  static const com::MethodTable<FreezingFluid>& Methods() {
    // Built on the first call and then shared by all instances; the static local keeps the
    // returned reference valid.
    static const com::MethodTable<FreezingFluid> t = [] {
      com::MethodTable<FreezingFluid> m;
      // The method is registered under the name by which callers of the component look it up, so
      // the string has to match the name they use.
      m.Add("GetPhysProp", &FreezingFluid::GetPhysProp);
      return m;
    }();
    return t;
  }
  // Answered as it stands at the time of the call, so a test can change it after SetUp has
  // installed the object.
  double tFreeze = -20;
  vb::Integer side = 0;
  // Besides answering, it checks the question: the property code must be the freezing temperature,
  // with temperature 0 and no pressure given. A wrong query therefore fails the test that is
  // running, even if the resulting list happens to be right.
  double GetPhysProp(vb::Long code, vb::Single& t, vb::Single& p, vb::Single& state, vb::Integer& s, std::string&) {
    EXPECT_EQ(code, static_cast<vb::Long>(st::PhysPropCode::FreezingTemperature));
    EXPECT_EQ(t, 0);
    EXPECT_EQ(p, vb::NotAvailable);
    side = s;
    return tFreeze;
  }
};

class FreezingPoint : public ::testing::Test {
 protected:
  void SetUp() override {
    fluid = std::make_shared<FreezingFluid>();
    // The checks take the property component from this global and not from an argument, so it must
    // be in place before the first call. The fixture's pointer refers to the same object.
    st::MorviGlobals().oPhysPropCalculator = fluid;
  }
  void TearDown() override { st::MorviGlobals().oPhysPropCalculator.reset(); }
  std::shared_ptr<FreezingFluid> fluid;
};

TEST_F(FreezingPoint, BlockingAndWarningForms) {
  // The flags are -1 for set and 0 for not set. The blocking form stops at or below the freezing
  // point and ignores the margin; the other form warns below -20 + 1 = -19, and at -20 or less
  // reports freezing instead. Where strict and alternate are both set, strict decides the code.
  // Strict also turns the frozen case into a stop, although blocking is 0.
  struct Case {
    const char* what;
    double t;
    vb::Integer blocking, strict, alternate;
    Outcome expected;
  };
  // Component's freezing point -20 degC.
  const Case cases[] = {
      {"blocking, just above", -19.99, -1, 0, 0, Passes()},
      {"blocking, at the freezing point", -20, -1, 0, 0, Blocks("W5567_-20.00_-20.00_1/")},
      {"blocking, margin below 1 K is not its concern", -19.5, -1, 0, 0, Passes()},
      {"margin of 1 K", -19, 0, 0, 0, Passes()},
      {"margin below 1 K", -19.01, 0, 0, 0, Warns("W0570_-19.01_-19.00_1/")},
      {"margin below 1 K, alternate", -19.5, 0, 0, -1, Warns("W0573_-19.50_-19.00_1/")},
      {"margin below 1 K, strict", -19.5, 0, -1, -1, Warns("W0572_-19.50_-19.00_1/")},
      {"frozen", -20, 0, 0, 0, Warns("W0571_-20.00_-20.00_1/")},
      {"frozen, alternate", -21, 0, 0, -1, Warns("W0574_-21.00_-20.00_1/")},
      {"frozen, strict", -21, 0, -1, 0, Blocks("W5569_-21.00_-20.00_1/")},
  };
  for (const Case& c : cases) {
    Status s;
    st::CheckFreezingPoint(c.t, 5, 30, 0, c.blocking, s.lngErr, s.sErrMsg, c.strict, c.alternate);
    EXPECT_EQ(s.sErrMsg, c.expected.list) << c.what;
    EXPECT_EQ(s.lngErr, c.expected.lngErr) << c.what;
  }
  EXPECT_EQ(fluid->side, 1);  // the secondary fluid's side
}

// The warning form under a temperature's own codes (the search's estimate of the wall-side
// temperature): the same margins as CheckFreezingPoint's warnings, never a stop.
TEST_F(FreezingPoint, WarningsUnderTheCodesOfTheTemperatureChecked) {
  // There is no column for flags: this function has a single warning form, and it takes no lngErr
  // argument through which it could stop the calculation.
  struct Case {
    const char* what;
    double t;
    Outcome expected;
  };
  // Component's freezing point -20 degC.
  const Case cases[] = {
      {"margin of 1 K", -19, Passes()},
      {"margin below 1 K", -19.01, Warns("W0568_-19.01_-19.00_1/")},
      {"at the freezing point", -20, Warns("W0569_-20.00_-20.00_1/")},
      {"below it", -23.5, Warns("W0569_-23.50_-20.00_1/")},
  };
  for (const Case& c : cases) {
    Status s;
    st::WarnFreezingPoint(c.t, 5, 0, st::kEstimatedWallFreezing, s.sErrMsg);
    EXPECT_EQ(s.sErrMsg, c.expected.list) << c.what;
    EXPECT_EQ(s.lngErr, c.expected.lngErr) << c.what;
  }
  // Fluid 9999 is the user's own, so its freezing point is the third argument: -10 + 1 = -9, and
  // -9.5 falls inside the margin.
  Status user;
  st::WarnFreezingPoint(-9.5, 9999, -10, st::kEstimatedWallFreezing, user.sErrMsg);
  EXPECT_EQ(user.sErrMsg, std::string(kEarlier) + "W0568_-9.50_-9.00_1/");
  // A freezing point of -280, below absolute zero, counts as unknown, so even -300 brings no
  // warning.
  Status unknown;
  st::WarnFreezingPoint(-300, 9999, -280, st::kEstimatedWallFreezing, unknown.sErrMsg);
  EXPECT_EQ(unknown.sErrMsg, kEarlier);
}

TEST_F(FreezingPoint, UserFluidAndUnknownFreezingPoint) {
  // If the component were asked, -9.5 would lie far below 99 and the frozen code would appear
  // instead of the margin warning against -9.
  fluid->tFreeze = 99;  // must not be asked for a user fluid
  Status s;
  st::CheckFreezingPoint(-9.5, 9999, 0, -10, 0, s.lngErr, s.sErrMsg, 0, 0);
  EXPECT_EQ(s.sErrMsg, std::string(kEarlier) + "W0570_-9.50_-9.00_1/");
  Status u;
  // Even the blocking form lets -400 pass against -300, since that value also means the freezing
  // point is not known.
  st::CheckFreezingPoint(-400, 9999, 0, -300, -1, u.lngErr, u.sErrMsg, 0, 0);
  EXPECT_EQ(u.sErrMsg, kEarlier);
  EXPECT_EQ(u.lngErr, 0);
  fluid->tFreeze = -280;  // the component's "unknown"
  st::CheckFreezingPoint(-400, 5, 0, 0, -1, u.lngErr, u.sErrMsg, 0, 0);
  EXPECT_EQ(u.lngErr, 0);
}

// ---- Refrigerant velocity ---------------------------------------------------------------------------

TEST(CheckRefrigerantVelocity, BlocksFromTheThirdOffence) {
  // 0.2 kg/s in 40 tubes, 2 passes, 10 and 12 mm: G = 0.2 / 20 / (0.011^2 pi/4) = 105.2 kg/(m2 s);
  // at 20 kg/m3 the velocity is 5.26 m/s.
  auto run = [](double rho, vb::Integer firstPair, vb::Integer& offences, Status& s) {
    // Only density, the firstPair flag, the counter and the status vary; the velocity limits stay
    // at 2 and 5 m/s.
    st::CheckRefrigerantVelocity(0.2, 40, 2, 0.010, 0.012, rho, 2, 5, s.lngErr, s.sErrMsg, firstPair, offences);
  };
  // The counter starts beyond the tolerated offences, so this call blocks at once. It is still
  // counted, which takes it to 4.
  vb::Integer offences = 3;
  Status s;
  run(20, -1, offences, s);
  EXPECT_EQ(s.sErrMsg, "W5535_5.261321_5_16/");
  EXPECT_EQ(s.lngErr, 500000);
  EXPECT_EQ(offences, 4);

  offences = 3;
  Status low;
  // At 60 kg/m3 the same mass flux gives 105.2 / 60 = 1.75 m/s, below the lower limit, which has
  // its own code.
  run(60, -1, offences, low);
  EXPECT_EQ(low.sErrMsg, "W5534_1.753773_2_16/");

  // A counter from 0: the first two offences pass silently, the third blocks; an in-range call
  // between them does not count.
  offences = 0;
  // The velocities are 5.26, 3.51 and 5.26 m/s: the outer two exceed 5, the middle one is in range
  // and neither raises nor resets the counter, hence 2 afterwards.
  for (double rho : {20.0, 30.0, 20.0}) {
    Status q;
    run(rho, 0, offences, q);
    EXPECT_EQ(q.lngErr, 0) << rho;
    EXPECT_EQ(q.sErrMsg, kEarlier);
  }
  EXPECT_EQ(offences, 2);
  Status third;
  run(20, 0, offences, third);
  // The same velocity that gave W5535 above is reported as W5575 here, because firstPair is 0
  // instead of -1.
  EXPECT_EQ(third.sErrMsg, "W5575_5.261321_5_16/");
  EXPECT_EQ(third.lngErr, 500000);

  // The counter is a 16-bit integer: beyond 32767 it overflows, reported under the check's name.
  offences = 32767;
  Status overflow;
  run(20, 0, offences, overflow);
  // Error 6 is the overflow error: the counter is raised with a range check and does not wrap to a
  // negative number, which would let further offences pass.
  EXPECT_EQ(overflow.lngErr, 6);
  EXPECT_NE(overflow.sErrMsg.find("\r\nCheckRefrigerantVelocity"), std::string::npos);
}

TEST(CheckVrefNominalConditions, AppendsOrReplacesWithoutBlocking) {
  struct Case { double v; bool written; const char* entry; };
  // Both limits belong to the permitted range, so 2 and 6 write nothing. The written column is
  // also the return value expected of both functions.
  const Case cases[] = {{2, false, ""}, {6, false, ""}, {1.999, true, "W0577_1.999_2_16/"}, {6.01, true, "W0578_6.01_6_16/"}};
  for (const Case& c : cases) {
    Status a;
    // This variant keeps the earlier warning and adds its entry after it.
    EXPECT_EQ(st::CheckVrefNominalConditions(c.v, 2, 6, a.lngErr, a.sErrMsg), c.written) << c.v;
    EXPECT_EQ(a.sErrMsg, std::string(kEarlier) + c.entry);
    EXPECT_EQ(a.lngErr, 0);
    Status n;
    EXPECT_EQ(st::CheckVrefNominalConditionsNEW(c.v, 2, 6, n.lngErr, n.sErrMsg), c.written) << c.v;
    // The NEW variant puts its entry in place of the list, but only when it has one; in range the
    // earlier warning survives. Unlike a blocking check that replaces the list, it leaves lngErr
    // at 0.
    EXPECT_EQ(n.sErrMsg, c.written ? std::string(c.entry) : std::string(kEarlier));
    EXPECT_EQ(n.lngErr, 0);
  }
}

}  // namespace
