/*
 * Turns each slot table into two things inside a namespace of its own: index constants and the
 * kSlots rows, both expanded from the same lines, so that number, name, unit kind and text cannot
 * drift apart. Static asserts check the row order during the build. kUpper is the highest index of
 * an array, written as a number for the rating, property and shell-side arrays and taken from the
 * last row for the tube-side ones. Nothing here holds values: callers size their arrays with
 * kUpper, fill the input slots, and read the result slots by the same constants.
 */
#pragma once
// The exchange arrays of the evaporator engine (cSTEvapInside), each slot named once with its unit
// kind and meaning. The program's evaporator form, its batch run, the calculators and the datasheets
// fill and read these arrays by the names below; the engine addresses every slot by its absolute
// index, whatever the lower bound of the caller's array.
//
//   EvapRatingIn        Single(0 To 101)  operating point, fluids, options and geometry of one model
//   EvapRatingCheck     Single(0 To 25)   tolerances, limits and switches of a rating
//   EvapRatingOut       Single(0 To 220)  results of a rating; block A at the entered dew temperature,
//                                         block B (slot + 59) at the dew temperature that meets the duty
//   EvapFluidPropRes    Single(0 To 70)   property table of an evaporating refrigerant
//   InsideCondFluidPropRes Single(0 To 50) property table of a refrigerant condensing in the tubes
//   BrinePropRes        Single(0 To 4)    properties of a secondary fluid at one temperature
//   ALFAEInput/Output, DPShellInput/Output  Double arrays of the single shell-side quantities
//   ALFAI..Input, Dryout.., DPTube..       Double arrays of the single tube-side quantities
//
// The flooded-evaporator rating has arrays of its own: morvi/FloodSlots.h.
//
// Units are the engine's SI calculation units: degC, K, W, m, m2, m3/s, Pa, J/kg.
// Slots not listed are not used.
#include <iterator>

#include "engine_common/SlotTable.h"

// clang-format off

#define MORVI_EVAP_RATING_IN(X) \
  X(1, BrineCode, None, "secondary-fluid code; 9999 = a fluid whose properties are slots 3 to 7") \
  X(2, BrineConc, Percent, "concentration of the secondary fluid") \
  X(3, UserFluidCp, SpecificHeat, "specific heat of a fluid with code 9999") \
  X(4, UserFluidConductivity, Conductivity, "thermal conductivity of a fluid with code 9999") \
  X(5, UserFluidDensity, Density, "density of a fluid with code 9999") \
  X(6, UserFluidViscosity, Viscosity, "dynamic viscosity of a fluid with code 9999") \
  X(7, UserFluidFreezing, Temperature, "freezing temperature of a fluid with code 9999") \
  X(8, RefCode, None, "refrigerant code") \
  X(9, OilMassPct, Percent, "oil content of the refrigerant (negative counts as 0)") \
  X(10, OilViscosity, Viscosity, "oil viscosity") \
  X(11, Q, Power, "required duty of the secondary-fluid side") \
  X(12, wTi, Temperature, "secondary-fluid inlet temperature") \
  X(13, wTu, Temperature, "secondary-fluid outlet temperature entered; start of the calculated one") \
  X(14, wMV, VolumeFlow, "secondary-fluid volume flow") \
  X(15, FoulingExt, FoulingResistance, "shell-side fouling resistance") \
  X(16, Poly, None, "above 0: listed refrigerants from the one-value saturation routines") \
  X(18, rTdew, Temperature, "dew temperature: evaporating at the outlet, or condensing (heat pump)") \
  X(19, rDTsuph, TemperatureDifference, "superheat: at the outlet, or of the entering vapour (heat pump)") \
  X(20, rTcdew, Temperature, "condensing temperature of the liquid that feeds the expansion valve") \
  X(21, rDTsubc, TemperatureDifference, "subcooling of that liquid, or at the outlet (heat pump)") \
  X(22, Input22, None, "vapour quality at the inlet; negative: from the liquid before the valve") \
  X(23, FoulingInt, FoulingResistance, "refrigerant-side fouling resistance") \
  X(25, FindTdew, None, "0 rate at the entered dew temperature; above 0 also search it; negative fixed outlet") \
  X(26, FlowArrangement, None, "1 counter-current, 0 co-current") \
  X(27, ReusePhysProp, None, "above 0 reuse the kept refrigerant set; negative also forces Mode35 to 1") \
  X(28, FlagALFAE, None, "shell-side heat-transfer method (0 Bell-Delaware)") \
  X(29, FlagDPE, None, "shell-side pressure-drop method (0 Bell-Delaware, 1 Wills-Johnston)") \
  X(30, FlagALFAI, None, "tube-side two-phase coefficient switch") \
  X(31, FlagDPI, None, "tube-side two-phase pressure-drop switch") \
  X(32, FlagALFAIgas, None, "tube-side vapour coefficient switch") \
  X(33, FlagDPIgas, None, "tube-side vapour pressure-drop switch") \
  X(35, Mode35, None, "mode of the refrigerant set in the search rounds (1 recomputes it whole)") \
  X(37, refin, Length, "refrigerant inlet connection, inner diameter") \
  X(38, refout, Length, "refrigerant outlet connection, inner diameter") \
  X(39, BRINEIN, Length, "secondary-fluid inlet nozzle diameter") \
  X(40, BRINEOUT, Length, "secondary-fluid outlet nozzle diameter") \
  X(41, sRatio, None, "model ratio field of the tube-side pressure drops") \
  X(43, NPRef, None, "number of refrigerant passes") \
  X(44, NPBRINE, None, "number of secondary-fluid (shell) passes") \
  X(45, DINT, Length, "inside diameter of the shell") \
  X(46, TubePitch, Length, "tube pitch") \
  X(48, TubeDisposition, None, "tube-layout code (1 to 4)") \
  X(49, UTUBE, None, "U-tube flag") \
  X(50, CONDUCTIVITY, Conductivity, "thermal conductivity of the tube wall") \
  X(51, LT, Length, "tube length") \
  X(52, DL, Length, "length of each tube that does not exchange heat") \
  X(53, DEend, Length, "external diameter at the plain tube ends") \
  X(54, SextM, AreaPerLength, "external surface per metre of tube") \
  X(55, DEbase, Length, "external base diameter") \
  X(56, DEtip, Length, "external tip diameter") \
  X(57, FinHE, Length, "external fin height; 0 = plain external surface") \
  X(58, FinThE, Length, "external fin thickness") \
  X(59, ThetaE, AngleDegrees, "external fin angle") \
  X(60, NFinE, None, "number of external fins") \
  X(61, FinPitchE, Length, "external fin pitch") \
  X(62, AlfaE, AngleDegrees, "external helix angle") \
  X(63, NstartE, None, "starts of the external finning") \
  X(64, ExtSurfaceFlag, None, "external surface type") \
  X(65, DIend, Length, "internal diameter at the plain tube ends") \
  X(66, SintM, AreaPerLength, "internal surface per metre of tube") \
  X(67, DIbase, Length, "internal base diameter") \
  X(68, DItip, Length, "internal tip diameter") \
  X(69, FinHI, Length, "internal fin height") \
  X(70, FinThI, Length, "internal fin thickness") \
  X(71, ThetaI, AngleRadians, "internal fin angle") \
  X(72, NFinI, None, "number of internal fins") \
  X(73, FinPitchI, Length, "internal fin pitch") \
  X(74, AlfaI, AngleDegrees, "internal helix angle") \
  X(75, NstartI, None, "starts of the internal finning") \
  X(76, IntSurfaceFlag, None, "internal surface type; 0 = smooth tube") \
  X(77, SeriesFlag77, None, "series code of the fluid-and-quality correction") \
  X(78, DBAFFLE, Length, "baffle diameter") \
  X(79, DHOLE, Length, "diameter of the tube holes in the baffles") \
  X(80, HW, Length, "baffle window height") \
  X(81, NBAFFLE, None, "number of baffles") \
  X(82, L1, Length, "baffle spacing, first field") \
  X(83, L2, Length, "baffle spacing, second field") \
  X(84, L3, Length, "baffle spacing, third field") \
  X(85, L4, Length, "baffle spacing, fourth field") \
  X(86, L5, Length, "baffle spacing, fifth field") \
  X(87, LPASSLANE, Length, "pass-lane width") \
  X(88, THBAFFLE, Length, "baffle thickness") \
  X(89, DOTL, Length, "outer tube limit diameter of the bundle") \
  X(90, NT, None, "number of tubes") \
  X(91, NTW, None, "number of tubes in the baffle window") \
  X(92, NSS, None, "number of sealing-strip pairs") \
  X(93, NCREF, None, "number of refrigerant circuits") \
  X(94, NPASSLANE, None, "number of pass lanes") \
  X(95, FFenhI, None, "internal friction-factor enhancement of the two-phase pressure drop") \
  X(96, FFenhI2, None, "friction multiplier of the shell-side pressure drop") \
  X(97, EvapCalcParam1, None, "loss coefficient of a shell-pass turnaround (the program passes 3.0)") \
  X(98, EvapCalcParam2, None, "parameter of the two-phase pressure drop (the program passes 1.5)") \
  X(99, CorrFactor, None, "capacity corrective factor of the model for the refrigerant") \
  X(100, CorrDPBRINE, None, "pressure-drop corrective factor of the secondary fluid") \
  X(101, RefCorrFactor, None, "refrigerant corrective factor of the evaporation coefficient")

