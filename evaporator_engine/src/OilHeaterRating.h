#pragma once
// The rating of one oil heater: oil (or another liquid) heated on the shell side by a hot liquid or
// by condensing steam in the tubes, with no search of an operating point. Two methods on one set of
// steps:
// - MakeOilHeaterRating takes both temperature pairs as given and answers with the surface the duty
//   needs, the model's surface margin, and a result file beside the engine library;
// - MakeOilHeaterRating_NTU takes the inlet temperatures and flows and predicts the duty and both
//   outlet temperatures by the effectiveness of the model, iterating until both outlets settle.
// Slots in morvi/HeaterSlots.h (OilHeaterRatingIn, OilHeaterRatingOut).
#include <string>

#include "InsideRating.h"
#include "com/array.h"

namespace morvi {

// Iterations of the effectiveness loop.
inline constexpr int kMaxNtuIterations = 21;
// The tube-side fluid code of steam condensing in the tubes.
inline constexpr vb::Long kSteamCode = 46;

struct OilHeaterRating : InsideRating {
  OilHeaterRating(cSTEvapInside& engine, bool byNTU, const st::RatingArrays& arrays, const st::EngineStatus& status);

  void Run();

  const bool byNTU;

  // ---- Inputs ---------------------------------------------------------------------------------------
  // The oil is the shared record's secondary fluid (brineCode, sec); Q, wTi, wTu and wMV are its duty,
  // temperatures and flow.
  vb::Long& oilCode = brineCode;
  st::FluidProperties& oil = sec;
  vb::Long tubeCode = 0;
  double fouling = 0;  // %
  bool steam = false;
  double Tsat = 0, TtIn = 0, TtOut = 0;  // degC
  double tubeFlow = 0;                  // kg/s of steam, m3/s of liquid
  double FoulingMin = 0, FoulingMax = 0, NIntervals = 0;
  double TolwTu = 0, TolTtOut = 0;      // K, by effectiveness

  // ---- State ----------------------------------------------------------------------------------------
  st::FluidProperties props;  // the rating's copy of the tube-side set
  RefRatingData refData;
  vb::Integer arrangement = 0;
  bool counterCurrent = true;
  double A = 0;               // installed internal surface, m2
  double E = 0;               // fouling allowance above the lowest one, %
  double DTML = 0, F = 1, dTm = 0, Tb = 0, Tw = 0;
  double alphaE = 0, Ue = 0, alphaI = 0, Gtube = 0, K = 0;
  com::Array<double> zone{0, 40};
  // By effectiveness.
  double Cshell = 0, Ctube = 0, Cmin = 0, Cmax = 0, Cr = 0, Qmax = 0, NTU = 0, eps = 0, Qc = 0;
  double wTuK = 0, TtOutK = 0, steamFlow = 0;
  int k = 0;

  // ---- Steps ----------------------------------------------------------------------------------------
  void ReadInputs();
  void TubeSidePropertySet();
  void PrepareModel();
  void CheckInputs();
  void RateGivenTemperatures();
  void RateByEffectiveness();
  void ShellSidePressureDrop(double oilOut, double tubeOut);
  void WriteResults();
  void WriteResultFile() const;

  // ---- Pieces of the steps --------------------------------------------------------------------------
  void MeanDifference(double oilOut, double tubeOut);
  void ShellSideCoefficient(double tWall);
  void TubeSide(double massOrVolumeFlow, double dTcond);
  void OverallCoefficient();
  [[noreturn]] void BlockWith(const std::string& list) const { status.Block(list); }
};

}  // namespace morvi
