// The desuperheater ratings: superheated refrigerant vapour cooled on the shell side (Kern's
// single-phase method, no condensation) by brine in the tubes.
//
// MakeRatingDesuperheater checks a fully given duty: from both fluids' inlet and outlet temperatures
// it finds the overall coefficient, the surface the duty needs and the model's surface margin.
// MakeRatingDesuperheater_NTU predicts what a model does: from the inlet temperatures it iterates
// the effectiveness-NTU method until both outlet temperatures settle, and reports the capacity and
// its margin against the required one.
#include <cmath>
#include <string>

#include "PELNA_mALFAE.h"
#include "PELNA_mALFAI.h"
#include "pelna/CondSlots.h"
#include "PELNA_mDP.h"
#include "ST_mUtility_cond.h"
#include "cSTCondOutside.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mEffectiveness.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mUtility.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

constexpr double NA = vb::NotAvailableDbl;

// Passes of the wall iteration, of the outlet-pressure iteration and of the outer NTU iteration.
constexpr int kMaxWallIterations = 26;
constexpr int kMaxPressureIterations = 11;
constexpr int kMaxNtuIterations = 26;
// A shell-side pressure drop above 0.7 bar is worth a warning: the vapour loses too much of its
// condensing pressure before the condenser.
constexpr double kShellDropWarning = 0.7;

// Effectiveness of the flow-arrangement code. Two shell passes with more than two tube passes are
// two one-shell 2N exchangers in series, each with half the transfer units (Kays and London,
// Compact Heat Exchangers, 3rd ed., 1984: series coupling of identical exchangers).
double Effectiveness(double C, double NTU, vb::Integer code, bool counterCurrent, std::string& sErrMsg,
                     vb::Long& lngErr) {
  if (code != st::kArrangementTwoShell2N)
    return st::Get_ThermalEfficiency(C, NTU, code, counterCurrent, sErrMsg, lngErr);
  const double e1 = st::Get_ThermalEfficiency_1_2N(C, NTU / 2, sErrMsg, lngErr);
  if (lngErr > 0) return 0;
  if (std::abs(C - 1) < 1e-6) return 2 * e1 / (1 + e1);
  const double x = std::pow(vb::Div(1 - e1 * C, 1 - e1), 2);
  return vb::Div(x - 1, x - C);
}

}  // namespace

