/*
 * Gives names to the slots of the flat numeric arrays through which the desuperheater and
 * oil-heater ratings pass their inputs, results and tube-side zone values. Each X list is expanded
 * twice in its own namespace: into integer constants used as array indices, and into the kSlots
 * table, whose order is checked while compiling. The constants are plain ints, so the compiler
 * accepts an index from the wrong namespace; each belongs only with the array its namespace
 * describes. The numbers are a layout shared by the code that fills an array and the code that
 * reads it, so renumbering a row changes both sides at once.
 */
#pragma once
// The exchange arrays of the evaporator engine's ratings with one phase, or a condensing vapour, in
// the tubes and no search of an operating point: the desuperheater (superheated refrigerant vapour
// cooled in the tubes) and the oil heater (oil heated on the shell side by a hot liquid or by
// condensing steam in the tubes), each slot named once with its unit kind and meaning.
//
//   EvapRatingIn slots 18-20     the desuperheater's vapour inlet and outlet temperature and inlet
//                                pressure (the other slots as morvi/EvapSlots.h names them)
//   OilHeaterRatingIn            Single(0 To 110) operating point, both fluids and options; the model
//                                geometry in slots 49 to 100 as EvapRatingIn names it
//   OilHeaterRatingOut           Single(0 To 220) results of both oil-heater ratings; the oil-heater
//                                datasheet reads it slot by slot
//   TotalDesupResult             Double(0 To 40) the desuperheating zone's tube side
//   SinglePhaseZoneResult        Double(0 To 40) the oil heater's tube side, a liquid in one phase
//   CondensationZoneResult       Double(0 To 40) the oil heater's tube side, condensing steam
//
// Units are the engine's SI calculation units: degC, K, W, m, m2, m3/s, kg/s, Pa, J/kg. The oil
// heater's tube-side fluid code 46 is steam condensing at a given temperature; 9999 a liquid whose
// properties the caller gives. Slots not listed are not used.
#include "engine_common/SlotTable.h"
#include "morvi/EvapSlots.h"

// clang-format off

