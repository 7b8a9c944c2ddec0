#pragma once
// What every rating of a model with the refrigerant in the tubes and the secondary fluid on the
// shell side shares (the dry-expansion evaporator's, EvapRating.h, and the heat-pump condenser's):
// the engine whose members the steps call, the thread's module state, the model read from
// EvapRatingIn into the records the zone procedures and the shell-side routines take, and the
// shell-side pressure-drop stage at the end of a rating.
//
// Steps throw st::StatusStop with the status pair set when a check or a called procedure ends the
// rating (ST_mRatingRecord.h). A run-time fault (an arithmetic fault of the checked arithmetic, a slot
// outside the caller's arrays) is not caught here: the rating drivers have no error trap.
#include <cstddef>
#include <string>

#include "EvapRatingRecords.h"
#include "ReportedBalance.h"
#include "com/array.h"
#include "engine_common/MORVI_mALFAE.h"
#include "engine_common/MORVI_mALFAI.h"
#include "engine_common/MORVI_mDPShell.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/MORVI_mGeometry.h"
#include "engine_common/ST_mRatingRecord.h"
#include "engine_common/TubePitchData.h"

namespace morvi {

class cSTEvapInside;

// The entries of a warning list whose code is one of `codes`, in their order.
template <size_t N>
std::string EntriesOf(const std::string& list, const char* const (&codes)[N]) {
  std::string kept;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('/', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    for (const char* code : codes)
      if (entry.rfind(std::string(code) + "_", 0) == 0) kept += entry + "/";
    start = end + 1;
  }
  return kept;
}

struct InsideRating : st::RatingRecord {
  InsideRating(cSTEvapInside& engine, const st::RatingArrays& arrays, const st::EngineStatus& status);

  cSTEvapInside& engine;
  st::MorviGlobalsBlock& G;

  // ---- The operating point and the check values (ReadOperatingPoint) -------------------------------
  vb::Long brineCode = 0, refCode = 0;
  vb::Single brineConc = 0;
  double Q = 0, wTi = 0, wTu = 0, wMV = 0;        // W, degC, degC, m3/s
  double FoulingExt = 0, FoulingInt = 0;          // m2 K/W
  double FoulingExtMin = 0, FoulingExtMax = 0, TolTdew = 0, TolwTu = 0, TolWallT = 0;
  double NIntervalsAlfaI = 0, MinVapVel = 0, MaxVapVel = 0, WMAX = 0;
  st::FluidProperties sec;   // the secondary fluid's properties as the shell side last took them
  double foulingExcess = 0;  // shell-side fouling above the clean minimum, m2 K/W

  // ---- The model (ReadModel) ------------------------------------------------------------------------
  ModelSwitches sw;             // method flags, layout code (heat transfer) and arrangement code
  st::TubePitchData pitch;      // shell inside diameter and pitches of the heat-transfer layout
  st::ExtTubeGeometry tube;     // both surfaces; its internal fin group is `fin`
  st::TubeGeometry fin;         // the inside of a tube as the tube-side routines read it
  st::BaffleGeometry baffles;   // pass lanes at half their width for the heat transfer
  st::ShellGeometry shell;      // bundle; its refrigerant-circuit field holds NCREF
  ShellNozzleData nozzles;      // secondary-fluid nozzles and their results
  st::ShellDPResult dpShell;    // shell-side pressure drop; its four inputs set by ReadModel
  st::BellDelawareFactors factors;
  double TubeDisposition = 0;   // layout code as entered
  double refin = 0, refout = 0; // refrigerant connections, inner diameters, m
  double sRatio = 0, FFenhI = 0, EvapCalcParam2 = 0;
  double NCREF = 0, NPRef = 0, NPBRINE = 0;
  double bendRatio = 0;         // DBAFFLE / 4 / DEtip, the bend parameter of the two-phase drop
  double SiSe = 0;              // internal over external surface per metre
  bool finned = false;          // external fins

  // ---- Steps ----------------------------------------------------------------------------------------
  // The fluids (the properties of a secondary fluid the user gives), the duty, the secondary fluid's
  // temperatures and flow, the fouling, the saturation source and reuse switch of the thread, and the
  // check values every tube-side rating reads.
  void ReadOperatingPoint();
  // The header of the output: the duty, the flow and the entered outlet temperature (slots 4, 5, 81).
  void PutDutyHeader();
  // The header of the model: fluids, inlet temperature, surface, refrigerant states, fouling.
  void PutModelHeader(double rDTsuph, double rDTsubc);
  // The tube count against the shell and the shell-side fouling against its range; the excess over
  // the clean minimum, never negative, enters the coefficients.
  void CheckTubesAndFouling();
  // The method flags and the layout code the shell-side coefficient may use (warning `angleCode` for a
  // layout it rates as another), the pitches, the tube, baffle, bundle and nozzle records.
  void ReadModel(double method, const std::string& angleCode);
  // The shell-side geometry for `method`, on the layout code in sw.
  void ShellGeometryFor(double method);
  // The layout, pitches and shell-side geometry of the pressure-drop method, the pass lanes at their
  // whole width again (warning W0541 for a layout the method rates as another).
  void ShellSideGeometry();
  // The shell-side pressure drop of the secondary fluid at its mean and wall temperature; the pass
  // lanes are taken at their whole width. Writes nothing.
  void ShellPressureDrop(double tMean, double tWall);
  // The pressure-drop slots of one block (offset 0 block A, EvapRatingOut::kMatchOffset block B).
  void PutShellPressureDrop(int off);

  // How far the figures of a block may stand apart, W: the secondary fluid's heat and the
  // refrigerant's from the capacity, and (block B, rated for the required duty Q) the secondary
  // fluid's heat over the entered temperatures from Q; 0 there: no duty held.
  struct BlockTolerances {
    double secondary = 0, refrigerant = 0, duty = 0;
  };
  // The last check of a block (ReportedBalance.h), block A or block B as written in the output: its
  // capacity against the heat the secondary fluid carries between its inlet and the block's outlet
  // (`cooled`: the fluid gives it up), with the density and specific heat the block reports, and
  // against the block's refrigerant flow times `enthalpyChange` (J/kg); then the temperatures at its
  // ends. Stops the rating with the check's entry where the block is not a state of the exchanger,
  // followed by `cause` (the entries that tell why, when the driver knows it).
  void CheckReportedBlock(bool blockB, bool cooled, double enthalpyChange, const BlockTolerances& tolerances,
                          const std::vector<FacingTemperatures>& ends, const std::string& cause = "");
  // The heat the secondary fluid carries per kelvin with the properties block A or B reports, W/K.
  double HeatPerKelvin(bool blockB) const;

  // Stops the rating when a called procedure reported a failure.
  void Check() const { status.Check(); }
  // Runs a call whose warnings replace the list although they block nothing, and puts the entries
  // the list held before in front of them again, each code once; a blocking result keeps its list.
  template <class Call>
  void KeepingEarlierWarnings(Call&& call) {
    const std::string before = status.sErrMsg;
    call();
    if (!status.Failed()) status.sErrMsg = st::MergeWarnings(before, status.sErrMsg);
    Check();
  }
};

}  // namespace morvi
