// Correction factors of the condenser rating: the capacity factor by family, model and refrigerant
// with the row for all refrigerants as fallback, the pressure-drop factors, and the series factors
// of TQ and TW.
#include <gtest/gtest.h>

#include "CondenserTestSupport.h"
#include "mCondenser.h"

namespace {

using condtest::CondenserDatabaseTest;
namespace choice = trelm::CorrectionChoice;

struct Lookup {
  bool ok = false;
  vb::Single factor = 0, dp = 0, corrDP = 0, commCorrDP = 0;
};

class CorrectionFactors : public CondenserDatabaseTest {
 protected:
  Lookup Run(const std::string& series, const std::string& model, const std::string& tube, const std::string& cfg,
             vb::Long refCode, vb::Long refRefCode = -1, vb::Single corrDP = 1.2f, vb::Single commCorrDP = 1.05f,
             vb::Long corrChoice = choice::Customer) {
    Lookup r;
    r.corrDP = corrDP;
    r.commCorrDP = commCorrDP;
    r.factor = -5;
    r.ok = trelm::AssignCorrectiveFactors_C(series, model, tube, r.corrDP, r.commCorrDP, cfg, refCode, r.factor, r.dp,
                                            corrChoice, refRefCode);
    return r;
  }
};

TEST_F(CorrectionFactors, ResolveByRefrigerantWithTheGeneralRowAsFallback) {
  // MJX417-6: R404A/R507-like group "80/62/5150/5152", R134a group "81/...", "1001/1007" and the
  // row for every other refrigerant, in each family of configurations.
  struct Case {
    const char* cfg;
    vb::Long ref;
    vb::Long typedRef;
    vb::Single factor;
  };
  const std::vector<Case> cases = {
      {"2P", 81, -1, 1.009f},  {"2P", 62, -1, 0.931f},  // a code in the middle of a row's list
      {"2P", 5152, -1, 0.931f}, {"2P", 48, -1, 0.98f},   // not listed: the general row
      {"1P", 81, -1, 1.03f},   {"M", 81, -1, 1.03f},    {"1P", 48, -1, 1.0f},
      {"4P", 1007, -1, 0.95f}, {"C", 1007, -1, 0.95f},  {"4P", 9999, -1, 0.96f},
      {"T", 81, -1, 1.009f},   {"42", 81, -1, 1.009f},  // the first digit in the order 1, 2, 4 decides
      {"2P", 48, 1001, 0.97f},                          // a typed reference refrigerant replaces the run's
  };
  for (const Case& c : cases) {
    const Lookup r = Run("MJX", "MJX417-6", "CU", c.cfg, c.ref, c.typedRef);
    EXPECT_TRUE(r.ok) << c.cfg << " " << c.ref;
    EXPECT_FLOAT_EQ(r.factor, c.factor) << c.cfg << " " << c.ref;
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(CorrectionFactors, MissingFactors) {
  // No family for the configuration: a notice, capacity factor 1, the run goes on.
  Lookup r = Run("MJX", "MJX417-6", "CU", "X", 81);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.factor, 1.0f);
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt,
            "The correction factors are missing from the database. Calculated performances are theoretical and not "
            "validated.\r\nROUTINE: AssignCorrectiveFactors_C");

  // A model without rows in its family: factor 1 and no notice.
  presenter->messages.clear();
  r = Run("MJX", "NOSUCH", "CU", "2P", 81);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.factor, 1.0f);
  EXPECT_TRUE(Shown().empty());

  // A typed reference refrigerant without factors ends the run.
  r = Run("MJX", "MJX417-6", "CU", "2P", 81, 9998);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.factor, 1.0f);
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt.rfind(
                "The correction factors related with the refrigerant code 9998 are missing from the database. End of "
                "calculation!",
                0),
            0u);
  EXPECT_EQ(presenter->messages[0].buttons & vb::mb::Critical, vb::mb::Critical);

  // Factors measured for one refrigerant only, no general row: other refrigerants are rated with
  // factor 1 after a notice.
  db::ExecuteScript(*trelm::ProgramGlobals.DbConnection,
                    "INSERT INTO C_CORRECTIVE_FACTORS VALUES ('T', 'FIX', 'FIX-1', '81', 0, 1.05, 1);");
  presenter->messages.clear();
  EXPECT_FLOAT_EQ(Run("FIX", "FIX-1", "CU", "2P", 81).factor, 1.05f);
  r = Run("FIX", "FIX-1", "CU", "2P", 48);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.factor, 1.0f);
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].prompt.rfind("The correction factors related with the selected refrigerant are "
                                                "missing from the database. Calculated performances are theoretical",
                                                0),
            0u);
}

