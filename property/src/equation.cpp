/*
 * Clears and compares the metadata of a property equation and reads critical data through its
 * shared fluid. equals() covers type, texts, ranges and fluid, not the coefficients of derived
 * classes. Without a fluid the getters log a warning and return NaN instead of throwing.
 */
#include "equation.hpp"

namespace TAVRIN {

void PropertyEquation::reset() {
    data_source.clear();
    data_version.clear();
    reference.clear();
    description.clear();
    p_min = p_max = T_min = T_max = v_min = v_max = nan_value;
    fluid.reset();
}

bool PropertyEquation::equals(const PropertyEquation& other) const {
    if (differentType(other)) return false;
    if (data_source != other.data_source || data_version != other.data_version ||
        reference != other.reference || description != other.description)
        return false;
    const double mine[] = {p_min, p_max, T_min, T_max, v_min, v_max};
    const double theirs[] = {other.p_min, other.p_max, other.T_min,
                             other.T_max, other.v_min, other.v_max};
    for (int k = 0; k < 6; ++k)
        if (!nearlyEqual(mine[k], theirs[k], double_epsilon)) return false;
    return shared_equal(fluid, other.fluid,
                        [](const BaseFluid& a, const BaseFluid& b) { return a.equals(b); });
}

namespace {
// The getters return references, so the fallback needs static storage; a reference to a local NaN
// would dangle.
const double missing_value = nan_value;
}

const double& PropertyEquation::get_T_crit() const {
    if (fluid) return fluid->T_crit;
    log_located(logger, spdlog::level::warn, __FILE__, __LINE__,
                "Fluid object not available \"{}\" failed.", "get_T_crit");
    return missing_value;
}

const double& PropertyEquation::get_p_crit() const {
    if (fluid) return fluid->p_crit;
    log_located(logger, spdlog::level::warn, __FILE__, __LINE__,
                "Fluid object not available \"{}\" failed.", "get_p_crit");
    return missing_value;
}

const double& PropertyEquation::get_v_crit() const {
    if (fluid) return fluid->v_crit;
    log_located(logger, spdlog::level::warn, __FILE__, __LINE__,
                "Fluid object not available \"{}\" failed.", "get_v_crit");
    return missing_value;
}

// The result is per mass unit of molar_mass: 0.1 kg/mol would give 8.314459848 / 0.1 = 83.14 J/(kg
// K).
double PropertyEquation::get_specific_R() const {
    if (fluid) return molar_gas_constant / fluid->molar_mass;
    log_located(logger, spdlog::level::warn, __FILE__, __LINE__,
                "Fluid object not available \"{}\" failed.", "get_specific_R");
    return nan_value;
}

}  // namespace TAVRIN
