#pragma once
// The splash window the program starts with: it reads the program information, fills the program's
// state from the data files (InitSession) and, at its first timer tick after that, opens the main
// window and closes itself.
#include "forms/form.h"

namespace trelm {

class FStartup : public forms::Form {
 public:
  FStartup();

  forms::Image& Picture1 = Add<forms::Image>("Picture1");
  forms::Image& Image1 = Add<forms::Image>("Image1");
  forms::Image& Image2 = Add<forms::Image>("Image2");
  forms::Label& Label1 = Add<forms::Label>("Label1");
  forms::Timer& Timer1 = AddTimer("Timer1");

  // True once InitSession has run to its end.
  bool SessionReady() const { return sessionReady_; }

 protected:
  void Form_Load() override;
  // Closing the splash by hand before it hands over would leave the program running without a
  // window: the splash stays until the main window is open.
  void Form_QueryUnload(bool& cancel, vb::Integer unloadMode) override;

 private:
  void Timer1_Timer();
  bool sessionReady_ = false;
  bool handedOver_ = false;
};

}  // namespace trelm
