// The condenser database module: model queries, the geometry and correction factors of the engine
// input, and the design version of a series.
#include "mCondenser.h"

#include <string_view>
#include <utility>
#include <vector>

#include "pelna/CondSlots.h"
#include "mCondenser_Support.h"
#include "mDatabase_Corrections.h"
#include "mGenericUtility.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/math.h"
#include "vb/text.h"

namespace trelm {

using namespace condenser_detail;

namespace {

// The model-record queries share one pattern: a new recordset replaces the caller's.
void OpenModelRecords(const char* query, const char* routine, const std::string& series, const std::string& model,
                      const std::string& cfg, const std::string& tubeMaterial, db::Recordset& records) {
  try {
    // The caller's recordset is emptied before the query opens, so a query that fails cannot leave
    // the rows of the previously chosen model in it.
    records = db::Recordset();
    OpenSavedQuery(records, query,
                   {TextParam("[Model?]", model), TextParam("[Series?]", series), TextParam("[CFG?]", cfg),
                    TextParam("[TubeMaterial?]", tubeMaterial)});
  } catch (const vb::Error& e) {
    // The error stops here: it is shown under the name of the public routine and nothing is
    // returned, so callers can tell a failure only from the state of the recordset.
    ReportError(msgkind::Critical, e, routine);
  }
}

}  // namespace

// Opens into the recordset as the caller passes it, without the reset that OpenModelRecords does
// first. A failed query is reported and not passed on.
void GetModels_C(db::Recordset& records, const std::string& cfg, const std::string& series) {
  try {
    OpenSavedQuery(records, "C_GetModels", {TextParam("[CFG?]", cfg), TextParam("[SERIES?]", series)});
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "GetModels_C");
  }
}

// The first four arguments are all texts, so a swapped pair still compiles and simply looks up the
// wrong key. Keep the order series, model, configuration, tube material in step with
// OpenModelRecords.
void GetModelData_C(const std::string& series, const std::string& model, const std::string& cfg,
                    const std::string& tubeMaterial, db::Recordset& records) {
  OpenModelRecords("C_CollectModelData", "GetModelData_C", series, model, cfg, tubeMaterial, records);
}

// Selects by the same four keys as GetModelData_C and through the same helper; only the saved
// query and the routine name in an error report differ.
void GetTubeData_C(const std::string& series, const std::string& model, const std::string& cfg,
                   const std::string& tubeMaterial, db::Recordset& records) {
  OpenModelRecords("C_GetDataBrineDP", "GetTubeData_C", series, model, cfg, tubeMaterial, records);
}

void GetTubeMaterials_C(db::Recordset& records, const std::string& cfg, vb::Single brineCode) {
  try {
    OpenSavedQuery(records, "C_GetComboTubeMaterials", {TextParam("[CFG?]", cfg), SingleParam("[BrineCode?]", brineCode)});
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "GetTubeMaterials_C");
  }
}

// The query is asked with the sea-water code whatever fluid the user has chosen, so the answer
// describes the series and not the current selection. No row, several rows and a failed query all
// give false.
bool IsMarineSeries(const std::string& series, const std::string& cfg) {
  try {
    db::Recordset records;
    OpenSavedQuery(records, "C_CheckMarineSeries",
                   {TextParam("[Series?]", series), TextParam("[CFG?]", cfg), SingleParam("[BrineCode?]", kSeaWaterCode)});
    // One row names the series as built for sea water; more than one is an ambiguous catalogue.
    return records.RecordCount() == 1;
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "IsMarineSeries");
  }
  return false;
}

void GetSeries_C(db::Recordset& records, const std::string& cfg, vb::Single brineCode, const std::string& tubeMaterial) {
  try {
    OpenSavedQuery(records, "C_GetSeries",
                   {TextParam("[CFG?]", cfg), SingleParam("[BrineCode?]", brineCode),
                    TextParam("[TubeMaterial?]", tubeMaterial)});
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "GetSeries_C");
  }
}

