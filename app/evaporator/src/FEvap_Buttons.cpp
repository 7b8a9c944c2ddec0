// The evaporator form's buttons on the listed models: the switch of a chosen evaporator to the
// heat-pump application (for the combined evaporator / heat-pump datasheet), the warnings of a model,
// its handoff to the print dialog and the CSV export of the list.
#include <string>

#include "FEvap.h"
#include "FPrint.h"
#include "FSaveOpen.h"
#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Forms.h"
#include "mGenericUtility_Messages.h"
#include "mMsgFixed.h"
#include "mSaveOpen.h"
#include "shell/ProgramGlobals.h"
#include "vb/text.h"

namespace trelm {

namespace {
using vb::kCrLf;
}  // namespace

void FEvap::cmdHP_Click() {
  if (!IsEvaporator || lstResult.ItemCount() == 0 || !HasSelectedResult()) return;
  // A model whose rating stopped on a blocking list or a run-time error has no result to keep.
  if (Results(SelectedResult).EngineErr > 0) return;
  const std::string model = Results(SelectedResult).Model;
  const std::string flowText = txtBrine(2).Text();
  const vb::Single flow = BrineValues(1);
  SetPrintData();
  ProgramGlobals.PrintResultEvap = ProgramGlobals.PrintResult;
  KeptEvapResult = ProgramGlobals.PrintResult;
  cboApp.SetListIndex(1);
  if (cboModel.ListCount() == 0) return;  // the model list has said why
  cboModel.SetListIndex(FindComboIndex(cboModel, model));
  if (vb::UCase(cboModel.Text()) != vb::UCase(model)) {
    ShowProgramMessage(msgkind::Notice,
                       "The evaporator " + model +
                           " can't be used as condenser in heat pump applications. Change your input data!",
                       "Warning!");
    return;
  }
  // The heat pump is rated on the evaporator's secondary-fluid flow: the balance computes the duty.
  optBrine(0).SetValue(true);
  txtBrine(2).SetText(flowText);
  BrineValues(1) = flow;
  EvapResultKept = true;
}

void FEvap::cmdMsg_Click() {
  if (lstResult.ItemCount() == 0 || !HasSelectedResult()) return;
  ModelResult& r = Results(SelectedResult);
  ShowResultWarnings(r, [&](const std::string& message) { return IsWarningShown(message, r); });
}

void FEvap::cmdPrint_Click() {
  if (!IsResultPrintable(lstResult, Results, SelectedResult)) return;
  SetPrintData();
  // The heat-pump and combined datasheets need the evaporator result this window's switch kept
  // (another evaporator window may have switched since).
  ProgramGlobals.HeatPumpPrintable = EvapResultKept;
  if (EvapResultKept) ProgramGlobals.PrintResultEvap = KeptEvapResult;
  ShowPrintDialog();
}

void FEvap::cmdSave_Click() {
  if (lstResult.ItemCount() == 0) return;
  SaveResultsCsvFile(*this, cmdSave, LastFolder, [&](const std::string& target) {
    const std::string fluid = OtherFluid.InUse ? OtherFluid.Name : cboBrine.Text();
    return WriteResultHeader_E(IsEvaporator, fluid, cboRef.Text(), Results, target);
  });
}

}  // namespace trelm
