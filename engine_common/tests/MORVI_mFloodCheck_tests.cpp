// Flooded-evaporator checks: each limit just inside and just outside, with the whole entry.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "engine_common/MORVI_mFloodCheck.h"

namespace {

// Runs the flooded-evaporator checks with values on and next to their limits and compares the
// exact text of the warning list and the error number. Each status begins with an earlier entry,
// which makes two outcomes visible: a warning is appended behind it and leaves lngErr at 0, while
// a blocking entry replaces the list and sets 500000. The single checks go through a table of
// cases. The geometry and connection tests instead call whole entries on round-number inputs, then
// read the velocities written back into the structs as well as the list.
constexpr const char* kEarlier = "W0100_1_1_18/";

// Holds the two outputs the checks write. Starting from a non-empty list is what tells an append
// from a replacement; with an empty one both would look the same.
struct Status {
  vb::Long lngErr = 0;
  std::string sErrMsg = kEarlier;
};

// One table row: the label printed on failure, the check to run on a status, and the complete list
// and error number expected afterwards. The list is compared whole, so a blocking case must be
// written without the earlier entry.
struct Case {
  const char* what;
  std::function<void(Status&)> call;
  std::string list;
  vb::Long lngErr;
};

// Expected list when the check only warns: the earlier entry stays in front and the new entries
// follow in the order they were raised.
std::string Warned(const std::string& entries) { return kEarlier + entries; }

// Gives each case its own Status, so a warning or block from one row cannot reach the next. EXPECT
// rather than ASSERT lets the remaining rows run after a mismatch.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Status s;
    c.call(s);
    EXPECT_EQ(s.sErrMsg, c.list) << c.what;
    EXPECT_EQ(s.lngErr, c.lngErr) << c.what;
  }
}

// The array runs from 1 to 31, but only the entries these cases depend on are filled: 10 and 11
// bound the evaporating temperature (-30 and 10), and 12 is the smallest approach (2 K).
com::Array<vb::Single> CheckValues() {
  com::Array<vb::Single> a(1, 31);
  a(10) = -30, a(11) = 10, a(12) = 2;
  return a;
}

TEST(FloodChecks, InputTemperaturesCapacityAndApproach) {
  const auto cv = CheckValues();
  auto temps = [cv](double wTi, double wTu, double tE, double subc, double tC) {
    // Captures by copy because RunCases calls this after temps has returned, when references to
    // its parameters would dangle. The same holds for the other case builders here.
    return [=](Status& s) { st::CheckFloodTemperatures(wTi, wTu, tE, 0, subc, tC, cv, s.lngErr, s.sErrMsg); };
  };
  // The bounds are in kW and the capacity in W, with 20 % slack each way: 0.8 x 100 kW = 80000 W
  // and 1.2 x 150 kW = 180000 W still pass.
  auto range = [](double q) { return [=](Status& s) { st::CheckFloodNominalRange(q, 100, 150, s.lngErr, s.sErrMsg); }; };
  // The third argument is the required difference: 7 - 2 = 5 passes, while 7 - 3 = 4 blocks and
  // adds a second entry that carries no values.
  auto minDT = [](double t1, double t2) {
    return [=](Status& s) { st::CheckFloodMinDT(t1, t2, 5, s.lngErr, s.sErrMsg); };
  };
  // A value equal to its limit passes, except that a secondary fluid leaving at its inlet
  // temperature blocks. Condensing is measured from evaporating, so 6.99 - 2 = 4.99 misses the 5
  // K; the approach is outlet minus evaporating, so 3.99 - 2 = 1.99 misses the 2 K.
  RunCases({
      {"evaporating at its minimum", temps(12, 7, -30, 5, 40), kEarlier, 0},
      {"below", temps(12, 7, -30.01, 5, 40), "W5560_-30.01_-30.00_1/", 500000},
      {"above its maximum", temps(14, 13, 10.5, 5, 40), "W5561_10.50_10.00_1/", 500000},
      {"negative subcooling", temps(12, 7, 2, -0.5, 40), "W5562_-0.50_-1E+35_0/", 500000},
      {"secondary not cooled", temps(7, 7, 2, 5, 40), "W5008_7.00_7.00_1/", 500000},
      {"condensing 5 K above", temps(12, 7, 2, 5, 7), kEarlier, 0},
      {"condensing less", temps(12, 7, 2, 5, 6.99), "W5564_4.99_5.00_0/", 500000},
      {"approach at its limit", temps(12, 4, 2, 5, 40), kEarlier, 0},
      {"approach below", temps(12, 3.99, 2, 5, 40), "W5566_1.99_2.00_0/", 500000},
      {"no superheat test", temps(12, 7, 2, 5, 40), kEarlier, 0},
      {"capacity at 0.8 x lower", range(80000), kEarlier, 0},
      {"capacity below", range(79999), "W5701_79999_80000_41/", 500000},
      {"capacity at 1.2 x upper", range(180000), kEarlier, 0},
      {"capacity above", range(180001), "W5702_180001_180000_41/", 500000},
      {"approach to the table temperature at its minimum", minDT(7, 2), kEarlier, 0},
      {"approach below", minDT(7, 3), "W5721_4.00_5.00_0/W5722_-1E+35_-1E+35_18/", 500000},
  });
}

