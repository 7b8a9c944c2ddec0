// The condenser form's two buttons on the selected result: the warnings of that model and the
// handoff of the model with its print context to the print dialog.
#include <string>

#include "FCond.h"
#include "FPrint.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
// The design-version messages (high-pressure and high-temperature version needed), shown with the
// condenser warnings whatever the warning list holds.
constexpr const char* kHighTemperatureVersion = "W0046";
constexpr const char* kHighPressureVersion = "W0045";
}  // namespace

bool FCond::IsMessageShown(const std::string& message, vb::Integer level) {
  if (level > 0 || ProgramGlobals.RDVersion) return true;
  for (const std::string& code : ProgramGlobals.CondenserWarnings)
    if (message.find(code) != std::string::npos || message.find(kHighTemperatureVersion) != std::string::npos ||
        message.find(kHighPressureVersion) != std::string::npos)
      return true;
  return false;
}

void FCond::UpdateWarningsButton() {
  bool any = false;
  if (HasSelectedResult()) {
    const ModelResult& r = Results(SelectedResult);
    if (r.Messages.IsAllocated() && r.Messages.Size() > 0 && !r.Messages(r.Messages.LBound()).empty())
      for (vb::Long i = r.Messages.LBound(); i <= r.Messages.UBound() && !any; ++i)
        any = !r.Messages(i).empty() && IsMessageShown(r.Messages(i), r.ErrLevel);
  }
  cmdMsg.SetEnabled(any);
}

void FCond::cmdMsg_Click() {
  if (lstResult.ItemCount() == 0 || !HasSelectedResult()) return;
  ModelResult& r = Results(SelectedResult);
  ShowResultWarnings(r, [&](const std::string& message) { return IsMessageShown(message, r.ErrLevel); });
}

void FCond::SetPrintData() {
  ModelResult& p = ProgramGlobals.PrintResult;
  p = Results(SelectedResult);
  p.Refrigerant = cboRef.Text();
  p.Brine = cboBrine.Text();
  p.OtherFluid = OtherFluid;
  p.TubeMaterial = cboTubeMat.Text();
  p.AppCode = ProgramGlobals.ApplicationCodes.Condenser;
  // superheating / subcooling / find Tdew / correction entry (reference refrigerant) / recalculate
  // physical properties
  p.OptionsText = std::to_string(chkSuph.Value()) + "/" + std::to_string(chkSubc.Value()) + "/" +
                  std::to_string(chkResult.Value()) + "/" + std::to_string(cboCorr.ListIndex()) + "(" +
                  std::to_string(CorrRefCode) + ")/" + std::to_string(chkPhysProp.Value());
}

void FCond::cmdPrint_Click() {
  if (!IsResultPrintable(lstResult, Results, SelectedResult)) return;
  SetPrintData();
  ProgramGlobals.HeatPumpPrintable = false;
  ShowPrintDialog();
}

}  // namespace trelm
