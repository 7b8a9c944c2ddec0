// The main window's entries of the three property calculators: each shows the program's one window
// of its calculator.
#include "FBrinePP.h"
#include "FCondRPP.h"
#include "FContainer.h"
#include "FEvapRPP.h"

namespace trelm {

void AttachPropertyCalculators(FContainer& main) {
  main.mnuApplicationCondPP.Click = [] { FCondRPP::ShowDefault(); };
  main.mnuApplicationEvapPP.Click = [] { FEvapRPP::ShowDefault(); };
  main.mnuApplicationBrinePP.Click = [] { FBrinePP::ShowDefault(); };
}

}  // namespace trelm
