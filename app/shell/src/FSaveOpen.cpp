#include "FSaveOpen.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "forms/application.h"
#include "mFormResolution.h"
#include "mGenericUtility_Forms.h"
#include "mMsgFixed.h"
#include "mSaveOpen.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/text.h"

namespace trelm {

namespace fs = std::filesystem;

namespace {

constexpr double kTw = forms::kTwipsPerPixel;  // the layout below is drawn in pixels of the design screen

bool LessIgnoringCase(const std::string& a, const std::string& b) { return vb::LCase(a) < vb::LCase(b); }

// The characters the name box refuses as they are typed: the blank and the punctuation between it
// and "0", between "9" and "A", "[" to "^" and the back quote. The separator, the full stop (so
// "..") and the drive colon are among them.
bool IsRefusedKey(vb::Integer code) {
  return (code >= 32 && code <= 47) || (code >= 58 && code <= 64) || (code >= 91 && code <= 94) || code == 96;
}

// A character no file name of the dialog may hold: the refused keys, and control characters (which
// only a paste can bring into the box).
bool IsRefusedInName(unsigned char c) { return c < 32 || c == 127 || IsRefusedKey(c); }

// A file-list pattern as the desktop's file lists match it: "*" any run of characters, "?" one
// character, letters in either case.
bool MatchesOnePattern(const std::string& name, const std::string& pattern) {
  const std::string n = vb::LCase(name), p = vb::LCase(pattern);
  size_t i = 0, j = 0, star = std::string::npos, mark = 0;
  while (i < n.size()) {
    if (j < p.size() && (p[j] == '?' || p[j] == n[i])) {
      ++i;
      ++j;
    } else if (j < p.size() && p[j] == '*') {
      star = j++;
      mark = i;
    } else if (star != std::string::npos) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == '*') ++j;
  return j == p.size();
}

// The patterns of a request, separated by ";".
std::vector<std::string> Patterns(const std::string& patterns) {
  std::vector<std::string> list;
  for (size_t start = 0;;) {
    const size_t end = patterns.find(';', start);
    list.push_back(patterns.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return list;
    start = end + 1;
  }
}

bool MatchesPattern(const std::string& name, const std::string& patterns) {
  for (const std::string& p : Patterns(patterns))
    if (MatchesOnePattern(name, p)) return true;
  return false;
}

bool IsHidden(const fs::path& p) {
  const std::string name = p.filename().string();
  return !name.empty() && name[0] == '.';
}

// The folder as the lists show it: absolute, without "." and ".." steps and without a closing
// separator (the root excepted).
fs::path Normalised(const fs::path& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) p = fs::absolute(folder).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return fs::path(s);
}

}  // namespace

FSaveOpen::FSaveOpen() : Form("FSaveOpen", forms::FormKind::Window) {
  // Three columns: name and files, folders and drives, the buttons; the folder path below them.
  // The labels carry no access-key markers: the control layer's labels would show the "&".
  LblCriteria.SetCaption("File Name (without extension)");
  LblCriteria.Move(8 * kTw, 8 * kTw, 196 * kTw, 16 * kTw);
  txtSearchSpec.Move(8 * kTw, 26 * kTw, 196 * kTw, 22 * kTw);
  filList.Move(8 * kTw, 54 * kTw, 196 * kTw, 132 * kTw);
  LblType.SetCaption("Save File as Type:");
  LblType.Move(8 * kTw, 194 * kTw, 196 * kTw, 16 * kTw);
  // The file type, on two lines where one is too narrow for it (an Import's type names the form's
  // defaults file too); the drive list stands beside it.
  LblComment.Move(8 * kTw, 212 * kTw, 196 * kTw, 36 * kTw);
  LblComment.SetWordWrap(true);
  LabDirect.SetCaption("Folders");
  LabDirect.Move(212 * kTw, 8 * kTw, 196 * kTw, 16 * kTw);
  LblDirSel.Move(212 * kTw, 26 * kTw, 196 * kTw, 22 * kTw);
  dirList.Move(212 * kTw, 54 * kTw, 196 * kTw, 132 * kTw);
  LblDrive.SetCaption("Drivers");
  LblDrive.Move(212 * kTw, 194 * kTw, 196 * kTw, 16 * kTw);
  drvList.Move(212 * kTw, 236 * kTw, 196 * kTw, 22 * kTw);
  lblPath.SetCaption("Or enter the folder path:");
  lblPath.Move(8 * kTw, 258 * kTw, 300 * kTw, 16 * kTw);
  txtPath.Move(8 * kTw, 276 * kTw, 400 * kTw, 22 * kTw);
  cmdPathSet.SetCaption("Set Path");
  cmdPathSet.Move(416 * kTw, 275 * kTw, 88 * kTw, 24 * kTw);
  CmdOK.SetCaption("OK");
  CmdOK.Move(416 * kTw, 25 * kTw, 88 * kTw, 24 * kTw);
  CmdCanc.SetCaption("Cancel");
  CmdCanc.Move(416 * kTw, 55 * kTw, 88 * kTw, 24 * kTw);

  drvList.Click = [this] { drvList_Change(); };
  dirList.DblClick = [this] { dirList_Open(); };
  dirList.LostFocus = [this] { dirList_Open(); };
  dirList.KeyPress = [this](vb::Integer& k) {
    if (k == 13) {
      k = 0;
      dirList_Open();
    }
  };
  // A click on a file chooses it, as in the desktop's own file dialogs; OK then takes it.
  filList.Click = [this] { filList_Choose(); };
  filList.DblClick = [this] { filList_Choose(); };
  filList.KeyPress = [this](vb::Integer& k) {
    if (k == 13) {
      k = 0;
      filList_Choose();
    }
  };
  txtSearchSpec.KeyPress = [this](vb::Integer& k) { txtSearchSpec_KeyPress(k); };
  txtSearchSpec.GotFocus = [this] { SelectAllText(txtSearchSpec); };
  txtPath.GotFocus = [this] { SelectAllText(txtPath); };
  cmdPathSet.Click = [this] { cmdPathSet_Click(); };
  CmdOK.Click = [this] { CmdOK_Click(); };
  CmdCanc.Click = [this] { Unload(); };
}

void FSaveOpen::Form_Load() {
  // Every step that fails is skipped: the dialog opens with what the others set.
  auto step = [](auto&& fn) {
    try {
      fn();
    } catch (const vb::Error&) {
    } catch (const fs::filesystem_error&) {
    }
  };
  step([&] { SetFormFontName(*this, "Arial"); });
  step([&] { Move(Left(), Top(), 7930, 5000); });
  step([&] { SetIcon(ProgramGlobals.AppPath + "draw/logo.ico"); });
  step([&] { ScaleFormToScreen(*this, ""); });
  step([&] { CenterFormOnScreen(*this); });
  step([&] { drvList.Move(dirList.Left(), LblComment.Top(), drvList.Width(), drvList.Height()); });
  const bool save = SaveOpenParams.SaveMode != 0;
  SetCaption(save ? "Save File" : "Open File");
  // An open dialog shows which files it lists, not a type to save as.
  LblType.SetCaption(save ? "Save File as Type:" : "Files of Type:");
  // The name box takes a typed name in both modes; a typed name of no file is the caller's to
  // report, as it reads the file (the batch forms change the name before they read it).
  txtSearchSpec.SetLocked(false);
  LblComment.SetCaption(SaveOpenParams.FileTypeText);
  // The lists start in the program's working folder, then move to the requested one.
  step([&] { SetFolder(fs::current_path()); });
  step([&] {
    if (SaveOpenParams.StartFolder.empty()) return;
    SetDriveOf(Normalised(SaveOpenParams.StartFolder));
    SetFolder(SaveOpenParams.StartFolder);
  });
  SaveOpenParams.SelectedFile.clear();
  txtPath.SetText("");
}

void FSaveOpen::Form_Unload(bool&) { SaveOpenParams.SaveMode = 0; }

void FSaveOpen::SetFolder(const fs::path& requested) {
  const fs::path folder = Normalised(requested);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) vb::Raise(vb::err::PathNotFound);
  // The subfolders are read before anything changes, so an unreadable folder leaves the lists as
  // they were.
  std::vector<std::string> subfolders;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code kindError;
    if (it->is_directory(kindError) && !IsHidden(it->path())) subfolders.push_back(it->path().filename().string());
  }
  if (ec) vb::Raise(vb::err::PathNotFound);
  std::sort(subfolders.begin(), subfolders.end(), LessIgnoringCase);

  // The folder list: the chain of folders from the root down to this one, then its subfolders one
  // step further in.
  dirList.Clear();
  dirEntries_.clear();
  std::vector<fs::path> chain;
  for (fs::path p = folder;; p = p.parent_path()) {
    chain.push_back(p);
    if (p == p.parent_path() || p.parent_path().empty()) break;
  }
  std::reverse(chain.begin(), chain.end());
  std::string indent;
  for (const fs::path& p : chain) {
    const std::string name = p == p.parent_path() ? p.string() : p.filename().string();
    dirList.AddItem(indent + name);
    dirEntries_.push_back(p);
    indent += "   ";
  }
  const auto current = static_cast<vb::Integer>(dirEntries_.size() - 1);
  for (const std::string& name : subfolders) {
    dirList.AddItem(indent + name);
    dirEntries_.push_back(folder / name);
  }
  folder_ = folder;
  dirList.SetListIndex(current);
  // The folder changed: the file list follows it.
  LblDirSel.SetCaption(folder_.string());
  FillFileList();
}

