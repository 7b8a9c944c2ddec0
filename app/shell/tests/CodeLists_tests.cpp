// Code lists and value procedures: repeated and unwanted entries of message lists, fields of a
// separated text, the property folder, the condenser brine code and the flow from a velocity.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "mGenericUtility.h"

namespace {

using shelltest::ProgramFolderTest;
using trelm::ProgramGlobals;

TEST(CodeLists, RemoveDuplicateCodesKeepsFirstOccurrencesAndDropsTheClosingSlash) {
  struct Case {
    const char* list;
    const char* cleaned;
  };
  const Case cases[] = {
      {"W0017_1_2_18/W0017_1_2_18/W0030_3_4_0/", "W0017_1_2_18/W0030_3_4_0"},
      {"W0017_1_2_18/W0017_5_2_18/", "W0017_1_2_18/W0017_5_2_18"},  // same code, other value
      {"a/b/c/", "a/b/c"},
      {"a/B/b/A/c", "a/B/c"},  // letter case does not count
      {"x/x/x/x", "x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string list = c.list;
    trelm::RemoveDuplicateCodes(list);
    EXPECT_EQ(list, c.cleaned) << c.list;
  }
}

// Separators swapped in number texts: every occurrence, left to right, a replacement that holds
// the searched text not searched again.
TEST(CodeLists, ReplaceAllReplacesEveryOccurrenceOnce) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
  };
  for (const Case& c : {Case{"1,5;2,25", ",", ".", "1.5;2.25"}, Case{"1.5", ".", "..", "1..5"},
                        Case{"aaa", "aa", "b", "ba"}, Case{"1.5", "", ",", "1.5"}, Case{"", ",", ".", ""}})
    EXPECT_EQ(trelm::ReplaceAll(c.text, c.from, c.to), c.result) << c.text << " " << c.from << " -> " << c.to;
}

TEST(CodeLists, RemoveDuplicatesCompactsAndCountsTheRepeats) {
  std::vector<std::string> entries = {"a", "b", "a", "c", "b", "d"};
  EXPECT_EQ(trelm::RemoveDuplicates(entries), 2);
  EXPECT_EQ(entries, (std::vector<std::string>{"a", "b", "c", "d", "", ""}));
}

TEST(CodeLists, RemoveEntriesContainingDropsMatchingEntriesOnly) {
  struct Case {
    const char* list;
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"a/b/c/", "", "a/b/c/"},  // an empty text leaves the list as it was
      {"a/b/c/", "z", "a/b/c/"},
      {"a/b/c", "b", "a/c"},
      {"W0010_1_2_0/W0810_1_2_0/W0017_1_2_0/", "W08", "W0010_1_2_0/W0017_1_2_0"},
      {"W0810_1_2_0/", "w08", "W0810_1_2_0/"},  // case-sensitive
  };
  for (const Case& c : cases) {
    std::string list = c.list;
    trelm::RemoveEntriesContaining(list, c.text);
    EXPECT_EQ(list, c.result) << c.list << " - " << c.text;
  }
}

class ValueProceduresTest : public ProgramFolderTest {};

TEST_F(ValueProceduresTest, GetComponentGivesAFieldOrReportsTheIndex) {
  EXPECT_EQ(trelm::GetComponent("a,b,c", 1, ","), "b");
  EXPECT_EQ(trelm::GetComponent("a;;c", 1, ";"), "");
  EXPECT_TRUE(presenter->messages.empty());
  EXPECT_EQ(trelm::GetComponent("a,b,c", 3, ","), "");
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt, "Error: 9\r\nSubscript out of range\r\nROUTINE: GetComponent");
}

TEST_F(ValueProceduresTest, PropertyFolderAndCondenserBrineCodes) {
  EXPECT_EQ(trelm::GetFluidDataFolder(), root.string() + "/tavrin");
  ProgramGlobals.CondBrines = {{"Water", 46, 0, 0, 0}, {"Sea water", trelm::kNoFluidCode, 0, 0, 0}};
  EXPECT_EQ(trelm::GetCondenserBrineCode(0), 46.0f);
  EXPECT_EQ(trelm::GetCondenserBrineCode(1), 1.0f);
  EXPECT_THROW(trelm::GetCondenserBrineCode(2), vb::Error);
}

TEST(ValueProcedures, FlowFromVelocityOfATube) {
  EXPECT_NEAR(trelm::FlowFromVelocity(1, 0.02f, 10, 2), 0.0015708f, 1e-7);
  // 1.5 m/s in a 16 mm tube, in m3/h: 3600 / 1.
  EXPECT_NEAR(trelm::FlowFromVelocity(1.5f, 0.016f, 3600, 1), 1.08573f, 1e-4);
  EXPECT_THROW(trelm::FlowFromVelocity(1, 0.02f, 1, 0), vb::Error);
}

TEST(SharedRecords, ModelResultCopiesAreDeep) {
  trelm::ModelResult a;
  a.Model = "CX 120";
  a.Out = com::Array<vb::Single>::Of(0, {1.0f, 2.0f});
  a.Messages = com::Array<std::string>::Of(0, {"[W0017] text"});
  a.Conn.RefIn.Text = "DN 50";
  trelm::ModelResult b = a;
  b.Out(1) = 99.0f;
  b.Messages(0) = "changed";
  b.Conn.RefIn.Text = "DN 65";
  EXPECT_EQ(a.Out(1), 2.0f);
  EXPECT_EQ(a.Messages(0), "[W0017] text");
  EXPECT_EQ(a.Conn.RefIn.Text, "DN 50");
  trelm::ModelResult fresh;
  EXPECT_FALSE(fresh.Out.IsAllocated());
  EXPECT_EQ(fresh.ErrLevel, 0);
  EXPECT_TRUE(fresh.CFG.empty());
}

}  // namespace
