#pragma once
// Where the print-preview control prints: a print target, which the program points at its current
// printer and tests replace (a test's target renders the printout into a PDF file), and the printer
// set-up dialog behind a presenter that tests script.
//
// The program links the print layer to its printer selection through SetPrinterSelection: the
// printer the desktop target prints on, and the choice a confirmed set-up makes.
#include <functional>
#include <memory>
#include <string>

class QPagedPaintDevice;

namespace print {

class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  // Starts the print job and gives the device its pages are painted on; the print layer sets A4
  // portrait without margins. Raises 482 when the printer cannot be reached.
  virtual QPagedPaintDevice& Begin(const std::string& jobName) = 0;
  // Ends the job after the last page (the device's painter has ended).
  virtual void Finish() {}
};

// The desktop's printer of that name ("" for the desktop's default printer).
std::unique_ptr<PrintTarget> MakePrinterTarget(const std::string& printerName);

// Makes the target of each print job. The default makes the desktop printer of the printer
// selection. Returns the previous factory; an empty function restores the default.
using PrintTargetFactory = std::function<std::unique_ptr<PrintTarget>()>;
PrintTargetFactory SetPrintTargetFactory(PrintTargetFactory factory);
std::unique_ptr<PrintTarget> MakePrintTarget();

// The program's current printer: the device name to print on ("" = the desktop's default) and what
// a confirmed printer set-up chose. Without a selection of the program's, the print layer keeps the
// choice itself. Returns the previous one.
struct PrinterSelection {
  std::function<std::string()> Current;
  std::function<void(const std::string&)> Choose;
};
PrinterSelection SetPrinterSelection(PrinterSelection selection);
std::string CurrentPrinterName();
// Records a confirmed set-up's choice in the selection.
void ChoosePrinter(const std::string& name);

// The printer set-up dialog: shows the printers with `printerName` chosen; on OK returns true with
// the chosen printer's name in `printerName`, on Cancel false with the name unchanged.
class PrinterSetupPresenter {
 public:
  virtual ~PrinterSetupPresenter() = default;
  virtual bool ShowPrinterSetup(std::string& printerName) = 0;
};
// Installs a presenter (nullptr restores Qt's printer dialog) and returns the previous one.
std::shared_ptr<PrinterSetupPresenter> SetPrinterSetupPresenter(std::shared_ptr<PrinterSetupPresenter> presenter);
PrinterSetupPresenter& CurrentPrinterSetupPresenter();

}  // namespace print
