// Every evaporator model of the catalogue rated end to end as the evaporator form rates it, and every
// heat-pump model as the form rates it in the heat-pump application (as a condenser): the model
// read and assigned by the database module, the form's own slots written by name, the evaporator
// engine created by name from the program folder with the real property component, and the result
// record written from what the engine returns. The form's start duty: R407C evaporating at 2.75 degC
// dew with 5 K superheat, fed by liquid condensed at a bubble point of 45.26 degC and subcooled 3 K,
// water cooled from 12 to 7 degC; R134a for the series built for it (ZEPHALOR, FENWAX-E); ammonia for
// the steel-tube models; for the low-temperature series 30 % ethylene glycol cooled from -2 to -7
// degC, evaporating at -15 degC (an 8 K approach at the outlet: at -12 degC the single pass of the
// smaller models runs below the 35 kg/(m2 s) of the low-temperature mass-flux factor).
//
// Each model is rated for the duty a maker rates it for: a dry-expansion evaporator is sized for the
// vapour velocity at its outlet (oil return below, pressure drop above), so its nominal duty is the
// one at which the vapour leaves its tubes at about 6 m/s, in the middle of the 2 to 15 m/s the
// rating accepts, or its capacity at the form's temperatures where that is larger. A duty taken
// from the surface at a fixed coefficient instead leaves the models with many tubes per pass (the
// single-pass series above all) at a mass flux far below their design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EvaporatorTestSupport.h"
#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mEvaporator.h"
#include "mStartupData.h"
#include "morvi/EvapSlots.h"

