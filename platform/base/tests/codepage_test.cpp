/*
 * Checks decoding and encoding of 8-bit text in the Japanese and Western code pages, including the
 * counts of invalid and unmappable input and the exception for an unknown page.
 */
#include "platform/base/codepage.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(CodePageTest, JapaneseShiftJisBothWays) {
  // "ラベル" and the half-width katakana "ｱ" in code page 932.
  const std::string sjis = "\x83\x89\x83\x78\x83\x8B\xB1";
  // Three two-byte characters and one single-byte katakana: seven bytes become four UTF-16 units.
  const std::u16string text = u"\u30e9\u30d9\u30eb\uff71";
  const Decoded decoded = DecodeCodePage(sjis, kCodePageJapanese);
  EXPECT_EQ(decoded.text, text);
  EXPECT_EQ(decoded.invalid, 0u);
  const Encoded encoded = EncodeCodePage(text, kCodePageJapanese);
  EXPECT_EQ(encoded.bytes, sjis);
  EXPECT_EQ(encoded.unmappable, 0u);
}

TEST(CodePageTest, WesternCodePageIncludesTheEuroSign) {
  // Byte 0x80 is the euro sign here, whereas Latin-1 has a control character there.
  EXPECT_EQ(DecodeCodePage("\x80 \xE9", kCodePageWestern).text, u"\u20ac \u00e9");
  EXPECT_EQ(EncodeCodePage(u"\u20ac \u00e9", kCodePageWestern).bytes, "\x80 \xE9");
}

TEST(CodePageTest, UnmappableCharactersAreCountedNotDropped) {
  // The emoji is a surrogate pair in UTF-16 but counts as one character, so it yields one question
  // mark.
  const Encoded e = EncodeCodePage(u"a\u65e5b\U0001F600c", kCodePageWestern);
  EXPECT_EQ(e.bytes, "a?b?c");
  EXPECT_EQ(e.unmappable, 2u);
  const Decoded d = DecodeCodePage("a\x82", kCodePageJapanese);  // a lead byte with no trail byte
  EXPECT_EQ(d.text, u"a\uFFFD");
  EXPECT_EQ(d.invalid, 1u);
}

TEST(CodePageTest, UnknownCodePageIsAnError) {
  EXPECT_THROW(DecodeCodePage("x", 12345), std::invalid_argument);
}

}  // namespace
}  // namespace plat
