#pragma once
// The result record of one rated desuperheater model: the engine's output array (DesupRatingOut),
// its status pair and the model record of the condenser catalogue turned into one ModelResult, with
// the error level the result list, the filter and the stop rule of a rating run rely on.
//
// Units are those of the engine arrays and the model record: temperatures in degC, capacities in
// W, volumes in dm3, the shell diameter in m, the overall length in mm.
#include <string>

#include "com/array.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace db {
class Recordset;
}

namespace trelm {

// The codes of the desuperheater's status list that make a rating fatal for the run, in the order
// they are searched.
inline constexpr const char* kDesupFatalCodes[] = {"W5001", "W5006", "W5007", "W5017", "W5018", "W5021", "W5601",
                                                   "W5602", "W5603", "W5604", "W5605", "W5606", "W5607"};

// -1 rated without a desuperheater warning, 0 rated with one of ProgramGlobals.DesuperheaterWarnings,
// 1 stopped by a blocking list without a fatal code, 2 with a fatal code (codes as exact substrings).
vb::Integer GetWarningCodes_D(vb::Long lngErr, const std::string& sErrMsg);

// Writes results(index) (results resized to 0 To index first, earlier records kept): the output
// array whole, series, model, approval ("NA" unless ASME products), the margin of output slot 68
// ("+12.3", "-3.2", "0.0"; "-999" and not calculated when the engine computed none), volumes rounded
// to one decimal, shell diameter, the status pair, the connections of the model record, the
// configuration code, the design version, the overall length, the message texts and the error
// level. The print context, the PED category and the designation parts are not written here. A
// record that cannot be written (a Null field, say) is reported (routine "SaveResult_D") and marked
// as not rated, so that it is never offered as a rated model.
void SaveResult_D(const std::string& cfg, const std::string& version, db::Recordset& records, vb::Integer index,
                  const com::Array<vb::Single>& ratingOut, vb::Long lngErr, std::string& sErrMsg,
                  ModelResults& results);

}  // namespace trelm
