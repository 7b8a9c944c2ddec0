// The selection run in the heat-pump application: the same shells rated as heat-pump condensers by
// the evaporator engine, listed as the evaporator run lists them, equal to rating them directly,
// and the physics of a condenser heating the secondary fluid.
#include <gtest/gtest.h>

#include "engine_common/ST_mERROR.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "FEvapTestSupport.h"
#include "com/object.h"
#include "db/db.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "vb/convert.h"
#include "vb/format.h"

namespace {

using namespace evaptest;
using trelm::ModelResult;
namespace out = morvi::EvapRatingOut;

class HeatPumpRunTest : public FEvapTest {
 protected:
  // 100 kW heating water from 30 to 35 degC with R407C condensing at a dew temperature of 50 degC
  // from vapour entering at 80 degC, every model of the series.
  FEvap& OpenOnDuty(const std::string& series, const std::string& kW) {
    FEvap& f = Open();
    f.cboApp.SetListIndex(1);
    f.cboSeries.SetText(series);
    f.cboNC.SetText("2");
    for (auto [box, text] : std::vector<std::pair<forms::TextBox*, std::string>>{
             {&f.txtBrine(0), kW}, {&f.txtBrine(3), "30"}, {&f.txtBrine(4), "35"}, {&f.txtRef(0), "80"},
             {&f.txtRef(2), "50"}})
      EXPECT_TRUE(Type(*box, text));
    return f;
  }
};

TEST_F(HeatPumpRunTest, ListedCondensersAreTheEnginesRatingsAndHeatTheWater) {
  for (const bool rd : {false, true}) {
    SCOPED_TRACE(rd ? "R&D mode" : "normal mode");
    ProgramGlobals.RDVersion = rd;
    FEvap& f = OpenOnDuty("VQ", "100");
    f.cboCorr.SetListIndex(0);
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    ASSERT_GT(f.lstResult.ItemCount(), 0) << (Prompts().empty() ? "" : Prompts().front());
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    com::ObjectPtr engine = st::CreateObjectFromDll(trelm::ProgramLibraryPath("Morvi.dll"), "cSTEvapInside");
    vb::Long err = 0;
    std::string text;
    std::string folder = trelm::GetFluidDataFolder();
    com::Call(engine, "SetWorkingFolder_CAS", folder, err, text);
    db::Recordset rs;
    trelm::GetModelData_E("VQ", "%", "2", "Cu", 1, rs);
    std::map<std::string, com::Array<vb::Single>> direct;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      com::Array<vb::Single> input = f.RatingIn;
      com::Array<vb::Single> check = f.CheckValues;
      input(in::ReusePhysProp) = 0;
      f.AssignInputData(false, rs, input, err, text);
      trelm::AssignMaxBrineFlow_E(false, rs, check);
      com::Array<vb::Single> result(0, out::kUpper);
      err = 0;
      text.clear();
      com::Call(engine, "MakeCondRatingNEW", input, check, result, err, text);
      direct[rs.Field("Model").ToString()] = result;
    }
    // Every heat-pump model of the series rated in R&D mode, only those within the margin window
    // listed outside it.
    if (rd) EXPECT_EQ(static_cast<size_t>(f.lstResult.ItemCount()), direct.size());
    else EXPECT_LT(static_cast<size_t>(f.lstResult.ItemCount()), direct.size());
    std::vector<std::pair<double, double>> surfaceAndMargin;
    for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
      const ModelResult& r = f.Results(i);
      SCOPED_TRACE(r.Model);
      ASSERT_TRUE(direct.count(r.Model)) << "a model built as a heat-pump condenser";
      for (vb::Long s = 1; s <= out::kUpper; ++s)
        if (s != out::ReusePhysProp) { EXPECT_NEAR(r.Out(s), direct[r.Model](s), 1e-4 * std::fabs(direct[r.Model](s)) + 1e-6) << s; }
      // The models with a margin first, by calculated capacity.
      if (i > 0 && r.MarginOK != 0) {
        EXPECT_NE(f.Results(i - 1).MarginOK, 0);
        EXPECT_GE(r.Out(out::QCalc), f.Results(i - 1).Out(out::QCalc));
      }
      if (!rd) {
        EXPECT_LE(r.ErrLevel, 0);
        EXPECT_GE(r.Out(out::Res63), -1.0f);
        EXPECT_LE(r.Out(out::Res63), 50.0f);
      }
      if (r.ErrLevel > 0) continue;
      const double q = r.Out(out::QCalcMatch);
      const double water = r.Out(out::wMV) * r.Out(out::UserFluidDensity2) * r.Out(out::UserFluidCp2) *
                           (r.Out(out::wTuCalcMatch) - r.Out(out::wTi));
      EXPECT_NEAR(water, q, 0.01 * q);
      EXPECT_GT(r.Out(out::rTdewMatch), r.Out(out::wTuCalcMatch)) << "the refrigerant condenses above the water";
      surfaceAndMargin.emplace_back(r.Out(out::Result7), r.Out(out::Res63));
    }
    if (rd) { EXPECT_GE(surfaceAndMargin.size(), 3u); }
    std::sort(surfaceAndMargin.begin(), surfaceAndMargin.end());
    for (size_t i = 1; i < surfaceAndMargin.size(); ++i)
      EXPECT_GT(surfaceAndMargin[i].second, surfaceAndMargin[i - 1].second);
    EXPECT_EQ(f.SelectedResult, trelm::FindCoveringResultIndex(f.Results, out::Res63));
    f.UnloadSilently();
  }
}

