// The evaporating-refrigerant calculator on the real evaporator engine: both ways of giving the
// liquid before the valve lead to the same states, the expansion is isenthalpic, the inlet quality
// behaves physically, and the input checks, the mode switch and the CSV file behave as the user
// sees them.
#include "CalculatorTestSupport.h"
#include "FEvapRPP.h"
#include "morvi/EvapSlots.h"
#include "pelna/CondSlots.h"

namespace {

using calctest::CalculatorTest;
namespace fs = std::filesystem;
using trelm::FEvapRPP;
using trelm::ProgramGlobals;
namespace Res = morvi::EvapFluidPropRes;

class FEvapRPPTest : public CalculatorTest {
 protected:
  // The five boxes in display units (SI: degC, K, kPa), then Calculate.
  static void Rate(FEvapRPP& f, const std::string& box0, const std::string& box1, const std::string& dew,
                   const std::string& suph, const std::string& dp) {
    const std::string in[] = {box0, box1, dew, suph, dp};
    for (int i = 0; i < 5; ++i) Type(f.txtIN(i), in[i]);
    f.cmdCalculate.DoClick();
  }
  // Pressure (Pa) of R407C's saturated liquid at t (degC), from the condenser engine.
  static vb::Single BubblePressure(vb::Single t) {
    com::ObjectPtr e = Engine("Pelna.dll", "cSTCondOutside");
    vb::Long code = CodeOf(ProgramGlobals.CondRefrigerants, "R407C"), err = 0;
    vb::Single none = vb::NotAvailable, liquid = 0, p = 0;
    vb::Integer side = 1;
    std::string text;
    com::Call(e, "SetFluid_CAS", code, none, side, err, text);
    com::Call(e, "CalculateTPref", t, none, liquid, p, err, text);
    EXPECT_EQ(err, 0) << text;
    return p;
  }
  // Enthalpy (J/kg) of R407C's liquid at t (degC): the condenser engine's outlet liquid.
  static vb::Single LiquidEnthalpy(vb::Single t) {
    com::ObjectPtr e = Engine("Pelna.dll", "cSTCondOutside");
    vb::Long code = CodeOf(ProgramGlobals.CondRefrigerants, "R407C"), err = 0;
    vb::Single none = vb::NotAvailable, dew = 45, subc = 0, suph = 0, pmax = 3e6;
    vb::Integer side = 1;
    std::string text;
    com::Array<vb::Single> res;
    com::Call(e, "SetFluid_CAS", code, none, side, err, text);
    com::Call(e, "CalculateCondensingFluidProperties", dew, subc, suph, pmax, res, err, text);
    subc = res(pelna::CondFluidPropRes::LiqBubble) - t;
    com::Call(e, "CalculateCondensingFluidProperties", dew, subc, suph, pmax, res, err, text);
    EXPECT_EQ(err, 0) << text;
    EXPECT_NEAR(res(pelna::CondFluidPropRes::LiqOut), t, 1e-3);
    return res(pelna::CondFluidPropRes::LiqOutEnthalpy);
  }
};

TEST_F(FEvapRPPTest, BothModesGiveTheSameStatesAndTheExpansionKeepsTheLiquidsEnthalpy) {
  FEvapRPP& f = Open<FEvapRPP>();
  EXPECT_TRUE(messages->Messages.empty());
  EXPECT_EQ(f.cboRef.Text(), "R407C");
  EXPECT_EQ(f.Caption(), "R407C (evaporating): physical properties");
  EXPECT_EQ(f.cboIN.Text(), "Tc bubble");

  // Liquid at 35 degC from a bubble point of 40 degC, evaporating at 0 degC dew, 5 K superheat.
  Rate(f, "40", "5", "0", "5", "20");
  for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
  ASSERT_TRUE(f.boResultsValid);
  const com::Array<vb::Single> bubbleMode = f.sngRes;
  EXPECT_EQ(f.txtBub(0).Text(), "");
  EXPECT_EQ(f.txtBub(1).Text(), "") << "the liquid column has no temperature or enthalpy";
  EXPECT_FALSE(f.txtBub(2).Text().empty());
  EXPECT_EQ(f.txtDew(0).Text(), "0.0");
  EXPECT_EQ(f.txtVap(0).Text(), "5.0");

  // The isenthalpic expansion: the inlet enthalpy is that of the liquid at 35 degC.
  EXPECT_NEAR(bubbleMode(Res::Hin), LiquidEnthalpy(35), 5e-4 * std::abs(LiquidEnthalpy(35)) + 50);
  // Two-phase inlet, a pressure above the outlet's by the drop, a superheated outlet.
  const vb::Single xi = bubbleMode(Res::Res33);
  EXPECT_GT(xi, 0.0f);
  EXPECT_LT(xi, 1.0f);
  EXPECT_NEAR(bubbleMode(Res::InletP), bubbleMode(Res::Pdew) + 20000, 1.0);
  EXPECT_GT(bubbleMode(Res::VapOutH), bubbleMode(Res::Hvap));
  EXPECT_LT(bubbleMode(Res::VapOutRho), bubbleMode(Res::RhoVap));
  EXPECT_LT(bubbleMode(Res::Hin), bubbleMode(Res::Hvap));
  // The quality with four decimals.
  const std::string quality = f.txtRin(1).Text();
  ASSERT_EQ(quality.size(), 6u) << quality;
  EXPECT_EQ(quality.substr(0, 2), "0.");
  EXPECT_NEAR(Shown(f.txtRin(1)), xi, 5.1e-5);

  // "Pcond": the same liquid given by the bubble pressure at 40 degC and its temperature 35 degC.
  Select(f.cboIN, "Pcond");
  EXPECT_EQ(f.labIN(1).Caption(), "Tliq");
  EXPECT_EQ(f.LabUMin(0).Caption(), "kPa");
  EXPECT_EQ(f.LabUMin(1).Caption(), ProgramGlobals.UnitTable(0, 1).Label);
  const std::string pcond = vb::CStr(vb::CSng(BubblePressure(40) / 1000));
  Rate(f, pcond, "35", "0", "5", "20");
  for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
  ASSERT_TRUE(f.boResultsValid);
  EXPECT_NEAR(f.sngTCbub, 40, 0.01);
  EXPECT_NEAR(f.sngDTsubc, 5, 0.01);
  for (int s : {Res::Hin, Res::Res33, Res::InletP, Res::InletT, Res::Pdew, Res::Hvap, Res::VapOutH,
                Res::LiqInRho, Res::LiqInCp, Res::LiqInMu})
    EXPECT_NEAR(f.sngRes(s), bubbleMode(s), 1e-4 * std::abs(bubbleMode(s)) + 1e-6) << "slot " << s;

  // A warmer liquid flashes more vapour at the valve.
  Select(f.cboIN, "Tc bubble");
  double previous = 0;
  for (const char* subc : {"15", "10", "5", "0"}) {
    SCOPED_TRACE(subc);
    Rate(f, "40", subc, "0", "5", "20");
    ASSERT_TRUE(f.boResultsValid);
    EXPECT_GT(f.sngRes(Res::Res33), previous);
    previous = f.sngRes(Res::Res33);
  }
}

TEST_F(FEvapRPPTest, TheInputChecksOfBothModesWithTheirFocus) {
  FEvapRPP& f = Open<FEvapRPP>();
  const std::string degC = ProgramGlobals.UnitTable(0, 1).Label;
  const std::string tail = "; increase the cond. temperature or decrease the subcooling level!";
  struct Case {
    const char* name;
    int mode;
    const char* in[5];
    std::string message;  // "" = accepted
    int focus;
  };
  const Case cases[] = {
      {"first empty box", 0, {"40", "", "0", "", "20"}, trelm::MissingInputText(f.txtIN(1)), 1},
      {"negative subcooling", 0, {"40", "-0.1", "0", "5", "20"}, "The subcooling level must be higher than 0!", 1},
      {"liquid only 5 K above the dew", 0, {"10", "5", "0", "5", "20"},
       "The temperature of subcooled liquid must be higher than 5 " + degC + tail, 0},
      {"liquid 5.1 K above the dew", 0, {"10", "4.9", "0", "5", "20"}, "", -1},
      {"negative superheat", 0, {"40", "5", "0", "-0.1", "20"}, "The superheating level must be higher than 0!", 3},
      {"negative pressure drop", 0, {"40", "5", "0", "5", "-0.1"},
       "The refrigerant pressure drop must be higher than 0!", 4},
      {"zero subcooling, superheat and drop", 0, {"40", "0", "0", "0", "0"}, "", -1},
      {"negative condensing pressure", 1, {"-0.1", "35", "0", "5", "20"},
       "The condensing pressure must be higher than 0!", 0},
      {"Pcond: liquid too cold", 1, {"1800", "2", "-3", "5", "20"},
       "The temperature of subcooled liquid must be higher than 2 " + degC, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (f.cboIN.ListIndex() != c.mode) f.cboIN.SetListIndex(c.mode);
    for (int i = 0; i < 5; ++i) f.txtIN(i).SetText(c.in[i]);
    f.cmdCalculate.SetFocus();
    messages->Messages.clear();
    EXPECT_EQ(f.CheckInput(), c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(messages->Messages.empty());
      continue;
    }
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt, c.message);
    EXPECT_EQ(messages->Messages[0].Title, "Warning!");
    EXPECT_TRUE(f.txtIN(c.focus).HasFocus());
  }
  // The 5 K are a temperature difference: 9 degF in the US system.
  vb::Integer from = 0, to = UnitSystem("US");
  ProgramGlobals.ActiveUnitSystem = to;
  com::Call(f, "UpdateUnits", from, to);
  f.cboIN.SetListIndex(0);
  const char* us[] = {"50", "10", "32", "9", "3"};
  for (int i = 0; i < 5; ++i) f.txtIN(i).SetText(us[i]);
  messages->Messages.clear();
  EXPECT_FALSE(f.CheckInput());
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt,
            "The temperature of subcooled liquid must be higher than 41 " + ProgramGlobals.UnitTable(to, 1).Label + tail);
}

