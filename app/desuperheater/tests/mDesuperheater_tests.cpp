// The desuperheater database module on catalogue records and on small changes of them: the
// geometry slots, the baffle rule, the tubes per pass (at most four passes), a Null field, the
// approval temperature, the secondary-fluid code, the check values and the nozzle query.
#include <gtest/gtest.h>

#include <map>

#include "CondenserTestSupport.h"
#include "pelna/CondSlots.h"
#include "mDesuperheater.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace in = pelna::CondRatingIn;
constexpr vb::Single kNA = vb::NotAvailable;

// Runs AssignGeometricInputData_D on catalogue records and on edited ones. The input array is
// filled with not-available once per test and not between Assign() calls, so in a loop a slot may
// still hold the value of the round before.
class DesuperheaterModelData : public condtest::CondenserDatabaseTest {
 protected:
  void SetUp() override {
    CondenserDatabaseTest::SetUp();
    // This value must turn up in slot Factor83.
    trelm::ProgramGlobals.DesupCalcParam = 1.5f;
    sngIN = NotAvailableArray(trelm::kDesupRatingInUpper);
  }
  // Sets the status pair to values that a successful run must replace, so err 0 is known to come
  // from the routine and not from the call before.
  void Assign(db::Recordset& rs) {
    err = -1;
    errText = "untouched";
    trelm::AssignGeometricInputData_D(rs, sngIN, err, errText);
  }
  com::Array<vb::Single> sngIN;
  vb::Long err = -1;
  std::string errText;
};

TEST_F(DesuperheaterModelData, CatalogueRecordFillsTheGeometrySlotsOnly) {
  db::Recordset rs = Models("MJX", "2P", "CU", "MJX317-11");
  rs.MoveFirst();
  sngIN(in::Q) = 5000.0f;  // a thermal slot the caller owns
  Assign(rs);
  ASSERT_EQ(err, 0) << errText;
  // DEXT 0.324 m and a wall of 0.008 m leave 0.308 m inside.
  EXPECT_FLOAT_EQ(sngIN(in::DIshell), 0.308f);
  EXPECT_EQ(sngIN(in::NTUBES), 94.0f);
  EXPECT_EQ(sngIN(in::NPASSES), 2.0f);
  EXPECT_FLOAT_EQ(sngIN(in::LTUBE), 1.05f);
  EXPECT_EQ(sngIN(in::BaffleNumber), 4.0f);  // 1.05 m tubes
  EXPECT_EQ(sngIN(in::FAreaBaffle), 0.35f);
  EXPECT_EQ(sngIN(in::CONDUCTIVITY), 380.0f);
  EXPECT_EQ(sngIN(in::Factor83), 1.5f);
  EXPECT_EQ(sngIN(in::CorrFactorQ), 1.0f);
  EXPECT_EQ(sngIN(in::CorrFactorDP), 1.0f);
  EXPECT_EQ(sngIN(in::Flag86), 1.0f);
  // Two passes share the 94 tubes, 47 each; the slots of passes three and four stay not available.
  EXPECT_EQ(sngIN(in::NTTxP1), 47.0f);
  EXPECT_EQ(sngIN(in::NTTxP2), 47.0f);
  EXPECT_EQ(sngIN(in::NTTxP3), kNA);
  EXPECT_EQ(sngIN(in::NTTxP4), kNA);
  // The caller's slots and those between the geometry blocks are not touched.
  EXPECT_EQ(sngIN(in::Q), 5000.0f);
  for (int s : {46, 54, 62, 64, 69, 77, 81, 87, 104}) EXPECT_EQ(sngIN(s), kNA) << "slot " << s;
  EXPECT_TRUE(Shown().empty());
}

TEST_F(DesuperheaterModelData, BaffleNumberFollowsTheTubeLength) {
  struct Case {
    double length;
    vb::Single baffles;
  };
  // The lengths sit on both sides of the limits: from 2.4 m six baffles, from 0.85 m four, below
  // that three. Each limit belongs to the longer range.
  for (const Case c : {Case{2.4, 6}, Case{2.39, 4}, Case{0.85, 4}, Case{0.84, 3}, Case{0.6, 3}}) {
    db::Recordset rs = EditableRecord("MJX217-10", "1P", "CU");
    rs.SetField("LTUBE", c.length);
    rs.SetField("BaffleNumber", 9);  // the condenser's own field is not the desuperheater's rule
    Assign(rs);
    ASSERT_EQ(err, 0) << c.length;
    EXPECT_EQ(sngIN(in::BaffleNumber), c.baffles) << c.length << " m";
  }
}