TEST(FloodChecks, FreezingPointOnTheTubeSide) {
  // A user fluid freezing at -10 degC (the component's value is read on the tube side, as the
  // dry-expansion check's is on the shell side; the rules are shared).
  auto freeze = [](double t, vb::Integer blocking, vb::Integer strict) {
    // The flags use -1 for true. With blocking set, reaching the freezing point blocks and no
    // margin applies. Without it a 1 K margin warns first, and strict changes the warning code and
    // turns a temperature below freezing into a block.
    return [=](Status& s) { st::CheckFreezingPointFlood(t, 9999, 0, -10, blocking, s.lngErr, s.sErrMsg, strict); };
  };
  // At -9.5 the limit shown is -10 + 1 = -9. The strict block at -11 reports the freezing point
  // itself, -10, so the two limits in the list differ on purpose.
  RunCases({
      {"blocking, above", freeze(-9.99, -1, 0), kEarlier, 0},
      {"blocking, at", freeze(-10, -1, 0), "W5567_-10.00_-10.00_1/", 500000},
      {"margin of 1 K", freeze(-9, 0, 0), kEarlier, 0},
      {"margin below", freeze(-9.5, 0, 0), Warned("W0570_-9.50_-9.00_1/"), 0},
      {"margin below, strict", freeze(-9.5, 0, -1), Warned("W0572_-9.50_-9.00_1/"), 0},
      {"frozen: the limit carries the margin", freeze(-10, 0, 0), Warned("W0571_-10.00_-9.00_1/"), 0},
      {"frozen, strict", freeze(-11, 0, -1), "W5569_-11.00_-10.00_1/", 500000},
  });
}

TEST(FloodChecks, SecondaryFluidInTheTubes) {
  st::FluidProperties f;
  f.RhoSec = 1000, f.MuSec = 0.001;
  // 100 tubes, 2 passes, 20 mm: flow area 50 x 3.1415926E-4 m2; 0.0157079630 m3/s gives 1 m/s, Re 20000.
  const double V = 0.02 * 0.02 * 3.1415926 / 4 * 50;
  double v = 0, Re = 0;
  Status ok;
  st::CheckFloodTubeVelocity(V, 100, 2, 0.02, 20000, v, Re, 0, f, ok.lngErr, ok.sErrMsg);
  // The flow above was built with pi cut to 3.1415926. A full-precision pi on either side alone
  // would move v by about 1.7e-8, far outside this tolerance.
  EXPECT_NEAR(v, 1, 1e-12);
  EXPECT_NEAR(Re, 20000, 1e-8);
  EXPECT_EQ(ok.lngErr, 0) << ok.sErrMsg;
  Status low;
  // At 90 % of the flow Re is 0.9 x 20000 = 18000, below the required 20000, and blocks. The call
  // before it sat on the limit and passed.
  st::CheckFloodTubeVelocity(V * 0.9, 100, 2, 0.02, 20000, v, Re, 0, f, low.lngErr, low.sErrMsg);
  EXPECT_EQ(low.sErrMsg, "W5703_18000_20000_18/");
  EXPECT_EQ(low.lngErr, 500000);

  auto brine = [](double v) {
    return [=](Status& s) { st::CheckBrineVelocityFlood(0, v, 0.2, 0.5, 2.5, 3.5, s.lngErr, s.sErrMsg); };
  };
  // A value on a boundary gets the milder result: 0.20 warns rather than blocks, and 0.50 and 2.50
  // add nothing. A warning quotes the inner limit and a block the outer one.
  RunCases({
      {"at the blocking minimum", brine(0.2), Warned("W0037_0.20_0.50_16/"), 0},
      {"below the blocking minimum", brine(0.19), "W5720_0.19_0.20_16/", 500000},
      {"at the warning minimum", brine(0.5), kEarlier, 0},
      {"at the warning maximum", brine(2.5), kEarlier, 0},
      {"above the warning maximum", brine(2.51), Warned("W0038_2.51_2.50_16/"), 0},
      {"at the blocking maximum", brine(3.5), Warned("W0038_3.50_2.50_16/"), 0},
      {"above the blocking maximum", brine(3.51), "W5019_3.51_3.50_16/", 500000},
  });
}

