/*
 * Gives each slot of three numeric arrays a symbolic name, so that callers and the engine agree on
 * positions without bare numbers. There is no run-time logic: each X-macro list holds rows of slot
 * index, identifier, unit kind and description, and ST_SLOT_TABLE from SlotTable.h expands it
 * inside a namespace of its own. The namespaces matter because the lists share identifiers at
 * different positions; Q, for instance, is slot 9 on input and slot 4 on output. Data runs from
 * the input and check lists into the rating and out through the output list, which repeats many
 * inputs under the same names.
 */
#pragma once
// The exchange arrays of the flooded-evaporator rating (cSTEvapInside::MakeFloodRating), each slot
// named once with its unit kind and meaning. The refrigerant boils in a pool on the shell side and
// the secondary fluid flows in the tubes. The program fills the input and check arrays and the
// flooded-evaporator datasheet reads the output array by these names; the engine addresses every
// slot by its absolute index, whatever the lower bound of the caller's array.
//
//   FloodRatingIn     Single(0 To 124)  operating point, fluids, model geometry, pressure-drop curve,
//                                       temperature correction and the tube length of the table
//   FloodRatingCheck  Single(0 To 36)   limits of the rating's checks
//   FloodRatingOut    Single(0 To 165)  results; slots 68, 69 and 75 to 134 echo model inputs
//
// The maker's performance table comes in four parallel Single arrays from index 0, one row per
// index: the secondary-fluid range (inlet minus outlet, K), the inlet temperature (degC), the slope
// (K per kW) and the intercept (degC) of the row's line T = slope x Q / 1000 + intercept.
//
// Units are the engine's SI calculation units: degC, K, W, m, m2, m3/s, Pa, J/kg; the capacities of
// the nominal range and of the temperature correction are kW. The "Model.." slots hold model data
// the rating does not read and carries to the output for the datasheet. Slots not listed are not
// used.
#include "engine_common/SlotTable.h"

// clang-format off

