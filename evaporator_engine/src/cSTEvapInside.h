#pragma once
// cSTEvapInside: the rating engine for refrigerant inside the tubes (dry-expansion evaporators and
// the same models used as heat-pump condensers). Each instance is a facade over the thread's module
// state: the property component's objects, the math object and the cached fluid record are shared
// by every instance on a thread.
#include <optional>
#include <string>

#include "com/array.h"
#include "com/object.h"
#include "vb/types.h"

namespace morvi {

class cSTEvapInside : public com::Dispatch<cSTEvapInside> {
 public:
  static constexpr std::string_view kClassName = "cSTEvapInside";
  static const com::MethodTable<cSTEvapInside>& Methods();

  // Class initialisation: fills the thread's empty object slots; a failure fails the creation.
  cSTEvapInside();

  void WriteArrayToCSV(com::Array<vb::Single>& sngOUT, std::string& sCSVfile, vb::Long& lngErr, std::string& sErrMsg,
                       std::optional<std::string> sWhichData);
  void SetFluid_CAS(vb::Long lngFluidCode, vb::Single sngConcentration, vb::Integer& iSide, vb::Long& lngErr,
                    std::string& sErrMsg);
  void SetWorkingFolder_CAS(std::string sPath, vb::Long& lngErr, std::string& sErrMsg,
                            std::optional<std::string> sDrive);
  // Probe of the property component: molar mass, liquid and vapour density at (sngt, quality sngX)
  // on side iSide, into sngResult(0..2).
  void Test_CAS(vb::Single& sngt, vb::Single& sngX, com::Array<vb::Single>& sngResult, vb::Integer& iSide,
                vb::Long& lngErr, std::string& sErrMsg);
};

}  // namespace morvi
