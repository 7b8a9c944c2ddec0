// The oil-heater datasheet: its rows in fixed formats and units on records made here, the worked
// values of its cells, the three forms of its tube side, the balance of coefficient and surface,
// the unit systems, and the cells of values the rating did not compute.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DatasheetTestSupport.h"
#include "morvi/EvapSlots.h"
#include "morvi/HeaterSlots.h"

namespace {

using namespace trelm;
using sheettest::Rows;
namespace slot = morvi::OilHeaterRatingOut;
// The model data the rating copies to its output, in the slots of the evaporator rating.
namespace model = morvi::EvapRatingOut;
constexpr vb::Single kNA = vb::NotAvailable;
constexpr std::size_t kMainTable = 1;

// An oil heated from 40 to 60 degC in the shell by water cooled from 90 to 70 degC in 120 tubes
// (effectiveness rating): the slots the sheet reads, in SI units.
ModelResult SinglePhaseRecord() {
  ModelResult r;
  r.AppCode = static_cast<vb::Integer>(ApplicationCode::OilHeater);
  r.Series = "OH";
  r.Model = "OH-250-120";
  r.MarginText = "+5.0";
  r.Brine = "Hydraulic oil";
  r.Refrigerant = "Water";
  r.TubeMaterial = "CU";
  r.DEXT = 0.2f;
  r.Length = 850;
  r.VolumeB = 42.5f;
  r.VolumeR = 18.2f;
  r.Conn.BrineIn.Text = "DN65";
  r.Conn.RefIn.Text = "DN50";
  r.OilHeaterValue1 = 10;
  r.OilHeaterValue2 = 65;
  r.OilHeaterValue3 = 10;
  r.OilHeaterValue4 = 180;
  r.OilHeaterText1 = "N/A";
  r.OilHeaterText2 = "Manufacturer's standard";
  r.Out = com::Array<vb::Single>(0, 208);
  for (auto& v : r.Out.Elements()) v = kNA;
  const std::vector<std::pair<int, vb::Single>> slots = {
      {slot::TubeFluidCode, 46.5f}, {slot::Q, 2.5e5f}, {slot::wMV, 0.001f}, {slot::wTi, 40}, {slot::Ainst, 10},
      {slot::wTu, 60}, {slot::TubeFlow, 0.001f}, {slot::Carried18, 250000}, {slot::FoulingPct, 12.5f}, {slot::TtIn, 90},
      {slot::TtOut, 70}, {slot::Carried10, 100000}, {slot::DTeff, 29.7f}, {slot::wDP, 12340}, {slot::tDP, 2500},
      {slot::K, 1000}, {slot::DutyCalc, 2.625e5f}, {slot::OilCp, 1950}, {slot::OilConductivity, 0.1325f},
      {slot::OilDensity, 860}, {slot::OilViscosity, 0.0015f}, {slot::TubeMassFlow, 0.97f}, {slot::TubeCp, 4190},
      {slot::TubeConductivity, 0.6681f}, {slot::TubeViscosity, 0.000355f}, {slot::TubeDensity, 971.8f},
      {slot::wTuCalc, 61.2f}, {slot::TtOutCalc, 69.4f}, {slot::Epsilon, 0.25f}, {slot::NTU, 0.31f},
      {slot::CapacityRatio, 0}, {model::LT, 2.5f}, {model::SextM, 0.0785f}, {model::DEtip, 0.025f}, {model::SintM, 0.0628f},
      {model::NT, 120}, {slot::TubeInletVel, 1.234f}};
  for (const auto& [s, v] : slots) r.Out(s) = v;
  r.SpareList = com::Array<std::string>(0, 2);
  r.SpareList(1) = "Oil side fouling as agreed.";
  return r;
}

class OilHeaterSheetTest : public sheettest::SheetTest {
 protected:
  void TearDown() override {
    ProgramGlobals.DeveloperMode = false;
    ProgramGlobals.RDVersion = false;
    SheetTest::TearDown();
  }
  static void Engineering(bool on) {
    ProgramGlobals.DeveloperMode = on;
    ProgramGlobals.RDVersion = on;
  }
  Rows BuildOil(ModelResult& r, vb::Integer drawing = 0) {
    return BuildSheet(r, drawing, &GenerateDoc_OilHeater, kMainTable);
  }
};

// The worked values: each case changes the record and reads one row (the n-th of its label).
TEST_F(OilHeaterSheetTest, CellsPrintTheirFixedFormatsAndUnits) {
  struct Case {
    const char* name;
    bool engineering;
    std::function<void(ModelResult&)> change;
    const char* label;
    int n;
    std::vector<std::string> cells;  // value and unit
  };
  const auto set = [](int s, vb::Single v) { return [s, v](ModelResult& r) { r.Out(s) = v; }; };
  const auto condensing = [](ModelResult& r) {
    r.Out(slot::TubeFluidCode) = 46;
    r.Out(slot::TubeFlow) = 0.05f;
    r.Out(slot::TubeMassFlow) = 0.04f;
    r.Out(slot::TubeInletVel) = 10;
    r.Out(slot::tDP) = 2500;
    r.Out(slot::Tsat) = 120;
  };
  const std::vector<Case> cases = {
      {"working pressure 1 bar absolute", false, set(slot::Carried10, 100000), "Working Pressure", 0, {"0.00", "barg"}},
      {"working pressure 0", false, set(slot::Carried10, 0), "Working Pressure", 0, {"-1.00", "barg"}},
      {"tube-side working pressure 2.5 bar", false, {}, "Working Pressure", 1, {"1.50", "barg"}},
      {"shell-side flow", false, {}, "Flow rate", 0, {"3.60", "m3/h"}},
      {"shell-side pressure drop", false, {}, "Pressure drop", 0, {"12.34", "kPa"}},
      {"shell-side viscosity in cP", false, {}, "Mean density / Mean dynamic viscosity", 0,
       {"860.0 / 1.50", "kg/m3  / cP"}},
      {"surface on the outer tube surface", false, {}, "External surface", 0, {"12.50", "m2"}},
      {"coefficient on the outer tube surface", true, {}, "Overall heat-transfer coefficient", 0, {"800.0", "W/m2K"}},
      {"required duty", false, {}, "Required capacity", 0, {"250.00", "kW"}},
      {"required and calculated duty", true, {}, "Required capacity / Calculated capacity", 0,
       {"250.00 / 262.50", "kW"}},
      {"tubes and length", true, {}, "Number of tubes / Tube length", 0, {"120 / 2500", "- / mm"}},
      {"effectiveness figures", true, {}, "eps / NTU / Cratio", 0, {"0.250 / 0.310 / 0.000", "- / - / -"}},
      {"shell-side design", false, {}, "Design Temperature / Pressure", 0, {"65.00 / 10.00", "°C / barg"}},
      {"tube-side design", false, {}, "Design Temperature / Pressure", 1, {"180.00 / 10.00", "°C / barg"}},
      {"tube velocity", false, {}, "Velocity", 0, {"1.23", "m/s"}},
      {"condensing flow", false, condensing, "Flow rate", 1, {"180.00", "kg/h"}},
      {"condensing temperature", false, condensing, "Temperature in / out", 1, {"120.00 / 120.00", "°C"}},
      {"required and calculated flow", true, condensing, "Required / Calculated flow rate", 0,
       {"180.00 / 144.00", "kg/h"}},
      {"required and calculated velocity", true, condensing, "Required / Calculated velocity", 0,
       {"12.50 / 10.00", "m/s"}},
      {"condensing pressure drop", true, condensing, "Calculated pressure drop", 0, {"2.50", "kPa"}},
      {"fouling", false, {}, "Fouling (on surface)", 0, {"12.50", "%"}},
      {"dimensions", false, {}, "Shell diameter x length", 0, {"200.0 x 850", "mm"}},
      {"tube outside diameter", false, {}, "Tube OD", 0, {"25.00", "mm"}},
      {"inspection without a drawing", false, {}, "Inspection", 0, {"Manufacturer's standard"}},
      {"inspection with a drawing", false, [](ModelResult& r) { r.OilHeaterText1 = "n/a"; }, "Inspection", 0,
       {"Manufacturer's standard - Drawing n/a"}},
      {"margin", false, {}, "Capacity margin", 0, {"+5.0", "%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engineering(c.engineering);
    ModelResult r = SinglePhaseRecord();
    if (c.change) c.change(r);
    const Rows rows = BuildOil(r);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen());
    const auto row = RowOf(rows, c.label, c.n);
    EXPECT_EQ(std::vector<std::string>(row.begin() + 2, row.begin() + 2 + c.cells.size()), c.cells);
  }
}

}  // namespace
