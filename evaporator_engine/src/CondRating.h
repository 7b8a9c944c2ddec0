#pragma once
// The rating of one dry-expansion evaporator shell as a heat-pump condenser, as a list of steps on one
// state record. Superheated refrigerant vapour enters the tubes, is desuperheated and condensed and
// leaves subcooled; the secondary fluid is heated on the shell side. At one condensing dew
// temperature the outlet-temperature iteration balances the secondary fluid against the two zones of
// the tubes: the desuperheating zone at the inlet (with the refrigerant flow and the pressures) and
// the condensing zone over the rest, rated with a wall iteration. Block A of the output is that
// rating at the entered dew temperature; on request further outer passes search the dew temperature
// at which the model gives the required duty (block B). Then the shell-side pressure drop of each
// block and the echo of the inputs, the refrigerant connections exchanged.
//
// `newer` is MakeCondRatingNEW's policy. The older MakeCondRating raises no W0045 for the
// refrigerants with a reduced property model, writes no maximum flow and no Bell-Delaware velocities
// (slots 213, 214, 216), keeps one warning list over the whole rating (no kept copies, nothing cleared
// between the outer passes), ends a co-current search that runs into the liquid beside the outlet
// with W5547 appended and a rating without block B instead of a stop, ends a search that misses its
// tolerance beyond twice it with W0544 and W5554 and no block B instead of a stop, checks F of the
// condensing zone a second time in every rating before it looks at block B, and checks no shell-side
// pressure drop of block B against its range (no W0802, W0825).
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "InsideRating.h"
#include "OutletIteration.h"
#include "com/array.h"

namespace morvi {

// Wall iterations of one evaluation; outer passes (1 at the entered dew temperature, 2..11 the search).
inline constexpr int kMaxCondWallIterations = 11;
inline constexpr int kMaxCondOuterPasses = 11;
// The reference (maximum) pressure of the condensing property set, Pa.
inline constexpr double kCondReferencePressure = 100000;

struct CondRating : InsideRating {
  CondRating(cSTEvapInside& engine, bool newer, const st::RatingArrays& arrays, const st::EngineStatus& status);

  // The whole rating, step by step.
  void Run();

  const bool newer;

  // ---- Inputs ---------------------------------------------------------------------------------------
  double rTdew = 0, rDTsuph = 0, rDTsubc = 0;  // entered dew temperature degC, superheat and subcooling K
  vb::Integer searchMode = 1;                  // mode of the refrigerant set in the search passes
  double CorrFactor = 1;

  // ---- Set-up ---------------------------------------------------------------------------------------
  st::FluidProperties ref;  // the refrigerant set in use
  RefRatingData refData;
  vb::Integer arrangement = 0;
  bool counterCurrent = true;
  bool noSearch = true;       // block B is not (or no longer) to be written
  bool searchAsked = false;   // FindTdew asked for the search
  std::string setupWarnings;  // the list at the end of set-up (newer policy)

  // ---- The current outer pass -----------------------------------------------------------------------
  int pass = 0;
  double Tdew = 0;           // dew temperature of the pass
  com::Array<double> DZ;     // the desuperheating zone of the last evaluation
  double alfaE = 0, Ke = 0;  // shell-side coefficient and external conductance of the last evaluation
  double F = 1, LMTD = 0, dT = 0;        // condensing zone: F, logarithmic mean, effective difference
  double alfaI = 0, K = 0, film = 0;     // condensation coefficient, overall coefficient, film difference
  double Qc = 0, Qk = 0;                 // condensing-zone duty and the evaluation's duty
  double tOut = 0;                       // secondary outlet temperature of the last evaluation
  double passDuty = 0;                   // duty of the pass
  com::Array<double> sTdew, sDev, sEst, sQ;  // search history
  // The lowest dew temperature of the search whose set the property tables refused, degC.
  double fluidTop = std::numeric_limits<double>::infinity();
  // The interpolation of the search crept (PassesOnOneSide): from then on every pass takes the next
  // dew temperature from the conductance of the last (DewOnThePassConductance).
  bool creeping = false;
  double lastAssumed = 0;                // assumed outlet temperature of the last evaluation
  // The search's passes the dry zone refused (RefusedSearchPass): the dew temperature last rated, and
  // whether the pass under way rates it again to end the search on it.
  double lastRatedDew = 0;
  bool dryRerate = false;
  // The stop the search ended on at a limit (a one-entry list), raised once block B reports the pass
  // it quotes; empty when the search did not end at a limit.
  std::string limitStop;
  // The last check (ReportedBalance.h): each block's refrigerant enthalpy drop, from the vapour
  // entering to the liquid leaving at the outlet state its zone reports (J/kg), and that liquid's
  // temperature (degC).
  double blockADrop = 0, blockBDrop = 0, blockALiquid = 0, blockBLiquid = 0;
  // ... and how far its refrigerant's heat may stand from its secondary fluid's heat (FlowGap), W.
  double blockAFlowGap = 0, blockBFlowGap = 0;
  double lastDutyEstimate = 0;  // the duty the last evaluation found the refrigerant flow for, W

