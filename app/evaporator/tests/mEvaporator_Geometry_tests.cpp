// A catalogue model record in the evaporator engine's input and check-value arrays.
#include <gtest/gtest.h>

#include "ProductDatabaseSupport.h"
#include "mEvaporator.h"
#include "morvi/EvapSlots.h"

namespace {

namespace in = morvi::EvapRatingIn;
namespace chk = morvi::EvapRatingCheck;
constexpr vb::Single kNA = vb::NotAvailable;

// Every test starts with all engine input slots at kNA and err at -1, values a successful call
// replaces. A slot that still reads kNA afterwards was therefore never written, and err at 0
// proves that the call set it. The check array gets no such fill here, so a test that looks for
// untouched check slots must fill it first.
class EvaporatorRecord : public shelltest::ProductDatabaseTest {
 protected:
  void SetUp() override {
    shelltest::ProductDatabaseTest::SetUp();
    trelm::ProgramGlobals.ProductsVersion = trelm::kProductsVersionCE;
    Connect();
    trelm::ProgramGlobals.EvapCalcParam1 = 3.0f;
    trelm::ProgramGlobals.EvapCalcParam2 = 1.5f;
    for (auto& v : ratingIn.Elements()) v = kNA;
  }
  // The catalogue row of a model (an editable table), positioned on it.
  db::Recordset Record(const std::string& model, const std::string& tube = "Cu") {
    // Scans the table row by row and returns with the cursor still on the match, so callers can
    // read fields at once. Without a match the failure is non-fatal: the test goes on with a
    // recordset that has run to its end.
    db::Recordset rs;
    rs.OpenTable(trelm::ProgramGlobals.DbConnection, "E_Models");
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
      if (rs.Field("Model").ToString() == model && rs.Field("TubeMaterial").ToString() == tube) return rs;
    ADD_FAILURE() << "no model " << model << " " << tube;
    return rs;
  }
  com::Array<vb::Single> ratingIn{0, in::kUpper};
  com::Array<vb::Single> check{0, chk::kUpper};
  vb::Long err = -1;
  std::string errText = "untouched";
};

TEST_F(EvaporatorRecord, GeometryFillsTheEngineSlotsByName) {
  db::ExecuteScript(*trelm::ProgramGlobals.DbConnection, "UPDATE E_Models SET FFenhI = 1.2 WHERE Model = 'FX332_-25';");
  db::Recordset rs = Record("FX332_-25");
  ratingIn(in::Q) = 150000.0f;  // the form's slots and the series factor stay as they are
  ratingIn(in::SeriesFlag77) = 0.5f;
  ratingIn(in::RefCorrFactor) = 0.97f;
  trelm::AssignGeometricInputData_E(rs, ratingIn, err, errText);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(errText, "untouched");
  EXPECT_EQ(ratingIn(in::Mode35), 0.0f);
  EXPECT_FLOAT_EQ(ratingIn(in::DINT), rs.Field("DINT").ToSingle());
  EXPECT_EQ(ratingIn(in::NT), rs.Field("NT").ToSingle());
  EXPECT_EQ(ratingIn(in::NCREF), 2.0f);
  EXPECT_FLOAT_EQ(ratingIn(in::LT), 2.5f);
  EXPECT_FLOAT_EQ(ratingIn(in::FFenhI), 1.2f);
  EXPECT_FLOAT_EQ(ratingIn(in::FFenhI2), 1.2f) << "the shell-side multiplier is the same field";
  EXPECT_EQ(ratingIn(in::EvapCalcParam1), 3.0f);
  EXPECT_EQ(ratingIn(in::EvapCalcParam2), 1.5f);
  // Both slots held kNA before the call, so the 1 comes from the geometry step itself. The
  // correction factors must therefore be assigned after the geometry, or this step would overwrite
  // them.
  EXPECT_EQ(ratingIn(in::CorrFactor), 1.0f);
  EXPECT_EQ(ratingIn(in::CorrDPBRINE), 1.0f);
  EXPECT_EQ(ratingIn(in::Q), 150000.0f);
  EXPECT_EQ(ratingIn(in::SeriesFlag77), 0.5f);
  EXPECT_EQ(ratingIn(in::RefCorrFactor), 0.97f);
  EXPECT_EQ(ratingIn(36), kNA);
  EXPECT_EQ(ratingIn(in::FindTdew), kNA);
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(EvaporatorRecord, NullFieldStopsTheGeometryAtItsSlot) {
  // A Null in the middle of the record shows that the slots are filled in order: LT is already
  // written when DL raises error 94, and nothing from DEend on is touched.
  db::ExecuteScript(*trelm::ProgramGlobals.DbConnection, "UPDATE E_Models SET DL = NULL WHERE Model = 'QN27_-20';");
  db::Recordset rs = Record("QN27_-20");
  trelm::AssignGeometricInputData_E(rs, ratingIn, err, errText);
  EXPECT_EQ(err, 94);
  EXPECT_FLOAT_EQ(ratingIn(in::LT), 2.0f) << "slots before the Null field are written";
  EXPECT_EQ(ratingIn(in::DL), kNA);
  for (int s = in::DEend; s <= in::CorrDPBRINE; ++s) EXPECT_EQ(ratingIn(s), kNA) << "slot " << s;
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].rfind("Error 94\r\n", 0), 0u) << Prompts()[0];
  EXPECT_NE(Prompts()[0].find("AssignGeometricInputData_E"), std::string::npos);
}

