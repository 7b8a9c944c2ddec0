#pragma once
// The label dictionary of a printout: every text a datasheet prints apart from values and units
// (row labels, titles, section headings, message texts, secondary-fluid names, pass texts and the
// header texts) looked up by key, and GetStrings, the one reader of the printout-language files.
//
// A language file (language/ below the program folder, for instance steng.txt) is a sequence of
// records of two items, key then text, read as Input # reads them: items end at a comma or a line
// end, a quoted item may hold commas, blanks before an item are skipped. Nothing else is in it.
//
// Errors: Add of a key already there is error 457.
#include <map>
#include <string>

#include "shell/ProgramGlobals.h"
#include "vb/types.h"

namespace trelm {

// The run-time error of adding a key that a dictionary already holds.
inline constexpr vb::Long kDuplicateKeyError = 457;

class LabelDictionary {
 public:
  // The text under key (keys compare exactly: case and blanks count). A key that is not there gives
  // the empty text, and from then on the dictionary holds it with the empty text.
  const std::string& Item(const std::string& key);
  // Adds a pair; error 457 when the key is already there.
  void Add(const std::string& key, const std::string& text);
  bool Exists(const std::string& key) const { return items_.count(key) != 0; }
  void RemoveAll() { items_.clear(); }
  std::size_t Count() const { return items_.size(); }
  // The pairs, for the message texts (GetTranslatedMessage) and the tests.
  const std::map<std::string, std::string>& Items() const { return items_; }

 private:
  std::map<std::string, std::string> items_;
};

// Replaces the dictionary's pairs by those of the language file at path. Reports its own failures
// (kind 1, "ERROR", routine "GetStrings") and raises nothing:
// - a missing file: "File " path " not found. String translation is not possible.", dictionary as
//   it was (it is emptied only once the file is open);
// - a key without its text at the very end: quiet, the pairs before it kept;
// - any other error (a key standing twice, a language folder that is not there): number " - "
//   description, the pairs before the failing record kept, the rest not read.
void GetStrings(const std::string& path, LabelDictionary& labels);

}  // namespace trelm
