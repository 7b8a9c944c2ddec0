#include "RefrigerantSets.h"

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <optional>

#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mPhysProp.h"

namespace morvi {

namespace {

// What a set is asked with, compared bit for bit (a dew temperature that differs in its last bit
// is another set).
struct SetKey {
  SetKind kind = SetKind::Evaporating;
  vb::Long code = 0;
  bool cas = true;
  // The fluid the component holds on the refrigerant's side, by its molar mass and critical point:
  // the selections are the thread's, and another engine on the thread may have changed them.
  std::array<uint64_t, 3> fluid{};
  std::array<uint64_t, 7> inputs{};
  auto operator<=>(const SetKey&) const = default;
};

// A liquid line of one fluid, for the part of the evaporating sets that is the same at every dew
// temperature (st::LiquidLine).
struct LiquidKey {
  vb::Long code = 0;
  bool cas = true;
  std::array<uint64_t, 3> fluid{};
  std::array<uint64_t, 2> line{};  // bubble temperature and subcooling, bit for bit
  auto operator<=>(const LiquidKey&) const = default;
};

struct KeptSets {
  // The property component that answered them (held, so that another one never takes its place
  // unnoticed).
  com::ObjectPtr component;
  std::map<SetKey, st::FluidProperties> sets;
  std::map<LiquidKey, st::LiquidLine> liquids;
  std::size_t reused = 0;
  // The fluid on the tube side while a TubeSideFluidHeld lives (nothing: asked at every set).
  std::optional<std::array<uint64_t, 3>> held;