TEST_F(DesuperheaterModelData, NewSeriesGivesThreeFourAndSixBaffles) {
  std::map<vb::Single, int> seen;
  for (const char* cfg : {"1P", "2P", "4P"}) {
    db::Recordset rs = Models("DSR", cfg, "CU");
    // Without this check an empty query would skip the loop and pass unnoticed.
    ASSERT_GT(rs.RecordCount(), 0) << cfg;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      Assign(rs);
      ASSERT_EQ(err, 0) << rs.Field("Model").ToString() << ": " << errText;
      ++seen[sngIN(in::BaffleNumber)];
      // The tubes of the passes must add up to the tube count of the record. Unused passes are
      // skipped, since their -1E+35 would swamp the sum.
      double perPass = 0;
      for (int s = in::NTTxP1; s <= in::NTTxP4; ++s)
        if (sngIN(s) != kNA) perPass += sngIN(s);
      EXPECT_EQ(perPass, sngIN(in::NTUBES)) << rs.Field("Model").ToString();
    }
  }
  // Reading a missing key of the map creates it with 0, so a baffle number that never came up
  // fails here.
  EXPECT_GT(seen[3.0f], 0);
  EXPECT_GT(seen[4.0f], 0);
  EXPECT_GT(seen[6.0f], 0);
}

TEST_F(DesuperheaterModelData, TubesPerPassText) {
  struct Case {
    const char* text;  // nullptr: Null
    vb::Long err;
    std::vector<vb::Single> slots;  // 105 to 108
  };
  // Too many parts are refused as a whole, so even the first four stay not available. A part that
  // is not a number is met on the way, so in "10/x" the 10 before it is already written.
  const Case cases[] = {
      {nullptr, 0, {kNA, kNA, kNA, kNA}},
      {"10/12", 0, {10, 12, kNA, kNA}},
      {"5/5/5/5", 0, {5, 5, 5, 5}},
      // Five or more passes are a catalogue error: refused, nothing written past the fourth slot.
      {"4/4/4/4/4", vb::err::SubscriptOutOfRange, {kNA, kNA, kNA, kNA}},
      {"3/3/3/3/3/3/3", vb::err::SubscriptOutOfRange, {kNA, kNA, kNA, kNA}},
      {"10/x", vb::err::TypeMismatch, {10, kNA, kNA, kNA}},
  };
  for (const Case& c : cases) {
    // The messages pile up over the cases; cleared here, the count of one below belongs to this
    // case.
    presenter->messages.clear();
    db::Recordset rs = EditableRecord("MJX217-10", "1P", "CU");
    if (c.text) rs.SetField("NTTxP", c.text);
    else rs.SetField("NTTxP", com::Null{});
    // The 7 tells a slot that was reset from one never touched: 105 to 108 must lose it even when
    // the field is Null, while 109 and 110, just behind the block, must keep it.
    for (int s = in::NTTxP1; s <= 110; ++s) sngIN(s) = 7.0f;
    Assign(rs);
    const std::string id = c.text ? c.text : "Null";
    EXPECT_EQ(err, c.err) << id;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(sngIN(in::NTTxP1 + k), c.slots[k]) << id << " part " << k;
    EXPECT_EQ(sngIN(109), 7.0f) << id;
    EXPECT_EQ(sngIN(110), 7.0f) << id;
    EXPECT_EQ(sngIN(in::FFenh), 1.0f) << id << ": the slots before are written";
    if (c.err != 0) {
      ASSERT_EQ(Shown().size(), 1u) << id;
      EXPECT_NE(Shown()[0].find("ROUTINE: AssignGeometricInputData_D"), std::string::npos);
      EXPECT_NE(errText, "untouched");
    } else {
      EXPECT_TRUE(Shown().empty()) << id;
    }
  }
}

