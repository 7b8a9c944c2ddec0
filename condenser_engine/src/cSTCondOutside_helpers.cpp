// The class's procedures that serve the rating drivers: brine properties into the output array, the
// refrigerant states of a dew temperature, the superheat factor, the estimators and limiters of the
// two rating iterations, the subcooling check and the brine's capacity figures.
#include <cmath>
#include <optional>

#include "pelna/CondSlots.h"
#include "ST_mUtility_cond.h"
#include "cSTCondOutside.h"
#include "engine_common/ST_mERROR.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;
constexpr vb::Integer kBrine = st::kTubeSide;

double Brine(C code, double t) { return GetProp(code, vb::CSng(t), NA, st::kLiquidState, kBrine); }

// Among iterations first..last of a history of signed differences: the one with the smallest
// difference of 0 or more and the one with the negative difference nearest to 0 (the earlier one on
// equal differences).
struct Bracket {
  std::optional<int> positive, negative;
};
Bracket FindBracket(const com::Array<double>& difference, int first, int last) {
  Bracket b;
  for (int k = first; k <= last; ++k) {
    const double d = difference(k);
    if (d >= 0) {
      if (!b.positive || d < difference(*b.positive)) b.positive = k;
    } else {
      if (!b.negative || d > difference(*b.negative)) b.negative = k;
    }
  }
  return b;
}

// The bracket of the outlet iteration among iterations first..last: a positive difference (the
// brine would leave warmer than assumed) at a colder assumed outlet than a negative one, the pair of
// such iterations whose assumed outlets lie closest together (the earlier pair on equal distances).
// A warmer assumed outlet leaves the zones a smaller mean difference, so the difference falls as the
// assumed outlet rises and a balanced outlet lies between such a pair. The reverse pair (negative
// below positive) holds a step up of the zones' capacity instead, where a coefficient changes its
// correlation (the ribbed tubes' Prandtl exponent at a Reynolds number of 10 000 raises the brine
// side's coefficient by some 9 % for water): halving it closes on the step, which is no balanced
// outlet, while the balanced ones lie outside it. On a curve that falls steadily the pair is the
// two of smallest differences; where the zones' own iterations leave it a little uneven, a middle
// whose difference is larger than that of the bracket's end on its side still narrows the bracket.
Bracket OutletBracket(const com::Array<double>& difference, const com::Array<double>& assumed, int first, int last) {
  Bracket b;
  double width = 0;
  for (int p = first; p <= last; ++p) {
    if (!(difference(p) >= 0)) continue;
    for (int n = first; n <= last; ++n) {
      if (difference(n) >= 0 || !(assumed(n) > assumed(p))) continue;
      const double w = assumed(n) - assumed(p);
      if (!b.positive || w < width) {
        b = {p, n};
        width = w;
      }
    }
  }
  return b;
}

}  // namespace

void cSTCondOutside::AssignPhysPropBrine(vb::Long lngBrineCode, const CondFluidProperties& brine,
                                         com::Array<vb::Single>& sngOUT, bool RateOnly, vb::Long& lngErr,
                                         std::string& sErrMsg) {
  namespace O = CondRatingOut;
  st::ErrorFrame("AssignPhysPropBrine", lngErr, sErrMsg, [&] {
    const auto put = [&](int slot, double v) { sngOUT(slot) = vb::CSng(v); };
    if (lngBrineCode == kUserFluidCode) {
      put(O::wCp, brine.CpLiq);
      put(O::wConductivity, brine.LambdaLiq);
      put(O::wDensity, brine.RhoLiq);
      put(O::wViscosity, brine.MuLiq);
      put(O::wTfreeze, brine.Tfreeze);
      if (!RateOnly) {
        put(O::wCpMatch, brine.CpLiq);
        put(O::wConductivityMatch, brine.LambdaLiq);
        put(O::wDensityMatch, brine.RhoLiq);
        put(O::wViscosityMatch, brine.MuLiq);
      }
      return;
    }
    // At the brine's mean temperature of each block.
    const double tA = sngOUT(O::wTmean);
    put(O::wCp, Brine(C::CpLiq, tA));
    put(O::wConductivity, Brine(C::ConductivityLiq, tA));
    put(O::wDensity, Brine(C::DensityLiq, tA));
    put(O::wViscosity, Brine(C::ViscosityLiq, tA) / 1000);
    put(O::wTfreeze, Brine(C::FreezingTemperature, tA));
    if (!RateOnly) {
      const double tB = sngOUT(O::wTmeanMatch);
      put(O::wCpMatch, Brine(C::CpLiq, tB));
      put(O::wConductivityMatch, Brine(C::ConductivityLiq, tB));
      put(O::wDensityMatch, Brine(C::DensityLiq, tB));
      put(O::wViscosityMatch, Brine(C::ViscosityLiq, tB) / 1000);
    }
  });
}

void cSTCondOutside::AssignPP_1(vb::Long lngRefCode, double Tdew, double DTsuph, double DTsubc, double& Tin,
                                double& Pin, double& Hin, double& Tbub, double& Tliq, double& Hout, vb::Long& lngErr,
                                std::string& sErrMsg) {
  st::ErrorFrame("AssignPP_1", lngErr, sErrMsg, [&] {
    const CondFluidProperties& set = PelnaGlobals().CondPhysProp;
    Tin = Tdew + DTsuph;
    Pin = set.Pdew;
    Hin = set.Hin;
    Tbub = Tdew - (set.Tdew - set.Tbub);  // the set's glide moves with the dew temperature
    Tliq = Tbub - DTsubc;
    Hout = set.Hout;
  });
}

