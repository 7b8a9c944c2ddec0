#pragma once
// The part both shell-side rating records share (the condenser's, CondenserRating.h, and the
// desuperheater's): the engine whose procedures the steps call, the thread's module state, and what
// both ratings read from their arrays (the limits of the check array, the two fluids, the duty on the
// brine side, the method switches and the model's shell, tube and nozzle geometry). Each rating reads
// its own further inputs (dew temperature and subcooling zone, or vapour flow and temperatures).
//
// The steps here are the ones both ratings run alike; a rating calls them where its sequence of
// checks has them, so that every check finds the warning list as it always has.
#include "PELNA_mDeclare.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mRatingRecord.h"
#include "com/array.h"

namespace pelna {

class cSTCondOutside;

// The check values both ratings read; velocities m/s, fouling m2 K/W, pressure Pa, wall tolerance K.
struct ShellRatingLimits {
  double ReMin = 0, Vmin1 = 0, Vmin2 = 0, Vmax1 = 0, Vmax2 = 0, FoulingIntMin = 0, FoulingIntMax = 0;
  double Pmax = 0, TolWallT = 0;
  // Nozzle-velocity limits and the model's largest brine flow: read only with the later checks.
  double VnozMax1 = vb::NotAvailableDbl, VnozMax2 = vb::NotAvailableDbl, WMAX = vb::NotAvailableDbl;
};

struct ShellRatingInputs {
  ShellRatingLimits limits;
  vb::Long brineCode = 0;
  double conc = 0;            // brine concentration, as the property component takes it
  CondFluidProperties brine;  // the brine's record: user-fluid properties, or not available
  vb::Long refCode = 0;
  double Q = 0, wTi = 0, wTu = 0, wMV = 0;  // W, degC, degC, m3/s
  double FoulingInt = 0, FoulingExt = 0;    // m2 K/W
  double NPRef = 0, NPASSES = 0;            // refrigerant (shell) and tube passes
  double CorrFactorQ = 0;                   // the series' factor on the overall coefficient
  CondMethodFlags flags;
  CondShellGeometry shell;
  CondTubeData tube;
  NozzleData refNoz, brineNoz;
  DPResults dpShell, dpTube;  // the tube side's carries its friction and bend inputs
  double L = 0;               // tube length that transfers heat, m
  double nozzleFactor = 1;    // the refrigerant nozzle configuration's factor on the coefficient

  // Outside surface of nt tubes, m2.
  double Surface(double nt) const;
};

// Results of the brine-flow checks that the ratings report.
struct BrineFlowCheck {
  double Rfi = 0;       // tube-side fouling above the clean reference, m2 K/W
  double velocity = 0;  // the tube velocity of the velocity check, m/s
};

// Output slots of the brine-flow limits (written with the later checks only).
struct BrineFlowSlots {
  int wWMAX, wVelTube, wWMIN;
};

struct ShellRating : st::RatingRecord {
  ShellRating(cSTCondOutside& engine, const st::RatingArrays& arrays, const st::EngineStatus& status);

  cSTCondOutside& engine;
  PelnaGlobalsBlock& G;
  ShellRatingInputs x;

  // Reads the shared inputs; laterChecks adds the nozzle and flow limits and the tubes per pass.
  // Plain reads: nothing is checked and nothing written.
  void ReadShellInputs(bool laterChecks);
  // Horizontal and vertical tube pitch of the layout; an unknown layout blocks (W5024).
  void SetTubePitches();
  // The echo of the duty both ratings write first: fluids, brine duty and the model's outside surface.
  void WriteDutyEcho() const;
  // The tubes must fit the shell (W5013); then the flow-arrangement code of the passes.
  void CheckTubeLayout();
  // Tube-side fouling, then the brine flow against the model's largest flow (later checks), the tube
  // velocities, the smallest flow and the inlet-nozzle velocity (later checks), in this order.
  BrineFlowCheck CheckBrineFlow(bool laterChecks, const BrineFlowSlots& slots) const;

  // The refrigerant side's nozzle velocities, Reynolds numbers and pressure drops, at the offset of
  // a block of the output.
  void PutShellSideDrops(int off) const;
  // The tube side's friction factor, nozzle velocities, Reynolds numbers and pressure drops.
  void PutTubeSideDrops(int off) const;
  // The echo of the tube layout, both tube surfaces and the fouling; gamma is the tube-row exponent
  // of the condensing coefficient as entered, 0 where the rating has none.
  void WriteTubeEcho(double gamma) const;
};

}  // namespace pelna
