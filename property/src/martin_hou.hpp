// Martin-Hou equation of state of the vapour: pressure, enthalpy and entropy as functions of
// temperature T and specific volume v, with the ideal-gas heat capacity
// cp0(T) = c0 + c1 T + c2 T^2 + c3 T^3 + c4 T^4 + c5/T + c6/T^2 + c7/T^3 + c8/T^4.
#pragma once

#include <array>

#include "equation.hpp"

namespace TAVRIN {

class MartinHouEquation : public EquationOfState {
public:
    // Coefficients of the terms (v - b)^-(k+2): A[k] constant, B[k] times T, C[k] times
    // exp(-K T / T_crit). Only k = 0..3 enter the evaluations.
    std::array<double, 5> A, B, C;
    double b = nan_value;      // co-volume
    double K = nan_value;      // exponent constant
    double alpha = nan_value;  // stored and compared only
    double cdot = nan_value;   // stored and compared only
    int first_power = 2;       // power of (v - b) in the first residual term
    std::array<double, 9> hvT_coeffs;
    double href = 0.0;  // enthalpy offset
    double sref = 0.0;  // entropy offset

    MartinHouEquation();

    int evaluate(const double& T, const double& v, double& out) const override {
        return pressure(T, v, out);
    }
    using EquationOfState::evaluate;
    std::string name() const override { return "Martin-Hous EOS explicit in T and v: p(T,v)"; }
    int type() const override { return MARTIN_HOU_EOS; }
    void reset() override;

    Eigen::MatrixXd pressureCoefficients() const override;
    Eigen::MatrixXd caloricCoefficients() const override;
    bool hasPressureEquation() const override;
    bool hasCaloricEquation() const override;
    int pressure(const double& T, const double& v, double& out) const override;
    int enthalpy(const double& T, const double& v, double& out) const override;
    int entropy(const double& T, const double& v, double& out) const override;

    virtual bool equals(const MartinHouEquation& other) const;
    virtual bool notEquals(const MartinHouEquation& other) const { return !equals(other); }
    using EquationOfState::equals;
    using EquationOfState::notEquals;

    // Pressure for every pair (T[k], v[k]); no sign checks per element.
    virtual int pressure(const Eigen::VectorXd& T, const Eigen::VectorXd& v,
                         Eigen::VectorXd& OUT) const;
    using EquationOfState::pressure;

    // Ideal-gas enthalpy and entropy integrals of cp0 (constants of integration 0).
    double idealEnthalpy(double T) const;
    double idealEntropy(double T) const;

private:
    double pressureAt(double T, double v, double R, double Tc) const;
};

}  // namespace TAVRIN
