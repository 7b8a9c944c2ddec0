// Opening files by name: only a regular file is read or written, nothing under a name is waited
// for, and a file larger than its reader holds is refused from its size before it is loaded.
#include "vb/readfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "vb/error.h"
#include "vb/filewrite.h"
#include "vb/textfile.h"

namespace {

namespace fs = std::filesystem;

class ReadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vb_readfile_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    vb::CloseAll();
    for (int fd : sockets) ::close(fd);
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
  // A listening socket under the name (it cannot be opened as a file at all).
  void Socket(const fs::path& p) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockets.push_back(fd);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(p.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, p.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  }
  // A file of `size` bytes that takes no room on the disk (a hole to its end).
  fs::path Sparse(const std::string& name, std::uintmax_t size) {
    const fs::path p = dir / name;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
    return p;
  }
  fs::path dir;
  std::vector<int> sockets;
};

struct Outcome {
  int number = 0;
  std::string description, said;
};
Outcome OutcomeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::Error& e) {
    return {e.Number(), e.Description(), vb::ReadRefusalSaid(e)};
  }
  return {};
}

// Every reader opens through here: a pipe without a writer, a device, a folder and a socket under a
// data file's name are refused at once, in words naming what stands there, through the whole-file
// reader and the sequential reader alike; a link is followed to what it names.
TEST_F(ReadFileTest, OnlyARegularFileIsReadAndAPipeIsNeverWaitedFor) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
    int number;
    const char* said;  // what the refusal says after the name; empty: none
  };
  const Case cases[] = {
      {"a regular file", [&](const fs::path& p) { Write(p.filename(), "1,2\r\n"); }, 0, ""},
      {"nothing", [](const fs::path&) {}, vb::err::FileNotFound, ""},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, 75, "is a pipe, not a file"},
      {"a link to a pipe",
       [&](const fs::path& p) {
         ASSERT_EQ(::mkfifo((dir / "elsewhere").c_str(), 0600), 0);
         fs::create_symlink(dir / "elsewhere", p);
       },
       75, "is a pipe, not a file"},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, 75, "is a device, not a file"},
      {"a folder", [](const fs::path& p) { fs::create_directories(p); }, 75, "is a folder, not a file"},
      {"a socket", [&](const fs::path& p) { Socket(p); }, 75, "is a socket, not a file"},
  };
  const std::vector<std::pair<const char*, std::function<std::string(const fs::path&)>>> readers = {
      {"whole", [](const fs::path& p) { return vb::ReadRegularFile(p, vb::kDataFileLimit); }},
      {"sequential",
       [](const fs::path& p) {
         vb::ScopedFile f(p, vb::OpenMode::Input);
         std::string first = vb::LineInput(f.Number());
         f.Close();
         return first;
       }},
  };
  for (const auto& [reader, read] : readers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(reader) + ", " + c.what);
      const fs::path name = dir / "smu.dat";
      fs::remove_all(name);
      fs::remove(dir / "elsewhere");
      c.plant(name);
      std::string content;
      const Outcome o = OutcomeOf([&] { content = read(name); });
      EXPECT_EQ(o.number, c.number) << o.description;
      EXPECT_EQ(o.said, c.said);
      if (*c.said) {
        EXPECT_EQ(o.description, "The file " + name.string() + " " + c.said);
      }
      if (c.number == 0) {
        EXPECT_EQ(content.substr(0, 3), "1,2");
      }
      EXPECT_EQ(vb::KindOfFile(name) == vb::FileKind::Regular, c.number == 0);
    }
    EXPECT_EQ(OutcomeOf([&] { read(dir / "no folder" / "smu.dat"); }).number, vb::err::PathNotFound);
  }
  EXPECT_FALSE(vb::IsOpen(1));
}

