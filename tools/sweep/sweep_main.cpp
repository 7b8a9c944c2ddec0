// The sweep tool: rates `count` drawn duties of each family named from a seed, checks every result
// (EngineSweep.h) and prints each violation with the line that rates its duty again, grouped by
// family and kind, and a summary. Exit status 0 when nothing was found, 1 when something was, 2 on
// a wrong command line or a program folder without the engines.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "EngineSweep.h"

namespace {

// The defaults quoted here are typed by hand; the values that apply are the initialisers at the
// top of main and the 3 passed to Markdown, so change both together.
const char* const kUsage =
    "usage: engine_sweep [--family dryexp|heatpump|desup|condenser|all] [--seed N] [--seeds N] [--count N]\n"
    "                    [--index K] [--per-kind N] [--markdown DIR] [--program DIR] [--digest FILE]\n"
    "  --family   the engine family to sweep (all: every one; default all)\n"
    "  --seed     the first seed (default 1); --seeds how many seeds from it (default 1)\n"
    "  --count    duties per family and seed (default 1200)\n"
    "  --index    rate duty K of the seed alone (the repro lines name it)\n"
    "  --per-kind repro lines printed per kind of violation (default all; markdown 3)\n"
    "  --markdown write DIR/<family>.md, the findings of each family swept\n"
    "  --program  the program folder with the engines (default the build's)\n"
    "  --digest   write FILE: a line per rating with its outcome to the last bit (diff two builds' files)\n";

}  // namespace

// Reads the options from left to right, opens the engines, then sweeps family by family, adding
// the reports of all seeds of a family into one before printing it. Nothing is rated until the
// whole command line has been accepted.
int main(int argc, char** argv) {
  std::vector<engine_sweep::Family> families(std::begin(engine_sweep::kFamilies), std::end(engine_sweep::kFamilies));
  uint64_t seed = 1;
  // -1 stands for "not given": a negative index sweeps the whole count, and a negative perKind
  // prints every repro line on the console but 3 per kind in the markdown.
  int seeds = 1, count = 1200, index = -1, perKind = -1;
  std::string markdown, digest, program = TRELM_PROGRAM_DIR;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    // Takes the argument after the option and moves the loop's own k onto it, so the next pass
    // starts at the following option. An option standing last ends the program with status 2.
    const auto value = [&]() -> std::string {
      if (k + 1 >= argc) {
        std::cerr << a << " needs a value\n" << kUsage;
        std::exit(2);
      }
      return argv[++k];
    };
    try {
      if (a == "--family") {
        const std::string f = value();
        if (f != "all") {
          engine_sweep::Family one;
          if (!engine_sweep::FamilyOf(f, one)) {
            std::cerr << "no family " << f << "\n" << kUsage;
            return 2;
          }
          // One name replaces the whole list, so of two named families the later one is swept.
          families = {one};
        }
      } else if (a == "--seed") {
        seed = std::stoull(value());
      } else if (a == "--seeds") {
        seeds = std::stoi(value());
      } else if (a == "--count") {
        count = std::stoi(value());
      } else if (a == "--index") {
        index = std::stoi(value());
      } else if (a == "--per-kind") {
        perKind = std::stoi(value());
      } else if (a == "--markdown") {
        markdown = value();
      } else if (a == "--program") {
        program = value();
      } else if (a == "--digest") {
        digest = value();
      } else if (a == "--help" || a == "-h") {
        std::cout << kUsage;
        return 0;
      } else if (a == "#") {
        break;  // the rest of a repro line describes the duty
      } else {
        std::cerr << "unknown argument " << a << "\n" << kUsage;
        return 2;
      }
    } catch (const std::exception&) {
      // Both a text that is no number and one out of range throw from the conversions and end
      // here.
      std::cerr << "not a number after " << a << "\n" << kUsage;
      return 2;
    }
  }
  engine_sweep::Sweeper sweeper(program);
  if (!sweeper.Unavailable().empty()) {
    std::cerr << sweeper.Unavailable() << "\n";
    return 2;
  }
  // Declared outside the if because the sweeper keeps a pointer to the stream through every sweep
  // below.
  std::ofstream digestFile;
  if (!digest.empty()) {
    // Binary mode keeps line ends untranslated, so digests can be compared byte for byte.
    digestFile.open(digest, std::ios::binary);
    if (!digestFile) {
      std::cerr << "cannot write " << digest << "\n";
      return 2;
    }
    sweeper.WriteDigestTo(&digestFile);
  }
  size_t found = 0;
  std::vector<std::string> summary;
  for (engine_sweep::Family f : families) {
    engine_sweep::Report all;
    all.family = f;
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < seeds; ++s) {
      // Duty k depends on its seed and k alone, so a sweep of one duty starting at index repeats
      // the duty of the full run: --seed 3 --index 758 calls Sweep(f, 3, 1, 758). With --seeds 2
      // it also rates duty 758 of seed 4.
      engine_sweep::Report r = index >= 0 ? sweeper.Sweep(f, seed + s, 1, index) : sweeper.Sweep(f, seed + s, count);
      all.ratings += r.ratings, all.rated += r.rated, all.stopped += r.stopped, all.restarts += r.restarts;
      all.skippedDraws += r.skippedDraws;
      for (const auto& [code, n] : r.stops) all.stops[code] += n;
      all.violations.insert(all.violations.end(), r.violations.begin(), r.violations.end());
    }
    // Taken before the report is printed, so the time covers the ratings and the merging only.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << all.Text(perKind) << std::flush;
    found += all.violations.size();
    char line[200];
    // The seed range includes both ends: --seed 5 --seeds 3 prints 5..7. The casts match %llu
    // whatever type uint64_t is on the platform.
    std::snprintf(line, sizeof line, "%-9s seeds %llu..%llu x %d: %d ratings, %zu violations of %zu kinds, %.0f s",
                  engine_sweep::NameOf(f).c_str(), static_cast<unsigned long long>(seed),
                  static_cast<unsigned long long>(seed + seeds - 1), index >= 0 ? 1 : count, all.ratings,
                  all.violations.size(), all.ByKind().size(), seconds);
    summary.push_back(line);
    if (!markdown.empty()) {
      std::ofstream md(markdown + "/" + engine_sweep::NameOf(f) + ".md");
      md << "# Sweep findings: " << engine_sweep::NameOf(f) << "\n\n"
         << "Tool: `engine_sweep --family " << engine_sweep::NameOf(f) << " --seed " << seed << " --seeds " << seeds
         << " --count " << count << "` (build/tools/engine_sweep; any repro line below rates its duty alone)\n\n"
         << all.Markdown(perKind >= 0 ? perKind : 3);
    }
  }
  std::cout << "== summary\n";
  for (const auto& l : summary) std::cout << l << "\n";
  // Violations alone decide the status; stopped duties and skipped draws are reported but leave it
  // 0.
  return found == 0 ? 0 : 1;
}
