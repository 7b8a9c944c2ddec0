#pragma once
// What a user meets typing odd values into the entry boxes of a rating form: each value typed into
// a box as the form opened, the box left with Tab, then CALCULATE. The program answers every value in
// its own words (no error number, no name of a routine or of the property component), a value the
// box refuses leaves every other box as it was and is refused again at CALCULATE, and a value at a
// limit the box quotes is taken and rated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/scripted_presenter.h"

namespace formtest {

// The part of a message that is not the program's own words: an error number ("Error 13"), the
// property component ("VORTAX"), a routine line ("ROUTINE", "FDesup/txtRef_LostFocus") or a
// routine's name ("CalculateTPref", "BalanceBrineSideDesup", "Get_ThermalEfficiency_1_2N"); empty
// when there is none.
inline std::string InternalTextIn(const std::string& message) {
  static const std::regex internal(
      "Error [0-9]+|VORTAX|ROUTINE|\\b[A-Z][a-z]+[A-Z][a-z]+[A-Za-z]*\\b|\\b[A-Za-z]+_[A-Za-z0-9_]+\\b|"
      "\\b[a-z]+[A-Z][A-Za-z]*/[A-Za-z_]+");
  std::smatch m;
  return std::regex_search(message, m, internal) ? m.str() : std::string();
}

// The values every box is tried with: texts that are no number (letters, nan, inf, blanks, a
// number beyond any Single), numbers with the other separator or blanks around them, an empty box,
// numbers far beyond any box's range and the zeros.
inline const std::vector<std::string>& OddEntries() {
  static const std::vector<std::string> values = {"abc", "nan",   "inf", "1,5",    " 5 ", "",   "   ",
                                                  "1e309", "1e39", "1e30", "99999", "-99999", "-0", "0"};
  return values;
}

// A limit a refusal quotes: "Input value must be higher than or equal to -20.00 °C in the box ...".
struct QuotedLimit {
  bool Lower = false;
  bool Inclusive = false;  // "or equal to": the limit itself is taken
  std::string Text;        // as quoted
};
inline std::optional<QuotedLimit> QuotedLimitIn(const std::string& message) {
  static const std::regex limit("must be (higher|lower) than (or equal to )?(-?[0-9]+(\\.[0-9]+)?(E[-+]?[0-9]+)?)");
  std::smatch m;
  if (!std::regex_search(message, m, limit)) return std::nullopt;
  return QuotedLimit{m[1] == "higher", m[2].matched, m[3].str()};
}

// The texts of the text boxes of the form but those of except, in the order of the controls; the
// boxes closed to typing hold what the last run computed, which any change of an entry clears, and
// are left out.
inline std::vector<std::string> OtherBoxTexts(const forms::Form& form, const std::vector<const forms::TextBox*>& except) {
  std::vector<std::string> texts;
  for (const forms::Control* c : form.Controls())
    if (const auto* t = dynamic_cast<const forms::TextBox*>(c);
        t && t->Enabled() && std::find(except.begin(), except.end(), t) == except.end())
      texts.push_back(t->Name() + "(" + std::to_string(t->Index()) + ")=" + t->Text());
  return texts;
}

// What happened to one typed value.
struct EntryOutcome {
  bool Taken = false;  // the focus left the box
  std::vector<std::string> Typing, Calculating;  // the messages shown
  std::vector<std::string> OthersBefore, OthersTyped, OthersCalculated;
  bool Listed = false;  // CALCULATE listed rated models
};

// Drives one form: typing into a box and leaving it with Tab, then CALCULATE.
class EntryDriver {
 public:
  // computed names the boxes that hold what the last run computed while they are open to typing (a
  // change of any entry clears them): they are left out of the comparison of the other boxes.
  EntryDriver(forms::Form& form, forms::ScriptedPresenter& presenter, forms::CommandButton& calculate,
              std::function<bool()> listed, std::function<std::vector<const forms::TextBox*>()> computed = {})
      : form_(form), presenter_(presenter), calculate_(calculate), listed_(std::move(listed)),
        computed_(std::move(computed)) {}

  // Types text into box (as a user does: the focus in the box, the text, Tab). True when the focus
  // left the box.
  bool Type(forms::TextBox& box, const std::string& text) {
    box.SetFocus();
    forms::DoEvents();
    box.SetText(text);
    forms::SendTab();
    forms::DoEvents();
    return !box.HasFocus();
  }

