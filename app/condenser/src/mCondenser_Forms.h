#pragma once
// The condenser module's list fillers for the forms: the pass counts and the tube materials a
// configuration and secondary fluid offer.
#include <string>
#include <vector>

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

// What the cascade's lists offer for a configuration (pass code) and secondary fluid, read from the
// same queries the lists are filled from, without a form: the tube materials; the series of a tube
// material; the models of a series, "-- ALL --" first. An import checks a file's names against them
// before it changes a list. Errors go to the caller.
std::vector<std::string> TubeMaterialsOffered_C(const std::string& cfg, vb::Single fluidCode);
std::vector<std::string> SeriesOffered_C(const std::string& cfg, vb::Single fluidCode, const std::string& tubeMaterial);
std::vector<std::string> ModelsOffered_C(const std::string& cfg, const std::string& series);

}  // namespace trelm
