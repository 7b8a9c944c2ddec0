// The class frame of the evaporator engine: its method table, class initialisation, set-up methods,
// the temperature differences and the geometry check, and the class factory of libMorvi.so.
#include "cSTEvapInside.h"

#include <cmath>

#include "RefrigerantSets.h"
#include "com/module.h"
#include "com/server.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace morvi {

namespace {
// An address inside this library, to find the folder the library lies in.
void LibraryAnchor() {}

// Every entry this class makes itself carries quantity 18: no unit conversion of its values.
constexpr vb::Long kNoUnit = 18;
}  // namespace


const com::MethodTable<cSTEvapInside>& cSTEvapInside::Methods() {
  static const com::MethodTable<cSTEvapInside> table = [] {
    using E = cSTEvapInside;
    com::MethodTable<cSTEvapInside> t;
    t.Add("CalculateMeanRefTemperature", &E::CalculateMeanRefTemperature)
        .Add("CalculateInletQuality", &E::CalculateInletQuality)
        .Add("CalculateTPref", &E::CalculateTPref)
        .Add("CalculateDTML", &E::CalculateDTML)
        .Add("CalculateOHTC", &E::CalculateOHTC)
        .Add("CalculateDryoutQuality", &E::CalculateDryoutQuality)
        .Add("MakeEvapRating", &E::MakeEvapRating)
        .Add("MakeEvapRatingNEW", &E::MakeEvapRatingNEW)
        .Add("MakeFloodRating", &E::MakeFloodRating)
        .Add("MakeCondRating", &E::MakeCondRating)
        .Add("MakeCondRatingNEW", &E::MakeCondRatingNEW)
        .Add("MakeDesupRating", &E::MakeDesupRating)
        .Add("MakeOilHeaterRating", &E::MakeOilHeaterRating)
        .Add("MakeOilHeaterRating_NTU", &E::MakeOilHeaterRating_NTU)
        .Add("CalculateDT", &E::CalculateDT)
        .Add("CalculateEvaporatingFluidProperties", &E::CalculateEvaporatingFluidProperties)
        .Add("CalculateTCbub", &E::CalculateTCbub)
        .Add("CalculateCondensingFluidProperties", &E::CalculateCondensingFluidProperties)
        .Add("CalculateALFAE", &E::CalculateALFAE)
        .Add("CalculateALFAIvap", &E::CalculateALFAIvap)
        .Add("CalculateALFAIcon", &E::CalculateALFAIcon)
        .Add("CalculateALFAIsuph", &E::CalculateALFAIsuph)
        .Add("CalculateBrineProperties", &E::CalculateBrineProperties)
        .Add("CalculateDPSHELL", &E::CalculateDPSHELL)
        .Add("CalculateDPTUBEsuph", &E::CalculateDPTUBEsuph)
        .Add("CalculateDPTUBE2ph", &E::CalculateDPTUBE2ph)
        .Add("BalanceBrineSide", &E::BalanceEnteredBrineSide)
        .Add("BalanceCondSide", &E::BalanceCondSide)
        .Add("WriteArrayToCSV", &E::WriteArrayToCSV)
        .Add("SetFluid_CAS", &E::SetFluid_CAS)
        .Add("SetWorkingFolder_CAS", &E::SetWorkingFolder_CAS)
        .Add("Test_CAS", &E::Test_CAS);
    return t;
  }();
  return table;
}

cSTEvapInside::cSTEvapInside() : ResultFolder(com::ModuleFolder(reinterpret_cast<const void*>(&LibraryAnchor))) {
  st::InitializeEngineObjects(st::MorviGlobals(), ResultFolder);
}

// ---- Set-up methods -------------------------------------------------------------------------------

void cSTEvapInside::WriteArrayToCSV(com::Array<vb::Single>& sngOUT, std::string& sCSVfile, vb::Long& lngErr,
                                    std::string& sErrMsg, std::optional<std::string> sWhichData) {
  st::WriteArrayToCSV(sngOUT, sCSVfile, lngErr, sErrMsg, sWhichData);
}

void cSTEvapInside::SetFluid_CAS(vb::Long lngFluidCode, vb::Single sngConcentration, vb::Integer& iSide,
                                 vb::Long& lngErr, std::string& sErrMsg) {
  // The kept refrigerant sets belong to the fluid they were computed for.
  thread_local vb::Long lastCode = 0;
  thread_local vb::Single lastConcentration = 0;
  if (iSide == 2 && (lngFluidCode != lastCode || sngConcentration != lastConcentration)) ForgetRefrigerantSets();
  if (iSide == 2) lastCode = lngFluidCode, lastConcentration = sngConcentration;
  st::SetFluid_CAS(st::MorviGlobals(), lngFluidCode, sngConcentration, iSide, lngErr, sErrMsg);
}

