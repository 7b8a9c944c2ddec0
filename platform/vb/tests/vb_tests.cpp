#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cmath>

#include "vb/convert.h"
#include "vb/textfile.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/math.h"

namespace {

int ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::Error& e) {
    return e.Number();
  }
  return 0;
}

TEST(VbRounding, TiesGoToTheEvenNeighbour) {
  struct Case { double x; int digits; double expected; };
  const Case cases[] = {
      {0.5, 0, 0.0},   {1.5, 0, 2.0},   {2.5, 0, 2.0},     {-2.5, 0, -2.0}, {-3.5, 0, -4.0},
      {2.4999, 0, 2.0}, {2.5001, 0, 3.0}, {0.125, 2, 0.12}, {0.375, 2, 0.38}, {1.0005, 3, 1.0},
      {1.2345678, 3, 1.235}, {-0.0625, 3, -0.062},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Round(c.x, c.digits), c.expected) << c.x << " " << c.digits;
}

// Rounding to a whole number gives, to the bit and with the sign of a zero, what the floor and the
// tie test give: at ties of both signs, beside 2^52 (where the rounding by adding 2^52 ends), for
// fractions of both signs that round to zero, for zeros and for numbers already whole.
TEST(VbRounding, WholeNumbersAreTheFloorAndTieTestsToTheBit) {
  const auto reference = [](double x) {
    const double f = std::floor(x);
    const double half = x - f;
    return half > 0.5 ? f + 1 : half < 0.5 ? f : (std::fmod(f, 2.0) == 0 ? f : f + 1);
  };
  const double two52 = 4503599627370496.0;
  std::vector<double> values = {0.0, -0.0, 0.3, -0.3, 0.5, -0.5, 0.5000000000000001, -0.49999999999999994,
                                1.5, -1.5, 2.5, -2.5, 1e-300, -1e-300, two52 - 0.5, -(two52 - 0.5),
                                two52 - 1.5, two52, -two52, two52 + 1, 2 * two52 + 2, 1e300, -1e300,
                                std::nextafter(two52, 0.0), -std::nextafter(two52, 0.0), 12345.5, -12346.5};
  uint64_t state = 0x9E3779B97F4A7C15ull;  // a fixed sequence of magnitudes over 40 binades
  for (int i = 0; i < 4000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;
    const double x = std::ldexp(mantissa, static_cast<int>(state % 40) - 8);
    values.push_back(x);
    values.push_back(-x);
    values.push_back(std::floor(x) + 0.5);
  }
  for (double x : values) {
    const double expected = reference(x);
    const double got = vb::Round(x, 0);
    EXPECT_TRUE(got == expected && std::signbit(got) == std::signbit(expected)) << x << ": " << got;
  }
}

// Every number of decimals, those the table of powers of ten holds and those beyond it, rounds as
// scaling by std::pow(10, digits) does, to the bit (values near ties, large and tiny, both signs).
TEST(VbRounding, EveryNumberOfDecimalsScalesAsThePowerOfTen) {
  const double values[] = {1.2345678901234567, -0.0625, 2.5e-7, 123456.789, 0.1 + 0.2, -7.77e-15, 3.14159e10};
  for (int digits = 1; digits <= 30; ++digits) {
    const double scale = std::pow(10.0, digits);
    for (double x : values) {
      const double scaled = x * scale;
      const double f = std::floor(scaled);
      const double half = scaled - f;
      const double r = half > 0.5 ? f + 1 : half < 0.5 ? f : (std::fmod(f, 2.0) == 0 ? f : f + 1);
      const double expected = std::isfinite(scaled) ? r / scale : x;
      EXPECT_EQ(vb::Round(x, digits), expected) << x << " to " << digits << " decimals";
    }
  }
}