namespace {

namespace fs = std::filesystem;
namespace in = morvi::EvapRatingIn;
namespace chk = morvi::EvapRatingCheck;
namespace out = morvi::EvapRatingOut;
constexpr vb::Single kNA = vb::NotAvailable;

// A duty of the form: the fluids, the secondary fluid's temperatures and the entered dew temperature.
struct Duty {
  vb::Long ref;
  const char* refName;
  vb::Single approvalPressure;  // absolute dew pressure at 55 degC, Pa (saturation tables)
  vb::Long brine;
  vb::Single conc;
  vb::Single wTi, wTu, tdew;
  double density, cp;  // of the secondary fluid at its mean temperature, for its flow only
  // Of the refrigerant at the entered states (saturation tables), for the model's nominal duty only:
  // the saturated vapour density at the dew temperature, kg/m3, and the enthalpy difference between
  // the vapour and the subcooled liquid (at the valve and the outlet of an evaporator, at the inlet
  // and the outlet of a heat-pump condenser), J/kg.
  double vapourDensity, enthalpyRise;
  bool evaporator = true;  // false: the heat-pump application, the model rated as a condenser
  vb::Single superheat = 5;  // of the vapour leaving an evaporator or entering a condenser, K
};
constexpr Duty kR407CWater{1004, "R407C", 2.26E6f, 46, 0, 12, 7, 2.75f, 999.7, 4195, 21.5, 148E3};
constexpr Duty kR134aWater{81, "R134a", 1.49E6f, 46, 0, 12, 7, 2.75f, 999.7, 4195, 15.9, 145E3};
constexpr Duty kR717Water{48, "R717", 2.31E6f, 46, 0, 12, 7, 2.75f, 999.7, 4195, 3.8, 1075E3};
constexpr Duty kR407CGlycol{1004, "R407C", 2.26E6f, 14, 30, -2, -7, -15, 1052.3, 3623, 11.8, 139E3};
// The heat-pump form's duty: R407C condensing at 48 degC dew, the vapour entering at 75 degC and the
// liquid leaving 3 K subcooled, water heated from 40 to 45 degC.
constexpr Duty kR407CHeatPump{1004, "R407C", 2.26E6f, 46, 0, 40, 45, 48, 990.6, 4180, 86.0, 199E3, false, 27};

const Duty& DutyOf(const std::string& series, const std::string& tube) {
  if (tube != "Cu") return kR717Water;
  if (series == "ZEPHALOR" || series == "FENWAX-E") return kR134aWater;
  return series == "QN" ? kR407CGlycol : kR407CWater;
}

// The vapour velocity at the outlet of a model at its nominal duty, m/s. A heat-pump condenser's
// dense vapour enters slowly (the rating accepts it from 1 m/s): its nominal duty is the one at
// which the vapour enters at 1.5 m/s, or the one its highest water flow carries where that is less.
constexpr double kNominalVapourVelocity = 6;
constexpr double kNominalCondenserVapourVelocity = 1.5;

// The nominal duty of a model, W: the refrigerant flow that leaves the tubes of one pass at the
// nominal vapour velocity, through the mean of the inside root and tip diameters.
double NominalDuty(db::Recordset& rs, const Duty& d) {
  const double dMean = (rs.Field("DIbase").ToDouble() + rs.Field("DItip").ToDouble()) / 2;
  const double tubesPerPass = rs.Field("NT").ToDouble() / rs.Field("NPRef").ToDouble();
  const double flowArea = tubesPerPass * 3.14159265 * dMean * dMean / 4;
  const double velocity = d.evaporator ? kNominalVapourVelocity : kNominalCondenserVapourVelocity;
  return velocity * d.vapourDensity * flowArea * d.enthalpyRise;
}

// Outside surface of a model, m2: every tube's exchanging length.
double Surface(db::Recordset& rs) {
  const double dl = rs.Field("DL").IsNull() ? 0.0 : rs.Field("DL").ToDouble();
  return rs.Field("NT").ToDouble() * rs.Field("SextM").ToDouble() * (rs.Field("LT").ToDouble() - dl);
}

// One model rated: what the engine returned and the record written from it.
struct Rated {
  std::string model;
  double surface = 0, q = 0;
  vb::Long err = 0;
  std::string msg;
  com::Array<vb::Single> in, o;
  trelm::ModelResult result;
  std::string refConnIn, refConnOut;  // the model record's refrigerant connection texts
};

class EvaporatorCatalogueRating : public evaptest::EvaporatorDatabaseTest,
                                  public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    evaptest::EvaporatorDatabaseTest::SetUp();
    const fs::path program = TRELM_PROGRAM_DIR;
    if (!fs::exists(program / "libMorvi.so") || !fs::exists(program / "libVortaxn.so") ||
        !fs::exists(program / "tavrin" / "Fl_data.bnr"))
      GTEST_SKIP() << "the engine or the property component is not in the program folder";
    ConnectAssembledFolder(GetParam());
    if (HasFatalFailure()) return;
    engine = st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\Morvi.dll", "cSTEvapInside");
    vb::Long e = -1;
    std::string m;
    com::Call(engine, "SetWorkingFolder_CAS", (program / "tavrin").string(), e, m);
    ASSERT_EQ(e, 0) << m;
  }

  void Fluids(const Duty& d) {
    vb::Long e = -1;
    std::string m;
    vb::Integer side = 1;
    com::Call(engine, "SetFluid_CAS", d.brine, d.conc, side, e, m);
    ASSERT_EQ(e, 0) << m;
    side = 2;
    com::Call(engine, "SetFluid_CAS", d.ref, vb::Single(0), side, e, m);
    ASSERT_EQ(e, 0) << m;
  }

  // Rates every model of a series and tube material at the duty `d` (the heat-pump models of the
  // series as condensers for a heat-pump duty); the capacity of each model is `q` (W) or, for 0, its
  // nominal duty.
  std::vector<Rated> RateSeries(const std::string& series, const std::string& tube, const Duty& d, double q = 0) {
    Fluids(d);
    const bool evap = d.evaporator;
    com::Array<vb::Single> check(0, chk::kUpper), base(0, in::kUpper);
    for (auto& v : check.Elements()) v = kNA;
    for (auto& v : base.Elements()) v = kNA;
    trelm::CopyCheckValues_E(evap, check);
    evaptest::ExclusionList form;
    trelm::AssignCorrExclusions_E(evap, form.lstICorr, check);
    if (evap && (series == "ZEPHALOR" || series == "QN")) {
      EXPECT_TRUE(trelm::AssignSeriesChkVal_E(series, check(chk::FactorMaxDTsuph), check(chk::MaxDiffTu)));
    }
    if (evap) check(chk::CorrMode) = 1;
    trelm::SetSeriesRefFactor_E(evap, series, d.ref, base(in::SeriesFlag77));
    EXPECT_TRUE(trelm::AssignRefCorrectiveFactors_E(evap, d.ref, base(in::RefCorrFactor), -1));
    db::Recordset rs;
    trelm::GetModelData_E(series, "%", "%", tube, evap ? 0 : 1, rs);
    std::vector<Rated> rated;
    if (!rs.IsOpen() || rs.RecordCount() == 0) return rated;
    rs.MoveFirst();
    vb::Single ps = 0;
    std::string version;
    EXPECT_TRUE(trelm::GetSeriesVersion_E(rs.Field("PSMAX").ToSingle(), rs.Field("PSMAXHP").ToSingle(), ps,
                                          d.approvalPressure, series, d.refName, version));
    trelm::ModelResults results;
    vb::Integer index = -1;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      Rated r;
      r.model = rs.Field("Model").ToString();
      r.surface = Surface(rs);
      r.q = q > 0 ? q : NominalDuty(rs, d);
      EXPECT_TRUE(trelm::RecheckModelVersion_E(rs.Field("PSMAX").ToSingle(), rs.Field("PSMAXHP").ToSingle(), ps,
                                               d.approvalPressure, series, d.refName, version));
      com::Array<vb::Single> ratingIn = base;
      vb::Long err = -1;
      std::string errText;
      trelm::AssignGeometricInputData_E(rs, ratingIn, err, errText);
      EXPECT_EQ(err, 0) << r.model << ": " << errText;
      vb::Single commCF = 0;
      EXPECT_TRUE(trelm::AssignCorrectiveFactors_E(series, r.model, rs.Field("CorrDPBRINE").ToSingle(), evap, d.ref,
                                                   ratingIn(in::CorrFactor), ratingIn(in::CorrDPBRINE), commCF, -1));
      ratingIn(in::CorrFactor) *= commCF;
      trelm::AssignMaxBrineFlow_E(evap, rs, check);

      // The form's own slots.
      ratingIn(in::BrineCode) = static_cast<vb::Single>(d.brine);
      ratingIn(in::BrineConc) = d.conc;
      ratingIn(in::RefCode) = static_cast<vb::Single>(d.ref);
      const auto flowFor = [&](double duty) {
        return static_cast<vb::Single>(duty / (d.density * d.cp * std::abs(d.wTi - d.wTu)));
      };
      if (evap) {
        ratingIn(in::OilMassPct) = 0;
        ratingIn(in::OilViscosity) = 0.001f;
        ratingIn(in::rTcdew) = 45.26f;
        ratingIn(in::Input22) = -1;
      }
      ratingIn(in::Q) = static_cast<vb::Single>(r.q);
      ratingIn(in::wTi) = d.wTi;
      ratingIn(in::wTu) = d.wTu;
      ratingIn(in::wMV) = flowFor(r.q);
      ratingIn(in::FoulingExt) = 4.3E-5f;
      ratingIn(in::FoulingInt) = 0;
      ratingIn(in::rTdew) = d.tdew;
      ratingIn(in::rDTsuph) = d.superheat;
      ratingIn(in::rDTsubc) = 3;
      ratingIn(in::FindTdew) = 1;
      ratingIn(in::FlowArrangement) = 1;
      ratingIn(in::ReusePhysProp) = 0;
      for (const auto& [slot, field] :
           {std::pair{in::FlagALFAE, "FlagALFAE"}, {in::FlagDPE, "FlagDPE"},
            {in::FlagALFAI, evap ? "FlagALFAIvap" : "FlagALFAIcon"}, {in::FlagDPI, evap ? "FlagDPIvap" : "FlagDPIcon"},
            {in::FlagALFAIgas, "FlagALFAIgas"}, {in::FlagDPIgas, "FlagDPIgas"}})
        ratingIn(slot) = rs.Field(field).ToSingle();
      const char* method = evap ? "MakeEvapRatingNEW" : "MakeCondRatingNEW";
      // A heat-pump condenser heats its water by a few kelvin only: its duty is bounded by the
      // highest water flow of the model (kept 10 % below it).
      const auto boundByFlow = [&] {
        const double flowBound = 0.9 * check(chk::WMAX) * d.density * d.cp * std::abs(d.wTi - d.wTu);
        if (evap || r.q <= flowBound) return;
        r.q = flowBound;
        ratingIn(in::Q) = static_cast<vb::Single>(r.q);
        ratingIn(in::wMV) = flowFor(r.q);
      };
      boundByFlow();

      if (q <= 0 && evap) {
        // A model with many passes of few tubes reaches the nominal velocity at a part of what its
        // surface gives: it is rated at its capacity at the form's temperatures (the rating at the
        // entered dew temperature without the search) where that is the larger.
        com::Array<vb::Single> probeIn = ratingIn, probe(0, out::kUpper);
        probeIn(in::FindTdew) = 0;
        vb::Long probeErr = -1;
        std::string probeMsg;
        com::Call(engine, method, probeIn, check, probe, probeErr, probeMsg);
        if (probeErr == 0 && probe(out::QCalc) > r.q) {
          r.q = probe(out::QCalc);
          ratingIn(in::Q) = static_cast<vb::Single>(r.q);
          ratingIn(in::wMV) = flowFor(r.q);
        }
      }
      boundByFlow();
      com::Array<vb::Single> o(0, out::kUpper);
      com::Call(engine, method, ratingIn, check, o, r.err, r.msg);
      r.o = o;
      r.in = ratingIn;
      vb::Long status = r.err;
      std::string list = r.msg;
      trelm::SaveResultNEW_E(evap, version, rs, ++index, o, check(chk::WallTempLT), series, status, list, results);
      r.result = results(index);
      r.refConnIn = rs.Field("RCONNIN_String").ToString();
      r.refConnOut = rs.Field("RCONNOUT_String").ToString();
      rated.push_back(std::move(r));
    }
    lastCheck = check;
    return rated;
  }

  com::ObjectPtr engine;
  com::Array<vb::Single> lastCheck;
};

