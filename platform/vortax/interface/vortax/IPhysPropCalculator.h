#pragma once
// The declared interface of the property component's calculator (CLVortax.CPhysPropCalculator,
// interface _CPhysPropCalculator of the component's type library), for callers that bind early:
// they create the calculator from the component's library as every caller does, ask it for this
// interface and call its methods directly. The same methods answer by name, with the same values
// and errors. Header only: a caller shares this declaration, it links nothing of the component.
#include <string>
#include <string_view>

#include "com/array.h"
#include "vb/types.h"

namespace vortax {

class IPhysPropCalculator {
 public:
  static constexpr std::string_view kIID = "{5B1C7E20-9A4D-4F63-8C21-7D0E4A510002}";

  // One property of the side's fluid (see GetPhysProp by name): temperature degC and pressure Pa,
  // NotAvailable for the one not given; state 0 (liquid), 1 (vapour), a vapour quality, or
  // NotAvailable for a fluid constant. errText receives the detail of a refusal, which is raised
  // with the component's error number.
  virtual double GetPhysProp(vb::Long code, vb::Single t, vb::Single p, vb::Single state, vb::Integer side,
                             std::string& errText) = 0;
  // values(i) = property codes(i) at the two-phase state (t, p, quality x); values is dimensioned
  // like codes when it is not allocated.
  virtual void Get2phData(double t, double p, double x, vb::Integer side, com::Array<vb::Long>& codes,
                          com::Array<double>& values) = 0;

 protected:
  ~IPhysPropCalculator() = default;
};

}  // namespace vortax
