#pragma once
// The program's own modal Save File / Open File dialog: a drive list, a folder list, a file list
// filtered by one pattern, a file-name box and a folder-path box. Every file the user picks goes
// through it; the request and the answer are SaveOpenParams (mSaveOpen).
//
// A click on a file puts its name into the name box; a name can be typed in both modes. The name box takes a plain name (letters, digits,
// the underscore and the characters above "z"):
// what is typed or pasted can never name a file outside the folder the dialog shows. Another folder
// is reached only by navigating there (folder list, drive list or "Set Path").
#include <filesystem>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "vb/types.h"

namespace trelm {

class FSaveOpen : public forms::Form {
 public:
  FSaveOpen();

  // The folder the lists show.
  std::string CurrentFolder() const { return folder_.string(); }

  forms::Label& LblCriteria = Add<forms::Label>("LblCriteria");
  forms::TextBox& txtSearchSpec = Add<forms::TextBox>("txtSearchSpec");
  forms::ListBox& filList = Add<forms::ListBox>("filList");
  forms::Label& LblType = Add<forms::Label>("LblType");
  forms::Label& LblComment = Add<forms::Label>("LblComment");
  forms::Label& LabDirect = Add<forms::Label>("LabDirect");
  forms::Label& LblDirSel = Add<forms::Label>("LblDirSel");
  forms::ListBox& dirList = Add<forms::ListBox>("dirList");
  forms::Label& LblDrive = Add<forms::Label>("LblDrive");
  forms::ComboBox& drvList = Add<forms::ComboBox>("drvList", forms::ComboBox::DropdownList);
  forms::Label& lblPath = Add<forms::Label>("lblPath");
  forms::TextBox& txtPath = Add<forms::TextBox>("txtPath");
  forms::CommandButton& cmdPathSet = Add<forms::CommandButton>("cmdPathSet");
  forms::CommandButton& CmdOK = Add<forms::CommandButton>("CmdOK");
  forms::CommandButton& CmdCanc = Add<forms::CommandButton>("CmdCanc");

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

 private:
  void drvList_Change();
  void dirList_Open();
  void filList_Choose();
  void txtSearchSpec_KeyPress(vb::Integer& keyAscii);
  void cmdPathSet_Click();
  void CmdOK_Click();

  // Shows a folder in the folder list and its matching files in the file list; error 76 (nothing
  // changed) when it is no readable folder.
  void SetFolder(const std::filesystem::path& folder);
  void FillFileList();
  void SetDriveOf(const std::filesystem::path& folder);
  // The full path of the name in the box, or "" after telling the user why the name cannot be used.
  std::string ChosenPath(const std::string& name);

  std::filesystem::path folder_;
  std::vector<std::filesystem::path> dirEntries_;  // the folder of each folder-list entry
  bool settingDrive_ = false;
  std::string listChoice_;  // the file last chosen in the file list, with its suffix
};

// Shows a new FSaveOpen modally for the request in SaveOpenParams, releases it and returns
// SaveOpenParams.SelectedFile.
std::string ShowSaveOpenDialog();

// The main window's "select another database" request: an open dialog for the product databases,
// starting in startFolder. Returns the chosen file, "" when cancelled.
std::string SelectProductDatabaseFile(const std::string& startFolder);

}  // namespace trelm
