// The condensing-refrigerant calculator on the real condenser engine: the values shown are the
// engine's, the condensing states are physically consistent in every unit system, and the input
// checks, result clearing, caption and CSV file behave as the user sees them.
#include "CalculatorTestSupport.h"
#include "FCondRPP.h"
#include "pelna/CondSlots.h"

namespace {

using calctest::CalculatorTest;
namespace fs = std::filesystem;
using trelm::FCondRPP;
using trelm::ProgramGlobals;
namespace Res = pelna::CondFluidPropRes;

class FCondRPPTest : public CalculatorTest {
 protected:
  // Vapour in, dew temperature, subcooling (display units of SI), maximum pressure 30 bar.
  void Enter(FCondRPP& f, const std::string& vapIn, const std::string& dew, const std::string& subc,
             const std::string& pmax = "3000.0") {
    Type(f.txtIN(0), vapIn);
    Type(f.txtIN(1), dew);
    Type(f.txtIN(2), subc);
    Type(f.txtIN(3), pmax);
  }
};

TEST_F(FCondRPPTest, R407CAt45DewShowsTheEnginesValuesAndTheCondensingPhysicsHolds) {
  FCondRPP& f = Open<FCondRPP>();
  EXPECT_TRUE(messages->Messages.empty());
  EXPECT_EQ(f.cboRef.Text(), "R407C");
  EXPECT_EQ(f.Caption(), "R407C (condensing): physical properties");
  EXPECT_EQ(f.txtIN(3).Text(), "3000.0") << "30 bar at load, in kPa";
  Enter(f, "70", "45", "5");
  f.cmdCalculate.DoClick();
  for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
  ASSERT_TRUE(f.boResultsValid);
  EXPECT_FLOAT_EQ(f.sngDTsuph, 25.0f);

  // The engine's own answer for the same state.
  com::ObjectPtr engine = Engine("Pelna.dll", "cSTCondOutside");
  vb::Long code = CodeOf(ProgramGlobals.CondRefrigerants, "R407C"), err = 0;
  vb::Single none = vb::NotAvailable, tdew = 45, subc = 5, suph = 25, pmax = 3000000;
  vb::Integer side = 1;
  std::string text;
  com::Array<vb::Single> res;
  com::Call(engine, "SetFluid_CAS", code, none, side, err, text);
  com::Call(engine, "CalculateCondensingFluidProperties", tdew, subc, suph, pmax, res, err, text);
  ASSERT_EQ(err, 0) << text;
  for (int s = 2; s <= 32; ++s) EXPECT_FLOAT_EQ(f.sngRes(s), res(s)) << "slot " << s;
  // What the boxes show is that answer in SI's units (kPa, kJ/kg, ...).
  EXPECT_NEAR(Shown(f.txtGen(0)), res(Res::Pdew) / 1000, 0.05);
  EXPECT_NEAR(Shown(f.txtGen(4)), res(Res::Hlv) / 1000, 0.05);
  EXPECT_NEAR(Shown(f.txtVap(1)), res(Res::VapInEnthalpy) / 1000, 0.05);
  EXPECT_NEAR(Shown(f.txtBub(2)), res(Res::LiqBubbleDensity), 0.05);
  EXPECT_NEAR(Shown(f.txtDew(3)), res(Res::VapDewSpecificHeat) / 1000, 0.0005);

  // Physics: the bubble point lies below the dew point by the glide; the latent heat is the step
  // from saturated liquid to saturated vapour; superheating raises the enthalpy and lowers the
  // density; the outlet liquid is 5 K below the bubble point; 30 bar condense hotter than 45 degC.
  const vb::Single glide = res(Res::TemperatureGlide);
  EXPECT_GT(glide, 3.0f) << "R407C is a zeotropic blend";
  EXPECT_NEAR(res(Res::LiqBubble), 45 - glide, 0.01);
  EXPECT_NEAR(res(Res::Hlv), res(Res::VapDewEnthalpy) - res(Res::LiqBubbleEnthalpy), 1e-3 * res(Res::Hlv));
  EXPECT_GT(res(Res::VapInEnthalpy), res(Res::VapDewEnthalpy));
  EXPECT_LT(res(Res::VapInDensity), res(Res::VapDewDensity));
  EXPECT_NEAR(res(Res::LiqOut), res(Res::LiqBubble) - 5, 0.01);
  EXPECT_LT(res(Res::LiqOutEnthalpy), res(Res::LiqBubbleEnthalpy));
  EXPECT_GT(res(Res::TdewPmax), 45.0f);
  EXPECT_NEAR(Shown(f.txtGen(3)), 86.2, 0.5) << "molar mass of R407C";

  // In every unit system the same states, in their order: vapour in, dew, bubble, liquid out.
  const int calls = probe->Calls("CalculateCondensingFluidProperties");
  for (vb::Integer s = 0; s < static_cast<vb::Integer>(ProgramGlobals.UnitSystems.size()); ++s) {
    SCOPED_TRACE(ProgramGlobals.UnitSystems[s].Name);
    vb::Integer from = 0, to = s;
    com::Call(f, "UpdateUnits", from, to);
    const double vapIn = Celsius(Shown(f.txtVap(0)), s), dew = Celsius(Shown(f.txtDew(0)), s),
                 bubble = Celsius(Shown(f.txtBub(0)), s), out = Celsius(Shown(f.txtLiq(0)), s);
    EXPECT_NEAR(vapIn, 70, 0.06);
    EXPECT_NEAR(dew, 45, 0.06);
    EXPECT_GT(dew, bubble);
    EXPECT_GT(bubble, out);
    EXPECT_NEAR(bubble - out, 5, 0.11);
    EXPECT_NEAR(Celsius(Shown(f.txtIN(1)), s), 45, 0.06) << "the inputs follow too";
    EXPECT_EQ(f.LabUMout(0).Caption(), ProgramGlobals.UnitTable(s, 1).Label);
    EXPECT_TRUE(f.boResultsValid);
  }
  EXPECT_EQ(probe->Calls("CalculateCondensingFluidProperties"), calls) << "a unit switch computes nothing";
  EXPECT_TRUE(messages->Messages.empty());
}

TEST_F(FCondRPPTest, TheInputChecksNameTheFirstFaultAndMoveTheFocusThere) {
  FCondRPP& f = Open<FCondRPP>();
  struct Case {
    const char* name;
    const char *vapIn, *dew, *subc, *pmax;
    std::string message;  // "" = accepted
    int focus;
  };
  const Case cases[] = {
      {"dew and subcooling empty", "70", "", "", "3000", trelm::MissingInputText(f.txtIN(1)), 1},
      {"no pressure", "70", "45", "5", "", trelm::MissingInputText(f.txtIN(3)), 3},
      {"inlet below dew", "44.9", "45", "5", "3000",
       "The vapor inlet temperature must be higher than the condensing dew temperature!", 0},
      {"negative subcooling", "70", "45", "-0.1", "3000", "The subcooling level must be higher than 0!", 2},
      {"negative pressure", "70", "45", "5", "-0.1", "The max operational pressure must be higher than 0!", 3},
      {"saturated inlet, no subcooling", "45", "45", "0", "3000", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* in[] = {c.vapIn, c.dew, c.subc, c.pmax};
    for (int i = 0; i < 4; ++i) f.txtIN(i).SetText(in[i]);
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
}

TEST_F(FCondRPPTest, AnEditOrAnotherRefrigerantEmptiesTheResults) {
  FCondRPP& f = Open<FCondRPP>();
  Enter(f, "70", "45", "5");
  f.cmdCalculate.DoClick();
  ASSERT_FALSE(f.txtDew(0).Text().empty());
  Type(f.txtIN(2), "4");
  EXPECT_FALSE(f.boResultsValid);
  for (auto* arr : {&f.txtVap, &f.txtDew, &f.txtBub, &f.txtLiq, &f.txtGen})
    for (forms::TextBox* b : arr->Elements()) EXPECT_EQ(b->Text(), "") << b->Name();
  f.cmdCalculate.DoClick();
  ASSERT_TRUE(f.boResultsValid);
  Select(f.cboRef, "R134a");
  EXPECT_EQ(f.Caption(), "R134a (condensing): physical properties");
  EXPECT_FALSE(f.boResultsValid);
  EXPECT_EQ(f.txtGen(0).Text(), "");
  // A pure fluid: no glide, the bubble point is the dew point.
  f.cmdCalculate.DoClick();
  EXPECT_NEAR(Shown(f.txtGen(2)), 0.0, 0.05);
  EXPECT_EQ(f.txtBub(0).Text(), f.txtDew(0).Text());
}

TEST_F(FCondRPPTest, TheCsvHoldsTheInputsAndTheStatesAsShownWithUndefWhereTheEngineGaveNothing) {
  FCondRPP& f = Open<FCondRPP>();
  Enter(f, "70", "45", "5");
  // The engine leaves the outlet liquid's conductivity and the molar mass uncomputed.
  probe->after = [](std::string_view name, std::span<com::Variant> args) {
    if (com::LowerName(name) != "calculatecondensingfluidproperties") return;
    auto& res = *args[4].Get<com::Array<vb::Single>>();
    res(Res::LiqOutConductivity) = vb::NotAvailable;
    res(Res::MolarMass) = vb::NotAvailable;
  };
  f.cmdCalculate.DoClick();
  EXPECT_EQ(f.txtLiq(4).Text(), "undef");
  EXPECT_EQ(f.txtGen(3).Text(), "undef");
  // One format per row: the outlet liquid's texts have the decimals of the other columns.
  EXPECT_EQ(f.txtDew(0).Text(), "45.0");
  const auto decimals = [](const std::string& t) {
    const auto dot = t.find_first_of(".,");
    return dot == std::string::npos ? std::string::size_type(0) : t.size() - dot - 1;
  };
  for (vb::Integer r : {0, 1, 2, 3, 5}) {
    EXPECT_EQ(decimals(f.txtLiq(r).Text()), decimals(f.txtBub(r).Text()))
        << "row " << r << ": " << f.txtLiq(r).Text() << " beside " << f.txtBub(r).Text();
    EXPECT_EQ(f.txtLiq(r).Text().find('E'), std::string::npos) << f.txtLiq(r).Text();
  }

  const fs::path target = root / "jobs" / "r407c.csv";
  AnswerSaveDialog(target);
  f.cmdSave.DoClick();
  const std::vector<std::string> lines = FileLines(target);
  {
    std::ifstream raw(target, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("temp.,\xB0" "C,70.0\r\n"), std::string::npos) << "a Latin-1 text file";
  }
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "R407C");
  EXPECT_EQ(lines[1], "INPUT DATA");
  EXPECT_EQ(lines[2], "Vap inlet temp.," + f.LabUMin(0).Caption() + ",70.0");
  EXPECT_EQ(lines[3], "Dew Temp.," + f.LabUMin(1).Caption() + ",45.0");
  EXPECT_EQ(lines[4], "DT subc,K,5.0");
  EXPECT_EQ(lines[5], "Max op. pressure,kPa,3000.0");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "OUTPUT DATA");
  EXPECT_EQ(lines[8], ",,Liq out,Liq BUBBLE,Vap DEW,Vap in");
  const char* rows[] = {"Temperature", "Enthalpy", "Density", "Spec. heat", "Th. cond.", "Dyn. viscosity"};
  for (int r = 0; r < 6; ++r) {
    const auto fields = Fields(lines[9 + r]);
    ASSERT_EQ(fields.size(), 6u) << lines[9 + r];
    EXPECT_EQ(fields[0], rows[r]);
    EXPECT_EQ(fields[1], f.LabUMout(r).Caption());
    EXPECT_EQ(fields[2], f.txtLiq(r).Text());
    EXPECT_EQ(fields[5], f.txtVap(r).Text());
  }
  EXPECT_EQ(Fields(lines[14])[0], "Dyn. viscosity");
  EXPECT_EQ(Fields(lines[13])[2], "undef");
  EXPECT_EQ(f.sLastFolder, (root / "jobs").string() + "/");

  // Without results: the same layout with empty values.
  Type(f.txtIN(0), "71");
  f.cmdSave.DoClick();
  const std::vector<std::string> empty = FileLines(target);
  ASSERT_EQ(empty.size(), 15u);
  EXPECT_EQ(empty[9], "Temperature," + f.LabUMout(0).Caption() + ",,,,");
  for (const auto& m : messages->Messages)
    EXPECT_EQ(m.Prompt, "The properties file " + target.string() + " has been written.") << "only the confirmations";
  EXPECT_EQ(messages->Messages.size(), 2u) << "one for each save";
}

// Above the critical point nothing condenses, and above the dew temperature of the maximum
// operating pressure (30 bar: 86.2 degC) the plant does not: either dew temperature is refused with
// the limit that applies, the maximum pressure's dew temperature, before anything is computed.
TEST_F(FCondRPPTest, ADewTemperatureAboveTheCriticalOneIsNamedWithIt) {
  FCondRPP& f = Open<FCondRPP>();
  Select(f.cboRef, "R134a");
  const std::string C = ProgramGlobals.UnitTable(0, trelm::UnitQuantity::Temperature).Label;
  messages->Messages.clear();
  const std::string message = "Input value must be lower than or equal to 86.";
  const std::string reason = " " + C + " in the box \"Dew Temp.\" (the dew temperature at the maximum operating pressure 3000.0 kPa)!";
  for (const char* dew : {"105", "95"}) {
    messages->Messages.clear();
    const char* in[] = {"120", dew, "5", "3000.0"};
    for (int i = 0; i < 4; ++i) f.txtIN(i).SetText(in[i]);
    f.cmdCalculate.DoClick();
    ASSERT_EQ(messages->Messages.size(), 1u) << dew;
    EXPECT_EQ(messages->Messages[0].Prompt.rfind(message, 0), 0u) << messages->Messages[0].Prompt;
    EXPECT_NE(messages->Messages[0].Prompt.find(reason), std::string::npos) << messages->Messages[0].Prompt;
    EXPECT_FALSE(f.boResultsValid);
  }
}

// R448A's saturated table ends at 72 degC, 12 K below its estimated critical point (84.1 degC), and
// its superheated table at a dew temperature of 65 degC: with a maximum operating pressure of 4500
// kPa, beyond the table, a dew temperature above 65 degC is refused by its box with that limit, typed
// and again at Calculate (no component error), and 64 degC computes.
TEST_F(FCondRPPTest, ADewTemperatureAboveABlendsTableIsNamedWithItsLimit) {
  FCondRPP& f = Open<FCondRPP>();
  Select(f.cboRef, "R448A");
  const std::string C = ProgramGlobals.UnitTable(0, trelm::UnitQuantity::Temperature).Label;
  const std::string limit = "Input value must be lower than or equal to 65.00 " + C + " in the box \"Dew Temp.\"";
  for (const char* dew : {"73", "80"}) {
    Enter(f, "100", "60", "5", "4500.0");
    messages->Messages.clear();
    Type(f.txtIN(1), dew);
    f.cmdCalculate.DoClick();
    ASSERT_EQ(messages->Messages.size(), 2u) << dew;
    for (const auto& m : messages->Messages) {
      EXPECT_EQ(m.Prompt.rfind(limit, 0), 0u) << m.Prompt;
      EXPECT_EQ(m.Prompt.find("VORTAX"), std::string::npos) << m.Prompt;
    }
    EXPECT_FALSE(f.boResultsValid);
  }
  Enter(f, "100", "64", "5", "4500.0");
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  EXPECT_TRUE(messages->Messages.empty()) << messages->Messages[0].Prompt;
  EXPECT_TRUE(f.boResultsValid);
}

TEST_F(FCondRPPTest, AnEngineFailureIsReportedAndNothingIsShown) {
  FCondRPP& f = Open<FCondRPP>();
  Enter(f, "70", "45", "5");
  // A blocking check of the engine, then a run-time error of the engine.
  probe->instead = [](std::string_view name, std::span<com::Variant> args) {
    if (com::LowerName(name) != "calculatecondensingfluidproperties") return false;
    calctest::FailCall(args, 1020, "Property out of range" "\r\n" "CalculateCondensingFluidProperties");
    return true;
  };
  f.cmdCalculate.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_NE(messages->Messages[0].Prompt.find("beyond the property data"), std::string::npos)
      << messages->Messages[0].Prompt;
  EXPECT_EQ(messages->Messages[0].Prompt.find("CalculateCondensingFluidProperties"), std::string::npos);
  EXPECT_EQ(messages->Messages[0].Title, "Warning!");
  EXPECT_FALSE(f.boResultsValid);
  EXPECT_EQ(f.txtDew(0).Text(), "");
  // No refrigerant selected: a run-time error of the handler, reported with its routine.
  probe->instead = nullptr;
  messages->Messages.clear();
  f.cboRef.SetListIndex(-1);
  f.cmdCalculate.DoClick();
  ASSERT_EQ(messages->Messages.size(), 1u);
  EXPECT_EQ(messages->Messages[0].Prompt.rfind("Error 9", 0), 0u);
  EXPECT_NE(messages->Messages[0].Prompt.find("ROUTINE: cmdCalculate"), std::string::npos);
  EXPECT_TRUE(f.IsLoaded());
}

}  // namespace
