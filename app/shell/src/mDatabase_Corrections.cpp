/*
 * Supplies correction-factor rows per model and searches them by refrigerant code or by field
 * value. During a run, one query per series fills a cache grouped by model; without a run object,
 * each call queries its single model. Both paths build rows with the same helper, so the searches
 * work on either.
 */
#include "mDatabase_Corrections.h"

#include "mDatabase.h"
#include "mGenericUtility.h"
#include "vb/convert.h"
#include "vb/text.h"

namespace trelm {

namespace {

bool HasField(const db::Recordset& records, const std::string& name) {
  for (int i = 0; i < records.FieldCount(); ++i)
    if (vb::UCase(records.FieldName(i)) == vb::UCase(name)) return true;
  return false;
}

// A query without Comm_CF yields Null there, so the caller tests for the field once and passes the
// answer in for each row.
CorrectionRow CurrentCorrectionRow(const db::Recordset& records, bool commercial) {
  return {records.Field("REFCODE"), records.Field("ALL"), records.Field("Factor"),
          commercial ? records.Field("Comm_CF") : com::Variant(com::Null{})};
}

}  // namespace

std::vector<CorrectionRow> ReadCorrectionRows(db::Recordset& records) {
  std::vector<CorrectionRow> rows;
  // Moving to the first row of an empty query is an error.
  if (records.RecordCount() == 0) return rows;
  const bool commercial = HasField(records, "Comm_CF");
  for (records.MoveFirst(); !records.Eof(); records.MoveNext()) rows.push_back(CurrentCorrectionRow(records, commercial));
  return rows;
}

const std::vector<CorrectionRow>& CorrectiveFactorRows::Of(const std::string& query, const std::string& series,
                                                           const std::string& model) {
  // Series and model are keyed in capitals, so spellings that differ only in case share an entry;
  // the query name must match exactly.
  const auto key = std::make_pair(query, vb::UCase(series));
  auto found = read_.find(key);
  if (found == read_.end()) {
    // C_GetCorrectiveFactors_M becomes C_GetSeriesCorrectiveFactors_M: the same family, every model.
    const size_t get = query.find("_Get");
    const std::string seriesQuery =
        get == std::string::npos ? query : query.substr(0, get + 4) + "Series" + query.substr(get + 4);
    db::Recordset records;
    OpenSavedQuery(records, seriesQuery, {TextParam("[SERIES?]", series)});
    Models models;
    if (records.RecordCount() > 0) {
      const bool commercial = HasField(records, "Comm_CF");
      for (records.MoveFirst(); !records.Eof(); records.MoveNext())
        models[vb::UCase(FieldText(records, "MODEL"))].push_back(CurrentCorrectionRow(records, commercial));
    }
    // A series without rows is stored too, which saves asking again. If the query raises, nothing
    // is stored and the next call repeats it.
    found = read_.emplace(key, std::move(models)).first;
  }
  // Lives for the whole program, so the returned reference stays valid. References to found rows
  // last as long as this object, because later insertions do not move map entries.
  static const std::vector<CorrectionRow> kNone;
  const auto rows = found->second.find(vb::UCase(model));
  return rows == found->second.end() ? kNone : rows->second;
}

const std::vector<CorrectionRow>& ModelCorrectionRows(CorrectiveFactorRows* run, const std::string& query,
                                                      const std::string& series, const std::string& model,
                                                      std::vector<CorrectionRow>& own) {
  // With a run, own stays untouched; otherwise the result refers to own, which must outlive its
  // use.
  if (run) return run->Of(query, series, model);
  db::Recordset records;
  OpenSavedQuery(records, query, {TextParam("[SERIES?]", series), TextParam("[MODEL?]", model)});
  own = ReadCorrectionRows(records);
  return own;
}

std::string FindRefCodeList(const std::vector<CorrectionRow>& rows, vb::Long code, bool& found) {
  found = false;
  for (const CorrectionRow& row : rows) {
    const std::string codes = row.RefCodes.ToString();
    for (const std::string& part : SplitText(codes, "/")) {
      // Whole parts are compared as numbers: in "81/1004" code 1004 matches the second part and
      // the full text "81/1004" is returned, while code 100 matches nothing.
      if (vb::CLng(vb::CDbl(part)) == code) {
        found = true;
        return codes;
      }
    }
  }
  return "-999";
}

// The member pointer chooses the column to compare. The result points into rows and is valid only
// while that vector is unchanged.
const CorrectionRow* FirstMatch(const std::vector<CorrectionRow>& rows, com::Variant CorrectionRow::*field,
                                const com::Variant& value) {
  for (const CorrectionRow& r : rows)
    if (db::FilterMatch(r.*field, value)) return &r;
  return nullptr;
}

}  // namespace trelm
