#pragma once
// The rating of one dry-expansion evaporator model for one duty as a list of steps on one state
// record. The refrigerant evaporates and then superheats in the tubes; the secondary fluid is cooled
// on the shell side. At one dew temperature, balance steps iterate the secondary-fluid outlet
// temperature: each rates the superheating zone at the outlet end and finds where evaporation
// starts (zone sweeps), rates the evaporation zone with a wall-temperature iteration, and balances
// the secondary fluid on the duty found. Block A of the output is that rating at the entered dew
// temperature; on request further outer passes search the dew temperature at which the model gives
// the required duty with the entered outlet temperature held (block B). Then the shell-side
// pressure drop of each block, and the echo of the inputs.
//
// `newer` is MakeEvapRatingNEW's policy. The older MakeEvapRating reads neither the refrigerant
// factor of the evaporation coefficient nor the correction mode; it raises no low velocity limit for
// a cold single-pass case, writes no maximum flow and no Bell-Delaware velocities (slots 213, 214,
// 216), corrects no brine pressure-drop factor for concentration, keeps one warning list (each
// search pass starts it again from block A's, and a dropped block B leaves block A's with the
// reason of the drop), applies the heat-flux correction and the entered corrective factor for every number of
// passes, warns of the block A velocity only against the low and the high limit, keeps block A's
// velocity to the range with the search too (block A is the state it always reports), and ends a
// search that meets the approach limit, does not converge or runs outside the velocity range by
// dropping block B instead of blocking the rating.
#include <array>
#include <limits>
#include <optional>
#include <string>

#include "InsideRating.h"
#include "OutletBalance.h"
#include "com/array.h"

namespace morvi {

// Balance steps of one outer pass, zone sweeps of one step, wall iterations, outer passes.
inline constexpr int kMaxBalanceSteps = 41;
inline constexpr int kMaxZoneSweeps = 6;
inline constexpr int kMaxWallIterations = 11;
inline constexpr int kMaxOuterPasses = 26;

struct EvapRating : InsideRating {
  EvapRating(cSTEvapInside& engine, bool newer, const st::RatingArrays& arrays, const st::EngineStatus& status);

  // The whole rating, step by step.
  void Run();

  const bool newer;

  // ---- Inputs and check values (ReadInputs) --------------------------------------------------------
  double oilFraction = 0, OilViscosity = 0;       // mass fraction, Pa s
  double rTdew = 0, rDTsuph = 0, rTcdew = 0, rDTsubc = 0, Input22 = 0;
  vb::Integer searchMode = 1;                     // mode of the refrigerant set in the search passes
  double FactorMaxDTsuph = 0;
  double CorrFactor = 1, CorrFactorEntered = 1, RefCorrFactor = 1;
  double SeriesFlag77 = 0;

  // ---- Set-up ---------------------------------------------------------------------------------------
  st::FluidProperties ref;   // the refrigerant set in use
  RefRatingData refData;
  SecRatingData secData;
  vb::Integer arrangement = 0;
  bool counterCurrent = true;
  bool noSearch = true, fixedOutlet = false, searchAsked = false;
  double lowVelLimit = 8;               // the low vapour velocity of the warnings, m/s
  static constexpr double kHighVelLimit = 17;   // m/s
  static constexpr double kMassVelLimit = 50;   // kg/(m2 s)
  double lowestVel = 0;                 // lowest vapour velocity of the checks, m/s
  double sizeCorr = 1, lowTCorr = 1;
  std::string setupWarnings;
  // The secondary fluid at the superheating zone's end (its inlet, counter-current) with its
  // Bell-Delaware terms, kept for the rating and the probes of its scan, which copy it.
  st::ShellSideBulk superheatEndShellSide;