// Writes the result into description in every case but one: after an error the caller's text stays
// as it was, because the assignment comes last.
void GetTubeDescription_C(vb::Integer idTube, const std::string& tubeMaterial, std::string& description) {
  try {
    db::Recordset records;
    OpenSavedQuery(records, "C_GetTubeDescription",
                   {IntegerParam("[ID_TUBE?]", idTube), TextParam("[TubeMaterial?]", tubeMaterial)});
    if (records.RecordCount() == 0) {
      description = "No description found";
      return;
    }
    records.MoveFirst();
    // Joined as texts: a field without a value adds nothing.
    const auto text = [&](std::string_view field) {
      const com::Variant& v = records.Field(field);
      return v.IsNull() ? std::string() : v.ToString();
    };
    // With the values "Low fin", "Cu" and 19 the text is "Low fin - Cu - DE=19mm". The separators
    // and the unit are fixed, so with a null "de" the last part reads "DE=mm".
    description = text("TubeDescription") + " - " + text("TubeMaterial") + " - DE=" + text("de") + "mm";
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "GetTubeDescription_C");
  }
}

// The routine argument is the name an error is reported under, so the message can point to the
// caller. The three outputs are assigned one after the other: an error part way leaves the later
// ones with the values the caller passed in.
void GetRefNozzle_C(const std::string& series, const std::string& model, vb::Single& refIn, vb::Single& refOut,
                    vb::Integer& nozzleCfg, const std::string& routine) {
  try {
    db::Recordset records;
    OpenSavedQuery(records, "C_GetRefNozzle", {TextParam("[Series?]", series), TextParam("[Model?]", model)});
    refIn = records.Field("refin").ToSingle();
    refOut = records.Field("refout").ToSingle();
    nozzleCfg = records.Field("RefNozzleCfg").ToInteger();
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, routine);
  }
}

// Sea water keeps its own code and every other fluid becomes -1, so fluids other than sea water
// cannot be told apart by the result.
vb::Single GetBrineCodeParam_C(vb::Single fluidCode) { return fluidCode == kSeaWaterCode ? kSeaWaterCode : -1.0f; }

// Flow from the heat balance q / (cp * (t1 - t2)): q = 100, cp = 4, t1 = 35 and t2 = 30 give 5.
// The sign follows t1 - t2, so the order of the temperatures matters. A negative q gives -999
// instead of a flow, which callers have to tell from a real result.
vb::Single CalculateBrineFlow_C(vb::Single q, vb::Single cp, vb::Single t1, vb::Single t2) {
  if (q < 0) return -999.0f;
  const double dt = static_cast<double>(t1) - static_cast<double>(t2);
  return vb::CSng(vb::Div(static_cast<double>(q), static_cast<double>(cp) * dt));
}

// ---- Geometry -----------------------------------------------------------------------------------

namespace {

// Writes the "/"-separated numbers of a tube-row or tube-per-pass text into consecutive slots
// from `first`; a value beyond the array's last slot is a subscript error.
void WriteSlotList(com::Array<vb::Single>& ratingIn, int first, const std::string& text) {
  // The text "8/10/12" with first = 20 writes slots 20, 21 and 22. Slots after the last number are
  // not touched, so the caller has to preset them.
  const std::vector<std::string> parts = SplitText(text, "/");
  for (size_t k = 0; k < parts.size(); ++k) {
    ratingIn(first + static_cast<int32_t>(k)) = vb::CSng(vb::CDbl(parts[k]));
  }
}

}  // namespace

