// The run time's numbers under a locale with a decimal comma, entered as the windowing library
// enters it (LC_ALL in the environment, then setlocale(LC_ALL, "")), against the same under "C": a
// text reads as the same number in both, to the bit, whatever the C library's numeric locale; the
// user's separator setting alone decides what CDbl takes besides the point and what CStr and Format
// show; what goes into a file (Print #, Write #, Str) has the point.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "CommaLocale.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/textfile.h"

namespace {

// The number a conversion gives as its bits, or the run-time error it raises.
struct Read {
  std::optional<uint64_t> bits;
  int error = 0;
  bool operator==(const Read&) const = default;
};
template <class F>
Read Reading(F convert) {
  try {
    return {std::bit_cast<uint64_t>(static_cast<double>(convert())), 0};
  } catch (const vb::Error& e) {
    return {std::nullopt, e.Number()};
  }
}
Read Value(double v) { return {std::bit_cast<uint64_t>(v), 0}; }
Read Error(int number) { return {std::nullopt, number}; }

struct ReadCase {
  const char* text;
  char setting;  // the user's separator setting
  Read cdbl, val;
};

// Every case read under the C library's current locale.
void ExpectReadings(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" with the setting '" + c.setting + "'");
    vb::SetDecimalSeparator(c.setting);
    EXPECT_EQ(Reading([&] { return vb::CDbl(c.text); }), c.cdbl) << "CDbl";
    EXPECT_EQ(Reading([&] { return vb::Val(c.text); }), c.val) << "Val";
  }
}

const std::vector<ReadCase>& Cases() {
  using vb::err::Overflow;
  using vb::err::TypeMismatch;
  static const std::vector<ReadCase> cases = {
      {"29.4", ',', Value(29.4), Value(29.4)},
      {"29,4", ',', Value(29.4), Value(29.0)},
      {"29.4", '.', Value(29.4), Value(29.4)},
      {"29,4", '.', Error(TypeMismatch), Value(29.0)},
      {" -1.5E-05 ", ',', Value(-1.5e-5), Value(-1.5e-5)},
      {"-1,5E-05", ',', Value(-1.5e-5), Value(-1.0)},
      {"+0.0025", ',', Value(0.0025), Value(0.0025)},
      {"-.5", ',', Value(-0.5), Value(-0.5)},
      {"1.", '.', Value(1.0), Value(1.0)},
      {"1D3", ',', Value(1000.0), Value(1000.0)},
      {"-1E+35", ',', Value(-1e35), Value(-1e35)},
      {"1.7976931348623157E+308", ',', Value(1.7976931348623157e308), Value(1.7976931348623157e308)},
      {"1e309", ',', Error(Overflow), Error(Overflow)},
      {"-1e309", '.', Error(Overflow), Error(Overflow)},
      {"1e-400", ',', Value(0.0), Value(0.0)},
      {"4.9e-324", '.', Value(4.9e-324), Value(4.9e-324)},
      {"29.4 kW", ',', Error(TypeMismatch), Value(29.4)},
      {"inf", ',', Error(TypeMismatch), Value(0.0)},
      {"nan", '.', Error(TypeMismatch), Value(0.0)},
      {"0x1A", ',', Error(TypeMismatch), Value(0.0)},
      {"&H1F", ',', Value(31.0), Value(31.0)},
      {"+-1", ',', Error(TypeMismatch), Value(0.0)},
      {"1e", ',', Error(TypeMismatch), Value(1.0)},
      {"", ',', Error(TypeMismatch), Value(0.0)},
  };
  return cases;
}

struct TextCase {
  float value;
  const char* cstr;     // with the setting ','
  const char* format;   // Format(value, "0.00") with the setting ',' (nullptr: not checked)
  const char* inFile;   // Print #, Write # and Str: the point
};
const std::vector<TextCase>& TextCases() {
  static const std::vector<TextCase> cases = {
      {29.4f, "29,4", "29,40", "29.4"},
      {-0.0025f, "-0,0025", "0,00", "-0.0025"},
      {1234.5f, "1234,5", "1234,50", "1234.5"},
      {4.3e-5f, "4,3E-05", "0,00", "4.3E-05"},
      {100000.0f, "100000", "100000,00", "100000"},
      {-1e35f, "-1E+35", nullptr, "-1E+35"},
  };
  return cases;
}

