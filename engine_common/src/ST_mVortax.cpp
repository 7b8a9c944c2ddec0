#include "engine_common/ST_mVortax.h"

#include <string>

#include "engine_common/ST_mObjectLoader.h"

namespace st {

VortaxObjects CreateVortaxObjects(const std::filesystem::path& programFolder) {
  const std::string library = (programFolder / std::string(kVortaxLibrary)).string();
  VortaxObjects objects;
  objects.calculator = CreateObjectFromDll(library, std::string(kVortaxCalculatorClass));
  objects.setting = CreateObjectFromDll(library, std::string(kVortaxSettingClass));
  return objects;
}

std::filesystem::path VortaxWorkingFolder(const std::filesystem::path& programFolder) {
  return programFolder / "tavrin";
}

}  // namespace st
