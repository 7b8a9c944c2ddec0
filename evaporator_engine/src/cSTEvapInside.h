#pragma once
// cSTEvapInside: the rating engine for refrigerant inside the tubes (dry-expansion evaporators and
// the same models used as heat-pump condensers). Each instance is a facade over the thread's module
// state: the property component's objects, the math object and the kept refrigerant set are shared
// by every instance on a thread.
//
// Every public method sets lngErr to 0 on entry (sErrMsg is never cleared) and reports through its
// last two parameters: 500000 with a warning list when a check stops it, 1000-1030 for the property
// component's errors, any other number for a run-time error (text, CR LF, the method's name). The
// refrigerant is fluid side 2 of the property component, the secondary fluid side 1.
//
// The rating arrays and the property tables are described slot by slot in morvi/EvapSlots.h.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "EvapRatingRecords.h"
#include "com/array.h"
#include "engine_common/MORVI_mALFAE.h"
#include "engine_common/MORVI_mGeometry.h"
#include "engine_common/TubePitchData.h"
#include "com/object.h"
#include "vb/types.h"

namespace morvi {

class cSTEvapInside : public com::Dispatch<cSTEvapInside> {
 public:
  static constexpr std::string_view kClassName = "cSTEvapInside";
  static const com::MethodTable<cSTEvapInside>& Methods();

  // Class initialisation: fills the thread's empty object slots; a failure fails the creation.
  cSTEvapInside();

  // ---- Public methods, in the order of the interface ----------------------------------------------

