// The evaporator datasheets: the sheet of the evaporator form (codes 7 and 9) and its
// calculated-capacity variant (codes 2 and 3), printed from duties rated on the evaporator form and
// its engine on the sample catalogue, in the evaporator application and after the form's switch to
// the heat pump: rows in order, the duty and both balances, which rating each row reads, the
// user-defined secondary fluid, the approvals, the message paragraphs, the dashes of values not
// computed, and the PDF.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EvaporatorSheetSupport.h"
#include "mGenericUtility_Results.h"

namespace {

using namespace trelm;
using sheettest::Rows;
namespace fs = std::filesystem;
namespace out = morvi::EvapRatingOut;
namespace q = UnitQuantity;

using Generator = sheettest::Generator;
// Both generators have the same signature, so the tests loop over the pair, put them in tables and
// compare a generator with kFormSheet to pick the expectation that fits the sheet.
constexpr Generator kFormSheet = &GenerateDoc_EvapNEW;
constexpr Generator kCalcSheet = &GenerateDoc_Evap;

// The tests name rows by label key and look the texts up in labels, so a reworded label does not
// break them. A built row holds four cells: an empty one, the label, the value and the unit, as in
// "", the label of Capacity_Req, "120.0", "kW".
class EvapSheetsTest : public sheettest::EvapSheetTest {
 protected:
  // The label column ("" for a blank row).
  static std::vector<std::string> LabelColumn(const Rows& rows) {
    // A row with fewer than two cells is a spacer line and counts as blank. The size is checked
    // before row[1] is read, and the blank stays in the list so that the spacing of the sheet is
    // compared too.
    std::vector<std::string> labels;
    for (const auto& row : rows) labels.push_back(row.size() > 1 ? row[1] : "");
    return labels;
  }
  // The label texts of keys: "" a blank row, "^Key" a section heading, "Model/" the model row.
  std::vector<std::string> Expected(const std::vector<std::string>& keys) {
    // Turns the short key notation of SheetKeys into the texts LabelColumn returns, so the two
    // lists compare directly. "^TubeSide" loses its first character, is looked up as "TubeSide"
    // and put in capitals: "TUBE SIDE".
    std::vector<std::string> e;
    for (const std::string& k : keys) {
      // The special forms are tested before the plain lookup, because neither "" nor "^ShellSide"
      // nor "Model/" is itself a label key. "Model/" joins two labels around a slash.
      if (k.empty()) e.push_back("");
      else if (k[0] == '^') e.push_back(UpperCase(labels.Item(k.substr(1))));
      else if (k == "Model/") e.push_back(labels.Item("Model") + " / " + labels.Item("Configuration"));
      else e.push_back(labels.Item(k));
    }
    return e;
  }
  // The keys of a sheet's rows in print order, with the PED row of the CE products.
  static std::vector<std::string> SheetKeys(bool calculated, bool evaporator) {
    // The list grows in print order, so an added row has to go in at its place on the sheet. The
    // calculated sheet gains Capacity_Cal and the start or end temperature and loses the maximum
    // flow with its blank, so both variants come to the same length: 43 rows for the evaporator
    // view, 40 for the heat pump.
    std::vector<std::string> k = {"Series", "Model/", "NCircuit", "TubeMaterial", "", "Capacity_Req", "Temperature_Req"};
    if (calculated) k.push_back("Capacity_Cal");
    // Fluid occurs under both headings, and FluidFlow and FluidDP come again in the tube-side rows
    // below. A lookup by key alone is therefore ambiguous for these three, which is why Row and
    // Value take an occurrence number.
    for (const char* key : {"Margin", "PedCategory", "Surface", "", "^ShellSide", "Fluid", "FluidTemperature",
                            "FluidFlow", "FluidDP", "Fouling", "MeanDensity", "MeanSpecificHeat", "MeanConductivity",
                            "MeanViscosity", "FreezingPoint", "", "^TubeSide", "Fluid"})
      k.push_back(key);
    if (evaporator) {
      for (const char* key : {"BubCondT", "DTsubc", "DewEvapT", "DewEvapP", "InVapX"}) k.push_back(key);
      if (calculated) k.push_back("StartEvapT");
      for (const char* key : {"DTsuph", "VaporVelocity", "FluidFlow", "FluidDP", "DewEvapTNew"}) k.push_back(key);
    } else {
      for (const char* key : {"InVapT", "DewCondT", "DewCondP"}) k.push_back(key);
      if (calculated) k.push_back("EndCondT");
      for (const char* key : {"VaporVelocity", "FluidFlow", "FluidDP", "DewCondTNew"}) k.push_back(key);
    }
    k.push_back("");
    // The maximum flow brings its own blank row. Both belong to the form's sheet alone, so they
    // have to be added or left out together.
    if (!calculated) {
      k.push_back("BrineMaxFlowRate");
      k.push_back("");
    }
    for (const char* key : {"RefVolume", "BrineVolume", "Dimensions", "BrineConn", "RefConn"}) k.push_back(key);
    return k;
  }
  // n counts the rows with this label from zero, going down the sheet. For Fluid, FluidFlow and
  // FluidDP, 0 is the shell side and 1 the tube side.
  std::vector<std::string> Row(const Rows& rows, const std::string& key, int n = 0) {
    return RowOf(rows, labels.Item(key), n);
  }
  // Reads the printed cell, not the record, so the number is already rounded and in the unit
  // system of the sheet. Comparisons made with it need a tolerance for that rounding.
  double Value(const Rows& rows, const std::string& key, int n = 0) { return Number(Row(rows, key, n)[2]); }
  // "in / out" of a temperature row as two numbers.
  std::pair<double, double> Pair(const Rows& rows, const std::string& key) {
    // With "12.0 / 7.0" the separator is found at 4: the first four characters give 12.0, and the
    // text from 4 + 3 gives 7.0. Without a separator the failure is recorded and zeros come back,
    // since npos + 3 would wrap round to 2 and parse an arbitrary tail.
    const std::string cell = Row(rows, key)[2];
    const auto slash = cell.find(" / ");
    EXPECT_NE(slash, std::string::npos) << cell;
    if (slash == std::string::npos) return {0, 0};
    return {Number(cell.substr(0, slash)), Number(cell.substr(slash + 3))};
  }
  // The water's balance of a sheet: flow (m3/h) x density x specific heat x its temperature change, kW.
  double ShellSideDuty(const Rows& rows) {
    // Dividing by 3600 turns m3/h into m3/s; with kg/m3 and kJ/kgK the product is in kW. For
    // example 20.6 m3/h of water at 1000 kg/m3 and 4.19 kJ/kgK, changed by 5 K, gives about 120
    // kW. This holds only while the sheet prints metric units. The absolute difference serves both
    // cooled and heated water.
    const auto [in, outlet] = Pair(rows, "FluidTemperature");
    return Value(rows, "FluidFlow", 0) / 3600 * Value(rows, "MeanDensity") * Value(rows, "MeanSpecificHeat") *
           std::abs(in - outlet);
  }
  // Compares the whole label, so DewEvapT is not found by way of the longer DewEvapTNew. The tests
  // of dropped rows depend on telling these two apart.
  bool HasRow(const Rows& rows, const std::string& key) {
    for (const auto& row : rows)
      if (row.size() > 1 && row[1] == labels.Item(key)) return true;
    return false;
  }
  // GoogleTest allows ASSERT macros only in functions returning void, so the check here records a
  // failure but cannot stop the test. Callers therefore assert on Model again before they use the
  // record.
  ModelResult Rated() {
    ModelResult r = RateOnEvaporatorForm();
    EXPECT_FALSE(r.Model.empty());
    return r;
  }
  // Passes the result on unchecked; a test that needs a valid rating has to look at Model itself.
  ModelResult RatedHeatPump() { return RateOnEvaporatorForm(true); }
};

// Follows one rating through the printed sheet: first the texts and the row order, then the energy
// balances of both fluids computed from the printed cells, and finally the optional dew-point row
// and the drawing page.
TEST_F(EvapSheetsTest, ARatedEvaporatorPrintsItsDutyAndBothSidesInOrder) {
  ModelResult r = Rated();
  ASSERT_FALSE(r.Model.empty());
  ASSERT_EQ(r.AppCode, ProgramGlobals.ApplicationCodes.Evaporator);
  ASSERT_GT(r.Out(out::rTdewMatch), -300) << "the form asks the engine for the dew temperature of the duty";
  // Cleared first, so that the page count checked after the build can only come from this sheet.
  ProgramGlobals.DocumentPageCount = 0;
  // Build writes into the record it prints, so an untouched copy is kept. Expected values are
  // taken from it, and the later builds start from it again.
  const ModelResult handed = r;
  const Rows rows = Build(r, 0, kFormSheet, true);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_FALSE(host->vp.IsOpen()) << "the sheet is complete";
  EXPECT_GE(ProgramGlobals.DocumentPageCount, 1);
  EXPECT_EQ(sheettest::Paragraphs(host->vp.Model())[3], "DRY-EXPANSION EVAPORATOR");

  EXPECT_EQ(LabelColumn(rows), Expected(SheetKeys(false, true)));
  EXPECT_EQ(rows[0][2], r.Series);
  EXPECT_EQ(Row(rows, "NCircuit")[2], "2");
  EXPECT_EQ(Row(rows, "TubeMaterial")[2], handed.TubeMaterial);
  EXPECT_EQ(Row(rows, "Fluid", 0)[2], "Water");
  EXPECT_EQ(Row(rows, "Fluid", 1)[2], "R407C");
  // The designation of the rated case, written back into the printed record.
  std::string version = handed.Version, option2 = handed.DesigOption2;
  // version and option2 go in as variables of their own because the call may change them. What
  // option2 holds afterwards is what the generator must have left in the printed record, which the
  // next check compares.
  EXPECT_EQ(rows[1][2], BuildDesignation_Evap(handed.Series, handed.Model, "R407C", "Water", handed.DesigOption1, version,
                                              option2, "2", handed.CFG, handed.Out(out::NPRef)));
  EXPECT_EQ(r.DesigOption2, option2);

  // The duty asked for, and the water that carries it away at the dew temperature found for it.
  EXPECT_EQ(Row(rows, "Capacity_Req"), (std::vector<std::string>{"", labels.Item("Capacity_Req"), "120.0", "kW"}));
  // The margin is printed as the text the record carries, not formatted again from a number.
  EXPECT_EQ(Row(rows, "Margin")[2], handed.MarginText);
  const auto [in, outlet] = Pair(rows, "FluidTemperature");
  EXPECT_EQ(Row(rows, "Temperature_Req")[2], Row(rows, "FluidTemperature")[2]);
  // The tolerance of 1.2 kW is one percent of the duty. The balance is multiplied together from
  // four printed, rounded cells, so it cannot meet 120 exactly.
  EXPECT_NEAR(ShellSideDuty(rows), 120.0, 1.2);
  // Water in above water out above the refrigerant's dew point; the found dew point of the duty
  // lies above the entered one when the model has capacity to spare.
  const double dew = Value(rows, "DewEvapT");
  // 0.05 is half a unit of the last printed decimal, so these checks accept the entered value as
  // rounded for the sheet and nothing further away.
  EXPECT_NEAR(in, kWaterIn, 0.05);
  EXPECT_GT(in, outlet);
  EXPECT_GT(outlet, dew);
  EXPECT_NEAR(dew, kDew, 0.05);
  // The found dew point has to lie between the entered one and the water outlet. Above the outlet
  // there would be no temperature difference left to carry heat from the water into the
  // refrigerant at that end.
  const double found = Value(rows, "DewEvapTNew");
  EXPECT_GT(found, dew);
  EXPECT_LT(found, outlet);
  EXPECT_NEAR(Value(rows, "DTsuph"), kSuperheat, 0.05);
  EXPECT_NEAR(Value(rows, "BubCondT"), 45, 0.05);
  const double quality = Value(rows, "InVapX");
  EXPECT_GT(quality, 0.1);
  EXPECT_LT(quality, 0.5) << "flash gas after the valve";
  EXPECT_GT(Value(rows, "DewEvapP"), 300) << "kPa, R407C at 2 degC";
  EXPECT_GT(Value(rows, "VaporVelocity"), 0);
  // The refrigerant takes the duty as latent heat: some 150 to 180 kJ/kg from the valve to the outlet.
  const double perKg = 120.0 / Value(rows, "FluidFlow", 1);  // kW / (kg/s)
  // With n = 1 the flow is the refrigerant's, in kg/s. A flow of 0.75 gives 120 / 0.75 = 160
  // kJ/kg; the two limits accept flows from about 0.63 to 0.86. A flow taken from the water row or
  // printed in another unit falls far outside.
  EXPECT_GT(perKg, 140);
  EXPECT_LT(perKg, 190);

  // Without a found dew temperature the row goes; the entered one stays.
  for (const vb::Single none : {-300.0f, kNotAvailable}) {
    // Both ways of saying "none found" are tried, -300 and the not-available value, and each has
    // to remove just this one row. A fresh copy per pass keeps whatever the last build wrote out
    // of the next one.
    ModelResult again = handed;
    again.Out(out::rTdewMatch) = none;
    const Rows without = Build(again, 0, kFormSheet, true);
    EXPECT_EQ(without.size(), rows.size() - 1);
    EXPECT_FALSE(HasRow(without, "DewEvapTNew"));
    EXPECT_TRUE(HasRow(without, "DewEvapT"));
  }
  // -299.9 is just above the limit, so the row must come back with the number as it stands. This
  // pins the comparison to "greater than -300" rather than some rounder plausibility limit.
  ModelResult just = handed;
  just.Out(out::rTdewMatch) = -299.9f;
  EXPECT_EQ(Row(Build(just, 0, kFormSheet, true), "DewEvapTNew")[2], "-299.9");
  // The drawing page adds a page.
  ModelResult plain = handed, drawn = handed;
  // The plain sheet is built again directly before, so that pages is the count of a sheet without
  // the drawing. The second argument of Build asks for the drawing page, and that alone may
  // account for the difference of one.
  Build(plain, 0, kFormSheet, true);
  const vb::Integer pages = ProgramGlobals.DocumentPageCount;
  Build(drawn, 1, kFormSheet, true);
  EXPECT_EQ(ProgramGlobals.DocumentPageCount, pages + 1);
  EXPECT_FALSE(host->vp.IsOpen());
}

TEST_F(EvapSheetsTest, TheHeatPumpViewPrintsTheCondensingRowsOfTheSameShell) {
  // The evaporator is rated first and its rows are kept, because the heat-pump rating switches the
  // form and the next Build replaces the document. Both sets of rows are then at hand for the
  // comparison.
  const ModelResult evaporator = Rated();
  ASSERT_FALSE(evaporator.Model.empty());
  ModelResult evap = evaporator;
  const Rows evapRows = Build(evap, 0, kFormSheet, true);
  // The form switched to the heat pump and the duty rated there.
  const ModelResult heatPump = RatedHeatPump();
  ASSERT_FALSE(heatPump.Model.empty());
  ASSERT_EQ(heatPump.AppCode, ProgramGlobals.ApplicationCodes.HeatPump);
  ASSERT_GT(heatPump.Out(out::rTdewMatch), -300);
  ModelResult r = heatPump;
  const Rows rows = Build(r, 0, kFormSheet, false);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_FALSE(host->vp.IsOpen());
  EXPECT_EQ(sheettest::Paragraphs(host->vp.Model())[3], "HEAT-PUMP CONDENSER");
  EXPECT_EQ(LabelColumn(rows), Expected(SheetKeys(false, false)));
  // The full label comparison above rejects these rows already; naming them one by one tells which
  // evaporating key has slipped into the condensing view.
  for (const char* key : {"BubCondT", "DTsubc", "InVapX", "DTsuph", "DewEvapT", "DewEvapP", "DewEvapTNew", "StartEvapT"})
    EXPECT_FALSE(HasRow(rows, key)) << key;
  // Every row outside the tube side is the evaporator view's.
  const auto outside = [&](const Rows& sheet) {
    // This local list hides the fixture's label table of the same name, hence the this->labels in
    // the lambda.
    std::vector<std::string> labels;
    bool tube = false;
    for (const std::string& l : LabelColumn(sheet)) {
      // The flag is changed before the row is added, so the tube-side heading is left out and the
      // maximum-flow row is kept. The blank between them goes as well. That leaves 30 rows of the
      // evaporator's 43 and 30 of the heat pump's 40.
      if (l == UpperCase(this->labels.Item("TubeSide"))) tube = true;
      else if (l == this->labels.Item("BrineMaxFlowRate")) tube = false;
      if (!tube) labels.push_back(l);
    }
    return labels;
  };
  EXPECT_EQ(outside(rows), outside(evapRows));

  // The water is heated below the dew point; the vapour enters at dew point plus superheat.
  const auto [in, outlet] = Pair(rows, "FluidTemperature");
  // The directions are the reverse of the evaporator's: the water enters coldest, leaves warmer
  // and still stays below the condensing dew point.
  EXPECT_NEAR(in, kHeatedIn, 0.05);
  EXPECT_LT(in, outlet);
  const double dew = Value(rows, "DewCondT");
  EXPECT_NEAR(dew, kCondensingDew, 0.05);
  EXPECT_LT(outlet, dew);
  EXPECT_NEAR(Value(rows, "InVapT"), kVapourIn, 0.05);
  EXPECT_EQ(Row(rows, "InVapT")[3], "°C");
  EXPECT_EQ(Row(rows, "Capacity_Req"), (std::vector<std::string>{"", labels.Item("Capacity_Req"), "120.0", "kW"}));
  EXPECT_EQ(Row(rows, "Margin")[2], heatPump.MarginText);
  EXPECT_NEAR(ShellSideDuty(rows), 120.0, 1.2);
  const double found = Value(rows, "DewCondTNew");
  EXPECT_LT(found, dew) << "with capacity to spare the duty condenses at a lower dew point";
  // The lower limit of the found dew point is the water outlet: condensing below it, the
  // refrigerant could no longer heat the water that far.
  EXPECT_GT(found, outlet);
  const double pressure = Value(rows, "DewCondP");
  EXPECT_GT(pressure, 1500) << "kPa, R407C condensing at 45 degC";
  EXPECT_LT(pressure, 2200);
  // The refrigerant gives up the duty from superheated vapour to the end of condensation: some 180
  // to 230 kJ/kg.
  const double perKg = 120.0 / Value(rows, "FluidFlow", 1);
  // The limits accept refrigerant flows of 0.5 to about 0.71 kg/s for the 120 kW. They lie higher
  // than the evaporator's because the vapour also gives up its superheat.
  EXPECT_GT(perKg, 170);
  EXPECT_LT(perKg, 240);

  // In Fahrenheit the superheat is added before the conversion: 113 degF + 45 degF.
  ProgramGlobals.ActiveUnitSystem = 2;
  ModelResult us = heatPump;
  const Rows usRows = Build(us, 0, kFormSheet, false);
  EXPECT_EQ(Row(usRows, "DewCondT")[3], "°F");
  // 45 °C is 113 °F, and a superheat of 25 K is a difference of 45 °F, together 158 °F or 70 °C.
  // Converting the 25 as if it were a temperature would give 77 and a sum of 190, which the next
  // check would catch.
  EXPECT_NEAR(Value(usRows, "DewCondT"), 113, 0.05);
  EXPECT_NEAR(Value(usRows, "InVapT"), 158, 0.05);
  // The unit system is a program global, so it is set back for whatever builds a sheet next. The
  // checks since the switch are EXPECTs, which let the test run on to this line even when one
  // fails.
  ProgramGlobals.ActiveUnitSystem = 0;
}

TEST_F(EvapSheetsTest, TheCalculatedCapacitySheetsPrintTheRatingAtTheEnteredDewPoint) {
  const ModelResult evaporator = Rated();
  ASSERT_FALSE(evaporator.Model.empty());
  // A case owns its record by value, and the loop copies it once more, so the messages put in
  // below stay out of the table.
  struct Case {
    const char* name;
    ModelResult record;
    bool evaporatorView;
    const char* title;
    const char* endKey;  // where evaporation starts or condensation ends
  };
  // Both records come from duties rated on the form and are given the code of the calculated
  // variant. The heat pump is rated while the table is being filled, when the evaporator result
  // has already been copied.
  const std::vector<Case> cases = {
      {"code 2", WithCode(evaporator, ProgramGlobals.ApplicationCodes.EvaporatorCalc), true, "DRY-EXPANSION EVAPORATOR",
       "StartEvapT"},
      {"code 3", WithCode(RatedHeatPump(), ProgramGlobals.ApplicationCodes.EvapHPCalc), false,
       "HEAT-PUMP CONDENSER", "EndCondT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelResult r = c.record;
    // A design-version notice in the messages is never printed on this sheet.
    r.ErrLevel = ErrLevel::Warning;
    r.MsgCodes = "W0045_-1E+35_-1E+35_18/W0046_-1E+35_-1E+35_18/W0508_-1E+35_-1E+35_18";
    r.Messages = com::Array<std::string>(0, 1);
    r.Messages(0) = "[W0045] version HP";
    // One message carries a hidden code and a printed one. The sheet must therefore choose by code
    // and not by message: dropping this message for its W0046 would lose W0508 as well.
    r.Messages(1) = "[W0046] version T / [W0508] dew-point pressure";
    const Rows rows = Build(r, 0, kCalcSheet, c.evaporatorView);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    EXPECT_FALSE(host->vp.IsOpen());
    EXPECT_EQ(sheettest::Paragraphs(host->vp.Model())[3], c.title);
    EXPECT_EQ(LabelColumn(rows), Expected(SheetKeys(true, c.evaporatorView)));
    const std::vector<std::string> paragraphs = sheettest::MessageParagraphs(host->vp.Model());
    // An ASSERT, because the next line reads the first paragraph and must not run on an empty
    // list.
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(paragraphs[0].substr(0, 7), "[W0508]");

    // The capacity reached at the entered dew point beside the duty, and the water's balance there.
    const double calculated = Value(rows, "Capacity_Cal");
    EXPECT_EQ(Row(rows, "Capacity_Cal")[3], "kW");
    EXPECT_NEAR(Value(rows, "Capacity_Req"), 120.0, 0.05);
    EXPECT_NEAR(calculated, 120.0 * (1 + Number(r.MarginText) / 100), 0.2);
    // The balance has to close on the calculated capacity and not on the 120 kW asked for. That
    // fails if the flow, the outlet or the fluid properties are those of the duty point. The
    // tolerance is again one percent.
    EXPECT_NEAR(ShellSideDuty(rows), calculated, 0.01 * calculated);
    // The water leaves at the entered dew point's outlet, not the duty's.
    const auto [in, outlet] = Pair(rows, "FluidTemperature");
    EXPECT_NEAR(outlet, r.Out(out::wTuCalc), 0.05);
    EXPECT_NE(Row(rows, "FluidTemperature")[2], Row(rows, "Temperature_Req")[2]);
    // The inlet is common to both rows and only the outlets differ. Four characters cover an inlet
    // such as "12.0".
    EXPECT_EQ(Row(rows, "Temperature_Req")[2].substr(0, 4), Row(rows, "FluidTemperature")[2].substr(0, 4));
    // Evaporation starts below the dew point (the glide of R407C); condensation ends below it too.
    const double dew = Value(rows, c.evaporatorView ? "DewEvapT" : "DewCondT");
    // The same slot appears under different labels in the two views. It must lie below the dew
    // point, but no more than 8 K below.
    const double end = Value(rows, c.endKey);
    EXPECT_LT(end, dew);
    EXPECT_GT(end, dew - 8);
    if (c.evaporatorView) {
      EXPECT_LT(outlet, in);
      EXPECT_GT(outlet, dew);
    } else {
      EXPECT_GT(outlet, in);
      // Stricter than a comparison with the dew point: the water outlet must stay below even the
      // cooler end of condensation.
      EXPECT_LT(outlet, end);
    }
  }

  // The model text: the catalogue name with its circuit character and the configuration, and the
  // refrigerant passes beyond two.
  for (const auto& [passes, tail] : std::vector<std::pair<vb::Single, std::string>>{{2, ""}, {4, " / 4 P REF"}}) {
    ModelResult r = WithCode(evaporator, ProgramGlobals.ApplicationCodes.EvaporatorCalc);
    r.Out(out::NPRef) = passes;
    const Rows rows = Build(r, 0, kCalcSheet, true);
    EXPECT_EQ(rows[1][2], BuildModelDesignation(r.Series, r.Model, "2") + " / " + r.CFG + tail);
  }
}

// A record whose output array holds a value of its own in every slot: a row that read another slot
// would show another number.
TEST_F(EvapSheetsTest, EveryRowPrintsTheSlotItReads) {
  const ModelResult evaporator = Rated();
  ASSERT_FALSE(evaporator.Model.empty());
  ModelResult distinct = evaporator;
  // Slot 12 holds 12250 and slot 13 holds 13250, so neighbours differ clearly after formatting.
  // The values are positive, so no row counts as "not found" and disappears. They make no physical
  // sense, but the sheet only has to print them.
  for (vb::Long i = distinct.Out.LBound(); i <= distinct.Out.UBound(); ++i)
    distinct.Out(i) = static_cast<vb::Single>(1000 * i + 250);
  // Reads from the untouched record, not from the copy handed to Build, so an expected value
  // cannot be altered by the generator under test.
  const auto slot = [&](int s) { return distinct.Out(s); };
  struct RowCase {
    const char* key;
    int n;           // the n-th row of that label
    int slot;        // -1: computed below
    vb::Integer quantity;
  };
  // Rows that print one slot, on every sheet and view.
  const std::vector<RowCase> common = {{"FluidFlow", 0, out::wMV, q::VolumeFlowRate},
                                       {"Fouling", 0, out::FoulingExt, q::FoulingFactor}};
  struct Sheet {
    const char* name;
    Generator generator;
    bool evaporatorView;
    std::vector<RowCase> rows;
    int outlet;
  };
  // The form's sheet describes the duty and reads mostly the Match slots and the fluid properties
  // ending in 2; the calculated sheet reads their plain counterparts at the entered dew point. The
  // entered dew point, the bubble point, the freezing point and rTdewMatch come from the same slot
  // on both.
  const std::vector<Sheet> sheets = {
      {"evaporator form, evaporator", kFormSheet, true,
       {{"FluidDP", 0, out::wDPMatch, q::PressureDrop},
        {"MeanDensity", 0, out::UserFluidDensity2, q::Density},
        {"MeanSpecificHeat", 0, out::UserFluidCp2, q::SpecificHeat},
        {"MeanConductivity", 0, out::UserFluidConductivity2, q::ThermalConductivity},
        {"MeanViscosity", 0, out::UserFluidViscosity2, q::DynamicViscosity},
        {"FreezingPoint", 0, out::UserFluidFreezing, q::Temperature},
        {"BubCondT", 0, out::rTCbub, q::Temperature},
        {"DTsubc", 0, out::rDTsubc, q::TemperatureDifference},
        {"DewEvapT", 0, out::rTdew, q::Temperature},
        {"DewEvapP", 0, out::Pdew, q::Pressure},
        {"InVapX", 0, out::rXiMatch, q::VapourQuality},
        {"DTsuph", 0, out::rDTsuph, q::TemperatureDifference},
        {"VaporVelocity", 0, out::rVelMatch, q::Velocity},
        {"FluidFlow", 1, out::rMFRMatch, q::MassFlowRate},
        {"FluidDP", 1, out::rDPMatch, q::PressureDrop},
        {"DewEvapTNew", 0, out::rTdewMatch, q::Temperature}},
       out::wTuCalcMatch},
      {"evaporator form, heat pump", kFormSheet, false,
       {{"FluidDP", 0, out::wDPMatch, q::PressureDrop},
        {"MeanDensity", 0, out::UserFluidDensity2, q::Density},
        {"DewCondT", 0, out::rTdew, q::Temperature},
        {"DewCondP", 0, out::Pdew, q::Pressure},
        {"VaporVelocity", 0, out::rVelMatch, q::Velocity},
        {"FluidFlow", 1, out::rMFRMatch, q::MassFlowRate},
        {"FluidDP", 1, out::rDPMatch, q::PressureDrop},
        {"DewCondTNew", 0, out::rTdewMatch, q::Temperature}},
       out::wTuCalcMatch},
      {"calculated capacity, evaporator", kCalcSheet, true,
       {{"Capacity_Cal", 0, out::QCalc, q::Capacity},
        {"FluidDP", 0, out::wDP, q::PressureDrop},
        {"MeanDensity", 0, out::UserFluidDensity, q::Density},
        {"MeanSpecificHeat", 0, out::UserFluidCp, q::SpecificHeat},
        {"MeanConductivity", 0, out::UserFluidConductivity, q::ThermalConductivity},
        {"MeanViscosity", 0, out::UserFluidViscosity, q::DynamicViscosity},
        {"FreezingPoint", 0, out::UserFluidFreezing, q::Temperature},
        {"BubCondT", 0, out::rTCbub, q::Temperature},
        {"DewEvapT", 0, out::rTdew, q::Temperature},
        {"InVapX", 0, out::rXi, q::VapourQuality},
        {"StartEvapT", 0, out::rTstart, q::Temperature},
        {"VaporVelocity", 0, out::rVel, q::Velocity},
        {"FluidFlow", 1, out::rMFR, q::MassFlowRate},
        {"FluidDP", 1, out::rDP, q::PressureDrop},
        {"DewEvapTNew", 0, out::rTdewMatch, q::Temperature}},
       out::wTuCalc},
      {"calculated capacity, heat pump", kCalcSheet, false,
       {{"DewCondT", 0, out::rTdew, q::Temperature},
        {"EndCondT", 0, out::rTstart, q::Temperature},
        {"VaporVelocity", 0, out::rVel, q::Velocity},
        {"FluidFlow", 1, out::rMFR, q::MassFlowRate},
        {"FluidDP", 1, out::rDP, q::PressureDrop},
        {"DewCondTNew", 0, out::rTdewMatch, q::Temperature}},
       out::wTuCalc},
  };
  for (const Sheet& s : sheets) {
    SCOPED_TRACE(s.name);
    ModelResult r = distinct;
    const Rows rows = Build(r, 0, s.generator, s.evaporatorView);
    EXPECT_FALSE(host->vp.IsOpen());
    std::vector<RowCase> all = common;
    all.insert(all.end(), s.rows.begin(), s.rows.end());
    for (const RowCase& c : all) {
      SCOPED_TRACE(c.key);
      // The value goes through the same formatting as the sheet, so what is tested is the choice
      // of slot and quantity, not the number format. The unit is checked apart, because a wrong
      // quantity could still print the right digits.
      EXPECT_EQ(Row(rows, c.key, c.n)[2], ValueCell(slot(c.slot), c.quantity));
      EXPECT_EQ(Row(rows, c.key, c.n)[3], UnitCell(c.quantity));
    }
    // The temperatures of the secondary fluid, the duty, the outside surface and the inlet vapour.
    EXPECT_EQ(Row(rows, "FluidTemperature")[2],
              ValueCell(slot(out::wTi), q::Temperature) + " / " + ValueCell(slot(s.outlet), q::Temperature));
    // The required temperatures read the outlet of the duty on both sheets, whereas the fluid
    // temperature above follows the sheet's own outlet slot. Only on the calculated sheets do the
    // two rows differ.
    EXPECT_EQ(Row(rows, "Temperature_Req")[2], ValueCell(slot(out::wTi), q::Temperature) + " / " +
                                                   ValueCell(slot(out::wTuCalcMatch), q::Temperature));
    // The duty is not read from a slot but worked back from the calculated capacity and the margin
    // in percent: 129.6 kW with a margin of 8 gives 129.6 / 1.08 = 120. A margin of -100 makes the
    // divisor zero.
    EXPECT_EQ(Row(rows, "Capacity_Req")[2], ValueCell(slot(out::QCalc) / (slot(out::Res63) / 100 + 1), q::Capacity));
    // The inside surface is scaled by the ratio of outside to inside surface per metre of tube.
    // With a ratio of 3, an inside surface of 10 m² gives 30 m² outside.
    EXPECT_EQ(Row(rows, "Surface")[2],
              ValueCell(slot(out::SextM) / slot(out::SintM) * slot(out::Result7), q::Area));
    if (!s.evaporatorView) {
      EXPECT_EQ(Row(rows, "InVapT")[2], ValueCell(slot(out::rTdew) + slot(out::rDTsuph), q::Temperature));
    }
    if (s.generator == kFormSheet) {
      EXPECT_EQ(Row(rows, "BrineMaxFlowRate")[2], ValueCell(slot(out::BrineMaxFlowRate), q::VolumeFlowRate, "0.0"));
    }
  }
}

TEST_F(EvapSheetsTest, AUserDefinedSecondaryFluidPrintsItsOwnNameAndProperties) {
  const ModelResult evaporator = Rated();
  ASSERT_FALSE(evaporator.Model.empty());
  // These properties differ from water's, so a cell still taken from the engine's slots shows up
  // as a wrong number.
  OtherFluidData own;
  own.InUse = 1;
  own.Name = "Brine KX-20";
  own.Density = 1180;
  own.SpecificHeat = 3050;
  own.Conductivity = 0.48f;
  own.Viscosity = 4.2E-3f;
  struct Case {
    const char* name;
    vb::Integer inUse;
    vb::Single freezing;  // the user's freezing point
    vb::Single slot70;    // the engine's
    std::string shown;    // the freezing-point cell, "" no row
  };
  // InUse decides whose freezing point counts. When the user's fluid is in use but has no freezing
  // point, the row disappears; it must not fall back to the engine's -0.5, which belongs to
  // another fluid. Either source counts as missing at -300 or at its own marker value.
  const std::vector<Case> cases = {
      {"the user's freezing point", 1, -21.5f, -0.5f, "-21.5"},
      {"the user gave none", 1, kFreezingPointNotGiven, -0.5f, ""},
      {"the user's at -300", 1, -300, -0.5f, ""},
      {"the engine's fluid", 0, -21.5f, -0.5f, "-0.5"},
      {"the engine's fluid without one", 0, -21.5f, -300, ""},
      {"the engine's not available", 0, -21.5f, kNotAvailable, ""},
  };
  for (const Generator generator : {kFormSheet, kCalcSheet}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (generator == kFormSheet ? ", form sheet" : ", calculated"));
      ModelResult r = evaporator;
      r.OtherFluid = own;
      // The user's fluid is copied in complete and only then switched on or off. With InUse 0 its
      // name and properties are thus still in the record, and the sheet has to ignore them.
      r.OtherFluid.InUse = c.inUse;
      r.OtherFluid.FreezingPoint = c.freezing;
      r.Out(out::UserFluidFreezing) = c.slot70;
      const Rows rows = Build(r, 0, generator, true);
      EXPECT_TRUE(Prompts().empty()) << Prompts().front();
      EXPECT_EQ(HasRow(rows, "FreezingPoint"), !c.shown.empty());
      if (!c.shown.empty()) {
        EXPECT_EQ(Row(rows, "FreezingPoint")[2], c.shown);
      }
      if (c.inUse == 0) {
        EXPECT_EQ(Row(rows, "Fluid")[2], "Water");
        // For the engine's fluid only the name and the freezing point are of interest here; the
        // checks below hold for the user's properties.
        continue;
      }
      EXPECT_EQ(Row(rows, "Fluid")[2], "Brine KX-20");
      EXPECT_EQ(Row(rows, "MeanDensity")[2], "1180.0");
      EXPECT_EQ(Row(rows, "MeanSpecificHeat")[2], ValueCell(3050, q::SpecificHeat));
      EXPECT_EQ(Row(rows, "MeanConductivity")[2], ValueCell(0.48f, q::ThermalConductivity));
      EXPECT_EQ(Row(rows, "MeanViscosity")[2], ValueCell(4.2E-3f, q::DynamicViscosity));
      // Guards the check of the specific heat itself: if the engine's value printed the same text,
      // that check could not tell which of the two the sheet had read.
      EXPECT_NE(Row(rows, "MeanSpecificHeat")[2], ValueCell(r.Out(out::UserFluidCp2), q::SpecificHeat));
    }
  }
}

