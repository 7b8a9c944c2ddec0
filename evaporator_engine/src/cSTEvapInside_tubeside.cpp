// The tube-side single quantities: the evaporation, condensation and vapour coefficients, the
// dry-out qualities and the friction pressure drops of a tube, each from one array of Doubles
// through the tube-side routines the ratings use. The output array is written only when the whole
// sequence succeeds.
#include <string>

#include "cSTEvapInside.h"
#include "engine_common/MORVI_mALFAI.h"
#include "engine_common/MORVI_mALFAIcon.h"
#include "engine_common/MORVI_mDPI.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mPhysProp.h"
#include "morvi/EvapSlots.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace morvi {

namespace {

// Passed for the coordinate a property request leaves open: saturation pressure is asked with a
// temperature and NA as pressure, saturated densities with a pressure and NA as temperature.
constexpr double NA = vb::NotAvailableDbl;
using C = st::PhysPropCode;

// Slots first..last must lie within the array: checked before any is read or written (error 9).
void RequireSlots(const com::Array<double>& a, int first, int last) {
  // Both ends are tested, so an array that starts at 1 fails as surely as one that is too short:
  // the methods below ask from slot 0.
  if (a.LBound() > first || a.UBound() < last) vb::Raise(vb::err::SubscriptOutOfRange);
}

// The refrigerant of side 2 at a Single state.
double Ref(C code, double t, double p, double state) {
  // Temperature and pressure are narrowed to Single, NA included, while the state argument and the
  // result stay Double.
  return st::GetPhysProp(st::MorviGlobals(), code, vb::CSng(t), vb::CSng(p), state, st::kTubeSide);
}

// The length over which the vapour coefficient's entry term is taken: 200 bores, the length of a
// developed superheating zone.
double EntryLength(double dInner) { return 200 * dInner; }

// The inner tube of the two coefficient arrays, which hold it in the same slots.
st::TubeGeometry InnerTube(const com::Array<double>& in) {
  namespace V = ALFAIvapInput;
  namespace K = ALFAIconInput;
  // The body reads through the evaporation names even when it is handed a condensation array.
  // Moving one of these six slots in only one of the two layouts therefore has to stop the build,
  // or the condensation method would silently read the wrong geometry.
  static_assert(V::DIbase == K::DIbase && V::DItip == K::DItip && V::AlfaI == K::AlfaI && V::FinHI == K::FinHI &&
                V::NstartI == K::NstartI && V::ThetaI == K::ThetaI);
  st::TubeGeometry tube;
  tube.DIbase = in(V::DIbase);
  tube.DItip = in(V::DItip);
  tube.AlfaI = in(V::AlfaI);
  tube.FinHI = in(V::FinHI);
  tube.NstartI = in(V::NstartI);
  tube.ThetaI = in(V::ThetaI);
  return tube;
}

// The evaporating set of the kept-set users: reused when slot ReusePhysProp is not 0 and the set
// holds this request, computed otherwise.
void KeptEvaporatingSet(double reuse, vb::Long code, double tdew, double dtsuph, double tcbub, double dtsubc,
                        double xi, double dpvap, double dpsuph, vb::Long& lngErr, std::string& sErrMsg) {
  auto& g = st::MorviGlobals();
  // The same mode goes into the request record and into the calculation, so the record describes
  // the set that is really computed. Change both together.
  vb::Integer mode = 1;
  // Everything the calculation depends on belongs in this record, since it is what a kept set is
  // compared with. The flag boCASFluid is read from the globals as an earlier call left it; the
  // coefficient methods set it from their Poly slot, the two pressure-drop methods do not.
  const st::KeptSetRecord request =
      st::EvaporatingSetRecord(code, g.boCASFluid, tdew, dtsuph, tcbub, dtsubc, xi, dpvap, dpsuph, mode);
  // The switch is rounded to 3 decimals first: 0.0004 counts as 0 and asks for a new calculation,
  // 0.001 allows reuse. Callers then read the result from the globals' FluidProperties, not from a
  // return value.
  st::TakeKeptRefrigerantSet(g, request, vb::Round(reuse, 3) != 0 ? 1 : 0, lngErr, [&](st::FluidProperties& rec) {
    // CalculateRPP has no argument for the fluid code, so the record must carry it before the
    // call. The code arrives here by value, which matters to CalculateDPTUBE2ph: it passes the
    // code held in the kept set itself.
    rec.lngCode = code;
    st::CalculateRPP(tdew, dtsuph, tcbub, dtsubc, xi, dpvap, dpsuph, rec, lngErr, sErrMsg, mode);
  });
}

}  // namespace

