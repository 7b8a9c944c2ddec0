// Every entry box of the four calculators, typed as a user types it (the window as it opens, the
// entries filled, one box typed and left with Tab, then Calculate), for every refrigerant of the
// calculators' lists and a few secondary fluids and concentrations:
// - a text that is no number, or none a Single holds, is refused when the box is left, naming the
//   box; the other boxes keep what they hold;
// - no message ever carries an error number, the property component's name, a routine's name or a
//   "ROUTINE" line: every refusal, at the box or at Calculate, is in the program's own words;
// - every box quotes a highest value (1E30 is refused with it), and a value exactly at a limit a box
//   quotes computes, with every result a number, while 0.01 beyond it is refused naming the box.
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>

#include "CalculatorTestSupport.h"
#include "FBrinePP.h"
#include "FCondBrineDP.h"
#include "FCondRPP.h"
#include "FEvapRPP.h"
#include "mCalculatorLimits.h"
#include "vb/format.h"

namespace {

using calctest::CalculatorTest;
using trelm::FBrinePP;
using trelm::FCondBrineDP;
using trelm::FCondRPP;
using trelm::FEvapRPP;
using trelm::ProgramGlobals;
namespace fs = std::filesystem;

// What a box must do with a text when it is left.
enum class Kind {
  NotANumber,  // refused: "... is not a number"
  OutOfRange,  // refused: "... is out of range" (no Single holds it)
  Empty,       // taken; Calculate says what is missing
  Number,      // taken or refused by its limits, as the value is
};
struct Typed {
  const char* text;
  Kind kind;
};
// "1,5" is one and a half: either decimal separator may be typed. A text that is no number, or none
// a Single holds, is refused before any limit of a fluid is looked at: the tables type them on one
// fluid of each calculator, the numbers on every fluid.
constexpr Typed kNoNumbers[] = {{"abc", Kind::NotANumber},  {"nan", Kind::NotANumber}, {"inf", Kind::NotANumber},
                                {"-inf", Kind::NotANumber}, {"", Kind::Empty},         {"1e309", Kind::OutOfRange},
                                {"1e39", Kind::OutOfRange}};
constexpr Typed kNumbers[] = {{"1,5", Kind::Number},   {" 5 ", Kind::Number},  {"1e30", Kind::Number},
                              {"-1e30", Kind::Number}, {"1e9", Kind::Number},  {"1e6", Kind::Number},
                              {"99999", Kind::Number}, {"-0", Kind::Number},   {"0", Kind::Number},
                              {"1e-30", Kind::Number}, {"0.001", Kind::Number}};

// A message in the program's own words: no error number, no component, no routine, no VB text.
void ExpectOwnWords(const std::vector<forms::ScriptedPresenter::Shown>& shown) {
  static const std::regex internal(
      R"(Error \d|VORTAX|ROUTINE|\w+_\w+|cmdCalculate|Calculate[A-Z]\w*|SetThermalInputData|SetDynamicInputData|)"
      R"(GetBrineProperties|Overflow|Type mismatch|Division by zero|Subscript)");
  for (const auto& m : shown) {
    EXPECT_FALSE(std::regex_search(m.Prompt, internal)) << m.Prompt;
    EXPECT_FALSE(std::regex_search(m.Title, internal)) << m.Title;
  }
}

// One calculator window as the table drives it.
struct Window {
  std::string name;                    // for the traces
  std::vector<forms::TextBox*> boxes;  // the entry boxes swept
  std::function<void()> fill;          // the entries every case starts from (put in without Validate)
  std::function<void()> calculate;
  // The results are shown and every one is a number.
  std::function<bool()> computed;
  forms::Control* rest = nullptr;  // where the focus waits between two cases (Calculate)
  // The entries filled, the focus out of every box (a box left validates: "3000.0" becomes "3000").
  void Start() {
    fill();
    rest->SetFocus();
    forms::DoEvents();
  }
};

class CalculatorEntriesTest : public CalculatorTest {
 protected:
  // The limit a range message quotes ("lower" or "higher" than), as it is written, and whether the
  // limit itself is taken ("or equal to").
  struct Quote {
    std::string limit;
    bool taken = true;
  };
  static std::optional<Quote> Quoted(const std::string& prompt, const std::string& bound) {
    const std::regex limit("must be " + bound + " than (or equal to )?(-?[0-9]+(\\.[0-9]+)?) ");
    std::smatch m;
    if (!std::regex_search(prompt, m, limit)) return std::nullopt;
    return Quote{m[2].str(), m[1].matched};
  }
  static std::optional<std::string> QuotedLimit(const std::string& prompt, const std::string& bound) {
    const std::optional<Quote> q = Quoted(prompt, bound);
    if (!q) return std::nullopt;
    return q->limit;
  }
  // 0.01 beyond (outwards) or inside a limit.
  static std::string Step(const std::string& limit, bool upper, bool outwards) {
    return vb::Format(vb::CDbl(limit) + ((upper == outwards) ? 0.01 : -0.01), "0.00");
  }
  static bool NamesBox(const std::string& prompt, const forms::TextBox& box, const std::string& caption) {
    const std::string name = caption.empty() ? forms::NamingCaption(box) : caption;
    return prompt.find("\"" + name + "\"") != std::string::npos || prompt.find(name + ": ") != std::string::npos;
  }

