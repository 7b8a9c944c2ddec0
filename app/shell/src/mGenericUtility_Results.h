#pragma once
// The result list of a rating form and the small procedures around one rated model: which models
// may be offered, their order, the row to preselect, the model designation, the pass code, the
// PED category, the tube-material check, a scaled ratio and the version check of job files.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "com/variant.h"
#include "vb/error.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace db {
class Recordset;
}

namespace trelm {

// True when a record's rating failed fatally (error level 2): the rating loops end their model loop
// on such a record.
inline bool IsFatalResult(const ModelResult& r) { return r.ErrLevel == 2; }

// Keeps the models that may be offered: ErrLevel below 1 and Out(slot) within
// minMargin <= Out(slot) <= maxMargin (Single comparison), in their order, from index 0. limit < 0
// examines the whole list; limit >= 0 examines records 0 to limit only and drops the rest, and a
// list of at most limit + 1 records is left as it is. When no record passes, the list is one empty
// record (empty CFG: no model can be offered).
// A list of a single record is left as it is, whatever its margin and level.
void FilterResults(ModelResults& results, vb::Single minMargin, vb::Single maxMargin, vb::Integer slot,
                   vb::Long limit);

// Orders the list: the records with a calculated margin (MarginOK) first, by Out(slot) ascending
// (descending for the series "ZW"), stable, then the others in their order. A list of one record is
// left alone. An error is reported ("Err ", routine "SortResult").
void SortResult(vb::Integer slot, ModelResults& results);

// The row to preselect. Series "ZW" (last record): the record with the largest positive
// Out(column) - Out(11), else 0. smallestNonNegative: the smallest Out(column) in [0, 1E35), else
// the upper bound. Otherwise the smallest |Out(column)| below 1E35, else 0. First of equal values.
// A record that the rating blocked or failed (ErrLevel 1 or more) is never chosen: where the rule
// would fall back on one, the first other record is taken, and -1 when every record is blocked.
// An error is reported ("Error ") and gives 0.
vb::Integer FindBestResultIndex(const ModelResults& results, vb::Integer column, bool smallestNonNegative);

// The margin (%) down to which a rating meets its duty: the lists' accepted shortfall of 1 %.
inline constexpr vb::Single kMarginMeetsDuty = -1.0f;

// The row to preselect where Out(column) is a margin (%, against the duty): the offered model that
// meets the duty with the least surplus (the smallest margin in [kMarginMeetsDuty, 1E35)); only when
// no offered model meets it, the one whose margin is closest to zero. A model short of the duty is
// never preferred to one that meets it. Series "ZW" follows its own rule of FindBestResultIndex.
// -1 when every record is blocked. The rule of all three rating forms.
vb::Integer FindCoveringResultIndex(const ModelResults& results, vb::Integer column);

// The model name with every "_" replaced by the circuit mark: series "VQ" "1" to "4" (empty
// circuits "1"), other series "S", "D", "T", "Q" for 1 to 4 circuits (empty "S"); any other number
// removes the underscores. A circuits text that is no number is error 13 for the caller.
std::string BuildModelDesignation(const std::string& series, const std::string& modelName,
                                  const std::string& circuits);

// "1P", "2P", "4P" for the configuration index 0, 1, 2; "" for any other.
std::string GetPassCode(vb::Integer index);

// The PED category of the refrigerant side, from the product PS x V in bar x litre: "PedExempt",
// "I", "II", "III" or "IV" (a value on a limit takes the lower category). Volume / divisor up to 1
// litre is exempt without asking the database; otherwise the fluid group comes from the saved
// query GetPEDFluid1. An error (no connection, a value that is no number) is reported ("Err ",
// routine "GetPEDcategory") and gives "".
std::string GetPEDcategory(const com::Variant& volume, const com::Variant& fluidCode, const com::Variant& pressure,
                           vb::Single divisor);

// False for ammonia (48) and carbon dioxide (5138) with copper or copper-nickel tubes ("CU",
// "CU/NI", any letter case); True otherwise.
bool IsMaterialCompatible(const std::string& tubeMaterial, vb::Single refrigerantCode);

// (a / b) * k in single precision, the quotient rounded to Single first. b = 0 is error 11 (0/0
// error 6) for the caller.
vb::Single ScaledRatio(vb::Single k, vb::Single a, vb::Single b);

// True when a job file whose first line is header ("name/version/date") must be refused: another
// program name (letter case ignored), or a version or a date that version.dat does not list. A
// header without version and date is refused. An error reading version.dat is reported ("Error ",
// routine "BadImportedFile") and the file is accepted.
bool BadImportedFile(const std::string& header);

// ---- Writing the result record of a rated model (the rating applications' result writers)

// The list grows or shrinks to 0 To index and keeps what it held.
void ResizeResults(ModelResults& results, vb::Integer index);

// A margin in percent with one decimal, "+" in front of one that is positive as formatted (0.01
// gives "0.0").
std::string SignedMarginText(vb::Single margin);

// The margin of a rating (%) as the record holds it: its text and MarginOK -1, or "-999" and
// MarginOK 0 when the engine computed none (a value at or below half of NotAvailable).
void RecordMargin(ModelResult& r, vb::Single margin);

// The sizes of the model record: VolumeB, VolumeR and ReserveR rounded to one decimal, then DEXT.
void RecordModelVolumes(const db::Recordset& records, ModelResult& r);

// A value of the model record rounded to one decimal through the format "0.0", as the result lists
// show volumes.
vb::Single OneDecimalValue(const com::Variant& value);

// The four connections of the model record: sizes refin, refout, BRINEIN, BRINEOUT, then their
// texts REFIN_String, REFOUT_String, BRINEIN_String, BRINEOUT_String (a Null field is error 94).
void RecordModelConnections(const db::Recordset& records, Connections& conn);

// The message texts of the rating and its error level: after an engine run-time error (a code other
// than 0 and 500000) the one text that says the stop in words (EngineStopText, "The rating") and
// level 2, without looking up the list; otherwise one text per entry of the list (one empty text for an empty list)
// and the level that `level` gives the status pair.
void RecordMessages(ModelResult& r, vb::Long lngErr, std::string& sErrMsg,
                    vb::Integer (*level)(vb::Long lngErr, const std::string& sErrMsg));

// A record that could not be written completely is no rated model: the error is reported under the
// writer's routine and the record is kept out of the models offered (margins "-999", not
// calculated, the error as its one message, level 1), whatever was written before.
void MarkNotRated(ModelResult* r, const vb::Error& e, const std::string& routine);
// The record's part of MarkNotRated: no margin, level blocked, the error as its one message.
void MarkRecordNotRated(ModelResult& r, const vb::Error& e);

// Writes a result file whole or not at all: write fills the stream of a file beside the target,
// which then takes the target's place (vb::ReplaceFile). A failure (a folder that does not exist, a
// target that cannot be replaced, a full disk, an error raised by write) is reported as a notice
// naming the file, under routine, and gives False: no partial file is left and an existing target
// stays as it was.
bool WriteResultFile(const std::string& path, const std::string& routine,
                     const std::function<void(std::ostream& file)>& write);

// The first line of a data file of the program, as it stands (single-byte text), without its line
// end. A missing file is error 53 with the file named, one that is no regular file or too large a
// data file is refused as every reader refuses it.
std::string FirstLineOfDataFile(const std::filesystem::path& file);

// The message of a run that a rating stopped (a fatal result): the result's first message and "End
// of calculation" on a line of its own. A rating the engine or the property component stopped (its
// record says so in words, "The rating ...") is said with the model: "The rating of the model ...".
std::string StoppedRatingText(const ModelResult& result);

}  // namespace trelm
