#pragma once
// The legend of the result lists' column headers: for the application chosen with an option button,
// each abbreviation with its explanation, and a note on the margin window of the listed models.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "vb/types.h"

namespace trelm {

class FLegend : public forms::Form {
 public:
  FLegend();

  // The rows of the legend: 22 in all (one for each column of the longest list), as many shown as
  // the application has abbreviations.
  static constexpr vb::Integer kRows = 22;

  forms::Frame& Frame1 = Add<forms::Frame>("Frame1");
  forms::ControlArray<forms::OptionButton> optApp;
  forms::ControlArray<forms::Label> Label1;  // abbreviations
  forms::ControlArray<forms::Label> Label2;  // explanations

 private:
  bool MakeRows();
  bool rowsMade_ = MakeRows();

 public:
  forms::Label& Label3 = Add<forms::Label>("Label3");
  forms::CommandButton& Command1 = Add<forms::CommandButton>("Command1");

 protected:
  void Form_Load() override;

 private:
  void ShowLegendForApplication(vb::Integer index);
};

// The main window's Help entry: a new legend window at each choice, beside any already open.
void ShowLegend();

}  // namespace trelm
