#pragma once
// The evaporator application's database module: the series, models and per-series check values
// read from the product database, a catalogue model record turned into the evaporator engine's
// input and check-value arrays (EvapRatingIn, EvapRatingCheck) with its correction factors, the
// design version a duty needs, and the result record of each rated model, for the dry-expansion
// evaporator (boEvap true) and the heat-pump condenser (boEvap false).
//
// Every query runs on ProgramGlobals.DbConnection with its parameters bound by name (mDatabase.h):
// texts as Char of at most 50 characters, [HP?] as a 16-bit integer (0 every evaporator model, 1
// the models also offered as heat-pump condensers). "%" as a model is every model; the circuits
// text NC is sent as "%" NC "%" and matched against the circuits a model is built with.
//
// Units are those of the engine arrays: lengths in m, temperatures in degC, pressures in Pa
// absolute, capacities in W, volume flows in m3/s; the catalogue's design pressures are bar (g).
#include <set>
#include <string>
#include <vector>

#include "com/array.h"
#include "db/db.h"
#include "mDatabase_Corrections.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace forms {
class ListBox;
}

namespace trelm {

// ---- Model queries ------------------------------------------------------------------------------
// Each opens the caller's recordset (closed first when open); an error is reported (kind 1,
// "Error <n>" CR LF description, the procedure's name as routine) and leaves it closed.

// The evaporator series in the order of the series list (field Series).
void GetSeries_E(db::Recordset& records);
// The tube materials a series is built with (field TubeMaterial).
void GetPossibleTubeMaterial_E(const std::string& series, db::Recordset& records);
// The models of a series, tube material and number of circuits for the application (field MODEL).
void GetComboModels_E(db::Recordset& records, vb::Integer hp, const std::string& series,
                      const std::string& tubeMaterial, const std::string& nc);
// A new recordset of the model records to rate, by shell diameter and model: one model, or every
// model of the series for "%".
void GetModelData_E(const std::string& series, const std::string& model, const std::string& nc,
                    const std::string& tubeMaterial, vb::Integer hp, db::Recordset& records);

// The series' own check values in place of the file's: the smallest superheat factor can only
// raise dtSupeSF, the smallest outlet approach (K) can only lower outWApprMin; a negative value
// passed in is bounded by 0.7 and 2.5 instead. A series without a row leaves both as passed. An
// error (a Null field is 94) is reported (kind 1, routine "AssignSeriesChkVal_E") and gives False;
// a value read before it keeps its database value.
bool AssignSeriesChkVal_E(const std::string& series, vb::Single& dtSupeSF, vb::Single& outWApprMin);

// The fluid code of entry index of the evaporator secondary-fluid list; an index outside the
// list is error 9 for the caller.
vb::Single GetBrineCode_E(vb::Integer index);

// Writes the geometric slots of EvapRatingIn (Mode35 = 0, then refin to FFenhI, FFenhI again as
// the shell-side multiplier, the calculation parameters 3.0 and 1.5 and the neutral factors 1.0)
// from the current row of records, each field converted to Single in the catalogue's units. err is
// 0 on success; on a Null, missing or non-numeric field, or a slot outside ratingIn, err and errText
// take the error's number and description, the error is shown (kind 1, routine
// "AssignGeometricInputData_E") and the slots from the failing one on keep their values.
void AssignGeometricInputData_E(db::Recordset& records, com::Array<vb::Single>& ratingIn, vb::Long& err,
                                std::string& errText);

// EvapRatingCheck.WMAX from the model's WMAX: m3/h in the catalogue, m3/s for the engine.
void AssignMaxBrineFlow_E(bool boEvap, db::Recordset& records, com::Array<vb::Single>& checkValues);

// The correction-exclusion switches ExclSizeCorr and ExclLowTCorr: -999 (the correction applies)
// unless, in R&D mode and the evaporator application, the items "Exclude size corr." (0) and
// "Exclude LowT corr." (1) of the check-box list are ticked, which give 0.
void AssignCorrExclusions_E(bool boEvap, const forms::ListBox& lstICorr, com::Array<vb::Single>& checkValues);

// The series factor of slot 77 is 1.0 for R134a (code 81) in the FENWAX-E and FENWAX3 evaporators;
// series is compared as given (the form passes it upper-cased). Otherwise factor is unchanged.
void SetSeriesRefFactor_E(bool boEvap, const std::string& series, vb::Long refCode, vb::Single& factor);

// EvapRatingCheck from the evaporator (boEvap) or heat-pump check values loaded at start-up, element
// i to slot i; slots beyond the list keep their values.
void CopyCheckValues_E(bool boEvap, com::Array<vb::Single>& checkValues);

// ---- Correction factors -------------------------------------------------------------------------
// The row of a refrigerant is the first whose code list names it; with a reference code
// (refCodeGen >= 0) that code is sought instead and nothing else will do, without one the row for
// every refrigerant (ALL = 1) is the fallback and a missing factor is only a notice. False stops
// the run: a reference code without a row, or an error (kind 1, "Error <n>" CR LF description).

// The capacity factor and the commercial factor of a model (1.0 when the model has no rows; a
// commercial factor of 0 or less counts as 1.0), and the secondary-fluid pressure-drop factor
// dpBrine handed on as corrDP. With run, the rows come from the run's rows (read once per series).
bool AssignCorrectiveFactors_E(const std::string& series, const std::string& model, vb::Single dpBrine, bool boEvap,
                               vb::Long refCode, vb::Single& corrFactor, vb::Single& corrDP, vb::Single& commCF,
                               vb::Long refCodeGen, CorrectiveFactorRows* run = nullptr);

// The refrigerant factor of the tube-side coefficient (1.0 when the table has no rows).
bool AssignRefCorrectiveFactors_E(bool boEvap, vb::Long refCode, vb::Single& refFactor, vb::Long refCodeGen);

// ---- Series design version ----------------------------------------------------------------------

// The versions a series can be rated in: standard, high pressure, none approved (R&D mode only)
// and the VQ series built for R32.
inline constexpr const char* kVersionStandard_E = "";
inline constexpr const char* kVersionHighPressure_E = "HP";
inline constexpr const char* kVersionNotApproved_E = "N/A";
inline constexpr const char* kVersionR32_E = "ZQ";

// The version the duty's pressure needs: psMax and psMaxHP are the design pressures of the
// standard and the high-pressure version in bar (g), pReq the refrigerant's absolute dew pressure
// in Pa. The gauge design pressure times 1E5 is compared with the absolute pressure, which errs on
// the safe side by 1 bar. ps becomes the design pressure in force. notice is what the user is told:
// "It is needed the High Pressure version with the selected refrigerant!" when the high-pressure
// version is needed, "This series is not approved with <refrigerant>!" when neither holds (QN has
// no high-pressure version), else empty. False (outside R&D mode, when no version holds): the
// model or the run is not offered. Shows nothing.
bool DecideSeriesVersion_E(vb::Single psMax, vb::Single psMaxHP, vb::Single& ps, vb::Single pReq,
                           const std::string& series, const std::string& refrigerant, std::string& version,
                           std::string& notice);
// DecideSeriesVersion_E, then its notice under "Warning!". With `shown`, a notice already in it is
// not shown again (a run says each notice once), and a shown one is added.
bool GetSeriesVersion_E(vb::Single psMax, vb::Single psMaxHP, vb::Single& ps, vb::Single pReq,
                        const std::string& series, const std::string& refrigerant, std::string& version,
                        std::set<std::string>* shown = nullptr);
// For the ZEPHALOR series, whose models differ in design pressure: the version and design pressure
// of the model record, decided from that record alone (GetSeriesVersion_E with the run's `shown`
// notices). Other series keep the version decided for the first model. False skips the model.
bool RecheckModelVersion_E(vb::Single psMax, vb::Single psMaxHP, vb::Single& ps, vb::Single pReq,
                           const std::string& series, const std::string& refrigerant, std::string& version,
                           std::set<std::string>* shown = nullptr);

// ---- Result records -----------------------------------------------------------------------------

// The informational codes of the evaporator ratings: the program's evaporator warnings followed by
// ten codes of the engine that never block. The heat-pump condenser's ratings (boEvap false) count
// four more: the design-version messages W0045 and W0046 and the connection velocities W0820 and
// W0821, which its rows carry and the warnings button shows.
std::vector<std::string> GetWarningCodes_E(bool boEvap = true);

// -1 rated without an informational code, 0 rated with one, 1 stopped by a blocking check, 2 a
// fatal code in the list of a stopped rating. Codes are found as substrings of the list; boEvap
// chooses the application's informational codes.
vb::Integer GetErrorLevel_E(bool boEvap, vb::Long lngErr, const std::string& sErrMsg);

// Writes results(index) (the list resized to 0 To index) from the model record, the engine output
// and its status pair: output copy, series, model, ASME text, margin ("+12.3", "0.0", "-999" when the
// engine computed none or found no dew temperature for the duty), volumes, length, configuration
// ("LT" where the evaporating temperature lies below wallTempLT, by series), version, status,
// connections (refrigerant texts swapped in the heat-pump application, sizes from the engine's
// echoes) and messages with their error level. The VQ low-temperature configuration closes the
// message list with "/" and keeps the engine's status and the level it gives. A record that cannot
// be written is reported (routine "SaveResultNEW_E") and marked not rated (margin "-999", level 1,
// the error as its message).
void SaveResultNEW_E(bool boEvap, const std::string& version, db::Recordset& records, vb::Integer index,
                     const com::Array<vb::Single>& ratingOut, vb::Single wallTempLT, const std::string& series,
                     vb::Long& lngErr, std::string& sErrMsg, ModelResults& results);
// The batch form's writer: the margin without the dew-temperature test, no version, one
// low-temperature rule for every series (the lower of the dew and the start temperature) and the
// status pair unchanged (routine "SaveResult_E").
void SaveResult_E(bool boEvap, db::Recordset& records, vb::Integer index, const com::Array<vb::Single>& ratingOut,
                  vb::Single wallTempLT, const std::string& series, vb::Long lngErr, const std::string& sErrMsg,
                  ModelResults& results);

// ---- Result list as CSV -------------------------------------------------------------------------

// Writes the result list to path: the program line, the column names (N, Model, iErr, Margin and
// the output slots 1 to 220), the unit line (data/e_head.dat or, in the heat-pump application,
// data/h_head.dat, its first line) and one line per record with every output slot and the message
// codes, unquoted. Numbers are written as the locale's Single text. The file is written beside the
// target and put in its place, so a failure (a missing unit file, a target that cannot be written,
// reported under "WriteResultHeader_E") leaves no partial file and an existing target as it was.
// True when written.
bool WriteResultHeader_E(bool boEvap, const std::string& brine, const std::string& refrigerant,
                         const ModelResults& results, const std::string& path);

}  // namespace trelm
