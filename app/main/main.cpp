// The desktop program: the windowing session, the message dialogs, and the splash window as the start
// of everything else.
#include <memory>

#include "FCond.h"
#include "FContainer.h"
#include "FStartup.h"
#include "forms/application.h"

int main(int argc, char** argv) {
  forms::StartSession(argc, argv, "TRELM");
  forms::InstallQtMessagePresenter();
  trelm::FContainer::ApplicationAttachers().push_back(&trelm::AttachCondenserForms);
  {
    auto splash = std::make_shared<trelm::FStartup>();
    splash->Load();  // the loaded forms keep it until its first timer tick
  }
  return forms::RunEventLoop();
}
