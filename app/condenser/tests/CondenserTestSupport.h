#pragma once
// Test support of the condenser database module: the program folder with the assembled product
// databases, connected, with the condenser's start-up settings; model records to read and, for the
// cases the catalogue must never hold (Null fields, unusual nozzle configurations), an editable copy
// of the model records whose rows a test may change in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProductDatabaseSupport.h"
#include "com/array.h"
#include "db/db.h"
#include "mCondenser.h"
#include "shell/ProgramGlobals.h"
#include "vb/types.h"

namespace condtest {

class CondenserDatabaseTest : public shelltest::ProductDatabaseTest {
 protected:
  void SetUp() override {
    shelltest::ProductDatabaseTest::SetUp();
    trelm::ProgramGlobals.ProductsVersion = trelm::kProductsVersionCE;
    Connect();
    trelm::ProgramGlobals.CondCalcParam1 = 11000.0f;
    trelm::ProgramGlobals.CondCalcParam2 = 1.5f;
    trelm::ProgramGlobals.CondenserWarnings = {"W0010", "W0031", "W0032", "W0033", "W0034", "W0035", "W0036", "W0037",
                                               "W0038", "W0017", "W0590", "W0595", "W0596", "W0600", "W0601", "W0602",
                                               "W0810", "W0811", "W0812", "W0813", "W0814", "W0815", "W0830", "W0835"};
  }

  // The model records of a series, configuration and tube material as the rating reads them.
  static db::Recordset Models(const std::string& series, const std::string& cfg, const std::string& tube,
                              const std::string& model = "%") {
    db::Recordset rs;
    trelm::GetModelData_C(series, model, cfg, tube, rs);
    return rs;
  }

  // An editable copy of every model record (model joined with its tubes, without the catalogue's
  // constraints), positioned on the row of the model, configuration and tube material.
  static db::Recordset EditableRecord(const std::string& model, const std::string& cfg, const std::string& tube) {
    db::ExecuteScript(*trelm::ProgramGlobals.DbConnection, R"(
      CREATE TABLE IF NOT EXISTS FixtureModelRecords AS
      SELECT m.*, t.* FROM C_Models AS m
      JOIN C_SERIES_TUBES AS st ON st.SERIES = m.Series
      JOIN C_TUBES AS t ON t.ID_TUBE = st.ID_TUBE AND t.TubeMaterial = st.TubeMaterial;)");
    db::Recordset rs;
    rs.OpenTable(trelm::ProgramGlobals.DbConnection, "FixtureModelRecords");
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      if (rs.Field("Model").ToString() == model && rs.Field("CFG").ToString() == cfg &&
          rs.Field("TubeMaterial").ToString() == tube)
        return rs;
    }
    ADD_FAILURE() << "no record " << model << " " << cfg << " " << tube;
    return rs;
  }

  static com::Array<vb::Single> NotAvailableArray(int upper) {
    com::Array<vb::Single> a(0, upper);
    for (auto& v : a.Elements()) v = vb::NotAvailable;
    return a;
  }

  // Message texts shown so far, and those shown with a routine line.
  std::vector<std::string> Shown() const { return Prompts(); }
};

}  // namespace condtest
