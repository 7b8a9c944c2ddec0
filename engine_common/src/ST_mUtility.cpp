/*
 * Small calculations shared by the engines: refrigerant temperature from a log-mean difference,
 * tube-side velocity, a heat-flux correction, tube layout geometry, table interpolation and limit
 * checks. The functions keep no state; results come back as return values or through reference
 * arguments. Blocking findings set lngErr to kBlockingCheck and replace sErrMsg, while a mere
 * warning is added to the text already there. Callers therefore have to look at lngErr before
 * using a result.
 */
#include "engine_common/ST_mUtility.h"

#include <algorithm>
#include <array>

#include "engine_common/ST_mERROR.h"
#include "vb/format.h"
#include "vb/math.h"

namespace st {

namespace {

constexpr double kPi = 3.1415926;  // the engines' value of pi

// Codes arrive as Double, so they match when their difference rounds to 0 at three decimals:
// 1.0004 counts as 1.
bool SameCode(double a, double b) { return vb::Round(a - b, 3) == 0; }

// Refrigerants whose overall coefficient shows no heat-flux dependence: the base factor applies as is.
constexpr std::array<vb::Long, 15> kFluxIndependentFluids = {52,   53,   55,   58,   63,   81,   5075, 5117,
                                                             5118, 5127, 5132, 5136, 5140, 5141, 5158};

// The heat-flux curve of the overall-coefficient correction: a quadratic a0 q^2 + a1 q + a2 below
// 11.8 kW/m2, the plateau K0 up to 17.4 kW/m2 and a straight line of slope b1 above.
struct FluxCurve {
  double a0, a1, a2, K0, b1;
};
// The quadratic of each set runs into its plateau: for this one it gives about 1.0148 at 11.8,
// against K0 = 1.015.
constexpr FluxCurve kFluxCurveSet1 = {-0.0005724675, 0.02874526, 0.7553252, 1.015, -0.008238539};
constexpr FluxCurve kFluxCurveSet2 = {-0.001005488, 0.05048848, 0.6179045, 1.074, -0.01447025};
constexpr FluxCurve kFluxCurveSet3 = {-0.00141649, 0.0711261, 0.4874713, 1.13, -0.020385103};
constexpr std::array<vb::Long, 7> kFluxCurveSet1Fluids = {5023, 5037, 5135, 5142, 5144, 5146, 5147};
constexpr std::array<vb::Long, 6> kFluxCurveSet2Fluids = {5131, 5133, 5134, 5137, 5143, 5145};

template <size_t N>
bool Contains(const std::array<vb::Long, N>& codes, vb::Long code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A code in neither list gets set 3, so a new fluid takes that curve unless it is listed.
const FluxCurve& FluxCurveOf(vb::Long fluidCode) {
  if (Contains(kFluxCurveSet1Fluids, fluidCode)) return kFluxCurveSet1;
  if (Contains(kFluxCurveSet2Fluids, fluidCode)) return kFluxCurveSet2;
  return kFluxCurveSet3;
}

// Kept as Single like the flux they are compared with: a Single 11.8 equals the limit and takes
// the plateau, which a Double 11.8 would not ensure.
constexpr vb::Single kFluxMin = 3.0f, kFluxMax = 30.0f;            // kW/m2, range of the fit
constexpr vb::Single kFluxPlateauStart = 11.8f, kFluxPlateauEnd = 17.4f;

}  // namespace

// Beyond this exponent of E = exp(c / L) the quotients below equal their limit for an infinite E to
// the last bit of a Double (1 / E < 1E-304), where E itself would overflow: a duty vanishing against
// U A, whose log-mean difference Q / UA tends to 0, puts the refrigerant at the secondary fluid's
// temperature at one end.
constexpr double kLargestLmtdExponent = 700;

// Solves L = c / ln(E) for T, where E is the ratio of the temperature differences at the two ends
// and c their difference. Counter-current with Q / UA = 5, t1 = 12, t2 = 7 and dt1 = dt2 = 0 gives
// c = 5, E = 2.718 and T = 4.09; the differences 7.91 and 2.91 have the log mean 5. Q, UA and c
// must not be 0, as each leads to a zero divisor.
double Get_TevapFromLMTD(double Q, double UA, double t1, double t2, double dt1, double dt2, bool counterCurrent) {
  const double L = vb::Div(Q, UA);
  double T;
  if (counterCurrent) {
    const double c = (t1 - t2) - (dt1 - dt2);
    const double d = t2 - dt2 + dt1;
    const double x = vb::Div(c, L);
    if (x > kLargestLmtdExponent) {
      T = d;
    } else {
      const double E = vb::Exp(x);
      T = vb::Div(E * d - t1, E - 1.0);
    }
  } else {
    const double c = (dt1 - dt2) + (t1 - t2);
    const double d = t1 - dt2 + dt1;
    const double x = vb::Div(c, L);
    if (x > kLargestLmtdExponent) {
      T = t2;
    } else {
      const double E = vb::Exp(x);
      T = vb::Div(E * t2 - d, E - 1.0);
    }
  }
  // The floor covers both flow arrangements and the limit cases above.
  return T < -50.0 ? -50.0 : T;
}

// The mirror case, with the refrigerant warmer than the other fluid and no bound on the result.
// Counter-current with Q / UA = 5, t1 = 30, t2 = 35 and dt1 = dt2 = 0 gives T = 37.91.
double Get_TcondFromLMTD(double Q, double UA, double t1, double t2, double dt1, double dt2, bool counterCurrent) {
  const double L = vb::Div(Q, UA);
  if (counterCurrent) {
    const double c = (t2 - t1) - (dt1 - dt2);
    const double d = dt1 - dt2 + t1;
    const double x = vb::Div(c, L);
    if (x > kLargestLmtdExponent) return t2;
    const double E = vb::Exp(x);
    return vb::Div(d - E * t2, 1.0 - E);
  }
  const double c = (dt1 - dt2) + (t2 - t1);
  const double d = dt1 - dt2 + t2;
  const double x = vb::Div(c, L);
  if (x > kLargestLmtdExponent) return d;
  const double E = vb::Exp(x);
  return vb::Div(t1 - E * d, 1.0 - E);
}

double CalculateKmean(double a, double b, double c, vb::Long& lngErr, std::string& sErrMsg) {
  double K = 0;
  ErrorFrame("CalculateKmean", lngErr, sErrMsg, [&] { K = vb::Div(a, vb::Checked(b * c)); });
  return K;
}

double Get_QfromDT(double x, std::span<const double> record, double y) {
  // Indexing a std::span is not checked, so the length is tested before elements 2 and 3 are read.
  if (record.size() < 4) vb::Raise(vb::err::SubscriptOutOfRange);
  return vb::Checked((record[2] - record[3]) * x * y);
}

double Get_VelocityMeanDiameter(double flow, std::span<const double> tubeRecord, double passes, double d1, double d2,
                                double& meanDiameter) {
  if (tubeRecord.empty()) vb::Raise(vb::err::SubscriptOutOfRange);
  meanDiameter = (d1 + d2) / 2.0;
  // The first element of the record is the tube count. 100 tubes in 4 passes leave 25 side by
  // side, and each carries 1/25 of the flow through the circle of the mean diameter.
  const double tubesPerPass = vb::Div(tubeRecord[0], passes);
  return vb::Div(vb::Div(flow, tubesPerPass), meanDiameter * meanDiameter * kPi / 4.0);
}

double CalculateK_Corr(vb::Single flux, double baseFactor, vb::Single mode, vb::Long fluidCode, vb::Long& lngErr,
                       std::string& sErrMsg) {
  double result = 0;
  ErrorFrame("CalculateK_Corr", lngErr, sErrMsg, [&] {
    // A mode below 1 switches the correction off, before the fluid or the flux is looked at.
    if (static_cast<double>(mode) - 1.0 < 0) {
      result = 1.0;
      return;
    }
    if (Contains(kFluxIndependentFluids, fluidCode)) {
      result = baseFactor;
      return;
    }
    const FluxCurve& k = FluxCurveOf(fluidCode);
    // Scales the curve so that its plateau equals baseFactor. With set 3 and baseFactor 1.2 the
    // scale is 1.2 / 1.13 = 1.0619: a flux of 15 gives 1.2, a flux of 8 gives 0.9658 * 1.0619 =
    // 1.026.
    const double scale = vb::Round(baseFactor - k.K0, 4) == 0 ? 1.0 : vb::Div(baseFactor, k.K0);
    // Exactly 3 and 30 are accepted. Outside them the result stays 0, which is no usable factor,
    // and lngErr tells the caller so.
    if (flux < kFluxMin || flux > kFluxMax) {
      const bool low = flux < kFluxMin;
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", low ? "W5578" : "W5579", st::Figure(flux),
                           st::Figure(low ? kFluxMin : kFluxMax), 46);
      return;
    }
    const double q = flux;
    double y;
    if (flux < kFluxPlateauStart) {
      y = k.a0 * q * q + k.a1 * q + k.a2;
    } else if (flux > kFluxPlateauEnd) {
      // Measured from the plateau's end, so the line starts at K0 without a jump; set 3 falls to
      // about 0.873 at 30.
      y = k.K0 + k.b1 * (q - static_cast<double>(kFluxPlateauEnd));
    } else {
      y = k.K0;
    }
    result = vb::Checked(y * scale);
  });
  return result;
}

// An unknown layout code gives 0 without an error, whereas Get_VHpitch and Get_LTPeff report it.
double Get_LayoutArea(double pitch, double layout) {
  if (SameCode(layout, 1) || SameCode(layout, 4)) return 0.907 * pitch * pitch;
  if (SameCode(layout, 2) || SameCode(layout, 3)) return 0.785 * pitch * pitch;
  return 0;
}

// pitchV * pitchH is 0.866 pitch^2 for layouts 1 and 4 and about pitch^2 for 2 and 3;
// CheckTubeCount divides by a product of this kind. An unknown code leaves both outputs untouched.
void Get_VHpitch(double layout, double pitch, double& pitchV, double& pitchH, vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("Get_VHpitch", lngErr, sErrMsg, [&] {
    if (SameCode(layout, 1)) {
      pitchV = pitch, pitchH = 0.866 * pitch;
    } else if (SameCode(layout, 2)) {
      pitchV = pitch, pitchH = pitch;
    } else if (SameCode(layout, 3)) {
      pitchV = 1.414 * pitch, pitchH = 0.707 * pitch;
    } else if (SameCode(layout, 4)) {
      pitchV = 1.732 * pitch, pitchH = 0.5 * pitch;
    } else {
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", "W5524", vb::Format(layout, "0.0"), com::Variant(vb::NotAvailable), 18);
    }
  });
}

// An unknown code returns 0 along with the blocking message. For a pitch of 25, layout 3 gives
// 17.68 and layout 4 gives 21.65.
double Get_LTPeff(double layout, double pitch, vb::Long& lngErr, std::string& sErrMsg) {
  double eff = 0;
  ErrorFrame("Get_LTPeff", lngErr, sErrMsg, [&] {
    if (SameCode(layout, 1) || SameCode(layout, 2)) {
      eff = pitch;
    } else if (SameCode(layout, 3)) {
      eff = vb::Div(pitch, vb::Sqr(2.0));
    } else if (SameCode(layout, 4)) {
      eff = 0.866 * pitch;
    } else {
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", "W5024", vb::Format(layout, "0.0"), com::Variant(vb::NotAvailable), 18);
    }
  });
  return eff;
}

// Grid points that coincide to three decimals return y1, which avoids a zero divisor when both
// indexes name the same point. An x outside x1 to x2 is extrapolated along the same line.
double InterpolateVar(double x, double x1, double y1, double x2, double y2) {
  if (vb::Round(x2 - x1, 3) == 0) return y1;
  return y1 + vb::Div((y2 - y1) * (x - x1), x2 - x1);
}

void CheckTubeCount(double tubes, const TubePitchData& pitch, vb::Long& lngErr, std::string& sErrMsg) {
  // The factor is kPi / 4, so this is the shell circle divided by the area per tube. Ds 500 with
  // pitches 20 and 17.32 gives 566.8; only whole tubes count, so 566 pass and 567 do not.
  const double maxTubes = vb::Div(pitch.Ds * pitch.Ds * 0.78539815, pitch.PitchV * pitch.PitchH);
  if (vb::Int(maxTubes) < vb::Int(tubes)) {
    lngErr = kBlockingCheck;
    sErrMsg = AddWarning("", "W5013", vb::Int(tubes), vb::Int(maxTubes), 18);
  }
}

// Negative or too high a value blocks; too low a value only warns and leaves lngErr alone. The
// lower limit has a 0.3 % margin: with a minimum of 10, 9.98 passes and 9.96 warns.
void CheckLimitsMinMax(double value, double minimum, double maximum, vb::Long& lngErr, std::string& sErrMsg,
                       bool displayFormat) {
  // A percentage with its one decimal; a fouling factor, tiny, in its Single's exponent form.
  const int decimals = displayFormat ? 1 : 0;
  const vb::Long quantity = displayFormat ? 25 : 22;
  if (value < 0) {
    lngErr = kBlockingCheck;
    sErrMsg = AddWarning("", "W5517", st::Figure(value, decimals), st::Figure(0.0, decimals), quantity);
  } else if (value < 0.997 * minimum) {
    sErrMsg = AddWarning(sErrMsg, "W0017", st::Figure(value, decimals), st::Figure(minimum, decimals), quantity);
  } else if (value > maximum) {
    lngErr = kBlockingCheck;
    sErrMsg = AddWarning("", "W5518", st::Figure(value, decimals), st::Figure(maximum, decimals), quantity);
  }
}

}  // namespace st
