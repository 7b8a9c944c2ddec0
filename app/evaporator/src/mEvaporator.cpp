// The evaporator database module: model queries, the series' check values, the geometry of the
// engine input and the application's check values and correction switches.
#include "mEvaporator.h"

#include <string_view>

#include "forms/controls.h"
#include "mDatabase.h"
#include "mGenericUtility.h"
#include "mMsgFixed.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {

// The "[NC?]" parameter: the circuits text between two wildcards.
std::string CircuitsPattern(const std::string& nc) { return "%" + nc + "%"; }

namespace in = morvi::EvapRatingIn;

// Ties one index of the rating input array to the record field that fills it. Fields are looked up
// by name, so the column order of the query does not matter, but a renamed column must be renamed
// here too.
struct GeometrySlot {
  int slot;
  const char* field;
};

// The record fields of the geometric slots, in the order they are written (a failure stops there).
// FFenhI is read twice: the tube-side friction enhancement is also the shell-side multiplier.
constexpr GeometrySlot kGeometrySlots[] = {
    {in::refin, "refin"},         {in::refout, "refout"},
    {in::BRINEIN, "BRINEIN"},     {in::BRINEOUT, "BRINEOUT"},
    {in::sRatio, "sRatio"},       {in::NPRef, "NPRef"},
    {in::NPBRINE, "NPBRINE"},     {in::DINT, "DINT"},
    {in::TubePitch, "TubePitch"}, {in::TubeDisposition, "TubeDisposition"},
    {in::UTUBE, "UTUBE"},         {in::CONDUCTIVITY, "CONDUCTIVITY"},
    {in::LT, "LT"},               {in::DL, "DL"},
    {in::DEend, "DEend"},         {in::SextM, "SextM"},
    {in::DEbase, "DEbase"},       {in::DEtip, "DEtip"},
    {in::FinHE, "FinHE"},         {in::FinThE, "FinThE"},
    {in::ThetaE, "ThetaE"},       {in::NFinE, "NFinE"},
    {in::FinPitchE, "FinPitchE"}, {in::AlfaE, "AlfaE"},
    {in::NstartE, "NstartE"},     {in::ExtSurfaceFlag, "ExtSurfaceFlag"},
    {in::DIend, "DIend"},         {in::SintM, "SintM"},
    {in::DIbase, "DIbase"},       {in::DItip, "DItip"},
    {in::FinHI, "FinHI"},         {in::FinThI, "FinThI"},
    {in::ThetaI, "ThetaI"},       {in::NFinI, "NFinI"},
    {in::FinPitchI, "FinPitchI"}, {in::AlfaI, "AlfaI"},
    {in::NstartI, "NstartI"},     {in::IntSurfaceFlag, "IntSurfaceFlag"},
    {in::DBAFFLE, "DBAFFLE"},     {in::DHOLE, "DHOLE"},
    {in::HW, "HW"},               {in::NBAFFLE, "NBAFFLE"},
    {in::L1, "L1"},               {in::L2, "L2"},
    {in::L3, "L3"},               {in::L4, "L4"},
    {in::L5, "L5"},               {in::LPASSLANE, "LPASSLANE"},
    {in::THBAFFLE, "THBAFFLE"},   {in::DOTL, "DOTL"},
    {in::NT, "NT"},               {in::NTW, "NTW"},
    {in::NSS, "NSS"},             {in::NCREF, "NCREF"},
    {in::NPASSLANE, "NPASSLANE"}, {in::FFenhI, "FFenhI"},
    {in::FFenhI2, "FFenhI"},
};

}  // namespace

// A failed query is reported here and goes no further, so the caller gets no error and has to look
// at the record set itself. The other query functions below work the same way.
void GetSeries_E(db::Recordset& records) {
  try {
    OpenSavedQuery(records, "E_GetSeries", {});
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "GetSeries_E");
  }
}

