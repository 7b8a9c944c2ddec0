/*
 * Fixes which quantity sits at which index of the arrays that carry a condenser or desuperheater
 * rating, so that caller and engine agree on plain numbers. The input and check arrays describe a
 * rating, the two property tables its fluids, and the output arrays its result. The macros only
 * hold rows; the expansions at the end turn them into code, each in its own namespace because
 * names such as Q and K recur with different numbers. Renumbering a row changes the interface for
 * both sides. Each kUpper is written by hand and has to follow the highest slot in use.
 */
#pragma once
// The arrays the condenser engine exchanges with the program, one slot table each. The slot numbers
// are the interface: the program writes and reads these fixed positions of one-dimensional Single
// arrays with lower bound 0, in SI calculation units; a value not given or not computed is
// NotAvailable (-1E35). Each array is one list of rows X(slot, Name, UnitKind, "meaning") (see
// engine_common/SlotTable.h), from which come the named constants the engine and the program use
// and the constexpr table (kSlots) that the CSV export, by-name echoes and listings read.
#include "engine_common/SlotTable.h"

// clang-format off

// The rating input: the duty, the fluids, the calculation switches and the geometry of one model
// (slots 35-108 mostly from the model record of the product database); at least 108 slots.
#define PELNA_COND_RATING_IN(X) \
  X(1, BrineCode, None, "code of the tube-side fluid (brine) from the brine table") \
  X(2, BrineConc, Percent, "brine concentration") \
  X(3, UserFluidCp, SpecificHeat, "specific heat of the user-defined fluid") \
  X(4, UserFluidConductivity, Conductivity, "thermal conductivity of the user-defined fluid") \
  X(5, UserFluidDensity, Density, "density of the user-defined fluid") \
  X(6, UserFluidViscosity, Viscosity, "dynamic viscosity of the user-defined fluid") \
  X(7, UserFluidFreezing, Temperature, "freezing point of the user-defined fluid (the user-fluid dialog stores -1000 when its box is left empty)") \
  X(8, RefCode, None, "refrigerant code (first field of the refrigerant table row chosen)") \
  X(9, Reserved9, None, "not written") \
  X(10, Reserved10, None, "not written") \
  X(11, Q, Power, "required capacity (duty)") \
  X(12, wTi, Temperature, "brine inlet temperature") \
  X(13, wTu, Temperature, "brine outlet temperature") \
  X(14, wMV, VolumeFlow, "brine volume flow") \
  X(15, FoulingInt, FoulingResistance, "tube-side fouling factor") \
  X(16, Reserved16, None, "not written") \
  X(17, Reserved17, None, "not written") \
  X(18, Reserved18, None, "not written") \
  X(19, Reserved19, None, "not written by the condenser forms (the desuperheater layout uses it)") \
  X(20, rTdew, Temperature, "refrigerant dew temperature at the condenser inlet (condensing temperature)") \
  X(21, rDTsuph, TemperatureDifference, "superheat of the inlet vapour (vapour inlet temperature minus rTdew)") \
  X(22, rDTsubc, TemperatureDifference, "required subcooling of the outlet liquid") \
  X(23, FoulingExt, FoulingResistance, "shell-side fouling factor") \
  X(24, Reserved24, None, "not written") \
  X(25, FindTdew, None, "1 = also find the dew temperature that gives the entered capacity ('Find Tdew to get the entered capacity'), 0 = rate at rTdew only") \
  X(26, FlowArrangement, None, "1 = counter-current (first entry 'Counter-current' of the flow list), 0 = co-current") \
  X(27, ReusePhysProp, None, "0 = compute the refrigerant property set anew, 1 = reuse the previous one, negative = recompute it at every dew temperature of the search") \
  X(28, FlagDPI, None, "tube-side pressure-drop method code (model record field FlagDPI)") \
  X(29, FlagDPE, None, "shell-side pressure-drop method code (model record field FlagDPE)") \
  X(30, FlagALFAI, None, "tube-side coefficient method: 0 smooth, 1 rippled, 2 rippled (second correlation), 3 rippled (third correlation)") \
  X(31, FlagALFAE, None, "shell-side condensation method: 1 = Get_ALFAE_FF, 2 = Get_ALFAE_XT") \
  X(32, FlagBell, None, "switch of the Bell-type tube resistance added by the shell-side procedure (model record field FlagBell)") \
  X(33, SuphTreated, None, "1 = the superheated part of the vapour is treated as a zone of its own") \
  X(34, SubcTreated, None, "1 = the subcooling zone is rated") \
  X(35, NPRef, None, "model record field NPRef (number of shell-side refrigerant passes)") \
  X(36, NPASSES, None, "number of tube-side passes (model record field NPASSES)") \
  X(37, NTUBES, None, "number of tubes (field NTUBES)") \
  X(38, NTALIGNED, None, "number of tubes aligned in a vertical column (field NTALIGNED)") \
  X(39, LTUBE, Length, "tube length (field LTUBE)") \
  X(40, DLTUBE, Length, "tube length not available for heat transfer (field DLTUBE)") \
  X(41, DIshell, Length, "shell inside diameter: model field DEXT minus twice Thickness") \
  X(42, RefNozzleCfg, None, "refrigerant nozzle configuration (field RefNozzleCfg)") \
  X(43, FAreaBaffle, None, "baffle area value: model field FAreaBaffleM when not Null, else FAreaBaffle") \
  X(44, BaffleNumber, None, "number of baffles (field BaffleNumber)") \
  X(45, CONDUCTIVITY, Conductivity, "tube wall conductivity (field CONDUCTIVITY)") \
  X(46, RefNozzleDistance, Length, "nozzle distance formed from the model fields DistanceROP and DistanceRIP according to RefNozzleCfg") \
  X(47, refin, Length, "refrigerant inlet nozzle diameter (field refin)") \
  X(48, refout, Length, "refrigerant outlet nozzle diameter (field refout)") \
  X(49, BRINEIN, Length, "brine inlet nozzle diameter (field BRINEIN)") \
  X(50, BRINEOUT, Length, "brine outlet nozzle diameter (field BRINEOUT)") \
  X(51, sRatio, None, "field sRatio") \
  X(52, TubePitch, Length, "tube pitch (field TubePitch)") \
  X(53, TubeDisposition, None, "tube layout code 1-4 (field TubeDisposition)") \
  X(54, Reserved54, None, "not written by the condenser forms") \
  X(55, SextM, AreaPerLength, "external surface per metre of tube (field SextM)") \
  X(56, DEbase, Length, "external fin-root diameter (field DEbase)") \
  X(57, DEtip, Length, "external fin-tip diameter (field DEtip)") \
  X(58, FinHE, Length, "external fin height (field FinHE)") \
  X(59, FinThE, Length, "external fin thickness (field FinThE)") \
  X(60, Theta, AngleDegrees, "fin flank angle (field Theta)") \
  X(61, FinPitch, Length, "external fin pitch (field FinPitch)") \
  X(62, Gamma, None, "exponent of the tube-row correction (field Gamma)") \
  X(63, ExtSurfaceFlag, None, "external surface type (field ExtSurfaceFlag)") \
  X(64, Reserved64, None, "not written by the condenser forms") \
  X(65, Reserved65, None, "not written by the condenser forms") \
  X(66, Reserved66, None, "not written by the condenser forms") \
  X(67, Reserved67, None, "not written by the condenser forms") \
  X(68, Reserved68, None, "not written by the condenser forms") \
  X(69, Reserved69, None, "not written by the condenser forms") \
  X(70, SintM, AreaPerLength, "internal surface per metre of tube (field SintM)") \
  X(71, DIbase, Length, "internal root diameter (field DIbase)") \
  X(72, DItip, Length, "internal tip diameter (field DItip)") \
  X(73, NSTART, None, "number of starts of the internal rib (field NSTART)") \
  X(74, FinHI, Length, "internal rib height (field FinHI)") \
  X(75, Alfa, AngleDegrees, "internal helix angle (field Alfa)") \
  X(76, IntSurfaceFlag, None, "internal surface type (field IntSurfaceFlag)") \
  X(77, Reserved77, None, "not written by the condenser forms") \
  X(78, Reserved78, None, "not written by the condenser forms") \
  X(79, Reserved79, None, "not written by the condenser forms") \
  X(80, Reserved80, None, "not written by the condenser forms") \
  X(81, XTCoefficient, HeatTransferCoefficient, "constant of the condensation method Get_ALFAE_XT") \
  X(82, FFenh, None, "friction enhancement factor of the tube (field FFenh)") \
  X(83, Factor83, None, "program-wide constant 1.5, copied by the application's geometry step") \
  X(84, CorrFactorQ, None, "correction factor on the condensing-zone coefficient (1.0 unless the correction-factor tables of the product database give one)") \
  X(85, CorrFactorDP, None, "correction factor on the brine pressure drop (1.0 unless the tables give one)") \
  X(86, Flag86, None, "0 from the geometry step") \
  X(87, Reserved87, None, "not written by the condenser forms") \
  X(88, Reserved88, None, "not written by the condenser forms") \
  X(89, Reserved89, None, "not written by the condenser forms") \
  X(90, Reserved90, None, "not written by the condenser forms") \
  X(91, HL1, Length, "model record field HL1: starting height of the condensate pool in the shell") \
  X(92, NTLINE1, None, "tubes of horizontal line 1 of the bundle, lowest first (model field NTLINE split at '/')") \
  X(93, NTLINE2, None, "tubes of horizontal line 2 of the bundle, lowest first (model field NTLINE split at '/')") \
  X(94, NTLINE3, None, "tubes of horizontal line 3 of the bundle, lowest first (model field NTLINE split at '/')") \
  X(95, NTLINE4, None, "tubes of horizontal line 4 of the bundle, lowest first (model field NTLINE split at '/')") \
  X(96, NTLINE5, None, "tubes of horizontal line 5 of the bundle, lowest first (model field NTLINE split at '/')") \
  X(97, NTLINE6, None, "tubes of horizontal line 6 of the bundle, lowest first (model field NTLINE split at '/')") \
  X(98, Reserved98, None, "not written by the condenser forms") \
  X(99, Reserved99, None, "not written by the condenser forms") \
  X(100, Reserved100, None, "not written by the condenser forms") \
  X(101, SeriesFactor1, None, "series-specific factor on the condensing-zone coefficient (1.0 except for two series, where it depends on the pass count)") \
  X(102, SeriesFactor2, None, "second series-specific factor (same rule, another formula)") \
  X(103, Reserved103, None, "not written by the condenser forms") \
  X(104, Reserved104, None, "not written by the condenser forms") \
  X(105, NTTxP1, None, "tubes of pass 1 (model field NTTxP split at '/')") \
  X(106, NTTxP2, None, "tubes of pass 2 (model field NTTxP split at '/')") \
  X(107, NTTxP3, None, "tubes of pass 3 (model field NTTxP split at '/')") \
  X(108, NTTxP4, None, "tubes of pass 4 (model field NTTxP split at '/')")

