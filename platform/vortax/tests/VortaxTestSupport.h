#pragma once
// Shared helpers of the component tests: the objects created from the built library, and calls in
// the forms the engines use.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "com/object.h"
#include "engine_common/ST_mVortax.h"
#include "vb/error.h"
#include "vb/types.h"
#include "vortax/FluidSources.h"

namespace vortax_test {

inline constexpr float NA = vb::NotAvailable;

inline std::filesystem::path ProgramDir() { return TRELM_PROGRAM_DIR; }
inline std::filesystem::path SourceDir() { return TRELM_FLUID_SOURCES; }
inline vortax::SourceTable Source(const std::string& stem) { return vortax::ReadSourceTable(SourceDir() / (stem + ".csv")); }

// The component's objects on the calling thread, pointed at a data folder.
struct Component {
  st::VortaxObjects obj = st::CreateVortaxObjects(ProgramDir());
  std::string err;

  explicit Component(const std::filesystem::path& folder = st::VortaxWorkingFolder(ProgramDir())) {
    std::string f = folder.string();
    com::Call(obj.setting, "SetPhysPropWorkingFolder", f);
  }
  void Select(vb::Integer side, vb::Long code, vb::Single conc = 0) {
    com::Call(obj.setting, "SetPhysPropFluid", side, code, conc);
  }
  // GetPhysProp(code, t, p, state, side, error text) with the engines' argument types.
  double Get(vb::Long code, vb::Single t, vb::Single p, vb::Single state, vb::Integer side = 2) {
    return com::Call(obj.calculator, "GetPhysProp", code, t, p, state, side, err).ToDouble();
  }
  double GetInt(vb::Long code, vb::Single t, vb::Single p, vb::Integer state, vb::Integer side = 2) {
    return com::Call(obj.calculator, "GetPhysProp", code, t, p, state, side, err).ToDouble();
  }
};

// The number of the error f raises, 0 when it raises none.
inline int32_t ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::Error& e) {
    return e.Number();
  }
  return 0;
}
inline int32_t ComponentError(int n) { return vb::err::ObjectErrorBase + n; }

}  // namespace vortax_test
