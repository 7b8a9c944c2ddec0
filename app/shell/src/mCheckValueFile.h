#pragma once
// The check-value files of the rating applications (data/cchk.dat, echk.dat, hchk.dat and their
// factory copies *def.dat): scrambled data files (mDataCrpt) whose line i reads "i,value", the
// value with "." as decimal separator whatever the locale. The reader takes the line position as
// the slot and ignores the index before the comma; -999 marks a slot that no editor row shows.
//
// The editors check every box before anything is written, write each slot of the program-wide
// array (the slots they show and the others with their current values), and replace a working file
// by its factory copy only after the copy has been read as a check-value file.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mGenericUtility_Forms.h"
#include "vb/types.h"

namespace trelm {

// One box of a check-values editor: the slot it edits, the caption beside it, the factor between the
// slot and what the box shows (10000 for the fouling factors, shown times 10000), and the range the
// shown value can take (with the unit the range is quoted in).
struct CheckValueBox {
  int Slot;
  std::string Caption;
  double Shown;  // shown value = slot value * Shown
  BoxLimits Limits;
};
// Two boxes of different quantities whose values a rating must be able to meet together: the value
// of High must not be below that of Low (the highest vapour inlet temperature not below the lowest
// dew temperature: the vapour enters at its dew temperature or above it). Why says what a pair
// the other way round would mean, for the refusal.
struct OrderedCheckValues {
  int Low, High;  // positions in Boxes
  std::string Why;
};
// The boxes of one application's check values, the pairs of boxes (by their position in Boxes)
// whose first is a minimum that must not be above the second, the other pairs that must be in
// order, and the number of lines its file has.
struct CheckValuePage {
  std::string FileName;  // in the data folder
  std::vector<CheckValueBox> Boxes;
  std::vector<std::pair<int, int>> MinMax;
  std::size_t Lines;
  std::vector<OrderedCheckValues> Ordered = {};
};
const CheckValuePage& CondenserCheckValuePage();
const CheckValuePage& EvaporatorCheckValuePage();
const CheckValuePage& HeatPumpCheckValuePage();

// The box of a page that edits a slot (nullptr: none).
const CheckValueBox* CheckValueBoxOfSlot(const CheckValuePage& page, int slot);

// What is wrong with the values of a check-value file by the rules of its page (each shown value in
// its range, no minimum above its maximum, every ordered pair in order, at least the page's lines),
// in words naming the boxes and their values;
// empty when nothing is. A file read at start and a factory copy go through it.
std::string CheckValueFault(const CheckValuePage& page, const std::vector<vb::Single>& values);

// The editors' check of their boxes before anything is written: every box of the page whose text
// `text(i)` gives (i its position in Boxes; a box not shown gives std::nullopt) must be a number in
// its range, no minimum above its maximum and every ordered pair in order. The first refused box
// gets the forms' message (the not-a-number sentence, the range with its unit; for a pair, both
// boxes with their values and why they cannot stand together) and its position is returned; -1 when
// all pass.
int RefusedCheckValueBox(const CheckValuePage& page, const std::function<forms::TextBox*(int)>& box);

// The value that marks a slot without an editor row.
inline constexpr vb::Single kNoCheckValue = -999.0f;

// A plain decimal number as a user types it: sign, digits with one decimal separator ("." or ","),
// an exponent; no hexadecimal or other forms that the run time's conversion would also take. Blanks
// around it are allowed.
bool IsCheckValueNumber(const std::string& text);

// The number of a box's text, either separator accepted; a text that IsCheckValueNumber refuses is
// error 13.
vb::Single CheckValueBoxNumber(const std::string& text);

// The plain Single text with "." as the decimal separator, as the file holds a value.
std::string CheckValueFileText(vb::Single value);

// The values of the file by line position. False when the file could not be read (the reader has
// reported it); a line without a number after its comma is error 13, named with its line, for the
// caller.
bool ReadCheckValueFile(const std::string& path, std::vector<vb::Single>& values);

// Writes valueTexts(k) as line "k,<text>" for every k, through the scrambled writer (whole or not at
// all). False after a failure (reported by the writer); the file is then as it was.
bool WriteCheckValueFile(const std::string& path, const std::vector<std::string>& valueTexts);

// Replaces the working file by its factory copy: the copy must exist and read as a check-value file
// of at least minLines lines; only then are its lines written in the working file's place, through
// the scrambled writer (whole or not at all, as Save writes). False when the scrambled reader refused
// the copy or the writer could not write (each has reported why, the writer in the words of every
// failed save); a value that `accept` refuses is raised (vb::Error, naming the file). On each the
// working file is as it was. `accept`, when given, sees
// each line's position and value before anything is replaced and raises for a value the editor could
// not take (the error then names the line and the file).
// `page`, when given, judges the copy's values as a file read at start is judged (CheckValueFault):
// a copy that does not pass is reported as a damaged data file, and False.
bool ResetCheckValueFile(const std::string& defaultPath, const std::string& workingPath, std::size_t minLines,
                         const std::function<void(std::size_t, vb::Single)>& accept = {},
                         const struct CheckValuePage* page = nullptr);

}  // namespace trelm
