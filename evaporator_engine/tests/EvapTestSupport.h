#pragma once
// What the evaporator engine's tests share: the fluids they rate, an engine object in this test
// program whose thread state holds either the real property component of the program folder or a
// stand-in, and the stand-in itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cSTEvapInside.h"
#include "com/object.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mEngineSetup.h"
#include "engine_common/ST_mObjectLoader.h"
#include "engine_common/ST_mVortax.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/types.h"

namespace morvi_test {

inline const std::string kProgram = TRELM_PROGRAM_DIR;
// Fluid codes of the program's fluid lists.
constexpr vb::Long kR134a = 81;
constexpr vb::Long kR407C = 1004;
constexpr vb::Long kR410A = 80;
constexpr vb::Long kWater = 46;
constexpr vb::Long kEthyleneGlycol = 14;
constexpr vb::Long kPropyleneGlycol = 15;
constexpr vb::Integer kBrineSide = 1;
constexpr vb::Integer kRefSide = 2;
constexpr vb::Single NA = vb::NotAvailable;

// A property component whose every answer comes from `answer` (code, t, p, state, side); it records
// the calls it gets. Its two-phase look-up goes to `twoPhase` where a test sets it.
class StandInComponent : public com::Dispatch<StandInComponent> {
 public:
  static constexpr std::string_view kClassName = "StandInComponent";
  static const com::MethodTable<StandInComponent>& Methods() {
    static const com::MethodTable<StandInComponent> t = [] {
      com::MethodTable<StandInComponent> m;
      m.Add("GetPhysProp", &StandInComponent::GetPhysProp);
      m.Add("Get2phData", &StandInComponent::Get2phData);
      return m;
    }();
    return t;
  }
  struct Call {
    vb::Long code;
    vb::Single t, p, state;
    vb::Integer side;
  };
  std::function<double(st::PhysPropCode, vb::Single, vb::Single, vb::Single, vb::Integer)> answer;
  std::function<void(double, double, double, vb::Integer, com::Array<vb::Long>&, com::Array<double>&)> twoPhase;
  std::vector<Call> calls;

  double GetPhysProp(vb::Long code, vb::Single& t, vb::Single& p, vb::Single& state, vb::Integer& side,
                     std::string&) {
    calls.push_back({code, t, p, state, side});
    return answer(static_cast<st::PhysPropCode>(code), t, p, state, side);
  }
  void Get2phData(double& t, double& p, double& x, vb::Integer& side, com::Array<vb::Long>& codes,
                  com::Array<double>& values) {
    if (!twoPhase) vb::Raise(static_cast<int32_t>(0x800403FCu), "no two-phase data in this stand-in");
    twoPhase(t, p, x, side, codes, values);
  }
};

// The engine object of this program, on this thread's module state.
class EngineTest : public ::testing::Test {
 protected:
  // The real component of the program folder, with `refrigerant` on side 2 (none for 0) and, when
  // given, a secondary fluid on side 1.
  void UseComponent(vb::Long refrigerant, vb::Long brine = 0, vb::Single concentration = 0) {
    auto& g = st::MorviGlobals();
    if (!RealObjects().calculator) CreateComponentObjects();
    g.oPhysPropCalculator = RealObjects().calculator;
    g.oPhysPropSetting = RealObjects().setting;
    g.oMathObject = Math();
    engine = std::make_shared<morvi::cSTEvapInside>();
    vb::Long e = -1;
    std::string m;
    com::Call(*engine, "SetWorkingFolder_CAS", kProgram + "/tavrin", e, m);
    ASSERT_EQ(e, 0) << m;
    if (refrigerant != 0) SetFluid(kRefSide, refrigerant);
    if (brine != 0) SetFluid(kBrineSide, brine, concentration);
  }
  void SetFluid(vb::Integer side, vb::Long code, vb::Single concentration = 0) {
    vb::Long e = -1;
    std::string m;
    com::Call(*engine, "SetFluid_CAS", code, concentration, side, e, m);
    ASSERT_EQ(e, 0) << m;
  }
  // A stand-in component answering through `answer`.
  void UseStandIn(std::function<double(st::PhysPropCode, vb::Single, vb::Single, vb::Single, vb::Integer)> answer) {
    auto& g = st::MorviGlobals();
    standIn = std::make_shared<StandInComponent>();
    standIn->answer = std::move(answer);
    g.oPhysPropCalculator = standIn;
    g.oPhysPropSetting = standIn;  // never asked in these tests
    if (!Math()) CreateComponentObjects();
    g.oMathObject = Math();
    engine = std::make_shared<morvi::cSTEvapInside>();
  }
  void TearDown() override {
    auto& g = st::MorviGlobals();
    g.oPhysPropCalculator.reset();
    g.oPhysPropSetting.reset();
    g.oMathObject.reset();
  }

  std::shared_ptr<morvi::cSTEvapInside> engine;
  std::shared_ptr<StandInComponent> standIn;
  vb::Long lngErr = -1;
  std::string sErrMsg;

 private:
  static st::VortaxObjects& RealObjects() {
    static st::VortaxObjects objects;
    return objects;
  }
  static com::ObjectPtr& Math() {
    static com::ObjectPtr math;
    return math;
  }
  // The program folder's component and math objects, created once for the whole test program.
  static void CreateComponentObjects() {
    st::MorviGlobalsBlock fresh;
    st::InitializeEngineObjects(fresh, kProgram);
    RealObjects() = {fresh.oPhysPropCalculator, fresh.oPhysPropSetting};
    Math() = fresh.oMathObject;
  }
};

}  // namespace morvi_test
