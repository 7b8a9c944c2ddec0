// Builds the property component's data file from the readable tables of data/fluids:
//   vortax_mkdata <folder with fluid_codes.csv and the tables> <output Fl_data.bnr>
#include <cstdio>
#include <exception>

#include "vortax/Errors.h"
#include "vortax/FluidData.h"
#include "vortax/FluidSources.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vortax_mkdata <source folder> <output file>\n");
    return 2;
  }
  try {
    const vortax::Database db = vortax::BuildDatabase(argv[1]);
    vortax::WriteDataFile(db, argv[2]);
    // Read back what was written, so that a file the component cannot read is never left behind.
    const vortax::Database check = vortax::ReadDataFile(argv[2]);
    std::printf("vortax_mkdata: %zu fluids written to %s\n", check.fluids.size(), argv[2]);
    return 0;
  } catch (const vortax::VortaxError& e) {
    std::fprintf(stderr, "vortax_mkdata: %s %s\n", e.Description().c_str(), e.detail().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vortax_mkdata: %s\n", e.what());
  }
  std::remove(argv[2]);
  return 1;
}