class CommaLocaleTest : public ::testing::Test {
 protected:
  void TearDown() override { vb::SetDecimalSeparator(before); }
  char before = vb::DecimalSeparator();
};

TEST_F(CommaLocaleTest, TextsReadAsTheSameNumbersUnderTheCommaLocaleAsUnderC) {
  {
    SCOPED_TRACE("C");
    ASSERT_STREQ(std::localeconv()->decimal_point, ".");
    ExpectReadings(Cases());
  }
  const localetest::CommaLocale comma;
  ASSERT_TRUE(comma.Active()) << comma.Why();
  SCOPED_TRACE(localetest::kCommaLocale);
  ExpectReadings(Cases());
  // The notation of data files, read the same way whatever the setting.
  for (const char setting : {',', '.'}) {
    vb::SetDecimalSeparator(setting);
    EXPECT_EQ(vb::ReadPointNumber("29.4"), 29.4);
    EXPECT_EQ(vb::ReadPointNumber("-1E+35"), -1e35);
    EXPECT_EQ(vb::ReadPointNumber("29,4"), std::nullopt);
    EXPECT_EQ(vb::ReadPointNumber("1e309"), std::nullopt);
    EXPECT_EQ(vb::ReadPointNumber(" 1"), std::nullopt);
  }
}

TEST_F(CommaLocaleTest, NumbersShowTheUsersSeparatorAndFilesThePointUnderEveryLocale) {
  struct Text {
    std::string cstr, format, print, str, write;
  };
  const auto texts = [](const TextCase& c) {
    vb::SetDecimalSeparator(',');
    std::string write;
    {
      const std::filesystem::path p =
          std::filesystem::temp_directory_path() / ("vb_comma_write_" + std::to_string(::getpid()) + ".txt");
      {
        vb::ScopedFile f(p, vb::OpenMode::Output);
        // Write # takes a Double: the Double the file's text means.
        vb::WriteLine(f.Number(), {*vb::ReadPointNumber(c.inFile), std::string("x")});
      }
      vb::ScopedFile f(p, vb::OpenMode::Input);
      write = vb::LineInput(f.Number());
      f.Close();
      std::filesystem::remove(p);
    }
    return Text{vb::CStr(c.value), vb::Format(c.value, "0.00"), vb::PrintNumber(c.value), vb::Str(c.value), write};
  };
  std::vector<Text> underC;
  for (const TextCase& c : TextCases()) underC.push_back(texts(c));
  const localetest::CommaLocale comma;
  ASSERT_TRUE(comma.Active()) << comma.Why();
  for (size_t k = 0; k < TextCases().size(); ++k) {
    const TextCase& c = TextCases()[k];
    SCOPED_TRACE(c.cstr);
    const Text t = texts(c);
    EXPECT_EQ(t.cstr, c.cstr);
    if (c.format) {
      EXPECT_EQ(t.format, c.format);
    }
    EXPECT_EQ(t.print, (c.value < 0 ? "" : " ") + std::string(c.inFile) + " ");
    EXPECT_EQ(t.str, (c.value < 0 ? "" : " ") + std::string(c.inFile));
    EXPECT_EQ(t.write, std::string(c.inFile) + ",\"x\"");
    // The same texts as under C: the C library's locale changes none of them.
    EXPECT_EQ(t.cstr, underC[k].cstr);
    EXPECT_EQ(t.format, underC[k].format);
    EXPECT_EQ(t.print, underC[k].print);
    EXPECT_EQ(t.write, underC[k].write);
    // What is shown reads back as the Single it shows.
    EXPECT_EQ(vb::CSng(vb::CDbl(t.cstr)), c.value);
  }
}

}  // namespace
