#pragma once
// What the selection benchmarks look for in the product database: the series with the most model
// records and its configuration with the most records.
#include <map>
#include <string>
#include <utility>

#include "db/db.h"
#include "shell/ProgramGlobals.h"

namespace benchsupport {

// The series with the most model records in the product database, and its configuration with the
// most records (the two-pass one when several have as many).
inline std::pair<std::string, std::string> LargestSeries() {
  db::Recordset rs;
  rs.OpenTable(trelm::ProgramGlobals.DbConnection, "C_Models", {"Series", "CFG"});
  std::map<std::string, int> perSeries;
  std::map<std::pair<std::string, std::string>, int> perConfiguration;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    const std::string series = rs.Field("Series").ToString();
    ++perSeries[series];
    ++perConfiguration[{series, rs.Field("CFG").ToString()}];
  }
  rs.Close();
  std::string series;
  for (const auto& [name, count] : perSeries)
    if (series.empty() || count > perSeries[series]) series = name;
  std::string cfg;
  for (const auto& [key, count] : perConfiguration) {
    if (key.first != series) continue;
    const int best = cfg.empty() ? -1 : perConfiguration[{series, cfg}];
    if (count > best || (count == best && key.second == "2P")) cfg = key.second;
  }
  return {series, cfg};
}

}  // namespace benchsupport
