// cQuorvalrary, created from the built library by the registration-free loader and called by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "com/object.h"
#include "engine_common/ST_mObjectLoader.h"

namespace {

// -1E35 rounded to Single and widened again, hence the trailing digits; the Double -1e35 has
// different bits.
constexpr double kNA = -1.0000000409184788e35;
constexpr double kHalfPi = 1.5707963267949;

// Loads the class from the built DLL in the program folder, so the tests exercise the method table
// and the class factory as well as the formulas.
com::ObjectPtr MathObject() {
  return st::CreateObjectFromDll(std::string(TRELM_PROGRAM_DIR) + "\\QUORVAL.dll", "cQuorvalrary");
}

uint64_t Bits(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

// Pins the constants from which the expected values below are built. kHalfPi lies about 3.4e-15
// above pi/2, a difference that the 1e-14 tolerance of the value test would let through.
TEST(Quorval, MarkerAndHalfPiHaveTheirExactBits) {
  EXPECT_EQ(Bits(kNA), 0xC733426180000000u);
  EXPECT_EQ(Bits(kHalfPi), 0x3FF921FB54442D28u);
}

TEST(Quorval, EveryMethodGivesItsValueOrItsDomainMessage) {
  const auto math = MathObject();
  struct Case {
    const char* method;
    double x;
    double expected;
    bool hasMessage;    // the method takes sErrMsg
    // Compared only when hasMessage is set. The empty text of d_aCos(2) therefore does not say
    // that the module text stayed empty.
    const char* message;
  };
  const Case cases[] = {
      {"d_Cosh", 1.0, (std::exp(1.0) + std::exp(-1.0)) / 2, false, ""},
      {"d_Sinh", 1.0, (std::exp(1.0) - std::exp(-1.0)) / 2, false, ""},
      {"d_Tanh", 0.5, std::tanh(0.5), false, ""},
      {"d_Coth", 0.5, 1 / std::tanh(0.5), false, ""},
      {"d_Sech", 0.5, 1 / std::cosh(0.5), false, ""},
      {"d_aSinh", 2.0, std::asinh(2.0), false, ""},
      {"d_aCosech", 2.0, std::asinh(0.5), false, ""},
      {"d_aCot", 1.0, kHalfPi - std::atan(1.0), false, ""},
      {"d_aCos", 1.0, 0.0, false, ""},
      {"d_aCos", 0.0, kHalfPi, false, ""},
      {"d_aCos", 2.0, kHalfPi - kNA, false, ""},
      {"d_aSin", 1.0, kHalfPi, true, ""},
      {"d_aSin", -1.0, -kHalfPi, true, ""},
      {"d_aSin", 0.5, std::asin(0.5), true, ""},
      {"d_aSin", 1.5, kNA, true, "Error: Abs(X)>1 In Asin(X)"},
      {"d_aCosh", 2.0, std::acosh(2.0), true, ""},
      {"d_aCosh", 0.5, kNA, true, "Error: X Cannot Be Less Than 1 In Acosh(X)"},
      {"d_aTanh", 0.5, std::atanh(0.5), true, ""},
      {"d_aTanh", 1.0001, kNA, true, "Error: Abs(X)>1 In Atanh(X)"},
      {"d_Cosech", 1.0, 1 / std::sinh(1.0), true, ""},
      {"d_Cosech", 0.0, kNA, true, "Error: X=0 In CoSecH(X)"},
      {"d_aSech", 1.0, 0.0, true, ""},
      {"d_aSech", 0.5, std::acosh(2.0), true, ""},
      {"d_aSech", 0.0, kNA, true, "Error: X>1 Or  X=<0  In Asech(X)"},
      {"d_aSech", 1.5, kNA, true, "Error: X>1 Or  X=<0  In Asech(X)"},
      {"d_aCoth", 2.0, 0.5 * std::log(3.0), true, ""},
      {"d_aCoth", 1.0, kNA, true, "Error: Abs(X) Must Be > 1 In Acoth(X)"},
      {"d_aCoth", -1.0, kNA, true, "Error: Abs(X) Must Be > 1 In Acoth(X)"},
      {"d_Log10", 1000.0, 3.0, true, ""},
      {"d_Log10", 0.0, kNA, true, "Error: log not defined for X = 0"},
      {"d_Log10", -3.0, kNA, true, "Error: log not defined for X < 0"},
  };
  for (const Case& c : cases) {
    double x = c.x;
    // Starts non-empty so that a valid x must be seen to empty it, not merely leave it alone.
    std::string msg = "an earlier message";
    const double r = c.hasMessage ? com::Call(math, c.method, x, msg).ToDouble() : com::Call(math, c.method, x).ToDouble();
    // The tolerance is absolute up to 1 and relative above it: 3e-14 for an expected 3, but about
    // 1e21 for the marker.
    EXPECT_NEAR(r, c.expected, 1e-14 * std::max(1.0, std::fabs(c.expected))) << c.method << "(" << c.x << ")";
    EXPECT_EQ(x, c.x) << c.method << " must not change x";
    if (c.hasMessage) {
      EXPECT_EQ(msg, c.message) << c.method << "(" << c.x << ")";
    }
  }
  double two = 2;
  // Exact comparison works because neighbouring Doubles near 1E35 are about 1.8e19 apart, so
  // adding half pi changes nothing.
  EXPECT_EQ(com::Call(math, "d_aCos", two).ToDouble(), kHalfPi - kNA);  // exactly the marker's magnitude
}

// Expects run-time error numbers: 5 for an invalid argument, 6 for overflow, 11 for division by
// zero. A raised fault leaves WithMessage before its copy, so sErrMsg keeps the caller's text.
TEST(Quorval, FloatingPointFaultsAreRaisedAndLeaveTheMessageAlone) {
  const auto math = MathObject();
  struct Case { const char* method; double x; bool hasMessage; int32_t error; };
  // d_Sech at 710 sits just past the limit, since e^x leaves the Double range near 709.78. The
  // negative x of d_Tanh and d_Coth overflow through e^-2x.
  const Case cases[] = {
      {"d_aTanh", 1.0, true, 11},     {"d_aTanh", -1.0, true, 5},     {"d_Coth", 0.0, false, 11},
      {"d_aCosech", 0.0, false, 11},  {"d_Cosh", 800.0, false, 6},    {"d_Sinh", -800.0, false, 6},
      {"d_Sech", 710.0, false, 6},    {"d_Tanh", -400.0, false, 6},   {"d_Coth", -400.0, false, 6},
  };
  for (const Case& c : cases) {
    double x = c.x;
    std::string msg = "kept";
    // Stays 0 when nothing is raised, so a missing fault fails the comparison below.
    int32_t number = 0;
    try {
      if (c.hasMessage) {
        com::Call(math, c.method, x, msg);
      } else {
        com::Call(math, c.method, x);
      }
    } catch (const vb::Error& e) {
      number = e.Number();
    }
    EXPECT_EQ(number, c.error) << c.method << "(" << c.x << ")";
    EXPECT_EQ(msg, "kept") << c.method;
  }
}

// Both arrays hold 1, 2, 3 and must give 1 + 2*2 + 3*4 = 17 at x = 2, whichever lower bound they
// have.
TEST(Quorval, PolynomialStartsAtIndexZeroOrOne) {
  const auto math = MathObject();
  double x = 2;
  auto zeroBased = com::Array<double>::Of(0, {1, 2, 3});
  auto oneBased = com::Array<double>::Of(1, {1, 2, 3});
  EXPECT_DOUBLE_EQ(com::Call(math, "EvaluatePolynomium", x, zeroBased).ToDouble(), 17);
  const com::Variant r = com::Call(math, "EvaluatePolynomium", x, oneBased);
  EXPECT_EQ(r.Type(), com::VarType::Double);
  EXPECT_DOUBLE_EQ(r.ToDouble(), 17);
  double zero = 0;
  EXPECT_DOUBLE_EQ(com::Call(math, "EvaluatePolynomium", zero, zeroBased).ToDouble(), 1);  // 0^0 = 1

  auto lowerBoundTwo = com::Array<double>::Of(2, {1, 2});
  com::Array<double> unallocated;
  auto tooLong = com::Array<double>(0, 40000);
  struct Case { com::Array<double>* c; int32_t error; };
  // The first array fails at c(0), the second already at LBound, and the third when its upper
  // bound 40000 does not fit the 16-bit n, before any term is added.
  for (const Case& c : {Case{&lowerBoundTwo, 9}, Case{&unallocated, 9}, Case{&tooLong, 6}}) {
    int32_t number = 0;
    try {
      com::Call(math, "EvaluatePolynomium", x, *c.c);
    } catch (const vb::Error& e) {
      number = e.Number();
    }
    EXPECT_EQ(number, c.error);
  }
}

// The module text is thread-local, so what separates the messages is the thread and not the
// object.
TEST(Quorval, EachThreadKeepsItsOwnMessage) {
  const auto math = MathObject();
  std::string other;
  std::thread t([&] {
    const auto own = MathObject();
    double x = 0;
    com::Call(own, "d_Log10", x, other);
  });
  // The join must come before other is read, because the thread writes it.
  t.join();
  // d_aCos writes the module text without returning it; this thread's text is not the other's.
  double two = 2, half = 0.5;
  // Leaves the Asin message in this thread's text; the empty msg after d_aSin(0.5) shows that the
  // next method with a message clears it first.
  com::Call(math, "d_aCos", two);
  std::string msg = "x";
  com::Call(math, "d_aSin", half, msg);
  EXPECT_EQ(msg, "");
  EXPECT_EQ(other, "Error: log not defined for X = 0");
}

}  // namespace
