#pragma once
// What the tests of the three rating forms (condenser, evaporator, desuperheater) check alike: the
// result list that follows the window's size, and the message of a job file whose line names a
// position its list does not offer.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/scripted_presenter.h"

namespace formtest {

// Enlarged, the window shows more of the result list (the header following it); made small, the
// list keeps its designed size, however small the window is made.
template <class Form>
void ExpectResultListFollowsTheWindow(Form& f) {
  const double width = f.lstResult.Width(), height = f.lstResult.Height();
  f.Move(0, 0, f.Width() + 3000, f.Height() + 2000);
  forms::ProcessEventsFor(100);
  EXPECT_NEAR(f.lstResult.Width(), width + 3000, 200);
  EXPECT_NEAR(f.lstResult.Height(), height + 2000, 200);
  EXPECT_EQ(f.lstHeader.Width(), f.lstResult.Width()) << "the header follows the list";
  f.Move(0, 0, 4000, 3000);
  forms::ProcessEventsFor(100);
  const double smallest = f.lstResult.Width();
  EXPECT_LE(smallest, width);
  EXPECT_LE(f.lstResult.Height(), height);
  f.Move(0, 0, 2000, 1500);
  forms::ProcessEventsFor(100);
  EXPECT_EQ(f.lstResult.Width(), smallest) << "however small the window is made";
}

// The start of the message of job file `file` whose line `line` (from 1) holds `held` where the
// position of `what` in `list` belongs.
inline std::string ChoiceDamageText(const std::string& file, int line, const std::string& what,
                                    const forms::ComboBox& list, const std::string& held) {
  return "The file " + file + " cannot be imported: line " + std::to_string(line) + " should hold the position of " +
         what + " in its list, a whole number from 0 to " + std::to_string(list.ListCount() - 1) +
         ", but it holds \"" + held + "\".";
}

// Everything of a form a user can see or change, one text per control: each text box's text and
// state, each list's items and selection, each option and check box, each label's caption, each
// list view's rows.
inline std::vector<std::string> FormState(const forms::Form& form) {
  std::vector<std::string> state;
  for (const forms::Control* c : form.Controls()) {
    const std::string name = c->Name() + (c->Index() >= 0 ? "(" + std::to_string(c->Index()) + ")" : "") + "=";
    if (const auto* t = dynamic_cast<const forms::TextBox*>(c)) {
      state.push_back(name + t->Text() + (t->Enabled() ? "" : " [disabled]") + (t->Locked() ? " [locked]" : ""));
    } else if (const auto* b = dynamic_cast<const forms::ComboBox*>(c)) {
      std::string items;
      for (vb::Integer i = 0; i < b->ListCount(); ++i) items += b->List(i) + "|";
      state.push_back(name + "[" + items + "] " + std::to_string(b->ListIndex()) + " " + b->Text() +
                      (b->Enabled() ? "" : " [disabled]"));
    } else if (const auto* l = dynamic_cast<const forms::ListBox*>(c)) {
      std::string items;
      for (vb::Integer i = 0; i < l->ListCount(); ++i) items += l->List(i) + (l->Selected(i) ? "*|" : "|");
      state.push_back(name + "[" + items + "]");
    } else if (const auto* k = dynamic_cast<const forms::CheckBox*>(c)) {
      state.push_back(name + std::to_string(k->Value()) + (k->Enabled() ? "" : " [disabled]"));
    } else if (const auto* o = dynamic_cast<const forms::OptionButton*>(c)) {
      state.push_back(name + (o->Value() ? "1" : "0"));
    } else if (const auto* a = dynamic_cast<const forms::Label*>(c)) {
      state.push_back(name + a->Caption());
    } else if (const auto* v = dynamic_cast<const forms::ListView*>(c)) {
      std::string rows;
      for (vb::Long i = 1; i <= v->ItemCount(); ++i) rows += v->ItemText(i) + "|";
      state.push_back(name + "[" + rows + "]");
    }
  }
  return state;
}

// True when message names line `line` ("line 8", "Line 8"; any line for 0).
inline bool NamesLine(const std::string& message, size_t line) {
  for (size_t at = message.find("ine "); at != std::string::npos; at = message.find("ine ", at + 1)) {
    if (at == 0 || (message[at - 1] != 'l' && message[at - 1] != 'L')) continue;
    size_t end = at + 4;
    while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end]))) ++end;
    if (end == at + 4) continue;
    if (line == 0 || message.substr(at + 4, end - at - 4) == std::to_string(line)) return true;
  }
  return false;
}

