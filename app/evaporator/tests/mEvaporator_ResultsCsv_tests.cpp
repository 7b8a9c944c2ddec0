// The evaporator result list as CSV: three head lines and one line of 225 fields per record, the
// unit line of each application, and a target that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EvaporatorTestSupport.h"
#include "engine_common/SlotTable.h"
#include "mEvaporator.h"
#include "morvi/EvapSlots.h"

namespace {

namespace fs = std::filesystem;
namespace out = morvi::EvapRatingOut;

// Empty parts are kept, so n separators give n + 1 parts: "a,,b" gives "a", "", "b", and a
// trailing separator gives a final empty part. The column counts and the line-end check below both
// rely on this.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t p; (p = s.find(sep, start)) != std::string::npos; start = p + 1) parts.push_back(s.substr(start, p - start));
  parts.push_back(s.substr(start));
  return parts;
}

// Binary mode keeps CR LF as written where text mode would translate it. A file that cannot be
// opened reads as an empty string.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a file that ends every line with CR LF (false when one does not).
std::vector<std::string> CrLfLines(const fs::path& file, bool& allCrLf) {
  const std::string text = Bytes(file);
  std::vector<std::string> lines = Split(text, '\n');
  // The part after the last LF is empty only if the text ends with LF or is empty. It is dropped,
  // so "a\r\nb\r\n" counts as two lines, not three.
  allCrLf = !lines.empty() && lines.back().empty();
  if (allCrLf) lines.pop_back();
  for (std::string& l : lines) {
    // A line without CR only clears the flag. All lines are still returned, without their CR, so
    // callers can compare plain text.
    if (l.empty() || l.back() != '\r') allCrLf = false;
    if (!l.empty() && l.back() == '\r') l.pop_back();
  }
  return lines;
}

class EvaporatorResultsCsv : public evaptest::EvaporatorDatabaseTest {
 protected:
  // The base set-up has to run first: the copy needs root and its data folder. The program's own
  // unit files replace any copies there, and the three Pgm texts make up the first head line.
  void SetUp() override {
    evaptest::EvaporatorDatabaseTest::SetUp();
    trelm::ProgramGlobals.PgmName = "TRELM";
    trelm::ProgramGlobals.PgmVersion = "2.4";
    trelm::ProgramGlobals.PgmDate = "2026";
    for (const char* f : {"e_head.dat", "h_head.dat"})
      fs::copy_file(fs::path(TRELM_PROGRAM_DIR) / "data" / f, root / "data" / f, fs::copy_options::overwrite_existing);
  }
  // A rated model and one the engine stopped, as the result writers leave them.
  static trelm::ModelResults TwoRecords() {
    // Bounds 0 to 1. Every output slot starts as not computed, so only the slots set below carry
    // numbers.
    trelm::ModelResults results({{0, 1}});
    for (vb::Integer i = 0; i <= 1; ++i) {
      trelm::ModelResult& r = results(i);
      r.Out = com::Array<vb::Single>(0, out::kUpper);
      for (auto& v : r.Out.Elements()) v = vb::NotAvailable;
    }
    results(0).Model = "FX327_-20";
    results(0).ErrLevel = -1;
    results(0).MarginText = "+8.1";
    results(0).Out(out::Result1) = 1.0f;
    results(0).Out(out::Res63) = 8.125f;
    // A Single such as 0.0133 has no exact binary value, so this checks that the short decimal
    // text is written; 8.125 is exact.
    results(0).Out(out::BrineMaxFlowRate) = 0.0133f;
    results(1).Model = "FX327_-25";
    results(1).ErrLevel = 1;
    results(1).MarginText = "-999";
    // The codes hold no comma, so they stay one CSV field. The first record has none and ends in
    // an empty field.
    results(1).MsgCodes = "W5549_0.0096_0.0082_40/";
    return results;
  }
};

