// The refrigerant sets kept on the thread: a set asked again is the set computed, to the bit, in
// every field it writes; a record's other fields stay its own; the set for a rating's zones is the
// full one but for the inlet's two phases; a set that takes its liquid line's part kept from another
// dew temperature is the computed one; a set that warns or refuses is never kept; another fluid,
// another folder or another property component is never answered from them.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "EvapTestSupport.h"
#include "RefrigerantSets.h"
#include "engine_common/MORVI_mRPP.h"
#include "engine_common/ST_mEngineSetup.h"

namespace {

using namespace morvi_test;

// A record whose every field holds a value no set computes.
st::FluidProperties Marked(vb::Long code) {
  st::FluidProperties r;
  r.lngCode = code;
  for (int n = 1; n <= st::FluidProperties::kFieldCount; ++n) r.Field(n) = -4711.0 - n;
  return r;
}

struct Request {
  const char* name;
  double tdew, dtsuph, tcbub, dtsubc, xi, dpvap, dpsuph;
};

class RefrigerantSets : public EngineTest {
 protected:
  st::FluidProperties Computed(vb::Long code, const Request& q, vb::Long& err, std::string& msg) {
    st::FluidProperties r = Marked(code);
    double t = q.tdew, dts = q.dtsuph, tc = q.tcbub, dtsc = q.dtsubc, x = q.xi, dpv = q.dpvap, dps = q.dpsuph;
    vb::Integer mode = 1;
    st::CalculateRPP(t, dts, tc, dtsc, x, dpv, dps, r, err, msg, mode);
    return r;
  }
  // Another engine on the thread selects `code` on the refrigerant's side, through the component
  // and not through this engine's SetFluid_CAS.
  void SelectedElsewhere(vb::Long code) {
    vb::Long err = 0;
    std::string msg;
    vb::Integer side = kRefSide;
    st::SetFluid_CAS(st::MorviGlobals(), code, 0, side, err, msg);
    ASSERT_EQ(err, 0) << msg;
  }
  st::FluidProperties Kept(vb::Long code, const Request& q, vb::Long& err, std::string& msg) {
    st::FluidProperties r = Marked(code);
    morvi::EvaporatingSetAt(q.tdew, q.dtsuph, q.tcbub, q.dtsubc, q.xi, q.dpvap, q.dpsuph, r, err, msg, 1);
    return r;
  }
};

// The paths of a set: the inlet quality from the valve or given, with and without the zones' pressure
// drops, a zeotropic blend (glide) and a pure fluid.
const Request kRequests[] = {
    {"quality from the valve", -5, 6, 40, 3, -1, 0, 0},
    {"quality given", 2, 5, 40, 3, 0.25, 0, 0},
    {"with both pressure drops", -12.5, 4, 35, 2, -1, 15000, 8000},
};

TEST_F(RefrigerantSets, AskedAgainGivesTheComputedSetToTheBitAndWritesNoOtherField) {
  for (const vb::Long code : {kR134a, kR407C}) {
    UseComponent(code);
    for (const Request& q : kRequests) {
      SCOPED_TRACE(std::string(q.name) + ", fluid " + std::to_string(code));
      vb::Long e0 = 0, e1 = 0, e2 = 0;
      std::string m0, m1, m2;
      const st::FluidProperties fresh = Computed(code, q, e0, m0);
      ASSERT_EQ(e0, 0) << m0;
      const std::size_t reusedBefore = morvi::RefrigerantSetsReused();
      const st::FluidProperties first = Kept(code, q, e1, m1);
      const st::FluidProperties again = Kept(code, q, e2, m2);
      EXPECT_EQ(morvi::RefrigerantSetsReused(), reusedBefore + 1) << "the second request is answered from the kept set";
      EXPECT_EQ(e2, 0);
      EXPECT_EQ(m2, "");
      const st::FluidProperties marked = Marked(code);
      for (int n = 1; n <= st::FluidProperties::kFieldCount; ++n) {
        // What the set writes is exactly the fields the computation changed on a marked record ...
        EXPECT_EQ(morvi::SetWrites(morvi::SetKind::Evaporating, n), fresh.Field(n) != marked.Field(n)) << "field " << n;
        // ... and the kept answer is the computed one, bit for bit.
        EXPECT_EQ(std::bit_cast<uint64_t>(first.Field(n)), std::bit_cast<uint64_t>(fresh.Field(n))) << "field " << n;
        EXPECT_EQ(std::bit_cast<uint64_t>(again.Field(n)), std::bit_cast<uint64_t>(fresh.Field(n))) << "field " << n;
      }
    }
  }
}

// The set for the zones of a rating's passes (InletPhases::Left) is the full set to the bit but for
// the two phases at the inlet state, which keep the record's own values; it is kept apart from the
// full sets, and a full set kept of the same inputs answers it, never the other way round.
TEST_F(RefrigerantSets, TheSetForTheZonesIsTheFullSetButTheTwoPhasesAtTheInlet) {
  const auto inletPhase = [](int n) { return (n >= 32 && n <= 35) || (n >= 37 && n <= 41); };
  for (const vb::Long code : {kR134a, kR407C}) {
    UseComponent(code);
    for (const Request& q : kRequests) {
      SCOPED_TRACE(std::string(q.name) + ", fluid " + std::to_string(code));
      vb::Long e0 = 0, e1 = 0;
      std::string m0, m1;
      const st::FluidProperties full = Computed(code, q, e0, m0);
      st::FluidProperties zones = Marked(code);
      double t = q.tdew, dts = q.dtsuph, tc = q.tcbub, dtsc = q.dtsubc, x = q.xi, dpv = q.dpvap, dps = q.dpsuph;
      vb::Integer mode = 1;
      st::CalculateRPP(t, dts, tc, dtsc, x, dpv, dps, zones, e1, m1, mode, st::InletPhases::Left);
      ASSERT_EQ(e0, 0) << m0;
      ASSERT_EQ(e1, 0) << m1;
      const st::FluidProperties marked = Marked(code);
      for (int n = 1; n <= st::FluidProperties::kFieldCount; ++n) {
        const st::FluidProperties& expected = inletPhase(n) ? marked : full;
        EXPECT_EQ(std::bit_cast<uint64_t>(zones.Field(n)), std::bit_cast<uint64_t>(expected.Field(n))) << "field " << n;
        EXPECT_EQ(morvi::SetWrites(morvi::SetKind::EvaporatingForZones, n), zones.Field(n) != marked.Field(n))
            << "field " << n;
      }
      const auto ask = [&](st::InletPhases phases) {
        vb::Long e = 0;
        std::string m;
        st::FluidProperties r = Marked(code);
        morvi::EvaporatingSetAt(q.tdew, q.dtsuph, q.tcbub, q.dtsubc, q.xi, q.dpvap, q.dpsuph, r, e, m, 1, phases);
        EXPECT_EQ(e, 0) << m;
        return r;
      };
      const auto sameBits = [](const st::FluidProperties& a, const st::FluidProperties& b) {
        for (int n = 1; n <= st::FluidProperties::kFieldCount; ++n)
          if (std::bit_cast<uint64_t>(a.Field(n)) != std::bit_cast<uint64_t>(b.Field(n))) return false;
        return true;
      };
      // Kept apart: a full set asked after a set for the zones is computed, with its inlet phases.
      morvi::ForgetRefrigerantSets();
      EXPECT_TRUE(sameBits(ask(st::InletPhases::Left), zones));
      std::size_t reused = morvi::RefrigerantSetsReused();
      EXPECT_TRUE(sameBits(ask(st::InletPhases::Left), zones));
      EXPECT_EQ(morvi::RefrigerantSetsReused(), ++reused);
      EXPECT_TRUE(sameBits(ask(st::InletPhases::Taken), full));
      EXPECT_EQ(morvi::RefrigerantSetsReused(), reused) << "the full set is computed";
      // A full set kept answers the set for the zones.
      morvi::ForgetRefrigerantSets();
      ask(st::InletPhases::Taken);
      reused = morvi::RefrigerantSetsReused();
      EXPECT_TRUE(sameBits(ask(st::InletPhases::Left), zones));
      EXPECT_EQ(morvi::RefrigerantSetsReused(), reused + 1);
    }
  }
}

// The part of a full set that is the same at every dew temperature (the fluid's constants, the
// reference liquid, the liquid line's enthalpy) is kept for one fluid and one liquid line: sets at
// other dew temperatures on that line are the computed ones to the bit; another liquid line and
// another fluid take their own.
TEST_F(RefrigerantSets, ALiquidLineKeptFromAnotherDewTemperatureGivesTheComputedSetsToTheBit) {
  const Request line40[] = {
      {"first on the line", -5, 6, 40, 3, -1, 0, 0},
      {"warmer, quality given", 2, 5, 40, 3, 0.25, 0, 0},
      {"colder, both pressure drops", -12.5, 4, 40, 3, -1, 15000, 8000},
      {"another subcooling", -5, 6, 40, 5, -1, 0, 0},
      {"another bubble temperature", -8, 6, 35, 3, -1, 0, 0},
  };
  const auto sameBits = [](const st::FluidProperties& a, const st::FluidProperties& b) {
    for (int n = 1; n <= st::FluidProperties::kFieldCount; ++n)
      if (std::bit_cast<uint64_t>(a.Field(n)) != std::bit_cast<uint64_t>(b.Field(n))) return n;
    return 0;
  };
  for (const vb::Long code : {kR134a, kR407C}) {
    UseComponent(code);
    morvi::ForgetRefrigerantSets();
    for (const Request& q : line40) {
      SCOPED_TRACE(std::string(q.name) + ", fluid " + std::to_string(code));
      vb::Long e0 = 0, e1 = 0;
      std::string m0, m1;
      const st::FluidProperties kept = Kept(code, q, e1, m1);
      const st::FluidProperties fresh = Computed(code, q, e0, m0);
      ASSERT_EQ(e0, 0) << m0;
      EXPECT_EQ(e1, 0) << m1;
      EXPECT_EQ(sameBits(kept, fresh), 0) << "first field that differs";
    }
  }
  // The line kept for R134a; R407C selected: a new dew temperature on the same line is R407C's set.
  UseComponent(kR134a);
  morvi::ForgetRefrigerantSets();
  vb::Long e = 0;
  std::string m;
  Kept(kR134a, line40[0], e, m);
  ASSERT_EQ(e, 0) << m;
  SelectedElsewhere(kR407C);
  const Request another{"another dew temperature", -3, 6, 40, 3, -1, 0, 0};
  const st::FluidProperties kept407C = Kept(kR134a, another, e, m);
  const st::FluidProperties fresh407C = Computed(kR134a, another, e, m);
  ASSERT_EQ(e, 0) << m;
  EXPECT_EQ(sameBits(kept407C, fresh407C), 0) << "first field that differs";
  SetFluid(kRefSide, kR134a);
}

// The condensing sets: at two dew temperatures, with and without the zones' pressure drops.
struct CondensingRequest {
  const char* name;
  double tdew, dtsuph, dtsubc, pmax, dpsuph, dpcon;
};
const CondensingRequest kCondensing[] = {
    {"no pressure drops", 45, 25, 3, 1e5, 0, 0},
    {"with both pressure drops", 38.5, 15, 5, 1e5, 12000, 20000},
};

TEST_F(RefrigerantSets, ACondensingSetAskedAgainIsTheComputedOneToTheBit) {
  for (const vb::Long code : {kR134a, kR407C}) {
    UseComponent(code);
    for (const CondensingRequest& q : kCondensing) {
      SCOPED_TRACE(std::string(q.name) + ", fluid " + std::to_string(code));
      const auto computed = [&](vb::Long& err, std::string& msg) {
        st::FluidProperties r = Marked(code);
        double t = q.tdew, dts = q.dtsuph, dtsc = q.dtsubc, p = q.pmax, dps = q.dpsuph, dpc = q.dpcon;
        vb::Integer mode = 1;
        st::CalculateRPP_CO(t, dts, dtsc, p, dps, dpc, r, err, msg, mode);
        return r;
      };
      const auto kept = [&](vb::Long& err, std::string& msg) {
        st::FluidProperties r = Marked(code);
        morvi::CondensingSetAt(q.tdew, q.dtsuph, q.dtsubc, q.pmax, q.dpsuph, q.dpcon, r, err, msg, 1);
        return r;
      };
      vb::Long e0 = 0, e1 = 0, e2 = 0;
      std::string m0, m1, m2;
      const st::FluidProperties fresh = computed(e0, m0);
      ASSERT_EQ(e0, 0) << m0;
      const std::size_t reusedBefore = morvi::RefrigerantSetsReused();
      const st::FluidProperties first = kept(e1, m1);
      const st::FluidProperties again = kept(e2, m2);
      EXPECT_EQ(morvi::RefrigerantSetsReused(), reusedBefore + 1);
      EXPECT_EQ(e2, 0);
      const st::FluidProperties marked = Marked(code);
      for (int n = 1; n <= st::FluidProperties::kFieldCount; ++n) {
        EXPECT_EQ(morvi::SetWrites(morvi::SetKind::Condensing, n), fresh.Field(n) != marked.Field(n)) << "field " << n;
        EXPECT_EQ(std::bit_cast<uint64_t>(first.Field(n)), std::bit_cast<uint64_t>(fresh.Field(n))) << "field " << n;
        EXPECT_EQ(std::bit_cast<uint64_t>(again.Field(n)), std::bit_cast<uint64_t>(fresh.Field(n))) << "field " << n;
      }
      // An evaporating set of the same numbers is another set.
      vb::Long e3 = 0;
      std::string m3;
      st::FluidProperties evaporating = Marked(code);
      morvi::EvaporatingSetAt(q.tdew, q.dtsuph, q.dtsubc, q.pmax, q.dpsuph, q.dpcon, 0, evaporating, e3, m3, 1);
      EXPECT_EQ(morvi::RefrigerantSetsReused(), reusedBefore + 1);
    }
  }
}

TEST_F(RefrigerantSets, ARefusedSetIsNeverKeptAndAnotherFluidIsNeverAnsweredFromThem) {
  UseComponent(kR134a);
  // Liquid before the valve colder than the evaporating refrigerant (W5832): refused every time.
  const Request liquidStaysLiquid{"subcooled below the dew temperature", 10, 5, 12, 5, -1, 0, 0};
  for (int k = 0; k < 2; ++k) {
    vb::Long e = 0;
    std::string m;
    Kept(kR134a, liquidStaysLiquid, e, m);
    EXPECT_GT(e, 0);
    EXPECT_EQ(m.rfind("W5832_", 0), 0u) << m;
  }
  // A set kept for R134a; R407C selected, the same request computes R407C's own set.
  vb::Long e = 0;
  std::string m;
  const st::FluidProperties r134a = Kept(kR134a, kRequests[0], e, m);
  ASSERT_EQ(e, 0) << m;
  SetFluid(kRefSide, kR407C);
  EXPECT_EQ(morvi::KeptRefrigerantSets(), 0u);
  const st::FluidProperties kept407C = Kept(kR407C, kRequests[0], e, m);
  const st::FluidProperties fresh407C = Computed(kR407C, kRequests[0], e, m);
  ASSERT_EQ(e, 0) << m;
  EXPECT_NE(kept407C.Pdew, r134a.Pdew);
  EXPECT_EQ(kept407C.Pdew, fresh407C.Pdew);
  EXPECT_EQ(kept407C.Hvap, fresh407C.Hvap);
  // The component's selection changed by another engine on the thread (not through this engine's
  // SetFluid_CAS): the set is that of the fluid the component now holds, as a computed one is.
  Kept(kR407C, kRequests[0], e, m);
  SelectedElsewhere(kR134a);
  const st::FluidProperties keptAfter = Kept(kR407C, kRequests[0], e, m);
  const st::FluidProperties freshAfter = Computed(kR407C, kRequests[0], e, m);
  ASSERT_EQ(e, 0) << m;
  EXPECT_EQ(keptAfter.Pdew, freshAfter.Pdew);
  EXPECT_EQ(keptAfter.Pdew, r134a.Pdew);
  SetFluid(kRefSide, kR407C);
  // Another property component (a stand-in) is never answered from the real one's sets.
  Kept(kR407C, kRequests[0], e, m);
  UseStandIn([](st::PhysPropCode, vb::Single, vb::Single, vb::Single, vb::Integer) { return 1.0; });
  const std::size_t reused = morvi::RefrigerantSetsReused();
  vb::Long e2 = 0;
  std::string m2;
  Kept(kR407C, kRequests[0], e2, m2);
  EXPECT_EQ(morvi::RefrigerantSetsReused(), reused);
  EXPECT_EQ(standIn->calls.empty(), false) << "the stand-in is asked";
}

// The passes of one search key their sets on the tube side's fluid taken once (TubeSideFluidHeld):
// asked again while it is held, a set is the computed one; once the hold ends, a selection that
// another engine on the thread made is seen again, as without a hold.
TEST_F(RefrigerantSets, AHeldFluidKeysTheSetsOfOneSearchOnlyWhileItIsHeld) {
  UseComponent(kR407C);
  vb::Long e = 0;
  std::string m;
  {
    const morvi::TubeSideFluidHeld held;
    Kept(kR407C, kRequests[0], e, m);
    const std::size_t reused = morvi::RefrigerantSetsReused();
    const st::FluidProperties again = Kept(kR407C, kRequests[0], e, m);
    ASSERT_EQ(e, 0) << m;
    EXPECT_EQ(morvi::RefrigerantSetsReused(), reused + 1);
    EXPECT_EQ(again.Pdew, Computed(kR407C, kRequests[0], e, m).Pdew);
  }
  SelectedElsewhere(kR134a);
  const st::FluidProperties after = Kept(kR407C, kRequests[0], e, m);
  const st::FluidProperties fresh = Computed(kR407C, kRequests[0], e, m);
  ASSERT_EQ(e, 0) << m;
  EXPECT_EQ(after.Pdew, fresh.Pdew) << "the set of the fluid the component holds now";
  EXPECT_EQ(after.Hvap, fresh.Hvap);
  SetFluid(kRefSide, kR407C);
}

}  // namespace
