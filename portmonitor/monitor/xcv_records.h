#pragma once
// The records of the monitor's configuration channel (Xcv): the port record of "AddPort",
// "ConfigPort" and "GetConfigInfo" in its full form (1392 bytes, the whole PortProperty) and its
// standard form (976 bytes, the common TCP/IP port record), the delete record and the
// configuration-information request. Shared by the monitor and its user interface.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "portmonitor/monitor/port_property.h"

namespace qlport {

inline constexpr std::uint32_t kFullPortRecordSize = 1392;
inline constexpr std::uint32_t kStandardPortRecordSize = 976;
inline constexpr std::uint32_t kDeletePortRecordSize = 236;
inline constexpr std::uint32_t kConfigInfoRequestSize = 132;
inline constexpr std::uint32_t kXcvRecordVersion = 1;
inline constexpr std::size_t kXcvPortNameChars = 64;

// Protocol values of the standard form.
inline constexpr std::uint32_t kStandardProtocolRaw = 1;
inline constexpr std::uint32_t kStandardProtocolLpr = 2;

struct PortConfig {
  std::u16string name;
  PortProperty property;
  bool standardForm = false;
};

// The port name at the start of a port or delete record (up to its terminator, at most 64
// characters); `bytes` must hold at least 128 bytes.
std::u16string RecordPortName(std::span<const std::uint8_t> bytes);

// An "AddPort" / "ConfigPort" record: full form from 1392 bytes on (its header is not checked),
// else standard form from 976 bytes on with version 1 and a record size of at least 976.
// ERROR_INVALID_PARAMETER for anything else.
std::uint32_t ReadPortConfigRecord(std::span<const std::uint8_t> record, PortConfig* config);

// The PortProperty a standard-form record describes: a TCP/IP port, every other field 0.
PortProperty PropertyFromStandardRecord(std::span<const std::uint8_t> record);

// The full-form record of a port.
std::vector<std::uint8_t> FullPortRecord(std::u16string_view name, const PortProperty& property,
                                         std::uint32_t signature);
// Fills the standard fields of a TCP/IP port's answer, with version 1 and the record's size; the
// name and the reserved bytes stay as they are.
void FillStandardPortRecord(const PortProperty& property, std::span<std::uint8_t> record);

std::vector<std::uint8_t> DeletePortRecord(std::u16string_view name);
std::vector<std::uint8_t> ConfigInfoRequest();

}  // namespace qlport