TEST_F(EvapSheetsTest, ApprovalsFollowTheProductsVersionAndThePrintOption) {
  const ModelResult evaporator = Rated();
  ASSERT_FALSE(evaporator.Model.empty());
  struct Case {
    const char* name;
    vb::Integer products;
    bool printPED;
    std::string asme;
    const char* approvalKey;  // the approval row, "" none
    std::string approval;
    bool bracket;
  };
  // The PED category and the ASME approval exclude each other, and both need the print option. An
  // approved ASME model gets no approval row; its approved name goes in brackets into the model
  // text instead.
  const std::vector<Case> cases = {
      {"CE products", kProductsVersionCE, true, "NA", "PedCategory", "II", false},
      {"CE products, approval not asked", kProductsVersionCE, false, "NA", "", "", false},
      {"ASME products, model not approved", kProductsVersionASME, true, "NA", "AsmeApproval", "Not approved", false},
      {"ASME products, approved model", kProductsVersionASME, true, "UX_-120", "", "", true},
      {"ASME products, approval not asked", kProductsVersionASME, false, "NA", "", "", false},
  };
  for (const Generator generator : {kFormSheet, kCalcSheet}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (generator == kFormSheet ? ", form sheet" : ", calculated"));
      ProgramGlobals.ProductsVersion = c.products;
      ProgramGlobals.PrintPED = c.printPED;
      ModelResult r = evaporator;
      r.PEDCategory = "II";
      r.ASME = c.asme;
      const Rows rows = Build(r, 0, generator, true);
      EXPECT_TRUE(Prompts().empty()) << Prompts().front();
      // Wrapped in std::string because == between two char pointers would compare addresses and
      // not texts.
      EXPECT_EQ(HasRow(rows, "PedCategory"), std::string(c.approvalKey) == "PedCategory");
      EXPECT_EQ(HasRow(rows, "AsmeApproval"), std::string(c.approvalKey) == "AsmeApproval");
      if (*c.approvalKey) {
        EXPECT_EQ(Row(rows, c.approvalKey)[2], c.approval);
        EXPECT_EQ(Row(rows, c.approvalKey)[3], "-");
      }
      // The expected text is the model's name, the approved name in brackets, then the
      // configuration. Only this beginning is compared, since a note on the refrigerant passes may
      // follow it.
      const std::string bracket = BuildModelDesignation(r.Series, r.Model, "2") + " (" +
                                  BuildModelDesignation(r.Series, c.asme, "2") + ") / " + r.CFG;
      if (c.bracket) {
        EXPECT_EQ(rows[1][2].substr(0, bracket.size()), bracket);
      } else {
        EXPECT_EQ(rows[1][2].find(" ("), std::string::npos) << rows[1][2];
      }
    }
  }
  // Set back to the CE products, because SheetKeys expects the PED row that belongs to them.
  ProgramGlobals.ProductsVersion = kProductsVersionCE;
}

