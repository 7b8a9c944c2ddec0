/*
 * Finds the first character of a text that a Latin-1 file with one value per line cannot hold, and
 * turns it into a refusal at the box. CheckStorableText hands the box's text to
 * FindUnstorableCharacter and, on a find, shows the wording of UnstorableCharacterText and selects
 * the character. Offsets in the text count UTF-8 bytes while the box counts 16-bit units, so they
 * pass through BoxPlaces first.
 */
#include "mStoredText.h"

#include <cstdio>

#include "mMsgFixed.h"
#include "vb/text.h"
#include "vb/textfile.h"

namespace trelm {

namespace {

// The places a part of a UTF-8 text takes in a box: one for each character, two for a character
// beyond U+FFFF (the box counts its text in 16-bit units, as the desktop's text boxes do).
vb::Long BoxPlaces(std::string_view utf8) {
  vb::Long n = 0;
  for (unsigned char b : utf8) {
    // Continuation bytes (10xxxxxx) add nothing; a lead byte from 0xF0 starts a four-byte
    // character and adds a second place. The euro sign (E2 82 AC) gives 1, U+1F600 (F0 9F 98 80)
    // gives 2.
    if ((b & 0xC0) != 0x80) ++n;
    if (b >= 0xF0) ++n;
  }
  return n;
}

std::string CodeText(uint32_t codePoint) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
  return text;
}

}  // namespace

std::optional<UnstorableCharacter> FindUnstorableCharacter(std::string_view text) {
  const size_t lineBreak = text.find_first_of("\r\n");
  // Searching only up to the first line break makes the find the earliest of either kind; without
  // a break, npos takes the whole text.
  const std::optional<vb::NonLatin1Character> other = vb::FirstNonLatin1Character(text.substr(0, lineBreak));
  if (other) {
    return UnstorableCharacter{other->Text, other->CodePoint, BoxPlaces(text.substr(0, other->Offset)),
                               BoxPlaces(other->Text)};
  }
  if (lineBreak == std::string_view::npos) return std::nullopt;
  // CR LF counts as one break of two places: "ab\r\nc" gives position 2, length 2, code 13.
  const bool crLf = text.compare(lineBreak, 2, "\r\n") == 0;
  return UnstorableCharacter{"", static_cast<unsigned char>(text[lineBreak]), BoxPlaces(text.substr(0, lineBreak)),
                             crLf ? 2 : 1};
}

std::string UnstorableCharacterText(const std::string& boxCaption, const UnstorableCharacter& c,
                                    const std::string& store, const std::string& retry) {
  if (c.Text.empty()) {
    return "The box \"" + boxCaption + "\" holds a line break, which " + store +
           " cannot keep: it holds each value on a line of its own." + vb::kCrLf + "Remove the line break and " +
           retry + ".";
  }
  return "The box \"" + boxCaption + "\" holds the character \"" + c.Text + "\" (" + CodeText(c.CodePoint) +
         "), which " + store + " cannot keep: it holds the characters of Western European languages only (Latin-1)." +
         vb::kCrLf + "Replace the character (for example by a letter without its accent) and " + retry + ".";
}

bool CheckStorableText(forms::TextBox& box, const std::string& boxCaption, const std::string& store,
                       const std::string& retry) {
  const std::optional<UnstorableCharacter> c = FindUnstorableCharacter(box.Text());
  if (!c) return true;
  ShowProgramMessage(msgkind::Notice, UnstorableCharacterText(boxCaption, *c, store, retry), "Warning!");
  box.SetFocus();
  box.SetSelStart(c->BoxPosition);
  box.SetSelLength(c->BoxLength);
  return false;
}

}  // namespace trelm
