// The condenser batch input file (*_IN.csv): read whole, checked against the condenser layout, and
// the numbers of every line that passed the checks read as the run reads them.
#include "ProgramFuzzSupport.h"
#include "mBatchFile.h"
#include "mCondenserBatch.h"

using namespace trelmfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetProgramGlobals();
  const fs::path file = PrivateFolder() / "fuzz_IN.csv";
  WriteBytes(file, data, size);
  const trelm::BatchInputFile in = trelm::ReadBatchInputFile(file);
  CheckNoFileLeftOpen();
  if (!in.Read()) {
    Check(in.Lines.empty(), "a refused batch file kept lines");
    return 0;
  }
  const trelm::BatchLayout& layout = trelm::CondenserBatchLayout();
  const std::vector<std::string> faults = trelm::CheckBatchInput(in.Lines, layout);
  if (!faults.empty()) return 0;
  // A file that passed the checks can be read by the run without an error.
  for (size_t i = trelm::kBatchHeaderLines; i < in.Lines.size(); ++i) {
    for (size_t c = 0; c < layout.Columns.size(); ++c) {
      if (!layout.Columns[c].Numeric) continue;
      try {
        trelm::BatchNumber(in.Lines[i], static_cast<int>(c));
      } catch (const vb::Error&) {
        Fail("a line that passed the checks has a field that is no number");
      }
    }
  }
  return 0;
}