// Fills the geometry slots of the engine input from the current record, which must already stand
// on the wanted model. err is 0 after success and the error number otherwise; errText is written
// only on an error. Slots are written as the fields are read, so after a nonzero err the array may
// hold a mix of new and old values and must not be used as a whole.
void AssignGeometricInputData_C(db::Recordset& records, com::Array<vb::Single>& ratingIn, vb::Long& err,
                                std::string& errText) {
  namespace in = pelna::CondRatingIn;
  err = 0;
  try {
    const auto num = [&](std::string_view field) { return records.Field(field).ToSingle(); };
    ratingIn(in::NPRef) = num("NPRef");
    ratingIn(in::NPASSES) = num("NPASSES");
    ratingIn(in::NTUBES) = num("NTUBES");
    ratingIn(in::NTALIGNED) = num("NTALIGNED");
    ratingIn(in::LTUBE) = num("LTUBE");
    ratingIn(in::DLTUBE) = num("DLTUBE");
    // Inside diameter of the shell from its outside diameter and wall.
    ratingIn(in::DIshell) = vb::CSng(records.Field("DEXT").ToDouble() - 2.0 * records.Field("Thickness").ToDouble());
    // Has to be set before the nozzle distance below, which reads this slot back to choose its
    // formula.
    ratingIn(in::RefNozzleCfg) = num("RefNozzleCfg");
    // A measured free area of the support plates, where the catalogue has one, wins.
    const com::Variant& measured = records.Field("FAreaBaffleM");
    // Only a null counts as not measured. A measured value of 0 is taken as it stands and does not
    // fall back to "FAreaBaffle".
    ratingIn(in::FAreaBaffle) = measured.IsNull() ? num("FAreaBaffle") : measured.ToSingle();
    ratingIn(in::BaffleNumber) = num("BaffleNumber");
    ratingIn(in::CONDUCTIVITY) = num("CONDUCTIVITY");
    // Distance the vapour travels from inlet to outlet nozzle: with a central inlet (configuration
    // 2) twice the outlet's distance from its tube sheet, otherwise the sum of both distances.
    if (vb::Round(static_cast<double>(ratingIn(in::RefNozzleCfg)) - 2.0, 2) == 0.0) {
      // With a "DistanceROP" of 900 the distance is 1800; "DistanceRIP" plays no part in this
      // case.
      ratingIn(in::RefNozzleDistance) = vb::CSng(2.0 * records.Field("DistanceROP").ToDouble());
    } else {
      // With 150 at the inlet and 200 at the outlet the distance is 350.
      ratingIn(in::RefNozzleDistance) =
          vb::CSng(records.Field("DistanceRIP").ToDouble() + records.Field("DistanceROP").ToDouble());
    }
    ratingIn(in::refin) = num("refin");
    ratingIn(in::refout) = num("refout");
    ratingIn(in::BRINEIN) = num("BRINEIN");
    ratingIn(in::BRINEOUT) = num("BRINEOUT");
    ratingIn(in::sRatio) = num("sRatio");
    ratingIn(in::TubePitch) = num("TubePitch");
    ratingIn(in::TubeDisposition) = num("TubeDisposition");
    ratingIn(in::SextM) = num("SextM");
    ratingIn(in::DEbase) = num("DEbase");
    ratingIn(in::DEtip) = num("DEtip");
    ratingIn(in::FinHE) = num("FinHE");
    ratingIn(in::FinThE) = num("FinThE");
    ratingIn(in::Theta) = num("Theta");
    ratingIn(in::FinPitch) = num("FinPitch");
    ratingIn(in::Gamma) = num("Gamma");
    ratingIn(in::ExtSurfaceFlag) = num("ExtSurfaceFlag");
    ratingIn(in::SintM) = num("SintM");
    ratingIn(in::DIbase) = num("DIbase");
    ratingIn(in::DItip) = num("DItip");
    ratingIn(in::NSTART) = num("NSTART");
    ratingIn(in::FinHI) = num("FinHI");
    ratingIn(in::Alfa) = num("Alfa");
    ratingIn(in::IntSurfaceFlag) = num("IntSurfaceFlag");
    // This factor and Factor83 come from the program's settings and not from the model record, so
    // they are the same for every model until the settings change.
    ratingIn(in::XTCoefficient) = ProgramGlobals.CondCalcParam1;
    ratingIn(in::FFenh) = num("FFenh");
    ratingIn(in::Factor83) = ProgramGlobals.CondCalcParam2;
    // Correction factors start neutral; the correction lookup may replace them.
    ratingIn(in::CorrFactorQ) = 1.0f;
    ratingIn(in::CorrFactorDP) = 1.0f;
    ratingIn(in::Flag86) = 0.0f;
    ratingIn(in::HL1) = num("HL1");

    const std::string rows = FieldText(records, "NTLINE");
    // All six row slots are marked before the list is written, because the array may still hold
    // the rows of another model. A text of "8/10/12" then fills NTLINE1 to NTLINE3 and leaves
    // NTLINE4 to NTLINE6 marked as not available. The loop and WriteSlotList both rely on these
    // slot numbers being consecutive.
    for (int s = in::NTLINE1; s <= in::NTLINE6; ++s) ratingIn(s) = vb::NotAvailable;
    WriteSlotList(ratingIn, in::NTLINE1, rows);

    for (int s = in::NTTxP1; s <= in::NTTxP4; ++s) ratingIn(s) = vb::NotAvailable;
    const com::Variant& perPass = records.Field("NTTxP");
    // A null here is a valid record: the per-pass slots stay marked as not available and err stays
    // 0. Anything added below this return would be skipped for such models.
    if (perPass.IsNull()) return;
    WriteSlotList(ratingIn, in::NTTxP1, perPass.ToString());
  } catch (const vb::Error& e) {
    // The error is both shown to the user and handed back, so the caller can stop without showing
    // it a second time.
    err = e.Number();
    errText = e.Description();
    ReportError(msgkind::Critical, e, "AssignGeometricInputData_C");
  }
}