  // Types text into box whatever box holds the focus now: a box CALCULATE refused keeps it, and
  // would not let it go while the entry it depends on is still the one being tried. The box's own
  // check and storing run as they do when it is typed.
  bool Restore(forms::TextBox& box, const std::string& text) {
    box.CausesValidation = false;
    box.SetFocus();
    forms::DoEvents();
    box.CausesValidation = true;
    box.SetText(text);
    forms::SendTab();
    forms::DoEvents();
    return !box.HasFocus();
  }

  EntryOutcome Try(forms::TextBox& box, const std::string& text) {
    EntryOutcome o;
    std::vector<const forms::TextBox*> left = {&box};
    if (computed_)
      for (const forms::TextBox* c : computed_()) left.push_back(c);
    o.OthersBefore = OtherBoxTexts(form_, left);
    presenter_.Messages.clear();
    o.Taken = Type(box, text);
    for (const auto& m : presenter_.Messages) o.Typing.push_back(m.Prompt);
    o.OthersTyped = OtherBoxTexts(form_, left);
    presenter_.Messages.clear();
    calculate_.DoClick();
    forms::DoEvents();
    for (const auto& m : presenter_.Messages) o.Calculating.push_back(m.Prompt);
    o.OthersCalculated = OtherBoxTexts(form_, left);
    o.Listed = listed_();
    presenter_.Messages.clear();
    return o;
  }

