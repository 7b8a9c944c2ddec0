#include "mFormResolution.h"

#include <algorithm>
#include <functional>

#include "shell/ProgramGlobals.h"
#include "vb/error.h"

namespace trelm {

namespace {

// One property access whose failure (a control without that property) is passed over.
void Try(const std::function<void()>& access) {
  try {
    access();
  } catch (const vb::Error&) {
  }
}

}  // namespace

void GetScaleFactors(vb::Single& x, vb::Single& y, const std::string& mode) {
  x = static_cast<vb::Single>(static_cast<double>(ProgramGlobals.ScreenWidthPx) / 1024.0);
  y = static_cast<vb::Single>(static_cast<double>(ProgramGlobals.ScreenHeightPx) / 768.0);
  if (mode == "P") return;
  vb::Single correction;
  switch (ProgramGlobals.ScreenWidthPx) {
    case 640: correction = 1.1f; break;
    case 800: correction = 1.05f; break;
    case 1024: correction = 1.0f; break;
    default: correction = 0.85f; break;
  }
  x = static_cast<vb::Single>(x * static_cast<double>(correction));
  y = static_cast<vb::Single>(y * static_cast<double>(correction));
}

void ScaleControls(vb::Single x, vb::Single y, forms::Form& form) {
  // Texts grow with the mean of the two factors, but no more than their boxes do either way: on a
  // screen taller than 4:3 (5:4, square) the mean outgrows the width of every box, on a wide one
  // its height, and a caption that fits its box on the design screen would be cut there.
  const vb::Single f = std::min({static_cast<vb::Single>((x + y) / 2), x, y});
  const auto controls = form.Controls();  // taken once, before the loop
  for (forms::Control* c : controls) {
    Try([&] { c->SetFontSize(c->FontSize() * f); });
    if (c->TypeName() == "ComboBox") {
      Try([&] { c->SetLeft(c->Left() * x); });
      Try([&] { c->SetTop(c->Top() * y); });
      Try([&] { c->SetWidth(c->Width() * x); });
    } else if (auto* line = dynamic_cast<forms::Line*>(c)) {
      Try([&] { line->SetX1(line->X1() * x); });
      Try([&] { line->SetX2(line->X2() * x); });
      Try([&] { line->SetY1(line->Y1() * y); });
      Try([&] { line->SetY2(line->Y2() * y); });
    } else {
      Try([&] { c->Move(c->Left() * x, c->Top() * y, c->Width() * x, c->Height() * y); });
    }
  }
  form.Move(static_cast<vb::Single>(form.Left() * x), static_cast<vb::Single>(form.Top() * y),
            static_cast<vb::Single>(form.Width() * x), static_cast<vb::Single>(form.Height() * y));
}

void ScaleFormToScreen(forms::Form& form, const std::string& mode) {
  vb::Single x = 0, y = 0;
  GetScaleFactors(x, y, mode);
  form.SetScaleMode(1);
  ScaleControls(x, y, form);
}

void AutoSizeListViewColumns(forms::ListView& list) { list.AutoSizeColumns(); }

}  // namespace trelm
