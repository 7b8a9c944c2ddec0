// The oil-heater datasheet: a heated fluid on the shell side, a single-phase or condensing heating
// fluid in the tubes, rated by the evaporator engine's oil-heater ratings (OilHeaterRatingOut, SI
// units). The sheet prints fixed formats in fixed units and, but for the dictionary's labels, fixed
// English texts; it converts nothing between unit systems. A value the rating did not compute, or
// whose divisor is zero, prints "-".
//
// The sheet is laid out for the effectiveness rating: its calculated duty, outlet temperatures,
// effectiveness, transfer units and capacity ratio. A result of the logarithmic-mean rating has
// none of them (its slot of the calculated duty holds the required surface), and prints "-" there.
#include <string>
#include <vector>

#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mPrintRoutine_Frame.h"
#include "mPrintRoutine_Rows.h"
#include "morvi/EvapSlots.h"
#include "morvi/HeaterSlots.h"

namespace trelm {

namespace {

namespace slot = morvi::OilHeaterRatingOut;
// The model data the rating copies to its output, in the slots of the evaporator rating.
namespace model = morvi::EvapRatingOut;
using Cells = SheetCells;

// The code of a heating fluid that condenses in the tubes (steam).
constexpr vb::Single kCondensingFluid = 46;
// Gauge pressures take the atmosphere as 1 bar.
constexpr double kPascalPerBar = 100000;
constexpr double kAtmosphereBar = 1;

struct OilHeaterRun {
  DatasheetRun& run;
  ModelResult& r;
  bool condensing = false;
  bool negativeDrop = false;  // a pressure-drop row printed a negative drop: the notes say what it means
};

CellValue Out(const ModelResult& r, int s) { return Available(r.Out(s)); }
// x * k (x / k for a divisor), "-" when x is not available.
CellValue Times(CellValue x, vb::Single k) { return Ratio(k, x, 1.0f); }
CellValue Per(CellValue x, vb::Single k) { return Ratio(1, x, k); }
// A number in its fixed format, "-" when it is not available.
std::string Fixed(CellValue x, const char* pattern) { return x ? FormatForDisplay(*x, pattern) : kNoValueCell; }
std::string Fixed(vb::Single x, const char* pattern) { return Fixed(Available(x), pattern); }
// k x a / b, empty when one of them is not available or b is 0.
CellValue Scaled(CellValue k, CellValue a, CellValue b) { return k ? Ratio(*k, a, b) : std::nullopt; }
// An absolute pressure in Pa as bar gauge.
std::string Gauge(vb::Single pascal) {
  const CellValue p = Available(pascal);
  if (!p) return kNoValueCell;
  return FormatForDisplay(static_cast<double>(*p) / kPascalPerBar - kAtmosphereBar, "0.00");
}
std::string Join(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : " / ") + p;
  return text;
}

void FixedRow(DatasheetRun& run, const std::string& label, const std::function<Cells()>& cells) {
  run.TextRow(label, cells);
}

// A pressure-drop row of a side: slot `slot` (Pa) in kPa under `label`, the label followed by
// `note` when the drop is negative. A side's static pressure can rise from its inlet connection to
// its outlet: the fluid leaves slower than it enters (through a wider connection, or condensed), and
// slowing down gives back more static pressure than friction, entrances, exits and turns cost.
void DropRow(OilHeaterRun& o, const std::string& label, const std::string& note, int slot) {
  DatasheetRun& run = o.run;
  CellValue drop;
  run.Step([&] { drop = Per(Out(o.r, slot), 1000); });
  const bool negative = drop && *drop < 0;
  o.negativeDrop = o.negativeDrop || negative;
  run.TextRow(negative ? label + " (" + note + ")" : label, [&] { return Cells{Fixed(drop, "0.00"), "kPa"}; });
}
// The pressure-drop row of a dictionary label, with the dictionary's note.
void DropRow(OilHeaterRun& o, int slot) {
  DropRow(o, o.run.args.Labels.Item("FluidDP"), o.run.args.Labels.Item("NegativeDP"), slot);
}
// A section title that is the same in every language.
void FixedHeading(DatasheetRun& run, const std::string& title) { run.TextRow(title, [] { return Cells{}; }, RowMark::Heading); }

void GeneralAndPerformanceRows(OilHeaterRun& o) {
  DatasheetRun& run = o.run;
  const ModelResult& r = o.r;
  run.LabelRow("Series", [&] { return Cells{r.Series}; });
  run.LabelRow("Model", [&] { return Cells{r.Model}; }, RowMark::Key);
  if (ExtraContent) {
    run.LabelPairRow("NTubes", "LTubes", [&] {
      return Cells{Fixed(r.Out(model::NT), "0") + " / " + Fixed(Times(Out(r, model::LT), 1000), "0"), "- / mm"};
    });
    // The calculated duty only of an effectiveness rating (it writes the effectiveness).
    run.LabelPairRow("Capacity_Req", "Capacity_Cal", [&] {
      const CellValue calculated = Out(r, slot::Epsilon) ? Out(r, slot::DutyCalc) : std::nullopt;
      return Cells{Fixed(Per(Out(r, slot::Q), 1000), "0.00") + " / " + Fixed(Per(calculated, 1000), "0.00"), "kW"};
    });
  } else {
    run.LabelRow("Capacity_Req", [&] { return Cells{Fixed(Per(Out(r, slot::Q), 1000), "0.00"), "kW"}; });
  }
  run.LabelRow("Margin", [&] { return Cells{r.MarginText, "%"}; }, RowMark::Key);
  // The rating refers coefficient and surface to the inner tube surface; the sheet to the outer.
  if (ExtraContent) {
    run.LabelRow("Kglobal", [&] {
      return Cells{Fixed(Scaled(Out(r, slot::K), Out(r, model::SintM), Out(r, model::SextM)), "0.0"), "W/m2K"};
    });
    run.LabelRow("DTML", [&] { return Cells{Fixed(r.Out(slot::DTeff), "0.00"), "K"}; });
  }
  run.LabelRow("Surface", [&] {
    return Cells{Fixed(Scaled(Out(r, slot::Ainst), Out(r, model::SextM), Out(r, model::SintM)), "0.00"), "m2"};
  });
  if (ExtraContent)
    FixedRow(run, "eps / NTU / Cratio", [&] {
      return Cells{Join({Fixed(r.Out(slot::Epsilon), "0.000"), Fixed(r.Out(slot::NTU), "0.000"),
                         Fixed(r.Out(slot::CapacityRatio), "0.000")}),
                   "- / - / -"};
    });
  run.BlankRow();
}

// The connection, contents and design rows of one side.
void DesignRows(DatasheetRun& run, const std::string& connection, vb::Single contents, vb::Single designT,
                vb::Single designP) {
  FixedRow(run, "Connection", [&] { return Cells{connection}; });
  FixedRow(run, "Contents", [&] { return Cells{Fixed(contents, "0.0"), "dm3"}; });
  FixedRow(run, "Design Temperature / Pressure",
           [&] { return Cells{Fixed(designT, "0.00") + " / " + Fixed(designP, "0.00"), "°C / barg"}; });
}

void PropertyRows(OilHeaterRun& o, int density, int viscosity, int specificHeat, int conductivity) {
  DatasheetRun& run = o.run;
  const ModelResult& r = o.r;
  run.LabelPairRow("MeanDensity", "MeanViscosity", [&] {
    return Cells{Fixed(r.Out(density), "0.0") + " / " + Fixed(Times(Out(r, viscosity), 1000), "0.00"),
                 "kg/m3  / cP"};
  });
  run.LabelRow("MeanSpecificHeat", [&] { return Cells{Fixed(r.Out(specificHeat), "0.0"), "J/kgK"}; });
  run.LabelRow("MeanConductivity", [&] { return Cells{Fixed(r.Out(conductivity), "0.0000"), "W/mK"}; });
}

// The heated fluid in the shell.
void ShellSideRows(OilHeaterRun& o) {
  DatasheetRun& run = o.run;
  const ModelResult& r = o.r;
  run.Heading("ShellSide");
  run.LabelRow("Fluid", [&] { return Cells{r.Brine}; }, RowMark::Key);
  run.LabelRow("FluidFlow", [&] { return Cells{Fixed(Times(Out(r, slot::wMV), 3600), "0.00"), "m3/h"}; });
  if (ExtraContent)
    FixedRow(run, run.args.Labels.Item("FluidTemperature") + "/Out calc.", [&] {
      return Cells{Join({Fixed(r.Out(slot::wTi), "0.00"), Fixed(r.Out(slot::wTu), "0.00"),
                         Fixed(r.Out(slot::wTuCalc), "0.00")}),
                   "°C"};
    });
  else
    run.LabelRow("FluidTemperature", [&] {
      return Cells{Join({Fixed(r.Out(slot::wTi), "0.00"), Fixed(r.Out(slot::wTu), "0.00")}), "°C"};
    });
  FixedRow(run, "Working Pressure", [&] { return Cells{Gauge(r.Out(slot::Carried10)), "barg"}; });
  DropRow(o, slot::wDP);
  DesignRows(run, r.Conn.BrineIn.Text, r.VolumeB, r.OilHeaterValue2, r.OilHeaterValue1);
  PropertyRows(o, slot::OilDensity, slot::OilViscosity, slot::OilCp, slot::OilConductivity);
  run.BlankRow();
}

// The heating fluid in the tubes: condensing (a mass flow at one temperature) or single-phase.
void TubeSideRows(OilHeaterRun& o) {
  DatasheetRun& run = o.run;
  const ModelResult& r = o.r;
  run.Heading("TubeSide");
  run.LabelRow("Fluid", [&] { return Cells{r.Refrigerant}; }, RowMark::Key);
  const CellValue flow = Out(r, slot::TubeFlow);
  if (o.condensing && ExtraContent) {
    const CellValue mass = Out(r, slot::TubeMassFlow), velocity = Out(r, slot::TubeInletVel);
    FixedRow(run, "Required / Calculated flow rate", [&] {
      return Cells{Fixed(Times(flow, 3600), "0.00") + " / " + Fixed(Times(mass, 3600), "0.00"), "kg/h"};
    });
    // The velocity at the required flow, from the one calculated at the condensed mass flow.
    FixedRow(run, "Required / Calculated velocity", [&] {
      return Cells{Fixed(Scaled(velocity, flow, mass), "0.00") + " / " + Fixed(velocity, "0.00"), "m/s"};
    });
    // The steam enters as fast vapour and leaves condensed: its side can regain more pressure than
    // friction costs. The fixed English label takes the fixed English note.
    DropRow(o, "Calculated pressure drop", "negative: regained", slot::tDP);
  } else {
    run.LabelRow("FluidFlow",
                 [&] { return Cells{Fixed(Times(flow, 3600), "0.00"), o.condensing ? "kg/h" : "m3/h"}; });
  }
  if (o.condensing)
    run.LabelRow("FluidTemperature", [&] {
      return Cells{Fixed(r.Out(slot::Tsat), "0.00") + " / " + Fixed(r.Out(slot::Tsat), "0.00"), "°C"};
    });
  else if (ExtraContent)
    FixedRow(run, run.args.Labels.Item("FluidTemperature") + "/Out calc.", [&] {
      return Cells{Join({Fixed(r.Out(slot::TtIn), "0.00"), Fixed(r.Out(slot::TtOut), "0.00"),
                         Fixed(r.Out(slot::TtOutCalc), "0.00")}),
                   "°C"};
    });
  else
    run.LabelRow("FluidTemperature", [&] {
      return Cells{Join({Fixed(r.Out(slot::TtIn), "0.00"), Fixed(r.Out(slot::TtOut), "0.00")}), "°C"};
    });
  FixedRow(run, "Working Pressure", [&] { return Cells{Gauge(r.Out(slot::Carried18)), "barg"}; });
  if (!o.condensing) {
    DropRow(o, slot::tDP);
    FixedRow(run, "Velocity", [&] { return Cells{Fixed(r.Out(slot::TubeInletVel), "0.00"), "m/s"}; });
  }
  DesignRows(run, r.Conn.RefIn.Text, r.VolumeR, r.OilHeaterValue4, r.OilHeaterValue3);
  if (!o.condensing) PropertyRows(o, slot::TubeDensity, slot::TubeViscosity, slot::TubeCp, slot::TubeConductivity);
  run.BlankRow();
}

void GeneralDataRows(OilHeaterRun& o) {
  DatasheetRun& run = o.run;
  const ModelResult& r = o.r;
  FixedHeading(run, "GENERAL DATA");
  FixedRow(run, "Fouling (on surface)", [&] { return Cells{Fixed(r.Out(slot::FoulingPct), "0.00"), "%"}; });
  run.LabelRow("Dimensions", [&] {
    return Cells{Fixed(Times(Available(r.DEXT), 1000), "0.0") + " x " + Fixed(r.Length, "0"), "mm"};
  });
  FixedRow(run, "Tube OD", [&] { return Cells{Fixed(Times(Out(r, model::DEtip), 1000), "0.00"), "mm"}; });
  FixedHeading(run, "MATERIALS");
  FixedRow(run, "Tubes", [&] { return Cells{r.TubeMaterial}; });
  FixedRow(run, "Tubeplate, Baffles, Shell", [] { return Cells{"Carbon Steel"}; });
  FixedRow(run, "Channel and cover", [] { return Cells{"Carbon Steel"}; });
  FixedHeading(run, "REMARKS");
  FixedRow(run, "Design", [] { return Cells{"DARVEK GMBH"}; });
  FixedRow(run, "Inspection", [&] {
    return Cells{r.OilHeaterText1 == "N/A" ? r.OilHeaterText2 : r.OilHeaterText2 + " - Drawing " + r.OilHeaterText1};
  });
  FixedRow(run, "Construction", [] { return Cells{"U-tubes (BEU)"}; });
}

}  // namespace

