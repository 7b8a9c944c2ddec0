/*
 * Computes expected tube-side values as plain inline functions of a property record, the tube size
 * and the operating point, with no shared state and no error handling. RefSmooth is the entry of
 * the smooth-tube model: it reduces the record with Of, chooses the flow regime and blends results
 * of RefAnnular and RefStrat. The other correlations stand alone. Arguments are in SI units, and a
 * quality of exactly 0 or 1 breaks several formulas through (1 - x) / x or its inverse.
 */
#pragma once
// The tube-side correlations written out once more from their formulas, independently of the engine's
// code, for the tests to compare against.
#include <algorithm>
#include <cmath>

#include "engine_common/MORVI_mALFAI.h"
#include "engine_common/MORVI_mDeclare.h"

namespace tubetest {

using st::FluidProperties;
using st::TubeGeometry;

// Cut after seven decimals, about 5.4E-8 below pi; the geometry terms use it, while RefStrat takes
// M_PI.
inline constexpr double kRefPi = 3.1415926;

// ---- Reference forms of the correlations, written out from their formulas ------------------------

inline double RefGungorWinterton(const FluidProperties& f, double G, double d, double q, double x, double muL) {
  const double Frl = G * G / (f.RhoLiq * f.RhoLiq * 9.81 * d);
  // The branches meet: at Frl = 0.05 the exponent 0.1 - 2 x 0.05 is 0 and the power is 1.
  const double E2 = Frl >= 0.05 ? 1 : std::pow(Frl, 0.1 - 2 * Frl);
  const double Bo = q / (f.Hlv * G);
  const double E = 1 + 3000 * std::pow(Bo, 0.86) + 1.12 * std::pow(x / (1 - x), 0.75) * std::pow(f.RhoLiq / f.RhoVap, 0.41);
  const double Pr = f.CpLiq * muL / f.LambdaLiq;
  const double Re = (1 - x) * G * d / muL;
  return E * E2 * 0.023 * std::pow(Re, 0.8) * std::pow(Pr, 0.4) * f.LambdaLiq / d;
}

inline double RefMicrofinEvaporation(const FluidProperties& f, const TubeGeometry& t, double G, double q, double x,
                              double muL) {
  const double d = t.DItip, h = t.FinHI, ng = t.NstartI;
  const double pr = f.Pdew / f.CriticalPressure;
  // The cap of 1 also covers x = 0, where the division gives infinity. At x = 1 the value is 0 and
  // the boiling part nb vanishes.
  const double Xtt = std::min(1.0, std::pow((1 - x) / x, 0.9) * std::sqrt(f.RhoVap / f.RhoLiq) * std::pow(muL / f.MuVap, 0.1));
  // Needs a reduced pressure below 1: above it the base of the power -0.55 is negative and the
  // result NaN.
  const double nb = 55 * std::pow(pr, 0.12) * std::pow(-std::log10(pr), -0.55) * std::pow(f.MolarMass, -0.5) *
                    std::pow(q, 0.67) * 1.36 * std::pow(Xtt, 0.36) * std::pow(0.01 / d, 0.38);
  const double Fg = std::max(0.1, std::exp(-0.027 * std::abs(f.TemperatureGlide)));
  const double n = G >= 500 ? -0.21 : -0.15;
  const double Frv = std::pow(G / f.RhoVap, 2) / (9.81 * d);
  const double Bo = f.RhoLiq * 9.81 * h * kRefPi * d / (8 * f.Sigma * ng);
  // Area ratio of the fins. ThetaI is in radians but AlfaI in degrees, hence the conversion. The
  // microfin tube of the fixtures gives (0.399 + 1) / 0.951 = 1.47.
  const double Rx = (2 * h * ng * (1 - std::sin(t.ThetaI)) / (kRefPi * d * std::cos(t.ThetaI)) + 1) /
                    std::cos(t.AlfaI * kRefPi / 180);
  const double Pr = f.CpLiq * muL / f.LambdaLiq;
  const double NuLO = 0.023 * std::pow(G * d / muL, 0.8) * std::pow(Pr, 0.333);
  const double H = std::pow((1 - x) + 2.63 * x * std::sqrt(f.RhoLiq / f.RhoVap), 0.8);
  const double cv = std::pow(Rx, 2.14) * f.LambdaLiq / d * H * NuLO * std::pow(Bo * Frv, n) * std::pow(0.01 / d, 0.59) *
                    std::pow(100 / G, 0.36);
  return nb * Fg + cv;
}

inline double RefDittusBoelter(const FluidProperties& f, double G, double d) {
  const double Re = d * G / f.MuVap, Pr = f.MuVap * f.CpVap / f.LambdaVap;
  return 0.023 * std::pow(Re, 0.8) * std::pow(Pr, 0.4) * f.LambdaVap / d;
}

struct DryOut {
  double xdi, xde;
};

inline DryOut RefMoriYoshidaSmooth(const FluidProperties& f, double G, double q, double d) {
  const double Bo = q / (f.Hlv * G), Fr = G * G / (d * 9.81 * f.RhoVap * (f.RhoLiq - f.RhoVap));
  const double Re = d * G / f.MuVap, We = G * G * d / (f.RhoVap * f.Sigma), r = f.RhoVap / f.RhoLiq;
  const double b = 1.75e-6 * std::pow(Re * Bo, 1.75) * std::pow(r, -0.86);
  const double x1 = 0.94 - b, x2 = 1.02 - b;
  const double x3 = 0.58 * std::exp(0.52 - 2.1e-5 * std::pow(We, 0.96) * std::pow(Fr, -0.02) * std::pow(r, -0.08));
  const double x4 = 0.61 * std::exp(0.57 - 2.65e-5 * std::pow(We, 0.94) * std::pow(Fr, -0.02) * std::pow(r, -0.08));
  const double x5 = 0.98 * std::pow(Fr, 0.05) * std::pow(Bo, -0.05) * std::pow(r, 0.16);
  const double x6 = 0.172 * std::pow(Fr, 0.04) * std::pow(Bo, -0.4) * std::pow(We, -0.09) * std::pow(r, 0.21);
  const double x7 = 0.69 * std::pow(Fr, 0.02) * std::pow(Bo, -0.22) * std::pow(We, -0.09) * std::pow(r, 0.16);
  const double m1 = std::min(x5, x6), m2 = std::min(1.01, x7);
  // Each quality takes its cap m when the exponential reaches it, otherwise the larger of the
  // exponential and the linear form. With m1 = 0.9, x3 = 0.95 gives 0.9; x3 = 0.5 with x1 = 0.8
  // gives 0.8.
  return {x3 >= m1 ? m1 : std::max(x3, x1), x4 >= m2 ? m2 : std::max(x4, x2)};
}

// ---- The smooth-tube model written out from its formulas ------------------------------------------

struct Props {
  double rv, mv, rl, ml, ll, cl, s, hlv;
};
inline Props Of(const FluidProperties& f) {
  // Liquid values come from the outlet fields, so the record must be filled as Condensing does;
  // Evaporating alone does not set them.
  return {f.RhoVap, f.MuVap, f.RhoLiqOut, f.MuLiqOut, f.LambdaLiqOut, f.CpLiqOut, f.SigmaOut, f.Hlv};
}

inline double RefAnnular(const Props& p, double x, double G, double d) {
  // Not continuous: at Re = 2000 the factor steps from 0.008 to about 0.0101.
  auto fan = [](double Re) { return Re > 2000 ? 0.046 * std::pow(Re, -0.2) : 16 / Re; };
  const double fLO = fan(G * d / p.ml), fGO = fan(G * d / p.mv);
  const double We = G * G * d / (p.s * p.rv);
  const double E = (1 - x) * (1 - x) + x * x * p.rl * fGO / (p.rv * fLO);
  const double H = std::pow(p.rl / p.rv, 0.3278) * std::pow(p.mv / p.ml, -1.181) * std::pow(1 - p.mv / p.ml, 3.477);
  const double phi2 = E + 1.262 * std::pow(x, 0.6978) * H / std::pow(We, 0.1458);
  const double tau = phi2 * 2 * fLO * G * G / (p.rl * d) * d / 4;
  const double Rel = (1 - x) * G * d / p.ml;
  // Both forms give 23.93 at Rel = 1145, so the film thickness has no jump there.
  const double dp = Rel > 1145 ? 0.0504 * std::pow(Rel, 0.875) : std::sqrt(Rel / 2);
  const double Pr = p.ml * p.cl / p.ll;
  const double Tp = dp <= 5 ? dp * Pr
                    : dp < 30 ? 5 * (Pr + std::log(1 + Pr * (dp / 5 - 1)))
                              : 5 * (Pr + std::log(1 + 5 * Pr) + 0.495 * std::log(dp / 30));
  return p.rl * p.cl * std::sqrt(tau / p.rl) / Tp;
}

inline double RefStrat(const Props& p, double aA, double aLO, double JG, double x, double dT, double d) {
  const double eps = x / (x + (1 - x) * std::pow(p.rv / p.rl, 0.66));
  const double th = std::acos(2 * eps - 1) / M_PI;
  const double as = 0.725 / (1 + 0.82 * std::pow((1 - x) / x, 0.268)) *
                        std::pow(std::pow(p.ll, 3) * p.rl * (p.rl - p.rv) * 9.81 * p.hlv / (p.ml * d * dT), 0.25) +
                    th * std::pow(1 - x, 0.8) * aLO;
  // Linear in JG: the stratified value as at 0, the annular value aA at 2.5.
  return (aA - as) * JG / 2.5 + as;
}

inline double RefSmooth(const FluidProperties& f, double x, double G, double d, double dT) {
  const Props p = Of(f);
  const double gs = std::sqrt(9.81 * d * p.rv * (p.rl - p.rv));
  const double JG = x * G / gs;
  const double Xtt = std::pow((1 - x) / x, 0.9) * std::sqrt(p.rv / p.rl) * std::pow(p.ml / p.mv, 0.1);
  const double aLO = 0.023 * std::pow(G * d / p.ml, 0.8) * p.ll / d * std::pow(p.cl * p.ml / p.ll, 0.4);
  if (JG > 2.5) return RefAnnular(p, x, G, d);
  // Low quality: interpolates from the liquid-only value towards the result at x16, the quality
  // where Xtt is 1.6 (1.686 is 1.6 to the power 1 / 0.9). JG / x * x16 carries JG to that quality
  // at the same G.
  if (Xtt >= 1.6) {
    const double P = std::pow(p.rv / p.rl, 0.5556) * std::pow(p.ml / p.mv, 0.1111);
    const double x16 = P / (P + 1.686);
    const double a16 = RefStrat(p, RefAnnular(p, x16, 2.5 * gs / x16, d), aLO, JG / x * x16, x16, dT, d);
    return aLO + (a16 - aLO) * x / x16;
  }
  // The annular value is taken at the mass velocity that would make JG exactly 2.5 at this
  // quality, which joins the two regimes.
  return RefStrat(p, RefAnnular(p, x, 2.5 * gs / x, d), aLO, JG, x, dT, d);
}

// ---- Two-phase friction ----

inline double RefFriedelGradient(double G, double x, double rg, double mg, double rl, double ml, double s, double D,
                          double fGO, double fLO) {
  const double rh = 1 / ((1 - x) / rl + x / rg);
  const double We = G * G * D / (rh * s), Fr = G * G / (rh * rh * 9.81 * D);
  const double E = (1 - x) * (1 - x) + x * x * rl * fGO / (rg * fLO);
  const double F = std::pow(x, 0.78) * std::pow(1 - x, 0.224);
  const double H = std::pow(rl / rg, 0.91) * std::pow(mg / ml, 0.19) * std::pow(1 - mg / ml, 0.7);
  // At x = 0 the bracket is 1 and the liquid-only gradient remains. The vapour viscosity must stay
  // below the liquid's for the power 0.7.
  return G * G * 4 * fLO / (2 * rl * D) * (E + 3.23 * F * H / (std::pow(Fr, 0.045) * std::pow(We, 0.035)));
}

// Changes over at 2300, unlike the local fan of RefAnnular, which does so at 2000.
inline double Fanning(double Re) { return Re < 2300 ? 16 / Re : 0.079 * std::pow(Re, -0.25); }

}  // namespace tubetest
