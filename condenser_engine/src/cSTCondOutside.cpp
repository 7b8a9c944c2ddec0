/*
 * Answers the single questions a condenser rating is built from: saturation states, brine and
 * refrigerant properties, temperature differences between the two fluids, nozzle velocity limits
 * and the tube-side pressure drop. Callers reach the methods by name through the method table, and
 * the exported function at the end hands out the class itself. The calculating bodies run inside
 * st::ErrorFrame, so a failure comes back as lngErr and sErrMsg. Property queries name a fluid
 * side and not a fluid, so their answers depend on what was last set for that side in the state
 * the thread's instances share. A blocking check sets lngErr, while a plain warning only adds to
 * sErrMsg.
 */
#include "cSTCondOutside.h"

#include <cmath>

#include "pelna/CondSlots.h"
#include "PELNA_mDP.h"
#include "ST_mUtility_cond.h"
#include "com/module.h"
#include "com/server.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/math.h"

namespace pelna {

namespace {

// An address inside this library, to find the folder the library lies in.
void LibraryAnchor() {}

// Stands for an argument that a property query leaves open, and fills result slots that hold no
// value.
constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;
constexpr vb::Integer kRefrigerant = st::kShellSide;
constexpr vb::Integer kBrine = st::kTubeSide;

// The refrigerant's property at a Single state.
vb::Single RefS(C code, double t, double p, double state) {
  // Narrowed to Single so that limits and results have the same precision as the Single values
  // callers enter.
  return vb::CSng(GetProp(code, t, p, state, kRefrigerant));
}

// W5004 / W5005: terminal differences of opposite sign, the non-positive one named (blocking).
void ReportOppositeSigns(double a, double b, vb::Long& lngErr, std::string& sErrMsg) {
  // Callers come here when the product of the two differences is negative, so one is above zero
  // and the other below. With 5 and -2 the first test is passed over and W5005 is written with
  // -2.00. The message starts from an empty text, so it replaces what sErrMsg held.
  lngErr = st::kBlockingCheck;
  if (!(a > 0)) sErrMsg = st::AddWarning("", "W5004", vb::Format(a, "0.00"), vb::NotAvailable, 18);
  if (!(b > 0)) sErrMsg = st::AddWarning("", "W5005", vb::Format(b, "0.00"), vb::NotAvailable, 18);
}

}  // namespace

// The table is a local static, built at the first call and then shared by all instances.
const com::MethodTable<cSTCondOutside>& cSTCondOutside::Methods() {
  static const com::MethodTable<cSTCondOutside> table = [] {
    com::MethodTable<cSTCondOutside> t;
    // The strings are what callers by name depend on, so a C++ method can be renamed freely but
    // its string cannot. BalanceBrineSide is bound to BalanceEnteredBrineSide, which adds the
    // range checks; C++ code that calls BalanceBrineSide directly goes without them.
    t.Add("CalculateMeanCondensingTemperature", &cSTCondOutside::CalculateMeanCondensingTemperature)
        .Add("CheckTdrop", &cSTCondOutside::CheckTdrop)
        .Add("CalculateBrineProperties", &cSTCondOutside::CalculateBrineProperties)
        .Add("CalculateTPref", &cSTCondOutside::CalculateTPref)
        .Add("CalculateCondensingFluidProperties", &cSTCondOutside::CalculateCondensingFluidProperties)
        .Add("BalanceBrineSide", &cSTCondOutside::BalanceEnteredBrineSide)
        .Add("BalanceBrineSideDesup", &cSTCondOutside::BalanceBrineSideDesup)
        .Add("CalculateDT", &cSTCondOutside::CalculateDT)
        .Add("CheckVelocityInOut", &cSTCondOutside::CheckVelocityInOut)
        .Add("MakeRating", &cSTCondOutside::MakeRating)
        .Add("MakeRatingNEW", &cSTCondOutside::MakeRatingNEW)
        .Add("MakeRatingDesuperheater", &cSTCondOutside::MakeRatingDesuperheater)
        .Add("MakeRatingDesuperheater_NTU", &cSTCondOutside::MakeRatingDesuperheater_NTU)
        .Add("CalculateDPTUBE", &cSTCondOutside::CalculateDPTUBE)
        .Add("Test_CAS", &cSTCondOutside::Test_CAS)
        .Add("SetWorkingFolder_CAS", &cSTCondOutside::SetWorkingFolder_CAS)
        .Add("SetFluid_CAS", &cSTCondOutside::SetFluid_CAS)
        .Add("CalculateDTML", &cSTCondOutside::CalculateDTML)
        .Add("WriteArrayToCSV", &cSTCondOutside::WriteArrayToCSV);
    return t;
  }();
  return table;
}

cSTCondOutside::cSTCondOutside() {
  // Runs outside an error frame because a constructor has no lngErr to report through; an
  // exception from here ends the creation.
  st::InitializeEngineObjects(PelnaGlobals(), com::ModuleFolder(reinterpret_cast<const void*>(&LibraryAnchor)));
}

// ---- Elementary property methods ------------------------------------------------------------------

void cSTCondOutside::CalculateMeanCondensingTemperature(vb::Single& sngTdewIN, vb::Single& sngPcondIN,
                                                        vb::Single& sngTmean, vb::Single& sngTbub, vb::Long& lngErr,
                                                        std::string& sErrMsg) {
  st::ErrorFrame("CalculateMeanCondensingTemperature", lngErr, sErrMsg, [&] {
    // -300 degC lies below absolute zero, so no real dew temperature can be taken for a missing
    // one. When a dew temperature is given it takes precedence, and the entered pressure is
    // overwritten below.
    if (!(sngTdewIN < -300)) {
      const vb::Single tLimit = RefS(C::CriticalTemperature, NA, NA, NA);
      // Rounding to four decimals keeps Single noise from blocking a dew temperature entered
      // exactly at the limit: an excess of 0.00003 K rounds to 0 and passes, one of 0.001 K
      // blocks.
      if (vb::Round(vb::Single(sngTdewIN - tLimit), 4) > 0) {
        lngErr = st::kBlockingCheck;
        sErrMsg = st::AddWarning("", "W5830", st::Figure(sngTdewIN), st::Figure(tLimit), 1);
        // Leaves only the lambda. The pressure, bubble and mean temperatures keep the values the
        // caller passed in.
        return;
      }
      sngPcondIN = RefS(C::SatPressure, sngTdewIN, NA, st::kVapourState);
    } else {
      const vb::Single pCrit = RefS(C::CriticalPressure, NA, NA, NA);
      // The same rounding gives no real tolerance here: between about 2.1 and 4.2 million Pa a
      // Single moves in steps of 0.25, so the next value above the critical pressure already
      // blocks.
      if (vb::Round(vb::Single(sngPcondIN - pCrit), 4) > 0) {
        lngErr = st::kBlockingCheck;
        sErrMsg = st::AddWarning("", "W5831", st::Figure(sngPcondIN), st::Figure(pCrit), 17);
        return;
      }
      // Below the critical pressure but beyond the dew line the component has (the end of a
      // blend's table): W5831 with that line's highest pressure.
      const double tdew = st::SatTemperatureOfGivenPressure(PelnaGlobals(), sngPcondIN, st::kVapourState,
                                                            kRefrigerant, lngErr, sErrMsg);
      // The helper reports its refusal through lngErr, so tdew must not be used before this test;
      // sngTdewIN stays as entered.
      if (lngErr > 0) return;
      sngTdewIN = vb::CSng(tdew);
    }
    // Both branches have completed the dew temperature and pressure pair by now. The bubble point
    // is taken at that same pressure, and the mean is the midpoint of the two: dew 42 and bubble
    // 38 give 40.
    sngTbub = RefS(C::SatTemperature, NA, sngPcondIN, st::kLiquidState);
    sngTmean = (sngTdewIN + sngTbub) / 2;
  });
}

void cSTCondOutside::CheckTdrop(double& dblPin, double& dblPout, std::string& sWar, vb::Long& lngErr,
                                std::string& sErrMsg) {
  st::ErrorFrame("CheckTdrop", lngErr, sErrMsg, [&] {
    // The pressure loss is judged by its effect on the dew temperature, since the same loss in Pa
    // costs more kelvin at low pressure than at high.
    const vb::Single tIn = RefS(C::SatTemperature, NA, vb::CSng(dblPin), st::kVapourState);
    const vb::Single tOut = RefS(C::SatTemperature, NA, vb::CSng(dblPout), st::kVapourState);
    const vb::Single drop = tIn - tOut;
    // Exactly 1 K still passes, and a pressure rise gives a negative drop that never warns. The
    // text is appended and lngErr is left alone, so the caller's calculation can go on.
    if (drop > 1) sErrMsg = st::AddWarning(sErrMsg, sWar, st::Figure(drop), vb::NotAvailable, 0);
  });
}

void cSTCondOutside::CalculateBrineProperties(vb::Single sngT, com::Array<vb::Single>& sngRes, vb::Long& lngErr,
                                              std::string& sErrMsg) {
  // Sized before the frame, so the caller gets an array with the expected bounds even when a
  // property query fails.
  sngRes.ReDim({{0, BrinePropRes::kUpper}});
  st::ErrorFrame("CalculateBrineProperties", lngErr, sErrMsg, [&] {
    const auto brine = [&](C code) { return GetProp(code, sngT, NA, st::kLiquidState, kBrine); };
    sngRes(BrinePropRes::Density) = vb::CSng(brine(C::DensityLiq));
    sngRes(BrinePropRes::Cp) = vb::CSng(brine(C::CpLiq));
    sngRes(BrinePropRes::Conductivity) = vb::CSng(brine(C::ConductivityLiq));
    // Viscosity is the one value rescaled here: 1.2 from the component is stored as 0.0012.
    sngRes(BrinePropRes::Viscosity) = vb::CSng(brine(C::ViscosityLiq) / 1000);
    sngRes(BrinePropRes::Freezing) = vb::CSng(brine(C::FreezingTemperature));
  });
}

void cSTCondOutside::CalculateTPref(vb::Single sngT, vb::Single sngP, vb::Single sngX, vb::Single& sngValue,
                                    vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("CalculateTPref", lngErr, sErrMsg, [&] {
    // The case follows from which of temperature and pressure is given. With None, sngValue keeps
    // what the caller passed in.
    switch (st::SaturationQueryOf(sngT, sngP)) {
      case st::SaturationQuery::Pressure:
        try {
          sngValue = RefS(C::SatPressure, sngT, NA, sngX);
        } catch (const vb::Error&) {
          // No saturation line above the fluid's limit temperature: the component refuses the
          // pressure, and the caller is told the limit instead (W5830, as the rating's property
          // set tells it). A refusal below the limit is the component's own.
          const vb::Single tLimit = RefS(C::CriticalTemperature, NA, NA, NA);
          // The limit is asked for only after a refusal, so an ordinary query costs one call. With
          // a limit of 101, a refused 105 becomes W5830, while a refused 95 is thrown on to the
          // error frame with the component's own message.
          if (!(vb::Round(static_cast<double>(sngT) - tLimit, 4) > 0)) throw;
          lngErr = st::kBlockingCheck;
          sErrMsg = st::AddWarning("", "W5830", st::Figure(sngT), st::Figure(tLimit), 1);
        }
        break;
      case st::SaturationQuery::Temperature: {
        // A pressure beyond the line the component has (the end of a blend's table, below its
        // estimated critical pressure) is told as W5831 with the line's highest pressure.
        const double t = st::SatTemperatureOfGivenPressure(PelnaGlobals(), sngP, sngX, kRefrigerant, lngErr, sErrMsg);
        // Written only on success, so a blocked query leaves the caller's value unchanged.
        if (lngErr == 0) sngValue = vb::CSng(t);
        break;
      }
      case st::SaturationQuery::None: break;
    }
  });
}

void cSTCondOutside::CalculateCondensingFluidProperties(vb::Single rTdew, vb::Single rDTsubc, vb::Single rDTsuph,
                                                        vb::Single rPmax, com::Array<vb::Single>& sngRes,
                                                        vb::Long& lngErr, std::string& sErrMsg) {
  namespace R = CondFluidPropRes;
  sngRes.ReDim({{0, R::kUpper}});
  // Filled before the frame and before the property set is calculated, so slots that are not
  // reached read as not available instead of as a plausible zero.
  st::FillSingleArray(sngRes, NA);
  st::ErrorFrame("CalculateCondensingFluidProperties", lngErr, sErrMsg, [&] {
    CondFluidProperties rec;
    CalculateCondRPP(rTdew, rDTsubc, rDTsuph, rPmax, rec, lngErr, sErrMsg);
    // Must stay ahead of the first put: a partly filled record would otherwise reach the table
    // beside the error.
    if (lngErr >= 1) return;
    const auto put = [&](int slot, double v) { sngRes(slot) = vb::CSng(v); };
    // The four refrigerant states share one layout, six values at fixed offsets from the state's
    // first slot. A new state needs only its first slot, but that slot must leave room for all six
    // offsets.
    const auto group = [&](int first, double t, double h, double rho, double cp, double lambda, double mu) {
      put(first + R::kTemperature, t);
      put(first + R::kEnthalpy, h);
      put(first + R::kDensity, rho);
      put(first + R::kSpecificHeat, cp);
      put(first + R::kConductivity, lambda);
      put(first + R::kViscosity, mu);
    };
    put(R::DTsubc, rDTsubc);
    put(R::DTsuph, rDTsuph);
    put(R::Pdew, rec.Pdew);
    put(R::TemperatureGlide, rec.TemperatureGlide);
    put(R::Tfreeze, rec.Tfreeze);
    put(R::Hlv, rec.Hlv);
    put(R::Sigma, rec.Sigma);
    // The states follow the refrigerant's path. With dew 40, bubble 38, superheat 20 and
    // subcooling 3, the temperatures written are 60 at the vapour inlet, 40 at the dew point, 38
    // at the bubble point and 35 at the liquid outlet.
    group(R::VapIn, vb::Single(rTdew + rDTsuph), rec.Hin, rec.RhoVapIn, rec.CpVapIn, rec.LambdaVapIn, rec.MuVapIn);
    group(R::VapDew, rTdew, rec.HvapDew, rec.RhoVap, rec.CpVap, rec.LambdaVap, rec.MuVap);
    group(R::LiqBubble, rec.Tbub, rec.HliqBub, rec.RhoLiq, rec.CpLiq, rec.LambdaLiq, rec.MuLiq);
    group(R::LiqOut, rec.Tbub - rDTsubc, rec.Hout, rec.RhoLiqOut, rec.CpLiqOut, rec.LambdaLiqOut, rec.MuLiqOut);
    put(R::TdewPmax, rec.TdewPmax);
    put(R::MolarMass, rec.MolarMass);
    put(R::Code18Value, rec.Code18Value);
    put(R::CriticalPressure, rec.CriticalPressure);
  });
}

void cSTCondOutside::CalculateDT(bool& boCounterCurrent, double& rTdew, double& wTu, double& rTbub, double& wTi,
                                 double& DT1, double& DT2, vb::Long& lngErr, std::string& sErrMsg) {
  st::ErrorFrame("CalculateDT", lngErr, sErrMsg, [&] {
    // DT1 belongs to the dew end and DT2 to the bubble end; the flow direction decides which brine
    // temperature meets each. With dew 40, bubble 38 and brine heated from 30 to 35,
    // counter-current flow gives 5 and 8, and parallel flow gives 10 and 3.
    if (boCounterCurrent) {
      DT1 = rTdew - wTu;
      DT2 = rTbub - wTi;
    } else {
      DT1 = rTdew - wTi;
      DT2 = rTbub - wTu;
    }
    // The test is for opposite signs only: two negative differences, or one of zero, are returned
    // without a block. DT1 and DT2 are already written when the block is raised.
    if (DT1 * DT2 < 0) ReportOppositeSigns(DT1, DT2, lngErr, sErrMsg);
  });
}

void cSTCondOutside::CheckVelocityInOut(double& VELin, double& VELout, std::string& sWin, std::string& sWout,
                                        vb::Long& lngErr, std::string& sErrMsg) {
  // The velocities are narrowed to Single before the comparison, so 35.000001 counts as 35 and
  // passes. Both warnings can be appended in one call, and neither sets lngErr.
  st::ErrorFrame("CheckVelocityInOut", lngErr, sErrMsg, [&] {
    // Vapour entering faster than 35 m/s erodes the tubes facing the nozzle; liquid leaving faster
    // than 10 m/s flashes in the outlet.
    if (vb::CSng(VELin) > 35) sErrMsg = st::AddWarning(sErrMsg, sWin, VELin, vb::NotAvailable, 16);
    if (vb::CSng(VELout) > 10) sErrMsg = st::AddWarning(sErrMsg, sWout, VELout, vb::NotAvailable, 16);
  });
}

void cSTCondOutside::Test_CAS(vb::Single& sngT, vb::Single& sngX, com::Array<vb::Single>& sngResult, vb::Long& lngErr,
                              std::string& sErrMsg) {
  sngResult.ReDim({{0, 2}});
  st::ErrorFrame("Test_CAS", lngErr, sErrMsg, [&] {
    // The order of the codes fixes the result slots 0 to 2, so a code may be added only at the
    // end, together with the array bound and the loop count.
    constexpr C kCodes[] = {C::MolarMass, C::DensityLiq, C::DensityVap};
    for (int k = 0; k < 3; ++k) sngResult(k) = RefS(kCodes[k], sngT, NA, sngX);
  });
}

// ---- Mean temperature differences -----------------------------------------------------------------

double cSTCondOutside::CalculateDTML(double& DT1, double& DT2, vb::Long& lngErr, std::string& sErrMsg) {
  double result = 0;
  if (!st::ErrorFrame("CalculateDTML", lngErr, sErrMsg, [&] {
        // Must come before the logarithm, because for equal differences both the numerator and the
        // logarithm go to zero. It also precedes the sign test, so 0.004 and -0.004 count as equal
        // and DT1 is returned.
        if (std::abs(DT1 - DT2) <= 0.01) {
          result = DT1;  // equal differences: the limit of the logarithmic mean
        } else if (DT1 * DT2 >= 0) {
          // Differences of 10 and 5 give 5 / ln 2 = 7.21. Two negative ones work as well, since
          // their ratio is positive: -10 and -5 give -7.21.
          result = vb::Div(DT1 - DT2, vb::Log(vb::Div(DT1, DT2)));
        } else {
          // The result stays 0 here, so a caller must look at lngErr before dividing by the mean
          // difference.
          ReportOppositeSigns(DT1, DT2, lngErr, sErrMsg);
        }
      }))
    return 0;
  return result;
}

double cSTCondOutside::CalculateEMTD(double A, double B, double WA, double WB, vb::Long& lngErr,
                                     std::string& sErrMsg) {
  double result = 0;
  if (!st::ErrorFrame("CalculateEMTD", lngErr, sErrMsg, [&] {
        // Near-equal values: A. The relative difference is taken on |A|, so that a negative A facing a
        // positive B reaches the sign check below instead of passing as "equal".
        if (std::abs(vb::Div(A - B, A)) <= 0.001) {
          result = A;
        } else if (A * B >= 0) {
          // A = 10 and B = 5 with weights 20 and 10 give 20/10 + 10/5 = 4, and 30 / 4 = 7.5. The
          // smaller value pulls the mean below the arithmetic 8.33.
          result = vb::Div(1, (vb::Div(WA, A) + vb::Div(WB, B)) * vb::Div(1, WA + WB));
        } else {
          ReportOppositeSigns(A, B, lngErr, sErrMsg);
        }
      }))
    return 0;
  return result;
}

// ---- Set-up members shared with the evaporator engine ---------------------------------------------

void cSTCondOutside::SetWorkingFolder_CAS(std::string sPath, vb::Long& lngErr, std::string& sErrMsg,
                                          std::optional<std::string> sDrive) {
  st::SetWorkingFolder_CAS(PelnaGlobals(), std::move(sPath), lngErr, sErrMsg, sDrive);
}

void cSTCondOutside::SetFluid_CAS(vb::Long lngFluidCode, vb::Single sngConcentration, vb::Integer& iSide,
                                  vb::Long& lngErr, std::string& sErrMsg) {
  // The fluid is set in the thread's module state, not in this instance, so it also changes what
  // other instances on the thread calculate with.
  st::SetFluid_CAS(PelnaGlobals(), lngFluidCode, sngConcentration, iSide, lngErr, sErrMsg);
}

void cSTCondOutside::WriteArrayToCSV(com::Array<vb::Single>& sngOUT, std::string& sCSVfile, vb::Long& lngErr,
                                     std::string& sErrMsg, std::optional<std::string> sWhichData) {
  st::WriteArrayToCSV(sngOUT, sCSVfile, lngErr, sErrMsg, sWhichData);
}

// ---- The tube-side pressure drop ------------------------------------------------------------------

void cSTCondOutside::CalculateDPTUBE(double& wWV, double& Ntubes, double& wNPasses, double& Temp,
                                     double& FlagTubeDisposition, double& FlagwDP, double& DIbase, double& Nstart,
                                     double& IFinHeight, double& Elicity, double& TubeLength, double& DIoverPitch,
                                     double& NozzleDin, double& NozzleDout, double& FluidDensity,
                                     double& FluidViscosity, double& FFenh, double& SNoverS, double& FBEND,
                                     double& wDPCorrFactor, double& wVelTube, double& wREYtube, double& FFtube,
                                     double& wVelNozzleIn, double& wReyNozzleIn, double& wVelNozzleOut,
                                     double& wReyNozzleOut, double& wDPNozzleIn, double& wDPNozzleOut,
                                     double& wDPTubeDistributed, double& wDPTubeConcentrated, double& wDPBend,
                                     double& wDPTot, vb::Long& lngErr, std::string& sErrMsg) {
  // Packs the flat argument list into the records that Get_DPTUBE works on, then unpacks its
  // results. Record fields not set here keep their defaults.
  st::ErrorFrame("CalculateDPTUBE", lngErr, sErrMsg, [&] {
    CondMethodFlags flags;
    flags.TubeDisposition = FlagTubeDisposition;
    flags.FlagDPI = FlagwDP;
    TubeGeometry inside;
    inside.Dbase = DIbase;
    inside.FinHeight = IFinHeight;
    inside.NStart = Nstart;
    inside.HelixAngle = Elicity;
    NozzleData nozzles;
    nozzles.Din = NozzleDin;
    nozzles.Dout = NozzleDout;
    DPResults dp;
    // This record carries both inputs and results, so these four factors must be set before the
    // call.
    dp.FFenh = FFenh;
    dp.sRatio = SNoverS;
    dp.FBEND = FBEND;
    dp.DPCorrFactor = wDPCorrFactor;
    // The tube velocity and Reynolds number are handed over directly, while the eleven other
    // results come back inside nozzles and dp.
    Get_DPTUBE(wWV, Ntubes, wNPasses, Temp, flags, inside, TubeLength, DIoverPitch, nozzles, FluidDensity,
               FluidViscosity, wVelTube, wREYtube, dp, lngErr, sErrMsg);
    // On an error the results held in the records are not copied, so those outputs keep the
    // caller's values.
    if (lngErr > 0) return;
    FFtube = dp.FF;
    wVelNozzleIn = nozzles.VelIn;
    wReyNozzleIn = nozzles.ReyIn;
    wVelNozzleOut = nozzles.VelOut;
    wReyNozzleOut = nozzles.ReyOut;
    wDPNozzleIn = dp.DPNozzleIn;
    wDPNozzleOut = dp.DPNozzleOut;
    wDPTubeDistributed = dp.DPTubeDistributed;
    wDPTubeConcentrated = dp.DPTubeConcentrated;
    wDPBend = dp.DPBend;
    wDPTot = dp.DPTot;
  });
}

}  // namespace pelna

// The library's type library and class factory.
COM_EXPORT const char ComTypeLibrary[] =
    "coclass cSTCondOutside {7C41D2A8-95B3-4E0F-A6C2-1D8E5F200001}\n"
    "interface _cSTCondOutside {7C41D2A8-95B3-4E0F-A6C2-1D8E5F200002}\n";

// The standard COM entry point by which a client obtains the class factory. The class name in the
// table is the coclass name in the type library text above, so the two should be changed together.
// Each object the entry creates runs the engine's constructor and with it the set-up of the
// thread's state.
COM_EXPORT int32_t DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** factory) {
  static const com::ClassEntry classes[] = {
      {"cSTCondOutside", [] { return com::ObjectPtr(std::make_shared<pelna::cSTCondOutside>()); }},
  };
  return com::GetClassObject(ComTypeLibrary, classes, clsid, iid, factory);
}
