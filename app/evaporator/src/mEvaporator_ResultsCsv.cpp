// The evaporator result list as a comma-separated file: every output slot of each rated model with
// the unit line of the application, for spreadsheet work and for checking the engine.
#include <filesystem>
#include <fstream>
#include <string>

#include "mEvaporator.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {

using vb::kCrLf;

// The first line of the application's unit file in the program's data folder, as it stands
// (single-byte text). A missing file is error 53, one that is no regular file or too large a data
// file is refused as every reader refuses it.
std::string UnitLine(bool boEvap) {
  const std::filesystem::path file =
      std::filesystem::path(ProgramGlobals.AppPath) / "data" / (boEvap ? "e_head.dat" : "h_head.dat");
  return FirstLineOfDataFile(file);
}

}  // namespace

bool WriteResultHeader_E(bool boEvap, const std::string& /*brine*/, const std::string& /*refrigerant*/,
                         const ModelResults& results, const std::string& path) {
  return WriteResultFile(path, "WriteResultHeader_E", [&](std::ostream& file) {
    const std::string units = UnitLine(boEvap);
    if (!results.IsAllocated() || !results(results.LBound()).Out.IsAllocated())
      vb::Raise(vb::err::SubscriptOutOfRange, "The result list holds no rated model");
    file << ProgramGlobals.PgmName << " " << ProgramGlobals.PgmVersion << " - " << ProgramGlobals.PgmDate << kCrLf;
    std::string names = "N,Model,iErr,Margin,";
    const vb::Long upper = results(results.LBound()).Out.UBound();
    for (vb::Long k = 1; k <= upper; ++k) names += std::to_string(k) + ",";
    // The last column, the engine's message codes, has its caption and its (empty) unit too.
    file << names << "Messages" << kCrLf;
    file << "-,-,-,%," << units << ",-" << kCrLf;
    for (vb::Integer i = results.LBound(); i <= results.UBound(); ++i) {
      const ModelResult& r = results(i);
      std::string line = vb::CStr(i) + "," + r.Model + "," + vb::CStr(r.ErrLevel) + "," + WithFilePoint(r.MarginText);
      if (r.Out.IsAllocated())
        for (vb::Long k = 1; k <= r.Out.UBound(); ++k) line += "," + vb::CStr(r.Out(k));
      line += "," + WithFilePoint(r.MsgCodes);
      file << line << kCrLf;
    }
  });
}

}  // namespace trelm
