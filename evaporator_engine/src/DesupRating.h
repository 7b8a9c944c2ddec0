#pragma once
#include <limits>
// The rating of one model as a desuperheater with the refrigerant in the tubes: superheated vapour
// enters at TvapIn and PvapIn and is cooled to TvapOut without condensing, the secondary fluid is
// heated on the shell side from wTi. At an assumed secondary outlet temperature the tube side
// (the desuperheating zone) and the overall coefficient give the duty of the model; the secondary
// fluid's balance on that duty gives its outlet temperature, searched to agreement as the heat-pump
// condenser's outlet temperature is (OutletIteration.h). Then the shell-side pressure
// drop and the echo of the inputs. Slots: EvapRatingIn with the desuperheater's slots 18 to 20
// (morvi/HeaterSlots.h), EvapRatingCheck, EvapRatingOut.
#include <functional>
#include <string>

#include "InsideRating.h"
#include "com/array.h"

namespace morvi {

struct DesupRating : InsideRating {
  using InsideRating::InsideRating;

  void Run();

  // ---- Inputs beside the operating point of the shared record ---------------------------------------
  double TvapIn = 0, TvapOut = 0, PvapIn = 0;       // degC, degC, Pa
  // The highest temperature at which the property data hold the secondary fluid, where they end below
  // the vapour inlet (infinity otherwise), degC: the outlet search and the shell-side wall stay below.
  double secondaryTop = std::numeric_limits<double>::infinity();
  void FindSecondaryTop();

  // ---- State ----------------------------------------------------------------------------------------
  st::FluidProperties ref;    // the rating's copy of the refrigerant set
  RefRatingData refData;
  vb::Integer arrangement = 0;
  bool counterCurrent = true;
  double Aint = 0;            // internal surface, m2
  double tWall = 0, alfaE = 0, alfaEw = 0, LMTD = 0, F = 1, dT = 0, K = 0;
  double wTuEnd = 0, QEnd = 0;
  com::Array<double> TD{0, 40};

  // ---- Steps ----------------------------------------------------------------------------------------
  void ReadInputs();
  void PrepareModel();
  void PropertySet();
  void CheckInputs();
  void OutletIteration();
  double Evaluate(double wTuCur);
  double WallAndCoefficient(double firstWall, double firstAlpha, const std::function<double(double)>& at,
                            const std::function<double(double)>& wallWith);
  double SecondaryHeat();
  // SecondaryHeat's answer for the outlet it was last asked at (the balance and the final check
  // ask it at the same reported outlet).
  struct {
    bool held = false;
    double wTuEnd = 0, heat = 0;
  } keptHeat;
  double BalanceTolerance(double heat) const;
  bool Balanced();
  double EffectivenessLimitOutlet();
  bool AtEffectivenessLimit();
  void FinalBalance();
  void WriteResults();
  void ShellSidePressureDrop();
};

}  // namespace morvi