// The heat-pump condenser fills two of the list's slots with temperatures of its own: the header
// names them and gives them the temperature unit, the cells are temperatures in the active unit
// system; back in the evaporator application the evaporator's captions return.
TEST_F(HeatPumpRunTest, TheListNamesTheHeatPumpsOwnColumns) {
  ProgramGlobals.RDVersion = true;
  FEvap& f = OpenOnDuty("VQ", "100");
  f.cmdCalculate.DoClick();
  ASSERT_GT(f.lstResult.ItemCount(), 0) << (Prompts().empty() ? "" : Prompts().front());
  const std::string degC = ProgramGlobals.UnitTable(kSI, trelm::UnitQuantity::Temperature).Label;
  EXPECT_EQ(f.lstHeader.SubItem(1, 10), "rTcdew");
  EXPECT_EQ(f.lstHeader.SubItem(1, 11), "rTcStart");
  EXPECT_EQ(f.lstHeader.SubItem(2, 10), degC);
  EXPECT_EQ(f.lstHeader.SubItem(2, 11), degC);
  for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
    const ModelResult& r = f.Results(i);
    if (r.ErrLevel > 0) continue;
    SCOPED_TRACE(r.Model);
    // Condensation starts at a dew temperature a little below that at the inlet, above the water.
    const double start = vb::CDbl(f.lstResult.SubItem(i + 1, 11));
    EXPECT_NEAR(start, r.Out(out::rXiMatch), 0.051);
    EXPECT_LE(start, vb::CDbl(f.lstResult.SubItem(i + 1, 10)) + 0.05);
    EXPECT_GT(start, r.Out(out::wTuCalcMatch));
  }
  vb::Integer si = kSI, us = kUS;
  ProgramGlobals.ActiveUnitSystem = kUS;
  f.UpdateUnits(si, us);
  EXPECT_EQ(f.lstHeader.SubItem(2, 11), ProgramGlobals.UnitTable(kUS, trelm::UnitQuantity::Temperature).Label);
  EXPECT_NEAR(vb::CDbl(f.lstResult.SubItem(1, 11)), f.Results(0).Out(out::rXiMatch) * 1.8 + 32, 0.051);
  ProgramGlobals.ActiveUnitSystem = kSI;
  f.UpdateUnits(us, si);
  f.cboApp.SetListIndex(0);
  EXPECT_EQ(f.lstHeader.SubItem(1, 10), "rTdew");
  EXPECT_EQ(f.lstHeader.SubItem(1, 11), "  x  ");
  EXPECT_EQ(f.lstHeader.SubItem(2, 11), ProgramGlobals.UnitTable(kSI, 44).Label);
}