  // ---- The current outer pass -----------------------------------------------------------------------
  int pass = 0;
  double Tdew = 0;          // current dew temperature
  double Qcur = 0;          // current duty, W
  double Ttrial = 0, Tbal = 0;  // trial and balanced secondary outlet temperature
  com::Array<double> SH, EV;    // the zones' results
  double xStart = 0, tStart = 0, tStartFirst = 0;
  bool tStartRemembered = false;  // tStartFirst holds the first pass's first rated start temperature
  double Levap = 0, Aevap = 0;  // evaporation zone: tube length (all passes) and internal surface
  double F = 1, Deff = 0, TmSec = 0, heatFlux = 0, alfaI = 0, alfaE = 0, Twall = 0, K = 0, Qzone = 0;
  double corr = 1;          // heat-flux or mass-flux correction
  double corrFQ = 1;        // fluid-and-quality correction
  double enthalpyRatio = 0;
  bool falling = false;     // the refrigerant temperature falls along the evaporation zone
  bool stepConverged = false;
  int probeStep = 0;  // the step of pass 1 that probed a flat balance for a band of outlets colder (OnAFlatBalance)
  // The step whose balance that step probed from (its trial, balanced outlet and duty as the step's
  // history holds them). Where the probe finds no band the step after it reports that balance again
  // (ProbeFromACopy).
  int probedFrom = 0;
  int servedStep = 0;        // the step that reports it again without rating its zones (0: none)
  int fallingRetries = 0;
  com::Array<double> hTrial, hBal, hQ, hDev, hDiff;  // balance history of pass 1
  com::Array<double> hShare;                         // ... and the residual share of each step
  std::array<bool, kMaxBalanceSteps + 1> hRefused{};  // ... and the steps whose zones had no mean difference
  int firstPassSteps = 0;                            // balance steps pass 1 made
  // The scan of pass 1 over the outlet's range, once its balance steps run up to the secondary
  // inlet or do not settle: the step it started after (0: no scan), the points proposed, the range.
  int scanFrom = 0, scanCount = 0;
  double scanLow = 0, scanHigh = 0;
  // The secondary fluid's rho cp at its inlet, J/(m3 K), and its slope, J/(m3 K2) (SecondaryDutyAt).
  bool secHeatKnown = false;
  double secHeatAtInlet = 0, secHeatSlope = 0;
  // Pass 1 found no balanced state at the entered dew temperature: the duty the boiling takes
  // stays below what the secondary fluid gives at every outlet temperature.
  bool unbalanced = false;
  // Search history, passes 1 to kMaxOuterPasses and one more for a pass rated again (a jump's side,
  // the last pass the zones rated) or for the crossing the capacity scan found where the passes ran
  // out (ScanAtThePassLimit).
  com::Array<double> sTdew, sDev, sEst, sQ;
  double lastRatedDew = 0;      // the dew temperature of the last pass the zones rated
  int lastRatedPass = 1;         // ... and that pass
  bool lastPassRefused = false;  // the zones refused the last search pass (RefusedSearchPass)
  // The last refusal of a trial or a search pass was the superheating zone's (it would need a whole
  // tube length, W5509), and the first pass's trials that the zones rated.
  bool superheatRefusal = false;
  int ratedTrials = 0;
  // The zones refused the search's passes down to within kDewResolution of the last pass they rated:
  // the tubes cannot pass the refrigerant flow of the required duty at the dew temperature it needs.
  // flowRerate: the pass rating the last rated dew temperature again (or, where only the first pass
  // rated it, at the entered outlet as a search pass); flowLimitReached: the search ended so, on a
  // pass block B reports when the zones rated one (flowLimitRated).
  bool flowRerate = false;
  bool flowRerateEntered = false;  // flowRerate rates the entered dew temperature as a search pass
  bool flowLimitReached = false;
  bool flowLimitRated = false;
  double estimate = 0;
  bool atDewLimit = false;  // the current search pass rates a dew-temperature limit
  // The search ended on the pass at a dew-temperature limit: -1 the lower (TdewMin), 1 the upper.
  int dewLimitReached = 0;
  // The highest dew temperature at which the liquid before the valve flashes (LiquidDewLimit), and
  // whether the search ended on it.
  double liquidDewLimit = std::numeric_limits<double>::infinity();
  bool liquidLimitReached = false;
  bool approachLimitReached = false;  // the search ended on the pass at the approach limit
  bool velocityEnded = false;  // the search ended on a pass whose velocity only moves further out
  // The search's bracket closed on a jump of the model's capacity (DewSearch.h): the duty lies
  // within the jump. The search ends on the bracket's side whose capacity is at or above the duty,
  // rated once more where it is not the last pass (jumpRerate: the pass rating it again); the other
  // side's capacity, W, is what the warning quotes beside it.
  bool jumpEnded = false;
  bool jumpRerate = false;
  double jumpOtherQ = 0;
  // One answer per duty (PickTheHighestDew): where the model's capacity rises and falls with the
  // dew temperature (its boiling heat-flux factor grows with the temperature between -7 and
  // -3.5 degC), a duty can be met at several dew temperatures, and the one a search meets depends
  // on where it started. The first dew temperature met is checked once against a scan of the
  // model's capacity (highestChecked); where it is met at more than one, the search goes on at the
  // highest crossing (movedToHighest) and otherDewMet holds a dew temperature, the middle of a scan
  // cell, near another that meets it, for W0560.
  bool highestChecked = false;
  bool movedToHighest = false;
  double otherDewMet = 0;
  bool severalDewsMet = false;
  // The freezing warnings of block A's own outlet and wall (FreezingChecksOfBlockA), kept for the
  // final list: the newer policy's search passes start a list of their own.
  std::string blockAFreezing;
  // The older policy's one warning list as it stood after block A (the set-up's, pass 1's and block
  // A's): every search pass starts from it, so that the list reports the warnings of the states the
  // rating reports, not of the passes on the way.
  std::string blockAWarnings;

