// The calculator through its declared interface, as the engines call it, against the same calls by
// name; and water's saturation line inverted by the property model.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>
#include <thread>

#include "VortaxTestSupport.h"
#include "com/interface.h"
#include "vortax/IPhysPropCalculator.h"
#include "vortax/PropertyModel.h"

using namespace vortax_test;

namespace {

vortax::IPhysPropCalculator& Early(Component& c) {
  auto* typed = com::QueryInterface<vortax::IPhysPropCalculator>(c.obj.calculator);
  if (!typed) throw std::runtime_error("the calculator has no declared interface");
  return *typed;
}

struct Ask {
  vb::Long code;
  vb::Single t, p, state;
};

}  // namespace

TEST(VortaxEarlyBinding, TheDeclaredInterfaceAnswersAsByName) {
  struct FluidCase {
    vb::Long code;
    vb::Single conc;
    std::vector<Ask> asks;
  };
  const FluidCase fluids[] = {
      {81, 0, {{0, 40, NA, 1}, {1, NA, 1.0e6f, 0}, {2, 35, NA, 0}, {3, 60, 1.0e6f, 1}, {8, 20, NA, 0}, {12, NA, 1.0e6f, 0},
               {13, NA, 1.0e6f, 0.4f}, {18, 0, NA, NA}, {19, NA, 1.0e6f, NA}}},
      {1004, 0, {{0, 40, NA, 0}, {0, 40, NA, 1}, {1, NA, 1.5e6f, 1}, {1, NA, 1.5e6f, 0.3f}, {19, NA, 1.5e6f, NA}}},
      {46, 0, {{0, 95, NA, 1}, {1, 0, NA, 0}, {1, NA, 70000, 0}, {2, 30, NA, 0}, {2, NA, 70000, 0}, {13, NA, 70000, 1}}},
      {14, 30, {{2, 20, NA, 0}, {6, 20, NA, 0}, {8, -5, NA, 0}, {20, 0, NA, 0}, {1, 0, NA, 0}}},
  };
  Component c;
  vortax::IPhysPropCalculator& early = Early(c);
  for (const FluidCase& f : fluids) {
    c.Select(2, f.code, f.conc);
    for (const Ask& a : f.asks) {
      SCOPED_TRACE(std::to_string(f.code) + " code " + std::to_string(a.code));
      std::string text;
      EXPECT_EQ(early.GetPhysProp(a.code, a.t, a.p, a.state, 2, text), c.Get(a.code, a.t, a.p, a.state));
    }
  }
  // Several properties at one two-phase state.
  c.Select(2, 1004);
  com::Array<vb::Long> codes = com::Array<vb::Long>::Of(0, {2, 8, 4, 6, 11, 3, 9, 5, 7});
  com::Array<double> byName, typed;
  double t = 35, p = 1.4e6, x = 0.3;
  vb::Integer side = 2;
  com::Call(c.obj.calculator, "Get2phData", t, p, x, side, codes, byName);
  early.Get2phData(t, p, x, side, codes, typed);
  EXPECT_EQ(typed, byName);
}

TEST(VortaxEarlyBinding, RefusalsAreTheSameBothWays) {
  // A fresh thread has no fluid on its sides; water knows no property 15.
  std::thread([] {
    Component c;
    vortax::IPhysPropCalculator& early = Early(c);
    const auto same = [&](vb::Long code) {
      std::string typedText, byNameText;
      const int32_t typedError = ErrorOf([&] { early.GetPhysProp(code, 20, NA, 0, 2, typedText); });
      const int32_t byNameError = ErrorOf([&] {
        com::Call(c.obj.calculator, "GetPhysProp", code, vb::Single(20), NA, vb::Single(0), vb::Integer(2), byNameText);
      });
      EXPECT_NE(typedError, 0) << code;
      EXPECT_EQ(typedError, byNameError) << code;
      EXPECT_FALSE(typedText.empty()) << code;
      EXPECT_EQ(typedText, byNameText) << code;
    };
    same(2);
    c.Select(2, 46);
    same(15);
    // The settings object has no declared interface: it is reached by name only.
    EXPECT_EQ(com::QueryInterface<vortax::IPhysPropCalculator>(c.obj.setting), nullptr);
  }).join();
}

