#pragma once
// The job path: the spooler's port calls for NULL, FILE and TCP/IP ports.

#include <cstdint>
#include <string>

#include "platform/spool/monitor_interface.h"
#include "portmonitor/monitor/port_record.h"

namespace qlport {

// The handle as a port record of this build, or null with ERROR_INVALID_PARAMETER.
PortRecord* CheckedPortRecord(void* handle);

plat::MonitorBool OpenPort(plat::MonitorHandle monitor, const char16_t* portName, plat::PortHandle* port);
plat::MonitorBool StartDocPort(plat::PortHandle port, const char16_t* printerName, std::uint32_t jobId,
                               std::uint32_t level, const void* docInfo);
plat::MonitorBool WritePort(plat::PortHandle port, const std::uint8_t* bytes, std::uint32_t count,
                            std::uint32_t* written);
plat::MonitorBool ReadPort(plat::PortHandle port, std::uint8_t* buffer, std::uint32_t count, std::uint32_t* read);
plat::MonitorBool EndDocPort(plat::PortHandle port);
plat::MonitorBool ClosePort(plat::PortHandle port);
plat::MonitorBool SetPortTimeOuts(plat::PortHandle port, const plat::CommTimeouts* timeouts, std::uint32_t reserved);
plat::MonitorBool GetPrinterDataFromPort(plat::PortHandle port, std::uint32_t controlId, const char16_t* valueName,
                                         const char16_t* inBuffer, std::uint32_t inBytes, char16_t* outBuffer,
                                         std::uint32_t outBytes, std::uint32_t* returned);

// The port's send and receive paths on its data connection. PortSend connects on demand while
// no byte of the job has gone out; a partial send succeeds. PortReceive succeeds only with all
// `count` bytes.
bool PortSend(PortRecord* port, const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* written);
bool PortReceive(PortRecord* port, std::uint8_t* buffer, std::uint32_t count, std::uint32_t* read);

// The spooler's job status (0 when it cannot be read) and a change of its bits.
std::uint32_t GetJobStatus(const std::u16string& printerName, std::uint32_t jobId);
bool ChangeJobStatus(const std::u16string& printerName, std::uint32_t jobId, std::uint32_t set, std::uint32_t clear);

// The FILE port's output name for a local time: folder, a backslash when needed, prefix,
// yyyymmdd-hhmmss and the extension after a dot (no dot without an extension). Jobs of one
// second take the names in turn: the second and later ones have "_2", "_3" ... after the seconds.
std::u16string JobOutputFileName(const PortProperty& property, const struct LocalTime& time, int turn = 1);
bool CreateJobOutputFile(PortRecord* port);

// The throughput report text of one job.
std::u16string ThroughputReportText(const std::u16string& printerName, const std::u16string& documentName,
                                    std::uint32_t bytes, std::uint32_t elapsedMs);

}  // namespace qlport
