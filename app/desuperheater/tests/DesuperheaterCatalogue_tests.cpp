// The catalogue's desuperheater models rated by the condenser engine's desuperheater rating, by
// name, as the rating form fills the input: every model of the DSR series and of one condenser
// series per configuration at a heat-recovery duty of its size (R134a hot gas from 85 degC at a
// 45 degC dew point, water from 50 degC at about 1 m/s in the tubes). The physics must close: both
// fluids carry the calculated capacity, the vapour stays superheated and the water stays below the
// vapour inlet, and a longer shell of the same bundle recovers more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "pelna/CondSlots.h"
#include "ProgramSessionSupport.h"
#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mCondenser.h"
#include "mCondenser_CheckValues.h"
#include "mDesuperheater.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;
namespace I = pelna::CondRatingIn;
namespace D = pelna::DesupRatingIn;
namespace O = pelna::CondRatingOut;
namespace DO = pelna::DesupRatingOut;
constexpr vb::Single NA = vb::NotAvailable;
constexpr vb::Long kR134a = 81, kWater = 46;
constexpr double kPi = 3.14159265358979;

class DesuperheaterCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program)) GTEST_SKIP() << "the program folder is not assembled";
    root = fs::temp_directory_path() / ("trelm_desupcat_" + std::to_string(::getpid()));
    ASSERT_TRUE(condtest::StartProgramSession(program, root));
    trelm::GetCheckValues();
    trelm::ProgramGlobals.DesupCalcParam = 1.5f;
    engine = st::CreateObjectFromDll(trelm::ProgramGlobals.AppPath + "Pelna.dll", "cSTCondOutside");
    std::string folder = trelm::GetFluidDataFolder();
    com::Call(engine, "SetWorkingFolder_CAS", folder, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    com::Call(engine, "SetFluid_CAS", kR134a, NA, sideR, lngErr, sErrMsg);
    com::Call(engine, "SetFluid_CAS", kWater, vb::Single(0), sideB, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    com::Call(engine, "CalculateTPref", vb::Single(45), NA, vb::Single(1), pin, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
  }
  void TearDown() override { condtest::EndProgramSession(root); }

  // The thermal slots of a duty q (W): water from 50 degC to 50 + dtw, vapour 85 to 65 degC, the
  // flows from the heat balance.
  void Duty(com::Array<vb::Single>& in, double q, double dtw) {
    in(I::BrineCode) = kWater;
    in(I::BrineConc) = 0;
    in(I::RefCode) = kR134a;
    in(I::Q) = static_cast<vb::Single>(q);
    in(I::wTi) = 50;
    in(I::wTu) = static_cast<vb::Single>(50 + dtw);
    in(I::FoulingInt) = 0.000043f;
    in(D::rTi) = 85;
    in(D::rTu) = 65;
    in(D::rPin) = pin;
    in(I::FoulingExt) = 0;
    in(I::FlowArrangement) = 1;
    in(I::ReusePhysProp) = 0;
    for (int s = I::FlagDPI; s <= I::FlagALFAE; ++s) in(s) = 1;
    in(D::ConvTol1) = 0.01f;
    in(D::ConvTol2) = 0.01f;
    vb::Integer jt = 0, jb = 2, jr = 4;
    vb::Single ro = NA, cp = NA, mv = NA, rm = NA, x = 0, y = 0, z = 0;
    vb::Single rti = in(D::rTi), rtu = in(D::rTu), p = pin;
    com::Call(engine, "BalanceBrineSideDesup", jt, jb, jr, ro, cp, kR134a, in(I::wTi), in(I::wTu), mv, in(I::Q), rti,
              rtu, rm, p, x, y, z, sideB, sideR, lngErr, sErrMsg);
    ASSERT_EQ(lngErr, 0) << sErrMsg;
    in(I::wMV) = y;
    in(D::rMFR) = z;
  }
  com::Array<vb::Single> Rate(com::Array<vb::Single>& in, com::Array<vb::Single>& check) {
    com::Array<vb::Single> out(0, DO::kUpper);
    lngErr = 0;
    sErrMsg.clear();
    com::Call(engine, "MakeRatingDesuperheater_NTU", in, check, out, lngErr, sErrMsg);
    return out;
  }

  void RateSeries(const std::string& series, const std::string& cfg) {
    db::Recordset rs;
    trelm::GetModelData_C(series, "%", cfg, series == "MJZ" ? "SS" : "CU", rs);
    ASSERT_GT(rs.RecordCount(), 0) << series << " " << cfg;
    double previousTubes = -1, previousQ = 0;
    com::Array<vb::Single> previousIn;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      const std::string id = series + " " + rs.Field("Model").ToString() + " " + cfg;
      com::Array<vb::Single> check(0, 25);
      trelm::CopyCheckValues_D(check);
      trelm::AssignVelocityRange_C(check, rs.Field("ID_TUBE").ToInteger(), cfg, rs.Field("TubeMaterial").ToString());
      com::Array<vb::Single> in(0, trelm::kDesupRatingInUpper);
      for (auto& v : in.Elements()) v = NA;
      trelm::AssignGeometricInputData_D(rs, in, lngErr, sErrMsg);
      ASSERT_EQ(lngErr, 0) << id << ": " << sErrMsg;
      // A duty of the model's size: water at 1 m/s through one pass, the duty set a little below
      // the capacity the model shows, so that it is selected, but no more hot gas than its nozzles
      // pass at 25 m/s (about 55 kg/m3 of R134a vapour at 65 degC and 11.6 bar, 1.05
      // kJ/kgK over the 20 K of superheat taken out).
      const double passArea = in(I::NTTxP1) * kPi / 4 * in(I::DIbase) * in(I::DIbase);
      const double nozzle = std::min(in(I::refin), in(I::refout));
      const double nozzleQ = 25.0 * 55 * kPi / 4 * nozzle * nozzle * 1050 * 20;
      double q = std::min(1.0 * passArea * 990 * 4180 * 2.0, nozzleQ);
      com::Array<vb::Single> out;
      for (int k = 0; k < 6; ++k) {
        Duty(in, q, q / (passArea * 990 * 4180 * 1.0));
        out = Rate(in, check);
        ASSERT_NE(lngErr, 500000) << id << ": " << sErrMsg;
        ASSERT_EQ(lngErr, 0) << id << ": " << sErrMsg;
        q = std::min(out(DO::Result) / 1.1, nozzleQ);
      }
      const double qc = out(DO::Result), rOut = out(DO::rTuCalc), wOut = out(DO::wTuCalc);
      EXPECT_GE(out(DO::Margin), -50) << id;
      EXPECT_LE(out(DO::Margin), 75) << id;
      if (series == "DSR") {
        EXPECT_GE(qc, 3000) << id;
        EXPECT_LE(qc, 120000) << id;
      }
      // Both fluids carry the capacity.
      EXPECT_NEAR(out(O::wDensity) * out(O::wCp) * in(I::wMV) * (wOut - 50), qc, 0.02 * qc) << id;
      EXPECT_NEAR(in(D::rMFR) * (out(DO::VapInH) - out(DO::VapOutH)), qc, 0.01 * qc) << id;
      EXPECT_GT(rOut, out(DO::rTdew)) << id << ": the vapour leaves superheated";
      EXPECT_LT(wOut, 85) << id;
      EXPECT_GT(wOut, 50) << id;
      // The longer shell of the same bundle, at the same flows, recovers more. (Of the condenser
      // shells, TQ19-12 does not: it keeps the four baffles of TQ19-9, and the wider spacing slows
      // the vapour more than the surface adds.)
      if (series == "DSR" && previousTubes == in(I::NTUBES) && previousIn(I::LTUBE) < in(I::LTUBE)) {
        com::Array<vb::Single> longer = in;
        for (int s : {I::Q, I::wTu, I::wMV, D::rMFR}) longer(s) = previousIn(s);
        const auto o = Rate(longer, check);
        ASSERT_EQ(lngErr, 0) << id << ": " << sErrMsg;
        EXPECT_GT(o(DO::Result), previousQ) << id;
      }
      previousTubes = in(I::NTUBES);
      previousIn = in;
      previousQ = qc;
      ++rated;
    }
  }

  fs::path root;
  com::ObjectPtr engine;
  vb::Integer sideR = 1, sideB = 2;
  vb::Single pin = 0;
  vb::Long lngErr = 0;
  std::string sErrMsg;
  int rated = 0;
};

TEST_F(DesuperheaterCatalogue, EveryModelOfTheHeatRecoverySeriesRatesAndCloses) {
  for (const char* cfg : {"1P", "2P", "4P"}) RateSeries("DSR", cfg);
  EXPECT_EQ(rated, 18);
}

TEST_F(DesuperheaterCatalogue, CondenserShellsRateAsDesuperheatersToo) {
  RateSeries("MJX", "1P");
  RateSeries("TQ", "2P");
  RateSeries("TW", "4P");
  EXPECT_GT(rated, 10);
}

}  // namespace
