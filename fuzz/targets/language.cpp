// The printout-language files: pairs of key and label text.
#include "ProgramFuzzSupport.h"
#include "LabelDictionary.h"

using namespace trelmfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetProgramGlobals();
  const fs::path file = ProgramFolder() / "language" / "steng.txt";
  WriteBytes(file, data, size);
  trelm::LabelDictionary labels;
  labels.Add("kept", "kept");
  trelm::GetStrings(file.string(), labels);
  CheckNoFileLeftOpen();
  return 0;
}