// A rating that stopped: its engine status and the first code of its list.
std::string StopCode(const Rated& r) {
  std::ostringstream s;
  s << r.err << " " << r.msg.substr(0, r.msg.find('/'));
  return s.str();
}

TEST_P(EvaporatorCatalogueRating, EveryModelRatesItsOwnDutyAndThePhysicsCloses) {
  db::Recordset seriesRs;
  trelm::GetSeries_E(seriesRs);
  int models = 0, ratedCount = 0;
  std::map<std::string, int> stops;
  for (const std::string& series : Column(seriesRs, "Series")) {
    db::Recordset tubes;
    trelm::GetPossibleTubeMaterial_E(series, tubes);
    for (const std::string& tube : Column(tubes, "TubeMaterial")) {
      const Duty& d = DutyOf(series, tube);
      for (const Rated& r : RateSeries(series, tube, d)) {
        ++models;
        const std::string where = series + " " + tube + " " + r.model;
        if (r.err != 0) {
          // A model of the catalogue that stops at a duty of its size is one a maker would not build.
          ++stops[StopCode(r)];
          ADD_FAILURE() << where << " stopped at " << r.q << " W: " << r.err << " " << r.msg;
          EXPECT_EQ(r.result.EngineErr, r.err) << where;
          EXPECT_EQ(r.result.MarginText, "-999") << where;
          continue;
        }
        ++ratedCount;
        const auto& o = r.o;
        // The secondary fluid gives up what the refrigerant takes, at the entered dew temperature.
        const double q = o(out::QCalc);
        const double wMV = r.q / (d.density * d.cp * (d.wTi - d.wTu));
        const double secondary = o(out::UserFluidDensity) * o(out::UserFluidCp) * wMV * (d.wTi - o(out::wTuCalc));
        EXPECT_NEAR(secondary, q, 0.01 * q) << where;
        EXPECT_NEAR(o(out::QCalc), o(out::Res58) + o(out::Res14), 1e-4 * q) << where;
        // The dew temperature that meets the duty lies below the water outlet, and meets it.
        EXPECT_NEAR(o(out::QCalcMatch), r.q, 0.01 * r.q) << where;
        EXPECT_LT(o(out::rTdewMatch), d.wTu) << where;
        EXPECT_LT(o(out::rTstartMatch), d.wTu) << where;
        EXPECT_GE(o(out::rTdewMatch), lastCheck(chk::TdewMin)) << where;
        EXPECT_LE(o(out::rTdewMatch), lastCheck(chk::TdewMax)) << where;
        // The record carries the rating.
        EXPECT_NE(r.result.ErrLevel, trelm::ErrLevel::Blocked) << where << ": " << r.result.MsgCodes;
        EXPECT_NE(r.result.ErrLevel, trelm::ErrLevel::Fatal) << where << ": " << r.result.MsgCodes;
        EXPECT_EQ(r.result.MarginOK, -1) << where;
        EXPECT_NE(r.result.MarginText, "-999") << where;
        EXPECT_EQ(r.result.Model, r.model);
      }
    }
  }
  std::cout << "rated " << ratedCount << " of " << models << "\n";
  for (const auto& [code, n] : stops) std::cout << "stopped " << code << ": " << n << "\n";
  EXPECT_EQ(models, 44);
}