#define MORVI_OIL_HEATER_RATING_IN(X) \
  X(1, OilCode, None, "shell-side fluid (oil) code; 9999 = properties in slots 3 to 7") \
  X(2, OilConc, Percent, "concentration of the shell-side fluid, carried to the output") \
  X(3, UserFluidCp, SpecificHeat, "specific heat of a shell-side fluid with code 9999") \
  X(4, UserFluidConductivity, Conductivity, "thermal conductivity of a shell-side fluid with code 9999") \
  X(5, UserFluidDensity, Density, "density of a shell-side fluid with code 9999") \
  X(6, UserFluidViscosity, Viscosity, "dynamic viscosity of a shell-side fluid with code 9999") \
  X(7, UserFluidFreezing, Temperature, "freezing temperature of a shell-side fluid with code 9999") \
  X(8, TubeFluidCode, None, "tube-side fluid: 46 condensing steam, 9999 slots 103 to 107, other one phase") \
  X(10, Carried10, None, "carried to output slot 16") \
  X(11, Q, Power, "required duty; the reference of the deviation when rated by effectiveness") \
  X(12, wTi, Temperature, "oil inlet temperature") \
  X(13, wTu, Temperature, "oil outlet temperature; the start value when rated by effectiveness") \
  X(14, wMV, VolumeFlow, "oil volume flow") \
  X(15, FoulingPct, Percent, "fouling allowance of the surface") \
  X(16, Poly, None, "polynomial switch of the tube-side fluid") \
  X(18, Carried18, None, "carried to output slot 10") \
  X(19, Tsat, Temperature, "code 46: condensing temperature of the steam") \
  X(20, TtIn, Temperature, "other codes: tube-side inlet temperature") \
  X(21, TtOut, Temperature, "other codes: tube-side outlet temperature; the start value by effectiveness") \
  X(22, TubeFlow, None, "tube-side flow: kg/s of steam for code 46, m3/s of liquid otherwise") \
  X(26, FlowArrangement, None, "1 counter-current, 0 co-current") \
  X(27, ReusePhysProp, None, "above 0 reuse the kept tube-side set when it is the one this rating needs") \
  X(28, FlagALFAE, None, "shell-side heat-transfer method (0 Bell-Delaware)") \
  X(29, FlagDPE, None, "shell-side pressure-drop method (0 Bell-Delaware, 1 Wills-Johnston)") \
  X(30, FlagALFAI, None, "condensation coefficient switch") \
  X(31, FlagDPI, None, "two-phase pressure-drop switch") \
  X(32, FlagALFAIgas, None, "single-phase coefficient switch") \
  X(33, FlagDPIgas, None, "single-phase friction (tube type) switch") \
  X(37, refin, Length, "tube-side inlet connection, inner diameter") \
  X(38, refout, Length, "tube-side outlet connection, inner diameter") \
  X(39, BRINEIN, Length, "shell-side inlet nozzle diameter") \
  X(40, BRINEOUT, Length, "shell-side outlet nozzle diameter") \
  X(41, sRatio, None, "area ratio of the tube-side connection losses") \
  X(43, NPRef, None, "number of tube passes") \
  X(44, NPBRINE, None, "number of shell passes") \
  X(45, DINT, Length, "inside diameter of the shell") \
  X(46, TubePitch, Length, "tube pitch") \
  X(48, TubeDisposition, None, "tube-layout code (1 to 4)") \
  X(98, TurnLossK4, None, "loss coefficient of the extra pass turn of four passes; bend input of condensation") \
  X(99, CorrFactor, None, "multiplier of the overall coefficient") \
  X(101, TubeDPMultiplier, None, "multiplier of the total single-phase tube-side pressure drop") \
  X(103, TubeUserCp, SpecificHeat, "specific heat of a tube-side fluid with code 9999") \
  X(104, TubeUserConductivity, Conductivity, "thermal conductivity of a tube-side fluid with code 9999") \
  X(105, TubeUserDensity, Density, "density of a tube-side fluid with code 9999") \
  X(106, TubeUserViscosity, Viscosity, "dynamic viscosity of a tube-side fluid with code 9999") \
  X(107, TubeUserFreezing, Temperature, "freezing temperature of a tube-side fluid with code 9999") \
  X(109, TolwTu, TemperatureDifference, "by effectiveness: tolerance of the oil outlet temperature") \
  X(110, TolTtOut, TemperatureDifference, "by effectiveness: tolerance of the tube-side outlet temperature")

