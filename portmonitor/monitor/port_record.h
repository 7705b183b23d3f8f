#pragma once
// PortRecord: the monitor's in-memory record of one port. The monitor's own record (empty name)
// heads the port list and is the monitor handle given to the spooler; the ports follow it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/spool/monitor_interface.h"
#include "platform/system/atomic_file.h"
#include "portmonitor/monitor/monitor_clock.h"
#include "portmonitor/monitor/port_job.h"
#include "portmonitor/monitor/port_property.h"
#include "portmonitor/monitor/tcp_connection.h"

namespace qlport {

inline constexpr std::uint32_t kPortFlagOpen = 0x1;
inline constexpr std::uint32_t kPortFlagDocument = 0x2;
inline constexpr std::size_t kMaxPrinterNameChars = 511;
inline constexpr std::size_t kMaxDocumentNameChars = 255;

struct PortRecord {
  std::uint32_t signature = 0;
  std::uint32_t size = 0;
  PortRecord* next = nullptr;
  std::uint32_t flags = 0;
  std::u16string name;
  void* xcvHandles = nullptr;  // open configuration handles (monitor's own record only)
  plat::MonitorInit monitorInit{};
  PortRecord* owner = nullptr;  // the monitor's own record; null in that record
  std::u16string monitorNameText;
  std::u16string descriptionText;
  std::uint32_t portType = 0;
  PortProperty property;

  // The current job.
  std::u16string printerName;
  std::u16string documentName;
  std::uint32_t jobId = 0;
  plat::PrinterHandle printer = nullptr;
  std::uint32_t activeKind = kPortKindNull;
  std::unique_ptr<plat::AtomicSave> outputFile;  // the FILE port's job, in place at its end
  LocalTime outputFileTime;                      // when it started: its name's date and time
  std::uint32_t outputFileOpened = 0;
  PortConnection connection;
  std::uint32_t throughputStart = 0;
  std::uint32_t throughputBytes = 0;
  std::unique_ptr<PortJobBoard> jobBoard;  // where the printer's status server reads the job
};

}  // namespace qlport