// Messages are the outer loop, the codes of the sheets the inner one; the last five of the program's
// evaporator warnings are not among them, the search's warnings that the result counts are.
TEST_F(EvapSheetsTest, WarningParagraphsComeInMessageOrderThenInListOrder) {
  const ModelResult evaporator = Rated();
  ASSERT_FALSE(evaporator.Model.empty());
  struct Case {
    const char* name;
    vb::Integer errLevel;
    vb::Long engineErr;
    std::vector<std::string> messages;
    std::vector<std::string> form;        // paragraphs of the form's sheet (as their code prefix or whole text)
    std::vector<std::string> calculated;  // of the calculated-capacity sheet
  };
  // In the first case W0508 comes before W0017 although the message names them the other way
  // round: within a message the sheet's list decides. The design version W0045 comes first on the
  // form's sheet even from the second message, and is missing on the calculated one. A blocked
  // rating keeps even an empty message as a paragraph.
  const std::vector<Case> cases = {
      {"two listed codes in one message", ErrLevel::Warning, 0, {"[W0017] fouling [W0508] dew pressure"},
       {"[W0508]", "[W0017]"}, {"[W0508]", "[W0017]"}},
      {"the same code in two messages", ErrLevel::Warning, 0, {"[W0510] a", "[W0510] b"},
       {"[W0510]", "[W0510]"}, {"[W0510]", "[W0510]"}},
      {"a code beyond the sheets' list", ErrLevel::Warning, 0, {"[W0508] dew pressure", "[W0825] pressure drop"},
       {"[W0508]"}, {"[W0508]"}},
      {"codes outside the list only", ErrLevel::Warning, 0, {"[W0573] outlet near freezing", "[W0802] low drop"}, {}, {}},
      {"the design version before the warnings", ErrLevel::Warning, 0, {"[W0572] wall", "[W0045] version HP"},
       {"[W0045]", "[W0572]"}, {"[W0572]"}},
      // The search's warnings that the result counts: the duty met at two evaporating temperatures,
      // the search ended where the liquid stops flashing.
      {"the search's warnings", ErrLevel::Warning, 0, {"[W0560] met twice", "[W0587] liquid"}, {"[W0560]", "[W0587]"},
       {"[W0560]", "[W0587]"}},
      {"a blocked rating: the texts as stored", ErrLevel::Blocked, 500000, {"[W0536] not settled", ""},
       {"[W0536] not settled", ""}, {"[W0536] not settled", ""}},
      {"an error without engine error: nothing", ErrLevel::Fatal, 0, {"[W0536] not settled"}, {}, {}},
  };
  for (const Case& c : cases) {
    for (const Generator generator : {kFormSheet, kCalcSheet}) {
      const bool form = generator == kFormSheet;
      SCOPED_TRACE(std::string(c.name) + (form ? ", form sheet" : ", calculated"));
      ModelResult r = evaporator;
      r.ErrLevel = c.errLevel;
      r.EngineErr = c.engineErr;
      r.MsgCodes = "W0017_5E-05_4.3E-05_22/W0508_-1E+35_-1E+35_18/W0510_-1E+35_-1E+35_18/W0572_2.1_2.5_1/"
                   "W0825_61000_50000_30/W0045_-1E+35_-1E+35_18/W0536_-1E+35_-1E+35_18/W0560_-2.98_-5.75_1/"
                   "W0587_13.31_13.29_1";
      // The array bounds are inclusive, so n messages need the range 0 to n - 1. That requires at
      // least one message per case.
      r.Messages = com::Array<std::string>(0, static_cast<vb::Long>(c.messages.size()) - 1);
      for (std::size_t i = 0; i < c.messages.size(); ++i) r.Messages(static_cast<vb::Long>(i)) = c.messages[i];
      Build(r, 0, generator, true);
      EXPECT_TRUE(Prompts().empty()) << Prompts().front();
      const std::vector<std::string> written = sheettest::MessageParagraphs(host->vp.Model());
      const std::vector<std::string>& expected = form ? c.form : c.calculated;
      // An ASSERT, because the loop below reads both lists with the same index.
      ASSERT_EQ(written.size(), expected.size());
      for (std::size_t i = 0; i < written.size(); ++i) {
        // Compares only as much as the case gives: "[W0508]" checks the code in front, a longer
        // text checks more. An empty expectation would match anything here, so the blocked case is
        // compared in full further down.
        EXPECT_EQ(written[i].substr(0, expected[i].size()), expected[i]) << written[i];
        if (c.engineErr == 0) {
          // Characters 1 to 5 of "[W0508]" are the key W0508. The start of its label must appear
          // in the paragraph, which shows that the translated text was printed and not the short
          // message stored in the record.
          const std::string code = expected[i].substr(1, 5);
          EXPECT_NE(written[i].find(labels.Item(code).substr(0, 20)), std::string::npos) << "translated: " << written[i];
        } else {
          EXPECT_EQ(written[i], expected[i]) << "unchanged";
        }
      }
    }
  }
}