// Every heat-pump model of the catalogue rated as a condenser at the heat-pump form's duty, at a
// capacity of its size: the water takes what the refrigerant gives, the condensing temperature that
// meets the duty lies above the water outlet, and the record carries the rating with the refrigerant
// connection texts exchanged (the vapour enters where the evaporator's vapour leaves).
TEST_P(EvaporatorCatalogueRating, EveryHeatPumpModelRatesAsACondenser) {
  db::Recordset seriesRs;
  trelm::GetSeries_E(seriesRs);
  int models = 0;
  const Duty& d = kR407CHeatPump;
  for (const std::string& series : Column(seriesRs, "Series")) {
    db::Recordset tubes;
    trelm::GetPossibleTubeMaterial_E(series, tubes);
    for (const std::string& tube : Column(tubes, "TubeMaterial")) {
      for (const Rated& r : RateSeries(series, tube, d)) {
        ++models;
        const std::string where = series + " " + tube + " " + r.model;
        if (r.err != 0) {
          ADD_FAILURE() << where << " stopped at " << r.q << " W: " << r.err << " " << r.msg;
          continue;
        }
        const auto& o = r.o;
        const double q = o(out::QCalc);
        const double secondary = o(out::UserFluidDensity) * o(out::UserFluidCp) * r.in(in::wMV) *
                                 (o(out::wTuCalc) - d.wTi);
        EXPECT_NEAR(secondary, q, 0.01 * q) << where;
        EXPECT_NEAR(q, o(out::Res58) + o(out::Res14), 1e-4 * q) << where;
        EXPECT_NEAR(o(out::QCalcMatch), r.q, 0.01 * r.q) << where;
        EXPECT_GT(o(out::rTdewMatch), d.wTu) << where;
        EXPECT_GT(o(out::rTstartMatch), d.wTi) << where;
        EXPECT_GE(o(out::rTdewMatch), lastCheck(chk::TdewMin)) << where;
        EXPECT_LE(o(out::rTdewMatch), lastCheck(chk::TdewMax)) << where << " at " << r.q << " W";
        // The record: rated, a margin, and the connection texts exchanged with the engine's sizes.
        EXPECT_NE(r.result.ErrLevel, trelm::ErrLevel::Blocked) << where << ": " << r.result.MsgCodes;
        EXPECT_NE(r.result.ErrLevel, trelm::ErrLevel::Fatal) << where << ": " << r.result.MsgCodes;
        EXPECT_EQ(r.result.MarginOK, -1) << where;
        EXPECT_NE(r.result.MarginText, "-999") << where;
        EXPECT_EQ(r.result.Model, r.model);
        EXPECT_EQ(r.result.Conn.RefIn.Text, r.refConnOut) << where;
        EXPECT_EQ(r.result.Conn.RefOut.Text, r.refConnIn) << where;
        EXPECT_EQ(r.result.Conn.RefIn.Size, r.in(in::refout)) << where;
        EXPECT_EQ(r.result.Conn.RefOut.Size, r.in(in::refin)) << where;
      }
    }
  }
  EXPECT_EQ(models, 10);
}

