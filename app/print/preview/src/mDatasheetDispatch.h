#pragma once
// Which datasheet a printed record gets: the dispatch table over the application codes and print
// types, and the generators the program holds, by name.
//
// The table is fixed (one row per code, and two for the heat-pump codes 3 and 9, whose print type 2
// is the combined evaporator and heat-pump sheet); a generator joins the program with one line in
// DatasheetGenerators.cpp. A row whose generator is not registered is dispatched as a code without
// a datasheet.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mPrintRoutine_Frame.h"
#include "vb/types.h"

namespace trelm {

// A datasheet generator: opens, fills and closes one document on args.vp; handles its own errors.
using DatasheetGenerator = std::function<void(DatasheetArgs& args)>;

struct DatasheetDispatchEntry {
  vb::Integer Code = 0;                  // the ApplicationCode (entry Code of ApplicationCodes)
  std::optional<vb::Integer> PrintType;  // this print type only; none: every print type
  std::string Generator;
  std::optional<bool> EvaporatorView;  // the leading Boolean of the evaporator sheets
  bool BothRecords = false;            // the combined sheets also read the second record
};

// The rows in the order they are tried: codes 1, 8, 2, 7, 3, 9, 4, 5, 6.
const std::vector<DatasheetDispatchEntry>& DatasheetDispatchTable();

// The first row for a record's application code and the print type: a row matches when the code
// equals ProgramGlobals.ApplicationCodes entry Code and its print type (when it names one) is
// printType. nullptr when no row matches.
const DatasheetDispatchEntry* FindDatasheetEntry(vb::Integer appCode, vb::Integer printType);

// The registered generators by name. Tests add their own and take them out again.
std::map<std::string, DatasheetGenerator>& DatasheetGenerators();

}  // namespace trelm