void FSaveOpen::FillFileList() {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code kindError;
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(kindError) && !IsHidden(it->path()) && MatchesPattern(name, SaveOpenParams.FilePattern))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  filList.Clear();
  for (const std::string& n : names) filList.AddItem(n);
}

void FSaveOpen::SetDriveOf(const fs::path& folder) {
  const std::string drive = folder.root_path().string();
  settingDrive_ = true;
  try {
    if (drvList.ListCount() == 0) drvList.AddItem(drive.empty() ? "/" : drive);
    drvList.SetListIndex(0);
  } catch (...) {
    settingDrive_ = false;
    throw;
  }
  settingDrive_ = false;
}

void FSaveOpen::drvList_Change() {
  if (settingDrive_) return;
  try {
    const fs::path drive(drvList.Text());
    if (drive != folder_.root_path()) SetFolder(drive);
  } catch (const vb::Error&) {
    // A drive that cannot be read: the drive list goes back to the drive of the folder shown.
    SetDriveOf(folder_);
  }
}

void FSaveOpen::dirList_Open() {
  const vb::Integer i = dirList.ListIndex();
  if (i < 0 || i >= static_cast<vb::Integer>(dirEntries_.size()) || dirEntries_[i] == folder_) return;
  try {
    SetFolder(dirEntries_[i]);
  } catch (const vb::Error&) {
    // The folder went away meanwhile: the list shows again what is there.
    forms::Beep();
    try {
      SetFolder(folder_);
    } catch (const vb::Error&) {
    }
  }
}

