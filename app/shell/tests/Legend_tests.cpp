// The legend of the result lists' column headers: the rows of each application, rebuilt from
// scratch when the application changes, and the margin note.
#include <memory>
#include <vector>

#include "DialogTestSupport.h"
#include "FLegend.h"

namespace {

using trelm::FLegend;

class LegendTest : public dialogtest::DialogTest {};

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
  EXPECT_EQ(VisibleRows(*f), 12);
  EXPECT_EQ(f->Label1(0).Caption(), "Margin");
  EXPECT_EQ(f->Label1(2).Caption(), "wVel");
  EXPECT_EQ(f->Label2(3).Caption(),
            "calculated condensing temperature to get the requested capacity at given brine conditions");
  EXPECT_EQ(f->Label1(11).Caption(), "wWMAX");
  EXPECT_FALSE(f->Label1(12).Visible());
  EXPECT_EQ(f->Label3.Caption(), "Note: only models with margin between [-1]% and [+75]% are shown");

  f->optApp(1).SetValue(true);
  EXPECT_EQ(VisibleRows(*f), 12);
  EXPECT_EQ(f->Label1(2).Caption(), "rVel");
  EXPECT_EQ(f->Label1(4).Caption(), "CFG");
  EXPECT_EQ(f->Label2(4).Caption(), "configuration: STD = standard, LT = low temperature");
  EXPECT_EQ(f->Label1(10).Caption(), "rVol");
  EXPECT_EQ(f->Label3.Caption(), "Note: only models with margin between [-1]% and [+50]% are shown");

  f->optApp(0).SetValue(true);
  EXPECT_EQ(f->Label1(2).Caption(), "wVel");
  EXPECT_EQ(f->Label2(2).Caption(), "brine velocity inside tubes");
  EXPECT_EQ(f->Label1(10).Caption(), "wWMIN");
  for (vb::Integer i = 12; i < FLegend::kRows; ++i) {
    EXPECT_EQ(f->Label1(i).Caption(), "") << i;
    EXPECT_EQ(f->Label2(i).Caption(), "") << i;
  }
  f->Command1.DoClick();
  forms::DoEvents();
  EXPECT_FALSE(f->IsLoaded());
}

TEST_F(LegendTest, EachMenuChoiceOpensALegendWindowOfItsOwn) {
  auto legends = [] {
    std::vector<std::shared_ptr<FLegend>> open;
    for (const auto& f : forms::LoadedForms())
      if (auto l = std::dynamic_pointer_cast<FLegend>(f)) open.push_back(l);
    return open;
  };
  trelm::ShowLegend();
  ASSERT_EQ(legends().size(), 1u);
  legends()[0]->optApp(1).SetValue(true);
  trelm::ShowLegend();
  const auto open = legends();
  ASSERT_EQ(open.size(), 2u) << "a second choice opens a second window beside the first";
  EXPECT_TRUE(open[0]->optApp(1).Value()) << "the first keeps its application";
  EXPECT_TRUE(open[1]->optApp(0).Value()) << "a new window starts with the condenser";
  EXPECT_EQ(open[0]->Label1(2).Caption(), "rVel");
  EXPECT_EQ(open[1]->Label1(2).Caption(), "wVel");
  EXPECT_EQ(open[1]->WindowTitle(), "Results grid header :2");
  open[0]->Unload();
  EXPECT_TRUE(open[1]->IsLoaded());
  open[1]->Unload();
}

}  // namespace
