// The condenser model queries: parameters reach the saved queries literally, the recordsets hold
// what the forms and the rating read, and failures are reported with the routine's name.
#include <gtest/gtest.h>

#include "CondenserTestSupport.h"
#include "mCondenser.h"
#include "mDatabase.h"

namespace {

using condtest::CondenserDatabaseTest;
using trelm::ProgramGlobals;

// Runs the condenser model queries on the test database and checks the rows, the field values and
// the messages shown. Column gathers one field of a recordset as text: a recordset that is not
// open yields an empty list, and an open one is left at its end, so it must be moved back before a
// field is read again. Tests expecting success also require that no message was shown. Two tests
// disturb what the queries depend on: one swaps a saved query and puts it back, the other closes
// the connection.
std::vector<std::string> Column(db::Recordset& rs, const char* field) {
  std::vector<std::string> v;
  if (rs.State() != 1) return v;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) v.push_back(rs.Field(field).ToString());
  return v;
}

using CondenserQueries = CondenserDatabaseTest;

TEST_F(CondenserQueries, ModelDataForAllModelsOrOne) {
  db::Recordset list;
  trelm::GetModels_C(list, "2P", "MJX");
  const std::vector<std::string> models = Column(list, "MODEL");
  ASSERT_GE(models.size(), 5u);

  // "%" reads every model of the series, configuration and tube material ...
  db::Recordset all = Models("MJX", "2P", "CU");
  // The vectors are compared in order, so both queries must sort the models alike, not just return
  // the same set.
  EXPECT_EQ(Column(all, "Model"), models);
  for (all.MoveFirst(); !all.Eof(); all.MoveNext()) {
    EXPECT_EQ(all.Field("Series").ToString(), "MJX");
    EXPECT_EQ(all.Field("CFG").ToString(), "2P");
    EXPECT_EQ(all.Field("TubeMaterial").ToString(), "CU");
  }
  // ... a model code that one model alone, whatever its letter case.
  db::Recordset one = Models("mjx", "2p", "cu", "mjx417-11");
  // The result shows the code as stored in the catalogue, not in the lower case it was asked for.
  EXPECT_EQ(Column(one, "Model"), std::vector<std::string>{"MJX417-11"});
  db::Recordset tube;
  trelm::GetTubeData_C("MJX", "MJX417-11", "4P", "CU/NI", tube);
  ASSERT_EQ(tube.RecordCount(), 1);
  tube.MoveFirst();
  EXPECT_EQ(tube.Field("NPASSES").ToDouble(), 4);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(CondenserQueries, TextParametersAreMatchedLiterally) {
  // Only a model code that is exactly "%" selects all; "%" anywhere else is an ordinary character,
  // and so are quotes.
  for (const char* model : {"MJX4%", "%417-6", "MJX417-11%", "' OR '1'='1", "_JX417-6"}) {
    // "_" and "%" are the wildcards of SQL's LIKE: as patterns, "_JX417-6" and "%417-6" would both
    // find MJX417-6. The text with quotes would make the condition true for other rows if it were
    // pasted into the statement instead of bound as a parameter.
    EXPECT_EQ(Models("MJX", "2P", "CU", model).RecordCount(), 0) << model;
  }
  // The select-all meaning of "%" belongs to the model code alone; as series, configuration or
  // tube material it matches nothing.
  EXPECT_EQ(Models("%", "2P", "CU").RecordCount(), 0);
  EXPECT_EQ(Models("MJX", "%", "CU").RecordCount(), 0);
  EXPECT_EQ(Models("MJX", "2P", "%").RecordCount(), 0);
  db::Recordset list;
  trelm::GetModels_C(list, "2P", "%");
  EXPECT_EQ(list.RecordCount(), 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(CondenserQueries, SeaWaterSelectsResistantTubesAndMarineSeries) {
  EXPECT_EQ(trelm::GetBrineCodeParam_C(10001.0f), 10001.0f);
  // The code is compared exactly. Single values near 10001 lie about 0.00098 apart, so 10001.001
  // is stored as a different number and is answered with -1 like the rest.
  for (vb::Single other : {0.0f, -1.0f, 9999.0f, 10001.001f, 1.0f}) EXPECT_EQ(trelm::GetBrineCodeParam_C(other), -1.0f);

  db::Recordset materials;
  trelm::GetTubeMaterials_C(materials, "2P", trelm::GetBrineCodeParam_C(10001.0f));
  for (const std::string& m : Column(materials, "TubeMaterial")) EXPECT_TRUE(m == "CU/NI" || m == "TI") << m;
  db::Recordset anyFluid;
  trelm::GetTubeMaterials_C(anyFluid, "2P", -1.0f);
  // -1 lifts the restriction on the fluid, so this list must be strictly longer than the sea-water
  // one.
  EXPECT_GT(anyFluid.RecordCount(), materials.RecordCount());

  db::Recordset series;
  trelm::GetSeries_C(series, "2P", 10001.0f, "CU");
  EXPECT_EQ(series.RecordCount(), 0) << "copper is offered for no sea-water series";
  trelm::GetSeries_C(series, "2P", 10001.0f, "CU/NI");
  const std::vector<std::string> marine = Column(series, "SERIES");
  // Looking for one series instead of comparing the whole list lets the catalogue gain marine
  // series without breaking the test.
  EXPECT_NE(std::find(marine.begin(), marine.end(), "MQV"), marine.end());

  EXPECT_TRUE(trelm::IsMarineSeries("MQV", "2P"));
  EXPECT_FALSE(trelm::IsMarineSeries("MQV", "1P")) << "no single-pass marine model";
  EXPECT_FALSE(trelm::IsMarineSeries("NOSUCH", "2P"));
}

TEST_F(CondenserQueries, MarineSeriesNeedsExactlyOneRow) {
  // A sea-water query that lists a series twice does not make it a marine series.
  const db::SavedQuery original = *db::FindSavedQuery("C_CheckMarineSeries");
  // The replacement still uses the three parameters, so binding works as before. UNION ALL adds a
  // second row whatever the values are, giving two rows where exactly one is required.
  db::RegisterSavedQuery({"C_CheckMarineSeries",
                          "SELECT :SERIES AS SERIES, :CFG AS CFG, :BRINECODE AS B UNION ALL SELECT 1, 2, 3;",
                          original.Parameters});
  const bool twice = trelm::IsMarineSeries("MQV", "2P");
  // The original goes back before anything is checked, and the last expectation confirms that the
  // lookup works again.
  db::RegisterSavedQuery(original);
  EXPECT_FALSE(twice);
  EXPECT_TRUE(trelm::IsMarineSeries("MQV", "2P"));
}

TEST_F(CondenserQueries, TubeDescriptionAndNozzles) {
  std::string description = "unchanged";
  trelm::GetTubeDescription_C(1, "CU", description);
  EXPECT_EQ(description, "19.05 mm low-fin 26 fpi, helically ribbed inside, CU - CU - DE=19.05mm");
  trelm::GetTubeDescription_C(99, "CU", description);
  // A tube that is not found replaces the text, unlike a failed query, which leaves it as it was.
  EXPECT_EQ(description, "No description found");
  // The new row takes its values from tube 1 except for the number, the description and the Null
  // nominal diameter.
  db::ExecuteScript(*ProgramGlobals.DbConnection,
                    "INSERT INTO C_TUBES SELECT 98, TubeMaterial, 'Sample tube', NULL, CONDUCTIVITY, SeaWater, SextM, "
                    "DEbase, DEtip, FinHE, FinThE, Theta, FinPitch, Gamma, ExtSurfaceFlag, SintM, DIbase, DItip, NSTART, "
                    "FinHI, Alfa, IntSurfaceFlag, FFenh, FlagDPI, FlagALFAI FROM C_TUBES WHERE ID_TUBE = 1 AND "
                    "TubeMaterial = 'CU';");
  trelm::GetTubeDescription_C(98, "cu", description);
  // The Null turns into empty text between "DE=" and "mm" instead of raising an error. The
  // material appears as stored, although "cu" was passed.
  EXPECT_EQ(description, "Sample tube - CU - DE=mm") << "a tube without nominal diameter";

  vb::Single in = 0, out = 0;
  vb::Integer cfg = 0;
  trelm::GetRefNozzle_C("MJX", "MJX417-11", in, out, cfg);
  EXPECT_FLOAT_EQ(in, 0.1071f);
  EXPECT_FLOAT_EQ(out, 0.0431f);
  EXPECT_EQ(cfg, 1);
  EXPECT_TRUE(Shown().empty());

  // No row: the first field read fails, the error is reported and the values stay.
  trelm::GetRefNozzle_C("MJX", "NOSUCH", in, out, cfg);
  EXPECT_FLOAT_EQ(in, 0.1071f);
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].title, "Warning!");
  // 3021 is the ADO error for reading a field without a current record.
  EXPECT_NE(presenter->messages[0].prompt.find("Error 3021\r\n"), std::string::npos);
  EXPECT_NE(presenter->messages[0].prompt.find("\r\nROUTINE: GetRefNozzle_C"), std::string::npos);
}

TEST_F(CondenserQueries, FailuresAreReportedByRoutine) {
  trelm::CloseDatabaseConnection();
  ProgramGlobals.DbConnection.reset();
  std::string description = "kept";
  trelm::GetTubeDescription_C(1, "CU", description);
  EXPECT_EQ(description, "kept");
  EXPECT_FALSE(trelm::IsMarineSeries("MQV", "2P"));
  db::Recordset rs;
  trelm::GetModelData_C("MJX", "%", "2P", "CU", rs);
  // State 0 means the recordset was never opened, so a caller has to check it before moving
  // through the rows.
  EXPECT_EQ(rs.State(), 0);
  // The names follow the order of the calls above, because messages are matched to them by index.
  const std::vector<std::string> routines = {"GetTubeDescription_C", "IsMarineSeries", "GetModelData_C"};
  ASSERT_EQ(presenter->messages.size(), routines.size());
  for (size_t i = 0; i < routines.size(); ++i) {
    // 3704 is the ADO error for an operation on a closed object. Searching backwards from position
    // 0 matches only at the start of the text.
    EXPECT_EQ(presenter->messages[i].prompt.rfind("Error 3704\r\n", 0), 0u) << presenter->messages[i].prompt;
    EXPECT_NE(presenter->messages[i].prompt.find("ROUTINE: " + routines[i]), std::string::npos);
    EXPECT_EQ(presenter->messages[i].buttons & vb::mb::Critical, vb::mb::Critical);
  }
}

TEST(CalculateBrineFlow, HeatBalanceOfTheSecondaryFluid) {
  // 100 kW into water (4180 J/kgK) warmed from 30 to 35 degC: 4.785 kg/s.
  EXPECT_NEAR(trelm::CalculateBrineFlow_C(100000.0f, 4180.0f, 35.0f, 30.0f), 4.7847f, 1e-4);
  EXPECT_EQ(trelm::CalculateBrineFlow_C(0.0f, 4180.0f, 35.0f, 30.0f), 0.0f);
  // A negative capacity answers -999 before the divisor is looked at.
  EXPECT_EQ(trelm::CalculateBrineFlow_C(-1.0f, 0.0f, 30.0f, 30.0f), -999.0f);
  try {
    // Equal temperatures make the divisor 4180 * (30 - 30) = 0. Plain floating-point division
    // would quietly return infinity, so the routine has to raise the Visual Basic error itself.
    trelm::CalculateBrineFlow_C(1000.0f, 4180.0f, 30.0f, 30.0f);
    FAIL() << "no division by zero";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), vb::err::DivisionByZero);
  }
}

}  // namespace
