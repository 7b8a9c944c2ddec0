// The secondary-fluid calculator on the real condenser engine: water and glycol properties at a mean
// temperature, the temperature boxes replacing each other, the concentration and its range, the
// freezing-point warning, the fluid lists of the four applications and the CSV file.
#include "CalculatorTestSupport.h"
#include "FBrinePP.h"
#include "pelna/CondSlots.h"

namespace {

using calctest::CalculatorTest;
using trelm::FBrinePP;
using trelm::FluidListEntry;
using trelm::ProgramGlobals;
namespace fs = std::filesystem;
namespace Res = pelna::BrinePropRes;

class FBrinePPTest : public CalculatorTest {};

TEST_F(FBrinePPTest, WaterAt15FromTinAndToutAndItsKinematicViscosity) {
  FBrinePP& f = Open<FBrinePP>();
  EXPECT_TRUE(messages->Messages.empty());
  EXPECT_EQ(f.cboApp.Text(), "Evaporator/HP");
  EXPECT_EQ(f.cboBrine.Text(), "Water");
  EXPECT_EQ(f.Caption(), "Water : physical properties");
  EXPECT_FALSE(f.txtConc.Enabled()) << "water needs no concentration";
  Type(f.txtIN(0), "10");
  Type(f.txtIN(1), "20");
  f.cmdCalculate.DoClick();
  for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
  ASSERT_TRUE(f.boResultsValid);
  EXPECT_NEAR(f.sngTmean, 15.0, 1e-4);
  EXPECT_EQ(f.txtRes(5).Text(), "15.0");
  EXPECT_NEAR(Shown(f.txtRes(0)), 999.1, 0.3) << "kg/m3";
  EXPECT_NEAR(Shown(f.txtRes(1)), 4.187, 0.005) << "kJ/kgK";
  EXPECT_NEAR(Shown(f.txtRes(2)), 0.59, 0.01) << "W/mK";
  EXPECT_NEAR(f.sngRes(Res::Viscosity), 1.138e-3, 0.02e-3) << "Pa s";
  EXPECT_NEAR(f.sngRes(Res::Freezing), 0.0, 0.1);
  // Kinematic viscosity in cSt = mm2/s: dynamic viscosity / density.
  EXPECT_NEAR(Shown(f.txtKin), f.sngRes(Res::Viscosity) / f.sngRes(Res::Density) * 1e6, 0.005)
      << "shown with two decimals";
  EXPECT_NEAR(Shown(f.txtKin), 1.139, 0.02);

  // The same mean temperature entered as such gives the same properties.
  const com::Array<vb::Single> fromInOut = f.sngRes;
  Type(f.txtIN(2), "15");
  EXPECT_EQ(f.txtIN(0).Text(), "");
  EXPECT_EQ(f.txtIN(1).Text(), "") << "a mean temperature replaces Tin and Tout";
  EXPECT_FALSE(f.boResultsValid);
  f.cmdCalculate.DoClick();
  for (int s = 0; s <= 4; ++s) EXPECT_FLOAT_EQ(f.sngRes(s), fromInOut(s));
  // And Tin with Tout replace the mean temperature.
  Type(f.txtIN(0), "12");
  EXPECT_EQ(f.txtIN(2).Text(), "15.0") << "one of the two is not enough";
  Type(f.txtIN(1), "14");
  EXPECT_EQ(f.txtIN(2).Text(), "");
  f.cmdCalculate.DoClick();
  EXPECT_NEAR(f.sngTmean, 13.0, 1e-4);
  EXPECT_GT(f.sngRes(Res::Viscosity), fromInOut(Res::Viscosity)) << "colder water is more viscous";

  // The kinematic viscosity stays in cSt in every unit system.
  const std::string kin = f.txtKin.Text();
  vb::Integer from = 0, to = UnitSystem("US");
  com::Call(f, "UpdateUnits", from, to);
  EXPECT_EQ(f.txtKin.Text(), kin);
  EXPECT_EQ(f.labKinUnit.Caption(), "cSt");
  EXPECT_NEAR(Celsius(Shown(f.txtRes(5)), to), 13.0, 0.06);
}

TEST_F(FBrinePPTest, TheChecksOfConcentrationAndTemperatures) {
  FBrinePP& f = Open<FBrinePP>();
  Select(f.cboBrine, "Ethylene glycol");
  EXPECT_TRUE(f.txtConc.Enabled());
  struct Case {
    const char* name;
    const char *conc, *tin, *tout, *tmean;
    const char* message;  // "" = accepted
    forms::TextBox* focus;
  };
  const Case cases[] = {
      {"no concentration", "", "10", "20", "", "You must enter the brine concentration!", &f.txtConc},
      {"no temperature", "30", "", "", "", "You must enter Tin and Tout, or Tmean!", &f.txtIN(2)},
      {"Tin only", "30", "10", "", "", "You must enter Tin and Tout!", &f.txtIN(1)},
      {"Tout only", "30", "", "20", "", "You must enter Tin and Tout!", &f.txtIN(0)},
      {"the mean wins", "30", "10", "20", "5", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.cmdCalculate.SetFocus();  // before the texts: leaving a box would apply its replacements
    forms::DoEvents();
    f.txtConc.SetText(c.conc);
    f.txtIN(0).SetText(c.tin);
    f.txtIN(1).SetText(c.tout);
    f.txtIN(2).SetText(c.tmean);
    messages->Messages.clear();
    EXPECT_EQ(f.CheckInput(), c.focus == nullptr);
    if (c.focus == nullptr) {
      EXPECT_EQ(f.txtIN(0).Text() + f.txtIN(1).Text(), "");
      continue;
    }
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt, c.message);
    EXPECT_TRUE(c.focus->HasFocus());
  }

  // The concentration range of the fluid, bounds included.
  const FluidListEntry& glycol = *f.SelectedFluid();
  const std::string low = vb::CStr(glycol.ConcMin), high = vb::CStr(glycol.ConcMax);
  for (const std::string& text : {low, high, std::string("-1"), vb::CStr(glycol.ConcMax + 1)}) {
    SCOPED_TRACE(text);
    messages->Messages.clear();
    f.txtConc.SetText(text);
    bool cancel = false;
    f.txtConc_Validate(cancel);
    const bool inside = text == low || text == high;
    EXPECT_EQ(cancel, !inside);
    EXPECT_EQ(messages->Messages.size(), inside ? 0u : 1u);
  }
  // At its bounds the glycol is computed.
  for (const std::string& conc : {low, high}) {
    f.txtConc.SetText(conc);
    Type(f.txtIN(2), "20");
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    for (const auto& m : messages->Messages) ADD_FAILURE() << conc << ": " << m.Prompt;
    EXPECT_TRUE(f.boResultsValid) << conc;
  }
}

TEST_F(FBrinePPTest, StrongerGlycolFreezesLowerAndBelowTheFreezingPointTheResultsAreWithheld) {
  FBrinePP& f = Open<FBrinePP>();
  Select(f.cboBrine, "Ethylene glycol");
  double previous = 1;
  for (const char* conc : {"10", "20", "30", "40"}) {
    SCOPED_TRACE(conc);
    f.txtConc.SetText(conc);
    Type(f.txtIN(2), "5");
    f.cmdCalculate.DoClick();
    ASSERT_TRUE(f.boResultsValid);
    EXPECT_LT(f.sngRes(Res::Freezing), previous);
    previous = f.sngRes(Res::Freezing);
  }
  EXPECT_TRUE(messages->Messages.empty());

  // A mean temperature below the freezing point that the engine still answers for: the warning
  // names the freezing point in display units, the boxes stay empty until the next display.
  f.txtConc.SetText("30");
  Type(f.txtIN(2), "-10");
  probe->after = [](std::string_view name, std::span<com::Variant> args) {
    if (com::LowerName(name) == "calculatebrineproperties") (*args[1].Get<com::Array<vb::Single>>())(Res::Freezing) = -8.0f;
  };
  f.cmdCalculate.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt, "The mean temperature is lower than the freezing point (-8.0 " +
                                              ProgramGlobals.UnitTable(0, 1).Label + "): results are not reliable!");
  EXPECT_TRUE(f.boResultsValid);
  EXPECT_EQ(f.txtRes(0).Text(), "");
  const fs::path target = root / "jobs" / "glycol.csv";
  AnswerSaveDialog(target);
  f.cmdSave.DoClick();
  std::vector<std::string> lines = FileLines(target);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Ethylene glycol 30 %");
  EXPECT_EQ(lines[1], "Mean temperature,," + ProgramGlobals.UnitTable(0, 1).Label);
  EXPECT_EQ(lines[2], "Density,,kg/m\xC2\xB3");
  // The next display shows what was kept.
  vb::Integer from = 0, to = 0;
  com::Call(f, "UpdateUnits", from, to);
  EXPECT_EQ(f.txtRes(4).Text(), "-8.0");
  EXPECT_FALSE(f.txtRes(0).Text().empty());
  f.cmdSave.DoClick();
  lines = FileLines(target);
  EXPECT_EQ(lines[1], "Mean temperature,-10.0," + ProgramGlobals.UnitTable(0, 1).Label);
  EXPECT_EQ(lines[6], "Freezing point,-8.0," + ProgramGlobals.UnitTable(0, 1).Label);

