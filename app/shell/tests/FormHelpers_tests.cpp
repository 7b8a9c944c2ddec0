// Input validation and the form helpers on real controls (offscreen): typed values against types,
// ranges and both decimal separators, the range messages, the fouling suggestions, the concentration
// box, focus moves, the combo fillers and the list-view columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "db/db.h"
#include "forms/application.h"
#include "forms/form.h"
#include "forms/scripted_presenter.h"
#include "mDataUtility.h"
#include "mGenericUtility_Forms.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"

namespace {

using namespace trelm;

class InputForm : public forms::Form {
 public:
  InputForm() : Form("FInput", forms::FormKind::Window) {}
  forms::TextBox& txtValue = Add<forms::TextBox>("txtValue");
  forms::TextBox& txtNext = Add<forms::TextBox>("txtNext");
  forms::TextBox& txtLast = Add<forms::TextBox>("txtLast");
  forms::ComboBox& cboFluid = Add<forms::ComboBox>("cboFluid", forms::ComboBox::DropdownList);
  forms::ListView& lvwHeader = Add<forms::ListView>("lvwHeader");
  forms::ListView& lvwResult = Add<forms::ListView>("lvwResult");
};

class FormHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramGlobals = ProgramGlobalsData{};
    UseSeparator('.');
    forms::SetBeepHandler([this] { ++beeps; });
    form = std::make_shared<InputForm>();
    form->Show();
    form->Activate();
  }
  void TearDown() override {
    form->Unload();
    forms::SetBeepHandler(nullptr);
    UseSeparator('.');
    ProgramGlobals = ProgramGlobalsData{};
  }
  static void UseSeparator(char sep) {
    vb::SetDecimalSeparator(sep);
    ProgramGlobals.DecimalSeparator = std::string(1, sep);
    ProgramGlobals.OtherSeparator = sep == '.' ? "," : ".";
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> p;
    for (const auto& m : scripted->Messages) p.push_back(m.Prompt);
    return p;
  }

  forms::ScriptedPresenter::Scope scripted;
  std::shared_ptr<InputForm> form;
  int beeps = 0;
};

struct Case {
  const char* typed;
  const char* kind;
  const char* type;
  std::optional<double> maxLength, minimum;
  const char* minMode;
  std::optional<double> maximum;
  const char* maxMode;
  char separator;
  bool accepted;
  const char* boxAfter;  // the box's text afterwards
  const char* message;   // "" none
  int beeps;
};