// Several limits are not compared as they stand. MaxVapVel is checked at 1.25 times its value, so
// an entry of 12 m/s lets 15 m/s pass. FactorMaxDTsuph multiplies the approach: 0.8 with an
// approach of 10 K allows 8 K of superheat. ExclSizeCorr and ExclLowTCorr work by their sign, and
// a value of 0 does not ask for the correction.
#define MORVI_EVAP_RATING_CHECK(X) \
  X(0, FoulingExtMin, FoulingResistance, "lowest shell-side fouling accepted") \
  X(1, FoulingExtMax, FoulingResistance, "highest shell-side fouling accepted") \
  X(2, TolTdew, Percent, "tolerance of the dew-temperature search on the duty") \
  X(3, TolwTu, TemperatureDifference, "tolerance of the secondary-fluid outlet temperature") \
  X(4, TolWallT, TemperatureDifference, "tolerance of the wall-temperature iteration") \
  X(5, NIntervalsAlfaI, None, "intervals of the mean tube-side coefficient") \
  X(6, MinVapVel, Velocity, "lowest vapour velocity in the tubes") \
  X(7, MaxVapVel, Velocity, "highest vapour velocity in the tubes (checked at 1.25 times)") \
  X(8, FactorMaxDTsuph, None, "largest superheat as a factor of the approach") \
  X(9, WMAX, VolumeFlow, "highest secondary-fluid volume flow of the model") \
  X(10, TdewMin, Temperature, "lowest dew temperature") \
  X(11, TdewMax, Temperature, "highest dew temperature") \
  X(12, MaxDiffTu, TemperatureDifference, "form check of the outlet temperature") \
  X(13, WallTempLT, Temperature, "heat pump: highest inlet vapour temperature") \
  X(14, MinWallTemp, Temperature, "lowest mean of secondary-fluid outlet and dew temperature") \
  X(15, MaxDiffTi, TemperatureDifference, "form check of the inlet temperature") \
  X(16, MaxDTsuph, TemperatureDifference, "form check of the superheat") \
  X(19, ExclSizeCorr, None, "negative: apply the size correction") \
  X(20, ExclLowTCorr, None, "negative: apply the low-temperature corrections") \
  X(21, CorrMode, None, "correction mode of the heat-flux corrective factor")

