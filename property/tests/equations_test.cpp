// Equation classes of the property library: series values, transforms, equations of state and
// the equality and failure conventions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "chebyshev_eos.hpp"
#include "fixed_chebyshev.hpp"
#include "logfunc.hpp"
#include "martin_hou.hpp"

using namespace TAVRIN;

namespace {
const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();
// 2^-52, the distance from 1 to the next double.
constexpr double eps = 2.220446049250313e-16;

// Coefficient i multiplies x^(low + i), so {4, 1} with low = -1 is 4/x + 1. The single column is
// what makes the polynomial one of a single variable.
QPX::Polynomial<double> column_polynomial(std::initializer_list<double> c, int low) {
    QPX::Polynomial<double> p;
    p.coeffs.resize(static_cast<Eigen::Index>(c.size()), 1);
    Eigen::Index i = 0;
    for (double v : c) p.coeffs(i++, 0) = v;
    p.x_low = low;
    return p;
}

// Each call makes a new object, so two equations given equal fluids share no pointer and their
// comparison has to go by content.
std::shared_ptr<BaseFluid> test_fluid(double molar_mass, double T_crit) {
    auto f = std::make_shared<BaseFluid>();
    f->name = "TESTGAS";
    f->molar_mass = molar_mass;
    f->T_crit = T_crit;
    f->p_crit = 4.0e6;
    f->v_crit = 0.002;
    return f;
}
}  // namespace

TEST(Foundations, NearlyEqualCases) {
    struct Case {
        double a, b;
        bool equal;
    };
    // The comparison is relative and has no absolute floor, so 0 and 1e-320 differ. One step of
    // the last digit passes, as 300 and 300.00000000000006 do at a relative 1.9e-16. Unlike with
    // ==, NaN equals NaN, so unset limits can match.
    const Case cases[] = {
        {0.0, 1e-320, false}, {1.0, 1.0 + 2e-16, true}, {nan_, nan_, true},
        {nan_, 1.0, false},   {inf, inf, true},         {inf, 1e300, false},
        {0.0, -0.0, true},    {300.0, 300.00000000000006, true}, {1.0, 1.000001, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearlyEqual(c.a, c.b, eps), c.equal) << c.a << " vs " << c.b;
}

TEST(Foundations, LoggerIsSharedByName) {
    auto a = get_logger(false, "TAVRIN");
    auto b = get_logger(false, "TAVRIN");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a.get(), library_logger().get());
}

TEST(PolynomialFunction, OneVariableWorkedValues) {
    // For 2 + 3x the integral is 2x + 1.5x^2 with no constant, which at 2 gives 4 + 6 = 10.
    auto p = column_polynomial({2, 3}, 0);
    double out = 0;
    EXPECT_EQ(p.evaluate(2.0, out), 0);
    EXPECT_DOUBLE_EQ(out, 8.0);
    EXPECT_EQ(p.derivative(2.0, out), 0);
    EXPECT_DOUBLE_EQ(out, 3.0);
    EXPECT_EQ(p.integral(2.0, out), 0);
    EXPECT_DOUBLE_EQ(out, 10.0);

    // The integral of 4/x + 1 is 4 ln x + x, so x = e gives 4 + e. Because of the logarithm, an x
    // as close to zero as 1e-15 is refused with NaN.
    auto q = column_polynomial({4, 1}, -1);
    EXPECT_EQ(q.integral(std::exp(1.0), out), 0);
    EXPECT_NEAR(out, 4.0 + std::exp(1.0), 1e-14);
    EXPECT_EQ(q.integral(1e-15, out), 1);
    EXPECT_TRUE(std::isnan(out));
}

TEST(PolynomialFunction, PoleAtZeroGivesSignedInfinity) {
    double out = 0;
    auto plus = column_polynomial({4}, -1);
    // The status reports the failure while the output still carries the infinity with the sign of
    // the coefficient. The value form has no status and gives NaN instead.
    EXPECT_EQ(plus.evaluate(0.0, out), 1);
    EXPECT_EQ(out, inf);
    EXPECT_TRUE(std::isnan(plus.value(0.0)));
    auto minus = column_polynomial({-4}, -1);
    EXPECT_EQ(minus.evaluate(0.0, out), 1);
    EXPECT_EQ(out, -inf);
}

TEST(PolynomialFunction, DerivativeOfConstantTermIsZeroAtOrigin) {
    // d/dx (2 + 3x + 5x^2) = 3 + 10x: finite at x = 0.
    auto p = column_polynomial({2, 3, 5}, 0);
    // Starts as NaN so that a call that never wrote the output could not pass. Differentiating the
    // constant term as 0 * x^(-1) would also give NaN at the origin, since it multiplies zero by
    // infinity.
    double out = nan_;
    EXPECT_EQ(p.derivative(0.0, out), 0);
    EXPECT_DOUBLE_EQ(out, 3.0);
    EXPECT_EQ(p.derivative(1.5, out), 0);
    EXPECT_DOUBLE_EQ(out, 18.0);
    auto constant = column_polynomial({7}, 0);
    EXPECT_EQ(constant.derivative(0.0, out), 0);
    EXPECT_EQ(out, 0.0);
    // A genuine pole stays one: d/dx (1/x) at 0.
    auto pole = column_polynomial({1}, -1);
    // The slope -1/x^2 has no finite value here, so the special treatment of the constant term
    // must not hide it.
    EXPECT_EQ(pole.derivative(0.0, out), 1);
}

