#pragma once
// The condenser rating of one model for one duty as a list of steps on one state record. Refrigerant
// condenses on the shell side, brine flows in the tubes. The shell is split into a subcooling zone
// (the tubes flooded by the condensate pool) and a condensing zone; for one dew temperature the brine
// outlet is iterated until the brine takes what the two zones transfer (block A of the output, at the
// entered dew temperature), and on request the dew temperature is iterated until the model transfers
// the entered capacity (block B).
//
// Run() reads as the rating: inputs, property set, input checks, dew-temperature search (each pass
// rating the zones through the brine-outlet iteration), block B, coefficient margin, tube-side
// pressure drops, echoes. A step that has to end the rating throws st::StatusStop with the status
// pair set (see ST_mERROR.h); the driver's error frame reports the pair as it stands.
//
// `newer` is MakeRatingNEW's policy; the older MakeRating leaves out the later checks (nozzle and
// flow limits, series factors, tube counts per pass, brine freezing and boiling, the found dew
// temperature, the coefficient margin) and keeps the warnings of every iteration of the dew search.
#include <deque>
#include <optional>
#include <string>

#include "PELNA_mDeclare.h"
#include "ShellRating.h"
#include "com/array.h"

namespace pelna {

class cSTCondOutside;

// Passes of the dew-temperature search and of the brine-outlet iteration.
inline constexpr int kMaxDewIterations = 41;
inline constexpr int kMaxOutletIterations = 41;

struct CondenserRating : ShellRating {
  CondenserRating(cSTCondOutside& engine, bool newer, const st::RatingArrays& arrays, const st::EngineStatus& status);

  // The whole rating, step by step.
  void Run();

  const bool newer;

  // ---- Inputs beside the shared ones (ReadInputs) ---------------------------------------------------
  double TdewMin = 0, TdewMax = 0;                  // degC, check values
  double TolTdew = 0, TolwTu = 0;                   // %, K
  double rTdew = 0, rDTsuph = 0, rDTsubc = 0;       // entered dew temperature, superheat, subcooling
  bool RateOnly = false;                            // no dew search: block A only
  bool SuphTreated = false, SubcTreated = false;
  double Gamma = 0, XTCoefficient = 0, HL1 = 0;
  double SeriesFactor1 = 1, SeriesFactor2 = 1;
  com::Array<double> lines;                         // tubes per line of the subcooling zone, lowest first
  double NTavail = 0, NTsc0 = 0;                    // tubes of those lines; first guess of the flooded tubes
  double SR = 0;                                    // outside over inside surface
  bool BrineAtSubcEnd = false;                      // counter-current: brine enters at the subcooling end

  // ---- Property set and input checks ----------------------------------------------------------------
  // The refrigerant sets this rating made: the one of the entered dew temperature (not where the
  // rating reuses an earlier one), and those of the passes of the dew search (see PassSet).
  std::optional<CondFluidProperties> ownFluidSet;
  std::deque<CondFluidProperties> passSets;
  double Tbub0 = 0;      // bubble temperature of the entered dew temperature
  double FDTMLsuph = 1;  // superheat factor of the mean temperature difference (of the pass's set)
  double FDTMLsuph0 = 1; // the same of the entered dew temperature's set
  double upper = 0;      // highest dew temperature allowed
  BrineFlowCheck flow;
  double Tz = 0;                       // brine temperature at the zone boundary
  double riseSc = 0;                   // brine rise through the subcooling zone, K (0 without it)
  double angle0 = 0, area0 = 0;        // the pool of the lowest tube line
  double Rw = 0;                       // wall resistance per outside surface, m2 K/W

  // ---- The current pass of the dew search -----------------------------------------------------------
  int i = 0;
  double Tdew = 0, Tin = 0, Pin = 0, Hin = 0, Tbub = 0, Tliq = 0, Hout = 0, mRef = 0;
  double rhoSc = 0, cpSc = 0;  // brine density and specific heat for the subcooling zone's rise
  // Subcooling zone.
  double Qsc = 0, Ksc = 0, DTMLsc = 0, Ssc = 0, NTsc = 0, TmSc = 0, alfaEsc = 0, alfaIsc = 0, vLiq = 0;
  double poolAngle = 0, poolArea = 0, poolH = 0;
  // Condensing zone.
  double NTcond = 0, Scon = 0, DTML = 0, F = 0, DTMLcond = 0, dTe = 0, dTi = 0, AlfaCond = 0, AlfaI = 0;
  double Kcond = 0, QcondK = 0, Qcond = 0, RBell = 0, rowFactor = 0;
  // Brine outlet: assumed and calculated; histories of the outlet iteration (first dew pass).
  double ToutA = 0, ToutC = 0;
  com::Array<double> hAssumed, hCalc, hQ, hDev, hDiff;
  // Histories of the dew search.
  com::Array<double> hDew, hDewDev, hDewEstimate;
  double Pout = 0;  // refrigerant outlet pressure of the block being written

  // ---- Outcome of the dew search --------------------------------------------------------------------
  bool skipBlockB = false, searchFailed = false, noBlockB = false;
  double foundTdew = 0;
  // The stop of a search that ended at the subcooling's limit or at the fluid's highest dew
  // temperature (a one-entry list), raised by the
  // newer driver once block B reports the pass it quotes; empty otherwise.
  std::string limitStop;

  // ---- Steps ----------------------------------------------------------------------------------------
  void ReadInputs();
  void ComputeProperties();
  // True, with the status blocked, when the input checks refuse the entered temperatures.
  bool EnteredTemperaturesBlocked();
  void CheckInputs();
  void PrepareZones();
  void SearchDewTemperature();
  double NextDewTemperature(double estimate);
  double LowestDewForSubcooling() const;
  double LowestDewForGlide(double glide) const;
  double LowestDewWithItsGlide(double near);
  bool OwnSetWanted(double tdew) const;
  const CondFluidProperties* PassSet(double tdew);
  bool SubcoolingLimitReached(double next);
  double HighestDewForSearch() const;
  bool HighestDewReached(double next);
  void EndOnTheLimitPass(const char* code);
  void RateZones();  // the brine-outlet iteration at the current dew temperature
  void RateSubcoolingZone();
  void RateCondensingZone();
  void CondensingWall(double TmCond);
  void BalanceBrine();
  void StartFirstPass();        // the first pass's assumed brine outlet and refrigerant flow
  double OutletCeiling() const;  // degC
  // The first pass's start outlet, degC: halfway from the inlet to OutletCeiling (StartFirstPass).
  double FirstPassStart() const { return (x.wTi + OutletCeiling()) / 2; }
  static bool IsTrialRefusal(const std::string& list);
  void RefuseTrial(int rated);
  void WriteBlockA();
  void WriteBlockB();
  void CheckBlockBBalance();
  void WriteCoefficientMargin();
  void TubeSidePressureDrops();
  void WriteEchoes();

  // ---- Pieces of the steps ----------------------------------------------------------------------------
  // Overall coefficient of the thermal resistances in series, per unit of outside surface.
  double Overall(double alfaI, double alfaE) const;
  void ShellSide(double mFlow, const char* wDrop, const char* wIn, const char* wOut);
  void CheckTFactor();
  void PutShellSide(int off, double mFlow);
  void PutSubcooling(int off);
  void PutOverall(int off, double tDew, double tOut);
  void PutTubeSide(int off, double tMean);
};

}  // namespace pelna
