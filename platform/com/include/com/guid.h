#pragma once
// 16-byte class and interface identifiers and their text form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com {

struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};
  friend bool operator==(const Guid&, const Guid&) = default;
};

// Parses the braced text form; nullopt when the text is not a GUID.
std::optional<Guid> GuidFromString(std::string_view text);
std::string ToString(const Guid& g);

// Result codes of the object layer (32-bit, negative on failure), as the object model defines them.
namespace hr {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t NoInterface = static_cast<int32_t>(0x80004002u);
inline constexpr int32_t Pointer = static_cast<int32_t>(0x80004003u);
inline constexpr int32_t Fail = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t ClassNotAvailable = static_cast<int32_t>(0x80040111u);
inline constexpr int32_t InvalidArg = static_cast<int32_t>(0x80070057u);
inline constexpr int32_t CantLoadLibrary = static_cast<int32_t>(0x80029C4Au);  // type library unreadable
inline constexpr int32_t ElementNotFound = static_cast<int32_t>(0x8002802Bu);
}  // namespace hr

}  // namespace com
