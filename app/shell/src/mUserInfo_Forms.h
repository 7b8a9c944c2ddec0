#pragma once
// What both printout-header settings forms do with their nine boxes.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"

namespace trelm {

// A box and its label at one place of the form (pixels of the design screen).
struct HeaderField {
  const char* Caption;
  double LabelLeft, LabelWidth, BoxLeft, BoxWidth, Top;
};

// Makes the labels and boxes 0 to 8 in index order.
void MakeHeaderFields(forms::Form& form, forms::ControlArray<forms::Label>& labels,
                      forms::ControlArray<forms::TextBox>& boxes, const HeaderField (&fields)[9]);
// The keyboard of the boxes (Enter and the arrows move the focus), the buttons' places and captions.
void WireHeaderForm(forms::ControlArray<forms::TextBox>& boxes, forms::CommandButton& save,
                    forms::CommandButton& close, double buttonsTop, double rightEdge);
// Form_Load of both forms: icon, centred in the main window (on the screen without one).
void PlaceHeaderForm(forms::Form& form);
void ReadHeaderBoxes(forms::ControlArray<forms::TextBox>& boxes, const std::string& path);
// Writes the nine boxes to the file when every one of them can be kept exactly (CheckStorableText:
// a box with a character the file cannot keep is named by its label, and nothing is written).
// True when the file was written; a failed write has shown its message.
bool SaveHeaderBoxes(forms::ControlArray<forms::TextBox>& boxes, const forms::ControlArray<forms::Label>& labels,
                     const std::string& path);
// "Save": SaveHeaderBoxes, then the message naming the file written.
void SaveHeaderBoxesByUser(forms::ControlArray<forms::TextBox>& boxes, const forms::ControlArray<forms::Label>& labels,
                           const std::string& path);

}  // namespace trelm
