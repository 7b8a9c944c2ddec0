#pragma once
// The condenser application's database module: the candidate models, their tubes and nozzles read
// from the product database through its saved queries, the model geometry and correction factors
// written into the condenser engine's input array, the design version a series needs for a duty,
// and the result record of each rated model.
//
// Every query runs on ProgramGlobals.DbConnection with its parameters bound by name (text
// parameters as Char of at most 50 characters, the secondary-fluid code as a Single, the tube
// identifier as a 16-bit integer); values never become part of the statement text. Codes, series,
// models and tube materials are passed exactly as the caller holds them; the database compares them
// without regard to letter case, and "%" as a model code stands for every model of the series.
//
// Units are those of the engine arrays: lengths in m, temperatures in degC, pressures in Pa
// absolute, capacities in W, volumes in dm3 (litres).
#include <string>
#include <vector>

#include "com/array.h"
#include "db/db.h"
#include "mDatabase_Corrections.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

// The engine arrays of a condenser rating: input 0 To 110, check values 0 To 25, output 0 To 201.
inline constexpr int kCondRatingInUpper = 110;
inline constexpr int kCondRatingCheckUpper = 25;
inline constexpr int kCondRatingOutUpper = 201;

// Fluid code of sea water in the condenser secondary-fluid list.
inline constexpr vb::Single kSeaWaterCode = 10001;

// ---- Model queries ------------------------------------------------------------------------------

// The models of a series in one configuration ("1P", "2P", "4P") into the caller's recordset
// (field MODEL). Errors are reported (kind 1, routine "GetModels_C").
void GetModels_C(db::Recordset& records, const std::string& cfg, const std::string& series);

// A new recordset of the model records to rate: one model, or every model of the series for "%".
// Errors are reported (routine "GetModelData_C"); the recordset is then left closed.
void GetModelData_C(const std::string& series, const std::string& model, const std::string& cfg,
                    const std::string& tubeMaterial, db::Recordset& records);
// The same records for the tube-side pressure-drop calculation (routine "GetTubeData_C").
void GetTubeData_C(const std::string& series, const std::string& model, const std::string& cfg,
                   const std::string& tubeMaterial, db::Recordset& records);

// The tube materials offered for a configuration and secondary fluid (field TubeMaterial);
// brineCode is the query's code parameter (GetBrineCodeParam_C).
void GetTubeMaterials_C(db::Recordset& records, const std::string& cfg, vb::Single brineCode);

// True when the series is built for sea water in this configuration: the sea-water query returns
// exactly one row. No row, several rows and any error (reported) give False.
bool IsMarineSeries(const std::string& series, const std::string& cfg);

// The series offered for a configuration, secondary fluid and tube material (SERIES, QRANGE).
void GetSeries_C(db::Recordset& records, const std::string& cfg, vb::Single brineCode, const std::string& tubeMaterial);

// "<TubeDescription> - <TubeMaterial> - DE=<de>mm" of a tube, or "No description found" when the
// database does not know it. After an error (reported) the description is left as it was.
void GetTubeDescription_C(vb::Integer idTube, const std::string& tubeMaterial, std::string& description);

// The refrigerant nozzle bores (m) and nozzle configuration of a model. A model without a row is
// an error, reported with the caller's routine name (the desuperheater module reads its nozzles
// through this one query too); the values not yet read keep what they held.
void GetRefNozzle_C(const std::string& series, const std::string& model, vb::Single& refIn, vb::Single& refOut,
                    vb::Integer& nozzleCfg, const std::string& routine = "GetRefNozzle_C");

// The secondary-fluid code the series and tube-material queries receive: 10001 for sea water,
// -1 for every other fluid (the code compared exactly).
vb::Single GetBrineCodeParam_C(vb::Single fluidCode);

// Secondary-fluid flow from a capacity: Q / (cp x (T1 - T2)) (W, J/kgK, K give kg/s); -999 for a
// negative capacity. cp = 0 or T1 = T2 is a division by zero for the caller.
vb::Single CalculateBrineFlow_C(vb::Single q, vb::Single cp, vb::Single t1, vb::Single t2);

// ---- Geometry of the engine input ---------------------------------------------------------------

// Copies the geometry of the current model record into the geometric slots of the engine input
// (35 to 53, 55 to 63, 70 to 76, 81 to 86, 91 to 97 and 105 to 108), with the correction factors
// 84 and 85 preset to 1. err is 0 on success; on any error (a missing or Null field, a tube-row
// text that is no number, no current record) err and errText receive the error, it is reported
// (kind 1, routine "AssignGeometricInputData_C") and the slots already written keep their values.
void AssignGeometricInputData_C(db::Recordset& records, com::Array<vb::Single>& ratingIn, vb::Long& err,
                                std::string& errText);

// ---- Correction factors -------------------------------------------------------------------------

// Positions of the correction list of the rating forms.
namespace CorrectionChoice {
inline constexpr vb::Long None = 0;          // "No corr. (Q/DP)"
inline constexpr vb::Long Customer = 1;      // "Customer setting"
inline constexpr vb::Long NoCommercial = 2;  // "No comm. corr. (Q/DP)"
inline constexpr vb::Long General = 3;       // "Gen. corr. on Q"
}  // namespace CorrectionChoice

