#pragma once
// What the limits of a rating form's boxes are worked out for: the fluids and the dew temperature
// that the refrigerant and secondary-fluid limits follow. The three rating forms (condenser,
// evaporator and heat pump, desuperheater) take it from the window as it stands, or from a job file
// before any of its fluids is selected, each with its own fluid lists: the lists are arguments, the
// shape is one.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mGenericUtility_Forms.h"
#include "mPropertyDataRange.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

// The lists a form chooses its fluids from, and how the property data know a secondary fluid of
// its list (the engine code at a list position: a form may rate sea water as water).
struct FormFluidLists {
  const std::vector<FluidListEntry>& Refrigerants;
  const std::vector<FluidListEntry>& Secondaries;
  vb::Single (*SecondaryDataCode)(vb::Integer index);
};

struct LimitBasis {
  FluidSelection Fluids;
  // The evaporator form: the rating is an evaporator's (False: a heat pump's condenser).
  bool Evaporator = true;
  // The dew temperature (degC) the vapour limits follow, when the dew box takes its text.
  std::optional<double> Dew;
  double DewDisplay = 0;  // the dew box's number (display units), when Dew is given
  std::string DewShown;   // as the dew box shows it, with its unit
};

// The fluids as the window shows them: the entries at the lists' positions (-1: none chosen), the
// refrigerant named as its list shows it, the user's own secondary fluid in use or not, and the
// number in the concentration box (nullopt: empty or no number).
FluidSelection ShownFluids(const FormFluidLists& lists, vb::Integer refrigerant, const std::string& refrigerantShown,
                           vb::Integer secondary, bool userDefinedInUse, std::optional<double> concentration);

// The fluids a job file names by their codes (a code its list does not hold: none chosen), with the
// job's user-defined fluid in use or not and its concentration line. A job's basis holds no dew
// temperature: the entries' relations to each other (a vapour temperature above the dew
// temperature, within the superheated data there) are the run's to check, as they are for entries
// typed one after another; a job is refused only for what its own fluids cannot take.
FluidSelection JobFluids(const FormFluidLists& lists, vb::Single refrigerantCode, vb::Single secondaryCode,
                         bool userDefinedInUse, std::optional<double> concentration);

// The basis's dew temperature from the text of the dew box (display units of the active system),
// when the box takes it by the limits dewLimits gives for the basis without a dew temperature;
// otherwise the basis has none.
void SetBasisDew(LimitBasis& basis, const std::string& dewText,
                 const std::function<BoxLimits(const LimitBasis&)>& dewLimits);

}  // namespace trelm