// Block A (k = 14..72) and its block B twin (k + 59 for k = 14..63, then 123..130); SH n is element n
// of the superheating zone's result, EV n of the evaporation zone's two-phase pressure drop.
#define MORVI_EVAP_RATING_OUT(X) \
  X(1, Result1, None, "secondary-fluid code") \
  X(2, Result2, Percent, "secondary-fluid concentration (copy of the input)") \
  X(3, Result3, None, "refrigerant code") \
  X(4, Q, Power, "required duty") \
  X(5, wMV, VolumeFlow, "secondary-fluid volume flow (copy of the input)") \
  X(6, wTi, Temperature, "secondary-fluid inlet temperature") \
  X(7, Result7, Area, "internal heat-transfer surface of the model, NT (LT - DL) SintM") \
  X(8, rDTsuph, TemperatureDifference, "superheat") \
  X(9, rTCbub, Temperature, "condensing temperature of the liquid before the valve") \
  X(10, rDTsubc, TemperatureDifference, "subcooling") \
  X(11, InInput22, None, "inlet vapour quality of the refrigerant set in use") \
  X(12, FoulingExt, FoulingResistance, "shell-side fouling") \
  X(13, FoulingInt, FoulingResistance, "tube-side fouling") \
  X(14, Res14, Power, "A: duty of the superheating zone (SH 2)") \
  X(15, Res15, HeatTransferCoefficient, "A: overall coefficient of the superheating zone (SH 8)") \
  X(16, Res16, TemperatureDifference, "A: mean temperature difference of the superheating zone (SH 9)") \
  X(17, Res17, Area, "A: internal surface of the superheating zone (SH 3)") \
  X(18, Res18, Length, "A: tube length of the superheating zone (SH 4)") \
  X(19, Res19, Temperature, "A: secondary-fluid temperature at the dew point (SH 7)") \
  X(20, Res20, HeatTransferCoefficient, "A: shell-side coefficient of the superheating zone (SH 11)") \
  X(21, Res21, HeatTransferCoefficient, "A: tube-side vapour coefficient of the superheating zone (SH 10)") \
  X(22, wTuCalc, Temperature, "A: calculated secondary-fluid outlet temperature") \
  X(23, Res23, Temperature, "A: mean secondary-fluid temperature") \
  X(24, Res24, TemperatureDifference, "A: F x DTML of the evaporation zone") \
  X(25, TFactor, None, "A: correction factor F of the evaporation zone") \
  X(26, Res26, Temperature, "A: wall temperature of the last wall iteration") \
  X(27, wVel, Velocity, "A: shell-side velocity of the selected pressure-drop method") \
  X(28, Res28, None, "A: shell-side Reynolds number of the selected method") \
  X(29, Res29, Velocity, "A: velocity in the secondary-fluid inlet nozzle") \
  X(30, Res30, None, "A: Reynolds number in the inlet nozzle") \
  X(31, Res31, Velocity, "A: velocity in the outlet nozzle") \
  X(32, Res32, None, "A: Reynolds number in the outlet nozzle") \
  X(33, Res33, PressureDifference, "A: pressure drop of the inlet nozzle") \
  X(34, Res34, PressureDifference, "A: pressure drop of the outlet nozzle") \
  X(35, Res35, PressureDifference, "A: pass-turnaround pressure drop") \
  X(36, Res36, PressureDifference, "A: pressure drop of the bundle") \
  X(37, Res37, None, "A: third value of the selected shell-side method") \
  X(38, wDP, PressureDifference, "A: total shell-side pressure drop") \
  X(39, Res39, PressureDifference, "A: tube-side pressure drop of the superheating zone (SH 5)") \
  X(40, Res40, PressureDifference, "A: friction part of the vapour pressure drop (SH 15)") \
  X(41, Res41, PressureDifference, "A: entrance loss of the vapour side (SH 13)") \
  X(42, Res42, PressureDifference, "A: loss of the refrigerant outlet connection (SH 14)") \
  X(43, Res43, Velocity, "A: velocity in the refrigerant outlet connection (SH 16)") \
  X(44, Res44, None, "A: Reynolds number in the refrigerant outlet connection (SH 17)") \
  X(45, Res45, PressureDifference, "A: tube-side pressure drop of the evaporation zone (EV 0)") \
  X(46, Res46, PressureDifference, "A: contraction, inlet, outlet, U-bend and bend losses (EV 5 to 9)") \
  X(47, Res47, PressureDifference, "A: friction part of the two-phase pressure drop (EV 10)") \
  X(48, Res48, PressureDifference, "A: acceleration part (EV 11)") \
  X(49, Res49, PressureDifference, "A: expansion or outlet-nozzle loss (EV 1)") \
  X(50, Res50, Velocity, "A: velocity of the two-phase calculation (EV 2)") \
  X(51, Res51, None, "A: Reynolds number of the two-phase calculation (EV 3)") \
  X(52, rDP, PressureDifference, "A: tube-side pressure drop, SH 5 + EV 0") \
  X(53, ALFAE, HeatTransferCoefficient, "A: shell-side coefficient of the evaporation zone") \
  X(54, ALFAI, HeatTransferCoefficient, "A: tube-side evaporation coefficient") \
  X(55, CorrHeatFlux, None, "A: heat-flux or mass-flux correction factor") \
  X(56, Res56, HeatTransferCoefficient, "A: corrected overall coefficient of the zone, internal surface") \
  X(57, Res57, Area, "A: internal surface of the evaporation zone") \
  X(58, Res58, Power, "A: duty of the evaporation zone") \
  X(59, rXi, None, "A: inlet vapour quality of the evaporation zone") \
  X(60, rTstart, Temperature, "A: refrigerant temperature where evaporation starts") \
  X(61, rTdew, Temperature, "A: dew temperature entered") \
  X(62, QCalc, Power, "A: calculated duty, zone plus superheating") \
  X(63, Res63, Percent, "A: deviation of the calculated from the required duty") \
  X(64, DTML, TemperatureDifference, "A: logarithmic mean temperature difference of the model") \
  X(65, K, HeatTransferCoefficient, "A: mean overall coefficient of the calculated duty") \
  X(66, UserFluidCp, SpecificHeat, "A: secondary-fluid specific heat used") \
  X(67, UserFluidConductivity, Conductivity, "A: secondary-fluid thermal conductivity used") \
  X(68, UserFluidDensity, Density, "A: secondary-fluid density used") \
  X(69, UserFluidViscosity, Viscosity, "A: secondary-fluid viscosity used") \
  X(70, UserFluidFreezing, Temperature, "A: secondary-fluid freezing temperature of the freezing checks") \
  X(71, rMFR, MassFlow, "A: refrigerant mass flow (SH 0)") \
  X(72, rG, MassVelocity, "A: refrigerant mass flux in the tubes (SH 1)") \
  X(73, Res14Match, Power, "B: duty of the superheating zone") \
  X(74, Res15Match, HeatTransferCoefficient, "B: overall coefficient of the superheating zone") \
  X(75, Res16Match, TemperatureDifference, "B: mean temperature difference of the superheating zone") \
  X(76, Res17Match, Area, "B: internal surface of the superheating zone") \
  X(77, Res18Match, Length, "B: tube length of the superheating zone") \
  X(78, Res19Match, Temperature, "B: secondary-fluid temperature at the dew point") \
  X(79, Res20Match, HeatTransferCoefficient, "B: shell-side coefficient of the superheating zone") \
  X(80, Res21Match, HeatTransferCoefficient, "B: tube-side vapour coefficient of the superheating zone") \
  X(81, wTuCalcMatch, Temperature, "entered outlet temperature; B: the outlet temperature of the search") \
  X(82, Res23Match, Temperature, "B: mean secondary-fluid temperature") \
  X(83, Res24Match, TemperatureDifference, "B: F x DTML of the evaporation zone") \
  X(84, TFactorMatch, None, "B: correction factor F") \
  X(85, Res26Match, Temperature, "B: wall temperature") \
  X(86, wVelMatch, Velocity, "B: shell-side velocity of the selected method") \
  X(87, Res28Match, None, "B: shell-side Reynolds number") \
  X(88, Res29Match, Velocity, "B: velocity in the inlet nozzle") \
  X(89, Res30Match, None, "B: Reynolds number in the inlet nozzle") \
  X(90, Res31Match, Velocity, "B: velocity in the outlet nozzle") \
  X(91, Res32Match, None, "B: Reynolds number in the outlet nozzle") \
  X(92, Res33Match, PressureDifference, "B: pressure drop of the inlet nozzle") \
  X(93, Res34Match, PressureDifference, "B: pressure drop of the outlet nozzle") \
  X(94, Res35Match, PressureDifference, "B: pass-turnaround pressure drop") \
  X(95, Res36Match, PressureDifference, "B: pressure drop of the bundle") \
  X(96, Res37Match, None, "B: third value of the selected shell-side method") \
  X(97, wDPMatch, PressureDifference, "B: total shell-side pressure drop") \
  X(98, Res39Match, PressureDifference, "B: tube-side pressure drop of the superheating zone") \
  X(99, Res40Match, PressureDifference, "B: friction part of the vapour pressure drop") \
  X(100, Res41Match, PressureDifference, "B: entrance loss of the vapour side") \
  X(101, Res42Match, PressureDifference, "B: loss of the refrigerant outlet connection") \
  X(102, Res43Match, Velocity, "B: velocity in the refrigerant outlet connection") \
  X(103, Res44Match, None, "B: Reynolds number in the refrigerant outlet connection") \
  X(104, Res45Match, PressureDifference, "B: tube-side pressure drop of the evaporation zone") \
  X(105, Res46Match, PressureDifference, "B: contraction, inlet, outlet, U-bend and bend losses") \
  X(106, Res47Match, PressureDifference, "B: friction part of the two-phase pressure drop") \
  X(107, Res48Match, PressureDifference, "B: acceleration part") \
  X(108, Res49Match, PressureDifference, "B: expansion or outlet-nozzle loss") \
  X(109, Res50Match, Velocity, "B: velocity of the two-phase calculation") \
  X(110, Res51Match, None, "B: Reynolds number of the two-phase calculation") \
  X(111, rDPMatch, PressureDifference, "B: tube-side pressure drop") \
  X(112, ALFAEMatch, HeatTransferCoefficient, "B: shell-side coefficient of the evaporation zone") \
  X(113, ALFAIMatch, HeatTransferCoefficient, "B: tube-side evaporation coefficient") \
  X(114, CorrHeatFluxMatch, None, "B: heat-flux or mass-flux correction factor") \
  X(115, Res56Match, HeatTransferCoefficient, "B: corrected overall coefficient of the zone") \
  X(116, Res57Match, Area, "B: internal surface of the evaporation zone") \
  X(117, Res58Match, Power, "B: duty of the evaporation zone") \
  X(118, rXiMatch, None, "B: inlet vapour quality") \
  X(119, rTstartMatch, Temperature, "B: refrigerant temperature where evaporation starts") \
  X(120, rTdewMatch, Temperature, "B: dew temperature found") \
  X(121, QCalcMatch, Power, "B: calculated duty") \
  X(122, Res63Match, Percent, "B: deviation of the calculated from the required duty") \
  X(123, DTMLMatch, TemperatureDifference, "B: logarithmic mean temperature difference of the model") \
  X(124, KMatch, HeatTransferCoefficient, "B: mean overall coefficient") \
  X(125, UserFluidCp2, SpecificHeat, "B: secondary-fluid specific heat used") \
  X(126, UserFluidConductivity2, Conductivity, "B: secondary-fluid thermal conductivity used") \
  X(127, UserFluidDensity2, Density, "B: secondary-fluid density used") \
  X(128, UserFluidViscosity2, Viscosity, "B: secondary-fluid viscosity used") \
  X(129, rMFRMatch, MassFlow, "B: refrigerant mass flow") \
  X(130, rGMatch, MassVelocity, "B: refrigerant mass flux in the tubes") \
  X(131, CorrFactor, None, "copy of the input CorrFactor") \
  X(132, CorrDPBRINE, None, "copy of the input CorrDPBRINE (as entered)") \
  X(134, FindTdew, None, "copy of the input FindTdew") \
  X(135, FlowArrangement, None, "copy of the input FlowArrangement") \
  X(136, ReusePhysProp, None, "copy of the input ReusePhysProp") \
  X(137, FlagALFAE, None, "copy of the input FlagALFAE") \
  X(138, FlagDPE, None, "copy of the input FlagDPE") \
  X(139, FlagALFAI, None, "copy of the input FlagALFAI") \
  X(140, FlagDPI, None, "copy of the input FlagDPI") \
  X(141, FlagALFAIgas, None, "copy of the input FlagALFAIgas") \
  X(142, FlagDPIgas, None, "copy of the input FlagDPIgas") \
  X(143, Mode35, None, "copy of the input Mode35") \
  X(144, RefConnIn, Length, "refrigerant inlet connection (refin, or refout when the flag is False)") \
  X(145, RefConnOut, Length, "refrigerant outlet connection (refout, or refin when the flag is False)") \
  X(146, BRINEIN, Length, "copy of the input BRINEIN") \
  X(147, BRINEOUT, Length, "copy of the input BRINEOUT") \
  X(148, sRatio, None, "copy of the input sRatio") \
  X(149, NPRef, None, "copy of the input NPRef") \
  X(150, NPBRINE, None, "copy of the input NPBRINE") \
  X(151, DINT, Length, "copy of the input DINT") \
  X(152, TubePitch, Length, "copy of the input TubePitch") \
  X(153, TubeDisposition, None, "copy of the input TubeDisposition") \
  X(154, UTUBE, None, "copy of the input UTUBE") \
  X(155, CONDUCTIVITY, Conductivity, "copy of the input CONDUCTIVITY") \
  X(156, LT, Length, "copy of the input LT") \
  X(157, DL, Length, "copy of the input DL") \
  X(158, DEend, Length, "copy of the input DEend") \
  X(159, SextM, AreaPerLength, "copy of the input SextM") \
  X(160, DEbase, Length, "copy of the input DEbase") \
  X(161, DEtip, Length, "copy of the input DEtip") \
  X(162, FinHE, Length, "copy of the input FinHE") \
  X(163, FinThE, Length, "copy of the input FinThE") \
  X(164, ThetaE, AngleDegrees, "copy of the input ThetaE") \
  X(165, NFinE, None, "copy of the input NFinE") \
  X(166, FinPitchE, Length, "copy of the input FinPitchE") \
  X(167, InAlfaE, AngleDegrees, "copy of the input AlfaE (external helix angle)") \
  X(168, NstartE, None, "copy of the input NstartE") \
  X(169, ExtSurfaceFlag, None, "copy of the input ExtSurfaceFlag") \
  X(170, DIend, Length, "copy of the input DIend") \
  X(171, SintM, AreaPerLength, "copy of the input SintM") \
  X(172, DIbase, Length, "copy of the input DIbase") \
  X(173, DItip, Length, "copy of the input DItip") \
  X(174, FinHI, Length, "copy of the input FinHI") \
  X(175, FinThI, Length, "copy of the input FinThI") \
  X(176, ThetaI, AngleRadians, "copy of the input ThetaI") \
  X(177, NFinI, None, "copy of the input NFinI") \
  X(178, FinPitchI, Length, "copy of the input FinPitchI") \
  X(179, InAlfaI, AngleDegrees, "copy of the input AlfaI (internal helix angle)") \
  X(180, NstartI, None, "copy of the input NstartI") \
  X(181, IntSurfaceFlag, None, "copy of the input IntSurfaceFlag") \
  X(182, DBAFFLE, Length, "copy of the input DBAFFLE") \
  X(183, DHOLE, Length, "copy of the input DHOLE") \
  X(184, HW, Length, "copy of the input HW") \
  X(185, NBAFFLE, None, "copy of the input NBAFFLE") \
  X(186, L1, Length, "copy of the input L1") \
  X(187, L2, Length, "copy of the input L2") \
  X(188, L3, Length, "copy of the input L3") \
  X(189, L4, Length, "copy of the input L4") \
  X(190, L5, Length, "copy of the input L5") \
  X(191, LPASSLANE, Length, "copy of the input LPASSLANE") \
  X(192, THBAFFLE, Length, "copy of the input THBAFFLE") \
  X(193, DOTL, Length, "copy of the input DOTL") \
  X(194, NT, None, "copy of the input NT") \
  X(195, NTW, None, "copy of the input NTW") \
  X(196, NSS, None, "copy of the input NSS") \
  X(197, NCREF, None, "copy of the input NCREF") \
  X(198, NPASSLANE, None, "copy of the input NPASSLANE") \
  X(199, FFenhI, None, "copy of the input FFenhI") \
  X(200, FFenhI2, None, "copy of the input FFenhI2") \
  X(201, EvapCalcParam1, None, "copy of the input EvapCalcParam1") \
  X(202, EvapCalcParam2, None, "copy of the input EvapCalcParam2") \
  X(204, Result204, Temperature, "A: dew temperature at the pressure of the dew point (SH 19)") \
  X(205, Result205, Temperature, "B: dew temperature at the pressure of the dew point") \
  X(206, OilMass, Percent, "oil content after the clamp (a negative input gives 0)") \
  X(207, OilViscosity, Viscosity, "oil viscosity (copy of the input)") \
  X(208, rVel, Velocity, "A: vapour velocity, SH 1 over the saturated-vapour density") \
  X(209, rVelMatch, Velocity, "B: vapour velocity") \
  X(210, Pdew, Pressure, "A: dew pressure of the refrigerant set") \
  X(211, PdewMatch, Pressure, "B: dew pressure of the last search pass") \
  X(213, wVelList, Velocity, "B: Bell-Delaware cross-flow velocity, whatever the method") \
  X(214, Result214, Velocity, "A: Bell-Delaware cross-flow velocity, whatever the method") \
  X(216, BrineMaxFlowRate, VolumeFlow, "copy of the check value WMAX")

