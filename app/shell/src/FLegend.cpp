/*
 * Shows what the column abbreviations of the result lists mean, for one of two applications at a
 * time. The texts are fixed tables, and the window has a fixed set of label pairs that are
 * refilled when an option button is chosen. The label rows are made while the members are being
 * initialised, the constructor lays them out, and Form_Load selects the first application.
 * ShowLegendForApplication then fills the rows, hides the spare ones and picks the note, which
 * also depends on the R&D mode.
 */
#include "FLegend.h"

#include <memory>
#include <vector>

#include "mFormResolution.h"
#include "mGenericUtility_Forms.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"

namespace trelm {

namespace {

constexpr double kTw = forms::kTwipsPerPixel;  // the layout below is drawn in pixels of the design screen
// VB colour order, blue-green-red from the high byte down: blue C0, green FF and red FF give a
// light yellow.
constexpr vb::Long kLightYellow = 0x00C0FFFF;
// In pixels, multiplied by kTw where used. The first row starts at 58, below the frame, which ends
// at 4 + 46 = 50.
constexpr double kFirstRowTop = 58, kRowHeight = 20;

// Points to string literals, which live as long as the program, so the tables own nothing and can
// be read at any time.
struct LegendEntry {
  const char* Abbreviation;
  const char* Explanation;
};

// Every column of the condenser list, in its order; "(R&D)" marks the columns shown in R&D mode only.
const std::vector<LegendEntry> kCondenserLegend = {
    {"Margin", "capacity margin: deviation between calculated and requested capacity"},
    {"wDP", "brine side pressure drop"},
    {"wVel", "brine velocity inside tubes"},
    {"rTdew", "calculated condensing temperature to get the requested capacity at given brine conditions"},
    {"Kmean", "(R&D) mean overall heat-transfer coefficient"},
    {"DTML", "(R&D) logarithmic mean temperature difference"},
    {"Sext", "total tube external exchange surface"},
    {"wNP", "brine side number of passes"},
    {"ODshell", "outside shell diameter"},
    {"LTot", "overall heat exchanger length"},
    {"LT", "(R&D) tube length"},
    {"NT", "(R&D) number of tubes"},
    {"rVol", "refrigerant volume"},
    {"wVol", "brine volume"},
    {"wWMIN", "brine minimum volumetric flow rate"},
    {"wWMAX", "brine maximum volumetric flow rate"},
    {"rMFR", "(R&D) refrigerant mass flow rate"},
    {"rDP", "(R&D) refrigerant side pressure drop"},
    {"rVel_IN", "(R&D) refrigerant vapour velocity in the inlet connection"},
    {"rVel_OUT", "(R&D) refrigerant liquid velocity in the outlet connection"},
};
// The condenser's window and order go by the coefficient margin (available mean heat-transfer
// coefficient against the one the duty needs), not by the capacity margin of the Margin column.
constexpr const char* kCondenserNote = "Note: only models with coefficient margin between [-1]% and [+75]% are shown";

// Every column of the evaporator and heat-pump list, in its order: where the heat-pump condenser
// shows a column of its own (rTcdew, rTcStart), both are explained.
const std::vector<LegendEntry> kEvaporatorLegend = {
    {"Margin", "capacity margin: deviation between calculated and requested capacity"},
    {"wVel", "(R&D) brine cross-flow velocity in the shell"},
    {"wDP", "brine side pressure drop"},
    {"rVel", "refrigerant (vapor) velocity inside tubes at calculated capacity"},
    {"rMFR", "(R&D) refrigerant mass flow rate"},
    {"rG", "(R&D) refrigerant mass flux inside tubes"},
    {"rDP", "refrigerant side pressure drop at calculated capacity"},
    {"CFG", "configuration: STD = standard, LT = low temperature"},
    {"rTdew", "calculated dew point temperature to get the requested capacity at given brine conditions"},
    {"rTcdew", "heat pump: calculated condensing dew temperature to get the requested capacity"},
    {"x", "(R&D) vapour quality at the evaporator inlet"},
    {"rTcStart", "(R&D) heat pump: dew temperature where condensation starts"},
    {"Kmean", "(R&D) mean overall heat-transfer coefficient"},
    {"DTml", "(R&D) logarithmic mean temperature difference"},
    {"Sext", "total tube external exchange surface"},
    {"ODshell", "outside shell diameter"},
    {"Ltot", "overall heat exchanger length"},
    {"NT", "(R&D) number of tubes"},
    {"LT", "(R&D) tube length"},
    {"wVol", "brine volume"},
    {"rVol", "refrigerant volume"},
    {"wWMAX", "brine maximum volumetric flow rate"},
};
constexpr const char* kEvaporatorNote = "Note: only models with capacity margin between [-1]% and [+50]% are shown";
// In R&D mode every rated model is listed, whatever its margin.
constexpr const char* kRDNote = "Note: R&D mode lists every rated model, blocked ones with their marks";

}  // namespace

// Runs as the initialiser of rowsMade_, and the bool result exists for that purpose alone. The
// place of that member in the class matters: Frame1 and the three arrays are declared before it
// and so exist already, and the rows are there when the constructor body starts to place them.
bool FLegend::MakeRows() {
  optApp.SetMaker([this](vb::Integer) -> forms::OptionButton& {
    // The buttons are made inside the frame, so the positions the constructor gives them count
    // from the frame, while the labels below belong to the window's body.
    return Own(std::make_unique<forms::OptionButton>(*this, "optApp", Frame1.Inside()));
  });
  Label1.SetMaker([this](vb::Integer) -> forms::Label& {
    return Own(std::make_unique<forms::Label>(*this, "Label1", Body()));
  });
  Label2.SetMaker([this](vb::Integer) -> forms::Label& {
    return Own(std::make_unique<forms::Label>(*this, "Label2", Body()));
  });
  // The two indexes are the application numbers that ShowLegendForApplication receives: 0 selects
  // the condenser table, and 1 the evaporator table.
  optApp.Load(0).SetCaption("Condenser");
  optApp.Load(1).SetCaption("Evaporator/HP");
  for (vb::Integer i = 0; i < kRows; ++i) {
    Label1.Load(i);
    Label2.Load(i);
  }
  return true;
}

FLegend::FLegend() : Form("FLegend") {
  SetCaption("Results grid header");
  Frame1.Move(8 * kTw, 4 * kTw, 559 * kTw, 46 * kTw);
  optApp(0).Move(16 * kTw, 18 * kTw, 150 * kTw, 22 * kTw);
  optApp(1).Move(190 * kTw, 18 * kTw, 170 * kTw, 22 * kTw);
  for (vb::Integer i = 0; i < kRows; ++i) {
    // Row 3, for example, starts at 58 + 20 * 3 = 118 pixels. Each label is 2 pixels lower than
    // the row, which leaves a gap between rows.
    const double top = kFirstRowTop + kRowHeight * i;
    // The explanations take the width up to the window's edge: the longest (rTdew) needs it all.
    Label1(i).Move(10 * kTw, top * kTw, 66 * kTw, (kRowHeight - 2) * kTw);
    Label1(i).SetFontBold(true);
    Label2(i).Move(80 * kTw, top * kTw, 491 * kTw, (kRowHeight - 2) * kTw);
    Label2(i).SetWordWrap(true);
  }
  // Note and button are placed from kRows, so they move down when rows are added. With 22 rows the
  // note starts at 58 + 440 + 6 = 504 pixels and the button at 536. The window height in Form_Load
  // is a separate number and has to be kept in step.
  Label3.Move(8 * kTw, (kFirstRowTop + kRowHeight * kRows + 6) * kTw, 559 * kTw, 22 * kTw);
  Label3.SetBackColor(kLightYellow);
  // In VB's numbering, alignment 2 centres the text.
  Label3.SetAlignment(2);
  Command1.SetCaption("Close");
  Command1.Move(477 * kTw, (kFirstRowTop + kRowHeight * kRows + 38) * kTw, 90 * kTw, 26 * kTw);

  optApp.Click = [this](vb::Integer index) { ShowLegendForApplication(index); };
  Command1.Click = [this] { Unload(); };
}

void FLegend::Form_Load() {
  SetFormFontName(*this, "Arial");
  // The design size is set before ScaleFormToScreen, which then adapts the window together with
  // its contents.
  Move(Left(), Top(), 8750, 9050);
  ScaleFormToScreen(*this, "");
  try {
    SetIcon(ProgramGlobals.AppPath + "draw/logo.ico");
  } catch (const vb::Error&) {
    // the window keeps the desktop's icon
  }
  // Selecting the first option is what fills the window: the legend is written by the Click
  // handler of the option buttons, and nothing else here calls it on opening.
  optApp(0).SetValue(true);
}

// Rebuilds the rows from scratch, so nothing of the earlier choice remains. A table must not have
// more entries than kRows, because the filling loop at the end takes its count from the table and
// not from the labels.
void FLegend::ShowLegendForApplication(vb::Integer index) {
  for (vb::Integer i = Label1.LBound(); i <= Label1.UBound(); ++i) {
    Label1(i).SetCaption("");
    Label2(i).SetCaption("");
  }
  // Brings back rows an earlier choice has hidden. Going from the condenser to the evaporator,
  // rows 20 and 21 are needed again.
  for (vb::Integer i = Label1.LBound(); i <= Label1.UBound(); ++i) {
    Label1(i).SetVisible(true);
    Label2(i).SetVisible(true);
  }
  const std::vector<LegendEntry>& legend = index == 0 ? kCondenserLegend : kEvaporatorLegend;
  // Hides the rows past the end of the table. The condenser has 20 entries, so rows 20 and 21
  // disappear; the evaporator has 22, so the loop starts beyond the last index and does nothing.
  for (auto i = static_cast<vb::Integer>(legend.size()); i <= Label1.UBound(); ++i) {
    Label1(i).SetVisible(false);
    Label2(i).SetVisible(false);
  }
  Label3.SetVisible(true);
  // The R&D mode decides first, because its note holds for both applications; the margin windows
  // are named outside that mode only.
  Label3.SetCaption(ProgramGlobals.RDVersion ? kRDNote : index == 0 ? kCondenserNote : kEvaporatorNote);
  for (size_t i = 0; i < legend.size(); ++i) {
    Label1(static_cast<vb::Integer>(i)).SetCaption(legend[i].Abbreviation);
    Label2(static_cast<vb::Integer>(i)).SetCaption(legend[i].Explanation);
  }
}

void ShowLegend() { forms::ShowNewInstance<FLegend>(); }

}  // namespace trelm
