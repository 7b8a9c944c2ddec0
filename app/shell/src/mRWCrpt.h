#pragma once
// Line-scrambled program files: the program information trelm_rel.dat and the R&D switch
// trelm_rd.dat, each read with its own pair of keys (ScrambleSettings).
#include <string>
#include <vector>

namespace trelm {

// Reads every line of a line-scrambled file, unscrambled with key1 (seed) and key2 (multiplier),
// into `lines` from index 0; errorCode is then empty. On an error (missing file or folder, an empty
// file) errorCode is the file error's message code ("ME53", "ME76", "ME0" & number) and nothing is shown.
void ReadCrptLineFile(const std::string& path, const std::string& key1, const std::string& key2,
                      std::vector<std::string>& lines, std::string& errorCode);

// Fills PgmName, PgmVersion and PgmDate from data/trelm_rel.dat. When the file cannot be read a
// critical message is shown and the defaults "PGM XXX", "VER XXX" and the current year are used; a
// file with fewer than three lines gets the defaults for the lines it lacks.
void GetPgmInfo();

// Sets RDVersion: False unless data/trelm_rd.dat holds the R&D access word, in which case the user
// is asked "R&D Version (0=NO ; 1=YES)?" and the answer decides ("0" no, any other number yes).
void GetVersionType();

}  // namespace trelm
