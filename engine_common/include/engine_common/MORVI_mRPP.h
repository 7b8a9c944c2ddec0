#pragma once
// The evaporator engine's property sets: each fills the fluid record from the property component
// for one duty (evaporation in the tubes, flooded evaporation on the shell side, condensation in the
// tubes, desuperheating, a single-phase fluid). All report through the status pair; a field a set
// does not reach keeps its previous value.
#include <string>

#include "engine_common/MORVI_mDeclare.h"
#include "vb/convert.h"
#include "vb/types.h"

namespace st {

// Whether an evaporating set takes the transport properties of the two phases at the inlet state
// (RhoVapIn to LambdaVapIn and RhoLiqIn to SigmaIn, fields 32 to 35 and 37 to 41, one call of the
// component's two-phase data): a full set takes them; Left leaves those fields as they were, for a
// caller that reads none of them (the zones of a dry-expansion rating), every other field the same
// to the bit.
enum class InletPhases { Taken, Left };

// What a full dry-expansion set takes whatever its dew temperature: the fluid's constants (freezing
// point, critical point, molar mass), the reference liquid's enthalpy and the enthalpy the liquid
// line brings to the valve. Each is a pure function of the fluid and the liquid line (its bubble
// temperature and subcooling), and a search asks them again at every dew temperature it rates: a
// caller that keeps them for one fluid and one liquid line hands them back (`known`), and the set
// takes them without asking the component again, every field the same to the bit. A set that
// computes them says so (`known` set) only where it took them as every other dew temperature would
// (the liquid line's bubble state answered, nothing refused or warned on the way); its caller keeps
// them only from a set that ends without a warning or a refusal.
struct LiquidLine {
  bool known = false;
  double Tfreeze = 0, CriticalPressure = 0, CriticalTemperature = 0, MolarMass = 0, HliqRef = 0, Hin = 0;
};

// Dry-expansion evaporator, refrigerant in the tubes (side 2). dblTdew dew temperature degC, dblDTsuph
// outlet superheat K, dblTCbub / dblDTsubc liquid-line bubble temperature degC and subcooling K, dblXi
// inlet quality (negative: from the enthalpy balance), dblDPvap / dblDPsuph pressure drops of the
// evaporating and superheating zones Pa. iMode 1 computes the full set, any other value only the
// state-dependent part. Blocks with W5830 when the condensing dew temperature lies above the
// critical temperature. `liquid`: the full set's part that is the same at every dew temperature,
// kept by the caller (LiquidLine); none: asked of the component.
void CalculateRPP(double& dblTdew, double& dblDTsuph, double& dblTCbub, double& dblDTsubc, double& dblXi,
                  double& dblDPvap, double& dblDPsuph, FluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg,
                  vb::Integer& iMode, InletPhases inletPhases = InletPhases::Taken, LiquidLine* liquid = nullptr);

// Flooded evaporator, refrigerant on the shell side (side 1); reported as "CalculateRPP".
void CalculateRPP_FLOOD(double& dblTdew, double& dblDTsuph, double& dblTCbub, double& dblDTsubc, double& dblXi,
                        double& dblDPvap, double& dblDPsuph, FluidProperties& rec, vb::Long& lngErr,
                        std::string& sErrMsg, vb::Integer& iMode);

// Refrigerant condensing in the tubes (side 2): dew temperature degC, superheat of the entering vapour
// K, subcooling of the leaving liquid K, maximum pressure Pa, pressure drops of the entering vapour
// and of the condensing zone Pa.
void CalculateRPP_CO(double& dblTdew, double& dblDTsuph, double& dblDTsubc, double& dblPmax, double& dblDPsuph,
                     double& dblDPcon, FluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg,
                     vb::Integer& iMode);

// Superheated vapour cooled without condensing (side 2): inlet and outlet temperature degC, inlet
// pressure Pa, pressure drop Pa.
void CalculateRPP_DESUP(double& dblTin, double& dblTout, double& dblPin, double& dblDP, FluidProperties& rec,
                        vb::Long& lngErr, std::string& sErrMsg, vb::Integer& iMode);

// A fluid in one phase on side iSide, at the mean of inlet and outlet temperature degC. Fluid code
// 9999 (properties given by the user) leaves the record alone. `mode` is not read.
void CalculateRPP_MONOPHASE(double& dblTin, double& dblTout, FluidProperties& rec, vb::Long& lngErr,
                            std::string& sErrMsg, vb::Integer& iSide, vb::Integer& mode);

// Theoretical inlet quality of the flooded evaporator: the liquid-line state flashed to the dew
// pressure at dblTdew (side 1). 0 after an error.
double Get_Xi_Theo_ZW(double& dblTdew, double& dblTCbub, double& dblDTsubc, vb::Long& lngErr, std::string& sErrMsg);

// What an evaporating set (CalculateRPP) of the fluid `code` from these inputs holds, with the
// saturation source of the thread's boCASFluid: the request every user of the kept set makes.
inline KeptSetRecord EvaporatingSetRecord(vb::Long code, bool boCASFluid, double tdew, double dtsuph, double tcbub,
                                          double dtsubc, double xi, double dpvap, double dpsuph, vb::Integer mode) {
  return {KeptSetKind::Evaporating, code, boCASFluid, {tdew, dtsuph, tcbub, dtsubc, xi, dpvap, dpsuph, double(mode)}};
}

// What a condensing set (CalculateRPP_CO) of the fluid `code` from these inputs holds.
inline KeptSetRecord CondensingSetRecord(vb::Long code, bool boCASFluid, double tdew, double dtsuph, double dtsubc,
                                         double pmax, double dpsuph, double dpcon, vb::Integer mode) {
  return {KeptSetKind::Condensing, code, boCASFluid, {tdew, dtsuph, dtsubc, pmax, dpsuph, dpcon, double(mode), 0}};
}

// What a flooded-evaporator set (CalculateRPP_FLOOD) of the fluid `code` from these inputs holds.
// The flooded rating always computes its set; the record keeps any other driver from reusing it.
inline KeptSetRecord FloodedSetRecord(vb::Long code, bool boCASFluid, double tdew, double dtsuph, double tcbub,
                                      double dtsubc, double xi, double dpvap, double dpsuph, vb::Integer mode) {
  return {KeptSetKind::Flooded, code, boCASFluid, {tdew, dtsuph, tcbub, dtsubc, xi, dpvap, dpsuph, double(mode)}};
}

// The kept refrigerant set of the rating drivers (MorviGlobals().FluidProperties). A driver reuses
// it only when its reuse switch (the rating input ReusePhysProp, rounded to 3 decimals) is above 0
// and the set it needs is the one the set holds (kind, fluid, inputs); otherwise compute(rec) fills
// the set as with the switch at 0, and the record says what it now holds (empty when compute left
// lngErr above 0). Drivers that always compute pass a switch of 0. Returns true when the set was
// reused.
template <class Compute>
bool TakeKeptRefrigerantSet(MorviGlobalsBlock& g, const KeptSetRecord& request, double reuseSwitch, vb::Long& lngErr,
                            Compute&& compute) {
  if (vb::Round(reuseSwitch, 3) > 0 && request.kind != KeptSetKind::Empty && g.keptSet == request) return true;
  g.keptSet = KeptSetRecord{};
  compute(g.FluidProperties);
  if (!(lngErr > 0)) g.keptSet = request;
  return false;
}

// False when the "use polynomials" option is set (sngPoly > 0) for one of the refrigerants that had
// polynomial fits of their own; true otherwise.
bool IsCASFluid(vb::Single sngPoly, vb::Long lngCode);

// One-value saturation functions of the refrigerant of `side`, used in place of the full queries
// when IsCASFluid is false. They answer from the property component.
double HLIQ_P(vb::Long lngCode, double& p, vb::Long& lngErr, std::string& sErrMsg, vb::Integer side = 2);
double HLIQ_T(vb::Long lngCode, double& t, vb::Long& lngErr, std::string& sErrMsg, vb::Integer side = 2);
double HVAP_P(vb::Long lngCode, double& p, vb::Long& lngErr, std::string& sErrMsg, vb::Integer side = 2);
double TDEW_P(vb::Long lngCode, double& p, vb::Long& lngErr, std::string& sErrMsg, vb::Integer side = 2);
double TBUB_P(vb::Long lngCode, double& p, vb::Long& lngErr, std::string& sErrMsg, vb::Integer side = 2);

}  // namespace st