TEST(PolynomialFunction, IllShapedCoefficientsFail) {
    // With no coefficients there is no series to sum, so each operation has to report failure
    // rather than return a sum of zero.
    QPX::Polynomial<double> empty;
    double out = 0;
    EXPECT_EQ(empty.evaluate(1.0, out), 1);
    EXPECT_TRUE(std::isnan(out));
    EXPECT_EQ(empty.derivative(1.0, out), 1);
    EXPECT_EQ(empty.integral(1.0, out), 1);
    EXPECT_EQ(empty.evaluate(1.0, 1.0, out), 1);
    EXPECT_EQ(empty.derivativeX(1.0, 1.0, out), 1);
    EXPECT_EQ(empty.derivativeY(1.0, 1.0, out), 1);
    EXPECT_EQ(empty.integralX(1.0, 1.0, out), 1);
    EXPECT_EQ(empty.integralY(1.0, 1.0, out), 1);

    // Two columns need two inputs, so the call with one is refused.
    QPX::Polynomial<double> two;
    two.coeffs = Eigen::MatrixXd::Ones(2, 2);
    EXPECT_EQ(two.evaluate(1.0, out), 1);
    EXPECT_TRUE(std::isnan(out));
    // The columns now stand for y^-2 and y^-1, which have a pole at y = 0. With two variables the
    // output is NaN, not the infinity that the one-variable form returns.
    two.y_low = -2;
    EXPECT_EQ(two.evaluate(1.0, 0.0, out), 1);
    EXPECT_TRUE(std::isnan(out));
    EXPECT_THROW(two.reservedOperation(1.0, out), QPX::NotImplementedError);
}

TEST(PolynomialFunction, TwoVariableDerivativesAndIntegralsMatchNumerics) {
    // P = sum c_ij x^(i-1) y^(j+1), smooth away from x = 0.
    QPX::Polynomial<double> p;
    p.coeffs.resize(3, 2);
    // The values fill the matrix row by row: the first row, 1 and -2, gives y/x - 2y^2/x, the
    // second 0.5y + 3y^2 and the third 4xy + 0.25xy^2.
    p.coeffs << 1.0, -2.0, 0.5, 3.0, 4.0, 0.25;
    p.x_low = -1;
    p.y_low = 1;
    // The central differences have an error of order h^2 from the step and of about 1e-10 from
    // rounding, well inside the tolerance of 1e-7.
    const double x = 1.7, y = 0.6, h = 1e-6;
    auto P = [&](double a, double b) { return p.value(a, b); };
    double out = 0;
    ASSERT_EQ(p.evaluate(x, y, out), 0);
    EXPECT_NEAR(out, 1.0 / x * y - 2.0 / x * y * y + 0.5 * y + 3.0 * y * y + 4.0 * x * y +
                         0.25 * x * y * y, 1e-13);
    ASSERT_EQ(p.derivativeX(x, y, out), 0);
    EXPECT_NEAR(out, (P(x + h, y) - P(x - h, y)) / (2 * h), 1e-7);
    ASSERT_EQ(p.derivativeY(x, y, out), 0);
    EXPECT_NEAR(out, (P(x, y + h) - P(x, y - h)) / (2 * h), 1e-7);
    // The slope of the integral must give the polynomial back. The constant of integration cancels
    // in the difference, so this check does not fix it.
    double Ia = 0, Ib = 0;
    ASSERT_EQ(p.integralX(x + h, y, Ia), 0);
    ASSERT_EQ(p.integralX(x - h, y, Ib), 0);
    EXPECT_NEAR((Ia - Ib) / (2 * h), P(x, y), 1e-7);
    ASSERT_EQ(p.integralY(x, y + h, Ia), 0);
    ASSERT_EQ(p.integralY(x, y - h, Ib), 0);
    EXPECT_NEAR((Ia - Ib) / (2 * h), P(x, y), 1e-7);
}

TEST(ChebyshevFunction, NormalisationAndWorkedValues) {
    QPX::Chebyshev c;
    c.setXRange(250.0, 350.0);
    // The range maps to -1..1 by (x - 300) / 50, and 400 lies outside it at 2: the input is not
    // clamped.
    EXPECT_DOUBLE_EQ(c.normalisedX(250.0), -1.0);
    EXPECT_DOUBLE_EQ(c.normalisedX(350.0), 1.0);
    EXPECT_DOUBLE_EQ(c.normalisedX(400.0), 2.0);

    QPX::Chebyshev s;
    // This range leaves x unchanged, so the sum can be done by hand: at 0.5 it is 1 + 2 * 0.5 + 3
    // * (2 * 0.25 - 1) = 0.5.
    s.setXRange(-1.0, 1.0);
    s.coeffs.resize(3, 1);
    s.coeffs << 1, 2, 3;
    double a = 0, b = 0;
    EXPECT_EQ(s.clenshaw(0.5, a), 0);
    EXPECT_DOUBLE_EQ(a, 0.5);
    EXPECT_EQ(s.evaluateProduct(0.5, b), 0);
    EXPECT_DOUBLE_EQ(b, 0.5);
    EXPECT_EQ(s.evaluate(0.5, a), 0);
    EXPECT_DOUBLE_EQ(a, 0.5);
    // Extrapolation outside the range is not an error.
    EXPECT_EQ(s.clenshaw(3.0, a), 0);
    // T2(3) is 17, so the sum is 1 + 6 + 51 = 58.
    EXPECT_DOUBLE_EQ(a, 1 + 2 * 3.0 + 3 * (2 * 9.0 - 1));
}

