#pragma once
// What the procedures of the condenser database module share: the saved-query call with its
// parameters bound by name, and the error report of their handlers.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"
#include "vb/error.h"
#include "vb/types.h"
#include "vb/text.h"

namespace trelm::condenser_detail {

inline constexpr const char* kTitle = "Warning!";
using vb::kCrLf;
// Text parameters of the saved queries are fixed-size character fields.
inline constexpr int kTextParamSize = 50;

// "Error <n>" CR LF description, titled "Warning!", with the routine's name.
void ReportError(vb::Integer kind, const vb::Error& e, const std::string& routine);

db::Parameter TextParam(const char* name, const std::string& value);
db::Parameter SingleParam(const char* name, vb::Single value);
db::Parameter IntegerParam(const char* name, vb::Integer value);

// Runs a saved query on the program's connection into records (closed first when open), as a
// read-only keyset. No connection is error 3704.
void OpenSavedQuery(db::Recordset& records, const std::string& query, std::vector<db::Parameter> params);

// A field of the current row as text (Null is error 94).
inline std::string FieldText(const db::Recordset& records, std::string_view field) {
  return records.Field(field).ToString();
}

}  // namespace trelm::condenser_detail
