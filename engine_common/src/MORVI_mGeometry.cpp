/*
 * Derives the shell-side flow areas, clearances and baffle-cut angles of a baffled shell from
 * tube, baffle and pitch data. A method code picks the Bell-Delaware set (0) or the Wills-Johnston
 * set (1), and both write into the caller's baffle and shell structures, which must already hold
 * inputs such as Dotl, Nt and Ntw. The Wills-Johnston set also uses the public helpers for
 * layout-dependent pitches and areas. A positive lngErr stops a set midway, leaving the fields
 * written so far.
 */
#include "engine_common/MORVI_mGeometry.h"

#include <cmath>

#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mUtility.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace st {

namespace {

constexpr double kPi = 3.1415926;

// Codes arrive as doubles, so they match after rounding to three decimals: 1.0004 counts as 1,
// 1.002 does not.
bool SameCode(double a, double b) { return vb::Round(a - b, 3) == 0; }

// Arc cosine through the math object. An argument outside -1..1 means that a cut line lies beyond
// the circle it is measured on; the math object would answer with its marker value, so the geometry
// is refused here instead of deriving angles and areas from that marker.
double ACos(const com::ObjectPtr& oMath, double x, const char* what) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(std::abs(x) <= 1.0))
    vb::Raise(vb::err::InvalidCall, std::string("Invalid shell geometry: ") + what + " (arc cosine of " +
                                        vb::CStr(x) + ")");
  return com::Call(oMath, "d_aCos", x).ToDouble();
}

void BlockW(const char* code, const com::Variant& value, vb::Long& lngErr, std::string& sErrMsg) {
  // The message is built from an empty text and replaces whatever sErrMsg held.
  lngErr = kBlockingCheck;
  sErrMsg = AddWarning("", code, value, com::Variant(vb::NotAvailable), 18);
}

// Equivalent diameter of a finned tube: root diameter plus the fin material spread over the length.
double EquivalentDiameter(const ExtTubeGeometry& t) {
  return t.Droot + 2.0 * t.FinHeight * t.FinsPerLength * t.FinThickness;
}

void BellDelawareSet(const com::ObjectPtr& oMath, double layout, const ExtTubeGeometry& tube, BaffleGeometry& b,
                     ShellGeometry& s, const TubePitchData& p, vb::Long& lngErr, std::string& sErrMsg) {
  const double Ds = p.Ds;
  s.Deq = EquivalentDiameter(tube);
  s.Dctl = s.Dotl - tube.Do;
  // Hw starts at the baffle edge, so half the shell clearance is added: Ds = 500, Db = 496 and Hw
  // = 123 give a cut of 125, or 25 percent.
  b.Bc = (Ds - b.Db) / 2.0 + b.Hw;
  b.BcPct = vb::Div(b.Bc, Ds) * 100.0;
  b.Linlet = b.L1 + b.L2;
  b.Loutlet = b.L4 + b.L5;

  // Distance of the cut line from the axis as a share of the shell radius: 25 percent gives 0.5
  // and ThetaDs = 2.094. For the smaller tube circles the share is scaled up by the diameter
  // ratio.
  const double u = 1.0 - 2.0 * b.BcPct / 100.0;
  s.ThetaDs = 2.0 * ACos(oMath, u, "baffle cut beyond the shell axis");
  s.ThetaCtl = 2.0 * ACos(oMath, vb::Div(Ds, s.Dctl) * u, "baffle cut line outside the tube-centre circle");
  s.ThetaOtl = 2.0 * ACos(oMath, vb::Div(Ds, s.Dotl) * u, "baffle cut line outside the outer tube limit");
  s.Swg = Ds * Ds * 0.125 * (s.ThetaDs - std::sin(s.ThetaDs));
  s.SwgCtl = s.Dctl * s.Dctl * 0.125 * (s.ThetaCtl - std::sin(s.ThetaCtl));
  // The window's tube share comes from tube counts, and Fc takes off both windows: 40 of 200 tubes
  // give Fw = 0.2 and Fc = 0.6.
  s.Fw = vb::Div(s.Ntw, s.Nt);
  s.Fc = 1.0 - 2.0 * s.Fw;
  s.Swt = tube.Do * tube.Do * kPi / 4.0 * s.Nt * s.Fw;
  s.Sw = s.Swg - s.Swt;
  s.Ntcc = vb::Div(u * Ds, p.PitchH);
  s.Ntcw = s.Ntw == 0 ? 0.0 : vb::Div(0.8, p.PitchH) * (b.BcPct * Ds / 100.0 - (Ds - s.Dctl) / 2.0);
  s.Sb = (Ds - s.Dotl + b.Lpl) * b.L3;
  s.LtpEff = Get_LTPeff(layout, p.Pitch, lngErr, sErrMsg);
  // The effective pitch ratio is a divisor in the next step, so a refused layout must stop here.
  if (lngErr > 0) return;
  s.Sm = b.L3 * ((Ds - s.Dotl) + vb::Div(s.Dctl, s.LtpEff) * (p.Pitch - s.Deq));
  s.Lsb = Ds - b.Db;
  // The constants are 2 pi and 4 pi: the gap leaks only along the arc the baffle covers, and half
  // the diametral clearance is the gap width.
  s.Ssb = kPi * Ds * s.Lsb * (6.2831852 - s.ThetaDs) / 12.5663704;
  s.Ltb = b.Dhole - tube.Do;
  // Ring area around one tube, times the tubes that pass through a baffle, which excludes those in
  // its window.
  s.Stb = ((s.Ltb + tube.Do) * (s.Ltb + tube.Do) - tube.Do * tube.Do) * kPi / 4.0 * s.Nt * (1.0 - s.Fw);
  // The sum is not stored; an infinite or NaN term carries through it, so one call covers all six
  // results.
  vb::Checked(s.Stb + s.Ssb + s.Sm + s.Sb + s.Sw + s.Ntcw);
}