TEST_F(FormHelpers, CheckTextBoxValueOverTypesRangesAndSeparators) {
  const std::optional<double> none;
  // The messages are kept for the table's lifetime.
  std::vector<std::string> texts;
  texts.reserve(8);
  const auto kNotANumber = [&](const char* typed) {
    texts.push_back(std::string("The input value \"") + typed + "\" is not a number!\r\nEnter a number, or empty the box.");
    return texts.back().c_str();
  };
  const Case cases[] = {
      // An empty box passes whatever the limits.
      {"", "numeric", "single", none, 5.0, "S", 1.0, "S", '.', true, "", "", 0},
      // Not numbers: one beep, the reason, the text stays (a box without a caption before it).
      {"abc", "numeric", "single", none, 0.0, "L", none, "", '.', false, "abc", kNotANumber("abc"), 1},
      {"1.2.3", "numeric", "double", none, none, "", none, "", '.', false, "1.2.3", kNotANumber("1.2.3"), 1},
      {"1e", "numeric", "double", none, none, "", none, "", '.', false, "1e", kNotANumber("1e"), 1},
      // Whole numbers round half to even and are written back.
      {"2.5", "numeric", "integer", none, none, "", none, "", '.', true, "2", "", 0},
      {"3.5", "numeric", "integer", none, none, "", none, "", '.', true, "4", "", 0},
      {" 7 ", "numeric", "long", none, none, "", none, "", '.', true, "7", "", 0},
      // Beyond the range of the type: refused with the range the type takes.
      {"40000", "numeric", "integer", none, 0.0, "L", none, "", '.', false, "40000",
       "The input value 40000 is not a whole number from -32768 to 32767!\r\nThe box takes from 0: enter a value in "
       "that range.", 1},
      {"1E39", "numeric", "single", none, none, "", none, "", '.', false, "1E39", "The input value 1E39 is out of range!",
       1},
      // Both separators typed, the user's one written back.
      {"1.5", "numeric", "single", none, none, "", none, "", ',', true, "1,5", "", 0},
      {"1,5", "numeric", "single", none, none, "", none, "", '.', true, "1.5", "", 0},
      {"2,25", "numeric", "double", none, 2.25, "L", none, "", ',', true, "2,25", "", 0},
      // Strict and loose lower limits of real numbers compare to 3 decimals.
      {"0.0004", "numeric", "single", none, 0.0, "S", none, "", '.', false, "0.0004",
       "Input value must be higher than 0.000", 1},
      {"0.0004", "numeric", "single", none, 0.0, "L", none, "", '.', true, "0.0004", "", 0},
      {"4.9996", "numeric", "double", none, none, "", 5.0, "S", '.', false, "4.9996",
       "Input value must be lower than 5", 1},
      {"5", "numeric", "double", none, none, "", 5.0, "L", '.', true, "5", "", 0},
      // Whole numbers against their limits.
      {"10", "numeric", "integer", none, 10.0, "S", none, "", '.', false, "10", "Input value must be higher than 10", 1},
      {"10", "numeric", "integer", none, 10.0, "L", 10.0, "L", '.', true, "10", "", 0},
      {"11", "numeric", "long", none, 1.0, "L", 10.0, "L", '.', false, "11",
       "Input value must be lower than or equal to 10", 1},
      // A failing lower limit hides the upper one; a mode other than S or L tests nothing.
      {"-1", "numeric", "integer", none, 0.0, "L", -5.0, "L", '.', false, "-1",
       "Input value must be higher than or equal to 0", 1},
      {"-1", "numeric", "integer", none, 0.0, "s", none, "", '.', true, "-1", "", 0},
      // Texts by length.
      {"abcdef", "string", "", 5.0, none, "", none, "", '.', false, "abcdef", "You can enter not more than 5 characters", 1},
      {"abcde", "string", "", 5.0, none, "", none, "", '.', true, "abcde", "", 0},
      {"12,5", "string", "", none, none, "", none, "", '.', true, "12,5", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.type);
    UseSeparator(c.separator);
    scripted->Messages.clear();
    beeps = 0;
    form->txtValue.SetText(c.typed);
    // The silent decision agrees with the check, and neither beeps nor speaks.
    if (std::string(c.kind) == "numeric") {
      EXPECT_EQ(IsAcceptedNumberText(c.typed, c.type, c.minimum, c.minMode, c.maximum, c.maxMode), c.accepted);
    }
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(scripted->Messages.empty());
    const bool ok = CheckTextBoxValue(form->txtValue, c.kind, c.type, c.maxLength, c.minimum, c.minMode, c.maximum,
                                      c.maxMode);
    EXPECT_EQ(ok, c.accepted);
    EXPECT_EQ(form->txtValue.Text(), c.boxAfter);
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(scripted->Messages.empty());
    } else {
      ASSERT_EQ(scripted->Messages.size(), 1u);
      EXPECT_EQ(scripted->Messages[0].Prompt, c.message);
      EXPECT_EQ(scripted->Messages[0].Title, "Warning!");
    }
    EXPECT_EQ(beeps, c.beeps);
  }
}

