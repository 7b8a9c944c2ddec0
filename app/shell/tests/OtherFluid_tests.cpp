// The user-defined secondary fluid: limits given in calculation units and checked in the units
// shown, values kept in calculation units through a change of unit system, a name that the job
// files keep exactly or that its box refuses, OK, Cancel and the close box.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "FOtherFluid.h"
#include "mJobFile.h"
#include "shell/ProgramGlobals.h"
#include "vb/msgbox.h"

namespace {

using trelm::FOtherFluid;
using trelm::ProgramGlobals;
namespace Q = trelm::UnitQuantity;

constexpr vb::Integer kSI = 0, kUS = 1;

class OtherFluidTest : public dialogtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Calculation units, an SI system with engineering units and a US system, as the unit files
    // give them (factor: the size of the unit in calculation units).
    ProgramGlobals.UnitTable.ReDim({{-1, 1}, {0, 46}});
    for (vb::Integer q = 0; q <= 46; ++q)
      for (vb::Integer s = -1; s <= 1; ++s) ProgramGlobals.UnitTable(s, q) = {"u", 1, ""};
    auto set = [](vb::Integer s, vb::Integer q, const char* label, vb::Single factor, const char* format) {
      ProgramGlobals.UnitTable(s, q) = {label, factor, format};
    };
    set(-1, Q::Temperature, "°C", 1, "");
    set(-1, Q::Density, "kg/m³", 1, "");
    set(-1, Q::SpecificHeat, "J/kgK", 1, "");
    set(-1, Q::ThermalConductivity, "W/mK", 1, "");
    set(-1, Q::DynamicViscosity, "Pa·s", 1, "");
    set(kSI, Q::Temperature, "°C", 1, "0.0");
    set(kSI, Q::Density, "kg/m³", 1, "0.0");
    set(kSI, Q::SpecificHeat, "kJ/kgK", 1000, "0.000");
    set(kSI, Q::ThermalConductivity, "W/mK", 1, "0.0000");
    set(kSI, Q::DynamicViscosity, "mPa·s", 0.001f, "0.000");
    set(kUS, Q::Temperature, "°F", 1, "0.0");
    set(kUS, Q::Density, "lb/ft³", 16.01846f, "0.00");
    set(kUS, Q::SpecificHeat, "Btu/lb°F", 4186.8f, "0.000");
    set(kUS, Q::ThermalConductivity, "Btu/hft°F", 1.730735f, "0.0000");
    set(kUS, Q::DynamicViscosity, "lb/fth", 0.0004133789f, "0.000");
    ProgramGlobals.ActiveUnitSystem = kSI;
  }

  std::shared_ptr<FOtherFluid> Shown(vb::Integer unitSystem) {
    ProgramGlobals.ActiveUnitSystem = unitSystem;
    auto f = std::make_shared<FOtherFluid>();
    f->Show();
    f->Activate();
    forms::DoEvents();
    return f;
  }
  // Types text into a value box and leaves it for the name box; true when the box let it go.
  static bool Enter(FOtherFluid& f, vb::Integer box, const std::string& text) {
    f.TxtVal(box).SetFocus();
    forms::DoEvents();
    f.TxtVal(box).SetText(text);
    f.TxtName.SetFocus();
    forms::DoEvents();
    return !f.TxtVal(box).HasFocus();
  }
  static void FillAll(FOtherFluid& f) {
    EXPECT_TRUE(Enter(f, 0, "1100"));
    EXPECT_TRUE(Enter(f, 1, "3.6"));
    EXPECT_TRUE(Enter(f, 2, "0.5"));
    EXPECT_TRUE(Enter(f, 3, "4.2"));
  }
};

