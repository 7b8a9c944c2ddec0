// The evaporator and heat-pump job file (*.cal): heading check against the version list, then every
// value, read whole before the form would change. A file that fails leaves the values it would
// replace as they were.
#include "FEvap_JobFile.h"
#include "ProgramFuzzSupport.h"
#include "vb/error.h"

using namespace trelmfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetProgramGlobals();
  WriteText(ProgramFolder() / "data" / "version.dat", "3.0.0;2025\r\n3.0.1;2026\r\n");
  const fs::path file = PrivateFolder() / "job.cal";
  WriteBytes(file, data, size);
  trelm::EvapJobValues job;
  job.Model = "kept";
  try {
    if (trelm::ReadEvapJobFile(file.string(), job) != trelm::JobFileRefusal::None)
      Check(job.Model == "kept", "a refused job file changed the values");
  } catch (const vb::Error&) {
    Check(job.Model == "kept", "a job file that failed changed the values");
  }
  CheckNoFileLeftOpen();
  return 0;
}