// A reader refuses a file beyond what it holds from the file's size alone: a sparse gigabyte is
// refused with the limit in words before a byte of it is loaded; a file of exactly the limit reads.
TEST_F(ReadFileTest, AFileLargerThanItsReaderHoldsIsRefusedBeforeItIsLoaded) {
  const vb::ReadLimit catalogue{64 * vb::kMegabyte, "catalogue file"};
  const vb::ReadLimit small{64 * 1024, "test file"};
  struct Case {
    std::uintmax_t size;
    vb::ReadLimit limit;
    const char* said;
  };
  const Case cases[] = {
      {std::uintmax_t{1} << 30, vb::kDataFileLimit, "is larger than 4 MB, the most this program reads as a data file"},
      {std::uintmax_t{1} << 30, catalogue, "is larger than 64 MB, the most this program reads as a catalogue file"},
      {catalogue.Bytes + 1, catalogue, "is larger than 64 MB, the most this program reads as a catalogue file"},
      {small.Bytes + 1, small, "is larger than 64 KB, the most this program reads as a test file"},
      {small.Bytes, small, ""},
      {0, small, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, " + c.limit.Kind);
    const fs::path p = Sparse("big_IN.csv", c.size);
    std::string content;
    const Outcome whole = OutcomeOf([&] { content = vb::ReadRegularFile(p, c.limit); });
    EXPECT_EQ(whole.said, c.said);
    EXPECT_EQ(whole.number, *c.said ? vb::err::OutOfMemory : 0);
    if (!*c.said) {
      EXPECT_EQ(content.size(), c.size);
    }
    const Outcome sequential = OutcomeOf([&] { vb::ScopedFile f(p, vb::OpenMode::Input, vb::Encoding::Latin1, c.limit); });
    EXPECT_EQ(sequential.said, c.said);
  }
  EXPECT_FALSE(vb::IsOpen(1));
}

// Writing: a name under which a pipe, a device or a folder stands is refused at once in words (the
// pipe is not waited on for a reader, nothing is written into the device), by the sequential
// writer and by the replace routine; the special file stays as it was and nothing is left beside
// it. A link is what the replace routine replaces (never what it names).
TEST_F(ReadFileTest, AnOutputNameThatIsNoFileIsRefusedAndNeverWaitedFor) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
    vb::WriteFault fault;
    bool needsRoot;
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, vb::WriteFault::NotAFile, false},
      {"a device node",
       [](const fs::path& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0600, ::makedev(1, 3)), 0) << std::strerror(errno); },
       vb::WriteFault::NotAFile, true},
      {"a folder", [](const fs::path& p) { fs::create_directories(p); }, vb::WriteFault::FolderInTheWay, false},
      {"a socket", [&](const fs::path& p) { Socket(p); }, vb::WriteFault::NotAFile, false},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;
    for (const char* writer : {"output", "append", "replace"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + writer);
      const fs::path name = dir / "result.csv";
      fs::remove_all(name);
      c.plant(name);
      const fs::file_type before = fs::symlink_status(name).type();
      vb::WriteFault fault = vb::WriteFault::Other;
      std::string description;
      try {
        if (std::string(writer) == "replace") {
          vb::ReplaceFile(name, [](const fs::path& temp) {
            vb::ScopedFile f(temp, vb::OpenMode::Output);
            vb::PrintLine(f.Number(), "new content");
            f.Close();
          });
        } else {
          vb::ScopedFile f(name, std::string(writer) == "output" ? vb::OpenMode::Output : vb::OpenMode::Append);
          vb::PrintLine(f.Number(), "new content");
          f.Close();
        }
        ADD_FAILURE() << "written";
      } catch (const vb::Error& e) {
        fault = vb::WriteFaultOf(e);
        description = e.Description();
        EXPECT_EQ(e.Number(), 75);
      }
      EXPECT_EQ(fault, c.fault) << description;
      if (c.fault == vb::WriteFault::NotAFile) {
        EXPECT_NE(description.find(name.string() + " is a"), std::string::npos) << description;
      }
      EXPECT_EQ(fs::symlink_status(name).type(), before) << "what stands there stays";
      for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path(), name) << "nothing left beside it";
    }
  }
  // A link at the name is replaced by the new file; what it names is not touched.
  const fs::path other = Write("someone_elses.txt", "theirs");
  fs::remove_all(dir / "result.csv");
  fs::create_symlink("/dev/null", dir / "result.csv");
  vb::ReplaceFile(dir / "result.csv", [](const fs::path& temp) {
    vb::ScopedFile f(temp, vb::OpenMode::Output);
    vb::PrintLine(f.Number(), "new content");
    f.Close();
  });
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "result.csv")));
  EXPECT_EQ(Bytes(dir / "result.csv"), "new content\r\n");
  EXPECT_EQ(Bytes(other), "theirs");
}

}  // namespace
