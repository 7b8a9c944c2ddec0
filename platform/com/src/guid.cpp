/*
 * Converts identifiers between the 16-byte struct and the braced text form. Parsing checks the
 * length, braces and dashes first, then reads each hex group at its fixed position, so a Guid
 * comes back only when all 38 characters fit.
 */
#include "com/guid.h"

#include <cstdio>

namespace com {

std::optional<Guid> GuidFromString(std::string_view text) {
  // {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  auto hex = [&](size_t pos, size_t len, uint64_t& out) {
    out = 0;
    for (size_t i = pos; i < pos + len; ++i) {
      const char c = text[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      out = out * 16 + static_cast<uint64_t>(d);
    }
    return true;
  };
  if (text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') return std::nullopt;
  Guid g;
  uint64_t v;
  if (!hex(1, 8, v)) return std::nullopt;
  g.data1 = static_cast<uint32_t>(v);
  if (!hex(10, 4, v)) return std::nullopt;
  g.data2 = static_cast<uint16_t>(v);
  if (!hex(15, 4, v)) return std::nullopt;
  g.data3 = static_cast<uint16_t>(v);
  // Text position of each data4 byte: the first two lie between the dashes at 19 and 24, the other
  // six after the second of these, which is why 24 is skipped.
  const size_t pos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!hex(pos[i], 2, v)) return std::nullopt;
    g.data4[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
  }
  return g;
}

std::string ToString(const Guid& g) {
  // The text takes 38 characters and its terminating zero one more.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1, g.data2, g.data3,
                g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return buf;
}

}  // namespace com
