#pragma once
// The two scramblers of the program's own data files, as pure text transforms (no files, no
// messages), shared by the program's readers and by the build tool that writes the installation's
// scrambled files.
//
// Line scrambling: each stored character is the plain character's code exclusive-or a value of a
// seeded pseudo-random sequence that runs on from line to line; key 1 (a five-digit number) seeds the
// generator, key 2 (one digit) scales each pseudo-random number to an integer 0..key2. Because the
// scale is at most 9, only the low four bits of a code change, so a printable character never turns
// into a line break.
//
// Data scrambling: each stored character's code is the plain code minus a fixed offset; the file
// ends with a marker line whose first character, unscrambled, is the marker character.
//
// The keys, the offset, the marker and the R&D access word are settings of the program
// (ScrambleSettings). Their defaults are the values the shipped files are written with; each can be
// replaced through an environment variable, which the program and the build tool read alike.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trelm {

struct ScrambleSettings {
  std::string ProgramInfoKey1 = "27182";  // trelm_rel.dat: seed (TRELM_PGMINFO_KEY1)
  std::string ProgramInfoKey2 = "7";      // trelm_rel.dat: multiplier (TRELM_PGMINFO_KEY2)
  std::string RDSwitchKey1 = "31415";     // trelm_rd.dat: seed (TRELM_RDSWITCH_KEY1)
  std::string RDSwitchKey2 = "9";         // trelm_rd.dat: multiplier (TRELM_RDSWITCH_KEY2)
  std::string RDAccessWord = "RDX2718";   // first line of trelm_rd.dat (TRELM_RD_ACCESS_WORD)
  int DataOffset = 7;                     // offset S of data-scrambled files (TRELM_DATA_OFFSET)
  std::string DataMarker = "~#~";         // marker line of data-scrambled files (TRELM_DATA_MARKER)
};

// The settings in force: the defaults, each replaced by its environment variable when that is set
// and valid (an invalid value is reported on standard error and the default kept). Read once.
const ScrambleSettings& CurrentScrambleSettings();
// Replaces the settings in force (tests, or a program that reads them elsewhere).
void SetScrambleSettings(const ScrambleSettings& settings);
// The defaults with the environment applied; `problems` collects the rejected variables.
ScrambleSettings ScrambleSettingsFromEnvironment(std::vector<std::string>* problems = nullptr);

// The pseudo-random generator of the line scrambler: a 32-bit linear congruential generator
// (multiplier 1664525, increment 1013904223) whose state is reset to a fixed value and then mixed
// with the seed. Next() gives a number from 0 up to, not including, 1.
class ScrambleRandom {
 public:
  void Reset();
  void Seed(int32_t seed);
  double Next();

 private:
  uint32_t state_ = 0;
};

// Unscrambles (or scrambles: the transform is its own inverse) the lines of a line-scrambled file,
// byte by byte (Latin-1 codes). key1 and key2 are read as integers; error 13 when they are not numbers.
std::vector<std::string> CrptLineTransform(const std::vector<std::string>& lines, std::string_view key1,
                                           std::string_view key2);

// One line of a data-scrambled file, scrambled or unscrambled with the offset (Latin-1 codes). A code
// that would leave 0..255, or a plain code that would become a line break, is error 5.
std::string CrptDataScramble(std::string_view plain, int offset);
std::string CrptDataUnscramble(std::string_view stored, int offset);

}  // namespace trelm
