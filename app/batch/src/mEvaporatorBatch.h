#pragma once
// The evaporator catalogue run: every data line of an evaporator batch file rated against every
// model of the product database that matches the file's series, circuits and tube material and the
// line's model column, as a dry-expansion evaporator (MakeEvapRatingNEW) or, with the same shells,
// as a heat-pump condenser (MakeCondRatingNEW); per model one rating, a match of the capacity to the
// line's temperatures, or a fit of new capacity and secondary-fluid pressure-drop correction factors
// to the line's catalogue values; one result record per model and the result file.
//
// The preparation of each model (queries, the line's dew temperature, the duty completed by the
// secondary-fluid balance, the correction factors and series rules) runs on the calling thread with
// the caller's engine; the rating step on the shared pool's workers, each with an evaporator engine
// of its own (mBatchRunner.h). In this engine the refrigerant is fluid side 2 and the secondary
// fluid side 1.
//
// Units: the file's (kW, degC, K, m3/h, bar, m2K/W, %); the engine arrays in calculation units.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/object.h"
#include "mBatchFile.h"
#include "mBatchRunner.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace forms {
class ListBox;
}

namespace trelm {

// The evaporator variant of the batch file: header lines 0 to 3 carry values (line 3 a number),
// data lines have 17 fields; the heat-pump application does not read the superheat (field 12).
const BatchLayout& EvaporatorBatchLayout(bool evaporator = true);
// Whether the evaporator engine has the secondary fluid's properties at t degC (the fluid selected
// in it first when `select`, shell side): asked by the checks before a run.
bool EvaporatorSecondaryFluidKnownAt(com::ObjectPtr& engine, vb::Long code, vb::Single conc, vb::Single t,
                                     bool select);
// Whether the evaporator engine has the refrigerant's saturation pressure at t degC (the refrigerant
// selected in it, tube side).
bool EvaporatorRefrigerantKnownAt(com::ObjectPtr& engine, vb::Long code, vb::Single t);

// Fields of an evaporator data line. Field 8 is the condensing dew temperature of the liquid fed to
// the valve (evaporator) or the vapour inlet temperature (heat pump); field 5 is not read.
namespace EvapBatchField {
inline constexpr int Model = 0, RefCode = 1, Capacity = 2, BrineIn = 3, BrineOut = 4, Flow = 6, CatalogueDP = 7,
                     CondOrVapourIn = 8, Subcooling = 9, DewTemp = 10, MeanTemp = 11, Superheat = 12,
                     RefFouling = 13, BrineCode = 14, BrineConc = 15, BrineFouling = 16;
}
// Header lines of an evaporator batch file (the value is field 1).
namespace EvapBatchHeader {
inline constexpr int Series = 0, Circuits = 1, TubeMaterial = 2, RecalcProperties = 3;
}
// Items of the correction-exclusion list: those of the evaporator application (the heat-pump list
// holds "Exclude size corr." and "Exclude commercial corr." as items 0 and 1, and its run reads
// items 2 and 3 as not ticked).
namespace EvapExclusion {
inline constexpr int Size = 0, LowT = 1, XiCorrR134a = 2, Commercial = 3;
}

// The ten values of a model's first rating before any correction factor is changed (W, %, Pa, %,
// degC, Pa, m/s, W/m, degC, %); -999 where not set.
namespace EvapInitialRating {
inline constexpr int Qcalc = 0, Margin = 1, wDP = 2, DPDeviation = 3, wTuCalc = 4, rDP = 5, rVel = 6,
                     QPerTubeLength = 7, rTdewMatch = 8, MarginMatch = 9, kUpper = 9;
}

// What the form gives a run.
struct EvapBatchSettings {
  BatchMode Mode = BatchMode::Fitting;
  std::optional<vb::Single> TolQ, TolDP;  // percent; nullopt: the box holds no number
  bool Evaporator = true;                  // false: the heat-pump application
  vb::Single Poly = 0;                     // 1: refrigerant properties from polynomials
  vb::Integer DPModel = 0;                 // 0 the model's shell-side method, 1 Bell-Delaware, 2 Wills-Johnston
  const forms::ListBox* Exclusions = nullptr;  // the ticked corrections (lstICorr); none without it
  // Whether item k of the application's exclusion list is ticked (an item the list lacks is not).
  bool Ticked(int item) const;
};

namespace evapbatch {
// The capacity factor that would make the zone part of the calculated duty (slot 62 less slot 14)
// carry the target duty less slot 14 (W), from the factor the rating used.
vb::Single CalculateNewCorrFactorQ(bool evaporator, vb::Single targetDuty, const com::Array<vb::Single>& out);
// The secondary-fluid pressure-drop factor that would make the shell-side pressure drop the
// target (Pa).
vb::Single CalculateNewCorrFactorDP(vb::Single targetDP, const com::Array<vb::Single>& out);
// Rates one prepared model in the settings' mode (targetDP: the catalogue pressure drop in Pa) with
// the application's driver; leaves the last rating in out, the adjusted inputs in in, the first
// rating in initial (fitting only) and the engine status in lngErr / sErrMsg. A failure of its own
// is appended to messages; why a matching or fitting that did not agree within its passes stopped
// goes to disagreement (empty when it agreed). Safe on any thread with an engine of that thread.
void MakeCalculation(const EvapBatchSettings& settings, vb::Single targetDP, com::ObjectPtr& engine,
                     com::Array<vb::Single>& in, com::Array<vb::Single>& check, com::Array<vb::Single>& out,
                     com::Array<vb::Single>& initial, vb::Long& lngErr, std::string& sErrMsg,
                     std::vector<BatchMessage>& messages, std::string* disagreement = nullptr);
// The series rule of the lowest vapour velocity: 6.0 m/s for QN (any case); True always.
bool CheckSeriesVSTMin(const std::string& series, vb::Single& minVapVel);
}  // namespace evapbatch

// Rates the lines (a file that passed CheckBatchInput with EvaporatorBatchLayout) with the caller's
// engine for the preparation, the rating step on the pool's threads (on the calling thread without
// a pool; the pool must hold evaporator engines).
BatchRun RunEvaporatorBatch(const std::vector<std::string>& lines, const EvapBatchSettings& settings,
                            com::ObjectPtr& engine, BatchRatingPool* pool, const BatchEvents& events = {});

// The lines of the result file: the frame (program line, nine header lines, one 73-field line per
// result with its messages, the two tolerance lines), then "Used polynomia = " and, for the
// evaporator, the two correction lines. Numbers with ".".
std::vector<std::string> EvaporatorBatchResultLines(const std::vector<std::string>& inputLines, const BatchRun& run,
                                                    const std::string& tolQText, const std::string& tolDPText,
                                                    const EvapBatchSettings& settings, BatchRatingPool* pool = nullptr);

// The body of the run's report: one line per result with a warning or an error, then the notes.
std::string EvaporatorBatchReport(const BatchRun& run);

}  // namespace trelm
