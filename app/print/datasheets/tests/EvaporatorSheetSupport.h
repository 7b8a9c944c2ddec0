#pragma once
// Test support of the evaporator datasheets: a duty typed into the evaporator form in either of its
// applications, the form's run up to its engine input, every model of the form's series rated by the
// form's engine as the selection run rates it, and the first model with capacity to spare handed to
// printing by the form; records for the calculated-capacity codes made from them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CondenserSheetSupport.h"
#include "FEvap.h"
#include "com/object.h"
#include "mEvaporator.h"
#include "morvi/EvapSlots.h"
#include "vb/text.h"

namespace sheettest {

class EvapSheetTest : public CondSheetTest {
 protected:
  void SetUp() override {
    CondSheetTest::SetUp();
    if (IsSkipped()) return;
    if (!fs::exists(fs::path(TRELM_PROGRAM_DIR) / "libMorvi.so")) GTEST_SKIP() << "the evaporator engine is not built";
    trelm::ProgramGlobals.ActiveUnitSystem = 0;
  }
  void TearDown() override {
    if (form && form->IsLoaded()) form->UnloadSilently();
    form.reset();
    CondSheetTest::TearDown();
  }

  // The duties of the tests, 120 kW of water each. The evaporator: water cooled from 12 to 7 degC by
  // R407C evaporating at a dew point of 2 degC, 5 K superheat at the outlet, the liquid condensed at
  // 45 degC and subcooled 4 K. The heat-pump condenser: water heated from 30 to 35 degC by R407C
  // condensing at a dew point of 45 degC, the vapour entering at 70 degC. Two circuits.
  static constexpr double kDuty = 120000;  // W
  static constexpr double kWaterIn = 12, kWaterOut = 7, kDew = 2, kSuperheat = 5;
  static constexpr double kHeatedIn = 30, kHeatedOut = 35, kCondensingDew = 45, kVapourIn = 70;

  // Typing into a box of the form and leaving it (its check first, as the focus move runs it).
  bool Type(forms::TextBox& box, const std::string& text) {
    box.SetText(text);
    bool cancel = false;
    const vb::Integer i = box.Index();
    if (box.Name() == "txtBrine") {
      form->txtBrine_Validate(i, cancel);
      if (!cancel) form->txtBrine_LostFocus(i);
    } else {
      form->txtRef_Validate(i, cancel);
      if (!cancel) form->txtRef_LostFocus(i);
    }
    return !cancel;
  }

