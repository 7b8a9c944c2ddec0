// Root of the equation class tree: every property of a fluid is answered by one of these
// objects through the virtual evaluation operations below.
#pragma once

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include <Eigen/Dense>

#include "foundations.hpp"
#include "qpx_function.hpp"

namespace TAVRIN {

class NotImplementedError : public std::logic_error {
public:
    NotImplementedError() : std::logic_error("Function not implemented") {}
};

inline constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

class TavrinEquation {
public:
    TavrinEquation() : logger(get_logger(false, library_logger_name)) {}
    virtual ~TavrinEquation() = default;

    virtual int evaluate(const double& x, double& out) const {
        out = nan_value;
        return error;
    }
    virtual int evaluate(const double& x, const double& y, double& out) const {
        out = nan_value;
        return error;
    }
    virtual std::string name() const { return "UNKNOWN_EQUATION_TYPE"; }
    virtual int type() const { return UNKNOWN_EQUATION_TYPE; }
    virtual bool sameType(const TavrinEquation& other) const { return other.type() == type(); }
    virtual bool differentType(const TavrinEquation& other) const { return !sameType(other); }

    std::shared_ptr<spdlog::logger> logger;
};

// A fitted or state equation with the metadata of the fluid document.
class PropertyEquation : public TavrinEquation {
public:
    std::string data_source, data_version, reference, description;
    // Validity ranges: metadata only, never checked against an argument.
    double p_min, p_max, T_min, T_max, v_min, v_max;
    std::shared_ptr<BaseFluid> fluid;

    PropertyEquation() { PropertyEquation::reset(); }

    void setFluid(std::shared_ptr<BaseFluid> new_fluid) { fluid = std::move(new_fluid); }

    virtual void reset();
    virtual bool equals(const PropertyEquation& other) const;
    virtual bool notEquals(const PropertyEquation& other) const { return !equals(other); }

    // Critical data and specific gas constant of the equation's fluid; NaN with a warning when
    // the equation has no fluid.
    const double& get_T_crit() const;
    const double& get_p_crit() const;
    const double& get_v_crit() const;
    double get_specific_R() const;
};

class TransportEquation : public PropertyEquation {};

// Pressure, enthalpy and entropy as functions of temperature T and specific volume v.
class EquationOfState : public PropertyEquation {
public:
    // Absolute temperature step (K) and relative volume step of the finite-difference
    // derivatives, as constructed.
    static constexpr double default_dT_step = 0.025;
    static constexpr double default_dv_step = 0.0005;
    double dT_step = default_dT_step;
    double dv_step = default_dv_step;

    virtual Eigen::MatrixXd pressureCoefficients() const = 0;
    virtual Eigen::MatrixXd caloricCoefficients() const = 0;
    virtual bool hasPressureEquation() const = 0;
    virtual bool hasCaloricEquation() const = 0;
    virtual int pressure(const double& T, const double& v, double& out) const = 0;
    virtual int enthalpy(const double& T, const double& v, double& out) const = 0;
    virtual int entropy(const double& T, const double& v, double& out) const = 0;
};

// Molar gas constant in J/(mol K).
inline constexpr double molar_gas_constant = 8.314459848;

// Equality of two shared members: both empty, or both present and equal.
template <class T, class Equal>
bool shared_equal(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b, Equal equal) {
    if (!a || !b) return !a && !b;
    return equal(*a, *b);
}

}  // namespace TAVRIN
