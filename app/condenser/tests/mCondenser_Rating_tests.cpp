// Models of the catalogue rated end to end, as the condenser form does it: the model records read
// and assigned by the database module, the condenser engine created by name from the program folder
// with the real property component, and the result records written from what the engine returns.
// R134a condenses at 40 degC (5 K superheat, 3 K subcooling) against water warmed from 30 to 35 degC.
#include <gtest/gtest.h>

#include <filesystem>

#include "CondenserTestSupport.h"
#include "pelna/CondSlots.h"
#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mCondenser.h"
#include "mStartupData.h"

namespace {

namespace fs = std::filesystem;
namespace in = pelna::CondRatingIn;
namespace ck = pelna::CondRatingCheck;
namespace out = pelna::CondRatingOut;
constexpr vb::Single kNA = vb::NotAvailable;
constexpr vb::Long kR134a = 81, kWater = 46;
constexpr vb::Single kApprovalPressure = 1.4915e6f;  // R134a dew line at 55 degC, Pa

class CatalogueRating : public condtest::CondenserDatabaseTest {
 protected:
  void SetUp() override {
    CondenserDatabaseTest::SetUp();
    const fs::path program = TRELM_PROGRAM_DIR;
    if (!fs::exists(program / "libPelna.so") || !fs::exists(program / "libVortaxn.so") ||
        !fs::exists(program / "tavrin" / "Fl_data.bnr"))
      GTEST_SKIP() << "the engine or the property component is not in the program folder";
    CopyAssembledProgramFolder();
    trelm::GetCheckValues();
    ASSERT_GT(trelm::ProgramGlobals.CondCheckValues.size(), 21u);
    engine = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\Pelna.dll", "cSTCondOutside");
    com::Call(engine, "SetWorkingFolder_CAS", (program / "tavrin").string(), lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", kR134a, kNA, side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    side = 2;
    com::Call(engine, "SetFluid_CAS", kWater, kNA, side, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
  }

  // Water flow (m3/s) of a duty from the engine's heat balance.
  double WaterFlow(vb::Single q) {
    vb::Integer iCase = 3, side = 2;
    vb::Single ro = 0, cp = 0;
    return com::Call(engine, "BalanceBrineSide", iCase, ro, cp, kWater, vb::Single(30), vb::Single(35), kNA, q, side,
                     lngErr, sErrMsg)
        .ToDouble();
  }

  // The check values of a series for the duty and the model's tube.
  com::Array<vb::Single> Checks(db::Recordset& model, const std::string& cfg, const std::string& tube) {
    com::Array<vb::Single> check(0, trelm::kCondRatingCheckUpper);
    for (size_t i = 0; i < trelm::ProgramGlobals.CondCheckValues.size() && i <= 21; ++i)
      check(static_cast<int32_t>(i)) = trelm::ProgramGlobals.CondCheckValues[i];
    std::string version, message;
    trelm::GetSeriesVersion_C(check, model.Field("Series").ToString(), 45.0f, kApprovalPressure, version, message);
    EXPECT_EQ(version, "") << message;
    db::Command cmd(trelm::ProgramGlobals.DbConnection, "C_GetVelocityRange");
    cmd.Append({"[ID_TUBE?]", db::ParamType::Integer, 0, com::Variant(model.Field("ID_TUBE").ToInteger())});
    cmd.Append({"[CFG?]", db::ParamType::Char, 50, com::Variant(cfg)});
    cmd.Append({"[TubeMaterial?]", db::ParamType::Char, 50, com::Variant(tube)});
    db::Recordset v;
    v.Open(cmd, db::CursorType::Keyset);
    v.MoveFirst();
    check(ck::Vmin1) = v.Field("Vmin1").ToSingle();
    check(ck::Vmin2) = v.Field("Vmin2").ToSingle();
    check(ck::Vmax1) = v.Field("Vmax1").ToSingle();
    check(ck::Vmax2) = v.Field("Vmax2").ToSingle();
    check(ck::WMAX) = model.Field("WMAX").ToSingle() / 3600.0f;
    return check;
  }

  // Rates the current model for a duty and writes its record at index.
  const trelm::ModelResult& Rate(db::Recordset& model, const std::string& cfg, const std::string& tube, vb::Single q,
                                 vb::Integer index) {
    return RateWith(model, cfg, tube, q, 35.0f, static_cast<vb::Single>(WaterFlow(q)), index);
  }
  // The same for a water flow (m3/s) warmed from 30 degC by `rise` K, as record 0.
  const trelm::ModelResult& RateAt(db::Recordset& model, const std::string& cfg, const std::string& tube, double flow,
                                   double rise) {
    const vb::Single q = static_cast<vb::Single>(flow * 995 * 4180 * rise);
    return RateWith(model, cfg, tube, q, static_cast<vb::Single>(30 + rise), static_cast<vb::Single>(flow), 0);
  }
  const trelm::ModelResult& RateWith(db::Recordset& model, const std::string& cfg, const std::string& tube,
                                     vb::Single q, vb::Single wTu, vb::Single wMV, vb::Integer index) {
    com::Array<vb::Single> ratingIn = NotAvailableArray(trelm::kCondRatingInUpper);
    ratingIn(in::BrineCode) = kWater;
    ratingIn(in::RefCode) = kR134a;
    ratingIn(in::Q) = q;
    ratingIn(in::wTi) = 30;
    ratingIn(in::wTu) = wTu;
    ratingIn(in::wMV) = wMV;
    ratingIn(in::FoulingInt) = 0.000043f;
    ratingIn(in::rTdew) = 40;
    ratingIn(in::rDTsuph) = 5;
    ratingIn(in::rDTsubc) = 3;
    ratingIn(in::FoulingExt) = 0;
    ratingIn(in::FindTdew) = 1;
    ratingIn(in::FlowArrangement) = 1;
    ratingIn(in::ReusePhysProp) = 0;
    for (const auto& [slot, field] : {std::pair{in::FlagDPI, "FlagDPI"}, {in::FlagDPE, "FlagDPE"},
                                      {in::FlagALFAI, "FlagALFAI"}, {in::FlagALFAE, "FlagALFAE"},
                                      {in::FlagBell, "FlagBell"}})
      ratingIn(slot) = model.Field(field).ToSingle();
    ratingIn(in::SuphTreated) = 1;
    ratingIn(in::SubcTreated) = 0;  // the subcooled liquid is rated with the condensing zone
    trelm::GetPassFactors_C(model.Field("Series").ToString(), cfg, 3.0f, 30.0f, ratingIn(in::SeriesFactor1),
                            ratingIn(in::SeriesFactor2));
    vb::Long err = 0;
    std::string errText;
    trelm::AssignGeometricInputData_C(model, ratingIn, err, errText);
    EXPECT_EQ(err, 0) << errText;
    vb::Single corrDP = model.Field("CorrDP").ToSingle(), commCorrDP = model.Field("CommCorrDP").ToSingle();
    EXPECT_TRUE(trelm::AssignCorrectiveFactors_C(model.Field("Series").ToString(), model.Field("Model").ToString(), tube,
                                                 corrDP, commCorrDP, cfg, kR134a, ratingIn(in::CorrFactorQ),
                                                 ratingIn(in::CorrFactorDP), trelm::CorrectionChoice::Customer, -1));
    com::Array<vb::Single> check = Checks(model, cfg, tube);
    com::Array<vb::Single> ratingOut(0, trelm::kCondRatingOutUpper);
    lngErr = 0;
    sErrMsg.clear();
    com::Call(engine, "MakeRatingNEW", ratingIn, check, ratingOut, lngErr, sErrMsg);
    trelm::SaveResultNEW_C(cfg, "", model, index, ratingOut, "", 0, lngErr, sErrMsg, results);
    return results(index);
  }

  com::ObjectPtr engine;
  vb::Long lngErr = 0;
  std::string sErrMsg;
  trelm::ModelResults results;
};

TEST_F(CatalogueRating, EveryModelOfASeriesAtOneDuty) {
  // 100 kW on the compact series: every model is rated; the margin grows with the tube length, the
  // models too large for the water flow are stopped by the engine (approach to the water outlet),
  // and the duty finds models inside the margin window of the selection.
  for (const char* series : {"TQ", "PLOR-E"}) {
  SCOPED_TRACE(series);
  db::Recordset models = Models(series, "2P", "CU");
  vb::Integer index = -1;
  // Within one shell (the same tubes and water velocity) the longer tubes condense more.
  std::string previousShell;
  double previousMargin = -1e9;
  int offered = 0;
  for (models.MoveFirst(); !models.Eof(); models.MoveNext()) {
    const trelm::ModelResult& r = Rate(models, "2P", "CU", 100000.0f, ++index);
    SCOPED_TRACE(r.Model + " " + r.MsgCodes);
    EXPECT_NE(r.ErrLevel, trelm::ErrLevel::Fatal);
    EXPECT_FALSE(r.Conn.RefIn.Text.empty());
    EXPECT_GT(r.VolumeR, 0);
    ASSERT_EQ(r.Messages.LBound(), 0);
    if (r.ErrLevel < trelm::ErrLevel::Blocked && r.MarginOK) {
      const double margin = r.Out(out::Margin);
      const std::string shell = r.Model.substr(0, r.Model.rfind('-'));
      if (shell == previousShell) {
        EXPECT_GT(margin, previousMargin) << "a longer model condenses more at the same temperatures";
      }
      previousShell = shell;
      previousMargin = margin;
      EXPECT_NEAR(r.Out(out::Qcalc), 100000.0 * (1 + margin / 100), 1.0);
      if (r.Out(out::Margin2) >= -1 && r.Out(out::Margin2) <= 75) ++offered;
    }
  }
  EXPECT_EQ(index + 1, models.RecordCount());
  EXPECT_GE(offered, 1);
  }
}

}  // namespace

namespace {

TEST_F(CatalogueRating, EveryModelRatesAtADutyOfItsSize) {
  // Each model of one and two passes with the water at 1.5 m/s in its tubes, entering at 30 degC:
  // the duty starts at a 5 K rise and grows while the engine finds the model too large for it (the
  // refrigerant would come closer than 0.5 K to the water outlet). Every model is rated without a
  // blocking message and with a computed margin.
  int rated = 0;
  for (const char* series : {"MJX", "MJZ", "TQ", "TW", "MQV", "PLOR-E"}) {
    for (const char* cfg : {"1P", "2P"}) {
      db::Recordset tubes;
      trelm::GetTubeMaterials_C(tubes, cfg, -1.0f);
      for (tubes.MoveFirst(); !tubes.Eof(); tubes.MoveNext()) {
        const std::string tube = tubes.Field("TubeMaterial").ToString();
        db::Recordset models = Models(series, cfg, tube);
        if (models.RecordCount() == 0) continue;
        for (models.MoveFirst(); !models.Eof(); models.MoveNext()) {
          const double perPass = models.Field("NTUBES").ToDouble() / models.Field("NPASSES").ToDouble();
          const double di = models.Field("DIbase").ToDouble();
          const double flow = 1.5 * perPass * 3.14159265 / 4 * di * di;
          const std::string id = std::string(series) + " " + models.Field("Model").ToString() + " " + cfg + " " + tube;
          vb::Long err = -1;
          for (double rise = 5; rise < 9.6 && err != 0; rise += 1.5) {
            results = trelm::ModelResults();
            const trelm::ModelResult& r = RateAt(models, cfg, tube, flow, rise);
            err = r.EngineErr;
            if (err == 0) {
              EXPECT_TRUE(r.MarginOK) << id;
              EXPECT_LT(r.ErrLevel, trelm::ErrLevel::Blocked) << id;
            } else {
              EXPECT_EQ(r.MsgCodes.rfind("W5011", 0) == 0 || r.MsgCodes.rfind("W5023", 0) == 0 ||
                            r.MsgCodes.rfind("W5025", 0) == 0,
                        true)
                  << id << ": only a duty too small for the model may stop it: " << r.MsgCodes;
            }
          }
          EXPECT_EQ(err, 0) << id;
          ++rated;
        }
      }
    }
  }
  EXPECT_GT(rated, 50);
}

}  // namespace
