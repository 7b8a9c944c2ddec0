#pragma once
// The fuzz targets of the program's own readers: a program folder in the private folder for the
// readers that look below ProgramGlobals.AppPath, a message presenter that answers every box
// without showing it, and the check that every file is closed again.
#include "FuzzSupport.h"
#include "mJobFile.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/textfile.h"

namespace trelmfuzz {

// Answers every message box with its default button and every input box with its default text.
class SilentPresenter : public vb::MessagePresenter {
 public:
  int shown = 0;
  int ShowMessage(const std::string&, int buttons, const std::string&) override {
    ++shown;
    return vb::DefaultAnswer(buttons);
  }
  std::string AskText(const std::string&, const std::string&, const std::string& defaultText, bool& cancelled) override {
    cancelled = false;
    return defaultText;
  }
};

inline SilentPresenter& Presenter() {
  static std::shared_ptr<SilentPresenter> presenter = [] {
    auto p = std::make_shared<SilentPresenter>();
    vb::SetMessagePresenter(p);
    return p;
  }();
  return *presenter;
}

// The program folder of the readers: data/ and language/ below the private folder.
inline const fs::path& ProgramFolder() {
  static const fs::path folder = [] {
    const fs::path p = PrivateFolder() / "program";
    fs::create_directories(p / "data");
    fs::create_directories(p / "language");
    return p;
  }();
  return folder;
}

// ProgramGlobals as the program holds them after its start-up, on the private program folder:
// program name, version and date of the shipped program information, "." as decimal separator.
inline void ResetProgramGlobals() {
  trelm::ProgramGlobals = trelm::ProgramGlobalsData{};
  trelm::ProgramGlobals.AppPath = ProgramFolder().string() + "/";
  trelm::ProgramGlobals.PgmName = "TRELM";
  trelm::ProgramGlobals.PgmVersion = "3.0.1";
  trelm::ProgramGlobals.PgmDate = "2026";
  trelm::ProgramGlobals.DecimalSeparator = ".";
  trelm::ProgramGlobals.OtherSeparator = ",";
  vb::SetDecimalSeparator('.');
  Presenter().shown = 0;
}

// Every file a reader opened is closed again, whatever it read.
inline void CheckNoFileLeftOpen() {
  for (vb::Integer n = 1; n <= 8; ++n) Check(!vb::IsOpen(n), "a reader left a file open");
}

// One form's job-file reader fed the input as a *.cal file, after the heading check's version list:
// a file that is refused or fails leaves the values it would replace (Model stands for them) as they
// were, and no file open. read(path, values) is the reader.
template <class Values, class Read>
int FuzzJobFile(const uint8_t* data, size_t size, Read read) {
  ResetProgramGlobals();
  WriteText(ProgramFolder() / "data" / "version.dat", "3.0.0;2025\r\n3.0.1;2026\r\n");
  const fs::path file = PrivateFolder() / "job.cal";
  WriteBytes(file, data, size);
  Values job;
  job.Model = "kept";
  try {
    if (read(file.string(), job) != trelm::JobFileRefusal::None)
      Check(job.Model == "kept", "a refused job file changed the values");
  } catch (const vb::Error&) {
    Check(job.Model == "kept", "a job file that failed changed the values");
  }
  CheckNoFileLeftOpen();
  return 0;
}

}  // namespace trelmfuzz
