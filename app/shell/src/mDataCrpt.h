#pragma once
// Data-scrambled files (fluid lists, check values): every character stored as its code minus a
// fixed offset, the file closed by a marker line; nothing after the marker line is read.
#include <string>
#include <vector>

#include "vb/types.h"

namespace trelm {

// Reads the unscrambled lines before the marker line into `lines` (from index 0); failed 0. On an
// error (missing file 53, no marker line 62, an empty line before the marker 5, a marker as first
// line 9) the file is closed, failed is True (-1) and the file has been reported as a damaged data
// file of the program (ReportProgramDataFile: once per start, naming the file and what to do).
void ReadCrptDataFile(const std::string& path, std::vector<std::string>& lines, vb::Integer& failed);

// Writes `lines` scrambled, followed by the marker line, replacing the file. The file is written
// beside its target and moved over it only when complete, so a failed write leaves the old file as
// it was. A line that could not be read back as written (a first character equal to the marker
// character, or a control character that would become a line break) is refused before anything is
// written (error 5). On an error failed is True (-1) and the error has been shown (kind 1, "Warning!").
void WriteCrptDataFile(const std::string& path, const std::vector<std::string>& lines, vb::Integer& failed);

}  // namespace trelm
