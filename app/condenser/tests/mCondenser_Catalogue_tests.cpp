// The sample condenser catalogue read through the database module, for the duty R134a condensing
// at 40 degC with water from 30 to 35 degC and 100 kW: every model of every series is read, its
// geometry and correction factors assigned without error, the series approved for the duty, and a
// result record written for it. The geometry is checked as a bundle that can be built.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "CondenserTestSupport.h"
#include "pelna/CondSlots.h"
#include "mCondenser.h"
#include "mDatabase.h"

namespace {

using condtest::CondenserDatabaseTest;
namespace in = pelna::CondRatingIn;
namespace ck = pelna::CondRatingCheck;
namespace out = pelna::CondRatingOut;
constexpr double kPi = 3.14159265358979;

constexpr vb::Long kR134a = 81;
// Dew-line pressure of R134a at the approval temperature 55 degC, Pa.
constexpr vb::Single kApprovalPressure = 1.4915e6f;
constexpr vb::Single kVapourInlet = 70.0f, kWaterOut = 35.0f;

struct Offer {
  std::string series, cfg, tube;
};

class CatalogueDuty : public CondenserDatabaseTest {
 protected:
  std::vector<Offer> Offers() {
    std::vector<Offer> offers;
    db::Recordset st;
    st.OpenTable(trelm::ProgramGlobals.DbConnection, "C_SERIES_TUBES");
    for (st.MoveFirst(); !st.Eof(); st.MoveNext())
      for (const char* cfg : {"1P", "2P", "4P"})
        offers.push_back({st.Field("SERIES").ToString(), cfg, st.Field("TubeMaterial").ToString()});
    return offers;
  }

  void RateEveryModel() {
    std::map<std::string, int> modelsPerSeries;
    int rated = 0;
    for (const Offer& o : Offers()) {
      const std::string id = o.series + " " + o.cfg + " " + o.tube;
      com::Array<vb::Single> check(0, trelm::kCondRatingCheckUpper);
      check(ck::PdesignReduction) = 1.0f;
      std::string version = "x", message = "x";
      trelm::GetSeriesVersion_C(check, o.series, kVapourInlet, kApprovalPressure, version, message);
      EXPECT_EQ(version, "") << id << ": " << message;
      EXPECT_TRUE(trelm::CheckSecondaryTemps_C(check, o.series, kWaterOut, kApprovalPressure, version, message)) << id;
      EXPECT_GT(check(ck::Pmax), kApprovalPressure) << id;

      db::Recordset models = Models(o.series, o.cfg, o.tube);
      trelm::ModelResults results;
      double previousSurface = 0;
      std::string previousModel;
      vb::Integer index = -1;
      if (models.RecordCount() == 0) continue;
      for (models.MoveFirst(); !models.Eof(); models.MoveNext()) {
        const std::string model = models.Field("Model").ToString();
        com::Array<vb::Single> ratingIn = NotAvailableArray(trelm::kCondRatingInUpper);
        vb::Long err = -1;
        std::string errText;
        trelm::AssignGeometricInputData_C(models, ratingIn, err, errText);
        ASSERT_EQ(err, 0) << id << " " << model << ": " << errText;
        CheckBundle(ratingIn, models, id + " " + model);

        vb::Single corrDP = models.Field("CorrDP").ToSingle(), commCorrDP = models.Field("CommCorrDP").ToSingle();
        const bool ok = trelm::AssignCorrectiveFactors_C(o.series, model, o.tube, corrDP, commCorrDP, o.cfg, kR134a,
                                                         ratingIn(in::CorrFactorQ), ratingIn(in::CorrFactorDP),
                                                         trelm::CorrectionChoice::Customer, -1);
        EXPECT_TRUE(ok) << id << " " << model;
        EXPECT_GT(ratingIn(in::CorrFactorQ), 0.85f) << id << " " << model;
        EXPECT_LT(ratingIn(in::CorrFactorQ), 1.15f) << id << " " << model;

        // Capacity grows with the heat-transfer surface: a series lists its models from the
        // smallest to the largest.
        const double surface = ratingIn(in::NTUBES) * ratingIn(in::SextM) * (ratingIn(in::LTUBE) - ratingIn(in::DLTUBE));
        EXPECT_GT(surface, previousSurface) << id << " " << model << " after " << previousModel;
        previousSurface = surface;
        previousModel = model;

        // The record the engine's output will go into, from an output as the engine writes it.
        com::Array<vb::Single> ratingOut = NotAvailableArray(trelm::kCondRatingOutUpper);
        ratingOut(out::Margin) = 2.0f;
        ratingOut(out::rTdewMatch) = 39.5f;
        ratingOut(out::Margin2) = 1.5f;
        std::string list;
        trelm::SaveResultNEW_C(o.cfg, version, models, ++index, ratingOut, "", 0, 0, list, results);
        const trelm::ModelResult& r = results(index);
        EXPECT_EQ(r.Model, model);
        EXPECT_EQ(r.ErrLevel, trelm::ErrLevel::Clean) << id << " " << model;
        EXPECT_EQ(r.MarginText, "+2.0");
        EXPECT_FALSE(r.Conn.RefIn.Text.empty());
        EXPECT_FALSE(r.Conn.BrineOut.Text.empty());
        EXPECT_GT(r.VolumeR, r.ReserveR);
        ++modelsPerSeries[o.series + " " + o.tube];
        ++rated;
      }
    }
    EXPECT_GT(rated, 100);
    // Each shell comes in two tube lengths: a series offers some ten sizes in each configuration.
    for (const auto& [series, n] : modelsPerSeries) {
      EXPECT_GE(n, 5) << series;
      EXPECT_LE(n, 40) << series;
    }
    EXPECT_TRUE(Shown().empty());
  }