void GetPossibleTubeMaterial_E(const std::string& series, db::Recordset& records) {
  try {
    OpenSavedQuery(records, "E_GetPossibleTubeMaterial", {TextParam("[Series?]", series)});
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "GetPossibleTubeMaterial_E");
  }
}

// The circuits text goes in as a pattern, so "2" becomes "%2%" and an empty text "%%", while
// series and tube material are passed as they stand. CheckJobFileValues tells a failed query from
// an empty result by whether the records are open, so the error must stay inside this function.
void GetComboModels_E(db::Recordset& records, vb::Integer hp, const std::string& series,
                      const std::string& tubeMaterial, const std::string& nc) {
  try {
    OpenSavedQuery(records, "E_GetComboModels",
                   {TextParam("[NC?]", CircuitsPattern(nc)), TextParam("[Series?]", series),
                    TextParam("[TubeMaterial?]", tubeMaterial), IntegerParam("[HP?]", hp)});
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "GetComboModels_E");
  }
}

void GetModelData_E(const std::string& series, const std::string& model, const std::string& nc,
                    const std::string& tubeMaterial, vb::Integer hp, db::Recordset& records) {
  try {
    // The caller's record set is replaced first, so a query that fails cannot leave the rows of
    // the previous model in it to be taken for the new one.
    records = db::Recordset();
    OpenSavedQuery(records, "E_CollectModelData",
                   {TextParam("[Model?]", model), TextParam("[NC?]", CircuitsPattern(nc)),
                    TextParam("[Series?]", series), TextParam("[TubeMaterial?]", tubeMaterial),
                    IntegerParam("[HP?]", hp)});
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "GetModelData_E");
  }
}

// Both values are read as well as written: on entry they hold the values in force, which become
// the bounds for what the series record supplies. False means an error was reported; a series
// without a record is no error and gives true.
bool AssignSeriesChkVal_E(const std::string& series, vb::Single& dtSupeSF, vb::Single& outWApprMin) {
  // Bounds from the values in force: the series may raise the superheat factor and lower the
  // approach, never the other way.
  const vb::Single lower = dtSupeSF >= 0 ? dtSupeSF : 0.7f;
  // A negative value counts as not set and gives way to the fixed bound. With 2.0 in force, a
  // record of 3.0 is cut to 2.0 and one of 1.5 stays; with -1 in force, 3.0 is cut to 2.5.
  const vb::Single upper = outWApprMin >= 0 ? outWApprMin : 2.5f;
  db::Recordset records;
  // Each step on its own: the one passed-over error goes on with the next, any other ends here.
  bool failed = false;
  // Once a step has failed, the later ones do nothing, so the calls below can stand in plain
  // sequence without a test after each.
  auto step = [&](auto&& action) {
    if (failed) return;
    try {
      action();
    } catch (const vb::Error& e) {
      // Leaves failed unset, so the value this step should have read stays as it was and the next
      // step still runs.
      if (e.Number() == kPassedOverDbError) return;
      ReportError(msgkind::Critical, e, "AssignSeriesChkVal_E");
      failed = true;
    }
  };
  bool none = false;
  step([&] { OpenSavedQuery(records, "E_GetChkValues", {TextParam("[SERIES?]", series)}); });
  step([&] { none = records.RecordCount() == 0; });
  if (failed) return false;
  // Returns ahead of the bounds, so both values stay exactly as passed in, even a negative one.
  if (none) return true;
  step([&] { records.MoveFirst(); });
  step([&] { dtSupeSF = records.Field("DtSupe_SF").ToSingle(); });
  step([&] { outWApprMin = records.Field("OutWApprMin").ToSingle(); });
  if (failed) return false;
  // The bound also covers a read that was passed over: a factor that came in as -1 and was not
  // replaced ends as 0.7.
  if (dtSupeSF < lower) dtSupeSF = lower;
  if (outWApprMin > upper) outWApprMin = upper;
  return true;
}