// At 30 kW the vapour crawls through every condenser of the series (each rating blocked): nothing is
// listed outside R&D mode; R&D mode lists every rated model with its red mark, none chosen.
TEST_F(HeatPumpRunTest, ADutyNoCondenserTakesListsNothingOutsideRAndDMode) {
  for (const bool rd : {false, true}) {
    SCOPED_TRACE(rd ? "R&D mode" : "normal mode");
    ProgramGlobals.RDVersion = rd;
    FEvap& f = OpenOnDuty("VQ", "30");
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    EXPECT_TRUE(f.RatingDone);
    if (!rd) {
      EXPECT_EQ(Prompts(), std::vector<std::string>{"No model has been calculated: check your input data"});
      EXPECT_EQ(f.lstResult.ItemCount(), 0);
    } else {
      EXPECT_TRUE(Prompts().empty()) << Prompts().front();
      db::Recordset rs;
      trelm::GetModelData_E("VQ", "%", "2", "Cu", 1, rs);
      EXPECT_EQ(f.lstResult.ItemCount(), rs.RecordCount());
      for (vb::Long row = 1; row <= f.lstResult.ItemCount(); ++row) {
        EXPECT_GE(f.Results(static_cast<vb::Integer>(row - 1)).ErrLevel, 1);
        EXPECT_EQ(f.lstResult.SubItem(row, 1), "?");
        EXPECT_EQ(f.lstResult.SubItem(row, 2), "-");
      }
      EXPECT_EQ(f.SelectedResult, -1) << "a blocked model is never chosen";
    }
    f.UnloadSilently();
  }
}

// The question of the issue's own duty: both FENWAX3 heat-pump models of two circuits rated and
// blocked (vapour at 80 degC, dew 50 degC, water 40 to 45 degC, 100 kW) are listed in R&D mode.
TEST_F(HeatPumpRunTest, BlockedHeatPumpModelsAreListedInRAndDMode) {
  ProgramGlobals.RDVersion = true;
  FEvap& f = OpenOnDuty("FENWAX3", "100");
  ASSERT_TRUE(Type(f.txtBrine(3), "40"));
  ASSERT_TRUE(Type(f.txtBrine(4), "45"));
  messages->Messages.clear();
  f.cmdCalculate.DoClick();
  ASSERT_TRUE(f.RatingDone);
  EXPECT_EQ([&] { const auto p = Prompts(); return std::count(p.begin(), p.end(), std::string("No model has been calculated: check your input data")); }(), 0);
  ASSERT_GT(f.lstResult.ItemCount(), 0);
  EXPECT_EQ(f.lstResult.ItemCount(), f.Results.UBound() + 1);
  for (vb::Long row = 1; row <= f.lstResult.ItemCount(); ++row) {
    const ModelResult& r = f.Results(static_cast<vb::Integer>(row - 1));
    EXPECT_EQ(f.lstResult.SubItem(row, 1), r.ErrLevel >= 1 ? "?" : r.ErrLevel == 0 ? "!!" : "-") << r.Model;
  }
}

// Duties whose vapour runs close to the shipped lowest velocity (1 m/s): the velocity the list shows
// is that of the state the rating reports (at the dew temperature found), where the vapour is
// denser than at the entered one. No model lists a velocity below the minimum unblocked; one that
// runs below it is blocked by W5534 carrying the velocity it lists.
TEST_F(HeatPumpRunTest, NoUnblockedRowListsAVapourVelocityBelowTheMinimum) {
  ProgramGlobals.RDVersion = true;
  struct Duty {
    const char* series;
    const char* kW;
  };
  for (const Duty& d : {Duty{"FENWAX3", "130"}, Duty{"FENWAX3", "140"}, Duty{"VQ", "60"}}) {
    SCOPED_TRACE(std::string(d.series) + " at " + d.kW + " kW");
    FEvap& f = OpenOnDuty(d.series, d.kW);
    ASSERT_TRUE(Type(f.txtBrine(3), "40"));
    ASSERT_TRUE(Type(f.txtBrine(4), "45"));
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    ASSERT_TRUE(f.RatingDone);
    ASSERT_GT(f.lstResult.ItemCount(), 0);
    int blockedByVelocity = 0;
    for (vb::Long row = 1; row <= f.lstResult.ItemCount(); ++row) {
      const ModelResult& r = f.Results(static_cast<vb::Integer>(row - 1));
      SCOPED_TRACE(r.Model + ": " + r.MsgCodes);
      if (r.EngineErr == 0) {
        const std::string listed = f.lstResult.SubItem(row, 5);
        ASSERT_NE(listed, "-");
        EXPECT_GE(vb::Val(listed), 1.0) << "listed unblocked at " << listed << " m/s";
      } else if (r.MsgCodes.rfind("W5534_", 0) == 0) {
        ++blockedByVelocity;
        EXPECT_EQ(f.lstResult.SubItem(row, 1), "?");
        EXPECT_LT(vb::Val(r.MsgCodes.substr(6)), 1.0) << "the velocity it carries is below the minimum";
      }
    }
    if (std::string(d.kW) == "140") { EXPECT_GT(blockedByVelocity, 0) << "the 0.94 and 0.98 m/s rows"; }
    f.UnloadSilently();
  }
}

