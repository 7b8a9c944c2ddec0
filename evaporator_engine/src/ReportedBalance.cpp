// The last check of a tube-side rating: the block reported is a state of the exchanger.
#include "ReportedBalance.h"

#include <algorithm>
#include <cmath>

#include "engine_common/ST_mERROR.h"

namespace morvi {

namespace {
constexpr int kCapacity = 41;     // quantity of a power in a warning entry
constexpr int kTemperature = 1;   // quantity of a temperature
// The figures are the Singles of the output: no tolerance is finer than their digits.
constexpr double kSingleShare = 1e-5;
}  // namespace

std::string ReportedBlockStop(const ReportedBlockFigures& b, const std::vector<FacingTemperatures>& ends) {
  // A figure that is not a number never agrees (a balance that cannot be formed is open).
  const auto apart = [&](double x, double y, double tolerance) {
    return !(std::abs(x - y) <= std::max(tolerance, kSingleShare * std::abs(b.capacity)));
  };
  if (apart(b.secondaryHeat, b.capacity, b.secondaryTolerance) ||
      (b.duty != 0 && apart(b.enteredHeat, b.duty, b.dutyTolerance)))
    return st::AddWarning("", "W5590", st::Figure(b.capacity, 0), st::Figure(b.secondaryHeat, 0), kCapacity);
  if (apart(b.refrigerantHeat, b.capacity, b.refrigerantTolerance))
    return st::AddWarning("", "W5591", st::Figure(b.capacity, 0), st::Figure(b.refrigerantHeat, 0), kCapacity);
  for (const FacingTemperatures& e : ends) {
    const bool inOrder = e.refrigerantWarmer ? e.refrigerant > e.secondary : e.refrigerant < e.secondary;
    if (!inOrder)
      return st::AddWarning("", "W5592", st::Figure(e.refrigerant), st::Figure(e.secondary), kTemperature);
  }
  return {};
}

}  // namespace morvi
