/*
 * Turns run-time error numbers into message texts and throws them as Error exceptions. Both Raise
 * functions build an Error: the one given only a number takes its description from the number
 * table, the other keeps the caller's description and source.
 */
#include "vb/error.h"

#include <utility>

#include "vb/text.h"

namespace vb {

std::string ErrorText(int32_t number) {
  switch (number) {
    case 3: return "Return without GoSub";
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 10: return "This array is fixed or temporarily locked";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 14: return "Out of string space";
    case 28: return "Out of stack space";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 67: return "Too many files";
    case 70: return "Permission denied";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 91: return "Object variable or With block variable not set";
    case 94: return "Invalid use of Null";
    case 424: return "Object required";
    case 429: return "ActiveX component can't create object";
    case 438: return "Object doesn't support this property or method";
    case 448: return "Named argument not found";
    case 449: return "Argument not optional";
    case 450: return "Wrong number of arguments or invalid property assignment";
    case 453: return "Specified DLL function not found";
    default: break;
  }
  // A negative number gets the automation text; zero or a positive number without a case, such as
  // 1000, gets the general one, so the result is never empty.
  if (number < 0) return "Automation error";
  return "Application-defined or object-defined error";
}

Error::Error(int32_t number) : Error(number, ErrorText(number)) {}

// An Error raised with 53 alone reads "Error 53", then "File not found" after the break.
std::string ErrorText(const Error& e) { return "Error " + std::to_string(e.Number()) + kCrLf + e.Description(); }

// The base class is initialised first, so it copies the description before std::move hands the
// parameter's text to the member; both end up with the full text.
Error::Error(int32_t number, std::string description, std::string source)
    : std::runtime_error(description),
      number_(number),
      description_(std::move(description)),
      source_(std::move(source)) {}

void Raise(int32_t number) { throw Error(number); }

void Raise(int32_t number, std::string description, std::string source) {
  throw Error(number, std::move(description), std::move(source));
}

}  // namespace vb