TEST_F(FormHelpers, AValidateHandlerWithTheCheckKeepsTheFocusOnARefusedValue) {
  form->txtValue.Validate = [this](bool& cancel) {
    cancel = !CheckTextBoxValue(form->txtValue, "numeric", "single", std::nullopt, 0.0, "S", 100.0, "L");
  };
  form->txtValue.SetFocus();
  forms::DoEvents();
  form->txtValue.SetText("150");
  form->txtNext.SetFocus();
  forms::DoEvents();
  EXPECT_TRUE(form->txtValue.HasFocus());
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Input value must be lower than or equal to 100.0"})
      << "a Single limit in its automatic display pattern";
  form->txtValue.SetText("99,5");
  form->txtNext.SetFocus();
  forms::DoEvents();
  EXPECT_TRUE(form->txtNext.HasFocus());
  EXPECT_EQ(form->txtValue.Text(), "99.5");
}

// The user sees why a box keeps the focus: the refusal names the box by its caption, whatever the
// kind of box and form (every form's Validate goes through the same check).
TEST_F(FormHelpers, ARefusedTextNamesTheBoxByItsCaption) {
  class Captioned : public forms::Form {
   public:
    Captioned() : Form("FCaptioned", forms::FormKind::Window) {
      lbl.SetCaption("Dew Temp.");
      lbl.Move(120, 120, 1500, 300);
      txt.Move(1650, 100, 1000, 300);
      unit.SetCaption("\xC2\xB0""C");
      unit.Move(2700, 120, 500, 300);
      next.Move(1650, 500, 1000, 300);
    }
    forms::Label& lbl = Add<forms::Label>("lbl");
    forms::TextBox& txt = Add<forms::TextBox>("txt");
    forms::Label& unit = Add<forms::Label>("unit");
    forms::TextBox& next = Add<forms::TextBox>("next");
  };
  auto f = std::make_shared<Captioned>();
  f->Show();
  f->txt.Validate = [&](bool& cancel) { cancel = !CheckTextBoxValue(f->txt, "numeric", "single"); };
  f->txt.SetFocus();
  forms::DoEvents();
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "Dew Temp.: \"abc\" is not a number!\r\nEnter a number, or empty the box."},
      {"-4E38", "Dew Temp.: -4E38 is out of range!"},
  };
  for (const auto& [typed, message] : cases) {
    scripted->Messages.clear();
    beeps = 0;
    f->txt.SetText(typed);
    f->next.SetFocus();
    forms::DoEvents();
    EXPECT_TRUE(f->txt.HasFocus()) << typed;
    EXPECT_EQ(beeps, 1) << typed;
    EXPECT_EQ(Prompts(), std::vector<std::string>{message});
  }
  // What the user types next goes to the box whose message was shown, and a number leaves it.
  f->txt.SetText("7");
  f->next.SetFocus();
  forms::DoEvents();
  EXPECT_TRUE(f->next.HasFocus());
  f->Unload();
}

