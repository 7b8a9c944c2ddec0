#pragma once
// The last check of every rating with the refrigerant in the tubes (the dry-expansion evaporator's
// and the heat-pump condenser's, newer and older drivers): a block leaves the driver only as a state
// of the exchanger. Its capacity, the heat the secondary fluid carries over the temperatures the
// block reports (volume flow x density x specific heat x its change, with the properties the block
// reports) and the heat the refrigerant flow carries between its entering and leaving enthalpies
// (of the property set the block was rated with) agree within the rating's tolerance, and each
// refrigerant temperature lies on the right side of the secondary-fluid temperature it faces.
// Otherwise the rating stops with an entry of its own that quotes the two figures that disagree:
//   W5590  capacity and the secondary fluid's heat, W (quantity 41)
//   W5591  capacity and the refrigerant's heat, W (quantity 41)
//   W5592  a refrigerant temperature and the secondary-fluid temperature it faces, degC (quantity 1)
#include <vector>
#include <string>

namespace morvi {

// The required duty and the secondary fluid's heat over the entered temperatures agree to this share
// where the form balanced the three entries (it rounds the one it works out to a Single, and the
// rating takes the fluid's properties at its own mean temperature): a block held at the entered
// outlet that meets the duty meets the fluid's heat to the search's tolerance and this share.
inline constexpr double kEntryShare = 0.001;

// A refrigerant temperature and the secondary-fluid temperature at the same end of the exchanger,
// degC; `warmer` is the one the heat flows from.
struct FacingTemperatures {
  double refrigerant = 0, secondary = 0;
  bool refrigerantWarmer = false;  // true where the refrigerant heats the secondary fluid
};

// The figures of one block as the driver writes them.
struct ReportedBlockFigures {
  double capacity = 0;         // what the zones transfer, W
  double secondaryHeat = 0;    // what the secondary fluid gives (evaporator) or takes (heat pump), W
  double refrigerantHeat = 0;  // refrigerant mass flow x its enthalpy change, W
  double secondaryTolerance = 0, refrigerantTolerance = 0;  // how far each may stand from the capacity, W
};

// The one-entry list of the stop for the block, or empty when the block is a state of the exchanger.
// The balances are judged before the temperatures (a block whose heat is wrong has no order to
// judge); of the temperatures, the first pair out of order.
std::string ReportedBlockStop(const ReportedBlockFigures& block, const std::vector<FacingTemperatures>& ends);

}  // namespace morvi