TEST(ChebyshevFunction, NonFiniteRangeAndDegenerateShapes) {
    QPX::Chebyshev c;
    // One infinite end spoils the whole range: the finite start becomes NaN as well.
    c.setXRange(250.0, inf);
    EXPECT_TRUE(std::isnan(c.x_start) && std::isnan(c.x_end) && std::isnan(c.x_half));
    c.coeffs.resize(2, 1);
    c.coeffs << 1, 2;
    double out = 0;
    // The status covers the shape of the series, not the value, so success can come with NaN and a
    // caller has to look at the result too.
    EXPECT_EQ(c.clenshaw(300.0, out), 0);
    EXPECT_TRUE(std::isnan(out));

    QPX::Chebyshev one;
    one.setXRange(0, 1);
    one.setYRange(0, 1);
    // A single coefficient multiplies T0 T0 = 1, so neither the inputs nor the range may influence
    // the result, even far outside it.
    one.coeffs = Eigen::MatrixXd::Constant(1, 1, 5.0);
    for (double x : {-3.0, 0.5, 7.0}) {
        EXPECT_EQ(one.evaluate(x, 2.0 * x, out), 0);
        EXPECT_EQ(out, 5.0);
        EXPECT_EQ(one.clenshaw(x, 2.0 * x, out), 0);
        EXPECT_EQ(out, 5.0);
    }

    QPX::Chebyshev empty;
    EXPECT_EQ(empty.clenshaw(0.0, out), 1);
    EXPECT_TRUE(std::isnan(out));
    EXPECT_EQ(empty.evaluateProduct(0.0, 0.0, out), 1);
    // Three x values against two y values cannot be paired. The output, sized 4 beforehand, is
    // emptied, so no stale numbers remain.
    Eigen::VectorXd X = Eigen::VectorXd::Zero(3), Y = Eigen::VectorXd::Zero(2), OUT(4);
    EXPECT_EQ(one.evaluateMany(X, Y, OUT), 1);
    EXPECT_EQ(OUT.size(), 0);
    // Here the inputs pair up but the series is empty: the output keeps one entry per input,
    // filled with NaN. The two failures can thus be told apart by the size.
    OUT = Eigen::VectorXd::Zero(2);
    EXPECT_EQ(empty.clenshawMany(Y, Y, OUT), 1);
    EXPECT_TRUE(OUT.array().isNaN().all());
}

TEST(ChebyshevFunction, ClenshawAndProductFormsAgree) {
    // A fixed seed, so the coefficients are the same from run to run.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    QPX::Chebyshev c;
    c.setXRange(200.0, 400.0);
    c.setYRange(0.01, 0.5);
    c.coeffs.resize(5, 4);
    for (Eigen::Index i = 0; i < c.coeffs.size(); ++i) c.coeffs(i) = d(gen);
    Eigen::VectorXd X(4), Y(4), OUT, MANY;
    X << 210, 260, 333, 399;
    Y << 0.02, 0.3, 0.11, 0.49;
    ASSERT_EQ(c.clenshawMany(X, Y, OUT), 0);
    ASSERT_EQ(c.evaluateMany(X, Y, MANY), 0);
    for (int k = 0; k < 4; ++k) {
        double a = 0, b = 0;
        ASSERT_EQ(c.clenshaw(X(k), Y(k), a), 0);
        ASSERT_EQ(c.evaluateProduct(X(k), Y(k), b), 0);
        // Two different summation methods, which agree only to rounding. Each array form is then
        // held to exact equality with its own scalar form: clenshawMany with clenshaw,
        // evaluateMany with evaluateProduct.
        EXPECT_NEAR(a, b, 1e-13);
        EXPECT_EQ(OUT(k), a);
        EXPECT_EQ(MANY(k), b);
    }
    double out = 0;
    // Operations the class does not offer throw instead of returning a status, so they cannot be
    // mistaken for a numerical failure.
    EXPECT_THROW(c.derivative(1.0, out), QPX::NotImplementedError);
    EXPECT_THROW(c.integral(1.0, out), QPX::NotImplementedError);
    EXPECT_THROW(c.derivativeX(1.0, 1.0, out), QPX::NotImplementedError);
    EXPECT_THROW(c.integralY(1.0, 1.0, out), QPX::NotImplementedError);
}

template <int N, int M>
void expect_fixed_matches_general() {
    // The seed depends on the size, so each instantiation draws its own coefficients.
    std::mt19937 gen(N * 100 + M);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    Chebyshev general;
    general.function->setXRange(220.0, 380.0);
    general.function->setYRange(0.001, 0.2);
    Eigen::MatrixXd m(N, M);
    // The linear index runs down the columns, so i % N is the row and i / N the column. Dividing
    // by 1 + row + column makes the terms shrink with the order; the one in row 2, column 3 is
    // divided by 6.
    for (Eigen::Index i = 0; i < m.size(); ++i) m(i) = d(gen) / (1.0 + i % N + i / N);
    general.setCoefficients(m);
    FixedChebyshev<N, M> fixed;
    fixed.setXRange(220.0, 380.0);
    if (M > 1) fixed.setYRange(0.001, 0.2);
    ASSERT_TRUE(fixed.setCoefficients(m));
    // 400 lies beyond the range of 220 to 380, so the two classes must extrapolate alike as well.
    for (double T : {221.0, 300.0, 379.5, 400.0}) {
        for (double v : {0.002, 0.05, 0.19}) {
            double a = 0, b = 0;
            // The general class takes a single column only through its one-input form, while the
            // fixed class is always called with two inputs and has to ignore v when M is 1.
            const int status = M == 1 ? general.evaluate(T, a) : general.evaluate(T, v, a);
            ASSERT_EQ(status, 0);
            ASSERT_EQ(fixed.evaluate(T, v, b), 0);
            EXPECT_NEAR(a, b, 1e-12 * (1.0 + std::fabs(a))) << N << "x" << M << " " << T << " " << v;
        }
    }
}