// Area of the segment of a circle of diameter D beyond a chord at angle theta = acos(chord / D).
double SegmentArea(double D, double theta) { return D * D / 4.0 * (theta - std::cos(theta) * std::sin(theta)); }

void WillsJohnstonSet(const com::ObjectPtr& oMath, double layout, const ExtTubeGeometry& tube, BaffleGeometry& b,
                      ShellGeometry& s, const TubePitchData& p, vb::Long& lngErr, std::string& sErrMsg) {
  if (vb::Round(tube.Do - tube.Droot, 3) != 0) {  // the stream analysis is for plain tubes
    lngErr = kBlockingCheck;
    sErrMsg = AddWarning("", "W5542", com::Variant(vb::NotAvailable), com::Variant(vb::NotAvailable), 18);
    return;
  }
  const double Ds = p.Ds;
  s.Deq = EquivalentDiameter(tube);
  s.Dctl = s.Dotl - tube.Do;
  s.WJLsb = Ds - b.Db;
  s.WJLtb = b.Dhole - s.Deq;
  s.WJLbb = Ds - s.Dotl;
  s.WJHalfLsb = s.WJLsb / 2.0;
  s.WJHalfLtb = s.WJLtb / 2.0;
  s.WJHalfLbb = s.WJLbb / 2.0;
  b.Linlet = b.L1 + b.L2;
  b.Loutlet = b.L4 + b.L5;
  s.WJChord = Ds - 2.0 * b.Hw;
  s.WJDotl = s.Dotl;
  s.WJMeanChord = (s.Dotl + s.WJChord) / 2.0;

  const double theta = ACos(oMath, vb::Div(s.WJChord, s.Dotl), "baffle cut edges outside the outer tube limit");
  const double segment = SegmentArea(s.Dotl, theta);
  // The tube circle less both window segments is the area between the cuts; dividing by the
  // distance between them gives a mean width, from which the pass lanes are taken.
  s.WJSegArea = vb::Div((kPi * s.Dotl * s.Dotl / 4.0 - 2.0 * segment) * b.L3, s.WJChord) - s.PassLanes * b.Lpl * b.L3;

  s.WJDv = Get_WJDv(p.Pitch, s.Deq, layout, lngErr, sErrMsg);
  if (lngErr > 0) return;
  Get_WJpasses(layout, p.Pitch, s.WJPitchFlow, s.WJPitchAcross, lngErr, sErrMsg);
  if (lngErr > 0) return;
  // Tubes are one more than the gaps. VB's CInt rounds halves to the even number, so the tiny
  // excess lifts 18.5 to 19 instead of 18.
  s.WJTubesAcross = vb::CInt(vb::Div(s.Dotl - s.Deq, s.WJPitchAcross) + 1.00000000001);
  s.WJCrossArea = Get_WJpasses2(layout, p, s.Deq, b.L3, p.Pitch, s.WJHalfLbb, s.WJTubesAcross, lngErr, sErrMsg);
  if (lngErr > 0) return;
  s.WJBypassArea = (s.PassLanes * b.Lpl + 2.0 * s.WJHalfLbb) * b.L3;
  const double f = vb::Round(b.Lpl, 3) == 0 ? 0.0 : 1.0;
  // Four times the area over the wetted perimeter, both halved. The factor f drops the lane walls
  // when the lane width is zero.
  s.WJBypassDh = vb::Div(2.0 * s.WJBypassArea, (b.L3 + b.Lpl) * s.PassLanes * f + 2.0 * (s.WJHalfLbb + b.L3));
  const double thetaS = ACos(oMath, vb::Div(s.WJChord, Ds), "baffle cut edges outside the shell");
  s.WJWindowArea = SegmentArea(Ds, thetaS) - s.Ntw * kPi * s.Deq * s.Deq / 4.0;
  s.WJShellLeakArea = (Ds - s.WJHalfLsb) * kPi * s.WJHalfLsb;
  // Mean circumference times gap width, here over all Nt tubes, unlike Stb in the other set.
  s.WJTubeLeakArea = (s.WJHalfLtb + s.Deq) * s.Nt * kPi * s.WJHalfLtb;
  vb::Checked(s.WJShellLeakArea + s.WJTubeLeakArea + s.WJWindowArea + s.WJSegArea);
}

}  // namespace

