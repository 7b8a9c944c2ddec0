// Sequential text files: field reading as Input # does it, lines, writing with CR LF and Latin-1.
#include "vb/textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <atomic>
#include <thread>
#include <unistd.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>

#include "vb/convert.h"
#include "vb/error.h"
#include "vb/filewrite.h"

namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vb_textfile_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    vb::CloseAll();
    vb::SetDecimalSeparator('.');
    fs::remove_all(dir);
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
  std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
};

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::Error& e) {
    return e.Number();
  }
  return 0;
}

TEST_F(TextFileTest, InputReadsFieldsAcrossCommasLineBreaksAndQuotes) {
  // Quoted fields keep their commas and lose what follows the closing quote; unquoted fields lose
  // their surrounding blanks; a line break ends a field as a comma does, LF or CR LF alike.
  const fs::path p = Write("f.txt", "  1 ,\"a, b\" x,plain text \r\n2,\"\",last\n,\r\n");
  vb::ScopedFile f(p, vb::OpenMode::Input);
  const vb::Integer n = f.Number();
  EXPECT_EQ(vb::InputInteger(n), 1);
  EXPECT_EQ(vb::InputText(n), "a, b");
  EXPECT_EQ(vb::InputText(n), "plain text");
  EXPECT_EQ(vb::InputText(n), "2");
  EXPECT_EQ(vb::InputText(n), "");
  EXPECT_EQ(vb::InputText(n), "last");
  EXPECT_EQ(vb::InputText(n), "");
  EXPECT_EQ(vb::InputText(n), "");
  EXPECT_TRUE(vb::Eof(n));
  EXPECT_EQ(ErrorOf([&] { vb::InputText(n); }), vb::err::InputPastEnd);
}

TEST_F(TextFileTest, NumbersUseThePointWhateverTheLocale) {
  vb::SetDecimalSeparator(',');
  const fs::path p = Write("n.txt", "2.5,-1.5E-05, 1 \r\n+7,,x\r\n");
  vb::ScopedFile f(p, vb::OpenMode::Input);
  const vb::Integer n = f.Number();
  EXPECT_FLOAT_EQ(vb::InputSingle(n), 2.5f);
  EXPECT_DOUBLE_EQ(vb::InputDouble(n), -1.5e-5);
  EXPECT_EQ(vb::InputInteger(n), 1);
  EXPECT_EQ(vb::InputLong(n), 7);
  EXPECT_EQ(vb::InputDouble(n), 0.0);  // an empty field
  EXPECT_EQ(ErrorOf([&] { vb::InputDouble(n); }), vb::err::TypeMismatch);
}

TEST_F(TextFileTest, IntegerFieldsRoundHalfToEvenAndOverflow) {
  const fs::path p = Write("i.txt", "2.5,3.5,40000\r\n");
  vb::ScopedFile f(p, vb::OpenMode::Input);
  EXPECT_EQ(vb::InputInteger(f.Number()), 2);
  EXPECT_EQ(vb::InputInteger(f.Number()), 4);
  EXPECT_EQ(ErrorOf([&] { vb::InputInteger(f.Number()); }), vb::err::Overflow);
}

TEST_F(TextFileTest, LineInputReadsWholeLinesAndStopsAtTheEnd) {
  const fs::path p = Write("l.txt", "first, with comma\r\n\nlast");
  vb::ScopedFile f(p, vb::OpenMode::Input);
  EXPECT_EQ(vb::LineInput(f.Number()), "first, with comma");
  EXPECT_EQ(vb::LineInput(f.Number()), "");
  EXPECT_EQ(vb::LineInput(f.Number()), "last");
  EXPECT_TRUE(vb::Eof(f.Number()));
  EXPECT_EQ(ErrorOf([&] { vb::LineInput(f.Number()); }), vb::err::InputPastEnd);
}

