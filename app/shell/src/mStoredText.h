#pragma once
// Free text that the program keeps in its single-byte line files (the printout header, the name of
// a user-defined secondary fluid in a job file): what such a file can keep exactly, and the check
// a box's text passes before anything is written.
//
// The files are Latin-1 and hold one value per line, so that every earlier reader of them (this
// program's earlier versions included) reads them as they stand. A character outside Latin-1 would
// come back as "?", and a line break would split the value and shift every value after it; rather
// than change the files, a box that holds such a character refuses it with a message that names
// the box and the character, and nothing is written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forms/controls.h"

namespace trelm {

// The first character of a text that a line file cannot keep as it stands.
struct UnstorableCharacter {
  std::string Text;         // the character as typed; empty for a line break
  uint32_t CodePoint = 0;   // its code (13 or 10 for a line break)
  vb::Long BoxPosition = 0; // where it stands in the box, as the box counts its text (SelStart)
  vb::Long BoxLength = 0;   // how many places of the box it takes (SelLength)
};
std::optional<UnstorableCharacter> FindUnstorableCharacter(std::string_view text);

// The message for a box whose text holds that character: the box's caption, the character (with
// its code, for characters that do not show), what cannot store it ("the printout header file")
// and what the user does next, with what became of the text ("save again: nothing has been saved").
std::string UnstorableCharacterText(const std::string& boxCaption, const UnstorableCharacter& c,
                                    const std::string& store, const std::string& retry);

// True when the box's text can be stored exactly. Otherwise shows the message (title "Warning!"),
// puts the focus in the box with the character selected, and returns false: the caller writes
// nothing.
bool CheckStorableText(forms::TextBox& box, const std::string& boxCaption, const std::string& store,
                       const std::string& retry);

}  // namespace trelm
