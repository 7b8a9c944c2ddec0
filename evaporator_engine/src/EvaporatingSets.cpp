#include "EvaporatingSets.h"

#include <array>
#include <bit>
#include <cstdint>
#include <map>

#include "engine_common/MORVI_mRPP.h"

namespace morvi {

namespace {

// What a set is asked with, compared bit for bit (a dew temperature that differs in its last bit
// is another set).
struct SetKey {
  vb::Long code = 0;
  bool cas = true;
  std::array<uint64_t, 7> inputs{};
  auto operator<=>(const SetKey&) const = default;
};

struct KeptSets {
  // The property component that answered them (held, so that another one never takes its place
  // unnoticed).
  com::ObjectPtr component;
  std::map<SetKey, st::FluidProperties> sets;
  std::size_t reused = 0;
};

KeptSets& Kept() {
  thread_local KeptSets kept;
  return kept;
}

// The fields of the record that no evaporating set writes (field numbers of FluidProperties):
// TdewPmax, Pcond, PinVap, HVapIn, the condensing outlet and subcooled liquid (52 to 65), the
// secondary fluid (67 to 70), the spare value and the single-phase vapour (71 to 75).
constexpr bool Untouched(int n) {
  return n == 6 || n == 20 || n == 21 || n == 36 || (n >= 52 && n <= 65) || n >= 67;
}

void CopyWritten(const st::FluidProperties& from, st::FluidProperties& to) {
  for (int n = 1; n <= st::FluidProperties::kFieldCount; ++n)
    if (!Untouched(n)) to.Field(n) = from.Field(n);
}

}  // namespace

bool EvaporatingSetWrites(int n) { return n >= 1 && n <= st::FluidProperties::kFieldCount && !Untouched(n); }

void EvaporatingSetAt(double tdew, double dtsuph, double tcbub, double dtsubc, double xi, double dpvap, double dpsuph,
                      st::FluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg, vb::Integer mode) {
  const auto compute = [&] {
    double t = tdew, dts = dtsuph, tc = tcbub, dtsc = dtsubc, x = xi, dpv = dpvap, dps = dpsuph;
    st::CalculateRPP(t, dts, tc, dtsc, x, dpv, dps, rec, lngErr, sErrMsg, mode);
  };
  // (A status already above 0 makes the set stop at its first step: computed as it stands.)
  if (mode != 1 || lngErr > 0) return compute();
  const SetKey key{rec.lngCode, st::MorviGlobals().boCASFluid,
                   {std::bit_cast<uint64_t>(tdew), std::bit_cast<uint64_t>(dtsuph), std::bit_cast<uint64_t>(tcbub),
                    std::bit_cast<uint64_t>(dtsubc), std::bit_cast<uint64_t>(xi), std::bit_cast<uint64_t>(dpvap),
                    std::bit_cast<uint64_t>(dpsuph)}};
  KeptSets& kept = Kept();
  if (kept.component != st::MorviGlobals().oPhysPropCalculator) {
    kept.sets.clear();
    kept.component = st::MorviGlobals().oPhysPropCalculator;
  }
  if (const auto it = kept.sets.find(key); it != kept.sets.end()) {
    CopyWritten(it->second, rec);
    ++kept.reused;
    return;
  }
  const vb::Long errBefore = lngErr;
  const std::string listBefore = sErrMsg;
  compute();
  if (lngErr != errBefore || sErrMsg != listBefore) return;
  if (kept.sets.size() >= kMaxKeptSets) kept.sets.clear();
  kept.sets.emplace(key, rec);
}

void ForgetEvaporatingSets() { Kept().sets.clear(); }

std::size_t KeptEvaporatingSets() { return Kept().sets.size(); }
std::size_t EvaporatingSetsReused() { return Kept().reused; }

}  // namespace morvi