  // Types text into box i of the window filled as it starts: refused or taken as its kind says, in the
  // program's words, the other boxes unchanged; then Calculate, in the program's words, computes or
  // says why not.
  void Sweep(Window& w, size_t i, const Typed& typed, const std::string& caption = "") {
    SCOPED_TRACE(w.name + ", box " + std::to_string(i) + ", \"" + typed.text + "\"");
    forms::TextBox& box = *w.boxes[i];
    w.Start();
    std::vector<std::string> before;
    for (forms::TextBox* b : w.boxes) before.push_back(b->Text());
    messages->Messages.clear();
    Type(box, typed.text);
    const bool refused = box.HasFocus();
    ExpectOwnWords(messages->Messages);
    if (typed.kind == Kind::NotANumber || typed.kind == Kind::OutOfRange) { EXPECT_TRUE(refused); }
    if (typed.kind == Kind::Empty) { EXPECT_FALSE(refused); }
    if (refused) {
      EXPECT_EQ(messages->Messages.size(), 1u);
      if (!messages->Messages.empty()) {
        const std::string& prompt = messages->Messages[0].Prompt;
        EXPECT_TRUE(NamesBox(prompt, box, caption)) << prompt;
        if (typed.kind == Kind::NotANumber) { EXPECT_NE(prompt.find("is not a number"), std::string::npos) << prompt; }
        if (typed.kind == Kind::OutOfRange) { EXPECT_NE(prompt.find("is out of range"), std::string::npos) << prompt; }
      }
      for (size_t j = 0; j < w.boxes.size(); ++j)
        if (j != i) { EXPECT_EQ(w.boxes[j]->Text(), before[j]) << "box " << j; }
    } else {
      for (const auto& m : messages->Messages) ADD_FAILURE() << "taken, yet: " << m.Prompt;
    }
    messages->Messages.clear();
    w.calculate();
    ExpectOwnWords(messages->Messages);
    EXPECT_LE(messages->Messages.size(), 1u);
    const bool computed = w.computed();
    EXPECT_EQ(computed, messages->Messages.empty()) << (messages->Messages.empty() ? "" : messages->Messages[0].Prompt);
    if (refused) { EXPECT_FALSE(computed) << "Calculate refuses what the box refused"; }
  }

  // Every box with the numbers, and with the texts that are none when noNumbers.
  void SweepAll(Window& w, bool noNumbers, const std::string& caption0 = "") {
    for (size_t i = 0; i < w.boxes.size(); ++i) {
      const std::string caption = i == 0 ? caption0 : "";
      for (const Typed& t : kNumbers) Sweep(w, i, t, caption);
      if (noNumbers)
        for (const Typed& t : kNoNumbers) Sweep(w, i, t, caption);
    }
  }