  // The duty rated on the evaporator form, in the evaporator application or after the form's switch
  // to the heat pump, and the model the user picks handed to printing: the first model of the form's
  // series that rates without a stop and has capacity to spare, its record as the form's Print button
  // hands it over (application code 7 or 9), with the note lines of the print dialog. The models are
  // rated as the selection run rates them: the run's first stage on the form, then each model's
  // input and check values, and the form's engine (MakeEvapRatingNEW, or MakeCondRatingNEW for the
  // heat pump).
  trelm::ModelResult RateOnEvaporatorForm(bool heatPump = false) {
    namespace in = morvi::EvapRatingIn;
    namespace chk = morvi::EvapRatingCheck;
    namespace out = morvi::EvapRatingOut;
    const bool evap = !heatPump;
    if (!form || !form->IsLoaded()) form = trelm::FEvap::ShowDefault();
    trelm::FEvap& f = *form;
    f.cboApp.SetListIndex(evap ? 0 : 1);
    f.cboRef.SetText("R407C");
    f.cboNC.SetText("2");
    using Entry = std::pair<forms::TextBox*, const char*>;
    const std::vector<Entry> entries =
        evap ? std::vector<Entry>{{&f.txtBrine(0), "120"}, {&f.txtBrine(3), "12"}, {&f.txtBrine(4), "7"},
                                  {&f.txtRef(0), "45"},    {&f.txtRef(1), "4"},    {&f.txtRef(2), "2"},
                                  {&f.txtRef(5), "5"}}
             : std::vector<Entry>{{&f.txtBrine(0), "120"}, {&f.txtBrine(3), "30"}, {&f.txtBrine(4), "35"},
                                  {&f.txtRef(0), "70"},    {&f.txtRef(2), "45"}};
    for (const auto& [box, text] : entries) EXPECT_TRUE(Type(*box, text)) << box->Name() << " " << text;
    messages->Messages.clear();
    std::string circuits;
    vb::Single approvalPressure = vb::NotAvailable;
    if (!f.PrepareRun(circuits, approvalPressure)) {
      ADD_FAILURE() << "the run stopped: " << (Prompts().empty() ? "" : Prompts().back());
      return {};
    }
    const std::string series = f.cboSeries.Text();
    db::Recordset rs;
    trelm::GetModelData_E(series, "%", circuits, f.cboTubeMat.Text(), evap ? 0 : 1, rs);
    if (!rs.IsOpen() || rs.RecordCount() == 0) {
      ADD_FAILURE() << "no model of " << series;
      return {};
    }
    rs.MoveFirst();
    vb::Single ps = 0;
    std::string version;
    EXPECT_TRUE(trelm::GetSeriesVersion_E(rs.Field("PSMAX").ToSingle(), rs.Field("PSMAXHP").ToSingle(), ps,
                                          approvalPressure, series, f.cboRef.Text(), version));
    com::Array<vb::Single>& check = f.CheckValues;
    trelm::AssignCorrExclusions_E(evap, f.lstICorr, check);
    if (evap) check(chk::CorrMode) = 1;
    const vb::Long refCode = vb::CLng(f.RatingIn(in::RefCode));
    vb::Integer index = -1, chosen = -1;
    for (; !rs.Eof() && chosen < 0; rs.MoveNext()) {
      com::Array<vb::Single> ratingIn = f.RatingIn;
      vb::Long err = 0;
      std::string text;
      f.AssignInputData(evap, rs, ratingIn, err, text);
      EXPECT_EQ(err, 0) << text;
      vb::Single commCF = 1;
      trelm::SetSeriesRefFactor_E(evap, vb::UCase(series), refCode, ratingIn(in::SeriesFlag77));
      EXPECT_TRUE(trelm::AssignRefCorrectiveFactors_E(evap, refCode, ratingIn(in::RefCorrFactor), -1));
      EXPECT_TRUE(trelm::AssignCorrectiveFactors_E(series, rs.Field("Model").ToString(),
                                                   rs.Field("CorrDPBRINE").ToSingle(), evap, refCode,
                                                   ratingIn(in::CorrFactor), ratingIn(in::CorrDPBRINE), commCF, -1));
      ratingIn(in::CorrFactor) *= commCF;
      trelm::AssignMaxBrineFlow_E(evap, rs, check);
      com::Array<vb::Single> o(0, out::kUpper);
      err = 0;
      text.clear();
      com::Call(f.Engine, evap ? "MakeEvapRatingNEW" : "MakeCondRatingNEW", ratingIn, check, o, err, text);
      trelm::SaveResultNEW_E(evap, version, rs, ++index, o, check(chk::WallTempLT), series, err, text, f.Results);
      f.Results(index).DesigOption4 = f.cboNC.Text();
      if (err == 0 && o(out::Res63) > 0) chosen = index;
    }
    if (chosen < 0) {
      ADD_FAILURE() << "no model of " << series << " has capacity to spare";
      return {};
    }
    f.SelectedResult = chosen;
    f.SetPrintData();
    messages->Messages.clear();
    trelm::ModelResult r = trelm::ProgramGlobals.PrintResult;
    r.SpareList = com::Array<std::string>(0, 2);
    r.SpareList(0) = "Rated for the water loop of the enquiry.";
    r.SpareList(1) = "";
    r.SpareList(2) = "Delivery 6 weeks from order.";
    return r;
  }

  // The record of a calculated-capacity code made from a rated record.
  static trelm::ModelResult WithCode(trelm::ModelResult r, vb::Integer code) {
    r.AppCode = code;
    return r;
  }

  std::shared_ptr<trelm::FEvap> form;
};

}  // namespace sheettest