TEST_F(EvaporatorRecord, MaximumFlowInCubicMetresPerSecond) {
  db::ExecuteScript(*trelm::ProgramGlobals.DbConnection, "UPDATE E_Models SET WMAX = 36 WHERE Model = 'VQ16_-10';");
  db::Recordset rs = Record("VQ16_-10");
  trelm::AssignMaxBrineFlow_E(true, rs, check);
  // The record holds the flow per hour and the slot takes it per second: 36 / 3600 = 0.01.
  EXPECT_FLOAT_EQ(check(chk::WMAX), 0.01f);
}

TEST_F(EvaporatorRecord, SeriesFactorOnlyForR134aEvaporatorsOfTwoSeries) {
  struct Case {
    bool evap;
    const char* series;
    vb::Long ref;
    vb::Single expected;
  };
  // An expected 0.4 is the starting value left alone; 1.0 is the value written. The lower-case
  // "fenwax3" row pins down that the series name is compared case-sensitively.
  const Case cases[] = {
      {true, "FENWAX3", 81, 1.0f},  {true, "FENWAX-E", 81, 1.0f}, {false, "FENWAX3", 81, 0.4f},
      {true, "FENWAX3", 1004, 0.4f}, {true, "fenwax3", 81, 0.4f},  {true, "FENWAX2", 81, 0.4f},
  };
  for (const Case& c : cases) {
    vb::Single factor = 0.4f;
    trelm::SetSeriesRefFactor_E(c.evap, c.series, c.ref, factor);
    EXPECT_EQ(factor, c.expected) << c.series << " " << c.ref << " evap " << c.evap;
  }
}

TEST_F(EvaporatorRecord, CheckValuesOfTheApplicationLeaveHigherSlots) {
  // The two lists differ in length and value so that the copied range shows. The 17 heat pump
  // values fill slots 0 to 16 and leave -7 above; the 26 evaporator values then overwrite every
  // slot up to kUpper.
  trelm::ProgramGlobals.EvapCheckValues.assign(26, 2.0f);
  trelm::ProgramGlobals.HeatPumpCheckValues.assign(17, 3.0f);
  for (auto& v : check.Elements()) v = -7.0f;
  trelm::CopyCheckValues_E(false, check);
  for (int s = 0; s <= 16; ++s) EXPECT_EQ(check(s), 3.0f) << s;
  for (int s = 17; s <= chk::kUpper; ++s) EXPECT_EQ(check(s), -7.0f) << s;
  trelm::CopyCheckValues_E(true, check);
  for (int s = 0; s <= chk::kUpper; ++s) EXPECT_EQ(check(s), 2.0f) << s;
}

}  // namespace
