/*
 * Gives the vapour equation of state three new Chebyshev equations on reset, and compares two such
 * equations of state, the base part first and then pressure, enthalpy and entropy.
 */
#include "chebyshev_eos.hpp"

namespace TAVRIN {

void ChebyshevEquationOfState::reset() {
    PropertyEquation::reset();
    // New objects, so a holder of an earlier pointer keeps its equation.
    p_equation = std::make_shared<Chebyshev>();
    h_equation = std::make_shared<Chebyshev>();
    s_equation = std::make_shared<Chebyshev>();
}

bool ChebyshevEquationOfState::equals(const ChebyshevEquationOfState& other) const {
    if (PropertyEquation::notEquals(static_cast<const PropertyEquation&>(other))) return false;
    auto same = [](const Chebyshev& a, const Chebyshev& b) { return a.equals(b); };
    return shared_equal(p_equation, other.p_equation, same) &&
           shared_equal(h_equation, other.h_equation, same) &&
           shared_equal(s_equation, other.s_equation, same);
}

}  // namespace TAVRIN