TEST_F(EvapSheetsTest, ValuesNotComputedPrintADashAndTheSheetGoesOn) {
  const ModelResult evaporator = Rated();
  ASSERT_FALSE(evaporator.Model.empty());
  // A case puts one value into one slot and gives the label, the occurrence, the cell and the unit
  // expected. A margin of -100 and a zero inside surface per metre would each lead to a division
  // by zero. In a pair only the missing half turns into a dash, as in "12.0 / -".
  const std::vector<SlotCase> cases = {
      {"margin -100: no calculated capacity", out::Res63, -100, "Required capacity", 0, "-", "kW"},
      {"capacity not available", out::QCalc, kNotAvailable, "Required capacity", 0, "-", "kW"},
      {"no inside surface per metre", out::SintM, 0, "External surface", 0, "-", "m²"},
      {"inside surface not available", out::Result7, kNotAvailable, "External surface", 0, "-", "m²"},
      {"outlet of the duty not available", out::wTuCalcMatch, kNotAvailable, "Temperature in / out", 0, "12.0 / -",
       "°C"},
      {"mean property not available", out::UserFluidCp2, kNotAvailable, "Mean specific heat", 0, "-", "kJ/kgK"},
      {"vapour velocity not available", out::rVelMatch, kNotAvailable, "Vapour velocity", 0, "-", "m/s"},
      {"inlet quality not available", out::rXiMatch, kNotAvailable, "Vapour quality at the inlet", 0, "-",
       UnitCell(q::VapourQuality)},
      {"maximum flow not available", out::BrineMaxFlowRate, kNotAvailable, "Maximum secondary-fluid flow rate", 0, "-",
       "m³/h"},
  };
  // The number of rows must stay at 43: a value not computed keeps its row and unit, unlike a dew
  // point or freezing point that was not found, whose row is dropped.
  const std::size_t rowCount = SheetKeys(false, true).size();
  ExpectSlotCases(evaporator, cases, kFormSheet, rowCount, true);
  // The heat pump's inlet vapour needs both the dew point and the superheat.
  ModelResult hp = RatedHeatPump();
  ASSERT_FALSE(hp.Model.empty());
  // The heat-pump view has no superheat row, so the missing value can only show in the inlet
  // vapour temperature, which is the sum of both slots.
  hp.Out(out::rDTsuph) = kNotAvailable;
  const Rows rows = Build(hp, 0, kFormSheet, false);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_FALSE(host->vp.IsOpen());
  EXPECT_EQ(Row(rows, "InVapT")[2], "-");
  // The calculated-capacity sheet goes on past both computed rows as well.
  ModelResult calc = WithCode(evaporator, ProgramGlobals.ApplicationCodes.EvaporatorCalc);
  // Both divisors are zero at once here, so the sheet has to get past the first dash and reach the
  // second with its full number of rows.
  calc.Out(out::Res63) = -100;
  calc.Out(out::SintM) = 0;
  const Rows calcRows = Build(calc, 0, kCalcSheet, true);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
  EXPECT_FALSE(host->vp.IsOpen());
  EXPECT_EQ(calcRows.size(), SheetKeys(true, true).size());
  EXPECT_EQ(Row(calcRows, "Capacity_Req")[2], "-");
  EXPECT_EQ(Row(calcRows, "Surface")[2], "-");
  // The calculated capacity does not depend on the margin, so it must still print its number while
  // the required capacity above it shows a dash.
  EXPECT_EQ(Row(calcRows, "Capacity_Cal")[2], ValueCell(calc.Out(out::QCalc), q::Capacity));
}

