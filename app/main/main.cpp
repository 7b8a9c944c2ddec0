// The desktop program: the windowing session, the message dialogs, and the splash window as the start
// of everything else.
#include <memory>

#include "FCond.h"
#include "FCondBrineDP.h"
#include "FCondNerio.h"
#include "FContainer.h"
#include "FDesupValidation.h"
#include "FEvap.h"
#include "FStartup.h"
#include "forms/application.h"
#include "mPrnSetup.h"
#include "print/print_target.h"

int main(int argc, char** argv) {
  forms::StartSession(argc, argv, "TRELM");
  forms::InstallQtMessagePresenter();
  // The print-preview control prints on the program's current printer, and its printer set-up
  // chooses that printer.
  print::SetPrinterSelection({[] { return trelm::CurrentPrinter().DeviceName; }, [](const std::string& name) {
                                trelm::PrinterEntry chosen{name, ""};
                                for (const auto& p : trelm::CurrentPrinterPlatform().Printers())
                                  if (p.DeviceName == name) chosen = p;
                                trelm::SetCurrentPrinter(chosen);
                                trelm::SelectedPrinter = name;
                              }});
  trelm::FContainer::ApplicationAttachers().push_back(&trelm::AttachCondenserForms);
  trelm::FContainer::ApplicationAttachers().push_back(&trelm::AttachCalculatorForms);
  trelm::FContainer::ApplicationAttachers().push_back(&trelm::AttachDesuperheaterForms);
  trelm::FContainer::ApplicationAttachers().push_back(&trelm::AttachBatchForms);
  trelm::FContainer::ApplicationAttachers().push_back(&trelm::AttachEvaporatorForms);
  {
    auto splash = std::make_shared<trelm::FStartup>();
    splash->Load();  // the loaded forms keep it until its first timer tick
  }
  return forms::RunEventLoop();
}
