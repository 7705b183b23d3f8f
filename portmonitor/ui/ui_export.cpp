// The one symbol the spooler looks up in the port monitor's user-interface library.
#include "platform/spool/monitor_interface.h"
#include "portmonitor/ui/port_ui.h"

extern "C" __attribute__((visibility("default"))) const plat::MonitorUi* InitializePrintMonitorUI() {
  return qlport::ui::MonitorUiTable();
}