#define MORVI_FLOOD_RATING_IN(X) \
  X(1, BrineCode, None, "secondary-fluid code; 9999 = a fluid whose properties are slots 3 to 7") \
  X(2, BrineConc, Percent, "concentration of the secondary fluid") \
  X(3, UserFluidCp, SpecificHeat, "specific heat of a fluid with code 9999") \
  X(4, UserFluidConductivity, Conductivity, "thermal conductivity of a fluid with code 9999") \
  X(5, UserFluidDensity, Density, "density of a fluid with code 9999") \
  X(6, UserFluidViscosity, Viscosity, "dynamic viscosity of a fluid with code 9999") \
  X(7, UserFluidFreezing, Temperature, "freezing temperature of a fluid with code 9999") \
  X(8, RefCode, None, "refrigerant code") \
  X(9, Q, Power, "required duty") \
  X(10, wTi, Temperature, "secondary-fluid inlet temperature") \
  X(11, wTu, Temperature, "secondary-fluid outlet temperature") \
  X(12, wMV, VolumeFlow, "secondary-fluid volume flow") \
  X(13, FoulingTube, FoulingResistance, "tube-side (secondary-fluid) fouling resistance, carried to the output") \
  X(14, Poly, None, "above 0: listed refrigerants from the one-value saturation routines") \
  X(16, rTdew, Temperature, "evaporating (dew) temperature entered: input checks, wall estimate, theoretical quality") \
  X(17, rTCbub, Temperature, "bubble temperature of the liquid fed to the evaporator") \
  X(18, rDTsubc, TemperatureDifference, "subcooling of that liquid") \
  X(19, Xi, None, "inlet vapour quality; negative: from the liquid throttled to the dew pressure") \
  X(20, FoulingShell, FoulingResistance, "shell-side (refrigerant) fouling resistance, carried to the output") \
  X(27, RefInDiameter, Length, "refrigerant inlet connections of the first group, inner diameter") \
  X(28, RefInCount, None, "number of inlet connections of the first group") \
  X(29, RefIn2Diameter, Length, "inlet connections of the second group, inner diameter; -1 = no second group") \
  X(30, RefIn2Count, None, "number of inlet connections of the second group; 0 or less: one group") \
  X(31, RefOutDiameter, Length, "vapour outlet connections, inner diameter") \
  X(32, RefOutCount, None, "number of vapour outlet connections") \
  X(35, BrineInDiameter, Length, "secondary-fluid inlet nozzle diameter") \
  X(36, BrineOutDiameter, Length, "secondary-fluid outlet nozzle diameter") \
  X(37, Model37, None, "model data carried to the output for the datasheet") \
  X(38, ShellPasses, None, "number of shell passes (1 or 2)") \
  X(39, TubePasses, None, "number of tube passes of the secondary fluid") \
  X(40, ShellDiameter, Length, "inside diameter of the shell") \
  X(41, Model41, None, "model data carried to the output for the datasheet") \
  X(42, Model42, None, "model data carried to the output for the datasheet") \
  X(43, Model43, None, "model data carried to the output for the datasheet") \
  X(45, Model45, None, "model data carried to the output for the datasheet") \
  X(46, TubeLength, Length, "tube length") \
  X(47, TubeDL, Length, "length of each tube that does not exchange heat") \
  X(48, Model48, None, "model data carried to the output for the datasheet") \
  X(49, SperMeter, AreaPerLength, "outer surface per metre of tube") \
  X(50, Model50, None, "model data carried to the output for the datasheet") \
  X(51, Model51, None, "model data carried to the output for the datasheet") \
  X(52, Model52, None, "model data carried to the output for the datasheet") \
  X(53, Model53, None, "model data carried to the output for the datasheet") \
  X(54, Model54, None, "model data carried to the output for the datasheet") \
  X(55, Model55, None, "model data carried to the output for the datasheet") \
  X(56, Model56, None, "model data carried to the output for the datasheet") \
  X(57, Model57, None, "model data carried to the output for the datasheet") \
  X(58, Model58, None, "model data carried to the output for the datasheet") \
  X(59, Model59, None, "model data carried to the output for the datasheet") \
  X(60, Model60, None, "model data carried to the output for the datasheet") \
  X(61, Model61, None, "model data carried to the output for the datasheet") \
  X(62, TubeID, Length, "tube inner diameter") \
  X(63, Model63, None, "model data carried to the output for the datasheet") \
  X(64, Model64, None, "model data carried to the output for the datasheet") \
  X(65, Model65, None, "model data carried to the output for the datasheet") \
  X(66, Model66, None, "model data carried to the output for the datasheet") \
  X(67, Model67, None, "model data carried to the output for the datasheet") \
  X(68, Model68, None, "model data carried to the output for the datasheet") \
  X(69, Model69, None, "model data carried to the output for the datasheet") \
  X(70, Model70, None, "model data carried to the output for the datasheet") \
  X(71, Model71, None, "model data carried to the output for the datasheet") \
  X(73, Model73, None, "model data carried to the output for the datasheet") \
  X(74, Model74, None, "model data carried to the output for the datasheet") \
  X(75, Model75, None, "model data carried to the output for the datasheet") \
  X(76, Model76, None, "model data carried to the output for the datasheet") \
  X(77, Model77, None, "model data carried to the output for the datasheet") \
  X(78, Model78, None, "model data carried to the output for the datasheet") \
  X(79, Model79, None, "model data carried to the output for the datasheet") \
  X(80, Model80, None, "model data carried to the output for the datasheet") \
  X(81, Model81, None, "model data carried to the output for the datasheet") \
  X(82, Model82, None, "model data carried to the output for the datasheet") \
  X(83, Model83, None, "model data carried to the output for the datasheet") \
  X(84, Model84, None, "model data carried to the output for the datasheet") \
  X(85, TubeCount, None, "number of tubes") \
  X(86, Model86, None, "model data carried to the output for the datasheet") \
  X(87, Model87, None, "model data carried to the output for the datasheet") \
  X(88, Model88, None, "model data carried to the output for the datasheet") \
  X(89, Model89, None, "model data carried to the output for the datasheet") \
  X(90, DistHoleCount, None, "number of distribution holes the two-phase refrigerant rises through") \
  X(91, DistHoleDiameter, Length, "diameter of the distribution holes") \
  X(93, DistCrossSection, Area, "cross-section below the distribution plate") \
  X(94, SepHoleCount, None, "number of separation holes the vapour leaves through") \
  X(95, SepHoleDiameter, Length, "diameter of the separation holes") \
  X(97, PlateHeight, Length, "height of the separation plate above the shell axis") \
  X(98, TopRowHeight, Length, "height of the uppermost tube row above the shell axis") \
  X(99, SegmentWeight, None, "weight of the segment at slot 98 in the pool area; negative: also the full section") \
  X(101, Model101, None, "model data carried to the output for the datasheet") \
  X(102, Model102, None, "model data carried to the output for the datasheet") \
  X(103, Model103, None, "model data carried to the output for the datasheet") \
  X(104, Model104, None, "model data carried to the output for the datasheet") \
  X(105, Model105, None, "model data carried to the output for the datasheet") \
  X(106, CorrDPBrine, None, "correction factor of the secondary-fluid pressure drop") \
  X(115, DPCurveT, Temperature, "reference temperature of the pressure-drop curve") \
  X(116, DPCurveA, None, "pressure-drop curve: kPa per (l/s)^2") \
  X(117, DPCurveB, None, "pressure-drop curve: kPa per l/s") \
  X(118, DPCurveC, None, "pressure-drop curve: kPa") \
  X(120, CorrQ1, None, "first capacity of the temperature correction, kW") \
  X(121, CorrQ2, None, "second capacity of the temperature correction, kW") \
  X(123, TableTubeLength, Length, "tube length the performance table was made for") \
  X(124, TableTubeDL, Length, "non-exchanging tube length the performance table was made for")

