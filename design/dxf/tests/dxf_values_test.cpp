// The lenient number parsers (also under a decimal-comma locale), the 8-bit text conversions and
// the settings-store helpers of the DXF import.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "design/dxf/dxf_values.h"
#include "design/dxf/tests/dxf_test_support.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"

namespace {

// Compares the import's value helpers with fixed expectations. Two tables drive the number parsers
// through CheckParsers, which runs once as the process starts and once with a comma as decimal
// point, so both runs must agree on the same rows. The text tests compare code page conversions in
// both directions. The settings tests share a fixture that points the store at a temporary folder,
// so they neither read nor change the user's own settings.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The default 7 doubles as the mark of a refused text, so no row may use a text whose true value
// is 7. CheckParsers derives the expected success of the Try form from it.
struct IntCase {
  std::u16string_view text;
  int unsignedValue;  // ParseIntValue, default 7
  int signedValue;    // ParseSignedIntValue, default 7
};

// A sign is outside the unsigned parser's set, so "+5" gives the default there and 5 in the signed
// one. Values too large are clamped instead of refused, and the negative end stops at -2147483647,
// one short of the smallest int.
const IntCase kIntCases[] = {
    {u" 42 ", 42, 42},
    {u"\t13\r", 13, 13},
    {u"\u3000 8\u2003", 8, 8},  // Unicode spaces around the digits
    {u"\u00A08", 7, 7},         // a no-break space is no white space
    {u"-1", 7, -1},
    {u"+5", 7, 5},
    {u"", 7, 7},
    {u"   ", 7, 7},
    {u"4 2", 7, 7},
    {u"12x", 7, 7},
    {u"-", 7, 7},
    {u"--1", 7, 7},
    {u"99999999999", 2147483647, 2147483647},
    {u"-99999999999", 7, -2147483647},
    {u"0042", 42, 42},
};

// As with 7 above, 9.0 stands for a refused text and must not be the true value of a row.
struct RealCase {
  std::u16string_view text;
  double value;        // ParseRealValue, default 9.0
  double lowerEValue;  // ParseRealValueLowerE, default 9.0
};

// Two outcomes need telling apart. A text with a character outside the set, such as "abc" or the
// inner space of "1.5 2", gives the default. A text made only of accepted characters gives the
// number at its start, so "1-2" is 1.0, and 0.0 when no number starts there, as with "-". A
// capital E is outside the set of the LowerE form, hence 9.0 for "1.5E3".
const RealCase kRealCases[] = {
    {u"1.5E3", 1500.0, 9.0},
    {u"1.5e3", 1500.0, 1500.0},
    {u"1.5E-3", 0.0015, 9.0},
    {u" -2.5e-3 ", -0.0025, -0.0025},
    {u"-", 0.0, 0.0},
    {u"e", 0.0, 0.0},
    {u".", 0.0, 0.0},
    {u"+-1", 0.0, 0.0},
    {u"+.5", 0.5, 0.5},
    {u"1-2", 1.0, 1.0},
    {u"1,5", 1.0, 1.0},  // DXF writes '.', whatever the locale
    {u"1.5", 1.5, 1.5},
    {u"0.1", 0.1, 0.1},
    {u"1e999", kInf, kInf},
    {u"-1e999", -kInf, -kInf},
    {u"1e-999", 0.0, 0.0},
    {u"abc", 9.0, 9.0},
    {u"1.5 2", 9.0, 9.0},
    {u"", 9.0, 9.0},
    {u"100000000000000000000", 1e20, 1e20},
};

void CheckParsers() {
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE(plat::ToUtf8(c.text));
    EXPECT_EQ(ParseIntValue(c.text, 7), c.unsignedValue);
    EXPECT_EQ(ParseSignedIntValue(c.text, 7), c.signedValue);
    // The start value -5 is no expected result, so the check below proves that a refused text sets
    // the output to 0 instead of leaving it alone.
    int value = -5;
    EXPECT_EQ(TryParseIntValue(c.text, value), c.unsignedValue != 7);
    EXPECT_EQ(value, c.unsignedValue == 7 ? 0 : c.unsignedValue);
    const std::string ascii = plat::ToUtf8(c.text);
    // Equal lengths mean pure ASCII: U+3000 is one UTF-16 unit but three bytes in UTF-8, so that
    // row skips the byte parsers.
    if (ascii.size() == c.text.size()) {  // the byte parsers see what the file holds
      EXPECT_EQ(ParseIntValue(std::string_view(ascii), 7), c.unsignedValue);
      EXPECT_EQ(ParseSignedIntValue(std::string_view(ascii), 7), c.signedValue);
    }
  }
  for (const RealCase& c : kRealCases) {
    SCOPED_TRACE(plat::ToUtf8(c.text));
    EXPECT_EQ(ParseRealValue(c.text, 9.0), c.value);
    EXPECT_EQ(ParseRealValue(std::string_view(plat::ToUtf8(c.text)), 9.0), c.value);
    EXPECT_EQ(ParseRealValueLowerE(c.text, 9.0), c.lowerEValue);
    double value = -5.0;
    EXPECT_EQ(TryParseRealValue(c.text, value), c.value != 9.0);
    EXPECT_EQ(value, c.value == 9.0 ? 0.0 : c.value);
    EXPECT_EQ(TryParseRealValueLowerE(c.text, value), c.lowerEValue != 9.0);
    EXPECT_EQ(value, c.lowerEValue == 9.0 ? 0.0 : c.lowerEValue);
  }
  EXPECT_EQ(FormatRealValue(1.5, u"%.2f"), u"1.50");
  EXPECT_EQ(FormatIntValue(42, u"%05d"), u"00042");
}

