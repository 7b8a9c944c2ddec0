#pragma once
// The start-up of the program's state: InitSession opens the run log and fills ProgramGlobals step by
// step from the data files beside the program and from the fixed values set here, logging each step.
#include <filesystem>

#include "vb/types.h"

namespace trelm {

// Fills ProgramGlobals: products version, unit systems, active unit system, printout language, R&D
// switch, decimal separator, application codes, fluid lists, check values, calculation parameters,
// warning-code lists, unit tables and print options, in that order. Never stops early: each step
// handles its own errors, and every log line is written.
void InitSession();

// AppPath := the program folder with a trailing separator: the folder of the running program, or
// the folder given to SetProgramFolder.
void GetExePath();
// Runs the start-up on another program folder than the running program's (tests, tools); an empty
// path returns to the running program's folder.
void SetProgramFolder(const std::filesystem::path& folder);

// The screen as the desktop reports it: its size in twips and the twips per pixel in x and y.
struct ScreenMetrics {
  double WidthTwips = 0;
  double HeightTwips = 0;
  double TwipsPerPixelX = 15;
  double TwipsPerPixelY = 15;
};
// ScreenWidthPx and ScreenHeightPx from the screen's metrics (twips per pixel rounded first).
void GetScreenResolution(const ScreenMetrics& screen);

// DecimalSeparator, its code and OtherSeparator from the user's number format.
void GetDecimalSeparator();
void SetApplicationCode();
void SetCalculationParameters_Condenser();
void SetCalculationParameters_Evaporator();
void SetCalculationParameters_Desuperheater();
void SetWarnings();

}  // namespace trelm