// Slots 39 to 51 carry the single-phase meaning listed; with steam in the tubes they hold the
// condensation zone's parts (the aliases of OilHeaterRatingOut::Steam).
#define MORVI_OIL_HEATER_RATING_OUT(X) \
  X(1, OilCode, None, "shell-side fluid code") \
  X(2, OilConc, Percent, "input OilConc") \
  X(3, TubeFluidCode, None, "tube-side fluid code") \
  X(4, Q, Power, "input Q") \
  X(5, wMV, VolumeFlow, "input wMV") \
  X(6, wTi, Temperature, "input wTi") \
  X(7, Ainst, Area, "installed internal surface NT (LT - DL) SintM") \
  X(8, wTu, Temperature, "input wTu") \
  X(9, TubeFlow, None, "input TubeFlow") \
  X(10, Carried18, None, "input Carried18") \
  X(11, Tsat, Temperature, "code 46: input Tsat") \
  X(12, FoulingPct, Percent, "input FoulingPct") \
  X(14, TtIn, Temperature, "other codes: input TtIn") \
  X(15, TtOut, Temperature, "other codes: input TtOut") \
  X(16, Carried10, None, "input Carried10") \
  X(22, DTML, TemperatureDifference, "logarithmic mean temperature difference") \
  X(23, wTmean, Temperature, "oil bulk temperature (wTi + wTu) / 2") \
  X(24, DTeff, TemperatureDifference, "corrected mean difference F x DTML") \
  X(25, TFactor, None, "correction factor F") \
  X(26, Twall, Temperature, "tube wall temperature") \
  X(27, wVel, Velocity, "shell-side cross-flow velocity") \
  X(28, wRe, None, "shell-side Reynolds number") \
  X(29, NozzleInVel, Velocity, "shell-side inlet nozzle velocity") \
  X(30, NozzleInRe, None, "shell-side inlet nozzle Reynolds number") \
  X(31, NozzleOutVel, Velocity, "shell-side outlet nozzle velocity") \
  X(32, NozzleOutRe, None, "shell-side outlet nozzle Reynolds number") \
  X(33, DPNozzleIn, PressureDifference, "shell-side inlet nozzle loss") \
  X(34, DPNozzleOut, PressureDifference, "shell-side outlet nozzle loss") \
  X(35, DPTurnaround, PressureDifference, "shell-side pass-turn loss") \
  X(36, DPBundle, PressureDifference, "shell-side bundle loss") \
  X(37, wResFactor, None, "Reynolds-number factor of the shell-side method") \
  X(38, wDP, PressureDifference, "total shell-side pressure drop") \
  X(39, DPPassTurns, PressureDifference, "pass-turn losses (steam: inlet part)") \
  X(40, DPFriction, PressureDifference, "friction (steam: friction of the inlet part)") \
  X(41, DPTubeExits, PressureDifference, "tube-exit losses (steam: tube end of the inlet part)") \
  X(42, DPConnIn, PressureDifference, "inlet-connection loss") \
  X(43, ConnInVel, Velocity, "inlet-connection velocity") \
  X(44, ConnInRe, None, "inlet-connection Reynolds number") \
  X(45, CondDP2ph, PressureDifference, "steam: condensation zone total") \
  X(46, CondDPLocal, PressureDifference, "steam: local losses of the condensation zone") \
  X(47, CondDPFriction, PressureDifference, "steam: two-phase friction") \
  X(48, DPTubeEntrances, PressureDifference, "tube-entrance losses (steam: acceleration)") \
  X(49, DPConnOut, PressureDifference, "outlet-connection loss") \
  X(50, ConnOutVel, Velocity, "outlet-connection velocity") \
  X(51, ConnOutRe, None, "outlet-connection Reynolds number") \
  X(52, tDP, PressureDifference, "total tube-side pressure drop") \
  X(53, AlphaE, HeatTransferCoefficient, "shell-side coefficient") \
  X(54, AlphaI, HeatTransferCoefficient, "tube-side coefficient") \
  X(56, K, HeatTransferCoefficient, "overall coefficient referred to the internal surface") \
  X(62, Result62, None, "the surface the duty needs (m2); by effectiveness the duty the model reaches (W)") \
  X(63, Margin, Percent, "surface margin; by effectiveness the deviation of the duty from Q") \
  X(66, OilCp, SpecificHeat, "oil specific heat") \
  X(67, OilConductivity, Conductivity, "oil thermal conductivity") \
  X(68, OilDensity, Density, "oil density") \
  X(69, OilViscosity, Viscosity, "oil dynamic viscosity") \
  X(70, OilFreezing, Temperature, "oil freezing temperature") \
  X(71, TubeMassFlow, MassFlow, "tube-side mass flow (steam: the condensate)") \
  X(72, TubeG, MassVelocity, "tube-side mass velocity") \
  X(75, TubeCp, SpecificHeat, "other codes: tube-side specific heat") \
  X(76, TubeConductivity, Conductivity, "other codes: tube-side thermal conductivity") \
  X(77, TubeViscosity, Viscosity, "other codes: tube-side dynamic viscosity") \
  X(78, TubeDensity, Density, "other codes: tube-side density") \
  X(79, TubeFreezing, Temperature, "other codes: tube-side freezing temperature") \
  X(86, SteamHlv, SpecificEnthalpy, "code 46: latent heat") \
  X(87, SteamVapCp, SpecificHeat, "code 46: saturated-vapour specific heat") \
  X(88, SteamVapConductivity, Conductivity, "code 46: saturated-vapour conductivity") \
  X(89, SteamVapDensity, Density, "code 46: saturated-vapour density") \
  X(90, SteamVapViscosity, Viscosity, "code 46: saturated-vapour viscosity") \
  X(92, SteamLiqCp, SpecificHeat, "code 46: saturated-liquid specific heat") \
  X(93, SteamLiqConductivity, Conductivity, "code 46: saturated-liquid conductivity") \
  X(94, SteamLiqDensity, Density, "code 46: saturated-liquid density") \
  X(95, SteamLiqViscosity, Viscosity, "code 46: saturated-liquid viscosity") \
  X(96, SteamLiqSigma, SurfaceTension, "code 46: saturated-liquid surface tension") \
  X(100, wTuCalc, Temperature, "by effectiveness: oil outlet temperature") \
  X(101, TtOutCalc, Temperature, "by effectiveness: tube-side outlet temperature") \
  X(102, Epsilon, None, "by effectiveness: effectiveness") \
  X(103, NTU, None, "by effectiveness: number of transfer units") \
  X(104, Cmin, HeatCapacityRate, "by effectiveness: smaller capacity rate") \
  X(105, Cmax, HeatCapacityRate, "by effectiveness: larger capacity rate") \
  X(106, CapacityRatio, None, "by effectiveness: Cmin / Cmax") \
  X(130, TubeDPMultiplier, None, "input TubeDPMultiplier") \
  X(208, TubeInletVel, Velocity, "steam: vapour velocity at the tube inlet; by effectiveness also a liquid's velocity")