// A box's limits name the box, the limit with its unit and what the limit is; a limit the property
// data set is compared as it stands, where the others forgive a trace below their shown digits.
TEST_F(FormHelpers, BoxLimitsNameTheBoxTheirUnitAndReasonAndDataLimitsAreExact) {
  class Captioned : public forms::Form {
   public:
    Captioned() : Form("FCaptioned", forms::FormKind::Window) {
      lbl.SetCaption("Dew Temp.");
      lbl.Move(120, 120, 1500, 300);
      txt.Move(1650, 100, 1000, 300);
    }
    forms::Label& lbl = Add<forms::Label>("lbl");
    forms::TextBox& txt = Add<forms::TextBox>("txt");
  };
  auto f = std::make_shared<Captioned>();
  f->Show();
  BoxLimits rounded{-100.0, "L", 100.0, "L"};
  rounded.Unit = "\xC2\xB0""C";
  BoxLimits data = rounded;
  TightenMaximum(data, 100.00009, "the highest dew temperature of R134a in the property data");
  TightenMinimum(data, -60.00002, "L", "the lowest dew temperature of R134a in the property data");
  BoxLimits looser = data;
  TightenMaximum(looser, 120, "ignored: not tighter");
  TightenMinimum(looser, -0.5, "S", "the freezing point of water");
  struct Case {
    const BoxLimits* limits;
    const char* typed;
    const char* message;  // "" = accepted
  };
  const Case cases[] = {
      {&rounded, "100.0004", ""},  // within the 3 decimals the rounded limit is compared to
      {&rounded, "100.001", "Input value must be lower than or equal to 100.0 \xC2\xB0""C in the box \"Dew Temp.\"!"},
      {&data, "100", ""},
      {&data, "100.0004",
       "Input value must be lower than or equal to 100.00 \xC2\xB0""C in the box \"Dew Temp.\" (the highest dew "
       "temperature of R134a in the property data)!"},
      {&data, "-60", ""},
      {&data, "-60.0004",
       "Input value must be higher than or equal to -60.00 \xC2\xB0""C in the box \"Dew Temp.\" (the lowest dew "
       "temperature of R134a in the property data)!"},
      {&looser, "100.0004",
       "Input value must be lower than or equal to 100.00 \xC2\xB0""C in the box \"Dew Temp.\" (the highest dew "
       "temperature of R134a in the property data)!"},
      {&looser, "-0.5",
       "Input value must be higher than -0.50 \xC2\xB0""C in the box \"Dew Temp.\" (the freezing point of water)!"},
      {&looser, "-0.4", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    scripted->Messages.clear();
    f->txt.SetText(c.typed);
    EXPECT_EQ(IsWithinBoxLimits(c.typed, *c.limits), std::string(c.message).empty());
    EXPECT_EQ(CheckBoxLimits(f->txt, *c.limits), std::string(c.message).empty());
    if (std::string(c.message).empty()) EXPECT_TRUE(Prompts().empty());
    else EXPECT_EQ(Prompts(), std::vector<std::string>{c.message});
  }
  EXPECT_EQ(MissingInputText(f->txt), "Some input data is missing: the box \"Dew Temp.\" is empty!");
  EXPECT_EQ(MissingInputText(std::string()), "Some input data is missing!");
  f->Unload();
}

// A limit is quoted as a value the box takes, whatever unit it was converted to: the general form
// would show 5500 kW in tons (1563.897) as 1564, which the box refuses; it is quoted cut inwards to
// the first decimal that the box takes, at either bound and in either mode. A value beyond the
// range of a Single names the box's range.
TEST_F(FormHelpers, EveryQuotedLimitIsOneTheBoxTakes) {
  class Captioned : public forms::Form {
   public:
    Captioned() : Form("FCaptioned", forms::FormKind::Window) {
      lbl.SetCaption("Capacity");
      lbl.Move(120, 120, 1500, 300);
      txt.Move(1650, 100, 1000, 300);
    }
    forms::Label& lbl = Add<forms::Label>("lbl");
    forms::TextBox& txt = Add<forms::TextBox>("txt");
  };
  auto f = std::make_shared<Captioned>();
  f->Show();
  const double tons = 5500.0 / 3.516853;  // 5500 kW in tons of refrigeration
  const double btu = 5500000.0 * 3.412142;  // in Btu/h
  struct Case {
    double limit;
    bool lower;
    const char* mode;
    const char* type;
    const char* quoted;
  };
  const Case cases[] = {
      {tons, false, "L", "single", "1563.8"},
      {tons, false, "S", "single", "1563.8"},
      {-tons, true, "L", "single", "-1563.8"},
      {-tons, true, "S", "single", "-1563.8"},
      {btu, false, "L", "single", "18760000"},  // the scientific form, a digit more each step
      {-btu, true, "S", "single", "-18760000"},  // cut towards the inside: up
      {5500, false, "L", "single", "5500"},
      {-40.0000057, true, "L", "single", "-40.00"},  // a trace beyond the digits shown is forgiven
      {99.9999943, false, "L", "single", "100.00"},
      {0.1234567, false, "L", "single", "0.123"},
      {2.0 / 3.0, false, "L", "double", "0.666666666666667"},
      {1563.95, false, "L", "double", "1563.95"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit) + " " + c.mode);
    BoxLimits l;
    l.Type = c.type;
    (c.lower ? l.Minimum : l.Maximum) = c.limit;
    (c.lower ? l.MinMode : l.MaxMode) = c.mode;
    const std::string quoted = QuotedLimitText(l, c.lower);
    EXPECT_EQ(quoted, c.quoted);
    // The value quoted lies on the inside: the box takes it (mode "L"), or takes what lies below
    // (above) it (mode "S").
    if (std::string(c.mode) == "L" && quoted.find('E') == std::string::npos) {
      EXPECT_TRUE(IsWithinBoxLimits(quoted, l));
    }
    const double q = vb::CDbl(quoted);
    EXPECT_TRUE(c.lower ? vb::Round(q - c.limit, 3) >= 0 : vb::Round(q - c.limit, 3) <= 0) << quoted;
  }
  // The refusal quotes it too.
  BoxLimits capacity{0.0, "S", tons, "L"};
  capacity.Unit = "tons";
  scripted->Messages.clear();
  f->txt.SetText("1564");
  EXPECT_FALSE(CheckBoxLimits(f->txt, capacity));
  EXPECT_EQ(Prompts(), std::vector<std::string>{
                           "Input value must be lower than or equal to 1563.8 tons in the box \"Capacity\"!"});
  f->txt.SetText("1563.8");
  EXPECT_TRUE(CheckBoxLimits(f->txt, capacity));
  // Beyond a Single: the range the box takes.
  scripted->Messages.clear();
  f->txt.SetText("1e39");
  EXPECT_FALSE(CheckBoxLimits(f->txt, capacity));
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Capacity: 1e39 is out of range!\r\nThe box takes above 0.000 up to "
                                                "1563.8 tons: enter a value in that range."});
  f->Unload();
}