void cSTCondOutside::MakeRatingDesuperheater(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                             com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateDesuperheater(false, "MakeRatingDesuperheater", sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

void cSTCondOutside::MakeRatingDesuperheater_NTU(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                                 com::Array<vb::Single>& sngOUT, vb::Long& lngErr,
                                                 std::string& sErrMsg) {
  RateDesuperheater(true, "MakeRatingDesuperheater_NTU", sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

void cSTCondOutside::RateDesuperheater(bool byNTU, std::string_view routine, com::Array<vb::Single>& sngIN,
                                       com::Array<vb::Single>& sngCheckValue, com::Array<vb::Single>& sngOUT,
                                       vb::Long& lngErr, std::string& sErrMsg) {
  namespace I = CondRatingIn;
  namespace D = DesupRatingIn;
  namespace K = CondRatingCheck;
  namespace O = CondRatingOut;
  namespace DO = DesupRatingOut;
  st::ErrorFrame(routine, lngErr, sErrMsg, [&] {
    PelnaGlobalsBlock& G = PelnaGlobals();
    const auto in = [&](int s) -> double { return sngIN(s); };
    const auto chk = [&](int s) -> double { return sngCheckValue(s); };
    const auto put = [&](int s, double v) { sngOUT(s) = vb::CSng(v); };
    const auto failed = [&] { return lngErr > 0; };

    lngErr = 0;
    st::FillSingleArray(sngOUT, NA);
    CondFluidProperties brine;
    InitTubeSideProperties(brine);

    // Limits and inputs.
    const double ReMin = chk(K::ReMin), Vmin1 = chk(K::Vmin1), Vmin2 = chk(K::Vmin2), Vmax1 = chk(K::Vmax1),
                 Vmax2 = chk(K::Vmax2), FoulingIntMin = chk(K::FoulingIntMin), FoulingIntMax = chk(K::FoulingIntMax),
                 Pmax = chk(K::Pmax), TolWallT = chk(K::TolWallT);
    double VnozMax1 = NA, VnozMax2 = NA, WMAX = NA;
    if (byNTU) {
      VnozMax1 = chk(K::VnozMax1);
      VnozMax2 = chk(K::VnozMax2);
      WMAX = chk(K::WMAX);
    }
    const vb::Long brineCode = FluidCode(in(I::BrineCode));
    const double conc = in(I::BrineConc);
    brine.RefCode = brineCode;
    if (brineCode == kUserFluidCode) {
      brine.CpLiq = in(I::UserFluidCp);
      brine.LambdaLiq = in(I::UserFluidConductivity);
      brine.RhoLiq = in(I::UserFluidDensity);
      brine.MuLiq = in(I::UserFluidViscosity);
      brine.Tfreeze = in(I::UserFluidFreezing);
    }
    const vb::Long refCode = FluidCode(in(I::RefCode));
    const double Q = in(I::Q), wTi = in(I::wTi), wTu = in(I::wTu), wMV = in(I::wMV), FoulingInt = in(I::FoulingInt);
    const double rMFR = in(D::rMFR), rTi = in(D::rTi), rTu = in(D::rTu), rPin = in(D::rPin);
    const double FoulingExt = in(I::FoulingExt);
    if (!byNTU) G.dblReuseRPP = in(I::ReusePhysProp);
    CondMethodFlags flags;
    flags.FlowArrangement = in(I::FlowArrangement);
    flags.FlagDPI = in(I::FlagDPI);
    flags.FlagDPE = in(I::FlagDPE);
    flags.FlagALFAI = in(I::FlagALFAI);
    flags.FlagALFAE = in(I::FlagALFAE);
    const double NPRef = in(I::NPRef), NPASSES = in(I::NPASSES);
    CondShellGeometry shell;
    CondTubeData tube;
    TubeGeometry& outside = tube.Outside;
    TubeGeometry& inside = tube.Inside;
    NozzleData refNoz, brineNoz;
    DPResults dpShell, dpTube;
    shell.NTUBES = in(I::NTUBES);
    shell.NTALIGNED = in(I::NTALIGNED);
    tube.LTUBE = in(I::LTUBE);
    tube.DLTUBE = in(I::DLTUBE);
    shell.DIshell = in(I::DIshell);
    flags.RefNozzleCfg = in(I::RefNozzleCfg);
    shell.FAreaBaffle = in(I::FAreaBaffle);
    shell.BaffleNumber = in(I::BaffleNumber);
    tube.CONDUCTIVITY = in(I::CONDUCTIVITY);
    refNoz.Din = in(I::refin);
    refNoz.Dout = in(I::refout);
    brineNoz.Din = in(I::BRINEIN);
    brineNoz.Dout = in(I::BRINEOUT);
    dpTube.sRatio = in(I::sRatio);
    shell.TubePitch = in(I::TubePitch);
    flags.TubeDisposition = in(I::TubeDisposition);
    tube.SextM = in(I::SextM);
    outside.Dbase = in(I::DEbase);
    outside.Dtip = in(I::DEtip);
    outside.FinHeight = in(I::FinHE);
    outside.FinThickness = in(I::FinThE);
    outside.Theta = in(I::Theta) / 180 * kPi;
    outside.FinPitch = in(I::FinPitch);
    flags.ExtSurfaceFlag = in(I::ExtSurfaceFlag);
    tube.SintM = in(I::SintM);
    inside.Dbase = in(I::DIbase);
    inside.Dtip = in(I::DItip);
    inside.NStart = in(I::NSTART);
    inside.FinHeight = in(I::FinHI);
    inside.HelixAngle = in(I::Alfa);
    dpTube.FFenh = in(I::FFenh);
    dpTube.FBEND = in(I::Factor83);
    const double CorrFactorQ = in(I::CorrFactorQ);
    dpTube.DPCorrFactor = in(I::CorrFactorDP);
    if (byNTU) {
      shell.NTTxP1 = in(I::NTTxP1);
      shell.NTTxP2 = in(I::NTTxP2);
      shell.NTTxP3 = in(I::NTTxP3);
      shell.NTTxP4 = in(I::NTTxP4);
    }

    // Derived geometry.
    const double L = tube.LTUBE - tube.DLTUBE;
    shell.BaffleSpacing = vb::Div(L, shell.BaffleNumber + 1);
    const double SR = vb::Div(tube.SextM, tube.SintM);
    shell.HTubePitch = Get_HTubePitch(flags.TubeDisposition, shell.TubePitch, lngErr, sErrMsg);
    if (failed()) return;
    shell.VTubePitch = Get_VTubePitch(flags.TubeDisposition, shell.TubePitch, lngErr, sErrMsg);
    if (failed()) return;
    const double nozzleFactor = Get_NozzleCfgFactor(flags.RefNozzleCfg);
    const double Sext = st::Get_QfromDT(shell.NTUBES, tube.LeadingDoubles(), tube.SextM);

    put(O::BrineCode, brineCode);
    put(O::BrineConc, conc);
    put(O::RefCode, refCode);
    put(O::Q, Q);
    put(O::wMV, wMV);
    put(O::wTi, wTi);
    put(O::Sext, Sext);
    put(DO::rTi, rTi);
    put(DO::rMFR, rMFR);
    put(DO::wTu, wTu);
    put(DO::rTu, rTu);
    put(DO::rPin, rPin);

    CheckShellTubeCount(shell, lngErr, sErrMsg);
    if (failed()) return;
    flags.FlowCode = Get_FlowArrangementCode(NPASSES, NPRef);
    const bool cc = IsCounterCurrentFlow(NPASSES, flags.FlowArrangement);

    // Superheated-vapour property set.
    CondFluidProperties vapour;
    if (byNTU) {
      vapour.RefCode = refCode;
      CalculateDesupRPP(rTi, rTu, rPin, rPin, Pmax, vapour, lngErr, sErrMsg);
      if (failed()) return;
    } else {
      G.CondPhysProp.RefCode = refCode;
      if (!(vb::Round(G.dblReuseRPP, 3) > 0)) {
        CalculateDesupRPP(rTi, rTu, rPin, rPin, Pmax, G.CondPhysProp, lngErr, sErrMsg);
        if (failed()) return;
      }
      vapour = G.CondPhysProp;
    }

    CheckDesupInputData(wTi, wTu, wMV, vapour.Tdew, rPin, rTi, rTu, rMFR, Q, sngCheckValue, cc, lngErr, sErrMsg);
    if (failed()) return;
    CheckFoulingInt(FoulingInt, FoulingIntMin, FoulingIntMax, lngErr, sErrMsg);
    if (failed()) return;
    const double Rfi = FoulingInt - FoulingIntMin;
    double velCheck = 0;
    if (byNTU) {
      double wmax = 0;
      CheckMaxBrineFlow(wMV, WMAX, wmax, Vmax2, VnozMax2, shell.NTUBES, shell.NTTxP1, shell.NTTxP2, shell.NTTxP3,
                        shell.NTTxP4, NPASSES, inside.Dbase, brineNoz.Din, lngErr, sErrMsg);
      if (failed()) return;
      put(DO::wWMAX, wmax);
    }
    CheckTubeVelocity(wMV, velCheck, shell.NTUBES, shell.NTTxP1, shell.NTTxP2, shell.NTTxP3, shell.NTTxP4, NPASSES,
                      inside.Dbase, Vmin1, Vmin2, Vmax1, Vmax2, lngErr, sErrMsg);
    if (failed()) return;
    if (byNTU) {
      put(DO::wVelTube, velCheck);
      double wmin = 0;
      Get_MinBrineFlow(wmin, Vmin1, shell.NTUBES, shell.NTTxP1, shell.NTTxP2, shell.NTTxP3, shell.NTTxP4, NPASSES,
                       inside.Dbase, lngErr, sErrMsg);
      if (failed()) return;
      put(DO::wWMIN, wmin);
      CheckBrineNozzleVelocity(wMV, brineNoz.Din, VnozMax1, VnozMax2, lngErr, sErrMsg);
      if (failed()) return;
    }

    // Shell-side pressure drop with the vapour set as it stands; the outlet pressure.
    double DPshell = 0, Pout = rPin;
    const auto shellDrop = [&] {
      Get_DPSHELL_1PH(rMFR, rPin, outside.Dtip, outside.Dbase, shell, tube.LTUBE, tube.DLTUBE, flags.ExtSurfaceFlag,
                      refNoz, dpShell, vapour, flags.TubeDisposition, flags.FlagDPE, lngErr, sErrMsg);
      if (failed()) return;
      DPshell = dpShell.DPTot;
      Pout = rPin - DPshell;
    };
    const auto warnShellDrop = [&] {
      if (DPshell / 100000 > kShellDropWarning)
        sErrMsg = st::AddWarning(sErrMsg, "W0042", vb::Format(DPshell, "0"), vb::NotAvailable, 17);
    };

    // Corrected mean temperature difference of the four terminal temperatures.
    double LMTD = 0, F = 0, DTeff = 0;
    const auto meanDifference = [&](double wOut, double rOut) {
      double dt1 = cc ? rOut - wTi : rOut - wOut;
      double dt2 = cc ? rTi - wOut : rTi - wTi;
      LMTD = CalculateDTML(dt1, dt2, lngErr, sErrMsg);
      if (failed()) return;
      F = st::Get_TFactor(flags.FlowCode, wTi, wOut, rTi, rOut, lngErr, sErrMsg);
      if (failed()) return;
      DTeff = F * LMTD;
    };

    // Tube wall: the film drops split the mean difference in proportion to the film resistances.
    double alphaE = 0, alphaI = 0, Kall = 0, dTs = 0, dTt = 0, velTube = 0;
    const double Rw = tube.SextM * vb::Log(vb::Div(outside.Dbase, inside.Dbase)) / (6.2831852 * tube.CONDUCTIVITY);
    const auto wallIteration = [&](double Tm) {
      dTs = dTt = DTeff / 2;
      bool converged = false;
      int k = 0;
      do {
        ++k;
        alphaE = CalculateALFAEdesup(flags, vapour, rMFR, dTs, tube, shell, lngErr, sErrMsg);
        if (failed()) return;
        const double Tw = Tm + dTt;
        alphaI = CalculateALFAI(flags.FlagALFAI, tube.SintM, wMV, shell.NTUBES, NPASSES, Tm, Tw, inside, L, brine,
                                velTube, lngErr, sErrMsg);
        if (failed()) return;
        Kall = vb::Div(1, Rfi * SR + vb::Div(SR, alphaI) + Rw + FoulingExt + vb::Div(1, alphaE));
        Kall = CorrFactorQ * Kall * nozzleFactor;
        const double dTsNew = vb::Div(DTeff * Kall, alphaE);
        const double dTtNew = vb::Div(DTeff * Kall * SR, alphaI);
        converged = std::abs(dTsNew - dTs) < TolWallT && std::abs(dTtNew - dTt) < TolWallT;
        dTs = dTsNew;
        dTt = dTtNew;
      } while (!converged && k < kMaxWallIterations);
      if (k >= kMaxWallIterations)
        sErrMsg = st::AddWarning(sErrMsg, "W0035", vb::NotAvailable, vb::NotAvailable, 18);
    };

    // Tube side at the mean brine temperature: Reynolds check and pressure drop.
    const auto tubeSide = [&](double Tm) {
      CheckBrineReynolds(wMV, shell.NTUBES, NPASSES, inside.Dbase, Tm, brine.RhoLiq, brine.MuLiq, ReMin, lngErr,
                         sErrMsg);
      if (failed()) return;
      double rho = brine.RhoLiq, mu = brine.MuLiq, re = 0;
      Get_DPTUBE(wMV, shell.NTUBES, NPASSES, Tm, flags, inside, tube.LTUBE, vb::Div(inside.Dbase, shell.TubePitch),
                 brineNoz, rho, mu, velTube, re, dpTube, lngErr, sErrMsg);
      if (failed()) return;
      put(O::wREYtube, re);
    };

    double Tm = (wTi + wTu) / 2, wOut = wTu, rOut = rTu;
    if (!byNTU) {
      shellDrop();
      if (failed()) return;
      warnShellDrop();
      meanDifference(wTu, rTu);
      if (failed()) return;
      wallIteration(Tm);
      if (failed()) return;
      const double Sreq = vb::Div(Q, Kall * DTeff);
      put(DO::Result, Sreq);
      put(DO::Margin, (Sext - Sreq) * 100 / Sreq);
      tubeSide(Tm);
      if (failed()) return;
      put(DO::wVelTube, velTube);
    } else {
      double Pprev = rPin;
      bool brineSettled = false, vapourSettled = false;
      double eps = 0, NTU = 0, Cmin = 0, Cmax = 0, C = 0, Qcalc = 0, wNew = wTu;
      for (int n = 1;; ++n) {
        // Outlet pressure and the outlet vapour's properties at it.
        int p = 0;
        bool pressureSettled = false;
        do {
          ++p;
          shellDrop();
          if (failed()) return;
          CalculateDesupRPP(rTi, rTu, rPin, Pout, Pmax, vapour, lngErr, sErrMsg);
          if (failed()) return;
          pressureSettled = std::abs(Pout - Pprev) / Pprev < 0.001;
          Pprev = Pout;
        } while (!pressureSettled && p < kMaxPressureIterations);
        if (p >= kMaxPressureIterations)
          sErrMsg = st::AddWarning(sErrMsg, "W0585", vb::NotAvailable, vb::NotAvailable, 18);
        warnShellDrop();

        // Heat-capacity rates and the largest heat flow the inlet temperatures allow.
        Tm = (wTi + wOut) / 2;
        const double Cb = GetBrineCapacityRate(st::kTubeSide, wMV, Tm, brine);
        const double Cr = rMFR * (vapour.CpVapIn + vapour.CpVap) / 2;
        Cmin = std::min(Cb, Cr);
        Cmax = std::max(Cb, Cr);
        C = vb::Div(Cmin, Cmax);
        if (C < 1e-5) C = 0;
        const double Qmax = std::abs(wTi - rTi) * Cmin;

        meanDifference(wOut, rOut);
        if (failed()) return;
        wallIteration(Tm);
        if (failed()) return;
        NTU = vb::Div(Kall * Sext, Cmin);
        eps = Effectiveness(C, NTU, flags.FlowCode, vb::CInt(vb::Round(flags.FlowArrangement, 2)) != 0, sErrMsg,
                            lngErr);
        if (failed()) return;
        Qcalc = eps * Qmax;
        const double rNew = rTi > wTi ? rTi - vb::Div(Qcalc, Cr) : rTi + vb::Div(Qcalc, Cr);
        wNew = rTi > wTi ? wTi + vb::Div(Qcalc, Cb) : wTi - vb::Div(Qcalc, Cb);
        tubeSide(Tm);
        if (failed()) return;

        if (std::abs(wOut - wNew) < in(D::ConvTol2)) brineSettled = true;
        if (std::abs(rOut - rNew) < in(D::ConvTol1)) vapourSettled = true;
        if (brineSettled && vapourSettled) break;
        wOut = wNew;
        rOut = rNew;
        if (n >= kMaxNtuIterations) {
          sErrMsg = st::AddWarning(sErrMsg, "W0580", vb::NotAvailable, vb::NotAvailable, 18);
          break;
        }
      }
      st::CheckTFactor(2, flags.FlowCode, wTi, wOut, rTi, rOut, lngErr, sErrMsg);
      if (failed()) return;
      put(DO::Result, Qcalc);
      put(DO::Margin, (Qcalc - Q) * 100 / Q);
      put(DO::rTuCalc, rOut);
      put(DO::wTuCalc, wOut);
      put(DO::Epsilon, eps);
      put(DO::NTU, NTU);
      put(DO::Cmin, Cmin);
      put(DO::Cmax, Cmax);
      put(DO::CapacityRatio, C);
      put(DO::ConvTol1, in(D::ConvTol1));
      put(DO::ConvTol2, in(D::ConvTol2));
      Tm = (wTi + wNew) / 2;
    }
    if (!byNTU) {
      st::CheckTFactor(2, flags.FlowCode, wTi, wTu, rTi, rTu, lngErr, sErrMsg);
      if (failed()) return;
    }

    // Outputs.
    put(DO::DTML, LMTD);
    put(DO::wTmean, Tm);
    put(DO::DTeff, DTeff);
    put(DO::TFactor, F);
    put(DO::DTshell, dTs);
    put(DO::DTtube, dTt);
    put(O::FFtube, dpTube.FF);
    put(O::wVelNozzleIn, brineNoz.VelIn);
    put(O::wReyNozzleIn, brineNoz.ReyIn);
    put(O::wVelNozzleOut, brineNoz.VelOut);
    put(O::wReyNozzleOut, brineNoz.ReyOut);
    put(O::wDPNozzleIn, dpTube.DPNozzleIn);
    put(O::wDPNozzleOut, dpTube.DPNozzleOut);
    put(O::wDPTubeDistributed, dpTube.DPTubeDistributed);
    put(O::wDPTubeConcentrated, dpTube.DPTubeConcentrated);
    put(O::wDPBend, dpTube.DPBend);
    put(O::wDPTot, dpTube.DPTot);
    put(DO::rTdew, vapour.Tdew);
    put(DO::rPout, Pout);
    put(O::rVelNozzleIn, refNoz.VelIn);
    put(O::rReyNozzleIn, refNoz.ReyIn);
    put(O::rVelNozzleOut, refNoz.VelOut);
    put(O::rReyNozzleOut, refNoz.ReyOut);
    put(O::rDPNozzleIn, dpShell.DPNozzleIn);
    put(O::rDPNozzleOut, dpShell.DPNozzleOut);
    put(O::rDPShell, dpShell.DPShell);
    put(O::rDPTot, dpShell.DPTot);
    put(DO::rAlfa, alphaE);
    put(DO::wAlfa, alphaI);
    put(DO::K, Kall);
    put(DO::VapInCp, vapour.CpVapIn);
    put(DO::VapInCp + 1, vapour.LambdaVapIn);
    put(DO::VapInCp + 2, vapour.RhoVapIn);
    put(DO::VapInCp + 3, vapour.MuVapIn);
    put(DO::VapInH, vapour.Hin);
    put(DO::VapOutCp, vapour.CpVap);
    put(DO::VapOutCp + 1, vapour.LambdaVap);
    put(DO::VapOutCp + 2, vapour.RhoVap);
    put(DO::VapOutCp + 3, vapour.MuVap);
    put(DO::VapOutH, vapour.Hout);
    put(O::FlowArrangement, in(I::FlowArrangement));
    if (!byNTU) put(O::ReusePhysProp, G.dblReuseRPP);
    put(O::FlagDPI, in(I::FlagDPI));
    put(O::FlagDPE, in(I::FlagDPE));
    put(O::Case147, flags.FlowCode);
    put(O::FlagALFAI, in(I::FlagALFAI));
    put(O::FlagALFAE, in(I::FlagALFAE));
    put(DO::BaffleSpacing, shell.BaffleSpacing);
    for (int s = I::NPRef; s <= I::CONDUCTIVITY; ++s) put(O::NPRef + (s - I::NPRef), in(s));
    put(O::InRefNozzleDistance, 0);
    for (int s = I::refin; s <= I::sRatio; ++s) put(O::refin + (s - I::refin), in(s));
    put(O::HTubePitch, shell.HTubePitch);
    put(O::TubeDisposition, in(I::TubeDisposition));
    put(O::VTubePitch, shell.VTubePitch);
    for (int s = I::SextM; s <= I::FinThE; ++s) put(O::SextM + (s - I::SextM), in(s));
    put(O::ThetaRad, outside.Theta);
    put(O::FinPitch, in(I::FinPitch));
    put(O::Gamma, 0);
    put(O::ExtSurfaceFlag, in(I::ExtSurfaceFlag));
    put(O::InFoulingExt, FoulingExt);
    put(O::TubePitch, shell.TubePitch);
    for (int s = I::SintM; s <= I::IntSurfaceFlag; ++s) put(O::SintM + (s - I::SintM), in(s));
    put(O::InFoulingInt, FoulingInt);
    for (int s = I::FFenh; s <= I::Flag86; ++s) put(O::FFenh + (s - I::FFenh), in(s));
    AssignPhysPropBrine(brineCode, brine, sngOUT, true, lngErr, sErrMsg);
  });
}

}  // namespace pelna