// The FENWAX3 heat-pump models on water 30 -> tOut degC, vapour 75 degC, dew 50 degC, with the
// heat-pump velocity limits set to [vMin, vMax] m/s, in R&D mode.
class HeatPumpVelocityTest : public HeatPumpRunTest {
 protected:
  FEvap& RunFenwax(const std::string& kW, const std::string& tOut, vb::Single vMin, vb::Single vMax) {
    ProgramGlobals.HeatPumpCheckValues[chk::MinVapVel] = vMin;
    ProgramGlobals.HeatPumpCheckValues[chk::MaxVapVel] = vMax;
    FEvap& f = Open();
    f.cboApp.SetListIndex(1);
    f.cboSeries.SetText("FENWAX3");
    for (auto [box, text] : std::vector<std::pair<forms::TextBox*, std::string>>{
             {&f.txtBrine(0), kW}, {&f.txtBrine(3), "30"}, {&f.txtBrine(4), tOut}, {&f.txtRef(0), "75"},
             {&f.txtRef(2), "50"}})
      EXPECT_TRUE(Type(*box, text));
    messages->Messages.clear();
    f.cmdCalculate.DoClick();
    return f;
  }
  static vb::Integer Row(const FEvap& f, const std::string& model) {
    for (vb::Integer i = 0; i <= f.Results.UBound(); ++i)
      if (f.Results(i).Model == model) return i;
    return -1;
  }
};

// The velocity a row lists is the one the check compares: around each limit a row listed inside
// (or at the limit) is not blocked, one listed a hundredth outside is blocked by W5534 or W5535
// quoting the velocity it would list. Rated rows that carry warnings are marked "!!".
TEST_F(HeatPumpVelocityTest, TheListedVapourVelocityIsTheOneTheCheckCompares) {
  ProgramGlobals.RDVersion = true;
  struct Case {
    const char* kW;
    vb::Single vMin, vMax;
    const char* model;
    const char* listed;  // the model's velocity at the dew temperature found, m/s
    const char* code;    // "" rated, else the blocking code
  };
  const Case cases[] = {
      {"500", 0.5f, 3.5f, "FX327_-25", "3.34", ""},  // once blocked as 3.81 m/s
      {"500", 0.5f, 3.34f, "FX327_-25", "3.34", ""},
      {"500", 0.5f, 3.33f, "FX327_-25", "3.34", "W5535"},
      {"500", 0.5f, 3.0f, "FX327_-20", "3.00", ""},
      {"500", 0.5f, 2.99f, "FX327_-20", "3.00", "W5535"},
      {"150", 1.2f, 20.0f, "FX327_-25", "1.21", ""},  // once blocked as 1.14 m/s
      {"150", 1.21f, 20.0f, "FX327_-25", "1.21", ""},
      {"150", 1.22f, 20.0f, "FX327_-25", "1.21", "W5534"},
      {"150", 1.2f, 20.0f, "FX327_-20", "1.15", "W5534"},
      {"150", 1.15f, 20.0f, "FX327_-20", "1.15", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kW) + " kW, " + c.model + " in [" + std::to_string(c.vMin) + ", " +
                 std::to_string(c.vMax) + "]");
    FEvap& f = RunFenwax(c.kW, "40", c.vMin, c.vMax);
    ASSERT_TRUE(f.RatingDone);
    ASSERT_EQ(f.lstResult.ItemCount(), f.Results.UBound() + 1);
    const vb::Integer i = Row(f, c.model);
    ASSERT_GE(i, 0);
    const trelm::ModelResult& r = f.Results(i);
    const vb::Long row = i + 1;
    EXPECT_EQ(vb::Format(r.Out(out::rVelMatch), "0.00"), c.listed) << r.MsgCodes;
    if (*c.code == 0) {
      EXPECT_EQ(r.EngineErr, 0) << r.MsgCodes;
      EXPECT_EQ(f.lstResult.SubItem(row, 5), c.listed);
    } else {
      // The entry carries the velocity's own digits (the list rounds them as it lists them).
      EXPECT_EQ(r.MsgCodes.rfind(std::string(c.code) + "_" + st::Figure(r.Out(out::rVelMatch)) + "_", 0), 0u)
          << r.MsgCodes << ": blocked quoting the velocity of the state it lists";
      EXPECT_EQ(f.lstResult.SubItem(row, 1), "?");
    }
    // Every row of the run: rated within the limits, or blocked quoting its own velocity outside them.
    for (vb::Integer k = 0; k <= f.Results.UBound(); ++k) {
      const trelm::ModelResult& x = f.Results(k);
      SCOPED_TRACE(x.Model + ": " + x.MsgCodes);
      const std::string own = vb::Format(x.Out(out::rVelMatch), "0.00");
      const vb::Single v = vb::CSng(vb::Val(own));
      if (x.EngineErr == 0) {
        EXPECT_EQ(f.lstResult.SubItem(k + 1, 5), own);
        EXPECT_GE(v, c.vMin);
        EXPECT_LE(v, c.vMax);
        // A rated row with messages carries the warning mark, and each of them is shown.
        EXPECT_EQ(f.lstResult.SubItem(k + 1, 1), x.MsgCodes.empty() ? "-" : "!!");
        EXPECT_EQ(x.ErrLevel, x.MsgCodes.empty() ? -1 : 0);
        ProgramGlobals.RDVersion = false;
        for (const std::string& m : x.Messages.Elements()) {
          if (m.empty()) continue;
          EXPECT_TRUE(f.IsWarningShown(m, x)) << m;
        }
        ProgramGlobals.RDVersion = true;
      } else if (x.MsgCodes.rfind("W5534_", 0) == 0 || x.MsgCodes.rfind("W5535_", 0) == 0) {
        const std::string quoted = x.MsgCodes.substr(6, x.MsgCodes.find('_', 6) - 6);
        EXPECT_EQ(vb::Format(vb::CDbl(quoted), "0.00"), own);
        EXPECT_TRUE(v < c.vMin || v > c.vMax) << v;
      }
    }
    f.UnloadSilently();
  }
}

