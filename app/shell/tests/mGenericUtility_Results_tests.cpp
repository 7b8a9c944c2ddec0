// Model results: filter, sort and preselection of the result list, designation, PED category,
// material check and the version check of job files.
#include "mGenericUtility_Results.h"

#include <gtest/gtest.h>

#include "ProductDatabaseSupport.h"
#include "mDatabase.h"

namespace {

using shelltest::ProductDatabaseTest;
using trelm::ModelResult;
using trelm::ModelResults;
using trelm::ProgramGlobals;
namespace fs = std::filesystem;

constexpr vb::Integer kMarginSlot = 201;
constexpr vb::Single kNA = vb::NotAvailable;

// A rated model: its level, its margin (Out slot 201) and a name to follow it through the list.
ModelResult Rated(const std::string& model, vb::Integer errLevel, vb::Single margin, bool marginOK = true,
                  const std::string& series = "MJX") {
  ModelResult r;
  r.Model = model;
  r.Series = series;
  r.CFG = "2P";
  r.ErrLevel = errLevel;
  // The flag follows the VB convention, -1 for true and 0 for false. SortResult places a record by
  // it, so 0 means no margin, whatever stands in the slot.
  r.MarginOK = marginOK ? -1 : 0;
  // Out has to be allocated before a slot is written. A default ModelResult has no such array,
  // which the sort and best-index tests use as their error case.
  r.Out = com::Array<vb::Single>(0, 210);
  r.Out(kMarginSlot) = margin;
  return r;
}

ModelResults List(const std::vector<ModelResult>& records) {
  ModelResults list(0, static_cast<int32_t>(records.size()) - 1);
  for (size_t i = 0; i < records.size(); ++i) list(static_cast<int32_t>(i)) = records[i];
  return list;
}

std::vector<std::string> Models(const ModelResults& list) {
  std::vector<std::string> m;
  for (const auto& r : list.Elements()) m.push_back(r.Model);
  return m;
}

TEST(FilterResults, KeepsOfferableModelsInTheWindow) {
  // Blocked (1) and fatal (2) ratings go whatever their margin; warned (0) and clean (-1) stay
  // when their margin lies in the window, both edges included.
  ModelResults list = List({Rated("clean-low", -1, -5.0f), Rated("edge-min", -1, -2.0f), Rated("blocked", 1, 0.0f),
                            Rated("warned", 0, 3.5f), Rated("fatal", 2, 1.0f), Rated("edge-max", 0, 10.0f),
                            Rated("above", -1, 10.01f)});
  // The margins -5.0 and 10.01 miss the window; the blocked 0.0 and the fatal 1.0 lie inside it
  // and still go. With -999 as the row limit the last record, index 6, is examined too.
  trelm::FilterResults(list, -2.0f, 10.0f, kMarginSlot, -999);
  EXPECT_EQ(Models(list), (std::vector<std::string>{"edge-min", "warned", "edge-max"}));
}

TEST(FilterResults, NothingOfferableLeavesOneEmptyRecord) {
  ModelResults list = List({Rated("a", 1, 0.0f), Rated("b", -1, 50.0f)});
  trelm::FilterResults(list, -2.0f, 10.0f, kMarginSlot, -999);
  // An empty result still has an upper bound of 0, so the bound cannot tell it from a list of one
  // model; the blank CFG and Model are what mark it.
  ASSERT_EQ(list.UBound(), 0);
  EXPECT_EQ(list(0).CFG, "");
  EXPECT_EQ(list(0).Model, "");
}

TEST(FilterResults, SingleModel) {
  // A single clean model stays even outside the window ...
  ModelResults clean = List({Rated("only", -1, 40.0f)});
  trelm::FilterResults(clean, -2.0f, 10.0f, kMarginSlot, -999);
  EXPECT_EQ(clean(0).Model, "only");
  // ... and so does a single blocked or failed rating: the user sees why it was refused.
  for (vb::Integer level : {1, 2}) {
    ModelResults blocked = List({Rated("only", level, 1.0f)});
    trelm::FilterResults(blocked, -2.0f, 10.0f, kMarginSlot, -999);
    ASSERT_EQ(blocked.UBound(), 0);
    EXPECT_EQ(blocked(0).Model, "only") << level;
    EXPECT_EQ(blocked(0).ErrLevel, level);
  }
}

TEST(FilterResults, LimitExaminesTheFirstRows) {
  std::vector<ModelResult> six;
  // All six margins are 50.0 and m2 is blocked as well, so a filter that ran would leave none of
  // them. An upper bound still at 5 shows that the list was left alone.
  for (int i = 0; i < 6; ++i) six.push_back(Rated("m" + std::to_string(i), i == 2 ? 1 : -1, 50.0f));
  ModelResults list = List(six);
  trelm::FilterResults(list, -2.0f, 10.0f, kMarginSlot, 5);
  EXPECT_EQ(list.UBound(), 5) << "six records are not filtered again";

  std::vector<ModelResult> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(Rated("m" + std::to_string(i), -1, i == 3 ? 20.0f : 1.0f));
  list = List(ten);
  // The upper bound 9 exceeds the limit 5, so this list is filtered. m3 goes for its margin of
  // 20.0, and m6 to m9 go although 1.0 fits the window, which agrees with examining indices 0 to
  // 5.
  trelm::FilterResults(list, -2.0f, 10.0f, kMarginSlot, 5);
  EXPECT_EQ(Models(list), (std::vector<std::string>{"m0", "m1", "m2", "m4", "m5"}));
}

class ResultsWithMessages : public ProductDatabaseTest {};

TEST_F(ResultsWithMessages, SortResultOrdersMarginsStably) {
  ModelResults list = List({Rated("none1", -1, 0.0f, false), Rated("c", 0, 4.0f), Rated("a1", -1, -1.0f),
                            Rated("none2", -1, 0.0f, false), Rated("a2", -1, -1.0f), Rated("b", -1, 2.0f)});
  // The margins order as -1.0, -1.0, 2.0, 4.0, with a1 before a2 as in the input. none1 and none2
  // hold 0.0, which would sort between a2 and b, but their flag of 0 puts them last.
  trelm::SortResult(kMarginSlot, list);
  EXPECT_EQ(Models(list), (std::vector<std::string>{"a1", "a2", "b", "c", "none1", "none2"}));

  ModelResults noMargins = List({Rated("x", -1, 3.0f, false), Rated("y", -1, 1.0f, false)});
  trelm::SortResult(kMarginSlot, noMargins);
  EXPECT_EQ(Models(noMargins), (std::vector<std::string>{"x", "y"}));

  // Series ZW: descending. The direction is taken from the input record at the last index of
  // the margin group (here index 2 of the unsorted list).
  ModelResults zw = List({Rated("z1", -1, 1.0f, true, "ZW"), Rated("z3", -1, 3.0f, true, "ZW"),
                          Rated("z2", -1, 2.0f, true, "ZW"), Rated("n", -1, 0.0f, false, "MJX")});
  // The flagged records form the group at indices 0 to 2, and index 2 holds z2 of series ZW, so
  // the order is 3.0, 2.0, 1.0. n has another series but no margin, so it does not decide the
  // direction.
  trelm::SortResult(kMarginSlot, zw);
  EXPECT_EQ(Models(zw), (std::vector<std::string>{"z3", "z2", "z1", "n"}));

  // A record without an output array is reported and the list keeps its records.
  ModelResults broken = List({Rated("p", -1, 1.0f), ModelResult{}, Rated("q", -1, 0.5f)});
  // The flag makes the empty record a member of the margin group, so the sort has to read its
  // missing Out. Error 9 is VB's subscript out of range.
  broken(1).MarginOK = -1;
  trelm::SortResult(kMarginSlot, broken);
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt.rfind("Err 9\r\n", 0), 0u);
  EXPECT_NE(presenter->messages[0].prompt.find("ROUTINE: SortResult"), std::string::npos);
  EXPECT_EQ(broken.UBound(), 2);
}

