// The main window's entries of the three property calculators: each shows the program's one window
// of its calculator.
#include "FBrinePP.h"
#include "FCondRPP.h"
#include "FContainer.h"
#include "FEvapRPP.h"

namespace trelm {

void AttachPropertyCalculators(FContainer& main) {
  main.mnuApplicationCondPP.Click = [] { FCondRPP::ShowNew(); };
  main.mnuApplicationEvapPP.Click = [] { FEvapRPP::ShowNew(); };
  main.mnuApplicationBrinePP.Click = [] { FBrinePP::ShowNew(); };
}

}  // namespace trelm
