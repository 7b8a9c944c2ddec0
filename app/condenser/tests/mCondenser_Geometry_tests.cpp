// The geometry of a model record in the condenser engine's input array.
#include <gtest/gtest.h>

#include "CondenserTestSupport.h"
#include "pelna/CondSlots.h"
#include "mCondenser.h"

namespace {

using condtest::CondenserDatabaseTest;
namespace in = pelna::CondRatingIn;
// Passes condenser model records to AssignGeometricInputData_C and checks the slots it writes in
// the engine's input array. Some records are used as read from the database, others are edited
// first to reach a special case. The array belongs to the fixture and begins with its slots marked
// not available. A test may call Assign several times on it, which shows whether values of an
// earlier model survive.
constexpr vb::Single kNA = vb::NotAvailable;

class GeometryAssignment : public CondenserDatabaseTest {
 protected:
  void Assign(db::Recordset& rs) {
    // Both start values differ from what a successful call leaves in err, which is 0. The text is
    // left alone on success and replaced on failure, so "untouched" tells the two apart.
    err = -1;
    errText = "untouched";
    trelm::AssignGeometricInputData_C(rs, ratingIn, err, errText);
  }
  com::Array<vb::Single> ratingIn = NotAvailableArray(trelm::kCondRatingInUpper);
  vb::Long err = -1;
  std::string errText;
};

TEST_F(GeometryAssignment, CopiesTheModelRecord) {
  db::Recordset rs = Models("MJX", "2P", "CU", "MJX417-11");
  ratingIn(54) = 7.0f;                   // slots outside the geometry block keep their values
  ratingIn(in::SeriesFactor1) = 0.9f;
  ratingIn(in::Q) = 100000.0f;
  Assign(rs);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(errText, "untouched");
  EXPECT_EQ(ratingIn(in::NPASSES), 2.0f);
  EXPECT_EQ(ratingIn(in::NTUBES), 156.0f);
  EXPECT_FLOAT_EQ(ratingIn(in::LTUBE), 1.1f);
  // The value is derived: 0.406 less 0.008 on both sides gives 0.390.
  EXPECT_FLOAT_EQ(ratingIn(in::DIshell), 0.406f - 2 * 0.008f);
  EXPECT_FLOAT_EQ(ratingIn(in::RefNozzleDistance), 0.12f + 0.144f);
  EXPECT_FLOAT_EQ(ratingIn(in::FAreaBaffle), 0.35f);
  EXPECT_FLOAT_EQ(ratingIn(in::CONDUCTIVITY), 380.0f);  // the copper tube's wall
  EXPECT_FLOAT_EQ(ratingIn(in::DEtip), 0.01905f);
  EXPECT_FLOAT_EQ(ratingIn(in::DIbase), 0.01455f);
  EXPECT_FLOAT_EQ(ratingIn(in::refin), 0.1071f);
  EXPECT_EQ(ratingIn(in::XTCoefficient), 11000.0f);
  EXPECT_EQ(ratingIn(in::Factor83), 1.5f);
  EXPECT_EQ(ratingIn(in::CorrFactorQ), 1.0f);
  EXPECT_EQ(ratingIn(in::CorrFactorDP), 1.0f);
  EXPECT_EQ(ratingIn(in::Flag86), 0.0f);
  const std::vector<vb::Single> rows = {7, 9, 11, 12, 13, 14};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(ratingIn(in::NTLINE1 + k), rows[k]) << k;
  // The 156 tubes split into 78 for each of the two passes. The slots of passes three and four
  // must hold the not-available marker, not 0.
  EXPECT_EQ(ratingIn(in::NTTxP1), 78.0f);
  EXPECT_EQ(ratingIn(in::NTTxP2), 78.0f);
  EXPECT_EQ(ratingIn(in::NTTxP3), kNA);
  EXPECT_EQ(ratingIn(in::NTTxP4), kNA);
  EXPECT_EQ(ratingIn(54), 7.0f);
  EXPECT_EQ(ratingIn(in::SeriesFactor1), 0.9f);
  EXPECT_EQ(ratingIn(in::Q), 100000.0f);
  EXPECT_EQ(ratingIn(in::FlagDPI), kNA) << "method flags are the form's";
  EXPECT_TRUE(Shown().empty());
}

TEST_F(GeometryAssignment, NozzleDistanceByConfiguration) {
  // A central inlet (2) makes the vapour run from the middle to one end; the others run from end
  // to end. The configuration counts as 2 when it rounds to 2.00.
  struct Case {
    double cfg;
    vb::Single distance;
  };
  // 2.004 rounds to 2.00 and gives 2 * 0.144 = 0.288, while 2.006 rounds to 2.01 and gives 0.12 +
  // 0.144 = 0.264 like the other configurations.
  for (const Case c : {Case{2, 2 * 0.144f}, Case{2.004, 2 * 0.144f}, Case{2.006, 0.264f}, Case{1, 0.264f},
                       Case{3, 0.264f}}) {
    db::Recordset rs = EditableRecord("MJX417-11", "2P", "CU");
    rs.SetField("RefNozzleCfg", c.cfg);
    Assign(rs);
    ASSERT_EQ(err, 0);
    EXPECT_FLOAT_EQ(ratingIn(in::RefNozzleDistance), c.distance) << c.cfg;
  }
}

TEST_F(GeometryAssignment, MeasuredBaffleAreaAndMissingTubesPerPass) {
  db::Recordset rs = EditableRecord("MJX417-11", "2P", "CU");
  rs.SetField("FAreaBaffleM", 0.0);
  rs.SetField("NTTxP", com::Null{});
  rs.SetField("NTLINE", "12/14/14");
  // Leftover values are planted in a pass slot and in the last tube-row slot. Finding the marker
  // there afterwards proves that the assignment resets slots the record has no data for.
  ratingIn(in::NTTxP1) = 5.0f;
  ratingIn(in::NTLINE6) = 5.0f;
  Assign(rs);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(ratingIn(in::FAreaBaffle), 0.0f) << "a measured area of 0 is a measured area";
  EXPECT_EQ(ratingIn(in::NTLINE1), 12.0f);
  EXPECT_EQ(ratingIn(in::NTLINE1 + 1), 14.0f);
  EXPECT_EQ(ratingIn(in::NTLINE1 + 2), 14.0f);
  for (int s = in::NTLINE1 + 3; s <= in::NTLINE6; ++s) EXPECT_EQ(ratingIn(s), kNA) << s;
  for (int s = in::NTTxP1; s <= in::NTTxP4; ++s) EXPECT_EQ(ratingIn(s), kNA) << s;
  rs.SetField("NTLINE", "20");
  // The second call runs on the same array. A row list without a slash counts as one row, and the
  // 14 left in the second slot by the previous call must be gone.
  Assign(rs);
  EXPECT_EQ(ratingIn(in::NTLINE1), 20.0f);
  EXPECT_EQ(ratingIn(in::NTLINE1 + 1), kNA);
}

TEST_F(GeometryAssignment, DamagedRecordFailsTheModel) {
  struct Case {
    const char* field;
    com::Variant value;
    vb::Long number;
  };
  // The numbers are the Visual Basic runtime errors: 94 for invalid use of Null, 13 for a type
  // mismatch and 9 for a subscript out of range.
  const std::vector<Case> cases = {
      {"NTUBES", com::Null{}, 94},                  // a Null number
      {"SextM", com::Null{}, 94},                   // a Null tube field
      {"NTLINE", "7/nine/11", 13},                  // a tube row that is no number
      {"NTTxP", "1/1/1/1/1/1/1", 9},                // more passes than the array has slots
  };
  for (const Case& c : cases) {
    // Messages are cleared and the record is fetched anew for each case, so the single expected
    // message and the error number belong to the one damaged field.
    presenter->messages.clear();
    db::Recordset rs = EditableRecord("MJX417-11", "2P", "CU");
    rs.SetField(c.field, c.value);
    Assign(rs);
    EXPECT_EQ(err, c.number) << c.field;
    EXPECT_NE(errText, "untouched") << c.field;
    ASSERT_EQ(presenter->messages.size(), 1u) << c.field;
    EXPECT_NE(presenter->messages[0].prompt.find("ROUTINE: AssignGeometricInputData_C"), std::string::npos);
    EXPECT_EQ(presenter->messages[0].buttons & vb::mb::Critical, vb::mb::Critical);
  }
}

TEST_F(GeometryAssignment, NextModelRewritesEveryGeometrySlot) {
  // The larger model goes first so that its rows and passes fill slots the smaller one has no
  // values for. If they stayed, the engine would rate the second model with tubes of the first.
  db::Recordset big = Models("MJX", "4P", "CU", "MJX617-11");
  Assign(big);
  db::Recordset small = EditableRecord("MJX217-10", "1P", "CU");
  small.SetField("NTLINE", "3/5");
  small.SetField("NTTxP", com::Null{});
  Assign(small);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(ratingIn(in::NTUBES), 40.0f);
  EXPECT_EQ(ratingIn(in::NTLINE1 + 2), kNA);
  EXPECT_EQ(ratingIn(in::NTTxP1), kNA);
  EXPECT_EQ(ratingIn(in::NTTxP4), kNA);
}

}  // namespace