TEST(DxfValues, ParsersFollowTheirCharacterSets) { CheckParsers(); }

// The process locale (the application may run under the user's own) changes nothing.
TEST(DxfValues, ParsersIgnoreADecimalCommaLocale) {
  // The name is copied because the string setlocale returns may be overwritten by the next call.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE locale is missing (package locales-all)";
  // Without a comma in force, the run would only repeat the test above and prove nothing about the
  // locale.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  CheckParsers();
  std::setlocale(LC_ALL, previous.c_str());
}

TEST(DxfValues, EightBitTextGoesThroughTheCodePage) {
  EXPECT_EQ(NarrowToString("\x93\xfa\x96\x7b", plat::kCodePageJapanese), u"日本");
  EXPECT_EQ(NarrowToString("caf\xe9", plat::kCodePageWestern), u"café");
  EXPECT_EQ(StdStringToString("\x83\x65", plat::kCodePageJapanese), u"テ");
  // The Western code page has no place for 日, so the round trip turns it into a question mark; the
  // next line keeps both characters under the Japanese one.
  EXPECT_EQ(RoundTripAnsi(u"café日", plat::kCodePageWestern), u"café?");
  EXPECT_EQ(RoundTripAnsi(u"日本", plat::kCodePageJapanese), u"日本");
  // The old content shows that the output is replaced, not appended to; the same bytes also come
  // back as the return value.
  std::string out = "old";
  EXPECT_EQ(StringToStdString(out, u"日本", plat::kCodePageJapanese), "\x93\xfa\x96\x7b");
  EXPECT_EQ(out, "\x93\xfa\x96\x7b");
}

// GoogleTest builds a new fixture for each test, so dir_ is a new, empty folder every time and
// outlives TearDown.
class DxfSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TAVIK_SETTINGS_DIR", dir_.path().c_str(), 1);
    // The reset must follow the change of the variable, or values cached from another folder could
    // answer the test.
    plat::ResetSettingsCache();
  }
  void TearDown() override {
    ::unsetenv("TAVIK_SETTINGS_DIR");
    plat::ResetSettingsCache();
  }
  static constexpr std::u16string_view kKey = u"Software\\Kel\\TavikStudio\\DxfInport";
  dxftest::TempDir dir_;
};

