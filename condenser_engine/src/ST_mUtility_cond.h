#pragma once
// The condenser engine's own utility procedures: the refrigerant property sets and the brine
// freezing check, the condensate pool in the shell, tube pitches, the tube-wall boiling check, the
// brine-flow limits and tube velocities, the flow-arrangement code and the Kern shell-side figures.
//
// All arguments are Doubles unless said otherwise; the status pair follows the engine convention
// (lngErr 0 success, 500000 a blocking check whose entry replaces sErrMsg; warnings are appended).
// Procedures described "no handler" let a run-time error pass to the caller's handler.
#include <string>

#include "PELNA_mDeclare.h"
#include "com/array.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/types.h"

namespace pelna {

// One property from the property component through this thread's module state (t degC, p Pa,
// passed as Singles; NotAvailable for what is not given). Side 1 is the refrigerant, side 2 the brine.
inline double GetProp(st::PhysPropCode code, double t, double p, double state, vb::Integer side) {
  return st::GetPhysProp(PelnaGlobals(), code, t, p, state, side);
}

// ---- Refrigerant property sets ------------------------------------------------------------------

// The condensing set at the dew temperature dblTdew: inlet vapour dblDTsuph above it, saturated
// vapour and liquid, outlet liquid dblDTsubc below the bubble point, the fluid's constants and the
// dew temperature at dblPmax (the highest the component answers for a pressure beyond its line,
// capped at the fluid's limit temperature). A dew temperature above that
// cap blocks with W5830 (limit: the fluid's limit temperature) and ends the set. No handler.
void CalculateCondRPP(double dblTdew, double dblDTsubc, double dblDTsuph, double dblPmax, CondFluidProperties& rec,
                      vb::Long& lngErr, std::string& sErrMsg);

// The condensing set at dblTdew of a pass of the dew-temperature search, for the refrigerant and the
// maximum pressure of `fluid` (a set CalculateCondRPP made in the same rating): the fluid's constants
// and its dew temperature at the maximum pressure are taken from it (they depend on neither the dew
// temperature nor the pressure), and the inlet vapour's transport properties, which only the shell
// side's pressure drop of a block reads, are left NotAvailable. A dew temperature above that
// maximum blocks with W5830 as in CalculateCondRPP. No handler.
void CalculateCondPassRPP(double dblTdew, double dblDTsubc, double dblDTsuph, const CondFluidProperties& fluid,
                          CondFluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg);

// The superheated-vapour set of a desuperheater: inlet vapour at (dblTin, dblPin), outlet vapour at
// (dblTout, dblPout), Hlv = Hin - Hout, and the dew temperature at dblPmax. An inlet pressure beyond
// the refrigerant's dew line (the end of a blend's table) blocks with W5831 and ends the set;
// otherwise it never touches the status pair. No handler.
void CalculateDesupRPP(double dblTin, double dblTout, double dblPin, double dblPout, double dblPmax,
                       CondFluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg);

// The same set for another outlet state of the same inlet vapour: `inlet` is a set CalculateDesupRPP
// made at (dblTin, dblPin, dblPmax), whose inlet states (the dew temperature of the inlet pressure,
// the fluid's constants, the inlet vapour) are taken as they are; only the outlet vapour at
// (dblTout, dblPout) is asked. The same fields to the bit, for 5 of the 18 calls. No handler.
void CalculateDesupOutletRPP(double dblTin, double dblTout, double dblPin, double dblPout, double dblPmax,
                             const CondFluidProperties& inlet, CondFluidProperties& rec, vb::Long& lngErr,
                             std::string& sErrMsg);

// The brine at dblT against its freezing temperature (the user's value for fluid 9999, else the
// component's): at or below it blocks with W5835, less than 1 K above appends W0835. A freezing
// temperature below -275 (unknown) or iCheck 0 checks nothing. No handler.
void CheckBrineFreezingPoint(double dblT, vb::Long lngBrineCode, double dblTfreezeUser, vb::Integer iCheck,
                             vb::Long& lngErr, std::string& sErrMsg);

// Height of the condensate level above the shell bottom, m, with dblNTflooded tubes under it: the
// tube lines (tubes per line, lowest first) flood from the bottom, and within the line the level
// lies in, a tube is submerged by the share of that line's tubes that are flooded. dblDtube is the
// tube's outside diameter, dblHL1 the height of the lowest line's axes, dblVTubePitch the distance
// between lines. NotAvailable after an error. Frame "CalculateLiquidHeight".
double CalculateLiquidHeight(const com::Array<double>& dblNTLINE, double dblNTflooded, double dblDtube,
                             double dblHL1, double dblVTubePitch, vb::Long& lngErr, std::string& sErrMsg);

// Central angle (rad) of the circular segment of area dblArea in a circle of diameter dblD: the root
// of theta - sin(theta) = 8 A / D^2, by bisection of at most 26 halvings (the last midpoint when the
// tolerance, 1 % of sin(theta), is not met). 0 after an error. Frame "CalculateAngleFl".
double CalculateAngleFl(double dblArea, double dblD, vb::Long& lngErr, std::string& sErrMsg);

// ---- Subcooling zone, pitches, wall temperature ---------------------------------------------------

// The circular segment of the shell cross-section (diameter dblD) filled by a pool of height dblH:
// central angle 2 arccos(1 - 2 H / D) (arc cosine from the math object) and area R^2 (theta -
// sin theta) / 2. A height outside 0..D is an invalid argument. Frame "InitializeSubcParameters".
void InitializeSubcParameters(double dblH, double dblD, double& dblTheta, double& dblArea, vb::Long& lngErr,
                              std::string& sErrMsg);

// Distance between neighbouring tubes of one horizontal row for layout 1 (30 deg triangular),
// 2 (square), 3 (45 deg rotated square), 4 (60 deg rotated triangular). Another code blocks with
// W5024, result -1. Frame "Get_HTubePitch".
double Get_HTubePitch(double dblLayout, double dblPitch, vb::Long& lngErr, std::string& sErrMsg);

// Distance between tube rows; -1 without a message for another code. Frame "Get_VTubePitch".
double Get_VTubePitch(double dblLayout, double dblPitch, vb::Long& lngErr, std::string& sErrMsg);

// Shell-side mass velocity of Kern's method, kg/(m2 s): mass flow dblW over the cross-flow area
// (Pt - d) Ds B / Pt (Kern, Process Heat Transfer, 1950), Ds the shell's DIshell, dblB the baffle
// spacing. 0 after an error. Frame "Get_Gs_KERN".
double Get_Gs_KERN(double dblW, double dblPitch, double dblD, const CondShellGeometry& shell, double dblB,
                   vb::Long& lngErr, std::string& sErrMsg);

// Brine temperature at the entry of the last of dblPasses tube passes, equal rise per pass; 0 for
// fewer than one pass. No handler.
vb::Single GetTubeTempBoil(double wTi, double wTu, double dblPasses, vb::Long& lngErr, std::string& sErrMsg);

// The tube wall, estimated as the mean of the last pass's brine entry temperature and the vapour
// inlet temperature dblTvap, against the brine's boiling temperature (CheckBrineBoiling). No handler.
void CheckTubeWallBoiling(double wTi, double wTu, double dblTvap, vb::Long lngBrineCode, vb::Single sngConc,
                          double dblTlimitUser, double dblPasses, vb::Integer boCheck, vb::Long& lngErr,
                          std::string& sErrMsg, vb::Integer boFlagA, vb::Integer boFlagB);

// The wall temperature sngTwall against the brine's boiling temperature (the user's value for fluid
// 9999, else the component's saturation temperature; 100 degC when unknown): within 1 K appends
// W0812 / W0813 / W0810, at or above it W0815 / W0814 / W0811 (by boFlagA, boFlagB, neither).
// Never blocks. No handler.
void CheckBrineBoiling(vb::Single sngTwall, vb::Long lngBrineCode, vb::Single sngConc, double dblTlimitUser,
                       double dblPasses, vb::Integer boCheck, vb::Long& lngErr, std::string& sErrMsg,
                       vb::Integer boFlagA, vb::Integer boFlagB);

// The brine's boiling temperature stays the same through a rating (its fluid, concentration and
// pressure do not change there), but the wall is checked against it in every wall iteration. While
// a rating holds this scope on its thread, CheckBrineBoiling asks the property component once per
// fluid and concentration and reuses the answer; outside every scope each check asks anew. Scopes
// nest, each starting without a known value.
class BrineBoilingScope {
 public:
  BrineBoilingScope();
  ~BrineBoilingScope();
  BrineBoilingScope(const BrineBoilingScope&) = delete;
  BrineBoilingScope& operator=(const BrineBoilingScope&) = delete;