vb::Single GetBrineCode_E(vb::Integer index) { return FluidCodeAt(ProgramGlobals.EvapBrines, index); }

// Reads the current row without moving, so records must already stand on the wanted model. An
// error is shown and handed back in err and errText rather than thrown; err is 0 on success. After
// a failure the slots written so far keep their new values and the rest their old ones, so the
// array is usable only when err is 0.
void AssignGeometricInputData_E(db::Recordset& records, com::Array<vb::Single>& ratingIn, vb::Long& err,
                                std::string& errText) {
  err = 0;
  try {
    ratingIn(in::Mode35) = 0.0f;
    for (const GeometrySlot& g : kGeometrySlots) ratingIn(g.slot) = records.Field(g.field).ToSingle();
    ratingIn(in::EvapCalcParam1) = ProgramGlobals.EvapCalcParam1;
    ratingIn(in::EvapCalcParam2) = ProgramGlobals.EvapCalcParam2;
    // Neutral factors; the correction factors of the model may replace them.
    ratingIn(in::CorrFactor) = 1.0f;
    ratingIn(in::CorrDPBRINE) = 1.0f;
  } catch (const vb::Error& e) {
    err = e.Number();
    errText = e.Description();
    ShowProgramMessage(msgkind::Critical, "Error " + vb::CStr(err) + "\r\n" + errText, "Warning!", "", "", "",
                       "AssignGeometricInputData_E");
  }
}

// Has no handler of its own, so a field that cannot be read raises its error in the caller. The
// division is done in double and only the result is narrowed: 7200 in the record gives 2.
void AssignMaxBrineFlow_E(bool /*boEvap*/, db::Recordset& records, com::Array<vb::Single>& checkValues) {
  checkValues(morvi::EvapRatingCheck::WMAX) = vb::CSng(records.Field("WMAX").ToDouble() / 3600.0);
}

void AssignCorrExclusions_E(bool boEvap, const forms::ListBox& lstICorr, com::Array<vb::Single>& checkValues) {
  namespace chk = morvi::EvapRatingCheck;
  constexpr vb::Single kApplies = -999.0f, kExcluded = 0.0f;
  // Both slots are written before the early return, so an exclusion chosen for an earlier
  // calculation cannot linger in the array.
  checkValues(chk::ExclSizeCorr) = kApplies;
  checkValues(chk::ExclLowTCorr) = kApplies;
  // Only the developers may leave the corrections out, and only for the evaporator.
  if (!(ProgramGlobals.RDVersion && boEvap)) return;
  // The choice goes by position: the first item of the list must be the size correction and the
  // second the low-temperature one.
  checkValues(chk::ExclSizeCorr) = lstICorr.Selected(0) ? kExcluded : kApplies;
  checkValues(chk::ExclLowTCorr) = lstICorr.Selected(1) ? kExcluded : kApplies;
}

// In every other case factor is left alone, so the caller must have given it a value beforehand.
// The series name has to match exactly, including case.
void SetSeriesRefFactor_E(bool boEvap, const std::string& series, vb::Long refCode, vb::Single& factor) {
  if (boEvap && refCode == 81 && (series == "FENWAX-E" || series == "FENWAX3")) factor = 1.0f;
}

// Copies by position from index 0, so checkValues must reach at least as far as the source list;
// elements beyond it keep their values. Because it overwrites whatever lies in that range, it
// belongs before the functions that set single check values, such as AssignMaxBrineFlow_E and
// AssignCorrExclusions_E.
void CopyCheckValues_E(bool boEvap, com::Array<vb::Single>& checkValues) {
  const std::vector<vb::Single>& source = boEvap ? ProgramGlobals.EvapCheckValues : ProgramGlobals.HeatPumpCheckValues;
  for (size_t i = 0; i < source.size(); ++i) checkValues(static_cast<vb::Long>(i)) = source[i];
}

}  // namespace trelm
