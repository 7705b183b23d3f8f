#include "platform/base/text.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace plat {
namespace {

std::string U8(const std::u16string& s) { return ToUtf8(s); }

TEST(FormatTest, IntegersWithFlagsWidthAndLength) {
  EXPECT_EQ(U8(Format(u"%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, -42, 7, 7)), "42|   42|42   |-0042|+7| 7");
  EXPECT_EQ(U8(Format(u"%u %x %X %04X %#x %o", 3000000000u, 255, 255, 0xAB, 255, 8)), "3000000000 ff FF 00AB 0xff 10");
  // A negative int shown in hex is its 32-bit pattern; with I64 it is the 64-bit one.
  EXPECT_EQ(U8(Format(u"%x %I64x %I64d", -1, std::int64_t{-1}, std::int64_t{-9000000000})),
            "ffffffff ffffffffffffffff -9000000000");
  EXPECT_EQ(U8(Format(u"%.3d|%.0d|%*d|%-*d|", 5, 0, 4, 1, 3, 2)), "005||   1|2  |");
  EXPECT_EQ(U8(Format(u"%hd", 70000)), "4464");
}

TEST(FormatTest, FloatingPointIsLocaleIndependent) {
  EXPECT_EQ(U8(Format(u"%f %.2f %.3f %.0f", 1.5, 2.345, -0.0005, 2.5)), "1.500000 2.35 -0.001 2");
  EXPECT_EQ(U8(Format(u"%8.2f|%-8.2f|%08.2f|%+.1f", 3.14159, 3.14159, -3.14159, 1.0)),
            "    3.14|3.14    |-0003.14|+1.0");
  EXPECT_EQ(U8(Format(u"%e %E %g %g %G", 12345.678, 0.5, 0.0001, 1e20, 1e-10)),
            "1.234568e+04 5.000000E-01 0.0001 1e+20 1E-10");
  EXPECT_EQ(U8(Format(u"%f %f", INFINITY, -INFINITY)), "inf -inf");
}

TEST(FormatTest, TextCharactersAndPercent) {
  const std::u16string name = u"Tavik";
  EXPECT_EQ(U8(Format(u"[%s] [%8s] [%-8s] [%.3s] %c%c 100%%", name, u"ab", u"ab", name, u'x', 65)),
            "[Tavik] [      ab] [ab      ] [Tav] xA 100%");
  EXPECT_EQ(Format(u"%s", std::u16string(u"\u65e5\u672c")), u"\u65e5\u672c");
  // The command-log file name pattern.
  EXPECT_EQ(U8(Format(u"%s_%04d%02d%02d_%s-%s%s", u"PC", 2026, 3, 7, u"user", u"x", u".log")),
            "PC_20260307_user-x.log");
}

TEST(FormatTest, MissingArgumentsAndUnknownConversions) {
  EXPECT_EQ(U8(Format(u"a%db%sc")), "abc");
  EXPECT_EQ(U8(Format(u"%n %y %", 1)), "%n %y %");
  EXPECT_EQ(U8(Format(u"%d %s", u"text", 12)), "0 12");  // mismatched kinds stay harmless
}

TEST(ParseTest, IntegersFollowTheCRuntime) {
  struct Case { const char16_t* text; int expected; };
  const Case cases[] = {
      {u"42", 42},      {u"  -17xyz", -17}, {u"+8", 8},         {u"\t\n 5", 5},    {u"", 0},
      {u"abc", 0},      {u"--3", 0},        {u"- 3", 0},        {u"12.9", 12},     {u"99999999999", INT_MAX},
      {u"-99999999999", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.expected) << U8(c.text);
  EXPECT_EQ(ParseInt64(u"-9223372036854775808"), LLONG_MIN);
  EXPECT_EQ(ParseInt64(u"123456789012"), 123456789012);
  std::size_t used = 0;
  EXPECT_EQ(ParseInteger(u"0x1Fg", 16, &used), 31);
  EXPECT_EQ(used, 4u);
  EXPECT_EQ(ParseInteger(u"ff", 16), 255);
  EXPECT_EQ(ParseInteger(u"0x", 16, &used), 0);  // "0" is the number, "x" is not part of it
  EXPECT_EQ(used, 1u);
  EXPECT_EQ(ParseInteger(u"zz", 10, &used), 0);
  EXPECT_EQ(used, 0u);
}

TEST(ParseTest, FloatingPoint) {
  struct Case { const char16_t* text; double expected; std::size_t used; };
  const Case cases[] = {
      {u"2.00", 2.0, 4}, {u" -1.25mm", -1.25, 6}, {u"+.5", 0.5, 3}, {u"1e3", 1000, 3},
      {u"3.", 3.0, 2},   {u"x1", 0, 0},           {u"", 0, 0},      {u"7,5", 7, 1},
  };
  for (const auto& c : cases) {
    std::size_t used = 99;
    EXPECT_DOUBLE_EQ(ParseDouble(c.text, &used), c.expected) << U8(c.text);
    EXPECT_EQ(used, c.used) << U8(c.text);
  }
  EXPECT_TRUE(std::isinf(ParseDouble(u"1e999")));
}

TEST(CaseTest, CompareIgnoresCaseBeyondAscii) {
  EXPECT_EQ(CompareNoCase(u"Arial", u"ARIAL"), 0);
  EXPECT_TRUE(EqualsNoCase(u"\u00c4rger", u"\u00e4RGER"));
  EXPECT_TRUE(EqualsNoCase(u"\u0394\u03b5\u03bb\u03c4\u03b1", u"\u03b4\u0395\u039b\u03a4\u0391"));
  EXPECT_LT(CompareNoCase(u"abc", u"ABD"), 0);
  EXPECT_GT(CompareNoCase(u"b", u"A"), 0);
  EXPECT_FALSE(EqualsNoCase(u"ab", u"abc"));
  EXPECT_EQ(ToUpper(u"label.lpb"), u"LABEL.LPB");
}

TEST(Utf8Test, RoundTripsAndReplacesMalformedInput) {
  const std::u16string text = u"A\u00e9\u65e5\U0001F600";
  EXPECT_EQ(ToUtf8(text), "A\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80");
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(FromUtf8("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(FromUtf8("\xE6\x97"), u"\uFFFD");          // truncated sequence
  EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");    // overlong form
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD");      // an encoded surrogate
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace plat
