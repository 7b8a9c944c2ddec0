// Equation of state of the vapour built from three fitted Chebyshev equations in (T, v):
// pressure, enthalpy and entropy.
#pragma once

#include "logfunc.hpp"

namespace TAVRIN {

// The three equations are held by shared pointers that the getters hand out as they are, so a
// change made through a returned pointer shows in later results here. Each pointer may be null,
// and the methods that use one check for that.
class ChebyshevEquationOfState : public EquationOfState {
public:
    std::shared_ptr<Chebyshev> p_equation;
    std::shared_ptr<Chebyshev> h_equation;
    std::shared_ptr<Chebyshev> s_equation;

    // After construction the three pointers are set; they become null only by assignment or
    // through a setter.
    ChebyshevEquationOfState() { ChebyshevEquationOfState::reset(); }

    std::string name() const override {
        return "EoS based on Chebyshev polynomials, explicit in T and v: p(T,v)";
    }
    int type() const override { return CHEBYSHEV_EOS; }
    void reset() override;

    Eigen::MatrixXd pressureCoefficients() const override { return coefficientsOf(p_equation); }
    Eigen::MatrixXd caloricCoefficients() const override { return coefficientsOf(h_equation); }
    // Presence is judged by the coefficients, not by the pointer: an equation object without
    // coefficients counts as missing.
    bool hasPressureEquation() const override { return pressureCoefficients().size() > 0; }
    bool hasCaloricEquation() const override { return caloricCoefficients().size() > 0; }
    // Without an equation the status is error and out is left as it was.
    int pressure(const double& T, const double& v, double& out) const override {
        return p_equation ? p_equation->evaluate(T, v, out) : error;
    }
    int enthalpy(const double& T, const double& v, double& out) const override {
        return h_equation ? h_equation->evaluate(T, v, out) : error;
    }
    int entropy(const double& T, const double& v, double& out) const override {
        return s_equation ? s_equation->evaluate(T, v, out) : error;
    }

    virtual std::shared_ptr<Chebyshev> pressureEquation() const { return p_equation; }
    virtual std::shared_ptr<Chebyshev> enthalpyEquation() const { return h_equation; }
    virtual std::shared_ptr<Chebyshev> entropyEquation() const { return s_equation; }
    // Null is accepted: pressure() then returns error and hasPressureEquation() false.
    virtual void setPressureEquation(std::shared_ptr<Chebyshev> e) { p_equation = std::move(e); }
    virtual void setEnthalpyEquation(std::shared_ptr<Chebyshev> e) { h_equation = std::move(e); }
    virtual void setEntropyEquation(std::shared_ptr<Chebyshev> e) { s_equation = std::move(e); }
    virtual Eigen::MatrixXd entropyCoefficients() const { return coefficientsOf(s_equation); }
    virtual bool hasEntropyEquation() const { return entropyCoefficients().size() > 0; }
    // This overload would hide those of the base class, hence the using declarations below.
    virtual bool equals(const ChebyshevEquationOfState& other) const;
    virtual bool notEquals(const ChebyshevEquationOfState& other) const { return !equals(other); }
    using EquationOfState::equals;
    using EquationOfState::notEquals;

private:
    static Eigen::MatrixXd coefficientsOf(const std::shared_ptr<Chebyshev>& e) {
        Eigen::MatrixXd m;
        // A null pointer and a failed read both give a 0 by 0 matrix, whose size of 0 makes the
        // has...Equation() tests false.
        if (!e || !e->coefficients(m)) return Eigen::MatrixXd();
        return m;
    }
};

}  // namespace TAVRIN
