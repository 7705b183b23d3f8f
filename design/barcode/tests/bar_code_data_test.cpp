// Data tokens, the EAN/UPC, CODE39 and CODE128 checks and the readable CODE128 line, as tables.
#include <gtest/gtest.h>

#include "design/barcode/bar_code_data.h"
#include "design/barcode/draw_bar_code.h"

namespace {

TEST(BarCodeData, TokensBecomeCharactersOrEscapes) {
  struct Case {
    int symbology;
    std::u16string in, out;
  } cases[] = {
      {kBarQr, u"A<CR><LF>B", u"A\r\nB"},
      {kBarDataMatrix, u"<NAC><US><DEL><ESC>", u"\x15\x1f\x7f\x1b"},
      {kBarMaxiCode, u"<NUL>x", u"<NUL>x"},  // stays text: it becomes a 0 byte later
      {kBarQr, u"<nac><NAK><FNC1>", u"<nac><NAK><FNC1>"},
      {kBarCode128, u"<FNC1>01", u"@101"},
      {kBarEan128, u"<NUL><SOH><RS><US><DEL>", u"`a~@D@D"},
      {kBarCode128, u"<CodeA><CodeB><CodeC><SHIFT><@><FNC4>", u"@A@B@C@S@@@4"},
      {kBarCode39, u"<CR>", u"<CR>"},
      {kBarEan13, u"<FNC1>", u"<FNC1>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandBarCodeTokens(c.symbology, c.in), c.out) << c.symbology;
}

TEST(BarCodeData, EanUpcStatusesAndCheckDigits) {
  struct Case {
    int symbology;
    bool addOn;
    std::u16string in;
    std::int16_t status;
    std::u16string out;
  } cases[] = {
      {kBarEan13, false, u"4006381333931", 0, u"400638133393"},  // a correct check digit is removed
      {kBarEan13, false, u"4006381333932", -13, u"4006381333932"},
      {kBarEan13, false, u"400638133393", 0, u"400638133393"},
      {kBarEan13, false, u"40063813339312", -11, u"40063813339312"},
      {kBarEan13, false, u"", -11, u""},
      {kBarEan13, false, u"40063813339A", -12, u"40063813339A"},
      {kBarEan13, false, u"４００６３８１３３３９３", -12, u"４００６３８１３３３９３"},
      {kBarEan8, false, u"123456712", -11, u"123456712"},
      {kBarEan8, true, u"123456712", 0, u"123456712"},   // seven digits and a two-digit add-on
      {kBarEan8, true, u"1234567012", 0, u"123456712"},  // with the check digit before the add-on
      {kBarEan8, true, u"1234567112", -13, u"1234567112"},
      {kBarEan8, true, u"1234567", -11, u"1234567"},
      // The check digit before a five-digit add-on is tested and removed as before two digits.
      {kBarEan13, true, u"400638133393112345", 0, u"40063813339312345"},
      {kBarEan13, true, u"400638133393212345", -13, u"400638133393212345"},
      {kBarEan13, true, u"40063813339312345", 0, u"40063813339312345"},
      {kBarUpcE, true, u"012345712345", 0, u"01234512345"},
      {kBarUpcA, false, u"036000291452", 0, u"03600029145"},
      {kBarUpcE, false, u"0123457", 0, u"012345"},  // UPC-A form 00123400005
      {kBarUpcE, true, u"01234512345", 0, u"01234512345"},
      {kBarCode39, false, u"not digits", 0, u"not digits"},
  };
  for (const Case& c : cases) {
    std::u16string t = c.in;
    EXPECT_EQ(CheckEanUpcData(c.symbology, c.addOn, t), c.status) << c.symbology << " " << c.in.size();
    EXPECT_EQ(t, c.out);
  }
  EXPECT_EQ(ExpandUpcE(u"012345"), u"00123400005");
  EXPECT_EQ(ExpandUpcE(u"123450"), u"01200000345");
  EXPECT_EQ(ExpandUpcE(u"123453"), u"01230000045");
  EXPECT_EQ(ExpandUpcE(u"123454"), u"01234000005");
  EXPECT_EQ(CalcEanUpcCheckDigit(kBarUpcE, u"012345"), u'7');
  EXPECT_EQ(CalcEanUpcCheckDigit(kBarEan8, u"9638507"), u'4');
}

TEST(BarCodeData, Code39AndCode128Checks) {
  EXPECT_EQ(CalcCode39CheckChar(kBarCode39, u"AB"), u"L");          // 10 + 11 = 21
  EXPECT_EQ(CalcCode39CheckChar(kBarCode39, u"CODE 39"), u"R");  // 12+24+13+14+38+3+9 = 113 = 2 x 43 + 27
  EXPECT_EQ(CalcCode39CheckChar(kBarCode39, u"ab"), u"L");
  // The signs' values, 36 to 42, each alone and beside a letter (sum mod 43 in the same table).
  struct Sign {
    std::u16string text, check;
  } signs[] = {{u"-", u"-"}, {u".", u"."}, {u" ", u" "}, {u"$", u"$"}, {u"/", u"/"}, {u"+", u"+"}, {u"%", u"%"},
               {u"A%", u"9"}, {u"Z/", u"W"}, {u"*#", u"0"}};
  for (const Sign& c : signs) EXPECT_EQ(CalcCode39CheckChar(kBarCode39, c.text), c.check) << std::string(c.text.begin(), c.text.end());
  EXPECT_EQ(CalcCode39CheckChar(kBarCode128, u"AB"), u"");
  EXPECT_EQ(CheckCode128Ascii(kBarCode128, u"caf\u00e9"), -12);
  EXPECT_EQ(CheckCode128Ascii(kBarEan128, u"\x7f"), 0);
  EXPECT_EQ(CheckCode128Ascii(kBarCode39, u"caf\u00e9"), 0);
  EXPECT_EQ(ToUpperLetters(u"abz-\u00e9Q"), u"ABZ-\u00e9Q");
}

TEST(BarCodeData, ReadableCode128Line) {
  struct Case {
    std::u16string expanded;
    int start;
    std::u16string shown;
  } cases[] = {
      {u"@Sa", 0, u"a"},            // shifted into B for one character
      {u"ab`~AB", 0, u"AB"},        // set A hides its control characters
      {u"@1@2@3@4@Dxy", 1, u"xy"},  // function characters never show
      // The function characters go before the walk, wherever they stand: "@@1" loses "@1".
      {u"@@1@1x", 1, u"x"},
      {u"12@@3", 2, u"12@"},        // a lone "@" left at the end shows
      {u"@@5", 2, u"@5"},           // "@@" before another digit is one "@"
      {u"@@@2@2y", 1, u"@y"},
      {u"@@21", 1, u"1"},           // in their order: no "@1", then "@2" leaves "@1", which stays

      {u"12A`", 2, u"12A`"},        // a letter leaves set C for B
      {u"@Ab@Bb@Zc", 1, u"bZc"},    // an unknown escape loses its "@"
      {u"@Sa`", 0, u"a"},           // the shift ends after one character
      {u"@S`a", 1, u"a"},           // from B the shift goes to A for one character
      {u"@S@S`A", 0, u"`A"},        // a second shift while one is pending changes nothing
      {u"@S1@Sb", 2, u"1b"},        // set C has no shift
  };
  for (const Case& c : cases) EXPECT_EQ(BuildCode128ReadableText(c.expanded, kBarCode128, c.start), c.shown);
  EXPECT_EQ(BuildCode128ReadableText(u"ab`", kBarCode39, 0), u"ab`");
}

}  // namespace
