/*
 * Converts between dotted text, host names and IPv4 addresses held as host-order numbers.
 * DottedNumbers checks only the shape of the text, ParseIpv4 adds the range check and packs the
 * parts, and ResolveIpv4 asks the system's resolver only when that parse fails. Failures come back
 * as an empty optional, and no state is kept between calls.
 */
#include "platform/net/address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace plat {

std::optional<std::array<unsigned, 4>> DottedNumbers(std::string_view text) {
  std::array<unsigned, 4> numbers{};
  std::size_t i = 0;
  for (std::size_t part = 0; part < numbers.size(); ++part) {
    if (part > 0) {
      if (i >= text.size() || text[i] != '.') return std::nullopt;
      ++i;
    }
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      // A fourth digit ends the parse, so a part never exceeds 999 and cannot overflow.
      if (digits == 3) return std::nullopt;
      numbers[part] = numbers[part] * 10 + unsigned(text[i] - '0');
    }
    if (digits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return numbers;
}

std::optional<std::uint32_t> ParseIpv4(std::string_view text) {
  const auto numbers = DottedNumbers(text);
  if (!numbers) return std::nullopt;
  std::uint32_t address = 0;
  for (const unsigned n : *numbers) {
    if (n > 255) return std::nullopt;
    address = address << 8 | n;
  }
  return address;
}

std::string FormatIpv4(std::uint32_t address) {
  return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.' +
         std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
}

std::optional<std::uint32_t> ResolveIpv4(std::string_view host) {
  if (const auto dotted = ParseIpv4(host)) return dotted;
  if (host.empty()) return std::nullopt;
  const std::string copy(host);
  // c_str() would end at an embedded NUL, and a shorter name than the caller gave would be looked
  // up.
  if (copy.find('\0') != std::string::npos) return std::nullopt;
  // The resolver reads numeric text with inet_aton's rules before it looks for a name; such text
  // would reach another machine than the digits say.
  if (in_addr numeric{}; inet_aton(copy.c_str(), &numeric) != 0) return std::nullopt;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(copy.c_str(), nullptr, &hints, &list) != 0 || !list) return std::nullopt;
  std::optional<std::uint32_t> result;
  for (const addrinfo* p = list; p; p = p->ai_next) {
    if (p->ai_family == AF_INET && p->ai_addrlen >= sizeof(sockaddr_in)) {
      sockaddr_in sin;
      // Copying avoids reading the generic sockaddr through a pointer of another type.
      std::memcpy(&sin, p->ai_addr, sizeof sin);
      result = ntohl(sin.sin_addr.s_addr);
      break;
    }
  }
  freeaddrinfo(list);
  return result;
}

}  // namespace plat