// At one duty for a whole series, the larger the surface the more the model has to spare.
TEST_P(EvaporatorCatalogueRating, AlongASeriesTheMarginRisesWithTheSurface) {
  struct Case {
    const char* series;
    const char* tube;
    double q;  // W
  };
  for (const Case& c : {Case{"VQ", "Cu", 60000}, Case{"FENWAX3", "Cu", 150000}, Case{"FENWAX-E", "Cu", 150000},
                        Case{"FENWAX2", "Cu", 150000}}) {
    auto rated = RateSeries(c.series, c.tube, DutyOf(c.series, c.tube), c.q);
    std::sort(rated.begin(), rated.end(), [](const Rated& a, const Rated& b) { return a.surface < b.surface; });
    const Rated* previous = nullptr;
    int n = 0;
    for (const Rated& r : rated) {
      if (r.err != 0) continue;
      ++n;
      if (previous) {
        EXPECT_GT(r.o(out::Res63), previous->o(out::Res63))
            << c.series << " " << r.model << " against " << previous->model;
      }
      previous = &r;
    }
    EXPECT_GE(n, 3) << c.series;
  }
}

INSTANTIATE_TEST_SUITE_P(ProductsVersions, EvaporatorCatalogueRating,
                         ::testing::Values(trelm::kProductsVersionCE, trelm::kProductsVersionASME),
                         [](const auto& info) { return info.param == trelm::kProductsVersionCE ? "CE" : "ASME"; });

}  // namespace