// The limits and tolerances a rating is checked against; slots 0..21.
#define PELNA_COND_RATING_CHECK(X) \
  X(0, ReMin, None, "minimum brine Reynolds number ('Min brine Reynolds')") \
  X(1, Vmin1, Velocity, "brine velocity in the tubes below which the rating stops") \
  X(2, Vmin2, Velocity, "brine velocity below which a warning is given") \
  X(3, Vmax1, Velocity, "brine velocity above which a warning is given") \
  X(4, Vmax2, Velocity, "brine velocity above which the rating stops") \
  X(5, FoulingIntMin, FoulingResistance, "minimum tube-side fouling factor (stored divided by 10000)") \
  X(6, FoulingIntMax, FoulingResistance, "maximum tube-side fouling factor (stored divided by 10000)") \
  X(7, TdewMin, Temperature, "minimum dew condensing temperature") \
  X(8, TdewMax, Temperature, "maximum dew condensing temperature") \
  X(9, Pmax, Pressure, "maximum condensing pressure: the series design pressure, or 3.1E6 for the high-pressure version") \
  X(10, TvapInMax, Temperature, "maximum inlet vapour temperature") \
  X(11, DTsubcMaxFactor, None, "factor that sets the maximum subcooling") \
  X(12, TolTdew, Percent, "tolerance on the capacity in the dew-temperature search ('Tol. on cycle for get rTdew')") \
  X(13, TolwTu, TemperatureDifference, "tolerance on the calculated brine outlet temperature ('Tol. on calculated wTu')") \
  X(14, TolWallT, TemperatureDifference, "tolerance of the wall-temperature iteration ('Tol. on cycle on wall temp.')") \
  X(15, PdesignReduction, None, "reduction factor of the design pressure") \
  X(16, VnozMax1, Velocity, "brine nozzle velocity above which a warning is given") \
  X(17, VnozMax2, Velocity, "brine nozzle velocity limit for the maximum flow") \
  X(18, WMAX, VolumeFlow, "maximum brine flow of the model: record field WMAX (m3/h) divided by 3600, not given when not positive") \
  X(19, TtubeMax, Temperature, "tube-side temperature limit from the series limits") \
  X(20, Reserved20, None, "kept in the check-value file") \
  X(21, Check21, None, "read by the application together with TvapInMax")

