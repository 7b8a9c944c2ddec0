#pragma once
// Model fixtures of the engines' rating tests: the geometry of catalogue models and the check
// values, read from the CSV files of an engine's tests/fixtures folder. A model file has a header line of names, a line "slot,..."
// with the input slot of each column, and one line per model (first column the model's name); lines
// starting with '#' are comments. The check file has lines "slot,name,value".
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"
#include "vb/types.h"

namespace rating_fixtures {

inline std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream ss(line);
  std::string cell;
  while (std::getline(ss, cell, ',')) cells.push_back(cell);
  return cells;
}

inline std::vector<std::string> DataLines(const std::string& path) {
  std::ifstream f(path);
  if (!f) throw std::runtime_error("fixture file not found: " + path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(f, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

// slot -> value of every model of the model file `file` in folder `dir`, by model name.
inline std::map<std::string, std::map<int, double>> LoadModels(const std::string& dir, const std::string& file) {
  const auto lines = DataLines(dir + "/" + file);
  if (lines.size() < 2) throw std::runtime_error("model file without header: " + file);
  const auto slots = SplitCsv(lines[1]);
  std::map<std::string, std::map<int, double>> models;
  for (size_t k = 2; k < lines.size(); ++k) {
    const auto cells = SplitCsv(lines[k]);
    auto& m = models[cells.at(0)];
    for (size_t c = 1; c < cells.size() && c < slots.size(); ++c) m[std::stoi(slots[c])] = std::stod(cells[c]);
  }
  return models;
}

// The check array of the check file `file` in folder `dir`, slots 0..upper.
inline com::Array<vb::Single> LoadChecks(const std::string& dir, const std::string& file, int upper) {
  com::Array<vb::Single> check(0, upper);
  const auto lines = DataLines(dir + "/" + file);
  for (size_t k = 1; k < lines.size(); ++k) {
    const auto cells = SplitCsv(lines[k]);
    check(std::stoi(cells.at(0))) = static_cast<vb::Single>(std::stod(cells.at(2)));
  }
  return check;
}

// The rows named `name` of a table file `file` in folder `dir`: a header line, then lines of a name
// and numbers; the rows of one name in file order, each its numbers.
inline std::vector<std::vector<double>> LoadNamedRows(const std::string& dir, const std::string& file,
                                                      const std::string& name) {
  const auto lines = DataLines(dir + "/" + file);
  std::vector<std::vector<double>> rows;
  for (size_t k = 1; k < lines.size(); ++k) {
    const auto cells = SplitCsv(lines[k]);
    if (cells.empty() || cells[0] != name) continue;
    std::vector<double>& row = rows.emplace_back();
    for (size_t c = 1; c < cells.size(); ++c) row.push_back(std::stod(cells[c]));
  }
  if (rows.empty()) throw std::runtime_error("no rows named " + name + " in " + file);
  return rows;
}

// An engine of the program folder `programDir` created by name (library `dll`, class `cls`), its
// property folder set and the fluids `side1` and `side2` selected on the two sides. On failure the
// engine is empty and `error` says why (the benchmarks skip with it).
struct PreparedEngine {
  com::ObjectPtr engine;
  std::string error;
};

inline PreparedEngine PrepareEngine(const std::string& programDir, const std::string& dll, const std::string& cls,
                                    vb::Long side1, vb::Long side2) {
  PreparedEngine p;
  const std::filesystem::path program = programDir;
  if (!std::filesystem::exists(program / "libVortaxn.so")) {
    p.error = "the property component is not in the program folder";
    return p;
  }
  p.engine = st::CreateObjectFromDll(programDir + "\\" + dll, cls);
  vb::Long err = 0;
  std::string msg;
  std::string tavrin = (program / "tavrin").string();
  com::Call(p.engine, "SetWorkingFolder_CAS", tavrin, err, msg);
  vb::Integer side = 1;
  if (err == 0) com::Call(p.engine, "SetFluid_CAS", side1, vb::Single(0), side, err, msg);
  side = 2;
  if (err == 0) com::Call(p.engine, "SetFluid_CAS", side2, vb::Single(0), side, err, msg);
  if (err != 0) {
    p.error = msg.empty() ? "the engine could not be prepared" : msg;
    p.engine = {};
  }
  return p;
}

}  // namespace rating_fixtures