// Computes a refrigerant set for the given state on each call, in a local record and without
// KeptEvaporatingSet, then evaluates the local coefficient at slot Quality.
void cSTEvapInside::CalculateALFAIvap(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                                      std::string& sErrMsg) {
  namespace I = ALFAIvapInput;
  st::ErrorFrame("CalculateALFAIvap", lngErr, sErrMsg, [&] {
    // Both arrays are checked before the shared boCASFluid is touched, so a wrongly sized array
    // leaves that flag unchanged as well.
    RequireSlots(dblIN, 0, I::kUpper);
    RequireSlots(dblOUT, 0, ALFAIOutput::kUpper);
    st::FluidProperties fluid;
    // CInt rounds to the nearest whole number as in Visual Basic, halves to the even one, where a
    // plain C++ conversion would cut the fraction off.
    fluid.lngCode = vb::CInt(dblIN(I::FluidCode));
    st::ModelFlags flags;
    flags.FlagALFAIgas = dblIN(I::FlagALFAIgas);
    flags.FlagALFAI = dblIN(I::FlagALFAI);
    flags.IntSurfaceFlag = dblIN(I::IntSurfaceFlag);
    const st::TubeGeometry tube = InnerTube(dblIN);
    // This has to follow the fluid code and precede CalculateRPP. The flag is global and keeps its
    // value after the method returns, so it also governs later calls that do not set it.
    st::MorviGlobals().boCASFluid = st::IsCASFluid(vb::CSng(dblIN(I::Poly)), fluid.lngCode);
    double tdew = dblIN(I::Tdew), dtsuph = dblIN(I::DTsuph), tcond = dblIN(I::Tcond), dtsubc = dblIN(I::DTsubc),
           xi = dblIN(I::Xi), dpvap = dblIN(I::DPvap), dpsuph = dblIN(I::DPsuph);
    vb::Integer mode = 1;
    st::CalculateRPP(tdew, dtsuph, tcond, dtsubc, xi, dpvap, dpsuph, fluid, lngErr, sErrMsg, mode);
    if (lngErr > 0) return;
    double factor = 1;
    // The inlet quality is the set's own XinP, not slot Xi. The oil content arrives in percent and
    // is passed as a fraction, 3 becoming 0.03. The entry length follows the base diameter: a bore
    // of 0.008 gives 1.6 in the same unit.
    const double alpha = st::Calculate_ALFAIvap(
        dblIN(I::MassVelocity), fluid.XinP, dblIN(I::Quality), dblIN(I::Steps), dblIN(I::HeatFlux), dblIN(I::SintM),
        tube, flags, fluid, dblIN(I::OilMassPct) / 100, dblIN(I::OilViscosity), EntryLength(tube.DIbase), factor,
        lngErr, sErrMsg);
    if (lngErr > 0) return;
    dblOUT(ALFAIOutput::Alpha) = alpha;
  });
}

// The counterpart of CalculateALFAIvap for condensation: the set comes from CalculateRPP_CO, and
// the inlet and outlet qualities are both read from slots instead of being taken from the set.
void cSTEvapInside::CalculateALFAIcon(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                                      std::string& sErrMsg) {
  namespace I = ALFAIconInput;
  st::ErrorFrame("CalculateALFAIcon", lngErr, sErrMsg, [&] {
    RequireSlots(dblIN, 0, I::kUpper);
    RequireSlots(dblOUT, 0, ALFAIOutput::kUpper);
    st::FluidProperties fluid;
    fluid.lngCode = vb::CInt(dblIN(I::FluidCode));
    st::ModelFlags flags;
    flags.FlagALFAI = dblIN(I::FlagALFAI);
    flags.IntSurfaceFlag = dblIN(I::IntSurfaceFlag);
    const st::TubeGeometry tube = InnerTube(dblIN);
    st::MorviGlobals().boCASFluid = st::IsCASFluid(vb::CSng(dblIN(I::Poly)), fluid.lngCode);
    // Saturated vapour in, saturated liquid out; the dew temperature at 1 bar as the fluid's reference.
    double tdew = dblIN(I::Tdew), none = 0, pref = 100000, dpcon = dblIN(I::DPcon);
    // Three separate variables, so that no two arguments of the call below share storage.
    double dtsuph = none, dtsubc = none, dpsuph = none;
    vb::Integer mode = 1;
    // The order differs from CalculateRPP: the reference pressure stands between the subcooling
    // and the two pressure drops, the superheating one before the condensing one. These arguments
    // are all Doubles, so the compiler would not notice a swap.
    st::CalculateRPP_CO(tdew, dtsuph, dtsubc, pref, dpsuph, dpcon, fluid, lngErr, sErrMsg, mode);
    if (lngErr > 0) return;
    // The condensate film sees the saturation-to-wall temperature difference.
    const double alpha = st::Calculate_ALFAIcon(dblIN(I::MassVelocity), dblIN(I::QualityIn), dblIN(I::QualityOut),
                                                dblIN(I::Quality), dblIN(I::Steps), dblIN(I::Unused22),
                                                dblIN(I::DTwall), dblIN(I::SintM), tube, flags, fluid,
                                                EntryLength(tube.DIbase), lngErr, sErrMsg);
    if (lngErr > 0) return;
    dblOUT(ALFAIOutput::Alpha) = alpha;
  });
}