// The rating result; slots 1..201. Block A (11-76) is the rating at the entered dew temperature,
// block B (77-140) at the dew temperature found for the entered capacity: B slot k holds the
// quantity of A slot k - 66, except 88 and 94.
#define PELNA_COND_RATING_OUT(X) \
  X(1, BrineCode, None, "input BrineCode rounded to a whole number") \
  X(2, BrineConc, Percent, "input BrineConc") \
  X(3, RefCode, None, "input RefCode rounded to a whole number") \
  X(4, Q, Power, "entered capacity") \
  X(5, wMV, VolumeFlow, "brine volume flow") \
  X(6, wTi, Temperature, "brine inlet temperature") \
  X(7, Sext, Area, "external heat-transfer surface: (LTUBE - DLTUBE) x NTUBES x SextM") \
  X(8, rDTsuph, TemperatureDifference, "entered superheat") \
  X(9, rDTsubc, TemperatureDifference, "entered subcooling") \
  X(10, Reserved10, None, "not written") \
  X(11, Qsc, Power, "capacity of the subcooling zone (refrigerant mass flow x (saturated-liquid enthalpy - outlet enthalpy))") \
  X(12, Ksc, HeatTransferCoefficient, "overall coefficient of the subcooling zone") \
  X(13, rAlfaSc, HeatTransferCoefficient, "shell-side coefficient of the subcooling zone (CalculateALFAEsubc)") \
  X(14, wAlfaSc, HeatTransferCoefficient, "tube-side coefficient of the subcooling zone (CalculateALFAI)") \
  X(15, DTMLsc, TemperatureDifference, "logarithmic mean temperature difference of the subcooling zone") \
  X(16, wTzone, Temperature, "brine temperature at the boundary between the subcooling and the condensing zone") \
  X(17, HLiquid, Length, "height of the condensate pool in the shell, last computed in the subcooling-tube iteration (0 when it never needed a second value)") \
  X(18, NTflooded, None, "number of tubes in the subcooling zone, under the condensate pool (not rounded)") \
  X(19, Ssc, Area, "surface of the subcooling zone") \
  X(20, Res20, Velocity, "liquid velocity of the subcooling zone") \
  X(21, Res21, None, "not written") \
  X(22, wTuCalc, Temperature, "calculated brine outlet temperature") \
  X(23, wTmean, Temperature, "mean brine temperature: (wTi + calculated outlet) / 2") \
  X(24, DTMLcond, TemperatureDifference, "effective mean temperature difference of the condensing zone: correction factor x logarithmic mean difference x superheat factor of the entered dew temperature (slot 141 without block B)") \
  X(25, TFactor, None, "correction factor F of the condensing zone") \
  X(26, Res26, TemperatureDifference, "temperature drop across the shell-side film of the condensing zone (slot 24 x slot 62 / slot 60)") \
  X(27, Res27, TemperatureDifference, "temperature drop across the tube-side film (slot 24 x slot 62 x SextM / SintM / slot 61)") \
  X(28, wVelTube, Velocity, "brine velocity in the tubes from the tube-side pressure drop") \
  X(29, wREYtube, None, "brine Reynolds number in the tubes") \
  X(30, FFtube, None, "tube-side friction factor") \
  X(31, wVelNozzleIn, Velocity, "brine velocity in the inlet nozzle") \
  X(32, wReyNozzleIn, None, "Reynolds number in the brine inlet nozzle") \
  X(33, wVelNozzleOut, Velocity, "brine velocity in the outlet nozzle") \
  X(34, wReyNozzleOut, None, "Reynolds number in the brine outlet nozzle") \
  X(35, wDPNozzleIn, PressureDifference, "pressure drop of the brine inlet nozzle") \
  X(36, wDPNozzleOut, PressureDifference, "pressure drop of the brine outlet nozzle") \
  X(37, wDPTubeDistributed, PressureDifference, "distributed (friction) pressure drop in the tubes") \
  X(38, wDPTubeConcentrated, PressureDifference, "concentrated pressure drop in the tubes") \
  X(39, wDPBend, PressureDifference, "pressure drop of the return bends") \
  X(40, wDPTot, PressureDifference, "total brine pressure drop (sum times input CorrFactorDP)") \
  X(41, Res41, None, "not written") \
  X(42, Res42, None, "not written") \
  X(43, Res43, Temperature, "vapour inlet temperature: dew temperature + rDTsuph") \
  X(44, rTdew, Temperature, "dew temperature: the entered one") \
  X(45, rPcond, Pressure, "condensing (inlet) pressure of the property set") \
  X(46, Res46, Temperature, "bubble temperature at the dew temperature of the block") \
  X(47, Res47, Pressure, "refrigerant outlet pressure: slot 45 minus the total shell-side pressure drop") \
  X(48, Res48, Temperature, "liquid outlet temperature: bubble temperature minus rDTsubc") \
  X(49, rMFR, MassFlow, "refrigerant mass flow: calculated capacity / (inlet enthalpy - outlet enthalpy)") \
  X(50, rVelNozzleIn, Velocity, "refrigerant velocity in the inlet nozzle") \
  X(51, rReyNozzleIn, None, "Reynolds number in the refrigerant inlet nozzle") \
  X(52, rVelNozzleOut, Velocity, "refrigerant velocity in the outlet nozzle") \
  X(53, rReyNozzleOut, None, "Reynolds number in the refrigerant outlet nozzle") \
  X(54, rDPNozzleIn, PressureDifference, "shell-side pressure drop of the inlet nozzle") \
  X(55, rDPNozzleOut, PressureDifference, "shell-side pressure drop of the outlet nozzle") \
  X(56, rDPShell, PressureDifference, "pressure drop in the shell") \
  X(57, rDPTot, PressureDifference, "total shell-side pressure drop") \
  X(58, Res58, None, "not written") \
  X(59, Res59, None, "not written") \
  X(60, rAlfa, HeatTransferCoefficient, "shell-side condensation coefficient, averaged over the tube rows") \
  X(61, wAlfa, HeatTransferCoefficient, "tube-side coefficient of the condensing zone") \
  X(62, Kcond, HeatTransferCoefficient, "overall coefficient of the condensing zone, times CorrFactorQ, the nozzle factor and SeriesFactor1, SeriesFactor2") \
  X(63, Scon, Area, "surface of the condensing zone") \
  X(64, Qcond, Power, "capacity of the condensing zone (in the first iteration at most 0.999 x its maximum)") \
  X(65, RBell, FoulingResistance, "Bell-type tube resistance of the shell-side coefficient") \
  X(66, Res66, None, "row factor of the shell-side coefficient: NTALIGNED to the power Gamma - 1") \
  X(67, Qcalc, Power, "calculated total capacity: slot 64 + slot 11 (the subcooling term is 0 when SubcTreated is off)") \
  X(68, Margin, Percent, "(calculated capacity - entered capacity) x 100 / entered capacity") \
  X(69, DTML, TemperatureDifference, "mean temperature difference of the whole exchanger (calculated brine outlet, entered dew temperature) times the superheat factor") \
  X(70, K, HeatTransferCoefficient, "mean overall coefficient: CalculateKmean of the calculated capacity, the total surface (slot 63 + slot 19) and slot 69") \
  X(71, wCp, SpecificHeat, "brine specific heat (AssignPhysPropBrine)") \
  X(72, wConductivity, Conductivity, "brine thermal conductivity") \
  X(73, wDensity, Density, "brine density") \
  X(74, wViscosity, Viscosity, "brine dynamic viscosity") \
  X(75, wTfreeze, Temperature, "brine freezing point (block A only)") \
  X(76, Res76, None, "not written") \
  X(77, QscMatch, Power, "capacity of the subcooling zone (refrigerant mass flow x (saturated-liquid enthalpy - outlet enthalpy)) at the found dew temperature") \
  X(78, KscMatch, HeatTransferCoefficient, "overall coefficient of the subcooling zone at the found dew temperature") \
  X(79, rAlfaScMatch, HeatTransferCoefficient, "shell-side coefficient of the subcooling zone (CalculateALFAEsubc) at the found dew temperature") \
  X(80, wAlfaScMatch, HeatTransferCoefficient, "tube-side coefficient of the subcooling zone (CalculateALFAI) at the found dew temperature") \
  X(81, DTMLscMatch, TemperatureDifference, "logarithmic mean temperature difference of the subcooling zone at the found dew temperature") \
  X(82, wTzoneMatch, Temperature, "brine temperature at the boundary between the subcooling and the condensing zone at the found dew temperature") \
  X(83, HLiquidMatch, Length, "height of the condensate pool in the shell at the found dew temperature") \
  X(84, NTfloodedMatch, None, "number of tubes in the subcooling zone at the found dew temperature") \
  X(85, SscMatch, Area, "surface of the subcooling zone at the found dew temperature") \
  X(86, Res20Match, Velocity, "liquid velocity of the subcooling zone at the found dew temperature") \
  X(87, Res21Match, None, "not written") \
  X(88, wTuCalcMatch, Temperature, "the entered brine outlet wTu, written during the input checks") \
  X(89, wTmeanMatch, Temperature, "mean brine temperature: (wTi + entered wTu) / 2") \
  X(90, DTMLcondMatch, TemperatureDifference, "effective mean temperature difference of the condensing zone: correction factor x logarithmic mean difference x superheat factor (slot 141) at the found dew temperature") \
  X(91, TFactorMatch, None, "correction factor F of the condensing zone (Get_TFactor at the found dew temperature)") \
  X(92, Res26Match, TemperatureDifference, "temperature drop across the shell-side film of the condensing zone (slot 24 x slot 62 / slot 60) at the found dew temperature") \
  X(93, Res27Match, TemperatureDifference, "temperature drop across the tube-side film (slot 24 x slot 62 x SextM / SintM / slot 61) at the found dew temperature") \
  X(94, wVelTubeMatch, Velocity, "the brine velocity of the velocity check, written during the input checks") \
  X(95, wREYtubeMatch, None, "brine Reynolds number in the tubes at the found dew temperature") \
  X(96, FFtubeMatch, None, "tube-side friction factor at the found dew temperature") \
  X(97, wVelNozzleInMatch, Velocity, "brine velocity in the inlet nozzle at the found dew temperature") \
  X(98, wReyNozzleInMatch, None, "Reynolds number in the brine inlet nozzle at the found dew temperature") \
  X(99, wVelNozzleOutMatch, Velocity, "brine velocity in the outlet nozzle at the found dew temperature") \
  X(100, wReyNozzleOutMatch, None, "Reynolds number in the brine outlet nozzle at the found dew temperature") \
  X(101, wDPNozzleInMatch, PressureDifference, "pressure drop of the brine inlet nozzle at the found dew temperature") \
  X(102, wDPNozzleOutMatch, PressureDifference, "pressure drop of the brine outlet nozzle at the found dew temperature") \
  X(103, wDPTubeDistributedMatch, PressureDifference, "distributed (friction) pressure drop in the tubes at the found dew temperature") \
  X(104, wDPTubeConcentratedMatch, PressureDifference, "concentrated pressure drop in the tubes at the found dew temperature") \
  X(105, wDPBendMatch, PressureDifference, "pressure drop of the return bends at the found dew temperature") \
  X(106, wDPTotMatch, PressureDifference, "total brine pressure drop (sum times input CorrFactorDP) at the found dew temperature") \
  X(107, Res41Match, None, "not written at the found dew temperature") \
  X(108, Res42Match, None, "not written at the found dew temperature") \
  X(109, Res43Match, Temperature, "vapour inlet temperature: dew temperature + rDTsuph at the found dew temperature") \
  X(110, rTdewMatch, Temperature, "dew temperature found for the entered capacity") \
  X(111, rPcondMatch, Pressure, "condensing (inlet) pressure of the property set at the found dew temperature") \
  X(112, Res46Match, Temperature, "bubble temperature at the found dew temperature") \
  X(113, Res47Match, Pressure, "refrigerant outlet pressure: slot 45 minus the total shell-side pressure drop at the found dew temperature") \
  X(114, Res48Match, Temperature, "liquid outlet temperature: bubble temperature minus rDTsubc at the found dew temperature") \
  X(115, rMFRMatch, MassFlow, "refrigerant mass flow: entered capacity / (inlet enthalpy - outlet enthalpy at the found dew temperature)") \
  X(116, rVelNozzleInMatch, Velocity, "refrigerant velocity in the inlet nozzle at the found dew temperature") \
  X(117, rReyNozzleInMatch, None, "Reynolds number in the refrigerant inlet nozzle at the found dew temperature") \
  X(118, rVelNozzleOutMatch, Velocity, "refrigerant velocity in the outlet nozzle at the found dew temperature") \
  X(119, rReyNozzleOutMatch, None, "Reynolds number in the refrigerant outlet nozzle at the found dew temperature") \
  X(120, rDPNozzleInMatch, PressureDifference, "shell-side pressure drop of the inlet nozzle at the found dew temperature") \
  X(121, rDPNozzleOutMatch, PressureDifference, "shell-side pressure drop of the outlet nozzle at the found dew temperature") \
  X(122, rDPShellMatch, PressureDifference, "pressure drop in the shell at the found dew temperature") \
  X(123, rDPTotMatch, PressureDifference, "total shell-side pressure drop at the found dew temperature") \
  X(124, Res58Match, None, "not written at the found dew temperature") \
  X(125, Res59Match, None, "not written at the found dew temperature") \
  X(126, rAlfaMatch, HeatTransferCoefficient, "shell-side condensation coefficient, averaged over the tube rows at the found dew temperature") \
  X(127, wAlfaMatch, HeatTransferCoefficient, "tube-side coefficient of the condensing zone at the found dew temperature") \
  X(128, KcondMatch, HeatTransferCoefficient, "overall coefficient of the condensing zone, times CorrFactorQ, the nozzle factor and SeriesFactor1, SeriesFactor2 at the found dew temperature") \
  X(129, SconMatch, Area, "surface of the condensing zone at the found dew temperature") \
  X(130, QcondMatch, Power, "capacity of the condensing zone at the found dew temperature") \
  X(131, RBellMatch, FoulingResistance, "Bell-type tube resistance at the found dew temperature") \
  X(132, Res66Match, None, "row factor of the shell-side coefficient: NTALIGNED to the power Gamma - 1 at the found dew temperature") \
  X(133, QcalcMatch, Power, "calculated total capacity: slot 64 + slot 11 (the subcooling term is 0 when SubcTreated is off) at the found dew temperature") \
  X(134, MarginMatch, Percent, "(calculated capacity - entered capacity) x 100 / entered capacity at the found dew temperature") \
  X(135, DTMLMatch, TemperatureDifference, "mean temperature difference of the whole exchanger (entered brine outlet, found dew temperature) times the superheat factor") \
  X(136, KMatch, HeatTransferCoefficient, "mean overall coefficient: CalculateKmean of the calculated capacity, the total surface (slot 63 + slot 19) and slot 69 at the found dew temperature") \
  X(137, wCpMatch, SpecificHeat, "brine specific heat (AssignPhysPropBrine) at the found dew temperature") \
  X(138, wConductivityMatch, Conductivity, "brine thermal conductivity at the found dew temperature") \
  X(139, wDensityMatch, Density, "brine density at the found dew temperature") \
  X(140, wViscosityMatch, Viscosity, "brine dynamic viscosity at the found dew temperature") \
  X(141, TFactorDTML, None, "superheat factor of the mean temperature differences of the block reported (block B's, at the found dew temperature, where block B is written; block A's, at the entered one, otherwise): 1, or the result of CalculateFDTML when SuphTreated is 1 after rounding to 3 decimals") \
  X(142, FindTdew, None, "input FindTdew") \
  X(143, FlowArrangement, None, "input FlowArrangement") \
  X(144, ReusePhysProp, None, "the value kept in the module state (dblReuseRPP)") \
  X(145, FlagDPI, None, "echo of input FlagDPI") \
  X(146, FlagDPE, None, "echo of input FlagDPE") \
  X(147, Case147, None, "flow-arrangement code used for the correction factor (FlowCode of CondMethodFlags: from NPASSES and NPRef)") \
  X(148, FlagALFAI, None, "echo of input FlagALFAI") \
  X(149, FlagALFAE, None, "echo of input FlagALFAE") \
  X(150, FlagBell, None, "echo of input FlagBell") \
  X(151, SubcTreated, None, "input SubcTreated") \
  X(152, NPRef, None, "input slot 35 (NPRef)") \
  X(153, NPASSES, None, "input slot 36 (NPASSES)") \
  X(154, NTUBES, None, "input slot 37 (NTUBES)") \
  X(155, NTALIGNED, None, "input slot 38 (NTALIGNED)") \
  X(156, LTUBE, Length, "input slot 39 (LTUBE)") \
  X(157, DLTUBE, Length, "input slot 40 (DLTUBE)") \
  X(158, InDIshell, Length, "input slot 41 (DIshell)") \
  X(159, RefNozzleCfg, None, "input slot 42 (RefNozzleCfg)") \
  X(160, FAreaBaffle, None, "input slot 43 (FAreaBaffle)") \
  X(161, BaffleNumber, None, "input slot 44 (BaffleNumber)") \
  X(162, CONDUCTIVITY, Conductivity, "input slot 45 (CONDUCTIVITY)") \
  X(163, InRefNozzleDistance, Length, "input slot 46 (RefNozzleDistance)") \
  X(164, refin, Length, "input slot 47 (refin)") \
  X(165, refout, Length, "input slot 48 (refout)") \
  X(166, BRINEIN, Length, "input slot 49 (BRINEIN)") \
  X(167, BRINEOUT, Length, "input slot 50 (BRINEOUT)") \
  X(168, sRatio, None, "input slot 51 (sRatio)") \
  X(169, HTubePitch, Length, "horizontal tube pitch (Get_HTubePitch)") \
  X(170, TubeDisposition, None, "echo of input slot 53 (TubeDisposition)") \
  X(171, VTubePitch, Length, "vertical tube pitch (Get_VTubePitch)") \
  X(172, SextM, AreaPerLength, "input slot 55 (SextM)") \
  X(173, DEbase, Length, "input slot 56 (DEbase)") \
  X(174, DEtip, Length, "input slot 57 (DEtip)") \
  X(175, FinHE, Length, "input slot 58 (FinHE)") \
  X(176, FinThE, Length, "input slot 59 (FinThE)") \
  X(177, ThetaRad, AngleRadians, "input slot 60 (Theta) in radians: / 180 x 3.1415926") \
  X(178, FinPitch, Length, "echo of input slot 61 (FinPitch)") \
  X(179, Gamma, None, "echo of input slot 62 (Gamma)") \
  X(180, ExtSurfaceFlag, None, "echo of input slot 63 (ExtSurfaceFlag)") \
  X(181, InFoulingExt, FoulingResistance, "echo of input slot 23 (FoulingExt)") \
  X(182, TubePitch, Length, "echo of input slot 52 (TubePitch)") \
  X(183, SintM, AreaPerLength, "input slot 70 (SintM)") \
  X(184, DIbase, Length, "input slot 71 (DIbase)") \
  X(185, DItip, Length, "input slot 72 (DItip)") \
  X(186, NSTART, None, "input slot 73 (NSTART)") \
  X(187, FinHI, Length, "input slot 74 (FinHI)") \
  X(188, Alfa, AngleDegrees, "input slot 75 (Alfa)") \
  X(189, IntSurfaceFlag, None, "input slot 76 (IntSurfaceFlag)") \
  X(190, InFoulingInt, FoulingResistance, "echo of input slot 15 (FoulingInt) (the entered value, not the value less FoulingIntMin)") \
  X(191, Reserved191, None, "not written") \
  X(192, InXTCoefficient, HeatTransferCoefficient, "echo of input slot 81 (XTCoefficient)") \
  X(193, FFenh, None, "echo of input slot 82 (FFenh)") \
  X(194, InFactor83, None, "echo of input slot 83 (Factor83)") \
  X(195, InCorrFactorQ, None, "echo of input slot 84 (CorrFactorQ)") \
  X(196, InCorrFactorDP, None, "echo of input slot 85 (CorrFactorDP)") \
  X(197, Reserved197, None, "not written by the condenser drivers (the desuperheater drivers echo Flag86 here)") \
  X(198, wWMAX, VolumeFlow, "maximum brine flow allowed by the velocity, nozzle and model limits") \
  X(199, wWMIN, VolumeFlow, "minimum brine flow from Vmin1") \
  X(200, Reserved200, None, "not written") \
  X(201, Margin2, Percent, "margin on the overall coefficient: (available coefficient / required coefficient - 1) x 100")

