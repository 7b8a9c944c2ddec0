#pragma once
// The company data in every datasheet header: the files myinfo.dat (CE products version) and
// myinfoUSA.dat (ASME) in the data folder, one value per line in the order of UserInfo's fields,
// each line a whole value (commas and quotes included), and their copy in ProgramGlobals.UserInfo.
#include <string>
#include <vector>

namespace trelm {

inline constexpr const char* kUserInfoFileCE = "myinfo.dat";
inline constexpr const char* kUserInfoFileASME = "myinfoUSA.dat";
// The number of lines (fields) of a user-information file.
inline constexpr int kUserInfoLines = 9;
// The company the datasheets name when no user information can be read: the maker's.
inline constexpr const char* kMakerCompany = "DARVEK GMBH";

// Reads the file, one element per line (an empty file gives no elements). On any error the file is
// closed, `failed` is set, the critical message "Unexpected Error <n> - <description>" (title
// "ERROR!", routine "GetMyInfo") is shown, and `values` keeps the lines read before the error.
void GetMyInfo(const std::string& path, std::vector<std::string>& values, bool& failed);

// Fills ProgramGlobals.UserInfo from the file of the current products version. Lines beyond the
// ninth are ignored; fields without a line become empty. A file that cannot be read leaves the
// fields as they were, except the company, which becomes the maker's.
void LoadUserInfo();

// Writes exactly nine lines (missing values as empty lines, further values dropped). The file is
// replaced only once everything is written: a failure leaves the old file as it was and shows the
// critical message "Unexpected Error <n> - <description>" (title "ERROR!", routine "SaveMyInfo").
// True when the file was written.
bool WriteMyInfo(const std::string& path, const std::vector<std::string>& values);

// The main window's "Printout header": the settings form of the current products version, modal.
void ShowPrintoutHeaderSettings();

}  // namespace trelm