  // Mean refrigerant temperature sngTmean = (sngTdew + sngTx) / 2, degC. Evaporator (boEvap True):
  // sngTx is the temperature after the expansion valve, where the liquid condensed at sngTc and
  // subcooled by sngDTsubc enters at the dew pressure of sngTdew (both optional values needed then).
  // Condenser: sngTx is the bubble temperature at that dew pressure.
  void CalculateMeanRefTemperature(bool& boEvap, vb::Single& sngTdew, vb::Single& sngTmean, vb::Single& sngTx,
                                   vb::Single& sngPoly, vb::Long& lngCode, vb::Long& lngErr, std::string& sErrMsg,
                                   std::optional<vb::Single> sngTc, std::optional<vb::Single> sngDTsubc);
  // Vapour quality after the expansion valve at the dew pressure of sngTdew, of the liquid condensed
  // at sngTc and subcooled by sngDTsubc; not limited to 0..1.
  void CalculateInletQuality(vb::Single& sngTdew, vb::Single& sngTc, vb::Single& sngDTsubc, vb::Single& sngPoly,
                             vb::Long& lngCode, vb::Single& sngXi, vb::Long& lngErr, std::string& sErrMsg);
  // Saturation pressure at sngt (sngP not given) or saturation temperature at sngP (sngt not given),
  // at the state or quality sngX; a value beyond the critical one comes back NotAvailable. A pressure
  // beyond the line the component has (the end of a blend's table) blocks with W5831.
  void CalculateTPref(vb::Single sngt, vb::Single sngP, vb::Single sngX, vb::Single& sngValue, vb::Long& lngErr,
                      std::string& sErrMsg);
  // Logarithmic mean of two terminal temperature differences, K; opposite signs block with W5577.
  double CalculateDTML(double& DT1, double& DT2, vb::Long& lngErr, std::string& sErrMsg);
  // Overall coefficient Qnom / (A dblDTML), W/(m2 K), with A = (TubL - TubDL) SperMeter TubN.
  double CalculateOHTC(double& Qnom, double& dblDTML, double& SperMeter, double& TubL, double& TubDL, double& TubN,
                       vb::Long& lngErr, std::string& sErrMsg);
  // Dry-out inception and completion qualities with their groups (DryoutInput, DryoutOutput).
  void CalculateDryoutQuality(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                              std::string& sErrMsg);
  // Dry-expansion evaporator rating of one model for one duty (EvapRatingIn, EvapRatingCheck,
  // EvapRatingOut); MakeEvapRating is the older policy of the same rating. No error trap: a run-time
  // fault is raised to the caller.
  void MakeEvapRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                      com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg);
  void MakeEvapRatingNEW(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                         com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg);
  // Flooded-evaporator rating of one model for one duty from the maker's performance table
  // (FloodRatingIn, FloodRatingCheck, FloodRatingOut in morvi/FloodSlots.h; the table as four
  // parallel arrays). The refrigerant is side 1 of the property component here, the secondary fluid
  // side 2. No error trap: a run-time fault is raised to the caller.
  void MakeFloodRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                       com::Array<vb::Single>& sngDtl_db, com::Array<vb::Single>& sngtlie_db,
                       com::Array<vb::Single>& sngEv_m_db, com::Array<vb::Single>& sngEv_q_db,
                       com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg);
  // Heat-pump condenser rating of one model (the refrigerant condensing in the tubes, the secondary
  // fluid heated on the shell side) for one duty, on the same arrays; MakeCondRating is the older
  // policy of the same rating. Run-time faults are trapped and reported under "MakeCondRating".
  void MakeCondRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                      com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg);
  void MakeCondRatingNEW(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                         com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg);
  // Desuperheater with the vapour in the tubes (EvapRatingIn with slots 18 to 20 as TvapIn, TvapOut,
  // PvapIn): the duty the model transfers and the secondary outlet temperature that goes with it.
  // Run-time faults are trapped and reported under "MakeDesupRating".
  void MakeDesupRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                       com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg);
  // Oil heater, a hot liquid or condensing steam in the tubes (OilHeaterRatingIn / Out): the surface
  // the duty needs and the model's margin, with the result file "oilh_dati.csv" beside the library;
  // _NTU the duty and outlet temperatures the model reaches by effectiveness. Run-time faults of
  // both are trapped and reported under "MakeOilHeaterRating".
  void MakeOilHeaterRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                           com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg);
  void MakeOilHeaterRating_NTU(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                               com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg);
  // Terminal temperature differences: counter-current DT1 = wTi - rTdew, DT2 = wTu - rTstart;
  // co-current DT1 = wTi - rTstart, DT2 = wTu - rTdew. A temperature cross blocks with W5504 (at DT1)
  // or W5503 (at DT2); both differences are returned either way.
  void CalculateDT(bool& boCounterCurrent, double& rTdew, double& wTu, double& rTstart, double& wTi, double& DT1,
                   double& DT2, vb::Long& lngErr, std::string& sErrMsg);
  // The property table of an evaporating refrigerant into sngRes(0..70); all NotAvailable when the
  // set fails.
  void CalculateEvaporatingFluidProperties(vb::Single rTdew, vb::Single rDTsuph, vb::Single rTCbub, vb::Single rDTsubc,
                                           vb::Single rXi, vb::Single rDPvap, vb::Single rDPsuph, vb::Single& sngPoly,
                                           vb::Long& lngCode, com::Array<vb::Single>& sngRes, vb::Long& lngErr,
                                           std::string& sErrMsg);
  // Bubble temperature at the condensing pressure sngPcond and the subcooling of a liquid at sngTliq;
  // a pressure above the critical one, or beyond the bubble line the component has, blocks with W5831.
  void CalculateTCbub(vb::Single sngPcond, vb::Single sngTliq, vb::Single& sngPoly, vb::Long& lngCode,
                      vb::Single& sngTCbub, vb::Single& sngDTsubc, vb::Long& lngErr, std::string& sErrMsg);
  // The property table of a refrigerant condensing in the tubes into sngRes(0..50); all NotAvailable
  // when the set fails.
  void CalculateCondensingFluidProperties(vb::Single rTdew, vb::Single rDTsubc, vb::Single rDTsuph, vb::Single rPmax,
                                          vb::Single rDPsuph, vb::Single rDPcon, vb::Single& sngPoly,
                                          vb::Long& lngCode, com::Array<vb::Single>& sngRes, vb::Long& lngErr,
                                          std::string& sErrMsg);
  // Shell-side coefficient of a bundle by Bell-Delaware (ALFAEInput, ALFAEOutput).
  void CalculateALFAE(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr, std::string& sErrMsg);
  // Evaporation coefficient in a tube (ALFAIvapInput, ALFAIOutput).
  void CalculateALFAIvap(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                         std::string& sErrMsg);
  // Condensation coefficient in a tube (ALFAIconInput, ALFAIOutput).
  void CalculateALFAIcon(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                         std::string& sErrMsg);
  // Coefficient of saturated vapour flowing alone in a tube (ALFAIsuphInput, ALFAIOutput).
  void CalculateALFAIsuph(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                          std::string& sErrMsg);
  // Density, specific heat, conductivity, viscosity (Pa s) and freezing temperature of the fluid of
  // side iSide at sngt into sngRes(0..4).
  void CalculateBrineProperties(vb::Single sngt, com::Array<vb::Single>& sngRes, vb::Integer& iSide, vb::Long& lngErr,
                                std::string& sErrMsg);
  // Shell-side pressure drop by Bell-Delaware or Wills-Johnston (DPShellInput, DPShellOutput).
  void CalculateDPSHELL(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                        std::string& sErrMsg);
  // Friction pressure drop of vapour in a tube on the kept refrigerant set (DPTubeSuphInput/Output).
  void CalculateDPTUBEsuph(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                           std::string& sErrMsg);
  // Two-phase friction pressure drop on the kept refrigerant set (DPTube2phInput/Output).
  void CalculateDPTUBE2ph(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                          std::string& sErrMsg);
  // Heat balance of the secondary fluid: the unknown of iCase (1 inlet temperature, 2 outlet
  // temperature, 3 volume flow, 4 duty) from the three others; cooled for boEvap True, heated for
  // False. sngRO and sngCP return the properties used (given for code 9999).
  // `kept`, where given, holds the fluid's density and heat capacity at the known end temperature
  // (cases 1 and 2) for a caller that balances again and again from that end (the trials of one
  // outlet search): the first pass of the mean-temperature iteration takes them from there.
  struct KeptBrineEnd {
    bool held = false;
    vb::Long code = 0;
    vb::Integer side = 0;
    vb::Single t = 0, ro = 0, cp = 0;
  };
  double BalanceBrineSide(vb::Integer& iCase, vb::Single& sngRO, vb::Single& sngCP, vb::Long lngCode, vb::Single sngTi,
                          vb::Single sngTu, vb::Single sngMV, vb::Single sngQ, vb::Integer& iSide, bool& boEvap,
                          vb::Long& lngErr, std::string& sErrMsg, KeptBrineEnd* kept = nullptr);
  // The same balance of entered values, as callers ask it by name: blocked with W5836 (heated above
  // the secondary fluid's property data), W5837 (cooled below them) or W5838 (a duty or flow beyond
  // the Single range) where its end temperature, or a mean temperature on the way, leaves the data
  // (st::EnteredBrineBalanceCheck). The rating's own balances call BalanceBrineSide, their trial
  // temperatures held in range by their callers.
  double BalanceEnteredBrineSide(vb::Integer& iCase, vb::Single& sngRO, vb::Single& sngCP, vb::Long lngCode,
                                 vb::Single sngTi, vb::Single sngTu, vb::Single sngMV, vb::Single sngQ,
                                 vb::Integer& iSide, bool& boEvap, vb::Long& lngErr, std::string& sErrMsg);
  // Refrigerant mass flow that condenses fully at sngP for the duty sngQ (iCase 1), kg/s; sngDH returns
  // the latent heat used.
  double BalanceCondSide(vb::Integer& iCase, vb::Long lngCode, vb::Single sngP, vb::Single sngQ, vb::Single sngM,
                         vb::Integer& iSide, vb::Single& sngDH, vb::Long& lngErr, std::string& sErrMsg);
  void WriteArrayToCSV(com::Array<vb::Single>& sngOUT, std::string& sCSVfile, vb::Long& lngErr, std::string& sErrMsg,
                       std::optional<std::string> sWhichData);
  void SetFluid_CAS(vb::Long lngFluidCode, vb::Single sngConcentration, vb::Integer& iSide, vb::Long& lngErr,
                    std::string& sErrMsg);
  void SetWorkingFolder_CAS(std::string sPath, vb::Long& lngErr, std::string& sErrMsg,
                            std::optional<std::string> sDrive);
  // Probe of the property component: molar mass, liquid and vapour density at (sngt, quality sngX)
  // on side iSide, into sngResult(0..2).
  void Test_CAS(vb::Single& sngt, vb::Single& sngX, com::Array<vb::Single>& sngResult, vb::Integer& iSide,
                vb::Long& lngErr, std::string& sErrMsg);

  // ---- Used by the rating drivers; not reachable by name ----------------------------------------

  // The tube-layout code the shell-side method may use: the Bell-Delaware method (flag 0) rates the
  // rotated triangular layout 4 as the triangular layout 1 and appends the warning `code`; any other
  // pair keeps the layout. Procedure name "Check_Geometry_Angle".
  double Check_Geometry_Angle(double method, double layout, const std::string& code, vb::Long& lngErr,
                              std::string& sErrMsg);
  // Copies the model and option inputs of a completed rating into their echo slots of the output
  // array, bit for bit; `flag` False exchanges the two refrigerant connections.
  void CopyInputsToOutput(bool flag, const com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngOUT);
  // Copies the model inputs of a completed flooded-evaporator rating into their output slots
  // (FloodRatingIn to FloodRatingOut, bit for bit); the flag is not read.
  void FillOutputArray(bool& flag, const com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngOUT);

  // ---- The two zones of the refrigerant path (each under its own error frame) --------------------

  // The superheating zone at the refrigerant outlet end for the duty Qcur (W) at the dew temperature
  // TdewCur and the secondary outlet wTuCur: refrigerant mass flow, superheat duty, zone length and
  // area, vapour pressure drop and the pressure and secondary temperature at the dew point, into
  // result(0..20) (slots in suph::). Fouling resistances m2 K/W, FoulingExtNet already less the
  // minimum. A zone as long as one tube blocks with W5509 (lngErr 500000); the result then holds 0.
  void Calculate_Superheating(double sRatio, double refout, const RefRatingData& ref, const SecRatingData& sec,
                              const ModelSwitches& sw, const st::ShellGeometry& shell,
                              const st::ExtTubeGeometry& tube, const st::TubePitchData& pitch,
                              const st::BaffleGeometry& baffles, st::FluidProperties& secProps,
                              const st::FluidProperties& refProps, bool boCounterCurrent, bool boFinFlag,
                              double Qcur, double TdewCur, double wTuCur, double FoulingInt, double FoulingExtNet,
                              com::Array<double>& result, vb::Long& lngErr, std::string& sErrMsg,
                              st::ShellSideBulk* keptShellSide = nullptr);
  // (keptShellSide, where given, holds the secondary fluid's bulk state at the zone's end and its
  // Bell-Delaware terms over the calls of one rating on one bundle: counter-current that end is the
  // secondary inlet on every pass and probe.)
  // The refrigerant side of a heat-pump condenser (vapour condensing in the tubes) for one duty
  // (W) and assumed secondary outlet temperature wTu: the refrigerant mass flow that carries the
  // duty from the superheated inlet vapour to the subcooled liquid, the dry desuperheating zone at
  // the inlet (where the wall stays above the dew temperature), the pressures along the path, and
  // the length, surface and two-phase pressure drop of the condensing zone over the rest, into
  // result(0..40) (slots in desup::). Ke is the external conductance per external surface (wall and
  // shell-side fouling excess included), W/(m2 K); connections = {inlet (refout), outlet (refin)}
  // inner diameters, m. Writes the outlet pressure and liquid temperature into ref. Stops W5531
  // (counter-current secondary fluid reaching the dew temperature on the latent heat alone), W5530
  // (a dry zone of one tube length or more) and W5551 (no boundary more than 1 K above the dew
  // temperature) with lngErr 500000 and a one-entry list; the result then holds 0. W0556 when the
  // outlet pressure or the dry zone's dew temperature does not settle in 10 trials.
  void Calculate_Desuperheating(double duty, double wTu, double wTi, double wMV, const st::FluidProperties& secProps,
                                double alphaShell, double foulingExcess, RefRatingData& ref, double BendRatio,
                                double Ke, double FoulingInt, double sRatio, double TubePitch,
                                bool boCounterCurrent, double FFenhI, double EvapCalcParam2,
                                const st::FluidProperties& refProps, const st::ExtTubeGeometry& tube,
                                const st::ShellGeometry& shell, const double (&connections)[2],
                                const ModelSwitches& sw, com::Array<double>& result, vb::Long& lngErr,
                                std::string& sErrMsg);
  // Where evaporation starts: the quality xStart that the inlet enthalpy has at the start pressure
  // (outlet pressure + DPsuph + the zone's two-phase drop without its expansion and contraction
  // parts) and the temperature tStart there, with the zone's two-phase breakdown in dp2ph.
  void Calculate_EvapStarting(double DPsuph, double Levap, double NCREF, double NPRef, double BendRatio, double mRef,
                              double G, const st::FluidProperties& refProps, const st::TubeGeometry& finning,
                              double refin, double sRatio, double FlagDPI, const ModelSwitches& sw,
                              double TubeDisposition, double Pitch, double FFenhI, double EvapCalcParam2,
                              com::Array<double>& dp2ph, double& xStart, double& tStart, vb::Long& lngErr,
                              std::string& sErrMsg);

  // ---- The tube-side zones of the desuperheater and of the oil heater (each under its own error frame)

  // The desuperheater's tube side for the duty Qcur (W) and the secondary outlet wTuCur (degC): the
  // whole path LT x NPRef is superheated vapour from ref.PvapIn at the inlet set of refProps to
  // ref.TvapOut at the outlet set; the outlet pressure is iterated (at most ten passes, from the
  // ref.PvapOut of the previous call) until the outlet enthalpy changes by less than 1 %, else W0558.
  // AlfaEw is the outer conductance referred to the outer surface; dConnIn / dConnOut the inner
  // diameters of the inlet and outlet connection. Writes ref.PvapOut, ref.HvapOut and
  // result(0..40) (TotalDesupResult).
  void Calculate_TotalDesuperheating(double Qcur, double wTuCur, double wTi, const st::ShellGeometry& shell,
                                     double NCREF, double AlfaEw, double sRatio, double Pitch, bool boCounterCurrent,
                                     double FFenhI, RefRatingData& ref, const st::FluidProperties& refProps,
                                     const st::ExtTubeGeometry& tube, double dConnIn, double dConnOut,
                                     const ModelSwitches& sw, com::Array<double>& result, vb::Long& lngErr,
                                     std::string& sErrMsg);
  // Steam that enters the tubes saturated and leaves them condensed, m kg/s: mass velocity, the
  // condensation path (the whole tube length) and surface, and the pressure drop of the inlet part
  // and of the condensation zone, into result (CondensationZoneResult). bendRatio and bendInput go
  // to the two-phase drop (U-bends and bends). dConnIn / dConnOut: connection inner diameters, m.
  void Calculate_DPSatCond_Tube(double m, const RefRatingData& ref, double bendRatio, double sRatio, double Pitch,
                                double FFenhI, double bendInput, const st::FluidProperties& props,
                                const st::ExtTubeGeometry& tube, const st::ShellGeometry& shell, double dConnIn,
                                double dConnOut, const ModelSwitches& sw, com::Array<double>& result,
                                vb::Long& lngErr, std::string& sErrMsg);
  // A liquid in one phase in the tubes, V m3/s: mass flow, mass velocity, coefficient and every part
  // of the pressure drop with the pass turns (0.75 velocity heads per pair of passes, K4 more for
  // four passes), the total times dpMultiplier, into result (SinglePhaseZoneResult). Each property
  // is the liquid value of props when above 0, else its vapour value.
  void Calculate_HTC_DP_1PhTube(double V, const st::ShellGeometry& shell, double NCREF, double bendRatio,
                                double sRatio, double Pitch, bool boCounterCurrent, double FFenhI, double K4,
                                const RefRatingData& ref, const st::FluidProperties& props,
                                const st::ExtTubeGeometry& tube, double dConnIn, double dConnOut,
                                const ModelSwitches& sw, double dpMultiplier, com::Array<double>& result,
                                vb::Long& lngErr, std::string& sErrMsg);

  // The folder of the engine library, where the oil-heater rating leaves its result file.
  std::filesystem::path ResultFolder;

  // ---- Steps of the rating's nested iterations (pure computations; a fault goes to the caller) ----

  // Next trial value of the secondary outlet temperature from the inner-loop history of `count`
  // passes (lower bound 1): a computed values, b assumed values, c residuals a - b. One pass: the
  // mean of a(1) and b(1), or b(1) + 0.75 (a(1) - b(1)) with boFirstBlend and a glide above 1 K.
  // Later passes: on a bracket of zero (a residual >= 0 and one < 0) the straight line through the
  // two closest passes, written to outB and outA; otherwise the secant through the last two passes
  // on (b, c) when |c(count)| > 0.1, else the damped step b + 0.25 (a - b). Two equal assumed values
  // or residuals in the last two passes give no secant and take the damped step as well.
  static void NextTrialValue(int count, const com::Array<double>& a, const com::Array<double>& b,
                             const com::Array<double>& c, double& outA, double& outB, bool boFirstBlend, double glide);
  // Next dew temperature of the search: the zero of the deviation y(x) interpolated between the
  // closest passes on either side (pass 1 is never used); `fallback` without a bracket.
  static double InterpolateZeroCrossing(int count, const com::Array<double>& x, const com::Array<double>& y,
                                        double fallback);
  // x kept above the refrigerant temperature it faces (a counter-current, b co-current): a value at
  // or below it becomes a point beyond it by one twentieth of the overshoot.
  static double LimitStep(bool boCounterCurrent, double x, double a, double b);
  // The dew temperature to rate: lowered by twice the overlap when the refrigerant start
  // temperature tIn reaches the secondary temperature at the same end (wTu counter-current, wTi
  // co-current); boAccepted False then.
  static double AdjustTdewAtInlet(bool boCounterCurrent, double Tdew, double tIn, double wTi, double wTu,
                                  bool& boAccepted);
  // True, with W0539 appended, when the superheat dblValue exceeds dblFactor times the approach of
  // the secondary fluid (t1 counter-current, t2 co-current) to tRef.
  static bool CheckApproachLimit(bool boCounterCurrent, double tRef, double t1, double t2, double dblValue,
                                 double dblFactor, vb::Long& lngErr, std::string& sErrMsg);

 private:
  // The saturation states of the expansion valve: the dew pressure at sngTdew and the quality after
  // expanding the liquid condensed at sngTc, subcooled by sngDTsubc, to it. False when a one-value
  // routine failed (lngErr above 0).
  bool FlashToDewPressure(vb::Single sngTdew, vb::Single sngTc, vb::Single sngDTsubc, vb::Long lngCode,
                          vb::Single& pdew, vb::Single& x, vb::Long& lngErr, std::string& sErrMsg);
};


}  // namespace morvi
