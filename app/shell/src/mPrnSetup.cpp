#include "mPrnSetup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "vb/error.h"
#include "vb/textfile.h"
#include "vb/text.h"

namespace trelm {

// The desktop's printer list (mPrnSetup_Qt.cpp).
std::shared_ptr<PrinterPlatform> MakeDesktopPrinterPlatform();

namespace {

std::shared_ptr<PrinterPlatform>& Platform() {
  static std::shared_ptr<PrinterPlatform> platform;
  return platform;
}

PrinterEntry& Current() {
  static PrinterEntry current;
  return current;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool SameName(const std::string& a, const std::string& b) { return vb::EqualNoCase(a, b); }

// The value of key in section of a profile file; false when the file, the section or the key is
// missing.
bool ReadProfileFile(const std::string& file, const std::string& section, const std::string& key, std::string& value) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  try {
    vb::ScopedFile f(file, vb::OpenMode::Input);
    bool inSection = false;
    while (!vb::Eof(f.Number())) {
      const std::string line = Trim(vb::LineInput(f.Number()));
      if (line.empty() || line[0] == ';') continue;
      if (line.front() == '[') {
        const auto close = line.find(']');
        inSection = close != std::string::npos && SameName(Trim(line.substr(1, close - 1)), section);
        continue;
      }
      const auto eq = line.find('=');
      if (!inSection || eq == std::string::npos || !SameName(Trim(line.substr(0, eq)), key)) continue;
      value = Trim(line.substr(eq + 1));
      // A value in quotes loses them, as the profile functions return it.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      return true;
    }
  } catch (const vb::Error&) {
    // an unreadable file is a missing one
  }
  return false;
}

}  // namespace

std::string SelectedPrinter;

std::shared_ptr<PrinterPlatform> SetPrinterPlatform(std::shared_ptr<PrinterPlatform> platform) {
  std::shared_ptr<PrinterPlatform> previous = Platform();
  Platform() = std::move(platform);
  return previous;
}

PrinterPlatform& CurrentPrinterPlatform() {
  if (!Platform()) Platform() = MakeDesktopPrinterPlatform();
  return *Platform();
}

const PrinterEntry& CurrentPrinter() { return Current(); }
void SetCurrentPrinter(const PrinterEntry& printer) { Current() = printer; }

std::string GetProfileValue(const std::string& section, const std::string& key, const std::string& defaultValue,
                            const std::string& file) {
  std::string value = defaultValue;
  if (Trim(file).empty()) {
    // The user's system profile holds the default printer under "windows" / "device".
    if (SameName(section, "windows") && SameName(key, "device")) {
      const std::string device = CurrentPrinterPlatform().DefaultDeviceProfile();
      if (!device.empty()) value = device;
    }
  } else {
    ReadProfileFile(file, section, key, value);
  }
  // The single-byte buffer of 256 characters keeps 255 and the closing zero.
  std::string bytes = vb::Utf8ToLatin1(value);
  if (bytes.size() > 255) bytes.resize(255);
  return vb::Latin1ToUtf8(bytes);
}

void GetDefaultPrinter(DefaultPrinterInfo& info) {
  info = {};
  std::string s = GetProfileValue("windows", "device", "", "");
  auto comma = s.find(',');
  info.DeviceName = s.substr(0, comma);
  if (comma == std::string::npos) return;
  s = s.substr(comma + 1);
  comma = s.find(',');
  info.DriverName = s.substr(0, comma);
  if (comma != std::string::npos) info.PortName = s.substr(comma + 1);
}

}  // namespace trelm
