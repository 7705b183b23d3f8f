// Hostile channel-5 requests to the status server's handler, with the printer's answer made of
// the same bytes: every reply is a result byte and at most one record, whatever comes.

#include <cstdint>
#include <string_view>

#include "portmonitor/monitor/status_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qlport::StatusServerState state;
  state.layout = &smon::LayoutOf(smon::SmonModel::K9);
  state.printerName = u"Fuzz Printer";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  state.query = [bytes] {
    qlport::PrinterAnswer answer;
    answer.reached = true;
    answer.status = qlport::ParsePjlStatus(bytes);
    return answer;
  };
  const auto reply = qlport::HandleStatusCommand(state, {data, size});
  if (reply.empty() || reply.size() > 1 + state.layout->infoSize + state.layout->statusSize) __builtin_trap();
  return 0;
}
