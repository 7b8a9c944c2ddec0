/*
 * Computes the heat-transfer coefficient inside condenser tubes from flow, tube geometry and
 * temperatures. CalculateALFAI picks a correlation by switch and rescales its root-diameter result
 * to the real internal surface. The correlations share one path: take or fetch the fluid
 * properties, derive velocity and Reynolds number, compute the wall-independent part, then apply
 * the wall correction. An optional TubeSideBulk record carries the bulk properties and the
 * wall-independent part from call to call, so a loop that moves only the wall temperature repeats
 * just the wall work.
 */
#include "PELNA_mALFAI.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "ST_mUtility_cond.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mMathObject.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;

double Brine(C code, double t) {
  // The temperature is narrowed to Single for the query, while FetchBulk compares the full double.
  const double v = GetProp(code, vb::CSng(t), NA, st::kLiquidState, st::kTubeSide);
  // Viscosity is divided by 1000 to reach the Pa s that the Reynolds and Prandtl numbers need; the
  // other properties pass through unchanged.
  return code == C::ViscosityLiq ? v / 1000 : v;
}

// The properties of the tube-side fluid; fetched at t when rho is negative (not given).
struct Fluid {
  double rho, cp, k, mu;
  void FetchAt(double t) {
    rho = Brine(C::DensityLiq, t);
    cp = Brine(C::CpLiq, t);
    k = Brine(C::ConductivityLiq, t);
    mu = Brine(C::ViscosityLiq, t);
  }
};

// The fluid at the bulk temperature Tb: as `kept` holds it when it was fetched at Tb, else from the
// property component (and then kept).
void FetchBulk(Fluid& f, double Tb, TubeSideBulk* kept) {
  // The bits are compared, so even the smallest change of Tb leads to a new fetch.
  if (kept && kept->held && std::bit_cast<uint64_t>(kept->Tb) == std::bit_cast<uint64_t>(Tb)) {
    f = {kept->rho, kept->cp, kept->k, kept->mu};
    return;
  }
  f.FetchAt(Tb);
  // This assigns the whole record, so bulkPartHeld falls back to false and a part computed from
  // the previous fluid state is dropped.
  if (kept) *kept = {true, Tb, f.rho, f.cp, f.k, f.mu};
}

// The wall-independent part of a coefficient computed from `of` (the correlation's number first,
// then every input it reads): as `kept` holds it for exactly these inputs, else computed (and then
// kept).
template <class F>
double BulkPart(TubeSideBulk* kept, const std::array<double, 12>& of, F&& compute) {
  // A hit needs all twelve entries equal bit for bit. An input that compute reads but the caller
  // leaves out of the list would let a stale part be returned.
  const auto same = [&] {
    for (size_t i = 0; i < of.size(); ++i)
      if (std::bit_cast<uint64_t>(of[i]) != std::bit_cast<uint64_t>(kept->bulkPartOf[i])) return false;
    return true;
  };
  if (kept && kept->bulkPartHeld && same()) return kept->bulkPart;
  // Computed before the record is touched, so an exception here leaves the earlier entry intact.
  const double part = compute();
  if (kept) {
    kept->bulkPartHeld = true;
    kept->bulkPartOf = of;
    kept->bulkPart = part;
  }
  return part;
}

// Mass velocity, mean velocity and Reynolds number of the flow shared by the tubes of one pass.
struct Flow {
  double G, w, Re;
};
Flow TubeFlow(double V, double Nt, double Np, double Di, const Fluid& f) {
  // Only Nt/Np tubes carry the flow side by side. With 100 tubes, 2 passes, Di 0.016 and V 0.01,
  // the area is 50 * 0.000201 = 0.01005 m2 and the velocity about 0.995 m/s.
  const double G = vb::Div(f.rho * V, Di * Di * kPi / 4 * vb::Div(Nt, Np));
  return {G, vb::Div(G, f.rho), vb::Div(G * Di, f.mu)};
}

double Prandtl(const Fluid& f) { return vb::Div(f.cp * f.mu, f.k); }

// The frame of a coefficient procedure: result 0 after a run-time error.
template <class Body>
double Frame(std::string_view name, vb::Long& lngErr, std::string& sErrMsg, Body&& body) {
  double result = 0;
  if (!st::ErrorFrame(name, lngErr, sErrMsg, [&] { result = body(); })) return 0;
  return result;
}

// Properties at Tb and the wall viscosity at Tw for the ribbed-tube correlations.
double RibbedProperties(Fluid& f, double Tb, double Tw, TubeSideBulk* kept) {
  // With given properties the wall viscosity equals the bulk one, so the correction factor becomes
  // 1 and Tw has no effect.
  double muWall = f.mu;
  if (f.rho < 0) {
    FetchBulk(f, Tb, kept);
    muWall = Brine(C::ViscosityLiq, Tw);
  }
  return muWall;
}

