#include "engine_common/ST_mFTE.h"

#include "engine_common/ST_mERROR.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace st {

namespace {

// Codes, selectors and pass counts carried as Doubles are compared after rounding to 3 decimals.
bool SameCode(double a, double b) { return vb::Round(a - b, 3) == 0; }

double ZeroBelowTolerance(double x) { return std::abs(x) < 0.0001 ? 0.0 : x; }

struct RP {
  double R;
  double P;
};

RP RatioAndEffectiveness(double t1, double t2, double T1, double T2) {
  return {ZeroBelowTolerance(vb::Div(T1 - T2, t2 - t1)), ZeroBelowTolerance(vb::Div(t2 - t1, T1 - t1))};
}

// Largest P of one shell pass with 2N tube passes: the P at which F falls to zero.
double PmaxOneShell(double R) { return vb::Div(2.0, R + 1.0 + vb::Sqr(R * R + 1.0)); }

// Largest P of two such shells in series.
double PmaxTwoShells(double R) {
  if (vb::Round(R, 3) == 0) return 1.0;
  if (SameCode(R, 1.0)) return 0.7387961250362586;  // 4 / (sqrt(2) + 4), the R = 1 limit
  const double S = vb::Sqr(R * R + 1.0);
  const double Y = vb::Div(S - R + 1.0, S + R - 1.0);
  return vb::Div(Y * Y - 1.0, Y * Y - R);
}

// P limited to 0.0001 below the largest value the arrangement reaches, where F falls to zero with an
// infinite slope. Every P beyond that value is taken at it, so that F stays continuous in P: a limit
// that took only the P within 0.00005 of Pmax (P - Pmax rounded to four decimals) left the P between
// them at their own F, below the limited one, and F jumped back up where the limit began.
void LimitBelow(double& P, double Pmax) {
  constexpr double kMargin = 0.0001;
  if (P > Pmax - kMargin) P = Pmax - kMargin;
}

bool ArrangementKnown(vb::Integer a) { return a >= 0 && a <= 3; }

void BlockUnknownArrangement(vb::Integer arrangement, vb::Long& lngErr, std::string& sErrMsg) {
  lngErr = kBlockingCheck;
  sErrMsg = AddWarning("", "W5001", com::Variant(arrangement), com::Variant(vb::NotAvailable), 18);
}

// F of one shell pass with 2N tube passes at P (already limited), with the given rounding of R - 1
// that selects the balanced (R = 1) form of the numerator. At P = 0 (a temperature change of the
// tube-side stream below the tolerance of RatioAndEffectiveness against the whole difference) both
// logarithms vanish: F is their limit there, 1, as for every arrangement when one stream barely
// changes.
double FOneShell(double R, double P, int balancedDigits) {
  if (P == 0) return 1.0;
  const double S = vb::Sqr(R * R + 1.0);
  const double numerator = vb::Round(R - 1.0, balancedDigits) == 0
                               ? vb::Div(P, 1.0 - P)
                               : vb::Div(vb::Log(vb::Div(1.0 - R * P, 1.0 - P)), 1.0 - R);
  const double denominator =
      vb::Div(1.0, S) * vb::Log(vb::Div(2.0 - P * (R + 1.0 - S), 2.0 - P * (R + 1.0 + S)));
  return vb::Div(numerator, denominator);
}

}  // namespace

vb::Integer Get_FlowArrangement(double shellPasses, double tubePasses) {
  if (SameCode(shellPasses, 1.0)) return vb::Round(tubePasses - 1.0, 3) > 0 ? kArrangementOneShell2N
                                                                            : kArrangementSinglePass;
  if (SameCode(shellPasses, 2.0)) {
    const double d = vb::Round(tubePasses - 2.0, 3);
    if (d == 0) return kArrangementTwoShellTwoTube;
    return d > 0 ? kArrangementTwoShell2N : kArrangementSinglePass;
  }
  return kArrangementUnknown;
}

bool IsCounterCurrent(vb::Integer arrangement, double flowChoice) {
  const bool singlePass = arrangement == kArrangementSinglePass || arrangement == kArrangementTwoShellTwoTube;
  return !(singlePass && vb::Round(flowChoice, 3) == 0);
}

double Get_TFactor(vb::Integer arrangement, double t1, double t2, double T1, double T2, vb::Long& lngErr,
                   std::string& sErrMsg) {
  double F = 0;
  ErrorFrame("Get_TFactor", lngErr, sErrMsg, [&] {
    RP g = RatioAndEffectiveness(t1, t2, T1, T2);
    const double f = Get_TFactor_RP(arrangement, g.R, g.P, lngErr, sErrMsg);
    F = lngErr > 0 ? 0.0 : f;
  });
  return F;
}

double Get_TFactor_RP(vb::Integer arrangement, double R, double& P, vb::Long& lngErr, std::string& sErrMsg) {
  double F = 0;
  ErrorFrame("Get_TFactor_RP", lngErr, sErrMsg, [&] {
    if (!ArrangementKnown(arrangement)) {
      BlockUnknownArrangement(arrangement, lngErr, sErrMsg);
      return;
    }
    if (arrangement == kArrangementSinglePass || arrangement == kArrangementTwoShellTwoTube) {
      F = 1.0;
      return;
    }
    if (arrangement == kArrangementOneShell2N) {
      const double Pmax = PmaxOneShell(R);
      LimitBelow(P, Pmax);
      F = FOneShell(R, P, 6);
      return;
    }
    // Two shells in series: the effectiveness P1 of one shell section gives F of the whole.
    const double Pmax = PmaxTwoShells(R);
    LimitBelow(P, Pmax);
    double P1;
    if (SameCode(R, 1.0)) {
      P1 = vb::Div(P, 2.0 - P);
    } else {
      const double rootX = vb::Sqr(vb::Div(1.0 - R * P, 1.0 - P));
      P1 = vb::Div(1.0 - rootX, R - rootX);
    }
    F = FOneShell(R, P1, 3);
  });
  return F;
}

void CheckTFactor(vb::Integer iteration, vb::Integer arrangement, double t1, double t2, double T1, double T2,
                  vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("CheckTFactor", lngErr, sErrMsg, [&] {
    const RP g = RatioAndEffectiveness(t1, t2, T1, T2);
    if (!ArrangementKnown(arrangement)) {
      BlockUnknownArrangement(arrangement, lngErr, sErrMsg);
      return;
    }
    if (arrangement == kArrangementSinglePass || arrangement == kArrangementTwoShellTwoTube) return;
    const double Pmax = arrangement == kArrangementOneShell2N ? PmaxOneShell(g.R) : PmaxTwoShells(g.R);
    if (!(g.P > Pmax)) return;
    // Three decimals, or as many more (up to six) as tell the value from the limit it exceeds: a
    // quote never reads "0.480 exceeds 0.480".
    std::string pattern = "0.000";
    while (pattern.size() < 8 && vb::Format(g.P, pattern) == vb::Format(Pmax, pattern)) pattern += '0';
    const com::Variant value(vb::Format(g.P, pattern));
    const com::Variant limit(vb::Format(Pmax, pattern));
    if (iteration <= 1) {
      sErrMsg = AddWarning("", "W0803", value, limit, 18);  // the list holds this warning alone
    } else {
      lngErr = kBlockingCheck;
      sErrMsg = AddWarning("", "W5802", value, limit, 18);
    }
  });
}

}  // namespace st
