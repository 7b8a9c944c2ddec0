#pragma once
// The tube-side pressure-drop curves of condenser models: the record of one rated model with its
// points, the range of flow rates or velocities that is rated, the 29 values kept per point, the
// display texts of each point's messages, the list positions of the points and the CSV file.
//
// Units: flows m3/s, velocities m/s, lengths m, pressure drops Pa, shares %, brine temperature degC
// (-999 for the user-defined fluid), density kg/m3, viscosity cP in the record.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "db/db.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

// The values kept for each rated point, by column.
namespace DPRes {
inline constexpr int Flow = 0;                // m3/s
inline constexpr int VelTube = 1;             // m/s
inline constexpr int ReyTube = 2;             // -
inline constexpr int FFtube = 3;              // tube friction factor
inline constexpr int VelNozzleIn = 4;         // m/s
inline constexpr int ReyNozzleIn = 5;         // -
inline constexpr int VelNozzleOut = 6;        // m/s
inline constexpr int ReyNozzleOut = 7;        // -
inline constexpr int DPNozzleIn = 8;          // Pa, corrected
inline constexpr int DPNozzleOut = 9;         // Pa, corrected
inline constexpr int DPTubeDistributed = 10;  // Pa, corrected (friction along the tubes)
inline constexpr int DPTubeConcentrated = 11; // Pa, corrected (tube entrance and exit)
inline constexpr int DPBend = 12;             // Pa, corrected (return bends of the water boxes)
inline constexpr int DPTot = 13;              // Pa, the engine's corrected total
inline constexpr int ShareNozzles = 14;       // % of the uncorrected total
inline constexpr int ShareDistributed = 15;   // %
inline constexpr int ShareConcentrated = 16;  // % (entrance, exit and bends)
inline constexpr int NPasses = 17;
inline constexpr int NTubes = 18;
inline constexpr int LTube = 19;              // m
inline constexpr int CorrFactor = 20;         // -
inline constexpr int SRatio = 21;             // nozzle-to-water-box area ratio
inline constexpr int IdTube = 22;
inline constexpr int DIbase = 23;             // m
inline constexpr int FinHI = 24;              // m
inline constexpr int NStart = 25;             // rib starts
inline constexpr int Alfa = 26;               // helix angle, deg
inline constexpr int FFenh = 27;              // friction enhancement factor
inline constexpr int FBend = 28;              // velocity heads per bend
inline constexpr int kUpper = 28;
}  // namespace DPRes

using DPPoint = std::array<vb::Single, DPRes::kUpper + 1>;

// One rated model: its fluid, its points and the fitted curve DP(kPa) = A + B x + C x^2, x the
// flow in m3/h for a flow-rate range, the computed tube velocity in m/s for a velocity range.
struct DPCurveResult {
  std::string Brine;
  vb::Single Temperature = 0;
  vb::Single Density = 0;
  vb::Single Viscosity = 0;
  std::string Series;
  std::string Model;  // empty in a record that holds no curve
  std::array<vb::Single, 4> Fit{};  // 0 RC, 1 A, 2 B, 3 C; all 0 when no curve was fitted
  std::vector<DPPoint> Res;
  std::vector<vb::Long> ErrNo;
  std::vector<std::string> ErrMsg;
  std::vector<std::string> Messages;
  Connections Conn;
  std::string CFG;
  std::string TubeMaterial;

  int Points() const { return static_cast<int>(ErrNo.size()); }
};

// The points of a range: Min alone when Max is not given, else Min + i Step for i = 0 To n, n =
// (Max - Min) / Step rounded half to even into a 16-bit count, so the last point may lie up to
// half a step beyond or short of Max. A Step of 0 is error 11, a count beyond 16 bits error 6, a
// Step of the wrong sign (no point at all) error 9.
std::vector<double> RangePoints(double min, std::optional<double> max, double step);

// The tube data of a model as the pressure-drop calculation reads them from its record.
struct DPTubeData {
  double FinHI = 0, DIbase = 0, NSTART = 0, Alfa = 0, NTUBES = 0, NPASSES = 0, LTUBE = 0;
  double BRINEIN = 0, BRINEOUT = 0, sRatio = 0, FlagDPI = 0, TubeDisposition = 0, TubePitch = 0, FFenh = 0;
  double CorrDP = 0, CommCorrDP = 0;
  vb::Single IdTube = 0;
};
// The current row of the tube-data query; a Null field is error 94.
DPTubeData ReadDPTubeData(const db::Recordset& row);
// The correction factor of the pressure drop: 1 without corrections, else CorrDP x CommCorrDP, a
// commercial factor of 0 or below counting as 1.
double DPCorrectionFactor(const DPTubeData& tube, bool noCorrections);

// What the engine returns for one point.
struct DPTubeOutputs {
  double VelTube = 0, REYtube = 0, FFtube = 0, VelNozzleIn = 0, ReyNozzleIn = 0, VelNozzleOut = 0, ReyNozzleOut = 0;
  double DPNozzleIn = 0, DPNozzleOut = 0, DPTubeDistributed = 0, DPTubeConcentrated = 0, DPBend = 0, DPTot = 0;
};

// The 29 values of a point from its flow, the tube data it was rated with and the engine's
// outputs. The five components are multiplied by the correction factor; the shares refer to the
// uncorrected total DPTot / factor and are 0 when the total is 0 (nothing flows).
DPPoint MakeDPPoint(double flow, const DPTubeData& tube, double fbend, double corrFactor, const DPTubeOutputs& out);

// The display text of each point: for status 0 or 500000 the texts of its warning list one per
// line (CR LF between them, since a message text may itself hold "/"); for any other status
// the engine's stop in words (EngineStopText).
void BuildPointMessages(DPCurveResult& curve);

// The curve and point of a 1-based list position, the list holding each curve's own points in
// order. False (and both indexes -1) for a position outside the list.
bool GetCurvePoint(const std::vector<DPCurveResult>& curves, int position, int& curveIndex, int& pointIndex);

// The curve data of the points whose engine call succeeded: x the flow (m3/h) or the computed
// tube velocity (m/s), y the total pressure drop (kPa).
void CurveFitData(const DPCurveResult& curve, bool velocityInput, std::vector<vb::Single>& x,
                  std::vector<vb::Single>& y);

// The whole CSV text of the curves (CR LF line ends, single-byte text): the program line, 42 column
// names, their units (the unit of B naming the curve's x) and one line per point; its numbers with
// "." whatever the user's separator.
std::string CurvesCsvText(const std::vector<DPCurveResult>& curves, bool velocityInput, const std::string& programLine);

}  // namespace trelm
