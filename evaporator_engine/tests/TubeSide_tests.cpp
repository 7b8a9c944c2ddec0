// The tube-side single quantities by name: coefficients of evaporation, condensation and vapour
// flow, the dry-out qualities with their groups, and the friction pressure drops of a tube, on the
// property component's R134a.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "EvapTestSupport.h"
#include "engine_common/MORVI_mALFAI.h"
#include "engine_common/ST_mPhysProp.h"
#include "morvi/EvapSlots.h"

namespace {

using namespace morvi_test;
using C = st::PhysPropCode;
namespace V = morvi::ALFAIvapInput;
namespace K = morvi::ALFAIconInput;
namespace S = morvi::ALFAIsuphInput;
namespace DI = morvi::DryoutInput;
namespace DO = morvi::DryoutOutput;
namespace PS = morvi::DPTubeSuphInput;
namespace PSO = morvi::DPTubeSuphOutput;
namespace P2 = morvi::DPTube2phInput;

constexpr double kPi = 3.14159265358979;
constexpr double kMarker = -123.5;

// The two tubes: a plain 11.1 mm bore, and a 12.7 mm microfin tube of 11.88 mm root diameter with
// 60 fins of 0.2 mm at an 18 degree helix.
struct Tube {
  bool microfin;
  double root, tip, sintm;
};
constexpr Tube kPlain{false, 0.0111, 0.0111, kPi * 0.0111};
constexpr Tube kMicrofin{true, 0.01188, 0.01188 - 2 * 0.0002, 1.7 * kPi * 0.01188};

double Ref(C code, double t, double p, double state) {
  return st::GetPhysProp(st::MorviGlobals(), code, vb::CSng(t), vb::CSng(p), state, kRefSide);
}

class TubeSide : public EngineTest {
 protected:
  void SetUp() override { UseComponent(kR134a); }

