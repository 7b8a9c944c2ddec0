// The evaporator secondary fluids' codes for the forms that choose one.
#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "shell/ProgramGlobals.h"

namespace trelm {

vb::Single GetBrineCode_E(vb::Integer index) { return FluidCodeAt(ProgramGlobals.EvapBrines, index); }

}  // namespace trelm
