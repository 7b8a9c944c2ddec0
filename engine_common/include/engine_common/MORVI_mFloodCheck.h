#pragma once
// Checks of the flooded-evaporator rating: the entered temperatures and capacity, the secondary fluid's
// freezing point, tube velocity and Reynolds number, the approach to the evaporating temperature of
// the performance table, the vapour space of the shell (velocities and the entrainment number) and
// the refrigerant connections. Entries as in the dry-expansion checks: blocking (W5...) sets lngErr
// to 500000 and replaces the list, a warning is appended; several blocking entries are followed by a
// second, explanatory entry. Comparisons are strict. No error handlers.
#include <array>
#include <span>
#include <string>

#include "com/array.h"
#include "engine_common/MORVI_mDPShell.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/MORVI_mFlood.h"
#include "vb/types.h"

namespace st {

// Refrigerant connections: one inlet group and the vapour outlet.
struct FloodRefConnections {
  double d_in = 0, d_out = 0;  // diameters, m
  double n_in = 0, n_out = 0;  // counts
  double v_in = 0, v_out = 0;  // out: two-phase inlet and vapour outlet velocities, m/s
  double N_in = 0, N_out = 0;  // out: rho v d / sigma of inlet and outlet
};

// A warning limit and a maximum.
struct FloodLimitPair {
  double warning = 0;
  double maximum = 0;
};

// The limit pairs of the vapour-space check, in the driver's order.
struct FloodLimits {
  FloodLimitPair K;    // entrainment number
  FloodLimitPair v1;   // through the liquid surface
  FloodLimitPair v4;   // through the segment area
  FloodLimitPair v5;   // mean vapour velocity
  FloodLimitPair v6;   // through the bundle elements
  FloodLimitPair v7;   // above the upper chord; its warning limit is set to vd1 by the check
  FloodLimitPair vd1;  // distributor
};

// Blocks with W5560 / W5561 (slots 10, 11 in Single), W5562 (negative subcooling), W5008 (secondary
// not cooled), W5564 (condensing less than 5 K above evaporating) or W5566 (outlet approach below slot 12).
void CheckFloodTemperatures(double wTi, double wTu, double tE, double unused, double subcooling, double tC,
                            const com::Array<vb::Single>& checkValues, vb::Long& lngErr, std::string& sErrMsg);

// Capacity (W) within 0.8 x lower to 1.2 x upper nominal capacity (kW); W5701 / W5702 block.
void CheckFloodNominalRange(double capacity, double lowerNominal, double upperNominal, vb::Long& lngErr,
                            std::string& sErrMsg);

// Freezing point of the secondary fluid in the tubes (tube side): blocking form W5567; otherwise a
// margin below 1 K warns (W0570, strict W0572) and t not above it warns W0571 or, strict, blocks W5569.
void CheckFreezingPointFlood(double t, vb::Long fluidCode, double unusedConcentration, double userFreezing,
                             vb::Integer blocking, vb::Long& lngErr, std::string& sErrMsg, vb::Integer strict);

// Secondary-fluid velocity (out) and Reynolds number (out) in the tubes; Re below the minimum blocks W5703.
void CheckFloodTubeVelocity(double V, double tubes, double passes, double d, double minimumRe, double& v, double& Re,
                            double unused, const FluidProperties& fp, vb::Long& lngErr, std::string& sErrMsg);

// Secondary-fluid velocity against the caller's four limits: W5720 / W5019 block, W0037 / W0038 warn.
void CheckBrineVelocityFlood(double unused, double v, double blockingMinimum, double warningMinimum,
                             double warningMaximum, double blockingMaximum, vb::Long& lngErr, std::string& sErrMsg);

// Blocks with W5721 (followed by W5722) when t1 - t2 is below the minimum.
void CheckFloodMinDT(double t1, double t2, double minimum, vb::Long& lngErr, std::string& sErrMsg);

// The limit checks: above the maximum a blocking entry, else above the warning limit a warning,
// each with the member's second entry where it has one.
void CheckFloodLimit1(double v4, double warning, double maximum, vb::Long& lngErr, std::string& sErrMsg);
void CheckFloodLimit2(double v1, double warning, double maximum, vb::Long& lngErr, std::string& sErrMsg);
void CheckFloodLimit3(double vIn, std::span<const double> limits, vb::Long& lngErr, std::string& sErrMsg);
void CheckFloodLimit4(double vOut, std::span<const double> limits, vb::Long& lngErr, std::string& sErrMsg);
void CheckFloodLimit5(double K, double warning, double maximum, vb::Long& lngErr, std::string& sErrMsg);
void CheckFloodLimit6(double v5, double warning, double maximum, vb::Long& lngErr, std::string& sErrMsg);
void CheckFloodLimit7(double v6, double warning, double maximum, vb::Long& lngErr, std::string& sErrMsg);
void CheckFloodLimit8(double v7, double warning, double maximum, vb::Long& lngErr, std::string& sErrMsg);
void CheckFloodLimit9(double vd1, double warning, double maximum, vb::Long& lngErr, std::string& sErrMsg);
// Warning only: the distributor's second velocity above the first, W0709 like the mean vapour
// velocity's warning (member 6). A list holds each code once, so where member 6 has already warned
// this one adds nothing: the list then names the first velocity found too high.
void CheckFloodLimit10(double vd2, double warning, double unused, std::string& sErrMsg);

// Vapour space of the shell for the refrigerant mass flow Q (kg/s): the velocities through its areas,
// the entrainment number K and the distributor velocities, each checked against its limit pair (the
// warning limit of pair v7 becomes vd1). p is the extra inlet count of the distributor.
void CheckFloodGeometry(const FluidProperties& fp, FloodShellGeometry& shell, const FloodRefConnections& connections,
                        double p, FloodDistributor& distributor, double Q, FloodLimits& limits, vb::Long& lngErr,
                        std::string& sErrMsg);

// Refrigerant connection velocities (two-phase inlet, vapour outlet) against their limits
// (element 0 warning limit, element 1 maximum).
void CheckFloodRefVelocity(double Q, FloodRefConnections& connections, const FluidProperties& fp,
                           std::span<const double> inletLimits, std::span<const double> outletLimits, vb::Long& lngErr,
                           std::string& sErrMsg);

// The same with two inlet groups taking one third and two thirds of the flow; the outlet of the first.
void CheckFloodRefVelocitySplit(double Q, FloodRefConnections& first, FloodRefConnections& second,
                                const FluidProperties& fp, std::span<const double> inletLimits,
                                std::span<const double> outletLimits, vb::Long& lngErr, std::string& sErrMsg);

// The records under the names the flooded-evaporator rating gives them.
using FloodConnection = FloodRefConnections;     // one inlet group with the vapour outlet
using FloodBrineNozzles = FloodBrineConnections;  // the secondary fluid's nozzles
using FloodInletOpenings = FloodDistributor;      // the distribution holes and the cross-section below
using FloodGeometryLimits = FloodLimits;
// The secondary fluid's pressure-drop curve: reference temperature degC, then a, b, c of
// dp = a F^2 + b F + c (kPa, F in l/s).
using FloodBrineDPCurve = std::array<double, 4>;
// Of the shell-side result Get_DPBrine_Flooded uses DPFactor (in) and DPTotal (out, Pa) only.
using FloodBrineDPResult = ShellDPResult;
// Tube length and its non-exchanging part, m (the lengths CalculateShellSegmentAreas takes).
using FloodTubeData = std::array<double, 2>;

}  // namespace st