  static com::Array<double> Output(int upper = 10) {
    com::Array<double> out(0, upper);
    for (int k = 0; k <= upper; ++k) out(k) = kMarker;
    return out;
  }
  com::Array<double> Call(const char* method, com::Array<double>& in) {
    com::Array<double> out = Output();
    sErrMsg.clear();
    com::Call(*engine, method, in, out, lngErr, sErrMsg);
    return out;
  }
  static com::Array<double> Evaporation(const Tube& t, double G, double x, double xi = -1) {
    com::Array<double> in(0, V::kUpper);
    in(V::FluidCode) = kR134a;
    in(V::Tdew) = 2;
    in(V::DTsuph) = 5;
    in(V::Tcond) = 40;
    in(V::DTsubc) = 3;
    in(V::Xi) = xi;
    in(V::Quality) = x;
    in(V::FlagALFAIgas) = t.microfin ? 2 : 0;
    in(V::FlagALFAI) = t.microfin ? 1 : 0;
    in(V::IntSurfaceFlag) = t.microfin ? 1 : 0;
    in(V::DIbase) = t.root;
    in(V::DItip) = t.tip;
    in(V::AlfaI) = t.microfin ? 18 : 0;
    in(V::FinHI) = t.microfin ? 0.0002 : 0;
    in(V::NstartI) = t.microfin ? 60 : 0;
    in(V::ThetaI) = t.microfin ? 0.7 : 0;
    in(V::SintM) = t.sintm;
    in(V::Steps) = 10;
    in(V::MassVelocity) = G;
    in(V::HeatFlux) = 10e3;
    return in;
  }
  static com::Array<double> Dryout(const Tube& t, double G, double q) {
    com::Array<double> in(0, DI::kUpper);
    in(DI::Tdew) = 2;
    in(DI::MassVelocity) = G;
    in(DI::HeatFlux) = q;
    in(DI::IntSurfaceFlag) = t.microfin ? 1 : 0;
    in(DI::DIbase) = t.root;
    in(DI::DItip) = t.tip;
    return in;
  }
  static com::Array<double> Vapour(const Tube& t, double G, double selector) {
    com::Array<double> in(0, S::kUpper);
    in(S::Tdew) = 2;
    in(S::MassVelocity) = G;
    in(S::DIbase) = t.root;
    in(S::DItip) = t.tip;
    in(S::SintM) = t.sintm;
    in(S::Selector) = selector;
    return in;
  }
  static com::Array<double> Condensation(double G, double x) {
    com::Array<double> in(0, K::kUpper);
    in(K::FluidCode) = kR134a;
    in(K::Tdew) = 45;
    in(K::DTwall) = 5;
    in(K::Quality) = x;
    in(K::QualityIn) = 1;
    in(K::QualityOut) = 0;
    in(K::DIbase) = in(K::DItip) = 0.0111;
    in(K::SintM) = kPi * 0.0111;
    in(K::Steps) = 10;
    in(K::MassVelocity) = G;
    return in;
  }
  static com::Array<double> SuphDrop(double reuse, double choice, double type, double L) {
    com::Array<double> in(0, PS::kUpper);
    in(PS::ReusePhysProp) = reuse;
    in(PS::PropertyChoice) = choice;
    in(PS::TubeType) = type;
    in(PS::Length) = L;
    in(PS::DItip) = 0.01148;
    in(PS::DIbase) = 0.01188;
    in(PS::Tdew) = 2;
    in(PS::DTsuph) = 8;
    in(PS::Tcond) = 40;
    in(PS::DTsubc) = 3;
    in(PS::Xi) = -1;
    in(PS::DPsuph) = 20e3;
    in(PS::MassVelocity) = 200;
    in(PS::FluidCode) = kR134a;
    return in;
  }
  static com::Array<double> TwoPhaseDrop(double reuse, double roughness, double method, double G, double L) {
    com::Array<double> in(0, P2::kUpper);
    in(P2::ReusePhysProp) = reuse;
    in(P2::RoughnessSwitch) = roughness;
    in(P2::Method) = method;
    in(P2::Length) = L;
    in(P2::MassVelocity) = G;
    in(P2::Tdew) = 2;
    in(P2::DTsuph) = 8;
    in(P2::Tcond) = 40;
    in(P2::DTsubc) = 3;
    in(P2::Xi) = -1;
    in(P2::QualityOut) = 1;
    in(P2::Steps) = 10;
    in(P2::DItip) = 0.01148;
    in(P2::FinHI) = 0.0002;
    in(P2::AlfaI) = 18;
    in(P2::FrictionMultiplier) = 1;
    return in;
  }
};

TEST_F(TubeSide, EvaporationCoefficientInPlainAndMicrofinTubes) {
  for (const Tube& t : {kPlain, kMicrofin}) {
    SCOPED_TRACE(t.microfin ? "microfin" : "plain");
    // The local value at a quality does not depend on the set's inlet quality.
    auto a = Evaporation(t, 200, 0.3, 0.2), b = Evaporation(t, 200, 0.3, 0.35);
    const double local = Call("CalculateALFAIvap", a)(0);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_EQ(Call("CalculateALFAIvap", b)(0), local);
    EXPECT_GT(local, 1000);  // flow boiling of R134a: a few kW/(m2 K)
    EXPECT_LT(local, 20000);
    // More mass velocity, more convective boiling.
    double previous = 0;
    for (double G : {100.0, 200.0, 300.0}) {
      auto in = Evaporation(t, G, 0.3);
      const double alpha = Call("CalculateALFAIvap", in)(0);
      EXPECT_GT(alpha, previous) << G;
      previous = alpha;
    }
    // The zone mean through dry-out lies between the vapour alone and the value where dry-out begins.
    auto zone = Evaporation(t, 200, -1);
    const double mean = Call("CalculateALFAIvap", zone)(0);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    auto vin = Vapour(t, 200, t.microfin ? 2 : 0);
    const double vapour = Call("CalculateALFAIsuph", vin)(0);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    auto dry = Dryout(t, 200, 10e3);
    const double xdi = Call("CalculateDryoutQuality", dry)(DO::QualityInception);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    auto atInception = Evaporation(t, 200, xdi);
    const double peak = Call("CalculateALFAIvap", atInception)(0);
    EXPECT_GT(mean, vapour);
    EXPECT_LT(mean, peak);
  }
  // A zone mean in no steps is an error, reported under the routine that found it.
  auto noSteps = Evaporation(kPlain, 200, -1);
  noSteps(V::Steps) = 0;
  const auto failed = Call("CalculateALFAIvap", noSteps);
  EXPECT_GT(lngErr, 0);
  EXPECT_NE(lngErr, 500000);
  EXPECT_NE(sErrMsg.find("\r\n"), std::string::npos) << sErrMsg;
  EXPECT_EQ(failed(0), kMarker);
  // An evaporation correlation it does not know blocks and leaves the output.
  auto in = Evaporation(kPlain, 200, 0.3);
  in(V::FlagALFAI) = 2;
  const auto out = Call("CalculateALFAIvap", in);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg.rfind("W5505_", 0), 0u) << sErrMsg;
  for (int k = 0; k <= out.UBound(); ++k) EXPECT_EQ(out(k), kMarker) << k;
}

