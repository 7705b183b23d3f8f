#pragma once
// The two senders of status commands: SendSmonCommand (one session per call, for the exported
// functions) and the port recovery both senders run when the status server asks for it.

#include <cstdint>
#include <span>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "statusmonitor/smon_records.h"

struct OU_SESSION_tag;

namespace smon {

// How long a status request may wait for the status server; without it one absent server would
// freeze every caller (channel 5 has no limit of its own).
inline constexpr std::uint32_t kStatusSessionTimeoutMs = 5000;

// The printer name as the exports take it (code page 932, as the driver sends it), cut to 49 bytes.
std::u16string SmonPrinterName(const char* printerName);

// 1 when a usable reply arrived; `payload` (at least 256 bytes) receives its payload. `outcome`
// is written once a session is open: 0 plain reply, 1 reply after a recovery, -1 not sent or
// asked again after recovery, 0 with result 0 recovery not needed (offline or paused), 255
// recovery failed.
int SendSmonCommand(const char* printerName, std::uint8_t command, std::span<std::uint8_t> payload,
                    std::uint32_t& payloadLength, std::int16_t& outcome);

// Sends one request on an open session; the reply's result byte and payload, or nullopt when no
// reply came.
struct SmonReply {
  std::uint8_t result = 0;
  std::vector<std::uint8_t> payload;
};
std::optional<SmonReply> SendOnSession(OU_SESSION_tag* session, std::span<const std::uint8_t> request);

// 1: an empty job was sent; 0: not needed (the printer works offline); 255: the printer cannot be
// opened or read.
int RecoverPrinterPort(std::u16string_view printerName);

}  // namespace smon
