#pragma once
// Shell-side geometry of a baffled shell-and-tube bundle: the records the shell-side correlations
// read and the procedure that derives their flow areas, angles and tube-row counts.
//
// Two sets are derived: the Bell-Delaware set (method 0; Taborek, in Heat Exchanger Design Handbook,
// 1983) used by the shell-side coefficient and the Bell-Delaware pressure drop, and the
// Wills-Johnston set (method 1; the stream analysis of Wills and Johnston, 1984) used by that
// pressure drop.
// Lengths in m, areas in m2, angles in rad; pi is 3.1415926.
#include <string>

#include "com/object.h"
#include "engine_common/ST_mUtility.h"
#include "engine_common/TubePitchData.h"
#include "vb/types.h"

namespace st {

// The outer surface of a tube (26 Doubles and a flag, in this order).
struct ExtTubeGeometry {
  double SextM = 0;         // 0  outer surface per metre of tube, m2/m
  double SintM = 0;         // 1  inner surface per metre of tube, m2/m
  double LT = 0;            // 2  tube length
  double DL = 0;            // 3  length of the tube that does not exchange heat (tube sheets)
  double Conductivity = 0;  // 4  tube wall, W/(m K)
  double Droot = 0;         // 5  fin root diameter; the outside diameter of a plain tube
  double Do = 0;            // 6  outside diameter over the fins
  double FinHeight = 0;     // 7  (Do - Droot) / 2
  double FinThickness = 0;  // 8
  double ExtFin9 = 0;       // 9  further external fin data, not read by the shell-side procedures
  double FinsPerLength = 0; // 10 fins per metre
  double ExtFin11 = 0, ExtFin12 = 0, ExtFin13 = 0;
  double IntFin[9] = {};    // 14..22 internal fin data (the tube-side records hold their own copy)
  double DEend = 0;         // 23
  double DIend = 0;         // 24
  double Spare25 = 0;       // 25
  vb::Integer WillsJohnston = 0;  // True (-1) when the pressure-drop method is Wills-Johnston
};

// Baffles (15 Doubles, in this order).
struct BaffleGeometry {
  double Db = 0;       // 0  baffle outside diameter
  double Dhole = 0;    // 1  diameter of the tube holes in the baffles
  double Hw = 0;       // 2  window height from the baffle edge
  double Nb = 0;       // 3  number of baffles
  double L1 = 0, L2 = 0;
  double L3 = 0;       // 6  central baffle spacing Lbc
  double L4 = 0, L5 = 0;
  double Lpl = 0;      // 9  width of the bypass lanes of the pass partitions
  double Linlet = 0;   // 10 inlet baffle spacing L1 + L2 (derived)
  double Loutlet = 0;  // 11 outlet baffle spacing L4 + L5 (derived)
  double Bc = 0;       // 12 baffle cut from the shell, (Ds - Db)/2 + Hw (derived, method 0)
  double BcPct = 0;    // 13 baffle cut in percent of Ds (derived, method 0)
  double Tb = 0;       // 14 baffle thickness
};

// The bundle. Inputs: Nt, Ntw, Nss, Dotl, PassLanes; Dw is written by the Bell-Delaware pressure drop;
// everything else is derived by Get_GeometricDataShellSide.
struct ShellGeometry {
  double Nt = 0;        // number of tubes
  double Ntw = 0;       // tubes in one baffle window
  double Nss = 0;       // sealing-strip pairs
  double Spare3 = 0;    // not used by the shell-side procedures
  double Dotl = 0;      // outer tube limit diameter
  double Dctl = 0;      // Dotl - Do, the circle through the outermost tube centres
  double Deq = 0;       // equivalent tube diameter (Droot for a plain tube)
  double ThetaDs = 0;   // baffle-cut angle at the shell
  double ThetaCtl = 0;  // baffle-cut angle at Dctl
  double ThetaOtl = 0;  // baffle-cut angle at Dotl
  double Swg = 0;       // gross window area
  double SwgCtl = 0;    // segment of the Dctl circle beyond the cut
  double Fw = 0;        // fraction of tubes in one window
  double Fc = 0;        // fraction of tubes in cross flow
  double Swt = 0;       // area of the tubes in one window
  double Sw = 0;        // net window flow area
  double Ntcc = 0;      // tube rows crossed between the baffle tips
  double Ntcw = 0;      // effective tube rows crossed in one window
  double Sb = 0;        // bypass area between bundle and shell
  double LtpEff = 0;    // effective pitch of the cross-flow area
  double Sm = 0;        // cross-flow area at the bundle centre line
  double Spare21 = 0, Spare22 = 0;
  double Lsb = 0;       // shell-to-baffle diametral clearance
  double Ssb = 0;       // shell-to-baffle leakage area
  double Ltb = 0;       // tube-to-baffle-hole diametral clearance
  double Stb = 0;       // tube-to-baffle leakage area
  double Dw = 0;        // hydraulic diameter of the window
  double WJLsb = 0, WJLtb = 0, WJLbb = 0;              // diametral clearances shell-baffle, tube-baffle, bundle-shell
  double WJHalfLsb = 0, WJHalfLtb = 0, WJHalfLbb = 0;  // the same halved (radial gaps)
  double WJChord = 0;      // distance between the cut edges of consecutive baffles
  double WJMeanChord = 0;  // mean crossing length
  double WJDotl = 0;       // copy of Dotl
  double WJDv = 0;         // volumetric hydraulic diameter of the bundle
  double WJSegArea = 0;    // cross-flow area from the bundle segment
  double WJPitchFlow = 0;  // tube pitch in the flow direction
  double WJPitchAcross = 0;  // tube pitch across the flow
  vb::Integer WJTubesAcross = 0;  // tubes in the central row across the bundle
  double WJCrossArea = 0;
  double WJBypassArea = 0;
  double WJBypassDh = 0;   // hydraulic diameter of the bypass channel
  double WJWindowArea = 0;
  double WJShellLeakArea = 0;
  double WJTubeLeakArea = 0;
  double PassLanes = 0;    // pass-partition lanes parallel to the flow
};

// Derives the Bell-Delaware (method 0) or the Wills-Johnston (method 1) fields from the inputs.
// Method other than 0 or 1: blocking W5500. Method 1 with a finned tube: blocking W5542. A layout
// code outside 1..4: blocking W5024. A baffle cut that puts an arc cosine outside -1..1 (a cut line
// beyond the circle it is measured on) is reported as error 5 with a description of the geometry.
// oMath is the math object (cQuorvalrary) that evaluates the arc cosines. Frame
// "Get_GeometricDataShellSide"; after an error or a blocking code the remaining fields are left.
void Get_GeometricDataShellSide(const com::ObjectPtr& oMath, double method, double layout, const ExtTubeGeometry& tube,
                                BaffleGeometry& baffles, ShellGeometry& shell, const TubePitchData& pitch,
                                vb::Long& lngErr, std::string& sErrMsg);

// Volumetric hydraulic diameter of the bundle, (k Pitch^2 - Deq^2) / Deq with k = 1.103 (4 sqrt(3)/(2 pi),
// triangular layouts 1 and 4) or 1.273 (4/pi, square layouts). Frame "Get_WJDv".
double Get_WJDv(double pitch, double Deq, double layout, vb::Long& lngErr, std::string& sErrMsg);

// Tube pitch in the flow direction and across it by layout. Another code blocks with W5024.
// Frame "Get_WJpasses".
void Get_WJpasses(double layout, double pitch, double& pitchFlow, double& pitchAcross, vb::Long& lngErr,
                  std::string& sErrMsg);

// Wills-Johnston cross-flow area of one baffle space: (Ds - n Deq) L3 for layouts 1 and 2,
// ((Pitch - Deq)(2n - 2) + 2 halfLbb) L3 otherwise, n the tubes across the bundle. Frame "Get_WJpasses2".
double Get_WJpasses2(double layout, const TubePitchData& pitchData, double Deq, double L3, double pitch,
                     double halfLbb, vb::Integer tubesAcross, vb::Long& lngErr, std::string& sErrMsg);

// The record forms of the tube-surface and tube-velocity procedures: the surface of x tubes over
// their exchanging length LT - DL with y m2 per metre, and the velocity referred to the mean of two
// diameters with the bundle's number of tubes.
inline double Get_QfromDT(double x, const ExtTubeGeometry& tube, double y) {
  const double fields[] = {tube.SextM, tube.SintM, tube.LT, tube.DL};
  return Get_QfromDT(x, std::span<const double>(fields), y);
}
inline double Get_VelocityMeanDiameter(double flow, const ShellGeometry& shell, double passes, double d1, double d2,
                                       double& meanDiameter) {
  return Get_VelocityMeanDiameter(flow, std::span<const double>(&shell.Nt, 1), passes, d1, d2, meanDiameter);
}

}  // namespace st
