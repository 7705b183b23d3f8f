// The status servers as the option-UI service hosts them: every third tick they are kept in step
// with the printer store, for the printers of the service's model; they close when it stops.

#include <memory>

#include "optionui/ou_hosted_servers.h"
#include "optionui/ou_messages.h"
#include "portmonitor/monitor/status_server.h"

OuServiceHooks OuHostedServerHooks() {
  struct Hosted {
    std::unique_ptr<qlport::PrinterStatusServers> servers;
    int ticks = 0;
  };
  auto hosted = std::make_shared<Hosted>();
  OuServiceHooks hooks;
  hooks.tick = [hosted] {
    const smon::SmonLayout* layout = smon::LayoutOfDriver(u"Kel " + std::u16string(OuBuild().model));
    if (!layout || hosted->ticks++ % 3 != 0) return;
    // The status windows live in the session's UI manager: a Show starts it when none runs.
    if (!hosted->servers) hosted->servers = std::make_unique<qlport::PrinterStatusServers>(*layout, StartUiManagerIfNone);
    hosted->servers->Update();
  };
  hooks.stop = [hosted] { hosted->servers.reset(); };
  return hooks;
}
