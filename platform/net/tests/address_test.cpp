#include "platform/net/address.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(AddressTest, ParsesTheClassicDottedForms) {
  struct Case { const char* text; std::optional<std::uint32_t> address; };
  const Case cases[] = {
      {"192.168.0.10", 0xC0A8000Au},
      {"127.1", 0x7F000001u},             // a.b: b fills the low 24 bits
      {"10.1.258", 0x0A010102u},          // a.b.c: c fills the low 16 bits
      {"3232235530", 0xC0A8000Au},        // a single number
      {"0x7f.0.0.01", 0x7F000001u},       // hexadecimal and octal parts
      {"010.0.0.1", 0x08000001u},
      {"255.255.255.255", 0xFFFFFFFFu},
      {"256.1.1.1", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"09.1.1.1", std::nullopt},         // 9 is no octal digit
      {"printer", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIpv4(c.text), c.address) << c.text;
}

TEST(AddressTest, FormatsDottedText) {
  EXPECT_EQ(FormatIpv4(0xC0A8000Au), "192.168.0.10");
  EXPECT_EQ(FormatIpv4(0), "0.0.0.0");
}

TEST(AddressTest, ResolvesLoopbackWithoutTheNetwork) {
  EXPECT_EQ(ResolveIpv4("127.0.0.1"), 0x7F000001u);
  EXPECT_EQ(ResolveIpv4("localhost"), 0x7F000001u);
  EXPECT_EQ(ResolveIpv4(""), std::nullopt);
  EXPECT_EQ(ResolveIpv4(std::string_view("a\0b", 3)), std::nullopt);
}

}  // namespace
}  // namespace plat