const std::vector<std::string>& OilHeaterKeys() {
  static const std::vector<std::string> keys = {
      "Series", "Model", "NTubes", "LTubes", "Capacity_Req", "Capacity_Cal", "Margin", "Kglobal", "DTML", "Surface",
      "ShellSide", "TubeSide", "Fluid", "FluidFlow", "FluidTemperature", "FluidDP", "MeanDensity", "MeanViscosity",
      "MeanSpecificHeat", "MeanConductivity", "Dimensions", "NegativeDP", "NegativeDPNote"};
  return keys;
}

void GenerateDoc_OilHeater(DatasheetArgs& args) {
  bool condensing = false;
  RunDatasheetFrame(
      args, FamilyMember("GenerateDoc_OilHeater"),
      [&](DatasheetRun& run) {
        OilHeaterRun o{run, run.args.DocResult, condensing};
        GeneralAndPerformanceRows(o);
        ShellSideRows(o);
        TubeSideRows(o);
        GeneralDataRows(o);
        if (o.negativeDrop) run.Step([&] { run.FixedNotes = {run.args.Labels.Item("NegativeDPNote")}; });
      },
      // Before the document: the tube-side fluid's form, from its code.
      [&](DatasheetRun& run) {
        run.Step([&] {
          condensing = false;
          condensing = run.args.DocResult.Out(slot::TubeFluidCode) == kCondensingFluid;
        });
      });
}

}  // namespace trelm
