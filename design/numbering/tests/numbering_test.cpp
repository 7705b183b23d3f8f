// Serial numbering: the increment of letter and digit ranges (widths kept or grown, full width
// kept), the character classes checked against Python's Unicode database for every BMP
// character, and the default range under each MD15 permission.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "design/numbering/numbering.h"
#include "design/shell/tavik_app.h"

namespace {

std::uint32_t g_md15 = 0xF;

int FillModel(void* record) {
  auto* bytes = static_cast<std::uint8_t*>(record);
  for (int i = 0; i < 4; ++i) bytes[448 + i] = std::uint8_t(g_md15 >> (8 * i));
  return 0;
}

void SetMd15(std::uint32_t bits) {
  g_md15 = bits;
  theApp().m_modelInfo.LoadFrom(FillModel);
}

std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char buffer[65536];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

struct IncrementCase {
  std::u16string text;
  int start, end, step, count;
  std::u16string expected;
};

TEST(NumberingIncrement, LettersWrapAndDigitsCount) {
  const IncrementCase cases[] = {
      {u"No.009", 3, 6, 1, 1, u"No.010"},
      {u"No.009", 3, 6, 1, 2, u"No.011"},
      {u"99", 0, 2, 1, 1, u"100"},
      {u"99", 0, 2, 1, 3, u"102"},
      {u"5", 0, 1, 0, 7, u"5"},
      {u"Y", 0, 1, 1, 3, u"B"},
      {u"z", 0, 1, 1, 1, u"a"},
      {u"y", 0, 1, 2, 1, u"a"},
      {u"y", 0, 1, 3, 1, u"a"},  // past "z" the letter restarts at "a", whatever the step left over
      {u"X", 0, 1, 5, 1, u"A"},
      {u"\uFF59", 0, 1, 4, 1, u"\uFF41"},
      {u"Z", 0, 1, 1, 1, u"A"},
      {u"A-Y9", 2, 3, 1, 2, u"A-A9"},  // a letter never carries into its neighbours
      {u"Q", 0, 1, 1, 0, u"Q"},
      {u"\uFF10\uFF19", 0, 2, 1, 1, u"\uFF11\uFF10"},
      {u"\uFF3A", 0, 1, 1, 1, u"\uFF21"},
      {u"\uFF59", 0, 1, 1, 2, u"\uFF41"},
      {u"0000000009", 0, 10, 9, 299, u"0000002700"},
      {u"9999999999", 0, 10, 1, 1, u"10000000000"},
      {u"A-001", 2, 5, 5, 3, u"A-016"},
      {u"A1B", 1, 1, 1, 5, u"A1B"},  // no range
      {u"a-b", 1, 2, 1, 5, u"a-b"},  // neither letter nor digit
      {u"12", 1, 9, 1, 1, u"12"},    // a range past the text changes nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CNumbering::Increment(c.text, c.start, c.end, c.step, c.count), c.expected)
        << std::string(c.text.begin(), c.text.end()) << " step " << c.step << " count " << c.count;
  }
}

TEST(NumberingIncrement, WidthHelpersMapOnlyDigitsAndLetters) {
  EXPECT_EQ(CNumbering::ToFullWidth(u"A9-z"), u"\uFF21\uFF19-\uFF5A");
  EXPECT_EQ(CNumbering::ToHalfWidth(u"\uFF21\uFF19\uFF0D\uFF5A"), u"A9\uFF0Dz");
}

TEST(NumberingClasses, LengthAndClassBits) {
  EXPECT_EQ(CNumbering::ClassifyText(u""), 0u);
  EXPECT_EQ(CNumbering::ClassifyText(u"A-01"), 4u | CNumbering::kLetter | CNumbering::kOther | CNumbering::kDigit);
  EXPECT_EQ(CNumbering::ClassifyText(u"\uFF11\uFF41"), 2u | CNumbering::kFullDigit | CNumbering::kFullLetter);
  EXPECT_EQ(CNumbering::ClassifyText(u"  .,"), 4u | CNumbering::kOther);
  EXPECT_EQ(CNumbering::ClassifyText(u"\u00E9\u0663\u4E00"), 3u | CNumbering::kOther) << "accented, Arabic-Indic, ideograph";
  EXPECT_EQ(CNumbering::ClassifyText(std::u16string(65537, u'7')), 1u | CNumbering::kDigit) << "length modulo 65536";
}

// Every assigned BMP character falls in the class that Python's Unicode database (width,
// letter, decimal digit) gives it.
TEST(NumberingClasses, EveryBmpCharacterAgreesWithPythonsUnicodeDatabase) {
  std::istringstream in(RunCommand("/usr/bin/python3 " TAVIK_TEST_DATA "/char_classes.py"));
  int code = 0, expected = 0, checked = 0, mismatches = 0;
  while (in >> code >> expected) {
    const std::uint32_t got = CNumbering::ClassifyText(std::u16string(1, char16_t(code))) >> 16;
    if (got != std::uint32_t(expected) && ++mismatches <= 10) ADD_FAILURE() << "U+" << std::hex << code << " got " << got << " expected " << expected;
    ++checked;
  }
  EXPECT_GT(checked, 50000);
  EXPECT_EQ(mismatches, 0);
}

// The default range is the last character the model allows; each MD15 bit opens one class.
TEST(NumberingScan, DefaultRangeFollowsTheModelsPermission) {
  struct Case {
    std::uint32_t md15;
    std::u16string text;
    int start, end;
  };
  const Case cases[] = {
      {0xF, u"Set 12", 5, 6},  {0xF, u"AB-3x", 4, 5},         {0x1, u"AB-3x", 3, 4},
      {0x2, u"AB-3x", 4, 5},   {0x0, u"AB-3x", 0, 0},         {0x4, u"A\uFF11", 1, 2},
      {0x3, u"A\uFF11", 0, 1}, {0x8, u"\uFF41-1", 0, 1},      {0xF, u"", 0, 0},
      {0xF, u"caf\u00E9 !", 3, 4},  // an accented letter is alphabetic: the default may land on it
  };
  for (const auto& c : cases) {
    SetMd15(c.md15);
    int start = -1, end = -1;
    CNumbering::ScanText(c.text, start, end);
    EXPECT_EQ(start, c.start) << "md15 " << c.md15;
    EXPECT_EQ(end, c.end) << "md15 " << c.md15;
  }
  SetMd15(0xF);
  EXPECT_EQ(CNumbering::AllowedClasses(CNumbering::kOther | CNumbering::kDigit | CNumbering::kFullLetter),
            CNumbering::kDigit | CNumbering::kFullLetter);
  SetMd15(0x1);
  EXPECT_EQ(CNumbering::AllowedClasses(CNumbering::kLetter | CNumbering::kFullDigit), 0u);
}

TEST(NumberingRecord, ConstructorValues) {
  const CNumbering n;
  EXPECT_EQ(n.m_pTarget, nullptr);
  EXPECT_EQ(n.m_bSerialize, 0);
  EXPECT_EQ(n.m_nStep, 1);
  EXPECT_EQ(n.m_nStart + n.m_nEnd + n.m_nIndex + n.m_nPart + n.m_nCell, 0);
}

}  // namespace
