/*
 * Checks how objects are created from shared libraries by path and class name: the successful
 * case, the error for each kind of failure, whether a library stays loaded, and what happens when
 * its file changes. Attempt turns a raised error into a number and a text so that failures can be
 * listed in tables, and IsLoaded asks the dynamic loader about a file. Loaded libraries belong to
 * the whole process, so tests that need an untouched or changeable library work on a copy in the
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine_common/ST_mObjectLoader.h"

namespace {

// The build must define this macro as a string literal.
const std::string kFixtures = TRELM_FIXTURE_DIR;

struct Raised {
  int32_t number = 0;
  std::string description;
};

// The created object is dropped at once, and a result of number 0 with an empty text means that
// creation succeeded. Only vb::Error is caught; another exception type would escape and fail the
// test.
Raised Attempt(const std::string& path, const std::string& cls) {
  try {
    st::CreateObjectFromDll(path, cls);
  } catch (const vb::Error& e) {
    return {e.Number(), e.Description()};
  }
  return {};
}

bool IsLoaded(const std::string& file) {
  // RTLD_NOLOAD yields a handle only if the library is already loaded. That handle counts as a
  // further reference, so without the dlclose the check itself would keep the library in memory.
  void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

TEST(ObjectLoader, CreatesANamedClassAndReusesTheLoadedLibrary) {
  // A backslash path to LoaderFixture.dll must lead to libLoaderFixture.so in the same folder,
  // which the load check below confirms.
  const std::string path = kFixtures + "\\LoaderFixture.dll";
  auto a = st::CreateObjectFromDll(path, "cGood");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ClassName(), "cGood");
  EXPECT_EQ(com::Call(a, "Answer").ToLong(), 42);
  ASSERT_TRUE(IsLoaded(kFixtures + "/libLoaderFixture.so"));
  auto b = st::CreateObjectFromDll(kFixtures + "/libLoaderFixture.so", "cGood");
  EXPECT_NE(a, b);
  EXPECT_EQ(com::Call(b, "Answer").ToLong(), 42);
}

TEST(ObjectLoader, FailuresAreRaisedWithTheirNumbersAndTexts) {
  const std::string missing = kFixtures + "/libNoSuchLibrary.so";
  const std::string noFactory = kFixtures + "/libLoaderNoFactory.so";
  const std::string unresolved = kFixtures + "/libLoaderUnresolved.so";
  const std::string fixture = kFixtures + "/libLoaderFixture.so";
  struct Case { const char* what; std::string path, cls; int32_t number; std::string description; };
  // The rows follow the stages of creation: reading the type library, finding the class, loading
  // the library, finding its factory and making the object. A class missing from the type library
  // and one refused by the factory share a number and differ only in the text.
  const Case cases[] = {
      {"a file that does not exist", missing, "cX", static_cast<int32_t>(0x80029C4Au), "Automation error"},
      {"a class the library does not hold", fixture, "cNothing", static_cast<int32_t>(0x80040111u),
       "Class not found in type library"},
      {"a name that is an interface", fixture, "_cGood", static_cast<int32_t>(0x80040111u),
       "Class not found in type library"},
      {"a library that cannot be loaded", unresolved, "cMissing", 53, "File not found \"" + unresolved + "\""},
      {"a library without factory", noFactory, "cOrphan", 453,
       "Can't find dll entry point DllGetClasesObject in \"" + noFactory + "\""},
      {"a class the factory does not serve", fixture, "cUnlisted", static_cast<int32_t>(0x80040111u),
       "Automation error"},
      {"a class whose creation fails", fixture, "cBroken", static_cast<int32_t>(0x80004005u), "Automation error"},
  };
  for (const Case& c : cases) {
    const Raised r = Attempt(c.path, c.cls);
    EXPECT_EQ(r.number, c.number) << c.what;
    EXPECT_EQ(r.description, c.description) << c.what;
  }
}

TEST(ObjectLoader, FailedCallsLeaveNoLibraryLoaded) {
  const std::string noFactory = kFixtures + "/libLoaderNoFactory.so";
  // Error 453 arises once the library is loaded and its entry point is looked up, so the failing
  // call has to release it again.
  EXPECT_EQ(Attempt(noFactory, "cOrphan").number, 453);
  EXPECT_FALSE(IsLoaded(noFactory));
  // The type library is read as data: a class that is not found does not load the library.
  const std::string copy = std::filesystem::temp_directory_path() / "libLoaderFixtureCopy.so";
  // Other tests in the same process may have left the fixture itself loaded, so only a copy can
  // show that this call loads nothing.
  std::filesystem::copy_file(kFixtures + "/libLoaderFixture.so", copy,
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(Attempt(copy, "_cGood").number, static_cast<int32_t>(0x80040111u));
  EXPECT_FALSE(IsLoaded(copy));
  std::filesystem::remove(copy);
}

}  // namespace

// What creation keeps of a library file is kept only while the file stays what it was: a file that
// has gone, been damaged or been replaced since reports what it reports then, although the library
// it was stays loaded.
TEST(ObjectLoader, AKeptLibraryFileThatHasChangedIsReadAgain) {
  namespace fs = std::filesystem;
  // The process id keeps parallel runs from changing each other's copy.
  const fs::path copy = fs::temp_directory_path() / ("libLoaderKept" + std::to_string(::getpid()) + ".so");
  const auto place = [&](const fs::path& from) { fs::copy_file(from, copy, fs::copy_options::overwrite_existing); };
  place(kFixtures + "/libLoaderFixture.so");
  ASSERT_TRUE(st::CreateObjectFromDll(copy.string(), "cGood"));
  ASSERT_TRUE(st::CreateObjectFromDll(copy.string(), "cGood")) << "a second object from what was kept";

  const int32_t unreadable = static_cast<int32_t>(0x80029C4Au);
  struct Case {
    const char* what;
    std::function<void()> change;
    int32_t number;
    std::string description;
  };
  // The order matters, as each row changes the file left by the one before. With the other library
  // in place the answer is a missing class, not 453, because its own type library is read and has
  // no cGood. The last row shows that earlier failures are not remembered once the right file is
  // back.
  const Case cases[] = {
      {"the file has gone", [&] { fs::remove(copy); }, unreadable, "Automation error"},
      {"the file is damaged", [&] { std::ofstream(copy, std::ios::binary | std::ios::trunc) << "not a library"; },
       unreadable, "Automation error"},
      {"another library in its place", [&] { place(kFixtures + "/libLoaderNoFactory.so"); },
       static_cast<int32_t>(0x80040111u), "Class not found in type library"},
      {"the library back in its place", [&] { place(kFixtures + "/libLoaderFixture.so"); }, 0, ""},
  };
  for (const Case& c : cases) {
    c.change();
    const Raised r = Attempt(copy.string(), "cGood");
    EXPECT_EQ(r.number, c.number) << c.what;
    EXPECT_EQ(r.description, c.description) << c.what;
  }
  fs::remove(copy);
}
