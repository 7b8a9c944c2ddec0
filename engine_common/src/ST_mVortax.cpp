/*
 * Creates the calculator and setting objects from the library in the program folder, the
 * calculator first, and names the working folder beneath it; an error raised by the loader passes
 * through, so no half-filled pair is returned.
 */
#include "engine_common/ST_mVortax.h"

#include <string>

#include "engine_common/ST_mObjectLoader.h"

namespace st {

com::ObjectPtr CreateVortaxObject(const std::filesystem::path& programFolder, std::string_view className) {
  return CreateObjectFromDll((programFolder / std::string(kVortaxLibrary)).string(), std::string(className));
}

VortaxObjects CreateVortaxObjects(const std::filesystem::path& programFolder) {
  VortaxObjects objects;
  objects.calculator = CreateVortaxObject(programFolder, kVortaxCalculatorClass);
  objects.setting = CreateVortaxObject(programFolder, kVortaxSettingClass);
  return objects;
}

std::filesystem::path VortaxWorkingFolder(const std::filesystem::path& programFolder) {
  return programFolder / "tavrin";
}

}  // namespace st
