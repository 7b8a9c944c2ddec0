#pragma once
// The printers the program prints on: the desktop's printer list, the system's default printer read
// from the user's profile, and the program's current printer, which the printer selection sets and
// the printouts use.
#include <memory>
#include <string>
#include <vector>

namespace trelm {

// One installed printer.
struct PrinterEntry {
  std::string DeviceName;
  std::string DriverName;
};

// The parts of the profile value "device" of section "windows": device, driver and port joined by
// commas, for example "Office Printer,winspool,Ne01:".
struct DefaultPrinterInfo {
  std::string DeviceName;
  std::string DriverName;
  std::string PortName;
};

// Where the printer list comes from: the desktop's print system, or a test's list.
class PrinterPlatform {
 public:
  virtual ~PrinterPlatform() = default;
  // The installed printers, in the desktop's order.
  virtual std::vector<PrinterEntry> Printers() = 0;
  // The user's system profile value "device" of section "windows": the default printer as
  // "device,driver,port"; "" when the desktop has no default printer.
  virtual std::string DefaultDeviceProfile() = 0;
};

// Installs the platform (nullptr restores the desktop's) and returns the previous one.
std::shared_ptr<PrinterPlatform> SetPrinterPlatform(std::shared_ptr<PrinterPlatform> platform);
PrinterPlatform& CurrentPrinterPlatform();

// The device name chosen in the printer selection: empty at start, set by the dialog's first load
// (the default printer) and by its OK. Lives until the program ends; it is not saved.
extern std::string SelectedPrinter;

// The program's current printer; an empty device name means the desktop's default printer.
const PrinterEntry& CurrentPrinter();
void SetCurrentPrinter(const PrinterEntry& printer);

// One value of an initialisation profile: with a file name that is empty or blank, the user's system
// profile; otherwise the named file (sections "[name]", lines "key=value", names in any letter case).
// A missing key, section or file gives `defaultValue`. The value comes back as the profile functions
// return it from their 256-character buffer: at most 255 characters.
std::string GetProfileValue(const std::string& section, const std::string& key, const std::string& defaultValue,
                            const std::string& file);

// The system's default printer, split at the first two commas of the profile value (further commas
// stay in the port). A value without commas is all device name; parts that are missing are empty.
void GetDefaultPrinter(DefaultPrinterInfo& info);

}  // namespace trelm
