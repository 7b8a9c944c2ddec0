#pragma once
// A seeded random sweep of the tube-side and shell-side rating engines, reached by name through the
// program folder as the program reaches them: the draws of duties over the range each engine is sold
// for, and the checks every result must pass whatever the duty. The sweep test runs a fixed set of
// seeds; the sweep tool runs any seed and count and prints what it finds. Both use this one library.
//
// Families and their drivers:
//   dryexp     dry-expansion evaporator   MakeEvapRatingNEW, MakeEvapRating
//   heatpump   heat-pump condenser        MakeCondRatingNEW, MakeCondRating
//   desup      desuperheater, vapour in the tubes   MakeDesupRating
//   condenser  shell-side condenser       MakeRatingNEW, MakeRating; desuperheater MakeRatingDesuperheater_NTU
//
// What every result is checked for (a violation names the check it fails, the figures and a line
// that rates the same duty again):
//   - the balances of each block the rating reports: its capacity, the secondary fluid's heat
//     (flow x density x specific heat x its rise or fall, the property component asked here, not the
//     engine's sets) and the refrigerant's heat (its mass flow x the enthalpy change between the states
//     entered), within the iteration's own tolerance;
//   - the order of the temperatures of each reported block;
//   - a stop (a blocking check) quotes figures of a state the rating writes: every figure of its
//     first entry is a slot of the output, an entered value, a check value or a limit derived from them;
//   - no "did not converge" where a block meets the duty, and none of the entries that mean an
//     iteration failed;
//   - an older driver whose search dropped block B for a limit of its state (W0539, W0578, W5037)
//     reports block A with the reason: it does not stop;
//   - no text of the property component, no error number, no run-time error in the status;
//   - the same answer from another start (another start outlet without the search, another start
//     dew temperature with it), and a condenser without the search the same from another entered
//     capacity.
// Temperatures degC, flows m3/s, duties W, pressures Pa, enthalpies J/kg.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/object.h"
#include "vb/types.h"

namespace engine_sweep {

enum class Family { DryExpansion, HeatPump, Desuperheater, Condenser };
inline constexpr Family kFamilies[] = {Family::DryExpansion, Family::HeatPump, Family::Desuperheater,
                                       Family::Condenser};
// The family's name on the command line and in the reports: dryexp, heatpump, desup, condenser.
std::string NameOf(Family f);
bool FamilyOf(const std::string& name, Family& f);

// One drawn duty: every input the rating takes from the draw (the model's geometry comes from the
// fixture files by name). Fields a family does not use stay 0.
struct Duty {
  Family family = Family::DryExpansion;
  uint64_t seed = 0;
  int index = 0;
  std::string method;
  std::string model;
  bool search = false;
  bool fixedOutlet = false;  // rated at the entered dew temperature with the outlet held (no search)
  int flowArrangement = 1;  // 1 counter-current, 0 co-current (one-pass condenser models)
  vb::Long refrigerant = 0;
  vb::Long brine = 0;
  double concentration = 0;  // percent
  double wTi = 0, wTu = 0, wMV = 0;
  double Q = 0;            // the required duty entered
  double fluidShare = 1;   // Q over the secondary fluid's heat between wTi and wTu
  double sizeShare = 1;    // the duty's size over the model's nominal one
  double tdew = 0, superheat = 0, subcooling = 0, tLiquid = 0;
  double foulingExt = 0, foulingInt = 0;
  // desuperheaters: vapour inlet and outlet temperatures, inlet pressure, mass flow (shell side)
  double tVapIn = 0, tVapOut = 0, pVapIn = 0, rMFR = 0;

  // Every input, to the digits the arrays take, and the command that rates this duty alone.
  std::string Repro() const;
};

// How one rating ended: the status pair and the output, or the run-time error that left the call.
struct Outcome {
  vb::Long lngErr = -1;
  std::string sErrMsg;
  bool runTimeError = false;
  std::string runTimeText;
  com::Array<vb::Single> out;
};

struct Violation {
  std::string kind;    // what failed, the same text for every duty of one kind
  std::string detail;  // the figures of this duty
  std::string repro;
};

// A kind of the dry-expansion dew search: two starts report dew temperatures a few tenths of a
// kelvin apart, closer than the search's scan step (0.5 K), with the model's capacity halfway off
// the duty (a bump, or a plateau the search met at either end of its tolerance), and no warning
// that the duty is met twice. It fails like every other kind.
inline constexpr const char* kNarrowBump =
    "another start finds the other crossing of a bump narrower than the search's scan";

// What a sweep found: counts of ratings and ways out, and the violations.
struct Report {
  Family family = Family::DryExpansion;
  int ratings = 0, rated = 0, stopped = 0, restarts = 0, skippedDraws = 0;
  std::map<std::string, int> stops;  // first code of each stop
  std::vector<Violation> violations;
  // Violations by kind, in the order first met.
  std::vector<std::pair<std::string, std::vector<const Violation*>>> ByKind() const;
  // The report as text: each kind with its count and up to `perKind` repro lines (all for < 0).
  std::string Text(int perKind = -1) const;
  // The report as a findings note (markdown): each kind with its count and `perKind` repro lines.
  std::string Markdown(int perKind = 3) const;
};

// The engines of one program folder, created by name, and the property component of this program,
// on which the balances are computed.
class Sweeper {
 public:
  explicit Sweeper(const std::string& programDir);
  ~Sweeper();
  // Empty when the program folder holds the engines and the property component; why not otherwise.
  const std::string& Unavailable() const { return unavailable_; }

  // `count` duties of `family` drawn from `seed` (duty k is the draw of (seed, k) alone), each rated
  // and checked; `first` is the index of the first duty.
  Report Sweep(Family family, uint64_t seed, int count, int first = 0);
  // Duty `index` of (family, seed).
  bool Draw(Family family, uint64_t seed, int index, Duty& d);
  // One rating of the duty (start values as drawn), and its checks.
  Outcome Rate(const Duty& d);
  void Check(const Duty& d, Report& report);
  // Every rating from now on also writes a line to `digest` (none: nullptr): the duty's family,
  // seed, index, method and start, and its outcome to the last bit (the status code, and a hash of
  // the status text and of every output slot's bits). Two builds that give the same answers write
  // the same lines: a diff shows the first duty whose answer moved.
  void WriteDigestTo(std::ostream* digest);

  struct Impl;  // the engines, the component's properties, the fixture models and check values

 private:
  std::unique_ptr<Impl> impl_;
  std::string unavailable_;
};

}  // namespace engine_sweep