// The property table of one condensing state (CalculateCondensingFluidProperties), slots 0..34:
// given values, then four groups of six (temperature, enthalpy, density, specific heat,
// conductivity, viscosity) for the inlet vapour, the saturated vapour at the dew point, the
// saturated liquid at the bubble point and the subcooled outlet liquid, then the fluid's constants.
#define PELNA_COND_FLUID_PROP_RES(X) \
  X(0, DTsubc, TemperatureDifference, "subcooling as given") \
  X(1, DTsuph, TemperatureDifference, "superheat as given") \
  X(2, Pdew, Pressure, "saturation pressure at the dew temperature") \
  X(3, TemperatureGlide, TemperatureDifference, "temperature glide") \
  X(4, Tfreeze, Temperature, "freezing temperature of the refrigerant") \
  X(5, Hlv, SpecificEnthalpy, "latent heat") \
  X(6, Sigma, SurfaceTension, "surface tension at the bubble point") \
  X(7, VapIn, Temperature, "inlet vapour: temperature rTdew + rDTsuph (first of its group)") \
  X(8, VapInEnthalpy, SpecificEnthalpy, "inlet vapour: enthalpy") \
  X(9, VapInDensity, Density, "inlet vapour: density") \
  X(10, VapInSpecificHeat, SpecificHeat, "inlet vapour: specific heat") \
  X(11, VapInConductivity, Conductivity, "inlet vapour: thermal conductivity") \
  X(12, VapInViscosity, Viscosity, "inlet vapour: dynamic viscosity") \
  X(13, VapDew, Temperature, "saturated vapour: dew temperature as given (first of its group)") \
  X(14, VapDewEnthalpy, SpecificEnthalpy, "saturated vapour: enthalpy") \
  X(15, VapDewDensity, Density, "saturated vapour: density") \
  X(16, VapDewSpecificHeat, SpecificHeat, "saturated vapour: specific heat") \
  X(17, VapDewConductivity, Conductivity, "saturated vapour: thermal conductivity") \
  X(18, VapDewViscosity, Viscosity, "saturated vapour: dynamic viscosity") \
  X(19, LiqBubble, Temperature, "saturated liquid: bubble temperature (first of its group)") \
  X(20, LiqBubbleEnthalpy, SpecificEnthalpy, "saturated liquid: enthalpy") \
  X(21, LiqBubbleDensity, Density, "saturated liquid: density") \
  X(22, LiqBubbleSpecificHeat, SpecificHeat, "saturated liquid: specific heat") \
  X(23, LiqBubbleConductivity, Conductivity, "saturated liquid: thermal conductivity") \
  X(24, LiqBubbleViscosity, Viscosity, "saturated liquid: dynamic viscosity") \
  X(25, LiqOut, Temperature, "outlet liquid: bubble temperature - rDTsubc (first of its group)") \
  X(26, LiqOutEnthalpy, SpecificEnthalpy, "outlet liquid: enthalpy") \
  X(27, LiqOutDensity, Density, "outlet liquid: density") \
  X(28, LiqOutSpecificHeat, SpecificHeat, "outlet liquid: specific heat") \
  X(29, LiqOutConductivity, Conductivity, "outlet liquid: thermal conductivity") \
  X(30, LiqOutViscosity, Viscosity, "outlet liquid: dynamic viscosity") \
  X(31, TdewPmax, Temperature, "dew temperature at the maximum pressure") \
  X(32, MolarMass, None, "molar mass, as the property component gives it") \
  X(33, Code18Value, Temperature, "the fluid's limit temperature (property 18)") \
  X(34, CriticalPressure, Pressure, "critical pressure")

