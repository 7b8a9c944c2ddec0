#pragma once
// The condenser engine's check values for a rating: the program's condenser check values, the
// tube-side velocity range of the model's tube and its maximum secondary-fluid flow.
#include <string>

#include "com/array.h"
#include "vb/types.h"

namespace trelm {

// Copies ProgramGlobals.CondCheckValues into the same slots of check (at least as long).
void CopyCheckValues_C(com::Array<vb::Single>& check);

// The velocity range (m/s) of a tube in a configuration and material into the check slots 1 to 4
// (Vmin1, Vmin2, Vmax1, Vmax2) from the saved query C_GetVelocityRange; 0.5, 1.2, 2.0 and 2.5 m/s when
// the database has no row. An error is reported (kind 1, routine "GetVelocityRange_C") and the slots
// keep what they held.
void GetVelocityRange_C(com::Array<vb::Single>& check, vb::Integer idTube, const std::string& cfg,
                        const std::string& tubeMaterial);
void AssignVelocityRange_C(com::Array<vb::Single>& check, vb::Integer idTube, const std::string& cfg,
                           const std::string& tubeMaterial);

// A flow per hour as a flow per second: value / 3600, or NotAvailable for a value of 0 or below.
void ConvertFlowPerHour_C(vb::Single& result, vb::Single value);

}  // namespace trelm
