#pragma once
// The condenser catalogue run: every data line of a condenser batch file rated against every model
// of the product database that matches the file's series, configuration and tube material and the
// line's model column; per model one rating, a match of the capacity to the line's temperatures, or
// a fit of new capacity and pressure-drop correction factors to the line's catalogue values; one
// result record per model, paired with the line that produced it, and the result file.
//
// The run is split in two. The preparation of each model (the database queries, the dew
// temperature of the line, the duty completed by the secondary-fluid balance, correction and pass
// factors, velocity range, design version, check values) runs on the calling (user-interface)
// thread with the caller's engine. The rating step (MakeCalculation, up to 24 ratings a model) runs
// on worker threads, each with a condenser engine of its own (the engines keep their property state
// per thread), the line's refrigerant and secondary fluid selected in it before each model. The
// results are merged in rating order on the calling thread: the result record written, the messages
// of the model shown in the order they arose (those of its preparation, then those of its rating),
// the progress reported. Result file, report and messages are therefore the same for any number of
// threads; with one thread everything runs on the calling thread with the caller's engine.
//
// Units: the file's (kW, degC, K, m/s, m3/h, bar, m2K/W, %); the engine arrays in calculation units.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/object.h"
#include "mBatchFile.h"
#include "mBatchRunner.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

// The condenser variant of the batch file: header lines 0 to 5 carry values (lines 2, 3 and 4
// numbers), data lines have 16 fields.
const BatchLayout& CondenserBatchLayout();
// Whether the condenser engine has the secondary fluid's properties at t degC (the fluid selected in
// it first when `select`, tube side): asked by the checks before a run.
bool CondenserSecondaryFluidKnownAt(com::ObjectPtr& engine, vb::Long code, vb::Single conc, vb::Single t,
                                    bool select);
// Whether the condenser engine has the refrigerant's saturation pressure at t degC (the refrigerant
// selected in it, shell side).
bool CondenserRefrigerantKnownAt(com::ObjectPtr& engine, vb::Long code, vb::Single t);

// Fields of a condenser data line.
namespace CondBatchField {
inline constexpr int Model = 0, RefCode = 1, Capacity = 2, BrineIn = 3, BrineOut = 4, Velocity = 5, Flow = 6,
                     CatalogueDP = 7, VapourIn = 8, Subcooling = 9, DewTemp = 10, MeanTemp = 11, RefFouling = 12,
                     BrineCode = 13, BrineConc = 14, BrineFouling = 15;
}
// Header lines of a condenser batch file (the value is field 1).
namespace CondBatchHeader {
inline constexpr int Series = 0, Configuration = 1, SuphTreated = 2, SubcTreated = 3, RecalcProperties = 4,
                     TubeMaterial = 5;
}

// The modes of a run (mBatchRunner.h).
using CondBatchMode = BatchMode;

// The mode and the two tolerances (percent), read once from the form; a tolerance that is no number
// is nullopt (each model's matching or fitting then fails after its first rating).
struct CondBatchSettings {
  CondBatchMode Mode = CondBatchMode::Fitting;
  std::optional<vb::Single> TolQ, TolDP;
};

// The eight values of a model's first rating, before any correction factor is changed (W, %, Pa,
// %, degC, W/m, degC, %); -999 where not set.
namespace CondInitialRating {
inline constexpr int Qcalc = 0, Margin = 1, wDPTot = 2, DPDeviation = 3, wTuCalc = 4, QPerTubeLength = 5,
                     rTdewMatch = 6, MarginMatch = 7, kUpper = 7;
}

// Rates one prepared model in the settings' mode (targetDP: the catalogue pressure drop in Pa) and
// leaves the last rating in out, the adjusted inputs in in, the first rating in initial (fitting
// only) and the engine status in lngErr / sErrMsg. What it has to tell the user is appended to
// messages; why a matching or fitting that did not agree within its passes stopped goes to
// disagreement (empty when it agreed). Safe on any thread with an engine of that thread.
void MakeCalculation(const CondBatchSettings& settings, vb::Single targetDP, com::ObjectPtr& engine,
                     com::Array<vb::Single>& in, com::Array<vb::Single>& check, com::Array<vb::Single>& out,
                     com::Array<vb::Single>& initial, vb::Long& lngErr, std::string& sErrMsg,
                     std::vector<BatchMessage>& messages, std::string* disagreement = nullptr);
// The capacity factor that would make the condensing zone (capacity less the subcooling zone) carry
// the target capacity (W), from the factor the rating used.
vb::Single CalculateNewCorrFactorQ(vb::Single target, const com::Array<vb::Single>& out);
// The pressure-drop factor that would make the tube-side pressure drop the target (Pa).
vb::Single CalculateNewCorrFactorDP(vb::Single target, const com::Array<vb::Single>& out);

using CondBatchEvents = BatchEvents;
using CondBatchRun = BatchRun;

// Rates the lines (a file that passed CheckBatchInput) with the caller's engine for the
// preparation, the rating step on the pool's threads (on the calling thread without a pool).
CondBatchRun RunCondenserBatch(const std::vector<std::string>& lines, const CondBatchSettings& settings,
                               com::ObjectPtr& engine, BatchRatingPool* pool, const CondBatchEvents& events = {});

// ---- Result file --------------------------------------------------------------------------------

// The lines of the result file: the program line, the nine header lines, one line per result, an
// empty line and the two tolerance lines (the boxes' texts as typed). Numbers with ".".
// The result lines are formatted on the pool's threads when one is given.
std::vector<std::string> CondenserBatchResultLines(const std::vector<std::string>& inputLines,
                                                   const CondBatchRun& run, const std::string& tolQText,
                                                   const std::string& tolDPText, BatchRatingPool* pool = nullptr);
// Writes them to path as a whole or not at all (an earlier file stays as it was); a failure is
// raised (vb::Error) for the caller to report.
void WriteCondenserBatchResult(const std::filesystem::path& path, const std::vector<std::string>& resultLines);

// The body of the run's report: one line per result with a warning or an error, then the notes.
std::string CondenserBatchReport(const CondBatchRun& run);

}  // namespace trelm
