#pragma once
// The program-wide state: one record that every form and module reads and writes directly. It is
// filled at start-up (InitSession) from the data files beside the program and changed afterwards by
// the main window, the dialogs and the rating forms. User-interface thread only.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "com/array.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace db {
class Connection;  // the product-database connection (platform/db)
}

namespace trelm {

// The datasheet a printed result selects (ModelResult::AppCode).
enum class ApplicationCode : vb::Integer {
  CondenserCalc = 1,      // condenser, first layout
  EvaporatorCalc = 2,     // evaporator, first layout
  EvapHPCalc = 3,         // heat pump or combined evaporator/heat pump, first layout
  Desuperheater = 4,
  OilHeater = 5,
  FloodedEvaporator = 6,
  Evaporator = 7,
  Condenser = 8,
  HeatPump = 9,           // heat pump or combined evaporator/heat pump
};

// The nine application codes as the forms use them (filled by SetApplicationCode with 1 to 9).
struct ApplicationCodeSet {
  vb::Integer CondenserCalc = 0;
  vb::Integer EvaporatorCalc = 0;
  vb::Integer EvapHPCalc = 0;
  vb::Integer Desuperheater = 0;
  vb::Integer OilHeater = 0;
  vb::Integer FloodedEvaporator = 0;
  vb::Integer Evaporator = 0;
  vb::Integer Condenser = 0;
  vb::Integer HeatPump = 0;
  // The code at position i (0 to 8) in the order above; error 9 outside.
  vb::Integer& operator[](int i);
  vb::Integer operator[](int i) const;
  friend bool operator==(const ApplicationCodeSet&, const ApplicationCodeSet&) = default;
};

// Products version: which code the products are built to.
inline constexpr vb::Integer kProductsVersionCE = 0;
inline constexpr vb::Integer kProductsVersionASME = 1;

struct ProgramGlobalsData {
  std::vector<std::string> CondenserWarnings;
  std::vector<std::string> DesuperheaterWarnings;
  std::vector<std::string> EvaporatorWarnings;
  std::vector<std::string> WarningList4;  // no reader
  std::vector<std::string> WarningList5;  // no reader
  std::vector<FluidListEntry> OilHeaterTubeBrines;   // nothing fills it
  std::vector<FluidListEntry> OilHeaterShellBrines;  // nothing fills it
  std::vector<FluidListEntry> DesupRefrigerants;
  std::vector<FluidListEntry> DesupBrines;
  std::vector<FluidListEntry> CondRefrigerants;
  std::vector<FluidListEntry> CondBrines;
  vb::Single CondCalcParam1 = 0;
  vb::Single CondCalcParam2 = 0;
  vb::Single EvapCalcParam1 = 0;
  vb::Single EvapCalcParam2 = 0;
  vb::Single DesupCalcParam = 0;
  std::vector<FluidListEntry> EvapRefrigerants;
  std::vector<FluidListEntry> EvapBrines;
  std::vector<vb::Single> CondCheckValues;      // in file-line order, from 0
  std::vector<vb::Single> EvapCheckValues;
  std::vector<vb::Single> HeatPumpCheckValues;
  std::vector<vb::Single> DesupCheckValues;
  bool DeveloperMode = false;  // never set True
  bool PrintDrawing = false;   // "Add drawing" of the print dialog
  bool PrintPED = false;       // "Show PED category" of the print dialog
  bool HeatPumpPrintable = false;
  std::string DbPassword;
  std::string DbProvider;
  std::string DbPath;
  std::string DbWorkgroupPath;
  std::string DbUserId;
  std::string PrintoutLanguageName;  // file name of the default printout language
  vb::Integer DocumentPageCount = 0;
  vb::Integer PrintoutLanguageIndex = 0;  // position from 0 in the language list, -1 none
  trelm::UserInfo UserInfo;
  std::string PgmName;
  std::string PgmVersion;
  std::string PgmDate;
  std::string AppPath;  // the program folder, always ending in the path separator
  bool RDVersion = false;
  std::string DecimalSeparator;  // one character
  vb::Integer DecimalSeparatorCode = 0;
  std::string OtherSeparator;  // "." when DecimalSeparator is not ".", else ","
  std::string CustomerName;
  std::string CustomerReference;
  std::string PermanentNote;
  std::array<std::string, 3> PrintNotes;
  vb::Integer ScreenWidthPx = 0;
  vb::Integer ScreenHeightPx = 0;
  std::shared_ptr<db::Connection> DbConnection;
  ApplicationCodeSet ApplicationCodes;
  vb::Integer LogFileNumber = 0;  // file number of the run log errlog.csv
  vb::Long DesupCorrectionIndex = 0;  // no reader: each desuperheater window keeps its own
  std::vector<UnitSystemEntry> UnitSystems;
  vb::Integer ActiveUnitSystem = 0;
  vb::Integer ProductsVersion = 0;  // kProductsVersionCE or kProductsVersionASME
  ModelResult PrintResult;
  ModelResult PrintResultEvap;
  // UnitTable(s, q): s from -1 (calculation units) to the last unit system, q from 0 to 46.
  com::Array<UnitTableEntry> UnitTable;
};

// The one instance, zero-filled at program start.
extern ProgramGlobalsData ProgramGlobals;

// The active unit system set for a scope (limits worked out in the units a window is about to show)
// and the one before restored when the scope ends, however it ends.
class ActiveUnitSystemFor {
 public:
  explicit ActiveUnitSystemFor(vb::Integer system) : kept_(ProgramGlobals.ActiveUnitSystem) {
    ProgramGlobals.ActiveUnitSystem = system;
  }
  ~ActiveUnitSystemFor() { ProgramGlobals.ActiveUnitSystem = kept_; }
  ActiveUnitSystemFor(const ActiveUnitSystemFor&) = delete;
  ActiveUnitSystemFor& operator=(const ActiveUnitSystemFor&) = delete;

 private:
  vb::Integer kept_;
};

// Path of a file in the data (or language) folder of the program folder.
std::string DataPath(const std::string& fileName);
std::string LanguagePath(const std::string& fileName);

}  // namespace trelm