TEST_F(CorrectionFactors, PressureDropFactors) {
  Lookup r = Run("MJX", "MJX417-6", "CU", "2P", 81, -1, 1.2f, 1.05f);
  EXPECT_FLOAT_EQ(r.dp, 1.2f * 1.05f);
  EXPECT_FLOAT_EQ(r.commCorrDP, 1.05f);
  for (vb::Single comm : {0.0f, -0.5f}) {
    r = Run("MJX", "MJX417-6", "CU", "2P", 81, -1, 1.2f, comm);
    EXPECT_EQ(r.commCorrDP, 1.0f) << comm;
    EXPECT_FLOAT_EQ(r.dp, 1.2f) << comm;
  }
  r = Run("MJX", "MJX417-6", "CU", "2P", 81, -1, 1.2f, 1.05f, choice::NoCommercial);
  EXPECT_EQ(r.commCorrDP, 1.0f);
  EXPECT_FLOAT_EQ(r.dp, 1.2f);
}

TEST_F(CorrectionFactors, TQWithoutCopperTubesTakesTheReferenceModel) {
  // TQ has no single-pass factors of its own; with copper-nickel tubes it takes those of MJX417-6
  // and no pressure-drop corrections.
  Lookup r = Run("TQ", "TQ21-2", "CU/NI", "1P", 81, -1, 1.2f, 1.05f);
  EXPECT_TRUE(r.ok);
  EXPECT_FLOAT_EQ(r.factor, 1.03f);
  EXPECT_EQ(r.corrDP, 1.0f);
  EXPECT_EQ(r.commCorrDP, 1.0f);
  EXPECT_EQ(r.dp, 1.0f);
  // Copper in any letter case is TQ's own tube.
  r = Run("TQ", "TQ21-2", "cu", "1P", 81, -1, 1.2f, 1.05f);
  EXPECT_EQ(r.factor, 1.0f);
  EXPECT_FLOAT_EQ(r.dp, 1.2f * 1.05f);
}

TEST(PassFactors, SubcoolingAndInletTemperatureCurves) {
  struct Case {
    double value;
    double onePass, multiPass;
  };
  // 3 K is the reference subcooling of both curves; below 1.8 K and above 5.1 K (one pass) or
  // 6 K (several passes) the curves stay at their end values.
  for (const Case c : {Case{3.0, 1.0, 1.0}, Case{0.5, 1.07510, 1.11184}, Case{1.8, 1.07510, 1.01698},
                       Case{8.0, 0.74199, 1.25392}, Case{6.0, 0.74199, 1.25392}, Case{4.0, 0.92039, 1.03758}}) {
    EXPECT_NEAR(trelm::OnePassSubcFactor_C(c.value), c.onePass, 5e-5) << c.value;
    EXPECT_NEAR(trelm::MultiPassSubcFactor_C(c.value), c.multiPass, 5e-5) << c.value;
  }
  EXPECT_EQ(trelm::BrineInletTempFactor_C(30.0), 1.0);
  EXPECT_EQ(trelm::BrineInletTempFactor_C(45.0), 1.0);
  EXPECT_NEAR(trelm::BrineInletTempFactor_C(10.0), 0.85312, 5e-5);
  EXPECT_EQ(trelm::BrineInletTempFactor_C(5.0), trelm::BrineInletTempFactor_C(10.0));
  EXPECT_LT(trelm::BrineInletTempFactor_C(20.0), 1.0);
  EXPECT_GT(trelm::BrineInletTempFactor_C(20.0), 0.85312);

  EXPECT_EQ(trelm::SelectPassFactor_C("1 PASS", 8.0), trelm::OnePassSubcFactor_C(8.0));
  EXPECT_EQ(trelm::SelectPassFactor_C("1p", 8.0), trelm::MultiPassSubcFactor_C(8.0)) << "codes compared exactly";

  vb::Single f1 = 0, f2 = 0;
  trelm::GetPassFactors_C("TW", "2P", 8.0f, 5.0f, f1, f2);
  EXPECT_NEAR(f1, 1.25392f, 5e-5);
  EXPECT_NEAR(f2, 0.85312f, 5e-5);
  trelm::GetPassFactors_C("TQ", "1P", 0.5f, 35.0f, f1, f2);
  EXPECT_NEAR(f1, 1.0751f, 5e-5);
  EXPECT_EQ(f2, 1.0f);
  trelm::GetPassFactors_C("MJX", "1P", 0.5f, 5.0f, f1, f2);
  EXPECT_EQ(f1, 1.0f);
  EXPECT_EQ(f2, 1.0f);
}

}  // namespace