TEST(FixedChebyshevEquation, MatchesGeneralClassForEverySize) {
    expect_fixed_matches_general<26, 1>();
    expect_fixed_matches_general<11, 11>();
    expect_fixed_matches_general<16, 16>();
    expect_fixed_matches_general<21, 21>();
}

TEST(FixedChebyshevEquation, ShapeCheckAndSingleColumn) {
    FixedChebyshev<16, 16> f;
    // One row short. The refusal must leave the coefficients at zero, with nothing of the wrong
    // matrix copied in.
    Eigen::MatrixXd wrong = Eigen::MatrixXd::Ones(15, 16);
    EXPECT_FALSE(f.setCoefficients(wrong));
    for (double c : f.coeffs) EXPECT_EQ(c, 0.0);

    FixedChebyshev<26, 1> line;
    line.setXRange(200, 300);
    Eigen::MatrixXd col = Eigen::VectorXd::LinSpaced(26, 1.0, 0.01);
    ASSERT_TRUE(line.setCoefficients(col));
    double one = 0, two = 0;
    line.evaluate(250.0, one);
    // No y range was set for this line, and a NaN for y must not reach the result, so y may not
    // enter the sum even multiplied by zero.
    for (double y : {0.0, -5.0, nan_}) {
        EXPECT_EQ(line.evaluate(250.0, y, two), 0);
        EXPECT_EQ(one, two);
    }
    // The fixed class reports the type of the general one, on which the sameType check in the
    // hierarchy test relies.
    EXPECT_EQ(line.type(), CHEBYSHEV_EQUATION);
    EXPECT_EQ(line.name(), "fixed size Chebyshev function ");
}

TEST(TransformedEquation, TransformCases) {
    // Series P(X) = X on one input; the value shows where the series was evaluated.
    Polynomial p;
    p.setFunction(column_polynomial({0, 1}, 0));
    double out = 0;
    struct Case {
        bool log_x;
        double nrm_x;
        double x;
        double expected;
    };
    // A normaliser of 1 to rounding, NaN or infinity means none; otherwise x is divided by it, 3.5
    // / 2 = 1.75. With a logarithm the normaliser acts as the base: ln 100 / ln 10 = 2. A negative
    // input takes the logarithm of its magnitude with the sign reversed, -ln 4 for -4, and
    // magnitudes under 2.22e-14 are raised to that floor, so zero gives about -31.4 instead of
    // minus infinity.
    const Case cases[] = {
        {false, 1.0, 3.5, 3.5},
        {false, 1.0000000000000002, 3.5, 3.5},
        {false, nan_, 3.5, 3.5},
        {false, inf, 3.5, 3.5},
        {false, 2.0, 3.5, 1.75},
        {true, 10.0, 100.0, 2.0},
        {true, 1.0, -4.0, -std::log(4.0)},
        {true, 1.0, 0.0, std::log(2.220446049250313e-14)},
        {true, 1.0, 1e-20, std::log(2.220446049250313e-14)},
    };
    // The same equation is reused, so both fields are set on each pass; otherwise one case would
    // leak into the next.
    for (const auto& c : cases) {
        p.log_x = c.log_x;
        p.nrm_x = c.nrm_x;
        ASSERT_EQ(p.evaluate(c.x, out), 0);
        EXPECT_NEAR(out, c.expected, 1e-14 * (1 + std::fabs(c.expected))) << c.x;
    }

    // Two inputs: series value 2 with log_z and nrm_z = 10 gives 10^2.
    Polynomial q;
    QPX::Polynomial<double> two;
    // The second column only makes this a function of two inputs; its zero adds nothing, so the
    // series is 2 everywhere.
    two.coeffs = Eigen::MatrixXd::Constant(1, 2, 0.0);
    two.coeffs(0, 0) = 2.0;
    q.setFunction(two);
    q.log_z = true;
    q.nrm_z = 10.0;
    ASSERT_EQ(q.evaluate(1.0, 1.0, out), 0);
    EXPECT_NEAR(out, 100.0, 1e-12);
}

TEST(TransformedEquation, PlainEquationEqualsItsSeries) {
    Chebyshev c;
    QPX::Chebyshev f;
    f.setXRange(250, 350);
    f.coeffs.resize(4, 1);
    f.coeffs << 1, -0.5, 0.25, 0.1;
    c.setFunction(f);
    for (double x : {250.0, 301.0, 349.0}) {
        double a = 0;
        ASSERT_EQ(c.evaluate(x, a), 0);
        // Exact equality: with no transform set, the wrapper may not add even a rounding error.
        EXPECT_EQ(a, f.value(x));
    }
}

TEST(TransformedEquation, VectorFormsDoNotClampLogInputs) {
    Polynomial p;
    p.setFunction(column_polynomial({0, 1}, 0));
    p.log_x = true;
    Eigen::VectorXd X(3), OUT;
    // The scalar form would give -ln 1 = 0 for the input -1. The array form takes the plain
    // logarithm and so gives NaN, still with status 0, which means the two forms are not
    // interchangeable for inputs at or below zero.
    X << -1.0, 1.0, std::exp(2.0);
    ASSERT_EQ(p.evaluate(X, OUT), 0);
    EXPECT_TRUE(std::isnan(OUT(0)));
    EXPECT_DOUBLE_EQ(OUT(1), 0.0);
    EXPECT_DOUBLE_EQ(OUT(2), 2.0);
}

