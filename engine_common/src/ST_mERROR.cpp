/*
 * Turns raised errors into the number and text that callers receive, and builds, merges and
 * formats the warnings they quote. A warning list is one string of entries, each written as
 * code_value_limit_quantity and closed by a slash, so underscore and slash act as separators when
 * lists are merged. A code enters a list once, and the first entry for it stands.
 */
#include "engine_common/ST_mERROR.h"

#include <cmath>
#include <limits>

#include "vb/convert.h"

namespace st {

namespace {

struct PhysPropErrorText {
  uint32_t raised;
  vb::Long lngErr;
  const char* text;
};

constexpr PhysPropErrorText kPhysPropErrors[] = {
    {0x800403E8u, kPhysPropDataUnreadable, "[VORTAX.DLL] Data could not be read from file Fl_data.bnr!"},
    {0x800403F2u, kPhysPropFileNotOpened, "[VORTAX.DLL] Fl_data.bnr could not be opened!"},
    {0x800403FCu, kPhysPropInvalidProperty, "[VORTAX.DLL] You try to get an invalid property!"},
    {0x80040406u, kPhysPropFluidNotSet, "[VORTAX.DLL] Fluid not set!"},
};

// Error numbers that callers would not see as failures (they test lngErr > 0), or that would be
// read as one of the reserved statuses, are reported as a positive run-time number instead: the
// number without its sign bit, which keeps an object error's code recognisable (base + 1001 becomes
// 0x403E9 = 263145), or 5 where even that collides with a reserved status.
vb::Long PositiveErrorNumber(int32_t n) {
  if (n > 0 && n != kBlockingCheck) return n;
  const vb::Long cleared = static_cast<vb::Long>(static_cast<uint32_t>(n) & 0x7FFFFFFFu);
  const bool reserved = cleared == 0 || cleared == kBlockingCheck || cleared == kPhysPropDataUnreadable ||
                        cleared == kPhysPropFileNotOpened || cleared == kPhysPropInvalidProperty ||
                        cleared == kPhysPropFluidNotSet;
  // Zero and 0x80000000 both clear to 0, which a caller would read as success, so they come back
  // as InvalidCall.
  return reserved ? vb::err::InvalidCall : cleared;
}

std::string ValueText(const com::Variant& v) {
  if (const auto* s = v.Get<std::string>()) return *s;
  return v.ToString();
}

}  // namespace

void BuildErrorMessage(std::string_view procName, const vb::Error& error, vb::Long& lngErr, std::string& sErrMsg) {
  const auto raised = static_cast<uint32_t>(error.Number());
  std::string text;
  bool known = false;
  for (const auto& e : kPhysPropErrors) {
    if (e.raised == raised) {
      lngErr = e.lngErr;
      text = e.text;
      known = true;
      break;
    }
  }
  if (!known) {
    lngErr = PositiveErrorNumber(error.Number());
    text = error.Description();
    if (text.empty()) text = vb::ErrorText(error.Number());
    // When the reported number differs from the raised one, the raised bits go into the text:
    // 0x800403E9 is reported as 263145 and its text ends in (&H800403E9).
    if (lngErr != error.Number()) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "&H%08X", raised);
      text += std::string(" (") + hex + ")";
    }
  }
  sErrMsg = text + "\r\n" + std::string(procName);
}

std::string AddWarning(const std::string& list, std::string_view code, const com::Variant& value,
                       const com::Variant& limit, vb::Long quantity) {
  // A repeated code returns the list as it was, so the value and limit quoted first are kept. With
  // an empty list, W0803, 0.480, 0.475 and 18 give "W0803_0.480_0.475_18/".
  if (list.find(code) != std::string::npos) return list;
  std::string out = list;
  out.append(code);
  out += '_';
  out += ValueText(value);
  out += '_';
  out += ValueText(limit);
  out += '_';
  out += std::to_string(quantity);
  out += '/';
  return out;
}

std::string Figure(double value, int decimals) {
  // Written as a negated comparison so that NaN takes this exit too, along with magnitudes too
  // large for the conversion to single below.
  if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) return vb::CStr(value);
  std::string text = vb::CStr(vb::CSng(value));
  // Zeros appended after an exponent would change the number, so such text is returned unpadded.
  if (text.find('E') != std::string::npos) return text;
  const char separator = vb::DecimalSeparator();
  size_t at = text.find(separator);
  if (at == std::string::npos) {
    if (decimals <= 0) return text;
    at = text.size();
    text += separator;
  }
  // This only pads and never rounds: with three decimals asked for, 0.5 becomes 0.500 while
  // 0.12345 keeps all its digits.
  const int have = static_cast<int>(text.size() - at - 1);
  if (have < decimals) text.append(static_cast<size_t>(decimals - have), '0');
  return text;
}

QuotedPair QuotePair(double value, double limit, int decimals) {
  return {Figure(value, decimals), Figure(limit, decimals)};
}

std::string MergeWarnings(std::string list, const std::string& extra) {
  size_t start = 0;
  while (start < extra.size()) {
    size_t end = extra.find('/', start);
    if (end == std::string::npos) end = extra.size();
    const std::string entry = extra.substr(start, end - start);
    if (!entry.empty()) {
      const std::string code = entry.substr(0, entry.find('_'));
      // The test runs against the growing list, so a code that occurs twice within extra is also
      // added just once.
      if (list.find(code + "_") == std::string::npos) list += entry + "/";
    }
    start = end + 1;
  }
  return list;
}

}  // namespace st
