/*
 * Checks the temperatures, capacity and velocities of a flooded evaporator against limits and
 * reports through lngErr and sErrMsg, refusals going out by Block and milder findings by Warn. The
 * velocity limits share one routine: a table of rules holds the codes, and thin wrappers pair a
 * rule with a value and its limits. The geometry and connection checks work out velocities from
 * mass flow and density, store them in the caller's structures and hand them to those wrappers. In
 * these chains a positive lngErr ends the run and later fields keep their former values, so lngErr
 * must be zero on entry.
 */
#include "engine_common/MORVI_mFloodCheck.h"

#include <cmath>

#include "MORVI_mCheckEntries.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/math.h"

namespace st {

using namespace checks;

namespace {
constexpr double kPi = 3.1415926;
}

// The tests run from the evaporating temperature's own range to the differences built on it, and
// the first refusal returns, so one call reports at most one problem. Elements 10 to 12 of
// checkValues must be filled by the caller.
void CheckFloodTemperatures(double wTi, double wTu, double tE, double, double subcooling, double tC,
                            const com::Array<vb::Single>& checkValues, vb::Long& lngErr, std::string& sErrMsg) {
  const vb::Single tdewMin = checkValues(10), tdewMax = checkValues(11), minApproach = checkValues(12);
  if (S(tE) < tdewMin) return Block("W5560", Q2(tE, tdewMin), kQTemperature, lngErr, sErrMsg);
  if (S(tE) > tdewMax) return Block("W5561", Q2(tE, tdewMax), kQTemperature, lngErr, sErrMsg);
  if (subcooling < 0) return Block("W5562", st::Figure(subcooling), NotGiven(), kQTempDiff, lngErr, sErrMsg);
  // Equal temperatures are refused as well, since the water has to cool down between wTi and wTu.
  if (wTi <= wTu) return Block("W5008", Q2(wTu, wTi), kQTemperature, lngErr, sErrMsg);
  if (S(tC - tE) < 5.0f) return Block("W5564", Q2(tC - tE, 5.0), kQTempDiff, lngErr, sErrMsg);
  if (S(wTu - tE) < minApproach) Block("W5566", Q2(wTu - tE, minApproach), kQTempDiff, lngErr, sErrMsg);
}

void CheckFloodNominalRange(double capacity, double lowerNominal, double upperNominal, vb::Long& lngErr,
                            std::string& sErrMsg) {
  // The nominal bounds are given in thousands of the capacity's unit and widened by 20 percent:
  // nominals of 100 and 200 accept capacities from 80000 to 240000, both ends included.
  const double lower = lowerNominal * 0.8 * 1000, upper = upperNominal * 1.2 * 1000;
  if (capacity < lower) return Block("W5701", st::Figure(capacity, 0), st::Figure(lower, 0), kQCapacity, lngErr, sErrMsg);
  if (capacity > upper) Block("W5702", st::Figure(capacity, 0), st::Figure(upper, 0), kQCapacity, lngErr, sErrMsg);
}

void CheckFreezingPointFlood(double t, vb::Long fluidCode, double, double userFreezing, vb::Integer blocking,
                             vb::Long& lngErr, std::string& sErrMsg, vb::Integer strict) {
  // The fluid code only selects the source: 9999 takes the user's value, while any other code asks
  // the property data for the tube side. The code is not passed on, so the global state must
  // already stand for that fluid.
  const vb::Single tF = fluidCode == 9999
                            ? S(userFreezing)
                            : S(GetPhysProp(MorviGlobals(), PhysPropCode::FreezingTemperature, 0, vb::NotAvailableDbl,
                                            kLiquidState, kTubeSide));
  // The threshold lies below absolute zero (-273.15 degC), so no real freezing point is skipped by
  // it.
  if (tF < -275) return;  // freezing point unknown
  const bool above = S(t) > tF;
  // The warnings quote the freezing point plus one degree, matching the margin tested below. With
  // tF = -10 and t = -9.5 the gap is 0.5, so a warning names -9 as the limit.
  const com::Variant withMargin = st::Figure(static_cast<double>(tF) + 1);
  // In blocking mode the freezing point itself is the limit: t equal to tF is refused, and a value
  // just above it passes without a margin warning.
  if (blocking != 0) {
    if (!above) Block("W5567", Q2(t, tF), kQTemperature, lngErr, sErrMsg);
    return;
  }
  if (above) {
    if (S(t - tF) < 1.0f) Warn(strict != 0 ? "W0572" : "W0570", st::Figure(t), withMargin, kQTemperature, sErrMsg);
    return;
  }
  // At or below the freezing point, strict decides between a refusal and a warning; above it,
  // strict changes only the warning code.
  if (strict != 0) return Block("W5569", Q2(t, tF), kQTemperature, lngErr, sErrMsg);
  Warn("W0571", st::Figure(t), withMargin, kQTemperature, sErrMsg);
}

void CheckFloodTubeVelocity(double V, double tubes, double passes, double d, double minimumRe, double& v, double& Re,
                            double, const FluidProperties& fp, vb::Long& lngErr, std::string& sErrMsg) {
  // Continuity over the tubes of one pass: tubes / passes run in parallel. V = 0.01, d = 0.016,
  // 100 tubes and 2 passes give 50 bores of 0.000201 each, so v is about 0.995. Both v and Re are
  // written before the check and stay available after a refusal.
  v = vb::Div(V, d * d * kPi / 4 * vb::Div(tubes, passes));
  Re = vb::Div(v * fp.RhoSec * d, fp.MuSec);
  if (Re < minimumRe) Block("W5703", F0(Re), F0(minimumRe), kQNumber, lngErr, sErrMsg);
}

void CheckBrineVelocityFlood(double, double v, double blockingMinimum, double warningMinimum, double warningMaximum,
                             double blockingMaximum, vb::Long& lngErr, std::string& sErrMsg) {
  // The blocking limits come before the warning limits; otherwise a velocity below both minima
  // would get the warning and return without being refused. A value equal to a limit passes that
  // test.
  if (v < blockingMinimum) return Block("W5720", Q2(v, blockingMinimum), kQVelocity, lngErr, sErrMsg);
  if (v > blockingMaximum) return Block("W5019", Q2(v, blockingMaximum), kQVelocity, lngErr, sErrMsg);
  if (v < warningMinimum) return Warn("W0037", Q2(v, warningMinimum), kQVelocity, sErrMsg);
  if (v > warningMaximum) Warn("W0038", Q2(v, warningMaximum), kQVelocity, sErrMsg);
}

void CheckFloodMinDT(double t1, double t2, double minimum, vb::Long& lngErr, std::string& sErrMsg) {
  const double difference = t1 - t2;
  if (difference < minimum) {
    // A negative difference, with t1 below t2, is refused here too. The second entry has neither
    // value nor limit and accompanies the refusal.
    Block("W5721", Q2(difference, minimum), kQTempDiff, lngErr, sErrMsg);
    Warn("W5722", NotGiven(), NotGiven(), kQNumber, sErrMsg);
  }
}

namespace {

// One member of the limit family: codes, format, quantity and the second entries (nullptr: none).
struct LimitRule {
  const char* blockingCode;  // nullptr: the member has no maximum
  const char* warningCode;
  bool threeDecimals;
  vb::Long quantity;
  // The two follow-up codes are issued without value or limit, and only right after the main
  // message of their own branch.
  const char* afterBlocking;
  const char* afterWarning;
};

void ApplyLimit(const LimitRule& r, double value, double warning, double maximum, vb::Long& lngErr,
                std::string& sErrMsg) {
  // A velocity is a figure with a unit, carried unrounded; the entrainment a pure number in "0.000".
  auto text = [&](double x) { return r.threeDecimals ? F3(x) : st::Figure(x); };
  // The maximum is tested first, so a value over both limits gives the refusal alone. With warning
  // 10 and maximum 15, 16 blocks, while 12 and 15 itself warn. A rule without a blocking code
  // ignores the maximum and goes on to the warning test.
  if (r.blockingCode != nullptr && value > maximum) {
    Block(r.blockingCode, text(value), text(maximum), r.quantity, lngErr, sErrMsg);
    if (r.afterBlocking != nullptr) Warn(r.afterBlocking, NotGiven(), NotGiven(), kQNumber, sErrMsg);
  } else if (value > warning) {
    Warn(r.warningCode, text(value), text(warning), r.quantity, sErrMsg);
    if (r.afterWarning != nullptr) Warn(r.afterWarning, NotGiven(), NotGiven(), kQNumber, sErrMsg);
  }
}

// Element 0 the warning limit, element 1 the maximum.
double LimitAt(std::span<const double> limits, size_t i) {
  // Both elements are read before any comparison, so a list with fewer than two entries raises the
  // error even when the value is far below its limits.
  if (limits.size() <= i) vb::Raise(vb::err::SubscriptOutOfRange);
  return limits[i];
}

// The rules differ in more than their codes: members 3 and 4 have no follow-ups, member 9 has one
// only after a refusal, and member 10 shares its warning code with member 6.
constexpr LimitRule kMember1{"W5705", "W0703", false, kQVelocity, "W5718", "W0712"};
constexpr LimitRule kMember2{"W5704", "W0702", false, kQVelocity, "W5718", "W0712"};
constexpr LimitRule kMember3{"W5712", "W0710", false, kQVelocity, nullptr, nullptr};
constexpr LimitRule kMember4{"W5713", "W0711", false, kQVelocity, nullptr, nullptr};
constexpr LimitRule kMember5{"W5707", "W0705", true, kQEntrainment, "W5718", "W0712"};
constexpr LimitRule kMember6{"W5711", "W0709", false, kQVelocity, "W5718", "W0712"};
constexpr LimitRule kMember7{"W5708", "W0706", false, kQVelocity, "W5718", "W0712"};
constexpr LimitRule kMember8{"W5709", "W0707", false, kQVelocity, "W5718", "W0712"};
constexpr LimitRule kMember9{"W5710", "W0708", false, kQVelocity, "W5719", nullptr};
constexpr LimitRule kMember10{nullptr, "W0709", false, kQVelocity, nullptr, nullptr};

}  // namespace

// The number in the name is the rule's, not that of the velocity checked: v4 goes through limit 1,
// v1 through 2, v5 through 6, v6 through 7 and v7 through 8.
void CheckFloodLimit1(double v, double w, double m, vb::Long& e, std::string& s) { ApplyLimit(kMember1, v, w, m, e, s); }
void CheckFloodLimit2(double v, double w, double m, vb::Long& e, std::string& s) { ApplyLimit(kMember2, v, w, m, e, s); }
void CheckFloodLimit3(double v, std::span<const double> limits, vb::Long& e, std::string& s) {
  ApplyLimit(kMember3, v, LimitAt(limits, 0), LimitAt(limits, 1), e, s);
}
void CheckFloodLimit4(double v, std::span<const double> limits, vb::Long& e, std::string& s) {
  ApplyLimit(kMember4, v, LimitAt(limits, 0), LimitAt(limits, 1), e, s);
}
void CheckFloodLimit5(double v, double w, double m, vb::Long& e, std::string& s) { ApplyLimit(kMember5, v, w, m, e, s); }
void CheckFloodLimit6(double v, double w, double m, vb::Long& e, std::string& s) { ApplyLimit(kMember6, v, w, m, e, s); }
void CheckFloodLimit7(double v, double w, double m, vb::Long& e, std::string& s) { ApplyLimit(kMember7, v, w, m, e, s); }
void CheckFloodLimit8(double v, double w, double m, vb::Long& e, std::string& s) { ApplyLimit(kMember8, v, w, m, e, s); }
void CheckFloodLimit9(double v, double w, double m, vb::Long& e, std::string& s) { ApplyLimit(kMember9, v, w, m, e, s); }
void CheckFloodLimit10(double v, double w, double, std::string& s) {
  vb::Long untouched = 0;  // the member has no blocking test
  // The 0 passed as maximum has no effect, because this rule's blocking code is null.
  ApplyLimit(kMember10, v, w, 0, untouched, s);
}

namespace {
double MixtureDensity(const FluidProperties& fp) {
  const double x = fp.XinP;
  // The volumes of the two phases add up, not their densities. With x = 0.2, 1200 for the liquid
  // and 20 for the vapour, 0.8/1200 + 0.2/20 = 0.010667, which gives 93.75: a little vapour
  // dominates the result.
  return vb::Div(1, vb::Div(1 - x, fp.RhoLiq) + vb::Div(x, fp.RhoVap));
}
}  // namespace

void CheckFloodGeometry(const FluidProperties& fp, FloodShellGeometry& shell, const FloodRefConnections& connections,
                        double p, FloodDistributor& distributor, double Q, FloodLimits& limits, vb::Long& lngErr,
                        std::string& sErrMsg) {
  const double rhoV = fp.RhoVap, rhoL = fp.RhoLiq, sigma = fp.Sigma;
  const double V = vb::Div(Q, rhoV);  // vapour volume flow, m3/s
  const double rhoM = MixtureDensity(fp);
  // Q is a mass flow, turned into a volume flow by the density. v3 is stored without a limit
  // check, and v2 is written only for a negative shell.s.
  shell.v3 = vb::Div(V, shell.As2);
  if (shell.s < 0) shell.v2 = vb::Div(V, shell.AD);

  shell.v1 = vb::Div(V, shell.As1);
  CheckFloodLimit2(shell.v1, limits.v1.warning, limits.v1.maximum, lngErr, sErrMsg);
  if (lngErr > 0) return;
  // The vapour is spread over two paths per outlet, so two outlets leave a quarter of the flow on
  // each.
  shell.v4 = vb::Div(vb::Div(V, shell.Aseg), connections.n_out * 2);
  CheckFloodLimit1(shell.v4, limits.v4.warning, limits.v4.maximum, lngErr, sErrMsg);
  if (lngErr > 0) return;
  // Geometric mean of the two velocities checked above: 4 and 1 give 2. Both must be computed
  // first.
  shell.v5 = vb::Sqr(shell.v4 * shell.v1);
  CheckFloodLimit6(shell.v5, limits.v5.warning, limits.v5.maximum, lngErr, sErrMsg);
  if (lngErr > 0) return;
  // Entrainment number: the mean vapour velocity against the terminal velocity of droplets,
  // 1.78 ((rhoL - rhoV) sigma g / rhoV^2)^0.25, cubed.
  const double droplet = vb::Pow((rhoL - rhoV) * sigma * 9.81 / (rhoV * rhoV), -0.25);
  // The droplet term has the exponent -0.25, so multiplying by it divides by the terminal
  // velocity. Through the cube, a doubled velocity raises K eightfold.
  shell.K = vb::Pow(shell.v5 / 1.78 * droplet, 3);
  CheckFloodLimit5(shell.K, limits.K.warning, limits.K.maximum, lngErr, sErrMsg);
  if (lngErr > 0) return;
  shell.v6 = vb::Div(V, shell.At);
  CheckFloodLimit7(shell.v6, limits.v6.warning, limits.v6.maximum, lngErr, sErrMsg);
  if (lngErr > 0) return;
  shell.v7 = vb::Div(vb::Div(V, shell.Aup), connections.n_out * 2);
  CheckFloodLimit8(shell.v7, limits.v7.warning, limits.v7.maximum, lngErr, sErrMsg);
  if (lngErr > 0) return;
  // The distributor carries the inlet mixture, hence the mixture density here instead of the
  // vapour density.
  distributor.vd1 = vb::Div(vb::Div(Q, rhoM), distributor.Ad);
  CheckFloodLimit9(distributor.vd1, limits.vd1.warning, limits.vd1.maximum, lngErr, sErrMsg);
  if (lngErr > 0) return;
  distributor.vd2 = vb::Div(vb::Div(vb::Div(Q, rhoM), distributor.A2), (connections.n_in + p) * 2);
  // vd2 is measured against vd1 as its warning limit. The overwrite has to stay behind the v7
  // check, which needs the warning limit the caller supplied.
  limits.v7.warning = distributor.vd1;
  CheckFloodLimit10(distributor.vd2, limits.v7.warning, limits.v7.maximum, sErrMsg);
}

namespace {

void InletVelocity(double Q, FloodRefConnections& c, const FluidProperties& fp, std::span<const double> limits,
                   vb::Long& lngErr, std::string& sErrMsg) {
  const double rhoM = MixtureDensity(fp);
  // The mixture's volume flow is divided by the summed bore area of the n_in connections; the
  // results are stored before the check, so they survive a refusal.
  c.v_in = vb::Div(vb::Div(Q, rhoM), kPi / 4 * c.d_in * c.d_in * c.n_in);
  c.N_in = vb::Div(c.v_in * rhoM * c.d_in, fp.Sigma);
  CheckFloodLimit3(c.v_in, limits, lngErr, sErrMsg);
}

void OutletVelocity(double Q, FloodRefConnections& c, const FluidProperties& fp, std::span<const double> limits,
                    vb::Long& lngErr, std::string& sErrMsg) {
  // The outlet is computed with the vapour density alone, unlike the inlet with its mixture.
  c.v_out = vb::Div(vb::Div(Q, fp.RhoVap), kPi / 4 * c.d_out * c.d_out * c.n_out);
  c.N_out = vb::Div(fp.RhoVap * c.v_out * c.d_out, fp.Sigma);
  CheckFloodLimit4(c.v_out, limits, lngErr, sErrMsg);
}

}  // namespace

void CheckFloodRefVelocity(double Q, FloodRefConnections& connections, const FluidProperties& fp,
                           std::span<const double> inletLimits, std::span<const double> outletLimits, vb::Long& lngErr,
                           std::string& sErrMsg) {
  InletVelocity(Q, connections, fp, inletLimits, lngErr, sErrMsg);
  // A refused inlet leaves the outlet fields untouched.
  if (lngErr > 0) return;
  OutletVelocity(Q, connections, fp, outletLimits, lngErr, sErrMsg);
}

void CheckFloodRefVelocitySplit(double Q, FloodRefConnections& first, FloodRefConnections& second,
                                const FluidProperties& fp, std::span<const double> inletLimits,
                                std::span<const double> outletLimits, vb::Long& lngErr, std::string& sErrMsg) {
  // The inlets share the flow one third to two thirds, and the whole flow leaves by the outlets of
  // the first set: Q = 3 is checked as 1, 2 and 3. The outlet fields of the second set are not
  // written.
  InletVelocity(Q / 3, first, fp, inletLimits, lngErr, sErrMsg);
  if (lngErr > 0) return;
  InletVelocity((Q + Q) / 3, second, fp, inletLimits, lngErr, sErrMsg);
  if (lngErr > 0) return;
  OutletVelocity(Q, first, fp, outletLimits, lngErr, sErrMsg);
}

}  // namespace st