TEST(TransformedEquation, ExpressionTexts) {
    Polynomial p;
    QPX::Polynomial<double> two;
    // Two columns mean two inputs, so the text names x, y and z. The single column further down
    // leaves only x and y.
    two.coeffs = Eigen::MatrixXd::Ones(2, 2);
    p.setFunction(two);
    p.log_y = true;
    p.nrm_z = 1000.0;
    EXPECT_EQ(p.name(), "polynomial function x, ln(y) and normalized z");
    Chebyshev c;
    // A series without coefficients is described as undefined rather than by its variables.
    EXPECT_EQ(c.expression(), "Chebyshev function UNDEFINED EQUATION");
    Polynomial line;
    line.setFunction(column_polynomial({1, 2}, 0));
    line.log_x = true;
    line.nrm_x = 5.0;
    EXPECT_EQ(line.name(), "polynomial function normalized ln(x) and y");
}

TEST(TransformedEquation, DerivativeRulesAndSetters) {
    Polynomial p;
    p.setFunction(column_polynomial({1, 2, 3}, 0));
    double out = 0;
    EXPECT_EQ(p.derivative(1.0, out), 0);
    EXPECT_DOUBLE_EQ(out, 8.0);
    // With a transform on the input, the slope of the series is no longer the slope of the
    // equation, so the call is refused instead of returning 8 again.
    p.log_x = true;
    EXPECT_EQ(p.derivative(1.0, out), 1);
    EXPECT_TRUE(std::isnan(out));
    Chebyshev c;
    // The wrapper throws the exception type of its own namespace, not the QPX one that the bare
    // series throws.
    EXPECT_THROW(c.derivative(1.0, out), TAVRIN::NotImplementedError);
    EXPECT_THROW(c.integral(1.0, out), TAVRIN::NotImplementedError);

    // Rows of unequal length are refused, and the refusal also discards the coefficients held
    // before: reading them back succeeds but yields an empty matrix.
    EXPECT_FALSE(p.setCoefficients(std::vector<std::vector<double>>{{1, 2}, {3}}));
    Eigen::MatrixXd m;
    ASSERT_TRUE(p.coefficients(m));
    EXPECT_EQ(m.size(), 0);
    // The Chebyshev class answers the same ragged rows, and the empty list below, with true where
    // the polynomial answers false, so its return value does not vouch for the shape.
    EXPECT_TRUE(c.setCoefficients(std::vector<std::vector<double>>{{1, 2}, {3}}));
    EXPECT_FALSE(p.setCoefficients(std::vector<double>{}));
    EXPECT_TRUE(c.setCoefficients(std::vector<double>{}));
    EXPECT_TRUE(p.setCoefficients(std::vector<std::vector<double>>{{1, 2}, {3, 4}, {5, 6}}));
    ASSERT_TRUE(p.coefficients(m));
    EXPECT_EQ(m.rows(), 3);
    EXPECT_EQ(m(2, 1), 6.0);
}

TEST(EquationHierarchy, BaseBehaviourAndTypes) {
    // The base class holds no series, so evaluating it must fail with NaN rather than leave the
    // output unset.
    TransportEquation t;
    double out = 0;
    EXPECT_EQ(t.evaluate(1.0, out), 1);
    EXPECT_TRUE(std::isnan(out));
    EXPECT_EQ(t.type(), UNKNOWN_EQUATION_TYPE);
    EXPECT_EQ(t.name(), "UNKNOWN_EQUATION_TYPE");

    Chebyshev c;
    FixedChebyshev<16, 16> f;
    EXPECT_TRUE(c.sameType(f));
    EXPECT_FALSE(c.differentType(f));
    Polynomial p;
    EXPECT_TRUE(p.differentType(c));
    // The casts compare through the common base, where equations of different types must come out
    // unequal even when both are still empty.
    EXPECT_FALSE(static_cast<PropertyEquation&>(p).equals(static_cast<PropertyEquation&>(c)));
}

TEST(EquationHierarchy, EqualityConventions) {
    Polynomial a, b;
    a.T_max = 300.0;
    // One step of the last digit above 300, which must not make two equations different.
    b.T_max = 300.00000000000006;
    EXPECT_TRUE(a.equals(b));
    // NaN stands for a limit that is not set: one unset limit makes the equations differ, two
    // match.
    b.T_max = nan_;
    EXPECT_FALSE(a.equals(b));
    a.T_max = nan_;
    EXPECT_TRUE(a.equals(b));
    // A fluid on one side only is a difference. Once both have one, separate objects with the same
    // values count as equal.
    a.setFluid(test_fluid(0.1, 350.0));
    EXPECT_FALSE(a.equals(b));
    b.setFluid(test_fluid(0.1, 350.0));
    EXPECT_TRUE(a.equals(b));
    a.data_source = "x";
    EXPECT_FALSE(a.equals(b));
    a.data_source.clear();
    a.setCoefficients(std::vector<double>{1.0, 2.0});
    // Off by a relative 5e-15, some 22 times eps, and still accepted; the 2.001 below is not.
    b.setCoefficients(std::vector<double>{1.0, 2.0 + 1e-14});
    EXPECT_TRUE(a.equals(b));
    b.setCoefficients(std::vector<double>{1.0, 2.001});
    EXPECT_FALSE(a.equals(b));
}

namespace {
// Martin-Hou equation without residual terms. The coefficients make cp0 = 700 + 1.2 T - 4e-4 T^2 +
// 1e5 / T^2, entry 6 being the inverse square. K has no influence while C is zero. The fluid
// supplies the molar mass for the gas constant.
MartinHouEquation ideal_gas(double M, double Tc) {
    MartinHouEquation e;
    e.A.fill(0.0);
    e.B.fill(0.0);
    e.C.fill(0.0);
    e.b = 0.0;
    e.K = 5.475;
    e.hvT_coeffs = {700.0, 1.2, -4e-4, 0, 0, 0, 1e5, 0, 0};
    e.href = 1000.0;
    e.sref = 50.0;
    e.setFluid(test_fluid(M, Tc));
    return e;
}
}  // namespace

