#pragma once
// LPR job submission (RFC 1179 line printer daemon on TCP port 515): the connection from a
// reserved local port, the receive-job exchange with its control file, and the two ways the job
// data follows: streamed while the spooler writes, or collected in a spool copy and sent with its
// exact size at the end of the job.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/net/socket.h"
#include "platform/spool/monitor_interface.h"
#include "portmonitor/monitor/port_record.h"

namespace qlport {

// Local ports an LPR client binds, tried in order.
inline constexpr std::uint16_t kLprFirstLocalPort = 721;
inline constexpr std::uint16_t kLprLastLocalPort = 731;
// The printer's LPD service port: 515. Tests point it at a daemon of their own.
std::uint16_t LprServicePort();
void SetLprServicePort(std::uint16_t port);

// Size text announced for a job whose size is not known yet.
inline constexpr char kLprUnknownSizeText[] = "125899906843000";
inline constexpr std::uint32_t kLprSpoolBufferBytes = 11680;

// "%ld" of the size, or the unknown-size text for 0 and 0xFFFFFFFF.
std::string LprSizeText(std::uint64_t size);
// The control file: host, user, then the print and unlink lines of the data file.
std::string LprControlFile(std::string_view host, std::string_view user, std::uint32_t jobId);
// The computer's short name and the thread's user name as the control file names them; a name
// that does not fit 15 bytes is replaced by "hostname" / "username".
std::string LprHostName();
std::string LprUserName();

// The receive-job exchange on a connected socket: TRUE when all four steps were answered with a
// zero byte. Without time-outs both budgets are 5000 ms. `keepWaiting`, when given, can stop
// every wait for the daemon (see SendAll).
bool SendLprControlFile(plat::TcpSocket& socket, std::u16string_view queue, std::uint32_t jobId,
                        std::uint64_t size, const plat::CommTimeouts* timeouts, std::uint32_t waitMs,
                        const std::function<bool()>& keepWaiting = {});

// A connected socket after a completed receive-job exchange, or an invalid one with
// ERROR_OPEN_FAILED (ERROR_INVALID_PARAMETER without an address, ERROR_PRINT_CANCELLED when
// `keepWaiting` stopped it).
plat::TcpSocket ConnectLpr(const plat::Ipv4Endpoint* printer, std::uint32_t jobId, std::uint64_t size,
                           std::u16string_view queue, std::uint32_t windowMs, const plat::CommTimeouts* timeouts,
                           const std::function<bool()>& keepWaiting = {});

// The spool copy of a spool-all LPR job: a new unique file in the temporary-files folder, kept
// open in the connection. False (with the error) when none could be made.
bool CreatePortSpoolCopy(PortConnection& connection);
// Closes and deletes the spool copy.
void DiscardPortSpoolCopy(PortConnection& connection);
// Sends the spool copy with its exact size. Each attempt is a whole submission on a fresh
// connection, ended by the closing zero byte that the daemon must answer with zero; a failed
// attempt marks the job as failing and is tried again a second later, until one succeeds or the
// job is deleted or restarted. True only when the daemon took the whole job (an empty copy has
// nothing to send); else false with the last failure's reason.
bool SendSpoolCopy(PortRecord* port);
// End of a spool-all job's data: one zero byte, the printer's one-byte answer, then the close.
// True only when the answer was a zero byte.
bool FinishLprSpoolAllChannel(PortConnection& connection, const std::function<bool()>& keepWaiting = {});

}  // namespace qlport