  // Every set and liquid line kept (the liquid lines are parts of sets and go with them).
  void Forget() {
    sets.clear();
    liquids.clear();
  }
};

KeptSets& Kept() {
  thread_local KeptSets kept;
  return kept;
}

// The fields of the record that a full set of each kind leaves alone (field numbers of
// FluidProperties). Evaporating: TdewPmax, Pcond, PinVap, HVapIn, the condensing outlet and
// subcooled liquid (52 to 65), the secondary fluid (67 to 70), the spare value and the single-phase
// vapour (71 to 75). Condensing: the evaporating states (Pdew to Hin, 22 to 28, and Tout, 31), the
// liquid at the evaporator inlet (37 to 41), the vapour at the evaporator outlet pressure (47 to
// 51), the secondary fluid, the spare value and the single-phase vapour.
// An evaporating set for the zones leaves the two phases at the inlet alone too (32 to 35, 37 to 41).
constexpr bool Untouched(SetKind kind, int n) {
  if (kind == SetKind::Evaporating)
    return n == 6 || n == 20 || n == 21 || n == 36 || (n >= 52 && n <= 65) || n >= 67;
  if (kind == SetKind::EvaporatingForZones)
    return Untouched(SetKind::Evaporating, n) || (n >= 32 && n <= 35) || (n >= 37 && n <= 41);
  return (n >= 22 && n <= 28) || n == 31 || (n >= 37 && n <= 41) || (n >= 47 && n <= 51) || n >= 67;
}

// The fields a set of `kind` writes, in field order.
using FieldList = std::array<double st::FluidProperties::*, st::FluidProperties::kFieldCount>;
struct WrittenFields {
  FieldList fields{};
  int count = 0;
};
constexpr WrittenFields WrittenBy(SetKind kind) {
  WrittenFields w;
  for (int n = 1; n <= st::FluidProperties::kFieldCount; ++n)
    if (!Untouched(kind, n)) w.fields[static_cast<std::size_t>(w.count++)] = st::kFluidPropertyFields[static_cast<std::size_t>(n - 1)];
  return w;
}
constexpr WrittenFields kEvaporatingFields = WrittenBy(SetKind::Evaporating);
constexpr WrittenFields kZonesFields = WrittenBy(SetKind::EvaporatingForZones);
constexpr WrittenFields kCondensingFields = WrittenBy(SetKind::Condensing);

void CopyWritten(SetKind kind, const st::FluidProperties& from, st::FluidProperties& to) {
  const WrittenFields& w = kind == SetKind::Evaporating           ? kEvaporatingFields
                           : kind == SetKind::EvaporatingForZones ? kZonesFields
                                                                  : kCondensingFields;
  for (int k = 0; k < w.count; ++k) {
    const auto field = w.fields[static_cast<std::size_t>(k)];
    to.*field = from.*field;
  }
}

// The fluid on the refrigerant's side as the component answers for it now; nothing where it does
// not answer (the set is then computed, and its refusal reported, as before).
std::optional<std::array<uint64_t, 3>> FluidOnTheTubeSide() {
  using C = st::PhysPropCode;
  try {
    auto& g = st::MorviGlobals();
    const auto at = [&](C code) {
      return std::bit_cast<uint64_t>(st::GetPhysProp(g, code, vb::NotAvailableDbl, vb::NotAvailableDbl,
                                                      st::kLiquidState, st::kTubeSide));
    };
    return std::array<uint64_t, 3>{at(C::MolarMass), at(C::CriticalTemperature), at(C::CriticalPressure)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The set of `key` into rec: the kept one, or computed (and kept where it says nothing). compute is
// given the fluid the sets are keyed on (nothing where the component does not answer for one).
template <class Compute>
void SetAt(SetKey key, st::FluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg, Compute&& compute) {
  KeptSets& kept = Kept();
  const auto fluid = kept.held ? kept.held : FluidOnTheTubeSide();
  if (!fluid) return compute(nullptr);
  key.fluid = *fluid;
  if (kept.component != st::MorviGlobals().oPhysPropCalculator) {
    kept.Forget();
    kept.component = st::MorviGlobals().oPhysPropCalculator;
  }
  // The kept set of `from` into rec, as much of it as a set of key's kind writes.
  const auto answered = [&](const SetKey& from) {
    const auto it = kept.sets.find(from);
    if (it == kept.sets.end()) return false;
    CopyWritten(key.kind, it->second, rec);
    ++kept.reused;
    return true;
  };
  if (answered(key)) return;
  // (a full set of the same inputs holds every field of a set for the zones, the same to the bit)
  if (key.kind == SetKind::EvaporatingForZones) {
    SetKey full = key;
    full.kind = SetKind::Evaporating;
    if (answered(full)) return;
  }
  const vb::Long errBefore = lngErr;
  const std::string listBefore = sErrMsg;
  compute(&key.fluid);
  if (lngErr != errBefore || sErrMsg != listBefore) return;
  if (kept.sets.size() >= kMaxKeptSets) kept.Forget();
  kept.sets.emplace(key, rec);
}

template <class... D>
std::array<uint64_t, 7> Bits(D... v) {
  return {std::bit_cast<uint64_t>(static_cast<double>(v))...};
}

}  // namespace

bool SetWrites(SetKind kind, int n) { return n >= 1 && n <= st::FluidProperties::kFieldCount && !Untouched(kind, n); }

void EvaporatingSetAt(double tdew, double dtsuph, double tcbub, double dtsubc, double xi, double dpvap, double dpsuph,
                      st::FluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg, vb::Integer mode,
                      st::InletPhases inletPhases) {
  const auto compute = [&](const std::array<uint64_t, 3>* fluid) {
    double t = tdew, dts = dtsuph, tc = tcbub, dtsc = dtsubc, x = xi, dpv = dpvap, dps = dpsuph;
    if (!fluid) return st::CalculateRPP(t, dts, tc, dtsc, x, dpv, dps, rec, lngErr, sErrMsg, mode, inletPhases);
    // The liquid line's part of the set, kept from another dew temperature of this fluid and line,
    // and kept from this set where it ends without a word.
    KeptSets& kept = Kept();
    const LiquidKey key{rec.lngCode, st::MorviGlobals().boCASFluid, *fluid,
                        {std::bit_cast<uint64_t>(tcbub), std::bit_cast<uint64_t>(dtsubc)}};
    const auto it = kept.liquids.find(key);
    st::LiquidLine line = it != kept.liquids.end() ? it->second : st::LiquidLine{};
    const bool known = line.known;
    const vb::Long errBefore = lngErr;
    const std::string listBefore = sErrMsg;
    st::CalculateRPP(t, dts, tc, dtsc, x, dpv, dps, rec, lngErr, sErrMsg, mode, inletPhases, &line);
    if (!known && line.known && lngErr == errBefore && sErrMsg == listBefore) kept.liquids.emplace(key, line);
  };
  // (A status already above 0 makes the set stop at its first step: computed as it stands.)
  if (mode != 1 || lngErr > 0) return compute(nullptr);
  const SetKind kind = inletPhases == st::InletPhases::Taken ? SetKind::Evaporating : SetKind::EvaporatingForZones;
  const SetKey key{kind, rec.lngCode, st::MorviGlobals().boCASFluid, {}, Bits(tdew, dtsuph, tcbub, dtsubc, xi, dpvap, dpsuph)};
  SetAt(key, rec, lngErr, sErrMsg, compute);
}

void CondensingSetAt(double tdew, double dtsuph, double dtsubc, double pmax, double dpsuph, double dpcon,
                     st::FluidProperties& rec, vb::Long& lngErr, std::string& sErrMsg, vb::Integer mode) {
  const auto compute = [&](const std::array<uint64_t, 3>*) {
    double t = tdew, dts = dtsuph, dtsc = dtsubc, p = pmax, dps = dpsuph, dpc = dpcon;
    st::CalculateRPP_CO(t, dts, dtsc, p, dps, dpc, rec, lngErr, sErrMsg, mode);
  };
  if (mode != 1 || lngErr > 0) return compute(nullptr);
  const SetKey key{SetKind::Condensing, rec.lngCode, st::MorviGlobals().boCASFluid, {},
                   Bits(tdew, dtsuph, dtsubc, pmax, dpsuph, dpcon, 0.0)};
  SetAt(key, rec, lngErr, sErrMsg, compute);
}

void ForgetRefrigerantSets() {
  KeptSets& kept = Kept();
  kept.Forget();
  kept.held.reset();
}

TubeSideFluidHeld::TubeSideFluidHeld() : outer_(Kept().held) { Kept().held = FluidOnTheTubeSide(); }
TubeSideFluidHeld::~TubeSideFluidHeld() { Kept().held = outer_; }

std::size_t KeptRefrigerantSets() { return Kept().sets.size(); }
std::size_t RefrigerantSetsReused() { return Kept().reused; }

}  // namespace morvi
