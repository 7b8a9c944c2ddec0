// The caption and unit files of the result CSV files: d_head.dat of the desuperheater, e_head.dat
// and h_head.dat of the evaporator and heat-pump applications; their first line goes under the
// column numbers of a result file.
#include "ProgramFuzzSupport.h"
#include "mDesuperheater.h"
#include "mEvaporator.h"

using namespace trelmfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetProgramGlobals();
  const fs::path d = ProgramFolder() / "data";
  for (const char* name : {"d_head.dat", "e_head.dat", "h_head.dat"}) WriteBytes(d / name, data, size);
  trelm::ModelResults results(1, 2);
  for (vb::Integer i = 1; i <= 2; ++i) {
    results(i).Model = "M" + std::to_string(i);
    results(i).MarginText = "+1.0";
    results(i).Out = com::Array<vb::Single>(1, 4);
  }
  const fs::path out = PrivateFolder() / "result.csv";
  trelm::WriteResultHeader_D("", "", results, out.string());
  trelm::WriteResultHeader_E(true, "", "", results, out.string());
  trelm::WriteResultHeader_E(false, "", "", results, out.string());
  CheckNoFileLeftOpen();
  return 0;
}
