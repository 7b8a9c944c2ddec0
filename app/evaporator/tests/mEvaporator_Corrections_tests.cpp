// The evaporator's correction factors: the row of the refrigerant (the first that lists its code),
// the general row, a reference refrigerant that must have a row, the commercial factor and the
// refrigerant factor of the tube-side coefficient, per model and from the rows read once per run.
#include <gtest/gtest.h>

#include <string>

#include "EvaporatorTestSupport.h"
#include "mEvaporator.h"

namespace {

class EvaporatorCorrections : public evaptest::EvaporatorDatabaseTest {
 protected:
  void SetUp() override {
    evaptest::EvaporatorDatabaseTest::SetUp();
    // A model of its own: two rows list 1004, the first in query order wins.
    Sql(R"(INSERT INTO E_CORRECTIVE_FACTORS_E (SERIES, MODEL, REFCODE, "ALL", Factor, Comm_CF, RowOrder) VALUES
      ('VQ', 'VQ99_-99', '79', 0, 0.90, 0.95, 901),
      ('VQ', 'VQ99_-99', '81/1004', 0, 0.93, 0.97, 902),
      ('VQ', 'VQ99_-99', '1004/5117', 0, 0.80, 0.99, 903),
      ('VQ', 'VQ99_-99', '62', 0, 0.85, 0.0, 904),
      ('VQ', 'VQ99_-99', '-1', 1, 0.98, 0.96, 905);)");
  }
};

struct FactorCase {
  vb::Long refCode, refCodeGen;
  bool result;
  vb::Single factor, commCF;
  const char* message;  // the start of the one message shown, "" for none
};

TEST_F(EvaporatorCorrections, TheRowOfTheRefrigerantOrTheGeneralRow) {
  const FactorCase cases[] = {
      {1004, -1, true, 0.93f, 0.97f, ""},  // second row; the later row listing 1004 too is not used
      {79, -1, true, 0.90f, 0.95f, ""},
      {62, -1, true, 0.85f, 1.0f, ""},     // a commercial factor of 0 counts as none
      {1001, -1, true, 0.98f, 0.96f, ""},  // no row names it: the general row, silently
      {1001, 79, true, 0.90f, 0.95f, ""},  // the reference refrigerant's row
      {79, 1001, false, 1.0f, 1.0f, "The correction factors related with the refrigerant code 1001 are missing"},
  };
  for (bool cached : {false, true}) {
    trelm::CorrectiveFactorRows run;
    for (const FactorCase& c : cases) {
      presenter->messages.clear();
      vb::Single factor = -1, dp = -1, comm = -1;
      const bool ok = trelm::AssignCorrectiveFactors_E("VQ", "VQ99_-99", 1.15f, true, c.refCode, factor, dp, comm,
                                                       c.refCodeGen, cached ? &run : nullptr);
      const std::string label = std::to_string(c.refCode) + "/" + std::to_string(c.refCodeGen) +
                                (cached ? " run rows" : " model query");
      EXPECT_EQ(ok, c.result) << label;
      EXPECT_FLOAT_EQ(factor, c.factor) << label;
      EXPECT_FLOAT_EQ(comm, c.commCF) << label;
      EXPECT_FLOAT_EQ(dp, 1.15f) << label << ": the secondary fluid's factor is handed on";
      if (*c.message) {
        ASSERT_EQ(Prompts().size(), 1u) << label;
        EXPECT_EQ(Prompts()[0].rfind(c.message, 0), 0u) << Prompts()[0];
        EXPECT_NE(Prompts()[0].find("End of calculation!"), std::string::npos);
        EXPECT_NE(Prompts()[0].find("ROUTINE: AssignCorrectiveFactors_E"), std::string::npos);
      } else {
        EXPECT_TRUE(Prompts().empty()) << label << ": " << (Prompts().empty() ? "" : Prompts()[0]);
      }
    }
  }
}

TEST_F(EvaporatorCorrections, MissingRowsAreANoticeOrNothing) {
  // No general row: the run's refrigerant without a row is rated uncorrected, with a notice.
  Sql("DELETE FROM E_CORRECTIVE_FACTORS_E WHERE MODEL = 'VQ99_-99' AND \"ALL\" = 1;");
  vb::Single factor = -1, dp = -1, comm = -1;
  EXPECT_TRUE(trelm::AssignCorrectiveFactors_E("VQ", "VQ99_-99", 1.0f, true, 1001, factor, dp, comm, -1));
  EXPECT_EQ(factor, 1.0f);
  EXPECT_EQ(comm, 1.0f);
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].rfind("The correction factors related with the selected refrigerant are missing from the "
                               "database. Calculated performances are theoretical and not validated.",
                               0),
            0u)
      << Prompts()[0];
  // A reference refrigerant without a row stops even where a general row exists (below, VQ16_-10).
  presenter->messages.clear();
  EXPECT_FALSE(trelm::AssignCorrectiveFactors_E("VQ", "VQ16_-10", 1.0f, true, 1004, factor, dp, comm, 48));
  EXPECT_EQ(factor, 1.0f);

  // A model without rows: neutral factors, the pressure-drop factor handed on, no message.
  presenter->messages.clear();
  EXPECT_TRUE(trelm::AssignCorrectiveFactors_E("VQ", "NO-SUCH-MODEL", 1.2f, true, 1004, factor, dp, comm, -1));
  EXPECT_EQ(factor, 1.0f);
  EXPECT_EQ(comm, 1.0f);
  EXPECT_FLOAT_EQ(dp, 1.2f);
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(EvaporatorCorrections, EachApplicationReadsItsOwnTable) {
  Sql(R"(INSERT INTO E_CORRECTIVE_FACTORS_C (SERIES, MODEL, REFCODE, "ALL", Factor, Comm_CF, RowOrder) VALUES
      ('VQ', 'VQ99_-99', '1004', 0, 1.07, 0.92, 901);)");
  vb::Single factor = -1, dp = -1, comm = -1;
  EXPECT_TRUE(trelm::AssignCorrectiveFactors_E("VQ", "VQ99_-99", 1.0f, false, 1004, factor, dp, comm, -1));
  EXPECT_FLOAT_EQ(factor, 1.07f);
  EXPECT_FLOAT_EQ(comm, 0.92f);
  EXPECT_TRUE(trelm::AssignCorrectiveFactors_E("VQ", "VQ99_-99", 1.0f, true, 1004, factor, dp, comm, -1));
  EXPECT_FLOAT_EQ(factor, 0.93f);
}

