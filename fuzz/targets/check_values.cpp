// The condenser check-value editor's readers: its default file (cchkdef.dat) is read and checked
// before it replaces the program's file (cchk.dat), which is then read into the fixed boxes and the
// program's check values. The form is made once, offscreen, and never shown: the readers need no
// database. A default file that is refused leaves the program's file and check values as they were.
#include <QCoreApplication>
#include <cstdlib>

#include "FCondChk.h"
#include "ProgramFuzzSupport.h"
#include "mDataCrpt.h"
#include "forms/application.h"

using namespace trelmfuzz;

namespace {

// The program's check-value file as shipped: 22 slots (one line each, "index,value").
std::string ShippedLines() {
  std::string text;
  for (int i = 0; i < 22; ++i) text += std::to_string(i) + "," + std::to_string(i % 5 == 0 ? -999 : 10 + i) + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  forms::StartSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static trelm::FCondChk* form = new trelm::FCondChk();  // lives as long as the process
  ResetProgramGlobals();
  const fs::path d = ProgramFolder() / "data";
  std::vector<std::string> shipped;
  for (size_t start = 0, end; (end = ShippedLines().find('\n', start)) != std::string::npos; start = end + 1)
    shipped.push_back(ShippedLines().substr(start, end - start));
  vb::Integer failed = 0;
  trelm::WriteCrptDataFile((d / "cchk.dat").string(), shipped, failed);
  Check(failed == 0, "the shipped check-value file cannot be written");
  trelm::ProgramGlobals.CondCheckValues.assign(22, 7.0f);

  WriteBytes(d / "cchkdef.dat", data, size);
  form->cmdSetDefaultFixed_Click();
  CheckNoFileLeftOpen();
  if (Presenter().shown > 0) {
    // Refused: the program's values stay; the program's file is still readable.
    for (vb::Single v : trelm::ProgramGlobals.CondCheckValues) Check(v == 7.0f, "a refused default file changed a check value");
    std::vector<std::string> lines;
    Presenter().shown = 0;
    trelm::ReadCrptDataFile((d / "cchk.dat").string(), lines, failed);
    Check(failed == 0 && lines == shipped, "a refused default file changed the program's check-value file");
  }
  return 0;
}
