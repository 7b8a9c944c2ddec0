#pragma once
// The condenser result list as a comma-separated file for spreadsheet work and for checking the
// engine: the main results of both ratings and every slot of each model's engine output.
#include <string>

#include "shell/SharedRecords.h"

namespace trelm {

// Writes the results to path: the program line, the column names, the unit texts and one line per
// record (its index, model, configuration, error level, margin text, the main results at the
// entered and at the found dew temperature, every output slot and the message codes). Numbers are
// written in the locale's form, the degree sign as one byte. The file is written beside the target
// and then put in its place, so that a failure (reported, routine "SaveResultsToCSV_C") leaves no
// partial file and an existing target as it was. True when written.
bool SaveResultsToCSV_C(const ModelResults& results, const std::string& path);

}  // namespace trelm