void FSaveOpen::filList_Choose() {
  if (filList.ListCount() < 1 || filList.ListIndex() < 0) return;
  const std::string name = filList.List(filList.ListIndex());
  // The name without its last four characters, whatever the pattern.
  txtSearchSpec.SetText(name.size() > 4 ? name.substr(0, name.size() - 4) : std::string());
  listChoice_ = name;
}

void FSaveOpen::txtSearchSpec_KeyPress(vb::Integer& keyAscii) {
  if (IsRefusedKey(keyAscii)) {
    keyAscii = 0;
    forms::Beep();
  } else if (keyAscii == 13) {
    keyAscii = 0;
    CmdOK.SetFocus();
  }
}

void FSaveOpen::cmdPathSet_Click() {
  const std::string text = txtPath.Text();
  if (text.empty()) return;
  // A relative path is taken from the folder shown.
  const fs::path wanted = fs::path(text).is_absolute() ? fs::path(text) : folder_ / text;
  try {
    SetDriveOf(Normalised(wanted));
    SetFolder(wanted);
  } catch (const vb::Error&) {
    ShowProgramMessage(msgkind::Notice, "The folder " + text + " does not exist or cannot be read!", "Warning!");
  }
}

std::string FSaveOpen::ChosenPath(const std::string& name) {
  for (unsigned char c : name) {
    if (IsRefusedInName(c)) {
      // Only a paste brings such a character here; typing refuses it.
      const std::string shown = c < 32 || c == 127 ? std::string("a control character") : "\"" + std::string(1, c) + "\"";
      ShowProgramMessage(msgkind::Notice,
                         "A file name cannot hold " + shown + ": use letters, digits and the underscore!",
                         "Warning!");
      txtSearchSpec.SetFocus();
      return {};
    }
  }
  const std::vector<std::string> patterns = Patterns(SaveOpenParams.FilePattern);
  const std::string& first = patterns.front();
  std::string file = name + first.substr(first.empty() ? 0 : 1);
  // Of several patterns, the file chosen in the list keeps the suffix it has.
  if (patterns.size() > 1 && listChoice_.size() > 4 && listChoice_.substr(0, listChoice_.size() - 4) == name)
    file = listChoice_;
  const std::string folder = folder_.string();
  // In the root folder the folder already ends in the separator.
  return folder_ == folder_.parent_path() ? folder + file : folder + "/" + file;
}

