// The condenser batch input file (*_IN.csv): read whole, checked against the condenser layout, and
// the numbers of every line of a file that passed the checks read as the run reads them, the lines
// it rates told by the program's own rule.
#include "ProgramFuzzSupport.h"
#include "mBatchFile.h"
#include "mCondenserBatch.h"

using namespace trelmfuzz;

namespace {
// The condenser application's fluid lists as far as the seed files name them (R134a, R1234ze(E),
// R407C, R513A; water, 0 to 60 % ethylene glycol), so that a file can pass the checks and its lines
// be read.
void SetSeedFluids() {
  trelm::ProgramGlobals.CondRefrigerants = {{"R134a", 81}, {"R1234ze(E)", 53}, {"R407C", 1004}, {"R513A", 5117}};
  trelm::ProgramGlobals.CondBrines = {{"Water", 46}, {"Ethylene glycol", 14, 1, 0, 60}};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetProgramGlobals();
  SetSeedFluids();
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
  // A file that passed the checks can be read by the run without an error: every line the run rates
  // (the program's own rule says which: a blank line after the header is none).
  bool rated = false;
  for (size_t i = trelm::kBatchHeaderLines; i < in.Lines.size(); ++i) {
    if (!trelm::IsBatchDataLine(in.Lines, i)) continue;
    rated = true;
    for (size_t c = 0; c < layout.Columns.size(); ++c) {
      if (!layout.Columns[c].Numeric) continue;
      try {
        trelm::BatchNumber(in.Lines[i], static_cast<int>(c));
      } catch (const vb::Error&) {
        Fail("a line that passed the checks has a field that is no number");
      }
    }
  }
  Check(rated, "a file without a line to rate passed the checks");
  return 0;
}