TEST(MartinHou, IdealGasLimit) {
    const auto e = ideal_gas(0.102032, 374.2);
    const double R = 8.314459848 / 0.102032;
    const double T = 310.0, v = 0.05;
    double p = 0, h = 0, s = 0;
    ASSERT_EQ(e.pressure(T, v, p), 0);
    // R is about 81.49 here, so p comes to roughly 5.05e5 at 310 K and 0.05.
    EXPECT_DOUBLE_EQ(p * v, R * T);
    ASSERT_EQ(e.enthalpy(T, v, h), 0);
    EXPECT_NEAR(h, e.idealEnthalpy(T) + 1000.0, 1e-9 * std::fabs(h));

    // cp0 from the coefficients; dh/dT at constant p equals it.
    auto cp0 = [&](double t) { return 700.0 + 1.2 * t - 4e-4 * t * t + 1e5 / (t * t); };
    // Taking the volume as R t / p holds the pressure fixed while t varies, so the difference
    // quotient below is a heat capacity at constant pressure.
    auto h_at_p = [&](double t) {
        double out = 0;
        e.enthalpy(t, R * t / p, out);
        return out;
    };
    auto s_at = [&](double t, double pp) {
        double out = 0;
        e.entropy(t, R * t / pp, out);
        return out;
    };
    const double dT = 1e-3;
    EXPECT_NEAR((h_at_p(T + dT) - h_at_p(T - dT)) / (2 * dT), cp0(T), 1e-5 * cp0(T));
    // ds = cp dT / T - R dp / p.
    EXPECT_NEAR((s_at(T + dT, p) - s_at(T - dT, p)) / (2 * dT), cp0(T) / T, 1e-6 * cp0(T) / T);
    const double dp = 1.0;
    EXPECT_NEAR((s_at(T, p + dp) - s_at(T, p - dp)) / (2 * dp), -R / p, 1e-6 * R / p);
    ASSERT_EQ(e.entropy(T, v, s), 0);
    // The constant 50 is sref, just as the 1000 added to the enthalpy above is href; the ideal
    // parts do not contain them.
    EXPECT_NEAR(s, R * std::log(v / T) + e.idealEntropy(T) + 50.0, 1e-10 * std::fabs(s));

    MartinHouEquation unit = ideal_gas(0.1, 300.0);
    // With cp0 = 1 the integrals reduce to T and ln T, which shows that neither carries a
    // constant: the enthalpy is zero at 0 K and the entropy at 1 K.
    unit.hvT_coeffs = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(unit.idealEnthalpy(250.0), 250.0);
    EXPECT_DOUBLE_EQ(unit.idealEntropy(250.0), std::log(250.0));
}

TEST(MartinHou, ResidualTermsMatchTheirDerivativeRelations) {
    // With residual terms, h and s must still satisfy dh = T ds + v dp along an isochore.
    auto e = ideal_gas(0.0970, 345.0);
    // The equation works with v - b, so b must stay below the volume used, here 0.0003 against
    // 0.02.
    e.b = 3.0e-4;
    e.A = {-150.0, 0.3, -1e-4, 1e-8, 0};
    e.B = {0.08, -1e-4, 1e-7, -1e-11, 0};
    e.C = {-2000.0, 3.0, -1e-3, 1e-7, 0};
    const double T = 330.0, v = 0.02, dT = 1e-3;
    auto f = [&](auto op, double t) {
        double out = 0;
        (e.*op)(t, v, out);
        return out;
    };
    using Op = int (MartinHouEquation::*)(const double&, const double&, double&) const;
    const Op P = &MartinHouEquation::pressure, H = &MartinHouEquation::enthalpy,
             S = &MartinHouEquation::entropy;
    // All three slopes are taken at the same volume and step. The reference values href and sref
    // cancel in the differences, so what is tested is whether the residual terms of pressure,
    // enthalpy and entropy belong together: an error in one of them breaks the balance.
    const double dh = (f(H, T + dT) - f(H, T - dT)) / (2 * dT);
    const double ds = (f(S, T + dT) - f(S, T - dT)) / (2 * dT);
    const double dp = (f(P, T + dT) - f(P, T - dT)) / (2 * dT);
    EXPECT_NEAR(dh, T * ds + v * dp, 1e-5 * std::fabs(dh));
}

