// Every catalogue model of both product databases through the evaporator module as the rating run
// calls it, up to the engine: the check values of the run, the series' own values, the refrigerant
// and model correction factors, the version and the geometry, each slot of the engine's input
// checked by name; then the result record of each model from an engine output made by hand.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "EvaporatorTestSupport.h"
#include "mEvaporator.h"
#include "mStartupData.h"
#include "morvi/EvapSlots.h"

namespace {

namespace in = morvi::EvapRatingIn;
namespace chk = morvi::EvapRatingCheck;
namespace out = morvi::EvapRatingOut;
constexpr vb::Single kNA = vb::NotAvailable;

constexpr vb::Long kR134a = 81, kR407C = 1004, kR717 = 48;

// A refrigerant of the duties and its absolute dew pressure at the approval temperature of 55 degC
// (Pa; from the saturation tables), which the form works out with the engine.
struct Refrigerant {
  vb::Long code;
  const char* name;
  vb::Single approvalPressure;
};
constexpr Refrigerant kRefrigerants[] = {{kR134a, "R134a", 1.49E6f}, {kR407C, "R407C", 2.26E6f}, {kR717, "R717", 2.31E6f}};

// The slots from refin to FFenhI other than the series factor come from the model record, each from
// the field of its name.
bool IsRecordSlot(const st::SlotInfo& slot) {
  return slot.index >= in::refin && slot.index <= in::FFenhI && slot.index != in::SeriesFlag77;
}

class EvaporatorCatalogueRun : public evaptest::EvaporatorDatabaseTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    evaptest::EvaporatorDatabaseTest::SetUp();
    ConnectAssembledFolder(GetParam());
    if (HasFatalFailure()) return;
  }

  // The refrigerant of a series' duty: ammonia for steel tubes, R134a for the low-pressure series,
  // R407C for the others.
  static const Refrigerant& RefrigerantOf(const std::string& series, const std::string& tube) {
    const vb::Long code = tube != "Cu" ? kR717 : (series == "ZEPHALOR" || series == "FENWAX-E") ? kR134a : kR407C;
    for (const Refrigerant& r : kRefrigerants)
      if (r.code == code) return r;
    return kRefrigerants[0];
  }

  // One rating run of a series and tube material in one application, up to the engine's input and
  // the result records; returns the number of models.
  int Run(bool evap, const std::string& series, const std::string& tube) {
    const std::string label = (evap ? "evaporator " : "heat pump ") + series + " " + tube;
    const Refrigerant& refrigerant = RefrigerantOf(series, tube);
    const vb::Long ref = refrigerant.code;
    com::Array<vb::Single> ratingIn(0, in::kUpper), check(0, chk::kUpper);
    for (auto& v : check.Elements()) v = kNA;
    for (auto& v : ratingIn.Elements()) v = kNA;

    // Once per run.
    trelm::CopyCheckValues_E(evap, check);
    const auto& file = evap ? trelm::ProgramGlobals.EvapCheckValues : trelm::ProgramGlobals.HeatPumpCheckValues;
    evaptest::ExclusionList form;
    form.lstICorr.SetSelected(1, true);  // outside R&D mode the ticks change nothing
    trelm::AssignCorrExclusions_E(evap, form.lstICorr, check);
    if (series == "ZEPHALOR" || series == "QN")
      trelm::AssignSeriesChkVal_E(series, check(chk::FactorMaxDTsuph), check(chk::MaxDiffTu));
    check(chk::CorrMode) = 1;  // "Customer setting"
    trelm::SetSeriesRefFactor_E(evap, series, ref, ratingIn(in::SeriesFlag77));
    EXPECT_TRUE(trelm::AssignRefCorrectiveFactors_E(evap, ref, ratingIn(in::RefCorrFactor), -1)) << label;
    db::Recordset rs;
    trelm::GetModelData_E(series, "%", "%", tube, evap ? 0 : 1, rs);
    if (!rs.IsOpen() || rs.RecordCount() == 0) return 0;
    rs.MoveFirst();
    vb::Single ps = 0;
    std::string version;
    EXPECT_TRUE(trelm::GetSeriesVersion_E(rs.Field("PSMAX").ToSingle(), rs.Field("PSMAXHP").ToSingle(), ps,
                                          refrigerant.approvalPressure, series, refrigerant.name, version))
        << label;

    // The run's check values: the file's, the series' own where it has them, the switches.
    for (int s = 0; s <= chk::kUpper; ++s) {
      if (s == chk::ExclSizeCorr || s == chk::ExclLowTCorr) {
        EXPECT_EQ(check(s), -999.0f) << label << " slot " << s;
      } else if (s == chk::CorrMode) {
        EXPECT_EQ(check(s), 1.0f);
      } else if ((s == chk::FactorMaxDTsuph || s == chk::MaxDiffTu) && (series == "ZEPHALOR" || series == "QN")) {
        EXPECT_NE(check(s), kNA) << label << " slot " << s;
      } else if (s < static_cast<int>(file.size())) {
        EXPECT_EQ(check(s), file[s]) << label << " slot " << s;
      }
    }

    trelm::CorrectiveFactorRows factors;
    trelm::ModelResults results;
    vb::Integer index = -1;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      const std::string model = rs.Field("Model").ToString();
      const std::string where = label + " " + model;
      EXPECT_TRUE(trelm::RecheckModelVersion_E(rs.Field("PSMAX").ToSingle(), rs.Field("PSMAXHP").ToSingle(), ps,
                                               refrigerant.approvalPressure, series, refrigerant.name, version))
          << where;
      vb::Long err = -1;
      std::string errText;
      trelm::AssignGeometricInputData_E(rs, ratingIn, err, errText);
      EXPECT_EQ(err, 0) << where << ": " << errText;
      vb::Single commCF = 0;
      EXPECT_TRUE(trelm::AssignCorrectiveFactors_E(series, model, rs.Field("CorrDPBRINE").ToSingle(), evap, ref,
                                                   ratingIn(in::CorrFactor), ratingIn(in::CorrDPBRINE), commCF, -1,
                                                   &factors))
          << where;
      ratingIn(in::CorrFactor) *= commCF;
      trelm::AssignMaxBrineFlow_E(evap, rs, check);

      // Every slot of the engine's input by name: the record's, the run's, and the form's left open.
      for (const st::SlotInfo& slot : in::kSlots) {
        const vb::Single v = ratingIn(slot.index);
        if (IsRecordSlot(slot)) {
          EXPECT_EQ(v, rs.Field(slot.name).ToSingle()) << where << " " << slot.name;
        } else if (slot.index == in::FFenhI2) {
          EXPECT_EQ(v, rs.Field("FFenhI").ToSingle()) << where;
        } else if (slot.index == in::Mode35) {
          EXPECT_EQ(v, 0.0f);
        } else if (slot.index == in::EvapCalcParam1 || slot.index == in::EvapCalcParam2) {
          EXPECT_EQ(v, slot.index == in::EvapCalcParam1 ? 3.0f : 1.5f);
        } else if (slot.index == in::CorrFactor || slot.index == in::RefCorrFactor) {
          EXPECT_GT(v, 0.5f) << where << " " << slot.name;
          EXPECT_LT(v, 1.5f) << where << " " << slot.name;
        } else if (slot.index == in::CorrDPBRINE) {
          EXPECT_EQ(v, rs.Field("CorrDPBRINE").ToSingle()) << where;
        } else if (slot.index == in::SeriesFlag77) {
          const bool r134aSeries = evap && ref == kR134a && (series == "FENWAX-E" || series == "FENWAX3");
          EXPECT_EQ(v, r134aSeries ? 1.0f : kNA) << where;
        } else {
          EXPECT_EQ(v, kNA) << where << " " << slot.name << ": the form's slot";
        }
      }
      EXPECT_FLOAT_EQ(check(chk::WMAX), rs.Field("WMAX").ToSingle() / 3600.0f) << where;

      // The record of the rating from an engine output made by hand: a margin, the dew
      // temperatures and the connections echoed as the engine echoes them.
      com::Array<vb::Single> o(0, out::kUpper);
      for (auto& v : o.Elements()) v = kNA;
      o(out::Res63) = 4.0f;
      o(out::rTdew) = 2.75f;
      o(out::rTstart) = 1.0f;
      o(out::rTdewMatch) = 2.9f;
      o(out::rTstartMatch) = 1.2f;
      o(out::RefConnIn) = evap ? ratingIn(in::refin) : ratingIn(in::refout);
      o(out::RefConnOut) = evap ? ratingIn(in::refout) : ratingIn(in::refin);
      o(out::BRINEIN) = ratingIn(in::BRINEIN);
      o(out::BRINEOUT) = ratingIn(in::BRINEOUT);
      vb::Long status = 0;
      std::string list;
      trelm::SaveResultNEW_E(evap, version, rs, ++index, o, evap ? check(chk::WallTempLT) : -999.0f, series, status,
                             list, results);
      const trelm::ModelResult& r = results(index);
      EXPECT_EQ(r.Model, model);
      EXPECT_EQ(r.MarginText, "+4.0");
      EXPECT_EQ(r.ErrLevel, trelm::ErrLevel::Clean) << where;
      EXPECT_EQ(r.CFG, "STD") << where;
      EXPECT_EQ(r.Version, version);
      EXPECT_EQ(r.ASME == "NA", GetParam() == trelm::kProductsVersionCE) << where << " " << r.ASME;
      EXPECT_EQ(r.Conn.RefIn.Text, rs.Field(evap ? "RCONNIN_String" : "RCONNOUT_String").ToString());
      EXPECT_FLOAT_EQ(r.Conn.RefIn.Size, rs.Field(evap ? "refin" : "refout").ToSingle());
      EXPECT_GT(r.VolumeB, 0.0f);
      EXPECT_GT(r.VolumeR, 0.0f);
      EXPECT_GT(r.Length, 1000.0f * rs.Field("LT").ToSingle()) << where << ": the shell is longer than its tubes";
    }
    EXPECT_TRUE(Prompts().empty()) << label << ": " << (Prompts().empty() ? "" : Prompts()[0]);
    return index + 1;
  }
};

TEST_P(EvaporatorCatalogueRun, EveryModelReachesTheEngineInputWithoutAMessage) {
  db::Recordset series;
  trelm::GetSeries_E(series);
  const auto names = Column(series, "Series");
  ASSERT_EQ(names.size(), 6u);
  int evaporators = 0, heatPumps = 0;
  for (const std::string& s : names) {
    db::Recordset tubes;
    trelm::GetPossibleTubeMaterial_E(s, tubes);
    for (const std::string& tube : Column(tubes, "TubeMaterial")) {
      const int models = Run(true, s, tube);
      EXPECT_GE(models, 5) << s << " " << tube;
      EXPECT_LE(models, 8) << s << " " << tube;
      evaporators += models;
      heatPumps += Run(false, s, tube);
    }
  }
  EXPECT_EQ(evaporators, 44);
  EXPECT_EQ(heatPumps, 10) << "the VQ models and four FENWAX3 models";
}

INSTANTIATE_TEST_SUITE_P(ProductsVersions, EvaporatorCatalogueRun,
                         ::testing::Values(trelm::kProductsVersionCE, trelm::kProductsVersionASME),
                         [](const auto& info) { return info.param == trelm::kProductsVersionCE ? "CE" : "ASME"; });

}  // namespace
