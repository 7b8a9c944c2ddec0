// The product-database connection: which file each products version opens, the messages of a
// missing or unreadable file, another database file, the connection test.
#include "mDatabase.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "ProductDatabaseSupport.h"
#include "mStartupData.h"

namespace {

using shelltest::ProductDatabaseTest;
using trelm::ProgramGlobals;
namespace fs = std::filesystem;

using DatabaseTest = ProductDatabaseTest;

TEST_F(DatabaseTest, ProductsVersionSelectsTheFile) {
  ProgramGlobals.ProductsVersion = 1;
  Connect();
  EXPECT_EQ(ProgramGlobals.DbPath, (root / "data" / "stgena.db").string());
  EXPECT_TRUE(ProgramGlobals.DbConnection->IsOpen());
  EXPECT_TRUE(ProgramGlobals.DbPassword.empty());
  EXPECT_TRUE(ProgramGlobals.DbUserId.empty());
  EXPECT_TRUE(ProgramGlobals.DbWorkgroupPath.empty());
  trelm::CloseDatabaseConnection();
  EXPECT_FALSE(ProgramGlobals.DbConnection);

  ProgramGlobals.ProductsVersion = 0;
  Connect();
  EXPECT_EQ(ProgramGlobals.DbPath, (root / "data" / "stgen.db").string());
  EXPECT_TRUE(presenter->messages.empty());
}

// The program's own database missing, not a database, empty, or without the product tables: one
// message naming the file with what to do, and no connection.
TEST_F(DatabaseTest, MissingOrDamagedOwnDatabaseIsNamedWithWhatToDo) {
  const std::string path = (root / "data" / "stgen.db").string();
  struct Case {
    const char* bytes;  // nullptr: missing
    const char* fault;
  };
  const Case cases[] = {{nullptr, "is missing"},
                        {"This is a text file, not a product database.\r\n", "is damaged"},
                        {"", "is empty"}};
  for (const Case& c : cases) {
    presenter->messages.clear();
    fs::remove(root / "data" / "stgen.db");
    if (c.bytes) WriteBytes("data/stgen.db", c.bytes);
    EXPECT_FALSE(trelm::OpenStartUpConnection(""));
    EXPECT_FALSE(ProgramGlobals.DbConnection);
    if (!c.bytes) { EXPECT_FALSE(fs::exists(root / "data" / "stgen.db")) << "opening must not create a database"; }
    ASSERT_EQ(presenter->messages.size(), 1u) << c.fault;
    EXPECT_EQ(presenter->messages[0].prompt,
              "The program data file " + path + " (product database of the CE code) " + c.fault +
                  ", so the program cannot start.\r\nReinstall the program (or copy an intact stgen.db into that "
                  "folder) and start it again.");
    EXPECT_EQ(presenter->messages[0].buttons, 16);
  }
  // A database without the product tables.
  presenter->messages.clear();
  fs::remove(root / "data" / "stgen.db");
  db::BuildDatabase(root / "data" / "stgen.db", {"CREATE TABLE C_Models (\"Index\" INTEGER PRIMARY KEY, Model TEXT);"});
  EXPECT_FALSE(trelm::OpenStartUpConnection(""));
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_NE(presenter->messages[0].prompt.find(") is damaged (it does not hold the product tables), so the program cannot start."),
            std::string::npos)
      << presenter->messages[0].prompt;
}

// Another database file, chosen by the user: its failure keeps the connection's own messages.
TEST_F(DatabaseTest, AnotherUnreadableFileEndsInTheCriticalMessage) {
  WriteBytes("data/site.db", "This is a text file, not a product database.\r\n");
  EXPECT_FALSE(trelm::OpenStartUpConnection((root / "data" / "site.db").string()));
  ASSERT_EQ(presenter->messages.size(), 3u);
  EXPECT_EQ(presenter->messages[0].title, "Error in OpenDBConnection");
  EXPECT_EQ(presenter->messages[2].prompt, "No connection to database has been established.\r\nEnd of the program");
}

TEST_F(DatabaseTest, AnotherDatabaseFileAndTheConnectionTest) {
  Connect();
  trelm::TestDatabaseConnection();
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].title, "Test db connection");
  EXPECT_EQ(presenter->messages[0].prompt, "Database successfully open (get model = MJX217-10)!");

  // A copy holding one model of its own: after the change the test reports that model.
  const fs::path other = root / "data" / "site.db";
  db::BuildDatabase(other, {R"(CREATE TABLE C_Models ("Index" INTEGER PRIMARY KEY, Model TEXT);
                              INSERT INTO C_Models VALUES (7, 'SITE-1'), (3, 'SITE-0');)"});
  ASSERT_TRUE(trelm::ChangeDatabaseConnection(other.string()));
  EXPECT_EQ(ProgramGlobals.DbPath, other.string());
  trelm::TestDatabaseConnection();
  EXPECT_EQ(presenter->messages.back().prompt, "Database successfully open (get model = SITE-0)!");

  // Empty table, then no table: the test reports the error as critical.
  db::BuildDatabase(other, {R"(CREATE TABLE C_Models ("Index" INTEGER PRIMARY KEY, Model TEXT);)"});
  ASSERT_TRUE(trelm::ChangeDatabaseConnection(other.string()));
  trelm::TestDatabaseConnection();
  EXPECT_EQ(presenter->messages.back().title, "Critical Error");
  EXPECT_EQ(presenter->messages.back().prompt.rfind("Err 3021\r\n", 0), 0u);
  db::BuildDatabase(other, {"CREATE TABLE Other (x);"});
  ASSERT_TRUE(trelm::ChangeDatabaseConnection(other.string()));
  trelm::TestDatabaseConnection();
  EXPECT_EQ(presenter->messages.back().prompt.rfind("Err " + std::to_string(db::errnum::QueryNotFound), 0), 0u);

  trelm::CloseDatabaseConnection();
  trelm::TestDatabaseConnection();
  EXPECT_EQ(presenter->messages.back().prompt.rfind("Err 3704\r\n", 0), 0u);
}

