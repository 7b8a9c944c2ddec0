// The desuperheater database module: the model geometry of the engine input and the small
// lookups of the calculation run.
#include "mDesuperheater.h"

#include <string_view>
#include <vector>

#include "pelna/CondSlots.h"
#include "mCondenser.h"
#include "mCondenser_Support.h"
#include "mGenericUtility.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "shell/SharedRecords.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {

vb::Single BaffleNumberForLength(vb::Single tubeLength) {
  if (tubeLength >= kBaffleLengthSix) return 6.0f;
  if (tubeLength >= kBaffleLengthFour) return 4.0f;
  return 3.0f;
}

// The tubes of each pass, "n/n/..." into NTTxP1 on. A bundle of more than four passes cannot be
// described by the engine's input: the catalogue row is refused before any part is written.
void WriteTubesPerPass(com::Array<vb::Single>& sngIN, const std::string& text) {
  namespace in = pelna::CondRatingIn;
  const std::vector<std::string> parts = SplitText(text, "/");
  if (parts.size() > static_cast<size_t>(kMaxTubePasses)) {
    vb::Raise(vb::err::SubscriptOutOfRange, "NTTxP \"" + text + "\" gives " + vb::CStr(static_cast<vb::Long>(parts.size())) +
                                                " tube passes; a model has at most " +
                                                vb::CStr(static_cast<vb::Long>(kMaxTubePasses)));
  }
  for (size_t k = 0; k < parts.size(); ++k) sngIN(in::NTTxP1 + static_cast<int32_t>(k)) = vb::CSng(vb::CDbl(parts[k]));
}

}  // namespace

void AssignGeometricInputData_D(db::Recordset& rs, com::Array<vb::Single>& sngIN, vb::Long& lngErr,
                                std::string& sErrMsg) {
  namespace in = pelna::CondRatingIn;
  lngErr = 0;
  try {
    const auto num = [&](std::string_view field) { return rs.Field(field).ToSingle(); };
    sngIN(in::NPRef) = num("NPRef");
    sngIN(in::NPASSES) = num("NPASSES");
    sngIN(in::NTUBES) = num("NTUBES");
    sngIN(in::NTALIGNED) = num("NTALIGNED");
    sngIN(in::LTUBE) = num("LTUBE");
    sngIN(in::DLTUBE) = num("DLTUBE");
    // Inside diameter of the shell from its outside diameter and wall, in double before rounding.
    sngIN(in::DIshell) = vb::CSng(rs.Field("DEXT").ToDouble() - 2.0 * rs.Field("Thickness").ToDouble());
    sngIN(in::RefNozzleCfg) = num("RefNozzleCfg");
    sngIN(in::FAreaBaffle) = num("FAreaBaffle");
    sngIN(in::BaffleNumber) = 0.0f;
    sngIN(in::CONDUCTIVITY) = num("CONDUCTIVITY");
    sngIN(in::BaffleNumber) = BaffleNumberForLength(sngIN(in::LTUBE));
    sngIN(in::refin) = num("refin");
    sngIN(in::refout) = num("refout");
    sngIN(in::BRINEIN) = num("BRINEIN");
    sngIN(in::BRINEOUT) = num("BRINEOUT");
    sngIN(in::sRatio) = num("sRatio");
    sngIN(in::TubePitch) = num("TubePitch");
    sngIN(in::TubeDisposition) = num("TubeDisposition");
    sngIN(in::SextM) = num("SextM");
    sngIN(in::DEbase) = num("DEbase");
    sngIN(in::DEtip) = num("DEtip");
    sngIN(in::FinHE) = num("FinHE");
    sngIN(in::FinThE) = num("FinThE");
    sngIN(in::Theta) = num("Theta");
    sngIN(in::FinPitch) = num("FinPitch");
    sngIN(in::ExtSurfaceFlag) = num("ExtSurfaceFlag");
    sngIN(in::SintM) = num("SintM");
    sngIN(in::DIbase) = num("DIbase");
    sngIN(in::DItip) = num("DItip");
    sngIN(in::NSTART) = num("NSTART");
    sngIN(in::FinHI) = num("FinHI");
    sngIN(in::Alfa) = num("Alfa");
    sngIN(in::IntSurfaceFlag) = num("IntSurfaceFlag");
    sngIN(in::FFenh) = num("FFenh");
    // The desuperheater's method factor, set at start-up.
    sngIN(in::Factor83) = ProgramGlobals.DesupCalcParam;
    sngIN(in::CorrFactorQ) = 1.0f;
    sngIN(in::CorrFactorDP) = 1.0f;
    // The desuperheater rating's own switch (the condenser form writes 0 here).
    sngIN(in::Flag86) = 1.0f;
    for (int s = in::NTTxP1; s <= in::NTTxP4; ++s) sngIN(s) = vb::NotAvailable;
    const com::Variant& perPass = rs.Field("NTTxP");
    if (perPass.IsNull()) return;
    WriteTubesPerPass(sngIN, perPass.ToString());
  } catch (const vb::Error& e) {
    lngErr = e.Number();
    sErrMsg = e.Description();
    ReportError(msgkind::Critical, e, "AssignGeometricInputData_D");
  }
}

vb::Single GetApprovalTemperature_D(const std::string& value, vb::Long& /*code*/, std::string& /*text*/) {
  const vb::Single entered = vb::CSng(vb::CDbl(value));
  const vb::Single t =
      UnitCoversion(entered, ProgramGlobals.ActiveUnitSystem, -1, UnitQuantity::Temperature);
  const double rounded = vb::Round(static_cast<double>(t), 2);
  if (rounded <= kMinApprovalTemperature) return kMinApprovalTemperature;
  return vb::CSng(rounded);
}

vb::Single GetDesuperheaterBrineCode(vb::Integer index) {
  if (index < 0 || static_cast<size_t>(index) >= ProgramGlobals.DesupBrines.size())
    vb::Raise(vb::err::SubscriptOutOfRange);
  const vb::Single code = ProgramGlobals.DesupBrines[static_cast<size_t>(index)].FluidCode;
  // The engine knows sea water as water; the lower nozzle velocities are the program's concern.
  return code == kSeaWaterCode ? 1.0f : code;
}

void CopyCheckValues_D(com::Array<vb::Single>& target) {
  const auto& values = ProgramGlobals.DesupCheckValues;
  for (size_t i = 0; i < values.size(); ++i) target(static_cast<int32_t>(i)) = values[i];
}

void GetRefNozzle_D(const std::string& series, const std::string& model, vb::Single& refIn, vb::Single& refOut,
                    vb::Integer& nozzleCfg) {
  GetRefNozzle_C(series, model, refIn, refOut, nozzleCfg, "GetRefNozzle_D");
}

}  // namespace trelm
