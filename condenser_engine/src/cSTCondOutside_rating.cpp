// The condenser rating: one model, one duty. Refrigerant condenses on the shell side, brine flows in
// the tubes. The shell is split into a subcooling zone (the tubes flooded by the condensate pool) and
// a condensing zone; for one dew temperature the brine outlet is iterated until the brine takes what
// the two zones transfer (block A, at the entered dew temperature), and on request the dew
// temperature is iterated until the model transfers the entered capacity (block B).
//
// MakeRatingNEW and the older MakeRating share this one procedure; the older policy leaves out the
// later checks (nozzle and flow limits, series factors, tube counts per pass, brine freezing and
// boiling, the found dew temperature, the coefficient margin) and keeps the warnings of every
// iteration of the dew search.
#include <cmath>
#include <string>
#include <vector>

#include "PELNA_mALFAE.h"
#include "PELNA_mALFAI.h"
#include "pelna/CondSlots.h"
#include "PELNA_mDP.h"
#include "ST_mUtility_cond.h"
#include "cSTCondOutside.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mFTE.h"
#include "engine_common/ST_mUtility.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

// Marks a value that does not exist. sngOUT is filled with it on entry, so an output slot that is
// never reached reads as not available rather than as zero.
constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;

// Passes of the dew-temperature search and of the brine-outlet iteration.
constexpr int kMaxDewIterations = 41;
// Also the upper bound of the 1-based history arrays hAssumed, hCalc, hQ, hDev and hDiff. The test
// after an unsettled iteration reads their last element, so the cap and the array size have to
// stay the same constant.
constexpr int kMaxOutletIterations = 41;
// Passes of the tube-wall iteration of the condensing zone.
constexpr int kMaxWallIterations = 26;
// Passes of the search for the number of flooded tubes; the damped substitution halves the error
// at every pass, so 41 passes mean the zone has no consistent size.
constexpr int kMaxSubcIterations = 41;
// Run-time error reported when the flooded-tube search does not settle.
constexpr vb::Long kErrSubcNotConverged = 17;

// Appends the entries of `extra` whose code `list` does not hold yet.
std::string MergeWarnings(std::string list, const std::string& extra) {
  // The texts are lists of entries closed by '/', with the code in front of the first '_'. Only
  // the code decides on a duplicate: "W0034_a/" merged with "W0034_b/W0045_c/" gives
  // "W0034_a/W0045_c/". The entries of `list` come first and win, and a non-empty `list` has to
  // end in '/' or the first added entry would run into its last one.
  size_t start = 0;
  while (start < extra.size()) {
    size_t end = extra.find('/', start);
    if (end == std::string::npos) end = extra.size();
    const std::string entry = extra.substr(start, end - start);
    if (!entry.empty()) {
      const std::string code = entry.substr(0, entry.find('_'));
      if (list.find(code + "_") == std::string::npos) list += entry + "/";
    }
    // For a last entry without a closing '/', `end` was set to the size of the text, so this steps
    // past it and ends the loop.
    start = end + 1;
  }
  return list;
}

}  // namespace