// Reads neither a fluid code nor a Poly slot: the properties are those of the refrigerant already
// selected for side 2.
void cSTEvapInside::CalculateALFAIsuph(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                                       std::string& sErrMsg) {
  namespace I = ALFAIsuphInput;
  st::ErrorFrame("CalculateALFAIsuph", lngErr, sErrMsg, [&] {
    RequireSlots(dblIN, 0, I::kUpper);
    RequireSlots(dblOUT, 0, ALFAIOutput::kUpper);
    // Saturated vapour at the dew pressure of slot Tdew.
    const double p = vb::CSng(Ref(C::SatPressure, dblIN(I::Tdew), NA, st::kVapourState));
    const double rho = Ref(C::DensityVap, NA, p, st::kVapourState);
    // The component's viscosity is divided by 1000 before it enters a correlation, 0.012 becoming
    // 0.000012; CalculateDryoutQuality does the same.
    const double mu = Ref(C::ViscosityVap, NA, p, st::kVapourState) / 1000;
    const double lambda = Ref(C::ConductivityVap, NA, p, st::kVapourState);
    const double cp = Ref(C::CpVap, NA, p, st::kVapourState);
    // Only the two diameters are filled in; the other fields keep the record's initial values. The
    // tip diameter is also passed on its own, while the entry length uses the base diameter.
    st::TubeGeometry tube;
    tube.DIbase = dblIN(I::DIbase);
    tube.DItip = dblIN(I::DItip);
    const double alpha = st::Calculate_ALFAIsuph(dblIN(I::Selector), dblIN(I::MassVelocity), rho, cp, lambda, mu,
                                                 tube.DItip, tube, dblIN(I::SintM), EntryLength(tube.DIbase), lngErr,
                                                 sErrMsg);
    if (lngErr > 0) return;
    dblOUT(ALFAIOutput::Alpha) = alpha;
  });
}

// Finds the qualities where dry-out begins and ends from saturated properties that all belong to
// the one dew pressure of slot Tdew, and returns the dimensionless groups behind them.
void cSTEvapInside::CalculateDryoutQuality(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                                           std::string& sErrMsg) {
  namespace I = DryoutInput;
  namespace O = DryoutOutput;
  st::ErrorFrame("CalculateDryoutQuality", lngErr, sErrMsg, [&] {
    RequireSlots(dblIN, 0, I::kUpper);
    RequireSlots(dblOUT, 0, O::kUpper);
    const double flag = dblIN(I::IntSurfaceFlag);
    // The surface flag takes part twice: here in choosing the diameter from tip and base, and
    // again in the correlation, so both must receive the same value.
    const double d = st::Get_RippledTubeDiameter(2, flag, dblIN(I::DItip), dblIN(I::DIbase));
    const double tdew = dblIN(I::Tdew);
    const double p = vb::CSng(Ref(C::SatPressure, tdew, NA, st::kVapourState));
    const double rhoV = Ref(C::DensityVap, NA, p, st::kVapourState);
    const double muV = Ref(C::ViscosityVap, NA, p, st::kVapourState) / 1000;
    const double rhoL = Ref(C::DensityLiq, NA, p, st::kLiquidState);
    const double sigma = Ref(C::SurfaceTension, NA, p, st::kLiquidState);
    const double hV = Ref(C::EnthalpyVap, NA, p, st::kVapourState);
    const double hL = Ref(C::EnthalpyLiq, tdew, p, st::kLiquidState);
    double xdi = 0, xde = 0, rev = 0, bo = 0, we = 0, fr = 0;
    // The heat of evaporation is the difference hV - hL, so both enthalpies must be taken at the
    // same pressure.
    st::Get_DryOutQuality_MoriYoshida(dblIN(I::MassVelocity), muV, rhoV, rhoL, sigma, hV - hL, dblIN(I::HeatFlux), d,
                                      flag, xdi, xde, rev, bo, we, fr, lngErr, sErrMsg);
    if (lngErr > 0) return;
    dblOUT(O::QualityInception) = xdi;
    dblOUT(O::QualityCompletion) = xde;
    dblOUT(O::ReVapour) = rev;
    dblOUT(O::Boiling) = bo;
    dblOUT(O::WeberVapour) = we;
    dblOUT(O::Froude) = fr;
  });
}

