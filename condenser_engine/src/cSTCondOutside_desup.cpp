// The desuperheater ratings: superheated refrigerant vapour cooled on the shell side (Kern's
// single-phase method, no condensation) by brine in the tubes.
//
// MakeRatingDesuperheater checks a fully given duty: from both fluids' inlet and outlet temperatures
// it finds the overall coefficient, the surface the duty needs and the model's surface margin.
// MakeRatingDesuperheater_NTU predicts what a model does: from the inlet temperatures it iterates
// the effectiveness-NTU method until both outlet temperatures settle, and reports the capacity and
// its margin against the required one.
//
// Both run as the steps of DesuperheaterRating on its state record, as the condenser rating does
// (CondenserRating.h): the shared inputs and checks of ShellRatingInputs.h, then the rating of the
// chosen method, then the outputs. A step that ends the rating throws st::StatusStop.
#include <algorithm>
#include <cmath>
#include <string>

#include "PELNA_mALFAE.h"
#include "PELNA_mALFAI.h"
#include "pelna/CondSlots.h"
#include "NtuSettling.h"
#include "PELNA_mDP.h"
#include "ST_mUtility_cond.h"
#include "ShellRating.h"
#include "cSTCondOutside.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mEffectiveness.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mRatingRecord.h"
#include "engine_common/ST_mUtility.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

constexpr double NA = vb::NotAvailableDbl;
namespace I = CondRatingIn;
namespace D = DesupRatingIn;
namespace O = CondRatingOut;
namespace DO = DesupRatingOut;

// Passes of the wall iteration and of the outlet-pressure iteration (the outer NTU iteration's are
// its stop rule's, NtuSettling.h).
constexpr int kMaxWallIterations = 26;
constexpr int kMaxPressureIterations = 11;
// A shell-side pressure drop above 0.7 bar is worth a warning: the vapour loses too much of its
// condensing pressure before the condenser.
constexpr double kShellDropWarning = 0.7;
// Below this span of the vapour's temperatures, K, its mean specific heat is the two ends' mean
// (the enthalpy difference over the span loses its digits).
constexpr double kSpanForEnthalpies = 0.01;
// A vapour outlet this far below the dew temperature, K, is below it (the outlet iteration's own
// tolerance is finer).
constexpr double kBelowDew = 1e-3;

// One desuperheater rating: its context, inputs, the state of its iterations and its steps.
struct DesuperheaterRating : ShellRating {
  DesuperheaterRating(cSTCondOutside& engine, bool byNTU, const st::RatingArrays& arrays,
                      const st::EngineStatus& status)
      : ShellRating(engine, arrays, status), byNTU(byNTU) {}

  const bool byNTU;

  // Inputs beside the shared ones.
  double rMFR = 0, rTi = 0, rTu = 0, rPin = 0;  // vapour flow kg/s, inlet and outlet degC, inlet Pa
  double SR = 0, Sext = 0, Rw = 0;               // surface ratio, outside surface m2, wall resistance
  bool cc = false;                               // counter-current
  CondFluidProperties vapour;
  CondFluidProperties inletSet;  // the NTU method's first set, whose inlet states every later one shares
  BrineFlowCheck flow;

  // State of the rating.
  double DPshell = 0, Pout = 0;                  // shell-side drop and outlet pressure, Pa
  double LMTD = 0, F = 0, DTeff = 0;             // mean difference, T factor, corrected difference
  double alphaE = 0, alphaI = 0, Kall = 0, dTs = 0, dTt = 0, velTube = 0;
  double Tm = 0;                                 // mean brine temperature

  void Run() {
    status.lngErr = 0;
    st::FillSingleArray(a.sngOUT, NA);
    ReadInputs();
    ComputeProperties();
    CheckInputs();
    if (byNTU)
      RateByNTU();
    else
      RateByLMTD();
    WriteResults();
    WriteEchoes();
    engine.AssignPhysPropBrine(x.brineCode, x.brine, a.sngOUT, true, status.lngErr, status.sErrMsg);
  }

