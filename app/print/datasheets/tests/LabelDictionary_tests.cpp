// The label dictionary, the reader of the printout-language files and the shipped language files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LabelDictionary.h"
#include "ShellTestSupport.h"
#include "mInitSession.h"
#include "mPrintRoutine_Frame.h"
#include "vb/error.h"

namespace {

namespace fs = std::filesystem;
using trelm::LabelDictionary;
using Pairs = std::map<std::string, std::string>;

// Checks LabelDictionary by itself, then GetStrings, which fills such a dictionary from a file of
// "key,text" lines, and last the language files in the program folder. Files for the format cases
// are written under the test's own root, and messages shown to the user are collected in
// presenter->messages. The tests rest on one trait of the dictionary: reading a missing key adds
// it. A check for missing keys must therefore look at Items() or Exists before it calls Item.
class LanguageFileTest : public shelltest::ProgramFolderTest {};

TEST_F(LanguageFileTest, TheDictionaryAddsLooksUpAndEmpties) {
  LabelDictionary d;
  d.Add("Model", "Model");
  d.Add("model", "modello");
  EXPECT_EQ(d.Item("Model"), "Model");
  EXPECT_EQ(d.Item("model"), "modello") << "keys differ by case";
  EXPECT_EQ(d.Item("Model "), "") << "a missing key reads as the empty text";
  EXPECT_TRUE(d.Exists("Model ")) << "and is held from then on";
  try {
    d.Add("Model", "again");
    // Reached only if Add accepted the duplicate. 457 is Visual Basic's error for a key already in
    // a collection.
    FAIL() << "a key already there must be refused";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), 457);
  }
  // The refused Add must leave the first text in place.
  EXPECT_EQ(d.Item("Model"), "Model");
  d.RemoveAll();
  EXPECT_EQ(d.Count(), 0u);
}

TEST_F(LanguageFileTest, GetStringsReadsTheFileAsItsFormatSays) {
  struct Case {
    std::string name;
    std::vector<std::string> lines;  // nullopt-like: empty name below means no file at all
    bool exists;
    Pairs expected;        // dictionary afterwards (it starts with {"Old", "kept"})
    std::string message;   // first line of the message shown, "" for none
  };
  const std::string missing = (root / "language" / "stnone.txt").string();
  // A missing file leaves the old entry alone, while a file that is there replaces the contents,
  // so an empty one empties the dictionary. At the duplicate "A,3" reading stops: A and B stay,
  // "C,4" is not read. Quotes protect a comma, blanks before a key are dropped, and a last key
  // without text is ignored without a message.
  const std::vector<Case> cases = {
      {"missing file", {}, false, {{"Old", "kept"}},
       "File " + missing + " not found. String translation is not possible."},
      {"duplicate key", {"A,1", "B,\"2\"", "A,3", "C,4"}, true, {{"A", "1"}, {"B", "2"}},
       "457 - This key is already associated with an element of this collection"},
      {"quoted comma", {"Dimensions,\"Diameter, length\"", "  Fluid,Fluid"}, true,
       {{"Dimensions", "Diameter, length"}, {"Fluid", "Fluid"}}, ""},
      {"key without text at the end", {"A,1", "B"}, true, {{"A", "1"}}, ""},
      {"keys differing in case", {"key,lower", "Key,upper"}, true, {{"key", "lower"}, {"Key", "upper"}}, ""},
      {"empty file", {}, true, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The presenter is shared by the cases, so messages of the one before would be counted again.
    presenter->messages.clear();
    const fs::path file = c.exists ? root / "language" / "sttest.txt" : fs::path(missing);
    if (c.exists) WritePlain("language/sttest.txt", c.lines);
    LabelDictionary d;
    d.Add("Old", "kept");
    trelm::GetStrings(file.string(), d);
    EXPECT_EQ(d.Items(), c.expected);
    if (c.message.empty()) {
      EXPECT_TRUE(presenter->messages.empty()) << presenter->messages.front().prompt;
    } else {
      ASSERT_EQ(presenter->messages.size(), 1u);
      EXPECT_EQ(presenter->messages[0].prompt, c.message + "\r\nROUTINE: GetStrings");
      EXPECT_EQ(presenter->messages[0].title, "ERROR");
    }
    // Checked after every case, including the duplicate key, where reading breaks off in the
    // middle of the file.
    EXPECT_FALSE(vb::IsOpen(1)) << "the file is closed";
  }
}

// The language files the program ships: each loads quietly, holds no header key, and holds every
// key the frame and the datasheets read.
TEST_F(LanguageFileTest, TheShippedLanguageFilesHoldEveryKeyTheDatasheetsRead) {
  const fs::path language = fs::path(TRELM_PROGRAM_DIR) / "language";
  if (!fs::exists(language / "steng.txt")) GTEST_SKIP() << "the program folder is not assembled";
  trelm::SetWarnings();
  // A copy of the frame's keys, to which the loop adds those of each datasheet, so one list serves
  // both languages.
  std::vector<std::string> keys = trelm::FrameKeys();
  for (const auto* rows : {&trelm::CondOutKeys(), &trelm::CondOutCalcKeys(), &trelm::DesupOutKeys(),
                           &trelm::EvapSheetKeys(), &trelm::EvapHPSheetKeys(), &trelm::FloodedEvKeys(),
                           &trelm::OilHeaterKeys()})
    keys.insert(keys.end(), rows->begin(), rows->end());
  // These names must not come from a language file.
  const std::vector<std::string> headerKeys = {"UCompany", "UAddress", "UZip", "UCity", "UCountry",
                                               "UName", "UPhone", "UFax", "UEMail", "PgmName",
                                               "PgmVersion", "PgmDate", "CustomerName", "CustomerReference"};
  for (const char* name : {"steng.txt", "stita.txt"}) {
    SCOPED_TRACE(name);
    presenter->messages.clear();
    LabelDictionary d;
    trelm::GetStrings((language / name).string(), d);
    EXPECT_TRUE(presenter->messages.empty());
    // Asks Items() rather than Item, which would add a missing key. An empty text counts as
    // missing too, since the sheet would print a blank label.
    for (const std::string& k : keys) EXPECT_FALSE(d.Items().count(k) == 0 || d.Items().at(k).empty()) << k;
    for (const std::string& k : headerKeys) EXPECT_FALSE(d.Exists(k)) << k;
    // The two placeholders of a message take value and limit: both languages have as many.
    LabelDictionary english;
    trelm::GetStrings((language / "steng.txt").string(), english);
    for (const auto& [key, text] : english.Items()) {
      // Counts the "%V" marks, moving on by two characters after each: "%V of %V" gives 2.
      auto count = [](const std::string& s) {
        std::size_t n = 0;
        for (std::size_t p = s.find("%V"); p != std::string::npos; p = s.find("%V", p + 2)) ++n;
        return n;
      };
      // A key only the English file has reads as the empty text here, with a count of 0, so it
      // fails only if the English text has placeholders.
      EXPECT_EQ(count(d.Item(key)), count(text)) << key;
    }
  }
  // The print dialog offers both languages.
  LabelDictionary list;
  // This file maps the language name to its file name, in the same format as the label files.
  trelm::GetStrings((language / "stprnlan.txt").string(), list);
  EXPECT_EQ(list.Item("English"), "steng.txt");
  EXPECT_EQ(list.Item("Italiano"), "stita.txt");
}

}  // namespace