TEST_F(EvaporatorResultsCsv, HeadLinesAndOneLinePerRecord) {
  for (bool evap : {true, false}) {
    const fs::path file = root / (evap ? "evap.csv" : "hp.csv");
    ASSERT_TRUE(trelm::WriteResultHeader_E(evap, "WATER", "R407C", TwoRecords(), file.string()));
    bool crlf = false;
    const auto lines = CrLfLines(file, crlf);
    EXPECT_TRUE(crlf) << "every line ends with CR LF";
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "TRELM 2.4 - 2026");

    const auto names = Split(lines[1], ',');
    // 225 = 4 leading columns (N, Model, iErr, Margin) + 220 slots + 1 for the messages.
    ASSERT_EQ(names.size(), 225u);
    EXPECT_EQ(lines[1].substr(0, 20), "N,Model,iErr,Margin,");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 17), ",219,220,Messages") << "every column has its caption";

    // Cutting at the first CR leaves the unit line without its line end. Its 220 units go between
    // four leading entries and one closing "-".
    const std::string units = Split(Bytes(root / "data" / (evap ? "e_head.dat" : "h_head.dat")), '\r')[0];
    EXPECT_EQ(lines[2], "-,-,-,%," + units + ",-") << "the application's unit line as it stands";
    EXPECT_EQ(Split(lines[2], ',').size(), 225u) << "a unit for every column";

    const auto rated = Split(lines[3], ',');
    ASSERT_EQ(rated.size(), 225u);
    EXPECT_EQ(rated[0] + "," + rated[1] + "," + rated[2] + "," + rated[3], "0,FX327_-20,-1,+8.1");
    EXPECT_EQ(rated[4], "1") << "slot 1";
    // Slot n is field 3 + n, as slot 1 follows the four leading fields at index 4.
    EXPECT_EQ(rated[3 + out::Res63], "8.125");
    EXPECT_EQ(rated[3 + out::BrineMaxFlowRate], "0.0133");
    EXPECT_EQ(rated[3 + out::Result2], "-1E+35") << "a value not computed";
    EXPECT_EQ(rated[224], "");
    const auto stopped = Split(lines[4], ',');
    ASSERT_EQ(stopped.size(), 225u);
    EXPECT_EQ(stopped[0] + "," + stopped[2] + "," + stopped[3], "1,1,-999") << "every record is written";
    EXPECT_EQ(stopped[224], "W5549_0.0096_0.0082_40/");
  }
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(EvaporatorResultsCsv, AFileThatCannotBeWrittenLeavesNothingAndSaysSo) {
  // An existing target and a missing unit file: the message names the file, the target stays.
  const fs::path target = root / "results.csv";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // writer runs.
  std::ofstream(target, std::ios::binary) << "kept\r\n";
  // This is the heat-pump unit file, hence evap = false in the call below.
  fs::remove(root / "data" / "h_head.dat");
  EXPECT_FALSE(trelm::WriteResultHeader_E(false, "", "", TwoRecords(), target.string()));
  EXPECT_EQ(Bytes(target), "kept\r\n");
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].rfind("The file " + target.string() + " has not been written.\r\n", 0), 0u) << Prompts()[0];
  EXPECT_NE(Prompts()[0].find("h_head.dat"), std::string::npos) << Prompts()[0];
  // A plain notice, not the run-time error report that names a routine.
  EXPECT_EQ(Prompts()[0].find("ROUTINE"), std::string::npos);

  // A folder that does not exist, and a list without a rated record.
  presenter->messages.clear();
  const fs::path missing = root / "no such folder" / "results.csv";
  EXPECT_FALSE(trelm::WriteResultHeader_E(true, "", "", TwoRecords(), missing.string()));
  EXPECT_FALSE(fs::exists(missing.parent_path()));
  EXPECT_FALSE(trelm::WriteResultHeader_E(true, "", "", trelm::ModelResults(), target.string()));
  EXPECT_EQ(Bytes(target), "kept\r\n");
  // One message for each of the two refused calls, counted from the clear above.
  EXPECT_EQ(Prompts().size(), 2u);
  std::vector<std::string> left;
  // Only the top level of root is listed, and in no guaranteed order, hence the sort.
  for (const auto& e : fs::directory_iterator(root)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"data", "language", "results.csv"})) << "no partial file beside it";
}

TEST_F(EvaporatorResultsCsv, TheUnitLinesAreThoseOfTheSlotTable) {
  // Single-byte texts: the degree sign is one byte.
  auto latin1 = [](std::string s) {
    // UTF-8 writes the degree sign as C2 B0, the data files as B0 alone. Each replacement shortens
    // the text by a byte, so the loop ends.
    for (size_t p; (p = s.find("\xC2\xB0")) != std::string::npos;) s.replace(p, 2, "\xB0");
    return s;
  };
  const auto evap = Split(Split(Bytes(root / "data" / "e_head.dat"), '\r')[0], ',');
  const auto hp = Split(Split(Bytes(root / "data" / "h_head.dat"), '\r')[0], ',');
  ASSERT_EQ(evap.size(), 220u);
  ASSERT_EQ(hp.size(), 220u);
  for (int slot = 1; slot <= out::kUpper; ++slot) {
    const st::SlotInfo* row = st::FindSlot(out::kSlots, slot);
    // A slot without a table row is expected to carry the text of unit None.
    const std::string unit = latin1(std::string(st::UnitText(row ? row->unit : st::SlotUnit::None)));
    EXPECT_EQ(evap[slot - 1], unit) << "slot " << slot;
    // The heat-pump rating puts temperatures where the evaporator has the heat-flux factor and the
    // inlet quality (both blocks).
    const bool temperature = slot == out::CorrHeatFlux || slot == out::rXi || slot == out::CorrHeatFluxMatch ||
                             slot == out::rXiMatch;
    // The literal is split because "\xB0C" would be read as one hex escape that takes in the C.
    EXPECT_EQ(hp[slot - 1], temperature ? std::string("\xB0" "C") : unit) << "slot " << slot;
  }
}

}  // namespace
