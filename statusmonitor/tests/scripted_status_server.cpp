#include "statusmonitor/tests/scripted_status_server.h"

#include <memory>

#include "optionui/rtou.h"
#include "platform/base/le_bytes.h"
#include "platform/spool/printer_store.h"
#include "statusmonitor/smon_records.h"

namespace smon::testing {

ScriptedStatusServer::ScriptedStatusServer(const char16_t* name, Script script) : script_(std::move(script)) {
  handle_ = RtouInitServerW(name);
  if (!handle_) return;
  RtouSetMessageCallback(
      handle_,
      [](OU_SERVER_tag* server, OU_RECEIVED_MSG_tag* message, void* self, const std::uint8_t* request,
         std::uint32_t length) {
        auto& me = *static_cast<ScriptedStatusServer*>(self);
        ++me.asked_;
        const std::vector<std::uint8_t> reply = me.script_(length > 0 ? request[0] : 0);
        RtouResponseMessage(server, message, reply.data(), std::uint32_t(reply.size()));
        RtouCloseMessage(server, message);
      },
      this);
}

ScriptedStatusServer::~ScriptedStatusServer() {
  if (handle_) RtouCloseServer(handle_);
}

ScriptedStatusServer::Script AskToRecover(int times) {
  auto left = std::make_shared<std::atomic<int>>(times);
  return [left](std::uint8_t) {
    if ((*left)-- > 0) return std::vector<std::uint8_t>{kSmonRecover};
    std::vector<std::uint8_t> record(148);
    plat::PutU16(record, 60, 123);
    return Answered(record);
  };
}

bool AddOfflineCopy(const std::u16string& of, const std::u16string& name) {
  for (plat::PrinterRecord p : plat::EnumPrinters()) {
    if (p.printerName != of) continue;
    p.printerName = name;
    p.attributes |= 0x400;  // work offline
    p.devMode.clear();
    return plat::AddPrinter(p) == 0;
  }
  return false;
}

std::vector<std::uint8_t> Answered(std::vector<std::uint8_t> payload) {
  payload.insert(payload.begin(), 1);
  return payload;
}

}  // namespace smon::testing
