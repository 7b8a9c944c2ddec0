#include "mCondenser_ResultsCsv.h"

#include <string_view>

#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"

namespace trelm {

namespace {

using vb::kCrLf;

namespace out = pelna::CondRatingOut;

// The named columns: the five of the record, then those that show an output slot (with the slot's
// unit text).
struct NamedColumn {
  const char* Name;
  int Slot;           // -1: a field of the record
  const char* Unit;   // the unit text of a record field
};
constexpr NamedColumn kNamed[] = {
    {"N", -1, "-"},
    {"Model", -1, "-"},
    {"CFG", -1, "-"},
    {"iErr", -1, "-"},
    {"Margin", -1, "%"},
    {"Qcalc", out::Qcalc, nullptr},
    {"K", out::K, nullptr},
    {"DTML", out::DTML, nullptr},
    {"Stot", out::Sext, nullptr},
    {"Qsc", out::Qsc, nullptr},
    {"Ksc", out::Ksc, nullptr},
    {"DTMLsc", out::DTMLsc, nullptr},
    {"Ssc", out::Ssc, nullptr},
    {"Qcond", out::Qcond, nullptr},
    {"Kcond", out::Kcond, nullptr},
    {"DTMLcond", out::DTMLcond, nullptr},
    {"Scon", out::Scon, nullptr},
    {"wDP", out::wDPTot, nullptr},
    {"wVel", out::wVelTube, nullptr},
    {"Margin", out::MarginMatch, nullptr},
    {"Qcalc", out::QcalcMatch, nullptr},
    {"K", out::KMatch, nullptr},
    {"DTML", out::DTMLMatch, nullptr},
    {"Stot", out::Sext, nullptr},
    {"Qsc", out::QscMatch, nullptr},
    {"Ksc", out::KscMatch, nullptr},
    {"DTMLsc", out::DTMLscMatch, nullptr},
    {"Ssc", out::SscMatch, nullptr},
    {"Qcond", out::QcondMatch, nullptr},
    {"Kcond", out::KcondMatch, nullptr},
    {"DTMLcond", out::DTMLcondMatch, nullptr},
    {"Scon", out::SconMatch, nullptr},
    {"wDP", out::wDPTotMatch, nullptr},
    {"wVel", out::wVelTubeMatch, nullptr}};

// The unit row covers the output slots 1 to 200 (slot 201 has no unit column). Its texts are those
// of the slot table, except three slots the file has always labelled "-": the tube pitch echo and
// the two brine-flow limits.
constexpr int kUnitSlots = 200;
constexpr int kDashedSlots[] = {out::TubePitch, out::wWMAX, out::wWMIN};

std::string_view SlotUnitText(int slot) {
  for (int dashed : kDashedSlots)
    if (slot == dashed) return "-";
  const st::SlotInfo* row = st::FindSlot(out::kSlots, slot);
  return row ? st::UnitText(row->unit) : st::UnitText(st::SlotUnit::None);
}

std::string ColumnUnit(const NamedColumn& c) { return c.Slot < 0 ? c.Unit : std::string(SlotUnitText(c.Slot)); }

// The file's texts are single-byte: the degree sign of the unit texts becomes byte B0.
std::string Ansi(std::string s) {
  for (size_t p; (p = s.find("\xC2\xB0")) != std::string::npos;) s.replace(p, 2, "\xB0");
  return s;
}

}  // namespace

bool SaveResultsToCSV_C(const ModelResults& results, const std::string& path) {
  return WriteResultFile(path, "SaveResultsToCSV_C", [&](std::ostream& file) {
    file << ProgramGlobals.PgmName << " " << ProgramGlobals.PgmVersion << " - " << ProgramGlobals.PgmDate << kCrLf;
    std::string names, units;
    for (const NamedColumn& c : kNamed) names += std::string(c.Name) + ",";
    const int upper = results(results.LBound()).Out.IsAllocated() ? results(results.LBound()).Out.UBound() : 0;
    for (int k = 1; k <= upper; ++k) names += std::to_string(k) + ",";
    for (const NamedColumn& c : kNamed) units += std::string(units.empty() ? "" : ",") + ColumnUnit(c);
    for (int k = 1; k <= kUnitSlots; ++k) units += "," + std::string(SlotUnitText(k));
    file << names << kCrLf << Ansi(units) << kCrLf;
    for (vb::Integer i = results.LBound(); i <= results.UBound(); ++i) {
      const ModelResult& r = results(i);
      std::string line = vb::CStr(i) + "," + r.Model + "," + r.CFG + "," + vb::CStr(r.ErrLevel) + "," + WithFilePoint(r.MarginText);
      for (const NamedColumn& c : kNamed)
        if (c.Slot >= 0) line += "," + vb::CStr(r.Out(c.Slot));
      if (r.Out.IsAllocated())
        for (int k = 1; k <= r.Out.UBound(); ++k) line += "," + vb::CStr(r.Out(k));
      line += "," + WithFilePoint(r.MsgCodes);
      file << line << kCrLf;
    }
  });
}

}  // namespace trelm