// A Sieder-Tate type power law Nu = a Re^b Pr^c with the wall correction (mu/mu_w)^0.14.
double PowerLaw(double a, double b, double c, double V, double Nt, double Np, double Tb, double Tw, double Di, Fluid f,
                double& velocity, TubeSideBulk* kept) {
  const double muWall = RibbedProperties(f, Tb, Tw, kept);
  const Flow flow = TubeFlow(V, Nt, Np, Di, f);
  // Set outside the kept part, because a hit skips the lambda and the caller still needs the
  // velocity.
  velocity = flow.w;
  // Both power laws use number 3; a, b and c in the list tell them apart.
  const double bulk = BulkPart(kept, {3, a, b, c, V, Nt, Np, Di, f.rho, f.cp, f.k, f.mu}, [&] {
    const double nu = a * vb::Pow(flow.Re, b) * vb::Pow(Prandtl(f), c);
    return nu * f.k / Di;
  });
  // Tw acts only here. For example, a viscosity ratio of 1.5 raises the coefficient by about 5.8
  // %.
  return vb::Checked(bulk * vb::Pow(vb::Div(f.mu, muWall), 0.14));
}

}  // namespace

double Get_ALFAI_S(double V, double Nt, double Np, double Tb, double Tw, double Di, double L, double rho, double cp,
                   double k, double mu, double& velocity, vb::Long& lngErr, std::string& sErrMsg, TubeSideBulk* kept) {
  return Frame("Get_ALFAI_S", lngErr, sErrMsg, [&] {
    Fluid f{rho, cp, k, mu};
    double prWall;
    if (f.rho < 0) {
      // The wall density is not fetched, since the Prandtl number does not read it.
      Fluid wall{};
      wall.cp = Brine(C::CpLiq, Tw);
      wall.k = Brine(C::ConductivityLiq, Tw);
      wall.mu = Brine(C::ViscosityLiq, Tw);
      prWall = Prandtl(wall);
      FetchBulk(f, Tb, kept);
    } else {
      // Given properties make the ratio 1, so neither the warning nor the wall correction takes
      // effect.
      prWall = Prandtl(f);
    }
    const double pr = Prandtl(f);
    const double prRatio = vb::Div(pr, prWall);
    if (prRatio > 10 || prRatio < 0.1)
      sErrMsg = st::AddWarning(sErrMsg, "W0030", vb::Format(prRatio, "0.000"), vb::NotAvailable, 18);
    const Flow flow = TubeFlow(V, Nt, Np, Di, f);
    velocity = flow.w;

    double nu = BulkPart(kept, {0, V, Nt, Np, Di, L, f.rho, f.cp, f.k, f.mu, 0, 0}, [&] {
      const double dOverL = vb::Div(Di, L);
      // Thermally developing laminar flow.
      const auto nuL = [&](double re) {
        // With Re 1000, Pr 7 and Di/L 0.01 this term is 1.615 * 70^(1/3) - 0.7, about 5.96, and
        // the Nusselt number about 6.39.
        const double developing = 1.615 * vb::Pow(re * pr * dOverL, 1.0 / 3) - 0.7;
        return vb::Pow(3.66 * 3.66 * 3.66 + 0.7 * 0.7 * 0.7 + developing * developing * developing, 1.0 / 3);
      };
      // Turbulent flow with the entrance correction (1 + (Di/L)^(2/3)).
      const auto nuT = [&](double re) {
        std::string logErr;
        const double log10 = st::MathLog10(PelnaGlobals(), re, logErr);
        // One eighth of the friction factor; at Re 10000 it is (7.28 - 1.64)^-2 / 8, about
        // 0.00393.
        const double f8 = vb::Pow(1.82 * log10 - 1.64, -2) / 8;
        return (1 + vb::Pow(dOverL, 2.0 / 3)) * f8 * (re - 1000) * pr /
               (1 + 12.7 * vb::Sqr(f8) * (vb::Pow(pr, 2.0 / 3) - 1));
      };
      if (flow.Re < 2000) return nuL(flow.Re);
      if (flow.Re <= 3000) {
        // The transition: the straight line from the laminar value at 2000 to the turbulent one at 3000.
        const double atLaminarEnd = nuL(2000);
        // Both ends use fixed Reynolds numbers, which keeps the curve continuous at 2000 and 3000.
        // With 6 and 20 at the ends, the slope is 0.014 and Re 2500 gives 13.
        const double slope = (atLaminarEnd - nuT(3000)) / (2000 - 3000);
        return flow.Re * slope + (atLaminarEnd - slope * 2000);
      }
      return nuT(flow.Re);
    });
    // The record holds the Nusselt number before this factor, unlike the ribbed procedures, which
    // keep a coefficient already multiplied by k/Di.
    nu *= vb::Pow(prRatio, 0.11);
    return vb::Checked(nu * f.k / Di);
  });
}