TEST_F(OtherFluidTest, LimitsAreCheckedInTheUnitsShown) {
  struct Case {
    vb::Integer system, box;
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {kSI, 0, "0", false},       {kSI, 0, "2500", true},     {kSI, 0, "2501", false},
      {kSI, 1, "5", true},        {kSI, 1, "5.1", false},     {kSI, 2, "0", false},
      {kSI, 2, "1", true},        {kSI, 3, "0.1", true},      {kSI, 3, "200", true},
      {kSI, 3, "0.05", false},    {kSI, 3, "201", false},     {kSI, 4, "-50", true},
      {kSI, 4, "50", true},       {kSI, 4, "50.5", false},    {kSI, 4, "abc", false},
      // 2500 kg/m³ is 156.07 lb/ft³; -50 and 50 °C are -58 and 122 °F.
      {kUS, 0, "156", true},      {kUS, 0, "156.2", false},   {kUS, 0, "0", false},
      {kUS, 4, "-58", true},      {kUS, 4, "122", true},      {kUS, 4, "-58.5", false},
      {kUS, 4, "122.5", false},   {kUS, 4, "50.5", true},
  };
  for (const Case& c : cases) {
    auto f = Shown(c.system);
    const size_t before = Presenter().Messages.size();
    EXPECT_EQ(Enter(*f, c.box, c.text), c.accepted) << "box " << c.box << " text " << c.text << " system " << c.system;
    if (!c.accepted) {
      EXPECT_EQ(f->TxtVal(c.box).SelLength(), static_cast<vb::Long>(f->TxtVal(c.box).Text().size()))
          << "the refused text is selected";
      EXPECT_EQ(Presenter().Messages.size(), before + 1) << c.text << ": a refusal says why";
    }
    f->Unload();
  }
  // The range message names the limit in the units shown, cut inwards to a value the box takes
  // (the limit is 156.06 there: 156.1 would be refused).
  auto f = Shown(kUS);
  Enter(*f, 0, "200");
  ASSERT_FALSE(Presenter().Messages.empty());
  EXPECT_EQ(Presenter().Messages.back().Prompt, "Input value must be lower than or equal to 156.06");
  EXPECT_TRUE(Enter(*f, 0, "156.06"));
}

// A letter in any value box of the dialog: the beep, the reason naming the box, the focus stays, and
// the dialog and the program go on.
TEST_F(OtherFluidTest, EveryValueBoxRefusesALetterWithABeep) {
  const char* const kCaptions[] = {"Density", "Specific Heat", "Thermal Conductivity", "Dynamic Viscosity",
                                   "Freezing Point"};
  // The design screen, so that the dialog keeps its layout (the captions beside their boxes).
  ProgramGlobals.ScreenWidthPx = 1024;
  ProgramGlobals.ScreenHeightPx = 768;
  auto f = Shown(kSI);
  int beeps = 0;
  forms::SetBeepHandler([&] { ++beeps; });
  for (vb::Integer box = 0; box <= 4; ++box) {
    for (const char* text : {"abc", "1x"}) {
      SCOPED_TRACE(std::to_string(box) + " " + text);
      const size_t before = Presenter().Messages.size();
      beeps = 0;
      EXPECT_FALSE(Enter(*f, box, text));
      EXPECT_EQ(beeps, 1);
      ASSERT_EQ(Presenter().Messages.size(), before + 1);
      EXPECT_EQ(Presenter().Messages.back().Prompt,
                kCaptions[box] + std::string(": \"") + text + "\" is not a number!\r\nEnter a number, or empty the box.");
      EXPECT_FALSE(forms::ProgramEnded());
    }
    f->TxtVal(box).SetText("");
  }
  forms::SetBeepHandler(nullptr);
  EXPECT_TRUE(f->IsLoaded());
  f->Unload();
}

TEST_F(OtherFluidTest, ValuesAreKeptInCalculationUnitsThroughAUnitChange) {
  auto f = Shown(kUS);
  EXPECT_EQ(f->Caption(), "Enter fluid data");
  EXPECT_EQ(f->LabUnit(0).Caption(), "lb/ft³");
  EXPECT_EQ(f->LabUnit(4).Caption(), "°F");
  ASSERT_TRUE(Enter(*f, 0, "62.4"));
  ASSERT_TRUE(Enter(*f, 4, "14"));
  EXPECT_NEAR(f->Density, 62.4 * 16.01846, 0.01);
  EXPECT_NEAR(f->FreezingPoint, -10.0, 1e-4);

  // The main window switches to SI while the dialog is open.
  ProgramGlobals.ActiveUnitSystem = kSI;
  vb::Integer from = kUS, to = kSI;
  com::Call(*f, "UpdateUnits", from, to);
  EXPECT_EQ(f->LabUnit(0).Caption(), "kg/m³");
  EXPECT_EQ(f->LabUnit(1).Caption(), "kJ/kgK");
  EXPECT_EQ(f->TxtVal(0).Text(), "999.6");
  EXPECT_EQ(f->TxtVal(4).Text(), "-10.0");
  EXPECT_EQ(f->TxtVal(1).Text(), "") << "empty boxes stay empty";
  EXPECT_NEAR(f->Density, 62.4 * 16.01846, 0.01) << "the stored value is not re-read from the rounded text";
  EXPECT_TRUE(Presenter().Messages.empty());
}