// ---- Correction factors -------------------------------------------------------------------------

namespace {

// The series whose copper-nickel (or other non-copper) models take the factors of one reference
// model of the MJX series.
constexpr const char* kReferenceSeries = "TQ";
constexpr const char* kReferenceModelSeries = "MJX";
constexpr const char* kReferenceModel = "MJX417-6";

// The correction-factor query of a configuration: single pass (M), two passes (T), four passes (C);
// empty when the code names none of them.
std::string CorrectionQueryOf(const std::string& cfg) {
  // The digits are looked for anywhere in the code, but the letters must be the whole of it: "2P"
  // and "T" both give the two-pass query. The tests run in the order 1, 2, 4 and the first hit
  // wins, so a code holding both 1 and 2 counts as single pass.
  if (cfg.find('1') != std::string::npos || cfg == "M") return "C_GetCorrectiveFactors_M";
  if (cfg.find('2') != std::string::npos || cfg == "T") return "C_GetCorrectiveFactors_T";
  if (cfg.find('4') != std::string::npos || cfg == "C") return "C_GetCorrectiveFactors_C";
  return "";
}

const char* kTheoretical = " are theoretical and not validated.";

}  // namespace

// Finds the capacity factor for a model and refrigerant and combines the two pressure-drop factors
// into dpFactor. True means the calculation may go on, even when no factor was found and
// capacityFactor is 1. False means it must stop: a requested reference refrigerant has no factor,
// or an error was reported. corrDP and commCorrDP are also outputs, since the rules below may
// overwrite the caller's values.
bool AssignCorrectiveFactors_C(const std::string& series, const std::string& model, const std::string& tubeMaterial,
                               vb::Single& corrDP, vb::Single& commCorrDP, const std::string& cfg, vb::Long refCode,
                               vb::Single& capacityFactor, vb::Single& dpFactor, vb::Long choice, vb::Long refRefCode,
                               CorrectiveFactorRows* run) {
  // Neutral from the start, so the paths that find no factor can return without setting it.
  capacityFactor = 1.0f;
  try {
    // The material is compared without regard to case, so "Cu" and "CU" both keep the model's own
    // factors.
    const bool referenceCase = series == kReferenceSeries && vb::UCase(tubeMaterial) != "CU";
    if (referenceCase) {
      corrDP = 1.0f;
      commCorrDP = 1.0f;
    } else if (commCorrDP <= 0 || vb::Round(static_cast<double>(choice) - 2.0, 3) == 0.0) {
      // Outside the reference case corrDP is kept and only this factor can be neutralised. With
      // corrDP = 1.2 and commCorrDP = 0.9, dpFactor is 1.08; with choice 2, or with commCorrDP at
      // 0 or below, it is 1.2.
      commCorrDP = 1.0f;
    }
    dpFactor = vb::CSng(static_cast<double>(corrDP) * static_cast<double>(commCorrDP));

    const std::string lookupSeries = referenceCase ? kReferenceModelSeries : series;
    const std::string lookupModel = referenceCase ? kReferenceModel : model;
    const std::string query = CorrectionQueryOf(cfg);
    if (query.empty()) {
      ShowProgramMessage(msgkind::Notice,
                         std::string("The correction factors are missing from the database. Calculated performances") +
                             kTheoretical,
                         kTitle, "", "", "", "AssignCorrectiveFactors_C");
      // The user has been told and the calculation goes on: dpFactor is already set and
      // capacityFactor stays 1.
      return true;
    }
    std::vector<CorrectionRow> own;
    // The rows are held by reference and own is lent to the call, so own must stay in scope for as
    // long as rows is read.
    const std::vector<CorrectionRow>& rows = ModelCorrectionRows(run, query, lookupSeries, lookupModel, own);
    // A model without correction rows is accepted silently with a capacity factor of 1, even when
    // a reference refrigerant was asked for.
    if (rows.empty()) return true;

    // The first row whose code list holds the refrigerant looked for.
    const bool byReference = refRefCode >= 0;
    // A reference code of 0 or more replaces the selected refrigerant in the search; a negative
    // one means that no reference was chosen.
    const vb::Long wanted = byReference ? refRefCode : refCode;
    bool found = false;
    const std::string matched = FindRefCodeList(rows, wanted, found);
    const CorrectionRow* chosen = FirstMatch(rows, &CorrectionRow::RefCodes, com::Variant(matched));
    // The search takes two steps: the code list that holds the refrigerant, then the row carrying
    // exactly that list. Both must succeed, since matched alone does not tell whether anything was
    // found.
    if (found && chosen) {
      capacityFactor = chosen->Factor.ToSingle();
      return true;
    }
    // A reference refrigerant was asked for by name, so the general row below is not accepted in
    // its place. This test must stay ahead of that fallback.
    if (byReference) {
      ShowProgramMessage(msgkind::Critical,
                         "The correction factors related with the refrigerant code " + vb::CStr(refRefCode) +
                             " are missing from the database. End of calculation!",
                         kTitle, "", "", "", "AssignCorrectiveFactors_C");
      return false;
    }
    // The row flagged with All = 1 serves refrigerants that no code list names. Without it the
    // factor stays 1 and the user is warned, but the calculation still goes on.
    if (const CorrectionRow* all = FirstMatch(rows, &CorrectionRow::All, com::Variant(vb::Long(1)))) {
      capacityFactor = all->Factor.ToSingle();
    } else {
      ShowProgramMessage(msgkind::Notice,
                         std::string("The correction factors related with the selected refrigerant") +
                             " are missing from the database. Calculated performances" + kTheoretical,
                         kTitle, "", "", "", "AssignCorrectiveFactors_C");
    }
    return true;
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "AssignCorrectiveFactors_C");
  }
  return false;
}