// PvapOut and HvapOut describe one state: the enthalpy is taken at that outlet pressure, so a
// change to slot 2 makes slot 3 stale. DPfric already contains the enhancement factor, which must
// not be applied to it again. G refers to one tube, while GconnIn and GconnOut refer to the
// connections, so the three differ for the same mRef. Slot 12 has no row here, although the
// single-phase list keeps its pass-turn losses there.
#define MORVI_TOTAL_DESUP_RESULT(X) \
  X(0, mRef, MassFlow, "refrigerant mass flow") \
  X(1, G, MassVelocity, "mass velocity in one tube") \
  X(2, PvapOut, Pressure, "outlet pressure of the last pass") \
  X(3, HvapOut, SpecificEnthalpy, "outlet enthalpy at that pressure") \
  X(4, AlfaI, HeatTransferCoefficient, "vapour coefficient") \
  X(5, tWallOut, Temperature, "wall temperature at the vapour outlet end") \
  X(6, DPtot, PressureDifference, "total tube-side pressure drop") \
  X(7, DPfric, PressureDifference, "friction, after the enhancement factor") \
  X(8, DPtubeIn, PressureDifference, "tube-entrance loss") \
  X(9, DPtubeOut, PressureDifference, "tube-exit loss") \
  X(10, DPconnIn, PressureDifference, "inlet-connection loss") \
  X(11, DPconnOut, PressureDifference, "outlet-connection loss") \
  X(13, GconnIn, MassVelocity, "inlet connection: mass velocity") \
  X(14, vConnIn, Velocity, "inlet connection: velocity") \
  X(15, ReConnIn, None, "inlet connection: Reynolds number") \
  X(16, GconnOut, MassVelocity, "outlet connection: mass velocity") \
  X(17, vConnOut, Velocity, "outlet connection: velocity") \
  X(18, ReConnOut, None, "outlet connection: Reynolds number")