TEST_F(EvaporatorCorrections, ACodeListThatIsNoNumberStopsTheRun) {
  Sql("UPDATE E_CORRECTIVE_FACTORS_E SET REFCODE = '79/R22' WHERE MODEL = 'VQ99_-99' AND REFCODE = '79';");
  vb::Single factor = -1, dp = -1, comm = -1;
  EXPECT_FALSE(trelm::AssignCorrectiveFactors_E("VQ", "VQ99_-99", 1.0f, true, 1004, factor, dp, comm, -1));
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].rfind("Error 13\r\n", 0), 0u) << Prompts()[0];
  EXPECT_NE(Prompts()[0].find("ROUTINE: AssignCorrectiveFactors_E"), std::string::npos);
}

TEST_F(EvaporatorCorrections, RefrigerantFactorOfTheTubeSide) {
  // The catalogue's evaporating factors: 48, 81/52/53, 1004 and a general row.
  struct Case {
    bool evap;
    vb::Long refCode, refCodeGen;
    bool result;
    vb::Single factor;
  };
  const Case cases[] = {
      {true, 48, -1, true, 1.05f},  {true, 52, -1, true, 0.97f},   {true, 5117, -1, true, 1.0f},
      {true, 5117, 53, true, 0.97f}, {true, 48, 5117, false, 1.0f}, {false, 62, -1, true, 0.98f},
  };
  for (const Case& c : cases) {
    presenter->messages.clear();
    vb::Single factor = -1;
    EXPECT_EQ(trelm::AssignRefCorrectiveFactors_E(c.evap, c.refCode, factor, c.refCodeGen), c.result) << c.refCode;
    EXPECT_FLOAT_EQ(factor, c.factor) << c.refCode << "/" << c.refCodeGen;
    ASSERT_EQ(Prompts().size(), c.result ? 0u : 1u) << c.refCode;
    if (!c.result) {
      EXPECT_EQ(Prompts()[0].rfind("The correction factor related with the refrigerant code 5117 is missing", 0), 0u)
          << Prompts()[0];
    }
  }

  // Without a general row a refrigerant without a row is a notice; an empty table is silent.
  Sql("DELETE FROM E_CORR_FACTORS_REF_E WHERE \"ALL\" = 1;");
  presenter->messages.clear();
  vb::Single factor = -1;
  EXPECT_TRUE(trelm::AssignRefCorrectiveFactors_E(true, 5117, factor, -1));
  EXPECT_EQ(factor, 1.0f);
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].rfind("The correction factor related with the selected refrigerant is missing", 0), 0u);
  Sql("DELETE FROM E_CORR_FACTORS_REF_E;");
  presenter->messages.clear();
  EXPECT_TRUE(trelm::AssignRefCorrectiveFactors_E(true, 5117, factor, 48));
  EXPECT_TRUE(Prompts().empty());
}

}  // namespace
