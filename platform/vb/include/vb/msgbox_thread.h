#pragma once
// A message presenter of one thread: over the process's presenter (vb/msgbox.h) for the messages
// that thread shows. A thread that works for the user-interface thread collects its messages this
// way, for that thread to show in their order.
#include "vb/msgbox.h"

namespace vb {

// Installs `presenter` for the calling thread alone (nullptr: the process's presenter again) and
// returns the thread's previous one. CurrentMessagePresenter() gives the thread's own when it has one.
MessagePresenter* SetThreadMessagePresenter(MessagePresenter* presenter);

}  // namespace vb
