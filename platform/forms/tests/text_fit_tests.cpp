// What a window shows of its texts (forms::CutTexts): a small window laid out once with a text
// that fits, and once with the fault each case makes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/text_fit.h"

namespace {

using namespace forms;

// Builds a small window afresh for each row of a case table, gives every control a place with room
// for its text, lets the row spoil that layout, and compares what CutTexts reports with the row's
// expected text. The first row spoils nothing and expects no report. The form only supplies the
// controls; captions, list entries and positions come from the test loop, so a row's change is
// applied on top of them.
class Small : public Form {
 public:
  Small() : Form("FSmall", FormKind::Window) {}
  Label& labName = Add<Label>("labName");
  TextBox& txtValue = Add<TextBox>("txtValue");
  CheckBox& chkFlag = Add<CheckBox>("chkFlag");
  OptionButton& optOne = Add<OptionButton>("optOne");
  ComboBox& cboKind = Add<ComboBox>("cboKind", ComboBox::DropdownList);
  Frame& fraBox = Add<Frame>("fraBox");
  // Must stay below fraBox: members are initialised in declaration order, and this one is created
  // inside the frame.
  Label& labInside = AddTo<Label>(fraBox, "labInside");
  CommandButton& cmdGo = Add<CommandButton>("cmdGo");
};

// One line per cut in the order CutTexts gives them; an empty result means every text shows whole.
std::string AllCuts(const Form& f) {
  std::string all;
  for (const CutText& c : CutTexts(f)) all += Describe(c) + "\n";
  return all;
}

TEST(TextFit, EachKindOfControlIsMeasuredInTheRoomItGivesItsText) {
  struct Case {
    const char* what;
    std::function<void(Small&)> layOut;
    const char* cut;  // the start of the one line expected; nullptr: every text shows whole
  } const cases[] = {
      {"every text with room", [](Small&) {}, nullptr},
      {"a caption wider than its label", [](Small& f) { f.labName.SetWidth(300); },
       "labName caption \"Velocity (m/s)\": needs"},
      {"a caption lower than its label", [](Small& f) { f.labName.SetHeight(90); },
       "labName caption \"Velocity (m/s)\": needs"},
      {"a check box's caption beside its box", [](Small& f) { f.chkFlag.SetWidth(700); },
       "chkFlag caption \"Use modified data\": needs"},
      {"an option's caption beside its circle", [](Small& f) { f.optOne.SetWidth(500); },
       "optOne caption \"Counter-current\": needs"},
      {"a list entry that is not the one shown", [](Small& f) { f.cboKind.SetListIndex(0); f.cboKind.SetWidth(2200); },
       "cboKind entry 1 \"No comm. corr. (Q/DP)\": needs"},
      {"a caption running under a box", [](Small& f) { f.txtValue.SetLeft(900); },
       "labName caption \"Velocity (m/s)\": runs under txtValue"},
      {"a caption ending outside its frame", [](Small& f) { f.labInside.SetLeft(1500); },
       "labInside caption \"Nozzle OUT\": ends outside fraBox"},
      {"a button ending outside the window", [](Small& f) { f.cmdGo.SetTop(3900); },
       "cmdGo caption \"Close\": ends outside the window"},
      {"a frame's title running into a caption",
       [](Small& f) {
         f.fraBox.SetCaption("Pressure drop (kPa; negative: pressure regained)");
         // The frame now spans 1700 to 2700 down the window, clear of cboKind, which ends at 1260
         // + 315 = 1575.
         f.fraBox.Move(120, 1700, 5700, 1000);
         // Top 0 within the frame puts the label level with the title.
         f.labInside.SetTop(0);
         // At its usual top of 2400 the button would lie over the enlarged frame.
         f.cmdGo.SetTop(3000);
       },
       "fraBox title \"Pressure drop (kPa; negative: pressure regained)\": runs into the caption of labInside"},
  };
  for (const Case& c : cases) {
    auto f = std::make_shared<Small>();
    f->Move(0, 0, 6000, 4000);
    f->labName.SetCaption("Velocity (m/s)");
    f->labName.Move(120, 120, 1500, 300);
    f->txtValue.Move(1700, 120, 1000, 300);
    f->chkFlag.SetCaption("Use modified data");
    f->chkFlag.Move(120, 540, 2400, 300);
    f->optOne.SetCaption("Counter-current");
    f->optOne.Move(120, 900, 2400, 300);
    f->cboKind.Move(120, 1260, 3000, 315);
    f->cboKind.AddItem("Customer setting");
    f->cboKind.AddItem("No comm. corr. (Q/DP)");
    f->cboKind.SetListIndex(0);
    f->fraBox.SetCaption("Tube");
    f->fraBox.Move(3300, 120, 2400, 1200);
    f->labInside.SetCaption("Nozzle OUT");
    // Measured from the frame's corner: 120 + 1200 = 1320 fits the frame's 2400, while the case
    // with left 1500 reaches 2700.
    f->labInside.Move(120, 400, 1200, 300);
    f->cmdGo.SetCaption("Close");
    f->cmdGo.Move(120, 2400, 1200, 360);
    c.layOut(*f);
    f->Show();
    DoEvents();
    const std::string cuts = AllCuts(*f);
    // rfind from position 0 matches only at the very start, so whatever follows the expected
    // beginning is not compared.
    if (!c.cut) EXPECT_EQ(cuts, "") << c.what;
    else EXPECT_EQ(cuts.rfind(c.cut, 0), 0u) << c.what << ":\n" << cuts;
    // A failed EXPECT does not leave the loop, so the form is unloaded and the remaining cases
    // still run.
    f->UnloadSilently();
  }
}

}  // namespace