// Runs the shared procedure under the newer policy; the routine name is handed on to the error
// frame.
void cSTCondOutside::MakeRatingNEW(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                   com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateCondenser(true, "MakeRatingNEW", sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

// Runs the same procedure under the older policy, with the same slot layout for the three arrays.
void cSTCondOutside::MakeRating(com::Array<vb::Single>& sngIN, com::Array<vb::Single>& sngCheckValue,
                                com::Array<vb::Single>& sngOUT, vb::Long& lngErr, std::string& sErrMsg) {
  RateCondenser(false, "MakeRating", sngIN, sngCheckValue, sngOUT, lngErr, sErrMsg);
}

// The three arrays are addressed by the slot constants of CondRatingIn, CondRatingCheck and
// CondRatingOut. Results go out through sngOUT; a failure shows as lngErr > 0 with its text in
// sErrMsg, and outputs stored before the failure stay in sngOUT.
void cSTCondOutside::RateCondenser(bool newer, std::string_view routine, com::Array<vb::Single>& sngIN,
                                   com::Array<vb::Single>& sngCheckValue, com::Array<vb::Single>& sngOUT,
                                   vb::Long& lngErr, std::string& sErrMsg) {
  namespace I = CondRatingIn;
  namespace K = CondRatingCheck;
  namespace O = CondRatingOut;
  // The rating is the body of this lambda, so a plain `return` at its level ends the rating. A
  // `return` inside the nested lambdas (rateZones, shellSide, putOverall, tubeSide) leaves only
  // that lambda, which is why their calls are followed by a failed() test; dropping one would let
  // the rating go on with half-computed values.
  st::ErrorFrame(routine, lngErr, sErrMsg, [&] {
    const BrineBoilingScope boiling;  // the brine's boiling temperature, asked once per rating
    // Taken by reference: the reuse switch and the refrigerant property set written below outlive
    // this call, and a later rating can pick the set up again.
    PelnaGlobalsBlock& G = PelnaGlobals();
    const auto in = [&](int s) -> double { return sngIN(s); };
    const auto chk = [&](int s) -> double { return sngCheckValue(s); };
    // Outputs are narrowed to single precision. A value read back from sngOUT, such as the mean
    // brine temperature for the tube-side pressure drop, is therefore the rounded one.
    const auto put = [&](int s, double v) { sngOUT(s) = vb::CSng(v); };
    const auto failed = [&] { return lngErr > 0; };

    // Entry.
    lngErr = 0;
    st::FillSingleArray(sngOUT, NA);
    CondFluidProperties brine;
    InitTubeSideProperties(brine);

    // Limits.
    const double ReMin = chk(K::ReMin), Vmin1 = chk(K::Vmin1), Vmin2 = chk(K::Vmin2), Vmax1 = chk(K::Vmax1),
                 Vmax2 = chk(K::Vmax2), FoulingIntMin = chk(K::FoulingIntMin),
                 FoulingIntMax = chk(K::FoulingIntMax), TdewMin = chk(K::TdewMin), Pmax = chk(K::Pmax);
    double VnozMax1 = NA, VnozMax2 = NA, WMAX = NA;
    // Under the older policy these three limits stay not available and are not used. Under the
    // newer one an entered nozzle limit counts only if it lies above the tube limit; otherwise it
    // becomes 1.2 times the tube limit. With Vmax1 = 2.5 and VnozMax1 = 0 the nozzle limit is 3.0.
    if (newer) {
      VnozMax1 = chk(K::VnozMax1);
      VnozMax2 = chk(K::VnozMax2);
      WMAX = chk(K::WMAX);
      if (!(VnozMax1 > Vmax1)) VnozMax1 = 1.2 * Vmax1;
      if (!(VnozMax2 > Vmax2)) VnozMax2 = 1.2 * Vmax2;
    }

    // Fluids.
    const vb::Long brineCode = FluidCode(in(I::BrineCode));
    const double conc = in(I::BrineConc);
    brine.RefCode = brineCode;
    // For the user-defined fluid the entered constants are the property data, so they must be in
    // `brine` before the first correlation or balance reads it. The subcooling zone also takes
    // density and heat capacity from here instead of asking the property routines.
    if (brineCode == kUserFluidCode) {
      brine.CpLiq = in(I::UserFluidCp);
      brine.LambdaLiq = in(I::UserFluidConductivity);
      brine.RhoLiq = in(I::UserFluidDensity);
      brine.MuLiq = in(I::UserFluidViscosity);
      brine.Tfreeze = in(I::UserFluidFreezing);
    }
    const vb::Long refCode = FluidCode(in(I::RefCode));
    // Refrigerants whose property data the maker flags as less certain.
    const bool flagged = newer ? (refCode == 145 || refCode == 1005 || refCode == 5131 || refCode == 5143 ||
                                  refCode == 5145)
                               : refCode == 1005;
    if (flagged) sErrMsg = st::AddWarning(sErrMsg, "W0045", vb::NotAvailable, vb::NotAvailable, 18);

    // Duty, switches and geometry.
    const double Q = in(I::Q), wTi = in(I::wTi), wTu = in(I::wTu), wMV = in(I::wMV), FoulingInt = in(I::FoulingInt);
    const double rTdew = in(I::rTdew), rDTsuph = in(I::rDTsuph), rDTsubc = in(I::rDTsubc),
                 FoulingExt = in(I::FoulingExt);
    // True when no dew search is asked for: the search loop then ends after its first pass, and
    // only block A is filled.
    bool RateOnly = SwitchIs(in(I::FindTdew), 0);
    CondMethodFlags flags;
    flags.FlowArrangement = in(I::FlowArrangement);
    // The sign of this switch matters in three places. Above zero, after rounding to three
    // decimals, the stored property set is reused; at zero it is computed once for the entered dew
    // temperature; below zero it is also recomputed for each new dew temperature, and the
    // subcooling zone is sized in each outlet pass. A value of 0.0004 rounds to 0, so the set is
    // computed.
    G.dblReuseRPP = in(I::ReusePhysProp);
    flags.FlagDPI = in(I::FlagDPI);
    flags.FlagDPE = in(I::FlagDPE);
    flags.FlagALFAI = in(I::FlagALFAI);
    flags.FlagALFAE = in(I::FlagALFAE);
    flags.FlagBell = in(I::FlagBell);
    const bool SuphTreated = SwitchIs(in(I::SuphTreated), 1);
    const bool SubcTreated = SwitchIs(in(I::SubcTreated), 1);
    flags.SubcTreated = in(I::SubcTreated);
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
    shell.RefNozzleDistance = in(I::RefNozzleDistance);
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
    const double Gamma = in(I::Gamma);
    flags.ExtSurfaceFlag = in(I::ExtSurfaceFlag);
    tube.SintM = in(I::SintM);
    inside.Dbase = in(I::DIbase);
    inside.Dtip = in(I::DItip);
    inside.NStart = in(I::NSTART);
    inside.FinHeight = in(I::FinHI);
    inside.HelixAngle = in(I::Alfa);
    const double XTCoefficient = in(I::XTCoefficient);
    dpTube.FFenh = in(I::FFenh);
    dpTube.FBEND = in(I::Factor83);
    const double CorrFactorQ = in(I::CorrFactorQ);
    dpTube.DPCorrFactor = in(I::CorrFactorDP);
    double SeriesFactor1 = 1, SeriesFactor2 = 1;
    // Under the older policy the series factors stay 1 and so drop out of the coefficient, and the
    // tube counts per pass keep their initial values.
    if (newer) {
      SeriesFactor1 = in(I::SeriesFactor1);
      SeriesFactor2 = in(I::SeriesFactor2);
      shell.NTTxP1 = in(I::NTTxP1);
      shell.NTTxP2 = in(I::NTTxP2);
      shell.NTTxP3 = in(I::NTTxP3);
      shell.NTTxP4 = in(I::NTTxP4);
    }
    const double HL1 = in(I::HL1);
    const double nozzleFactor = Get_NozzleCfgFactor(flags.RefNozzleCfg);
    shell.HTubePitch = Get_HTubePitch(flags.TubeDisposition, shell.TubePitch, lngErr, sErrMsg);
    if (failed()) return;
    shell.VTubePitch = Get_VTubePitch(flags.TubeDisposition, shell.TubePitch, lngErr, sErrMsg);
    if (failed()) return;

    // Tube lines of the subcooling zone, lowest first.
    std::vector<double> lineList{0};
    for (int slot = I::NTLINE1; slot <= I::NTLINE6; ++slot) {
      // An empty slot is skipped but keeps its place, because the position in the list is the
      // height of the line. Entries 12, 0, 14 give the list {12, 0, 14} and 26 available tubes.
      if (!(in(slot) > 0)) continue;
      const size_t pos = static_cast<size_t>(slot - I::NTLINE1);
      if (lineList.size() < pos + 1) lineList.resize(pos + 1, 0);
      lineList[pos] = in(slot);
    }
    com::Array<double> lines(0, static_cast<int32_t>(lineList.size()) - 1);
    double NTavail = 0;
    for (size_t k = 0; k < lineList.size(); ++k) {
      lines(static_cast<int32_t>(k)) = lineList[k];
      NTavail += lineList[k];
    }
    // Outside surface per inside surface of the tube. Multiplying a tube-side resistance by it
    // refers that resistance to the outside surface, the basis of all coefficients here.
    const double SR = vb::Div(tube.SextM, tube.SintM);
    // First guess of the flooded tubes: half of the lowest line, so 6 for a line of 12. It belongs
    // together with the pool angle and area computed from HL1, and the search returns to this set
    // whenever it starts again.
    const double NTsc0 = lineList[0] / 2;
    const double L = tube.LTUBE - tube.DLTUBE;
    // Whatever the helper's name suggests, its result is used here as the outside surface of nt
    // tubes, for the whole bundle and for each of the two zones. The count may be fractional.
    const auto surface = [&](double nt) { return st::Get_QfromDT(nt, tube.LeadingDoubles(), tube.SextM); };

    // Echo.
    put(O::BrineCode, brineCode);
    put(O::BrineConc, conc);
    put(O::RefCode, refCode);
    put(O::Q, Q);
    put(O::wMV, wMV);
    put(O::wTi, wTi);
    put(O::Sext, surface(shell.NTUBES));
    put(O::rDTsuph, rDTsuph);
    put(O::rDTsubc, rDTsubc);
    // Block B is rated with the entered brine outlet, so its outlet is known before anything is
    // calculated.
    put(O::wTuCalcMatch, wTu);

    CheckShellTubeCount(shell, lngErr, sErrMsg);
    if (failed()) return;
    const double TolTdew = chk(K::TolTdew), TolwTu = chk(K::TolwTu), TolWallT = chk(K::TolWallT);
    flags.FlowCode = Get_FlowArrangementCode(NPASSES, NPRef);
    // Decides at which end the brine meets the subcooled liquid, and with it the meaning of Tz,
    // the brine temperature between the zones. If true, the brine goes from wTi to Tz through the
    // subcooling zone and on to the outlet through the condensing zone. If false, it condenses
    // first, from wTi to Tz, and subcools from Tz to the outlet. The temperature pairs below
    // follow from this.
    const bool BrineAtSubcEnd = IsCounterCurrentFlow(NPASSES, flags.FlowArrangement);

    // Refrigerant property set, computed or reused from the previous rating on this thread.
    G.CondPhysProp.RefCode = refCode;
    if (!(vb::Round(G.dblReuseRPP, 3) > 0)) {
      CalculateCondRPP(rTdew, rDTsubc, rDTsuph, Pmax, G.CondPhysProp, lngErr, sErrMsg);
      if (failed()) return;
    }
    // Kept apart because the dew search may overwrite the property set. The coefficient margin at
    // the end needs the bubble point of the entered dew temperature, not of the found one.
    const double Tbub0 = G.CondPhysProp.Tbub;

    // Correction of the mean temperature difference for superheat; 1 leaves it unchanged when
    // superheat is not treated.
    double FDTMLsuph = 1;
    if (SuphTreated) {
      FDTMLsuph = CalculateFDTML(lngErr, sErrMsg);
      if (failed()) return;
    }

    // Input checks.
    const double TdewMax = chk(K::TdewMax);
    // The dew temperature may exceed neither the entered limit nor the one that belongs to Pmax:
    // with 62 and 65 the bound is 62. The same bound is applied again to the found dew temperature
    // before block B.
    const double upper = vb::CSng(G.CondPhysProp.TdewPmax) < vb::CSng(TdewMax) ? G.CondPhysProp.TdewPmax : TdewMax;
    CheckCondInputTemperatures(wTi, wTu, rTdew, Tbub0, rDTsubc, rDTsuph, TdewMin, upper, sngCheckValue,
                               BrineAtSubcEnd, lngErr, sErrMsg);
    if (failed()) return;
    if (newer) {
      CheckBrineFreezingPoint(wTi, brineCode, in(I::UserFluidFreezing), -1, lngErr, sErrMsg);
      if (failed()) return;
      // Tested here with the entered outlet, before any iteration. The test is repeated with the
      // calculated outlet in block A and with the found dew temperature before block B, since each
      // of them changes the wall temperature.
      CheckTubeWallBoiling(wTi, wTu, rTdew + rDTsuph, brineCode, vb::CSng(conc), NA, NPASSES, -1, lngErr, sErrMsg, 0,
                           -1);
      if (failed()) return;
    }
    CheckFoulingInt(FoulingInt, FoulingIntMin, FoulingIntMax, lngErr, sErrMsg);
    if (failed()) return;
    // Only the fouling above the minimum enters as a resistance: 0.00006 entered with a minimum of
    // 0.00002 counts as 0.00004. The check just above has to come first, as it compares the
    // entered value with its range.
    const double Rfi = FoulingInt - FoulingIntMin;
    if (newer) {
      double wmax = 0;
      CheckMaxBrineFlow(wMV, WMAX, wmax, Vmax2, VnozMax2, shell.NTUBES, shell.NTTxP1, shell.NTTxP2, shell.NTTxP3,
                        shell.NTTxP4, NPASSES, inside.Dbase, brineNoz.Din, lngErr, sErrMsg);
      if (failed()) return;
      put(O::wWMAX, wmax);
    }
    double velCheck = 0;
    CheckTubeVelocity(wMV, velCheck, shell.NTUBES, shell.NTTxP1, shell.NTTxP2, shell.NTTxP3, shell.NTTxP4, NPASSES,
                      inside.Dbase, Vmin1, Vmin2, Vmax1, Vmax2, lngErr, sErrMsg);
    if (failed()) return;
    if (newer) {
      // Stored at once under the newer policy, so it is present even if no block B follows. The
      // older policy stores the same value only when block B is written.
      put(O::wVelTubeMatch, velCheck);
      double wmin = 0;
      Get_MinBrineFlow(wmin, Vmin1, shell.NTUBES, shell.NTTxP1, shell.NTTxP2, shell.NTTxP3, shell.NTTxP4, NPASSES,
                       inside.Dbase, lngErr, sErrMsg);
      if (failed()) return;
      put(O::wWMIN, wmin);
      CheckBrineNozzleVelocity(wMV, brineNoz.Din, VnozMax1, VnozMax2, lngErr, sErrMsg);
      if (failed()) return;
    }

    // Subcooling set-up: the pool of the lowest tube line.
    double Tz = BrineAtSubcEnd ? wTi : wTu;
    double angle0 = 0, area0 = 0;
    if (SubcTreated) {
      InitializeSubcParameters(HL1, shell.DIshell, angle0, area0, lngErr, sErrMsg);
      if (failed()) return;
    }

    // The thermal resistances in series, per unit of outside surface.
    const double Rw = tube.SextM / (6.2831852 * tube.CONDUCTIVITY) * vb::Log(vb::Div(outside.Dbase, inside.Dbase));
    // The inside fouling and film are scaled by SR, while FoulingExt is already on the outside
    // basis. With SR = 3, alfaI = 6000 and alfaE = 2000 the films give 0.0005 each, so without
    // fouling and wall the coefficient is 1000.
    const auto overall = [&](double alfaI, double alfaE) {
      return vb::Div(1, Rfi * SR + vb::Div(SR, alfaI) + Rw + FoulingExt + vb::Div(1, alfaE));
    };

    // Values of the current dew-temperature iteration.
    double Tdew = rTdew, Tin = 0, Pin = 0, Hin = 0, Tbub = 0, Tliq = 0, Hout = 0, mRef = 0;
    double Qsc = 0, Ksc = 0, DTMLsc = 0, Ssc = 0, NTsc = 0, TmSc = 0, alfaEsc = 0, alfaIsc = 0, vLiq = 0;
    double poolAngle = angle0, poolArea = area0, poolH = 0;
    double NTcond = 0, Scon = 0, DTML = 0, F = 0, DTMLcond = 0, dTe = 0, dTi = 0, AlfaCond = 0, AlfaI = 0;
    double Kcond = 0, QcondK = 0, Qcond = 0, RBell = 0, rowFactor = 0, ToutA = wTu, ToutC = wTu;
    com::Array<double> hAssumed(1, kMaxOutletIterations), hCalc(1, kMaxOutletIterations),
        hQ(1, kMaxOutletIterations), hDev(1, kMaxOutletIterations), hDiff(1, kMaxOutletIterations);
    com::Array<double> hDew(1, kMaxDewIterations), hDewDev(1, kMaxDewIterations);
    double rhoSc = 0, cpSc = 0;
    // Read inside rateZones, where i == 1 means block A with a free brine outlet. It must be
    // raised before the call.
    int i = 0;

    // The zone rating at the current dew temperature: iterates the brine outlet (in the first
    // iteration of the dew search only; later the entered outlet holds).
    const auto rateZones = [&]() {
      // Both outlets start from the entered one. After the first dew iteration ToutC is no longer
      // recalculated, so their difference is zero and the loop ends in its first pass, provided
      // TolwTu does not round to zero.
      ToutA = ToutC = wTu;
      int j = 0;
      bool converged = false;
      do {
        ++j;
        // Subcooling zone.
        if (SubcTreated && (G.dblReuseRPP < 0 || j <= 2)) {
          Qsc = (G.CondPhysProp.HliqBub - Hout) * mRef;
          // Brine temperature rise across the subcooling zone from its heat balance; wMV is a
          // volume flow, hence the density. Qsc = 20 with a density of 1000, a flow of 0.01 and a
          // heat capacity of 4 gives 0.5.
          const double rise = vb::Div(Qsc, rhoSc * wMV * cpSc);
          if (BrineAtSubcEnd) {
            Tz = rise + wTi;
            TmSc = (wTi + Tz) / 2;
            // The brine runs against the liquid here: the bubble-point end faces Tz, the subcooled
            // end faces the inlet. With Tbub = 40, Tliq = 36, wTi = 30 and a rise of 0.5 the end
            // differences are 9.5 and 6.
            double a = Tbub - Tz, b = Tliq - wTi;
            DTMLsc = CalculateDTML(a, b, lngErr, sErrMsg);
          } else {
            // The brine leaves through this zone, so Tz is counted back from the assumed outlet
            // and the subcooled liquid faces the warmest brine. With Tbub = 40, Tliq = 38, ToutA =
            // 35 and a rise of 0.5 the ends are 5.5 and 3.
            Tz = ToutA - rise;
            TmSc = (ToutA + Tz) / 2;
            double a = Tbub - Tz, b = Tliq - ToutA;
            DTMLsc = CalculateDTML(a, b, lngErr, sErrMsg);
          }
          if (failed()) return;
          // Each sizing starts from the same guess, so the result does not depend on the previous
          // outlet pass. poolH is computed only after a correction of the guess and stays 0 when
          // the first one is accepted.
          NTsc = NTsc0;
          poolAngle = angle0;
          poolArea = area0;
          poolH = 0;
          for (int n = 1;; ++n) {
            if (n > kMaxSubcIterations)
              vb::Raise(kErrSubcNotConverged, "Flooded tube count of the subcooling zone not converged after " +
                                                  std::to_string(kMaxSubcIterations) + " iterations");
            alfaEsc = CalculateALFAEsubc(mRef, poolAngle, poolArea, NTsc, outside, shell.DIshell, vLiq, lngErr,
                                         sErrMsg);
            if (failed()) return;
            double vel = 0;
            // The mean brine temperature is passed for the wall temperature as well: unlike the
            // condensing zone, this one has no wall iteration.
            alfaIsc = CalculateALFAI(flags.FlagALFAI, tube.SintM, wMV, shell.NTUBES, NPASSES, TmSc, TmSc, inside, L,
                                     brine, vel, lngErr, sErrMsg);
            if (failed()) return;
            Ksc = overall(alfaIsc, alfaEsc);
            // Surface needed for the subcooling duty, divided by the outside surface of one tube.
            // A duty of 20000 with Ksc = 1000 and DTMLsc = 5 needs 4, and tubes with L = 4 and
            // SextM = 0.1 make that 10 tubes.
            const double NTreq = vb::Div(vb::Div(Qsc, Ksc * DTMLsc), L * tube.SextM);
            if (NTreq > NTavail) {
              // More tubes would have to be flooded than the entered lines hold. The message is
              // built from an empty text, so it replaces the warnings collected so far.
              lngErr = st::kBlockingCheck;
              sErrMsg = st::AddWarning("", "W5014", vb::Format(NTreq, "0.0"), vb::Format(NTavail, "0.0"), 18);
              return;
            }
            // The guess is accepted within 5 % of the count it leads to, and the required count is
            // kept. Starting from 6 with 10 required, the error is 0.4 and the next guess 8; if
            // that requires 8.3, the error is 0.036 and the zone gets 8.3 tubes.
            if (std::abs(NTsc - NTreq) / NTreq < 0.05) {
              NTsc = NTreq;
              Ssc = surface(NTsc);
              break;
            }
            NTsc = (NTsc + NTreq) / 2;
            // The new count changes the pool level, and the level changes the angle and area that
            // the next shell-side coefficient uses. Skipping either step would rate the new count
            // with the old pool.
            poolH = CalculateLiquidHeight(lines, NTsc, outside.Dtip, HL1, shell.VTubePitch, lngErr, sErrMsg);
            if (failed()) return;
            InitializeSubcParameters(poolH, shell.DIshell, poolAngle, poolArea, lngErr, sErrMsg);
            if (failed()) return;
          }
        }

        // Condensing zone.
        NTcond = shell.NTUBES - NTsc;
        Scon = surface(NTcond);
        if (BrineAtSubcEnd) {
          // The bubble-point end borders on the subcooling zone and so faces Tz in both
          // arrangements. The dew end faces the brine outlet here and the brine inlet in the other
          // branch.
          double a = Tbub - Tz, b = Tdew - ToutA;
          DTML = CalculateDTML(a, b, lngErr, sErrMsg);
          if (failed()) return;
          F = st::Get_TFactor(flags.FlowCode, Tz, ToutA, Tdew, Tbub, lngErr, sErrMsg);
        } else {
          double a = Tbub - Tz, b = Tdew - wTi;
          DTML = CalculateDTML(a, b, lngErr, sErrMsg);
          if (failed()) return;
          F = st::Get_TFactor(flags.FlowCode, wTi, Tz, Tdew, Tbub, lngErr, sErrMsg);
        }
        if (failed()) return;
        const double QCmax =
            GetQCmax(BrineAtSubcEnd, wMV, Tliq, Tdew, Tz, wTi, (wTi + wTu) / 2, brineCode, brine, lngErr, sErrMsg);
        if (failed()) return;
        DTMLcond = F * DTML * FDTMLsuph;
        // An even split of the mean difference starts the wall iteration. A start is needed
        // because the condensing coefficient itself depends on the film drop dTe.
        dTe = dTi = DTMLcond / 2;
        const double TmCond = BrineAtSubcEnd ? (ToutA + Tz) / 2 : (wTi + Tz) / 2;

        // Tube wall: the film drops split the mean difference in proportion to the film resistances.
        int k = 0;
        bool wallConverged = false;
        do {
          ++k;
          const double alfaE = CalculateALFAE(flags, Pin, mRef, dTe, outside, tube.CONDUCTIVITY, shell.DIshell,
                                              NTcond, tube.SextM, XTCoefficient, RBell, lngErr, sErrMsg);
          if (failed()) return;
          // Turns the coefficient of a tube into the mean over NTALIGNED aligned tubes; Gamma - 1
          // goes in as the exponent, and rowFactor returns the correction for the output.
          AlfaCond = Get_ALFAE_MeanOnTubes(alfaE, shell.NTALIGNED, Gamma - 1, rowFactor, lngErr, sErrMsg);
          if (failed()) return;
          double Tw = TmCond + dTi;
          if (newer) {
            // Has to see the unlimited wall temperature. After the cut below, a wall hotter than
            // 99 would no longer reach this check.
            CheckBrineBoiling(vb::CSng(Tw), brineCode, vb::CSng(conc), NA, NPASSES, 0, lngErr, sErrMsg, 0, 0);
            if (failed()) return;
            // The tube-side correlations hold for liquid water: the wall is taken at most at 99 degC.
            if (Tw > 99) Tw = 99;
          }
          double vel = 0;
          AlfaI = CalculateALFAI(flags.FlagALFAI, tube.SintM, wMV, shell.NTUBES, NPASSES, TmCond, Tw, inside, L, brine,
                                 vel, lngErr, sErrMsg);
          if (failed()) return;
          // The correction factors act on the condensing zone only; Ksc is left as calculated. As
          // they are part of Kcond, they also influence the film drops and the wall temperature of
          // the next pass.
          Kcond = overall(AlfaI, AlfaCond) * CorrFactorQ * nozzleFactor * SeriesFactor1 * SeriesFactor2;
          // The flux DTMLcond * Kcond divided by a film coefficient is the drop across that film.
          // With DTMLcond = 6, Kcond = 1000, AlfaCond = 3000, AlfaI = 6000 and SR = 3 the drops
          // are 2 outside and 3 inside; the remaining 1 lies in the wall and the fouling.
          const double dTeNew = vb::Div(DTMLcond * Kcond, AlfaCond);
          const double dTiNew = vb::Div(DTMLcond * Kcond * SR, AlfaI);
          wallConverged = std::abs(dTeNew - dTe) < TolWallT && std::abs(dTiNew - dTi) < TolWallT;
          dTe = dTeNew;
          dTi = dTiNew;
        } while (!wallConverged && k < kMaxWallIterations);
        if (k >= kMaxWallIterations)
          sErrMsg = st::AddWarning(sErrMsg, "W0035", vb::NotAvailable, vb::NotAvailable, 18);

        QcondK = vb::Checked(Kcond * Scon * DTMLcond);
        // In the first dew iteration the duty is held just below the limit QCmax, so that the
        // outlet calculated from it stays attainable: 520 against a limit of 500 becomes 499.5.
        // QcondK keeps the uncapped value for the history arrays.
        Qcond = (i == 1 && !(QcondK < QCmax)) ? 0.999 * QCmax : QcondK;

        // Brine balance.
        if (i == 1) {
          vb::Integer iCase = 2, iSide = 2;
          vb::Single ro = vb::CSng(brine.RhoLiq), cp = vb::CSng(brine.CpLiq);
          const double tStart = BrineAtSubcEnd ? Tz : wTi;
          const double tOut = BalanceBrineSide(iCase, ro, cp, brineCode, vb::CSng(tStart), vb::NotAvailable,
                                               vb::CSng(wMV), vb::CSng(Qcond), iSide, lngErr, sErrMsg);
          if (failed()) return;
          // The balance starts where the brine enters the condensing zone. If that is the brine
          // inlet, tOut is only the temperature between the zones and the subcooling rise is
          // added: ToutA = 35, Tz = 34.5 and tOut = 34.2 give 34.7.
          ToutC = BrineAtSubcEnd ? tOut : ToutA - Tz + tOut;
          ToutC = LimitBrineOutletTemperature(BrineAtSubcEnd, ToutC, ToutA, Tdew, Tbub);
        }
        const double Qc = QcondK + Qsc;
        if (i == 1) {
          hAssumed(j) = ToutA;
          hQ(j) = Qc;
          hCalc(j) = ToutC;
          hDev(j) = (Qc - Q) * 100 / Q;
        }
        hDiff(j) = ToutC - ToutA;
        if (std::abs(hDiff(j)) < vb::Round(TolwTu, 3)) {
          ToutA = (ToutA + ToutC) / 2;
          converged = true;
        } else {
          // The next assumed outlet is held below the refrigerant as the calculated one is: on an
          // oversized bundle the outlet approaches the condensing temperature, and a secant through
          // two iterations on the same side of the answer can reach past it, which would leave the
          // next mean temperature difference with a negative end.
          ToutA = LimitBrineOutletTemperature(BrineAtSubcEnd, NextBrineOutletEstimate(j, hCalc, hAssumed, hDiff, ToutC),
                                              ToutA, Tdew, Tbub);
          // Scales the duty with the brine temperature rise, so that the refrigerant flow of the
          // next pass fits the newly assumed outlet. With wTi = 30, a calculated outlet of 35 and
          // a duty of 500, an assumed outlet of 34 gives 400.
          const double Qnext = vb::Div((ToutA - wTi) * (Qcond + Qsc), hCalc(j) - wTi);
          mRef = vb::Div(Qnext, Hin - Hout);
        }
      } while (!converged && j < kMaxOutletIterations);
      if (!converged) {
        // An unsettled outlet is still accepted with a warning if the last difference is within
        // twice the tolerance and the duty deviation has the same sign as in the first pass. For
        // TolwTu = 0.05 a difference of 0.08 passes and 0.12 blocks; a change of sign blocks in
        // either case.
        if (std::abs(hDiff(kMaxOutletIterations)) > 2 * TolwTu || hDev(kMaxOutletIterations) * hDev(1) < 0) {
          lngErr = st::kBlockingCheck;
          sErrMsg = st::AddWarning("", "W5034", vb::NotAvailable, vb::NotAvailable, 18);
          return;
        }
        sErrMsg = st::AddWarning(sErrMsg, "W0034", vb::NotAvailable, vb::NotAvailable, 18);
      }
    };

    // The refrigerant side's shell pressure drop and its checks for one mass flow.
    double Pout = 0;
    const auto shellSide = [&](double mFlow, const char* wDrop, const char* wIn, const char* wOut) {
      // Uses the pool area and the inlet pressure left by the latest zone rating, so it has to run
      // before another dew temperature is tried. It also fills refNoz and dpShell, which
      // putShellSide reads.
      Get_DPSHELL(mFlow, G.CondPhysProp.Pdew, outside.Dtip, shell, tube.LTUBE, tube.DLTUBE, flags.ExtSurfaceFlag,
                  flags.RefNozzleCfg, poolArea, refNoz, dpShell, lngErr, sErrMsg);
      if (failed()) return;
      Pout = Pin - dpShell.DPTot;
      std::string code = wDrop;
      CheckTdrop(Pin, Pout, code, lngErr, sErrMsg);
      if (failed()) return;
      std::string cIn = wIn, cOut = wOut;
      CheckVelocityInOut(refNoz.VelIn, refNoz.VelOut, cIn, cOut, lngErr, sErrMsg);
    };
    // The refrigerant-side outputs of one block, at the offset of that block.
    const auto putShellSide = [&](int off, double mFlow) {
      // Block B repeats these slots at one fixed distance, so a slot written here needs its
      // counterpart at kMatchOffset.
      put(O::rPcond + off, Pin);
      put(O::Res46 + off, Tbub);
      put(O::Res47 + off, Pout);
      put(O::Res48 + off, Tliq);
      put(O::rMFR + off, mFlow);
      put(O::rVelNozzleIn + off, refNoz.VelIn);
      put(O::rReyNozzleIn + off, refNoz.ReyIn);
      put(O::rVelNozzleOut + off, refNoz.VelOut);
      put(O::rReyNozzleOut + off, refNoz.ReyOut);
      put(O::rDPNozzleIn + off, dpShell.DPNozzleIn);
      put(O::rDPNozzleOut + off, dpShell.DPNozzleOut);
      put(O::rDPShell + off, dpShell.DPShell);
      put(O::rDPTot + off, dpShell.DPTot);
      put(O::rAlfa + off, AlfaCond);
      put(O::wAlfa + off, AlfaI);
      put(O::Kcond + off, Kcond);
      put(O::Scon + off, Scon);
      put(O::Qcond + off, Qcond);
      put(O::RBell + off, RBell);
      put(O::Res66 + off, rowFactor);
      put(O::Qcalc + off, Qcond + Qsc);
      // Surplus of the calculated over the entered capacity in percent: 550 for an entered 500
      // gives 10. Qcond is the duty after the cap, so block A does not report more than the brine
      // can take.
      put(O::Margin + off, (Qcond + Qsc - Q) * 100 / Q);
    };
    const auto putSubcooling = [&](int off) {
      put(O::Qsc + off, Qsc);
      put(O::Ksc + off, Ksc);
      put(O::rAlfaSc + off, alfaEsc);
      put(O::wAlfaSc + off, alfaIsc);
      put(O::DTMLsc + off, DTMLsc);
      put(O::wTzone + off, Tz);
      put(O::HLiquid + off, poolH);
      put(O::NTflooded + off, NTsc);
      put(O::Ssc + off, Ssc);
      put(O::Res20 + off, vLiq);
    };
    // Mean difference of the whole exchanger from its terminal differences, and the mean coefficient.
    const auto putOverall = [&](int off, double tDew, double tOut) {
      bool cc = BrineAtSubcEnd;
      // Treats the exchanger as one: dew point against brine outlet and bubble point against brine
      // inlet. The mean coefficient then comes from the total duty and the sum of both surfaces.
      double a = tDew, b = tOut, c = Tbub, d = wTi, dt1 = 0, dt2 = 0;
      CalculateDT(cc, a, b, c, d, dt1, dt2, lngErr, sErrMsg);
      if (failed()) return;
      const double dtml = CalculateDTML(dt1, dt2, lngErr, sErrMsg) * FDTMLsuph;
      if (failed()) return;
      put(O::DTML + off, dtml);
      const double km = st::CalculateKmean(Qcond + Qsc, Scon + Ssc, dtml, lngErr, sErrMsg);
      if (failed()) return;
      put(O::K + off, km);
    };

    // Dew-temperature search.
    const std::string preLoop = sErrMsg;
    bool skipBlockB = false, exhausted = false, searchFailed = false;
    double foundTdew = rTdew, lastDev = 0;
    for (;;) {
      ++i;
      if (G.dblReuseRPP < 0 && i > 1) {
        CalculateCondRPP(Tdew, rDTsubc, rDTsuph, Pmax, G.CondPhysProp, lngErr, sErrMsg);
        if (failed()) return;
      }
      if (newer && i > 1) {
        // Drops the warnings of the dew temperature just left, those of block A included, so that
        // the message describes the final state only.
        lngErr = 0;
        sErrMsg.clear();
      }
      AssignPP_1(refCode, Tdew, rDTsuph, rDTsubc, Tin, Pin, Hin, Tbub, Tliq, Hout, lngErr, sErrMsg);
      if (failed()) return;
      // Each dew iteration starts with the flow that carries the entered capacity; the outlet
      // iteration of the first one then adapts it to the calculated duty.
      mRef = vb::Div(Q, Hin - Hout);
      if (IsDewSearchBlocked(i, BrineAtSubcEnd, Tdew, wTu, Tbub)) break;
      if (brineCode == kUserFluidCode) {
        rhoSc = brine.RhoLiq;
        cpSc = brine.CpLiq;
      } else {
        // Taken at the entered brine temperature of the end where the subcooling zone lies: the
        // inlet or the outlet. It does not follow the iterated outlet.
        const double t = vb::CSng(BrineAtSubcEnd ? wTi : wTu);
        rhoSc = GetProp(C::DensityLiq, t, NA, 0, st::kTubeSide);
        cpSc = GetProp(C::CpLiq, t, NA, 0, st::kTubeSide);
      }
      rateZones();
      if (failed()) return;

      if (i == 1) {
        // Block A checks and outputs.
        const double approach = BrineAtSubcEnd ? rTdew - ToutC : Tliq - ToutC;
        if (vb::Round(approach, 2) < 0.5) {
          lngErr = st::kBlockingCheck;
          sErrMsg = st::AddWarning("", "W5025", vb::Format(0.5, "0.00"), vb::NotAvailable, 0);
          return;
        }
        CheckBrineReynolds(wMV, shell.NTUBES, NPASSES, inside.Dbase, (wTi + ToutC) / 2, brine.RhoLiq, brine.MuLiq,
                           ReMin, lngErr, sErrMsg);
        if (failed()) return;
        if (BrineAtSubcEnd)
          st::CheckTFactor(static_cast<vb::Integer>(i), flags.FlowCode, Tz, ToutA, Tdew, Tbub, lngErr, sErrMsg);
        else
          st::CheckTFactor(static_cast<vb::Integer>(i), flags.FlowCode, wTi, Tz, Tdew, Tbub, lngErr, sErrMsg);
        if (failed()) return;
        if (newer) {
          CheckTubeWallBoiling(wTi, ToutC, rTdew + rDTsuph, brineCode, vb::CSng(conc), NA, NPASSES, -1, lngErr,
                               sErrMsg, -1, 0);
          if (failed()) return;
        }
        if (SubcTreated) putSubcooling(0);
        // Block A reports the flow that belongs to the capacity found, not to the entered one.
        // Block B divides Q by the same enthalpy difference.
        const double mFlowA = vb::Div(Qcond + Qsc, Hin - Hout);
        shellSide(mFlowA, "W0590", "W0595", "W0596");
        if (failed()) return;
        put(O::wTuCalc, ToutC);
        // Read back from sngOUT for the tube-side pressure drop at the end, when ToutC may already
        // belong to another stage of the calculation.
        put(O::wTmean, (wTi + ToutC) / 2);
        put(O::DTMLcond, DTMLcond);
        put(O::TFactor, F);
        put(O::Res26, dTe);
        put(O::Res27, dTi);
        put(O::Res43, Tdew + rDTsuph);
        put(O::rTdew, rTdew);
        putShellSide(0, mFlowA);
        putOverall(0, rTdew, ToutC);
        if (failed()) return;
      }
      if (RateOnly) break;

      const double dev = std::abs(Qcond + Qsc - Q) * 100 / Q;
      lastDev = dev;
      if (!(dev > TolTdew)) {
        foundTdew = Tdew;
        break;
      }
      // From here on the entered outlet counts, as the search looks for the dew temperature at
      // which the duty is met with it.
      double a = BrineAtSubcEnd ? Tdew - wTu : Tdew - wTi, b = BrineAtSubcEnd ? Tbub - wTi : Tbub - wTu;
      const double DTMLq = CalculateDTML(a, b, lngErr, sErrMsg);
      if (failed()) return;
      // Effective coefficient of this pass, taken as constant for the next estimate. A duty of 600
      // on a surface of 20 with a mean difference of 6 gives Kq = 5; an entered 500 is a flux of
      // 25 and needs a mean difference of 5, from which a dew temperature follows.
      const double Kq = vb::Div(Qcond + Qsc, (Scon + Ssc) * DTMLq);
      const double flux = vb::Div(Q, Scon + Ssc);
      const double estimate = st::Get_TcondFromLMTD(flux, Kq, wTi, wTu, Tdew, Tbub, BrineAtSubcEnd);
      // The history has to be stored before the next estimate is made, since that call gets both
      // arrays with i as the latest entry. The deviation keeps its sign here, unlike `dev`.
      hDew(i) = Tdew;
      hDewDev(i) = (Qcond + Qsc - Q) * 100 / Q;
      Tdew = NextDewTemperatureEstimate(static_cast<vb::Integer>(i), hDew, hDewDev, estimate);
      foundTdew = Tdew;
      // Stops the search when the subcooling no longer fits the temperatures reached. The newer
      // policy blocks the rating; the older one gives up block B and keeps block A.
      if (CheckSubcoolingLimit(BrineAtSubcEnd, Tbub, wTi, wTu, rDTsubc, chk(K::DTsubcMaxFactor), lngErr, sErrMsg)) {
        if (newer) {
          lngErr = st::kBlockingCheck;
          sErrMsg = st::AddWarning(sErrMsg, "W5036", vb::NotAvailable, vb::NotAvailable, 18);
          return;
        }
        skipBlockB = true;
        break;
      }
      if (failed()) return;
      if (i >= kMaxDewIterations) {
        exhausted = true;
        break;
      }
    }
    if (exhausted) {
      // A search that ran out of passes is still accepted within twice the tolerance, with a
      // warning: for TolTdew = 0.5 a last deviation of 0.8 % passes and 1.2 % does not.
      if (lastDev > 2 * TolTdew) {
        if (newer) {
          lngErr = st::kBlockingCheck;
          sErrMsg = st::AddWarning("", "W5036", vb::NotAvailable, vb::NotAvailable, 18);
          return;
        }
        // The older policy completes block A but keeps the result marked as blocked (see below).
        lngErr = st::kBlockingCheck;
        sErrMsg = st::AddWarning(sErrMsg, "W5036", vb::NotAvailable, vb::NotAvailable, 18);
        searchFailed = true;
        skipBlockB = true;
        // Cleared so that the failed() tests further down do not cut off the remaining outputs of
        // block A. searchFailed remembers the state, and the error code is set again at the very
        // end.
        lngErr = 0;
      } else {
        sErrMsg = st::AddWarning(sErrMsg, "W0036", vb::NotAvailable, vb::NotAvailable, 18);
      }
    }
    // The warnings of the last iteration come first; from the earlier ones only codes not yet
    // present are added.
    if (newer) sErrMsg = MergeWarnings(sErrMsg, preLoop);
    const bool noBlockB = RateOnly || skipBlockB;

    // Block B: the dew temperature that transfers the entered capacity.
    if (!noBlockB) {
      // The entered temperatures were checked before the search, but the found dew temperature is
      // a new value and has to pass the limits on its own.
      if (newer) {
        CheckCondTdewFound(wTi, wTu, foundTdew, Tbub, rDTsubc, rDTsuph, TdewMin, upper, sngCheckValue, BrineAtSubcEnd,
                           lngErr, sErrMsg);
        if (failed()) return;
        CheckTdewFoundMax(rTdew, foundTdew, rDTsuph, lngErr, sErrMsg);
        if (failed()) return;
        CheckTubeWallBoiling(wTi, wTu, foundTdew + rDTsuph, brineCode, vb::CSng(conc), NA, NPASSES, -1, lngErr,
                             sErrMsg, 0, 0);
        if (failed()) return;
      }
      constexpr int off = O::kMatchOffset;
      // Reads the zone values of the last rated dew temperature; rateZones must not run again
      // between the end of the search and these outputs.
      if (SubcTreated) putSubcooling(off);
      const double mFlowB = vb::Div(Q, Hin - Hout);
      shellSide(mFlowB, "W0600", "W0601", "W0602");
      if (failed()) return;
      if (BrineAtSubcEnd)
        st::CheckTFactor(static_cast<vb::Integer>(i), flags.FlowCode, Tz, ToutA, Tdew, Tbub, lngErr, sErrMsg);
      else
        st::CheckTFactor(static_cast<vb::Integer>(i), flags.FlowCode, wTi, Tz, Tdew, Tbub, lngErr, sErrMsg);
      if (failed()) return;
      put(O::wTmeanMatch, (wTi + wTu) / 2);
      put(O::DTMLcondMatch, DTMLcond);
      put(O::TFactorMatch, F);
      put(O::Res26Match, dTe);
      put(O::Res27Match, dTi);
      put(O::Res43Match, Tin);
      put(O::rTdewMatch, foundTdew);
      putShellSide(off, mFlowB);
      putOverall(off, foundTdew, wTu);
      if (failed()) return;
    }

    // Coefficient margin: the available mean coefficient against the one the duty needs at the
    // entered temperatures.
    if (newer) {
      bool cc = BrineAtSubcEnd;
      // Both zones are taken at the entered dew temperature, while Tz, F and the two duties come
      // from the last zone rating.
      double a = Tbub0, b = Tz, c = Tbub0 - rDTsubc, d = wTi, dt1 = 0, dt2 = 0;
      CalculateDT(cc, a, b, c, d, dt1, dt2, lngErr, sErrMsg);
      if (failed()) return;
      const double DTMLsc0 = CalculateDTML(dt1, dt2, lngErr, sErrMsg);
      if (failed()) return;
      a = rTdew, b = wTu, c = Tbub0, d = Tz;
      CalculateDT(cc, a, b, c, d, dt1, dt2, lngErr, sErrMsg);
      if (failed()) return;
      const double DTMLcond0 = CalculateDTML(dt1, dt2, lngErr, sErrMsg) * FDTMLsuph * F;
      if (failed()) return;
      const double EMTD = CalculateEMTD(DTMLsc0, DTMLcond0, Qsc, Qcond, lngErr, sErrMsg);
      if (failed()) return;
      // The coefficient that would transfer the entered capacity on the present surface with the
      // effective mean difference of both zones.
      const double Kreq = st::CalculateKmean(Q, Scon + Ssc, EMTD, lngErr, sErrMsg);
      if (failed()) return;
      double Kavail = Kcond;
      // Without a subcooling zone both values are still 0; the condensing coefficient then stands
      // alone, and the division by Ksc is avoided.
      if (!(Ssc == 0 && Ksc == 0)) {
        // The same helper serves to average the coefficients: reciprocals of K take the place of
        // the temperature differences and the surfaces that of the duties, and the reciprocal of
        // the result is the mean coefficient.
        Kavail = vb::Div(1, CalculateEMTD(vb::Div(1, Ksc), vb::Div(1, Kcond), Ssc, Scon, lngErr, sErrMsg));
        if (failed()) return;
      }
      // Margin in percent: 1100 available against 1000 required gives 10, and a negative value
      // means the coefficient is too small for the duty.
      put(O::Margin2, (vb::Div(Kavail, Kreq) - 1) * 100);
    }

    // Tube-side pressure drops; the one of the reported block gives its warnings.
    const std::string saved = sErrMsg;
    // Emptied so that the warnings of the block A pressure drop can be told apart from the earlier
    // ones. They are merged in if block A is the reported block, and dropped in favour of `saved`
    // if block B follows.
    if (newer) sErrMsg.clear();
    const auto tubeSide = [&](int off, double tMean) {
      // Local copies of density and viscosity go into the call, so `brine` keeps its own values
      // for the second block and the property output.
      double rho = brine.RhoLiq, mu = brine.MuLiq, w = 0, re = 0;
      Get_DPTUBE(wMV, shell.NTUBES, NPASSES, tMean, flags, inside, tube.LTUBE, vb::Div(inside.Dbase, shell.TubePitch),
                 brineNoz, rho, mu, w, re, dpTube, lngErr, sErrMsg);
      if (failed()) return;
      // Only block A takes the tube velocity from here; the slot of block B is filled from the
      // velocity check.
      if (off == 0) put(O::wVelTube, w);
      put(O::wREYtube + off, re);
      put(O::FFtube + off, dpTube.FF);
      put(O::wVelNozzleIn + off, brineNoz.VelIn);
      put(O::wReyNozzleIn + off, brineNoz.ReyIn);
      put(O::wVelNozzleOut + off, brineNoz.VelOut);
      put(O::wReyNozzleOut + off, brineNoz.ReyOut);
      put(O::wDPNozzleIn + off, dpTube.DPNozzleIn);
      put(O::wDPNozzleOut + off, dpTube.DPNozzleOut);
      put(O::wDPTubeDistributed + off, dpTube.DPTubeDistributed);
      put(O::wDPTubeConcentrated + off, dpTube.DPTubeConcentrated);
      put(O::wDPBend + off, dpTube.DPBend);
      put(O::wDPTot + off, dpTube.DPTot);
    };
    tubeSide(0, sngOUT(O::wTmean));
    if (failed()) return;
    if (noBlockB) {
      if (newer) sErrMsg = MergeWarnings(saved, sErrMsg);
    } else {
      if (newer) sErrMsg = saved;
      if (!newer) put(O::wVelTubeMatch, velCheck);
      tubeSide(O::kMatchOffset, sngOUT(O::wTmeanMatch));
      if (failed()) return;
    }

    // Echoes of the switches and of the geometry as used.
    put(O::TFactorDTML, FDTMLsuph);
    put(O::FindTdew, in(I::FindTdew));
    put(O::FlowArrangement, in(I::FlowArrangement));
    put(O::ReusePhysProp, G.dblReuseRPP);
    put(O::FlagDPI, in(I::FlagDPI));
    put(O::FlagDPE, in(I::FlagDPE));
    put(O::Case147, flags.FlowCode);
    for (int s = 0; s < 3; ++s) put(O::FlagALFAI + s, in(I::FlagALFAI + s));
    put(O::SubcTreated, in(I::SubcTreated));
    // The echo loops copy runs of slots by their distance from the first one. They rely on input
    // and output constants following each other in the same order, so a slot inserted in only one
    // of the two lists would shift the values behind it.
    for (int s = I::NPRef; s <= I::sRatio; ++s) put(O::NPRef + (s - I::NPRef), in(s));
    put(O::HTubePitch, shell.HTubePitch);
    put(O::TubeDisposition, in(I::TubeDisposition));
    put(O::VTubePitch, shell.VTubePitch);
    for (int s = I::SextM; s <= I::FinThE; ++s) put(O::SextM + (s - I::SextM), in(s));
    // Written on its own because the input holds degrees and this slot gets the converted angle in
    // radians; the copied ranges therefore stop before it and resume after it.
    put(O::ThetaRad, outside.Theta);
    for (int s = I::FinPitch; s <= I::ExtSurfaceFlag; ++s) put(O::FinPitch + (s - I::FinPitch), in(s));
    put(O::InFoulingExt, FoulingExt);
    put(O::TubePitch, shell.TubePitch);
    for (int s = I::SintM; s <= I::IntSurfaceFlag; ++s) put(O::SintM + (s - I::SintM), in(s));
    put(O::InFoulingInt, FoulingInt);
    for (int s = I::XTCoefficient; s <= I::CorrFactorDP; ++s) put(O::InXTCoefficient + (s - I::XTCoefficient), in(s));

    AssignPhysPropBrine(brineCode, brine, sngOUT, noBlockB, lngErr, sErrMsg);
    if (failed()) return;
    // A dew search that used up its iterations far from the entered capacity stays a blocked result
    // in the older policy too, although block A was completed.
    if (searchFailed) lngErr = st::kBlockingCheck;
  });
}

}  // namespace pelna
