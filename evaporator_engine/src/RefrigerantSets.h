#pragma once
// The refrigerant's property sets kept on the thread. A full set (mode 1) is a function of the
// fluid, the saturation source (boCASFluid) and its inputs alone: an evaporating set (CalculateRPP)
// of the dew temperature, the outlet superheat, the liquid line's bubble temperature and
// subcooling, the inlet quality and the two pressure drops; a condensing set (CalculateRPP_CO) of the
// dew temperature, the entering vapour's superheat, the subcooling, the maximum pressure and the two
// pressure drops. A rating asks its set at many dew temperatures (the search's passes, the capacity
// scan's grid points), and the ratings of one selection or catalogue line ask the same fluid at the
// same grid points: each set is computed once and kept, so that asking it again costs a look-up and
// a copy of the fields the set writes.
//
// Kept are the sets that succeed without a word in the status pair (no refusal, no warning); any
// other request is computed as before. A set written into a record keeps the record's other fields
// (those no set of its kind writes), as the computation itself does. A set is kept for the fluid the
// component holds on the refrigerant's side when it is asked (its molar mass and critical point),
// whoever selected it. The kept sets are forgotten when the thread selects another refrigerant or
// another data folder, when another property component answers, and when they reach kMaxKeptSets.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/MORVI_mRPP.h"
#include "vb/types.h"

namespace morvi {

inline constexpr std::size_t kMaxKeptSets = 4096;

// EvaporatingForZones: an evaporating set without the two phases at the inlet state (InletPhases::Left).
enum class SetKind { Evaporating, Condensing, EvaporatingForZones };

// The full evaporating set of the fluid rec.lngCode at these inputs into `rec`, through the status
// pair as CalculateRPP reports. Any mode but 1 is computed every time. With InletPhases::Left the
// set for the zones of a rating's passes (the two phases at the inlet left as they were), answered
// from a kept full set of the same inputs too.
void EvaporatingSetAt(double tdew, double dtsuph, double tcbub, double dtsubc, double xi, double dpvap, double dpsuph,
                      st::FluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg, vb::Integer mode,
                      st::InletPhases inletPhases = st::InletPhases::Taken);

// The full condensing set, as CalculateRPP_CO reports it.
void CondensingSetAt(double tdew, double dtsuph, double dtsubc, double pmax, double dpsuph, double dpcon,
                     st::FluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg, vb::Integer mode);

// Whether field n (1..FluidProperties::kFieldCount) belongs to what a full set of `kind` writes.
bool SetWrites(SetKind kind, int n);

// Forgets this thread's kept sets (another fluid or data folder selected).
void ForgetRefrigerantSets();

// While one lives, the sets this thread asks are keyed on the fluid the component held on the tube
// side when it was made, instead of asking the component for it at every set: for the passes of
// one search, which select no fluid. A selection made meanwhile forgets it with the kept sets.
class TubeSideFluidHeld {
 public:
  TubeSideFluidHeld();
  ~TubeSideFluidHeld();
  TubeSideFluidHeld(const TubeSideFluidHeld&) = delete;
  TubeSideFluidHeld& operator=(const TubeSideFluidHeld&) = delete;

 private:
  std::optional<std::array<uint64_t, 3>> outer_;
};

// How many sets this thread keeps, and how many requests a kept set answered (for tests).
std::size_t KeptRefrigerantSets();
std::size_t RefrigerantSetsReused();

}  // namespace morvi