  // The shared inputs, the vapour side's own, the derived geometry, the echo and the tube layout.
  void ReadInputs() {
    ReadShellInputs(byNTU);
    rMFR = a.In(D::rMFR);
    rTi = a.In(D::rTi);
    rTu = a.In(D::rTu);
    rPin = a.In(D::rPin);
    if (!byNTU) G.dblReuseRPP = a.In(I::ReusePhysProp);
    x.shell.BaffleSpacing = vb::Div(x.L, x.shell.BaffleNumber + 1);
    SR = vb::Div(x.tube.SextM, x.tube.SintM);
    SetTubePitches();
    Sext = x.Surface(x.shell.NTUBES);

    WriteDutyEcho();
    a.Put(DO::rTi, rTi);
    a.Put(DO::rMFR, rMFR);
    a.Put(DO::wTu, x.wTu);
    a.Put(DO::rTu, rTu);
    a.Put(DO::rPin, rPin);

    CheckTubeLayout();
    cc = IsCounterCurrentFlow(x.NPASSES, x.flags.FlowArrangement);
  }

  // The superheated vapour's property set: the NTU method's own; the LMTD method's in the module's
  // set, computed or reused from the previous rating on this thread.
  void ComputeProperties() {
    const double Pmax = x.limits.Pmax;
    if (byNTU) {
      vapour.RefCode = x.refCode;
      CalculateDesupRPP(rTi, rTu, rPin, rPin, Pmax, vapour, status.lngErr, status.sErrMsg);
      status.Check();
      inletSet = vapour;
    } else {
      G.CondPhysProp.RefCode = x.refCode;
      if (!(vb::Round(G.dblReuseRPP, 3) > 0)) {
        CalculateDesupRPP(rTi, rTu, rPin, rPin, Pmax, G.CondPhysProp, status.lngErr, status.sErrMsg);
        status.Check();
      }
      vapour = G.CondPhysProp;
    }
  }

  void CheckInputs() {
    CheckDesupInputData(x.wTi, x.wTu, x.wMV, vapour.Tdew, rPin, rTi, rTu, rMFR, x.Q, a.sngCheckValue, cc,
                        status.lngErr, status.sErrMsg);
    status.Check();
    flow = CheckBrineFlow(byNTU, {DO::wWMAX, DO::wVelTube, DO::wWMIN});
  }

  // Shell-side pressure drop with the vapour set as it stands; the outlet pressure.
  void ShellDrop() {
    Get_DPSHELL_1PH(rMFR, rPin, x.tube.Outside.Dtip, x.tube.Outside.Dbase, x.shell, x.tube.LTUBE, x.tube.DLTUBE,
                    x.flags.ExtSurfaceFlag, x.refNoz, x.dpShell, vapour, x.flags.TubeDisposition, x.flags.FlagDPE,
                    status.lngErr, status.sErrMsg);
    status.Check();
    DPshell = x.dpShell.DPTot;
    Pout = rPin - DPshell;
  }

  void WarnShellDrop() {
    if (DPshell / 100000 > kShellDropWarning)
      status.sErrMsg = st::AddWarning(status.sErrMsg, "W0042", st::Figure(DPshell, 0), vb::NotAvailable, 17);
  }

  // Corrected mean temperature difference of the four terminal temperatures.
  void MeanDifference(double wOut, double rOut) {
    const double wTi = x.wTi;
    double dt1 = cc ? rOut - wTi : rOut - wOut;
    double dt2 = cc ? rTi - wOut : rTi - wTi;
    LMTD = engine.CalculateDTML(dt1, dt2, status.lngErr, status.sErrMsg);
    status.Check();
    F = st::Get_TFactor(x.flags.FlowCode, wTi, wOut, rTi, rOut, status.lngErr, status.sErrMsg);
    status.Check();
    DTeff = F * LMTD;
  }