// Close to the desuperheater's list, but slots 8 and 9 are exchanged: here 8 is the tube exit and
// 9 the entrance, there 8 is the entrance and 9 the exit. Code shared between the two must
// therefore go by name, not by number. The multiplier is part of DPtot only: if the losses add up
// to 10000 Pa and the multiplier is 1.2, slot 6 holds 12000 Pa, and the single losses no longer
// add up to it.
#define MORVI_SINGLE_PHASE_ZONE_RESULT(X) \
  X(0, m, MassFlow, "mass flow rho V") \
  X(1, G, MassVelocity, "mass velocity in one tube") \
  X(4, AlphaI, HeatTransferCoefficient, "tube-side coefficient") \
  X(6, DPtot, PressureDifference, "total pressure drop, times the multiplier") \
  X(7, DPf, PressureDifference, "friction") \
  X(8, DPexit, PressureDifference, "tube-exit losses") \
  X(9, DPentr, PressureDifference, "tube-entrance losses") \
  X(10, DPin, PressureDifference, "inlet-connection loss") \
  X(11, DPout, PressureDifference, "outlet-connection loss") \
  X(12, DPturn, PressureDifference, "pass-turn losses") \
  X(13, GconnIn, MassVelocity, "inlet connection: mass velocity") \
  X(14, vConnIn, Velocity, "inlet connection: velocity") \
  X(15, ReConnIn, None, "inlet connection: Reynolds number") \
  X(16, GconnOut, MassVelocity, "outlet connection: mass velocity") \
  X(17, vConnOut, Velocity, "outlet connection: velocity") \
  X(18, ReConnOut, None, "outlet connection: Reynolds number")

// With NT = 100 tubes, LT = 3 m and NPRef = 4, Lc is 12 m and Acond is 100 / 4 x 12 x SintM = 300
// SintM: the pass number cancels out. OilHeaterRatingOut::Ainst uses LT - DL instead, so with DL =
// 0.1 m it is 290 SintM, and the two surfaces are not interchangeable. A row added at the end
// needs a backslash on the row before it, and a line comment between rows would swallow the rest
// of the macro.
#define MORVI_CONDENSATION_ZONE_RESULT(X) \
  X(0, m, MassFlow, "steam mass flow") \
  X(1, G, MassVelocity, "mass velocity in one tube") \
  X(10, Spare10, None, "0") \
  X(11, Lvap, Length, "length of the vapour zone, 0: the whole path condenses") \
  X(13, Acond, Area, "condensation surface NT / NPRef x Lc x SintM") \
  X(14, Lc, Length, "condensation path length LT x NPRef") \
  X(15, DPinlet, PressureDifference, "inlet part: total") \
  X(16, DPinletFriction, PressureDifference, "inlet part: friction") \
  X(17, DPinletTubeEnd, PressureDifference, "inlet part: tube end") \
  X(18, DPinletConn, PressureDifference, "inlet part: connection loss") \
  X(19, GconnIn, MassVelocity, "inlet part: connection mass velocity") \
  X(20, ReConnIn, None, "inlet part: connection Reynolds number") \
  X(21, vConnIn, Velocity, "inlet part: connection velocity") \
  X(22, DP2ph, PressureDifference, "condensation zone: total") \
  X(23, DPconnOut, PressureDifference, "condensation zone: outlet-connection loss") \
  X(24, vConnOut, Velocity, "condensation zone: outlet-connection velocity") \
  X(25, ReConnOut, None, "condensation zone: outlet-connection Reynolds number") \
  X(26, GconnOut, MassVelocity, "condensation zone: outlet-connection mass velocity") \
  X(27, DPcontraction, PressureDifference, "condensation zone: contraction (0 in liquid)") \
  X(28, DPtubeIn, PressureDifference, "condensation zone: tube inlet losses") \
  X(29, DPtubeOut, PressureDifference, "condensation zone: tube outlet losses") \
  X(30, DPUbend, PressureDifference, "condensation zone: U-bend loss") \
  X(31, DPbend, PressureDifference, "condensation zone: bend loss") \
  X(32, DPfriction, PressureDifference, "condensation zone: two-phase friction") \
  X(33, DPaccel, PressureDifference, "condensation zone: acceleration") \
  X(34, DPinletLoss, PressureDifference, "condensation zone: inlet loss")

