#pragma once
// The readable sources of the data file: the fluid-code table and the property tables of
// data/fluids, read and turned into the in-memory fluids. The data tool writes the result as the
// binary data file; tests use it to build fluids from altered copies of the tables.
#include <filesystem>
#include <string>
#include <vector>

#include "vortax/FluidData.h"

namespace vortax {

// A comma-separated table: comment lines start with '#', the first other line names the columns.
struct SourceTable {
  std::vector<std::string> comments;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;

  int Column(const std::string& name) const;  // -1 when absent
  double Number(size_t row, int column) const;
};

SourceTable ReadSourceTable(const std::filesystem::path& file);
// Splits one line at commas; a field in double quotes may hold commas.
std::vector<std::string> SplitCsvLine(const std::string& line);

struct FluidCodeEntry {
  int32_t code = 0;
  std::string name;
  FluidKind kind = FluidKind::Refrigerant;
  double concMin = 0, concMax = 0;
  std::string source;  // "refrigerant_R134a", "secondary_water:sea_water", empty for none
  std::vector<int32_t> aliases;
};
std::vector<FluidCodeEntry> ReadFluidCodes(const std::filesystem::path& file);

// A refrigerant from its saturated table and (optionally, may be empty) its superheated table.
// tFreeze: its freezing (triple-point) temperature, NaN when unknown.
Fluid BuildRefrigerant(const FluidCodeEntry& entry, const SourceTable& saturated, const SourceTable& superheated,
                       double tFreeze);
// A secondary fluid from its table; `subset` selects the rows of one fluid of a table that holds
// several (the value of its "fluid" column), empty for a table of one fluid by concentration.
Fluid BuildSecondary(const FluidCodeEntry& entry, const SourceTable& table, const std::string& subset);

// Every fluid of the code table in `folder`, from the tables beside it.
Database BuildDatabase(const std::filesystem::path& folder);

}  // namespace vortax