TEST_F(TextFileTest, WritingGivesLatin1WithCrLfAndReadsBackAsUtf8) {
  const fs::path p = dir / "w.txt";
  {
    vb::ScopedFile f(p, vb::OpenMode::Output);
    vb::PrintLine(f.Number(), "20 °C");
    vb::WriteLine(f.Number(), {std::string("a,b"), 2.5, true, -3.0});
    f.Close();
  }
  EXPECT_EQ(Bytes(p), "20 \xB0" "C\r\n\"a,b\",2.5,#TRUE#,-3\r\n");
  {
    // Lines handed over in one piece are the lines PrintLine gives, plain or not.
    vb::ScopedFile f(dir / "many.txt", vb::OpenMode::Output);
    vb::PrintLines(f.Number(), {"20 °C", "", "plain"});
    f.Close();
  }
  EXPECT_EQ(Bytes(dir / "many.txt"), "20 \xB0" "C\r\n\r\nplain\r\n");
  // So are the lines of one text, each ended by a line feed, the last one with or without it.
  for (const char* text : {"20 °C\n\nplain\n", "20 °C\n\nplain"}) {
    vb::ScopedFile f(dir / "text.txt", vb::OpenMode::Output);
    vb::PrintText(f.Number(), text);
    f.Close();
    EXPECT_EQ(Bytes(dir / "text.txt"), Bytes(dir / "many.txt")) << text;
  }
  vb::ScopedFile f(p, vb::OpenMode::Input);
  EXPECT_EQ(vb::LineInput(f.Number()), "20 °C");
  EXPECT_EQ(vb::InputText(f.Number()), "a,b");
  EXPECT_DOUBLE_EQ(vb::InputDouble(f.Number()), 2.5);
}

TEST_F(TextFileTest, OutputEmptiesAndAppendExtends) {
  const fs::path p = Write("a.txt", "old content\r\n");
  {
    vb::ScopedFile f(p, vb::OpenMode::Output);
    vb::PrintLine(f.Number(), "one");
  }
  {
    vb::ScopedFile f(p, vb::OpenMode::Append);
    vb::PrintLine(f.Number(), "two");
  }
  EXPECT_EQ(Bytes(p), "one\r\ntwo\r\n");
}

TEST_F(TextFileTest, BytesPassUnchanged) {
  const std::string raw = "\x01\xB0\xFF" "abc";
  const fs::path p = Write("b.dat", raw + "\r\n");
  vb::ScopedFile f(p, vb::OpenMode::Input, vb::Encoding::Bytes);
  EXPECT_EQ(vb::LineInput(f.Number()), raw);
}

TEST_F(TextFileTest, Latin1ConversionReplacesWhatLatin1Lacks) {
  EXPECT_EQ(vb::Utf8ToLatin1("m² · €"), "m\xB2 \xB7 ?");
  EXPECT_EQ(vb::Latin1ToUtf8("\xE9t\xE9"), "été");
  EXPECT_EQ(vb::Utf8ToLatin1("bad \xC3"), "bad ?");
  // Long ASCII runs around the converted characters (the runs are copied eight bytes at a time).
  EXPECT_EQ(vb::Utf8ToLatin1("inlet temperature 20 °C, outlet 15.5 °C and so on."),
            "inlet temperature 20 \xB0" "C, outlet 15.5 \xB0" "C and so on.");
}

