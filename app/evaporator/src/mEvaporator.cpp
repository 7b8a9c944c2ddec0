#include "mEvaporator.h"

#include <string_view>

#include "mMsgFixed.h"
#include "morvi/EvapSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {

namespace in = morvi::EvapRatingIn;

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

void AssignMaxBrineFlow_E(bool /*boEvap*/, db::Recordset& records, com::Array<vb::Single>& checkValues) {
  checkValues(morvi::EvapRatingCheck::WMAX) = vb::CSng(records.Field("WMAX").ToDouble() / 3600.0);
}

void SetSeriesRefFactor_E(bool boEvap, const std::string& series, vb::Long refCode, vb::Single& factor) {
  if (boEvap && refCode == 81 && (series == "FENWAX-E" || series == "FENWAX3")) factor = 1.0f;
}

void CopyCheckValues_E(bool boEvap, com::Array<vb::Single>& checkValues) {
  const std::vector<vb::Single>& source = boEvap ? ProgramGlobals.EvapCheckValues : ProgramGlobals.HeatPumpCheckValues;
  for (size_t i = 0; i < source.size(); ++i) checkValues(static_cast<vb::Long>(i)) = source[i];
}

}  // namespace trelm