TEST_F(TubeSide, DryoutQualitiesAndTheirGroups) {
  auto in = Dryout(kPlain, 200, 10e3);
  const auto out = Call("CalculateDryoutQuality", in);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(out(DO::QualityInception), 0);
  EXPECT_LT(out(DO::QualityInception), out(DO::QualityCompletion));
  EXPECT_LE(out(DO::QualityCompletion), 1.02);  // the smooth-tube fit may reach just above 1
  // The groups from their definitions, with the saturated states at the dew pressure of 2 degC.
  const double p = vb::CSng(Ref(C::SatPressure, 2, vb::NotAvailableDbl, 1));
  const double rhoV = Ref(C::DensityVap, vb::NotAvailableDbl, p, 1);
  const double rhoL = Ref(C::DensityLiq, vb::NotAvailableDbl, p, 0);
  const double muV = Ref(C::ViscosityVap, vb::NotAvailableDbl, p, 1) / 1000;
  const double sigma = Ref(C::SurfaceTension, vb::NotAvailableDbl, p, 0);
  const double hlv = Ref(C::EnthalpyVap, vb::NotAvailableDbl, p, 1) - Ref(C::EnthalpyLiq, 2, p, 0);
  const double d = 0.0111, G = 200, q = 10e3;
  EXPECT_NEAR(out(DO::ReVapour), d * G / muV, 1e-9 * out(DO::ReVapour));
  EXPECT_NEAR(out(DO::Boiling), q / (hlv * G), 1e-9 * out(DO::Boiling));
  EXPECT_NEAR(out(DO::WeberVapour), G * G * d / (rhoV * sigma), 1e-9 * out(DO::WeberVapour));
  EXPECT_NEAR(out(DO::Froude), G * G / (9.81 * d * rhoV * (rhoL - rhoV)), 1e-9 * out(DO::Froude));
  // A higher heat flux dries the wall earlier.
  auto hot = Dryout(kPlain, 200, 30e3);
  EXPECT_LT(Call("CalculateDryoutQuality", hot)(DO::QualityInception), out(DO::QualityInception));
  // A rippled tube is taken at two thirds of the way from the tip to the root diameter.
  auto rippled = Dryout({true, 0.0093, 0.009, 0}, 200, 10e3);
  EXPECT_NEAR(Call("CalculateDryoutQuality", rippled)(DO::ReVapour), 0.0092 * G / muV, 1e-6 * 0.0092 * G / muV);
}

