#pragma once
// One fluid flowing in one phase through the tubes of a bundle, all tube passes in series: its mass
// velocity, its heat-transfer coefficient and the parts of its pressure drop. The zone procedures of
// the desuperheater (superheated vapour cooled in the tubes) and of the oil heater (a hot liquid in
// the tubes) rate their tube side with it and add what is their own (outlet-pressure iteration,
// pass-turn losses, multipliers).
//
// Units: kg/s, kg/m3, Pa s, J/(kg K), W/(m K), m; coefficients W/(m2 K); pressure drops Pa.
#include <string>

#include "EvapRatingRecords.h"
#include "engine_common/MORVI_mALFAI.h"
#include "engine_common/MORVI_mGeometry.h"
#include "vb/types.h"

namespace morvi {

// The fluid: its mean state along the tubes and the states where it enters and leaves them.
struct SinglePhaseFluid {
  double rho = 0, cp = 0, lambda = 0, mu = 0;  // mean over the path
  double rhoIn = 0, muIn = 0;                  // at the inlet end (tube entrance, inlet connection)
  double rhoOut = 0, muOut = 0;                // at the outlet end (tube exit, outlet connection)
};

// The bundle the fluid runs through.
struct SinglePhaseBundle {
  const st::ShellGeometry& shell;    // tube count
  const st::ExtTubeGeometry& tube;   // SintM, LT
  const st::TubeGeometry& fin;       // DIbase, DItip and the inner finning
  const ModelSwitches& sw;           // layout code, FlagALFAIgas (coefficient), FlagDPIgas (friction)
  double NPRef = 0;                  // tube passes in series
  double NCREF = 0;                  // connections sharing the flow
  double pitch = 0;                  // tube pitch, m
  double sRatio = 0;                 // area ratio of the connection losses
  double FFenhI = 1;                 // multiplier of the friction drop
  double dConnIn = 0, dConnOut = 0;  // inner diameters of the inlet and outlet connection, m
};

// What the routine finds, field by field in the order it finds them; a stop leaves the fields not
// reached at 0 and `connInDone` / `connOutDone` say whether each connection was rated.
struct SinglePhaseTubeSide {
  double sigma = 0;      // tube cross-section over tube-sheet area per tube
  double G = 0;          // mass velocity in one tube, kg/(m2 s)
  double dMean = 0;      // mean inner diameter, m
  double path = 0;       // path length LT x NPRef, m
  double alphaI = 0;     // coefficient referred to the internal surface
  double DPfric = 0;     // friction along the path, times FFenhI
  double DPcontraction = 0;  // header into one tube at the inlet end (rates one tube end)
  double DPconnIn = 0;
  double GconnIn = 0, vConnIn = 0, ReConnIn = 0;
  bool connInDone = false;
  double DPexpansion = 0;    // one tube into the header at the outlet end (rates one tube end)
  double DPconnOut = 0;
  double GconnOut = 0, vConnOut = 0, ReConnOut = 0;
  bool connOutDone = false;
};

// Rates the tube side for the mass flow m (kg/s). A correlation's stop ends the routine through
// st::StatusStop with its status pair; a run-time fault is raised to the caller's error frame.
void RateSinglePhaseTubes(double m, const SinglePhaseFluid& fluid, const SinglePhaseBundle& bundle,
                          SinglePhaseTubeSide& out, vb::Long& lngErr, std::string& sErrMsg);

}  // namespace morvi
