// Data-scrambled files: the reader itself, the fluid lists read from it at start-up and the four
// check-value files the start-up reads. A file the reader refuses leaves the lines it would fill as
// they were; a fluid list with a damaged line keeps the entries before it.
#include <vector>

#include "ProgramFuzzSupport.h"
#include "mDataCrpt.h"
#include "mStartupData.h"

using namespace trelmfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetProgramGlobals();
  const fs::path file = ProgramFolder() / "data" / "r_con.dat";
  WriteBytes(file, data, size);

  std::vector<std::string> lines{"kept"};
  vb::Integer failed = 0;
  trelm::ReadCrptDataFile(file.string(), lines, failed);
  Check(failed == 0 || failed == -1, "failed is neither False nor True");
  if (failed != 0) Check(lines.size() == 1 && lines[0] == "kept", "a refused file changed the lines");
  CheckNoFileLeftOpen();

  std::vector<trelm::FluidListEntry> list{{"kept", 1, 0, 0, 0}};
  trelm::ReadFluids(file.string(), list);
  if (failed == 0) Check(list.size() <= lines.size(), "a fluid list has more entries than its file has lines");
  else Check(list.size() == 1 && list[0].Name == "kept", "a refused fluid file changed the list");
  CheckNoFileLeftOpen();

  for (const char* name : {"dchk.dat", "cchk.dat", "echk.dat", "hchk.dat"}) WriteBytes(ProgramFolder() / "data" / name, data, size);
  trelm::ProgramGlobals.CondCheckValues.assign(30, 1.0f);
  trelm::GetCheckValues();
  CheckNoFileLeftOpen();
  return 0;
}
