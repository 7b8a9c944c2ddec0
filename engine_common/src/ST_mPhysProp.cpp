#include "engine_common/ST_mPhysProp.h"

#include "engine_common/ST_mObjectLoader.h"
#include "vb/convert.h"
#include "vortax/IPhysPropCalculator.h"

namespace st {

// The calculator's declared interface when it has one (the component's own calculator); a stand-in
// that answers by name only is called by name. Both reach the same evaluation.
double GetPhysProp(EngineObjects& g, PhysPropCode code, double t, double p, double state, vb::Integer side) {
  vb::Single st = vb::CSng(t);
  vb::Single sp = vb::CSng(p);
  vb::Single ss = vb::CSng(state);
  if (auto* calculator = g.physPropEarly.Of(g.oPhysPropCalculator))
    return calculator->GetPhysProp(static_cast<vb::Long>(code), st, sp, ss, side, g.sPhysPropErr);
  return com::Call(g.oPhysPropCalculator, "GetPhysProp", static_cast<vb::Long>(code), st, sp, ss, side,
                   g.sPhysPropErr)
      .ToDouble();
}

void Get2phData(EngineObjects& g, double t, double p, double x, vb::Integer side, com::Array<vb::Long>& codes,
                com::Array<double>& values) {
  if (auto* calculator = g.physPropEarly.Of(g.oPhysPropCalculator))
    return calculator->Get2phData(t, p, x, side, codes, values);
  com::Call(g.oPhysPropCalculator, "Get2phData", t, p, x, side, codes, values);
}

}  // namespace st