  // ---- Outcome of the search ------------------------------------------------------------------------
  double foundTdew = 0;
  bool dropBlockB = false;   // the older policy's search ended without a usable result
  bool writeBlockB = false;
  // The last check (ReportedBalance.h): each block's refrigerant enthalpy rise, of the set it was
  // rated with (J/kg).
  double blockARise = 0, blockBRise = 0;

  // ---- Steps ----------------------------------------------------------------------------------------
  void ReadInputs();
  void TakePropertySet();
  // Blocks the status when the input checks refuse the entered temperatures (a refused property set).
  void EnteredTemperaturesBlocked();
  void CheckInputs();
  void PrepareModel();
  void SearchDewTemperature();
  void StartPass();
  bool RateSearchPass();
  bool RefusedSearchPass();
  void BalanceStep(int i, bool& leave);
  void ZoneSweeps();
  void BalancingTrial(int i);
  bool ProbeFromACopy(int i);
  void TakeTheStateOf(EvapRating&& other) noexcept;
  void EndOfStep(int i, bool& leave);
  void ServeTheProbedBalance(int i);
  void RefusedTrial(int i);
  void EvaporationZone();
  void WallIteration();
  void BalanceSecondaryFluid(int i);
  void NextTrial(int i);
  double LiquidDewLimit() const;
  bool KeepDewBelowTheLiquidsLimit();
  std::optional<double> ResidualSlopeAbout(int i) const;
  // What the first pass does at a step that settles where the balance may be flat: settle, go on with
  // the steps, probe it colder for a band of outlets, or (a balance the residual touches over a band
  // wider than the capacity tolerance allows) hand over to the scan of the outlet's range.
  enum class FlatBalance { Settled, NotYet, Probe, Touched };
  FlatBalance OnAFlatBalance(int i, const OutletBracket& bracket, double tolerance) const;
  bool NearTheCapacityBalance(int i, const OutletHistory& history, double slope, const OutletBracket& bracket) const;
  bool RunningUpToTheInlet(int i) const;
  bool CurvatureConfirmsTheLine(int i, double slope, double allowed) const;
  double RefrigerantBound() const;
  double FaceTemperature() const;
  double ColdestOutlet() const;
  double FluidBound() const;
  double SecondaryDutyAt(double t);
  void NextScanTrial(int i);
  void NoBalancedStateA();
  void CheckVelocityOfBlockA(double v);
  void FreezingChecksOfBlockA();
  void WriteBlockA();
  bool EndOfSearchPass();  // true: leave the search
  bool EndsOnAJump();  // true: the search ends on this pass
  double DeviationAt(double dew, double* meanDifference = nullptr);
  struct HistoriesAside;
  bool PickTheHighestDew(double met);  // true: the search goes on at another dew temperature
  bool ScanAtThePassLimit();  // true: the search goes on at the crossing the scan found
  double HeatFluxFactorFloor() const;
  bool VelocityOnlyMovesFurtherOut() const;
  bool OutsideTheVelocityRange() const;
  bool KeepDewInLimits();  // true: the search ends on the pass at the limit
  [[noreturn]] void StopAtDewLimit() const;
  bool KeepDewInApproach();  // true: the search ends on the pass at the approach limit
  double ApproachLimitAt(double dew) const;
  [[noreturn]] void StopAtApproachLimit() const;
  [[noreturn]] void StopAtFlowLimit() const;
  [[noreturn]] void StopWhereTheTubesCannotSuperheat() const;
  const char* FlowLimitCode() const;
  bool NoMeanDifference(double dew) const;
  bool EstimateFormsAMean() const;
  void BisectWhereTheSearchStalls();
  void FreezingChecks();
  void EstimateDewTemperature();
  void AfterSearch();
  void WriteBlockB();
  void ShellSidePressureDrops();
  void CheckBlockA();
  void CheckBlockB();

  // ---- Pieces of the steps --------------------------------------------------------------------------
  void TakeRefrigerantValues();
  void PutZones(int off);
  double ModelDTML(double dewSide, double startSide);
  // ModelDTML at dew temperature `dew` and the pass's start temperature; with a falling refrigerant
  // temperature both ends at their mean.
  double PassDTML(double dew);
  void VelocityWarnings(double v);
  static double ListedVelocity(double v);
  static bool VelocityBelow(double v, double limit);
  static bool VelocityAbove(double v, double limit);
  bool CheckNominalVelocity(double v);
  void CheckTFactorAt(vb::Integer level);
  [[noreturn]] void BlockWith(const std::string& list) const { status.Block(list); }
  void WarnValues(const char* code, double v1, double v2, vb::Long quantity) const;
};

}  // namespace morvi