// The pressures hang on the dew pressure in slot 17: the inlet lies above it by the evaporating
// zone's drop, the outlet below it by the superheating zone's. With 300 kPa and drops of 20 and 5
// kPa, InletP is 320 kPa and Pout 295 kPa. Three slots hold an inlet quality and must not be mixed
// up: 3 as passed, 11 at the dew pressure and 33 at the inlet pressure.
#define MORVI_EVAP_FLUID_PROP_RES(X) \
  X(0, Res0, TemperatureDifference, "superheat at the outlet, as passed") \
  X(1, TCbubInput, Temperature, "bubble temperature of the liquid fed to the valve, as passed") \
  X(2, Res2, TemperatureDifference, "subcooling of that liquid, as passed") \
  X(3, Res3, None, "inlet vapour quality as passed (NotAvailable when not given)") \
  X(4, Res4, PressureDifference, "pressure drop of the evaporating zone, as passed") \
  X(5, Res5, PressureDifference, "pressure drop of the superheating zone, as passed") \
  X(6, Glide, TemperatureDifference, "temperature glide at the dew pressure") \
  X(7, Tfreeze, Temperature, "freezing temperature of the fluid") \
  X(8, MolarMass, None, "molar mass, kg/kmol") \
  X(9, Pcr, Pressure, "critical pressure") \
  X(10, Tcr, Temperature, "critical temperature") \
  X(11, Xi, None, "inlet vapour quality at the dew pressure") \
  X(12, Tin, Temperature, "temperature at the dew pressure and that quality") \
  X(13, Hin, SpecificEnthalpy, "inlet enthalpy") \
  X(14, Pout, Pressure, "outlet pressure, dew pressure less the superheating zone's drop") \
  X(15, Tout, Temperature, "outlet temperature, dew temperature plus superheat") \
  X(16, Hlv, SpecificEnthalpy, "latent heat at the dew pressure") \
  X(17, Pdew, Pressure, "dew pressure") \
  X(18, Tdew, Temperature, "dew temperature") \
  X(19, RhoVap, Density, "saturated vapour: density") \
  X(20, CpVap, SpecificHeat, "saturated vapour: specific heat") \
  X(21, LambdaVap, Conductivity, "saturated vapour: thermal conductivity") \
  X(22, MuVap, Viscosity, "saturated vapour: dynamic viscosity") \
  X(23, Hvap, SpecificEnthalpy, "saturated vapour: enthalpy") \
  X(24, Tbub, Temperature, "bubble temperature at the dew pressure") \
  X(25, RhoLiq, Density, "saturated liquid: density") \
  X(26, CpLiq, SpecificHeat, "saturated liquid: specific heat") \
  X(27, LambdaLiq, Conductivity, "saturated liquid: thermal conductivity") \
  X(28, MuLiq, Viscosity, "saturated liquid: dynamic viscosity") \
  X(29, Hliq, SpecificEnthalpy, "saturated liquid: enthalpy") \
  X(30, Sigma, SurfaceTension, "surface tension") \
  X(31, InletP, Pressure, "inlet pressure: dew pressure plus the evaporating zone's drop") \
  X(32, InletT, Temperature, "two-phase temperature at the inlet pressure and quality") \
  X(33, Res33, None, "vapour quality at the inlet pressure") \
  X(34, Res34, Density, "vapour phase at the inlet state: density") \
  X(35, Res35, Viscosity, "vapour phase at the inlet state: dynamic viscosity") \
  X(36, Res36, SpecificHeat, "vapour phase at the inlet state: specific heat") \
  X(37, Res37, Conductivity, "vapour phase at the inlet state: thermal conductivity") \
  X(38, LiqInRho, Density, "liquid phase at the inlet state: density") \
  X(39, LiqInMu, Viscosity, "liquid phase at the inlet state: dynamic viscosity") \
  X(40, LiqInCp, SpecificHeat, "liquid phase at the inlet state: specific heat") \
  X(41, LiqInLambda, Conductivity, "liquid phase at the inlet state: thermal conductivity") \
  X(42, Res42, SurfaceTension, "liquid phase at the inlet state: surface tension") \
  X(43, VapOutRho, Density, "superheated vapour at the outlet temperature and dew pressure: density") \
  X(44, VapOutMu, Viscosity, "the same: dynamic viscosity") \
  X(45, VapOutCp, SpecificHeat, "the same: specific heat") \
  X(46, VapOutLambda, Conductivity, "the same: thermal conductivity") \
  X(47, VapOutH, SpecificEnthalpy, "the same: enthalpy") \
  X(48, Res48, Density, "superheated vapour at the outlet temperature and pressure: density") \
  X(49, Res49, Viscosity, "the same: dynamic viscosity") \
  X(50, Res50, SpecificHeat, "the same: specific heat") \
  X(51, Res51, Conductivity, "the same: thermal conductivity") \
  X(52, Res52, SpecificEnthalpy, "the same: enthalpy") \
  X(53, RhoSec, None, "always 0 (secondary-fluid field of the record)") \
  X(54, Res54, None, "always 0") \
  X(55, Res55, None, "always 0") \
  X(56, Res56, None, "always 0") \
  X(57, Res57, None, "always 0") \
  X(58, Res58, None, "always 0") \
  X(59, Res59, None, "always 0") \
  X(60, Res60, None, "always 0") \
  X(61, Res61, None, "always 0")

// State columns: temperature (or pressure), enthalpy, density, specific heat, conductivity, viscosity.
// Psat is the saturation (dew) pressure at the dew temperature.
#define MORVI_INSIDE_COND_FLUID_PROP_RES(X) \
  X(0, Glide, TemperatureDifference, "temperature glide at Psat") \
  X(1, Tfreeze, Temperature, "freezing temperature of the fluid") \
  X(2, Hlv, SpecificEnthalpy, "latent heat at Psat") \
  X(3, Pcr, Pressure, "critical pressure") \
  X(4, Tcr, Temperature, "critical temperature") \
  X(5, MolarMass, None, "molar mass, kg/kmol") \
  X(6, TdewPmax, Temperature, "dew temperature at the maximum pressure") \
  X(7, DTsuph, TemperatureDifference, "superheat of the entering vapour, as passed") \
  X(8, DPsuph, PressureDifference, "pressure drop of the desuperheating part, as passed") \
  X(9, VapInT, Temperature, "inlet vapour: temperature, dew temperature plus superheat") \
  X(10, VapInP, Pressure, "inlet vapour: pressure, Psat plus the desuperheating drop") \
  X(11, VapInH, SpecificEnthalpy, "inlet vapour: enthalpy") \
  X(12, VapInRho, Density, "inlet vapour: density") \
  X(13, VapInCp, SpecificHeat, "inlet vapour: specific heat") \
  X(14, VapInLambda, Conductivity, "inlet vapour: thermal conductivity") \
  X(15, VapInMu, Viscosity, "inlet vapour: dynamic viscosity") \
  X(16, VapSuphSatH, SpecificEnthalpy, "vapour at the inlet temperature and Psat: enthalpy") \
  X(17, VapSuphSatRho, Density, "the same: density") \
  X(18, VapSuphSatCp, SpecificHeat, "the same: specific heat") \
  X(19, VapSuphSatLambda, Conductivity, "the same: thermal conductivity") \
  X(20, VapSuphSatMu, Viscosity, "the same: dynamic viscosity") \
  X(21, VapDewT, Temperature, "saturated vapour: dew temperature as passed") \
  X(22, VapDewP, Pressure, "saturated vapour: Psat") \
  X(23, VapDewH, SpecificEnthalpy, "saturated vapour: enthalpy") \
  X(24, VapDewRho, Density, "saturated vapour: density") \
  X(25, VapDewCp, SpecificHeat, "saturated vapour: specific heat") \
  X(26, VapDewLambda, Conductivity, "saturated vapour: thermal conductivity") \
  X(27, VapDewMu, Viscosity, "saturated vapour: dynamic viscosity") \
  X(28, LiqBubbleT, Temperature, "saturated liquid at Psat: bubble temperature") \
  X(29, LiqBubbleH, SpecificEnthalpy, "saturated liquid at Psat: enthalpy") \
  X(30, LiqBubbleRho, Density, "saturated liquid at Psat: density") \
  X(31, LiqBubbleCp, SpecificHeat, "saturated liquid at Psat: specific heat") \
  X(32, LiqBubbleLambda, Conductivity, "saturated liquid at Psat: thermal conductivity") \
  X(33, LiqBubbleMu, Viscosity, "saturated liquid at Psat: dynamic viscosity") \
  X(34, LiqBubbleSigma, SurfaceTension, "saturated liquid at Psat: surface tension") \
  X(35, DPcon, PressureDifference, "pressure drop of the condensing part, as passed") \
  X(36, LiqOutSatP, Pressure, "saturated liquid at the outlet: pressure, Psat less the condensing drop") \
  X(37, LiqOutSatT, Temperature, "saturated liquid at the outlet: bubble temperature") \
  X(38, LiqOutSatH, SpecificEnthalpy, "saturated liquid at the outlet: enthalpy") \
  X(39, LiqOutSatRho, Density, "saturated liquid at the outlet: density") \
  X(40, LiqOutSatCp, SpecificHeat, "saturated liquid at the outlet: specific heat") \
  X(41, LiqOutSatLambda, Conductivity, "saturated liquid at the outlet: thermal conductivity") \
  X(42, LiqOutSatMu, Viscosity, "saturated liquid at the outlet: dynamic viscosity") \
  X(43, LiqOutSatSigma, SurfaceTension, "saturated liquid at the outlet: surface tension") \
  X(44, DTsubc, TemperatureDifference, "subcooling of the outlet liquid, as passed") \
  X(45, LiqOutT, Temperature, "subcooled outlet liquid: temperature, outlet bubble temperature less subcooling") \
  X(46, LiqOutH, SpecificEnthalpy, "subcooled outlet liquid: enthalpy") \
  X(47, LiqOutRho, Density, "subcooled outlet liquid: density") \
  X(48, LiqOutCp, SpecificHeat, "subcooled outlet liquid: specific heat") \
  X(49, LiqOutLambda, Conductivity, "subcooled outlet liquid: thermal conductivity") \
  X(50, LiqOutMu, Viscosity, "subcooled outlet liquid: dynamic viscosity")

