#pragma once
// Printing a form as it looks: the image of the form's window, as the screen shows it now, drawn on
// one A4 page of the program's current print target (its current printer, else the desktop's
// default one; tests point the target at a PDF file). The image keeps its proportions, fills the
// printable width at most and never grows beyond its size on a 96 dpi screen, and sits at the top
// of the page inside margins of 1 cm.
#include <string>

#include "forms/form.h"

namespace print {

// Raises 482 when there is no printer to print on (the target's own error), 486 when the page could
// not be printed; nothing is printed then.
void PrintFormImage(const forms::Form& form, const std::string& jobName);

}  // namespace print