TEST_F(FEvapRPPTest, TheModeSwitchEmptiesTheLiquidBoxesAndTheResults) {
  FEvapRPP& f = Open<FEvapRPP>();
  Rate(f, "40", "5", "0", "5", "20");
  ASSERT_TRUE(f.boResultsValid);
  Select(f.cboIN, "Pcond");
  EXPECT_FALSE(f.boResultsValid);
  EXPECT_EQ(f.txtIN(0).Text(), "");
  EXPECT_EQ(f.txtIN(1).Text(), "");
  EXPECT_EQ(f.txtIN(2).Text(), "0.0") << "the other inputs stay";
  for (auto* arr : {&f.txtVap, &f.txtDew, &f.txtBub, &f.txtRin, &f.txtGen})
    for (forms::TextBox* b : arr->Elements()) EXPECT_EQ(b->Text(), "") << b->Name();
  EXPECT_EQ(f.LabUMin(0).Tag, "17");
  EXPECT_EQ(f.LabUMin(1).Tag, "1");
  Select(f.cboIN, "Tc bubble");
  EXPECT_EQ(f.labIN(1).Caption(), "DTsubc");
  EXPECT_EQ(f.LabUMin(1).Caption(), "K");
}

TEST_F(FEvapRPPTest, TheCsvHas21LinesInEitherMode) {
  FEvapRPP& f = Open<FEvapRPP>();
  const fs::path target = root / "jobs" / "evap.csv";
  AnswerSaveDialog(target);
  for (const char* mode : {"Tc bubble", "Pcond"}) {
    SCOPED_TRACE(mode);
    Select(f.cboIN, mode);
    const bool pcond = std::string(mode) == "Pcond";
    if (pcond) Rate(f, vb::CStr(vb::CSng(BubblePressure(40) / 1000)), "35", "0", "5", "20");
    else Rate(f, "40", "5", "0", "5", "20");
    for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
    ASSERT_TRUE(f.boResultsValid);
    f.cmdSave.DoClick();
    f.Activate();  // back from the file dialog
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt, "The properties file " + target.string() + " has been written.");
    messages->Messages.clear();
    const std::vector<std::string> lines = FileLines(target);
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "R407C");
    EXPECT_EQ(lines[1], "INPUT DATA");
    EXPECT_EQ(Fields(lines[2])[0], mode);
    EXPECT_EQ(Fields(lines[3])[0], pcond ? "Tliq" : "DTsubc");
    EXPECT_EQ(lines[5], "DTsuph,K,5.0");
    EXPECT_EQ(lines[6], "DPref,kPa,20.0");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "OUTPUT DATA");
    EXPECT_EQ(lines[9], ",,Liq IN,Sat Vap DEW,Suph Vap OUT");
    for (int k : {10, 11}) EXPECT_EQ(Fields(lines[k])[2], "") << lines[k];
    EXPECT_EQ(Fields(lines[12])[2], f.txtBub(2).Text());
    EXPECT_EQ(Fields(lines[15])[0], "Dyn. viscosity");
    EXPECT_EQ(lines[16], "");
    const char* inlet[] = {"hi", "xi", "Ti", "Pi"};
    for (int i = 0; i < 4; ++i) {
      const auto fields = Fields(lines[17 + i]);
      ASSERT_EQ(fields.size(), 3u);
      EXPECT_EQ(fields[0], inlet[i]);
      EXPECT_EQ(fields[2], f.txtRin(i).Text());
    }
  }
  EXPECT_TRUE(messages->Messages.empty());
}

