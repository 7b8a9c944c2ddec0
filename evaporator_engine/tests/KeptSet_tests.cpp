// The kept refrigerant set of the rating drivers: reused only for a request that matches what it
// was computed for, computed otherwise, and empty on a thread that has computed nothing.
#include <gtest/gtest.h>

#include <thread>

#include "engine_common/MORVI_mRPP.h"

namespace {

using st::KeptSetKind;
using st::KeptSetRecord;

// What one request does: reuse or compute, and what the set and its record hold afterwards.
struct Outcome {
  bool reused;
  double pdew;
  KeptSetRecord record;
};

Outcome Take(const KeptSetRecord& request, double reuse, vb::Long errOfCompute = 0) {
  auto& g = st::MorviGlobals();
  vb::Long lngErr = 0;
  const bool reused = st::TakeKeptRefrigerantSet(g, request, reuse, lngErr, [&](st::FluidProperties& rec) {
    rec.Pdew = request.inputs[0] * 1000 + request.lngCode;  // a value that names the request
    lngErr = errOfCompute;
  });
  return {reused, g.FluidProperties.Pdew, g.keptSet};
}

TEST(KeptSet, ReusedOnlyForTheSetItHolds) {
  const KeptSetRecord evap134a{KeptSetKind::Evaporating, 81, true, {-5, 5, 40, 3, -1, 0, 0, 1}};
  KeptSetRecord otherFluid = evap134a;
  otherFluid.lngCode = 1004;
  KeptSetRecord otherKind = evap134a;
  otherKind.kind = KeptSetKind::Condensing;
  KeptSetRecord otherInputs = evap134a;
  otherInputs.inputs[0] = -4;
  KeptSetRecord otherSource = evap134a;
  otherSource.boCASFluid = false;
  struct Case {
    const char* name;
    KeptSetRecord request;
    double reuse;
    bool reused;
  };
  const Case cases[] = {
      {"the same request, reuse on", evap134a, 1, true},
      {"the same request, reuse off", evap134a, 0, false},
      {"reuse 0.0004 counts as off", evap134a, 0.0004, false},
      {"a negative reuse computes", evap134a, -1, false},
      {"another fluid", otherFluid, 1, false},
      {"another kind of set", otherKind, 1, false},
      {"other inputs", otherInputs, 1, false},
      {"other saturation source", otherSource, 1, false},
  };
  for (const Case& c : cases) {
    std::thread([&] {  // each case on a thread of its own, after a first model with evap134a
      const Outcome first = Take(evap134a, 1);
      EXPECT_FALSE(first.reused) << c.name << ": a fresh thread holds nothing";
      EXPECT_EQ(first.record, evap134a) << c.name;
      const Outcome o = Take(c.request, c.reuse);
      EXPECT_EQ(o.reused, c.reused) << c.name;
      EXPECT_EQ(o.pdew, c.request.inputs[0] * 1000 + c.request.lngCode) << c.name;
      EXPECT_EQ(o.record, c.request) << c.name;
    }).join();
  }
}

TEST(KeptSet, AFailedComputationLeavesNothingToReuse) {
  std::thread([] {
    const KeptSetRecord evap{KeptSetKind::Evaporating, 81, true, {-5}};
    EXPECT_EQ(Take(evap, 0, 500000).record, KeptSetRecord{});
    EXPECT_FALSE(Take(evap, 1).reused);  // computed again
    EXPECT_TRUE(Take(evap, 1).reused);
    // An empty request never matches the empty record of a fresh thread.
    EXPECT_FALSE(Take(KeptSetRecord{}, 1).reused);
  }).join();
}

}  // namespace
