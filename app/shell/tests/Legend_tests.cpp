// The legend of the result lists' column headers: the rows of each application, rebuilt from
// scratch when the application changes, and the margin note.
#include <memory>
#include <vector>

#include "DialogTestSupport.h"
#include "FLegend.h"
#include "shell/ProgramGlobals.h"

namespace {

using trelm::FLegend;

class LegendTest : public dialogtest::DialogTest {};

// Counts by Label1 alone. A row whose two labels disagree is reported with its index, but the loop
// goes on, so the caller still gets a total.
int VisibleRows(const FLegend& f) {
  int n = 0;
  for (vb::Integer i = 0; i < FLegend::kRows; ++i) {
    EXPECT_EQ(f.Label1(i).Visible(), f.Label2(i).Visible()) << "row " << i;
    if (f.Label1(i).Visible()) ++n;
  }
  return n;
}

TEST_F(LegendTest, OpensWithTheCondenserAndSwitchesCleanly) {
  auto f = std::make_shared<FLegend>();
  f->Show();
  EXPECT_EQ(f->Caption(), "Results grid header");
  EXPECT_TRUE(f->optApp(0).Value());
  EXPECT_EQ(f->optApp(0).Caption(), "Condenser");
  EXPECT_EQ(f->optApp(1).Caption(), "Evaporator/HP");
  EXPECT_EQ(VisibleRows(*f), 20);
  EXPECT_EQ(f->Label1(0).Caption(), "Margin");
  // rfind with start position 0 can match only at the beginning, so this tests the prefix and
  // leaves the rest of the text free.
  EXPECT_EQ(f->Label2(0).Caption().rfind("capacity margin", 0), 0u) << "the Margin column shows the capacity margin";
  EXPECT_EQ(f->Label1(2).Caption(), "wVel");
  EXPECT_EQ(f->Label2(3).Caption(),
            "calculated condensing temperature to get the requested capacity at given brine conditions");
  // Twenty visible rows are indices 0 to 19, so row 19 is the last one filled and row 20 the first
  // one hidden.
  EXPECT_EQ(f->Label1(19).Caption(), "rVel_OUT");
  EXPECT_FALSE(f->Label1(20).Visible());
  EXPECT_EQ(f->Label3.Caption(), "Note: only models with coefficient margin between [-1]% and [+75]% are shown")
      << "the condenser's window goes by the coefficient margin";

  f->optApp(1).SetValue(true);
  EXPECT_EQ(VisibleRows(*f), 22);
  EXPECT_EQ(f->Label2(0).Caption().rfind("capacity margin", 0), 0u) << "the evaporator's window and column alike";
  EXPECT_EQ(f->Label1(3).Caption(), "rVel");
  EXPECT_EQ(f->Label1(7).Caption(), "CFG");
  EXPECT_EQ(f->Label2(7).Caption(), "configuration: STD = standard, LT = low temperature");
  EXPECT_EQ(f->Label1(9).Caption(), "rTcdew");
  EXPECT_EQ(f->Label1(11).Caption(), "rTcStart");
  EXPECT_EQ(f->Label1(21).Caption(), "wWMAX");
  EXPECT_EQ(f->Label3.Caption(), "Note: only models with capacity margin between [-1]% and [+50]% are shown");

  // Going back from 22 rows to 20 is the shrinking case: rows 20 and 21 held evaporator text a
  // moment ago.
  f->optApp(0).SetValue(true);
  EXPECT_EQ(f->Label1(2).Caption(), "wVel");
  EXPECT_EQ(f->Label2(2).Caption(), "brine velocity inside tubes");
  EXPECT_EQ(f->Label1(14).Caption(), "wWMIN");
  // The captions are checked as well as the count, because a hidden label could still hold old
  // text.
  for (vb::Integer i = 20; i < FLegend::kRows; ++i) {
    EXPECT_EQ(f->Label1(i).Caption(), "") << i;
    EXPECT_EQ(f->Label2(i).Caption(), "") << i;
  }
  // R&D mode lists every rated model: the margin window's note would not be true there.
  trelm::ProgramGlobals.RDVersion = true;
  // The flag is set before the switch because the note is expected to be rewritten when the
  // application changes; the condenser was selected, so this is a real change.
  f->optApp(1).SetValue(true);
  EXPECT_EQ(f->Label3.Caption(), "Note: R&D mode lists every rated model, blocked ones with their marks");
  // ProgramGlobals outlives the test. The EXPECT checks above do not stop it, so the flag is reset
  // even when one fails.
  trelm::ProgramGlobals.RDVersion = false;
  f->Command1.DoClick();
  forms::DoEvents();
  EXPECT_FALSE(f->IsLoaded());
}

TEST_F(LegendTest, EachMenuChoiceOpensALegendWindowOfItsOwn) {
  // Searches the loaded forms anew at each call, so a window opened in between is found.
  auto legends = [] {
    std::vector<std::shared_ptr<FLegend>> open;
    for (const auto& f : forms::LoadedForms())
      if (auto l = std::dynamic_pointer_cast<FLegend>(f)) open.push_back(l);
    return open;
  };
  trelm::ShowLegend();
  ASSERT_EQ(legends().size(), 1u);
  // Moves the first window off its starting choice, so that state shared with the second would
  // show.
  legends()[0]->optApp(1).SetValue(true);
  trelm::ShowLegend();
  // These shared pointers keep both forms alive after Unload, so IsLoaded can still be asked.
  const auto open = legends();
  ASSERT_EQ(open.size(), 2u) << "a second choice opens a second window beside the first";
  EXPECT_TRUE(open[0]->optApp(1).Value()) << "the first keeps its application";
  EXPECT_TRUE(open[1]->optApp(0).Value()) << "a new window starts with the condenser";
  EXPECT_EQ(open[0]->Label1(3).Caption(), "rVel");
  EXPECT_EQ(open[1]->Label1(2).Caption(), "wVel");
  EXPECT_EQ(open[1]->WindowTitle(), "Results grid header :2");
  open[0]->Unload();
  EXPECT_TRUE(open[1]->IsLoaded());
  open[1]->Unload();
}

}  // namespace