TEST_F(TubeSide, CondensationAndVapourCoefficients) {
  double previous = 0;
  for (double G : {100.0, 200.0, 400.0}) {
    auto in = Condensation(G, 0.5);
    const double alpha = Call("CalculateALFAIcon", in)(0);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    EXPECT_GT(alpha, previous) << G;
    previous = alpha;
    in(K::Unused22) = 1e6;  // read without effect
    EXPECT_EQ(Call("CalculateALFAIcon", in)(0), alpha);
  }
  // The vapour coefficient is the shared routine's for saturated vapour at the dew pressure.
  auto in = Vapour(kPlain, 200, 1);
  const double alpha = Call("CalculateALFAIsuph", in)(0);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const double p = vb::CSng(Ref(C::SatPressure, 2, vb::NotAvailableDbl, 1));
  st::TubeGeometry tube;
  tube.DIbase = tube.DItip = 0.0111;
  vb::Long e = 0;
  std::string m;
  const double expected = st::Calculate_ALFAIsuph(
      1, 200, Ref(C::DensityVap, vb::NotAvailableDbl, p, 1), Ref(C::CpVap, vb::NotAvailableDbl, p, 1),
      Ref(C::ConductivityVap, vb::NotAvailableDbl, p, 1), Ref(C::ViscosityVap, vb::NotAvailableDbl, p, 1) / 1000,
      0.0111, tube, kPi * 0.0111, 200 * 0.0111, e, m);
  EXPECT_DOUBLE_EQ(alpha, expected);
  in(S::Selector) = 3;
  const auto blocked = Call("CalculateALFAIsuph", in);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg.rfind("W5506_", 0), 0u) << sErrMsg;
  EXPECT_EQ(blocked(0), kMarker);
}

TEST_F(TubeSide, WithoutARefrigerantThePropertyComponentSaysSo) {
  vb::Long errSuph = -1, errDry = -1;
  std::string msgSuph, msgDry;
  std::thread([&] {
    UseComponent(0);  // a thread of its own: the data folder, but no refrigerant chosen
    com::Array<double> in = Vapour(kPlain, 200, 0), out = Output();
    com::Call(*engine, "CalculateALFAIsuph", in, out, errSuph, msgSuph);
    com::Array<double> din = Dryout(kPlain, 200, 10e3);
    com::Call(*engine, "CalculateDryoutQuality", din, out, errDry, msgDry);
    TearDown();
  }).join();
  EXPECT_EQ(errSuph, 1030);
  EXPECT_EQ(msgSuph, "[VORTAX.DLL] Fluid not set!\r\nCalculateALFAIsuph");
  EXPECT_EQ(errDry, 1030);
  EXPECT_EQ(msgDry, "[VORTAX.DLL] Fluid not set!\r\nCalculateDryoutQuality");
}

TEST_F(TubeSide, FrictionPressureDropOfTheVapour) {
  for (double type : {0.0, 1.0}) {
    SCOPED_TRACE(type);
    auto in = SuphDrop(0, 0, type, 2.5);
    const auto out = Call("CalculateDPTUBEsuph", in);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    // By hand: G^2 (L / d) 4 f / (2 rho), rho the mean of saturated and outlet vapour.
    const double d = type == 0 ? 0.01148 : 0.01148 + (0.01188 - 0.01148) * 2 / 3;
    const double pdew = vb::CSng(Ref(C::SatPressure, 2, vb::NotAvailableDbl, 1));
    const double rho = (Ref(C::DensityVap, vb::NotAvailableDbl, pdew, 1) + Ref(C::DensityVap, 10, pdew - 20e3, 1)) / 2;
    const double mu = (Ref(C::ViscosityVap, vb::NotAvailableDbl, pdew, 1) + Ref(C::ViscosityVap, 10, pdew - 20e3, 1)) /
                      2 / 1000;
    const double G = 200, f = out(PSO::Friction);
    EXPECT_NEAR(out(PSO::Re), d * G / mu, 1e-6 * out(PSO::Re));
    EXPECT_NEAR(out(PSO::DP), G * G * (2.5 / d) * 4 * f / (2 * rho), 1e-6 * out(PSO::DP));
    if (type == 0) {
      // Smooth tube: Blasius up to Re 20000, Hermann above (Darcy factors over 4).
      const double re = out(PSO::Re);
      const double darcy = re <= 20000 ? 0.3164 * std::pow(re, -0.25) : 0.3964 * std::pow(re, -0.3) + 0.0054;
      EXPECT_NEAR(f, darcy / 4, 1e-12);
    }
    // The saturated vapour alone is denser than the mean with the superheated outlet: less drop.
    auto saturated = SuphDrop(1, 1, type, 2.5);
    EXPECT_LT(Call("CalculateDPTUBEsuph", saturated)(PSO::DP), out(PSO::DP));
  }
  // A length that rounds to 0 mm: zeros, no error. An unknown tube type blocks.
  auto shortTube = SuphDrop(0, 0, 0, 0.0004);
  const auto zero = Call("CalculateDPTUBEsuph", shortTube);
  EXPECT_EQ(lngErr, 0);
  for (int k = 0; k <= 2; ++k) EXPECT_EQ(zero(k), 0) << k;
  auto unknown = SuphDrop(0, 0, 2, 2.5);
  const auto blocked = Call("CalculateDPTUBEsuph", unknown);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg.rfind("W5507_", 0), 0u) << sErrMsg;
  EXPECT_EQ(blocked(0), kMarker);
}

