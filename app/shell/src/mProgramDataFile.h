#pragma once
// The program's own data files (data/ and language/ below the program folder, and the product
// database): what the program does when one of them is missing, empty or damaged.
//
// Every reader of such a file reads the whole file into its own values first and checks them (the
// number of lines and fields, every number and its range); only a file that passes fills the
// program's state. A file that does not pass is reported through ReportProgramDataFile, which shows
// one message naming the file, what is wrong with it and what to do, and remembers it: a window that needs the file then refuses to open with the same message
// (RefusedForDataFiles), so that no window works with limits or lists that could not be read.
// Nothing is written over a damaged file: the user's copy is left for the reinstallation.
#include <string>
#include <vector>

namespace trelm {

// What is wrong with a file that its reader refused: missing, a folder, pipe or device in its place
// ("is a pipe, not a file"), empty, larger than a data file's reader takes, or damaged (its content
// is not what the program wrote).
std::string ProgramDataFileFault(const std::string& path);

// The message of a refused file: "The program data file <path> (<what>) is damaged, so <effect>."
// CR LF "Reinstall the program (or copy an intact <name> into that folder) and start it again."
std::string ProgramDataFileText(const std::string& path, const std::string& what, const std::string& effect,
                                const std::string& detail = "");

// Shows the message (kind 1, "Warning!") and remembers the file as refused until the next start. everyWindow: a file that every window needs (the unit tables, the
// program information); otherwise only the windows that name it refuse to open. detail, when given,
// says where the file is damaged ("line 8 is not a number").
void ReportProgramDataFile(const std::string& path, const std::string& detail = "", bool everyWindow = false);

// What a file is and what the program cannot do without it, by its name (cchk.dat, SI.dat, ...);
// a file the table does not know is "a data file of the program".
std::string ProgramDataFileWhat(const std::string& path);
std::string ProgramDataFileEffect(const std::string& path);

// What a file that one of the program's lists names is (a printout language's label file), for the
// messages about it; the table of the program's own files goes first.
void DescribeProgramDataFile(const std::string& name, const std::string& what, const std::string& effect);

// True when the file has been refused since the start.
bool IsRefusedProgramDataFile(const std::string& path);
// The files refused since the start, in the order they were reported.
const std::vector<std::string>& RefusedProgramDataFiles();

// A window about to open that needs the data files named (paths below the program folder, as
// "data/cchk.dat"): True, after the message of the first refused one, when one of them, or a file
// that every window needs, has been refused.
bool RefusedForDataFiles(const std::vector<std::string>& files);

// The libraries and the property data a window's engine works with (paths below the program
// folder: "libPelna.so", "tavrin/Fl_data.bnr"), looked at as the window is about to open: True,
// after the message of the first that is missing or damaged (which file, what it is, what to do),
// when one of them cannot be used, so that no window opens without its engine.
bool RefusedForProgramFiles(const std::vector<std::string>& files);
// What is wrong with such a file: empty when it can be used, else "is missing", "is empty" or
// "is damaged" (a library without the table of its classes).
std::string ProgramFileProblem(const std::string& path);

// A text field of a data file as the program wrote it: no control characters (a damaged or
// wrongly unscrambled file shows them), in UTF-8 as the readers give it.
bool IsPlainDataText(const std::string& text);

// True when the file's last byte is a line break, as every plain file the program writes ends: a
// file without one was cut short (a file that cannot be read also answers False).
bool EndsWithLineBreak(const std::string& path);

// Forgets the files reported: a new start, or another program folder.
void ForgetProgramDataFileReports();

}  // namespace trelm