TEST_F(DesuperheaterModelData, NullNumericFieldStopsWithTheEarlierSlotsKept) {
  db::Recordset rs = EditableRecord("MJX217-10", "1P", "CU");
  // sRatio lies in the middle of the order in which the slots are filled. Those before it hold
  // their values; those after it keep the not-available of SetUp, so the array is half filled and
  // err has to be checked before it is used.
  rs.SetField("sRatio", com::Null{});
  Assign(rs);
  EXPECT_EQ(err, 94);  // invalid use of Null
  EXPECT_FLOAT_EQ(sngIN(in::DIshell), 0.207f);
  EXPECT_EQ(sngIN(in::BaffleNumber), 4.0f);
  EXPECT_EQ(sngIN(in::BRINEOUT), vb::CSng(0.1071));
  EXPECT_EQ(sngIN(in::sRatio), kNA);
  EXPECT_EQ(sngIN(in::TubePitch), kNA);
  EXPECT_EQ(sngIN(in::Flag86), kNA);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("Error 94"), std::string::npos);
}

TEST_F(DesuperheaterModelData, ApprovalTemperatureIsNeverBelow55) {

  struct Case {
    vb::Integer system;
    const char* text;
    vb::Single expected;
  };
  // The result is raised to at least 55 and rounded: 60.004 gives 60, yet 72.5 keeps its half
  // degree. In unit system 1 the text is in Fahrenheit: 140 is (140 - 32) * 5 / 9 = 60, and 100 is
  // about 37.8, which is raised to 55.
  for (const Case c : {Case{0, "45", 55}, Case{0, "55", 55}, Case{0, "60.004", 60}, Case{0, "72.5", 72.5f},
                       Case{1, "140", 60}, Case{1, "100", 55}}) {
    trelm::ProgramGlobals.ActiveUnitSystem = c.system;
    vb::Long code = 0;
    std::string text;
    EXPECT_FLOAT_EQ(trelm::GetApprovalTemperature_D(c.text, code, text), c.expected) << c.text;
  }
}

TEST_F(DesuperheaterModelData, BrineCodeAndCheckValues) {
  trelm::ProgramGlobals.DesupBrines.assign(3, {});
  // A code above 10000 is given back less 10000, so 10001 becomes 1, while 46 and 9999 pass
  // unchanged. Index 3 lies behind the last of the three fluids and must raise an error.
  trelm::ProgramGlobals.DesupBrines[0].FluidCode = 46;
  trelm::ProgramGlobals.DesupBrines[1].FluidCode = 10001;
  trelm::ProgramGlobals.DesupBrines[2].FluidCode = 9999;
  EXPECT_EQ(trelm::GetDesuperheaterBrineCode(0), 46.0f);
  EXPECT_EQ(trelm::GetDesuperheaterBrineCode(1), 1.0f);
  EXPECT_EQ(trelm::GetDesuperheaterBrineCode(2), 9999.0f);
  EXPECT_THROW(trelm::GetDesuperheaterBrineCode(3), vb::Error);

  trelm::ProgramGlobals.DesupCheckValues.clear();
  // Twenty-two values, 100 to 121, go to slots 0 to 21. The array is longer and preset to -5, so a
  // copy that ran too far would show in slots 22 to 25.
  for (int i = 0; i < 22; ++i) trelm::ProgramGlobals.DesupCheckValues.push_back(100.0f + i);
  com::Array<vb::Single> check(0, 25);
  for (auto& v : check.Elements()) v = -5.0f;
  trelm::CopyCheckValues_D(check);
  for (int i = 0; i <= 21; ++i) EXPECT_EQ(check(i), 100.0f + i) << i;
  for (int i = 22; i <= 25; ++i) EXPECT_EQ(check(i), -5.0f) << i;
}

TEST_F(DesuperheaterModelData, RefNozzleNamesItsOwnRoutine) {
  vb::Single refIn = 0, refOut = 0;
  vb::Integer cfg = 0;
  trelm::GetRefNozzle_D("DSR", "DSR16-9", refIn, refOut, cfg);
  EXPECT_FLOAT_EQ(refIn, 0.0431f);
  EXPECT_FLOAT_EQ(refOut, 0.0372f);
  EXPECT_EQ(cfg, 1);
  EXPECT_TRUE(Shown().empty());
  // A model that is not found must leave the caller's variable alone; -1 cannot be mistaken for
  // the size read by the first call.
  refIn = -1;
  trelm::GetRefNozzle_D("DSR", "NOSUCH", refIn, refOut, cfg);
  EXPECT_EQ(refIn, -1.0f);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("\r\nROUTINE: GetRefNozzle_D"), std::string::npos);
}

}  // namespace
