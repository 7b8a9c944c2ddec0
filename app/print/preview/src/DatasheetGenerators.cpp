// The datasheets the program prints: one line per generator, under the name the dispatch table
// gives it.
#include "mDatasheetDispatch.h"
#include "mPrintRoutine_Frame.h"

namespace trelm {

std::map<std::string, DatasheetGenerator>& DatasheetGenerators() {
  static std::map<std::string, DatasheetGenerator> generators = {
      {"GenerateDoc_CondOut", &GenerateDoc_CondOut},
      {"GenerateDoc_CondOutNEW", &GenerateDoc_CondOutNEW},
      {"GenerateDoc_DesupOut", &GenerateDoc_DesupOut},
      {"GenerateDoc_Evap", &GenerateDoc_Evap},
      {"GenerateDoc_EvapNEW", &GenerateDoc_EvapNEW},
      {"GenerateDoc_Evap_HP", &GenerateDoc_Evap_HP},
      {"GenerateDoc_Evap_HPNEW", &GenerateDoc_Evap_HPNEW},
      {"GenerateDoc_FloodedEv", &GenerateDoc_FloodedEv},
      {"GenerateDoc_OilHeater", &GenerateDoc_OilHeater},
  };
  return generators;
}

}  // namespace trelm
