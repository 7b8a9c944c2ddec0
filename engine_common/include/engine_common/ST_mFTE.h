#pragma once
// Flow arrangement of a shell-and-tube exchanger and the correction factor F of its logarithmic mean
// temperature difference.
//
// Temperatures: t1, t2 are the inlet and outlet of the stream whose change defines the temperature
// effectiveness P, T1, T2 those of the other stream, all in one unit (degC or K). The two groups
//   R = (T1 - T2) / (t2 - t1)   ratio of the temperature changes
//   P = (t2 - t1) / (T1 - t1)   temperature effectiveness of the t stream
// are set to 0 when their magnitude is below 0.0001.
#include <string>

#include "vb/types.h"

namespace st {

// Arrangement codes returned by Get_FlowArrangement.
inline constexpr vb::Integer kArrangementUnknown = -1;        // shell passes neither 1 nor 2
inline constexpr vb::Integer kArrangementSinglePass = 0;      // pure counter- or co-current, F = 1
inline constexpr vb::Integer kArrangementOneShell2N = 1;      // 1 shell pass, 2N tube passes
inline constexpr vb::Integer kArrangementTwoShellTwoTube = 2; // 2 shell passes, 2 tube passes, F = 1
inline constexpr vb::Integer kArrangementTwoShell2N = 3;      // 2 shell passes, more than 2 tube passes

// The arrangement code of a model from its shell-side and tube-side pass counts (each compared
// after rounding its difference to 3 decimals).
vb::Integer Get_FlowArrangement(double shellPasses, double tubePasses);

// Whether the streams count as counter-current: always for arrangements 1 and 3; for 0 and 2 unless
// the user's flow choice (1 counter-current, 0 co-current) rounds to 0.
bool IsCounterCurrent(vb::Integer arrangement, double flowChoice);

// F from the four terminal temperatures. Status pair frame "Get_TFactor"; 0 when lngErr > 0.
double Get_TFactor(vb::Integer arrangement, double t1, double t2, double T1, double T2, vb::Long& lngErr,
                   std::string& sErrMsg);

// F from R and P (Bowman, Mueller and Nagle 1940; the two-shell form through the effectiveness of
// one shell section). A P above the largest value the arrangement can reach less 0.0001 is limited to
// that value minus 0.0001 and written back (so that F is continuous in P). Arrangement outside 0..3: blocking W5001, result 0.
// Status pair frame "Get_TFactor_RP".
double Get_TFactor_RP(vb::Integer arrangement, double R, double& P, vb::Long& lngErr, std::string& sErrMsg);

// Checks that P does not exceed the arrangement's largest reachable value: W0803 (a warning that
// replaces the list) in the first iteration, the blocking W5802 from the second on; W5001 for an
// arrangement outside 0..3. Status pair frame "CheckTFactor".
void CheckTFactor(vb::Integer iteration, vb::Integer arrangement, double t1, double t2, double T1, double T2,
                  vb::Long& lngErr, std::string& sErrMsg);

}  // namespace st
