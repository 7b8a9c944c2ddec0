#pragma once
// A condenser selection prepared without the form, for the selection module's tests and the
// selection benchmark: the engine created from the session's program folder, the duty's fluids set
// in it and its secondary-fluid flow balanced by it, and the check values prepared for the duty, as
// the condenser form's Calculate button prepares them before the run. Needs a program session
// (ProgramSessionSupport.h). Without test-framework dependencies.
#include <string>

#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mCondenser.h"
#include "mCondenser_CheckValues.h"
#include "mCondenser_Selection.h"
#include "mGenericUtility.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"

namespace condtest {

struct PreparedSelection {
  com::ObjectPtr Engine;
  trelm::CondenserDuty Duty;
  trelm::CondenserChoice Choice;
  std::string Error;  // why the selection could not be prepared
};

// Water from brineIn to brineOut (degC) taking capacity (W) of R134a dewing at dewTemp (degC) with
// the form's default conditions (vapour in at 85 degC, 3 K subcooling, the default fouling, the
// superheat and subcooling zones treated, counter-current, the customer's correction factors),
// rated against every model of the series in the configuration.
inline PreparedSelection PrepareSelection(const std::string& series, const std::string& passCode,
                                          const std::string& tubeMaterial, vb::Single capacity, vb::Single brineIn,
                                          vb::Single brineOut, vb::Single dewTemp) {
  using trelm::ProgramGlobals;
  PreparedSelection p;
  vb::Long err = 0;
  std::string text;
  std::string folder = trelm::GetFluidDataFolder();
  std::string program = ProgramGlobals.AppPath;
  if (!program.empty() && program.back() == '/') program.pop_back();
  p.Engine = st::CreateObjectFromDll(program + "\\Pelna.dll", "cSTCondOutside");
  com::Call(p.Engine, "SetWorkingFolder_CAS", folder, err, text);
  if (err > 0) return p.Error = "SetWorkingFolder_CAS: " + text, p;

  trelm::CondenserDuty& d = p.Duty;
  d.BrineIndex = 0;  // water, first in the condenser list
  d.BrineFluidCode = ProgramGlobals.CondBrines.at(0).FluidCode;
  for (const trelm::FluidListEntry& r : ProgramGlobals.CondRefrigerants)
    if (r.Name == "R134a") d.RefCode = r.FluidCode, d.Refrigerant = r.Name;
  if (d.Refrigerant.empty()) return p.Error = "no R134a in the refrigerant list", p;
  d.Capacity = capacity;
  d.BrineInletTemp = brineIn;
  d.BrineOutletTemp = brineOut;
  d.BrineFouling = 0.000043f;
  d.DewTemp = dewTemp;
  d.VapourInletTemp = 85;
  d.Subcooling = 3;
  d.RefFouling = 0;
  d.SuphTreated = d.SubcTreated = d.FindTdew = d.CounterCurrent = true;

  // The fluids in the engine, and the brine flow that carries the capacity.
  vb::Long refCode = vb::CLng(d.RefCode), brineCode = vb::CLng(trelm::GetCondenserBrineCode(d.BrineIndex));
  vb::Single none = vb::NotAvailable;
  vb::Integer refSide = 1, brineSide = 2, flowCase = 3;
  com::Call(p.Engine, "SetFluid_CAS", refCode, none, refSide, err, text);
  if (err > 0) return p.Error = "SetFluid_CAS refrigerant: " + text, p;
  com::Call(p.Engine, "SetFluid_CAS", brineCode, none, brineSide, err, text);
  if (err > 0) return p.Error = "SetFluid_CAS brine: " + text, p;
  vb::Single density = none, specificHeat = none, ti = brineIn, tu = brineOut, flow = 0, q = capacity;
  d.BrineFlow = vb::CSng(com::Call(p.Engine, "BalanceBrineSide", flowCase, density, specificHeat, brineCode, ti, tu,
                                   flow, q, brineSide, err, text)
                             .ToDouble());
  if (err > 0) return p.Error = "BalanceBrineSide: " + text, p;

  // The check values of the duty: the series' design version at the approval pressure (the
  // saturation pressure at the dew temperature, at least 55 degC), the sea-water derating, the
  // version's re-check on the secondary-fluid outlet.
  trelm::CondenserChoice& c = p.Choice;
  c.Series = series;
  c.PassCode = passCode;
  c.TubeMaterial = tubeMaterial;
  c.Correction = trelm::CorrectionChoice::Customer;
  c.MarginMin = -1;
  c.MarginMax = 75;
  vb::Single tApproval = std::max(dewTemp, vb::Single(55)), quality = 1, pApproval = none;
  com::Call(p.Engine, "CalculateTPref", tApproval, none, quality, pApproval, err, text);
  if (err > 0) return p.Error = "CalculateTPref: " + text, p;
  std::string message;
  trelm::CopyCheckValues_C(c.Check);
  trelm::GetSeriesVersion_C(c.Check, series, d.VapourInletTemp, pApproval, c.SeriesVersion, message);
  trelm::DerateBrineNozzleVelocities(c.Check, ProgramGlobals.CondBrines.at(0).Name);
  if (!trelm::CheckSecondaryTemps_C(c.Check, series, brineOut, pApproval, c.SeriesVersion, message))
    return p.Error = "the series is not approved for the duty: " + message, p;
  return p;
}

}  // namespace condtest