TEST_F(TubeSide, TwoPhaseFrictionPressureDrop) {
  auto first = SuphDrop(0, 0, 0, 2.5);  // computes the set and leaves R134a in it
  Call("CalculateDPTUBEsuph", first);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  const auto dp = [&](double G, double L, double roughness = 1, double method = 1) {
    auto in = TwoPhaseDrop(1, roughness, method, G, L);
    return Call("CalculateDPTUBE2ph", in)(0);
  };
  const double base = dp(200, 2.5);
  ASSERT_EQ(lngErr, 0) << sErrMsg;
  EXPECT_GT(base, 0);
  EXPECT_GT(dp(300, 2.5), base);
  EXPECT_GT(dp(200, 5), base);
  // The roughness constant of a rippled tube: 0.999 is not yet the switch.
  EXPECT_NE(dp(200, 2.5, 0.999), base);
  EXPECT_EQ(dp(200, 2.5, 0.999, 0), dp(200, 2.5, 1, 0));  // a smooth tube has no roughness term
  auto unknown = TwoPhaseDrop(1, 1, 2, 200, 2.5);
  const auto blocked = Call("CalculateDPTUBE2ph", unknown);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg.rfind("W5508_", 0), 0u) << sErrMsg;
  EXPECT_EQ(blocked(0), kMarker);
}

// Slot 0 asks to reuse the kept set: it is reused for the state it holds, and computed for any
// other (a fresh thread, another refrigerant).
TEST_F(TubeSide, ReuseOfTheKeptSet) {
  auto computing = SuphDrop(0, 0, 0, 2.5);
  const double reference = Call("CalculateDPTUBEsuph", computing)(0);
  auto reusing = SuphDrop(1, 0, 0, 2.5);
  EXPECT_EQ(Call("CalculateDPTUBEsuph", reusing)(0), reference);
  // Reused indeed: with another fluid on the component the kept R134a set still answers.
  UseComponent(kR407C);
  EXPECT_EQ(Call("CalculateDPTUBEsuph", reusing)(0), reference);

  double onFreshThread = 0;
  std::thread([&] {
    UseComponent(kR134a);
    auto in = SuphDrop(1, 0, 0, 2.5);
    onFreshThread = Call("CalculateDPTUBEsuph", in)(0);
    TearDown();
  }).join();
  EXPECT_EQ(onFreshThread, reference);

  // Another refrigerant computed in between: asking for R134a again computes R134a.
  UseComponent(kR407C);
  auto other = SuphDrop(0, 0, 0, 2.5);
  other(PS::FluidCode) = kR407C;
  const double r407c = Call("CalculateDPTUBEsuph", other)(0);
  UseComponent(kR134a);
  EXPECT_NE(r407c, reference);
  EXPECT_EQ(Call("CalculateDPTUBEsuph", reusing)(0), reference);
}

}  // namespace
