#pragma once
// Test support of the evaporator datasheets: a duty typed into the evaporator form, the form's run up
// to its engine input, every model of the form's series rated by the form's engine as the selection
// run rates it, and the first model with capacity to spare handed to printing by the form; a
// heat-pump record of the same model; records for the calculated-capacity codes made from both.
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

  // The evaporator duty of the tests: 120 kW of water cooled from 12 to 7 degC by R407C evaporating
  // at a dew point of 2 degC, 5 K superheat at the outlet, the liquid condensed at 45 degC and
  // subcooled 4 K, two circuits.
  static constexpr double kDuty = 120000;  // W
  static constexpr double kWaterIn = 12, kWaterOut = 7, kDew = 2, kSuperheat = 5;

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

  // The duty rated on the evaporator form and the model the user picks handed to printing: the
  // first model of the form's series that rates without a stop and has capacity to spare, its
  // record as the form's Print button hands it over (application code 7), with the note lines of
  // the print dialog.
  trelm::ModelResult RateOnEvaporatorForm() {
    namespace in = morvi::EvapRatingIn;
    namespace chk = morvi::EvapRatingCheck;
    namespace out = morvi::EvapRatingOut;
    form = trelm::FEvap::ShowDefault();
    trelm::FEvap& f = *form;
    f.cboApp.SetListIndex(0);
    f.cboRef.SetText("R407C");
    f.cboNC.SetText("2");
    for (const auto& [box, text] : std::vector<std::pair<forms::TextBox*, const char*>>{
             {&f.txtBrine(0), "120"}, {&f.txtBrine(3), "12"}, {&f.txtBrine(4), "7"}, {&f.txtRef(0), "45"},
             {&f.txtRef(1), "4"}, {&f.txtRef(2), "2"}, {&f.txtRef(5), "5"}})
      EXPECT_TRUE(Type(*box, text)) << box->Name() << " " << text;
    messages->Messages.clear();
    std::string circuits;
    vb::Single approvalPressure = vb::NotAvailable;
    if (!f.PrepareRun(circuits, approvalPressure)) {
      ADD_FAILURE() << "the run stopped: " << (Prompts().empty() ? "" : Prompts().back());
      return {};
    }
    // The models of the run, each rated by the form's engine with the check values of the run.
    const std::string series = f.cboSeries.Text();
    db::Recordset rs;
    trelm::GetModelData_E(series, "%", circuits, f.cboTubeMat.Text(), 0, rs);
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
    trelm::AssignCorrExclusions_E(true, f.lstICorr, check);
    check(chk::CorrMode) = 1;
    const vb::Long refCode = vb::CLng(f.RatingIn(in::RefCode));
    vb::Integer index = -1, chosen = -1;
    for (; !rs.Eof() && chosen < 0; rs.MoveNext()) {
      com::Array<vb::Single> ratingIn = f.RatingIn;
      vb::Long err = 0;
      std::string text;
      f.AssignInputData(true, rs, ratingIn, err, text);
      EXPECT_EQ(err, 0) << text;
      vb::Single commCF = 1;
      trelm::SetSeriesRefFactor_E(true, vb::UCase(series), refCode, ratingIn(in::SeriesFlag77));
      EXPECT_TRUE(trelm::AssignRefCorrectiveFactors_E(true, refCode, ratingIn(in::RefCorrFactor), -1));
      EXPECT_TRUE(trelm::AssignCorrectiveFactors_E(series, rs.Field("Model").ToString(),
                                                   rs.Field("CorrDPBRINE").ToSingle(), true, refCode,
                                                   ratingIn(in::CorrFactor), ratingIn(in::CorrDPBRINE), commCF, -1));
      ratingIn(in::CorrFactor) *= commCF;
      trelm::AssignMaxBrineFlow_E(true, rs, check);
      com::Array<vb::Single> o(0, out::kUpper);
      err = 0;
      text.clear();
      com::Call(f.Engine, "MakeEvapRatingNEW", ratingIn, check, o, err, text);
      trelm::SaveResultNEW_E(true, version, rs, ++index, o, check(chk::WallTempLT), series, err, text, f.Results);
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
    r.SpareList(0) = "Rated for the chilled-water loop of the enquiry.";
    r.SpareList(1) = "";
    r.SpareList(2) = "Delivery 6 weeks from order.";
    return r;
  }

  // The same shell as a heat-pump condenser, until the heat-pump rating gives one: water heated from
  // 30 to 35 degC by R407C condensing at a dew point of 45 degC, the vapour entering 25 K superheated,
  // condensation ending at 40.6 degC (the glide of R407C at that pressure). The two ratings agree
  // with the duty and with the water's balance: 127.2 kW at the entered dew point (6 % to spare,
  // the water leaving at 35.3 degC), the duty of 120 kW at the 44.1 degC found for it.
  static trelm::ModelResult HeatPumpRecord(const trelm::ModelResult& evaporator) {
    namespace out = morvi::EvapRatingOut;
    trelm::ModelResult r = evaporator;
    r.AppCode = trelm::ProgramGlobals.ApplicationCodes.HeatPump;
    const double density = 992.2, cp = 4179;  // water at 32.5 degC
    const double flow = kDuty / (density * cp * 5);  // m3/s
    auto& o = r.Out;
    o(out::wMV) = static_cast<vb::Single>(flow);
    o(out::wTi) = 30;
    o(out::rTdew) = 45;
    o(out::rDTsuph) = 25;
    o(out::rTCbub) = vb::NotAvailable;
    o(out::rDTsubc) = 3;
    o(out::rTstart) = 40.6f;
    o(out::rXi) = 1;
    o(out::Pdew) = 19.3E5f;
    o(out::QCalc) = 127200;
    o(out::Res63) = 6;
    o(out::wTuCalc) = static_cast<vb::Single>(30 + 127200 / (flow * density * cp));
    o(out::wTuCalcMatch) = 35;
    o(out::rTdewMatch) = 44.1f;
    for (int s : {out::UserFluidDensity, out::UserFluidDensity2}) o(s) = static_cast<vb::Single>(density);
    for (int s : {out::UserFluidCp, out::UserFluidCp2}) o(s) = static_cast<vb::Single>(cp);
    for (int s : {out::UserFluidConductivity, out::UserFluidConductivity2}) o(s) = 0.62f;
    for (int s : {out::UserFluidViscosity, out::UserFluidViscosity2}) o(s) = 7.6E-4f;
    // Condensing R407C gives up about 200 kJ/kg from 70 degC vapour to the end of condensation.
    o(out::rMFR) = 127200 / 200E3f;
    o(out::rMFRMatch) = 120000 / 200E3f;
    o(out::rVel) = 3.1f;
    o(out::rVelMatch) = 3.0f;
    r.MarginText = "+6.0";
    r.MsgCodes = "";
    r.Messages = com::Array<std::string>(0, 0);
    r.ErrLevel = trelm::ErrLevel::Clean;
    r.EngineErr = 0;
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
