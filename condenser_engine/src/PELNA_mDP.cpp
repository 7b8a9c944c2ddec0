/*
 * Builds the pressure drop of a shell-and-tube duty from separate losses, each a loss coefficient
 * or friction term times a velocity head, and sums them into a DPResults record. The tube side
 * first derives Reynolds number and velocity from the flow, then adds friction, tube-end, bend and
 * nozzle losses. The two shell-side routines work from fluid property sets filled beforehand, one
 * for condensation and one for vapour only. Both sides share the nozzle routines, which rest on
 * the two loss-coefficient wrappers. Callers test lngErr after nearly every step and leave early,
 * so a blocked rating keeps whatever total the record held before.
 */
#include "PELNA_mDP.h"

#include <algorithm>
#include <cmath>

#include "PELNA_mFRICTION.h"
#include "ST_mUtility_cond.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mNozzle.h"
#include "engine_common/ST_mUtility.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

constexpr double NA = vb::NotAvailableDbl;

double VelocityHead(double w, double rho) { return rho * w * w / 2; }
double CircleArea(double d) { return d * d * kPi / 4; }

// The table clamps of the area ratio, and their warnings with the ratio as a plain number.
constexpr double kExpansionTableRe = 4000, kExpansionSigmaMax = 0.6;
constexpr double kContractionTableRe = 2000, kContractionSigmaMax = 0.95;

}  // namespace

double Get_KE(double Re, double sigma, vb::Long& lngErr, std::string& sErrMsg) {
  double K = 0;
  st::ErrorFrame("Get_KE", lngErr, sErrMsg, [&] {
    // Both conditions are needed: a ratio of 0.7 at Re 3000 is cut to 0.6 with a warning, while at
    // Re 5000 it reaches the shared table unchanged. The cut acts on the local copy, so the
    // caller's own K formula still uses the full ratio.
    if (Re < kExpansionTableRe && sigma > kExpansionSigmaMax) {
      sErrMsg = st::AddWarning(sErrMsg, "W0028", sigma, kExpansionSigmaMax, 18);
      sigma = kExpansionSigmaMax;
    }
    K = st::Get_KE(Re, sigma, lngErr, sErrMsg);
  });
  return K;
}

double Get_KE_OUT(double Re, double sigma, vb::Long& lngErr, std::string& sErrMsg) {
  double K = 0;
  st::ErrorFrame("Get_KE", lngErr, sErrMsg, [&] {
    if (Re < kContractionTableRe && sigma > kContractionSigmaMax) {
      sErrMsg = st::AddWarning(sErrMsg, "W0029", sigma, kContractionSigmaMax, 18);
      sigma = kContractionSigmaMax;
    }
    K = st::Get_KE_OUT(Re, sigma, lngErr, sErrMsg);
    // This engine reports both loss coefficients under one name.
    constexpr std::string_view kShared = "\r\nGet_KE_OUT";
    // Only a trailing frame name is swapped, and only on an error, so warning text gathered
    // earlier in the message stays as it was.
    if (lngErr > 0 && sErrMsg.ends_with(kShared)) sErrMsg.replace(sErrMsg.size() - kShared.size(), kShared.size(), "\r\nGet_KE");
  });
  return K;
}

double Get_DPnozzle_IN(double Re, double w, double rho, double sigma, double& K, vb::Long& lngErr,
                       std::string& sErrMsg) {
  double dp = NA;
  st::ErrorFrame("Get_DPnozzle_IN", lngErr, sErrMsg, [&] {
    const double Ke = Get_KE(Re, sigma, lngErr, sErrMsg);
    // On this path dp stays NotAvailable and K keeps the caller's value.
    if (lngErr > 0) return;
    // K can be negative, because the slowing flow regains static pressure. With sigma 0.5 and Ke
    // 0.25 it is 0.25 + 0.25 - 1 = -0.5, a pressure rise of half a velocity head.
    K = sigma * sigma + Ke - 1;
    dp = vb::Checked(VelocityHead(w, rho) * K);
  });
  return dp;
}

