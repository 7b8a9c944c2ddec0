/*
 * Filters, orders and searches the list of rated models, and answers smaller questions about one
 * model or about a job-file heading. The list functions read the compared value through Out with a
 * slot number and share one test: a record with ErrLevel below 1 may be offered. FilterResults and
 * SortResult rewrite the caller's list, so a row index found by a search holds only until the list
 * is filtered or sorted again. FindCoveringResultIndex applies its own rule first and hands over
 * to FindBestResultIndex when that finds nothing. The PED category and the heading check also
 * depend on ProgramGlobals, which must be filled beforehand.
 */
#include "mGenericUtility_Results.h"
#include "mProgramDataFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "db/db.h"
#include "mGenericUtility.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/math.h"
#include "vb/readfile.h"
#include "vb/textfile.h"
#include "vb/text.h"

namespace trelm {

namespace {

// The bound of the searches: values at or beyond it in magnitude are "not available".
constexpr vb::Single kSearchBound = 1e35f;

vb::Single OutSlot(const ModelResult& r, vb::Integer slot) { return r.Out(slot); }

// Bounds 0 to 0 mean one default record, the smallest list used here; callers can therefore read
// element 0 even when nothing passed.
ModelResults OneEmptyRecord() { return ModelResults(0, 0); }

}  // namespace

void FilterResults(ModelResults& results, vb::Single minMargin, vb::Single maxMargin, vb::Integer slot,
                   vb::Long limit) {
  const int32_t upper = results.UBound();
  // A single rated model stays in the list whatever its margin and level: the user chose it and
  // sees its result, blocked or not. Its level keeps a blocked one from being offered
  // (FindBestResultIndex) or printed.
  if (upper == 0) return;
  // The records are read from a copy and the caller's list is replaced at the end, so an error
  // raised on the way, such as a bad slot, leaves the list unchanged.
  const ModelResults work = results;
  int32_t last = upper;
  // With limit 49, a list of 80 records is cut to records 0 to 49 and those are filtered, while a
  // list of 50 records returns here unfiltered.
  if (limit >= 0) {
    if (upper > limit) {
      last = limit;
    } else {
      return;
    }
  }
  ModelResults kept = OneEmptyRecord();
  // count is the index of the last kept record. The first one that passes overwrites the empty
  // record at 0, so the array grows from the second one on.
  int32_t count = -1;
  for (int32_t i = work.LBound(); i <= last; ++i) {
    const ModelResult& r = work(i);
    const vb::Single m = OutSlot(r, slot);
    // Both limits are inclusive. A value that is not a number fails the comparisons and is
    // dropped.
    if (r.ErrLevel < 1 && minMargin <= m && m <= maxMargin) {
      ++count;
      if (count > 0) kept.ReDimPreserve(count);
      kept(count) = r;
    }
  }
  results = std::move(kept);
}

// Splits the list into records with a margin (a) and without one (b), sorts a, and writes a and
// then b back. The list is not touched before that writing, so an error while slots are compared
// leaves the old order.
void SortResult(vb::Integer slot, ModelResults& results) {
  try {
    if (results.UBound() == 0) return;
    const ModelResults input = results;
    std::vector<ModelResult> a, b;
    for (int32_t i = input.LBound(); i <= input.UBound(); ++i) {
      if (input(i).MarginOK != 0) {
        a.push_back(input(i));
      } else {
        b.push_back(input(i));
      }
    }
    if (a.size() >= 2) {
      // The direction follows the record of the input list at the last index of group A.
      const bool descending = input(static_cast<int32_t>(a.size()) - 1).Series == "ZW";
      // Insertion sort by adjacent swaps; only a strict inequality swaps, so equal values keep
      // their order.
      for (size_t i = 1; i < a.size(); ++i) {
        // The record at i moves down until its neighbour is not worse: 3, 1, 2 becomes 1, 3, 2 and
        // then 1, 2, 3. The loop runs on to j = 1, but the pairs below are already in order and do
        // not swap.
        for (size_t j = i; j >= 1; --j) {
          const vb::Single vj = OutSlot(a[j], slot), vp = OutSlot(a[j - 1], slot);
          if (descending ? vj > vp : vj < vp) std::swap(a[j], a[j - 1]);
        }
      }
    }
    // Writing starts at 0, so the list must be based at 0; the two groups together have exactly
    // its number of records.
    int32_t k = 0;
    for (auto& r : a) results(k++) = std::move(r);
    for (auto& r : b) results(k++) = std::move(r);
  } catch (const vb::Error& e) {
    ShowErrorReport(e.Number(), e.Description(), "SortResult", "Err ");
  }
}

vb::Integer FindBestResultIndex(const ModelResults& results, vb::Integer column, bool smallestNonNegative) {
  try {
    const int32_t lo = results.LBound(), hi = results.UBound();
    // A blocked or failed rating is listed for the user to see why, but never chosen for him.
    const auto offerable = [&](int32_t i) { return results(i).ErrLevel < 1; };
    // Takes the row a rule names for the case that nothing matched and replaces it when that row
    // is blocked.
    const auto fallback = [&](int32_t preferred) -> vb::Integer {
      if (offerable(preferred)) return static_cast<vb::Integer>(preferred);
      for (int32_t i = lo; i <= hi; ++i)
        if (offerable(i)) return static_cast<vb::Integer>(i);
      return -1;
    };
    if (results(hi).Series == "ZW") {
      vb::Single best = -kSearchBound;
      vb::Integer index = 0;
      bool found = false;
      for (int32_t i = 0; i <= hi; ++i) {
        // With Out(11) at 6 and column values 5, 7 and 6 the differences are -1, 1 and 0, so the
        // second row is taken. A difference of 0 does not qualify.
        const vb::Single d = results(i).Out(column) - results(i).Out(11);
        if (offerable(i) && d > 0 && d > best) {
          best = d;
          index = static_cast<vb::Integer>(i);
          found = true;
        }
      }
      return found ? index : fallback(0);
    }
    if (smallestNonNegative) {
      vb::Single best = kSearchBound;
      vb::Integer index = -1;
      for (int32_t i = lo; i <= hi; ++i) {
        const vb::Single v = results(i).Out(column);
        // Values -1, 2 and 5 give the row of 2 here, whereas the search by magnitude below gives
        // the row of -1.
        if (offerable(i) && v >= 0 && v < kSearchBound && v < best) {
          best = v;
          index = static_cast<vb::Integer>(i);
        }
      }
      return index >= 0 ? index : fallback(hi);
    }
    vb::Single best = kSearchBound;
    vb::Integer index = -1;
    for (int32_t i = lo; i <= hi; ++i) {
      const vb::Single v = std::fabs(results(i).Out(column));
      if (offerable(i) && v < kSearchBound && v < best) {
        best = v;
        index = static_cast<vb::Integer>(i);
      }
    }
    return index >= 0 ? index : fallback(0);
  } catch (const vb::Error& e) {
    ShowErrorReport(e.Number(), e.Description(), "");
  }
  // Reached only after an error was reported; 0 then says nothing about whether that row may be
  // offered.
  return 0;
}

// Margins -0.5, 0.2 and -4 give the row of -0.5: it lies within the accepted shortfall and is
// smaller than 0.2. With -1.5, 2 and 5 the row of 2 wins, although -1.5 is closer to zero. With -4
// and -1.5 none meets the duty, and the search by magnitude takes -1.5.
vb::Integer FindCoveringResultIndex(const ModelResults& results, vb::Integer column) {
  try {
    if (results(results.UBound()).Series != "ZW") {
      vb::Single best = kSearchBound;
      vb::Integer index = -1;
      for (int32_t i = results.LBound(); i <= results.UBound(); ++i) {
        const ModelResult& r = results(i);
        const vb::Single m = r.Out(column);
        if (r.ErrLevel < 1 && m >= kMarginMeetsDuty && m < kSearchBound && m < best) {
          best = m;
          index = static_cast<vb::Integer>(i);
        }
      }
      if (index >= 0) return index;
    }
  } catch (const vb::Error&) {
    // the search below meets the same fault and reports it
  }
  return FindBestResultIndex(results, column, false);
}

// The name "AB_12" with circuits "3" becomes "AB312" for series "VQ" and "ABT12" for another
// series. With circuits "5" the mark stays empty and the result is "AB12".
std::string BuildModelDesignation(const std::string& series, const std::string& modelName,
                                  const std::string& circuits) {
  static const char* const kVq[] = {"1", "2", "3", "4"};
  static const char* const kOther[] = {"S", "D", "T", "Q"};
  const char* const* marks = series == "VQ" ? kVq : kOther;
  std::string mark;
  if (circuits.empty()) {
    mark = marks[0];
  } else {
    const vb::Long n = vb::CLng(vb::CDbl(circuits));
    if (n >= 1 && n <= 4) mark = marks[n - 1];
  }
  std::string out;
  for (char c : modelName) {
    if (c == '_') {
      out += mark;
    } else {
      out += c;
    }
  }
  return out;
}

std::string GetPassCode(vb::Integer index) {
  switch (index) {
    case 0:
      return "1P";
    case 1:
      return "2P";
    case 2:
      return "4P";
    default:
      return "";
  }
}

// A volume of 5000 with divisor 1000 is 5 litres; at a pressure of 30 the product is 150. That is
// "II" when the query returns a row for the fluid and "I" when it does not, because the first
// table has the lower limits.
std::string GetPEDcategory(const com::Variant& volume, const com::Variant& fluidCode, const com::Variant& pressure,
                           vb::Single divisor) {
  try {
    const double litres = vb::Div(volume.ToDouble(), static_cast<double>(divisor));
    if (litres <= 1.0) return "PedExempt";
    // The connection is needed only above 1 litre, so a small volume gets its category without a
    // database.
    if (!ProgramGlobals.DbConnection) {
      vb::Raise(db::errnum::ObjectClosed, "Operation is not allowed when the object is closed.");
    }
    db::Command command(ProgramGlobals.DbConnection, "GetPEDFluid1");
    command.Append({"[Code?]", db::ParamType::BigInt, 0, com::Variant(fluidCode.ToLong())});
    db::Recordset rs;
    rs.Open(command, db::CursorType::Keyset);
    // The content of the rows does not matter: one row for the code is enough to put the fluid in
    // the stricter group.
    const bool group1 = rs.RecordCount() > 0;
    const vb::Single p = vb::CSng(pressure.ToDouble() * litres);
    // The limits are tested in ascending order and the first that holds decides, so a new limit
    // must be inserted in its place.
    if (group1) {
      if (p <= 25) return "PedExempt";
      if (p <= 50) return "I";
      if (p <= 200) return "II";
      if (p <= 1000) return "III";
      return "IV";
    }
    if (p <= 50) return "PedExempt";
    if (p <= 200) return "I";
    if (p <= 1000) return "II";
    if (p <= 3000) return "III";
    return "IV";
  } catch (const vb::Error& e) {
    ShowErrorReport(e.Number(), e.Description(), "GetPEDcategory", "Err ");
  }
  return "";
}

// Codes 48 and 5138 are whole numbers that a Single holds exactly, so comparing them directly is
// reliable. The material must match as a whole text.
bool IsMaterialCompatible(const std::string& tubeMaterial, vb::Single refrigerantCode) {
  if (refrigerantCode != 48.0f && refrigerantCode != 5138.0f) return true;
  const std::string m = vb::UCase(tubeMaterial);
  return m != "CU" && m != "CU/NI";
}

vb::Single ScaledRatio(vb::Single k, vb::Single a, vb::Single b) {
  // The quotient is rounded to Single before the product is formed in Double and rounded again.
  // Merging the two steps could change the last digit of the result.
  const vb::Single quotient = vb::CSng(vb::Div(a, b));
  return vb::CSng(static_cast<double>(quotient) * static_cast<double>(k));
}

bool BadImportedFile(const std::string& header) {
  try {
    // The two columns are searched separately, so version and date of a heading need not stand on
    // the same line of the list.
    std::vector<std::string> versions, dates;
    {
      vb::ScopedFile file(DataPath("version.dat"), vb::OpenMode::Input);
      while (!vb::Eof(file.Number())) {
        const std::vector<std::string> fields = SplitText(vb::LineInput(file.Number()), ";");
        // A line with fewer than two fields, a blank one included, raises here and is treated like
        // a list that cannot be read.
        if (fields.size() < 2) vb::Raise(vb::err::SubscriptOutOfRange);
        versions.push_back(fields[0]);
        dates.push_back(fields[1]);
      }
      file.Close();
    }
    const std::vector<std::string> parts = SplitText(header, "/");
    if (vb::UCase(parts[0]) != vb::UCase(ProgramGlobals.PgmName)) return true;
    // A first line without version and date is no job-file header of this program.
    if (parts.size() < 3) return true;
    if (std::find(versions.begin(), versions.end(), parts[1]) == versions.end()) return true;
    if (std::find(dates.begin(), dates.end(), parts[2]) == dates.end()) return true;
    return false;
  } catch (const vb::Error&) {
    // The list of versions is a file of the program's own: it is named, with what to do.
    ReportProgramDataFile(DataPath("version.dat"));
  }
  return false;
}

std::string FirstLineOfDataFile(const std::filesystem::path& file) {
  std::string line;
  try {
    line = vb::ReadRegularFile(file, vb::kDataFileLimit);
  } catch (const vb::FileReadError&) {
    throw;  // names the file and what stands there
  } catch (const vb::Error& e) {
    vb::Raise(e.Number(), e.Description() + ": " + file.string());
  }
  // Without a line feed find gives npos, and the minimum then keeps the whole text. A carriage
  // return before the cut is removed next, so "A;1\r\nB" gives "A;1".
  line.resize(std::min(line.find('\n'), line.size()));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string StoppedRatingText(const ModelResult& result) {
  std::string first = FirstMessage(result);
  // A stop in words (the record of an engine's run-time stop) is said of its model.
  static const std::string kLead = "The rating ";
  // rfind from position 0 tests the start of the text only. For model M1, "The rating stopped"
  // becomes "The rating of the model M1 stopped"; a text with another beginning, or a record
  // without a model, stays as it is.
  if (first.rfind(kLead, 0) == 0 && !result.Model.empty())
    first = "The rating of the model " + result.Model + " " + first.substr(kLead.size());
  return first + vb::kCrLf + "End of calculation";
}

}  // namespace trelm