// The secondary-fluid properties at one temperature (CalculateBrineProperties), slots 0..4.
#define PELNA_BRINE_PROP_RES(X) \
  X(0, Density, Density, "density") \
  X(1, Cp, SpecificHeat, "specific heat") \
  X(2, Conductivity, Conductivity, "thermal conductivity") \
  X(3, Viscosity, Viscosity, "dynamic viscosity") \
  X(4, Freezing, Temperature, "freezing temperature")

// The desuperheater rating input: the condenser input's slots where they mean the same (fluids 1-8,
// duty 11-15, fouling 23, switches 26-31, geometry 35-86, tubes per pass 105-108) and these of its
// own.
#define PELNA_DESUP_RATING_IN(X) \
  X(19, rMFR, MassFlow, "refrigerant vapour mass flow") \
  X(20, rTi, Temperature, "vapour inlet temperature") \
  X(21, rTu, Temperature, "vapour outlet temperature (required; first estimate of the NTU method)") \
  X(22, rPin, Pressure, "refrigerant inlet pressure") \
  X(99, ConvTol1, TemperatureDifference, "NTU method: tolerance on the change of the vapour outlet between iterations") \
  X(100, ConvTol2, TemperatureDifference, "NTU method: tolerance on the change of the brine outlet between iterations")