 private:
  forms::Form& form_;
  forms::ScriptedPresenter& presenter_;
  forms::CommandButton& calculate_;
  std::function<bool()> listed_;
  std::function<std::vector<const forms::TextBox*>()> computed_;
};

// True when message speaks of the box named caption: its range message ("... in the box "Capacity"
// ...") or its number messages ("Capacity: "abc" is not a number!").
inline bool NamesBox(const std::string& message, const std::string& caption) {
  return message.find("in the box \"" + caption + "\"") != std::string::npos || message.rfind(caption + ": ", 0) == 0 ||
         message.find("the box \"" + caption + "\" is empty") != std::string::npos;
}

// A number a step beyond (or, with inward, inside) a quoted limit, as typed.
inline std::string StepFrom(const QuotedLimit& limit, bool inward) {
  const double v = std::stod(limit.Text);
  const double step = std::max(0.01, std::fabs(v) * 1e-5);
  const double beyond = limit.Lower == inward ? v + step : v - step;
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", beyond);
  return text;
}

// Every box of boxes tried with OddEntries() and with its quoted limits (at them, a step beyond and
// a step inside), each typed into the box as the form stands, the box left with Tab, CALCULATE
// pressed, and the box's own text typed back afterwards. Expected of every case: no message with an
// error number or an internal name; a text that is no number, or a number beyond a Single, refused
// at once with the box named; a refused value refused again at CALCULATE, naming the box, with
// every other box as it was and nothing listed; a value beyond a quoted limit refused naming the
// box; a value at a limit the box takes (or a step inside one it refuses itself) taken, and rated
// by CALCULATE: models listed, or else a message of the duty's own checks that does not refuse
// the box (plausible(message) says which).
inline void ExpectEveryBoxAnswersInItsOwnWords(EntryDriver& d, const std::vector<forms::TextBox*>& boxes,
                                               const std::function<bool(const std::string&)>& plausible) {
  for (forms::TextBox* box : boxes) {
    const std::string caption = forms::NamingCaption(*box);
    const std::string name = box->Name() + "(" + std::to_string(box->Index()) + ") \"" + caption + "\"";
    ASSERT_FALSE(caption.empty()) << name;
    const std::string original = box->Text();
    auto restore = [&] {
      EXPECT_TRUE(d.Restore(*box, original)) << name << ": its own text typed back";
    };
    auto ownWords = [&](const EntryOutcome& o, const std::string& text) {
      for (const auto& m : o.Typing) EXPECT_EQ(InternalTextIn(m), "") << name << " <" << text << "> typed: " << m;
      for (const auto& m : o.Calculating) EXPECT_EQ(InternalTextIn(m), "") << name << " <" << text << "> calculated: " << m;
    };
    auto refused = [&](const EntryOutcome& o, const std::string& text) {
      SCOPED_TRACE(name + " <" + text + ">");
      EXPECT_FALSE(o.Taken) << "the value is refused as it is typed";
      ASSERT_FALSE(o.Typing.empty());
      EXPECT_TRUE(NamesBox(o.Typing.front(), caption)) << o.Typing.front();
      EXPECT_EQ(o.OthersTyped, o.OthersBefore) << "a refused value changes no other box";
      ASSERT_FALSE(o.Calculating.empty()) << "CALCULATE refuses it again";
      EXPECT_TRUE(NamesBox(o.Calculating.front(), caption)) << o.Calculating.front();
      EXPECT_EQ(o.OthersCalculated, o.OthersBefore) << "nothing is computed from a refused value";
      EXPECT_FALSE(o.Listed);
    };
    auto rated = [&](const EntryOutcome& o, const std::string& text) {
      SCOPED_TRACE(name + " <" + text + ">");
      EXPECT_TRUE(o.Taken) << (o.Typing.empty() ? "" : o.Typing.front());
      for (const auto& m : o.Calculating) EXPECT_FALSE(NamesBox(m, caption)) << m;
      if (!o.Listed) {
        EXPECT_FALSE(o.Calculating.empty()) << "nothing listed and nothing said";
        for (const auto& m : o.Calculating) EXPECT_TRUE(plausible(m)) << "neither rated nor a check of the duty: " << m;
      }
    };
    std::optional<QuotedLimit> lower, upper;
    for (const std::string& text : OddEntries()) {
      const EntryOutcome o = d.Try(*box, text);
      ownWords(o, text);
      const bool number = text != "abc" && text != "nan" && text != "inf" && text != "   " && text != "1e309" &&
                          text != "1e39";
      if (!number) refused(o, text);
      if (!o.Taken && !o.Typing.empty()) {
        if (text == "-99999") lower = QuotedLimitIn(o.Typing.front());
        if (text == "99999") upper = QuotedLimitIn(o.Typing.front());
      }
      if (!o.Taken && number) refused(o, text);
      restore();
    }
    for (const std::optional<QuotedLimit>& limit : {lower, upper}) {
      if (!limit) continue;
      const std::string at = limit->Text, beyond = StepFrom(*limit, false), inside = StepFrom(*limit, true);
      for (const auto& [text, taken] : {std::pair{at, limit->Inclusive}, std::pair{beyond, false}, std::pair{inside, true}}) {
        const EntryOutcome o = d.Try(*box, text);
        ownWords(o, text);
        if (!taken) refused(o, text);
        else if (text == at || !limit->Inclusive) rated(o, text);
        else EXPECT_TRUE(o.Taken) << name << " <" << text << ">";
        restore();
      }
    }
  }
}

// The limit the box quotes when far is typed into it (a value beyond every limit, "-99999" for the
// lower one); the box keeps what it held. Nothing when the box takes far.
inline std::optional<QuotedLimit> QuotedLimitOf(EntryDriver& d, forms::ScriptedPresenter& presenter, forms::TextBox& box,
                                                const std::string& far) {
  const std::string held = box.Text();
  presenter.Messages.clear();
  const bool taken = d.Type(box, far);
  std::optional<QuotedLimit> limit;
  if (!taken && !presenter.Messages.empty()) limit = QuotedLimitIn(presenter.Messages.front().Prompt);
  d.Restore(box, held);
  presenter.Messages.clear();
  return limit;
}

// A job file exported with one fluid of a list and the texts of its boxes as the form showed them.
struct FluidJob {
  std::string Fluid;  // as the list names it
  std::string File;
  std::vector<std::pair<forms::TextBox*, std::string>> Shown;
};

// Each job imported into the window showing every other fluid of list (selected by select(index),
// the window left as that makes it; False: a fluid a window cannot be put on here): the import is taken without a word, and the form then shows
// the file's fluid in list and the file's texts in its boxes.
template <class Import>
void ExpectJobsImportIntoWindowsOnEveryOtherFluid(forms::ComboBox& list, forms::ScriptedPresenter& presenter,
                                                  const std::vector<FluidJob>& jobs,
                                                  const std::function<bool(vb::Integer)>& select, Import import,
                                                  const std::function<bool(const std::string&)>& notice = {}) {
  for (const FluidJob& job : jobs) {
    for (vb::Integer window = 0; window < list.ListCount(); ++window) {
      if (list.List(window) == job.Fluid) continue;
      SCOPED_TRACE("the job on " + job.Fluid + " imported into a window on " + list.List(window));
      if (!select(window)) continue;
      presenter.Messages.clear();
      EXPECT_TRUE(import(job.File));
      for (const auto& m : presenter.Messages)
        if (!notice || !notice(m.Prompt)) ADD_FAILURE() << m.Prompt;
      EXPECT_EQ(list.Text(), job.Fluid);
      for (const auto& [box, text] : job.Shown)
        EXPECT_EQ(box->Text(), text) << box->Name() << "(" << box->Index() << ")";
    }
  }
}

}  // namespace formtest