// A falling cubic in d, held at its ends outside 1.8 to 5.1: d = 7 is computed as 5.1 and gives
// about 0.742, d = 1 as 1.8 and gives about 1.075. At 3 the curve itself would give about 1.002,
// so that point is returned as exactly 1 beforehand.
double OnePassSubcFactor_C(double d) {
  if (vb::Round(d - 3.0, 4) == 0.0) return 1.0;
  if (vb::Round(d - 5.1, 4) > 0.0) d = 5.1;
  if (vb::Round(d - 1.8, 4) < 0.0) d = 1.8;
  return -0.0087612 * d * d * d + 0.067664 * d * d - 0.23113 * d + 1.323;
}

// Limited only at the top: d = 8 is computed as 6 and gives about 1.254. There is no lower limit,
// so d = 0 gives 1.1695. The curve falls to its lowest point near 2.7 and then rises, so above 3
// it corrects in the opposite direction to the one-pass curve.
double MultiPassSubcFactor_C(double d) {
  if (vb::Round(d - 3.0, 4) == 0.0) return 1.0;
  if (vb::Round(d - 6.0, 4) > 0.0) d = 6.0;
  return 0.023525 * d * d - 0.12708 * d + 1.1695;
}

// From 30 upwards the factor is 1, where the curve arrives at about 0.9999, so there is no visible
// step. At 20 it is about 0.919, and below 10 it stays at the value for 10, about 0.853.
double BrineInletTempFactor_C(double t) {
  if (vb::Round(t - 30.0, 4) >= 0.0) return 1.0;
  if (vb::Round(t - 10.0, 4) < 0.0) t = 10.0;
  return 1.6783E-8 * t * t * t * t - 1.0055E-5 * t * t * t + 0.00063531 * t * t - 0.0056725 * t + 0.8562;
}

// The whole text must equal one of these four spellings. Any other, an empty one included, takes
// the multi-pass curve.
double SelectPassFactor_C(const std::string& cfg, double subcooling) {
  if (cfg == "1" || cfg == "1 pass" || cfg == "1 PASS" || cfg == "1P") return OnePassSubcFactor_C(subcooling);
  return MultiPassSubcFactor_C(subcooling);
}

// factor1 corrects for the subcooling and factor2 for the secondary fluid's inlet temperature.
// Both are set to 1 before the series test, so a series other than the two named gets neutral
// factors and not the caller's old values.
void GetPassFactors_C(const std::string& series, const std::string& cfg, vb::Single subcooling,
                      vb::Single brineInletTemp, vb::Single& factor1, vb::Single& factor2) {
  factor1 = 1.0f;
  factor2 = 1.0f;
  if (series != "TQ" && series != "TW") return;
  factor1 = vb::CSng(SelectPassFactor_C(cfg, subcooling));
  factor2 = vb::CSng(BrineInletTempFactor_C(brineInletTemp));
}

