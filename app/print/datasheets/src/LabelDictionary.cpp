// The label dictionary and the reader of the printout-language files.
#include "LabelDictionary.h"

#include <filesystem>

#include "mMsgFixed.h"
#include "vb/error.h"
#include "vb/textfile.h"

namespace trelm {

// operator[] stores a missing key with an empty text, so a lookup made before Add of the same key
// makes that Add raise 457.
const std::string& LabelDictionary::Item(const std::string& key) { return items_[key]; }

void LabelDictionary::Add(const std::string& key, const std::string& text) {
  // Tested first because emplace on a key already there would keep the old text and report
  // nothing.
  if (items_.count(key) != 0)
    vb::Raise(kDuplicateKeyError, "This key is already associated with an element of this collection");
  items_.emplace(key, text);
}

void GetStrings(const std::string& path, LabelDictionary& labels) {
  const vb::Integer file = vb::FreeFile();
  try {
    vb::Open(std::filesystem::path(path), vb::OpenMode::Input, file);
    labels.RemoveAll();
    while (!vb::Eof(file)) {
      const std::string key = vb::InputText(file);
      // Eof is tested only before the key, so a last key without its text raises InputPastEnd
      // here, before Add, and that key is not stored.
      const std::string text = vb::InputText(file);
      labels.Add(key, text);
    }
    vb::Close(file);
  } catch (const vb::Error& e) {
    // Also reached when Open itself failed, so the number may not be open here.
    vb::Close(file);
    if (e.Number() == vb::err::FileNotFound) {
      ShowProgramMessage(msgkind::Critical, "File " + path + " not found. String translation is not possible.",
                         "ERROR", "", "", "", "GetStrings");
    } else if (e.Number() != vb::err::InputPastEnd) {
      ShowProgramMessage(msgkind::Critical, std::to_string(e.Number()) + " - " + e.Description(), "ERROR", "", "",
                         "", "GetStrings");
    }
  }
}

}  // namespace trelm
