#pragma once
// What a window shows of its texts. Every text a control draws is measured with the font the
// control draws it in against the room the control gives it, as the window stands now:
// - a label's caption (wrapped at its width when it wraps), a command button's, a check box's and
//   an option button's caption, a frame's title;
// - every entry of a combo box (any entry can be the one its field shows) and the field's own text;
// - every entry of a list box (a list that must be scrolled sideways to read one shows it cut);
// - a list view's column captions and its cells, in each column that is not closed to width 0;
// - the text of a box the user cannot type into (a result shown in a locked box);
// - an MDI child's title, as its title bar has room for it.
// A text that has the room of its control is still cut where its window or a frame around it ends
// before it does, where a box, a list or a button lies over it, or where another control's text
// runs into it. A window of its own is measured inside the frame the desktop draws around it: where
// the session draws none (the offscreen and virtual screens of tests), 8 pixels of the width and 32
// of the height, the frame the windows' outer sizes were laid out with.
#include <string>
#include <vector>

#include "forms/form.h"

namespace forms {

struct CutText {
  std::string Control;  // its name, with its index in a control array: "labVel", "labDP(1)"
  std::string Part;     // "caption", "title", "entry 3", "text", "column 2", "row 4 column 2"
  std::string Text;
  std::string Why;      // "needs 52 pixels, has 44", "runs under txtVel(0)", "ends outside fraDP"
};

// The texts of the form's visible controls that do not show whole; empty when every one does.
std::vector<CutText> CutTexts(const Form& form);

// One line for a message: "labVel caption \"Vel (m/s)\": needs 52 pixels, has 44".
std::string Describe(const CutText& cut);

}  // namespace forms