  // The highest and the lowest value box i quotes, each taken at it and refused 0.01 beyond it.
  // arrange(bound, limit) puts the other entries where they leave that limit within reach (a
  // vapour inlet at a dew temperature that is at its highest, ...). A box must quote a highest
  // value; a lowest one only where it has one (the others refuse a negative value at Calculate).
  void Limits(Window& w, size_t i, const std::function<void(bool upper, const std::string& limit)>& arrange,
              const std::string& caption = "") {
    forms::TextBox& box = *w.boxes[i];
    for (const bool upper : {true, false}) {
      SCOPED_TRACE(w.name + ", box " + std::to_string(i) + (upper ? ", highest" : ", lowest"));
      w.Start();
      messages->Messages.clear();
      Type(box, upper ? "1e30" : "-1e30");
      if (!upper && !box.HasFocus()) continue;
      ASSERT_TRUE(box.HasFocus()) << "a box quotes its highest value";
      ASSERT_EQ(messages->Messages.size(), 1u);
      const std::string prompt = messages->Messages[0].Prompt;
      EXPECT_TRUE(NamesBox(prompt, box, caption)) << prompt;
      ExpectOwnWords(messages->Messages);
      const std::optional<Quote> quote = Quoted(prompt, upper ? "lower" : "higher");
      ASSERT_TRUE(quote) << prompt;
      // A limit "higher than" itself refused is met 0.01 inside it.
      const std::string at = quote->taken ? quote->limit : Step(quote->limit, upper, false);
      const std::string beyond = quote->taken ? Step(quote->limit, upper, true) : quote->limit;
      w.Start();
      if (arrange) arrange(upper, at);
      messages->Messages.clear();
      Type(box, at);
      EXPECT_FALSE(box.HasFocus()) << "the limit quoted is taken: " << at;
      w.calculate();
      for (const auto& m : messages->Messages) ADD_FAILURE() << "at " << at << ": " << m.Prompt;
      EXPECT_TRUE(w.computed()) << "at " << at;
      messages->Messages.clear();
      Type(box, beyond);
      EXPECT_TRUE(box.HasFocus()) << beyond << " lies beyond " << quote->limit;
      ASSERT_EQ(messages->Messages.size(), 1u);
      EXPECT_TRUE(NamesBox(messages->Messages[0].Prompt, box, caption)) << messages->Messages[0].Prompt;
      EXPECT_TRUE(Quoted(messages->Messages[0].Prompt, upper ? "lower" : "higher"));
    }
  }

  static bool IsNumber(const std::string& text) {
    try {
      return std::isfinite(vb::CDbl(text));
    } catch (const vb::Error&) {
      return false;
    }
  }
  // Every result box shows a number.
  static bool AllNumbers(std::initializer_list<const forms::ControlArray<forms::TextBox>*> arrays) {
    for (const auto* arr : arrays)
      for (const forms::TextBox* b : arr->Elements()) {
        const std::string t = b->Text();
        if (t.empty()) continue;  // a box the window leaves empty (the liquid's temperature)
        try {
          if (!std::isfinite(vb::CDbl(t))) return false;
        } catch (const vb::Error&) {
          ADD_FAILURE() << b->Name() << "(" << b->Index() << ") shows \"" << t << "\"";
          return false;
        }
      }
    return true;
  }

  // A refrigerant's limits as the property data serve them (calculation units).
  static const trelm::RefrigerantServed& Served(const std::vector<trelm::FluidListEntry>& list,
                                                const std::string& name) {
    return trelm::RefrigerantServedOf(CodeOf(list, name), name);
  }
  static std::string Text(double v, const char* pattern = "0.0") { return vb::Format(v, pattern); }
};

// ---- The refrigerant calculators ------------------------------------------------------------------

class RefrigerantEntriesTest : public CalculatorEntriesTest {
 protected:
  // A value of calculation units as a box of quantity q shows it in the active unit system.
  static std::string Shown(double value, vb::Integer q, bool down = false) {
    double v = trelm::UnitCoversion(static_cast<vb::Single>(value), -1, ProgramGlobals.ActiveUnitSystem, q);
    if (down) v = std::floor(v * 10) / 10;
    return Text(v);
  }