// The first character that the conversion would replace by "?" is the one found: a text without
// one converts back to itself exactly, a text with one does not.
TEST_F(TextFileTest, TheFirstCharacterWithoutALatin1CodeIsFound) {
  struct Case {
    std::string text;
    std::optional<std::string> found;
    uint32_t codePoint;
    size_t offset;
  };
  const std::vector<Case> cases = {
      {"", std::nullopt, 0, 0},
      {"Hamburg", std::nullopt, 0, 0},
      {"Kälte Straße ÿ, m² 20 °C", std::nullopt, 0, 0},
      {"Łódź", "Ł", 0x141, 0},
      {"Zakład Łódź", "ł", 0x142, 3},
      {"price 12 €", "€", 0x20AC, 9},
      {"東京", "東", 0x6771, 0},
      {"a long ASCII run before it 🙂 and after", "🙂", 0x1F642, 27},
      {"cut \xC3", "\xC3", 0xFFFD, 4},
      {"stray \x80 byte", "\x80", 0xFFFD, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto found = vb::FirstNonLatin1Character(c.text);
    ASSERT_EQ(found.has_value(), c.found.has_value());
    EXPECT_EQ(vb::Latin1ToUtf8(vb::Utf8ToLatin1(c.text)) == c.text, !found) << "kept exactly, or not";
    if (!found) continue;
    EXPECT_EQ(found->Text, *c.found);
    EXPECT_EQ(found->CodePoint, c.codePoint);
    EXPECT_EQ(found->Offset, c.offset);
    EXPECT_EQ(c.text.substr(found->Offset, found->Length), found->Text);
  }
}

TEST_F(TextFileTest, FileErrorsCarryTheRunTimeNumbers) {
  const vb::Integer n = vb::FreeFile();
  EXPECT_EQ(ErrorOf([&] { vb::Open(dir / "missing.txt", vb::OpenMode::Input, n); }), vb::err::FileNotFound);
  EXPECT_EQ(ErrorOf([&] { vb::Open(dir / "no" / "x.txt", vb::OpenMode::Output, n); }), vb::err::PathNotFound);
  EXPECT_EQ(ErrorOf([&] { vb::InputText(n); }), vb::err::BadFileNameOrNumber);
  const fs::path p = Write("x.txt", "1\r\n");
  vb::Open(p, vb::OpenMode::Input, n);
  EXPECT_EQ(ErrorOf([&] { vb::Open(p, vb::OpenMode::Input, n); }), vb::err::FileAlreadyOpen);
  EXPECT_EQ(ErrorOf([&] { vb::PrintLine(n, "x"); }), vb::err::BadFileMode);
  EXPECT_NE(vb::FreeFile(), n);
  vb::Close(n);
  vb::Close(n);  // closing a number that is not open is passed over
  EXPECT_EQ(vb::FreeFile(), n);
}

TEST_F(TextFileTest, ScopedFileClosesWhenAnErrorUnwinds) {
  const fs::path p = Write("s.txt", "x\r\n");
  vb::Integer number = 0;
  EXPECT_EQ(ErrorOf([&] {
              vb::ScopedFile f(p, vb::OpenMode::Input);
              number = f.Number();
              vb::InputDouble(f.Number());
            }),
            vb::err::TypeMismatch);
  EXPECT_FALSE(vb::IsOpen(number));
}

// A file rewritten in place is replaced whole or not at all: whatever fails on the way, the old
// content stays and no temporary file is left beside it.
TEST_F(TextFileTest, ReplaceFileSwapsInTheWholeNewContentOrLeavesTheOld) {
  const fs::path target = Write("settings.txt", "old\r\n");
  const auto writeLine = [](const std::string& line) {
    return [line](const fs::path& temp) {
      vb::ScopedFile f(temp, vb::OpenMode::Output);
      vb::PrintLine(f.Number(), line);
      f.Close();
    };
  };
  vb::ReplaceFile(target, writeLine("new"));
  EXPECT_EQ(Bytes(target), "new\r\n");

  struct Case {
    std::string name;
    fs::path path;
    std::function<void(const fs::path&)> write;
    int error;
  };
  const std::vector<Case> cases = {
      {"the writer fails half way", target,
       [](const fs::path& temp) {
         vb::ScopedFile f(temp, vb::OpenMode::Output);
         vb::PrintLine(f.Number(), "half");
         vb::Raise(vb::err::InvalidCall);
       },
       vb::err::InvalidCall},
      {"the writer writes nothing", target, [](const fs::path&) {}, 75},
      {"the folder does not exist", dir / "missing" / "settings.txt", writeLine("x"), vb::err::PathNotFound},
      {"the target is a folder", dir, writeLine("x"), 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      vb::ReplaceFile(c.path, c.write);
      ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.Number(), c.error);
    }
    EXPECT_EQ(Bytes(target), "new\r\n");
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path(), target) << "left behind: " << e.path();
  }
}

