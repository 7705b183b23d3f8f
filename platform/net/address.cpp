#include "platform/net/address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace plat {

std::optional<std::uint32_t> ParseIpv4(std::string_view text) {
  if (text.empty() || text.size() > 63) return std::nullopt;
  const std::string copy(text);
  if (copy.find('\0') != std::string::npos) return std::nullopt;
  in_addr a{};
  // inet_aton takes exactly the historical forms (fewer parts, octal, hex).
  if (inet_aton(copy.c_str(), &a) == 0) return std::nullopt;
  return ntohl(a.s_addr);
}

std::string FormatIpv4(std::uint32_t address) {
  return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.' +
         std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
}

std::optional<std::uint32_t> ResolveIpv4(std::string_view host) {
  if (host.empty()) return std::nullopt;
  const std::string copy(host);
  if (copy.find('\0') != std::string::npos) return std::nullopt;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(copy.c_str(), nullptr, &hints, &list) != 0 || !list) return std::nullopt;
  std::optional<std::uint32_t> result;
  for (const addrinfo* p = list; p; p = p->ai_next) {
    if (p->ai_family == AF_INET && p->ai_addrlen >= sizeof(sockaddr_in)) {
      sockaddr_in sin;
      std::memcpy(&sin, p->ai_addr, sizeof sin);
      result = ntohl(sin.sin_addr.s_addr);
      break;
    }
  }
  freeaddrinfo(list);
  return result;
}

}  // namespace plat
