#pragma once
// The desuperheater's database module: what the desuperheater rating takes from the product
// database and the program's start-up data rather than from the form's entries. A model record of
// the condenser catalogue (C_CollectModelData, read with GetModelData_C) becomes the geometry of
// the condenser engine's desuperheater input; the approval temperature, the engine code of the
// secondary fluid and the desuperheater check values serve the calculation run.
//
// Units are those of the engine arrays: lengths in m, temperatures in degC, pressures in Pa.
#include <string>

#include "com/array.h"
#include "db/db.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

// A desuperheater input array as the rating form keeps it: 0 To 110.
inline constexpr int kDesupRatingInUpper = 110;

// Tube lengths (m) from which a desuperheater shell carries more baffles: 3 below 0.85 m, 4 up to
// 2.4 m, 6 from 2.4 m. Short shells need fewer supports; the vapour crosses the bundle more often
// in a long one.
inline constexpr vb::Single kBaffleLengthFour = 0.85f;
inline constexpr vb::Single kBaffleLengthSix = 2.4f;

// A model has at most four tube passes: slots NTTxP1 to NTTxP4 of the input.
inline constexpr int kMaxTubePasses = 4;

// The approval pressure is never checked below this dew temperature, degC.
inline constexpr vb::Single kMinApprovalTemperature = 55.0f;

// Copies the current model record into the geometry slots of the desuperheater input (35-45,
// 47-53, 55-61, 63, 70-76, 82-86, 105-108), the shell's inside diameter from its outside diameter
// and wall, the baffle number from the tube length, the desuperheater's method factor in slot 83
// and the correction factors 84 and 85 at 1. The tubes per pass (text "n/n/...") go into slots
// 105 on; a missing text leaves all four not available.
// lngErr is 0 on success. A Null field, a tubes-per-pass part that is no number, or more than four
// tube passes (a catalogue error) stop the assignment: lngErr and sErrMsg receive the error, it is
// reported (kind 1, routine "AssignGeometricInputData_D") and the slots already written keep their
// values, so the caller skips the model.
void AssignGeometricInputData_D(db::Recordset& rs, com::Array<vb::Single>& sngIN, vb::Long& lngErr,
                                std::string& sErrMsg);

// The dew temperature (degC) at which a series' approval pressure is checked, from the text of the
// form's dew-temperature box in the active unit system: converted, rounded to two decimals and
// never below 55 degC. code and text are the form's status pair, carried along.
vb::Single GetApprovalTemperature_D(const std::string& value, vb::Long& code, std::string& text);

// The engine's fluid code of entry index of the desuperheater's secondary fluids: sea water
// (10001 in the list) as the engine's water (1); every other code unchanged. An index outside the
// list is error 9.
vb::Single GetDesuperheaterBrineCode(vb::Integer index);

// Copies the desuperheater check values (data/dchk.dat) into target from index 0; the target keeps
// its further elements. A target shorter than the values is error 9.
void CopyCheckValues_D(com::Array<vb::Single>& target);

// The refrigerant nozzle bores (m) and nozzle configuration of a model: the condenser's query,
// reported as routine "GetRefNozzle_D".
void GetRefNozzle_D(const std::string& series, const std::string& model, vb::Single& refIn, vb::Single& refOut,
                    vb::Integer& nozzleCfg);

// ---- Result records -------------------------------------------------------------------------------
// The record of one rated model: the engine's output array (DesupRatingOut), its status pair and the
// model record turned into one ModelResult, with the error level the result list, the filter and the
// stop rule of the selection run rely on. Units are those of the engine arrays and the model record:
// temperatures in degC, capacities in W, volumes in dm3, the shell diameter in m, the overall length
// in mm.

// The codes of the desuperheater's status list that make a rating fatal for the run, in the order
// they are searched.
inline constexpr const char* DesupFatalCodes[] = {"W5001", "W5006", "W5007", "W5017", "W5018", "W5021", "W5601",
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

// ---- Result CSV ----------------------------------------------------------------------------------

// The captions of the output slots: data/d_head.dat below the program folder (its first line).
std::string DesupResultHeaderFile();

// Writes the listed records as CSV into path, replacing a file there: the program line, the column
// numbers ("N,Model,iErr,Margin," and 1 to the last output slot, each closed by ","), "-,-,-,%,"
// and the first line of the caption file, then one line per record (position, model, error level,
// margin text, output slots 1 on as the shortest text of their single value, the message codes).
// fluidText and refrigerantText name the fluids of the list; the file does not hold them. A caption
// file that cannot be read or a target that cannot be written is reported (routine
// "WriteResultHeader_D") and gives False: no partial file, and a file already there stays as it was.
bool WriteResultHeader_D(const std::string& fluidText, const std::string& refrigerantText,
                         const ModelResults& results, const std::string& path);

}  // namespace trelm
