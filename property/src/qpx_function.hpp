// Numeric function interfaces of one and two variables, implemented by the polynomial and the
// Chebyshev series behind the fitted property equations.
#pragma once

#include <stdexcept>

#include <Eigen/Dense>

namespace QPX {

class NotImplementedError : public std::logic_error {
public:
    NotImplementedError() : std::logic_error("Function not implemented") {}
};

// A function of one variable. Each operation returns 0 on success and 1 on failure.
template <class T>
class Function {
public:
    virtual ~Function() = default;
    virtual int evaluate(const T& x, T& out) const = 0;
    virtual int derivative(const T& x, T& out) const = 0;
    virtual int integral(const T& x, T& out) const = 0;
    virtual int reservedOperation(const T&, T&) const { throw NotImplementedError(); }
};

// A function of two variables; an operation that a class does not provide throws.
template <class T>
class Function2D {
public:
    virtual ~Function2D() = default;
    virtual int evaluate(const T&, const T&, T&) const { throw NotImplementedError(); }
    virtual int derivativeX(const T&, const T&, T&) const { throw NotImplementedError(); }
    virtual int derivativeY(const T&, const T&, T&) const { throw NotImplementedError(); }
    virtual int integralX(const T&, const T&, T&) const { throw NotImplementedError(); }
    virtual int integralY(const T&, const T&, T&) const { throw NotImplementedError(); }
    virtual int reservedOperation(const T&, const T&, T&) const { throw NotImplementedError(); }
};

// Approximate equality of two coefficient sets: the squared norm of the difference is at most
// 1e-24 times the smaller squared norm. Sets of different shape are not equal.
template <class A, class B>
bool approxEqual(const Eigen::MatrixBase<A>& a, const Eigen::MatrixBase<B>& b) {
    if (a.rows() != b.rows() || a.cols() != b.cols()) return false;
    return a.isApprox(b, 1e-12);
}

}  // namespace QPX
