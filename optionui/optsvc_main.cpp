// The option-UI manager service program (qlw4optsvc and its model builds). Besides the central
// pipe it runs the status servers of its model's printers (the port monitor's, see
// portmonitor/monitor/status_server.h), kept in step with the printer store.

#include <memory>

#include "optionui/ou_service.h"
#include "portmonitor/monitor/status_server.h"

int main(int argc, char** argv) {
  std::unique_ptr<qlport::PrinterStatusServers> servers;
  int ticks = 0;
  OuServiceHooks hooks;
  hooks.tick = [&] {
    const smon::SmonLayout* layout = smon::LayoutOfDriver(u"Kel " + std::u16string(OuBuild().model));
    if (!layout || ticks++ % 3 != 0) return;
    if (!servers) servers = std::make_unique<qlport::PrinterStatusServers>(*layout);
    servers->Update();
  };
  hooks.stop = [&] { servers.reset(); };
  return OptUIServiceProgram(argc, argv, hooks);
}