TEST(VbRounding, IntegerConversionsRoundTiesToEvenAndOverflowAsError6) {
  EXPECT_EQ(vb::CInt(2.5), 2);
  EXPECT_EQ(vb::CInt(3.5), 4);
  EXPECT_EQ(vb::CInt(-0.5), 0);
  EXPECT_EQ(vb::CInt(32767.4), 32767);
  EXPECT_EQ(vb::CInt(-32768.5), -32768);
  EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
  EXPECT_EQ(vb::CLng(-1.5), -2);

  struct Case { double x; bool isLong; };
  const Case overflow[] = {{32767.5, false}, {-32769.0, false}, {1e10, false}, {NAN, false},
                           {2147483647.5, true}, {-2147483649.0, true}, {INFINITY, true}};
  for (const auto& c : overflow) {
    const int n = ErrorNumberOf([&] { c.isLong ? (void)vb::CLng(c.x) : (void)vb::CInt(c.x); });
    EXPECT_EQ(n, vb::err::Overflow) << c.x;
  }
  EXPECT_EQ(ErrorNumberOf([] { vb::CSng(1e39); }), vb::err::Overflow);
  EXPECT_EQ(vb::CSng(1e-50), 0.0f);
}

TEST(VbText, SingleShowsSevenSignificantDigits) {
  struct Case { float x; const char* text; };
  const Case cases[] = {
      {-1e35f, "-1E+35"}, {4.3e-5f, "4.3E-05"}, {0.0001f, "0.0001"},   {120.0f, "120"},
      {0.1f, "0.1"},      {1.0f / 3, "0.3333333"}, {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
      {-2.5f, "-2.5"},    {0.0f, "0"},          {3.14159265f, "3.141593"}, {1e7f, "1E+07"},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::CStr(c.x), c.text) << c.x;
}

// A number as Print # writes it, made as its own text or appended to a line that has text already:
// the same characters, the line's text kept, whatever the exponent (tiny and subnormal values as well), the rounding of the seventh
// digit; with "." even where the user's separator is a comma.
TEST(VbText, PrintNumberAppendedToALineIsItsOwnText) {
  struct Case { float x; const char* text; };
  const Case singles[] = {
      {0.0f, " 0 "},         {-1e35f, "-1E+35 "},      {9999999.0f, " 9999999 "}, {9.999999e-5f, " 9.999999E-05 "},
      {1e-12f, " 1E-12 "},   {3.4028235e38f, " 3.402823E+38 "}, {0.00099999f, " 0.00099999 "},
      {-123.45f, "-123.45 "}, {1234567.5f, " 1234568 "}, {100000.0f, " 100000 "},  {2.5f, " 2.5 "},
      // 0.01 is held as 0.0099999998: its seven digits round up into the next decade.
      {0.01f, " 0.01 "},     {1e-30f, " 1E-30 "},      {1.401298e-45f, " 1.401298E-45 "},
  };
  const vb::ThreadDecimalSeparator comma(',');
  for (const auto& c : singles) {
    EXPECT_EQ(vb::PrintNumber(c.x), c.text) << c.x;
    std::string line = "12,";
    vb::AppendPrintNumber(line, c.x);
    EXPECT_EQ(line, std::string("12,") + c.text) << c.x;
  }
  struct IntegerCase { vb::Integer x; const char* text; };
  const IntegerCase integers[] = {{0, " 0 "}, {221, " 221 "}, {-32768, "-32768 "}, {32767, " 32767 "}};
  for (const auto& c : integers) {
    EXPECT_EQ(vb::PrintNumber(c.x), c.text) << c.x;
    std::string line = "x";
    vb::AppendPrintNumber(line, c.x);
    EXPECT_EQ(line, std::string("x") + c.text) << c.x;
  }
}

TEST(VbText, DoubleShowsFifteenSignificantDigits) {
  EXPECT_EQ(vb::CStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(vb::CStr(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(vb::CStr(static_cast<double>(-1e35f)), "-1.00000004091848E+35");
  EXPECT_EQ(vb::CStr(123456789012345.0), "123456789012345");
  EXPECT_EQ(vb::CStr(1e15), "1E+15");
  EXPECT_EQ(vb::Str(2.5), " 2.5");
  EXPECT_EQ(vb::Str(-2.5), "-2.5");
}

TEST(VbText, DecimalSeparatorSettingIsUsed) {
  const char before = vb::DecimalSeparator();
  vb::SetDecimalSeparator(',');
  EXPECT_EQ(vb::CStr(2.5f), "2,5");
  EXPECT_EQ(vb::Format(1234.5, "#,##0.00"), "1.234,50");
  EXPECT_DOUBLE_EQ(vb::CDbl("2,5"), 2.5);
  EXPECT_EQ(vb::Str(2.5f), " 2.5");  // Str always uses a point
  {
    // A thread's own separator holds on that thread alone, and ends with its scope.
    const vb::ThreadDecimalSeparator point('.');
    EXPECT_EQ(vb::CStr(2.5f), "2.5");
    std::string other;
    std::thread([&] { other = vb::CStr(2.5f); }).join();
    EXPECT_EQ(other, "2,5");
  }
  EXPECT_EQ(vb::CStr(2.5f), "2,5");
  vb::SetDecimalSeparator(before);
}

TEST(VbText, ValReadsTheLeadingNumber) {
  struct Case { const char* text; double value; };
  const Case cases[] = {{"12.5abc", 12.5}, {"  1 2 3", 123}, {"abc", 0}, {"-3.5E2x", -350},
                        {"&H1F", 31},      {"1e", 1},        {"", 0},    {".5", 0.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(c.text), c.value) << c.text;
  EXPECT_DOUBLE_EQ(vb::CDbl(" 42.25 "), 42.25);
  EXPECT_EQ(ErrorNumberOf([] { vb::CDbl("12x"); }), vb::err::TypeMismatch);
  EXPECT_EQ(ErrorNumberOf([] { vb::CDbl(""); }), vb::err::TypeMismatch);
  EXPECT_EQ(ErrorNumberOf([] { vb::CDbl("inf"); }), vb::err::TypeMismatch);
}

TEST(VbFormat, PatternsRoundHalfAwayFromZeroOnDecimalDigits) {
  struct Case { double x; const char* pattern; const char* text; };
  const Case cases[] = {
      {120.0, "0.0", "120.0"},        {2.25, "0.0", "2.3"},           {-2.25, "0.0", "-2.3"},
      {1.005, "0.00", "1.01"},        {0.0, "0.000", "0.000"},        {3.14159, "0.000", "3.142"},
      {12345.0, "0.0##E+00", "1.235E+04"}, {4.3e-5, "0.0##E+00", "4.3E-05"}, {0.0, "0.0##E+00", "0.0E+00"},
      {1.0, "0.0##E+00", "1.0E+00"},  {-1e35, "0.0##E+00", "-1.0E+35"}, {0.25, "0%", "25%"},
      {1234567.891, "#,##0.00", "1,234,567.89"}, {0.5, "#.##", ".5"}, {7.0, "00", "07"},
      {2.5, "0", "3"},                {0.0004, "0.00", "0.00"},       {-5.0, "0.0;(0.0)", "(5.0)"},
      {0.0, "0.0;-0.0;\"zero\"", "zero"}, {1.5, "Fixed", "1.50"},   {1234.5, "Standard", "1,234.50"},
      {0.125, "Percent", "12.50%"},  {12.5, "0.0 \"K\"", "12.5 K"}, {0.001234, "0.00E-00", "1.23E-03"},
      {1234.0, "0.00E-00", "1.23E03"},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::Format(c.x, c.pattern), c.text) << c.x << " " << c.pattern;
}

TEST(VbFormat, SingleValuesRoundOnTheirSevenDigits) {
  // 0.15f is 0.1500000059604645 in binary; as a Single it reads 0.15 and rounds up.
  EXPECT_EQ(vb::Format(0.15f, "0.0"), "0.2");
  EXPECT_EQ(vb::Format(2.675f, "0.00"), "2.68");
  EXPECT_EQ(vb::Format(-1e35f, "0.0"), "-100000000000000000000000000000000000.0");
}

TEST(VbMath, FloatingPointFaultsAreRunTimeErrors) {
  EXPECT_EQ(ErrorNumberOf([] { vb::Div(1.0, 0.0); }), vb::err::DivisionByZero);
  EXPECT_EQ(ErrorNumberOf([] { vb::Div(0.0, 0.0); }), vb::err::Overflow);
  EXPECT_EQ(ErrorNumberOf([] { vb::Div(1e300, 1e-300); }), vb::err::Overflow);
  EXPECT_EQ(ErrorNumberOf([] { vb::Sqr(-1.0); }), vb::err::InvalidCall);
  EXPECT_EQ(ErrorNumberOf([] { vb::Log(0.0); }), vb::err::InvalidCall);
  EXPECT_EQ(ErrorNumberOf([] { vb::Exp(710.0); }), vb::err::Overflow);
  EXPECT_EQ(ErrorNumberOf([] { vb::Pow(-8.0, 1.0 / 3); }), vb::err::InvalidCall);
  EXPECT_EQ(ErrorNumberOf([] { vb::Checked(INFINITY); }), vb::err::Overflow);
  EXPECT_DOUBLE_EQ(vb::Pow(-2.0, 3.0), -8.0);
  EXPECT_DOUBLE_EQ(vb::Pow(0.0, 0.0), 1.0);
  EXPECT_DOUBLE_EQ(vb::Div(1.0, 4.0), 0.25);
}

// The power operator takes the C library's IEEE power function directly: every value it gives is
// the one the library's pow gives, to the bit, over the exponents the correlations use and any other;
// underflow still gives 0 without a fault and overflow is still the run time's error 6.
TEST(VbMath, ThePowerIsTheLibrarysToTheBit) {
  const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  const double exponents[] = {0.8, 0.36, 0.9, 0.4, 0.25, -0.25, 0.14, 2.14, 0.333, 1.0 / 3, -0.55, 0.045,
                              0.035, 0.78, 0.224, 2.0, 3.0, -2.0, 0.5, 0.0, 1.0, 54.5, -19.0};
  const double bases[] = {0.0, 1e-300, 2.2e-308, 1e-9, 0.013, 0.5, 1.0, 1.0237, 2.0, 10.0, 5060.79, 1.7e5, 1e150};
  for (double y : exponents)
    for (double x : bases) {
      if (!std::isfinite(std::pow(x, y)) || (x == 0 && y < 0)) continue;
      EXPECT_EQ(bits(vb::Pow(x, y)), bits(std::pow(x, y))) << x << " ^ " << y;
    }
  EXPECT_EQ(bits(vb::Pow(-2.0, 3.0)), bits(std::pow(-2.0, 3.0)));
  uint64_t state = 0x9E3779B97F4A7C15ull;
  const auto uniform = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  int differing = 0;
  for (int k = 0; k < 200000; ++k) {
    const double x = std::exp(std::log(1e-8) + uniform() * std::log(1e16)), y = -3 + 6 * uniform();
    if (bits(vb::Pow(x, y)) != bits(std::pow(x, y))) ++differing;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(vb::Pow(1e-300, 2.0), 0.0);
  EXPECT_EQ(ErrorNumberOf([] { vb::Pow(1e300, 2.0); }), vb::err::Overflow);
}

TEST(VbError, CarriesNumberDescriptionAndSource) {
  try {
    vb::Raise(vb::err::DivisionByZero);
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), 11);
    EXPECT_EQ(e.Description(), "Division by zero");
  }
  const vb::Error custom(53, "File not found \"x.dll\"", "loader");
  EXPECT_EQ(custom.Source(), "loader");
  EXPECT_STREQ(custom.what(), "File not found \"x.dll\"");
  EXPECT_EQ(vb::ErrorText(-2147221231), "Automation error");
  EXPECT_EQ(vb::ErrorText(31999), "Application-defined or object-defined error");
}

}  // namespace
