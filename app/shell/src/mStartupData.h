#pragma once
// The start-up data files beside the program (data/ and language/ below ProgramGlobals.AppPath) and
// their readers. Each reader reads a whole file and checks it before it fills its fields of
// ProgramGlobals: a file that is missing, empty or damaged fills nothing and is named, with what to
// do, through ReportProgramDataFile (mProgramDataFile), so that the windows that need it refuse to
// open. The settings files are the exception: one that is missing, empty or damaged sets its
// setting to the default (the CE code, the first unit system, the first printout language) with a
// plain notice naming the file; pver.dat and smu.dat are written again at exit.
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
#include <utility>
#include <vector>

#include "shell/SharedRecords.h"

namespace trelm {

void GetProductVersion();
void GetSystemOfUnits();
void GetAvailableUnitSystems();
void SetStringsForUnits();
void GetPrintoutLanguage();
// The printout languages of language/stprnlan.txt, read and checked whole: pairs of a language name
// and its label file (a file name of the language folder). Empty when the list passes, else what is
// wrong with it ("line 2 names no language"), "none" for a list that holds nothing or cannot be
// read. The start and the print window read it so.
std::string ReadPrintoutLanguageList(std::vector<std::pair<std::string, std::string>>& pairs);
// Tells the data-file messages what each label file of the list is ("Deutsch texts of the
// printouts") and what cannot be done without it.
void DescribeLabelFiles(const std::vector<std::pair<std::string, std::string>>& pairs);
// The printout languages as the start and the print window take them: the list read
// (ReadPrintoutLanguageList) and, when it passes, each label file described (DescribeLabelFiles);
// a list that does not pass is named with what is wrong with it (nothing more for one that holds
// nothing or cannot be read) and gives False.
bool LoadPrintoutLanguageList(std::vector<std::pair<std::string, std::string>>& pairs);
void GetFluids();
void GetCheckValues();

// One fluid list into `list` (the file's lines in order), only when every line is a fluid: a name,
// a whole fluid code, a concentration switch of 0 or 1 and a concentration range within 0 to 100 %.
// Otherwise, or when the file is missing, the file is reported and the list stays as it was.
void ReadFluids(const std::string& path, std::vector<FluidListEntry>& list);
void ReadFluidsEvap(const std::string& path, std::vector<FluidListEntry>& list);

// A number of a data file: every ProgramGlobals.OtherSeparator replaced by DecimalSeparator, then
// converted (error 13 when it is not a number).
double ReadDataNumber(std::string field);

}  // namespace trelm
