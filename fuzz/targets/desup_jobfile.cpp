// The desuperheater job file (*.cal): heading check against the version list, then every value,
// read whole before the form would change. A file that fails leaves the values it would replace as
// they were.
#include "FDesup_JobFile.h"
#include "ProgramFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The list lengths the form offers (its fixed lists; the corrections are the four settings).
  trelm::JobFileLists lists;
  lists.Configuration = 3;  // 1, 2 and 4 passes
  lists.Flow = 2;           // counter-current, co-current
  lists.Corrections = 4;
  return trelmfuzz::FuzzJobFile<trelm::DesupJobValues>(
      data, size, [&](const std::string& path, trelm::DesupJobValues& job) { return trelm::ReadDesupJobFile(path, lists, job); });
}
