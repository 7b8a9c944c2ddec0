#pragma once
// The rating of one flooded evaporator for one duty as a list of steps on one state record. The
// refrigerant boils in a pool on the shell side, the secondary fluid is cooled in the tubes. The
// evaporating temperature comes from the maker's performance table at the duty, less a
// capacity-dependent correction, and is moved to the temperature of the same heat-transfer
// coefficient when the table was made for another exchanging tube length. From it follow the mean
// temperature difference, the overall coefficient, the refrigerant property set and mass flow, and
// the checks of the vapour space and the connections that tell whether the shell carries the vapour
// without entraining liquid. One pass, no iteration.
//
// The property component holds the refrigerant as the fluid of side 1 and the secondary fluid as
// side 2 here, the reverse of the other ratings: the caller selects them so.
//
// Steps throw st::StatusStop with the status pair set when a check or a called procedure ends the
// rating; the output then holds NotAvailable in every slot not yet written. A run-time fault (a
// division by a zero count, a slot outside the caller's arrays, an error of the property component
// raised outside a trapping routine) is not caught: the rating has no error trap.
#include <string>

#include "com/array.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/MORVI_mFlood.h"
#include "engine_common/MORVI_mFloodCheck.h"
#include "engine_common/ST_mRatingRecord.h"

namespace morvi {

class cSTEvapInside;

// The four parallel arrays of the performance table.
struct FloodTableArrays {
  com::Array<vb::Single>& sngDtl_db;
  com::Array<vb::Single>& sngtlie_db;
  com::Array<vb::Single>& sngEv_m_db;
  com::Array<vb::Single>& sngEv_q_db;
};

struct FloodRating : st::RatingRecord {
  FloodRating(cSTEvapInside& engine, const st::RatingArrays& arrays, const FloodTableArrays& tableArrays,
              const st::EngineStatus& status);

  // The whole rating, step by step.
  void Run();

  cSTEvapInside& engine;
  st::MorviGlobalsBlock& G;
  FloodTableArrays tableArrays;

  // ---- Inputs -----------------------------------------------------------------------------------
  vb::Long brineCode = 0, refCode = 0;
  double brineConc = 0;
  double Q = 0, tIn = 0, tOut = 0;     // W, degC, degC
  double wMV = 0;                      // m3/s
  double tEntered = 0;                 // evaporating temperature entered, degC
  st::FluidProperties sec;             // the secondary fluid (its five secondary-fluid fields)

  // ---- The model (ReadModel) --------------------------------------------------------------------
  st::FloodConnection first, second;   // inlet groups; the first carries the vapour outlet
  bool twoGroups = false;
  st::FloodBrineNozzles nozzles;
  st::FloodTubeData tubeLengths{};
  st::FloodBrineDPCurve dpCurve{};
  st::FloodBrineDPResult dpResult;

  // ---- Secondary fluid --------------------------------------------------------------------------
  vb::Single tMean = 0;                // mean secondary-fluid temperature, as a Single
  double vTube = 0, reTube = 0;

  // ---- Temperatures and coefficient -------------------------------------------------------------
  com::Array<st::FloodTableRow> table;
  double Tt = 0;                       // table temperature
  double correction = 0;               // K
  double T0 = 0;                       // evaporating temperature of the rating
  double DTML = 0, K = 0;

  // ---- Refrigerant and vapour space -------------------------------------------------------------
  double x = 0, tx = 0, m = 0;         // inlet quality, its temperature, mass flow kg/s
  st::FloodShellGeometry shellGeometry;
  st::FloodInletOpenings openings;

  // ---- Steps ------------------------------------------------------------------------------------
  void ReadInputs();
  void CheckInputs();
  void ReadModel();
  void SecondaryFluid();
  void TableTemperature();
  void MeanDifferenceAndCoefficient();
  void Refrigerant();
  void VapourSpace();
  void Connections();
  void WriteResults();

  void Check() const { status.Check(); }
};

}  // namespace morvi
