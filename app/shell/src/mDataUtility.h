#pragma once
// Filling a combo box from the records of a saved query.
#include <string>
#include <vector>

#include "db/db.h"
#include "forms/controls.h"

namespace trelm {

// The combo lists field fieldName (letter case ignored) of every record. keepItems False clears the
// combo first; a non-empty allItemText ("-- ALL --") is put first unless the kept list starts with
// it. The selection follows the combo's previous text (the last record equal to it), else position 0.
// A recordset without records shows "Error <n>" CR LF "No record found!", any other error
// "Error <n>" CR LF description (kind 1, "Warning!", routine "FillComboFromRecordset"); the combo
// keeps what had been added.
void FillComboFromRecordset(db::Recordset& records, const std::string& fieldName, forms::ComboBox& combo,
                            const std::string& allItemText, bool keepItems);

// The items FillComboFromRecordset would put in a cleared combo from these records (allItemText
// first when not empty), without a combo: what a list will offer, known before any list changes.
// A closed recordset gives no records; errors go to the caller.
std::vector<std::string> RecordsetTexts(db::Recordset& records, const std::string& fieldName,
                                        const std::string& allItemText = {});

}  // namespace trelm