  // At the freezing point itself no warning; a fluid without one shows "undef".
  probe->after = [](std::string_view name, std::span<com::Variant> args) {
    if (com::LowerName(name) == "calculatebrineproperties") (*args[1].Get<com::Array<vb::Single>>())(Res::Freezing) = -1000.0f;
  };
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  EXPECT_TRUE(messages->Messages.empty());
  EXPECT_EQ(f.txtRes(4).Text(), "undef");
}

// A changed concentration leaves no results of the old one: a refused entry, the new one after it,
// and the file saved then names the new concentration with no values until Calculate gives its own.
TEST_F(FBrinePPTest, ResultsOfAnotherConcentrationAreNeitherShownNorSaved) {
  FBrinePP& f = Open<FBrinePP>();
  Select(f.cboBrine, "Ethylene glycol");
  Type(f.txtConc, "30");
  Type(f.txtIN(2), "12.5");
  f.cmdCalculate.DoClick();
  ASSERT_TRUE(f.boResultsValid);
  EXPECT_NEAR(Shown(f.txtRes(4)), -14.6, 0.3) << "freezing point of 30 % ethylene glycol";
  ASSERT_EQ(f.SelectedFluid()->ConcMax, 60.0f);
  messages->Messages.clear();
  Type(f.txtConc, "85");
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("Input value must be lower than or equal to 60", 0), 0u)
      << messages->Messages[0].Prompt;
  EXPECT_TRUE(f.txtConc.HasFocus());
  Type(f.txtConc, "40");
  EXPECT_FALSE(f.boResultsValid);
  EXPECT_EQ(f.txtRes(4).Text(), "");
  const fs::path target = root / "jobs" / "glycol.csv";
  AnswerSaveDialog(target);
  f.cmdSave.DoClick();
  std::vector<std::string> lines = FileLines(target);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Ethylene glycol 40 %");
  for (size_t k = 1; k < lines.size(); ++k) EXPECT_EQ(Fields(lines[k])[1], "") << lines[k];
  f.cmdCalculate.DoClick();
  ASSERT_TRUE(f.boResultsValid);
  EXPECT_NEAR(Shown(f.txtRes(4)), -23.8, 0.4) << "40 % freezes lower";
  f.cmdSave.DoClick();
  lines = FileLines(target);
  EXPECT_EQ(lines[0], "Ethylene glycol 40 %");
  EXPECT_EQ(lines[6], "Freezing point," + f.txtRes(4).Text() + "," + ProgramGlobals.UnitTable(0, 1).Label);
}