// ---- Series design version ----------------------------------------------------------------------

namespace {

// A value within its limit: the difference rounded to 2 decimals (ties to even) is not positive,
// so 0.005 above the limit still counts as within.
bool Within(vb::Single value, vb::Single limit) {
  return vb::Round(static_cast<double>(static_cast<vb::Single>(value - limit)), 2) <= 0.0;
}

// Gauge design pressure in bar, reduced by the check value's factor, as Pa absolute.
vb::Single AbsolutePressure(const com::Variant& barGauge, vb::Single reduction) {
  // The reduction applies to the gauge pressure only, before 1 bar is added for the atmosphere: 27
  // bar(g) gives 2800000 Pa with a factor of 1, and 2530000 Pa with 0.9.
  return vb::CSng((barGauge.ToDouble() * static_cast<double>(reduction) + 1.0) * 100000.0);
}

const char* kHPNeeded = "It is needed the High Pressure version with the selected refrigerant!";
const char* kTNeeded = "It is needed the High Temperature version with the required input conditions!";
const char* kTNeededTubes = "It is needed the High Temperature version with the required tube side input conditions!";
const char* kNotApprovedPressure = "This series is not approved at the required input conditions with ";
const char* kNotApprovedTemperature = "This series is not approved at the required input conditions";
const char* kNotApprovedTubes = "This series is not approved at the required input conditions!";
const char* kReduceTemperatures = "Please, reduce the tube side temperatures or the condensing temperature.";
const char* kSecondaryTooHot =
    "This series is not approved at the required input conditions (secondary fluid temperatures too high)!";
const char* kSecondaryUnderHP =
    "This series is not approved at the required input conditions! The selected refrigerant requires the High "
    "Pressure version but the secondary fluid temperatures require the High Temperature version.";

// Writes only these four slots, so the reduction factor kept in the same array survives and can be
// read again later. The four values share one type; the compiler will not notice a changed order.
void WriteLimits(com::Array<vb::Single>& check, vb::Single tdewMax, vb::Single pmax, vb::Single tvapMax,
                 vb::Single ttubeMax) {
  namespace ck = pelna::CondRatingCheck;
  check(ck::TdewMax) = tdewMax;
  check(ck::Pmax) = pmax;
  check(ck::TvapInMax) = tvapMax;
  check(ck::TtubeMax) = ttubeMax;
}

}  // namespace

void GetMaxPressure_C(const std::string& series, vb::Single reduction, SeriesDesignLimits& limits) {
  try {
    db::Recordset records;
    OpenSavedQuery(records, "C_GetMaxPressure", {TextParam("[SERIES?]", series)});
    if (records.RecordCount() == 0) {
      // Without limits of its own a series is taken as designed for 27 bar(g).
      limits.DesignPressure = 2800000.0f;
      // Only the design pressure is set, without the reduction. The other limits keep the values
      // the caller's structure started with.
      return;
    }
    records.MoveFirst();
    limits.DesignPressure = AbsolutePressure(records.Field("DESIGNPRESSURE"), reduction);
    limits.DesignTempShell = records.Field("DESIGNTEMP_SHELL").ToSingle();
    limits.DesignTempTubes = records.Field("DESIGNTEMP_TUBES").ToSingle();
    limits.HighPressure = AbsolutePressure(records.Field("HIGHPRESSURE"), reduction);
    limits.HighTempPressure = AbsolutePressure(records.Field("HIGHTEMP_PRESSURE"), reduction);
    limits.HighTempTempShell = records.Field("HIGHTEMP_TEMP_SHELL").ToSingle();
    limits.HighTempTempTubes = records.Field("HIGHTEMP_TEMP_TUBES").ToSingle();
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "GetMaxPressure_C");
  }
}