// clang-format on

namespace morvi {

// The desuperheater's meanings of three EvapRatingIn slots.
namespace EvapRatingIn {
// This reopens the namespace of EvapSlots.h, so a name already declared there cannot be declared
// again, while a second name for the same number is allowed. The three constants are written by
// hand and stand in no X list of this header, so no kSlots row or order check here covers them.
inline constexpr int TvapIn = 18;   // vapour inlet temperature, degC
// The dew point moves with pressure, so the 5 K depend on the pressure as well as on this slot:
// with a dew point of 40 degC the lowest outlet temperature is 45 degC, and a higher pressure
// raises that limit. The oil heater uses the same number for its steam temperature Tsat.
inline constexpr int TvapOut = 19;  // vapour outlet temperature, degC (at least 5 K above its dew point)
// Absolute rather than a difference, because it fixes the vapour's state together with TvapIn. In
// the oil heater's input the same number is TtIn, a temperature.
inline constexpr int PvapIn = 20;   // vapour inlet pressure, Pa
}  // namespace EvapRatingIn

namespace OilHeaterRatingIn {
// TubeFluidCode decides which rows count. Code 46 takes Tsat from slot 19 and reads TubeFlow as
// kg/s; other codes take slots 20 and 21 and read it as m3/s. A TubeFlow of 0.5 is thus 0.5 kg/s
// of steam, but 500 kg/s of a liquid of 1000 kg/m3, which is why the row's unit kind is None.
MORVI_OIL_HEATER_RATING_IN(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_OIL_HEATER_RATING_IN(ST_SLOT_ROW)};
// Evaluated while compiling, so a row put in out of order stops the build. Gaps are allowed, as
// from 8 to 10: every row carries its own number, and leaving one out does not shift those after
// it.
static_assert(st::SlotsAscending(kSlots));
// Highest index, not the element count: an array from 0 to 110 has 111 elements. It equals the
// last row, TolTtOut, so a new row above 110 needs this raised too. The assertion that follows
// compares five names with EvapRatingIn; other shared numbers have to be kept in step by hand.
inline constexpr int kUpper = 110;
// The model geometry and the shell-side options keep the dry-expansion slots and names.
static_assert(FlagDPIgas == EvapRatingIn::FlagDPIgas && TubeDisposition == EvapRatingIn::TubeDisposition &&
              refin == EvapRatingIn::refin && NPRef == EvapRatingIn::NPRef && CorrFactor == EvapRatingIn::CorrFactor);
}  // namespace OilHeaterRatingIn

namespace OilHeaterRatingOut {
// Names shared with the input list mostly have other numbers here: Q is 11 there and 4 here, wTu
// 13 and 8, TubeFlow 22 and 9. Carried10 and Carried18 are named after their input slots and lie
// in 16 and 10, so output slot 10 holds input slot 18. Copy by name, with both namespaces written
// out.
MORVI_OIL_HEATER_RATING_OUT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_OIL_HEATER_RATING_OUT(ST_SLOT_ROW)};
// The rows jump from 106 to 130 and then to 208. The echoed model inputs between them have no
// rows, so a loop over kSlots does not visit them.
static_assert(st::SlotsAscending(kSlots));
// Taken from EvapRatingOut so that both outputs keep one size and the echoed slots fit at the same
// numbers. It must not fall below 208, the highest row of this list.
inline constexpr int kUpper = EvapRatingOut::kUpper;
// Slots 131 to 201 echo the model inputs as in EvapRatingOut.
inline constexpr int RequiredSurface = Result62;  // MakeOilHeaterRating
// The same element as RequiredSurface, so its unit depends on the rating that filled the array: 8
// may be a surface of 8 m2 or a duty of 8 W. A reader has to know the kind of rating before it
// uses slot 62, and likewise slot 63, whose meaning changes with it.
inline constexpr int DutyCalc = Result62;         // MakeOilHeaterRating_NTU
// The tube-side pressure-drop slots with steam condensing in the tubes.
namespace Steam {
// These repeat numbers of the main list under the names that fit steam: DPInlet is the element
// DPPassTurns, DPTotal is tDP. The zone's own array cannot be copied here with a fixed offset.
// Adding 24 works for CondensationZoneResult slots 15 to 18, which land in 39 to 42, but would
// then put GconnIn (19) into ConnInVel (43), where vConnIn (21) belongs.
inline constexpr int DPInlet = 39, DPInletFriction = 40, DPInletTubeEnd = 41, DPInletConn = 42, ConnInVel = 43,
                     ConnInRe = 44, DP2ph = 45, DPLocal = 46, DP2phFriction = 47, DPAcceleration = 48,
                     DPConnOut = 49, ConnOutVel = 50, ConnOutRe = 51, DPTotal = 52;
}  // namespace Steam
}  // namespace OilHeaterRatingOut

