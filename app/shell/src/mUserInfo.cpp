/*
 * Moves the printout header's company data between its line file, a list of strings and
 * ProgramGlobals.UserInfo, and opens the form that edits it. The products version picks both the
 * file and the form: anything but CE takes the ASME ones. Errors raised as vb::Error end here in a
 * message and come back to the caller as a flag or a return value.
 */
#include "mUserInfo.h"

#include <filesystem>
#include <system_error>

#include "FSetting.h"
#include "FSettingUSA.h"
#include "mMsgFileWrite.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"
#include "vb/textfile.h"

namespace trelm {

namespace fs = std::filesystem;

namespace {

void ShowFileError(const vb::Error& e, const std::string& routine) {
  ShowProgramMessage(msgkind::Critical, "Unexpected Error " + std::to_string(e.Number()) + " - " + e.Description(),
                     "ERROR!", "", "", "", routine);
}

}  // namespace

void GetMyInfo(const std::string& path, std::vector<std::string>& values, bool& failed) {
  failed = false;
  values.clear();
  try {
    vb::ScopedFile f(path, vb::OpenMode::Input);
    while (!vb::Eof(f.Number())) values.push_back(vb::LineInput(f.Number()));
    f.Close();
  } catch (const vb::Error& e) {
    failed = true;
    ShowFileError(e, "GetMyInfo");
  }
}

void LoadUserInfo() {
  const std::string path =
      DataPath(ProgramGlobals.ProductsVersion != kProductsVersionCE ? kUserInfoFileASME : kUserInfoFileCE);
  std::vector<std::string> v;
  bool failed = false;
  GetMyInfo(path, v, failed);
  UserInfo& u = ProgramGlobals.UserInfo;
  // Leaves before the fields are assigned, so lines read ahead of the error are dropped with v.
  if (failed) {
    u.UCompany = kMakerCompany;
    return;
  }
  // Makes the indexes 0 to 8 below valid for a file of any length: six lines gain three empty
  // strings, eleven lose two.
  v.resize(kUserInfoLines);
  u = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
}

bool WriteMyInfo(const std::string& path, const std::vector<std::string>& values) {
  try {
    std::error_code ec;
    // A file the user may not change stays unchanged (the replacement below would not ask).
    if (fs::exists(path, ec)) {
      // Append opens the file for writing without emptying it, so the probe can fail while the old
      // lines are still there.
      vb::ScopedFile probe(path, vb::OpenMode::Append);
      probe.Close();
    }
    vb::ReplaceFile(path, [&](const fs::path& temp) {
      vb::ScopedFile f(temp, vb::OpenMode::Output);
      // Counts the file's lines, not the values: seven values are followed by two empty lines.
      for (int i = 0; i < kUserInfoLines; ++i)
        vb::PrintLine(f.Number(), i < static_cast<int>(values.size()) ? values[i] : std::string());
      f.Close();
    });
    return true;
  } catch (const vb::Error& e) {
    ShowProgramMessage(msgkind::Critical, FileWriteErrorText(e, path), "Warning!");
    return false;
  }
}

void ShowPrintoutHeaderSettings() {
  if (ProgramGlobals.ProductsVersion != kProductsVersionCE) {
    auto form = std::make_shared<FSettingUSA>();
    form->Show(true);
    // The shared pointer keeps the form object alive after its window has closed, so it can still
    // be asked whether it needs unloading.
    if (form->IsLoaded()) form->Unload();
  } else {
    auto form = std::make_shared<FSetting>();
    form->Show(true);
    if (form->IsLoaded()) form->Unload();
  }
}

}  // namespace trelm
