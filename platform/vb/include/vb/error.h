#pragma once
// Run-time errors as exceptions: a number, a description and the source that raised them.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vb {

// The run-time error numbers the program and the engines raise and test for.
namespace err {
inline constexpr int32_t InvalidCall = 5;         // invalid procedure call or argument (Sqr(-1), Log(0))
inline constexpr int32_t Overflow = 6;            // overflow, also 0/0
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t BadFileNameOrNumber = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t BadFileMode = 54;
inline constexpr int32_t FileAlreadyOpen = 55;
inline constexpr int32_t InputPastEnd = 62;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t ObjectDoesNotSupport = 438;  // unknown method name
inline constexpr int32_t ArgumentNotOptional = 449;
inline constexpr int32_t WrongArgumentCount = 450;
inline constexpr int32_t DllEntryPointNotFound = 453;
inline constexpr int32_t ObjectErrorBase = static_cast<int32_t>(0x80040000u);  // vbObjectError
}  // namespace err

// The standard description of a run-time error number ("Overflow", "Division by zero", ...);
// "Application-defined or object-defined error" for numbers without a text of their own.
std::string ErrorText(int32_t number);

// Visible from every library, so that an error raised in one library is caught by type in another.
class __attribute__((visibility("default"))) Error : public std::runtime_error {
 public:
  // An error with the standard description of its number.
  explicit Error(int32_t number);
  Error(int32_t number, std::string description, std::string source = {});

  int32_t Number() const noexcept { return number_; }
  const std::string& Description() const noexcept { return description_; }
  const std::string& Source() const noexcept { return source_; }

 private:
  int32_t number_;
  std::string description_;
  std::string source_;
};

// "Error <number>" CR LF description: the text of the program's error notices.
std::string ErrorText(const Error& e);

[[noreturn]] void Raise(int32_t number);
[[noreturn]] void Raise(int32_t number, std::string description, std::string source = {});

// One statement under "On Error Resume Next": a run-time error it raises is passed over and the
// caller goes on with its next statement (a picture that cannot be read, a placement that fails).
template <class Statement>
void ResumeNext(Statement&& statement) {
  try {
    statement();
  } catch (const Error&) {
  }
}

}  // namespace vb
