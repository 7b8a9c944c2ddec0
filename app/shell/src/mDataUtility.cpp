/*
 * Turns one field of a recordset into list entries, either directly in a combo box or as plain
 * strings. Both functions look the column up before adding any record, turn Null into an empty
 * text and go back to the first record after the loop. They differ in errors: the combo version
 * shows them itself, the other passes them to its caller.
 */
#include "mDataUtility.h"

#include "com/object.h"
#include "mMsgFixed.h"
#include "vb/error.h"

namespace trelm {

void FillComboFromRecordset(db::Recordset& records, const std::string& fieldName, forms::ComboBox& combo,
                            const std::string& allItemText, bool keepItems) {
  int step = 0;  // 1 while moving to the first record
  try {
    // Read before Clear, since the old text decides the new selection.
    const std::string previous = combo.Text();
    const bool hasAll = keepItems && combo.ListCount() > 0 && combo.List(0) == "-- ALL --";
    int field = -1;
    for (int i = 0; i < records.FieldCount(); ++i)
      if (com::LowerName(records.FieldName(i)) == com::LowerName(fieldName)) field = i;
    if (field < 0) vb::Raise(db::errnum::ItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    if (!keepItems) combo.Clear();
    if (!allItemText.empty() && !hasAll) combo.AddItem(allItemText);
    // Marks the one call whose error is shown as "No record found!"; errors before and after it
    // keep their own description.
    step = 1;
    records.MoveFirst();
    step = 0;
    vb::Integer position = 0, matched = -1;
    while (!records.Eof()) {
      const com::Variant& v = records.Field(field);
      const std::string text = v.IsNull() ? std::string() : com::ConvertTo<std::string>(v);
      combo.AddItem(text);
      // No break here, so among equal texts the last record wins.
      if (text == previous) matched = position;
      ++position;
      records.MoveNext();
    }
    if (position > 0) records.MoveFirst();
    // Position counts records only, so the leading all-item shifts it by one: in a cleared combo
    // with records A, B, C and previous text B, matched is 1 and entry 2 is selected.
    if (!allItemText.empty()) combo.SetListIndex(previous == allItemText || matched < 0 ? 0 : matched + 1);
    else combo.SetListIndex(matched < 0 ? 0 : matched);
  } catch (const vb::Error& e) {
    const std::string detail = step == 1 ? "No record found!" : e.Description();
    ShowProgramMessage(msgkind::Critical, "Error " + std::to_string(e.Number()) + "\r\n" + detail, "Warning!", "", "",
                       "", "FillComboFromRecordset");
  }
}

std::vector<std::string> RecordsetTexts(db::Recordset& records, const std::string& fieldName,
                                        const std::string& allItemText) {
  std::vector<std::string> texts;
  if (!allItemText.empty()) texts.push_back(allItemText);
  if (!records.IsOpen()) return texts;
  int field = -1;
  for (int i = 0; i < records.FieldCount(); ++i)
    if (com::LowerName(records.FieldName(i)) == com::LowerName(fieldName)) field = i;
  if (field < 0) vb::Raise(db::errnum::ItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
  // Moving to the first record of an empty set is an error, so the count is checked first.
  if (records.RecordCount() == 0) return texts;
  for (records.MoveFirst(); !records.Eof(); records.MoveNext()) {
    const com::Variant& v = records.Field(field);
    texts.push_back(v.IsNull() ? std::string() : com::ConvertTo<std::string>(v));
  }
  records.MoveFirst();
  return texts;
}

}  // namespace trelm
