#include "mCondenser_ResultsCsv.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "mGenericUtility_Messages.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {

constexpr const char* kCrLf = "\r\n";

// The named columns: their names, units and (from the sixth) the output slot they show.
struct NamedColumn {
  const char* Name;
  const char* Unit;
  int Slot;
};
constexpr NamedColumn kNamed[] = {
    {"N", "-", -1},          {"Model", "-", -1},      {"CFG", "-", -1},         {"iErr", "-", -1},
    {"Margin", "%", -1},     {"Qcalc", "W", 67},      {"K", "W/m2K", 70},       {"DTML", "\u00b0C", 69},
    {"Stot", "m2", 7},       {"Qsc", "W", 11},        {"Ksc", "W/m2K", 12},     {"DTMLsc", "\u00b0C", 15},
    {"Ssc", "m2", 19},       {"Qcond", "W", 64},      {"Kcond", "W/m2K", 62},   {"DTMLcond", "\u00b0C", 24},
    {"Scon", "m2", 63},      {"wDP", "Pa", 40},       {"wVel", "m/s", 28},      {"Margin", "%", 134},
    {"Qcalc", "W", 133},     {"K", "W/m2K", 136},     {"DTML", "\u00b0C", 135}, {"Stot", "m2", 7},
    {"Qsc", "W", 77},        {"Ksc", "W/m2K", 78},    {"DTMLsc", "\u00b0C", 81}, {"Ssc", "m2", 85},
    {"Qcond", "W", 130},     {"Kcond", "W/m2K", 128}, {"DTMLcond", "\u00b0C", 90}, {"Scon", "m2", 129},
    {"wDP", "Pa", 106},      {"wVel", "m/s", 94}};

// The unit texts of the output slots 1 to 200.
constexpr const char* kSlotUnits[200] = {
    "-",
    "%",
    "-",
    "W",
    "m3/s",
    "\u00b0C",
    "m2",
    "\u00b0C",
    "\u00b0C",
    "-",
    "W",
    "W/m2K",
    "W/m2K",
    "W/m2K",
    "\u00b0C",
    "\u00b0C",
    "m",
    "-",
    "m2",
    "m/s",
    "-",
    "\u00b0C",
    "\u00b0C",
    "\u00b0C",
    "-",
    "\u00b0C",
    "\u00b0C",
    "m/s",
    "-",
    "-",
    "m/s",
    "-",
    "m/s",
    "-",
    "Pa",
    "Pa",
    "Pa",
    "Pa",
    "Pa",
    "Pa",
    "-",
    "-",
    "\u00b0C",
    "\u00b0C",
    "Pa",
    "\u00b0C",
    "Pa",
    "\u00b0C",
    "kg/s",
    "m/s",
    "-",
    "m/s",
    "-",
    "Pa",
    "Pa",
    "Pa",
    "Pa",
    "-",
    "-",
    "W/m2K",
    "W/m2K",
    "W/m2K",
    "m2",
    "W",
    "m2K/W",
    "-",
    "W",
    "%",
    "\u00b0C",
    "W/m2K",
    "J/kgK",
    "W/mK",
    "kg/m3",
    "kg/ms",
    "\u00b0C",
    "-",
    "W",
    "W/m2K",
    "W/m2K",
    "W/m2K",
    "\u00b0C",
    "\u00b0C",
    "m",
    "-",
    "m2",
    "m/s",
    "-",
    "\u00b0C",
    "\u00b0C",
    "\u00b0C",
    "-",
    "\u00b0C",
    "\u00b0C",
    "m/s",
    "-",
    "-",
    "m/s",
    "-",
    "m/s",
    "-",
    "Pa",
    "Pa",
    "Pa",
    "Pa",
    "Pa",
    "Pa",
    "-",
    "-",
    "\u00b0C",
    "\u00b0C",
    "Pa",
    "\u00b0C",
    "Pa",
    "\u00b0C",
    "kg/s",
    "m/s",
    "-",
    "m/s",
    "-",
    "Pa",
    "Pa",
    "Pa",
    "Pa",
    "-",
    "-",
    "W/m2K",
    "W/m2K",
    "W/m2K",
    "m2",
    "W",
    "m2K/W",
    "-",
    "W",
    "%",
    "\u00b0C",
    "W/m2K",
    "J/kgK",
    "W/mK",
    "kg/m3",
    "kg/ms",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "m",
    "m",
    "m",
    "-",
    "-",
    "-",
    "W/mK",
    "m",
    "m",
    "m",
    "m",
    "m",
    "-",
    "m",
    "-",
    "m",
    "m2/m",
    "m",
    "m",
    "m",
    "m",
    "rad",
    "m",
    "-",
    "-",
    "m2K/W",
    "-",
    "m2/m",
    "m",
    "m",
    "-",
    "m",
    "deg \u00b0",
    "-",
    "m2K/W",
    "-",
    "W/m2K",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-",
    "-"};

// The file's texts are single-byte: the degree sign of the unit texts becomes byte B0.
std::string Ansi(std::string s) {
  for (size_t p; (p = s.find("\xC2\xB0")) != std::string::npos;) s.replace(p, 2, "\xB0");
  return s;
}

}  // namespace

bool SaveResultsToCSV_C(const ModelResults& results, const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  fs::path temporary = target;
  temporary += ".part";
  try {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) vb::Raise(75, "Path/File access error");
    file << ProgramGlobals.PgmName << " " << ProgramGlobals.PgmVersion << " - " << ProgramGlobals.PgmDate << kCrLf;
    std::string names, units;
    for (const NamedColumn& c : kNamed) names += std::string(c.Name) + ",";
    const int upper = results(results.LBound()).Out.IsAllocated() ? results(results.LBound()).Out.UBound() : 0;
    for (int k = 1; k <= upper; ++k) names += std::to_string(k) + ",";
    for (const NamedColumn& c : kNamed) units += std::string(units.empty() ? "" : ",") + c.Unit;
    for (const char* u : kSlotUnits) units += std::string(",") + u;
    file << names << kCrLf << Ansi(units) << kCrLf;
    for (vb::Integer i = results.LBound(); i <= results.UBound(); ++i) {
      const ModelResult& r = results(i);
      std::string line = vb::CStr(i) + "," + r.Model + "," + r.CFG + "," + vb::CStr(r.ErrLevel) + "," + r.MarginText;
      for (const NamedColumn& c : kNamed)
        if (c.Slot >= 0) line += "," + vb::CStr(r.Out(c.Slot));
      if (r.Out.IsAllocated())
        for (int k = 1; k <= r.Out.UBound(); ++k) line += "," + vb::CStr(r.Out(k));
      line += "," + r.MsgCodes;
      file << line << kCrLf;
    }
    file.close();
    if (!file) vb::Raise(61, "Disk full");
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) vb::Raise(75, "Path/File access error");
    return true;
  } catch (const vb::Error& e) {
    std::error_code ec;
    fs::remove(temporary, ec);
    ShowProgramMessage(msgkind::Notice, FileWriteErrorText(e.Number(), e.Description(), path), "Warning!", "", "", "",
                       "SaveResultsToCSV_C");
    return false;
  }
}

}  // namespace trelm