// Above the critical point there is no saturation state, and R134a's data end short of it (saturated
// at 100 degC, superheated at a dew of 95 degC): the user reads which box lies beyond the data, with
// the limit, in place of a property error, before anything is computed.
TEST_F(FEvapRPPTest, AStateAboveTheCriticalPointIsNamedWithTheCriticalValue) {
  FEvapRPP& f = Open<FEvapRPP>();
  Select(f.cboRef, "R134a");
  const std::string C = ProgramGlobals.UnitTable(0, trelm::UnitQuantity::Temperature).Label;
  struct Case {
    const char* name;
    const char* mode;
    const char *box0, *box1, *dew;
    std::string message;
  };
  const Case cases[] = {
      {"bubble temperature", "Tc bubble", "150", "5", "0",
       "Input value must be lower than or equal to 100.00 " + C + " in the box \"Tc bubble\"" +
           " (the highest bubble temperature of R134a in the property data)!"},
      // The data end at a dew of 95 degC, but the liquid must stand more than 5 K above the dew
      // temperature and ends at 100 degC.
      {"dew temperature", "Tc bubble", "100", "5", "110",
       "Input value must be lower than or equal to 94.90 " + C + " in the box \"" + forms::NamingCaption(f.txtIN(2)) +
           "\" (5 K below the highest bubble temperature of R134a in the property data)!"},
      // Quoted with the digit the box shows (3972.37 kPa would be shown as 3972.4, beyond it).
      {"condensing pressure", "Pcond", "5000", "35", "0",
       "Input value must be lower than or equal to 3972.30 kPa in the box \"Pcond\" (the bubble pressure of R134a at "
       "the end of its property data)!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(f.cboIN, c.mode);
    messages->Messages.clear();
    const char* in[] = {c.box0, c.box1, c.dew, "5", "20"};
    for (int i = 0; i < 5; ++i) f.txtIN(i).SetText(in[i]);
    f.cmdCalculate.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_NE(messages->Messages[0].Prompt.find(c.message), std::string::npos) << messages->Messages[0].Prompt;
    EXPECT_EQ(messages->Messages[0].Prompt.find("1020"), std::string::npos);
    EXPECT_FALSE(f.boResultsValid);
    EXPECT_EQ(f.txtDew(0).Text(), "");
  }
  // At the critical temperature's foot the calculator still answers.
  Select(f.cboIN, "Tc bubble");
  messages->Messages.clear();
  Rate(f, "100", "5", "0", "5", "20");
  for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
  EXPECT_TRUE(f.boResultsValid);
}

TEST_F(FEvapRPPTest, AValueTheEngineDidNotComputeShowsUndef) {
  FEvapRPP& f = Open<FEvapRPP>();
  probe->after = [](std::string_view name, std::span<com::Variant> args) {
    if (com::LowerName(name) != "calculateevaporatingfluidproperties") return;
    auto& res = *args[9].Get<com::Array<vb::Single>>();
    res(Res::VapOutLambda) = vb::NotAvailable;
    res(Res::Res33) = vb::NotAvailable;
  };
  Rate(f, "40", "5", "0", "5", "20");
  ASSERT_TRUE(f.boResultsValid);
  EXPECT_EQ(f.txtVap(4).Text(), "undef");
  EXPECT_EQ(f.txtRin(1).Text(), "undef");
  EXPECT_NE(f.txtVap(3).Text(), "undef");
}

}  // namespace
