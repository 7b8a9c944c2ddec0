// The evaporator model queries, the series' own check values, the secondary-fluid code and the
// correction-exclusion switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EvaporatorTestSupport.h"
#include "mEvaporator.h"
#include "morvi/EvapSlots.h"

namespace {

namespace chk = morvi::EvapRatingCheck;
using Strings = std::vector<std::string>;

class EvaporatorQueries : public evaptest::EvaporatorDatabaseTest {};

TEST_F(EvaporatorQueries, SeriesAndTubeMaterialsAsTheFormListsThem) {
  db::Recordset rs;
  trelm::GetSeries_E(rs);
  EXPECT_EQ(Column(rs, "Series"), (Strings{"VQ", "ZEPHALOR", "FENWAX3", "FENWAX-E", "FENWAX2", "QN"}))
      << "the form selects the third series at load for its R407C start duty";
  trelm::GetPossibleTubeMaterial_E("fenwax2", rs);  // the open recordset is closed and reopened
  EXPECT_EQ(Column(rs, "TubeMaterial"), (Strings{"CS", "Cu", "StS"}));
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(EvaporatorQueries, CircuitsApplicationAndModelSelectTheRecords) {
  auto models = [&](const char* series, const char* tube, const char* nc, vb::Integer hp) {
    db::Recordset rs;
    trelm::GetComboModels_E(rs, hp, series, tube, nc);
    return Column(rs, "MODEL");
  };
  // "%" NC "%" against the circuits text of each model: "3" only where the model is built with
  // three circuits, "%" (sent as "%%%") every model.
  EXPECT_EQ(models("FENWAX3", "Cu", "3", 0), (Strings{"FX332_-25", "FX332_-30"}));
  EXPECT_EQ(models("FENWAX3", "Cu", "4", 0), (Strings{"FX340_-30", "FX340_-36", "FX350_-36"}));
  EXPECT_EQ(models("FENWAX3", "Cu", "%", 0).size(), 7u);
  // [HP?] 1: only the models offered as heat-pump condensers.
  EXPECT_EQ(models("FENWAX3", "Cu", "%", 1), (Strings{"FX327_-20", "FX327_-25", "FX332_-25", "FX340_-30"}));
  EXPECT_TRUE(models("FENWAX2", "CS", "%", 1).empty()) << "no heat-pump models with steel tubes";

  db::Recordset rs;
  trelm::GetModelData_E("FENWAX2", "%", "%", "StS", 0, rs);
  EXPECT_EQ(Column(rs, "Model"), (Strings{"FX227_-24", "FX232_-30", "FX240_-30", "FX240_-36", "FX250_-36"}))
      << "by shell diameter, then model";
  std::vector<vb::Single> dext;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) dext.push_back(rs.Field("DEXT").ToSingle());
  EXPECT_TRUE(std::is_sorted(dext.begin(), dext.end()));

  // Any other model text is exactly that model: the "_" of a name is no wildcard.
  trelm::GetModelData_E("VQ", "vq16_-10", "%", "Cu", 0, rs);
  EXPECT_EQ(Column(rs, "Model"), Strings{"VQ16_-10"});
  trelm::GetModelData_E("VQ", "VQ16X-10", "%", "Cu", 0, rs);
  EXPECT_TRUE(Column(rs, "Model").empty());
  // A re-query with the form's circuits gets a fresh recordset.
  trelm::GetModelData_E("VQ", "%", "4", "Cu", 0, rs);
  EXPECT_EQ(Column(rs, "Model"), (Strings{"VQ27_-20", "VQ27_-25"}));
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(EvaporatorQueries, AQueryWithoutConnectionIsReportedWithItsRoutine) {
  trelm::CloseDatabaseConnection();
  struct Case {
    const char* routine;
    std::function<void(db::Recordset&)> call;
  };
  const Case cases[] = {
      {"GetSeries_E", [](db::Recordset& rs) { trelm::GetSeries_E(rs); }},
      {"GetPossibleTubeMaterial_E", [](db::Recordset& rs) { trelm::GetPossibleTubeMaterial_E("VQ", rs); }},
      {"GetComboModels_E", [](db::Recordset& rs) { trelm::GetComboModels_E(rs, 0, "VQ", "Cu", "1"); }},
      {"GetModelData_E", [](db::Recordset& rs) { trelm::GetModelData_E("VQ", "%", "1", "Cu", 0, rs); }},
  };
  for (const Case& c : cases) {
    presenter->messages.clear();
    db::Recordset rs;
    c.call(rs);
    EXPECT_FALSE(rs.IsOpen()) << c.routine;
    ASSERT_EQ(Prompts().size(), 1u) << c.routine;
    EXPECT_EQ(Prompts()[0].rfind("Error 3704\r\n", 0), 0u) << Prompts()[0];
    EXPECT_NE(Prompts()[0].find(std::string("ROUTINE: ") + c.routine), std::string::npos) << Prompts()[0];
    EXPECT_EQ(presenter->messages[0].title, "Warning!");
  }
}

TEST_F(EvaporatorQueries, SeriesCheckValuesOnlyTightenTheFileValues) {
  struct Case {
    const char* dbDtSupe;     // SQL value of the series row
    const char* dbApproach;
    vb::Single dtIn, apprIn;  // the file's values passed in
    vb::Single dtOut, apprOut;
  };
  const Case cases[] = {
      {"0.5", "2.0", 1.0f, 3.0f, 1.0f, 2.0f},    // the series may not lower the superheat factor
      {"0.5", "2.0", -1.0f, 3.0f, 0.7f, 2.0f},   // a negative value passed in is bounded by 0.7
      {"0.9", "4.0", 0.8f, 3.0f, 0.9f, 3.0f},    // nor raise the approach
      {"0.9", "4.0", 0.8f, -1.0f, 0.9f, 2.5f},   // ... bounded by 2.5 for a negative one
      {"0.9", "1.0", 0.8f, -1.0f, 0.9f, 1.0f},   // a smaller approach holds whatever was passed
  };
  for (const Case& c : cases) {
    Sql(std::string("UPDATE E_CHK_VALUES SET DtSupe_SF = ") + c.dbDtSupe + ", OutWApprMin = " + c.dbApproach +
        " WHERE SERIES = 'QN';");
    vb::Single dt = c.dtIn, appr = c.apprIn;
    EXPECT_TRUE(trelm::AssignSeriesChkVal_E("QN", dt, appr));
    EXPECT_FLOAT_EQ(dt, c.dtOut) << c.dbDtSupe << " " << c.dtIn;
    EXPECT_FLOAT_EQ(appr, c.apprOut) << c.dbApproach << " " << c.apprIn;
  }
  // A series without a row keeps the values passed in, negative ones too.
  vb::Single dt = -1.0f, appr = -2.0f;
  EXPECT_TRUE(trelm::AssignSeriesChkVal_E("VQ", dt, appr));
  EXPECT_EQ(dt, -1.0f);
  EXPECT_EQ(appr, -2.0f);
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(EvaporatorQueries, ANullSeriesCheckValueStopsAtItsField) {
  // A Null superheat factor: reported, both values as passed.
  Sql("UPDATE E_CHK_VALUES SET DtSupe_SF = NULL WHERE SERIES = 'ZEPHALOR';");
  vb::Single dt = 1.0f, appr = 3.0f;
  EXPECT_FALSE(trelm::AssignSeriesChkVal_E("ZEPHALOR", dt, appr));
  EXPECT_EQ(dt, 1.0f);
  EXPECT_EQ(appr, 3.0f);
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].rfind("Error 94\r\n", 0), 0u) << Prompts()[0];
  EXPECT_NE(Prompts()[0].find("ROUTINE: AssignSeriesChkVal_E"), std::string::npos);
  EXPECT_EQ(presenter->messages[0].buttons & 0x10, 0x10) << "an error: the stop icon";

  // A Null approach: the superheat factor read before it keeps its database value, unbounded.
  Sql("UPDATE E_CHK_VALUES SET DtSupe_SF = 0.5, OutWApprMin = NULL WHERE SERIES = 'ZEPHALOR';");
  EXPECT_FALSE(trelm::AssignSeriesChkVal_E("ZEPHALOR", dt, appr));
  EXPECT_FLOAT_EQ(dt, 0.5f);
  EXPECT_EQ(appr, 3.0f);
}

TEST_F(EvaporatorQueries, SecondaryFluidCodeOfTheListEntry) {
  trelm::ProgramGlobals.EvapBrines = {{"WATER", 1.0f, 0, 0, 0}, {"ETHYLENE GLYCOL", 13.0f, 1, 10, 50}};
  EXPECT_EQ(trelm::GetBrineCode_E(0), 1.0f);
  EXPECT_EQ(trelm::GetBrineCode_E(1), 13.0f);
  for (vb::Integer outside : {vb::Integer(2), vb::Integer(-1)}) {
    try {
      (void)trelm::GetBrineCode_E(outside);
      ADD_FAILURE() << "index " << outside;
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.Number(), 9);
    }
  }
}

