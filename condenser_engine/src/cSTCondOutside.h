#pragma once
// cSTCondOutside: the rating engine for refrigerant outside the tubes (shell-side condensers and
// desuperheaters, brine or water in the tubes). Each instance is a facade over the thread's module
// state: the property component's objects, the math object and the condensing refrigerant's
// property set are shared by every instance on a thread.
//
// Every public method reports through its last two parameters (lngErr, sErrMsg) and never raises an
// error to its caller. The refrigerant is fluid side 1 of the property component, the brine side 2.
#include <optional>
#include <string>

#include "PELNA_mDeclare.h"
#include "com/array.h"
#include "com/object.h"
#include "vb/types.h"

namespace pelna {

class cSTCondOutside : public com::Dispatch<cSTCondOutside> {
 public:
  static constexpr std::string_view kClassName = "cSTCondOutside";
  static const com::MethodTable<cSTCondOutside>& Methods();

  // Class initialisation: fills the thread's empty object slots; a failure fails the creation.
  cSTCondOutside();

  // ---- Public methods, in the order of the interface ----------------------------------------------

  // Completes the dew temperature (given when not below -300) or the condensing pressure and returns
  // the bubble and the mean condensing temperature. Blocks with W5830 (dew temperature above the
  // fluid's limit) or W5831 (pressure above the critical pressure, or above the highest dew pressure
  // the component answers: the end of a blend's table).
  void CalculateMeanCondensingTemperature(vb::Single& sngTdewIN, vb::Single& sngPcondIN, vb::Single& sngTmean,
                                          vb::Single& sngTbub, vb::Long& lngErr, std::string& sErrMsg);
  // Appends sWar when the dew temperature falls by more than 1 K from dblPin to dblPout (Pa).
  void CheckTdrop(double& dblPin, double& dblPout, std::string& sWar, vb::Long& lngErr, std::string& sErrMsg);
  // Brine density, specific heat, conductivity, viscosity and freezing temperature at sngT into
  // sngRes(0..4).
  void CalculateBrineProperties(vb::Single sngT, com::Array<vb::Single>& sngRes, vb::Long& lngErr,
                                std::string& sErrMsg);
  // Saturation pressure at sngT (sngP not given) or saturation temperature at sngP (sngT not given)
  // at the vapour quality sngX; nothing when both are given. A temperature above the fluid's limit
  // temperature, where the component holds no saturation line, blocks with W5830 (lngErr 500000); a
  // pressure beyond the line the component has (the end of a blend's table) with W5831.
  void CalculateTPref(vb::Single sngT, vb::Single sngP, vb::Single sngX, vb::Single& sngValue, vb::Long& lngErr,
                      std::string& sErrMsg);
  // The property table of one condensing state into sngRes(0..34); all NotAvailable when the set fails.
  void CalculateCondensingFluidProperties(vb::Single rTdew, vb::Single rDTsubc, vb::Single rDTsuph, vb::Single rPmax,
                                          com::Array<vb::Single>& sngRes, vb::Long& lngErr, std::string& sErrMsg);
  // Heat balance of the brine: the unknown of iCase (1 inlet temperature, 2 outlet temperature,
  // 3 volume flow, 4 heat flow) from the three others.
  double BalanceBrineSide(vb::Integer& iCase, vb::Single& sngRO, vb::Single& sngCP, vb::Long lngCode, vb::Single sngTi,
                          vb::Single sngTu, vb::Single sngMV, vb::Single sngQ, vb::Integer& iSide, vb::Long& lngErr,
                          std::string& sErrMsg);
  // The same balance of entered values, as callers ask it by name: blocked with W5836 (heated above
  // the secondary fluid's property data), W5837 (cooled below them) or W5838 (a duty or flow beyond
  // the Single range) where its end temperature, or a mean temperature on the way, leaves the data
  // (st::EnteredBrineBalanceCheck). The rating's own balances call BalanceBrineSide, their trial
  // temperatures held in range by their callers.
  double BalanceEnteredBrineSide(vb::Integer& iCase, vb::Single& sngRO, vb::Single& sngCP, vb::Long lngCode,
                                 vb::Single sngTi, vb::Single sngTu, vb::Single sngMV, vb::Single sngQ,
                                 vb::Integer& iSide, vb::Long& lngErr, std::string& sErrMsg);
  // Heat balance of a desuperheater: the heat flow from one fluid (JT), one brine unknown (JB) and one
  // refrigerant unknown (JR).
  void BalanceBrineSideDesup(vb::Integer& JT, vb::Integer& JB, vb::Integer& JR, vb::Single& sngRO, vb::Single& sngCP,
                             vb::Long lngCode, vb::Single sngTi, vb::Single sngTu, vb::Single sngMV, vb::Single sngQ,
                             vb::Single& sngRTi, vb::Single& sngRTu, vb::Single& sngRM, vb::Single& sngPin,
                             vb::Single& sngX, vb::Single& sngY, vb::Single& sngZ, vb::Integer& iSideB,
                             vb::Integer& iSideR, vb::Long& lngErr, std::string& sErrMsg);
  // Terminal temperature differences of the exchanger; opposite signs block with W5004 / W5005.
  void CalculateDT(bool& boCounterCurrent, double& rTdew, double& wTu, double& rTbub, double& wTi, double& DT1,
                   double& DT2, vb::Long& lngErr, std::string& sErrMsg);
  // Appends sWin above 35 m/s at the refrigerant inlet nozzle, sWout above 10 m/s at the outlet.
  void CheckVelocityInOut(double& VELin, double& VELout, std::string& sWin, std::string& sWout, vb::Long& lngErr,
                          std::string& sErrMsg);
  void MakeRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue, com::Array<vb::Single>& sngOUT,
                  vb::Long& lngErr, std::string& sErrMsg);
  void MakeRatingNEW(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                     com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg);
  void MakeRatingDesuperheater(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                               com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg);
  void MakeRatingDesuperheater_NTU(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                   com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg);
  // Tube-side pressure-drop breakdown of one operating point: 20 inputs, 13 outputs.
  void CalculateDPTUBE(double& wWV, double& Ntubes, double& wNPasses, double& Temp, double& FlagTubeDisposition,
                       double& FlagwDP, double& DIbase, double& Nstart, double& IFinHeight, double& Elicity,
                       double& TubeLength, double& DIoverPitch, double& NozzleDin, double& NozzleDout,
                       double& FluidDensity, double& FluidViscosity, double& FFenh, double& SNoverS, double& FBEND,
                       double& wDPCorrFactor, double& wVelTube, double& wREYtube, double& FFtube,
                       double& wVelNozzleIn, double& wReyNozzleIn, double& wVelNozzleOut, double& wReyNozzleOut,
                       double& wDPNozzleIn, double& wDPNozzleOut, double& wDPTubeDistributed,
                       double& wDPTubeConcentrated, double& wDPBend, double& wDPTot, vb::Long& lngErr,
                       std::string& sErrMsg);
  // Probe of the property component: molar mass, liquid and vapour density of the refrigerant at
  // (sngT, quality sngX) into sngResult(0..2).
  void Test_CAS(vb::Single& sngT, vb::Single& sngX, com::Array<vb::Single>& sngResult, vb::Long& lngErr,
                std::string& sErrMsg);
  void SetWorkingFolder_CAS(std::string sPath, vb::Long& lngErr, std::string& sErrMsg,
                            std::optional<std::string> sDrive);
  void SetFluid_CAS(vb::Long lngFluidCode, vb::Single sngConcentration, vb::Integer& iSide, vb::Long& lngErr,
                    std::string& sErrMsg);
  // Logarithmic mean of two terminal temperature differences, K; opposite signs block with W5004 / W5005.
  double CalculateDTML(double& DT1, double& DT2, vb::Long& lngErr, std::string& sErrMsg);
  void WriteArrayToCSV(com::Array<vb::Single>& sngOUT, std::string& sCSVfile, vb::Long& lngErr, std::string& sErrMsg,
                       std::optional<std::string> sWhichData);