  // Tube wall: the film drops split the mean difference in proportion to the film resistances.
  void WallIteration(double TmBrine) {
    vb::Long& lngErr = status.lngErr;
    std::string& sErrMsg = status.sErrMsg;
    const double TolWallT = x.limits.TolWallT;
    dTs = dTt = DTeff / 2;
    bool converged = false;
    int k = 0;
    TubeSideBulk bulk;  // the brine at TmBrine, read once for the loop
    do {
      ++k;
      alphaE = CalculateALFAEdesup(x.flags, vapour, rMFR, dTs, x.tube, x.shell, lngErr, sErrMsg);
      status.Check();
      const double Tw = TmBrine + dTt;
      alphaI = CalculateALFAI(x.flags.FlagALFAI, x.tube.SintM, x.wMV, x.shell.NTUBES, x.NPASSES, TmBrine, Tw,
                              x.tube.Inside, x.L, x.brine, velTube, lngErr, sErrMsg, &bulk);
      status.Check();
      Kall = vb::Div(1, flow.Rfi * SR + vb::Div(SR, alphaI) + Rw + x.FoulingExt + vb::Div(1, alphaE));
      Kall = x.CorrFactorQ * Kall * x.nozzleFactor;
      const double dTsNew = vb::Div(DTeff * Kall, alphaE);
      const double dTtNew = vb::Div(DTeff * Kall * SR, alphaI);
      converged = std::abs(dTsNew - dTs) < TolWallT && std::abs(dTtNew - dTt) < TolWallT;
      dTs = dTsNew;
      dTt = dTtNew;
    } while (!converged && k < kMaxWallIterations);
    if (k >= kMaxWallIterations)
      Warn("W0035", 18);
  }

  // Tube side at the mean brine temperature: Reynolds check and pressure drop.
  void TubeSide(double TmBrine) {
    CheckBrineReynolds(x.wMV, x.shell.NTUBES, x.NPASSES, x.tube.Inside.Dbase, TmBrine, x.brine.RhoLiq, x.brine.MuLiq,
                       x.limits.ReMin, status.lngErr, status.sErrMsg);
    status.Check();
    double rho = x.brine.RhoLiq, mu = x.brine.MuLiq, re = 0;
    Get_DPTUBE(x.wMV, x.shell.NTUBES, x.NPASSES, TmBrine, x.flags, x.tube.Inside, x.tube.LTUBE,
               vb::Div(x.tube.Inside.Dbase, x.shell.TubePitch), x.brineNoz, rho, mu, velTube, re, x.dpTube,
               status.lngErr, status.sErrMsg);
    status.Check();
    a.Put(O::wREYtube, re);
  }

  void WallResistance() {
    const CondTubeData& tube = x.tube;
    Rw = tube.SextM * vb::Log(vb::Div(tube.Outside.Dbase, tube.Inside.Dbase)) / (6.2831852 * tube.CONDUCTIVITY);
  }

  // The entered duty: the surface it needs against the model's, at the entered temperatures.
  void RateByLMTD() {
    WallResistance();
    Tm = (x.wTi + x.wTu) / 2;
    ShellDrop();
    WarnShellDrop();
    MeanDifference(x.wTu, rTu);
    WallIteration(Tm);
    const double Sreq = vb::Div(x.Q, Kall * DTeff);
    a.Put(DO::Result, Sreq);
    a.Put(DO::Margin, (Sext - Sreq) * 100 / Sreq);
    TubeSide(Tm);
    a.Put(DO::wVelTube, velTube);
    st::CheckTFactor(2, x.flags.FlowCode, x.wTi, x.wTu, rTi, rTu, status.lngErr, status.sErrMsg);
    status.Check();
  }

