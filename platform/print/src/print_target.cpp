/*
 * Decides where a print job goes and who asks the user for a printer. MakePrintTarget uses an
 * installed factory first, and otherwise builds a Qt printer from CurrentPrinterName. The factory,
 * selection, stored name and presenter are function-local statics shared by the whole process, and
 * the Set functions return the previous value so a caller can restore it.
 */
#include "print/print_target.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "vb/error.h"

namespace print {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

class DesktopPrinter : public PrintTarget {
 public:
  explicit DesktopPrinter(std::string name) : name_(std::move(name)), printer_(QPrinter::HighResolution) {}
  QPagedPaintDevice& Begin(const std::string& jobName) override {
    // An empty name leaves QPrinter on the system's default printer, so the check below then fails
    // only if there is none.
    if (!name_.empty()) printer_.setPrinterName(Q(name_));
    if (!printer_.isValid() || printer_.printerName().isEmpty())
      vb::Raise(482, name_.empty() ? "No printer has been found" : "The printer " + name_ + " cannot be reached",
                "PrintPreview");
    printer_.setFullPage(true);  // the page's origin is the paper's corner
    printer_.setDocName(Q(jobName));
    return printer_;
  }

 private:
  std::string name_;
  QPrinter printer_;
};

// Qt's printer dialog over the active window.
class QtPrinterSetup : public PrinterSetupPresenter {
 public:
  // The name goes in as the preselection and is overwritten only on acceptance. Other dialog
  // settings end with the local printer.
  bool ShowPrinterSetup(std::string& printerName) override {
    QPrinter printer;
    if (!printerName.empty()) printer.setPrinterName(Q(printerName));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    if (dialog.exec() != QDialog::Accepted) return false;
    printerName = printer.printerName().toStdString();
    return true;
  }
};

PrintTargetFactory& Factory() {
  static PrintTargetFactory factory;
  return factory;
}

std::string& OwnChoice() {
  static std::string name;
  return name;
}

PrinterSelection& Selection() {
  static PrinterSelection selection;
  return selection;
}

std::shared_ptr<PrinterSetupPresenter>& Presenter() {
  static std::shared_ptr<PrinterSetupPresenter> presenter;
  return presenter;
}

}  // namespace

std::unique_ptr<PrintTarget> MakePrinterTarget(const std::string& printerName) {
  return std::make_unique<DesktopPrinter>(printerName);
}

PrintTargetFactory SetPrintTargetFactory(PrintTargetFactory factory) {
  PrintTargetFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

std::unique_ptr<PrintTarget> MakePrintTarget() {
  // An installed factory gets no printer name, so the current choice does not reach it from here.
  if (Factory()) return Factory()();
  return MakePrinterTarget(CurrentPrinterName());
}

PrinterSelection SetPrinterSelection(PrinterSelection selection) {
  PrinterSelection previous = std::move(Selection());
  Selection() = std::move(selection);
  return previous;
}

// Current and Choose are tested separately: with only Choose set, a chosen name goes to the hook
// while this still returns the stored one.
std::string CurrentPrinterName() { return Selection().Current ? Selection().Current() : OwnChoice(); }

void ChoosePrinter(const std::string& name) {
  if (Selection().Choose) Selection().Choose(name);
  else OwnChoice() = name;
}

std::shared_ptr<PrinterSetupPresenter> SetPrinterSetupPresenter(std::shared_ptr<PrinterSetupPresenter> presenter) {
  std::shared_ptr<PrinterSetupPresenter> previous = std::move(Presenter());
  Presenter() = std::move(presenter);
  return previous;
}

PrinterSetupPresenter& CurrentPrinterSetupPresenter() {
  // The default is stored on first use, so a later SetPrinterSetupPresenter returns it, not null.
  // The reference lasts only while something owns the presenter.
  if (!Presenter()) Presenter() = std::make_shared<QtPrinterSetup>();
  return *Presenter();
}

}  // namespace print