// The calculator keeps the values it evaluated: asked again, a state gives the value of the fluid
// and concentration now selected on that side, to the bit, whatever was asked before it (the same
// state of another refrigerant, of the same glycol at another concentration, of the other side's
// fluid); and a refusal is raised again each time it is asked, with its text.
TEST(VortaxEarlyBinding, AStateAskedAgainIsTheSelectedFluidsOwn) {
  struct Pick {
    vb::Integer side;
    vb::Long fluid;
    vb::Single conc;
    Ask ask;
  };
  const Pick picks[] = {
      {2, 81, 0, {0, -10, NA, 1}},   {2, 48, 0, {0, -10, NA, 1}},    {2, 1004, 0, {0, -10, NA, 1}},
      {2, 81, 0, {13, NA, 2.0e5f, 1}}, {2, 48, 0, {13, NA, 2.0e5f, 1}}, {1, 14, 30, {2, 5, NA, 0}},
      {1, 14, 40, {2, 5, NA, 0}},    {1, 14, 30, {8, 5, NA, 0}},     {1, 14, 40, {8, 5, NA, 0}},
      {1, 46, 0, {2, 5, NA, 0}},     {2, 46, 0, {2, 5, NA, 0}},      {1, 14, 30, {20, 0, NA, 0}},
  };
  // Each value from a thread that has asked nothing else.
  std::vector<double> alone;
  for (const Pick& k : picks)
    std::thread([&] {
      Component c;
      c.Select(k.side, k.fluid, k.conc);
      alone.push_back(c.Get(k.ask.code, k.ask.t, k.ask.p, k.ask.state, k.side));
    }).join();
  std::thread([&] {
    Component c;
    vortax::IPhysPropCalculator& early = Early(c);
    for (int round = 0; round < 3; ++round)
      for (size_t i = 0; i < std::size(picks); ++i) {
        const Pick& k = picks[i];
        c.Select(k.side, k.fluid, k.conc);
        std::string text;
        const double typed = early.GetPhysProp(k.ask.code, k.ask.t, k.ask.p, k.ask.state, k.side, text);
        const double byName = c.Get(k.ask.code, k.ask.t, k.ask.p, k.ask.state, k.side);
        EXPECT_EQ(std::bit_cast<uint64_t>(typed), std::bit_cast<uint64_t>(alone[i])) << i << " round " << round;
        EXPECT_EQ(std::bit_cast<uint64_t>(byName), std::bit_cast<uint64_t>(alone[i])) << i << " round " << round;
        EXPECT_TRUE(text.empty()) << i;
      }
    // Water knows no property 15: refused every time it is asked.
    c.Select(2, 46);
    for (int round = 0; round < 2; ++round) {
      std::string text;
      EXPECT_NE(ErrorOf([&] { early.GetPhysProp(15, 20, NA, 0, 2, text); }), 0) << round;
      EXPECT_FALSE(text.empty()) << round;
    }
  }).join();
}

// Newton's method on the saturation line finds the temperature whose pressure is the one given, to
// the last digits, from the triple point to the critical point.
TEST(VortaxWater, SaturationTemperatureInvertsThePressureLine) {
  for (double tC : {0.01, 0.5, 5.0, 20.0, 45.0, 99.974, 100.0, 150.0, 250.0, 350.0, 373.0, 373.946}) {
    SCOPED_TRACE(tC);
    const double p = vortax::WaterSaturationPressure(tC);
    EXPECT_NEAR(vortax::WaterSaturationTemperature(p), tC, 1e-9);
  }
  EXPECT_NEAR(vortax::WaterSaturationTemperature(101325), 99.974, 0.002);
  EXPECT_ANY_THROW(vortax::WaterSaturationTemperature(100));    // below the triple point
  EXPECT_ANY_THROW(vortax::WaterSaturationTemperature(2.3e7));  // above the critical point
}
