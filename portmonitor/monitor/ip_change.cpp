// The printer address change over PJL.
#include "portmonitor/monitor/ip_change.h"

#include "platform/base/text.h"
#include "portmonitor/monitor/job_path.h"
#include "portmonitor/monitor/lpr_job.h"
#include "portmonitor/monitor/monitor_errors.h"

namespace qlport {
namespace {

constexpr char kRequest[] = "@PJL REQ IPADDR=1\n";

bool Send(PortRecord* port, const std::string& bytes) {
  std::uint32_t written = 0;
  return PortSend(port, reinterpret_cast<const std::uint8_t*>(bytes.data()), std::uint32_t(bytes.size()), &written) &&
         written == bytes.size();
}

}  // namespace

std::string PjlSetAddressCommand(const std::uint8_t address[4]) {
  std::string command = "@PJL SET IPADDR=";
  for (int i = 0; i < 4; ++i) command.push_back(char(address[i]));
  command.push_back('\n');
  return command;
}

bool ChangePrinterIpAddress(PortRecord* port, const std::uint8_t address[4]) {
  PortConnection& c = port->connection;
  TcpPortSettings& settings = port->property.tcp;
  // Outside a job the port has no printer address yet: take it from the settings, as a job
  // would, so that the connection made on demand reaches the printer.
  const bool ownConnection = !c.dataSocket.valid();
  if (ownConnection && c.printerAddress.address == 0) {
    c.settings = &settings;
    c.timeoutMs = settings.timeoutMs;
    const std::uint32_t service = settings.protocol == kProtocolLpr ? LprServicePort() : settings.rawPort;
    if (!ResolvePrinterAddress(FieldText(settings.hostAddress), service, &c.printerAddress)) {
      SetLastError(err::kInvalidParameter);
      return false;
    }
  }
  const std::string command = PjlSetAddressCommand(address);
  bool ok = Send(port, kRequest);
  if (ok) {
    std::uint8_t answer[kPjlAnswerBytes] = {};
    std::uint32_t got = 0;
    ok = PortReceive(port, answer, kPjlAnswerBytes, &got);
    if (ok && (answer[46] != 0x00 || answer[47] != 0x0A)) {
      SetLastError(kErrorInvalidData);
      ok = false;
    }
  }
  ok = ok && Send(port, command);
  if (ok) {
    const std::u16string text = plat::Format(u"%u.%u.%u.%u", unsigned(address[0]), unsigned(address[1]),
                                             unsigned(address[2]), unsigned(address[3]));
    SetFieldText(settings.ipAddress, text);
    SetFieldText(settings.hostAddress, text);
  }
  // A connection opened only for this exchange is not left holding the printer.
  if (ownConnection && c.dataSocket.valid()) {
    const std::uint32_t error = GetLastError();
    CloseConnection(c.dataSocket, false);
    c.dataSocket = plat::TcpSocket();
    SetLastError(error);
  }
  if (ownConnection) c.printerAddress = {};
  return ok;
}

}  // namespace qlport