// Whatever stands under the temporary's name before a save (the partial file of a save that was
// killed, a link someone put there) neither makes the save fail nor is written through: the target
// gets its new content, the file a link points to keeps its own, and nothing is left beside the
// target. A folder there is not removed: the save fails and the target stays.
TEST_F(TextFileTest, ReplaceFileNeitherFollowsNorStumblesOverWhatStandsAtTheTemporary) {
  const fs::path outside = dir / "outside";
  fs::create_directories(outside);
  const auto writeLine = [](const std::string& line) {
    return [line](const fs::path& temp) {
      vb::ScopedFile f(temp, vb::OpenMode::Output);
      vb::PrintLine(f.Number(), line);
      f.Close();
    };
  };
  struct Case {
    std::string name;
    std::function<void(const fs::path& temp, const fs::path& target)> plant;
  };
  const std::vector<Case> cases = {
      {"a partial file of a killed save", [](const fs::path& temp, const fs::path&) { std::ofstream(temp) << "half"; }},
      {"a link to another file", [&](const fs::path& temp, const fs::path&) { fs::create_symlink(outside / "victim", temp); }},
      {"a link to the target itself", [](const fs::path& temp, const fs::path& target) { fs::create_symlink(target, temp); }},
      {"a link to nowhere", [&](const fs::path& temp, const fs::path&) { fs::create_symlink(outside / "nothing", temp); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = Write("job.dat", "old\r\n");
    Write("outside/victim", "keep\r\n");
    c.plant(target.string() + ".new", target);
    vb::ReplaceFile(target, writeLine("new"));
    EXPECT_EQ(Bytes(target), "new\r\n");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(Bytes(outside / "victim"), "keep\r\n");
    EXPECT_FALSE(fs::exists(outside / "nothing"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(target.string() + ".new")));
  }

  const fs::path target = Write("job.dat", "old\r\n");
  fs::create_directories(target.string() + ".new");
  try {
    vb::ReplaceFile(target, writeLine("new"));
    ADD_FAILURE() << "no error";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), 75);
  }
  EXPECT_EQ(Bytes(target), "old\r\n");
  EXPECT_TRUE(fs::is_directory(target.string() + ".new"));
}

// A link put under the temporary's name while the new content is being written: the writer still
// writes into the file created for it, the linked file keeps its content, and the save is refused
// rather than swapping the link in for the target.
TEST_F(TextFileTest, ReplaceFileRefusesATemporarySwappedForALinkWhileWriting) {
  const fs::path target = Write("job.dat", "old\r\n");
  const fs::path victim = Write("victim", "keep\r\n");
  try {
    vb::ReplaceFile(target, [&](const fs::path& temp) {
      const fs::path named = target.string() + ".new";
      fs::remove(named);
      fs::create_symlink(victim, named);
      vb::ScopedFile f(temp, vb::OpenMode::Output);
      vb::PrintLine(f.Number(), "new");
      f.Close();
    });
    ADD_FAILURE() << "no error";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), 75);
  }
  EXPECT_EQ(Bytes(victim), "keep\r\n");
  EXPECT_EQ(Bytes(target), "old\r\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(target.string() + ".new")));
}

// A log past its limit is renamed to its older name, replacing an earlier one; a smaller one, or
// none, stays as it is.
TEST_F(TextFileTest, RetireFileOverMovesOnlyAFilePastTheLimit) {
  const fs::path log = Write("run.log", std::string(100, 'x'));
  const fs::path older = Write("run.old.log", "older");
  EXPECT_FALSE(vb::RetireFileOver(log, 100, older));
  EXPECT_EQ(Bytes(older), "older");
  EXPECT_TRUE(vb::RetireFileOver(log, 99, older));
  EXPECT_FALSE(fs::exists(log));
  EXPECT_EQ(Bytes(older), std::string(100, 'x'));
  EXPECT_FALSE(vb::RetireFileOver(log, 0, older));
}

// Two writers that replace one file at the same moment: the file afterwards holds the whole content
// of one of them, never lines of both, and no temporary file stays beside it.
TEST_F(TextFileTest, ReplaceFileByTwoWritersAtOnceLeavesOneWholeContent) {
  const fs::path target = Write("shared.csv", "old\r\n");
  const auto content = [](char c) {
    std::string lines;
    for (int i = 0; i < 400; ++i) lines += std::string(40, c) + "\r\n";
    return lines;
  };
  const std::string contents[2] = {content('a'), content('b')};
  for (int round = 0; round < 20; ++round) {
    std::atomic<int> ready{0}, failures{0};
    std::vector<std::thread> writers;
    for (char c : {'a', 'b'}) {
      writers.emplace_back([&, c] {
        ++ready;
        while (ready < 2) std::this_thread::yield();
        try {
          vb::ReplaceFile(target, [&](const fs::path& temp) {
            vb::ScopedFile f(temp, vb::OpenMode::Output);
            for (int i = 0; i < 400; ++i) vb::PrintLine(f.Number(), std::string(40, c));
            f.Close();
          });
        } catch (const vb::Error&) {
          ++failures;
        }
      });
    }
    for (std::thread& t : writers) t.join();
    ASSERT_EQ(failures, 0) << "round " << round << ": a writer failed";
    const std::string now = Bytes(target);
    ASSERT_TRUE(now == contents[0] || now == contents[1]) << "round " << round << " left a mixed file";
    for (const auto& e : fs::directory_iterator(dir)) ASSERT_EQ(e.path(), target) << "left behind: " << e.path();
  }
}

}  // namespace