TEST_F(ResultsWithMessages, FindBestResultIndex) {
  // The distances from zero are 3.0, 2.0 and 2.0; b and c tie and the lower index wins.
  EXPECT_EQ(trelm::FindBestResultIndex(List({Rated("a", -1, -3.0f), Rated("b", -1, 2.0f), Rated("c", -1, -2.0f)}),
                                       kMarginSlot, false),
            1);
  // None of the three counts as a margin: -1e35 is as little a candidate as kNA or 2e35, so the
  // result falls back to index 0.
  EXPECT_EQ(trelm::FindBestResultIndex(List({Rated("a", -1, kNA), Rated("b", -1, 2e35f), Rated("c", -1, -1e35f)}),
                                       kMarginSlot, false),
            0);
  // Smallest non-negative: 0 counts; none gives the upper bound.
  EXPECT_EQ(trelm::FindBestResultIndex(List({Rated("a", -1, 3.0f), Rated("b", -1, -1.0f), Rated("c", -1, 0.0f)}),
                                       kMarginSlot, true),
            2);
  EXPECT_EQ(trelm::FindBestResultIndex(List({Rated("a", -1, -3.0f), Rated("b", -1, kNA)}), kMarginSlot, true), 1);
  // ZW: the largest positive Out(column) - Out(11), first of equals; none positive gives 0.
  ModelResults zw = List({Rated("z0", -1, 1.0f, true, "ZW"), Rated("z1", -1, 5.0f, true, "ZW"),
                          Rated("z2", -1, 6.0f, true, "ZW")});
  zw(0).Out(11) = 0.0f;
  zw(1).Out(11) = 1.0f;
  zw(2).Out(11) = 2.0f;
  // The differences are 1 - 0 = 1, 5 - 1 = 4 and 6 - 2 = 4, so the tie goes to index 1 although z2
  // has the larger margin.
  EXPECT_EQ(trelm::FindBestResultIndex(zw, kMarginSlot, false), 1);
  for (auto& r : zw.Elements()) r.Out(11) = 10.0f;
  EXPECT_EQ(trelm::FindBestResultIndex(zw, kMarginSlot, false), 0);
  EXPECT_TRUE(presenter->messages.empty());
  // A record without Out makes the function report an error and return 0. The return value alone
  // looks like a choice of the first record; the message is what tells the two apart.
  EXPECT_EQ(trelm::FindBestResultIndex(List({ModelResult{}}), kMarginSlot, false), 0);
  EXPECT_EQ(presenter->messages.size(), 1u);
}