// The order is not that of the user-fluid inputs: EvapRatingIn slots 3 to 7 run specific heat,
// conductivity, density, viscosity, freezing, while here density comes first. Copying them across
// in one run would put a specific heat of 4192 into Density, so go by name. Name and unit kind are
// separate columns, which is why Density, Conductivity and Viscosity stand twice in a row.
#define MORVI_BRINE_PROP_RES(X) \
  X(0, Density, Density, "density") \
  X(1, Cp, SpecificHeat, "specific heat") \
  X(2, Conductivity, Conductivity, "thermal conductivity") \
  X(3, Viscosity, Viscosity, "dynamic viscosity") \
  X(4, Freezing, Temperature, "freezing temperature")

// The single-quantity methods' arrays of Doubles: the shell-side coefficient and pressure drop.
#define MORVI_ALFAE_INPUT(X) \
  X(0, VolumeFlow, VolumeFlow, "secondary-fluid volume flow") \
  X(1, RhoSec, Density, "density (read for code 9999 only)") \
  X(2, CpSec, SpecificHeat, "specific heat (read for code 9999 only)") \
  X(3, LambdaSec, Conductivity, "thermal conductivity (read for code 9999 only)") \
  X(4, MuSec, Viscosity, "dynamic viscosity (read for code 9999 only; also the wall viscosity then)") \
  X(5, BulkTemperature, Temperature, "mean temperature of the secondary fluid") \
  X(6, WallTemperature, Temperature, "tube wall temperature, for the wall viscosity") \
  X(7, ViscositySelector, None, "wall-viscosity exponent: 1 gives 0.14, 2 gives 0.25, other none") \
  X(8, ShellPasses, None, "number of secondary-fluid passes") \
  X(9, Layout, None, "tube-layout code (1 to 4)") \
  X(10, Method, None, "0 = Bell-Delaware") \
  X(12, Droot, Length, "fin root diameter; the outside diameter of a plain tube") \
  X(13, Do, Length, "outside diameter over the fins") \
  X(14, FinThickness, Length, "fin thickness") \
  X(15, FinsPerLength, None, "fins per metre") \
  X(16, Ds, Length, "shell inside diameter") \
  X(17, Pitch, Length, "tube pitch") \
  X(19, Dotl, Length, "outer tube limit diameter") \
  X(20, Nt, None, "number of tubes") \
  X(21, Ntw, None, "tubes in one baffle window") \
  X(22, Nss, None, "sealing-strip pairs") \
  X(23, Db, Length, "baffle outside diameter") \
  X(24, Dhole, Length, "diameter of the tube holes in the baffles") \
  X(25, Hw, Length, "window height from the baffle edge") \
  X(26, Nb, None, "number of baffles") \
  X(27, L1, Length, "baffle spacing, first field") \
  X(28, L2, Length, "baffle spacing, second field") \
  X(29, L3, Length, "central baffle spacing") \
  X(30, L4, Length, "baffle spacing, fourth field") \
  X(31, L5, Length, "baffle spacing, fifth field") \
  X(32, PassLaneWidth, Length, "pass-lane width (the bypass lanes count half of it)") \
  X(33, FluidCode, None, "secondary-fluid code; 9999 = the properties of slots 1 to 4") \
  X(34, SextM, AreaPerLength, "outer surface per metre of tube")

// Slots 2 to 6 are the Bell-Delaware multipliers on the coefficient of the ideal tube bank, and a
// factor of 1 leaves it unchanged. With JB 0.9, JC 1, JL 0.8, JR 1 and JS 0.95 the product is
// 0.684. Ji is the factor of the ideal bank and not one of these corrections. Alpha refers to
// SextM, so a finned tube must be combined with its finned surface, not with that of the bare
// diameter.
#define MORVI_ALFAE_OUTPUT(X) \
  X(0, Alpha, HeatTransferCoefficient, "shell-side coefficient referred to the outer surface SextM") \
  X(1, Ji, None, "Colburn factor of the ideal tube bank") \
  X(2, JB, None, "bundle-bypass correction") \
  X(3, JC, None, "baffle-cut correction") \
  X(4, JL, None, "baffle-leakage correction") \
  X(5, JR, None, "laminar-flow correction") \
  X(6, JS, None, "unequal-end-spacing correction")

// Close to ALFAEInput but not aligned with it, so the two arrays cannot be filled by one copy.
// There is no specific heat or conductivity here, which moves BulkTemperature to Method two slots
// down (Method is 8 instead of 10). Droot to Ds and Dotl to the pass-lane width sit one slot
// lower, yet Pitch is 17 in both. The pass-lane width counts whole here, whereas the coefficient's
// bypass lanes take half of it.
#define MORVI_DPSHELL_INPUT(X) \
  X(0, VolumeFlow, VolumeFlow, "secondary-fluid volume flow") \
  X(1, RhoSec, Density, "density (read for code 9999 only)") \
  X(2, MuSec, Viscosity, "dynamic viscosity (read for code 9999 only)") \
  X(3, BulkTemperature, Temperature, "mean temperature of the secondary fluid") \
  X(4, WallTemperature, Temperature, "tube wall temperature") \
  X(5, ViscositySelector, None, "wall-viscosity exponent: 1 gives 0.14, 2 gives 0.25, other none") \
  X(6, ShellPasses, None, "number of secondary-fluid passes (Wills-Johnston: one)") \
  X(7, Layout, None, "tube-layout code (1 to 4)") \
  X(8, Method, None, "0 = Bell-Delaware, 1 = Wills-Johnston") \
  X(11, Droot, Length, "fin root diameter; the outside diameter of a plain tube") \
  X(12, Do, Length, "outside diameter over the fins") \
  X(13, FinThickness, Length, "fin thickness") \
  X(14, FinsPerLength, None, "fins per metre") \
  X(15, Ds, Length, "shell inside diameter") \
  X(17, Pitch, Length, "tube pitch") \
  X(18, Dotl, Length, "outer tube limit diameter") \
  X(19, Nt, None, "number of tubes") \
  X(20, Ntw, None, "tubes in one baffle window") \
  X(21, Nss, None, "sealing-strip pairs") \
  X(22, Db, Length, "baffle outside diameter") \
  X(23, Dhole, Length, "diameter of the tube holes in the baffles") \
  X(24, Hw, Length, "window height from the baffle edge") \
  X(25, Nb, None, "number of baffles") \
  X(26, L1, Length, "baffle spacing, first field") \
  X(27, L2, Length, "baffle spacing, second field") \
  X(28, L3, Length, "central baffle spacing") \
  X(29, L4, Length, "baffle spacing, fourth field") \
  X(30, L5, Length, "baffle spacing, fifth field") \
  X(31, Lpl, Length, "pass-lane width, taken whole") \
  X(32, Thickness, Length, "baffle thickness") \
  X(33, DiameterIn, Length, "inlet nozzle diameter") \
  X(34, DiameterOut, Length, "outlet nozzle diameter") \
  X(35, CorrectionFactor, None, "factor on the total pressure drop") \
  X(36, NozzleParameter, None, "parameter of the nozzle loss coefficient (the ratings pass 0.1)") \
  X(37, TurnLossCoefficient, None, "loss coefficient of a pass turnaround") \
  X(38, FluidCode, None, "secondary-fluid code; 9999 = the properties of slots 1 and 2") \
  X(39, NPassLanes, None, "number of pass lanes") \
  X(40, FrictionMultiplier, None, "multiplier of the ideal friction factor")

// Slots 0 to 7 for both methods; 8 onwards by method (DPShellOutputBD, DPShellOutputWJ).
#define MORVI_DPSHELL_OUTPUT(X) \
  X(0, DPTotal, PressureDifference, "total: turnaround, bundle and nozzle losses times the factor") \
  X(1, CorrectionFactor, None, "factor on the total, as used") \
  X(2, DPNozzleIn, PressureDifference, "inlet-nozzle pressure drop") \
  X(3, ReNozzleIn, None, "Reynolds number in the inlet nozzle") \
  X(4, VelNozzleIn, Velocity, "velocity in the inlet nozzle") \
  X(5, DPNozzleOut, PressureDifference, "outlet-nozzle pressure drop") \
  X(6, ReNozzleOut, None, "Reynolds number in the outlet nozzle") \
  X(7, VelNozzleOut, Velocity, "velocity in the outlet nozzle")

// DPBundle already includes the Reynolds correction: parts of 1000, 400 and 200 Pa with a ReFactor
// of 1 give 1600 Pa. DPIdealSpace is the ideal drop of a single baffle space and is not a term of
// that sum. Friction includes the caller's multiplier, so dividing by FrictionMultiplier gives the
// plain ideal factor back.
#define MORVI_DPSHELL_OUTPUT_BD(X) \
  X(8, DPIdealSpace, PressureDifference, "Bell-Delaware: ideal cross-flow drop of one baffle space") \
  X(9, DPCross, PressureDifference, "Bell-Delaware: cross flow of the central baffle spaces") \
  X(10, DPWindow, PressureDifference, "Bell-Delaware: windows") \
  X(11, DPEnds, PressureDifference, "Bell-Delaware: end zones") \
  X(12, DPBundle, PressureDifference, "Bell-Delaware: bundle, (9 + 10 + 11) x slot 20") \
  X(13, DPTurnaround, PressureDifference, "Bell-Delaware: pass turnarounds") \
  X(14, RB, None, "Bell-Delaware: bypass correction") \
  X(15, RL, None, "Bell-Delaware: leakage correction") \
  X(16, RS, None, "Bell-Delaware: end-zone correction") \
  X(17, Friction, None, "Bell-Delaware: ideal friction factor times the multiplier") \
  X(18, Re, None, "Bell-Delaware: cross-flow Reynolds number") \
  X(19, Velocity, Velocity, "Bell-Delaware: cross-flow velocity") \
  X(20, ReFactor, None, "Bell-Delaware: Reynolds-number correction of the bundle drop")

