#pragma once
// The condenser module's list fillers for the forms: the pass counts and the tube materials a
// configuration and secondary fluid offer.
#include <string>

#include "forms/controls.h"
#include "vb/types.h"

namespace trelm {

// Appends "1", "2" and "4" to what the list already holds.
void FillComboPasses_C(forms::ComboBox& combo);

// Refills the tube-material list for the configuration and secondary fluid (the previous material
// selected again when it is still offered, else the first); with no material it shows "No available
// tube materials for the selected configuration and brine!" and empties all three lists. Errors go
// to the caller.
void FillComboTubeMaterials_C(const std::string& cfg, vb::Single fluidCode, forms::ComboBox& tubeMaterials,
                              forms::ComboBox& series, forms::ComboBox& models);

}  // namespace trelm
