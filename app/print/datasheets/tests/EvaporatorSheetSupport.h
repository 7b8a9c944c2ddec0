#pragma once
// Test support of the evaporator datasheets: a duty typed into the evaporator form in either of its
// applications and rated by the form's run, the first listed model with capacity to spare handed to
// printing by the form; records for the calculated-capacity codes made from them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CondenserSheetSupport.h"
#include "FEvap.h"
#include "morvi/EvapSlots.h"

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
  // to the heat pump, by the form's own run, and the model the user picks handed to printing: the
  // first listed model that rated without a stop, found a dew temperature for the duty and has
  // capacity to spare, its record as the form's Print button hands it over (application code 7 or
  // 9), with the note lines of the print dialog.
  trelm::ModelResult RateOnEvaporatorForm(bool heatPump = false) {
    namespace out = morvi::EvapRatingOut;
    const bool evap = !heatPump;
    if (!form || !form->IsLoaded()) form = trelm::FEvap::ShowNew();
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
    f.cmdCalculate.DoClick();
    for (const std::string& p : Prompts()) ADD_FAILURE() << "the run said: " << p;
    messages->Messages.clear();
    vb::Long chosen = 0;
    for (vb::Long item = 1; item <= f.lstResult.ItemCount() && chosen == 0; ++item) {
      const trelm::ModelResult& listed = f.Results(static_cast<vb::Integer>(item - 1));
      if (listed.EngineErr == 0 && listed.Out.IsAllocated() && listed.Out(out::Res63) > 0 &&
          listed.Out(out::rTdewMatch) > -300)
        chosen = item;
    }
    if (chosen == 0) {
      ADD_FAILURE() << "no listed model of " << f.cboSeries.Text() << " has capacity to spare";
      return {};
    }
    f.lstResult_ItemClick(chosen);
    f.SetPrintData();
    trelm::ModelResult r = trelm::ProgramGlobals.PrintResult;
    r.SpareList = com::Array<std::string>(0, 2);
    r.SpareList(0) = "Rated for the water loop of the enquiry.";
    r.SpareList(1) = "";
    r.SpareList(2) = "Delivery 6 weeks from order.";
    return r;
  }

  // The two ratings of one shell as the form keeps them for the combined sheet: the evaporator duty
  // rated and the model picked, the form's switch to the heat pump (which keeps the evaporator
  // record and rates the same model on the evaporator's water flow), the water heated from 30 to 35
  // degC by R407C condensing at a dew point of 45 degC from 70 degC vapour. The evaporator record
  // (ProgramGlobals.PrintResultEvap) and the heat-pump record as the form's Print button hands it
  // over (code 9), with the note lines of the print dialog.
  std::pair<trelm::ModelResult, trelm::ModelResult> RateEvaporatorThenHeatPump() {
    const trelm::ModelResult evaporator = RateOnEvaporatorForm();
    if (evaporator.Model.empty()) return {};
    trelm::FEvap& f = *form;
    f.cmdHP_Click();
    EXPECT_TRUE(f.EvapResultKept) << (Prompts().empty() ? "" : Prompts().front());
    for (const auto& [box, text] : std::vector<std::pair<forms::TextBox*, const char*>>{
             {&f.txtBrine(3), "30"}, {&f.txtBrine(4), "35"}, {&f.txtRef(0), "70"}, {&f.txtRef(2), "45"}})
      EXPECT_TRUE(Type(*box, text)) << box->Name() << " " << text;
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    for (const std::string& p : Prompts()) ADD_FAILURE() << "the heat-pump run said: " << p;
    messages->Messages.clear();
    vb::Long chosen = 0;
    for (vb::Long item = 1; item <= f.lstResult.ItemCount() && chosen == 0; ++item)
      if (f.Results(static_cast<vb::Integer>(item - 1)).Model == evaporator.Model) chosen = item;
    if (chosen == 0) {
      ADD_FAILURE() << "the heat pump did not rate " << evaporator.Model;
      return {};
    }
    f.lstResult_ItemClick(chosen);
    f.SetPrintData();
    trelm::ModelResult heatPump = trelm::ProgramGlobals.PrintResult;
    heatPump.SpareList = evaporator.SpareList;
    trelm::ModelResult kept = trelm::ProgramGlobals.PrintResultEvap;
    kept.Version = heatPump.Version;  // as the preview window copies it
    return {kept, heatPump};
  }

  // The record of a calculated-capacity code made from a rated record.
  static trelm::ModelResult WithCode(trelm::ModelResult r, vb::Integer code) {
    r.AppCode = code;
    return r;
  }

  std::shared_ptr<trelm::FEvap> form;
};

}  // namespace sheettest