double Get_DPnozzle_OUT(double Re, double w, double rho, double sigma, double& K, vb::Long& lngErr,
                        std::string& sErrMsg) {
  double dp = NA;
  st::ErrorFrame("Get_DPnozzle_OUT", lngErr, sErrMsg, [&] {
    const double Kc = Get_KE_OUT(Re, sigma, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // The flow speeds up into the smaller section, so the gain in velocity head adds to the loss:
    // sigma 0.5 and Kc 0.3 give 1 - 0.25 + 0.3 = 1.05.
    K = 1 - sigma * sigma + Kc;
    dp = vb::Checked(VelocityHead(w, rho) * K);
  });
  return dp;
}

// ---- Tube side ---------------------------------------------------------------------------------------

void CalculateLiquidDynamicData(double V, double T, double D, double Nt, double Np, double& rho, double& mu,
                                double& Re, double& w, vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("CalculateLiquidDynamicData", lngErr, sErrMsg, [&] {
    // A negative density is the request to look up both properties at T. Since rho and mu are
    // references, the values found here serve the caller's later calls, which then skip the
    // lookup. A caller that supplies rho must supply mu as well, as mu is not tested.
    if (rho < 0) {
      rho = GetProp(st::PhysPropCode::DensityLiq, vb::CSng(T), NA, st::kLiquidState, st::kTubeSide);
      mu = GetProp(st::PhysPropCode::ViscosityLiq, vb::CSng(T), NA, st::kLiquidState, st::kTubeSide) / 1000;
    }
    // Mass flux through the parallel tubes of one pass: 100 tubes in 4 passes share the flow among
    // 25. Passing 1 and 1 treats D as a single pipe, which is how the nozzles are handled.
    const double G = vb::Div(rho * V, CircleArea(D) * vb::Div(Nt, Np));
    Re = vb::Div(G * D, mu);
    w = vb::Div(G, rho);
  });
}

double Get_DPTUBE_Distributed(double Re, double w, double rho, double Np, double FlagDPI, double D, double NStart,
                              double FinHeight, double HelixAngle, double L, double FFenh, double& FF,
                              vb::Long& lngErr, std::string& sErrMsg) {
  double result = NA;
  st::ErrorFrame("Get_DPTUBE_Distributed", lngErr, sErrMsg, [&] {
    double f;
    if (SwitchIs(FlagDPI, 0)) f = Get_FF_SMOOTH(Re, lngErr, sErrMsg);
    else if (SwitchIs(FlagDPI, 1)) f = Get_FF_RIPPLED_Webb9(Re, NStart, FinHeight, D, HelixAngle, lngErr, sErrMsg);
    else if (SwitchIs(FlagDPI, 2)) f = Get_FF_RIPPLED_CSL(Re, lngErr, sErrMsg);
    else if (SwitchIs(FlagDPI, 3)) f = Get_FF_RIPPLED_C6(Re, lngErr, sErrMsg);
    else {
      lngErr = st::kBlockingCheck;
      // The text starts from an empty string, so the blocking message replaces warnings collected
      // so far instead of joining them.
      sErrMsg = st::AddWarning("", "W5002", vb::Format(FlagDPI, "0.0"), vb::NotAvailable, 18);
      return;
    }
    // FF is written before the error test; a failed friction procedure returns 0, so FF is then 0
    // as well. The caller reads back the enhanced factor, not the bare one.
    FF = f * FFenh;
    if (lngErr > 0) return;
    // The first quotient is rho w^2, so the factor 2 stands for 4 / 2 in the friction formula. For
    // w 2, rho 1000, FF 0.005, L/D 200 and two passes the drop is 4000 * 2 * 0.005 * 200 * 2 =
    // 16000 Pa.
    result = vb::Checked(vb::Div((w * rho) * (w * rho), rho) * 2 * FF * vb::Div(L, D) * Np);
  });
  return result;
}

double Get_DPTUBE_Concentrated(double Re, double w, double rho, double Np, double D, double dOverPitch,
                               double TubeDisposition, double& entrance, double& exit, vb::Long& lngErr,
                               std::string& sErrMsg) {
  double result = NA;
  st::ErrorFrame("Get_DPTUBE_Concentrated", lngErr, sErrMsg, [&] {
    const double sigma = st::Get_LayoutArea(dOverPitch, TubeDisposition);
    const double Kc = Get_KE_OUT(Re, sigma, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // The sigma terms of entrance and exit cancel in the sum because both use the tube velocity
    // head. At sigma 0.4 they are +0.84 and -0.84, which leaves (Kc + Ke) heads per pass. They
    // matter only for the two coefficients handed back.
    entrance = Kc + 1 - sigma * sigma;
    const double entranceLoss = VelocityHead(w, rho) * entrance;
    const double Ke = Get_KE(Re, sigma, lngErr, sErrMsg);
    if (lngErr > 0) return;
    exit = sigma * sigma + Ke - 1;
    const double exitLoss = VelocityHead(w, rho) * exit;
    result = vb::Checked((entranceLoss + exitLoss) * Np);
  });
  return result;
}

// A single pass gives zero bends and so no loss; four passes give three.
double Get_DPbend(double w, double rho, double FBEND, double Np) {
  PelnaGlobalsBlock& g = PelnaGlobals();
  double result = 0;
  st::ErrorFrame("Get_DPbend", g.lngModuleErr, g.sModuleErrMsg,
                 [&] { result = vb::Checked(VelocityHead(w, rho) * FBEND * (Np - 1)); });
  return result;
}

void Get_DPTUBE(double V, double Nt, double Np, double T, const CondMethodFlags& flags, const TubeGeometry& inside,
                double L, double dOverPitch, NozzleData& nozzles, double& rho, double& mu, double& w, double& Re,
                DPResults& dp, vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("Get_DPTUBE", lngErr, sErrMsg, [&] {
    const double D = inside.Dbase;
    // This call has to come first: it fills rho and mu, which the tube losses and both nozzle
    // steps below rely on.
    CalculateLiquidDynamicData(V, T, D, Nt, Np, rho, mu, Re, w, lngErr, sErrMsg);
    if (lngErr > 0) return;
    dp.DPTubeDistributed = Get_DPTUBE_Distributed(Re, w, rho, Np, flags.FlagDPI, D, inside.NStart, inside.FinHeight,
                                                  inside.HelixAngle, L, dp.FFenh, dp.FF, lngErr, sErrMsg);
    if (lngErr > 0) return;
    double entrance = 0, exit = 0;
    dp.DPTubeConcentrated =
        Get_DPTUBE_Concentrated(Re, w, rho, Np, D, dOverPitch, flags.TubeDisposition, entrance, exit, lngErr, sErrMsg);
    if (lngErr > 0) return;
    dp.DPBend = Get_DPbend(w, rho, dp.FBEND, Np);
    double K = 0;
    // The same flow now goes through one pipe of the nozzle diameter, overwriting nothing of the
    // tube's Re and w because the nozzle fields receive the results.
    CalculateLiquidDynamicData(V, T, nozzles.Din, 1, 1, rho, mu, nozzles.ReyIn, nozzles.VelIn, lngErr, sErrMsg);
    if (lngErr > 0) return;
    dp.DPNozzleIn = Get_DPnozzle_IN(nozzles.ReyIn, nozzles.VelIn, rho, dp.sRatio, K, lngErr, sErrMsg);
    if (lngErr > 0) return;
    CalculateLiquidDynamicData(V, T, nozzles.Dout, 1, 1, rho, mu, nozzles.ReyOut, nozzles.VelOut, lngErr, sErrMsg);
    if (lngErr > 0) return;
    dp.DPNozzleOut = Get_DPnozzle_OUT(nozzles.ReyOut, nozzles.VelOut, rho, dp.sRatio, K, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // The correction factor acts on the sum only. The stored parts stay uncorrected, so with a
    // factor of 1.1 they add up to less than DPTot.
    dp.DPTot = (dp.DPTubeDistributed + dp.DPTubeConcentrated + dp.DPNozzleIn + dp.DPNozzleOut + dp.DPBend) *
               dp.DPCorrFactor;
  });
}

// ---- Shell side --------------------------------------------------------------------------------------

void Get_DPSHELL(double mRef, double Pdew, double Do, const CondShellGeometry& shell, double LTUBE, double DLTUBE,
                 double ExtSurfaceFlag, double RefNozzleCfg, double poolArea, NozzleData& nozzles, DPResults& dp,
                 vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("Get_DPSHELL", lngErr, sErrMsg, [&] {
    // The properties come from this thread's block, not from an argument, so they must be set for
    // this duty on the same thread before the call.
    const CondFluidProperties& p = PelnaGlobals().CondPhysProp;
    const double Ds = shell.DIshell, N = shell.NTUBES;
    const double As = (Ds * Ds - N * Do * Do) * kPi / 4;  // free cross-section of the shell
    const double Ab = shell.FAreaBaffle * As;               // baffle window
    const double Ain = CircleArea(nozzles.Din), Aout = CircleArea(nozzles.Dout);
    // Hydraulic diameter, four times the free area over the wetted perimeter of tubes and shell;
    // pi cancels. With Ds 0.5, N 100 and Do 0.02 it is (0.25 - 0.04) / (2 + 0.5) = 0.084 m.
    const double Dh = vb::Div(4 * As / kPi, N * Do + Ds);
    const double Le = LTUBE - DLTUBE;
    const double rhoV = (p.RhoVap + p.RhoVapIn) / 2, muV = (p.MuVap + p.MuVapIn) / 2;
    const double rhoL = p.RhoLiq, muL = p.MuLiq;

    // Baffle windows, passed by the condensate with a vapour share.
    double dpBaffles = 0;
    // Without baffles the window area may be zero, so the velocity through it is computed only
    // inside this branch.
    if (vb::Round(shell.BaffleNumber, 3) > 0) {
      const double wb = vb::Div(mRef, rhoL * Ab);
      // The all-liquid head is raised by the density ratio: rhoL / rhoV of 41 gives 1 + 0.6 * 40 =
      // 25 times the liquid value, per baffle.
      dpBaffles = (1 + 0.6 * (vb::Div(rhoL, rhoV) - 1)) * shell.BaffleNumber * wb * wb * rhoL * (1 / 0.6) / 2;
    }
    // Each phase as if it flowed alone with the whole flow.
    const double wV = vb::Div(mRef, As * rhoV), wL = vb::Div(mRef, rhoL * As);
    const double reV = vb::Div(rhoV * wV * Dh, muV), reL = vb::Div(rhoL * wL * Dh, muL);
    // Blasius-type smooth-channel factor, 1.4 times higher on finned tubes.
    const double b = vb::Round(ExtSurfaceFlag, 3) == 0 ? 1.0 : 1.4;
    const double fV = vb::Div(b * 1.1 * 0.0791, vb::Pow(reV, 0.25));
    const double fL = vb::Div(b * 1.1 * 0.0791, vb::Pow(reL, 0.25));
    // These are a quarter of the real gradients. The missing factor 4 cancels in gamma2 and is put
    // back in dpLiquidOnly.
    const double gradV = wV * wV * (fV / Dh) * rhoV / 2, gradL = wL * wL * (fL / Dh) * rhoL / 2;
    const double dpLiquidOnly = 4 * gradL * Le;
    // Two-phase multiplier on the all-liquid drop, averaged over the condensing range.
    const double gamma2 = vb::Div(gradV, gradL);
    // C is a constant of about 0.705. A gamma2 of 1 gives a multiplier of 1, and a gamma2 of 11
    // gives about 8.05.
    const double C = 0.75 * vb::Pow(0.6, 0.77) * vb::Pow(0.4, 0.77) + vb::Pow(0.6, 1.54);
    const double phi2 = 1 + (gamma2 - 1) * C;
    const double dpTwoPhase = phi2 * dpLiquidOnly;
    // Inlet region between the nozzle and the bundle.
    const double dpEntry = 4 * fV * 5 * rhoV * vb::Div(shell.RefNozzleDistance, Dh) * wV * wV / 2;
    // Momentum recovered as the vapour condenses (negative).
    const double massVelocity = vb::Div(mRef, As);
    // With 20 kg/(m2 s), liquid at 1000 and vapour at 20 kg/m3 this is 400 * (0.001 - 0.05) =
    // -19.6 Pa.
    const double dpMomentum = massVelocity * massVelocity * (vb::Div(1, rhoL) - vb::Div(1, p.RhoVapIn));

    // Liquid outlet nozzle below the condensate pool.
    double sigmaOut = 0.25;
    if (poolArea > 0) {
      const bool twoOutlets = vb::Round(RefNozzleCfg - 1, 2) == 0 || vb::Round(RefNozzleCfg - 4, 2) == 0;
      // Configurations 1 and 4 divide by twice the pool area, the others by four times. An Aout of
      // 0.01 over a pool of 0.1 gives 0.05 or 0.025. The cap keeps the ratio from exceeding 1 over
      // a small pool.
      sigmaOut = std::min(1.0, vb::Div(Aout, (twoOutlets ? 2 : 4) * poolArea));
    }
    nozzles.VelOut = vb::Div(mRef, rhoL * Aout);
    nozzles.ReyOut = vb::Div(nozzles.VelOut * rhoL * nozzles.Dout, muL);
    double K = 0;
    const double dpOut = Get_DPnozzle_OUT(nozzles.ReyOut, nozzles.VelOut, rhoL, sigmaOut, K, lngErr, sErrMsg);
    if (lngErr > 0) return;
    // Vapour inlet nozzle and the impingement on the first tubes.
    const double sigmaIn = vb::Div(Ain, As);
    nozzles.VelIn = vb::Div(mRef, Ain * p.RhoVapIn);
    nozzles.ReyIn = vb::Div(nozzles.VelIn * p.RhoVapIn * nozzles.Din, p.MuVapIn);
    const double dpIn = Get_DPnozzle_IN(nozzles.ReyIn, nozzles.VelIn, p.RhoVapIn, sigmaIn, K, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double dpImpingement = nozzles.VelIn * nozzles.VelIn * 1.2 * p.RhoVapIn / 2;

    // The stored inlet figure includes impingement and the entry region. Two-phase friction and
    // momentum recovery go into DPTot alone, so the stored parts do not add up to it.
    dp.DPNozzleIn = dpIn + dpImpingement + dpEntry;
    dp.DPNozzleOut = dpOut;
    dp.DPShell = dpBaffles;
    dp.DPTot = vb::Checked(dpBaffles + dp.DPNozzleIn + dpTwoPhase + dpOut + dpMomentum);
  });
}

void Get_DPSHELL_1PH(double mRef, double unused, double Do, double Dr, const CondShellGeometry& shell, double LTUBE,
                     double DLTUBE, double ExtSurfaceFlag, NozzleData& nozzles, DPResults& dp,
                     const CondFluidProperties& vapour, double TubeDisposition, double FlagDPE, vb::Long& lngErr,
                     std::string& sErrMsg) {
  st::ErrorFrame("Get_DPSHELL_1PH", lngErr, sErrMsg, [&] {
    const double Ds = shell.DIshell, N = shell.NTUBES, Nb = shell.BaffleNumber;
    // The fins are averaged into a plain tube midway between tip and root for the free
    // cross-section.
    const double Dm = (Do + Dr) / 2;
    const double As = (Ds * Ds - N * Dm * Dm) * kPi / 4;
    const double Ain = CircleArea(nozzles.Din), Aout = CircleArea(nozzles.Dout);
    const double rhoM = (vapour.RhoVapIn + vapour.RhoVap) / 2, muM = (vapour.MuVapIn + vapour.MuVap) / 2;

    // Cross flow over the bundle between the baffles (Kern).
    double dpBundle = 0;
    if (vb::Round(Nb, 3) > 0) {
      // The method switch is tested only when there are baffles; without them any value passes and
      // the bundle drop stays 0.
      if (vb::Round(FlagDPE - 1, 3) != 0) {
        lngErr = st::kBlockingCheck;
        sErrMsg = st::AddWarning("", "W5101", vb::Format(FlagDPE, "0.0"), vb::NotAvailable, 18);
        return;
      }
      const double De = Get_DE_KERN(TubeDisposition, shell.TubePitch, Do, lngErr, sErrMsg);
      if (lngErr > 0) return;
      const double Gs = Get_Gs_KERN(mRef, shell.TubePitch, Do, shell, shell.BaffleSpacing, lngErr, sErrMsg);
      if (lngErr > 0) return;
      const double re = vb::Div(Gs * De, muM);
      // Kern's factor falls slowly with Reynolds number: at 10000 it is exp(0.576 - 1.750), about
      // 0.31.
      const double f = vb::Exp(0.576 - 0.19 * vb::Log(re));
      // Nb baffles make Nb + 1 crossings of the shell diameter, so 4 baffles count five times.
      dpBundle = vb::Div(Gs * Gs * f * (Nb + 1) * Ds, 2 * rhoM * De);
    }
    // Vapour faster than 35 m/s in a nozzle: noise and erosion, not an acceptable design.
    constexpr vb::Single kMaxNozzleVelocity = 35;
    nozzles.VelOut = vb::Div(mRef, vapour.RhoVap * Aout);
    // Comparing as Single makes a velocity within rounding of 35 count as 35 and block. The outlet
    // is tested before the inlet, so when both are too fast only the outlet is reported.
    if (vb::CSng(nozzles.VelOut) >= kMaxNozzleVelocity) {
      lngErr = st::kBlockingCheck;
      sErrMsg = st::AddWarning("", "W5608", st::Figure(nozzles.VelOut), vb::NotAvailable, 16);
      return;
    }
    nozzles.ReyOut = vb::Div(vapour.RhoVap * nozzles.VelOut * nozzles.Dout, vapour.MuVap);
    double K = 0;
    const double dpOut =
        Get_DPnozzle_OUT(nozzles.ReyOut, nozzles.VelOut, vapour.RhoVap, vb::Div(Aout, As), K, lngErr, sErrMsg);
    if (lngErr > 0) return;
    nozzles.VelIn = vb::Div(mRef, vapour.RhoVapIn * Ain);
    if (vb::CSng(nozzles.VelIn) >= kMaxNozzleVelocity) {
      lngErr = st::kBlockingCheck;
      sErrMsg = st::AddWarning("", "W5609", st::Figure(nozzles.VelIn), vb::NotAvailable, 16);
      return;
    }
    nozzles.ReyIn = vb::Div(vapour.RhoVapIn * nozzles.VelIn * nozzles.Din, vapour.MuVapIn);
    const double dpIn =
        Get_DPnozzle_IN(nozzles.ReyIn, nozzles.VelIn, vapour.RhoVapIn, vb::Div(Ain, As), K, lngErr, sErrMsg);
    if (lngErr > 0) return;
    const double dpImpingement = nozzles.VelIn * nozzles.VelIn * 1.2 * vapour.RhoVapIn / 2;

    // The record is filled only after every check has passed, although the nozzle velocities may
    // already be written when a limit blocks.
    dp.DPNozzleIn = dpIn + dpImpingement;
    dp.DPNozzleOut = dpOut;
    dp.DPShell = dpBundle;
    dp.DPTot = vb::Checked(dp.DPNozzleIn + dpBundle + dpOut);
  });
}

}  // namespace pelna