  // The condensing calculator on one refrigerant: the entries 70 / 45 / 5 and the 30 bar the window
  // opens with (lower where the fluid's data end below), every typed text in every box when sweep,
  // and the limits each box quotes.
  void Condensing(FCondRPP& f, const std::string& fluid, bool sweep, bool noNumbers = false) {
    namespace Q = trelm::UnitQuantity;
    Select(f.cboRef, fluid);
    const trelm::RefrigerantServed& served = Served(ProgramGlobals.CondRefrigerants, fluid);
    ASSERT_TRUE(served.Known()) << fluid;
    double vap = 70, dew = 45, pmax = 3e6;
    if (served.HighestDew < 55) {
      dew = served.HighestDew - 10;
      vap = served.HighestDew + 10;
      pmax = served.CriticalPressure;
    }
    const std::string in[] = {Shown(vap, Q::Temperature), Shown(dew, Q::Temperature),
                              Shown(5, Q::TemperatureDifference), Shown(pmax, Q::Pressure, true)};
    Window w{"FCondRPP " + fluid,
             {&f.txtIN(0), &f.txtIN(1), &f.txtIN(2), &f.txtIN(3)},
             [&] {
               for (int k = 0; k < 4; ++k) f.txtIN(k).SetText(in[k]);
             },
             [&] { f.cmdCalculate.DoClick(); },
             [&] {
               return f.boResultsValid && AllNumbers({&f.txtVap, &f.txtDew, &f.txtBub, &f.txtLiq, &f.txtGen});
             },
             &f.cmdCalculate};
    w.fill();
    messages->Messages.clear();
    w.calculate();
    for (const auto& m : messages->Messages) ADD_FAILURE() << fluid << ": " << m.Prompt;
    ASSERT_TRUE(w.computed()) << fluid << " computes at the entries the table starts from";
    if (sweep) SweepAll(w, noNumbers);
    // The lowest vapour inlet is a saturated vapour at the lowest dew temperature; the highest dew
    // temperature needs a vapour inlet at least as warm.
    Limits(w, 0, [&](bool upper, const std::string& limit) {
      if (!upper) {
        f.txtIN(1).SetText(limit);
        f.txtIN(2).SetText("0");
      }
    });
    Limits(w, 1, [&](bool upper, const std::string& limit) {
      if (upper) f.txtIN(0).SetText(limit);
    });
    Limits(w, 2, {});
    Limits(w, 3, {});
  }

