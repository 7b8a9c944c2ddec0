// Prints every output of the fixture ratings of both engines (every driver): per case the status
// pair, each output slot as the bits of its Single (hexadecimal) beside its value, and for the
// oil-heater ratings the bytes of the result file they write. Two builds give the same digest when
// their ratings are the same to the last bit:
//   rating_digest > before.txt   (on the earlier build)
//   rating_digest > after.txt && diff before.txt after.txt
// With arguments, only the case named by the first is rated, each as many times as the
// second says (the digest shows the last rating): the instructions a rating costs are the difference
// of two runs under callgrind with different counts, divided by the difference of the counts.
#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RatingCases.h"

namespace {

uint32_t Bits(vb::Single v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The text with its line breaks shown, on one line.
std::string OneLine(const std::string& text) {
  std::string s;
  for (char c : text) s += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return s;
}

void PrintResultFile(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  if (!f) {
    std::printf("  file %s: none\n", file.filename().c_str());
    return;
  }
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::printf("  file %s: %zu bytes\n%s\n", file.filename().c_str(), bytes.size(), bytes.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  const int times = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  rating_cases::Engines engines;
  if (!engines.error.empty()) {
    std::fprintf(stderr, "rating digest: %s\n", engines.error.c_str());
    return 1;
  }
  const std::filesystem::path resultFile = std::filesystem::path(TRELM_PROGRAM_DIR) / "oilh_dati.csv";
  for (const rating_cases::Case& c : rating_cases::AllCases()) {
    if (!only.empty() && c.name != only) continue;
    std::printf("== %s\n", c.name.c_str());
    std::string why;
    if (!engines.Select(c, why)) {
      std::printf("  fluids not selected: %s\n", OneLine(why).c_str());
      continue;
    }
    std::error_code ec;
    std::filesystem::remove(resultFile, ec);
    rating_cases::Rating rating(c);
    if (!rating.Prime(engines.Of(c.engine), why)) {
      std::printf("  duty not balanced: %s\n", OneLine(why).c_str());
      continue;
    }
    rating_cases::Result r;
    for (int k = 0; k < times; ++k) rating.Rate(engines.Of(c.engine), r);
    std::printf("  lngErr %" PRId32 " sErrMsg \"%s\"\n", r.lngErr, OneLine(r.sErrMsg).c_str());
    for (int i = r.out.LBound(); i <= r.out.UBound(); ++i)
      std::printf("  %3d %08" PRIx32 " %.9g\n", i, Bits(r.out(i)), static_cast<double>(r.out(i)));
    if (c.method.rfind("MakeOilHeaterRating", 0) == 0) PrintResultFile(resultFile);
  }
  return 0;
}