TEST_F(FBrinePPTest, TheApplicationsListsTheUserFluidIsSkippedAndTheOilHeatersWithoutFluids) {
  FBrinePP& f = Open<FBrinePP>();
  // The shipped lists end with the user-defined fluid: the choice goes round to the first fluid.
  for (const char* app : {"Evaporator/HP", "Condenser"}) {
    SCOPED_TRACE(app);
    Select(f.cboApp, app);
    EXPECT_EQ(f.cboBrine.Text(), "Water");
    f.cboBrine.SetListIndex(f.cboBrine.ListCount() - 1);
    EXPECT_EQ(f.cboBrine.ListIndex(), 0);
    EXPECT_NE(f.SelectedFluid()->FluidCode, trelm::kUserDefinedFluidCode);
  }
  // Sea water of the condenser list is computed as the engine's code 1.
  Select(f.cboBrine, "Sea water");
  Type(f.txtIN(2), "20");
  f.cmdCalculate.DoClick();
  ASSERT_TRUE(f.boResultsValid);
  EXPECT_GT(f.sngRes(Res::Density), 1020.0f) << "salt water is heavier than water";
  EXPECT_TRUE(messages->Messages.empty());

  // The two oil-heater applications have no fluids: an empty list, a message, and Calculate
  // refuses with the same message.
  for (const char* app : {"Oil Heater - Shell side", "Oil Heater - Tube side"}) {
    SCOPED_TRACE(app);
    messages->Messages.clear();
    Select(f.cboApp, app);
    EXPECT_EQ(f.cboBrine.ListCount(), 0);
    EXPECT_FALSE(f.txtConc.Enabled());
    const std::string message = std::string("No fluid is available for the application ") + app + "!";
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt, message);
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u);
    EXPECT_EQ(messages->Messages[0].Prompt, message);
    EXPECT_EQ(probe->Calls("SetFluid_CAS"), 1);
  }

  // With a tube-side list, the user fluid and water move to position 3, and the concentration
  // range is that of the oil heater's own list.
  ProgramGlobals.OilHeaterTubeBrines = {{"Water", 46, 0, 0, 0},
                                        {"Thermal Oil Mobil", 9999, 0, 0, 0},
                                        {"User-defined fluid", 9999, 0, 0, 0},
                                        {"Ethylene glycol", 14, 1, 20, 40}};
  Select(f.cboApp, "Oil Heater - Shell side");
  Select(f.cboApp, "Oil Heater - Tube side");
  EXPECT_EQ(f.cboBrine.Text(), "Ethylene glycol");
  f.cboBrine.SetListIndex(0);
  EXPECT_EQ(f.cboBrine.ListIndex(), 3);
  for (const auto& [text, accepted] : std::vector<std::pair<std::string, bool>>{{"20", true}, {"10", false}}) {
    f.txtConc.SetText(text);
    bool cancel = false;
    f.txtConc_Validate(cancel);
    EXPECT_EQ(cancel, !accepted) << text;
  }
}

}  // namespace