// Limits from slot 18 on come in neighbouring pairs, warning first and maximum next, with slot 32
// left out between 30/31 and 33/34. They face results in the output list: 18/19 belong to output
// 48, 30/31 to output 55 and 35/36 to output 59. A unit kind of None does not mean a pure number:
// slots 8 and 9 are in kW while the duty is in W, so nominal limits of 100 and 500 admit 80 to 600
// kW, that is 80000 to 600000 W. TCorr1 and TCorr2 form two points with input slots 120 and 121.
#define MORVI_FLOOD_RATING_CHECK(X) \
  X(2, MinVel, Velocity, "lowest secondary-fluid velocity in the tubes (W5720)") \
  X(3, WarnLowVel, Velocity, "lower warning velocity (W0037)") \
  X(4, WarnHighVel, Velocity, "upper warning velocity (W0038)") \
  X(5, MaxVel, Velocity, "highest velocity (W5019)") \
  X(6, MinRe, None, "lowest tube-side Reynolds number (W5703)") \
  X(8, NominalQLow, None, "lower nominal capacity, kW: the duty may go down to 0.8 times it (W5701)") \
  X(9, NominalQHigh, None, "upper nominal capacity, kW: the duty may go up to 1.2 times it (W5702)") \
  X(10, TdewMin, Temperature, "lowest evaporating temperature entered (W5560)") \
  X(11, TdewMax, Temperature, "highest evaporating temperature entered (W5561)") \
  X(12, MinApproach, TemperatureDifference, "least secondary outlet minus evaporating temperature (W5566, W5721)") \
  X(14, MinMeanTemp, Temperature, "least mean of the outlet and the entered evaporating temperature (W5576)") \
  X(16, TCorr1, TemperatureDifference, "temperature correction at the capacity of input slot 120") \
  X(17, TCorr2, TemperatureDifference, "temperature correction at the capacity of input slot 121") \
  X(18, WarnVelPlate, Velocity, "vapour velocity up through the separation plate's plane: warning (W0702)") \
  X(19, MaxVelPlate, Velocity, "the same: maximum (W5704)") \
  X(20, WarnVelBelowPlate, Velocity, "vapour velocity along the pool area per outlet pair: warning (W0703)") \
  X(21, MaxVelBelowPlate, Velocity, "the same: maximum (W5705)") \
  X(22, WarnVelMean, Velocity, "geometric mean of the two: warning (W0709)") \
  X(23, MaxVelMean, Velocity, "the same: maximum (W5711)") \
  X(24, WarnEntrainment, None, "entrainment figure: warning (W0705)") \
  X(25, MaxEntrainment, None, "the same: maximum (W5707)") \
  X(26, WarnVelSepHoles, Velocity, "vapour velocity in the separation holes: warning (W0706)") \
  X(27, MaxVelSepHoles, Velocity, "the same: maximum (W5708)") \
  X(28, WarnVelAbovePlate, Velocity, "vapour velocity above the plate per outlet pair: warning (W0707)") \
  X(29, MaxVelAbovePlate, Velocity, "the same: maximum (W5709)") \
  X(30, WarnVelDistHoles, Velocity, "two-phase velocity in the distribution holes: warning (W0708)") \
  X(31, MaxVelDistHoles, Velocity, "the same: maximum (W5710)") \
  X(33, WarnVelRefIn, Velocity, "velocity in the refrigerant inlet connections: warning (W0710)") \
  X(34, MaxVelRefIn, Velocity, "the same: maximum (W5712)") \
  X(35, WarnVelRefOut, Velocity, "vapour velocity in the outlet connections: warning (W0711)") \
  X(36, MaxVelRefOut, Velocity, "the same: maximum (W5713)")