// The desuperheater rating result; slots 1..200. Slots that mean what the condenser result's slot
// of the same number means (the echo 1-7, the pressure drops 29-40 and 50-57, the brine properties
// 71-75, the geometry 143-197) are read with the condenser result's names.
#define PELNA_DESUP_RATING_OUT(X) \
  X(8, rTi, Temperature, "vapour inlet temperature") \
  X(9, rMFR, MassFlow, "refrigerant vapour mass flow") \
  X(10, wTu, Temperature, "entered brine outlet temperature") \
  X(11, rTu, Temperature, "entered vapour outlet temperature") \
  X(12, rPin, Pressure, "refrigerant inlet pressure") \
  X(22, DTML, TemperatureDifference, "logarithmic mean temperature difference") \
  X(23, wTmean, Temperature, "mean brine temperature") \
  X(24, DTeff, TemperatureDifference, "effective temperature difference: correction factor x DTML") \
  X(25, TFactor, None, "correction factor F of the mean temperature difference") \
  X(26, DTshell, TemperatureDifference, "temperature difference across the shell-side film") \
  X(27, DTtube, TemperatureDifference, "temperature difference across the tube-side film") \
  X(28, wVelTube, Velocity, "brine velocity in the tubes") \
  X(44, rTdew, Temperature, "dew temperature at the inlet pressure") \
  X(47, rPout, Pressure, "refrigerant outlet pressure: rPin - shell-side pressure drop") \
  X(60, rAlfa, HeatTransferCoefficient, "shell-side (Kern) coefficient") \
  X(61, wAlfa, HeatTransferCoefficient, "tube-side coefficient") \
  X(62, K, HeatTransferCoefficient, "overall coefficient") \
  X(67, Result, None, "required surface (m2) by the mean-temperature method, calculated capacity (W) by the NTU method") \
  X(68, Margin, Percent, "margin") \
  X(77, VapInCp, SpecificHeat, "inlet vapour: specific heat") \
  X(78, VapInConductivity, Conductivity, "inlet vapour: thermal conductivity") \
  X(79, VapInDensity, Density, "inlet vapour: density") \
  X(80, VapInViscosity, Viscosity, "inlet vapour: dynamic viscosity") \
  X(81, VapInH, SpecificEnthalpy, "inlet vapour: enthalpy") \
  X(82, VapOutCp, SpecificHeat, "outlet vapour: specific heat") \
  X(83, VapOutConductivity, Conductivity, "outlet vapour: thermal conductivity") \
  X(84, VapOutDensity, Density, "outlet vapour: density") \
  X(85, VapOutViscosity, Viscosity, "outlet vapour: dynamic viscosity") \
  X(86, VapOutH, SpecificEnthalpy, "outlet vapour: enthalpy") \
  X(100, rTuCalc, Temperature, "calculated vapour outlet temperature (NTU method)") \
  X(101, wTuCalc, Temperature, "calculated brine outlet temperature (NTU method)") \
  X(102, Epsilon, None, "effectiveness") \
  X(103, NTU, None, "number of transfer units") \
  X(104, Cmin, HeatCapacityRate, "smaller heat-capacity rate") \
  X(105, Cmax, HeatCapacityRate, "larger heat-capacity rate") \
  X(106, CapacityRatio, None, "Cmin / Cmax (0 below 1E-5)") \
  X(110, ConvTol1, TemperatureDifference, "input slot 99 (ConvTol1)") \
  X(111, ConvTol2, TemperatureDifference, "input slot 100 (ConvTol2)") \
  X(151, BaffleSpacing, Length, "baffle pitch: (LTUBE - DLTUBE) / (BaffleNumber + 1)") \
  X(199, wWMAX, VolumeFlow, "maximum brine flow (NTU method)") \
  X(200, wWMIN, VolumeFlow, "minimum brine flow (NTU method)")

