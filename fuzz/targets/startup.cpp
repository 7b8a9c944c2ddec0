// The plain start-up files of the program folder. The first byte chooses the file, the rest is its
// content; every other file is the shipped one (a short form of each, below).
//   0 pver.dat        products version
//   1 smu.dat         active unit system
//   2 UnitSystems.dat the unit systems, then every unit table they name
//   3 dll.dat         unit table of the calculation units
//   4 prndef.txt      default printout language
//   5 stprnlan.txt    printout languages
//   6 version.dat     program versions whose job files are accepted
//   7 myinfo.dat      printout header (user information)
#include <string>
#include <utility>
#include <vector>

#include "ProgramFuzzSupport.h"
#include "mGenericUtility_Results.h"
#include "mStartupData.h"
#include "mUserInfo.h"

using namespace trelmfuzz;

namespace {

// The shipped files, by path below the program folder.
const std::vector<std::pair<std::string, std::string>>& ShippedFiles() {
  static const std::vector<std::pair<std::string, std::string>> files = {
      {"data/pver.dat", "0\r\n"},
      {"data/smu.dat", "0\r\n"},
      {"data/UnitSystems.dat", "0,\"SI\"\r\n1,\"Metric\"\r\n"},
      {"data/dll.dat", "0,\"m\",1,\"0.000\"\r\n1,\"kW\",0.001,\"0.0\"\r\n2,\"degC\",1,\"0.0\"\r\n"},
      {"data/SI.dat", "0,\"m\",1,\"0.000\"\r\n1,\"kW\",0.001,\"0.0\"\r\n2,\"degC\",1,\"0.0\"\r\n"},
      {"data/Metric.dat", "0,\"m\",1,\"0.000\"\r\n1,\"kcal/h\",0.86,\"0\"\r\n2,\"degC\",1,\"0.0\"\r\n"},
      {"data/version.dat", "3.0.0;2025\r\n3.0.1;2026\r\n"},
      {"data/myinfo.dat", "DARVEK GMBH\r\nStreet 1\r\n12345\r\nTown\r\nCountry\r\nName\r\n+1\r\n+2\r\nmail@x\r\n"},
      {"language/prndef.txt", "\"steng.txt\"\r\n"},
      {"language/stprnlan.txt", "\"English\",\"steng.txt\"\r\n\"Italiano\",\"stita.txt\"\r\n"},
  };
  return files;
}

void WriteShipped(const std::string& relative) {
  for (const auto& [name, text] : ShippedFiles())
    if (relative.empty() || name == relative) WriteText(ProgramFolder() / name, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const bool written = (WriteShipped(""), true);
  (void)written;
  ResetProgramGlobals();
  const fs::path d = ProgramFolder() / "data";
  const fs::path l = ProgramFolder() / "language";
  const uint8_t* body = data + 1;
  const size_t n = size - 1;
  auto& g = trelm::ProgramGlobals;
  switch (data[0] % 8) {
    case 0:
      WriteBytes(d / "pver.dat", body, n);
      trelm::GetProductVersion();
      break;
    case 1:
      WriteBytes(d / "smu.dat", body, n);
      trelm::GetAvailableUnitSystems();
      trelm::GetSystemOfUnits();
      Check(g.ActiveUnitSystem >= 0 && static_cast<size_t>(g.ActiveUnitSystem) < g.UnitSystems.size(),
            "the active unit system is not one of the unit systems");
      break;
    case 2:
      WriteBytes(d / "UnitSystems.dat", body, n);
      trelm::GetAvailableUnitSystems();
      trelm::SetStringsForUnits();
      break;
    case 3:
      WriteBytes(d / "dll.dat", body, n);
      trelm::GetAvailableUnitSystems();
      trelm::SetStringsForUnits();
      break;
    case 4:
      WriteBytes(l / "prndef.txt", body, n);
      trelm::GetPrintoutLanguage();
      break;
    case 5:
      WriteBytes(l / "stprnlan.txt", body, n);
      trelm::GetPrintoutLanguage();
      break;
    case 6: {
      // The header line of a job file is checked against the version list: the body's first line is
      // the list, the rest the header.
      const std::string text(reinterpret_cast<const char*>(body), n);
      const size_t split = text.find('\n');
      WriteText(d / "version.dat", text.substr(0, split == std::string::npos ? text.size() : split + 1));
      trelm::BadImportedFile(split == std::string::npos ? std::string("TRELM/3.0.1/2026") : text.substr(split + 1));
      break;
    }
    default: {
      WriteBytes(d / "myinfo.dat", body, n);
      trelm::LoadUserInfo();
      break;
    }
  }
  CheckNoFileLeftOpen();
  // The file this input replaced is the shipped one again for the next input.
  static const char* const kFuzzed[] = {"data/pver.dat",        "data/smu.dat",        "data/UnitSystems.dat",
                                        "data/dll.dat",         "language/prndef.txt", "language/stprnlan.txt",
                                        "data/version.dat",     "data/myinfo.dat"};
  WriteShipped(kFuzzed[data[0] % 8]);
  return 0;
}