namespace {

// The files a folder holds besides the target: what a failed or finished save must not leave.
std::vector<std::string> Others(const fs::path& folder, const fs::path& target) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path() != target) names.push_back(e.path().filename().string());
  return names;
}

// An injected failure for the scope's life.
struct InjectedFault {
  explicit InjectedFault(int systemError) {
    vb::SetWriteFaultInjector([systemError](const fs::path&) { return systemError; });
  }
  ~InjectedFault() { vb::SetWriteFaultInjector({}); }
};

}  // namespace

// Every name the folder takes is saved, however close to the longest (the temporary's ".new" must
// not make it too long); a longer one is refused before anything is written, as a name too long.
TEST_F(TextFileTest, ReplaceFileSavesEveryNameTheFolderTakesAndRefusesALongerOneFirst) {
  const size_t longest = vb::LongestFileName(dir);
  ASSERT_GE(longest, 8u);
  for (size_t length : {longest - 8, longest - 4, longest - 3, longest - 1, longest}) {
    SCOPED_TRACE(length);
    const fs::path target = dir / (std::string(length - 4, 'n') + ".csv");
    std::ofstream(target, std::ios::binary) << "old";
    vb::ReplaceFile(target, [](const fs::path& temp) { std::ofstream(temp, std::ios::binary) << "new"; });
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_EQ(Others(dir, target), std::vector<std::string>{}) << "no temporary left";
    fs::remove(target);
  }
  const fs::path tooLong = dir / (std::string(longest - 3, 'n') + ".csv");
  bool asked = false;
  try {
    vb::ReplaceFile(tooLong, [&](const fs::path&) { asked = true; });
    ADD_FAILURE() << "a name longer than the folder takes was saved";
  } catch (const vb::Error& e) {
    EXPECT_EQ(vb::WriteFaultOf(e), vb::WriteFault::NameTooLong);
  }
  EXPECT_FALSE(asked) << "refused before any content was made";
  EXPECT_TRUE(fs::is_empty(dir));
}

