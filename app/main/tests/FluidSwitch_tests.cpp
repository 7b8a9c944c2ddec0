// The secondary-fluid list is reached past a box that refuses its text (the list takes the focus
// without the box's check, so that the user can choose what the box is judged by): the switch says
// what is wrong with the box in the user's words and computes nothing from its text, in every
// rating form and application, for every box and for texts that are no number or beyond any
// number; and a box the new fluid's range refuses is said at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FCond.h"
#include "FDesup.h"
#include "FEvap.h"
#include "ProgramSessionTest.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;
using trelm::ProgramGlobals;

// Texts of the run time and the program's internals that a message in words never holds.
// The fouling a box beyond a Single would have left (1E39 / 10000 in a Single) is never quoted.
const char* const kInternal[] = {"Error ", "ROUTINE", "FORM:", "Type mismatch", "Overflow", "1.00000004091848E+35",
                                 "1E+35 is"};

// One rating window seen through what the switch touches.
struct Window {
  std::string name;
  std::shared_ptr<forms::Form> form;
  forms::ControlArray<forms::TextBox>* boxes = nullptr;
  forms::ComboBox* fluids = nullptr;
  std::function<void(vb::Integer, bool&)> validate;  // the box's Validate, as leaving it runs it
  std::function<void(vb::Integer)> leave;            // its LostFocus
};

Window Open(const std::string& which) {
  Window w;
  w.name = which;
  auto wire = [&](auto f) {
    w.form = f;
    w.boxes = &f->txtBrine;
    w.fluids = &f->cboBrine;
    w.validate = [f](vb::Integer i, bool& cancel) { f->txtBrine_Validate(i, cancel); };
    w.leave = [f](vb::Integer i) { f->txtBrine_LostFocus(i); };
  };
  if (which == "condenser") wire(trelm::FCond::ShowNew());
  else if (which == "desuperheater") wire(trelm::FDesup::ShowNew());
  else {
    auto f = trelm::FEvap::ShowNew();
    if (which == "heat pump") {
      f->cboApp.SetListIndex(1);
      f->LoadDefaultValues();
    }
    wire(f);
  }
  return w;
}

class FluidSwitchTest : public programtest::ProgramSessionTest {
 protected:
  FluidSwitchTest() : ProgramSessionTest("fluid_switch") {}
  void SetUp() override {
    ProgramSessionTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    trelm::GetCheckValues();
    ProgramGlobals.RDVersion = true;  // the desuperheater form is an R&D one
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> v;
    for (const auto& m : messages->Messages) v.push_back(m.Prompt);
    return v;
  }
  void ExpectInWords(const std::string& when) {
    for (const std::string& p : Prompts())
      for (const char* internal : kInternal) EXPECT_EQ(p.find(internal), std::string::npos) << when << ": " << p;
  }
};

TEST_F(FluidSwitchTest, AFluidChosenPastARefusedBoxSaysWhatIsWrongWithItInWords) {
  for (const char* which : {"condenser", "evaporator", "heat pump", "desuperheater"}) {
    Window w = Open(which);
    // A glycol with its concentration, so that every box of the fluid takes a text.
    w.fluids->SetText("Ethylene glycol");
    w.boxes->operator()(1).SetText("30");
    w.leave(1);
    std::vector<vb::Integer> typed;
    for (forms::TextBox* b : w.boxes->Elements())
      if (b->Enabled() && !b->Locked() && b->Visible()) typed.push_back(b->Index());
    ASSERT_GE(typed.size(), 4u) << which;
    for (vb::Integer i : typed) {
      for (const char* text : {"abc", "1e39", "-", "1e400"}) {
        SCOPED_TRACE(std::string(which) + ", box " + std::to_string(i) + " holding " + text);
        forms::TextBox& box = (*w.boxes)(i);
        const std::string kept = box.Text();
        box.SetText(text);  // left for the list without its check
        for (const char* fluid : {"Propylene glycol", "Water", "Ethylene glycol"}) {
          messages->Messages.clear();
          w.fluids->SetText(fluid);
          ExpectInWords(std::string("choosing ") + fluid);
          // The box keeps what the user left in it, and the switch says what is wrong with it; the
          // concentration of a fluid that has none, or beyond the fluid's range, is emptied.
          if (box.Text().empty()) {
            EXPECT_EQ(i, 1) << "only the concentration box is emptied by a switch";
            box.SetText(text);
            continue;
          }
          EXPECT_EQ(box.Text(), text);
          bool quoted = false;
          for (const std::string& p : Prompts()) quoted = quoted || p.find(std::string("\"") + text + "\"") != std::string::npos || p.find(std::string(": ") + text + " is") != std::string::npos;
          EXPECT_TRUE(quoted) << (Prompts().empty() ? std::string("no message") : Prompts()[0]);
        }
        // Another box left afterwards is checked as ever, without reading the refused one.
        const vb::Integer other = i == typed.front() ? typed.back() : typed.front();
        messages->Messages.clear();
        bool cancel = false;
        w.validate(other, cancel);
        ExpectInWords("leaving another box");
        box.SetText(kept);
        if (i == 1) w.fluids->SetText("Ethylene glycol");
        bool refused = false;
        w.validate(i, refused);
        EXPECT_FALSE(refused) << "the box takes its value back";
        w.leave(i);
      }
    }
    w.form->UnloadSilently();
  }
}

// An outlet temperature the glycol takes and water does not (below its freezing point) is said as
// the fluid changes, with the box's new range, in each form; the value stays for the user to mend.
TEST_F(FluidSwitchTest, ABoxTheNewFluidRefusesIsSaidAtOnce) {
  for (const char* which : {"condenser", "evaporator", "desuperheater"}) {
    SCOPED_TRACE(which);
    Window w = Open(which);
    w.fluids->SetText("Ethylene glycol");
    (*w.boxes)(1).SetText("30");
    w.leave(1);
    // The inlet box takes a temperature above the outlet of a cooled fluid, the outlet below it.
    const bool cooled = std::string(which) == "evaporator";
    const vb::Integer box = cooled ? 4 : 3;
    if (!(*w.boxes)(box).Enabled()) continue;  // the balance computes it in this form's start entries
    (*w.boxes)(box).SetText("-3");
    bool cancel = false;
    messages->Messages.clear();
    w.validate(box, cancel);
    ASSERT_FALSE(cancel) << (Prompts().empty() ? std::string() : Prompts()[0]);
    w.leave(box);
    messages->Messages.clear();
    w.fluids->SetText("Water");
    ASSERT_FALSE(Prompts().empty()) << "water's freezing point refuses -3 degC at once";
    EXPECT_NE(Prompts()[0].find("Input value must be higher than"), std::string::npos) << Prompts()[0];
    EXPECT_EQ((*w.boxes)(box).Text(), "-3");
    ExpectInWords("switching to water");
    w.form->UnloadSilently();
  }
}

}  // namespace
