// The selection lists of the condenser forms that come from the database module: pass counts and
// tube materials.
#include "forms/controls.h"
#include "mCondenser.h"
#include "mCondenser_Support.h"
#include "mDataUtility.h"
#include "mMsgFixed.h"

namespace trelm {

using namespace condenser_detail;

void FillComboPasses_C(forms::ComboBox& passes) {
  for (const char* n : {"1", "2", "4"}) passes.AddItem(n);
}

void FillComboTubeMaterials_C(const std::string& cfg, vb::Single fluidCode, forms::ComboBox& tubeMaterials,
                              forms::ComboBox& series, forms::ComboBox& models) {
  db::Recordset records;
  GetTubeMaterials_C(records, cfg, GetBrineCodeParam_C(fluidCode));
  if (records.RecordCount() != 0) {
    FillComboFromRecordset(records, "TubeMaterial", tubeMaterials, "", false);
  } else {
    ShowProgramMessage(msgkind::Notice, "No available tube materials for the selected configuration and brine!", kTitle);
    tubeMaterials.Clear();
    series.Clear();
    models.Clear();
  }
}

}  // namespace trelm
