// Shell-side geometry: the Bell-Delaware and Wills-Johnston sets of one example bundle, worked out
// by hand from the published definitions, and the refusals of the procedure.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_common/MORVI_mGeometry.h"
#include "shell_side_fixture.h"
#include "vb/error.h"

namespace {

using st::BaffleGeometry;
using st::ExtTubeGeometry;
using st::ShellGeometry;
using st::TubePitchData;

using shellside::Bundle;
using shellside::MathObject;

struct Status {
  vb::Long lngErr = -7;
  std::string sErrMsg;
};

void Derive(Bundle& b, double method, double layout, Status& s) {
  st::Get_GeometricDataShellSide(MathObject(), method, layout, b.tube, b.baffles, b.shell, b.pitch, s.lngErr,
                                 s.sErrMsg);
}

// Hand calculation (Taborek's definitions): Bc = 2 + 123 = 125 mm = 25 % of Ds, u = 1 - 2 x 0.25 = 0.5,
// theta_ds = 2 acos 0.5 = 2.0944, theta_ctl = 2 acos(500/461 x 0.5) = 1.99525,
// Swg = Ds^2/8 (theta_ds - sin theta_ds) = 0.0383866 m2, Fw = 52/300 (from the tube counts; the
// angle form (theta_ctl - sin theta_ctl)/2pi gives 0.1725, the same 52 tubes), Swt = 0.0147435 m2,
// Ntcc = 0.5 x 0.5 / 0.02165 = 11.547, Ntcw = 0.8/0.02165 x (0.125 - 0.0195) = 3.8984,
// Sb = 0.02 x 0.3 = 0.006 m2, Sm = 0.3 (0.02 + 0.461/0.025 x 0.006) = 0.039192 m2,
// Ssb = pi Ds Lsb (2pi - theta_ds)/4pi = 0.0020944 m2, Stb = ((0.0198)^2 - 0.019^2) pi/4 x 248 = 0.0060459 m2.
TEST(ShellGeometry, BellDelawareSetOfTheExampleBundle) {
  Bundle b;
  Status s;
  Derive(b, 0, 1, s);
  ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
  struct Field { const char* name; double value, expected; };
  const Field fields[] = {
      {"Bc", b.baffles.Bc, 0.125},
      {"BcPct", b.baffles.BcPct, 25},
      {"Linlet", b.baffles.Linlet, 0.35},
      {"Loutlet", b.baffles.Loutlet, 0.35},
      {"Deq", b.shell.Deq, 0.019},
      {"Dctl", b.shell.Dctl, 0.461},
      {"ThetaDs", b.shell.ThetaDs, 2.0943951023931957},
      {"ThetaCtl", b.shell.ThetaCtl, 1.9952498203178788},
      {"ThetaOtl", b.shell.ThetaOtl, 2.045938951655894},
      {"Swg", b.shell.Swg, 0.03838655308152367},
      {"SwgCtl", b.shell.SwgCtl, 0.02879622059826257},
      {"Fw", b.shell.Fw, 52.0 / 300},
      {"Fc", b.shell.Fc, 1 - 104.0 / 300},
      {"Swt", b.shell.Swt, 0.0147434940718},
      {"Sw", b.shell.Sw, 0.023643059009723667},
      {"Ntcc", b.shell.Ntcc, 11.547344110854501},
      {"Ntcw", b.shell.Ntcw, 3.8983833718244796},
      {"Sb", b.shell.Sb, 0.006},
      {"LtpEff", b.shell.LtpEff, 0.025},
      {"Sm", b.shell.Sm, 0.039192},
      {"Lsb", b.shell.Lsb, 0.004},
      {"Ssb", b.shell.Ssb, 0.002094395048803404},
      {"Ltb", b.shell.Ltb, 0.0008},
      {"Stb", b.shell.Stb, 0.006045932126848016},
  };
  for (const Field& f : fields) EXPECT_NEAR(f.value, f.expected, 1e-9 * std::max(1.0, std::abs(f.expected))) << f.name;
  // The Wills-Johnston fields are not touched by method 0.
  EXPECT_EQ(b.shell.WJSegArea, 0);
  EXPECT_EQ(b.shell.WJTubesAcross, 0);
}

TEST(ShellGeometry, FinsWindowsPassLanesAndLayoutEnterAsDefined) {
  {  // Finned tube: the fin material spread over the length adds to the root diameter.
    Bundle b;
    b.tube.Droot = 0.016, b.tube.Do = 0.019, b.tube.FinHeight = 0.0015, b.tube.FinThickness = 0.0003;
    b.tube.FinsPerLength = 1000;
    Status s;
    Derive(b, 0, 1, s);
    EXPECT_NEAR(b.shell.Deq, 0.016 + 2 * 0.0015 * 1000 * 0.0003, 1e-15);
  }
  {  // No tubes in the window.
    Bundle b;
    b.shell.Ntw = 0;
    Status s;
    Derive(b, 0, 1, s);
    EXPECT_EQ(b.shell.Fw, 0);
    EXPECT_EQ(b.shell.Fc, 1);
    EXPECT_EQ(b.shell.Swt, 0);
    EXPECT_EQ(b.shell.Ntcw, 0);
    EXPECT_EQ(b.shell.Sw, b.shell.Swg);
  }
  {  // A pass lane widens the bypass; the rotated square layout narrows the effective pitch.
    Bundle b;
    b.baffles.Lpl = 0.01;
    Status s;
    Derive(b, 0, 3, s);
    EXPECT_NEAR(b.shell.Sb, (0.02 + 0.01) * 0.3, 1e-15);
    EXPECT_NEAR(b.shell.LtpEff, 0.025 / std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(b.shell.Sm, 0.3 * (0.02 + 0.461 / (0.025 / std::sqrt(2.0)) * 0.006), 1e-12);
  }
}

// Hand calculation: chord = 0.5 - 2 x 0.123 = 0.254, mean chord (0.48 + 0.254)/2 = 0.367,
// theta = acos(0.254/0.48), segment area (pi 0.48^2/4 - 2 Aseg) 0.3/0.254 = 0.136964 m2,
// Dv = (1.103 x 0.025^2 - 0.019^2)/0.019 = 0.0172829 m, pitches 0.0433 and 0.025 m,
// tubes across CInt(0.461/0.025 + 1.00000000001) = CInt(19.44) = 19, cross area (0.5 - 19 x 0.019) 0.3 =
// 0.0417 m2, bypass 2 x 0.01 x 0.3 = 0.006 m2 with Dh = 0.012/(2 x 0.31) = 0.0193548 m,
// window 0.0227794 m2, leak areas 0.0031290 and 0.0073136 m2.
TEST(ShellGeometry, WillsJohnstonSetOfTheExampleBundle) {
  Bundle b;
  Status s;
  b.shell.Sm = 12345;  // a Bell-Delaware field from an earlier call stays
  Derive(b, 1, 1, s);
  ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
  struct Field { const char* name; double value, expected; };
  const Field fields[] = {
      {"WJLsb", b.shell.WJLsb, 0.004},          {"WJLtb", b.shell.WJLtb, 0.0008},
      {"WJLbb", b.shell.WJLbb, 0.02},           {"WJHalfLsb", b.shell.WJHalfLsb, 0.002},
      {"WJHalfLtb", b.shell.WJHalfLtb, 0.0004}, {"WJHalfLbb", b.shell.WJHalfLbb, 0.01},
      {"WJChord", b.shell.WJChord, 0.254},      {"WJMeanChord", b.shell.WJMeanChord, 0.367},
      {"WJDotl", b.shell.WJDotl, 0.48},         {"WJSegArea", b.shell.WJSegArea, 0.13696448094051422},
      {"WJDv", b.shell.WJDv, 0.01728289473684211}, {"WJPitchFlow", b.shell.WJPitchFlow, 0.0433},
      {"WJPitchAcross", b.shell.WJPitchAcross, 0.025}, {"WJCrossArea", b.shell.WJCrossArea, 0.0417},
      {"WJBypassArea", b.shell.WJBypassArea, 0.006}, {"WJBypassDh", b.shell.WJBypassDh, 0.019354838709677438},
      {"WJWindowArea", b.shell.WJWindowArea, 0.022779359495678844},
      {"WJShellLeakArea", b.shell.WJShellLeakArea, 0.0031290262296},
      {"WJTubeLeakArea", b.shell.WJTubeLeakArea, 0.00731362757280002},
      {"Linlet", b.baffles.Linlet, 0.35},
  };
  for (const Field& f : fields) EXPECT_NEAR(f.value, f.expected, 1e-9 * std::max(1.0, std::abs(f.expected))) << f.name;
  EXPECT_EQ(b.shell.WJTubesAcross, 19);
  EXPECT_EQ(b.shell.Sm, 12345);
  EXPECT_EQ(b.baffles.Bc, 0);
}

TEST(ShellGeometry, WillsJohnstonCountsAndAreasByLayout) {
  // Tubes across: the small addition makes an exact half round up, 8.5 -> 9 and 7.5 -> 8.
  for (auto [ratio, n] : {std::pair{7.5, 9}, std::pair{6.5, 8}, std::pair{19.44, 20}}) {
    Bundle b;
    b.shell.Dotl = 0.019 + ratio * 0.025;
    b.baffles.Hw = (0.5 - 0.5 * b.shell.Dotl) / 2;  // cut edges half the tube limit apart
    Status s;
    Derive(b, 1, 2, s);
    ASSERT_EQ(s.lngErr, 0) << s.sErrMsg;
    EXPECT_EQ(b.shell.WJTubesAcross, n) << ratio;
  }
  Status s;
  // k of the volumetric diameter: triangular layouts 1.103, square layouts 1.273.
  EXPECT_NEAR(st::Get_WJDv(0.025, 0.019, 4, s.lngErr, s.sErrMsg), (1.103 * 0.000625 - 0.000361) / 0.019, 1e-15);
  EXPECT_NEAR(st::Get_WJDv(0.025, 0.019, 3, s.lngErr, s.sErrMsg), (1.273 * 0.000625 - 0.000361) / 0.019, 1e-15);
  const TubePitchData p{0.5, 0, 0, 0.025};
  EXPECT_NEAR(st::Get_WJpasses2(2, p, 0.019, 0.3, 0.025, 0.01, 19, s.lngErr, s.sErrMsg), (0.5 - 19 * 0.019) * 0.3,
              1e-15);
  EXPECT_NEAR(st::Get_WJpasses2(3, p, 0.019, 0.3, 0.025, 0.01, 19, s.lngErr, s.sErrMsg),
              (0.006 * 36 + 0.02) * 0.3, 1e-15);
  EXPECT_EQ(st::Get_WJpasses2(4, p, 0.019, 0.3, 0.025, 0.01, 20000, s.lngErr, s.sErrMsg), 0);
  EXPECT_EQ(s.lngErr, vb::err::Overflow);  // the 16-bit count 2n - 2 overflows
  EXPECT_EQ(s.sErrMsg, "Overflow\r\nGet_WJpasses2");
  double flow = 0, across = 0;
  st::Get_WJpasses(4, 0.025, flow, across, s.lngErr, s.sErrMsg);
  EXPECT_NEAR(flow, 0.025, 1e-15);
  EXPECT_NEAR(across, 1.732 * 0.025, 1e-15);
}

TEST(ShellGeometry, RecordFormsOfSurfaceAndVelocity) {
  Bundle b;
  b.tube.SintM = 0.05, b.tube.LT = 3.0, b.tube.DL = 0.1;
  EXPECT_NEAR(st::Get_QfromDT(b.shell.Nt, b.tube, b.tube.SintM), 300 * 2.9 * 0.05, 1e-12);
  double dMean = 0;
  EXPECT_NEAR(st::Get_VelocityMeanDiameter(1, b.shell, 2, 0.015, 0.017, dMean), 1 / 150.0 / (0.016 * 0.016 * 3.1415926 / 4),
              1e-9);
  EXPECT_DOUBLE_EQ(dMean, 0.016);
}

TEST(ShellGeometry, MethodsAndTubesThatCannotBeDerivedBlock) {
  struct Case { double method, layout; bool finned; vb::Long lngErr; std::string list; };
  const Case cases[] = {
      {0.0004, 1, false, 0, "W0017_1.0_2.0_25/"},  // rounds to method 0
      {1.0004, 1, false, 0, "W0017_1.0_2.0_25/"},
      {2, 1, false, 500000, "W5500_2.0_-1E+35_18/"},
      {1, 1, true, 500000, "W5542_-1E+35_-1E+35_18/"},
      {0, 1, true, 0, "W0017_1.0_2.0_25/"},  // Bell-Delaware takes finned tubes
      {0, 5, false, 500000, "W5024_5.0_-1E+35_18/"},
      {1, 5, false, 500000, "W5024_5.0_-1E+35_18/"},
  };
  for (const Case& c : cases) {
    Bundle b;
    if (c.finned) b.tube.Droot = 0.016, b.tube.FinHeight = 0.0015;
    Status s;
    s.sErrMsg = "W0017_1.0_2.0_25/";
    Derive(b, c.method, c.layout, s);
    EXPECT_EQ(s.lngErr, c.lngErr) << c.method << " " << c.layout;
    EXPECT_EQ(s.sErrMsg, c.list) << c.method << " " << c.layout;
  }
}

// A cut line beyond the circle it is measured on has no angle: the geometry is refused instead of
// carrying the math object's marker into angles and areas.
TEST(ShellGeometry, CutLinesOutsideTheirCirclesAreReported) {
  {
    Bundle b;
    b.baffles.Hw = 0.01;  // 2.4 % cut: the cut line lies outside the tube-centre circle
    Status s;
    Derive(b, 0, 1, s);
    EXPECT_EQ(s.lngErr, vb::err::InvalidCall);
    EXPECT_NE(s.sErrMsg.find("Invalid shell geometry"), std::string::npos) << s.sErrMsg;
    EXPECT_NE(s.sErrMsg.find("\r\nGet_GeometricDataShellSide"), std::string::npos);
    EXPECT_LT(b.shell.ThetaDs, 7);  // the angle at the shell was still a real one
    EXPECT_EQ(b.shell.ThetaCtl, 0);
  }
  {
    Bundle b;
    b.baffles.Hw = 0.01;  // cut edges 480 mm apart: outside a 470 mm tube limit
    b.shell.Dotl = 0.47;
    Status s;
    Derive(b, 1, 1, s);
    EXPECT_EQ(s.lngErr, vb::err::InvalidCall);
    EXPECT_NE(s.sErrMsg.find("Invalid shell geometry"), std::string::npos) << s.sErrMsg;
  }
  {
    Bundle b;
    b.shell.Nt = 0;  // zero tubes: division fault under the procedure's name
    Status s;
    Derive(b, 0, 1, s);
    EXPECT_EQ(s.lngErr, vb::err::DivisionByZero);
    EXPECT_EQ(s.sErrMsg, "Division by zero\r\nGet_GeometricDataShellSide");
  }
}

}  // namespace