void cSTEvapInside::CalculateDPTUBEsuph(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                                        std::string& sErrMsg) {
  namespace I = DPTubeSuphInput;
  namespace O = DPTubeSuphOutput;
  st::ErrorFrame("CalculateDPTUBEsuph", lngErr, sErrMsg, [&] {
    RequireSlots(dblIN, 0, I::kUpper);
    RequireSlots(dblOUT, 0, O::kUpper);
    auto& g = st::MorviGlobals();
    const vb::Long code = vb::CLng(dblIN(I::FluidCode));
    KeptEvaporatingSet(dblIN(I::ReusePhysProp), code, dblIN(I::Tdew), dblIN(I::DTsuph), dblIN(I::Tcond),
                       dblIN(I::DTsubc), dblIN(I::Xi), dblIN(I::DPvap), dblIN(I::DPsuph), lngErr, sErrMsg);
    // The kept set may be read only after this test, since a failed calculation leaves no valid
    // set for the request.
    if (lngErr > 0) return;
    // A reference into the shared record, not a copy: its values must be used before another call
    // replaces the set.
    const st::FluidProperties& set = g.FluidProperties;
    // The vapour along the superheating zone: the mean of its two ends, or the saturated vapour.
    const bool mean = vb::Round(dblIN(I::PropertyChoice), 3) == 0;
    // With 18 at the superheated end and 20 at saturation the mean gives 19. A choice that does
    // not round to 0 takes 20.
    const double rho = mean ? (set.RhoSuph2 + set.RhoVap) / 2 : set.RhoVap;
    const double mu = mean ? (set.MuSuph2 + set.MuVap) / 2 : set.MuVap;
    double f = 0, re = 0;
    const double dp = st::Get_DPTubeSuph(dblIN(I::TubeType), dblIN(I::Length), dblIN(I::DItip), dblIN(I::DIbase),
                                         dblIN(I::MassVelocity), rho, mu, f, re, lngErr, sErrMsg);
    if (lngErr > 0) return;
    dblOUT(O::DP) = dp;
    dblOUT(O::Friction) = f;
    dblOUT(O::Re) = re;
  });
}

// The input holds no fluid code, so an earlier calculation must have left the right one in the
// kept set.
void cSTEvapInside::CalculateDPTUBE2ph(com::Array<double>& dblIN, com::Array<double>& dblOUT, vb::Long& lngErr,
                                       std::string& sErrMsg) {
  namespace I = DPTube2phInput;
  st::ErrorFrame("CalculateDPTUBE2ph", lngErr, sErrMsg, [&] {
    RequireSlots(dblIN, 0, I::kUpper);
    RequireSlots(dblOUT, 0, DPTube2phOutput::kUpper);
    auto& g = st::MorviGlobals();
    // The switch becomes a Visual Basic Boolean, -1 for True. It is compared without rounding, so
    // 0.999 still means off.
    const vb::Integer roughness = dblIN(I::RoughnessSwitch) >= 1 ? -1 : 0;
    // The fluid is the one the kept set was last computed for.
    KeptEvaporatingSet(dblIN(I::ReusePhysProp), g.FluidProperties.lngCode, dblIN(I::Tdew), dblIN(I::DTsuph),
                       dblIN(I::Tcond), dblIN(I::DTsubc), dblIN(I::Xi), dblIN(I::DPvap), dblIN(I::DPsuph), lngErr,
                       sErrMsg);
    if (lngErr > 0) return;
    st::TubeGeometry tube;
    tube.DItip = dblIN(I::DItip);
    tube.FinHI = dblIN(I::FinHI);
    tube.AlfaI = dblIN(I::AlfaI);
    // The pressure drop runs over the given length from the set's inlet quality XinP to the
    // quality of slot QualityOut.
    const double dp = st::Get_DPtube2ph(roughness, dblIN(I::Method), g.FluidProperties.XinP, dblIN(I::QualityOut),
                                        dblIN(I::Steps), dblIN(I::MassVelocity), dblIN(I::Length), g.FluidProperties,
                                        tube, dblIN(I::FrictionMultiplier), lngErr, sErrMsg);
    if (lngErr > 0) return;
    dblOUT(DPTube2phOutput::DP) = dp;
  });
}

}  // namespace morvi
