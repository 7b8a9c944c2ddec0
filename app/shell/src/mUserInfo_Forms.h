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
void SaveHeaderBoxes(const forms::ControlArray<forms::TextBox>& boxes, const std::string& path);

}  // namespace trelm