  // The component's boiling temperature of the tube-side fluid as a Single (degC), from the
  // thread's innermost scope when it already holds it for this fluid and concentration.
  static vb::Single BoilingTemperature(vb::Long lngBrineCode, vb::Single sngConc);

 private:
  struct Memo {
    bool active = false;
    bool known = false;
    vb::Long code = 0;
    vb::Single conc = 0;
    vb::Single boiling = 0;  // degC, as the component answered it
  };
  static Memo& Current();
  Memo outer_;  // the enclosing scope's, given back at the end
};

// ---- Rating helpers -------------------------------------------------------------------------------

// Temperature (degC) of superheated vapour at dblP whose enthalpy equals a target, by regula falsi on
// the vapour enthalpy of side iSide, at most 20 iterations. dblT2 not given (NotAvailable): between
// the dew point and (dblT1, dblH1), target dblH2. dblT2 given: from (dblT2, dblH2) upwards (probes
// dblT2 + 50 K, then 25 K steps, each step back to halfway after a probe beyond the component's
// superheated table), target dblH1. Non-convergence appends W0041 and returns 0; a target beyond the
// table blocks with W5611 (value: the highest temperature the table gives) and returns 0.
// Frame "CalculateTfromHandP".
double CalculateTfromHandP(double dblP, double dblH1, double dblH2, double dblT1, double dblT2, vb::Integer iSide,
                           vb::Long& lngErr, std::string& sErrMsg);

// Tubes in the smallest / largest pass: NTUBES for one pass, the mean when no per-pass counts are
// given (NTTxP1 not above 0), else the extreme of the positive counts. No handler.
double Get_TubesPerPassMin(double NTUBES, double NPASSES, double NTTxP1, double NTTxP2, double NTTxP3,
                           double NTTxP4);
double Get_TubesPerPassMax(double NTUBES, double NPASSES, double NTTxP1, double NTTxP2, double NTTxP3,
                           double NTTxP4);

// A representative tube velocity, m/s: the mean velocity for passes of equal size; with unequal
// passes the flow per tube area mapped linearly so that the largest pass at Vmin2 gives Vmin2 and the
// smallest at Vmax1 gives Vmax1. No handler.
double Get_TubeVelocityInterp(double wMV, double NTUBES, double dblTppMin, double dblTppMax, double NPASSES,
                              double dblDi, double Vmin2, double Vmax1);

// Smallest brine flow, m3/s: the largest pass at Vmin1. No handler.
void Get_MinBrineFlow(double& dblWmin, double Vmin1, double NTUBES, double NTTxP1, double NTTxP2, double NTTxP3,
                      double NTTxP4, double NPASSES, double dblDi, vb::Long& lngErr, std::string& sErrMsg);

// Largest brine flow, m3/s, that keeps the tubes at or below Vmax2 and the inlet nozzle at or below
// VnozMax2. No handler.
double Get_MaxBrineFlow(double Vmax2, double VnozMax2, double NTUBES, double NTTxP1, double NTTxP2, double NTTxP3,
                        double NTTxP4, double NPASSES, double dblDi, double dblDnozzle);

// Largest brine flow with every pass at or below Vmax2 (the mean pass and, with per-pass counts, the
// smallest pass). No handler.
double Get_MaxBrineFlowTubes(double dblDi, double NTUBES, double NPASSES, double Vmax2, double NTTxP1, double NTTxP2,
                             double NTTxP3, double NTTxP4);

// Factor on the overall coefficient of the refrigerant nozzle configuration: 0.85 for the
// configurations 2 and 4 (compared at two decimals), 1 otherwise.
double Get_NozzleCfgFactor(double dblCfg);

// Flow-arrangement code of the tube and refrigerant (shell-side) passes: 0 single pass, 1 one shell
// pass with 2N tube passes, 2 two and two, 3 two shell passes with more tube passes, -1 otherwise.
vb::Integer Get_FlowArrangementCode(double dblTubePasses, double dblRefPasses);

// False only for one tube pass with co-current flow (arrangement rounding to 0); several tube
// passes count as counter-current whatever the entered arrangement.
bool IsCounterCurrentFlow(double dblTubePasses, double dblFlowArrangement);

// Kern equivalent diameter of the shell side, m, for a square (2, 3) or triangular (1, 4) layout of
// tubes of outside diameter dblDe at dblPitch (Kern, Process Heat Transfer, 1950). Another layout
// blocks with W5100, result 0. Frame "Get_DE_KERN".
double Get_DE_KERN(double dblLayout, double dblPitch, double dblDe, vb::Long& lngErr, std::string& sErrMsg);

// ---- Input-range and geometry checks ---------------------------------------------------------------
// Each check stops at its first finding. Blocking codes set lngErr 500000 and replace sErrMsg by their
// entry; soft codes append. No handlers: a run-time error passes to the driver's.

// The condensing duty at the entered dew temperature: dew temperature within its range (W5015 /
// W5016), vapour inlet not above the check value TvapInMax (W5021), subcooling at least 1 K (W5009),
// superheat not negative (W5010), brine warming up (W5008), approach at the hot end at least 0.5 K
// (W5011 counter-current on the dew temperature, W5012 co-current on the liquid outlet), subcooling
// not above DTsubcMaxFactor times the span at the subcooling end (W5022).
void CheckCondInputTemperatures(double wTi, double wTu, double dblTdew, double dblTbub, double rDTsubc,
                                double rDTsuph, double dblTdewMin, double dblTdewMax,
                                const com::Array<vb::Single>& check, bool boCounterCurrent, vb::Long& lngErr,
                                std::string& sErrMsg);

// The same tests at the dew temperature found for the entered capacity (W5804 / W5805 for the range),
// without the brine-rise test.
void CheckCondTdewFound(double wTi, double wTu, double dblTdew, double dblTbub, double rDTsubc, double rDTsuph,
                        double dblTdewMin, double dblTdewMax, const com::Array<vb::Single>& check,
                        bool boCounterCurrent, vb::Long& lngErr, std::string& sErrMsg);

// A found dew temperature above the entered vapour inlet temperature replaces the list by W0830
// alone; lngErr is left as it is.
void CheckTdewFoundMax(double dblTdew, double dblTdewFound, double rDTsuph, vb::Long& lngErr, std::string& sErrMsg);

// The desuperheating duty: brine rise (W5008), brine flow (W5601), capacity (W5602), inlet pressure
// (W5606), vapour inlet temperature (W5021), vapour cooled (W5603), outlet not below the dew point
// (W5607), refrigerant flow (W5604), approach of the vapour outlet to the brine outlet (W5605).
void CheckDesupInputData(double wTi, double wTu, double wMV, double dblTdew, double rPin, double rTi, double rTu,
                         double rMFR, double Q, const com::Array<vb::Single>& check, bool boCounterCurrent,
                         vb::Long& lngErr, std::string& sErrMsg);

// Tube-side fouling factor, m2 K/W: negative blocks (W5017), below 0.997 times the minimum warns
// (W0017), above the maximum blocks (W5018).
void CheckFoulingInt(double dblFouling, double dblFoulingMin, double dblFoulingMax, vb::Long& lngErr,
                     std::string& sErrMsg);

// The tubes must fit the shell: at most DIshell^2 pi/4 / (horizontal x vertical pitch), integer parts
// compared (W5013).
void CheckShellTubeCount(const CondShellGeometry& shell, vb::Long& lngErr, std::string& sErrMsg);

// Brine Reynolds number in the tubes against dblReMin (W5020). A negative dblRho fetches density and
// viscosity at dblT from the property component.
void CheckBrineReynolds(double wMV, double NTUBES, double NPASSES, double dblDi, double dblT, double dblRho,
                        double dblMu, double dblReMin, vb::Long& lngErr, std::string& sErrMsg);

// Brine velocities of the largest and the smallest pass against the limits (W5023, W0037, W5019,
// W0038); dblVelocity receives the velocity reported, or the representative velocity.
void CheckTubeVelocity(double wMV, double& dblVelocity, double NTUBES, double NTTxP1, double NTTxP2, double NTTxP3,
                       double NTTxP4, double NPASSES, double dblDi, double Vmin1, double Vmin2, double Vmax1,
                       double Vmax2, vb::Long& lngErr, std::string& sErrMsg);

// Brine velocity in the inlet nozzle above VnozMax1 appends W0804.
void CheckBrineNozzleVelocity(double wMV, double dblDnozzle, double VnozMax1, double VnozMax2, vb::Long& lngErr,
                              std::string& sErrMsg);

// The brine flow against the model's maximum (dblWMAX when 0 or more, else the velocity and nozzle
// limits), returned in dblWmaxOut; above it blocks (W5549).
void CheckMaxBrineFlow(double wMV, double dblWMAX, double& dblWmaxOut, double Vmax2, double VnozMax2, double NTUBES,
                       double NTTxP1, double NTTxP2, double NTTxP3, double NTTxP4, double NPASSES, double dblDi,
                       double dblDnozzle, vb::Long& lngErr, std::string& sErrMsg);

}  // namespace pelna
