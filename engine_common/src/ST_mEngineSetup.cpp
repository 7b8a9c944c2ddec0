/*
 * Creates the objects an engine works with, passes folder and fluid settings to them, resets
 * property records and writes result arrays as CSV. InitializeEngineObjects has to come first,
 * because the folder and fluid setters call through the oPhysPropSetting it creates.
 */
#include "engine_common/ST_mEngineSetup.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "com/object.h"
#include "engine_common/ST_mERROR.h"
#include "engine_common/ST_mObjectLoader.h"
#include "engine_common/ST_mPhysProp.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace st {

void InitializeEngineObjects(EngineObjects& g, const std::filesystem::path& libraryFolder) {
  // Only empty members are filled, so a repeated call keeps the existing objects, and a call after
  // a partial failure creates just what is still absent.
  if (!g.oPhysPropCalculator) g.oPhysPropCalculator = CreateVortaxObject(libraryFolder, kVortaxCalculatorClass);
  if (!g.oPhysPropSetting) g.oPhysPropSetting = CreateVortaxObject(libraryFolder, kVortaxSettingClass);
  if (!g.oMathObject) g.oMathObject = CreateObjectFromDll((libraryFolder / "QUORVAL.dll").string(), "cQuorvalrary");
}

void SetWorkingFolder_CAS(EngineObjects& g, std::string sPath, vb::Long& lngErr, std::string& sErrMsg,
                          const std::optional<std::string>& sDrive) {
  ErrorFrame("SetWorkingFolder_CAS", lngErr, sErrMsg, [&] {
    if (sDrive && !sDrive->empty()) {
      std::string drive = *sDrive;
      com::Call(g.oPhysPropSetting, "SetPhysPropWorkingDrive", drive);
    }
    com::Call(g.oPhysPropSetting, "SetPhysPropWorkingFolder", sPath);
  });
}

void SetFluid_CAS(EngineObjects& g, vb::Long lngFluidCode, vb::Single sngConcentration, vb::Integer& iSide,
                  vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("SetFluid_CAS", lngErr, sErrMsg,
             [&] { com::Call(g.oPhysPropSetting, "SetPhysPropFluid", iSide, lngFluidCode, sngConcentration); });
}

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void Put(std::FILE* f, const std::string& s) {
  if (std::fwrite(s.data(), 1, s.size(), f) != s.size()) vb::Raise(61);  // disk full
}

}  // namespace

void WriteArrayToCSV(const com::Array<vb::Single>& sngOUT, const std::string& sCSVfile, vb::Long& lngErr,
                     std::string& sErrMsg, const std::optional<std::string>& sWhichData) {
  ErrorFrame("WriteArrayToCSV", lngErr, sErrMsg, [&] {
    // An empty file name means no output is wanted and is not an error.
    if (sCSVfile.empty()) return;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(sCSVfile.c_str(), "wb"));
    if (!file) {
      // errno is copied at once, before a later library call can overwrite it.
      const int e = errno;
      if (e == ENOENT || e == ENOTDIR) vb::Raise(vb::err::PathNotFound);
      if (e == EACCES || e == EPERM || e == EROFS) vb::Raise(70);  // permission denied
      vb::Raise(75);                                                 // path/file access error
    }
    const vb::Long upper = sngOUT.UBound();
    std::string line;
    // UBound is inclusive, so an upper bound of 2 gives the header "0,1,2," with its trailing
    // comma.
    for (vb::Long i = 0; i <= upper; ++i) line += std::to_string(i) + ",";
    Put(file.get(), line + "\r\n");
    const std::string which = sWhichData.value_or("");
    line.clear();
    for (vb::Long j = 0; j <= upper; ++j) {
      // The selection lists indices each followed by a slash, and an empty one selects everything.
      // With "0/2/" and an upper bound of 2, column 1 gets a dash, which keeps the values under
      // their header indices.
      if (which.empty() || which.find(std::to_string(j) + "/") != std::string::npos)
        line += vb::CStr(sngOUT(j)) + ",";
      else
        line += "-,";
    }
    Put(file.get(), line + "\r\n");
    // Buffered data may fail to reach the disk until the close, so its result is checked here.
    // release() gives up ownership first, otherwise the deleter would close the file a second
    // time.
    if (std::fclose(file.release()) != 0) vb::Raise(61);
  });
}

void FillSingleArray(com::Array<vb::Single>& arr, double value) {
  const vb::Single v = vb::CSng(value);
  for (vb::Single& x : arr.Elements()) x = v;
}

void InitBrineProperties(FluidProperties& rec) {
  rec.Tfreeze = rec.RhoSec = rec.MuSec = rec.CpSec = rec.LambdaSec = vb::NotAvailableDbl;
}

void InitFluidProperties(FluidProperties& rec) {
  // Both ends of a range are included. The gaps between the ranges below are deliberate in effect:
  // fields 6, 20, 21, 25, 36 and 52 to 65 keep whatever they held.
  const auto reset = [&](int from, int to) {
    for (int n = from; n <= to; ++n) rec.Field(n) = vb::NotAvailableDbl;
  };
  reset(1, 5);
  reset(7, 19);
  reset(22, 24);
  reset(26, 35);
  reset(37, 51);
  reset(66, 75);
}

}  // namespace st
