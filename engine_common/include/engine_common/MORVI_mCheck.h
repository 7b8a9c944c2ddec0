#pragma once
// Checks of the secondary fluid on the shell side: cross-flow velocity, nozzle velocities and the
// shell-side pressure drop. Each writes one entry into the warning list when a limit is broken
// (blocking: lngErr 500000 and the list replaced; warning: appended). Comparisons are strict: a
// value equal to its limit passes. Velocities in m/s, pressure drops in Pa.
#include <string>

#include "vb/types.h"

namespace st {

// Cross-flow velocity: below 0 blocks (W5720), above 999 blocks (W5019), below 0.4 warns (W0037),
// above 1.6 warns (W0038). No handler.
void CheckBrineVelocity(double velocity, vb::Long& lngErr, std::string& sErrMsg);

// Inlet-nozzle velocity against a warning limit and a maximum; limits not above 0 are replaced by
// 1.85 and 999 m/s and written back. Above the maximum blocks (W5820), above the warning limit
// warns (W0820). The two unused arguments keep their places in the call. No handler.
void CheckNozzleIn(double velocity, vb::Long& lngErr, std::string& sErrMsg, double unused1, double unused2,
                   double& warningLimit, double& maximum);
// The same for the outlet nozzle (W5821, W0821).
void CheckNozzleOut(double velocity, vb::Long& lngErr, std::string& sErrMsg, double unused1, double unused2,
                    double& warningLimit, double& maximum);

// Shell-side pressure drop within 15000..60000 Pa; with a negative reference value the range is
// 15000..75000 Pa (30000..75000 Pa with one refrigerant pass). Below warns W0802, above W0825.
// Frame "CheckDpShell".
void CheckDpShell(double dp, double reference, double refrigerantPasses, vb::Long& lngErr, std::string& sErrMsg);

}  // namespace st