// The number in a ModelNN name is its input slot, not its place here: slot 68 holds Model105,
// while Model68 sits at slot 110. The shift between the two is not constant, because unlisted
// inputs are closed up: input 71 goes to 113 but input 73 to 114, and input 101 to 131. Look
// echoes up by name rather than by adding an offset. Surface in slot 8 uses the tube length less
// its non-exchanging part: 4 m with 0.1 m lost, 0.06 m2 per metre and 200 tubes give 3.9 x 0.06 x
// 200 = 46.8 m2.
#define MORVI_FLOOD_RATING_OUT(X) \
  X(1, BrineCode, None, "secondary-fluid code") \
  X(2, BrineConc, Percent, "concentration (input 2)") \
  X(3, RefCode, None, "refrigerant code") \
  X(4, Q, Power, "required duty") \
  X(5, wMV, VolumeFlow, "secondary-fluid volume flow (input 12)") \
  X(6, wTi, Temperature, "secondary-fluid inlet temperature (input 10)") \
  X(7, wTu, Temperature, "secondary-fluid outlet temperature (input 11)") \
  X(8, Surface, Area, "exchange surface: exchanging tube length x surface per metre x tubes") \
  X(9, rTCbub, Temperature, "bubble temperature of the liquid fed (input 17)") \
  X(10, rDTsubc, TemperatureDifference, "its subcooling (input 18)") \
  X(11, rTdew, Temperature, "evaporating temperature entered (input 16)") \
  X(12, XiTheoretical, None, "quality of the fed liquid throttled to the dew pressure of the entered temperature") \
  X(13, FoulingShell, FoulingResistance, "input 20") \
  X(14, FoulingTube, FoulingResistance, "input 13") \
  X(16, wTmean, Temperature, "mean secondary-fluid temperature") \
  X(17, TubeVelocity, Velocity, "secondary-fluid velocity in the tubes") \
  X(18, TubeReynolds, None, "tube-side Reynolds number") \
  X(19, BrineInVelocity, Velocity, "velocity in the secondary-fluid inlet nozzle") \
  X(20, BrineInReynolds, None, "Reynolds number in the inlet nozzle") \
  X(21, BrineOutVelocity, Velocity, "velocity in the outlet nozzle") \
  X(22, BrineOutReynolds, None, "Reynolds number in the outlet nozzle") \
  X(29, wDP, PressureDifference, "secondary-fluid pressure drop") \
  X(40, TableT, Temperature, "evaporating temperature of the performance table") \
  X(41, TCorrection, TemperatureDifference, "temperature correction at the duty") \
  X(42, T0, Temperature, "evaporating temperature of the rating") \
  X(43, Xi, None, "refrigerant inlet vapour quality") \
  X(44, TXi, Temperature, "refrigerant temperature at the inlet quality") \
  X(45, DTML, TemperatureDifference, "logarithmic mean temperature difference of the rating") \
  X(46, K, HeatTransferCoefficient, "overall heat-transfer coefficient on the outer surface") \
  X(47, rMFR, MassFlow, "refrigerant mass flow") \
  X(48, VelPlate, Velocity, "vapour velocity up through the separation plate's plane") \
  X(49, VelBelowPlate, Velocity, "vapour velocity along the pool area per outlet pair") \
  X(50, VelMean, Velocity, "geometric mean of slots 48 and 49") \
  X(51, Entrainment, None, "entrainment figure") \
  X(52, VelSepHoles, Velocity, "vapour velocity in the separation holes") \
  X(53, VelAbovePlate, Velocity, "vapour velocity in the segment above the plate per outlet pair") \
  X(54, VelTopRow, Velocity, "vapour velocity up through the plane of the uppermost tube row") \
  X(55, VelDistHoles, Velocity, "two-phase velocity in the distribution holes") \
  X(56, VelBelowDistPlate, Velocity, "two-phase velocity below the distribution plate") \
  X(57, VelRefIn, Velocity, "velocity in the inlet connections (the faster group when there are two)") \
  X(58, FigureRefIn, None, "rho v d / sigma of the connection of slot 57") \
  X(59, VelRefOut, Velocity, "vapour velocity in the outlet connections") \
  X(60, FigureRefOut, None, "rho v d / sigma of the outlet connections") \
  X(62, BrineCp, SpecificHeat, "secondary-fluid specific heat at the mean temperature") \
  X(63, BrineConductivity, Conductivity, "its thermal conductivity") \
  X(64, BrineDensity, Density, "its density") \
  X(65, BrineViscosity, Viscosity, "its dynamic viscosity") \
  X(66, BrineFreezing, Temperature, "its freezing temperature") \
  X(68, Model105, None, "input 105") \
  X(69, CorrDPBrine, None, "input 106") \
  X(75, RefInDiameter, Length, "input 27") \
  X(76, RefInCount, None, "input 28") \
  X(77, RefOutDiameter, Length, "input 31") \
  X(78, RefOutCount, None, "input 32") \
  X(79, BrineInDiameter, Length, "input 35") \
  X(80, BrineOutDiameter, Length, "input 36") \
  X(81, Model37, None, "input 37") \
  X(82, TubePasses, None, "input 39") \
  X(83, ShellDiameter, Length, "input 40") \
  X(84, Model41, None, "input 41") \
  X(85, Model42, None, "input 42") \
  X(86, Model43, None, "input 43") \
  X(87, Model45, None, "input 45") \
  X(88, TubeLength, Length, "input 46") \
  X(89, TubeDL, Length, "input 47") \
  X(90, Model48, None, "input 48") \
  X(91, SperMeter, AreaPerLength, "input 49") \
  X(92, Model50, None, "input 50") \
  X(93, Model51, None, "input 51") \
  X(94, Model52, None, "input 52") \
  X(95, Model53, None, "input 53") \
  X(96, Model54, None, "input 54") \
  X(97, Model55, None, "input 55") \
  X(98, Model56, None, "input 56") \
  X(99, Model57, None, "input 57") \
  X(100, Model58, None, "input 58") \
  X(101, Model59, None, "input 59") \
  X(102, Model60, None, "input 60") \
  X(103, Model61, None, "input 61") \
  X(104, TubeID, Length, "input 62") \
  X(105, Model63, None, "input 63") \
  X(106, Model64, None, "input 64") \
  X(107, Model65, None, "input 65") \
  X(108, Model66, None, "input 66") \
  X(109, Model67, None, "input 67") \
  X(110, Model68, None, "input 68") \
  X(111, Model69, None, "input 69") \
  X(112, Model70, None, "input 70") \
  X(113, Model71, None, "input 71") \
  X(114, Model73, None, "input 73") \
  X(115, Model74, None, "input 74") \
  X(116, Model75, None, "input 75") \
  X(117, Model76, None, "input 76") \
  X(118, Model77, None, "input 77") \
  X(119, Model78, None, "input 78") \
  X(120, Model79, None, "input 79") \
  X(121, Model80, None, "input 80") \
  X(122, Model81, None, "input 81") \
  X(123, Model82, None, "input 82") \
  X(124, Model83, None, "input 83") \
  X(125, Model84, None, "input 84") \
  X(126, TubeCount, None, "input 85") \
  X(127, Model86, None, "input 86") \
  X(128, Model87, None, "input 87") \
  X(129, Model88, None, "input 88") \
  X(130, Model89, None, "input 89") \
  X(131, Model101, None, "input 101") \
  X(132, Model102, None, "input 102") \
  X(133, Model103, None, "input 103") \
  X(134, Model104, None, "input 104") \
  X(135, PoolArea, Area, "pool area (between the tube row and the plate, weighted)") \
  X(136, SepHoleArea, Area, "area of the separation holes") \
  X(137, AreaAbovePlate, Area, "segment area above the separation plate") \
  X(138, TopRowArea, Area, "area of the plane of the uppermost tube row") \
  X(139, DistHoleArea, Area, "area of the distribution holes") \
  X(140, DistCrossSection, Area, "input 93") \
  X(144, Pdew, Pressure, "saturation pressure at the evaporating temperature") \
  X(145, Pdew2, Pressure, "the same value") \
  X(154, RhoLiq, Density, "saturated-liquid density") \
  X(155, RhoVap, Density, "saturated-vapour density") \
  X(156, Sigma, SurfaceTension, "surface tension") \
  X(157, Hlv, SpecificEnthalpy, "latent heat") \
  X(158, RhoInlet, Density, "homogeneous density of the inlet state") \
  X(159, VelShellSection, Velocity, "vapour velocity up through the full shell section (input 99 negative)") \
  X(161, VelRefInOther, Velocity, "velocity in the inlet connections of the other group (two groups)") \
  X(162, FigureRefInOther, None, "its rho v d / sigma") \
  X(163, OtherGroup, None, "the group of slots 161 and 162: 1 or 2") \
  X(164, RefIn2Diameter, Length, "input 29 (not written when it is -1)") \
  X(165, RefIn2Count, None, "input 30, or 0 when input 29 is -1")

