// The property tables of the refrigerant-property calculator: an evaporating refrigerant, a
// refrigerant condensing in the tubes, and a secondary fluid at one temperature. The two refrigerant
// tables repack a property set computed into a record of their own: the rating drivers' kept set and
// its record stay as they were.
#include "cSTEvapInside.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mPhysProp.h"
#include "morvi/EvapSlots.h"
#include "vb/convert.h"

namespace morvi {

namespace {

constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;

// Writes one record value into a table slot as a Single.
struct SlotWriter {
  com::Array<vb::Single>& res;
  void operator()(int slot, double v) const { res(slot) = vb::CSng(v); }
};

}  // namespace

void cSTEvapInside::CalculateEvaporatingFluidProperties(vb::Single rTdew, vb::Single rDTsuph, vb::Single rTCbub,
                                                        vb::Single rDTsubc, vb::Single rXi, vb::Single rDPvap,
                                                        vb::Single rDPsuph, vb::Single& sngPoly, vb::Long& lngCode,
                                                        com::Array<vb::Single>& sngRes, vb::Long& lngErr,
                                                        std::string& sErrMsg) {
  namespace R = EvapFluidPropRes;
  sngRes.ReDim({{0, R::kUpper}});
  st::FillSingleArray(sngRes, NA);
  st::ErrorFrame("CalculateEvaporatingFluidProperties", lngErr, sErrMsg, [&] {
    st::MorviGlobals().boCASFluid = st::IsCASFluid(sngPoly, lngCode);
    st::FluidProperties r;
    r.lngCode = lngCode;
    double tdew = rTdew, dtsuph = rDTsuph, tcbub = rTCbub, dtsubc = rDTsubc, xi = rXi, dpvap = rDPvap,
           dpsuph = rDPsuph;
    vb::Integer mode = 1;  // with the two-phase data of the inlet
    st::CalculateRPP(tdew, dtsuph, tcbub, dtsubc, xi, dpvap, dpsuph, r, lngErr, sErrMsg, mode);
    if (lngErr > 0) return;
    const SlotWriter put{sngRes};
    put(R::Res0, rDTsuph);
    put(R::TCbubInput, rTCbub);
    put(R::Res2, rDTsubc);
    put(R::Res3, rXi);
    put(R::Res4, rDPvap);
    put(R::Res5, rDPsuph);
    put(R::Glide, r.TemperatureGlide);
    put(R::Tfreeze, r.Tfreeze);
    put(R::MolarMass, r.MolarMass);
    put(R::Pcr, r.CriticalPressure);
    put(R::Tcr, r.CriticalTemperature);
    put(R::Xi, r.Xi);
    put(R::Tin, r.Tin);
    put(R::Hin, r.Hin);
    put(R::Pout, r.Pout);
    put(R::Tout, r.Tout);
    put(R::Hlv, r.Hlv);
    put(R::Pdew, r.Pdew);
    put(R::Tdew, r.Tdew);
    put(R::RhoVap, r.RhoVap);
    put(R::CpVap, r.CpVap);
    put(R::LambdaVap, r.LambdaVap);
    put(R::MuVap, r.MuVap);
    put(R::Hvap, r.Hvap);
    put(R::Tbub, r.Tbub);
    put(R::RhoLiq, r.RhoLiq);
    put(R::CpLiq, r.CpLiq);
    put(R::LambdaLiq, r.LambdaLiq);
    put(R::MuLiq, r.MuLiq);
    put(R::Hliq, r.Hliq);
    put(R::Sigma, r.Sigma);
    // The inlet state raised by the evaporating zone's pressure drop.
    put(R::InletP, r.Pin);
    put(R::InletT, r.TinP);
    put(R::Res33, r.XinP);
    // The two phases at the inlet state.
    put(R::Res34, r.RhoVapIn);
    put(R::Res35, r.MuVapIn);
    put(R::Res36, r.CpVapIn);
    put(R::Res37, r.LambdaVapIn);
    put(R::LiqInRho, r.RhoLiqIn);
    put(R::LiqInMu, r.MuLiqIn);
    put(R::LiqInCp, r.CpLiqIn);
    put(R::LiqInLambda, r.LambdaLiqIn);
    put(R::Res42, r.SigmaIn);
    // The superheated outlet vapour at the dew pressure, then at the outlet pressure.
    put(R::VapOutRho, r.RhoSuph1);
    put(R::VapOutMu, r.MuSuph1);
    put(R::VapOutCp, r.CpSuph1);
    put(R::VapOutLambda, r.LambdaSuph1);
    put(R::VapOutH, r.HSuph1);
    put(R::Res48, r.RhoSuph2);
    put(R::Res49, r.MuSuph2);
    put(R::Res50, r.CpSuph2);
    put(R::Res51, r.LambdaSuph2);
    put(R::Res52, r.HSuph2);
    // Fields of the record that an evaporating set does not fill: 0 in a fresh record.
    put(R::RhoSec, r.RhoSec);
    put(R::Res54, r.MuSec);
    put(R::Res55, r.CpSec);
    put(R::Res56, r.LambdaSec);
    put(R::Res57, r.SpareValue);
    put(R::Res58, r.RhoVap1ph);
    put(R::Res59, r.MuVap1ph);
    put(R::Res60, r.CpVap1ph);
    put(R::Res61, r.LambdaVap1ph);
  });
}

void cSTEvapInside::CalculateCondensingFluidProperties(vb::Single rTdew, vb::Single rDTsubc, vb::Single rDTsuph,
                                                       vb::Single rPmax, vb::Single rDPsuph, vb::Single rDPcon,
                                                       vb::Single& sngPoly, vb::Long& lngCode,
                                                       com::Array<vb::Single>& sngRes, vb::Long& lngErr,
                                                       std::string& sErrMsg) {
  namespace R = InsideCondFluidPropRes;
  sngRes.ReDim({{0, R::kUpper}});
  st::FillSingleArray(sngRes, NA);
  st::ErrorFrame("CalculateCondensingFluidProperties", lngErr, sErrMsg, [&] {
    st::MorviGlobals().boCASFluid = st::IsCASFluid(sngPoly, lngCode);
    st::FluidProperties r;
    r.lngCode = lngCode;
    double tdew = rTdew, dtsuph = rDTsuph, dtsubc = rDTsubc, pmax = rPmax, dpsuph = rDPsuph, dpcon = rDPcon;
    vb::Integer mode = 1;
    st::CalculateRPP_CO(tdew, dtsuph, dtsubc, pmax, dpsuph, dpcon, r, lngErr, sErrMsg, mode);
    if (lngErr > 0) return;
    const SlotWriter put{sngRes};
    // One state column: temperature or pressure first, then enthalpy, density, specific heat,
    // conductivity, viscosity.
    const auto state = [&](int first, double h, double rho, double cp, double lambda, double mu) {
      put(first, h);
      put(first + 1, rho);
      put(first + 2, cp);
      put(first + 3, lambda);
      put(first + 4, mu);
    };
    put(R::Glide, r.TemperatureGlide);
    put(R::Tfreeze, r.Tfreeze);
    put(R::Hlv, r.Hlv);
    put(R::Pcr, r.CriticalPressure);
    put(R::Tcr, r.CriticalTemperature);
    put(R::MolarMass, r.MolarMass);
    put(R::TdewPmax, r.TdewPmax);
    put(R::DTsuph, rDTsuph);
    put(R::DPsuph, rDPsuph);
    put(R::VapInT, r.Tin);
    put(R::VapInP, r.PinVap);
    state(R::VapInH, r.HSuph1, r.RhoSuph1, r.CpSuph1, r.LambdaSuph1, r.MuSuph1);
    state(R::VapSuphSatH, r.HVapIn, r.RhoVapIn, r.CpVapIn, r.LambdaVapIn, r.MuVapIn);
    put(R::VapDewT, rTdew);
    put(R::VapDewP, r.Pcond);
    state(R::VapDewH, r.Hvap, r.RhoVap, r.CpVap, r.LambdaVap, r.MuVap);
    put(R::LiqBubbleT, r.Tbub);
    state(R::LiqBubbleH, r.Hliq, r.RhoLiq, r.CpLiq, r.LambdaLiq, r.MuLiq);
    put(R::LiqBubbleSigma, r.Sigma);
    put(R::DPcon, rDPcon);
    put(R::LiqOutSatP, r.Pout);
    put(R::LiqOutSatT, r.TbubOut);
    state(R::LiqOutSatH, r.HLiqOut, r.RhoLiqOut, r.CpLiqOut, r.LambdaLiqOut, r.MuLiqOut);
    put(R::LiqOutSatSigma, r.SigmaOut);
    put(R::DTsubc, rDTsubc);
    put(R::LiqOutT, r.Tsubc);
    state(R::LiqOutH, r.HSubc, r.RhoSubc, r.CpSubc, r.LambdaSubc, r.MuSubc);
  });
}

void cSTEvapInside::CalculateBrineProperties(vb::Single sngt, com::Array<vb::Single>& sngRes, vb::Integer& iSide,
                                             vb::Long& lngErr, std::string& sErrMsg) {
  namespace R = BrinePropRes;
  sngRes.ReDim({{0, R::kUpper}});
  st::ErrorFrame("CalculateBrineProperties", lngErr, sErrMsg, [&] {
    // Whatever fluid side iSide holds; a property that fails leaves the following slots at 0.
    const auto at = [&](C code) { return st::GetPhysProp(st::MorviGlobals(), code, sngt, NA, st::kLiquidState, iSide); };
    sngRes(R::Density) = vb::CSng(at(C::DensityLiq));
    sngRes(R::Cp) = vb::CSng(at(C::CpLiq));
    sngRes(R::Conductivity) = vb::CSng(at(C::ConductivityLiq));
    sngRes(R::Viscosity) = vb::CSng(at(C::ViscosityLiq) / 1000);
    sngRes(R::Freezing) = vb::CSng(at(C::FreezingTemperature));
  });
}

}  // namespace morvi
