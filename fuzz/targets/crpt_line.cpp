// Line-scrambled program files: the reader itself, the program information (trelm_rel.dat) and the
// R&D switch (trelm_rd.dat) read from the same bytes.
#include <vector>

#include "CrptCodec.h"
#include "ProgramFuzzSupport.h"
#include "mRWCrpt.h"

using namespace trelmfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetProgramGlobals();
  const trelm::ScrambleSettings& keys = trelm::CurrentScrambleSettings();
  // GetPgmInfo and GetVersionType take no path, so the input must lie under these names below the
  // AppPath that the reset has just set.
  const fs::path info = ProgramFolder() / "data" / "trelm_rel.dat";
  const fs::path rd = ProgramFolder() / "data" / "trelm_rd.dat";
  WriteBytes(info, data, size);
  WriteBytes(rd, data, size);

  // The single marker entry shows whether a refused read cleared, replaced or appended to the
  // caller's lines.
  std::vector<std::string> lines{"kept"};
  std::string errorCode;
  trelm::ReadCrptLineFile(info.string(), keys.ProgramInfoKey1, keys.ProgramInfoKey2, lines, errorCode);
  if (!errorCode.empty()) Check(lines.size() == 1 && lines[0] == "kept", "a refused file changed the lines");
  CheckNoFileLeftOpen();

  trelm::GetPgmInfo();
  // The reset has already set a name, so this fails only if an empty file leaves it blank; with
  // any bytes, a blank name is accepted.
  Check(!trelm::ProgramGlobals.PgmName.empty() || size > 0, "no program name after GetPgmInfo");
  CheckNoFileLeftOpen();
  trelm::GetVersionType();
  CheckNoFileLeftOpen();
  return 0;
}
