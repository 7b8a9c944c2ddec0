// The property calculators refuse, before anything is computed, every entry the property data cannot
// answer: the message is the program's own and names the box and the limit, the limit is where the
// data end (the value at the limit computes, 0.01 beyond it the engine itself refuses), and a value
// put into a box without its Validate is refused by Calculate all the same.
#include <optional>
#include <regex>

#include "CalculatorTestSupport.h"
#include "vb/format.h"
#include "FBrinePP.h"
#include "FCondRPP.h"
#include "FEvapRPP.h"
#include "morvi/EvapSlots.h"
#include "pelna/CondSlots.h"

namespace {

using calctest::CalculatorTest;
using trelm::FBrinePP;
using trelm::FCondRPP;
using trelm::FEvapRPP;
using trelm::ProgramGlobals;

class EntryLimitsTest : public CalculatorTest {
 protected:
  // The one message shown: the program's own words, naming the box by its caption; the limit it
  // quotes ("lower"/"higher" than), or nullopt when it quotes none.
  std::optional<double> RefusalOf(const forms::TextBox& box, const std::string& bound, std::string caption = "") {
    EXPECT_EQ(messages->Messages.size(), 1u);
    if (messages->Messages.empty()) return std::nullopt;
    const std::string prompt = messages->Messages[0].Prompt;
    for (const char* internal : {"VORTAX", "ROUTINE", "Error ", "Calculate"})
      EXPECT_EQ(prompt.find(internal), std::string::npos) << prompt;
    if (caption.empty()) caption = forms::NamingCaption(box);
    EXPECT_FALSE(caption.empty());
    EXPECT_NE(prompt.find("in the box \"" + caption + "\""), std::string::npos) << prompt;
    const std::regex limit("must be " + bound + " than (or equal to )?(-?[0-9]+(\\.[0-9]+)?) ");
    std::smatch m;
    if (!std::regex_search(prompt, m, limit)) {
      ADD_FAILURE() << "no " << bound << " limit in: " << prompt;
      return std::nullopt;
    }
    return std::stod(m[2].str());
  }
  static std::string Text(double v) { return vb::Format(v, "0.00"); }
};

// The evaporating calculator, R134a, on the bubble temperature (the liquid before the valve) and
// the dew temperature: typed values beyond the data are refused by Validate, with the limit.
TEST_F(EntryLimitsTest, TheEvaporatingCalculatorRefusesTemperaturesBeyondTheRefrigerantsData) {
  FEvapRPP& f = Open<FEvapRPP>();
  Select(f.cboRef, "R134a");
  struct Case {
    const char* name;
    int box;
    const char* text;
    const char* bound;
    bool dataEnd;  // the limit is where the data end (else where the liquid's 5 K above it leave it)
  };
  const Case cases[] = {
      {"bubble between the table's end and the critical point", 0, "100.5", "lower", true},
      {"bubble above the critical point", 0, "150", "lower", true},
      {"bubble far beyond", 0, "1E30", "lower", true},
      {"bubble below the table", 0, "-200", "higher", true},
      {"dew above the superheated table and the liquid", 2, "99", "lower", false},
  };
  const std::string entries[] = {"40", "5", "0", "5", "20"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 5; ++i) Type(f.txtIN(i), i == 0 ? "90" : entries[i]);
    messages->Messages.clear();
    Type(f.txtIN(c.box), c.text);
    EXPECT_TRUE(f.txtIN(c.box).HasFocus()) << "the refused text stays for the user to mend";
    // The first box is named by the list beside it.
    const std::string caption = c.box == 0 ? f.cboIN.Text() : "";
    const std::optional<double> limit = RefusalOf(f.txtIN(c.box), c.bound, caption);
    ASSERT_TRUE(limit);
    if (std::string(c.bound) == "higher") continue;
    // The engine computes at the limit and refuses 0.01 beyond it: the limit is where the data end.
    vb::Long code = CodeOf(ProgramGlobals.EvapRefrigerants, "R134a");
    auto engineAnswers = [&](double value) {
      vb::Long err = 0;
      vb::Single none = vb::NotAvailable, quality = vb::NotAvailable, zero = 0, poly = 0;
      vb::Integer side = 2;
      std::string text;
      com::Call(f.oEngine, "SetFluid_CAS", code, none, side, err, text);
      EXPECT_EQ(err, 0) << text;
      const vb::Single v = vb::CSng(vb::CDbl(Text(value)));
      vb::Single tdew = c.box == 2 ? v : 0, tc = c.box == 2 ? 100 : v, suph = 5, subc = 0, dp = 0;
      com::Array<vb::Single> res;
      com::Call(f.oEngine, "CalculateEvaporatingFluidProperties", tdew, suph, tc, subc, quality, dp, zero, poly, code,
                res, err, text);
      return err == 0;
    };
    EXPECT_TRUE(engineAnswers(*limit));
    if (c.dataEnd) { EXPECT_FALSE(engineAnswers(*limit + 0.01)); }
    if (c.box != 0) continue;
    // The window computes at the limit, and Calculate refuses a value beyond it left in the box.
    f.txtIN(0).SetText(Text(*limit));
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
    EXPECT_TRUE(f.boResultsValid);
    f.txtIN(0).SetText(Text(*limit + 0.01));
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    RefusalOf(f.txtIN(0), c.bound, caption);
    EXPECT_FALSE(f.boResultsValid);
  }
}

