#pragma once
// "Condenser: catalogue performance calculations": the condenser batch form. The user chooses a
// *_IN.csv batch file, chooses whether the run fits new correction factors or rates with those of
// the database (once, or matching the capacity), sets the two fitting tolerances and starts the run,
// which writes the *_OUT.csv result file beside the input and a report into the form. R&D mode only;
// the values of the file are taken in its own fixed units, whatever unit system is active.
#include <memory>
#include <string>
#include <vector>

#include "com/object.h"
#include "BatchForm.h"
#include "mCondenserBatch.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

class FCondNerio : public BatchForm {
 public:
  FCondNerio();
  ~FCondNerio() override;

  // A new window inside the main window: every menu choice opens one of its own, with its own
  // entries, results and engine.
  static std::shared_ptr<FCondNerio> ShowNew();

  // ---- Event handlers (public so that tests drive them as the user does) -----------------------
  void cmdCalculate_Click();

  // The summary of the chosen file in txtGen.
  void ShowFileSummary() override;

 protected:
  void Form_Load() override;

 private:
  CondBatchSettings ReadSettings() const;
};

class FContainer;
// Makes the main window's condenser and evaporator entries "Ca&talogue" open the batch forms.
void AttachBatchForms(FContainer& main);

}  // namespace trelm
