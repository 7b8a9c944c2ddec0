/*
 * Both lookups hand FluidCodeAt their own ProgramGlobals list at every call, so nothing is cached
 * between calls here.
 */
#include "mOilHeater.h"

#include "mGenericUtility.h"
#include "shell/ProgramGlobals.h"

namespace trelm {

vb::Single GetOilHeaterShellBrineCode(vb::Integer index) {
  return FluidCodeAt(ProgramGlobals.OilHeaterShellBrines, index);
}

vb::Single GetOilHeaterTubeBrineCode(vb::Integer index) {
  return FluidCodeAt(ProgramGlobals.OilHeaterTubeBrines, index);
}

}  // namespace trelm