// clang-format on

namespace morvi {

namespace FloodRatingIn {
// Several inputs double as switches, so their special values must survive any conversion: 9999 in
// BrineCode brings slots 3 to 7 into play, a negative Xi asks for a calculated quality, and -1 in
// RefIn2Diameter means no second group. The pressure-drop curve works in l/s and kPa although the
// flow in slot 12 is in m3/s: 0.01 m3/s is 10 l/s, and coefficients 0.2, 1 and 0 then give 0.2 x
// 100 + 1 x 10 + 0 = 30 kPa, or 30000 Pa. A row's slot number is a contract with the engine, so
// renaming is a source change but renumbering changes which value is read.
ST_SLOT_TABLE(MORVI_FLOOD_RATING_IN)
inline constexpr int kUpper = 124;
}  // namespace FloodRatingIn

namespace FloodRatingCheck {
// The upper bound below is written by hand and equals the last slot in the list, so a row added
// beyond slot 36 needs the bound raised with it. It is an index, not a length: counted from 0, the
// array has 37 elements. Slots 0, 1, 7, 13, 15 and 32 have no row here, so the number of rows is
// smaller than the number of elements and cannot be used to size the array.
ST_SLOT_TABLE(MORVI_FLOOD_RATING_CHECK)
inline constexpr int kUpper = 36;
}  // namespace FloodRatingCheck

namespace FloodRatingOut {
// Some results depend on the case, so test the condition before reading them. A value above 0 in
// slot 165 means two inlet groups: an entered count of 3 with a diameter of -1 gives 0 there,
// hence one group. With two groups, slots 57 and 58 describe the faster one, and slots 161 and 162
// the other, whose number is in slot 163. Slot 159 applies when input 99 is negative. Keep slot
// 11, the evaporating temperature entered, apart from slot 42, the one the rating found; the
// pressure in slot 144 belongs to the evaporating temperature. The array needs 166 elements from
// index 0.
ST_SLOT_TABLE(MORVI_FLOOD_RATING_OUT)
inline constexpr int kUpper = 165;
}  // namespace FloodRatingOut

}  // namespace morvi