// The condensing calculator: the maximum operating pressure within the critical one, the dew
// temperature within the superheated data and that pressure's dew temperature, each quoted as the
// limit that applies; values put into the boxes without their Validate are refused by Calculate.
TEST_F(EntryLimitsTest, TheCondensingCalculatorQuotesTheLimitThatApplies) {
  FCondRPP& f = Open<FCondRPP>();
  Select(f.cboRef, "R134a");
  // The window's own Tdew(Pmax) at 3000 kPa (slot of the general data), from a dew below it.
  for (auto [i, t] : {std::pair{0, "70"}, {1, "45"}, {2, "5"}, {3, "3000"}}) Type(f.txtIN(i), t);
  f.cmdCalculate.DoClick();
  ASSERT_TRUE(f.boResultsValid);
  const double tdewAt3000 = Shown(f.txtGen(1));
  EXPECT_NEAR(tdewAt3000, 86.2, 0.1) << "R134a's dew temperature at 30 bar";

  struct Case {
    const char* name;
    const char *tvap, *dew, *pmax;
    int box;  // the box refused
    std::optional<double> limit;  // the limit quoted, when the test knows it
  };
  const Case cases[] = {
      {"dew above the maximum pressure's dew temperature", "120", "90", "3000", 1, tdewAt3000},
      {"dew far above the critical point", "160", "150", "3000", 1, tdewAt3000},
      {"pressure above the critical one", "70", "45", "9000", 3, std::nullopt},
      {"near-critical pressure, dew beyond the superheated data", "110", "99", "4050", 1, std::nullopt},
      {"near-critical pressure, dew between table end and critical point", "110", "100.5", "4050", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // As a file or another window would leave them: no Validate ran.
    const char* in[] = {c.tvap, c.dew, "5", c.pmax};
    for (int i = 0; i < 4; ++i) f.txtIN(i).SetText(in[i]);
    const int calls = probe->Calls("CalculateCondensingFluidProperties");
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    EXPECT_EQ(probe->Calls("CalculateCondensingFluidProperties"), calls) << "nothing is computed";
    EXPECT_FALSE(f.boResultsValid);
    EXPECT_TRUE(f.txtIN(c.box).HasFocus());
    const std::optional<double> limit = RefusalOf(f.txtIN(c.box), "lower");
    ASSERT_TRUE(limit);
    if (c.limit) { EXPECT_NEAR(*limit, *c.limit, 0.06) << "the window's Tdew(Pmax), shown to 0.1 K"; }
    if (c.box == 3) {
      EXPECT_NEAR(*limit, 4059.2, 0.1) << "R134a's critical pressure in kPa";
      continue;
    }
    // At the limit the window computes.
    f.txtIN(0).SetText(Text(*limit + 1));
    f.txtIN(1).SetText(Text(*limit));
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
    EXPECT_TRUE(f.boResultsValid);
  }
}

// A subcooling, a superheat or a pressure drop below 0 is refused by its own box, at its limit 0,
// typed and again at Calculate: not by the bubble-temperature box whose limit it would move.
TEST_F(EntryLimitsTest, ANegativeDifferenceIsRefusedByItsOwnBox) {
  FEvapRPP& f = Open<FEvapRPP>();
  Select(f.cboRef, "R134a");
  const std::string entries[] = {"40", "5", "0", "5", "20"};
  for (const int box : {1, 3, 4})
    for (const char* text : {"-0.01", "-999", "-273.16", "-1E30"}) {
      SCOPED_TRACE(std::to_string(box) + " <" + text + ">");
      for (int i = 0; i < 5; ++i) Type(f.txtIN(i), entries[i]);
      messages->Messages.clear();
      Type(f.txtIN(box), text);
      const std::optional<double> typed = RefusalOf(f.txtIN(box), "higher");
      ASSERT_TRUE(typed);
      EXPECT_EQ(*typed, 0.0);
      messages->Messages.clear();
      f.cmdCalculate.DoClick();
      const std::optional<double> calculated = RefusalOf(f.txtIN(box), "higher");
      ASSERT_TRUE(calculated);
      EXPECT_EQ(*calculated, 0.0);
      EXPECT_FALSE(f.boResultsValid);
    }
}

// A dew temperature refused as it is typed is the box Calculate names too, also where its value
// moves the limits of the vapour box before it (every refrigerant, at its lowest quoted dew).
TEST_F(EntryLimitsTest, CalculateNamesTheBoxRefusedAsItWasTyped) {
  FCondRPP& f = Open<FCondRPP>();
  int refusedDews = 0;
  for (vb::Integer k = 0; k < f.cboRef.ListCount(); ++k) {
    f.cboRef.SetListIndex(k);
    SCOPED_TRACE(f.cboRef.Text());
    for (auto [i, t] : {std::pair{0, "70"}, {1, "45"}, {2, "5"}, {3, "3000"}}) Type(f.txtIN(i), t);
    for (const char* dew : {"-60.00", "-99", "-500"}) {
      messages->Messages.clear();
      Type(f.txtIN(1), dew);
      if (messages->Messages.empty()) continue;  // a dew this refrigerant's data reach
      ++refusedDews;
      ASSERT_TRUE(RefusalOf(f.txtIN(1), "higher"));
      messages->Messages.clear();
      f.cmdCalculate.DoClick();
      ASSERT_TRUE(RefusalOf(f.txtIN(1), "higher")) << "the dew box, not the vapour box";
      EXPECT_TRUE(f.txtIN(1).HasFocus());
      Type(f.txtIN(1), "45");
    }
  }
  EXPECT_GT(refusedDews, 0);
}

// The secondary-fluid calculator: a mean temperature outside the fluid's data is refused typed and
// left in the box alike; water's table ends are the limits.
TEST_F(EntryLimitsTest, TheBrineCalculatorRefusesTemperaturesOutsideTheFluidsData) {
  FBrinePP& f = Open<FBrinePP>();
  ASSERT_EQ(f.cboBrine.Text(), "Water");
  struct Case {
    const char* text;
    const char* bound;
  };
  for (const Case& c : {Case{"1E30", "lower"}, Case{"-30", "higher"}, Case{"500", "lower"}}) {
    SCOPED_TRACE(c.text);
    f.txtIN(0).SetText("");
    f.txtIN(1).SetText("");
    messages->Messages.clear();
    Type(f.txtIN(2), c.text);
    ASSERT_TRUE(RefusalOf(f.txtIN(2), c.bound));
    EXPECT_TRUE(f.txtIN(2).HasFocus());
    // Left there without its Validate, Calculate refuses it before the engine is asked.
    f.txtIN(2).SetText(c.text);
    const int calls = probe->Calls("CalculateBrineProperties");
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    EXPECT_EQ(probe->Calls("CalculateBrineProperties"), calls);
    const std::optional<double> limit = RefusalOf(f.txtIN(2), c.bound);
    ASSERT_TRUE(limit);
    // The limit itself computes.
    f.txtIN(2).SetText(Text(*limit));
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    EXPECT_TRUE(messages->Messages.empty()) << messages->Messages.front().Prompt;
    EXPECT_TRUE(f.boResultsValid);
  }
}

}  // namespace
