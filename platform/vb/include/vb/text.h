#pragma once
// Text routines of the run time the program's texts go through: UCase and LCase, the letter-case
// blind comparison, and the line end of messages and text files. Texts are single-byte (Latin-1);
// as in the program's own code lists and names, only the ASCII letters change case.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace vb {

// CR LF, the line end of message texts and of the text files the program writes (vbCrLf).
inline constexpr const char* kCrLf = "\r\n";

inline std::string UCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

inline std::string LCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// True when a and b are the same text but for the case of their letters.
inline bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

}  // namespace vb
