#include "platform/net/address.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(AddressTest, ReadsFourDecimalNumbersAndNothingElse) {
  struct Case { const char* text; std::optional<std::uint32_t> address; };
  const Case cases[] = {
      {"192.168.0.10", 0xC0A8000Au},
      {"255.255.255.255", 0xFFFFFFFFu},
      {"0.0.0.0", 0u},
      {"010.0.0.1", 0x0A000001u},          // a leading zero is decimal, not octal
      {"09.1.1.1", 0x09010101u},
      {"127.000.000.010", 0x7F00000Au},
      {"256.1.1.1", std::nullopt},
      {"1.2.3.0004", std::nullopt},        // at most three digits
      {"127.1", std::nullopt},             // the classic parsers' shorter forms
      {"10.1.258", std::nullopt},
      {"3232235530", std::nullopt},
      {"0x7f.0.0.1", std::nullopt},        // no hexadecimal
      {"1.2.3.4.5", std::nullopt},
      {"1..2.3", std::nullopt},
      {"1.2.3.4.", std::nullopt},
      {" 1.2.3.4", std::nullopt},
      {"1.2.3.4 ", std::nullopt},
      {"+1.2.3.4", std::nullopt},
      {"printer", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIpv4(c.text), c.address) << c.text;
  // A number out of range is still read as a number, for a message naming it.
  EXPECT_EQ(DottedNumbers("300.1.02.999"), (std::array<unsigned, 4>{300, 1, 2, 999}));
  EXPECT_EQ(DottedNumbers("1.2.3.1000"), std::nullopt);
}

TEST(AddressTest, FormatsDottedText) {
  EXPECT_EQ(FormatIpv4(0xC0A8000Au), "192.168.0.10");
  EXPECT_EQ(FormatIpv4(0), "0.0.0.0");
}

TEST(AddressTest, ResolvesNamesAndReadsDottedTextAsParseIpv4Does) {
  EXPECT_EQ(ResolveIpv4("127.0.0.1"), 0x7F000001u);
  EXPECT_EQ(ResolveIpv4("localhost"), 0x7F000001u);
  // What the resolver itself would read as a number in the classic forms is refused.
  EXPECT_EQ(ResolveIpv4("127.0.0.010"), 0x7F00000Au);
  EXPECT_EQ(ResolveIpv4("127.1"), std::nullopt);
  EXPECT_EQ(ResolveIpv4("0x7f.0.0.1"), std::nullopt);
  EXPECT_EQ(ResolveIpv4("2130706433"), std::nullopt);
  EXPECT_EQ(ResolveIpv4("127.0.0.1 trailing"), std::nullopt);
  EXPECT_EQ(ResolveIpv4(""), std::nullopt);
  EXPECT_EQ(ResolveIpv4(std::string_view("a\0b", 3)), std::nullopt);
}

}  // namespace
}  // namespace plat