void cSTEvapInside::SetWorkingFolder_CAS(std::string sPath, vb::Long& lngErr, std::string& sErrMsg,
                                         std::optional<std::string> sDrive) {
  ForgetRefrigerantSets();  // another folder may hold other data
  st::SetWorkingFolder_CAS(st::MorviGlobals(), std::move(sPath), lngErr, sErrMsg, sDrive);
}

void cSTEvapInside::Test_CAS(vb::Single& sngt, vb::Single& sngX, com::Array<vb::Single>& sngResult,
                             vb::Integer& iSide, vb::Long& lngErr, std::string& sErrMsg) {
  sngResult.ReDim({{0, 2}});
  st::ErrorFrame("Test_CAS", lngErr, sErrMsg, [&] {
    constexpr st::PhysPropCode kCodes[] = {st::PhysPropCode::MolarMass, st::PhysPropCode::DensityLiq,
                                           st::PhysPropCode::DensityVap};
    for (int k = 0; k < 3; ++k)
      sngResult(k) = vb::CSng(st::GetPhysProp(st::MorviGlobals(), kCodes[k], sngt, vb::NotAvailableDbl, sngX, iSide));
  });
}

// ---- Temperature differences and geometry check ---------------------------------------------------

double cSTEvapInside::CalculateDTML(double& DT1, double& DT2, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  if (!st::ErrorFrame("CalculateDTML", lngErr, sErrMsg, [&] {
        if (DT1 * DT2 < 0) {
          // A temperature cross: the logarithmic mean does not exist.
          lngErr = st::kBlockingCheck;
          sErrMsg = st::AddWarning("", "W5577", vb::NotAvailable, vb::NotAvailable, kNoUnit);
          return;
        }
        // Within 0.01 K of each other (where ln(1) would divide by 0) the mean is the arithmetic one,
        // which the logarithmic mean meets there to (DT1 - DT2)^2 / (12 DT): taking the first
        // difference instead would step the mean by half their difference where the band begins.
        if (std::abs(DT1 - DT2) > 0.01)
          result = vb::Div(std::abs(DT1) - std::abs(DT2), vb::Log(vb::Div(DT1, DT2)));
        else
          result = (std::abs(DT1) + std::abs(DT2)) / 2;
      }))
    return 0;
  return result;
}

void cSTEvapInside::CalculateDT(bool& boCounterCurrent, double& rTdew, double& wTu, double& rTstart, double& wTi,
                                double& DT1, double& DT2, vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("CalculateDT", lngErr, sErrMsg, [&] {
    if (boCounterCurrent) {
      DT1 = wTi - rTdew;
      DT2 = wTu - rTstart;
    } else {
      DT1 = wTi - rTstart;
      DT2 = wTu - rTdew;
    }
    if (DT1 * DT2 < 0) {
      // The secondary fluid crosses the refrigerant temperature at one end.
      lngErr = st::kBlockingCheck;
      if (DT1 <= 0) sErrMsg = st::AddWarning("", "W5504", vb::Format(DT1, "0.00"), vb::NotAvailable, kNoUnit);
      if (DT2 <= 0) sErrMsg = st::AddWarning("", "W5503", vb::Format(DT2, "0.00"), vb::NotAvailable, kNoUnit);
    }
  });
}

double cSTEvapInside::CalculateOHTC(double& Qnom, double& dblDTML, double& SperMeter, double& TubL, double& TubDL,
                                    double& TubN, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  if (!st::ErrorFrame("CalculateOHTC", lngErr, sErrMsg, [&] {
        const double area = (TubL - TubDL) * SperMeter * TubN;  // exchanging surface, m2
        result = vb::Div(Qnom, vb::Checked(area * dblDTML));
      }))
    return 0;
  return result;
}

double cSTEvapInside::Check_Geometry_Angle(double method, double layout, const std::string& code, vb::Long& lngErr,
                                           std::string& sErrMsg) {
  double result = layout;
  if (!st::ErrorFrame("Check_Geometry_Angle", lngErr, sErrMsg, [&] {
        // Bell-Delaware's correction factors know the rotated triangular layout (4) only as the
        // triangular one (1).
        if (vb::Round(method, 3) == 0 && vb::Round(layout - 4, 3) == 0) {
          result = 1;
          sErrMsg = st::AddWarning(sErrMsg, code, vb::NotAvailable, vb::NotAvailable, kNoUnit);
        }
      }))
    return layout;
  return result;
}

}  // namespace morvi

// The library's type library and class factory.
COM_EXPORT const char ComTypeLibrary[] =
    "coclass cSTEvapInside {5B7E2C90-41A3-4F6D-8E12-3C9A7D400001}\n"
    "interface _cSTEvapInside {5B7E2C90-41A3-4F6D-8E12-3C9A7D400002}\n";

COM_EXPORT int32_t DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** factory) {
  static const com::ClassEntry classes[] = {
      {"cSTEvapInside", [] { return com::ObjectPtr(std::make_shared<morvi::cSTEvapInside>()); }},
  };
  return com::GetClassObject(ComTypeLibrary, classes, clsid, iid, factory);
}