// The bad values a damaged job-file line is replaced by: a name no list offers, numbers beyond a
// box's range or an Integer's, a negative number, letters.
inline const std::vector<std::string>& BadLineValues() {
  static const std::vector<std::string> values = {"NOSUCH", "40000", "1e30", "-999", "abc"};
  return values;
}

// Imports the lines of a good job file (as exported by the form) damaged at every line in every way:
// the line cut, emptied and replaced by each of BadLineValues(). Every import that is refused
// leaves the whole form as it was (FormState and the form's values in calculation units, given by
// values) and shows one message, which names the damaged line (or, for a cut line, some line). An
// import that is taken is followed by the good file, so that each case starts from the same form.
// import(path) is the form's ImportFromFile. Returns the refused cases ("line 36 replaced by 40000").
template <class Form, class Import>
std::set<std::string> ExpectRefusedImportsChangeNothing(Form& form, const std::vector<std::string>& good, const std::filesystem::path& bad,
                                      forms::ScriptedPresenter& presenter, Import import,
                                      const std::function<std::vector<std::string>()>& values) {
  auto write = [&](const std::vector<std::string>& lines) {
    std::ofstream out(bad, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << "\r\n";
  };
  auto state = [&] {
    std::vector<std::string> s = FormState(form);
    for (const std::string& v : values()) s.push_back(v);
    return s;
  };
  const std::string goodPath = bad.string() + ".good.cal";
  {
    std::ofstream out(goodPath, std::ios::binary | std::ios::trunc);
    for (const std::string& l : good) out << l << "\r\n";
  }
  std::set<std::string> refused;
  for (size_t line = 0; line < good.size(); ++line) {
    std::vector<std::pair<std::string, std::vector<std::string>>> damaged;
    auto cut = good;
    cut.erase(cut.begin() + static_cast<std::ptrdiff_t>(line));
    damaged.emplace_back("cut", cut);
    auto emptied = good;
    emptied[line].clear();
    damaged.emplace_back("emptied", emptied);
    for (const std::string& value : BadLineValues()) {
      auto replaced = good;
      replaced[line] = value;
      if (replaced != good) damaged.emplace_back("replaced by " + value, replaced);
    }
    for (const auto& [how, lines] : damaged) {
      const std::string name = "line " + std::to_string(line + 1) + " " + how;
      SCOPED_TRACE(name);
      write(lines);
      const std::vector<std::string> before = state();
      presenter.Messages.clear();
      if (import(bad.string())) {
        presenter.Messages.clear();
        EXPECT_TRUE(import(goodPath)) << "the good file reads again";
        continue;
      }
      refused.insert(name);
      EXPECT_EQ(state(), before) << "a refused import changes nothing";
      EXPECT_EQ(presenter.Messages.size(), 1u);
      if (presenter.Messages.empty()) continue;
      const std::string& message = presenter.Messages[0].Prompt;
      EXPECT_EQ(message.find("ROUTINE"), std::string::npos) << message;
      EXPECT_EQ(message.rfind("Error ", 0), std::string::npos) << message;
      EXPECT_TRUE(NamesLine(message, how == "cut" ? 0 : line + 1)) << message;
    }
  }
  return refused;
}

}  // namespace formtest