TEST_F(ResultsWithMessages, FindBestResultIndexNeverChoosesABlockedRating) {
  struct Case {
    std::vector<ModelResult> list;
    bool smallestNonNegative;
    // The value -1 means that no record was chosen. These lists start at 0, so a caller has to
    // test for it before using the result as an index.
    vb::Integer expected;
  };
  const std::vector<Case> cases = {
      // The margin closest to zero belongs to a blocked rating: the next closest is chosen.
      {{Rated("a", -1, 30.0f), Rated("b", 1, 0.5f), Rated("c", 0, -5.0f)}, false, 2},
      {{Rated("a", -1, 30.0f), Rated("b", 2, 0.5f), Rated("c", 0, 10.0f)}, true, 2},
      // No margin to go by: the first record, or the first one not blocked.
      {{Rated("a", 1, kNA), Rated("b", -1, kNA)}, false, 1},
      {{Rated("a", -1, kNA), Rated("b", 1, kNA)}, true, 0},
      // Every record blocked, a single one included: nothing is chosen.
      {{Rated("only", 1, kNA)}, false, -1},
      {{Rated("a", 1, 1.0f), Rated("b", 2, 2.0f)}, false, -1},
      {{Rated("z0", 1, 5.0f, true, "ZW"), Rated("z1", -1, 1.0f, true, "ZW")}, false, 1},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(trelm::FindBestResultIndex(List(cases[i].list), kMarginSlot, cases[i].smallestNonNegative),
              cases[i].expected)
        << "case " << i;
  EXPECT_TRUE(presenter->messages.empty());
}

// The preselection rule of the three rating forms: the model that meets the duty with the least
// surplus, a margin down to the accepted 1 % shortfall counting as met; the nearest model only when
// none meets it; never a blocked one.
TEST_F(ResultsWithMessages, FindCoveringResultIndexPrefersAModelThatMeetsTheDuty) {
  struct Case {
    const char* what;
    std::vector<ModelResult> list;
    vb::Integer expected;
  };
  // The shortfall edge is inclusive: -1.0 beats a surplus of 2.0, while -1.01 loses even to 45.0.
  // Where a is blocked, b at -3.0 is nearer to zero, yet c at 40.0 is chosen because it meets the
  // duty.
  const std::vector<Case> cases = {
      {"one short, one over", {Rated("a", -1, -16.8f), Rated("b", -1, 23.3f)}, 1},
      {"inside the accepted shortfall", {Rated("a", -1, 45.0f), Rated("b", -1, -0.5f)}, 1},
      {"on the accepted shortfall", {Rated("a", -1, 2.0f), Rated("b", -1, -1.0f)}, 1},
      {"just past the accepted shortfall", {Rated("a", -1, 45.0f), Rated("b", -1, -1.01f)}, 0},
      {"all short: the nearest", {Rated("a", -1, -20.0f), Rated("b", -1, -5.0f), Rated("c", -1, -9.0f)}, 1},
      {"all over: the least surplus", {Rated("a", -1, 30.0f), Rated("b", -1, 10.0f), Rated("c", -1, 75.0f)}, 1},
      {"the one that meets it is blocked", {Rated("a", 1, 5.0f), Rated("b", -1, -3.0f), Rated("c", 0, 40.0f)}, 2},
      {"every one blocked", {Rated("a", 1, 5.0f), Rated("b", 2, 10.0f)}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(trelm::FindCoveringResultIndex(List(c.list), kMarginSlot), c.expected) << c.what;
  EXPECT_TRUE(presenter->messages.empty());
}

TEST(ModelDesignation, CircuitMarksAndPassCodes) {
  struct Case {
    const char* series;
    const char* model;
    const char* circuits;
    const char* expected;
  };
  // Underscores hold the place of the circuit mark and do not appear in the result. VQ puts in the
  // number itself, 1 for an empty text and nothing for 0; MJX puts in S for an empty text, D for
  // 2, Q for 4 and nothing for 5.
  const Case cases[] = {{"VQ", "X_100", "", "X1100"}, {"VQ", "X_100", "3", "X3100"}, {"MJX", "X_100", "2", "XD100"},
                        {"MJX", "X_100", "", "XS100"}, {"MJX", "X_100", "4", "XQ100"}, {"MJX", "X_100", "5", "X100"},
                        {"VQ", "A_B_", "0", "AB"}};
  for (const auto& c : cases) EXPECT_EQ(trelm::BuildModelDesignation(c.series, c.model, c.circuits), c.expected);
  EXPECT_THROW(trelm::BuildModelDesignation("MJX", "X_100", "two"), vb::Error);
  EXPECT_EQ(trelm::GetPassCode(0), "1P");
  EXPECT_EQ(trelm::GetPassCode(1), "2P");
  EXPECT_EQ(trelm::GetPassCode(2), "4P");
  EXPECT_EQ(trelm::GetPassCode(3), "");
  EXPECT_EQ(trelm::GetPassCode(-1), "");
}

TEST(MaterialAndRatio, Cases) {
  // Letter case does not count, as cu/ni is refused with 5138. The fluid number has to match
  // exactly: 48.5 is neither rounded nor cut to 48, so CU/NI passes there.
  EXPECT_FALSE(trelm::IsMaterialCompatible("Cu", 48));
  EXPECT_FALSE(trelm::IsMaterialCompatible("cu/ni", 5138));
  EXPECT_TRUE(trelm::IsMaterialCompatible("SS", 48));
  EXPECT_TRUE(trelm::IsMaterialCompatible("CU", 81));
  EXPECT_TRUE(trelm::IsMaterialCompatible("CU/NI", 48.5f));
  EXPECT_FLOAT_EQ(trelm::ScaledRatio(3.0f, 1.0f, 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(trelm::ScaledRatio(2.0f, 5.0f, 4.0f), 2.5f);
  try {
    trelm::ScaledRatio(1.0f, 1.0f, 0.0f);
    FAIL();
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), vb::err::DivisionByZero);
  }
}

class PedCategory : public ProductDatabaseTest {
 protected:
  void SetUp() override {
    ProductDatabaseTest::SetUp();
    Connect();
  }
  // Category of 10 litres at a pressure giving the product ps.
  static std::string At(vb::Long fluid, double ps) {
    // The volume is fixed at 10, so the pressure is a tenth of ps: for ps = 201 it is 20.1, and 10
    // * 20.1 gives 201 again.
    return trelm::GetPEDcategory(com::Variant(vb::Single(10.0f)), com::Variant(vb::Single(fluid)),
                                 com::Variant(ps / 10.0), 1.0f);
  }
};

TEST_F(PedCategory, BothSidesOfEveryLimit) {
  const vb::Long ammonia = 48, r134a = 81, unlisted = 4242;
  struct Case {
    vb::Long fluid;
    double ps;
    const char* expected;
  };
  const Case cases[] = {
      {ammonia, 25, "PedExempt"}, {ammonia, 26, "I"},   {ammonia, 50, "I"},     {ammonia, 51, "II"},
      {ammonia, 200, "II"},       {ammonia, 201, "III"}, {ammonia, 1000, "III"}, {ammonia, 1001, "IV"},
      {r134a, 50, "PedExempt"},   {r134a, 51, "I"},     {r134a, 200, "I"},      {r134a, 201, "II"},
      {r134a, 1000, "II"},        {r134a, 1001, "III"}, {r134a, 3000, "III"},   {r134a, 3001, "IV"},
      {unlisted, 51, "I"},        {66, 26, "I"},        {5138, 26, "PedExempt"},
  };
  for (const auto& c : cases) EXPECT_EQ(At(c.fluid, c.ps), c.expected) << c.fluid << " " << c.ps;
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(PedCategory, SmallVolumeNeedsNoDatabaseAndErrorsGiveEmpty) {
  trelm::CloseDatabaseConnection();
  // With the connection closed, an answer without a message shows that no lookup took place. The
  // volume 2.0 equals the last argument and counts as small; 2.02 in the next call is just past it
  // and fails at the database.
  EXPECT_EQ(trelm::GetPEDcategory(com::Variant(2.0), com::Variant(48.0f), com::Variant(30.0), 2.0f), "PedExempt");
  EXPECT_TRUE(presenter->messages.empty());
  EXPECT_EQ(trelm::GetPEDcategory(com::Variant(2.02), com::Variant(48.0f), com::Variant(30.0), 2.0f), "");
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_NE(presenter->messages[0].prompt.find("ROUTINE: GetPEDcategory"), std::string::npos);
  EXPECT_EQ(presenter->messages[0].prompt.rfind("Err 3704", 0), 0u);

  // Reopened so that the next two failures come from the arguments, a Null volume and a zero as
  // last argument, and not from the connection.
  Connect();
  EXPECT_EQ(trelm::GetPEDcategory(com::Variant(com::Null{}), com::Variant(48.0f), com::Variant(30.0), 1.0f), "");
  EXPECT_EQ(trelm::GetPEDcategory(com::Variant(5.0), com::Variant(48.0f), com::Variant(30.0), 0.0f), "");
  EXPECT_EQ(presenter->messages.size(), 3u);
}

class ImportedFile : public ProductDatabaseTest {
 protected:
  void SetUp() override {
    ProductDatabaseTest::SetUp();
    ProgramGlobals.PgmName = "kelVanto";
  }
};

TEST_F(ImportedFile, VersionAndDateListedIndependently) {
  // A line holds version, date and an optional further text, split by semicolons. The third field
  // does not count as a date, so a heading that names it is refused below.
  WritePlain("data/version.dat", {"3.1;2019;first release", "3.2;2021"});
  EXPECT_FALSE(trelm::BadImportedFile("KELVANTO/3.2/2021"));
  EXPECT_FALSE(trelm::BadImportedFile("kelvanto/3.1/2021")) << "version and date on different lines";
  EXPECT_TRUE(trelm::BadImportedFile("OtherTool/3.2/2021"));
  EXPECT_TRUE(trelm::BadImportedFile("kelVanto/3.3/2021"));
  EXPECT_TRUE(trelm::BadImportedFile("kelVanto/3.2/2022"));
  EXPECT_TRUE(trelm::BadImportedFile("kelVanto/3.2/first release"));
  EXPECT_TRUE(trelm::BadImportedFile("kelVanto")) << "a header without version and date";
  EXPECT_TRUE(presenter->messages.empty());
}

TEST_F(ImportedFile, UnreadableVersionListIsReportedAndAccepted) {
  // The list is a file of the program: named with what to do, no error number, no routine.
  EXPECT_FALSE(trelm::BadImportedFile("kelVanto/3.2/2021"));
  ASSERT_EQ(presenter->messages.size(), 1u);
  const std::string path = (root / "data" / "version.dat").string();
  EXPECT_EQ(presenter->messages[0].prompt.rfind("The program data file " + path +
                                                    " (program versions whose job files are read) is missing",
                                                0),
            0u)
      << presenter->messages[0].prompt;
  EXPECT_EQ(presenter->messages[0].prompt.find("ROUTINE"), std::string::npos);

  WritePlain("data/version.dat", {"3.2;2021", "3.3"});
  // The second line, 3.3, has no date, and that spoils the list although its first line is well
  // formed. The heading 9/9 matches nothing in it and is still accepted, with a second message.
  EXPECT_FALSE(trelm::BadImportedFile("kelVanto/9/9"));
  ASSERT_EQ(presenter->messages.size(), 2u);
  EXPECT_EQ(presenter->messages[1].prompt.rfind("The program data file " + path, 0), 0u) << presenter->messages[1].prompt;
}

}  // namespace
