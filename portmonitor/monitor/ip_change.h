#pragma once
// Changing the printer's IPv4 address over PJL on the port's data connection.

#include <cstdint>
#include <string>

#include "portmonitor/monitor/port_record.h"

namespace qlport {

inline constexpr std::uint32_t kPjlAnswerBytes = 128;

// The 21-byte command that sets the address: "@PJL SET IPADDR=", the four octets as binary
// values, a line feed.
std::string PjlSetAddressCommand(const std::uint8_t address[4]);

// Asks the printer ("@PJL REQ IPADDR=1\n"), checks its 128-byte answer (byte 46 zero, byte 47 a
// line feed), sends the command and points the running port at the new address. False with the
// failing step's error; the port's settings change only after all three steps succeeded.
bool ChangePrinterIpAddress(PortRecord* port, const std::uint8_t address[4]);

}  // namespace qlport
