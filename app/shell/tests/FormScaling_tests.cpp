// Form scaling: the factors by screen size and mode, and what scaling does to each kind of control.
#include <gtest/gtest.h>

#include "forms/form.h"
#include "mFormResolution.h"
#include "shell/ProgramGlobals.h"

namespace {

using namespace trelm;

struct Screen {
  int width, height;
  const char* mode;
  float x, y;
};

TEST(FormScaling, FactorsByScreenAndMode) {
  const Screen screens[] = {
      {1024, 768, "", 1.0f, 1.0f},          {1024, 600, "", 1.0f, 0.78125f},
      {800, 600, "", 0.8203125f, 0.8203125f}, {640, 480, "", 0.6875f, 0.6875f},
      {1280, 1024, "", 1.0625f, 1.1333333f}, {1366, 768, "", 1.1338867f, 0.85f},
      {1920, 1080, "", 1.59375f, 1.1953125f}, {1280, 1024, "P", 1.25f, 1.3333333f},
      {1280, 1024, "p", 1.0625f, 1.1333333f},  // only a capital P is the plain ratio
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " '" + s.mode + "'");
    ProgramGlobals.ScreenWidthPx = static_cast<vb::Integer>(s.width);
    ProgramGlobals.ScreenHeightPx = static_cast<vb::Integer>(s.height);
    vb::Single x = 0, y = 0;
    GetScaleFactors(x, y, s.mode);
    EXPECT_NEAR(x, s.x, 1e-6);
    EXPECT_NEAR(y, s.y, 1e-6);
  }
  ProgramGlobals = ProgramGlobalsData{};
}

class Designed : public forms::Form {
 public:
  Designed() : Form("FDesigned", forms::FormKind::Window) {
    Move(300, 600, 9000, 6000);
    txtValue.Move(100, 200, 1200, 300);
    txtValue.SetFontSize(8);
    cboSeries.Move(100, 600, 2000, 315);
    cboSeries.SetFontSize(10);
    linSplit.SetX1(100);
    linSplit.SetY1(200);
    linSplit.SetX2(500);
    linSplit.SetY2(400);
  }
  forms::TextBox& txtValue = Add<forms::TextBox>("txtValue");
  forms::ComboBox& cboSeries = Add<forms::ComboBox>("cboSeries");
  forms::Line& linSplit = Add<forms::Line>("linSplit");
  forms::Timer& tmrWait = AddTimer("tmrWait");
};

TEST(FormScaling, EachKindOfControlScalesItsOwnWay) {
  auto f = std::make_shared<Designed>();
  const double comboHeight = f->cboSeries.Height();
  ScaleControls(1.5f, 1.25f, *f);  // font factor 1.25, the smaller of the two
  EXPECT_DOUBLE_EQ(f->txtValue.Left(), 150);
  EXPECT_DOUBLE_EQ(f->txtValue.Top(), 250);
  EXPECT_DOUBLE_EQ(f->txtValue.Width(), 1800);
  EXPECT_DOUBLE_EQ(f->txtValue.Height(), 375);
  EXPECT_DOUBLE_EQ(f->txtValue.FontSize(), 10);
  EXPECT_DOUBLE_EQ(f->cboSeries.Width(), 3000);
  EXPECT_DOUBLE_EQ(f->cboSeries.Top(), 750);
  // A combo is as high as its font makes it: it grows by what its text's line grows (10 to 12.5
  // points), neither keeping its height under the larger text nor following the form's heights.
  EXPECT_GT(f->cboSeries.Height(), comboHeight) << "a combo grows with its font";
  EXPECT_LT(f->cboSeries.Height(), comboHeight * 1.25) << "by its line, not in proportion";
  EXPECT_DOUBLE_EQ(f->cboSeries.FontSize(), 12.5);
  EXPECT_EQ((std::vector<double>{f->linSplit.X1(), f->linSplit.Y1(), f->linSplit.X2(), f->linSplit.Y2()}),
            (std::vector<double>{150, 250, 750, 500}));
  // The timer has neither font nor position: passed over, and the form itself still scaled.
  EXPECT_DOUBLE_EQ(f->Left(), 450);
  EXPECT_DOUBLE_EQ(f->Top(), 750);
  EXPECT_DOUBLE_EQ(f->Width(), 13500);
  EXPECT_DOUBLE_EQ(f->Height(), 7500);
}

// The fonts of the screens a form is scaled to: the mean of the two factors, but never more than
// either, so that a caption fitting its box on the design screen is cut neither on a taller screen
// (by its width) nor on a wider one (by its height).
TEST(FormScaling, TextsGrowNoMoreThanTheirBoxes) {
  struct Screen {
    int width, height;
    double font;  // the designed 8 points become
  } const screens[] = {
      {1024, 768, 8},                          // the design screen
      {800, 600, 8 * 800 / 1024.0 * 1.05},     // 4:3: both factors alike
      {1366, 768, 8 * 0.85},                   // wide: the height's, below the mean
      {1280, 1024, 8 * 1280 / 1024.0 * 0.85},  // 5:4: the width's, below the mean
      {800, 800, 8 * 800 / 1024.0 * 1.05},     // square: the width's
  };
  for (const Screen& s : screens) {
    ProgramGlobals.ScreenWidthPx = static_cast<vb::Integer>(s.width);
    ProgramGlobals.ScreenHeightPx = static_cast<vb::Integer>(s.height);
    auto f = std::make_shared<Designed>();
    ScaleFormToScreen(*f, "");
    EXPECT_NEAR(f->txtValue.FontSize(), s.font, 1e-4) << s.width << "x" << s.height;
    EXPECT_LE(f->txtValue.FontSize() / 8, f->txtValue.Width() / 1200 + 1e-6) << s.width << "x" << s.height;
    EXPECT_LE(f->txtValue.FontSize() / 8, f->txtValue.Height() / 300 + 1e-6) << s.width << "x" << s.height;
  }
  ProgramGlobals = ProgramGlobalsData{};
}

TEST(FormScaling, TheDesignScreenChangesNothingAndAnEmptyFormOnlyMoves) {
  ProgramGlobals.ScreenWidthPx = 1024;
  ProgramGlobals.ScreenHeightPx = 768;
  auto f = std::make_shared<Designed>();
  ScaleFormToScreen(*f, "");
  EXPECT_DOUBLE_EQ(f->txtValue.Width(), 1200);
  EXPECT_DOUBLE_EQ(f->txtValue.FontSize(), 8);
  EXPECT_DOUBLE_EQ(f->Width(), 9000);

  auto empty = std::make_shared<forms::Form>("FEmpty", forms::FormKind::Window);
  empty->Move(1000, 1000, 4000, 3000);
  ProgramGlobals.ScreenWidthPx = 640;
  ProgramGlobals.ScreenHeightPx = 480;
  ScaleFormToScreen(*empty, "");
  EXPECT_NEAR(empty->Width(), 4000 * 0.6875, 1e-3);
  EXPECT_NEAR(empty->Top(), 1000 * 0.6875, 1e-3);
  ProgramGlobals = ProgramGlobalsData{};
}

}  // namespace