TEST(FloodChecks, LimitFamily) {
  using Fn = void (*)(double, double, double, vb::Long&, std::string&);
  // Codes expected from one member: its own blocking and warning codes, then the general entry
  // that follows each. A null afterWarn means the warning stands alone.
  struct Member { const char* name; Fn fn; const char* wmax; const char* wwarn; const char* afterMax; const char* afterWarn; };
  const Member members[] = {
      {"1", st::CheckFloodLimit1, "W5705", "W0703", "W5718", "W0712"},
      {"2", st::CheckFloodLimit2, "W5704", "W0702", "W5718", "W0712"},
      {"6", st::CheckFloodLimit6, "W5711", "W0709", "W5718", "W0712"},
      {"7", st::CheckFloodLimit7, "W5708", "W0706", "W5718", "W0712"},
      {"8", st::CheckFloodLimit8, "W5709", "W0707", "W5718", "W0712"},
      {"9", st::CheckFloodLimit9, "W5710", "W0708", "W5719", nullptr},
  };
  // Tail of the follow-up entry, which has -1E+35 where other entries show a value and a limit.
  const std::string na = "_-1E+35_-1E+35_18/";
  for (const Member& m : members) {
    auto at = [&](double v) { return [=](Status& s) { m.fn(v, 1.5, 3, s.lngErr, s.sErrMsg); }; };
    const std::string warn = std::string(m.wwarn) + "_1.51_1.50_16/" + (m.afterWarn ? m.afterWarn + na : "");
    const std::string block = std::string(m.wmax) + "_3.01_3.00_16/" + m.afterMax + na;
    // With limits 1.5 and 3, the value 3 still only warns and quotes 1.50; 3.01 blocks, quotes
    // 3.00 and drops the earlier entry.
    RunCases({
        {m.name, at(1.5), kEarlier, 0},
        {m.name, at(1.51), Warned(warn), 0},
        {m.name, at(3), Warned(std::string(m.wwarn) + "_3.00_1.50_16/" + (m.afterWarn ? m.afterWarn + na : "")), 0},
        {m.name, at(3.01), block, 500000},
    });
  }
  // The entrainment number: three decimals and its own quantity.
  RunCases({
      {"K warning", [](Status& s) { st::CheckFloodLimit5(0.0125, 0.012, 0.02, s.lngErr, s.sErrMsg); },
       Warned("W0705_0.013_0.012_45/W0712" + na), 0},
      {"K maximum", [](Status& s) { st::CheckFloodLimit5(0.0205, 0.012, 0.02, s.lngErr, s.sErrMsg); },
       "W5707_0.021_0.020_45/W5718" + na, 500000},
  });
  // Connection members take their limits from an array (warning, maximum) and add no second entry.
  const std::array<double, 2> limits = {10, 20};
  RunCases({
      {"inlet at warning", [&](Status& s) { st::CheckFloodLimit3(10, limits, s.lngErr, s.sErrMsg); }, kEarlier, 0},
      {"inlet warning", [&](Status& s) { st::CheckFloodLimit3(10.01, limits, s.lngErr, s.sErrMsg); },
       Warned("W0710_10.01_10.00_16/"), 0},
      {"inlet maximum", [&](Status& s) { st::CheckFloodLimit3(20.01, limits, s.lngErr, s.sErrMsg); },
       "W5712_20.01_20.00_16/", 500000},
      {"outlet warning", [&](Status& s) { st::CheckFloodLimit4(10.01, limits, s.lngErr, s.sErrMsg); },
       Warned("W0711_10.01_10.00_16/"), 0},
      {"outlet maximum", [&](Status& s) { st::CheckFloodLimit4(20.01, limits, s.lngErr, s.sErrMsg); },
       "W5713_20.01_20.00_16/", 500000},
  });
  // Member 10 only warns, and never touches lngErr.
  Status s;
  s.lngErr = -3;
  // Takes no error number at all, so even 1e6 against a limit of 2 can only append an entry.
  st::CheckFloodLimit10(1e6, 2, 0, s.sErrMsg);
  EXPECT_EQ(s.sErrMsg, Warned("W0709_1000000.00_2.00_16/"));
  EXPECT_EQ(s.lngErr, -3);
}