  // Outlet pressure and the outlet vapour's properties at it, iterated together; the outlet vapour
  // at `tOut`, degC.
  void OutletPressure(double& Pprev, double tOut) {
    int p = 0;
    bool pressureSettled = false;
    do {
      ++p;
      ShellDrop();
      // (the inlet vapour's states are those of the set made first)
      CalculateDesupOutletRPP(rTi, tOut, rPin, Pout, x.limits.Pmax, inletSet, vapour, status.lngErr,
                              status.sErrMsg);
      status.Check();
      pressureSettled = std::abs(Pout - Pprev) / Pprev < 0.001;
      Pprev = Pout;
    } while (!pressureSettled && p < kMaxPressureIterations);
    if (p >= kMaxPressureIterations)
      Warn("W0585", 18);
    WarnShellDrop();
  }

  // What the model does from the inlet temperatures: effectiveness and NTU, iterated until both
  // outlet temperatures settle.
  void RateByNTU() {
    const double wTi = x.wTi, wMV = x.wMV;
    WallResistance();
    Tm = (wTi + x.wTu) / 2;
    // The vapour leaves at the outlet the pass assumes: its properties there, and never below the
    // dew temperature of the inlet pressure, where the vapour would condense.
    const double dewIn = vapour.Tdew;
    // The first pass assumes outlets of the inlet temperatures alone: the vapour halfway to the
    // fluid's inlet (not below its dew temperature), the fluid halfway to that. The entered outlets
    // are no start: the model's tube-side coefficient steps where its correlation changes the
    // exponent of the Prandtl number (Reynolds 10,000), and on a fluid whose flow lies there the model
    // balances on both sides of the step, 1-2 % of capacity and 0.3 K of vapour outlet apart (R22,
    // R227ea, R125 on propylene glycol); from the entered outlets the iteration settled on either,
    // as the entry fell. From this start every entry gives the same state.
    double rOut = std::max((rTi + wTi) / 2, dewIn), wOut = (wTi + rOut) / 2, Pprev = rPin;
    NtuSettling settling(a.In(D::ConvTol2), a.In(D::ConvTol1));
    double eps = 0, NTU = 0, Cmin = 0, Cmax = 0, C = 0, Qcalc = 0, wNew = wOut;
    for (int n = 1;; ++n) {
      const double tOutVap = std::max(rOut, dewIn);
      OutletPressure(Pprev, tOutVap);

      // Heat-capacity rates and the largest heat flow the inlet temperatures allow. The vapour's is
      // its mean specific heat over the span it is cooled through, from the enthalpies at its ends,
      // so that the heat it gives up is the capacity (the mean of the two ends' specific heats is
      // off by some per cent near the dew line, where the specific heat rises steeply).
      Tm = (wTi + wOut) / 2;
      const double Cb = engine.GetBrineCapacityRate(st::kTubeSide, wMV, Tm, x.brine);
      const double span = rTi - tOutVap;
      const double Cr = std::abs(span) > kSpanForEnthalpies ? rMFR * (vapour.Hin - vapour.Hout) / span
                                                            : rMFR * (vapour.CpVapIn + vapour.CpVap) / 2;
      Cmin = std::min(Cb, Cr);
      Cmax = std::max(Cb, Cr);
      C = vb::Div(Cmin, Cmax);
      if (C < 1e-5) C = 0;
      const double Qmax = std::abs(wTi - rTi) * Cmin;

      MeanDifference(wOut, rOut);
      WallIteration(Tm);
      NTU = vb::Div(Kall * Sext, Cmin);
      eps = st::Get_ThermalEfficiencyOfShells(C, NTU, x.flags.FlowCode,
                                              vb::CInt(vb::Round(x.flags.FlowArrangement, 2)) != 0, status.sErrMsg,
                                              status.lngErr);
      status.Check();
      Qcalc = eps * Qmax;
      const double rNew = rTi > wTi ? rTi - vb::Div(Qcalc, Cr) : rTi + vb::Div(Qcalc, Cr);
      wNew = rTi > wTi ? wTi + vb::Div(Qcalc, Cb) : wTi - vb::Div(Qcalc, Cb);
      TubeSide(Tm);

      const NtuSettling::Outcome pass = settling.Pass(n, std::abs(wOut - wNew), std::abs(rOut - rNew));
      if (!pass.settled) {
        wOut = wNew;
        rOut = rNew;
      }
      if (pass.warn) Warn("W0580", 18);
      if (pass.last) break;
    }
    // A model that cools the vapour below its dew temperature condenses part of it: no state of a
    // desuperheater. The rating stops, quoting the outlet it would reach and the dew temperature.
    if (rOut < dewIn - kBelowDew)
      status.Block(st::AddWarning("", "W5839", st::Figure(rOut), st::Figure(dewIn), 1));
    // An outlet within that of the dew temperature is the saturated vapour the pass's properties
    // were taken at (above): it is reported there, not a trace below the dew point.
    rOut = std::max(rOut, dewIn);
    st::CheckTFactor(2, x.flags.FlowCode, wTi, wOut, rTi, rOut, status.lngErr, status.sErrMsg);
    status.Check();
    a.Put(DO::Result, Qcalc);
    a.Put(DO::Margin, (Qcalc - x.Q) * 100 / x.Q);
    a.Put(DO::rTuCalc, rOut);
    a.Put(DO::wTuCalc, wOut);
    a.Put(DO::Epsilon, eps);
    a.Put(DO::NTU, NTU);
    a.Put(DO::Cmin, Cmin);
    a.Put(DO::Cmax, Cmax);
    a.Put(DO::CapacityRatio, C);
    a.Put(DO::ConvTol1, a.In(D::ConvTol1));
    a.Put(DO::ConvTol2, a.In(D::ConvTol2));
    Tm = (wTi + wNew) / 2;
  }

