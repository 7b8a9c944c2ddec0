#pragma once
// The request and the answer of the program's own file dialog FSaveOpen. One set exists for the
// whole program; the dialog is modal, so only one request is active at a time. The caller fills
// every field but SelectedFile, shows a new FSaveOpen modally (ShowSaveOpenDialog) and reads
// SelectedFile, and keeps StartFolder as its last folder when a file was chosen.
#include <string>

#include "vb/types.h"

namespace trelm {

struct SaveOpenParamsRecord {
  // Pattern of the file list: one star and a suffix ("*.csv", "*_IN.csv"); the suffix (the pattern
  // without its first character) is appended to the typed name. An open request may list several
  // patterns separated by ";" ("*.cal;*.dat"): the list shows the files of each, a file chosen in
  // it keeps its own suffix, and a typed name takes the first pattern's.
  std::string FilePattern;
  // Shown beside "&Save File as Type:", for example "Comma Sep. Value (*.CSV)".
  std::string FileTypeText;
  // The answer: full path of the chosen file; empty when the dialog was cancelled.
  std::string SelectedFile;
  // Folder shown first; after OK the folder of the chosen file.
  std::string StartFolder;
  // True: "Save File" with an editable name and the overwrite question; False: "Open File". Every
  // close of the dialog sets it back to False.
  vb::Integer SaveMode = 0;
};

extern SaveOpenParamsRecord SaveOpenParams;

// The path without its last character when that character is the path separator; otherwise the
// path unchanged. Only one separator goes; an empty path stays empty, and the root folder "/" stays
// the root (it names the drive, as "C:" does on a desktop with drive letters).
std::string StripTrailingBackslash(std::string& path);

// The folder path with its closing separator, as the forms keep their last folder ("" stays "").
std::string WithTrailingSeparator(const std::string& folder);

}  // namespace trelm
