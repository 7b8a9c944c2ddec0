#pragma once
// The oil-heater application's secondary fluids: the fluid codes of its shell-side and tube-side
// lists (ProgramGlobals.OilHeaterShellBrines, OilHeaterTubeBrines).
#include "vb/types.h"

namespace trelm {

// The fluid code of entry `index` of the shell-side, respectively tube-side, list; an index outside
// the list is error 9 for the caller.
vb::Single GetOilHeaterShellBrineCode(vb::Integer index);
vb::Single GetOilHeaterTubeBrineCode(vb::Integer index);

}  // namespace trelm
