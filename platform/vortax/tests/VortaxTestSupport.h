#pragma once
// Shared helpers of the component tests: the objects created from the built library, and calls in
// the forms the engines use.
#include <gtest/gtest.h>

#include <cmath>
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

// A state of one line (the dew line or the bubble line) that the saturated table filled in from its
// neighbours where the mixture flash of the reference failed: no curvature in its enthalpy and heat
// capacity. It is not on the fluid's line; the component leaves its density, enthalpy and heat
// capacity out of that line.
inline bool FilledIn(const vortax::SourceTable& t, size_t i, bool dew) {
  if (i == 0 || i + 1 >= t.rows.size()) return false;
  auto straight = [&](const char* name) {
    const int c = t.Column(name);
    const double y0 = t.Number(i - 1, c), y1 = t.Number(i, c), y2 = t.Number(i + 1, c);
    return std::fabs(y2 - 2 * y1 + y0) < 2e-6 * std::fabs(y1);
  };
  return dew ? straight("h_vap_J_kg") && straight("cp_vap_J_kgK") : straight("h_liq_J_kg") && straight("cp_liq_J_kgK");
}
// The columns a filled-in state of a line leaves out.
inline bool FilledColumn(const std::string& name) {
  for (const char* c : {"rho_liq_kg_m3", "h_liq_J_kg", "cp_liq_J_kgK", "rho_vap_kg_m3", "h_vap_J_kg", "cp_vap_J_kgK"})
    if (name == c) return true;
  return false;
}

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
