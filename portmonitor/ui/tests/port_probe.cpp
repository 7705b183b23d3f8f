// A second process for the port user-interface tests: prints every port a newly started spooler
// layer sees, one "name host-address" line each (the address read over the configuration channel).
#include <cstdio>
#include <vector>

#include "platform/base/command_line.h"
#include "platform/base/text.h"
#include "platform/spool/port_monitors.h"
#include "portmonitor/monitor/xcv_records.h"

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: qlport_spool_probe\n"
               "A second process for the port user-interface tests: prints every port a newly started\n"
               "spooler sees, one \"name host-address\" line each.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  std::vector<plat::PortEntry> ports;
  // An unreadable port list ends with exit code 1 and prints nothing, unlike an empty list, which
  // ends with 0.
  if (plat::EnumPorts(ports) != 0) return 1;
  for (const plat::PortEntry& p : ports) {
    // Stays empty when the port cannot be opened or asked, so the port still gets its line, with
    // nothing after the space.
    std::u16string host;
    plat::XcvChannel* channel = nullptr;
    // The channel is opened without the right to change ports, as the probe just reads.
    if (plat::OpenXcv(u",XcvPort " + p.portName, false, &channel) == 0) {
      std::vector<std::uint8_t> answer(qlport::kFullPortRecordSize);
      std::uint32_t needed = 0, status = 0;
      const auto request = qlport::ConfigInfoRequest();
      // Two results have to be 0: the return value says that the call got through, status what the
      // monitor answered. The record is read after both.
      if (plat::XcvData(channel, u"GetConfigInfo", request.data(), std::uint32_t(request.size()), answer.data(),
                        std::uint32_t(answer.size()), &needed, &status) == 0 &&
          status == 0) {
        qlport::PortConfig config;
        qlport::ReadPortConfigRecord(answer, &config);
        host = qlport::FieldText(config.property.tcp.hostAddress);
      }
      // Closed whether or not the question succeeded, once for each channel that was opened.
      plat::CloseXcv(channel);
    }
    std::printf("%s %s\n", plat::ToUtf8(p.portName).c_str(), plat::ToUtf8(host).c_str());
  }
  return 0;
}