// A duty beyond what the series gives at its highest condensing temperature (700 kW, water 30 ->
// 48 degC): each model stops at the limit of 65 degC it was rated at, the run goes on to the next
// model, and R&D mode lists both, blocked; outside it nothing is listed.
TEST_F(HeatPumpVelocityTest, ADutyBeyondTheHighestCondensingTemperatureStopsEachModelAtTheLimit) {
  for (const bool rd : {true, false}) {
    SCOPED_TRACE(rd ? "R&D mode" : "normal mode");
    ProgramGlobals.RDVersion = rd;
    FEvap& f = RunFenwax("700", "48", 0.5f, 20.0f);
    ASSERT_TRUE(f.RatingDone);
    for (const std::string& p : Prompts()) EXPECT_EQ(p.find("End of calculation"), std::string::npos) << p;
    if (!rd) {
      EXPECT_EQ(Prompts(), std::vector<std::string>{"No model has been calculated: check your input data"});
      EXPECT_EQ(f.lstResult.ItemCount(), 0);
      f.UnloadSilently();
      continue;
    }
    db::Recordset rs;
    trelm::GetModelData_E("FENWAX3", "%", f.cboNC.Text(), "Cu", 1, rs);
    ASSERT_EQ(f.lstResult.ItemCount(), rs.RecordCount()) << "every model rated and listed";
    ASSERT_EQ(f.Results.UBound() + 1, rs.RecordCount());
    for (vb::Integer i = 0; i <= f.Results.UBound(); ++i) {
      const trelm::ModelResult& r = f.Results(i);
      SCOPED_TRACE(r.Model);
      // The search's own stop at the limit it rated, quoting the capacity block B reports there
      // and the duty.
      EXPECT_EQ(r.MsgCodes, "W5541_" + st::Figure(r.Out(out::QCalcMatch), 0) + "_700000_41")
          << r.MsgCodes << ": the limit reached, not beyond it";
      EXPECT_LT(r.Out(out::QCalcMatch), 700000.0f);
      EXPECT_EQ(r.ErrLevel, trelm::ErrLevel::Blocked);
      EXPECT_EQ(f.lstResult.SubItem(i + 1, 1), "?");
      // Rated at the entered dew temperature the model falls short of the duty.
      EXPECT_LT(r.Out(out::QCalc), 700000.0f);
      EXPECT_GT(r.Out(out::QCalc), 0.0f);
    }
    EXPECT_EQ(f.SelectedResult, -1);
    f.UnloadSilently();
  }
}

}  // namespace