  // ---- Steps ----------------------------------------------------------------------------------------
  void ReadInputs();
  void TakePropertySet();
  // Blocks the status when the input checks refuse the entered temperatures (a refused property set).
  void EnteredTemperaturesBlocked();
  // Blocks the status when the component refused the entered temperatures that the checks accept.
  void BeyondTheTables();
  void CheckInputs();
  void PrepareModel();
  void OuterPasses();
  bool StartPass();
  bool IsDryZoneRefusal(const std::string& list) const;
  bool RefusedSearchPass();  // true: leave the outer passes
  void EndPass(const OutletIterationResult& r);
  double Evaluate(double assumed);
  void CondensingZone(double assumed);
  void WallIteration();
  void WriteBlockA();
  bool EndOfSearchPass();  // true: leave the outer passes
  std::optional<double> KeepDewInLimits(double next);
  double LowestDewBesideTheOutlet(bool* liquid = nullptr) const;
  double DewOnThePassConductance() const;
  std::string FluidTopStop(double rated) const;
  void AfterOuterPasses();
  void WriteBlockB();
  void CheckVelocityOf(int slot);
  void ShellSideStep();
  void CheckBlockA();
  void CheckBlockB();
  // Stops the rating with W5593 where the subcooled liquid of block A or B (`liquid`, degC) leaves
  // counter-current no warmer than the secondary inlet beside it.
  void LiquidBesideTheInlet(bool blockB, double liquid) const;
  // The enthalpy drop of the refrigerant of the last evaluation, J/kg (blockADrop, blockBDrop).
  double RefrigerantDrop();
  double FlowGap(double outlet, double drop, bool blockB);

  // ---- Pieces of the steps --------------------------------------------------------------------------
  void TakeRefrigerantValues();
  void PutZones(int off);
  // The refrigerant's start and end of condensation and the secondary outlet the whole model's mean
  // difference is formed between (with the secondary inlet), degC.
  struct ModelEnds {
    double tStart = 0, outlet = 0, tEnd = 0;
  };
  ModelEnds EndsAt(double outlet) const;
  // Whether both ends of the whole model's mean difference are positive (the logarithmic mean exists).
  bool MeanFormed(const ModelEnds& ends) const;
  double ModelDTML(const ModelEnds& ends);
  [[noreturn]] void StopWithoutMean(const ModelEnds& ends) const;
  void StopWhereNoOutletIsAState() const;  // returns where the stop is another
  double ModelDTML(double outlet) { return ModelDTML(EndsAt(outlet)); }
  // Block A's ends where the whole model's mean difference cannot be formed there (its balanced outlet
  // above the start of condensation) while the search goes on to block B, the state then reported.
  std::optional<ModelEnds> blockAWithoutMean;
  // Lifts the dew temperature of a search pass to the liquid's limit beside the secondary fluid where
  // the pass's own glide puts it below (see LowestDewBesideTheOutlet); setAt takes the set at a dew
  // temperature.
  void KeepLiquidBesideTheSecondary(const std::function<bool(double)>& setAt);
  // The secondary-fluid temperatures at the two ends of the condensing zone (t1, t2 of F).
  void CondensingEnds(double assumed, double& t1, double& t2) const;
  void CheckTFactorAt(vb::Integer level);
  [[noreturn]] void BlockWith(const std::string& list) const { status.Block(list); }
};

}  // namespace morvi
