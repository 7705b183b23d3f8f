#pragma once
// IPv4 addresses and host-name resolution.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// An IPv4 address and TCP port, both in host byte order.
struct Ipv4Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  bool operator==(const Ipv4Endpoint&) const = default;
};

// Dotted address text as people type it and as every part of the system reads it: four numbers
// of one to three decimal digits, each up to 255, joined by dots. A leading zero is a decimal
// digit like any other ("010" is ten), never the octal of the classic parsers; the shorter
// forms ("127.1"), single numbers and hexadecimal parts are no address.
std::optional<std::uint32_t> ParseIpv4(std::string_view text);

// The four numbers of text of that form before their range is looked at ("300.1.2.3" gives 300,
// 1, 2, 3), so that a check can say which one is out of range; ParseIpv4 reads through it.
std::optional<std::array<unsigned, 4>> DottedNumbers(std::string_view text);

// "a.b.c.d" of an address in host order.
std::string FormatIpv4(std::uint32_t address);

// The address of a host: dotted text read by ParseIpv4, else the first IPv4 address the system's
// resolver gives for the name. Text the resolver would take for a number in one of the classic
// forms (octal, hexadecimal, fewer parts) is no name, and no address either.
std::optional<std::uint32_t> ResolveIpv4(std::string_view host);

}  // namespace plat
