#pragma once
// The property data of the component: every fluid of the data file, as loaded in memory.
//
// Refrigerants: the saturated liquid (bubble line) and vapour (dew line) against temperature, and
// superheated vapour as departures from the dew line on a grid of dew temperature and superheat.
// Secondary fluids: the liquid against temperature, one row per concentration.
// Quantities that vary exponentially are held as natural logarithms (pressures, vapour density,
// viscosities), so that the monotone cubic interpolates them where they are nearly straight.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "vb/readfile.h"
#include "vortax/Pchip.h"

namespace vortax {

enum class FluidKind : uint8_t { Refrigerant = 1, Secondary = 2 };

// Columns of the saturated lines.
enum SatColumn : int {
  kRhoLiq, kHLiq, kCpLiq, kMuLiq, kKLiq, kSigma,  // bubble line
  kRhoVap, kHVap, kCpVap, kMuVap, kKVap,          // dew line
  kSatColumns
};
// Columns of the superheated grid and of the secondary-fluid rows.
enum VapColumn : int { kVRho, kVH, kVCp, kVMu, kVK, kVapColumns };
enum LiqColumn : int { kLRho, kLCp, kLMu, kLK, kLiqColumns };

// Whether a column is interpolated as its logarithm.
bool SatColumnIsLog(int column);
bool VapColumnIsLog(int column);
bool LiqColumnIsLog(int column);

struct Refrigerant {
  double molarMass = 0;       // kg/kmol
  double tCrit = 0;           // degC (pseudo-critical for blends)
  double pCrit = 0;           // Pa
  double tFreeze = 0;         // degC; NaN when no freezing (triple-point) temperature is known
  bool zeotropic = false;     // bubble and dew pressures differ
  // The critical point is the fluid's own (that of its equation of state), where its saturation
  // lines end; false for a pseudo-critical point estimated by Kay's rule (the blends of the
  // mixture model), which no saturation line reaches.
  bool ownCritical = true;
  // Saturated lines against T (degC, ascending).
  std::vector<double> t;
  Curve lnPBub, lnPDew;       // ln(p/Pa) against u = -1/(T + 273.15 K)
  Curve sat[kSatColumns];     // against T
  // Superheated vapour: rows of dew temperature (ascending); in each row, the superheat (K,
  // ascending, from 0) and per column the departure from the dew-line value at the row's dew
  // temperature (difference of logarithms for log columns).
  struct Row {
    double tDew;
    Curve dep[kVapColumns];   // against superheat
  };
  std::vector<Row> superheat;
};

struct Secondary {
  bool waterBased = true;     // boils as water does
  struct Row {
    double conc;              // mass fraction, percent
    double tFreeze;           // degC
    Curve col[kLiqColumns];   // against T (degC)
  };
  std::vector<Row> rows;      // ascending concentration
  Curve freezing;             // freezing temperature against concentration (two or more rows)
};

struct Fluid {
  int32_t code = 0;
  std::string name;
  FluidKind kind = FluidKind::Refrigerant;
  std::vector<int32_t> aliases;
  Refrigerant ref;
  Secondary sec;
  // Builds the slopes of every curve (after the values are filled).
  void Build();
};

struct Database {
  std::vector<std::shared_ptr<const Fluid>> fluids;
  std::map<int32_t, std::shared_ptr<const Fluid>> byCode;  // codes and aliases
  void Index();
  const Fluid* Find(int32_t code) const;
};

// The binary data file: written by the data tool, read by the component.
// Layout: "VORTAXBN", format version (u32), payload size (u64), FNV-1a hash of the payload (u64),
// payload. Numbers are little-endian; doubles are IEEE 754.
inline constexpr uint32_t kFormatVersion = 2;
std::vector<uint8_t> Serialize(const Database& db);
// Throws DataFileError (FileUnreadable) when the bytes are not a complete data file.
Database Deserialize(std::span<const uint8_t> bytes);

void WriteDataFile(const Database& db, const std::filesystem::path& file);
// The largest data file read: the one shipped, with every fluid of the lists, holds 2.6 MB; 64 MB
// leaves room for twenty times the fluids and tables, and refuses a file picked by mistake before it
// is loaded.
inline constexpr vb::ReadLimit kDataFileLimit{64 * vb::kMegabyte, "property data file"};
// Raises the component's errors: the file is missing or no regular file, or cannot be opened (1010),
// or cannot be read (1000: also a file larger than kDataFileLimit).
Database ReadDataFile(const std::filesystem::path& file);

}  // namespace vortax