TEST_F(OtherFluidTest, OkNeedsTheFourPropertiesAndTheFreezingPointMayStayEmpty) {
  auto f = Shown(kSI);
  ASSERT_TRUE(Enter(*f, 1, "3.6"));
  ASSERT_TRUE(Enter(*f, 2, "0.5"));
  ASSERT_TRUE(Enter(*f, 3, "4.2"));
  f->CmdOK.DoClick();
  forms::DoEvents();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Some data is missing: fill in all the data!");
  EXPECT_EQ(Presenter().Messages[0].Title, "Warning!");
  EXPECT_TRUE(f->TxtVal(0).HasFocus());
  EXPECT_EQ(f->InUse, 0);
  EXPECT_TRUE(f->IsLoaded());

  ASSERT_TRUE(Enter(*f, 0, "1100"));
  f->TxtName.SetText("Glycol mix");
  f->CmdOK.DoClick();
  forms::DoEvents();
  EXPECT_FALSE(f->IsLoaded());
  EXPECT_EQ(f->InUse, 1);
  EXPECT_EQ(f->Name, "Glycol mix");
  EXPECT_FLOAT_EQ(f->Density, 1100);
  EXPECT_FLOAT_EQ(f->SpecificHeat, 3600);
  EXPECT_FLOAT_EQ(f->Conductivity, 0.5f);
  EXPECT_NEAR(f->Viscosity, 0.0042, 1e-7);
  EXPECT_EQ(f->FreezingPoint, trelm::kFreezingPointNotGiven);
}

// The name goes into the job files: a name they keep exactly is taken and comes back from a job
// file as typed; a name with a character they cannot keep is refused in its box with a message
// that names the box and the character, and nothing is taken.
TEST_F(OtherFluidTest, TheNameComesBackFromAJobFileAsTypedOrIsRefusedInItsBox) {
  ProgramGlobals.PgmName = "TRELM";
  ProgramGlobals.PgmVersion = "3.0.1";
  ProgramGlobals.PgmDate = "2026";
  struct Case {
    std::string name;
    std::optional<std::string> refused;  // the character named, "a line break" for one
  };
  std::string longName;
  while (longName.size() < 250) longName += "Glykol-Wasser 30 % (Kälte), ";
  const std::vector<Case> cases = {
      {"Glykol 30 % Kälte, «Nord» ÿ", std::nullopt},
      {"", std::nullopt},
      {longName, std::nullopt},
      {"Sole Łódź", "\"Ł\" (U+0141)"},
      {"Brine 12 €/kg", "\"€\" (U+20AC)"},
      {"冷却液", "\"冷\" (U+51B7)"},
      {"Brine 🙂", "\"🙂\" (U+1F642)"},
      {"two\r\nlines", "a line break"},
  };
  const std::string file = (root / "fluid.cal").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Presenter().Messages.clear();
    auto f = Shown(kSI);
    FillAll(*f);
    f->TxtName.SetText(c.name);
    f->CmdOK.DoClick();
    forms::DoEvents();
    if (!c.refused) {
      EXPECT_TRUE(Presenter().Messages.empty()) << Messages().front();
      EXPECT_FALSE(f->IsLoaded());
      EXPECT_EQ(f->InUse, 1);
      ASSERT_EQ(f->Name, c.name);
      trelm::OtherFluidData fluid;
      fluid.InUse = -1;
      fluid.Name = f->Name;
      fluid.Density = f->Density;
      fluid.SpecificHeat = f->SpecificHeat;
      fluid.Conductivity = f->Conductivity;
      fluid.Viscosity = f->Viscosity;
      fluid.FreezingPoint = f->FreezingPoint;
      trelm::WriteJobFile(file, "Cond", [&](trelm::JobFileWriter& out) { out.OtherFluid(fluid); });
      std::optional<trelm::OtherFluidData> read;
      trelm::ReadJobFile(file, "Cond", [&](trelm::JobFileReader& in) { read = in.OtherFluid(); });
      ASSERT_TRUE(read);
      EXPECT_EQ(read->Name, c.name);
      continue;
    }
    ASSERT_EQ(Presenter().Messages.size(), 1u);
    const std::string& prompt = Presenter().Messages[0].Prompt;
    EXPECT_EQ(Presenter().Messages[0].Title, "Warning!");
    EXPECT_EQ(prompt.rfind("The box \"Fluid Name\" holds " + std::string(*c.refused == "a line break" ? "" : "the character ") +
                               *c.refused, 0), 0u) << prompt;
    EXPECT_NE(prompt.find("a job file cannot keep"), std::string::npos) << prompt;
    EXPECT_NE(prompt.find("press OK again: the fluid has not been taken."), std::string::npos) << prompt;
    EXPECT_TRUE(f->IsLoaded()) << "the dialog stays open with the name as typed";
    EXPECT_EQ(f->TxtName.Text(), c.name);
    EXPECT_TRUE(f->TxtName.HasFocus());
    EXPECT_EQ(f->InUse, 0);
    EXPECT_EQ(f->Name, "") << "nothing is taken";
    if (*c.refused != "a line break") {
      EXPECT_EQ("\"" + f->TxtName.SelText() + "\"", c.refused->substr(0, c.refused->find(' '))) << "the character is selected";
    }
    f->UnloadSilently();
  }
}

