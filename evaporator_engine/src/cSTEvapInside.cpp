#include "cSTEvapInside.h"

#include "com/module.h"
#include "com/server.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/convert.h"

namespace morvi {

namespace {
// An address inside this library, to find the folder the library lies in.
void LibraryAnchor() {}
}  // namespace

const com::MethodTable<cSTEvapInside>& cSTEvapInside::Methods() {
  static const com::MethodTable<cSTEvapInside> table = [] {
    com::MethodTable<cSTEvapInside> t;
    t.Add("WriteArrayToCSV", &cSTEvapInside::WriteArrayToCSV)
        .Add("SetFluid_CAS", &cSTEvapInside::SetFluid_CAS)
        .Add("SetWorkingFolder_CAS", &cSTEvapInside::SetWorkingFolder_CAS)
        .Add("Test_CAS", &cSTEvapInside::Test_CAS);
    return t;
  }();
  return table;
}

cSTEvapInside::cSTEvapInside() {
  st::InitializeEngineObjects(st::MorviGlobals(), com::ModuleFolder(reinterpret_cast<const void*>(&LibraryAnchor)));
}

void cSTEvapInside::WriteArrayToCSV(com::Array<vb::Single>& sngOUT, std::string& sCSVfile, vb::Long& lngErr,
                                    std::string& sErrMsg, std::optional<std::string> sWhichData) {
  st::WriteArrayToCSV(sngOUT, sCSVfile, lngErr, sErrMsg, sWhichData);
}

void cSTEvapInside::SetFluid_CAS(vb::Long lngFluidCode, vb::Single sngConcentration, vb::Integer& iSide,
                                 vb::Long& lngErr, std::string& sErrMsg) {
  st::SetFluid_CAS(st::MorviGlobals(), lngFluidCode, sngConcentration, iSide, lngErr, sErrMsg);
}

void cSTEvapInside::SetWorkingFolder_CAS(std::string sPath, vb::Long& lngErr, std::string& sErrMsg,
                                         std::optional<std::string> sDrive) {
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
