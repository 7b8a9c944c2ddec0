/*
 * Builds, fills and saves the nine label and box pairs of the printout-header forms. Box i stands
 * for line i of the file, and the label of the same index names it in messages. MakeHeaderFields
 * has to run before the boxes are read or saved, since both go through the boxes by index. Saving
 * changes the file only; LoadUserInfo is what brings ProgramGlobals.UserInfo up to date.
 */
#include "mUserInfo_Forms.h"

#include <memory>
#include <vector>

#include "FContainer.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFixed.h"
#include "mStoredText.h"
#include "mUserInfo.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"

namespace trelm {

namespace {
// Field and button places are given in pixels, while Move is passed twips.
constexpr double kTw = forms::kTwipsPerPixel;
}

void MakeHeaderFields(forms::Form& form, forms::ControlArray<forms::Label>& labels,
                      forms::ControlArray<forms::TextBox>& boxes, const HeaderField (&fields)[9]) {
  // The makers are set before the first Load. They hold the form by reference and hand it the
  // ownership of each control, so the arrays must not load controls after the form is gone.
  labels.SetMaker([&form](vb::Integer) -> forms::Label& {
    return form.Own(std::make_unique<forms::Label>(form, "Label1", form.Body()));
  });
  boxes.SetMaker([&form](vb::Integer) -> forms::TextBox& {
    return form.Own(std::make_unique<forms::TextBox>(form, "Text1", form.Body()));
  });
  for (vb::Integer i = 0; i < kUserInfoLines; ++i) {
    const HeaderField& f = fields[i];
    forms::Label& label = labels.Load(i);
    label.SetCaption(f.Caption);
    // The label sits 3 pixels lower than its box to line up with the text: with Top 40 the label
    // spans 43 to 61, the box 40 to 62.
    label.Move(f.LabelLeft * kTw, (f.Top + 3) * kTw, f.LabelWidth * kTw, 18 * kTw);
    boxes.Load(i).Move(f.BoxLeft * kTw, f.Top * kTw, f.BoxWidth * kTw, 22 * kTw);
  }
}

void WireHeaderForm(forms::ControlArray<forms::TextBox>& boxes, forms::CommandButton& save,
                    forms::CommandButton& close, double buttonsTop, double rightEdge) {
  boxes.KeyPress = [](vb::Integer, vb::Integer& k) { KeyPressNextField(k); };
  boxes.KeyUp = [](vb::Integer, vb::Integer& code, vb::Integer) { KeyUpMoveField(code); };
  save.SetCaption("Save");
  // With rightEdge 400, Save spans 212 to 302 and Close 310 to 400, a gap of 8 pixels.
  save.Move((rightEdge - 188) * kTw, buttonsTop * kTw, 90 * kTw, 26 * kTw);
  close.SetCaption("Close");
  close.Move((rightEdge - 90) * kTw, buttonsTop * kTw, 90 * kTw, 26 * kTw);
}

void PlaceHeaderForm(forms::Form& form) {
  try {
    form.SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
  } catch (const vb::Error&) {
    // the window keeps the desktop's icon
  }
  CenterFormOverMainWindow(form);
}

void ReadHeaderBoxes(forms::ControlArray<forms::TextBox>& boxes, const std::string& path) {
  std::vector<std::string> values;
  bool failed = false;
  // A failed read has already shown its message and empties all the boxes, even those whose lines
  // came before the error.
  GetMyInfo(path, values, failed);
  // A box without a line (a short file, or one that cannot be read) stays empty.
  for (vb::Integer i = boxes.LBound(); i <= boxes.UBound(); ++i)
    boxes(i).SetText(!failed && i < static_cast<vb::Integer>(values.size()) ? values[i] : std::string());
}

bool SaveHeaderBoxes(forms::ControlArray<forms::TextBox>& boxes, const forms::ControlArray<forms::Label>& labels,
                     const std::string& path) {
  std::vector<std::string> values;
  for (vb::Integer i = 0; i < kUserInfoLines; ++i) {
    // The first refused box ends the save. The file is written only after the loop has passed all
    // nine, which keeps "nothing has been saved" true.
    if (!CheckStorableText(boxes(i), labels(i).Caption(), "the printout header file", "save again: nothing has been saved")) return false;
    values.push_back(boxes(i).Text());
  }
  return WriteMyInfo(path, values);
}

void SaveHeaderBoxesByUser(forms::ControlArray<forms::TextBox>& boxes, const forms::ControlArray<forms::Label>& labels,
                           const std::string& path) {
  // Only success is announced here, because a refused box and a failed write have each shown their
  // own message.
  if (SaveHeaderBoxes(boxes, labels, path)) ShowFileWritten("printout header file", path, "Save");
}

}  // namespace trelm