void GetSeriesVersion_C(com::Array<vb::Single>& check, const std::string& series, vb::Single refTemperature,
                        vb::Single refPressure, std::string& version, std::string& message) {
  namespace ck = pelna::CondRatingCheck;
  SeriesDesignLimits l;
  GetMaxPressure_C(series, check(ck::PdesignReduction), l);
  version = kVersionStandard;
  message.clear();
  const auto standard = [&] { WriteLimits(check, l.DesignTempShell, l.DesignPressure, l.DesignTempShell, l.DesignTempTubes); };
  const auto highPressure = [&] {
    WriteLimits(check, l.DesignTempShell, l.HighPressure, l.DesignTempShell, l.DesignTempTubes);
  };
  // The standard limits are written before any decision, so the early return and the not-approved
  // results still leave defined limits in check.
  standard();
  if (Within(refTemperature, l.DesignTempShell)) {
    if (Within(refPressure, l.DesignPressure)) return;
    if (Within(refPressure, l.HighPressure)) {
      version = kVersionHighPressure;
      message = kHPNeeded;
      // The high-pressure version raises the pressure limit alone; its temperature limits are
      // those of the standard version.
      highPressure();
    } else {
      version = kVersionNotApproved;
      message = kNotApprovedPressure;
    }
  } else if (Within(refTemperature, l.HighTempTempShell)) {
    if (Within(refPressure, l.HighTempPressure)) {
      version = kVersionHighTemperature;
      message = kTNeeded;
      WriteLimits(check, l.HighTempTempShell, l.HighTempPressure, l.HighTempTempShell, l.HighTempTempTubes);
    } else {
      version = kVersionHighPressure;
      message = kHPNeeded;
      highPressure();
    }
  } else {
    version = kVersionNotApproved;
    message = kNotApprovedTemperature;
  }
}

// Runs after GetSeriesVersion_C, which supplies version and the tube limit in check. True means
// this test adds no objection, not that the series is approved: an already refused series returns
// true at once so that its message is kept.
bool CheckSecondaryTemps_C(com::Array<vb::Single>& check, const std::string& series, vb::Single brineTemperature,
                           vb::Single refPressure, std::string& version, std::string& message) {
  if (version == kVersionNotApproved) return true;
  std::string working;
  if (version == kVersionHighTemperature) {
    working = kSecondaryTooHot;
  } else if (version == kVersionHighPressure) {
    working = kSecondaryUnderHP;
  }
  // Compares with the tube limit of the version chosen so far, not with a fixed one. When it
  // holds, version and message stay as they were.
  if (Within(brineTemperature, check(pelna::CondRatingCheck::TtubeMax))) return true;
  // Neither of these versions can be exchanged for another to gain a higher tube limit, so the
  // series is refused with the text prepared above.
  if (version == kVersionHighTemperature || version == kVersionHighPressure) {
    version = kVersionNotApproved;
    message = working;
    return false;
  }
  // A standard version gets one more chance, as a high-temperature version. The call changes
  // version itself and puts its text in working, which is copied to message on both outcomes.
  if (CheckHighTempVersion_C(check, series, brineTemperature, refPressure, version, working)) {
    message = working;
    return true;
  }
  version = kVersionNotApproved;
  message = working;
  return false;
}

// Tries to raise a standard version to high temperature because of the tube side. check is changed
// only on success; on a refusal it keeps the standard limits, while version and message are set.
bool CheckHighTempVersion_C(com::Array<vb::Single>& check, const std::string& series, vb::Single brineTemperature,
                            vb::Single refPressure, std::string& version, std::string& message) {
  namespace ck = pelna::CondRatingCheck;
  if (version != kVersionStandard) return false;
  SeriesDesignLimits l;
  // The limits are read from the database again, because check holds only those of the version
  // chosen so far.
  GetMaxPressure_C(series, check(ck::PdesignReduction), l);
  if (Within(brineTemperature, l.HighTempTempTubes)) {
    if (Within(refPressure, l.HighTempPressure)) {
      message = kTNeededTubes;
      // The shell's dew-temperature limit stays that of the standard version.
      check(ck::Pmax) = l.HighTempPressure;
      check(ck::TvapInMax) = l.HighTempTempShell;
      check(ck::TtubeMax) = l.HighTempTempTubes;
      version = kVersionHighTemperature;
      return true;
    }
    // Here the tubes would stand the temperature, but the refrigerant pressure is above what the
    // high-temperature version allows. The second line therefore advises lower temperatures, with
    // which that version may not be needed.
    message = std::string(kNotApprovedTubes) + kCrLf + kReduceTemperatures;
    version = kVersionNotApproved;
    return false;
  }
  // The secondary fluid is too hot even for the high-temperature version, so the pressure is not
  // looked at.
  message = kNotApprovedTubes;
  version = kVersionNotApproved;
  return false;
}

}  // namespace trelm
