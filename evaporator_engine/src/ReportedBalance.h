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
// rating takes the fluid's properties at its own mean temperature).
inline constexpr double kEntryShare = 0.001;

// The tolerances of block B, the state the dew-temperature search reports with the secondary fluid
// held at its entered outlet, as shares of the required duty, derived from the search's tolerance
// `searchShare` (TolTdew / 100) and the share `metShare` to which block B met the duty (the search's
// tolerance, twice it where the search ran its passes to the end and accepts that):
// - the entered duty and the fluid's heat over the entered temperatures: a duty the form balanced
//   (kEntryShare), or a duty that is itself a rating's result met to the search's tolerance (a
//   catalogue line written from one), lies within their sum of the fluid's heat;
// - block B's capacity and the fluid's heat: the duty's share and the share block B met the duty to,
//   wherever in that band the search ends, so that the check decides on the entries, not on the
//   start the search took (the entries' share alone decides: EnteredDutyShare).
inline double EnteredDutyShare(double searchShare) { return searchShare + kEntryShare; }
inline double HeldBlockShare(double searchShare, double metShare) { return metShare + EnteredDutyShare(searchShare); }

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
  // A block rated for an entered duty (block B): the secondary fluid's heat over the entered
  // temperatures (`enteredHeat`, W, with the properties the block reports) must carry that duty to
  // `dutyTolerance` as well (W), or the block is no state however near its capacity landed.
  // duty 0: the block holds no entered duty.
  double duty = 0, enteredHeat = 0, dutyTolerance = 0;
};

// The one-entry list of the stop for the block, or empty when the block is a state of the exchanger.
// The balances are judged before the temperatures (a block whose heat is wrong has no order to
// judge): the secondary fluid's heat against the entered duty and the capacity (both quoted with the
// capacity, W5590), then the refrigerant's; of the temperatures, the first pair out of order.
std::string ReportedBlockStop(const ReportedBlockFigures& block, const std::vector<FacingTemperatures>& ends);

}  // namespace morvi