// Shares slots 8 to 14 with the Bell-Delaware table under other meanings: the bundle drop is slot
// 14 here and 12 there, and slot 12 is one part of a baffle space here. Re, Velocity and ReFactor
// keep 18, 19 and 20 in both, so these can be read without knowing the method. Cross flow and
// bypass lie in parallel and have one common drop, which therefore enters DPSpace once: 300 Pa in
// series and 500 Pa across the pair make 800 Pa.
#define MORVI_DPSHELL_OUTPUT_WJ(X) \
  X(8, DPInletEnd, PressureDifference, "Wills-Johnston: inlet end zone") \
  X(9, DPOutletEnd, PressureDifference, "Wills-Johnston: outlet end zone") \
  X(10, DPSpace, PressureDifference, "Wills-Johnston: one central baffle space, 11 + 12") \
  X(11, DPSeries, PressureDifference, "Wills-Johnston: across the resistance in series") \
  X(12, DPCrossBypass, PressureDifference, "Wills-Johnston: across cross flow and bypass in parallel") \
  X(13, LowReFactor, None, "Wills-Johnston: low-Reynolds factor of the cross-flow stream") \
  X(14, DPBundle, PressureDifference, "Wills-Johnston: bundle") \
  X(18, Re, None, "Wills-Johnston: Reynolds number of the cross-flow stream") \
  X(19, Velocity, Velocity, "Wills-Johnston: velocity of the cross-flow stream") \
  X(20, ReFactor, None, "Wills-Johnston: Reynolds-number correction of the bundle drop") \
  X(21, MassMain, MassFlow, "Wills-Johnston: mass flow of the main branch") \
  X(22, MassCross, MassFlow, "Wills-Johnston: mass flow of the cross-flow stream") \
  X(23, Spare23, None, "0") \
  X(24, Spare24, None, "0") \
  X(25, Spare25, None, "0")

// The tube-side single quantities: coefficients, dry-out qualities and friction pressure drops.
#define MORVI_ALFAIVAP_INPUT(X) \
  X(0, FluidCode, None, "refrigerant code") \
  X(1, Tdew, Temperature, "dew temperature") \
  X(2, DTsuph, TemperatureDifference, "superheat") \
  X(3, Tcond, Temperature, "condensing temperature of the liquid fed to the valve") \
  X(4, DTsubc, TemperatureDifference, "subcooling of that liquid") \
  X(5, Xi, None, "inlet vapour quality (negative: from the liquid before the valve)") \
  X(6, DPvap, PressureDifference, "pressure drop of the evaporation zone") \
  X(7, DPsuph, PressureDifference, "pressure drop of the superheating zone") \
  X(8, Quality, None, "0 or more: the coefficient at this quality; negative: the zone mean through dry-out") \
  X(9, FlagALFAIgas, None, "vapour-only correlation: 0 Dittus-Boelter, 1 Gnielinski smooth, 2 rippled") \
  X(10, FlagALFAI, None, "evaporation correlation: 0 Gungor-Winterton, 1 Cavallini rippled") \
  X(11, IntSurfaceFlag, None, "0 smooth tube, otherwise rippled") \
  X(12, DIbase, Length, "inner fin-root diameter") \
  X(13, DItip, Length, "inner fin-tip diameter (the bore of a smooth tube)") \
  X(14, AlfaI, AngleDegrees, "helix angle of the fins") \
  X(15, FinHI, Length, "internal fin height") \
  X(16, NstartI, None, "starts of the finning") \
  X(17, ThetaI, AngleRadians, "fin apex angle") \
  X(18, SintM, AreaPerLength, "inner surface per metre the coefficient is referred to") \
  X(19, Steps, None, "integration steps of the zone mean") \
  X(20, Poly, None, "above 0: listed refrigerants from the one-value saturation routines") \
  X(21, MassVelocity, MassVelocity, "refrigerant mass velocity") \
  X(22, HeatFlux, HeatFlux, "heat flux") \
  X(23, OilMassPct, Percent, "oil content") \
  X(24, OilViscosity, Viscosity, "oil viscosity")

// Slots 10 to 21 match ALFAIvapInput number for number, so the tube data can be filled alike for
// both. The codes in FlagALFAI do not match: 1 means Kedzierski here and the rippled Cavallini
// correlation there, which is 2 here. The quality switch sits in slot 3 instead of 8, and for a
// mean value the range comes from QualityIn and QualityOut; for a single quality of 0 or more that
// range plays no part.
#define MORVI_ALFAICON_INPUT(X) \
  X(0, FluidCode, None, "refrigerant code") \
  X(1, Tdew, Temperature, "condensing dew temperature") \
  X(2, DTwall, TemperatureDifference, "saturation-to-wall temperature difference") \
  X(3, Quality, None, "0 or more: the coefficient at this quality; negative: the mean from slot 5 to 6") \
  X(4, DPcon, PressureDifference, "condensing pressure drop") \
  X(5, QualityIn, None, "quality at the start of the zone") \
  X(6, QualityOut, None, "quality at the end of the zone") \
  X(10, FlagALFAI, None, "condensation correlation: 0 Cavallini, 1 Kedzierski, 2 Cavallini rippled") \
  X(11, IntSurfaceFlag, None, "0 smooth tube, otherwise rippled") \
  X(12, DIbase, Length, "inner fin-root diameter") \
  X(13, DItip, Length, "inner fin-tip diameter (the bore of a smooth tube)") \
  X(14, AlfaI, AngleDegrees, "helix angle of the fins") \
  X(15, FinHI, Length, "internal fin height") \
  X(16, NstartI, None, "starts of the finning") \
  X(17, ThetaI, AngleRadians, "fin apex angle") \
  X(18, SintM, AreaPerLength, "inner surface per metre the coefficient is referred to") \
  X(19, Steps, None, "integration steps of the zone mean") \
  X(20, Poly, None, "above 0: listed refrigerants from the one-value saturation routines") \
  X(21, MassVelocity, MassVelocity, "refrigerant mass velocity") \
  X(22, Unused22, None, "read, without effect")

// No slot carries a refrigerant code, and slots 0 and 3 only have to exist, so an array shortened
// or shifted to leave them out would not fit. A SintM of 0 switches off the reference to the inner
// surface instead of causing a division by it. Selector uses the same three codes as FlagALFAIgas
// of ALFAIvapInput.
#define MORVI_ALFAISUPH_INPUT(X) \
  X(0, Unused0, None, "must exist; not read") \
  X(1, Tdew, Temperature, "dew temperature: saturated vapour at its pressure") \
  X(2, MassVelocity, MassVelocity, "refrigerant mass velocity") \
  X(3, Unused3, None, "must exist; not read") \
  X(4, DIbase, Length, "inner fin-root diameter") \
  X(5, DItip, Length, "inner fin-tip diameter (the bore of a smooth tube)") \
  X(6, SintM, AreaPerLength, "inner surface per metre (0: not referred to it)") \
  X(7, Selector, None, "0 Dittus-Boelter, 1 Gnielinski smooth, 2 Gnielinski rippled")

// Slot 0 of the output of the three coefficient methods.
#define MORVI_ALFAI_OUTPUT(X) \
  X(0, Alpha, HeatTransferCoefficient, "tube-side coefficient")

// The numbering is that of ALFAIsuphInput only for slots 0 to 2. Slot 3, unread there, is the heat
// flux here, and the surface flag in slot 4 pushes the two diameters to 5 and 6, one further than
// there. An array built for one method therefore gives the other a flag where it expects a
// diameter.
#define MORVI_DRYOUT_INPUT(X) \
  X(0, Unused0, None, "must exist; not read") \
  X(1, Tdew, Temperature, "dew temperature") \
  X(2, MassVelocity, MassVelocity, "refrigerant mass velocity") \
  X(3, HeatFlux, HeatFlux, "heat flux") \
  X(4, IntSurfaceFlag, None, "0 smooth tube, otherwise rippled") \
  X(5, DIbase, Length, "inner fin-root diameter") \
  X(6, DItip, Length, "inner fin-tip diameter (the bore of a smooth tube)")

// Slots 2 to 5 are the groups behind the two qualities, kept so that a result can be checked by
// hand. For R134a at 0 degC as in the fixtures, with G = 200, d = 0.010 m and q = 10000 W/m2: Re
// is about 186400, the boiling number 2.52E-4, the Weber number 2425 and the Froude number 22.1.
#define MORVI_DRYOUT_OUTPUT(X) \
  X(0, QualityInception, None, "quality at which dry-out begins") \
  X(1, QualityCompletion, None, "quality at which dry-out is complete") \
  X(2, ReVapour, None, "vapour Reynolds number d G / mu_v") \
  X(3, Boiling, None, "boiling number q / (h_lv G)") \
  X(4, WeberVapour, None, "vapour Weber number G^2 d / (rho_v sigma)") \
  X(5, Froude, None, "Froude number G^2 / (g d rho_v (rho_l - rho_v))")

// Slots 6 to 12 are the seven values the refrigerant set is computed from, in the order of slots 1
// to 7 of ALFAIvapInput; the code itself is last, in slot 14. Here DItip comes before DIbase, the
// reverse of the ALFAI and dry-out inputs, so positions copied from those tables would swap the
// two diameters of a rippled tube.
#define MORVI_DPTUBESUPH_INPUT(X) \
  X(0, ReusePhysProp, None, "0: compute the kept refrigerant set from slots 6 to 12; otherwise reuse it") \
  X(1, PropertyChoice, None, "0: means of saturated and outlet vapour; otherwise saturated vapour") \
  X(2, TubeType, None, "0 smooth (Blasius), 1 rippled (Mori)") \
  X(3, Length, Length, "tube length") \
  X(4, DItip, Length, "inner diameter, fin-tip diameter of a rippled tube") \
  X(5, DIbase, Length, "fin-root diameter of a rippled tube") \
  X(6, Tdew, Temperature, "dew temperature") \
  X(7, DTsuph, TemperatureDifference, "superheat") \
  X(8, Tcond, Temperature, "condensing temperature of the liquid fed to the valve") \
  X(9, DTsubc, TemperatureDifference, "subcooling of that liquid") \
  X(10, Xi, None, "inlet vapour quality (negative: from the liquid before the valve)") \
  X(11, DPvap, PressureDifference, "pressure drop of the evaporation zone") \
  X(12, DPsuph, PressureDifference, "pressure drop of the superheating zone") \
  X(13, MassVelocity, MassVelocity, "refrigerant mass velocity") \
  X(14, FluidCode, None, "refrigerant code")

