/*
 * Leads from an application code and print type to the name of a generator. The search takes the
 * first row that fits, so the order of the rows decides the result.
 */
#include "mDatasheetDispatch.h"

#include "shell/ProgramGlobals.h"

namespace trelm {

const std::vector<DatasheetDispatchEntry>& DatasheetDispatchTable() {
  using Code = ApplicationCode;
  const auto c = [](Code code) { return static_cast<vb::Integer>(code); };
  // A row for print type 2 must stand before the open row of its code. For code 3, type 2 stops at
  // GenerateDoc_Evap_HP, while 0 or 1 passes on to GenerateDoc_Evap; swapped, the combined sheet
  // would never be reached.
  static const std::vector<DatasheetDispatchEntry> table = {
      {c(Code::CondenserCalc), {}, "GenerateDoc_CondOut", {}, false},
      {c(Code::Condenser), {}, "GenerateDoc_CondOutNEW", {}, false},
      {c(Code::EvaporatorCalc), {}, "GenerateDoc_Evap", true, false},
      {c(Code::Evaporator), {}, "GenerateDoc_EvapNEW", true, false},
      {c(Code::EvapHPCalc), 2, "GenerateDoc_Evap_HP", {}, true},
      {c(Code::EvapHPCalc), {}, "GenerateDoc_Evap", false, false},
      {c(Code::HeatPump), 2, "GenerateDoc_Evap_HPNEW", {}, true},
      {c(Code::HeatPump), {}, "GenerateDoc_EvapNEW", false, false},
      {c(Code::Desuperheater), {}, "GenerateDoc_DesupOut", {}, false},
      {c(Code::OilHeater), {}, "GenerateDoc_OilHeater", {}, false},
      {c(Code::FloodedEvaporator), {}, "GenerateDoc_FloodedEv", {}, false},
  };
  return table;
}

const DatasheetDispatchEntry* FindDatasheetEntry(vb::Integer appCode, vb::Integer printType) {
  for (const DatasheetDispatchEntry& e : DatasheetDispatchTable()) {
    // Codes count from 1 and the index from 0.
    if (appCode != ProgramGlobals.ApplicationCodes[e.Code - 1]) continue;
    if (!e.PrintType || *e.PrintType == printType) return &e;
  }
  return nullptr;
}

}  // namespace trelm
