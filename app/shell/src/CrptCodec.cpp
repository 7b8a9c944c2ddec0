/*
 * Turns text into the stored form of scrambled data files and back, and holds the settings both
 * directions must share. The settings are built on first use from the defaults and the
 * environment, then kept in one object that can be replaced. The line transform sets up its own
 * generator on each call, so equal keys give an equal sequence; the offset pair keeps no state. No
 * transform reads the settings itself: the caller passes keys and offset in.
 */
#include "CrptCodec.h"

#include <cstdlib>
#include <iostream>
#include <optional>

#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {

constexpr uint32_t kRandomStart = 0x2545F491u;  // fixed starting state of the generator
constexpr uint32_t kSeedMix = 2654435761u;      // Knuth's multiplicative hash spreads the seed bits

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The validation rules of each setting; an empty result accepts the value.
std::optional<std::string> Check(std::string_view name, const std::string& value) {
  if (name == "TRELM_PGMINFO_KEY1" || name == "TRELM_RDSWITCH_KEY1") {
    if (value.size() != 5 || !AllDigits(value)) return "must be a five-digit number";
  } else if (name == "TRELM_PGMINFO_KEY2" || name == "TRELM_RDSWITCH_KEY2") {
    if (value.size() != 1 || !AllDigits(value)) return "must be one digit";
  } else if (name == "TRELM_RD_ACCESS_WORD") {
    if (value.size() != 7) return "must have seven characters";
  } else if (name == "TRELM_DATA_OFFSET") {
    // Small enough that no printable character becomes a control character that ends a line.
    if (!AllDigits(value) || value.size() > 2 || std::atoi(value.c_str()) < 1 || std::atoi(value.c_str()) > 18)
      return "must be a number from 1 to 18";
  } else if (name == "TRELM_DATA_MARKER") {
    if (value.size() != 3 || static_cast<unsigned char>(value[0]) < 0x20) return "must have three characters";
  }
  return std::nullopt;
}

// The first call, even one made to replace the settings, reads the environment and reports
// problems; later changes to the environment have no effect.
ScrambleSettings& Current() {
  static ScrambleSettings settings = [] {
    std::vector<std::string> problems;
    ScrambleSettings s = ScrambleSettingsFromEnvironment(&problems);
    for (const std::string& p : problems) std::cerr << p << '\n';
    return s;
  }();
  return settings;
}

}  // namespace

ScrambleSettings ScrambleSettingsFromEnvironment(std::vector<std::string>* problems) {
  ScrambleSettings s;
  auto take = [&](const char* name, std::string& field) {
    const char* value = std::getenv(name);
    // An unset variable keeps the default silently, while one set to empty text fails its check
    // and is reported.
    if (value == nullptr) return;
    if (auto problem = Check(name, value)) {
      if (problems != nullptr) problems->push_back(std::string(name) + " ignored: " + *problem);
      return;
    }
    field = value;
  };
  take("TRELM_PGMINFO_KEY1", s.ProgramInfoKey1);
  take("TRELM_PGMINFO_KEY2", s.ProgramInfoKey2);
  take("TRELM_RDSWITCH_KEY1", s.RDSwitchKey1);
  take("TRELM_RDSWITCH_KEY2", s.RDSwitchKey2);
  take("TRELM_RD_ACCESS_WORD", s.RDAccessWord);
  take("TRELM_DATA_MARKER", s.DataMarker);
  // The offset goes through text so that the same check applies; if the variable is refused, the
  // default converts back unchanged.
  std::string offset = std::to_string(s.DataOffset);
  take("TRELM_DATA_OFFSET", offset);
  s.DataOffset = std::atoi(offset.c_str());
  return s;
}

const ScrambleSettings& CurrentScrambleSettings() { return Current(); }
void SetScrambleSettings(const ScrambleSettings& settings) { Current() = settings; }

void ScrambleRandom::Reset() { state_ = kRandomStart; }
// Mixes into the current state, so Reset must come first; the same seed applied twice would cancel
// itself.
void ScrambleRandom::Seed(int32_t seed) { state_ ^= static_cast<uint32_t>(seed) * kSeedMix; }
double ScrambleRandom::Next() {
  state_ = 1664525u * state_ + 1013904223u;
  return static_cast<double>(state_ >> 8) / 16777216.0;  // the upper 24 bits
}

std::vector<std::string> CrptLineTransform(const std::vector<std::string>& lines, std::string_view key1,
                                           std::string_view key2) {
  const vb::Long seed = vb::CLng(vb::CDbl(key1));
  const vb::Long scale = vb::CLng(vb::CDbl(key2));
  ScrambleRandom random;
  random.Reset();
  random.Seed(seed);
  std::vector<std::string> result(lines.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    result[k].reserve(lines[k].size());
    for (char c : lines[k]) {
      // One number is drawn per character and none at a line end, so a lost character shifts
      // everything after it. With scale 7, a draw of 0.5 gives 3.5, rounded to 4: code 65 becomes
      // 69, and 69 with 4 gives 65 again.
      const auto r = static_cast<uint32_t>(vb::Round(random.Next() * scale));
      result[k].push_back(static_cast<char>((r ^ static_cast<unsigned char>(c)) & 0xFF));
    }
  }
  return result;
}

std::string CrptDataScramble(std::string_view plain, int offset) {
  std::string out;
  out.reserve(plain.size());
  for (char c : plain) {
    const int code = static_cast<unsigned char>(c) - offset;
    // With offset 7, code 17 would become 10, a line feed, and is refused; a space (32) becomes
    // 25.
    if (code < 0 || code == '\r' || code == '\n') vb::Raise(vb::err::InvalidCall);
    out.push_back(static_cast<char>(code));
  }
  return out;
}

std::string CrptDataUnscramble(std::string_view stored, int offset) {
  std::string out;
  out.reserve(stored.size());
  for (char c : stored) {
    const int code = static_cast<unsigned char>(c) + offset;
    // With offset 7, stored code 250 would give 257, which no single byte holds.
    if (code > 255) vb::Raise(vb::err::InvalidCall);
    out.push_back(static_cast<char>(code));
  }
  return out;
}

}  // namespace trelm