double cSTCondOutside::CalculateFDTML(vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  if (!st::ErrorFrame("CalculateFDTML", lngErr, sErrMsg, [&] {
        const CondFluidProperties& set = PelnaGlobals().CondPhysProp;
        const double s = vb::Div(set.Hin - set.HvapDew, set.Hin - set.Hout);
        result = 1.5723 * s * s + 0.0665 * s + 0.9;
      }))
    return 0;
  return result;
}

double cSTCondOutside::NextBrineOutletEstimate(vb::Integer j, const com::Array<double>& calculated,
                                               const com::Array<double>& assumed, const com::Array<double>& difference,
                                               double& ToutC) {
  if (j == 1) return (calculated(1) + assumed(1)) / 2;
  // The first iteration ran with the refrigerant flow of the entered capacity, the later ones with
  // the flow of the heat the brine takes at their assumed outlet: only those lie on one curve of
  // the difference against the assumed outlet, and a bracket with the first at one end can hold no
  // zero (the iteration then halves towards that end for good). The first is left out of it.
  const Bracket b = OutletBracket(difference, assumed, 2, j);
  if (b.positive && b.negative) {
    ToutC = (calculated(*b.negative) + calculated(*b.positive)) / 2;
    return (assumed(*b.negative) + assumed(*b.positive)) / 2;
  }
  // No bracket yet: the zero of the secant through the last two iterations where the difference
  // falls between them; where it does not (the two straddle a step up, or share their outlet) the
  // mean of the last calculated and assumed outlets, as after the first iteration, which moves
  // towards the balanced outlet on the last one's side.
  const double run = assumed(j - 1) - assumed(j);
  if (run != 0) {
    const double slope = (difference(j - 1) - difference(j)) / run;
    if (slope < 0) return -vb::Div(difference(j) - slope * assumed(j), slope);
  }
  return (calculated(j) + assumed(j)) / 2;
}

double cSTCondOutside::NextDewTemperatureEstimate(vb::Integer i, const com::Array<double>& dew,
                                                  const com::Array<double>& deviation, double estimate) {
  if (i == 1) return (dew(1) + estimate) / 2;
  // The first iteration ran at the entered dew temperature and is left out of the bracket.
  const Bracket b = FindBracket(deviation, 2, i);
  if (b.positive && b.negative) {
    const double tp = dew(*b.positive), dp = deviation(*b.positive);
    const double tn = dew(*b.negative), dn = std::abs(deviation(*b.negative));
    return vb::Div(dn * tp + dp * tn, dn + dp);
  }
  return (dew(i) + estimate) / 2;
}

bool cSTCondOutside::IsDewSearchBlocked(vb::Integer i, bool BrineAtSubcEnd, double Tdew, double wTu, double Tbub) {
  if (i < 2) return false;
  // The brine outlet must stay below the refrigerant at the end where it leaves.
  return BrineAtSubcEnd ? !(Tdew - wTu > 0) : !(Tbub - wTu > 0);
}

double cSTCondOutside::LimitBrineOutletTemperature(bool BrineAtSubcEnd, double ToutC, double ToutA, double Tdew,
                                                   double Tbub) {
  if (BrineAtSubcEnd) return ToutC >= Tdew ? Tdew - std::abs(ToutC - Tdew) / 2 : ToutC;
  return ToutC >= Tbub ? Tbub - (Tbub - ToutA) / 2 : ToutC;
}

bool cSTCondOutside::CheckSubcoolingLimit(bool BrineAtSubcEnd, double Tbub, double wTi, double wTu, double rDTsubc,
                                          double DTsubcMaxFactor, vb::Long& lngErr, std::string& sErrMsg) {
  const double limit = DTsubcMaxFactor * (Tbub - (BrineAtSubcEnd ? wTi : wTu));
  if (!(rDTsubc > limit)) return false;
  sErrMsg = st::AddWarning(sErrMsg, "W0039", st::Figure(rDTsubc), st::Figure(limit), 0);
  return true;
}

double cSTCondOutside::GetBrineCapacityRate(vb::Integer side, double wMV, double T, const CondFluidProperties& brine) {
  double rhoCp;
  if (brine.RefCode == kUserFluidCode) {
    rhoCp = brine.CpLiq * brine.RhoLiq;
  } else {
    const auto prop = [&](C code) { return GetProp(code, vb::CSng(T), NA, st::kLiquidState, side); };
    rhoCp = prop(C::DensityLiq) * prop(C::CpLiq);
  }
  return rhoCp * wMV;
}

double cSTCondOutside::GetQCmax(bool BrineAtSubcEnd, double wMV, double Tliq, double Tdew, double Tz, double wTi,
                                double Tprop, vb::Long lngBrineCode, const CondFluidProperties& brine,
                                vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  if (!st::ErrorFrame("GetQCmax", lngErr, sErrMsg, [&] {
        double rho = brine.RhoLiq, cp = brine.CpLiq;
        if (lngBrineCode != kUserFluidCode) {
          rho = Brine(C::DensityLiq, Tprop);
          cp = Brine(C::CpLiq, Tprop);
        }
        const double capacityRate = rho * wMV * cp;
        // The brine can at most reach the refrigerant temperature at the end where it leaves the zone.
        result = vb::Checked(BrineAtSubcEnd ? capacityRate * (Tdew - Tz) : capacityRate * (Tliq - wTi));
      }))
    return 0;
  return result;
}

void cSTCondOutside::InitTubeSideProperties(CondFluidProperties& brine) {
  brine.Tfreeze = brine.RhoLiq = brine.MuLiq = brine.LambdaLiq = brine.CpLiq = NA;
}

}  // namespace pelna