// The factor is Fanning's, a quarter of the Darcy value, so the drop is 4 f (L / d) G^2 / (2 rho).
// At a laminar Re of 1600 it is 16 / 1600 = 0.01, where Darcy's would be 0.04.
#define MORVI_DPTUBESUPH_OUTPUT(X) \
  X(0, DP, PressureDifference, "friction pressure drop") \
  X(1, Friction, None, "Fanning friction factor") \
  X(2, Re, None, "Reynolds number d G / mu")

// The set values start at slot 5, one lower than in DPTubeSuphInput, until QualityOut in slot 10;
// behind it DPvap and DPsuph are 11 and 12 in both tables. Xi is thus slot 9 here and 10 there. No
// slot carries a refrigerant code. RoughnessSwitch is a threshold: 1 and everything above select
// 0.3, and 0.99 still means 0.18.
#define MORVI_DPTUBE2PH_INPUT(X) \
  X(0, ReusePhysProp, None, "0: compute the kept refrigerant set; otherwise reuse it") \
  X(1, RoughnessSwitch, None, "1 or more: roughness constant 0.3, otherwise 0.18") \
  X(2, Method, None, "0 smooth, 1 rippled") \
  X(3, Length, Length, "tube length") \
  X(4, MassVelocity, MassVelocity, "refrigerant mass velocity") \
  X(5, Tdew, Temperature, "dew temperature") \
  X(6, DTsuph, TemperatureDifference, "superheat") \
  X(7, Tcond, Temperature, "condensing temperature of the liquid fed to the valve") \
  X(8, DTsubc, TemperatureDifference, "subcooling of that liquid") \
  X(9, Xi, None, "inlet vapour quality (negative: from the liquid before the valve)") \
  X(10, QualityOut, None, "quality at the end of the stretch") \
  X(11, DPvap, PressureDifference, "pressure drop of the evaporation zone") \
  X(12, DPsuph, PressureDifference, "pressure drop of the superheating zone") \
  X(13, Steps, None, "integration steps") \
  X(14, DItip, Length, "tube diameter of the friction calculation") \
  X(15, FinHI, Length, "internal fin height") \
  X(16, AlfaI, AngleDegrees, "helix angle of the fins") \
  X(17, FrictionMultiplier, None, "multiplier of the liquid and vapour friction factors")

// The stretch starts at the inlet quality of the refrigerant set, not at a quality of 0, and ends
// at QualityOut. A set kept from an earlier call therefore also fixes where the drop is counted
// from.
#define MORVI_DPTUBE2PH_OUTPUT(X) \
  X(0, DP, PressureDifference, "two-phase friction pressure drop from the set's inlet quality")

// clang-format on

namespace morvi {

namespace EvapRatingIn {
// One constant per row, so EvapRatingIn::LT is 51. The namespaces matter because names return with
// other numbers: Q is 11 here and 4 in EvapRatingOut. A name taken from the wrong namespace still
// compiles and reads another slot.
MORVI_EVAP_RATING_IN(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_EVAP_RATING_IN(ST_SLOT_ROW)};
// Stops the build when the check rejects the row order. Numbers may still skip: 0, 17, 24, 34, 36,
// 42 and 47 have no row, so a position in kSlots is not a slot number; position 0 holds slot 1.
static_assert(st::SlotsAscending(kSlots));
// Highest index, not a count: an array from 0 to 101 has 102 elements. A row added above
// RefCorrFactor needs this number raised by hand.
inline constexpr int kUpper = 101;
}  // namespace EvapRatingIn

namespace EvapRatingCheck {
// Mind the units when filling these: TolTdew is a percentage of the duty, not kelvin, so 0.5 at a
// duty of 100 kW accepts 500 W. TolwTu and TolWallT are temperature differences.
MORVI_EVAP_RATING_CHECK(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_EVAP_RATING_CHECK(ST_SLOT_ROW)};
// Slots 17 and 18 have no row, so MaxDTsuph at 16 is followed directly by ExclSizeCorr at 19.
static_assert(st::SlotsAscending(kSlots));
// Above the last row, CorrMode at 21: the array reaches 25 with slots 22 to 25 unnamed, so this
// number cannot be derived from kSlots.
inline constexpr int kUpper = 25;
}  // namespace EvapRatingCheck

namespace EvapRatingOut {
// Names must be unique inside a table, hence the suffixes Match and 2 for block B. InAlfaE and
// InAlfaI are helix angles copied from the input, while ALFAE and ALFAI are coefficients. The late
// additions do not follow the block order: for the Bell-Delaware velocity, B comes first in slot
// 213 and A second in 214.
MORVI_EVAP_RATING_OUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_EVAP_RATING_OUT(ST_SLOT_ROW)};
// Slots 0, 133, 203, 212 and 215 have no row. The copied inputs follow no single offset either: LT
// goes from 51 to 156, up by 105, but DBAFFLE from 78 to 182, up by 104, because SeriesFlag77
// between them has no copy.
static_assert(st::SlotsAscending(kSlots));
// The last named slot is 216; 217 to 220 belong to the array without a name, so a loop to kUpper
// meets slots that have no row.
inline constexpr int kUpper = 220;
// Block B holds the quantity of block A's slot k (14..63) in slot k + kMatchOffset.
inline constexpr int kMatchOffset = 59;
// Pins both ends of the paired range: 14 + 59 = 73 and 63 + 59 = 122. Rows swapped between the
// ends would pass unnoticed. The offset must not be stretched to the end of block A:
// FreezingTemperature's slot 70 has no twin, so the mass flow goes from 71 to 129 and the mass
// flux from 72 to 130, only 58 up.
static_assert(Res14 + kMatchOffset == Res14Match && Res63 + kMatchOffset == Res63Match);
}  // namespace EvapRatingOut

namespace EvapFluidPropRes {
// The column order changes within the table. Saturated vapour and liquid run density, specific
// heat, conductivity, viscosity, enthalpy; the inlet phases and the superheated vapour run
// density, viscosity, specific heat, conductivity. Specific heat is therefore one slot after
// RhoVap (20) but two after VapOutRho (45), and a shared offset would read a viscosity.
MORVI_EVAP_FLUID_PROP_RES(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_EVAP_FLUID_PROP_RES(ST_SLOT_ROW)};
// Rows 0 to 61 have no gap, so here the position in kSlots equals the slot number. The rows
// described as always 0 keep that true and must stay in the table.
static_assert(st::SlotsAscending(kSlots));
inline constexpr int kUpper = 70;  // slots 62 to 70 stay NotAvailable
}  // namespace EvapFluidPropRes

namespace InsideCondFluidPropRes {
// The drops in slots 8 and 35 tie the pressures together: the vapour enters at Psat plus DPsuph,
// and the liquid leaves at Psat less DPcon. With Psat 1000 kPa and drops of 10 and 30 kPa, VapInP
// is 1010 and LiqOutSatP 970 kPa.
MORVI_INSIDE_COND_FLUID_PROP_RES(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_INSIDE_COND_FLUID_PROP_RES(ST_SLOT_ROW)};
// All numbers from 0 to 50 are taken, so a new quantity can only go behind LiqOutMu without moving
// the group starts below.
static_assert(st::SlotsAscending(kSlots));
// The same as the last row, LiqOutMu; no unnamed slots follow in this array.
inline constexpr int kUpper = 50;
// First slots of the groups of state columns.
inline constexpr int General = Glide;
// Seven columns, 9 to 15, with temperature and pressure in front of the enthalpy: density is VapIn
// + 3 = 12.
inline constexpr int VapIn = VapInT;
// Starts at the enthalpy, because temperature and pressure are those of slots 9 and 22. Density is
// therefore VapSuphSat + 1 = 17.
inline constexpr int VapSuphSat = VapSuphSatH;
// Laid out like the inlet vapour, so the same offsets fit both: density is VapDew + 3 = 24.
inline constexpr int VapDew = VapDewT;
// Has no pressure column, since it shares Psat with the saturated vapour; density is LiqBubble + 2
// = 30. Surface tension closes the group in slot 34.
inline constexpr int LiqBubble = LiqBubbleT;
// The pressure stands before the temperature here, unlike in VapIn and VapDew. From the enthalpy
// on the offsets agree with theirs, as in density at LiqOutSat + 3 = 39, and surface tension is
// added at the end.
inline constexpr int LiqOutSat = LiqOutSatP;
// Starts after the subcooling in slot 44 and has neither pressure nor surface tension: density is
// LiqOut + 2 = 47.
inline constexpr int LiqOut = LiqOutT;
}  // namespace InsideCondFluidPropRes

namespace BrinePropRes {
// The first four constants stand in the order of slots 1 to 4 of ALFAEInput, one lower each.
// DPShellInput has only density and viscosity, so there Viscosity (3) goes to slot 2.
MORVI_BRINE_PROP_RES(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_BRINE_PROP_RES(ST_SLOT_ROW)};
static_assert(st::SlotsAscending(kSlots));
// Five values in slots 0 to 4; the freezing temperature is the last one and may be 0 or negative
// in degC, so 0 does not mark it as missing.
inline constexpr int kUpper = 4;
}  // namespace BrinePropRes