// The four sheets as the customer gets them. With TRELM_DATASHEET_EVAP_DIR naming a folder the PDF
// files and their first pages as pictures are kept there.
TEST_F(EvapSheetsTest, TheFourSheetsSavedAsPdfReadAsTheCustomerSeesThem) {
  // Asked before anything is rated, because a skip ends the test at this point.
  if (!sheettest::HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
  const ModelResult evaporator = Rated();
  ASSERT_FALSE(evaporator.Model.empty());
  // An unset variable gives a null pointer, and a set but empty one would give an empty path,
  // which puts the files in the working directory. Both cases fall back to root.
  const char* keep = std::getenv("TRELM_DATASHEET_EVAP_DIR");
  const fs::path folder = keep && *keep ? fs::path(keep) : root;
  struct Case {
    const char* file;
    ModelResult record;
    Generator generator;
    bool evaporatorView;
    std::vector<std::vector<std::string>> lines;
  };
  // Two warnings are put into the evaporator record so that the notes are also checked in the PDF,
  // where the text is the translated one and not the short message stored here.
  ModelResult warned = evaporator;
  warned.ErrLevel = ErrLevel::Warning;
  warned.MsgCodes = "W0572_2.1_2.5_1/W0560_2.98_2.75_1";
  warned.Messages = com::Array<std::string>(0, 1);
  warned.Messages(0) = "[W0572] wall";
  warned.Messages(1) = "[W0560] met at two evaporating temperatures";
  const ModelResult hp = RatedHeatPump();
  ASSERT_FALSE(hp.Model.empty());
  const std::vector<Case> cases = {
      {"evaporator_code7", warned, kFormSheet, true,
       {{"DRY-EXPANSION EVAPORATOR"}, {"Required capacity", "120.0", "kW"}, {"Evaporating temperature (dew point)", "2.0"},
        {"Evaporating temperature for the duty"}, {"Maximum secondary-fluid flow rate"}, {"[W0572]", "freezing point"},
        {"[W0560]", "Evaporating temperature for the required capacity"}}},
      {"heat_pump_code9", hp, kFormSheet, false,
       {{"HEAT-PUMP CONDENSER"}, {"Vapour inlet temperature", "70.0", "°C"}, {"Condensing temperature (dew point)", "45.0"},
        {"Dew temperature for the duty"}}},
      {"evaporator_code2", WithCode(evaporator, ProgramGlobals.ApplicationCodes.EvaporatorCalc), kCalcSheet, true,
       {{"DRY-EXPANSION EVAPORATOR"}, {"Calculated capacity", "kW"}, {"Temperature at the start of evaporation"}}},
      {"heat_pump_code3", WithCode(hp, ProgramGlobals.ApplicationCodes.EvapHPCalc), kCalcSheet, false,
       {{"HEAT-PUMP CONDENSER"}, {"Calculated capacity", "kW"}, {"Temperature at the end of condensation"}}},
  };
  // The PDF is made from the document the last Build left in host->vp, so building and saving have
  // to stay together in one pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ModelResult r = c.record;
    const Rows rows = Build(r, 0, c.generator, c.evaporatorView);
    EXPECT_TRUE(Prompts().empty()) << Prompts().front();
    const std::string stem = (folder / c.file).string();
    const std::vector<std::string> lines = sheettest::PdfTextLines(host->vp, stem, "TRELM_DATASHEET_EVAP_PNG");
    // These lines belong on all four sheets. The model text is taken from the rows just built,
    // which ties the PDF to the document. Of the connections only the inlet and the dash after it
    // are required.
    std::vector<std::vector<std::string>> expected = {{"TRELM V3.2"},
                                                      {"Customer", "Nordic Cold Storage AB"},
                                                      {"Date", "15.12.2026"},
                                                      {"Model / Configuration", rows[1][2]},
                                                      {"Refrigerant circuits", "2"},
                                                      {"SHELL SIDE"},
                                                      {"TUBE SIDE"},
                                                      {"Refrigerant connections (in - out)", r.Conn.RefIn.Text + " - "},
                                                      {"NOTES"},
                                                      {"Delivery 6 weeks from order."}};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    // The parts of an entry have to stand on one line together, so a value that has slipped away
    // from its label fails even though both texts are somewhere in the PDF.
    for (const auto& parts : expected) EXPECT_TRUE(sheettest::OnOneLine(lines, parts)) << parts.front();
  }
}

}  // namespace
