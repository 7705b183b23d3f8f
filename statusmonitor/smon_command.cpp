#include "statusmonitor/smon_command.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "optionui/rtou.h"
#include "platform/base/codepage.h"
#include "platform/spool/printer_store.h"

namespace smon {

namespace {

inline constexpr std::uint32_t kWorkOffline = 0x400;

}  // namespace

std::u16string SmonPrinterName(const char* printerName) {
  if (!printerName) return {};
  const std::string_view bytes(printerName, ::strnlen(printerName, 49));
  std::u16string name = plat::DecodeCodePage(bytes, plat::kCodePageJapanese).text;
  if (name.size() > 50) name.resize(50);
  return name;
}

std::optional<SmonReply> SendOnSession(OU_SESSION_tag* session, std::span<const std::uint8_t> request) {
  std::uint8_t reply[kSmonReplyCapacity] = {};
  std::uint32_t length = 0;
  if (!RtouSendMessage(session, request.data(), std::uint32_t(request.size()), reply, kSmonReplyCapacity, &length))
    return std::nullopt;
  SmonReply answer;
  answer.result = length > 0 ? reply[0] : 0;
  if (length > 1) answer.payload.assign(reply + 1, reply + 1 + std::min<std::uint32_t>(length - 1, kSmonPayloadRoom));
  return answer;
}

int RecoverPrinterPort(std::u16string_view printerName) {
  const auto printer = plat::OpenSpoolPrinter(printerName, plat::PrinterAccess::Default);
  if (!printer) return 255;
  const auto record = printer->GetRecord();
  if (!record) return 255;
  if (record->attributes & kWorkOffline) return 0;
  if (printer->StartDocPrinter(u"Recover") == 0) return 255;
  printer->EndDocPrinter();
  return 1;
}

int SendSmonCommand(const char* printerName, std::uint8_t command, std::span<std::uint8_t> payload,
                    std::uint32_t& payloadLength, std::int16_t& outcome) {
  payloadLength = 0;
  std::fill(payload.begin(), payload.end(), 0);
  if (command != SMON_STATUS && (command < 7 || command > 15)) return 0;
  const std::vector<std::uint8_t> request = SmonRequest(command);
  const std::u16string name = SmonPrinterName(printerName);
  OU_SESSION_tag* session = RtouOpenSessionByAddrW(name.c_str(), 5, nullptr, nullptr);
  if (!session) return 0;
  RtouSetTimeout(session, kStatusSessionTimeoutMs);
  int result = 0;
  std::optional<SmonReply> reply = SendOnSession(session, request);
  if (!reply) {
    outcome = -1;
  } else if (reply->result == kSmonRecover) {
    const int recovered = RecoverPrinterPort(name);
    if (recovered == 1) {
      reply = SendOnSession(session, request);
      if (!reply || reply->result == kSmonRecover) {
        outcome = -1;
      } else {
        outcome = 1;
        result = 1;
      }
    } else {
      outcome = std::int16_t(recovered);
    }
  } else {
    outcome = 0;
    result = 1;
  }
  if (result == 1) {
    payloadLength = std::uint32_t(std::min(reply->payload.size(), payload.size()));
    std::copy_n(reply->payload.begin(), payloadLength, payload.begin());
  }
  RtouCloseSession(session);
  return result;
}

}  // namespace smon
