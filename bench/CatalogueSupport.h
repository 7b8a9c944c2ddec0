#pragma once
// What the selection benchmarks look for in the product database: the series with the most model
// records and its configuration (condensers) or tube material (evaporators) with the most records.
#include <map>
#include <string>
#include <utility>

#include "db/db.h"
#include "shell/ProgramGlobals.h"

namespace benchsupport {

// The series of table with the most model records, and that series' value of field with the most
// records (preferred when several have as many).
inline std::pair<std::string, std::string> LargestSeriesOf(const std::string& table, const std::string& field,
                                                          const std::string& preferred) {
  db::Recordset rs;
  rs.OpenTable(trelm::ProgramGlobals.DbConnection, table, {"Series", field});
  std::map<std::string, int> perSeries;
  std::map<std::pair<std::string, std::string>, int> perValue;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    const std::string series = rs.Field("Series").ToString();
    ++perSeries[series];
    ++perValue[{series, rs.Field(field).ToString()}];
  }
  rs.Close();
  std::string series;
  for (const auto& [name, count] : perSeries)
    if (series.empty() || count > perSeries[series]) series = name;
  std::string value;
  for (const auto& [key, count] : perValue) {
    if (key.first != series) continue;
    const int best = value.empty() ? -1 : perValue[{series, value}];
    if (count > best || (count == best && key.second == preferred)) value = key.second;
  }
  return {series, value};
}

// The condenser series with the most model records, and its configuration with the most records
// (the two-pass one when several have as many).
inline std::pair<std::string, std::string> LargestSeries() { return LargestSeriesOf("C_Models", "CFG", "2P"); }

// The evaporator series and tube material with the most model records together: the largest set
// one selection run rates (a series built with several tube materials rates one of them a run).
inline std::pair<std::string, std::string> LargestEvaporatorSeries() {
  db::Recordset rs;
  rs.OpenTable(trelm::ProgramGlobals.DbConnection, "E_Models", {"Series", "TubeMaterial"});
  std::map<std::pair<std::string, std::string>, int> perTube;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    ++perTube[{rs.Field("Series").ToString(), rs.Field("TubeMaterial").ToString()}];
  rs.Close();
  std::pair<std::string, std::string> best;
  for (const auto& [key, count] : perTube)
    if (best.first.empty() || count > perTube[best]) best = key;
  return best;
}

}  // namespace benchsupport
