// trelm_scramble: turns a readable source of a program-folder data file into the file the program
// reads. Sources are UTF-8 text; lines that begin with "#" are comments of the source and are dropped.
//
//   trelm_scramble plain    SOURCE TARGET   Latin-1 text with CR LF line ends
//   trelm_scramble data     SOURCE TARGET   data-scrambled file, closed by the marker line
//   trelm_scramble pgminfo  SOURCE TARGET   line-scrambled with the program-information keys
//   trelm_scramble rdswitch SOURCE TARGET   line-scrambled with the R&D switch keys
//
// The keys, the offset and the marker are the program's scramble settings (defaults, or the same
// environment variables the program reads), so the files always match the program that reads them.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CrptCodec.h"
#include "vb/error.h"
#include "vb/textfile.h"

namespace {

std::vector<std::string> ReadSource(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '#') continue;
    lines.push_back(vb::Utf8ToLatin1(line));
  }
  return lines;
}

void WriteTarget(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  const std::filesystem::path temp = path.string() + ".tmp";
  std::filesystem::create_directories(path.parent_path());
  const vb::Integer n = vb::FreeFile();
  vb::Open(temp, vb::OpenMode::Output, n, vb::Encoding::Bytes);
  for (const std::string& line : lines) vb::PrintLine(n, line);
  vb::Close(n);
  std::filesystem::rename(temp, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: trelm_scramble plain|data|pgminfo|rdswitch SOURCE TARGET\n";
    return 2;
  }
  const std::string mode = argv[1];
  try {
    const trelm::ScrambleSettings& s = trelm::CurrentScrambleSettings();
    std::vector<std::string> lines = ReadSource(argv[2]);
    if (mode == "plain") {
      // as read
    } else if (mode == "data") {
      for (std::string& line : lines) line = trelm::CrptDataScramble(line, s.DataOffset);
      lines.push_back(trelm::CrptDataScramble(s.DataMarker, s.DataOffset));
    } else if (mode == "pgminfo") {
      lines = trelm::CrptLineTransform(lines, s.ProgramInfoKey1, s.ProgramInfoKey2);
    } else if (mode == "rdswitch") {
      lines = trelm::CrptLineTransform(lines, s.RDSwitchKey1, s.RDSwitchKey2);
    } else {
      std::cerr << "trelm_scramble: unknown mode " << mode << '\n';
      return 2;
    }
    WriteTarget(argv[3], lines);
  } catch (const vb::Error& e) {
    std::cerr << "trelm_scramble: " << argv[2] << ": error " << e.Number() << ' ' << e.Description() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "trelm_scramble: " << argv[2] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
