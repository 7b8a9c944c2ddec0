// The shell-side coefficient and pressure drop as single quantities, by name, on the example bundle
// of the shell-side routines' own tests (500 mm shell, 300 plain tubes, 9 baffles) with water from
// the property component: the methods give what the shared routines give for the same records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "../../engine_common/tests/shell_side_fixture.h"
#include "EvapTestSupport.h"
#include "engine_common/MORVI_mALFAE.h"
#include "engine_common/MORVI_mDPShell.h"
#include "morvi/EvapSlots.h"

namespace {

using namespace morvi_test;
namespace AI = morvi::ALFAEInput;
namespace AO = morvi::ALFAEOutput;
namespace DI = morvi::DPShellInput;
namespace DO = morvi::DPShellOutput;
namespace BD = morvi::DPShellOutputBD;
namespace WJ = morvi::DPShellOutputWJ;

constexpr double kMarker = -123.5;  // what the caller's output array holds before a call

// The input builders start from a valid single-pass case, and a test changes single slots of it.
// The call helpers go through the interface by name and leave their status in the inherited lngErr
// and sErrMsg, so a test has to check those before its next call overwrites them.
class ShellSide : public EngineTest {
 protected:
  void SetUp() override { UseComponent(kR134a, kWater); }

  // The example bundle with 0.03 m3/s of water at 10 degC, the wall at 5 degC.
  com::Array<double> AlfaeInput() {
    com::Array<double> in(0, AI::kUpper);
    const shellside::Bundle b;
    // The coefficient test repeats this flow and the two temperatures as literals in its direct
    // call to the shared routine, so a change here has to be made there too.
    in(AI::VolumeFlow) = 0.03;
    in(AI::BulkTemperature) = 10;
    in(AI::WallTemperature) = 5;
    in(AI::ViscositySelector) = 1;
    in(AI::ShellPasses) = 1;
    in(AI::Layout) = 1;
    // Method 0 is Bell-Delaware. The coefficient accepts neither 1 nor 2: both are rows of the
    // blocking cases below.
    in(AI::Method) = 0;
    in(AI::Droot) = b.tube.Droot;
    in(AI::Do) = b.tube.Do;
    in(AI::Ds) = b.pitch.Ds;
    in(AI::Pitch) = b.pitch.Pitch;
    in(AI::Dotl) = b.shell.Dotl;
    in(AI::Nt) = b.shell.Nt;
    in(AI::Ntw) = b.shell.Ntw;
    in(AI::Nss) = b.shell.Nss;
    in(AI::Db) = b.baffles.Db;
    in(AI::Dhole) = b.baffles.Dhole;
    in(AI::Hw) = b.baffles.Hw;
    in(AI::Nb) = b.baffles.Nb;
    in(AI::L1) = b.baffles.L1;
    in(AI::L2) = b.baffles.L2;
    in(AI::L3) = b.baffles.L3;
    in(AI::L4) = b.baffles.L4;
    in(AI::L5) = b.baffles.L5;
    in(AI::FluidCode) = kWater;
    in(AI::SextM) = b.tube.SextM;
    return in;
  }
  // Method 0 is Bell-Delaware and 1 is Wills-Johnston. All the other slots are the same for both,
  // so one input serves either method.
  com::Array<double> DpInput(double method) {
    com::Array<double> in(0, DI::kUpper);
    const shellside::Bundle b;
    in(DI::VolumeFlow) = 0.03;
    in(DI::BulkTemperature) = 10;
    in(DI::WallTemperature) = 5;
    in(DI::ViscositySelector) = 1;
    in(DI::ShellPasses) = 1;
    in(DI::Layout) = 1;
    in(DI::Method) = method;
    in(DI::Droot) = b.tube.Droot;
    in(DI::Do) = b.tube.Do;
    in(DI::Ds) = b.pitch.Ds;
    in(DI::Pitch) = b.pitch.Pitch;
    in(DI::Dotl) = b.shell.Dotl;
    in(DI::Nt) = b.shell.Nt;
    in(DI::Ntw) = b.shell.Ntw;
    in(DI::Nss) = b.shell.Nss;
    in(DI::Db) = b.baffles.Db;
    in(DI::Dhole) = b.baffles.Dhole;
    in(DI::Hw) = b.baffles.Hw;
    in(DI::Nb) = b.baffles.Nb;
    in(DI::L1) = b.baffles.L1;
    in(DI::L2) = b.baffles.L2;
    in(DI::L3) = b.baffles.L3;
    in(DI::L4) = b.baffles.L4;
    in(DI::L5) = b.baffles.L5;
    in(DI::Thickness) = b.baffles.Tb;
    in(DI::DiameterIn) = in(DI::DiameterOut) = 0.15;
    // A factor other than 1 matters here: a total that left it out would miss the sum checks by a
    // tenth.
    in(DI::CorrectionFactor) = 1.1;
    in(DI::NozzleParameter) = 0.1;
    in(DI::TurnLossCoefficient) = 3;
    in(DI::FluidCode) = kWater;
    in(DI::FrictionMultiplier) = 1;
    return in;
  }
  // Both bounds count, so the default gives 31 slots, more than either pressure-drop method
  // writes. The marker is exactly representable in binary, which lets the tests compare it with
  // plain equality.
  static com::Array<double> Output(int upper = 30) {
    com::Array<double> out(0, upper);
    for (int k = 0; k <= upper; ++k) out(k) = kMarker;
    return out;
  }
  com::Array<double> Alfae(com::Array<double>& in) {
    com::Array<double> out = Output();
    // Cleared so that whatever text stands here afterwards comes from this call. Several tests
    // look at how the message begins.
    sErrMsg.clear();
    com::Call(*engine, "CalculateALFAE", in, out, lngErr, sErrMsg);
    return out;
  }
  com::Array<double> Dp(com::Array<double>& in) {
    com::Array<double> out = Output();
    sErrMsg.clear();
    com::Call(*engine, "CalculateDPSHELL", in, out, lngErr, sErrMsg);
    return out;
  }
  // Takes the bounds from the array itself, so it serves the 31-slot outputs as well as the
  // deliberately short one.
  static void ExpectUntouched(const com::Array<double>& out, const char* what) {
    for (int k = out.LBound(); k <= out.UBound(); ++k) EXPECT_EQ(out(k), kMarker) << what << " slot " << k;
  }
};

TEST_F(ShellSide, CoefficientIsTheSharedRoutinesOne) {
  auto in = AlfaeInput();
  const auto out = Alfae(in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  // The same records through the shared routines.
  shellside::Bundle b;
  vb::Long e = 0;
  std::string m;
  // AlfaeInput copies the bundle's measures without this step. The direct call needs the derived
  // Bell-Delaware geometry in the records, so it has to come before Get_ALFAE.
  b.Derive(0, e, m);
  st::FluidProperties fluid;
  st::BellDelawareFactors f;
  const double alpha = st::Get_ALFAE(st::MorviGlobals(), 0, 0.03, kWater, fluid, 10, 5, 1, 1, 1, false, b.tube,
                                     b.pitch, b.shell, b.baffles, f, e, m);
  ASSERT_EQ(e, 0) << m;
  EXPECT_DOUBLE_EQ(out(AO::Alpha), alpha);
  EXPECT_DOUBLE_EQ(out(AO::Ji), f.Ji);
  EXPECT_DOUBLE_EQ(out(AO::JB), f.JB);
  EXPECT_DOUBLE_EQ(out(AO::JC), f.JC);
  EXPECT_DOUBLE_EQ(out(AO::JL), f.JL);
  EXPECT_DOUBLE_EQ(out(AO::JR), f.JR);
  EXPECT_DOUBLE_EQ(out(AO::JS), f.JS);
  // The comparisons above would still pass if the shared routine itself drifted, because both
  // sides would move together. This band, 4050 to 4350, ties the result to an absolute value.
  EXPECT_NEAR(out(AO::Alpha), 4200, 150);  // water at 10 degC: the worked example's 4207 W/(m2 K)
  EXPECT_EQ(out(7), kMarker);

  // More flow, a higher coefficient.
  in(AI::VolumeFlow) = 0.06;
  EXPECT_GT(Alfae(in)(AO::Alpha), out(AO::Alpha));

  // The properties of slots 1-4 count for a user-defined fluid only.
  in(AI::VolumeFlow) = 0.03;
  // The fluid code is still water here, so these four values must change nothing, and the next
  // check can ask for exact equality.
  in(AI::RhoSec) = 999.7, in(AI::CpSec) = 4192, in(AI::LambdaSec) = 0.58, in(AI::MuSec) = 1.306e-3;
  EXPECT_EQ(Alfae(in)(AO::Alpha), out(AO::Alpha));
  // Code 9999 selects the user-defined fluid, which brings the four values just set into use.
  in(AI::FluidCode) = 9999;
  const double user = Alfae(in)(AO::Alpha);
  EXPECT_NEAR(user, out(AO::Alpha), 0.03 * user);  // the same water, without the wall correction
  // Doubling the conductivity also halves the Prandtl number. With a coefficient proportional to
  // conductivity times Pr^(1/3) the gain is 2^(2/3), about 1.59, so the limit of 1.3 leaves room.
  in(AI::LambdaSec) = 2 * 0.58;
  EXPECT_GT(Alfae(in)(AO::Alpha), user * 1.3);  // a better conductor, a better coefficient
}

TEST_F(ShellSide, PressureDropIsTheSharedRoutinesOne) {
  for (double method : {0.0, 1.0}) {
    SCOPED_TRACE(method);
    auto in = DpInput(method);
    const auto out = Dp(in);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    shellside::Bundle b;
    vb::Long e = 0;
    std::string m;
    b.Derive(0, e, m);  // both geometry sets for Wills-Johnston, whose velocity check is Bell-Delaware's
    if (method == 1) b.Derive(1, e, m);
    st::FluidProperties fluid;
    st::NozzleFlowData nozzles;
    nozzles.Din = nozzles.Dout = 0.15;
    st::ShellDPResult r;
    // The record carries inputs as well as results. These four fields go in and must match the
    // 1.1, 0.1, 3 and 1 that DpInput puts in its slots; the pressure drops come back in the same
    // record.
    r.DPFactor = 1.1, r.NozzleBeta = 0.1, r.TurnaroundK = 3, r.FrictionMult = 1;
    st::Get_DPSHELL(st::MorviGlobals(), method, 0.03, kWater, fluid, 10, 5, 1, 1, 1, 0, b.tube, b.pitch, b.shell,
                    b.baffles, nozzles, r, e, m);
    ASSERT_EQ(e, 0) << m;
    EXPECT_DOUBLE_EQ(out(DO::DPTotal), r.DPTotal);
    EXPECT_DOUBLE_EQ(out(DO::DPNozzleIn), r.DPNozzleIn);
    EXPECT_DOUBLE_EQ(out(DO::VelNozzleIn), nozzles.VelIn);
    EXPECT_DOUBLE_EQ(out(DO::ReNozzleOut), nozzles.ReOut);
    EXPECT_EQ(out(DO::CorrectionFactor), 1.1);
    // The slots checked so far mean the same for both methods. From here on the layout depends on
    // the method, so BD names may be used only for method 0 and WJ names only for method 1.
    if (method == 0) {
      EXPECT_DOUBLE_EQ(out(BD::DPBundle), r.DPBundle);
      EXPECT_DOUBLE_EQ(out(BD::RB), r.RB);
      EXPECT_DOUBLE_EQ(out(BD::Velocity), r.Velocity);
      // The total is the sum of its parts times the factor.
      EXPECT_NEAR(out(DO::DPTotal),
                  (out(BD::DPTurnaround) + out(BD::DPBundle) + out(DO::DPNozzleIn) + out(DO::DPNozzleOut)) *
                      out(DO::CorrectionFactor),
                  1e-9 * out(DO::DPTotal));
      // The bundle drop already contains ReFactor, which is why the sum for the total above does
      // not apply it again.
      EXPECT_NEAR(out(BD::DPBundle), (out(BD::DPCross) + out(BD::DPWindow) + out(BD::DPEnds)) * out(BD::ReFactor),
                  1e-9 * out(BD::DPBundle));
      // Bell-Delaware's results end at ReFactor; the slots behind it, up to the array's last, stay
      // the caller's.
      for (int k = BD::ReFactor + 1; k <= 30; ++k) EXPECT_EQ(out(k), kMarker) << k;
    } else {
      EXPECT_DOUBLE_EQ(out(WJ::DPBundle), r.DPBundle);
      EXPECT_DOUBLE_EQ(out(WJ::MassCross), r.massFlows.MassCross);
      // Three parts instead of four: there is no turnaround term, and this method refuses two
      // shell passes with W5525.
      EXPECT_NEAR(out(DO::DPTotal), (out(WJ::DPBundle) + out(DO::DPNozzleIn) + out(DO::DPNozzleOut)) * 1.1,
                  1e-9 * out(DO::DPTotal));
      EXPECT_NEAR(out(WJ::DPSpace), out(WJ::DPSeries) + out(WJ::DPCrossBypass), 1e-9 * out(WJ::DPSpace));
      EXPECT_LT(out(WJ::MassCross), out(WJ::MassMain));
      // Wills-Johnston skips slots 15 to 17 but does write 23 to 25, as zeros. A caller's array
      // must therefore reach slot 25 although the last three carry no result.
      for (int k : {15, 16, 17}) EXPECT_EQ(out(k), kMarker) << k;
      for (int k : {23, 24, 25}) EXPECT_EQ(out(k), 0) << k;
    }
    EXPECT_GT(out(DO::DPTotal), 5e3);  // a few tens of kPa through a 9-baffle bundle
    EXPECT_LT(out(DO::DPTotal), 100e3);

    // Twice the flow: a turbulent pressure drop grows by a factor between 3 and 4.
    in(DI::VolumeFlow) = 0.06;
    const auto twice = Dp(in);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    // A drop growing with flow to the power n rises by 2^n when the flow doubles. Friction factors
    // fall slowly with Reynolds number, so n stays a little below 2: 1.8, for example, gives 3.48.
    EXPECT_GT(twice(DO::DPTotal), 3 * out(DO::DPTotal));
    EXPECT_LT(twice(DO::DPTotal), 4 * out(DO::DPTotal));
  }
}

TEST_F(ShellSide, RotatedTriangularLayoutIsRatedAsTriangular) {
  auto in = DpInput(0);
  const auto triangular = Dp(in);
  in(DI::Layout) = 4;
  const auto rotated = Dp(in);
  EXPECT_EQ(lngErr, 0);
  // A warning leaves lngErr at 0 and shows only in the text. Searching backwards from position 0
  // can match only at the start, so this asks whether the message begins with the code.
  EXPECT_EQ(sErrMsg.rfind("W0541_", 0), 0u) << sErrMsg;
  EXPECT_EQ(rotated(DO::DPTotal), triangular(DO::DPTotal));
  EXPECT_EQ(in(DI::Layout), 4);  // the caller's slot keeps its code
}

// Every blocking finding ends the call with one entry and leaves the caller's output as it was.
TEST_F(ShellSide, BlockingFindingsLeaveTheOutput) {
  struct Case {
    const char* name;
    bool alfae;
    // An index into the coefficient's input when alfae is true, otherwise into the pressure
    // drop's.
    int slot;
    double value;
    const char* code;
  };
  // Each row spoils one slot of an otherwise valid input, so a single finding is expected. In the
  // finned-tube row, Do alone is changed while Droot keeps the plain tube's value.
  const Case cases[] = {
      {"coefficient by Wills-Johnston", true, AI::Method, 1, "W5501"},
      {"coefficient by an unknown method", true, AI::Method, 2, "W5500"},
      {"coefficient for layout 5", true, AI::Layout, 5, "W5524"},
      {"pressure drop by an unknown method", false, DI::Method, 2, "W5500"},
      {"Wills-Johnston with two passes", false, DI::ShellPasses, 2, "W5525"},
      {"Wills-Johnston with finned tubes", false, DI::Do, 0.021, "W5542"},
      {"pressure drop for layout 5", false, DI::Layout, 5, "W5524"},
  };
  for (const Case& c : cases) {
    // The pressure-drop rows start from Wills-Johnston; the unknown-method row then overwrites
    // that with 2.
    auto in = c.alfae ? AlfaeInput() : DpInput(1);
    in(c.slot) = c.value;
    const auto out = c.alfae ? Alfae(in) : Dp(in);
    EXPECT_EQ(lngErr, 500000) << c.name;
    EXPECT_EQ(sErrMsg.rfind(std::string(c.code) + "_", 0), 0u) << c.name << ": " << sErrMsg;
    // An entry ends with a slash, so counting slashes counts entries.
    EXPECT_EQ(std::count(sErrMsg.begin(), sErrMsg.end(), '/'), 1) << c.name << ": " << sErrMsg;
    ExpectUntouched(out, c.name);
  }
}

TEST_F(ShellSide, ShortArraysAreSubscriptErrorsBeforeAnythingIsWritten) {
  com::Array<double> in(0, 29), out = Output();
  com::Call(*engine, "CalculateALFAE", in, out, lngErr, sErrMsg);
  // 9 is Visual Basic's run-time error number for a subscript out of range, unlike the 500000 of a
  // blocking finding. The text is followed by a line break and the method's name.
  EXPECT_EQ(lngErr, 9);
  EXPECT_EQ(sErrMsg, "Subscript out of range\r\nCalculateALFAE");
  ExpectUntouched(out, "short input");
  auto full = DpInput(1);
  com::Array<double> shortOut(0, 20);  // Wills-Johnston writes up to slot 25
  // The lower slots would fit in this array, so the markers show that its size is tested before
  // the first write and not when slot 21 is reached.
  for (int k = 0; k <= 20; ++k) shortOut(k) = kMarker;
  com::Call(*engine, "CalculateDPSHELL", full, shortOut, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 9);
  EXPECT_EQ(sErrMsg, "Subscript out of range\r\nCalculateDPSHELL");
  ExpectUntouched(shortOut, "short output");
}

// The pressure-drop record is also read as its 51 Doubles: the outputs' fields sit where the
// Double numbers of that reading put them.
TEST(ShellDPRecord, FieldsSitAtTheirDoubleNumbers) {
  // Stops the build when a field is added, removed or resized so that the record's length changes;
  // the checks below then catch fields that merely changed places.
  static_assert(sizeof(st::ShellDPResult) == 51 * sizeof(double));
// Counts from 0 in units of 8 bytes, so Double 45 starts at byte 360. It also works for nested
// members and array elements.
#define DOUBLE_AT(field) (offsetof(st::ShellDPResult, field) / sizeof(double))
  EXPECT_EQ(DOUBLE_AT(DPTotal), 45u);
  EXPECT_EQ(DOUBLE_AT(DPFactor), 50u);
  EXPECT_EQ(DOUBLE_AT(DPNozzleIn), 42u);
  EXPECT_EQ(DOUBLE_AT(DPNozzleOut), 43u);
  const size_t bd[] = {DOUBLE_AT(DPbi), DOUBLE_AT(DPc),  DOUBLE_AT(DPw),           DOUBLE_AT(DPe), DOUBLE_AT(DPBundle),
                       DOUBLE_AT(DPTurnaround), DOUBLE_AT(RB), DOUBLE_AT(RL), DOUBLE_AT(RS), DOUBLE_AT(FiCorrected),
                       DOUBLE_AT(Re), DOUBLE_AT(Velocity), DOUBLE_AT(ResFactor)};
  // Runs parallel to the list above, in the order of the output slots from 8 on: k = 4 is
  // DPBundle, slot 12, at Double 41.
  const size_t bdExpected[] = {29, 30, 31, 32, 41, 44, 39, 40, 38, 49, 33, 35, 34};
  for (size_t k = 0; k < std::size(bd); ++k) EXPECT_EQ(bd[k], bdExpected[k]) << "slot " << 8 + k;
  const size_t wj[] = {DOUBLE_AT(pressureDrops.DPinEnd),      DOUBLE_AT(pressureDrops.DPoutEnd),
                       DOUBLE_AT(pressureDrops.DPspace),      DOUBLE_AT(pressureDrops.DPwindowWJ),
                       DOUBLE_AT(pressureDrops.DPcrossBypass), DOUBLE_AT(pressureDrops.FlamFactor),
                       DOUBLE_AT(DPBundle),                   DOUBLE_AT(pressureDrops.ReWJ),
                       DOUBLE_AT(pressureDrops.VelWJ),        DOUBLE_AT(pressureDrops.RecFactor),
                       DOUBLE_AT(massFlows.MassMain),         DOUBLE_AT(massFlows.MassCross),
                       DOUBLE_AT(massFlows.Unused[0]),        DOUBLE_AT(massFlows.Unused[1]),
                       DOUBLE_AT(massFlows.Unused[2])};
  // Counted by entry because the slots have a gap: entries 0 to 6 belong to slots 8 to 14, entries
  // 7 to 14 to slots 18 to 25. DPBundle is again Double 41, shared by both methods.
  const size_t wjExpected[] = {23, 24, 22, 21, 20, 25, 41, 26, 28, 27, 13, 14, 16, 17, 18};
  for (size_t k = 0; k < std::size(wj); ++k) EXPECT_EQ(wj[k], wjExpected[k]) << "entry " << k;
#undef DOUBLE_AT
  EXPECT_EQ(offsetof(st::NozzleFlowData, VelIn) / sizeof(double), 4u);
  EXPECT_EQ(offsetof(st::NozzleFlowData, ReOut) / sizeof(double), 7u);
}

}  // namespace