// clang-format on

namespace pelna {

namespace CondRatingIn {
// Rows run from 1 to 108 without a gap, the reserved ones included, and index 0 of the array has
// no name. Some values are derived before they are stored: with DEXT 0.273 and Thickness 0.0065,
// DIshell is 0.273 - 2 x 0.0065 = 0.260 m. An empty freezing box arrives in slot 7 as -1000, which
// a comparison with NotAvailable does not catch. There is room for six tube lines (92-97) and four
// passes (105-108), so a longer NTLINE or NTTxP list needs new slots and a higher kUpper.
ST_SLOT_TABLE(PELNA_COND_RATING_IN)
inline constexpr int kUpper = 108;
}  // namespace CondRatingIn

namespace CondRatingCheck {
// Unlike the rating input, this table uses index 0, so its 22 rows fill the array completely. The
// four velocity limits work as a ladder and need Vmin1 <= Vmin2 <= Vmax1 <= Vmax2: with 0.5, 0.8,
// 2.5 and 3.0 m/s, a velocity of 0.7 warns and 0.4 stops. Values are already converted: a fouling
// limit of 0.5 is stored as 0.00005, and a WMAX of 36 m3/h as 0.01 m3/s. The tolerances do not
// share a scale, since TolTdew is a percentage of the capacity while TolwTu and TolWallT are
// temperature differences.
ST_SLOT_TABLE(PELNA_COND_RATING_CHECK)
inline constexpr int kUpper = 21;
}  // namespace CondRatingCheck

namespace CondRatingOut {
// Slots 142-196 mostly echo the input, but no single offset leads from input to echo. Input 35-51
// lands at 152-168 (plus 117), yet TubePitch goes from 52 to 182 because 169 and 171 hold the
// horizontal and vertical pitch; 70-76 lands at 183-189 (plus 113) and 81-85 at 192-196 (plus
// 111). Use the names on both sides. Theta also changes unit on the way: 45 degrees becomes 45 /
// 180 x 3.1415926 = 0.7853982 in slot 177, while Alfa stays in degrees. Slot 141 serves both
// blocks, so its value belongs to whichever block is reported.
ST_SLOT_TABLE(PELNA_COND_RATING_OUT)
// Block B slot k holds the quantity of block A slot k - kMatchOffset.
inline constexpr int kMatchOffset = 66;
// The offset holds for block A slots 11 to 74 only: rTdew 44 + 66 = 110 is rTdewMatch, but
// wTfreeze 75 + 66 = 141 is TFactorDTML, not a freezing point. Slots 88 and 94 lie in range yet
// hold entered or checked values instead of calculated ones. Slot numbers quoted in block B's
// meanings are block A's, so slots 24, 62 and 60 there stand for 90, 128 and 126. Margin2 in slot
// 201 compares coefficients, whereas Margin compares capacities: 105000 W calculated for 100000 W
// entered gives 5 percent. With lower bound 0 the array needs 202 elements.
inline constexpr int kUpper = 201;
}  // namespace CondRatingOut

namespace CondFluidPropRes {
// A property of a state can be reached by its own name or as first slot plus offset, and both have
// to give the same index: LiqBubble + kDensity = 19 + 2 = 21 = LiqBubbleDensity, and LiqOut +
// kViscosity = 25 + 5 = 30 = LiqOutViscosity. This works only while the groups start at 7, 13, 19
// and 25 and keep the same inner order, so a row inserted or moved within one group breaks the
// offsets for it. VapIn, VapDew, LiqBubble and LiqOut are themselves the temperatures, as
// kTemperature is 0.
ST_SLOT_TABLE(PELNA_COND_FLUID_PROP_RES)
// Offsets within each group of six, from its first slot (VapIn, VapDew, LiqBubble, LiqOut).
inline constexpr int kTemperature = 0, kEnthalpy = 1, kDensity = 2, kSpecificHeat = 3, kConductivity = 4,
                     kViscosity = 5;
// The array has 35 elements, 0 to 34. Slots 0-6 and 31-34 stand outside the groups, and the
// offsets mean nothing there: DTsuph + kDensity is 3, the temperature glide, and one step past the
// last group, 25 + 6 = 31, is TdewPmax. The end groups follow from the given differences: a dew
// temperature of 45 with a superheat of 20 puts 65 in VapIn, and a bubble temperature of 44 with 5
// of subcooling puts 39 in LiqOut. With both differences at zero, the end temperatures equal the
// saturated ones.
inline constexpr int kUpper = 34;
}  // namespace CondFluidPropRes

namespace BrinePropRes {
// In these rows the first word is the slot's name and the second its unit kind, so Density,
// Conductivity and Viscosity appear twice with two roles; the namespace keeps the slot names apart
// from other uses of the words. The order is not that of the rating arrays. Density comes first
// here, but the condenser result has specific heat, conductivity, density, viscosity and freezing
// point in 71-75, so slots 0, 1, 2, 3, 4 belong to 73, 71, 72, 74, 75. The user-defined fluid in
// input slots 3-7 follows the result's order too. Copy by name, since a block copy would mix up
// the first three.
ST_SLOT_TABLE(PELNA_BRINE_PROP_RES)
inline constexpr int kUpper = 4;
}  // namespace BrinePropRes

namespace DesupRatingIn {
// This table lists only the slots that differ, so a walk over it does not cover the whole input;
// shared slots are reached through CondRatingIn. The same index can mean something else in the two
// layouts: 20 is the dew temperature for a condenser but the vapour inlet temperature here, 21 a
// superheat there but an outlet temperature here, and 22 a subcooling there but a pressure here. A
// condenser name used on those slots compiles and reads the wrong quantity. The last row is 100,
// yet kUpper is 108 because the tubes per pass in 105-108 are shared, so the bound cannot be taken
// from the table.
ST_SLOT_TABLE(PELNA_DESUP_RATING_IN)
inline constexpr int kUpper = 108;
}  // namespace DesupRatingIn

namespace DesupRatingOut {
// The array ends at 200, one short of the condenser result, so CondRatingOut::Margin2 (201) lies
// outside it. Slots 77-86 hold vapour properties instead of a second block, so kMatchOffset does
// not apply. Slot 151 falls within the shared echo range but is the baffle pitch here, not
// SubcTreated: LTUBE 3.1, DLTUBE 0.1 and 5 baffles give 3.0 / 6 = 0.5 m, and no baffles give the
// full 3.0 m. Result has unit kind None because it is an area or a power depending on the method,
// so check the method before reading it. Cmin 2000 and Cmax 8000 give a CapacityRatio of 0.25.
ST_SLOT_TABLE(PELNA_DESUP_RATING_OUT)
inline constexpr int kUpper = 200;
}  // namespace DesupRatingOut

}  // namespace pelna