  // The evaporating calculator on one refrigerant in one mode: 40 / 5 / 0 / 5 / 20 (in the "Pcond"
  // mode the bubble pressure at 40 degC and a liquid at 35 degC), lower where the fluid's data end
  // below; every typed text in every box when sweep, and the limits each box quotes.
  void Evaporating(FEvapRPP& f, const std::string& fluid, int mode, bool sweep, bool noNumbers = false) {
    namespace Q = trelm::UnitQuantity;
    Select(f.cboRef, fluid);
    const trelm::RefrigerantServed& served = Served(ProgramGlobals.EvapRefrigerants, fluid);
    ASSERT_TRUE(served.Known()) << fluid;
    f.cboIN.SetListIndex(mode);
    const bool pcond = mode == FEvapRPP::kModePcond;
    const double tcbub = std::min(40.0, served.HighestBubble - 2);
    const std::optional<double> pc = trelm::BubblePressureAt(CodeOf(ProgramGlobals.EvapRefrigerants, fluid), tcbub);
    ASSERT_TRUE(pc);
    const std::string in[] = {pcond ? Shown(*pc, Q::Pressure) : Shown(tcbub, Q::Temperature),
                              pcond ? Shown(tcbub - 5, Q::Temperature) : Shown(5, Q::TemperatureDifference),
                              Shown(std::min(0.0, tcbub - 20), Q::Temperature), Shown(5, Q::TemperatureDifference),
                              Shown(20000, Q::PressureDrop)};
    Window w{std::string("FEvapRPP ") + fluid + (pcond ? " Pcond" : " Tc bubble"),
             {&f.txtIN(0), &f.txtIN(1), &f.txtIN(2), &f.txtIN(3), &f.txtIN(4)},
             [&] {
               for (int k = 0; k < 5; ++k) f.txtIN(k).SetText(in[k]);
             },
             [&] { f.cmdCalculate.DoClick(); },
             [&] {
               return f.boResultsValid && AllNumbers({&f.txtGen, &f.txtBub, &f.txtDew, &f.txtVap, &f.txtRin});
             },
             &f.cmdCalculate};
    w.fill();
    messages->Messages.clear();
    w.calculate();
    for (const auto& m : messages->Messages) ADD_FAILURE() << w.name << ": " << m.Prompt;
    ASSERT_TRUE(w.computed()) << w.name << " computes at the entries the table starts from";
    const std::string caption0 = f.cboIN.Text();
    if (sweep) SweepAll(w, noNumbers, caption0);
    // A limit at the cold end of the data leaves no room for a superheat or a pressure drop; the
    // liquid at its lowest needs the dew temperature at its lowest, the dew temperature at its
    // highest the liquid at its highest (and in the "Pcond" mode the pressure at its highest).
    const auto quote = [&](int box, const char* text, const char* bound, const std::function<void()>& before = {}) {
      w.Start();
      if (before) before();
      messages->Messages.clear();
      Type(f.txtIN(box), text);
      return messages->Messages.empty() ? std::string()
                                        : QuotedLimit(messages->Messages.back().Prompt, bound).value_or("");
    };
    const auto loosest = [&] {
      f.txtIN(3).SetText("0");
      f.txtIN(4).SetText("0");
    };
    const std::string dewMin = quote(2, "-1e30", "higher", loosest);
    const std::string liquidMin = pcond ? quote(1, "-1e30", "higher") : "";
    // The warmest liquid whatever the dew temperature.
    const std::string firstMax = quote(0, "1e30", "lower", [&] { f.txtIN(2).SetText(""); });
    const std::string liquidMax = pcond ? quote(1, "1e30", "lower",
                                                [&] {
                                                  f.txtIN(0).SetText(firstMax);
                                                  f.txtIN(2).SetText("");
                                                })
                                        : "";
    Limits(
        w, 0,
        [&](bool upper, const std::string&) {
          if (upper) return;
          f.txtIN(2).SetText(dewMin);
          if (pcond) f.txtIN(1).SetText(liquidMin);
          loosest();
        },
        caption0);
    Limits(w, 1, [&](bool upper, const std::string&) {
      if (pcond == upper) return;
      f.txtIN(2).SetText(dewMin);
      loosest();
    });
    Limits(w, 2, [&](bool upper, const std::string&) {
      if (!upper) return;  // the lowest dew temperature of the superheat entered
      f.txtIN(0).SetText(firstMax);
      f.txtIN(1).SetText(pcond ? liquidMax : "0");
      loosest();
    });
    Limits(w, 3, {});
    Limits(w, 4, {});
  }
};

TEST_F(RefrigerantEntriesTest, TheCondensingCalculatorsBoxesForEveryRefrigerant) {
  FCondRPP& f = Open<FCondRPP>();
  for (const trelm::FluidListEntry& fluid : ProgramGlobals.CondRefrigerants)
    Condensing(f, fluid.Name, true, &fluid == &ProgramGlobals.CondRefrigerants.front());
}

TEST_F(RefrigerantEntriesTest, TheEvaporatingCalculatorsBoxesForEveryRefrigerantFromTheBubbleTemperature) {
  FEvapRPP& f = Open<FEvapRPP>();
  for (const trelm::FluidListEntry& fluid : ProgramGlobals.EvapRefrigerants)
    Evaporating(f, fluid.Name, FEvapRPP::kModeTcBubble, true, &fluid == &ProgramGlobals.EvapRefrigerants.front());
}

TEST_F(RefrigerantEntriesTest, TheEvaporatingCalculatorsBoxesForEveryRefrigerantFromTheCondensingPressure) {
  FEvapRPP& f = Open<FEvapRPP>();
  for (const trelm::FluidListEntry& fluid : ProgramGlobals.EvapRefrigerants)
    Evaporating(f, fluid.Name, FEvapRPP::kModePcond, true, &fluid == &ProgramGlobals.EvapRefrigerants.front());
}

// In the US system the limits are quoted in degF, degF of difference and psi, and are met there.
TEST_F(RefrigerantEntriesTest, InUsUnitsTheLimitsQuotedAreMetAsTheBoxesShowThem) {
  const vb::Integer us = UnitSystem("US");
  ProgramGlobals.ActiveUnitSystem = us;
  FCondRPP& c = Open<FCondRPP>();
  for (const char* fluid : {"R134a", "R407C"}) Condensing(c, fluid, false);
  // One window at a time has the focus.
  c.UnloadSilently();
  FEvapRPP& e = Open<FEvapRPP>();
  for (const char* fluid : {"R134a", "R407C"})
    for (const int mode : {FEvapRPP::kModeTcBubble, FEvapRPP::kModePcond}) Evaporating(e, fluid, mode, false);
}

// ---- The secondary-fluid calculator ---------------------------------------------------------------

TEST_F(CalculatorEntriesTest, TheBrineCalculatorsBoxesForSecondaryFluidsAndConcentrations) {
  FBrinePP& f = Open<FBrinePP>();
  struct Fluid {
    int app;  // 0 evaporator, 1 condenser
    const char* name;
    const char* conc;
  };
  const Fluid fluids[] = {{0, "Water", ""},
                          {0, "Ethylene glycol", "30"},
                          {0, "Calcium chloride", "20"},
                          {1, "Sea water", ""},
                          {1, "Propylene glycol", "45"}};
  for (const Fluid& fluid : fluids) {
    f.cboApp.SetListIndex(fluid.app);
    Select(f.cboBrine, fluid.name);
    const bool conc = f.txtConc.Enabled();
    EXPECT_EQ(conc, *fluid.conc != '\0') << fluid.name;
    const auto computed = [&] {
      return f.boResultsValid && AllNumbers({&f.txtRes}) && !f.txtRes(0).Text().empty() && IsNumber(f.txtKin.Text());
    };
    const auto calculate = [&] { f.cmdCalculate.DoClick(); };
    // Inlet and outlet (with the concentration), and the mean temperature in their place.
    Window inOut{std::string("FBrinePP ") + fluid.name + " Tin/Tout",
                 {&f.txtIN(0), &f.txtIN(1)},
                 [&] {
                   f.txtConc.SetText(fluid.conc);
                   f.txtIN(2).SetText("");
                   f.txtIN(0).SetText("10");
                   f.txtIN(1).SetText("20");
                 },
                 calculate,
                 computed,
                 &f.cmdCalculate};
    if (conc) inOut.boxes.push_back(&f.txtConc);
    Window mean{std::string("FBrinePP ") + fluid.name + " Tmean",
                {&f.txtIN(2)},
                [&] {
                  f.txtConc.SetText(fluid.conc);
                  f.txtIN(0).SetText("");
                  f.txtIN(1).SetText("");
                  f.txtIN(2).SetText("15");
                },
                calculate,
                computed,
                &f.cmdCalculate};
    for (Window* w : {&inOut, &mean}) {
      w->fill();
      messages->Messages.clear();
      w->calculate();
      for (const auto& m : messages->Messages) ADD_FAILURE() << w->name << ": " << m.Prompt;
      ASSERT_TRUE(w->computed()) << w->name;
      SweepAll(*w, true);
      for (size_t i = 0; i < w->boxes.size(); ++i) Limits(*w, i, {});
    }
  }
}

// ---- The tube-side pressure-drop calculator ---------------------------------------------------------

TEST_F(CalculatorEntriesTest, ThePressureDropCalculatorsBoxesForSecondaryFluidsAndBothRanges) {
  auto window = FCondBrineDP::ShowNew();
  opened.push_back(window);
  FCondBrineDP& f = *window;
  ASSERT_GT(f.cboModel.ListCount(), 1);
  f.cboModel.SetListIndex(1);  // one model: a few engine calls a case
  struct Fluid {
    const char* name;
    const char* conc;
  };
  const Fluid fluids[] = {{"Water", ""}, {"Ethylene glycol", "30"}, {"User-defined fluid", ""}};
  for (const Fluid& fluid : fluids) {
    Select(f.cboBrine, fluid.name);
    const bool user = std::string(fluid.name) == "User-defined fluid";
    for (const int range : {1, 0}) {  // velocity, flow rate
      f.cboIN.SetListIndex(range);
      const bool velocity = range == 1;
      Window w{std::string("FCondBrineDP ") + fluid.name + (velocity ? " velocity" : " flow rate"),
               {&f.Text2(0), &f.Text2(1), &f.Text2(2)},
               [&] {
                 f.txtConc.SetText(fluid.conc);
                 f.Text1(0).SetText(user ? "" : "30");
                 f.Text1(1).SetText(user ? "1000" : "");
                 f.Text1(2).SetText(user ? "1.2" : "");
                 f.Text2(0).SetText(velocity ? "1" : "20");
                 f.Text2(1).SetText(velocity ? "2" : "40");
                 f.Text2(2).SetText(velocity ? "0.5" : "10");
               },
               [&] { f.cmdCalculate.DoClick(); },
               [&] {
                 if (f.Curves.empty() || f.lstResult.ItemCount() == 0) return false;
                 for (const trelm::DPCurveResult& c : f.Curves)
                   for (int p = 0; p < c.Points(); ++p) {
                     if (c.ErrNo[static_cast<size_t>(p)] != 0) return false;
                     for (vb::Single v : c.Res[static_cast<size_t>(p)])
                       if (!std::isfinite(v)) return false;
                   }
                 return true;
               },
               &f.cmdCalculate};
      if (user) {
        w.boxes.push_back(&f.Text1(1));
        w.boxes.push_back(&f.Text1(2));
      } else {
        w.boxes.push_back(&f.Text1(0));
      }
      if (f.txtConc.Enabled()) w.boxes.push_back(&f.txtConc);
      w.fill();
      messages->Messages.clear();
      w.calculate();
      for (const auto& m : messages->Messages) ADD_FAILURE() << w.name << ": " << m.Prompt;
      ASSERT_TRUE(w.computed()) << w.name;
      SweepAll(w, true);
      // Min at its highest is a range of that point alone; Max at its lowest needs Min below it.
      Limits(w, 0, [&](bool upper, const std::string&) {
        if (!upper) return;
        f.Text2(1).SetText("");
        f.Text2(2).SetText("");
      });
      Limits(w, 1, [&](bool upper, const std::string&) {
        if (!upper) f.Text2(0).SetText("0.05");
      });
      Limits(w, 2, {});
      for (size_t i = 3; i < w.boxes.size(); ++i) Limits(w, i, {});
    }
  }
}

// In R&D mode, with one model chosen and "Use modified data" ticked, the tube data of the panel are
// entries as well.
TEST_F(CalculatorEntriesTest, TheModifiedTubeDataBoxesInResearchMode) {
  ProgramGlobals.RDVersion = true;
  auto window = FCondBrineDP::ShowNew();
  opened.push_back(window);
  FCondBrineDP& f = *window;
  ASSERT_GT(f.cboModel.ListCount(), 1);
  f.cboModel.SetListIndex(1);
  ASSERT_TRUE(f.fraMore.Visible());
  f.Text1(0).SetText("30");
  f.Text2(0).SetText("1");
  f.Text2(1).SetText("2");
  f.Text2(2).SetText("0.5");
  f.cmdCalculate.DoClick();
  ASSERT_GT(f.lstResult.ItemCount(), 0);
  f.chkMore.SetValue(forms::CheckBox::Checked);
  std::vector<std::string> model;
  Window w{"FCondBrineDP tube data",
           {},
           [&] {
             for (size_t i = 0; i < model.size(); ++i) f.txtMore(static_cast<vb::Integer>(i)).SetText(model[i]);
           },
           [&] { f.cmdCalculate.DoClick(); },
           [&] {
             if (f.Curves.empty() || f.lstResult.ItemCount() == 0) return false;
             for (const trelm::DPCurveResult& c : f.Curves)
               for (int p = 0; p < c.Points(); ++p)
                 if (c.ErrNo[static_cast<size_t>(p)] != 0) return false;
             return true;
           },
           &f.cmdCalculate};
  for (forms::TextBox* b : f.txtMore.Elements()) {
    w.boxes.push_back(b);
    model.push_back(b->Text());
  }
  w.fill();
  messages->Messages.clear();
  w.calculate();
  for (const auto& m : messages->Messages) ADD_FAILURE() << m.Prompt;
  ASSERT_TRUE(w.computed());
  SweepAll(w, true);
  for (size_t i = 0; i < w.boxes.size(); ++i) Limits(w, i, {});
}

// One refusal of each calculator as the user sees it, saved as a picture in the folder
// TRELM_CALC_REFUSAL_SCREENSHOT_DIR names: the window with the refused text kept in its box, and the
// message over it, drawn as the program's message box draws it.
TEST_F(CalculatorEntriesTest, RefusalScreenshots) {
  const char* dir = std::getenv("TRELM_CALC_REFUSAL_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "TRELM_CALC_REFUSAL_SCREENSHOT_DIR not set";
  const auto save = [&](forms::Form& f, const std::string& name) {
    forms::ProcessEventsFor(300);
    ASSERT_FALSE(messages->Messages.empty()) << name;
    QWidget* window = f.Body()->window();
    QPixmap picture = window->grab();
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QString::fromStdString(messages->Messages.back().Title));
    box.setText(QString::fromStdString(messages->Messages.back().Prompt));
    box.setStandardButtons(QMessageBox::Ok);
    box.show();
    forms::ProcessEventsFor(100);
    const QPixmap message = box.grab();
    box.hide();
    QPixmap both(std::max(picture.width(), message.width()), picture.height() + message.height() + 10);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, picture);
    painter.drawPixmap((both.width() - message.width()) / 2, picture.height() + 10, message);
    painter.end();
    ASSERT_TRUE(both.save(QString::fromStdString((fs::path(dir) / name).string())));
  };
  {
    FCondRPP& f = Open<FCondRPP>();
    Select(f.cboRef, "R407C");
    for (auto [i, t] : {std::pair{0, "70"}, {1, "45"}, {2, "5"}}) Type(f.txtIN(i), t);
    messages->Messages.clear();
    Type(f.txtIN(3), "0");
    save(f, "refusal_cond.png");
    f.UnloadSilently();
  }
  {
    FEvapRPP& f = Open<FEvapRPP>();
    Select(f.cboRef, "R407C");
    for (auto [i, t] : {std::pair{0, "40"}, {1, "5"}, {2, "0"}, {3, "5"}, {4, "20"}}) Type(f.txtIN(i), t);
    messages->Messages.clear();
    Type(f.txtIN(2), "-60");
    save(f, "refusal_evap.png");
    f.UnloadSilently();
  }
  {
    FBrinePP& f = Open<FBrinePP>();
    Select(f.cboBrine, "Ethylene glycol");
    Type(f.txtConc, "30");
    messages->Messages.clear();
    Type(f.txtIN(2), "-30");
    save(f, "refusal_brine.png");
    f.UnloadSilently();
  }
  {
    auto window = FCondBrineDP::ShowNew();
    opened.push_back(window);
    FCondBrineDP& f = *window;
    Type(f.Text1(0), "30");
    messages->Messages.clear();
    Type(f.Text2(0), "1e30");
    save(f, "refusal_dp.png");
  }
}

}  // namespace