namespace TotalDesupResult {
// AlfaI and mRef have the same slots, 4 and 0, as AlphaI and m in SinglePhaseZoneResult; only the
// spelling differs.
MORVI_TOTAL_DESUP_RESULT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_TOTAL_DESUP_RESULT(ST_SLOT_ROW)};
// Checks the order of the rows only; the unit kinds and descriptions are not compared with the
// code that fills the slots.
static_assert(st::SlotsAscending(kSlots));
// Gives 41 elements, of which the rows name none above 18.
inline constexpr int kUpper = 40;
}  // namespace TotalDesupResult

namespace SinglePhaseZoneResult {
// Slots 13 to 18 have the same names and numbers as in TotalDesupResult, so the connection values
// can be read alike from either array; the losses in slots 8 and 9 cannot.
MORVI_SINGLE_PHASE_ZONE_RESULT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_SINGLE_PHASE_ZONE_RESULT(ST_SLOT_ROW)};
// Slots 2, 3 and 5 are left out on purpose of the numbering: the desuperheater keeps its outlet
// pressure, outlet enthalpy and wall temperature there, and closing the gap would move every later
// slot.
static_assert(st::SlotsAscending(kSlots));
// Same upper index as the other two zone arrays, although their slots differ in meaning, so a
// mix-up between them stays within bounds and shows only in the values.
inline constexpr int kUpper = 40;
}  // namespace SinglePhaseZoneResult

namespace CondensationZoneResult {
// Only slots 0 and 1 agree with the other two zone arrays. Slot 10 is 0 here and an inlet loss
// there, 11 a length instead of a loss, 13 an area instead of a mass velocity. The order also
// changes within this list: the inlet connection has mass velocity, Reynolds number, velocity (19
// to 21), the outlet has velocity, Reynolds number, mass velocity (24 to 26).
MORVI_CONDENSATION_ZONE_RESULT(ST_SLOT_CONSTANT)
inline constexpr st::SlotInfo kSlots[] = {MORVI_CONDENSATION_ZONE_RESULT(ST_SLOT_ROW)};
// The rows go from 1 to 10 and from 11 to 13, so slots 2 to 9 and 12 have no name to read them by.
static_assert(st::SlotsAscending(kSlots));
// The rows end at 34, which leaves room for six more slots before this bound has to grow. The
// array has two totals, 15 for the inlet part and 22 for the condensation zone; the total of the
// whole tube side has its slot in OilHeaterRatingOut, at 52.
inline constexpr int kUpper = 40;
}  // namespace CondensationZoneResult

}  // namespace morvi