TEST_F(DatabaseTest, ExitSavesTheSettingsAndClosesTheConnection) {
  Connect();
  ProgramGlobals.ProductsVersion = 1;
  ProgramGlobals.ActiveUnitSystem = 2;
  trelm::ManageExitProgram();
  EXPECT_EQ(ReadBytes("data/pver.dat"), " 1\r\n");
  EXPECT_EQ(ReadBytes("data/smu.dat"), " 2\r\n");
  EXPECT_FALSE(ProgramGlobals.DbConnection);
  EXPECT_TRUE(presenter->messages.empty());

  // A settings file that cannot be written is reported and the other is still saved.
  fs::remove(root / "data" / "pver.dat");
  fs::create_directories(root / "data" / "pver.dat");
  ProgramGlobals.ActiveUnitSystem = 0;
  trelm::ManageExitProgram();
  ASSERT_EQ(presenter->messages.size(), 1u);
  EXPECT_EQ(presenter->messages[0].title, "Warning!");
  EXPECT_EQ(presenter->messages[0].prompt,
            "The file " + (root / "data" / "pver.dat").string() +
                " has not been written.\r\nA folder of that name stands in its place. Choose another name and save "
                "again.\r\nThe next start uses the setting saved before.");
  EXPECT_EQ(presenter->messages[0].prompt.find("ROUTINE"), std::string::npos);
  EXPECT_EQ(ReadBytes("data/smu.dat"), " 0\r\n");
}

// A program killed while it saves its settings, at moments spread over the save: the next start
// reads the settings of before or of the save, never an empty or partial file, and says nothing.
TEST_F(DatabaseTest, ASettingsSaveKilledAtAnyMomentLeavesTheOldSettingsOrTheNew) {
  WriteBytes("data/UnitSystems.dat", "0,\"SI\"\r\n1,\"Metric\"\r\n2,\"US\"\r\n");
  trelm::GetAvailableUnitSystems();
  ProgramGlobals.ProductsVersion = 1;
  ProgramGlobals.ActiveUnitSystem = 1;
  trelm::SaveProductVersion();
  trelm::SaveUnitSystem();
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    const pid_t saving = ::fork();
    if (saving == 0) {
      // The program that saves again and again until it is killed: its own settings are the others.
      ProgramGlobals.ProductsVersion = 0;
      ProgramGlobals.ActiveUnitSystem = 2;
      for (;;) {
        trelm::SaveProductVersion();
        trelm::SaveUnitSystem();
      }
    }
    ::usleep(static_cast<useconds_t>(200 + 97 * round));
    ::kill(saving, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(saving, &status, 0), saving);
    presenter->messages.clear();
    trelm::GetProductVersion();
    trelm::GetSystemOfUnits();
    EXPECT_TRUE(presenter->messages.empty()) << presenter->messages[0].prompt;
    const bool before = ProgramGlobals.ProductsVersion == 1, saved = ProgramGlobals.ProductsVersion == 0;
    EXPECT_TRUE(before || saved) << ProgramGlobals.ProductsVersion;
    EXPECT_TRUE(ProgramGlobals.ActiveUnitSystem == 1 || ProgramGlobals.ActiveUnitSystem == 2)
        << ProgramGlobals.ActiveUnitSystem;
  }
}

}  // namespace