TEST_F(EvaporatorQueries, CorrectionExclusionsOnlyForTheEvaporatorInRAndDMode) {
  evaptest::ExclusionList form;
  struct Case {
    bool rd, evap, size, lowT;
    vb::Single slot19, slot20;
  };
  const Case cases[] = {
      {true, true, false, true, -999.0f, 0.0f},   {true, true, true, false, 0.0f, -999.0f},
      {true, true, true, true, 0.0f, 0.0f},       {true, true, false, false, -999.0f, -999.0f},
      {false, true, true, true, -999.0f, -999.0f}, {true, false, true, true, -999.0f, -999.0f},
  };
  com::Array<vb::Single> check(0, chk::kUpper);
  for (const Case& c : cases) {
    trelm::ProgramGlobals.RDVersion = c.rd;
    form.lstICorr.SetSelected(0, c.size);
    form.lstICorr.SetSelected(1, c.lowT);
    check(chk::ExclSizeCorr) = 5.0f;
    check(chk::ExclLowTCorr) = 5.0f;
    trelm::AssignCorrExclusions_E(c.evap, form.lstICorr, check);
    EXPECT_EQ(check(chk::ExclSizeCorr), c.slot19) << "rd " << c.rd << " evap " << c.evap << " size " << c.size;
    EXPECT_EQ(check(chk::ExclLowTCorr), c.slot20) << "rd " << c.rd << " evap " << c.evap << " lowT " << c.lowT;
  }
}

}  // namespace