TEST_F(OtherFluidTest, TheRatingFormsRecordGoesInAndComesBack) {
  trelm::OtherFluidData fluid;
  fluid.InUse = 1;
  fluid.Name = "Brine A";
  fluid.Density = 1200;
  fluid.SpecificHeat = 3000;
  fluid.Conductivity = 0.45f;
  fluid.Viscosity = 0.006f;
  fluid.FreezingPoint = trelm::kFreezingPointNotGiven;
  ProgramGlobals.ActiveUnitSystem = kUS;
  forms::SetModalHook([&](forms::Form& form) {
    auto& f = static_cast<FOtherFluid&>(form);
    EXPECT_EQ(f.TxtName.Text(), "Brine A");
    EXPECT_EQ(f.TxtVal(0).Text(), "74.91") << "shown in the active system";
    EXPECT_EQ(f.TxtVal(3).Text(), "14.515");
    EXPECT_EQ(f.TxtVal(4).Text(), "") << "no freezing point given";
    f.Activate();
    forms::DoEvents();
    ASSERT_TRUE(Enter(f, 4, "5"));
    f.CmdOK.DoClick();
  });
  trelm::EditOtherFluid(fluid);
  EXPECT_EQ(fluid.InUse, 1);
  EXPECT_FLOAT_EQ(fluid.Density, 1200) << "untouched values stay exact";
  EXPECT_NEAR(fluid.FreezingPoint, -15.0, 1e-4);

  // Cancel after an edit: the edited value stays stored, InUse as it was.
  forms::SetModalHook([&](forms::Form& form) {
    auto& f = static_cast<FOtherFluid&>(form);
    f.Activate();
    forms::DoEvents();
    ASSERT_TRUE(Enter(f, 0, "70"));
    f.CmdCanc.DoClick();
  });
  trelm::EditOtherFluid(fluid);
  EXPECT_EQ(fluid.InUse, 1);
  EXPECT_NEAR(fluid.Density, 70 * 16.01846, 0.01);
  EXPECT_TRUE(Presenter().Messages.empty());
}

TEST_F(OtherFluidTest, TheCloseBoxAsksWhetherToSave) {
  // Cancel keeps the dialog; No closes it as Cancel does.
  auto f = Shown(kSI);
  Presenter().Answers = {vb::answer::Cancel, vb::answer::No};
  EXPECT_FALSE(f->Unload(forms::unload::FormControlMenu));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Would you like to save and close?");
  EXPECT_EQ(Presenter().Messages[0].Title, "Closing the form");
  EXPECT_EQ(Presenter().Messages[0].Buttons & 7, vb::mb::YesNoCancel);
  EXPECT_TRUE(f->Unload(forms::unload::FormControlMenu));
  EXPECT_EQ(f->InUse, 0);

  // Yes with data missing keeps the dialog open; Yes with the data complete saves. The value typed
  // last, still in its box, is checked and kept as well.
  auto g = Shown(kSI);
  Presenter().Answers = {vb::answer::Yes, vb::answer::Yes};
  EXPECT_FALSE(g->Unload(forms::unload::FormControlMenu));
  EXPECT_TRUE(Messages().size() >= 3u);
  FillAll(*g);
  g->TxtVal(4).SetFocus();
  forms::DoEvents();
  g->TxtVal(4).SetText("-20");
  EXPECT_TRUE(g->Unload(forms::unload::FormControlMenu));
  EXPECT_EQ(g->InUse, 1);
  EXPECT_NEAR(g->FreezingPoint, -20.0, 1e-4);

  // A refused value in the box being left blocks the save.
  auto h = Shown(kSI);
  FillAll(*h);
  h->TxtVal(0).SetFocus();
  forms::DoEvents();
  h->TxtVal(0).SetText("0");
  Presenter().Answers = {vb::answer::Yes};
  EXPECT_FALSE(h->Unload(forms::unload::FormControlMenu));
  EXPECT_EQ(h->InUse, 0);
  EXPECT_FLOAT_EQ(h->Density, 1100);
}

}  // namespace
