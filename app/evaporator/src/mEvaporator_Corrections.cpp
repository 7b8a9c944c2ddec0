// The evaporator's correction factors: the capacity and commercial factors of a model and the
// refrigerant factor of the tube-side coefficient, from the empirical tables of the product
// database, for the evaporator (queries ..._E) and the heat-pump condenser (..._C).
#include <string>
#include <vector>

#include "mDatabase.h"
#include "mDatabase_Corrections.h"
#include "mEvaporator.h"
#include "mMsgFixed.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {

constexpr const char* kTitle = "Warning!";

// How a lookup ended: the row of the refrigerant or the general row, nothing with the general row
// as no fallback either (a notice), or a reference code without a row (the run stops).
enum class Lookup { Found, Missing, ReferenceMissing };

// The row of the code sought: the first row whose list names it; without a reference code the
// row for every refrigerant as fallback.
Lookup FindCorrectionRow(const std::vector<CorrectionRow>& rows, vb::Long refCode, vb::Long refCodeGen,
                         const CorrectionRow*& chosen) {
  const bool byReference = refCodeGen >= 0;
  bool found = false;
  const std::string codes = FindRefCodeList(rows, byReference ? refCodeGen : refCode, found);
  chosen = found ? FirstMatch(rows, &CorrectionRow::RefCodes, com::Variant(codes)) : nullptr;
  if (chosen) return Lookup::Found;
  if (byReference) return Lookup::ReferenceMissing;
  chosen = FirstMatch(rows, &CorrectionRow::All, com::Variant(vb::Long(1)));
  return chosen ? Lookup::Found : Lookup::Missing;
}

}  // namespace

bool AssignCorrectiveFactors_E(const std::string& series, const std::string& model, vb::Single dpBrine, bool boEvap,
                               vb::Long refCode, vb::Single& corrFactor, vb::Single& corrDP, vb::Single& commCF,
                               vb::Long refCodeGen, CorrectiveFactorRows* run) {
  constexpr const char* kRoutine = "AssignCorrectiveFactors_E";
  corrFactor = 1.0f;
  commCF = 1.0f;
  // The secondary fluid's pressure-drop factor of the model is only handed on.
  corrDP = dpBrine;
  try {
    const std::string query = boEvap ? "E_GetCorrectiveFactors_E" : "E_GetCorrectiveFactors_C";
    std::vector<CorrectionRow> own;
    const std::vector<CorrectionRow>& rows = ModelCorrectionRows(run, query, series, model, own);
    // A model without correction rows is rated as calculated, silently.
    if (rows.empty()) return true;

    const CorrectionRow* chosen = nullptr;
    bool result = true;
    switch (FindCorrectionRow(rows, refCode, refCodeGen, chosen)) {
      case Lookup::Found:
        corrFactor = chosen->Factor.ToSingle();
        commCF = chosen->CommCF.ToSingle();
        break;
      case Lookup::Missing:
        ShowProgramMessage(msgkind::Notice,
                           std::string("The correction factors related with the selected refrigerant") +
                               " are missing from the database. Calculated performances" +
                               " are theoretical and not validated.",
                           kTitle, "", "", "", kRoutine);
        break;
      case Lookup::ReferenceMissing:
        ShowProgramMessage(msgkind::Critical,
                           "The correction factors related with the refrigerant code " + vb::CStr(refCodeGen) +
                               " are missing from the database. End of calculation!",
                           kTitle, "", "", "", kRoutine);
        result = false;
        break;
    }
    // A commercial factor of 0 or less is none.
    if (commCF <= 0) commCF = 1.0f;
    return result;
  } catch (const vb::Error& e) {
    // The passed-over error leaves the factors as they are and the run goes on.
    if (e.Number() == kPassedOverDbError) return true;
    ReportError(msgkind::Critical, e, kRoutine);
  }
  return false;
}

bool AssignRefCorrectiveFactors_E(bool boEvap, vb::Long refCode, vb::Single& refFactor, vb::Long refCodeGen) {
  constexpr const char* kRoutine = "AssignRefCorrectiveFactors_E";
  refFactor = 1.0f;
  try {
    db::Recordset records;
    OpenSavedQuery(records, boEvap ? "E_GetCorrFactorsRef_E" : "E_GetCorrFactorsRef_C", {});
    const std::vector<CorrectionRow> rows = ReadCorrectionRows(records);
    if (rows.empty()) return true;
    const CorrectionRow* chosen = nullptr;
    switch (FindCorrectionRow(rows, refCode, refCodeGen, chosen)) {
      case Lookup::Found:
        refFactor = chosen->Factor.ToSingle();
        return true;
      case Lookup::Missing:
        ShowProgramMessage(msgkind::Notice,
                           std::string("The correction factor related with the selected refrigerant") +
                               " is missing from the database. Calculated performances" +
                               " are theoretical and not validated.",
                           kTitle, "", "", "", kRoutine);
        return true;
      case Lookup::ReferenceMissing:
        ShowProgramMessage(msgkind::Critical,
                           "The correction factor related with the refrigerant code " + vb::CStr(refCodeGen) +
                               " is missing from the database. End of calculation!",
                           kTitle, "", "", "", kRoutine);
        return false;
    }
  } catch (const vb::Error& e) {
    // The passed-over error leaves the factors as they are and the run goes on.
    if (e.Number() == kPassedOverDbError) return true;
    ReportError(msgkind::Critical, e, kRoutine);
  }
  return false;
}

}  // namespace trelm