double Get_ALFAI_R(double V, double Nt, double Np, double Tb, double Tw, double Di, double Ns, double e, double alpha,
                   double rho, double cp, double k, double mu, double& velocity, vb::Long& lngErr, std::string& sErrMsg,
                   TubeSideBulk* kept) {
  return Frame("Get_ALFAI_R", lngErr, sErrMsg, [&] {
    Fluid f{rho, cp, k, mu};
    const double muWall = RibbedProperties(f, Tb, Tw, kept);
    const Flow flow = TubeFlow(V, Nt, Np, Di, f);
    velocity = flow.w;
    const double r = vb::Div(e, Di);
    // Leaving the fitted range only adds a warning; the correlation is still evaluated with the
    // value as given.
    if (alpha < 25 || alpha > 45)
      sErrMsg = st::AddWarning(sErrMsg, "W0020", vb::Format(alpha, "0.0"), vb::NotAvailable, 37);
    if (r < 0.024 || r > 0.041)
      sErrMsg = st::AddWarning(sErrMsg, "W0021", vb::Format(r, "0.000"), vb::NotAvailable, 18);
    const double bulk = BulkPart(kept, {1, V, Nt, Np, Di, Ns, e, alpha, f.rho, f.cp, f.k, f.mu}, [&] {
      const double j =
          0.00933 * vb::Pow(flow.Re, -0.181) * vb::Pow(Ns, 0.285) * vb::Pow(r, 0.323) * vb::Pow(alpha, 0.505);
      // The exponent switches without blending, so at Pr 7 the result steps up by about 10 % just
      // above Re 10000.
      const double n = flow.Re <= 10000 ? 0.35 : 0.4;
      const double nu = j * flow.Re * vb::Pow(Prandtl(f), n);
      return nu * f.k / Di;
    });
    return vb::Checked(bulk * vb::Pow(vb::Div(f.mu, muWall), 0.14));
  });
}

double Get_ALFAI_RW(double V, double Nt, double Np, double Tb, double Tw, double Di, double Ns, double e, double alpha,
                    double rho, double cp, double k, double mu, double& velocity, vb::Long& lngErr,
                    std::string& sErrMsg, TubeSideBulk* kept) {
  return Frame("Get_ALFAI_RW", lngErr, sErrMsg, [&] {
    return PowerLaw(0.07, 0.8, 1.0 / 3, V, Nt, Np, Tb, Tw, Di, {rho, cp, k, mu}, velocity, kept);
  });
}

double Get_ALFAI_R_C6(double V, double Nt, double Np, double Tb, double Tw, double Di, double rho, double cp, double k,
                      double mu, double& velocity, vb::Long& lngErr, std::string& sErrMsg, TubeSideBulk* kept) {
  return Frame("Get_ALFAI_R_C6", lngErr, sErrMsg, [&] {
    // At Re 10000 and Pr 7 this gives a Nusselt number of about 217 before the wall correction,
    // against 212 from Get_ALFAI_RW.
    return PowerLaw(0.1, 0.76, 0.35, V, Nt, Np, Tb, Tw, Di, {rho, cp, k, mu}, velocity, kept);
  });
}

double CalculateALFAI(double FlagALFAI, double SintM, double V, double Nt, double Np, double Tb, double Tw,
                      const TubeGeometry& inside, double L, const CondFluidProperties& fluid, double& velocity,
                      vb::Long& lngErr, std::string& sErrMsg, TubeSideBulk* kept) {
  // Stays NotAvailable on each early return below.
  double alpha = NA;
  if (!st::ErrorFrame("CalculateALFAI", lngErr, sErrMsg, [&] {
        const double Di = inside.Dbase, Ns = inside.NStart, e = inside.FinHeight, helix = inside.HelixAngle;
        const double rho = fluid.RhoLiq, mu = fluid.MuLiq, k = fluid.LambdaLiq, cp = fluid.CpLiq;
        double onRoot;
        if (SwitchIs(FlagALFAI, 0)) {
          onRoot = Get_ALFAI_S(V, Nt, Np, Tb, Tw, Di, L, rho, cp, k, mu, velocity, lngErr, sErrMsg, kept);
        } else if (SwitchIs(FlagALFAI, 1)) {
          onRoot = Get_ALFAI_R(V, Nt, Np, Tb, Tw, Di, Ns, e, helix, rho, cp, k, mu, velocity, lngErr, sErrMsg, kept);
        } else if (SwitchIs(FlagALFAI, 2)) {
          onRoot = Get_ALFAI_RW(V, Nt, Np, Tb, Tw, Di, Ns, e, helix, rho, cp, k, mu, velocity, lngErr, sErrMsg, kept);
        } else if (SwitchIs(FlagALFAI, 3)) {
          onRoot = Get_ALFAI_R_C6(V, Nt, Np, Tb, Tw, Di, rho, cp, k, mu, velocity, lngErr, sErrMsg, kept);
        } else {
          lngErr = st::kBlockingCheck;
          sErrMsg = st::AddWarning("", "W5006", vb::Format(FlagALFAI, "0.0"), vb::NotAvailable, 18);
          return;
        }
        // A failed procedure returns 0, which must not be converted as if it were a coefficient.
        if (lngErr > 0) return;
        // Referred to the real internal surface instead of the root-diameter surface.
        alpha = vb::Div(onRoot * kPi * Di, SintM);
      }))
    return NA;
  return lngErr > 0 ? NA : alpha;
}

}  // namespace pelna