  // The bundle fits the shell and the catalogue's volumes are those of the shell and the tubes.
  static void CheckBundle(const com::Array<vb::Single>& a, const db::Recordset& rec, const std::string& id) {
    const double di = a(in::DIshell), n = a(in::NTUBES), p = a(in::TubePitch), l = a(in::LTUBE);
    const double de = a(in::DEtip), dib = a(in::DIbase);
    EXPECT_LT(n * 0.866 * p * p, 0.75 * kPi / 4 * di * di) << id << ": the bundle leaves room for the vapour";
    EXPECT_LT(a(in::NTALIGNED) * p, di) << id;
    double perPass = 0;
    for (int s = in::NTTxP1; s <= in::NTTxP4; ++s)
      if (a(s) != vb::NotAvailable) perPass += a(s);
    EXPECT_EQ(perPass, n) << id << ": the passes hold every tube";
    double flooded = 0;
    for (int s = in::NTLINE1; s <= in::NTLINE6; ++s)
      if (a(s) != vb::NotAvailable) flooded += a(s);
    EXPECT_LE(flooded, n / 2) << id << ": the lowest rows hold at most half the bundle";
    EXPECT_GT(a(in::HL1), de / 2) << id;
    const double shellLitres = (kPi / 4 * di * di - n * kPi / 4 * de * de) * l * 1000;
    EXPECT_NEAR(rec.Field("VolumeR").ToDouble(), shellLitres, 0.05 * shellLitres) << id;
    const double tubeLitres = n * kPi / 4 * dib * dib * l * 1000;
    EXPECT_GT(rec.Field("VolumeB").ToDouble(), tubeLitres) << id << ": tubes plus water boxes";
    EXPECT_LT(rec.Field("VolumeB").ToDouble(), tubeLitres + kPi / 4 * di * di * 0.3 * 1000) << id;

    // Water at a usual 1.5 m/s in the tubes passes the water nozzles below the warning velocity of
    // the check values (3 m/s), and the model's maximum flow below their limit (4 m/s).
    const double passArea = a(in::NTTxP1) * kPi / 4 * dib * dib;
    for (int nozzle : {in::BRINEIN, in::BRINEOUT}) {
      const double nozzleArea = kPi / 4 * a(nozzle) * a(nozzle);
      EXPECT_LT(1.5 * passArea / nozzleArea, 3.0) << id;
      EXPECT_LE(rec.Field("WMAX").ToDouble() / 3600 / nozzleArea, 4.0) << id;
    }
  }
};

TEST_F(CatalogueDuty, EveryModelOfTheCeCatalogue) { RateEveryModel(); }

TEST_F(CatalogueDuty, EveryModelOfTheAsmeCatalogue) {
  trelm::CloseDatabaseConnection();
  trelm::ProgramGlobals.ProductsVersion = trelm::kProductsVersionASME;
  ASSERT_TRUE(trelm::OpenStartUpConnection(""));
  RateEveryModel();
}

TEST_F(CatalogueDuty, SeriesWithRulesOfTheirOwn) {
  // The marine series takes sea water; the R134a series has factors for R134a alone.
  EXPECT_TRUE(trelm::IsMarineSeries("MQV", "2P"));
  vb::Single corrDP = 1, comm = 1, q = 0, dp = 0;
  EXPECT_TRUE(trelm::AssignCorrectiveFactors_C("PLOR-E", "PLOR-E32-19", "CU", corrDP, comm, "2P", kR134a, q, dp, 1, -1));
  EXPECT_GT(q, 1.0f);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(trelm::AssignCorrectiveFactors_C("PLOR-E", "PLOR-E32-19", "CU", corrDP, comm, "2P", 62, q, dp, 1, -1));
  EXPECT_EQ(q, 1.0f);
  EXPECT_EQ(presenter->messages.size(), 1u) << "other refrigerants are rated as theoretical";
  // MJX and MJZ shells above 0.458 m exist: the high-pressure rule of the rating has models to act on.
  db::Recordset big = Models("MJX", "2P", "CU");
  bool above = false;
  for (big.MoveFirst(); !big.Eof(); big.MoveNext()) above = above || big.Field("DEXT").ToDouble() > 0.458;
  EXPECT_TRUE(above);
  // R404A-like duties up to 55 degC need the high-pressure version of none of the series; a
  // high-pressure refrigerant (about 3.4 MPa at 55 degC) needs it for MJX.
  com::Array<vb::Single> check(0, trelm::kCondRatingCheckUpper);
  check(ck::PdesignReduction) = 1.0f;
  std::string version, message;
  trelm::GetSeriesVersion_C(check, "MJX", kVapourInlet, 3.4e6f, version, message);
  EXPECT_EQ(version, "HP");
}

}  // namespace
