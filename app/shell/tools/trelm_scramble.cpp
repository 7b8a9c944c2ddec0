// trelm_scramble: turns a readable source of a program-folder data file into the file the program
// reads. Sources are UTF-8 text; lines that begin with "#" are comments of the source and are dropped.
//
//   trelm_scramble plain    SOURCE TARGET   Latin-1 text with CR LF line ends
//   trelm_scramble data     SOURCE TARGET   data-scrambled file, closed by the marker line
//   trelm_scramble pgminfo  SOURCE TARGET   line-scrambled with the program-information keys
//   trelm_scramble rdswitch -      TARGET   the R&D switch: the access word of the settings,
//                                           line-scrambled with the R&D switch keys
//   trelm_scramble fluids   SOURCE TARGET CODES
//                                           a data-scrambled fluid list from a source that names one
//                                           fluid code per line, each looked up in the fluid-code
//                                           table CODES (code,name,kind,conc_min_pct,conc_max_pct,...):
//                                           name, code, concentration flag (1 when the range is not
//                                           0..0), lowest and highest concentration in percent
//
// The keys, the offset and the marker are the program's scramble settings (defaults, or the same
// environment variables the program reads), so the files always match the program that reads them.
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CrptCodec.h"
#include "vb/convert.h"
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

std::vector<std::string> SplitComma(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t start = 0;
  while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
  return s.substr(start);
}

// The fluid-list lines of the codes named in `codes`, in their order.
std::vector<std::string> FluidListLines(const std::vector<std::string>& codes, const std::filesystem::path& table) {
  std::map<std::string, std::string> lineOfCode;
  bool header = true;
  for (const std::string& row : ReadSource(table)) {
    if (header) {  // the column names
      header = false;
      continue;
    }
    const std::vector<std::string> f = SplitComma(row);
    if (f.size() < 5) continue;
    const std::optional<double> low = vb::ReadPointNumber(Trim(f[3])), high = vb::ReadPointNumber(Trim(f[4]));
    if (!low || !high) throw std::runtime_error(table.string() + ": the concentration range of \"" + row + "\" is no number");
    const bool hasConcentration = !(*low == 0.0 && *high == 0.0);
    lineOfCode[Trim(f[0])] = f[1] + "," + f[0] + "," + (hasConcentration ? "1" : "0") + "," + f[3] + "," + f[4];
  }
  std::vector<std::string> lines;
  for (const std::string& raw : codes) {
    const std::string code = Trim(raw);
    if (code.empty()) continue;
    const auto it = lineOfCode.find(code);
    if (it == lineOfCode.end()) throw std::runtime_error("fluid code " + code + " is not in " + table.string());
    lines.push_back(it->second);
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (argc != (mode == "fluids" ? 5 : 4)) {
    std::cerr << "usage: trelm_scramble plain|data|pgminfo|rdswitch SOURCE TARGET\n"
                 "       trelm_scramble fluids SOURCE TARGET CODES\n";
    return 2;
  }
  try {
    const trelm::ScrambleSettings& s = trelm::CurrentScrambleSettings();
    std::vector<std::string> lines;
    if (mode != "rdswitch") lines = ReadSource(argv[2]);
    if (mode == "plain") {
      // as read
    } else if (mode == "data") {
      for (std::string& line : lines) line = trelm::CrptDataScramble(line, s.DataOffset);
      lines.push_back(trelm::CrptDataScramble(s.DataMarker, s.DataOffset));
    } else if (mode == "pgminfo") {
      lines = trelm::CrptLineTransform(lines, s.ProgramInfoKey1, s.ProgramInfoKey2);
    } else if (mode == "rdswitch") {
      lines = trelm::CrptLineTransform({vb::Utf8ToLatin1(s.RDAccessWord)}, s.RDSwitchKey1, s.RDSwitchKey2);
    } else if (mode == "fluids") {
      lines = FluidListLines(lines, argv[4]);
      for (std::string& line : lines) line = trelm::CrptDataScramble(line, s.DataOffset);
      lines.push_back(trelm::CrptDataScramble(s.DataMarker, s.DataOffset));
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