// A fluid switch moves the limits of other boxes: each box that now holds a value its limits
// refuse is said at once, the others are not, and every value stays. Import and the fluid lists
// take the focus from a box that holds a refused value.
TEST_F(FormHelpers, ASwitchRechecksTheBoxesItMovesAndImportIsReachable) {
  class Captioned : public forms::Form {
   public:
    Captioned() : Form("FCaptioned", forms::FormKind::Window) {
      lbl.SetCaption("Dew Temp.");
      lbl.Move(120, 120, 1500, 300);
      dew.Move(1650, 100, 1000, 300);
      lbl2.SetCaption("Vapour Temp.");
      lbl2.Move(120, 520, 1500, 300);
      vapour.Move(1650, 500, 1000, 300);
      import.Move(1650, 900, 1000, 300);
      other.Move(1650, 1300, 1000, 300);
    }
    forms::Label& lbl = Add<forms::Label>("lbl");
    forms::TextBox& dew = Add<forms::TextBox>("dew");
    forms::Label& lbl2 = Add<forms::Label>("lbl2");
    forms::TextBox& vapour = Add<forms::TextBox>("vapour");
    forms::CommandButton& import = Add<forms::CommandButton>("import");
    forms::TextBox& other = Add<forms::TextBox>("other");
  };
  auto f = std::make_shared<Captioned>();
  f->Show();
  BoxLimits dewLimits{-40.0, "L", 70.0, "L"}, vapourLimits{-40.0, "L", 150.0, "L"};
  f->dew.SetText("80");
  f->vapour.SetText("100");
  scripted->Messages.clear();
  EXPECT_FALSE(RecheckSwitchedBoxes({{&f->dew, dewLimits}, {&f->vapour, vapourLimits}}));
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Input value must be lower than or equal to 70.00 in the box \"Dew Temp.\"!"});
  EXPECT_EQ(f->dew.Text(), "80");
  scripted->Messages.clear();
  EXPECT_TRUE(RecheckSwitchedBoxes({{&f->vapour, vapourLimits}}));
  EXPECT_TRUE(Prompts().empty());

  f->dew.Validate = [&](bool& cancel) { cancel = !CheckBoxLimits(f->dew, dewLimits); };
  ReachableWithoutValidation({&f->import});
  f->dew.SetFocus();
  forms::DoEvents();
  f->other.SetFocus();
  forms::DoEvents();
  EXPECT_TRUE(f->dew.HasFocus()) << "an ordinary box is refused the focus";
  f->import.SetFocus();
  forms::DoEvents();
  EXPECT_TRUE(f->import.HasFocus()) << "Import is reached";
  f->Unload();
}

