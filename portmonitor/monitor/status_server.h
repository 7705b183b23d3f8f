#pragma once
// The status server of the printers on this monitor's TCP/IP ports: it answers the status
// monitor's commands on option-UI channel 5 under the printer's name, from the printer's own PJL
// status read over its port and turned into the status monitor's codes by a map of our own.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/address.h"
#include "portmonitor/monitor/port_job.h"
#include "statusmonitor/smon_records.h"

struct OU_SERVER_tag;

namespace qlport {

// What a printer says to "@PJL INFO STATUS".
struct PjlStatus {
  int code = 0;
  bool online = true;
  std::string display;
};
std::optional<PjlStatus> ParsePjlStatus(std::string_view answer);
// Asks the printer at `printer`; nullopt when it cannot be reached (`reached` false) or gives no
// status answer in time.
std::optional<PjlStatus> QueryPjlStatus(const plat::Ipv4Endpoint& printer, int timeoutMs, bool* reached = nullptr);

// The status monitor's view of a PJL status: alert or not, and the status code (0 when normal).
struct MappedStatus {
  bool alert = false;
  std::uint16_t code = 0;
};
MappedStatus MapPjlStatus(const PjlStatus& status);
// Codes for a printer that cannot be asked.
inline constexpr std::uint16_t kStatusNotReachable = 901;
inline constexpr std::uint16_t kStatusNoStatusAnswer = 902;

// The TCP/IP address of a printer's port in the printer store; nullopt for another kind of port.
std::optional<plat::Ipv4Endpoint> PrinterPortAddress(std::u16string_view printerName);

// What asking a printer gave.
struct PrinterAnswer {
  std::optional<plat::Ipv4Endpoint> address;  // of its port; none for a port of another kind
  bool reached = false;
  std::optional<PjlStatus> status;
};
// Asks the printer of that name over its port.
PrinterAnswer AskPrinter(std::u16string_view printerName);

// One printer's server state and its command handler (also what the fuzz target drives).
struct StatusServerState {
  const smon::SmonLayout* layout = nullptr;
  std::u16string printerName;
  // Reads the printer's state; the live server asks the printer over its port.
  std::function<PrinterAnswer()> query;
  // The job the printer's port is sending or sent last; none known without it.
  std::function<PortJob()> job;
  // Starts the process of the status windows when none runs; true when it did. None: Show only
  // signals the window.
  std::function<bool()> startWindows;
  std::mutex lock;
  smon::SmonStateBlock stateBlock;
  bool stateBlockSeen = false;
  // A Show that started the windows' process waits for the printer's window to report itself.
  bool showPending = false;
};
// The reply to one channel-5 request: the result byte and the payload.
std::vector<std::uint8_t> HandleStatusCommand(StatusServerState& state, std::span<const std::uint8_t> request);

// The servers of every printer of one model in the printer store.
class PrinterStatusServers {
 public:
  // `startWindows` is each server's StatusServerState::startWindows.
  explicit PrinterStatusServers(const smon::SmonLayout& layout, std::function<bool()> startWindows = {})
      : layout_(layout), startWindows_(std::move(startWindows)) {}
  ~PrinterStatusServers();
  PrinterStatusServers(const PrinterStatusServers&) = delete;
  PrinterStatusServers& operator=(const PrinterStatusServers&) = delete;
  // Starts servers for printers added since, closes those of printers removed.
  void Update();
  void StopAll();
  std::size_t count() const { return servers_.size(); }

 private:
  struct Server {
    OU_SERVER_tag* handle = nullptr;
    std::unique_ptr<StatusServerState> state;
  };
  const smon::SmonLayout& layout_;
  std::function<bool()> startWindows_;
  std::map<std::u16string, Server> servers_;
};

}  // namespace qlport
