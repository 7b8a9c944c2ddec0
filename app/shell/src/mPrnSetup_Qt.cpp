// The desktop's printers through Qt's print support (the CUPS printers on this desktop).
#include <QPrinterInfo>
#include <QString>

#include "mPrnSetup.h"

namespace trelm {

namespace {

std::string S(const QString& q) { return q.toStdString(); }

class DesktopPrinters : public PrinterPlatform {
 public:
  std::vector<PrinterEntry> Printers() override {
    std::vector<PrinterEntry> list;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
      list.push_back({S(p.printerName()), S(p.makeAndModel())});
    return list;
  }
  std::string DefaultDeviceProfile() override {
    const QPrinterInfo p = QPrinterInfo::defaultPrinter();
    if (p.isNull()) return {};
    // The print system names no port: the third part stays empty.
    return S(p.printerName()) + "," + S(p.makeAndModel()) + ",";
  }
};

}  // namespace

std::shared_ptr<PrinterPlatform> MakeDesktopPrinterPlatform() { return std::make_shared<DesktopPrinters>(); }

}  // namespace trelm