namespace ALFAEInput {
// RhoSec to MuSec matter only when FluidCode is 9999. MuSec then also serves as the wall
// viscosity, so bulk and wall viscosity are equal and their ratio is 1 whatever ViscositySelector
// says.
MORVI_ALFAE_INPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_ALFAE_INPUT(ST_SLOT_ROW)};
// Slots 11 and 18 have no row. The first gap separates the switches from the geometry, which
// starts with Droot at 12.
static_assert(st::SlotsAscending(kSlots));
// The outer surface per metre in slot 34 is needed for the reference of the result, so an array
// that ends at FluidCode is too short.
inline constexpr int kUpper = 34;
}  // namespace ALFAEInput

namespace ALFAEOutput {
// Alpha is the result to use; the factors behind it explain it and need not be applied again.
MORVI_ALFAE_OUTPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_ALFAE_OUTPUT(ST_SLOT_ROW)};
static_assert(st::SlotsAscending(kSlots));
// Seven values, the coefficient and six factors, with no reserve behind JS.
inline constexpr int kUpper = 6;
}  // namespace ALFAEOutput

namespace DPShellInput {
// FluidCode is 38 here and 33 in ALFAEInput, where 38 does not exist; the code 9999 brings only
// slots 1 and 2 into use. CorrectionFactor scales the total drop, FrictionMultiplier only the
// ideal friction factor, so nozzle losses feel the first and not the second.
MORVI_DPSHELL_INPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_DPSHELL_INPUT(ST_SLOT_ROW)};
// Slots 9, 10 and 16 have no row; the rows from Pitch at 17 to FrictionMultiplier at 40 are
// without a gap.
static_assert(st::SlotsAscending(kSlots));
// The number of the last row, FrictionMultiplier. A further input needs both a new row and a
// higher value here.
inline constexpr int kUpper = 40;
}  // namespace DPShellInput

namespace DPShellOutput {
// Only the slots whose meaning does not depend on the method. The factor acts on the finished sum:
// nozzles of 200 and 100 Pa, a bundle of 1500 Pa and turnarounds of 200 Pa give 2000 Pa, and a
// factor of 1.1 makes DPTotal 2200 Pa.
MORVI_DPSHELL_OUTPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_DPSHELL_OUTPUT(ST_SLOT_ROW)};
static_assert(st::SlotsAscending(kSlots));
// Sizes the array for either method. The last row here is 7, but the Wills-Johnston table goes up
// to 25, so taking the value from kSlots would cut the method's own results off.
inline constexpr int kUpper = 25;
}  // namespace DPShellOutput

namespace DPShellOutputBD {
// Valid only after a run with Method 0. Reading these names after a Wills-Johnston run compiles,
// but DPCross at 9 would then be the outlet end zone.
MORVI_DPSHELL_OUTPUT_BD(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_DPSHELL_OUTPUT_BD(ST_SLOT_ROW)};
// Begins at 8, directly behind the common slots, and ends at 20; slots 21 to 25 of the array have
// no Bell-Delaware name. There is no kUpper here because DPShellOutput sets the size.
static_assert(st::SlotsAscending(kSlots));
}  // namespace DPShellOutputBD

namespace DPShellOutputWJ {
// Valid only after a run with Method 1. DPEnds of the other method is split here into DPInletEnd
// and DPOutletEnd, and no slot is named for the pass turnarounds.
MORVI_DPSHELL_OUTPUT_WJ(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_DPSHELL_OUTPUT_WJ(ST_SLOT_ROW)};
// Slots 15 to 17, the Bell-Delaware corrections, are left without a name. The three spare rows
// keep the table going to 25, the size given by DPShellOutput.
static_assert(st::SlotsAscending(kSlots));
}  // namespace DPShellOutputWJ

namespace ALFAIvapInput {
// Two inputs switch by sign. Quality of 0 or more, 0 included, asks for the coefficient at that
// point, and only a negative value gives the mean over the zone. Xi below 0 has the inlet quality
// worked out from the liquid before the valve, which is what Tcond and DTsubc are for.
MORVI_ALFAIVAP_INPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_ALFAIVAP_INPUT(ST_SLOT_ROW)};
// Rows 0 to 24 have no gap, and kUpper below relies on the order: it takes the index of the last
// row, not the largest one.
static_assert(st::SlotsAscending(kSlots));
// Gives 24, for OilViscosity. A row added at the end raises it without further change.
inline constexpr int kUpper = kSlots[std::size(kSlots) - 1].index;
}  // namespace ALFAIvapInput

namespace ALFAIconInput {
// DTwall takes the place that the heat flux has in the evaporation inputs: it is a difference
// between saturation and wall, not a wall temperature.
MORVI_ALFAICON_INPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_ALFAICON_INPUT(ST_SLOT_ROW)};
// The gap from 7 to 9 keeps the tube data at 10 and above, level with ALFAIvapInput; closing it
// would break that match.
static_assert(st::SlotsAscending(kSlots));
// Gives 22 only because Unused22 has a row. Removing it as useless would size arrays to 21, while
// the method still reads slot 22.
inline constexpr int kUpper = kSlots[std::size(kSlots) - 1].index;
}  // namespace ALFAIconInput

namespace ALFAIsuphInput {
// MassVelocity is slot 2 here and 21 in the two inputs above, and the diameters are 4 and 5
// instead of 12 and 13.
MORVI_ALFAISUPH_INPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_ALFAISUPH_INPUT(ST_SLOT_ROW)};
// The two unused rows are listed on purpose as part of the layout; without them kSlots would no
// longer show that the slots have to exist.
static_assert(st::SlotsAscending(kSlots));
// Gives 7, the Selector, so eight elements are required although two of them are not read.
inline constexpr int kUpper = kSlots[std::size(kSlots) - 1].index;
}  // namespace ALFAIsuphInput

namespace ALFAIOutput {
// One result table for evaporation, condensation and vapour flow. The value alone does not tell
// which of them wrote it, nor whether it is local or a mean.
MORVI_ALFAI_OUTPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_ALFAI_OUTPUT(ST_SLOT_ROW)};
static_assert(st::SlotsAscending(kSlots));
// Gives 0: the output is an array of a single element, not an empty one.
inline constexpr int kUpper = kSlots[std::size(kSlots) - 1].index;
}  // namespace ALFAIOutput

namespace DryoutInput {
// IntSurfaceFlag decides how the diameters are read: with 0 only a bore is meaningful, which is
// DItip, and any other value means a rippled tube.
MORVI_DRYOUT_INPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_DRYOUT_INPUT(ST_SLOT_ROW)};
static_assert(st::SlotsAscending(kSlots));
// Gives 6, for DItip, so a smooth tube needs the full length of the array too.
inline constexpr int kUpper = kSlots[std::size(kSlots) - 1].index;
}  // namespace DryoutInput

namespace DryoutOutput {
// The qualities are fractions from 0 to 1, not percent. ReVapour, WeberVapour and Boiling use the
// full mass velocity G, without a factor for the quality.
MORVI_DRYOUT_OUTPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_DRYOUT_OUTPUT(ST_SLOT_ROW)};
static_assert(st::SlotsAscending(kSlots));
// Gives 5, for Froude; the two qualities are only the first third of the array.
inline constexpr int kUpper = kSlots[std::size(kSlots) - 1].index;
}  // namespace DryoutOutput

namespace DPTubeSuphInput {
// ReusePhysProp is 0 for a fresh set. A call with another value takes the set kept from before, so
// its Tdew and the other set inputs do not change the result; the first call has to pass 0.
MORVI_DPTUBESUPH_INPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_DPTUBESUPH_INPUT(ST_SLOT_ROW)};
// Without a gap from 0 to 14. The tube and switches come first, then the set inputs, so a new tube
// value in the middle would shift the block 6 to 12 named in the first row's text.
static_assert(st::SlotsAscending(kSlots));
// Gives 14, the refrigerant code, which thus must be present even when a kept set is used.
inline constexpr int kUpper = kSlots[std::size(kSlots) - 1].index;
}  // namespace DPTubeSuphInput

namespace DPTubeSuphOutput {
// Re belongs to the properties chosen by PropertyChoice: a mean of saturated and outlet vapour
// gives another value than saturated vapour alone.
MORVI_DPTUBESUPH_OUTPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_DPTUBESUPH_OUTPUT(ST_SLOT_ROW)};
static_assert(st::SlotsAscending(kSlots));
// Gives 2. Friction and Re stand behind the drop, so an array for the two-phase method, which has
// one element, is too short here.
inline constexpr int kUpper = kSlots[std::size(kSlots) - 1].index;
}  // namespace DPTubeSuphOutput

namespace DPTube2phInput {
// MassVelocity is slot 4, the place of DItip in DPTubeSuphInput, while DItip is 14 here; filling
// one from the other by position would exchange a diameter and a flow. Method says smooth or
// rippled and corresponds to TubeType there.
MORVI_DPTUBE2PH_INPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_DPTUBE2PH_INPUT(ST_SLOT_ROW)};
// Rows 0 to 17 have no gap. FinHI and AlfaI stand in reverse order to the coefficient inputs,
// where the helix angle comes first.
static_assert(st::SlotsAscending(kSlots));
// Gives 17, for FrictionMultiplier. It is a factor, so 1 leaves the friction factors as they are
// and 0 would remove them.
inline constexpr int kUpper = kSlots[std::size(kSlots) - 1].index;
}  // namespace DPTube2phInput

namespace DPTube2phOutput {
// Friction only: the acceleration part and the inlet and bend losses have slots of their own in
// EvapRatingOut (46, 48 and 49) and are not part of this value.
MORVI_DPTUBE2PH_OUTPUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_DPTUBE2PH_OUTPUT(ST_SLOT_ROW)};
static_assert(st::SlotsAscending(kSlots));
// Gives 0, so the output has one element.
inline constexpr int kUpper = kSlots[std::size(kSlots) - 1].index;
}  // namespace DPTube2phOutput

}  // namespace morvi