void Get_GeometricDataShellSide(const com::ObjectPtr& oMath, double method, double layout, const ExtTubeGeometry& tube,
                                BaffleGeometry& baffles, ShellGeometry& shell, const TubePitchData& pitch,
                                vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("Get_GeometricDataShellSide", lngErr, sErrMsg, [&] {
    if (SameCode(method, 0)) {
      BellDelawareSet(oMath, layout, tube, baffles, shell, pitch, lngErr, sErrMsg);
    } else if (SameCode(method, 1)) {
      WillsJohnstonSet(oMath, layout, tube, baffles, shell, pitch, lngErr, sErrMsg);
    } else {
      BlockW("W5500", vb::Format(method, "0.0"), lngErr, sErrMsg);
    }
  });
}

double Get_WJDv(double pitch, double Deq, double layout, vb::Long& lngErr, std::string& sErrMsg) {
  double Dv = 0;
  ErrorFrame("Get_WJDv", lngErr, sErrMsg, [&] {
    // 1.273 is 4/pi, and 1.103 is that times 0.866 for the triangular layouts. Pitch 25 and Deq 20
    // with 1.273 give 395.6/20 = 19.8. An unknown layout is not refused here but in Get_WJpasses.
    const double k = SameCode(layout, 1) || SameCode(layout, 4) ? 1.103 : 1.273;
    Dv = vb::Div(k * pitch * pitch - Deq * Deq, Deq);
  });
  return Dv;
}

void Get_WJpasses(double layout, double pitch, double& pitchFlow, double& pitchAcross, vb::Long& lngErr,
                  std::string& sErrMsg) {
  ErrorFrame("Get_WJpasses", lngErr, sErrMsg, [&] {
    // The factors are the square roots of 3 and 2. An unknown layout leaves both pitches unchanged
    // and blocks.
    if (SameCode(layout, 1)) {
      pitchFlow = 1.732 * pitch, pitchAcross = pitch;
    } else if (SameCode(layout, 2)) {
      pitchFlow = pitch, pitchAcross = pitch;
    } else if (SameCode(layout, 3)) {
      pitchFlow = 1.414 * pitch, pitchAcross = 1.414 * pitch;
    } else if (SameCode(layout, 4)) {
      pitchFlow = pitch, pitchAcross = 1.732 * pitch;
    } else {
      BlockW("W5024", vb::Format(layout, "0.0"), lngErr, sErrMsg);
    }
  });
}

double Get_WJpasses2(double layout, const TubePitchData& pitchData, double Deq, double L3, double pitch,
                     double halfLbb, vb::Integer tubesAcross, vb::Long& lngErr, std::string& sErrMsg) {
  double area = 0;
  ErrorFrame("Get_WJpasses2", lngErr, sErrMsg, [&] {
    if (SameCode(layout, 1) || SameCode(layout, 2)) {
      // The free width is the shell diameter less one row of tubes: 500 - 19 * 20 = 120, times L3.
      area = (pitchData.Ds - tubesAcross * Deq) * L3;
      return;
    }
    const int32_t gaps = 2 * static_cast<int32_t>(tubesAcross) - 2;  // a 16-bit count
    // The count is formed in 32 bits so that the overflow can be seen: 16384 tubes give 32766 and
    // pass, one more raises the error.
    if (gaps > INT16_MAX || gaps < INT16_MIN) vb::Raise(vb::err::Overflow);
    area = ((pitch - Deq) * gaps + 2.0 * halfLbb) * L3;
  });
  return area;
}

}  // namespace st
