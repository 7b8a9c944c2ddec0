/*
 * Turns condenser database queries into list entries for a form or into plain strings. Each query
 * fills a recordset local to its function, and the tube-material and series queries take the fluid
 * as the parameter GetBrineCodeParam_C makes of its code. The names form a cascade: a tube
 * material leads to series, a series to models.
 */
#include "mCondenser_Forms.h"

#include "db/db.h"
#include "mCondenser.h"
#include "mDataUtility.h"
#include "mMsgFixed.h"

namespace trelm {

void FillComboPasses_C(forms::ComboBox& combo) {
  for (const char* item : {"1", "2", "4"}) combo.AddItem(item);
}

void FillComboTubeMaterials_C(const std::string& cfg, vb::Single fluidCode, forms::ComboBox& tubeMaterials,
                              forms::ComboBox& series, forms::ComboBox& models) {
  db::Recordset records;
  GetTubeMaterials_C(records, cfg, GetBrineCodeParam_C(fluidCode));
  // IsOpen comes first so that RecordCount is never asked of a closed recordset; closed and empty
  // both lead to the notice.
  if (records.IsOpen() && records.RecordCount() != 0) {
    FillComboFromRecordset(records, "TubeMaterial", tubeMaterials, "", false);
  } else {
    ShowProgramMessage(msgkind::Notice, "No available tube materials for the selected configuration and brine!",
                       "Warning!");
    tubeMaterials.Clear();
    series.Clear();
    models.Clear();
  }
  if (records.IsOpen()) records.Close();
}

std::vector<std::string> TubeMaterialsOffered_C(const std::string& cfg, vb::Single fluidCode) {
  db::Recordset records;
  GetTubeMaterials_C(records, cfg, GetBrineCodeParam_C(fluidCode));
  return RecordsetTexts(records, "TubeMaterial");
}

std::vector<std::string> SeriesOffered_C(const std::string& cfg, vb::Single fluidCode, const std::string& tubeMaterial) {
  db::Recordset records;
  GetSeries_C(records, cfg, GetBrineCodeParam_C(fluidCode), tubeMaterial);
  return RecordsetTexts(records, "SERIES");
}

std::vector<std::string> ModelsOffered_C(const std::string& cfg, const std::string& series) {
  db::Recordset records;
  GetModels_C(records, cfg, series);
  // A closed recordset gives an empty list, without even "-- ALL --".
  if (!records.IsOpen()) return {};
  return RecordsetTexts(records, "MODEL", "-- ALL --");
}

}  // namespace trelm
