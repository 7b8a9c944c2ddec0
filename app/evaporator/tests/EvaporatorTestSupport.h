#pragma once
// Test support of the evaporator module: the product databases of the program folder, connected,
// with the evaporator's calculation parameters set, the catalogue row of a model, and the form's
// correction-exclusion list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProductDatabaseSupport.h"
#include "db/db.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "mDatabase.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"

namespace evaptest {

class EvaporatorDatabaseTest : public shelltest::ProductDatabaseTest {
 protected:
  void SetUp() override {
    shelltest::ProductDatabaseTest::SetUp();
    trelm::ProgramGlobals.ProductsVersion = trelm::kProductsVersionCE;
    trelm::ProgramGlobals.EvapCalcParam1 = 3.0f;
    trelm::ProgramGlobals.EvapCalcParam2 = 1.5f;
    Connect();
  }
  // The assembled program folder's product database of `productsVersion` connected and its check
  // values read, with the form's warning list of a catalogue run.
  void ConnectAssembledFolder(int productsVersion) {
    trelm::CloseDatabaseConnection();
    CopyAssembledProgramFolder();
    trelm::ProgramGlobals.ProductsVersion = productsVersion;
    Connect();
    trelm::GetCheckValues();
    ASSERT_FALSE(trelm::ProgramGlobals.EvapCheckValues.empty());
    ASSERT_FALSE(trelm::ProgramGlobals.HeatPumpCheckValues.empty());
    trelm::ProgramGlobals.EvaporatorWarnings = {"W0508"};
  }
  static void Sql(const std::string& script) { db::ExecuteScript(*trelm::ProgramGlobals.DbConnection, script); }

  // The rows of an open recordset, one field of each.
  static std::vector<std::string> Column(db::Recordset& rs, const char* field) {
    std::vector<std::string> v;
    if (!rs.IsOpen() || rs.RecordCount() == 0) return v;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) v.push_back(rs.Field(field).ToString());
    return v;
  }

  // The record of one catalogue model as the rating reads it (E_CollectModelData), on its row.
  static db::Recordset ModelRecord(const std::string& series, const std::string& model, const std::string& tube = "Cu",
                                   vb::Integer hp = 0) {
    db::Recordset rs;
    trelm::OpenSavedQuery(rs, "E_CollectModelData",
                          {trelm::TextParam("[Model?]", model), trelm::TextParam("[NC?]", "%%%"),
                           trelm::TextParam("[Series?]", series), trelm::TextParam("[TubeMaterial?]", tube),
                           trelm::IntegerParam("[HP?]", hp)});
    EXPECT_EQ(rs.RecordCount(), 1) << series << " " << model << " " << tube;
    if (rs.RecordCount() > 0) rs.MoveFirst();
    return rs;
  }
};

// The evaporator form's correction-exclusion list: a list with a check box per item.
class ExclusionList : public forms::Form {
 public:
  ExclusionList() : forms::Form("FEvapExclusions", forms::FormKind::Window) {
    lstICorr.SetStyle(forms::ListBox::CheckBoxStyle);
    lstICorr.AddItem("Exclude size corr.");
    lstICorr.AddItem("Exclude LowT corr.");
  }
  forms::ListBox& lstICorr = Add<forms::ListBox>("lstICorr");
};

}  // namespace evaptest