// The correction-factor rows (CorrectionRow, CorrectiveFactorRows) are the shell's (mDatabase_Corrections.h).

// The capacity correction factor of a model (from the factory's test results, by configuration
// family, series, model and refrigerant code, the row for all refrigerants as fallback) and the
// pressure-drop factor corrDP x commCorrDP. refRefCode >= 0 replaces the run's refrigerant for the
// lookup. Returns False (the run stops) when a typed reference refrigerant has no factor or on an
// error; corrDP and commCorrDP are changed in the caller's variables. With run, the rows come from
// the run's rows (read once per series); without, from the per-model query.
bool AssignCorrectiveFactors_C(const std::string& series, const std::string& model, const std::string& tubeMaterial,
                               vb::Single& corrDP, vb::Single& commCorrDP, const std::string& cfg, vb::Long refCode,
                               vb::Single& capacityFactor, vb::Single& dpFactor, vb::Long choice, vb::Long refRefCode,
                               CorrectiveFactorRows* run = nullptr);

// The two series factors of the TQ and TW series (subcooling in K, secondary-fluid inlet in degC);
// 1 and 1 for every other series.
void GetPassFactors_C(const std::string& series, const std::string& cfg, vb::Single subcooling,
                      vb::Single brineInletTemp, vb::Single& factor1, vb::Single& factor2);
double SelectPassFactor_C(const std::string& cfg, double subcooling);
// Capacity factor of a single-pass bundle against subcooling, fitted between 1.8 and 5.1 K.
double OnePassSubcFactor_C(double subcooling);
// The same for bundles of several passes, fitted up to 6 K.
double MultiPassSubcFactor_C(double subcooling);
// Capacity factor against the secondary-fluid inlet temperature: 1 from 30 degC up, fitted down to
// 10 degC.
double BrineInletTempFactor_C(double inletTemp);

// ---- Series design version ----------------------------------------------------------------------

// The design limits of a series: pressures in Pa absolute (the database's bar gauge times the
// reduction factor, plus 1 bar), temperatures in degC.
struct SeriesDesignLimits {
  vb::Single DesignPressure = 0;
  vb::Single DesignTempShell = 0;
  vb::Single DesignTempTubes = 0;
  vb::Single HighPressure = 0;
  vb::Single HighTempPressure = 0;
  vb::Single HighTempTempShell = 0;
  vb::Single HighTempTempTubes = 0;
};

// The design versions: standard (""), high pressure, high temperature, not approved.
inline constexpr const char* kVersionStandard = "";
inline constexpr const char* kVersionHighPressure = "HP";
inline constexpr const char* kVersionHighTemperature = "T";
inline constexpr const char* kVersionNotApproved = "N/A";

// Reads the limits of a series; a series without a row gets DesignPressure 2.8E6 Pa and keeps the
// other fields. Errors are reported (kind 1, routine "GetMaxPressure_C").
void GetMaxPressure_C(const std::string& series, vb::Single reduction, SeriesDesignLimits& limits);

// The version a series needs for the vapour inlet temperature (degC) and condensing pressure (Pa),
// with its message, and the limits of that version in the check values 8, 9, 10 and 19.
void GetSeriesVersion_C(com::Array<vb::Single>& check, const std::string& series, vb::Single refTemperature,
                        vb::Single refPressure, std::string& version, std::string& message);
// Re-checks the version against the secondary-fluid outlet temperature (degC); a standard series
// may move to the high-temperature version. False when the version becomes "N/A" here.
bool CheckSecondaryTemps_C(com::Array<vb::Single>& check, const std::string& series, vb::Single brineTemperature,
                           vb::Single refPressure, std::string& version, std::string& message);
// Moves a standard series to the high-temperature version when its tube and pressure limits allow;
// True when moved.
bool CheckHighTempVersion_C(com::Array<vb::Single>& check, const std::string& series, vb::Single brineTemperature,
                            vb::Single refPressure, std::string& version, std::string& message);

// ---- Result records -----------------------------------------------------------------------------

// Writes results(index) from the model record, the engine output and its status pair; results is
// resized to 0 To index first. sErrMsg receives the design-version warning. A record that cannot
// be written (a Null field, say) is reported (routine "SaveResultNEW_C") and marked as not rated:
// it is never offered as a rated model.
void SaveResultNEW_C(const std::string& cfg, const std::string& version, db::Recordset& records, vb::Integer index,
                     const com::Array<vb::Single>& ratingOut, const std::string& desigOption, vb::Integer ownNozzles,
                     vb::Long lngErr, std::string& sErrMsg, ModelResults& results);
// The batch form's writer: the same without the second deviation, the design version and the
// user's own nozzles (routine "SaveResult_C").
void SaveResult_C(const std::string& cfg, db::Recordset& records, vb::Integer index,
                  const com::Array<vb::Single>& ratingOut, vb::Long lngErr, std::string& sErrMsg,
                  ModelResults& results);

// -1 rated without a condenser warning, 0 rated with one, 1 stopped by a blocking check, 2 a fatal
// code in the list.
vb::Integer GetErrorLevel_C(vb::Long lngErr, const std::string& sErrMsg);

// Appends the design-version warning (W0045 high pressure, W0046 high temperature) to the list.
void AddVersionWarnings_C(const std::string& version, std::string& sErrMsg);

}  // namespace trelm
