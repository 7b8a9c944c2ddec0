#pragma once
// Scaling of a form laid out for a 1024 x 768 screen to the screen the program runs on, and fitting
// the columns of a result list to their contents.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "vb/types.h"

namespace trelm {

// X = ScreenWidthPx / 1024 and Y = ScreenHeightPx / 768 (ProgramGlobals). Mode "P" (exactly) keeps
// the plain ratio; any other mode corrects both by the screen width: 640 x 1.1, 800 x 1.05, 1024 as it
// is, any other width x 0.85.
void GetScaleFactors(vb::Single& x, vb::Single& y, const std::string& mode);

// Every control's font size times (X + Y) / 2, but not more than X or Y (a text grows no more than
// its box in either direction); combo boxes move and widen, their height set by their font;
// lines scale their end points; every other control moves and resizes; then the form itself. A
// property a control does not have is passed over and the rest goes on.
void ScaleControls(vb::Single x, vb::Single y, forms::Form& form);

// Scales a form once, when it loads, from its design size.
void ScaleFormToScreen(forms::Form& form, const std::string& mode);

// Every column of the list as wide as its widest item text.
void AutoSizeListViewColumns(forms::ListView& list);

}  // namespace trelm
