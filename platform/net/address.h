#pragma once
// IPv4 addresses and host-name resolution.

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

// Dotted address text in the classic forms printers are configured with: "a.b.c.d", "a.b.c",
// "a.b" and "a", each part decimal, octal (leading 0) or hexadecimal (0x).
std::optional<std::uint32_t> ParseIpv4(std::string_view text);

// "a.b.c.d" of an address in host order.
std::string FormatIpv4(std::uint32_t address);

// The first IPv4 address the system's resolver gives for a host name (or dotted text).
std::optional<std::uint32_t> ResolveIpv4(std::string_view host);

}  // namespace plat
