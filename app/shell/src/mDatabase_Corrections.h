#pragma once
// The correction-factor rows of the product database, shared by the rating modules: the rows of one
// model for one application, each naming the refrigerant codes it holds ("81/1004") or marked as the
// row for every other refrigerant (ALL = 1), with its factor and, where the table has one, its
// commercial factor. The rows of a run are read once per series and handed out per model.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "com/variant.h"
#include "db/db.h"
#include "vb/types.h"

namespace trelm {

// One correction-factor row as the product database gives it. CommCF is Null where the query has
// no commercial factor.
struct CorrectionRow {
  com::Variant RefCodes;
  com::Variant All;
  com::Variant Factor;
  com::Variant CommCF;
};

// Every row of an open correction query, in query order (fields REFCODE, ALL, Factor and, when the
// query has it, Comm_CF).
std::vector<CorrectionRow> ReadCorrectionRows(db::Recordset& records);

// The correction-factor rows of a rating run, read once per query and series (the series query of
// the same family, "<X>_GetSeries..." beside "<X>_Get...", with the field MODEL) and handed out
// per model in the order the per-model query gives them. A model without rows gets none.
class CorrectiveFactorRows {
 public:
  const std::vector<CorrectionRow>& Of(const std::string& query, const std::string& series, const std::string& model);

 private:
  using Models = std::map<std::string, std::vector<CorrectionRow>>;  // by model name in capitals
  std::map<std::pair<std::string, std::string>, Models> read_;          // by query and series in capitals
};

// The rows of one model in query order: the run's rows when run is given (read once per series),
// otherwise the per-model query (parameters [SERIES?], [MODEL?]) read into own.
const std::vector<CorrectionRow>& ModelCorrectionRows(CorrectiveFactorRows* run, const std::string& query,
                                                      const std::string& series, const std::string& model,
                                                      std::vector<CorrectionRow>& own);

// The code list of the first row that names the refrigerant code: each "/"-separated part of a
// row's REFCODE is converted to a number and compared, in row order. "-999" when no row names it
// (found False). A part that is no number is error 13.
std::string FindRefCodeList(const std::vector<CorrectionRow>& rows, vb::Long code, bool& found);

// The first row whose field equals the value as a recordset filter compares them (texts without
// regard to letter case, numbers by value, Null matching nothing); nullptr when none does.
const CorrectionRow* FirstMatch(const std::vector<CorrectionRow>& rows, com::Variant CorrectionRow::*field,
                                const com::Variant& value);

}  // namespace trelm