  // Mean differences, film and wall results, both sides' pressure drops and the vapour's properties.
  void WriteResults() {
    const auto put = [&](int s, double v) { a.Put(s, v); };
    put(DO::DTML, LMTD);
    put(DO::wTmean, Tm);
    put(DO::DTeff, DTeff);
    put(DO::TFactor, F);
    put(DO::DTshell, dTs);
    put(DO::DTtube, dTt);
    PutTubeSideDrops(0);
    put(DO::rTdew, vapour.Tdew);
    put(DO::rPout, Pout);
    PutShellSideDrops(0);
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
  }

  // Echoes of the switches and of the geometry as used.
  void WriteEchoes() {
    const auto in = [&](int s) { return a.In(s); };
    const auto put = [&](int s, double v) { a.Put(s, v); };
    put(O::FlowArrangement, in(I::FlowArrangement));
    if (!byNTU) put(O::ReusePhysProp, G.dblReuseRPP);
    put(O::FlagDPI, in(I::FlagDPI));
    put(O::FlagDPE, in(I::FlagDPE));
    put(O::Case147, x.flags.FlowCode);
    put(O::FlagALFAI, in(I::FlagALFAI));
    put(O::FlagALFAE, in(I::FlagALFAE));
    put(DO::BaffleSpacing, x.shell.BaffleSpacing);
    for (int s = I::NPRef; s <= I::CONDUCTIVITY; ++s) put(O::NPRef + (s - I::NPRef), in(s));
    put(O::InRefNozzleDistance, 0);
    for (int s = I::refin; s <= I::sRatio; ++s) put(O::refin + (s - I::refin), in(s));
    WriteTubeEcho(0);
    for (int s = I::FFenh; s <= I::Flag86; ++s) put(O::FFenh + (s - I::FFenh), in(s));
  }
};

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
  st::ErrorFrame(routine, lngErr, sErrMsg, [&] {
    DesuperheaterRating rating(*this, byNTU, {sngIN, sngCheckValue, sngOUT}, {lngErr, sErrMsg});
    rating.Run();
  });
}

}  // namespace pelna