TEST_F(FormHelpers, RangeMessagesByModeAndBound) {
  EXPECT_FALSE(ShowRangeMessage("str", "", "8"));
  EXPECT_FALSE(ShowRangeMessage("s", "Min", "1.5"));
  EXPECT_FALSE(ShowRangeMessage("S", "max", "2"));
  EXPECT_FALSE(ShowRangeMessage("l", "MIN", "0"));
  EXPECT_FALSE(ShowRangeMessage("L", "upper", "9"));
  EXPECT_FALSE(ShowRangeMessage("X", "MIN", "9"));  // beeps, shows nothing
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"You can enter not more than 8 characters",
                                                 "Input value must be higher than 1.5", "Input value must be lower than 2",
                                                 "Input value must be higher than or equal to 0",
                                                 "Input value must be lower than or equal to 9"}));
  EXPECT_EQ(beeps, 6);
}

TEST_F(FormHelpers, FoulingSuggestionsByOutletTemperatureAndSeaWater) {
  vb::Single fouling = 0;
  // Only the outlet-temperature box acts.
  EXPECT_FALSE(SuggestFoulingByOutletTemp(3, "70", 0.43f, 60, 4.3e-5f, 6.5e-5f, fouling));
  // At the limit with the normal fouling in the box: the raised value is suggested.
  EXPECT_TRUE(SuggestFoulingByOutletTemp(4, "60", 0.43f, 60, 4.3e-5f, 6.5e-5f, fouling));
  EXPECT_FLOAT_EQ(fouling, 6.5e-5f);
  ASSERT_EQ(scripted->Messages.size(), 1u);
  EXPECT_EQ(scripted->Messages[0].Prompt,
            "If the secondary fluid outlet temperature is higher than 60 a fouling factor of 6.5E-05 is suggested!");
  // Above the limit with the raised value already there: nothing.
  EXPECT_FALSE(SuggestFoulingByOutletTemp(4, "65", 0.65f, 60, 4.3e-5f, 6.5e-5f, fouling));
  // Below the limit, the raised value goes back to the normal one silently.
  fouling = 0;
  EXPECT_TRUE(SuggestFoulingByOutletTemp(4, "45", 0.65f, 60, 4.3e-5f, 6.5e-5f, fouling));
  EXPECT_FLOAT_EQ(fouling, 4.3e-5f);
  EXPECT_FALSE(SuggestFoulingByOutletTemp(4, "45", 0.5f, 60, 4.3e-5f, 6.5e-5f, fouling));
  EXPECT_FALSE(SuggestFoulingByOutletTemp(4, "", 0.43f, 60, 4.3e-5f, 6.5e-5f, fouling)) << "not yet typed";
  EXPECT_EQ(scripted->Messages.size(), 1u);

  scripted->Messages.clear();
  fouling = 0;
  EXPECT_TRUE(CheckFoulingFactor(10001, 4.3e-5f, 4.3e-5f, 8.6e-5f, fouling));
  EXPECT_FLOAT_EQ(fouling, 8.6e-5f);
  EXPECT_FALSE(CheckFoulingFactor(10001, 8.6e-5f, 4.3e-5f, 8.6e-5f, fouling));
  // Any other fluid is never changed, only warned about above the suggestion.
  fouling = 1;
  EXPECT_FALSE(CheckFoulingFactor(2001, 1.2e-4f, 4.3e-5f, 8.6e-5f, fouling));
  EXPECT_FALSE(CheckFoulingFactor(2001, 4.3e-5f, 4.3e-5f, 8.6e-5f, fouling));
  EXPECT_EQ(fouling, 1);
  EXPECT_EQ(Prompts(), (std::vector<std::string>{
                           "By chosing sea water as secondary fluid a fouling factor of 8.6E-05 is suggested!",
                           "The secondary fluid fouling factor 0.00012 is higher than the suggested one 4.3E-05. "
                           "Please, be sure that's the correct value!"}));
}