// Each kind of failure the system can answer a save with: the error says which (WriteFaultOf), the
// earlier file stays as it was and nothing is left beside it; failures of the disk filling up come
// once the content is written, the others before.
TEST_F(TextFileTest, ReplaceFileTellsEveryFailureByItsKindAndKeepsTheEarlierFile) {
  struct Case {
    int systemError;
    vb::WriteFault fault;
    bool contentMade;
  };
  const fs::path target = Write("result.csv", "earlier");
  for (const Case& c : {Case{ENOSPC, vb::WriteFault::NoSpace, true}, Case{EDQUOT, vb::WriteFault::NoSpace, true},
                        Case{EIO, vb::WriteFault::Other, true}, Case{EACCES, vb::WriteFault::NotWritable, false},
                        Case{EROFS, vb::WriteFault::NotWritable, false}, Case{EPERM, vb::WriteFault::NotWritable, false},
                        Case{ENAMETOOLONG, vb::WriteFault::NameTooLong, false}}) {
    SCOPED_TRACE(std::strerror(c.systemError));
    const InjectedFault fault(c.systemError);
    bool made = false;
    try {
      vb::ReplaceFile(target, [&](const fs::path& temp) {
        made = true;
        std::ofstream(temp, std::ios::binary) << "new content";
      });
      ADD_FAILURE() << "the save went through";
    } catch (const vb::Error& e) {
      EXPECT_EQ(vb::WriteFaultOf(e), c.fault);
      EXPECT_EQ(vb::SystemErrorOf(e), c.systemError);
    }
    EXPECT_EQ(made, c.contentMade);
    EXPECT_EQ(Bytes(target), "earlier");
    EXPECT_EQ(Others(dir, target), std::vector<std::string>{});
  }
  // Real failures: the disk full under a write (/dev/full answers every write with ENOSPC; the
  // program's own writer refuses a device, so a plain stream writes to it), a missing folder, a
  // folder under the target's name.
  try {
    vb::ReplaceFile(target, [](const fs::path&) {
      std::ofstream full("/dev/full", std::ios::binary);
      full << "more than the disk holds";
      full.flush();
      if (!full) vb::Raise(57);
    });
    ADD_FAILURE() << "a write to a full disk went through";
  } catch (const vb::Error& e) {
    EXPECT_EQ(vb::WriteFaultOf(e), vb::WriteFault::NoSpace) << e.Description();
  }
  EXPECT_EQ(Bytes(target), "earlier");
  EXPECT_EQ(Others(dir, target), std::vector<std::string>{});
  const auto faultOf = [](const fs::path& path) {
    try {
      vb::ReplaceFile(path, [](const fs::path& temp) { std::ofstream(temp, std::ios::binary) << "x"; });
    } catch (const vb::Error& e) {
      return vb::WriteFaultOf(e);
    }
    return vb::WriteFault::Other;
  };
  EXPECT_EQ(faultOf(dir / "missing" / "x.csv"), vb::WriteFault::FolderMissing);
  fs::create_directories(dir / "taken.csv");
  EXPECT_EQ(faultOf(dir / "taken.csv"), vb::WriteFault::FolderInTheWay);
  fs::create_directories(dir / "beside.csv.new");
  EXPECT_EQ(faultOf(dir / "beside.csv"), vb::WriteFault::TemporaryInTheWay);
  // A folder that cannot be written (only an ordinary user is stopped by its mode).
  if (::geteuid() != 0) {
    fs::create_directories(dir / "locked");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(faultOf(dir / "locked" / "x.csv"), vb::WriteFault::NotWritable);
    fs::permissions(dir / "locked", fs::perms::owner_all);
  }
  // An error in making the content is no fault of the disk, whatever errno was left before it.
  errno = ENOSPC;
  try {
    vb::ReplaceFile(target, [](const fs::path&) { vb::Raise(vb::err::SubscriptOutOfRange); });
  } catch (const vb::Error& e) {
    EXPECT_EQ(vb::WriteFaultOf(e), vb::WriteFault::Other);
  }
  EXPECT_EQ(Bytes(target), "earlier");
}

// A log opened for appending takes a regular file or makes one, and leaves anything else alone at
// once: a link is not followed (the file it names is not written), a pipe does not hold the open.
TEST_F(TextFileTest, OpenRegularForAppendTakesOnlyARegularFileAndNeverWaitsOnAPipe) {
  const fs::path log = dir / "errlog.csv";
  vb::OpenRegularForAppend(log, 7);
  vb::PrintLine(7, "first");
  vb::Close(7);
  vb::OpenRegularForAppend(log, 7);
  vb::PrintLine(7, "second");
  vb::Close(7);
  EXPECT_EQ(Bytes(log), "first\r\nsecond\r\n");

  const fs::path other = Write("other.txt", "someone else's file");
  fs::remove(log);
  fs::create_symlink(other, log);
  EXPECT_THROW(vb::OpenRegularForAppend(log, 7), vb::Error);
  EXPECT_EQ(Bytes(other), "someone else's file");
  fs::remove(log);
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  EXPECT_THROW(vb::OpenRegularForAppend(log, 7), vb::Error) << "refused at once, with no reader at its other end";
  fs::remove(log);
  fs::create_directories(log);
  EXPECT_THROW(vb::OpenRegularForAppend(log, 7), vb::Error);
  // A log that is a second name of another file (a hard link) would append to that file.
  fs::remove(log);
  fs::create_hard_link(other, log);
  EXPECT_THROW(vb::OpenRegularForAppend(log, 7), vb::Error) << "a file with another name is not written";
  EXPECT_EQ(Bytes(other), "someone else's file");
  EXPECT_FALSE(vb::IsOpen(7));
}
