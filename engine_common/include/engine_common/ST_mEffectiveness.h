#pragma once
// Thermal effectiveness of an exchanger from the capacity-rate ratio C = Cmin / Cmax (0 to 1) and
// the number of transfer units NTU = U A / Cmin (both dimensionless). The result is the ratio of the
// heat flow to the largest heat flow the inlet temperatures allow, between 0 and 1. The relations are
// the classical epsilon-NTU set (Kays and London, Compact Heat Exchangers, 3rd ed., 1984), valid for
// 0 <= C <= 1 and NTU >= 0.
//
// The status pair comes in the order sErrMsg, lngErr here. Each procedure sets lngErr to 0 and
// reports a run-time error under its own name, with the result 0.
#include <string>

#include "vb/types.h"

namespace st {

// One shell pass, 2N tube passes:
// 2 / (1 + C + S (1 + e) / (1 - e)) with S = sqrt(1 + C^2), e = exp(-NTU S). NTU = 0 is a division fault.
double Get_ThermalEfficiency_1_2N(double C, double NTU, std::string& sErrMsg, vb::Long& lngErr);

// Counter-current flow: (1 - e) / (1 - C e) with e = exp(-(1 - C) NTU); NTU / (NTU + 1) for the
// balanced exchanger, taken when C - 1 rounds to 0.00.
double Get_ThermalEfficiency_CC(double C, double NTU, std::string& sErrMsg, vb::Long& lngErr);

// Co-current (parallel) flow: (1 - exp(-(1 + C) NTU)) / (1 + C).
double Get_ThermalEfficiency_EC(double C, double NTU, std::string& sErrMsg, vb::Long& lngErr);

// The effectiveness of a flow-arrangement code (Get_FlowArrangement): 0 and 2 counter- or co-current
// by the flag, 1 the one-shell 2N-pass form. Any other arrangement has no formula here: it blocks with
// W5001 (the arrangement code, -1E+35, quantity 18), lngErr 500000 and the result 0, so that a rating
// never goes on with an effectiveness of 0 as if it had been computed.
double Get_ThermalEfficiency(double C, double NTU, vb::Integer arrangement, bool counterCurrent,
                             std::string& sErrMsg, vb::Long& lngErr);

// The effectiveness of the whole exchanger of a flow-arrangement code: two shell passes with more
// than two tube passes (kArrangementTwoShell2N) are two one-shell 2N exchangers in series, each with
// half the transfer units: eps = (X - 1) / (X - C) with X = ((1 - e1 C) / (1 - e1))^2, and
// 2 e1 / (1 + e1) for the balanced exchanger (C within 1E-6 of 1) (Kays and London: series coupling
// of identical exchangers). Every other code as Get_ThermalEfficiency, W5001 included.
double Get_ThermalEfficiencyOfShells(double C, double NTU, vb::Integer arrangement, bool counterCurrent,
                                     std::string& sErrMsg, vb::Long& lngErr);

}  // namespace st