TEST_F(DxfSettings, StringsAndDoubleWordsRoundTrip) {
  const auto user = plat::Hive::CurrentUser;
  std::u16string text = u"left";
  // A missing value is treated differently by type: the string output is cleared, while the number
  // keeps what the caller had put in it.
  EXPECT_FALSE(ReadRegString(user, kKey, u"FontName", text));
  EXPECT_EQ(text, u"");
  std::uint32_t number = 77;
  EXPECT_FALSE(ReadRegDword(user, kKey, u"FontRate", number));
  EXPECT_EQ(number, 77u);

  ASSERT_TRUE(WriteRegString(user, kKey, u"FontName", u"IPAゴシック"));
  ASSERT_TRUE(WriteRegDword(user, kKey, u"FontRate", 150));
  EXPECT_TRUE(ReadRegString(user, kKey, u"FontName", text));
  EXPECT_EQ(text, u"IPAゴシック");
  plat::RegKey key;
  ASSERT_EQ(plat::RegKey::Open(user, kKey, plat::KeyAccess::Read, key), plat::RegStatus::Success);
  std::uint32_t type = 0, size = 0;
  // With no buffer, the query only reports type and size. The name has 7 characters, so 8 units of
  // 2 bytes make 16.
  ASSERT_EQ(key.QueryValue(u"FontName", &type, nullptr, &size), plat::RegStatus::Success);
  EXPECT_EQ(type, std::uint32_t(plat::ValueType::String));
  EXPECT_EQ(size, (text.size() + 1) * 2);  // the terminating NUL included
  EXPECT_TRUE(ReadRegDword(user, kKey, u"FontRate", number));
  EXPECT_EQ(number, 150u);

  EXPECT_TRUE(DeleteRegValue(user, kKey, u"FontRate"));
  // Deleting reports whether something was removed, so a second delete fails, as does one under a
  // missing key.
  EXPECT_FALSE(DeleteRegValue(user, kKey, u"FontRate"));
  EXPECT_FALSE(DeleteRegValue(user, u"Software\\Missing", u"FontRate"));
}

TEST_F(DxfSettings, OddValuesAreReadByTheirBytes) {
  const auto user = plat::Hive::CurrentUser;
  plat::RegKey key;
  ASSERT_EQ(plat::RegKey::Create(user, kKey, key), plat::RegStatus::Success);
  ASSERT_EQ(key.SetValue(u"Empty", std::uint32_t(plat::ValueType::String), nullptr, 0), plat::RegStatus::Success);
  ASSERT_EQ(key.SetQword(u"Wide", 5), plat::RegStatus::Success);
  const std::uint8_t two[] = {0x34, 0x12};
  ASSERT_EQ(key.SetBinary(u"Short", two, 2), plat::RegStatus::Success);
  const std::uint8_t text[] = {'a', 0, 'b', 0, 0, 0, 'c', 0};
  ASSERT_EQ(key.SetBinary(u"Nul", text, sizeof text), plat::RegStatus::Success);

  std::u16string s = u"x";
  EXPECT_FALSE(ReadRegString(user, kKey, u"Empty", s));
  EXPECT_EQ(s, u"");
  EXPECT_TRUE(ReadRegString(user, kKey, u"Nul", s));  // up to the first NUL, whatever the type
  EXPECT_EQ(s, u"ab");
  std::uint32_t number = 0xAABBCCDD;
  // Eight bytes do not fit a double word, so the read fails and the number stays whole for the
  // next check.
  EXPECT_FALSE(ReadRegDword(user, kKey, u"Wide", number));
  EXPECT_EQ(number, 0xAABBCCDDu);
  // The two bytes 0x34 0x12, low byte first, replace the lower half of 0xAABBCCDD; the upper half
  // AABB is still the caller's.
  EXPECT_TRUE(ReadRegDword(user, kKey, u"Short", number));  // the low bytes only
  EXPECT_EQ(number, 0xAABB1234u);
}

}  // namespace
