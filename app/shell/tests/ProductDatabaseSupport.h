#pragma once
// Test support for the modules that read the product database: a program folder holding the
// assembled stgen.db and stgena.db, and a unit table of two display systems (SI and imperial).
#include <filesystem>

#include "ShellTestSupport.h"
#include "db/db.h"
#include "mDatabase.h"
#include "shell/ProgramGlobals.h"

namespace shelltest {

class ProductDatabaseTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    for (const char* f : {trelm::kDatabaseFileCE, trelm::kDatabaseFileASME}) {
      fs::copy_file(fs::path(TRELM_PROGRAM_DIR) / "data" / f, root / "data" / f, fs::copy_options::overwrite_existing);
    }
    SetUnitTable();
  }
  void TearDown() override {
    trelm::CloseDatabaseConnection();
    ProgramFolderTest::TearDown();
  }
  void Connect() { ASSERT_TRUE(trelm::OpenStartUpConnection("")); }

  // Row -1: calculation units (SI, Pa, m3/s); row 0: SI display (degC, bar, m3/h); row 1: imperial
  // (degF, psi, ft/s, US gpm).
  static void SetUnitTable() {
    using trelm::UnitTableEntry;
    com::Array<UnitTableEntry> t({{-1, 1}, {0, 46}});
    for (int s = -1; s <= 1; ++s)
      for (int q = 0; q <= 46; ++q) t(s, q) = {"-", 1.0f, ""};
    auto set = [&](int q, UnitTableEntry calc, UnitTableEntry si, UnitTableEntry imp) {
      t(-1, q) = calc;
      t(0, q) = si;
      t(1, q) = imp;
    };
    set(0, {"K", 1, ""}, {"K", 1, ""}, {"°F", 1.0f / 1.8f, ""});
    set(1, {"°C", 1, ""}, {"°C", 1, ""}, {"°F", 1, ""});
    set(16, {"m/s", 1, ""}, {"m/s", 1, ""}, {"ft/s", 0.3048f, ""});
    set(17, {"Pa", 1, ""}, {"bar", 100000, "0.00"}, {"psi", 6894.757f, "0.0"});
    set(18, {"", 1, ""}, {"", 1, "0.0"}, {"", 1, "0.0"});
    set(22, {"m2K/W", 1, ""}, {"m2K/W", 1, "0.0##E+00"}, {"h ft2 °F/Btu", 0.17611f, "0.0##E+00"});
    set(40, {"m3/s", 1, ""}, {"m3/h", 1.0f / 3600.0f, "0.0"}, {"gpm", 6.309020e-5f, "0.0"});
    set(41, {"W", 1, ""}, {"kW", 1000, "0.0"}, {"tons", 3516.853f, "0.0"});
    trelm::ProgramGlobals.UnitTable = t;
    trelm::ProgramGlobals.ActiveUnitSystem = 0;
  }
};

}  // namespace shelltest
