#pragma once
// What the tests of the three rating forms (condenser, evaporator, desuperheater) check alike: the
// result list that follows the window's size, and the message of a job file whose line names a
// position its list does not offer.
#include <gtest/gtest.h>

#include <string>

#include "forms/application.h"
#include "forms/controls.h"

namespace formtest {

// Enlarged, the window shows more of the result list (the header following it); made small, the
// list keeps its designed size, however small the window is made.
template <class Form>
void ExpectResultListFollowsTheWindow(Form& f) {
  const double width = f.lstResult.Width(), height = f.lstResult.Height();
  f.Move(0, 0, f.Width() + 3000, f.Height() + 2000);
  forms::ProcessEventsFor(100);
  EXPECT_NEAR(f.lstResult.Width(), width + 3000, 200);
  EXPECT_NEAR(f.lstResult.Height(), height + 2000, 200);
  EXPECT_EQ(f.lstHeader.Width(), f.lstResult.Width()) << "the header follows the list";
  f.Move(0, 0, 4000, 3000);
  forms::ProcessEventsFor(100);
  const double smallest = f.lstResult.Width();
  EXPECT_LE(smallest, width);
  EXPECT_LE(f.lstResult.Height(), height);
  f.Move(0, 0, 2000, 1500);
  forms::ProcessEventsFor(100);
  EXPECT_EQ(f.lstResult.Width(), smallest) << "however small the window is made";
}

// The start of the message of job file `file` whose line `line` (from 1) holds `held` where the
// position of `what` in `list` belongs.
inline std::string ChoiceDamageText(const std::string& file, int line, const std::string& what,
                                    const forms::ComboBox& list, const std::string& held) {
  return "The file " + file + " cannot be imported: line " + std::to_string(line) + " should hold the position of " +
         what + " in its list, a whole number from 0 to " + std::to_string(list.ListCount() - 1) +
         ", but it holds \"" + held + "\".";
}

}  // namespace formtest
