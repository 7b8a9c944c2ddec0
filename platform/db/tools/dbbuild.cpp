// Builds a product database from its SQL sources: trelm_dbbuild OUTPUT.db SOURCE.sql...
// The sources run in the order given, in one transaction; on any failure no database is left
// at OUTPUT and the tool exits with status 1.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "db/db.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: trelm_dbbuild OUTPUT.db SOURCE.sql...\n";
    return 2;
  }
  const std::filesystem::path output = argv[1];
  std::vector<std::string> scripts;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << "trelm_dbbuild: cannot read " << argv[i] << "\n";
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    scripts.push_back(text.str());
  }
  // Build beside the target and move it into place, so that a failed build never leaves a
  // partial database where the program looks for one.
  std::filesystem::path temporary = output;
  temporary += ".building";
  try {
    db::BuildDatabase(temporary, scripts);
    std::filesystem::rename(temporary, output);
  } catch (const vb::Error& e) {
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    std::cerr << "trelm_dbbuild: " << output.string() << ": " << e.Description() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    std::cerr << "trelm_dbbuild: " << output.string() << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
