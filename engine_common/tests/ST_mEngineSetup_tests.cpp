/*
 * Checks the CSV dump of a value array, the resetting of fluid property records, and the passing
 * of working folder, drive and fluid to a settings object. The CSV cases share a fixture that
 * gives each test its own folder, error number and message. The set-up case puts a recorder in
 * place of the settings object, so that the calls reaching it can be compared as an ordered list.
 * Failures are expected as an error number plus a text ending in the name of the procedure that
 * failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "com/object.h"
#include "engine_common/ST_mEngineSetup.h"
#include "vb/convert.h"

namespace {

// Binary mode returns the bytes as stored, so the comparisons see the \r\n line ends. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CsvFile : public ::testing::Test {
 protected:
  // One folder per test: CTest runs the tests of this file in parallel processes.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("trelm_csv_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                               "_" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Starts at -1 so that a first call which never sets the error number cannot pass for a success.
  vb::Long lngErr = -1;
  std::string sErrMsg;
};

TEST_F(CsvFile, WritesIndicesAndTheChosenValues) {
  auto out = com::Array<vb::Single>::Of(0, {1.5f, 2.0f, -1e35f, 0.0f});
  struct Case { std::optional<std::string> which; std::string values; };
  // An omitted list and an empty one both select every value. In "1/3/" elements 1 and 3 are
  // written while 0 and 2 become dashes. In "13/" element 1 stays a dash because "1/" does not
  // occur there.
  const Case cases[] = {{std::nullopt, "1.5,2,-1E+35,0,"}, {"", "1.5,2,-1E+35,0,"}, {"1/3/", "-,2,-,0,"},
                        {"13/", "-,-,-,0,"}};  // "3/" occurs inside "13/"
  const std::string file = (dir / "out.csv").string();
  for (const Case& c : cases) {
    st::WriteArrayToCSV(out, file, lngErr, sErrMsg, c.which);
    EXPECT_EQ(lngErr, 0);
    // All cases write to the same file name, so comparing the whole content also shows that a call
    // replaces the earlier file instead of appending to it.
    EXPECT_EQ(ReadFile(file), "0,1,2,3,\r\n" + c.values + "\r\n") << c.which.value_or("(omitted)");
  }
}

TEST_F(CsvFile, EmptyNameWritesNothingAndFailuresAreReported) {
  auto out = com::Array<vb::Single>::Of(0, {1.0f});
  st::WriteArrayToCSV(out, "", lngErr, sErrMsg, std::nullopt);
  EXPECT_EQ(lngErr, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  st::WriteArrayToCSV(out, (dir / "no" / "such" / "folder.csv").string(), lngErr, sErrMsg, std::nullopt);
  EXPECT_EQ(lngErr, 76);
  EXPECT_EQ(sErrMsg, "Path not found\r\nWriteArrayToCSV");

  // An array starting at 1: the header is written, reading element 0 fails.
  auto oneBased = com::Array<vb::Single>::Of(1, {1.0f, 2.0f});
  const auto file = dir / "one.csv";
  // The header counts from 0 to the upper bound 2 whatever the lower bound is, giving three
  // columns for two elements. It stays in the file after the failure.
  st::WriteArrayToCSV(oneBased, file.string(), lngErr, sErrMsg, std::nullopt);
  EXPECT_EQ(lngErr, 9);
  EXPECT_EQ(sErrMsg, "Subscript out of range\r\nWriteArrayToCSV");
  EXPECT_EQ(ReadFile(file), "0,1,2,\r\n");
}

TEST(EngineRecords, FillAndResetMarkValuesNotAvailable) {
  com::Array<vb::Single> a(1, 5);
  st::FillSingleArray(a, -1e35);
  for (vb::Single v : a.Elements()) EXPECT_EQ(v, vb::NotAvailable);

  st::FluidProperties r;
  r.lngCode = 7;
  // Each field holds its own number beforehand, so a field that was left alone can be told from
  // one that was reset.
  for (int n = 1; n <= st::FluidProperties::kFieldCount; ++n) r.Field(n) = n;
  st::InitFluidProperties(r);
  for (int n = 1; n <= st::FluidProperties::kFieldCount; ++n) {
    // These fields survive the reset with their old values, so a reused record still carries them
    // from its previous use.
    const bool kept = n == 6 || n == 20 || n == 21 || n == 25 || n == 36 || (n >= 52 && n <= 65);
    EXPECT_EQ(r.Field(n), kept ? n : vb::NotAvailableDbl) << "field " << n;
  }
  EXPECT_EQ(r.lngCode, 7);
  EXPECT_EQ(r.Tdew, vb::NotAvailableDbl);  // field 7 by name and by number

  st::FluidProperties b;
  st::InitBrineProperties(b);
  EXPECT_EQ(b.Tfreeze, vb::NotAvailableDbl);
  EXPECT_EQ(b.LambdaSec, vb::NotAvailableDbl);
  // The brine reset leaves this field at the 0 of a new record, whereas the fluid reset above
  // marks it as not available.
  EXPECT_EQ(b.Tdew, 0);
}

// Records the calls the set-up methods make on the component's settings object.
class SettingsRecorder : public com::Dispatch<SettingsRecorder> {
 public:
  static constexpr std::string_view kClassName = "SettingsRecorder";
  static const com::MethodTable<SettingsRecorder>& Methods() {
    // The table is built once, on the first request, and then serves every recorder.
    static const com::MethodTable<SettingsRecorder> t = [] {
      com::MethodTable<SettingsRecorder> m;
      m.Add("SetPhysPropWorkingFolder", &SettingsRecorder::Folder)
          .Add("SetPhysPropWorkingDrive", &SettingsRecorder::Drive)
          .Add("SetPhysPropFluid", &SettingsRecorder::Fluid);
      return m;
    }();
    return t;
  }
  std::vector<std::string> calls;
  void Folder(std::string& f) { calls.push_back("folder " + f); }
  void Drive(std::string& d) { calls.push_back("drive " + d); }
  void Fluid(vb::Integer& side, vb::Long& code, vb::Single& conc) {
    // Raised before the entry is added, so a refused fluid leaves no trace in the list. The low
    // word 0x03E8 is 1000, the number the caller of SetFluid_CAS gets back.
    if (code < 0) vb::Raise(static_cast<int32_t>(0x800403E8u));
    calls.push_back("fluid " + std::to_string(side) + " " + std::to_string(code) + " " + vb::CStr(conc));
  }
};

TEST(EngineSetup, FolderDriveAndFluidReachTheComponentInOrder) {
  auto rec = std::make_shared<SettingsRecorder>();
  st::EngineObjects g;
  g.oPhysPropSetting = rec;
  vb::Long lngErr = -1;
  std::string sErrMsg;
  st::SetWorkingFolder_CAS(g, "/opt/trelm/tavrin", lngErr, sErrMsg, std::nullopt);
  // With a drive given, the drive call must arrive before the folder call; without one, as above,
  // only the folder is sent.
  st::SetWorkingFolder_CAS(g, "tavrin", lngErr, sErrMsg, std::string("D:"));
  vb::Integer side = 1;
  st::SetFluid_CAS(g, 14, 30.0f, side, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 0);
  const std::vector<std::string> expected = {"folder /opt/trelm/tavrin", "drive D:", "folder tavrin", "fluid 1 14 30"};
  EXPECT_EQ(rec->calls, expected);
  st::SetFluid_CAS(g, -1, 0.0f, side, lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 1000);
  EXPECT_EQ(sErrMsg, "[VORTAX.DLL] Data could not be read from file Fl_data.bnr!\r\nSetFluid_CAS");
}

}  // namespace
