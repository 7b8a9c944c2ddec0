/*
 * Builds the fluid selection and dew temperature that box limits are worked out from. Fluids come
 * either from list positions in the window or from the codes in a job file, and both routes fill
 * the secondary fluid through one helper. The dew temperature is added afterwards, because its own
 * limits depend on the fluids already in the basis.
 */
#include "mLimitBasis.h"

#include "mGenericUtility.h"
#include "mJobFile.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"

namespace trelm {

namespace {
// The secondary fluid of list position `index` with the concentration it will be used at.
void SetSecondary(FluidSelection& f, const FormFluidLists& lists, vb::Integer index, bool userDefinedInUse,
                  std::optional<double> concentration) {
  f.Secondary = FluidAt(lists.Secondaries, index);
  f.SecondaryDataCode = vb::CLng(lists.SecondaryDataCode(index));
  f.UserDefinedSecondary = userDefinedInUse;
  // Reads the entry stored above, so the secondary fluid must be set first.
  f.Concentration = UsableConcentration(*f.Secondary, concentration);
}
}  // namespace

FluidSelection ShownFluids(const FormFluidLists& lists, vb::Integer refrigerant, const std::string& refrigerantShown,
                           vb::Integer secondary, bool userDefinedInUse, std::optional<double> concentration) {
  FluidSelection f;
  if (refrigerant >= 0) {
    f.RefrigerantCode = vb::CLng(FluidAt(lists.Refrigerants, refrigerant).FluidCode);
    f.Refrigerant = refrigerantShown;
  }
  if (secondary >= 0) SetSecondary(f, lists, secondary, userDefinedInUse, concentration);
  return f;
}

FluidSelection JobFluids(const FormFluidLists& lists, vb::Single refrigerantCode, vb::Single secondaryCode,
                         bool userDefinedInUse, std::optional<double> concentration) {
  FluidSelection f;
  // Position 0 is a valid match; only -1, an unknown code, leaves the refrigerant fields at their
  // defaults.
  if (const vb::Integer ref = FindFluidByCode(lists.Refrigerants, refrigerantCode); ref >= 0) {
    f.RefrigerantCode = vb::CLng(lists.Refrigerants[static_cast<size_t>(ref)].FluidCode);
    f.Refrigerant = lists.Refrigerants[static_cast<size_t>(ref)].Name;
  }
  if (const vb::Integer brine = FindFluidByCode(lists.Secondaries, secondaryCode); brine >= 0)
    SetSecondary(f, lists, brine, userDefinedInUse, concentration);
  return f;
}

void SetBasisDew(LimitBasis& basis, const std::string& dewText,
                 const std::function<BoxLimits(const LimitBasis&)>& dewLimits) {
  // Cleared before dewLimits runs, so an earlier dew temperature cannot influence the limits, and
  // a rejected or empty text leaves none behind.
  basis.Dew.reset();
  basis.DewDisplay = 0;
  basis.DewShown.clear();
  const BoxLimits limits = dewLimits(basis);
  if (dewText.empty() || !IsWithinBoxLimits(dewText, limits)) return;
  vb::Integer flag = 0;
  // Either separator is accepted: "4,5" gives 4.5 here, while DewShown keeps "4,5" followed by the
  // unit.
  const double display = vb::CDbl(ReplaceAll(dewText, ",", "."));
  basis.Dew = UnitCoversion(vb::CSng(display), ProgramGlobals.ActiveUnitSystem, -1, UnitQuantity::Temperature, flag);
  basis.DewDisplay = display;
  basis.DewShown = dewText + " " + limits.Unit;
}

}  // namespace trelm