// A shell whose vapour space and distributor give round velocities for Q = 1 kg/s of vapour density
// 20 kg/m3 (V = 0.05 m3/s) and inlet quality 0.
struct Flooded {
  st::FluidProperties fp;
  st::FloodShellGeometry shell;
  st::FloodRefConnections conn;
  st::FloodDistributor dist;
  st::FloodLimits limits;
  Flooded() {
    fp.RhoVap = 20, fp.RhoLiq = 1200, fp.Sigma = 0.01, fp.XinP = 0;
    // With V = 0.05 m3/s these areas give v1 = 0.05 / 0.05 = 1, v3 = 0.05 / 0.1 = 0.5 and v4 =
    // 0.05 / 0.025 = 2 m/s. Changing one shifts the numbers the geometry tests expect.
    shell.As1 = 0.05, shell.As2 = 0.1, shell.AD = 0.5, shell.Aseg = 0.0125, shell.At = 0.025, shell.Aup = 0.0125;
    shell.s = 1;
    conn.n_out = 1, conn.n_in = 1;
    dist.Ad = 1 / 1200.0 / 2;  // vd1 = 2 m/s with the liquid density
    dist.A2 = 1 / 1200.0 / 2;  // vd2 = 2 / ((1 + p) 2)
    // Generous limits; each test narrows one pair.
    for (st::FloodLimitPair* p : {&limits.K, &limits.v1, &limits.v4, &limits.v5, &limits.v6, &limits.v7, &limits.vd1})
      *p = {100, 200};
  }
};

TEST(FloodGeometry, VelocitiesEntrainmentAndTheDistributor) {
  Flooded f;
  Status s;
  st::CheckFloodGeometry(f.fp, f.shell, f.conn, 1, f.dist, 1, f.limits, s.lngErr, s.sErrMsg);
  ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
  EXPECT_NEAR(f.shell.v1, 1, 1e-12);
  EXPECT_NEAR(f.shell.v3, 0.5, 1e-12);
  EXPECT_EQ(f.shell.v2, 0);  // positive sign factor: not computed
  EXPECT_NEAR(f.shell.v4, 2, 1e-12);
  EXPECT_NEAR(f.shell.v5, std::sqrt(2.0), 1e-12);
  // Worked from the fixture's fluid: 1180 is 1200 - 20, 0.01 the surface tension and 400 the
  // vapour density squared. The sqrt(2) is v5, so an error there shows up in K as well.
  const double K = std::pow(std::sqrt(2.0) / 1.78 * std::pow(1180 * 0.01 * 9.81 / 400, -0.25), 3);
  EXPECT_NEAR(f.shell.K, K, 1e-12);
  EXPECT_NEAR(f.shell.v6, 2, 1e-12);
  EXPECT_NEAR(f.shell.v7, 2, 1e-12);
  EXPECT_NEAR(f.dist.vd1, 2, 1e-9);
  // The 1 passed after the distributor is p, so vd2 = 2 / ((1 + 1) x 2) = 0.5 m/s.
  EXPECT_NEAR(f.dist.vd2, 0.5, 1e-9);
  // The check writes into the limits it is given: this one went in as 100 and comes back as vd1 =
  // 2. A limits struct reused for another call carries the changed value.
  EXPECT_NEAR(f.limits.v7.warning, f.dist.vd1, 1e-15);  // replaced also without an entry
  EXPECT_EQ(s.sErrMsg, kEarlier);

  f.shell.s = -1;
  // With the sign factor negative v2 is computed too: 0.05 / 0.5 = 0.1 m/s.
  st::CheckFloodGeometry(f.fp, f.shell, f.conn, 1, f.dist, 1, f.limits, s.lngErr, s.sErrMsg);
  EXPECT_NEAR(f.shell.v2, 0.1, 1e-12);
}