TEST_F(FormHelpers, ConcentrationBoxFollowsTheFluid) {
  FluidListEntry glycol{"Ethylene glycol", 2002, 1, 10, 50};
  FluidListEntry water{"Water", 2001, 0, 0, 0};
  form->txtValue.SetText("60");
  SetConcentrationBox(glycol, form->txtValue);
  EXPECT_TRUE(form->txtValue.Enabled());
  EXPECT_EQ(form->txtValue.Text(), "") << "outside 10 .. 50";
  form->txtValue.SetText("50");
  SetConcentrationBox(glycol, form->txtValue);
  EXPECT_EQ(form->txtValue.Text(), "50");
  EXPECT_EQ(form->txtValue.BackColor(), forms::color::WindowBackground);
  SetConcentrationBox(water, form->txtValue);
  EXPECT_FALSE(form->txtValue.Enabled());
  EXPECT_EQ(form->txtValue.Text(), "");
  EXPECT_EQ(form->txtValue.BackColor(), forms::color::ButtonFace);
}

TEST_F(FormHelpers, EnterAndArrowKeysMoveTheFocus) {
  form->txtValue.SetFocus();
  forms::DoEvents();
  vb::Integer key = 13;
  KeyPressNextField(key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(form->txtNext.HasFocus());
  key = 'a';
  KeyPressNextField(key);
  EXPECT_EQ(key, 'a');
  KeyUpMoveField(forms::key::Down);
  EXPECT_TRUE(form->txtLast.HasFocus());
  KeyUpMoveField(forms::key::Up);
  KeyUpMoveField(forms::key::Up);
  EXPECT_TRUE(form->txtValue.HasFocus());
  KeyUpMoveField(forms::key::Left);
  EXPECT_TRUE(form->txtValue.HasFocus());
  form->txtValue.SetText("12.5");
  SelectAllText(form->txtValue);
  EXPECT_EQ(form->txtValue.SelLength(), 4);
}

TEST_F(FormHelpers, CombosFromListsAndFindingItems) {
  int clicks = 0;
  form->cboFluid.Click = [&] { ++clicks; };
  EXPECT_EQ(FindComboIndex(form->cboFluid, "R134a"), 0) << "empty list";
  form->cboFluid.AddItem("kept");
  FillFlowArrangementCombo(form->cboFluid);
  EXPECT_EQ(form->cboFluid.ListCount(), 3);
  EXPECT_EQ(form->cboFluid.List(2), "Co-current");
  const std::vector<FluidListEntry> fluids{{"R134a", 1, 0, 0, 0}, {"R407C", 2, 0, 0, 0}, {"R717", 3, 0, 0, 0}};
  FillComboFromArray(form->cboFluid, fluids, 2);
  EXPECT_EQ(form->cboFluid.ListCount(), 3);
  EXPECT_EQ(form->cboFluid.Text(), "R717");
  EXPECT_EQ(clicks, 1);
  FillComboFromArray(form->cboFluid, fluids, -1);
  EXPECT_EQ(form->cboFluid.ListIndex(), -1);
  EXPECT_EQ(FindComboIndex(form->cboFluid, "r407c"), 1);
  EXPECT_EQ(FindComboIndex(form->cboFluid, "R22"), 0);
  EXPECT_EQ(FindComboIndex(form->cboFluid, ""), 0);
  form->cboFluid.Clear();
  FillCorrectionCombo(form->cboFluid);
  FillRefPassesCombo(form->cboFluid);
  EXPECT_EQ(form->cboFluid.List(3), "Gen. corr. on Q");
  EXPECT_EQ(form->cboFluid.List(7), "8");
}

TEST_F(FormHelpers, ComboFromRecordsKeepsTheAllItemAndTheSelection) {
  const std::filesystem::path database = std::filesystem::path(TRELM_PROGRAM_DIR) / "data" / "stgen.db";
  ASSERT_TRUE(std::filesystem::exists(database));
  auto cn = std::make_shared<db::Connection>();
  cn->Open(database);
  db::Recordset models;
  models.OpenTable(cn, "C_Models", {"Model"});
  ASSERT_GT(models.RecordCount(), 1);
  models.MoveFirst();
  models.MoveNext();
  const std::string second = com::ConvertTo<std::string>(models.Field("Model"));
  const int records = models.RecordCount();

  form->cboFluid.AddItem("-- ALL --");
  form->cboFluid.AddItem(second);
  form->cboFluid.SetListIndex(1);
  FillComboFromRecordset(models, "MODEL", form->cboFluid, "-- ALL --", true);
  EXPECT_EQ(form->cboFluid.List(0), "-- ALL --");
  EXPECT_NE(form->cboFluid.List(1), "-- ALL --") << "the all item is not added twice";
  EXPECT_EQ(form->cboFluid.ListCount(), 2 + records);
  EXPECT_EQ(form->cboFluid.Text(), second) << "the previous choice, found again among the records";

  FillComboFromRecordset(models, "Model", form->cboFluid, "", false);
  EXPECT_EQ(form->cboFluid.ListCount(), records);
  EXPECT_EQ(form->cboFluid.Text(), second);
  EXPECT_TRUE(scripted->Messages.empty());

  FillComboFromRecordset(models, "NoSuchField", form->cboFluid, "", true);
  ASSERT_EQ(scripted->Messages.size(), 1u);
  EXPECT_EQ(scripted->Messages[0].Title, "Warning!");
  EXPECT_NE(scripted->Messages[0].Prompt.find("ROUTINE: FillComboFromRecordset"), std::string::npos);

  db::Command query(cn, "Get_Message");
  query.Append(db::Parameter{"[CODE?]", db::ParamType::VarChar, 10, com::Variant(std::string("W9999"))});
  db::Recordset none;
  none.Open(query);
  scripted->Messages.clear();
  FillComboFromRecordset(none, "Message", form->cboFluid, "", false);
  ASSERT_EQ(scripted->Messages.size(), 1u);
  EXPECT_EQ(scripted->Messages[0].Prompt.rfind("Error 3021\r\nNo record found!", 0), 0u) << scripted->Messages[0].Prompt;
}

TEST_F(FormHelpers, ListViewColumnsAreAlignedToTheWiderOne) {
  for (auto* l : {&form->lvwHeader, &form->lvwResult}) {
    l->AddColumn("Model", 1500);
    l->AddColumn("Q", 900);
  }
  form->lvwResult.AddColumn("extra", 600);
  form->lvwHeader.SetColumnWidth(2, 1200);
  form->lvwResult.SetColumnWidth(1, 2100);
  AlignListViewColumns(form->lvwHeader, form->lvwResult);
  EXPECT_EQ(form->lvwHeader.ColumnWidth(1), 2100);
  EXPECT_EQ(form->lvwResult.ColumnWidth(2), 1200);
  EXPECT_EQ(form->lvwResult.ColumnWidth(3), 600);
}

TEST_F(FormHelpers, FontNameOfEveryControlAndCentring) {
  SetFormFontName(*form, "Liberation Sans");
  for (forms::Control* c : form->Controls()) EXPECT_EQ(c->FontName(), "Liberation Sans") << c->Name();
  form->Move(0, 0, 3000, forms::ScreenHeightTwips() + 1500);
  CenterFormOnScreen(*form);
  EXPECT_DOUBLE_EQ(form->Top(), 750) << "a form taller than the screen moves down by half the excess";
  EXPECT_DOUBLE_EQ(form->Left(), (forms::ScreenWidthTwips() - 3000) / 2);
}

}  // namespace