void FSaveOpen::CmdOK_Click() {
  SaveOpenParams.SelectedFile.clear();
  const std::string name = txtSearchSpec.Text();
  const bool save = SaveOpenParams.SaveMode != 0;
  if (name.empty()) {
    if (!save) ShowProgramMessage(msgkind::Notice, "You must select a file!", "Warning!");
    return;
  }
  const std::string path = ChosenPath(name);
  if (path.empty()) return;
  if (save) {
    // The list is read again first, so that a file written since the folder was opened is asked
    // about too.
    FillFileList();
    const std::string file = vb::LCase(fs::path(path).filename().string());
    for (vb::Integer i = 0; i < filList.ListCount(); ++i) {
      if (vb::LCase(filList.List(i)) != file) continue;
      const int answer = vb::MsgBox("The file already exists. Are you sure you want to overwrite it?",
                                    vb::mb::YesNo | vb::mb::Exclamation, "Warning!");
      if (answer != vb::answer::Yes) {
        txtSearchSpec.SetFocus();
        return;
      }
      break;
    }
  }
  SaveOpenParams.SelectedFile = path;
  SaveOpenParams.StartFolder = folder_.string();
  Unload();
}

std::string ShowSaveOpenDialog() {
  auto dialog = std::make_shared<FSaveOpen>();
  dialog->Show(true);
  if (dialog->IsLoaded()) dialog->Unload();
  return SaveOpenParams.SelectedFile;
}

std::string SelectProductDatabaseFile(const std::string& startFolder) {
  // The product databases of this program are SQLite files.
  SaveOpenParams.SaveMode = 0;
  SaveOpenParams.FilePattern = "*.db";
  SaveOpenParams.FileTypeText = "Product database (*.DB)";
  std::string start = startFolder;
  SaveOpenParams.StartFolder = StripTrailingBackslash(start);
  return ShowSaveOpenDialog();
}

}  // namespace trelm