  // ---- Used by the rating drivers; not reachable by name ----------------------------------------

  // Weighted harmonic mean (WA + WB) / (WA / A + WB / B): with mean differences and capacities the
  // effective mean difference of two zones in series; with reciprocal coefficients and surfaces the
  // reciprocal of the surface-weighted mean coefficient. Opposite signs block with W5004 / W5005.
  double CalculateEMTD(double A, double B, double WA, double WB, vb::Long& lngErr, std::string& sErrMsg);
  // Brine properties into OUT 71-75 (block A) and, unless RateOnly, OUT 137-140 (block B).
  void AssignPhysPropBrine(vb::Long lngBrineCode, const CondFluidProperties& brine, com::Array<vb::Single>& sngOUT,
                           bool RateOnly, vb::Long& lngErr, std::string& sErrMsg);
  // The refrigerant states of one dew temperature, from the module's property set (its glide kept).
  void AssignPP_1(vb::Long lngRefCode, double Tdew, double DTsuph, double DTsubc, double& Tin, double& Pin,
                  double& Hin, double& Tbub, double& Tliq, double& Hout, vb::Long& lngErr, std::string& sErrMsg);
  // Superheat factor of the mean temperature difference from the superheat's share s of the enthalpy
  // change: 1.5723 s^2 + 0.0665 s + 0.9 (the maker's fit).
  double CalculateFDTML(vb::Long& lngErr, std::string& sErrMsg);
  // Next assumed brine outlet temperature of the outlet iteration (histories indexed from 1; the
  // difference is calculated minus assumed outlet). May update ToutC.
  double NextBrineOutletEstimate(vb::Integer j, const com::Array<double>& calculated, const com::Array<double>& assumed,
                                 const com::Array<double>& difference, double& ToutC);
  // Next dew temperature of the capacity search (deviations in percent, histories indexed from 1).
  double NextDewTemperatureEstimate(vb::Integer i, const com::Array<double>& dew, const com::Array<double>& deviation,
                                    double estimate);
  bool IsDewSearchBlocked(vb::Integer i, bool BrineAtSubcEnd, double Tdew, double wTu, double Tbub);
  double LimitBrineOutletTemperature(bool BrineAtSubcEnd, double ToutC, double ToutA, double Tdew, double Tbub);
  // W0039 when the subcooling exceeds DTsubcMaxFactor times the approach at the subcooling end.
  bool CheckSubcoolingLimit(bool BrineAtSubcEnd, double Tbub, double wTi, double wTu, double rDTsubc,
                            double DTsubcMaxFactor, vb::Long& lngErr, std::string& sErrMsg);
  // Heat-capacity rate of the brine flow wMV at T, W/K.
  double GetBrineCapacityRate(vb::Integer side, double wMV, double T, const CondFluidProperties& brine);
  // Largest heat flow the brine can take in the condensing zone, W.
  double GetQCmax(bool BrineAtSubcEnd, double wMV, double Tliq, double Tdew, double Tz, double wTi, double Tprop,
                  vb::Long lngBrineCode, const CondFluidProperties& brine, vb::Long& lngErr, std::string& sErrMsg);
  // Marks the brine fields of a tube-side record as not available.
  void InitTubeSideProperties(CondFluidProperties& brine);

 private:
  // The condenser rating behind MakeRatingNEW (newer true) and the older MakeRating (newer false);
  // run-time failures are reported under `routine`.
  void RateCondenser(bool newer, std::string_view routine, com::Array<vb::Single>& sngIN,
                     com::Array<vb::Single>& sngCheckValue, com::Array<vb::Single>& sngOUT, vb::Long& lngErr,
                     std::string& sErrMsg);
  // The desuperheater rating behind MakeRatingDesuperheater (byNTU false: surface for a given duty)
  // and MakeRatingDesuperheater_NTU (byNTU true: capacity of the model by effectiveness and NTU).
  void RateDesuperheater(bool byNTU, std::string_view routine, com::Array<vb::Single>& sngIN,
                         com::Array<vb::Single>& sngCheckValue, com::Array<vb::Single>& sngOUT, vb::Long& lngErr,
                         std::string& sErrMsg);
};

}  // namespace pelna