TEST(MartinHou, FailuresFlagsAndEquality) {
    auto e = ideal_gas(0.1, 300.0);
    // A marker value: a refused Martin-Hou call leaves the output untouched, unlike the series
    // classes, which write NaN. A caller that ignores the status would go on with its old number.
    double out = 123.0;
    EXPECT_EQ(e.pressure(0.0, 0.1, out), 1);
    EXPECT_EQ(e.pressure(300.0, -1.0, out), 1);
    EXPECT_EQ(e.enthalpy(0.0, 0.1, out), 1);
    EXPECT_EQ(e.entropy(300.0, -1.0, out), 1);
    EXPECT_EQ(out, 123.0);
    double a = 0, b = 0;
    // For this class evaluating at (T, v) means the pressure; with one input there is nothing to
    // compute.
    EXPECT_EQ(e.evaluate(300.0, 0.1, a), 0);
    e.pressure(300.0, 0.1, b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(e.evaluate(300.0, a), 1);

    // The flag is not a test of whether pressure can be evaluated: it is false here although the
    // calls above succeeded with the same coefficients.
    EXPECT_FALSE(e.hasPressureEquation());
    e.b = 1e-30;
    e.K = 1.0;
    EXPECT_TRUE(e.hasPressureEquation());
    EXPECT_TRUE(e.hasCaloricEquation());
    EXPECT_EQ(e.pressureCoefficients().size(), 14);

    auto f = e;
    EXPECT_TRUE(e.equals(f));
    // Only the last C coefficient differs, by one part in a thousand, so the comparison has to run
    // to the end of the array.
    e.C[4] = 1.0;
    f.C[4] = 1.001;
    EXPECT_FALSE(e.equals(f));

    MartinHouEquation empty;
    EXPECT_EQ(empty.pressure(300.0, 0.1, out), 1);
    // A reset puts href to zero but b to NaN, so the equation counts as not yet filled in and not
    // as an ideal gas.
    empty.reset();
    EXPECT_EQ(empty.href, 0.0);
    EXPECT_TRUE(std::isnan(empty.b));
}

TEST(ChebyshevEos, MembersAndEquality) {
    ChebyshevEquationOfState eos;
    double out = 42.0;
    EXPECT_FALSE(eos.hasEntropyEquation());
    // Before an equation is set, the output is overwritten with NaN; compare the null pointer case
    // below.
    EXPECT_EQ(eos.pressure(300.0, 0.1, out), 1);
    EXPECT_TRUE(std::isnan(out));

    auto p = std::make_shared<Chebyshev>();
    p->function->setXRange(250, 350);
    p->function->setYRange(0.01, 0.1);
    p->setCoefficients(Eigen::MatrixXd::Constant(2, 2, 0.5));
    // One series serves as both pressure and entropy, since the test looks at how calls are passed
    // on and not at physical values.
    eos.setPressureEquation(p);
    eos.setEntropyEquation(p);
    EXPECT_TRUE(eos.hasEntropyEquation());
    ASSERT_EQ(eos.pressure(300.0, 0.05, out), 0);
    double direct = 0;
    p->evaluate(300.0, 0.05, direct);
    EXPECT_EQ(out, direct);
    // Unlike Martin-Hou, this class does not take the general evaluation to mean pressure: it
    // fails although a pressure equation is set.
    EXPECT_EQ(eos.evaluate(300.0, 0.05, out), 1);
    EXPECT_TRUE(std::isnan(out));

    // A null pointer is a state of its own: the call fails and leaves the output as it was, and an
    // object holding null differs from one whose enthalpy was never set, until that one is given
    // null too.
    eos.setEnthalpyEquation(nullptr);
    out = 7.0;
    EXPECT_EQ(eos.enthalpy(300.0, 0.05, out), 1);
    EXPECT_EQ(out, 7.0);
    ChebyshevEquationOfState other;
    other.setPressureEquation(p);
    other.setEntropyEquation(p);
    EXPECT_FALSE(eos.equals(other));
    other.setEnthalpyEquation(nullptr);
    EXPECT_TRUE(eos.equals(other));
    EXPECT_EQ(eos.type(), CHEBYSHEV_EOS);
}

namespace {

// A vapour viscosity series as the fitting tool writes it, ln mu over (T, ln v), here the
// constant ln(1e-5), with residuals on two isobars: 1 MPa at 300, 320 and 360 K, 2 MPa at 320
// and 360 K. The volumes fall with the pressure at one temperature, as a vapour's do.
Chebyshev viscosity_with_residuals() {
    Chebyshev c;
    c.function->setXRange(250.0, 400.0);
    // The range is in ln v, because log_y applies the logarithm to the second input before the
    // series sees it.
    c.function->setYRange(std::log(0.005), std::log(0.1));
    c.setCoefficients(Eigen::MatrixXd::Constant(1, 1, std::log(1e-5)));
    c.log_y = true;
    c.log_z = true;
    Eigen::MatrixXd rows(5, 4);
    // Each row is pressure, temperature, volume and residual. The residuals are added to ln mu, so
    // 0.010 raises the viscosity by about 1 %.
    rows << 1e6, 300, 0.040, 0.010,  //
        1e6, 320, 0.044, 0.020,      //
        1e6, 360, 0.050, -0.010,     //
        2e6, 320, 0.020, 0.050,      //
        2e6, 360, 0.024, 0.030;
    // An empty text means the table was accepted; otherwise the text says why it was not.
    EXPECT_EQ(c.setIsobarResiduals(rows), "");
    return c;
}

double viscosity(const Chebyshev& c, double T, double v) {
    // Starts as NaN so that a failed call cannot satisfy the comparison that follows.
    double out = nan_;
    EXPECT_EQ(c.evaluate(T, v, out), 0) << T << " K, " << v << " m3/kg";
    return out;
}

}  // namespace

// The residuals at the tabulated states are added back to the series in its output axis (here
// ln mu): at a state the answer is the table's, between the states of an isobar the residual is
// linear in T, across the isobars linear in ln v, and beyond the table it is held at the nearest
// end and the outer isobar.
TEST(IsobarResidualsOfASeries, MeetTheStatesAndInterpolateBetweenThem) {
    const Chebyshev c = viscosity_with_residuals();
    struct Case {
        const char* where;
        double T, v, residual;
    };
    const double mid_320 = std::sqrt(0.044 * 0.020);  // halfway in ln v between the isobars at 320 K
    // Worked values: at 340 K the residual is midway between 0.020 and -0.010, so 0.005; a quarter
    // of the way across at 320 K it is 0.020 + 0.25 * 0.030 = 0.0275. Past an isobar's end its
    // residual is held, but its volume runs on, ln v being linear in T: 380 K is half a 40 K
    // segment beyond 360 K, hence the factor sqrt(0.050 / 0.044). Midway between the isobars
    // there, the result is (-0.010 + 0.030) / 2 = 0.010.
    const Case cases[] = {
        {"a state of the first isobar", 300, 0.040, 0.010},
        {"a state of the first isobar", 360, 0.050, -0.010},
        {"a state of the second isobar", 320, 0.020, 0.050},
        {"on the first isobar between its states", 340, 0.047, 0.005},
        {"halfway between the isobars at 320 K", 320, mid_320, 0.035},
        {"a quarter of the way from the first isobar at 320 K", 320, 0.044 * std::pow(0.020 / 0.044, 0.25), 0.0275},
        {"beyond the first isobar (larger volume)", 320, 0.080, 0.020},
        {"beyond the second isobar (smaller volume)", 320, 0.010, 0.050},
        // On the first isobar's end segments continued beyond its ends.
        {"below the first isobar's first state", 290, 0.040 * std::sqrt(0.040 / 0.044), 0.010},
        {"above the first isobar's last state", 380, 0.050 * std::sqrt(0.050 / 0.044), -0.010},
        {"above both isobars' last states, between them", 380, std::sqrt(0.050 * std::sqrt(0.050 / 0.044) * 0.024 * std::sqrt(0.024 / 0.020)), 0.010},
    };
    // The residual sits in the logarithm, so it shows in the answer as the factor exp(residual) on
    // the constant 1e-5.
    for (const auto& k : cases)
        EXPECT_NEAR(viscosity(c, k.T, k.v), 1e-5 * std::exp(k.residual), 1e-5 * 1e-12) << k.where;
    // The series alone where no table is given.
    Chebyshev plain = viscosity_with_residuals();
    // An empty matrix is valid input and removes the table that the helper had set.
    EXPECT_EQ(plain.setIsobarResiduals(Eigen::MatrixXd()), "");
    EXPECT_TRUE(plain.isobarResiduals().empty());
    EXPECT_NEAR(viscosity(plain, 320, 0.044), 1e-5, 1e-17);
    // Continuous: no step across an isobar, a state's temperature or the ends of an isobar.
    for (const auto& [T, v] : {std::pair{320.0, 0.044}, std::pair{320.0, 0.020}, std::pair{300.0, 0.040},
                               std::pair{360.0, 0.050}, std::pair{340.0, 0.022}})
        for (const auto& [dT, dv] : {std::pair{1e-7, 0.0}, std::pair{0.0, 1e-9}})
            EXPECT_NEAR(viscosity(c, T - dT, v - dv), viscosity(c, T + dT, v + dv), 1e-5 * 1e-6) << T << ", " << v;
    // Equal equations carry equal tables.
    EXPECT_TRUE(c.equals(viscosity_with_residuals()));
    // The series are identical, so only the residual tables can make the difference.
    EXPECT_FALSE(c.equals(plain));
}

// Rows that are no table of isobars are refused with the reason, and the series answers alone.
TEST(IsobarResidualsOfASeries, RefuseRowsThatAreNoTable) {
    // The reason is a fragment looked for in the returned text, so rewording a message means
    // changing it here as well.
    struct Case {
        const char* what;
        std::vector<std::vector<double>> rows;
        const char* reason;
    };
    // Each case breaks one rule: four values a row, a positive volume, a finite residual,
    // pressures that do not fall, temperatures that rise along an isobar, and at least two states
    // on each isobar. The last isobar has its own case because no change of pressure follows it;
    // it ends with the rows.
    const Case cases[] = {
        {"three values a row", {{1e6, 300, 0.04}, {1e6, 320, 0.044}}, "four values"},
        {"a volume of zero", {{1e6, 300, 0.0, 0.01}, {1e6, 320, 0.044, 0.02}}, "not a state"},
        {"a residual not a number", {{1e6, 300, 0.04, nan_}, {1e6, 320, 0.044, 0.02}}, "not a state"},
        {"a falling pressure", {{2e6, 300, 0.02, 0.01}, {2e6, 320, 0.022, 0.02}, {1e6, 320, 0.044, 0.0}, {1e6, 340, 0.047, 0.0}}, "rising pressure"},
        {"a falling temperature", {{1e6, 320, 0.044, 0.01}, {1e6, 300, 0.04, 0.02}}, "rising temperature"},
        {"an isobar of one state", {{1e6, 300, 0.04, 0.01}, {2e6, 320, 0.02, 0.02}, {2e6, 340, 0.022, 0.0}}, "two states"},
        {"a last isobar of one state", {{1e6, 300, 0.04, 0.01}, {1e6, 320, 0.044, 0.02}, {2e6, 320, 0.02, 0.0}}, "two states"},
    };
    for (const auto& k : cases) {
        // Starts with a valid table, so the empty result checked below shows that a refusal drops
        // the earlier residuals too.
        Chebyshev c = viscosity_with_residuals();
        // The width comes from the first row, so the rows of a case must all have the same length;
        // the first case becomes a matrix of 2 by 3.
        Eigen::MatrixXd m(static_cast<Eigen::Index>(k.rows.size()), static_cast<Eigen::Index>(k.rows[0].size()));
        for (std::size_t i = 0; i < k.rows.size(); ++i)
            for (std::size_t j = 0; j < k.rows[i].size(); ++j)
                m(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)) = k.rows[i][j];
        EXPECT_NE(c.setIsobarResiduals(m).find(k.reason), std::string::npos) << k.what;
        EXPECT_TRUE(c.isobarResiduals().empty()) << k.what;
        // At this state the helper's table would give 1e-5 * exp(0.010), about 1.01e-5, so the
        // plain 1e-5 proves that no residual is left.
        EXPECT_NEAR(viscosity(c, 300, 0.040), 1e-5, 1e-17) << k.what;
    }
}
