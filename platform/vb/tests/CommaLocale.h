#pragma once
// A locale with a decimal comma (de_DE.UTF-8) for the tests, as a user's machine has it: taken from
// the system when it has one, otherwise compiled once by localedef (the `locales` package's
// definitions, which scripts/setup installs) into a folder of the build, which LOCPATH then names.
//
// The windowing library switches the program into the user's locale at its start: LC_ALL (or LANG)
// in the environment, then setlocale(LC_ALL, ""). Tests do the same, either in the process
// (CommaLocale, which puts everything back when it ends) or in a child process whose environment
// CommaLocaleEnvironment gives.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include <locale.h>

namespace localetest {

inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

// True when the C library opens `name` from the locale folders it is given (LOCPATH, then its own).
inline bool LocaleOpens(const char* name) {
  locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
  if (!l) return false;
  freelocale(l);
  return true;
}

// The folder LOCPATH must name for the comma locale: "" when the system has it; the reason it could
// not be made in `why` (and nullopt) otherwise.
inline std::optional<std::string> CommaLocaleFolder(std::string& why) {
  namespace fs = std::filesystem;
  static std::optional<std::string> folder;
  static std::string reason;
  static bool looked = false;
  if (looked) {
    why = reason;
    return folder;
  }
  looked = true;
  const char* before = std::getenv("LOCPATH");
  if (!before && LocaleOpens(kCommaLocale)) return folder = std::string();
  // Compiled once into the build, beside the test programs; made under a name of this process and
  // renamed, so that tests running in parallel never see half a locale.
  const fs::path target = fs::path(TRELM_TEST_BIN_DIR) / "locales";
  const fs::path made = target / kCommaLocale;
  std::error_code ec;
  if (!fs::exists(made / "LC_NUMERIC", ec)) {
    fs::create_directories(target, ec);
    const fs::path temp = target / (std::string(kCommaLocale) + ".tmp" + std::to_string(::getpid()));
    fs::remove_all(temp, ec);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + temp.string() + "' >'" + temp.string() + ".log' 2>&1";
    const int status = std::system(command.c_str());
    if (fs::exists(temp / "LC_NUMERIC", ec)) fs::rename(temp, made, ec);  // another process may have won
    fs::remove_all(temp, ec);
    fs::remove(temp.string() + ".log", ec);
    if (!fs::exists(made / "LC_NUMERIC", ec)) {
      reason = "the locale " + std::string(kCommaLocale) + " could not be compiled (localedef exit status " +
               std::to_string(status) + "): install the package `locales` (scripts/setup installs it)";
      why = reason;
      return std::nullopt;
    }
  }
  return folder = target.string();
}

// The environment of a child process that starts in the comma locale, as a user's session passes it.
inline std::vector<std::pair<std::string, std::string>> CommaLocaleEnvironment(std::string& why) {
  const std::optional<std::string> folder = CommaLocaleFolder(why);
  if (!folder) return {};
  std::vector<std::pair<std::string, std::string>> env = {{"LC_ALL", kCommaLocale}, {"LANG", kCommaLocale}};
  if (!folder->empty()) env.emplace_back("LOCPATH", *folder);
  return env;
}

// While one lives, the process is in the comma locale as the windowing library puts it there: the
// environment names it and setlocale(LC_ALL, "") has taken it. Afterwards the environment and the C
// library's locale are as they were.
class CommaLocale {
 public:
  CommaLocale() {
    std::string why;
    const auto env = CommaLocaleEnvironment(why);
    if (env.empty()) {
      why_ = why;
      return;
    }
    const char* now = std::setlocale(LC_ALL, nullptr);
    previousLocale_ = now ? now : "C";
    for (const auto& [name, value] : env) {
      const char* old = std::getenv(name.c_str());
      previous_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      ::setenv(name.c_str(), value.c_str(), 1);
    }
    switched_ = std::setlocale(LC_ALL, "") != nullptr;
    if (!switched_) why_ = std::string("setlocale(LC_ALL, \"\") refused ") + kCommaLocale;
  }
  ~CommaLocale() {
    for (const auto& [name, value] : previous_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    if (!previousLocale_.empty()) std::setlocale(LC_ALL, previousLocale_.c_str());
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // True when the C library now writes and reads numbers with a decimal comma.
  bool Active() const { return switched_ && std::localeconv()->decimal_point[0] == ','; }
  const std::string& Why() const { return why_; }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
  std::string previousLocale_;
  bool switched_ = false;
  std::string why_;
};

}  // namespace localetest
