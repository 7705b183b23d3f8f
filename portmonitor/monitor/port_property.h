#pragma once
// PortProperty: the stored configuration of one port (the "Property" value of the port's key),
// shared by the port monitor and its user interface.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/spool/monitor_interface.h"

namespace qlport {

// PortKind: first field of PortProperty. Other values are kept; the job path ignores them.
inline constexpr std::uint32_t kPortKindNull = 0;
inline constexpr std::uint32_t kPortKindFile = 1;
inline constexpr std::uint32_t kPortKindTcp = 4;

inline constexpr std::uint32_t kProtocolRaw = 0;
inline constexpr std::uint32_t kProtocolLpr = 1;

// The TCP/IP part of PortProperty (744 bytes from offset 504).
struct TcpPortSettings {
  static constexpr std::size_t kSize = 744;

  std::array<std::uint8_t, 408> scratch{};  // no meaning for readers; kept as stored
  std::array<char16_t, 16> ipAddress{};
  std::uint32_t protocol = kProtocolRaw;
  std::uint32_t timeoutMs = 0;
  plat::CommTimeouts commTimeouts{};
  std::uint32_t statusPort = 0;
  // Run time only: the printer name of the current job, a copy of its own. Never stored (written
  // as 0).
  std::u16string printerName;
  std::uint32_t rawPort = 0;
  std::array<char16_t, 32> lprQueue{};
  std::uint32_t lprSpoolAll = 0;
  std::uint32_t snmpEnabled = 0;
  std::uint32_t snmpDeviceIndex = 0;
  std::array<char16_t, 33> snmpCommunity{};
  std::array<char16_t, 49> hostAddress{};
  std::uint32_t lprAckTimeout = 0;
  std::uint32_t statusUpdateEnabled = 0;
  std::uint32_t statusUpdateInterval = 0;
  std::uint32_t throughput = 0;
  std::uint32_t reserved740 = 0;
};

struct PortProperty {
  static constexpr std::size_t kSize = 1248;
  static constexpr std::size_t kTcpOffset = 504;

  std::uint32_t kind = kPortKindNull;
  std::uint32_t reserved4 = 0;
  std::array<char16_t, 16> filePrefix{};
  std::array<char16_t, 16> fileExtension{};
  std::array<char16_t, 214> fileFolder{};
  std::uint32_t fileOutputEnabled = 0;
  TcpPortSettings tcp;

  static PortProperty FromBytes(std::span<const std::uint8_t, kSize> bytes);
  std::array<std::uint8_t, kSize> ToBytes() const;
};

// Text of a fixed wide-character field: up to its first zero, never past its end (a stored
// field may lack a terminator).
template <std::size_t N>
std::u16string FieldText(const std::array<char16_t, N>& field) {
  std::size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  return std::u16string(field.data(), n);
}

// Stores text in a fixed field, cut to leave room for the terminator; the rest is zero.
template <std::size_t N>
void SetFieldText(std::array<char16_t, N>& field, std::u16string_view text) {
  field.fill(0);
  const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (std::size_t i = 0; i < n; ++i) field[i] = text[i];
}

}  // namespace qlport
