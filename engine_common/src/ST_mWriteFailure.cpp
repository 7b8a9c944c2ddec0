/*
 * Carries a failed file write through a plain error number and status text: one function folds
 * path and system code into the description, the other parses them back out, both using the same
 * two markers.
 */
#include "engine_common/ST_mWriteFailure.h"

#include <string_view>

#include "engine_common/ST_mERROR.h"

namespace st {

namespace {
constexpr std::string_view kFileNotWritten = "; file not written: ";
constexpr std::string_view kSystemReason = "; system reason ";
}  // namespace

void RaiseFileNotWritten(const vb::FileWriteError& e, const std::string& file) {
  throw vb::FileWriteError(e.Number(),
                           e.Description() + std::string(kFileNotWritten) + file + std::string(kSystemReason) +
                               std::to_string(e.SystemError()),
                           e.SystemError());
}

bool EngineWriteFailureOf(vb::Long lngErr, const std::string& sErrMsg, EngineWriteFailure& failure) {
  // Every false return comes before the first assignment, so `failure` then keeps its old
  // contents.
  if (lngErr <= 0 || lngErr == kBlockingCheck) return false;
  // The description is the status text's first line; the procedure's name follows it.
  const std::string description = sErrMsg.substr(0, sErrMsg.find("\r\n"));
  // Searching from the right keeps a path whole even if it contains this marker's text.
  const size_t reason = description.rfind(kSystemReason);
  if (reason == std::string::npos) return false;
  const size_t file = description.rfind(kFileNotWritten, reason);
  if (file == std::string::npos) return false;
  const std::string digits = description.substr(reason + kSystemReason.size());
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  failure.error = vb::FileWriteError(static_cast<int32_t>(lngErr), description.substr(0, file), std::stoi(digits));
  // For "X; file not written: a.txt; system reason 5", file is 1 and reason 26, so the length is
  // 26 - 1 - 20 = 5, "a.txt".
  failure.file = description.substr(file + kFileNotWritten.size(), reason - file - kFileNotWritten.size());
  return true;
}

}  // namespace st
