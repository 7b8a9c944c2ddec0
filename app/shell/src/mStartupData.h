#pragma once
// The start-up data files beside the program (data/ and language/ below ProgramGlobals.AppPath) and
// their readers. Each reader fills its fields of ProgramGlobals; a failing reader shows its error
// and leaves the fields it did not get to as they were. The two settings files are the exception:
// one that is missing, empty or damaged sets its setting to the default (the CE code, the first unit
// system) with a plain notice naming the file, and is written again at exit.
//
//   data/pver.dat          products version (0 CE, 1 ASME)
//   data/smu.dat           index of the active unit system
//   data/UnitSystems.dat   Id, Name per line; Name is the stem of the system's unit table
//   data/dll.dat           unit table of the calculation units (row -1)
//   data/<Name>.dat        unit table of each unit system: index, label, factor, display format
//   language/prndef.txt    file name of the default printout language
//   language/stprnlan.txt  pairs of language name and language file
//   data/r_con.dat ...     the six scrambled fluid lists (name, code, concentration flag, min, max)
//   data/dchk.dat ...      the four scrambled check-value files (index, value)
#include <string>
#include <vector>

#include "shell/SharedRecords.h"

namespace trelm {

void GetProductVersion();
void GetSystemOfUnits();
void GetAvailableUnitSystems();
void SetStringsForUnits();
void GetPrintoutLanguage();
void GetFluids();
void GetCheckValues();

// One fluid list into `list` (entries appended from the list's start, as the file's lines). A missing
// file leaves the list as it is without a message. ReadFluidsEvap differs only in the routine name
// of its error report.
void ReadFluids(const std::string& path, std::vector<FluidListEntry>& list);
void ReadFluidsEvap(const std::string& path, std::vector<FluidListEntry>& list);

// A number of a data file: every ProgramGlobals.OtherSeparator replaced by DecimalSeparator, then
// converted (error 13 when it is not a number).
double ReadDataNumber(std::string field);

}  // namespace trelm