TEST(FloodGeometry, StopsAtTheFirstBlockAndWarnsOnceForTheVapourVelocities) {
  {
    Flooded f;
    f.limits.v4 = {1, 1.5};  // v4 = 2 blocks with its second entry; nothing after it is computed
    Status s;
    st::CheckFloodGeometry(f.fp, f.shell, f.conn, 1, f.dist, 1, f.limits, s.lngErr, s.sErrMsg);
    EXPECT_EQ(s.sErrMsg, "W5705_2.00_1.50_16/W5718_-1E+35_-1E+35_18/");
    EXPECT_EQ(s.lngErr, 500000);
    // Still the initial 0; had the calculation gone on after the block it would be sqrt(2).
    EXPECT_EQ(f.shell.v5, 0);
  }
  {
    // The distributor's second velocity above the first warns W0709 with both velocities; where the
    // mean vapour velocity has already warned W0709 the list keeps that entry alone.
    struct Case {
      const char* name;
      st::FloodLimitPair v5;
      const char* list;
    };
    // In the second case v5 = 1.414 exceeds its warning limit of 1 and puts W0709 in the list
    // first, so the distributor's own W0709 with 4.00 and 2.00 is not added.
    for (const Case& c : {Case{"distributor alone", {100, 200}, "W0709_4.00_2.00_16/"},
                          Case{"mean velocity first", {1, 3}, "W0709_1.414214_1.00_16/W0712_-1E+35_-1E+35_18/"}}) {
      SCOPED_TRACE(c.name);
      Flooded f;
      f.limits.v5 = c.v5;
      f.dist.A2 = f.dist.Ad / 8;  // vd2 = 2 x 8 / 4 = 4 > vd1 = 2
      Status s;
      st::CheckFloodGeometry(f.fp, f.shell, f.conn, 1, f.dist, 1, f.limits, s.lngErr, s.sErrMsg);
      EXPECT_EQ(s.sErrMsg, Warned(c.list));
      EXPECT_EQ(s.lngErr, 0);
    }
  }
  {
    // The distributor above its warning limit appends W0708 alone.
    Flooded f;
    f.limits.vd1 = {1.5, 3};
    Status s;
    st::CheckFloodGeometry(f.fp, f.shell, f.conn, 1, f.dist, 1, f.limits, s.lngErr, s.sErrMsg);
    EXPECT_EQ(s.sErrMsg, Warned("W0708_2.00_1.50_16/"));
  }
}

TEST(FloodConnections, SingleAndSplitInlets) {
  st::FluidProperties fp;
  fp.RhoVap = 20, fp.RhoLiq = 1200, fp.Sigma = 0.01, fp.XinP = 0.2;
  // Density of the two-phase inlet mixture from the specific volumes weighted by quality: 1 /
  // (0.8/1200 + 0.2/20) = 93.75 kg/m3. The outlet below uses the vapour density alone.
  const double rhoM = 1 / (0.8 / 1200 + 0.2 / 20);
  const std::array<double, 2> inLimits = {100, 200}, outLimits = {100, 200};
  st::FloodRefConnections c;
  c.d_in = 0.02, c.d_out = 0.05, c.n_in = 2, c.n_out = 1;
  Status s;
  st::CheckFloodRefVelocity(0.3, c, fp, inLimits, outLimits, s.lngErr, s.sErrMsg);
  const double pi = 3.1415926;
  EXPECT_NEAR(c.v_in, 0.3 / rhoM / (pi / 4 * 0.0004 * 2), 1e-12);
  EXPECT_NEAR(c.N_in, c.v_in * rhoM * 0.02 / 0.01, 1e-9);
  EXPECT_NEAR(c.v_out, 0.3 / 20 / (pi / 4 * 0.0025), 1e-12);
  EXPECT_NEAR(c.N_out, 20 * c.v_out * 0.05 / 0.01, 1e-9);
  EXPECT_EQ(s.lngErr, 0);

  st::FloodRefConnections a = c, b = c;
  // Both connections have the same geometry, so the velocities show the split: one third of the
  // flow enters through a and two thirds through b, about 1.70 and 3.40 m/s against 5.09 for the
  // single inlet. The outlet of a still carries the whole flow.
  st::CheckFloodRefVelocitySplit(0.3, a, b, fp, inLimits, outLimits, s.lngErr, s.sErrMsg);
  EXPECT_NEAR(b.v_in, 2 * a.v_in, 1e-12);
  EXPECT_NEAR(a.v_in, c.v_in / 3, 1e-12);
  EXPECT_NEAR(a.v_out, c.v_out, 1e-12);

  // An inlet above its maximum blocks before the outlet is computed.
  const std::array<double, 2> tight = {1, 2};
  st::FloodRefConnections d = c;
  // The copy from c already holds a computed outlet velocity, so a marker is needed to show that
  // the blocked call left this field alone.
  d.v_out = -1;
  Status t;
  st::CheckFloodRefVelocity(0.3, d, fp, tight, outLimits, t.lngErr, t.sErrMsg);
  EXPECT_EQ(t.lngErr, 500000);
  // Compares only the code, since the inlet velocity of about 5.09 m/s behind it is already
  // covered above.
  EXPECT_EQ(t.sErrMsg.substr(0, 6), "W5712_");
  EXPECT_EQ(d.v_out, -1);
}

}  // namespace
