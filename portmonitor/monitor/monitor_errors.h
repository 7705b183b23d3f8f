#pragma once
// The thread's last error as the monitor reports it to the spooler, and the thread's last socket
// error that the connection layer keeps to tell a broken connection from a plain time-out.

#include <cstdint>

#include "platform/net/socket.h"
#include "platform/spool/monitor_interface.h"

namespace qlport {

namespace err = plat::monitor_error;
inline constexpr std::uint32_t kErrorPathNotFound = 3;
inline constexpr std::uint32_t kErrorInvalidData = 13;
inline constexpr std::uint32_t kErrorWriteFault = 29;
inline constexpr std::uint32_t kErrorReadFault = 30;
inline constexpr std::uint32_t kErrorDiskFull = 112;
// ERROR_FILE_EXISTS: a FILE port's output name is taken by something that is not a regular
// file (a link, a folder, a pipe, a device); the job never writes through it.
inline constexpr std::uint32_t kErrorFileExists = 80;
// ERROR_PRINT_CANCELLED: the user deleted or restarted the job while it was being sent.
inline constexpr std::uint32_t kErrorPrintCancelled = 63;

// Sets the thread's last error here and in the spooler's copy when the spooler gave a setter.
void SetLastError(std::uint32_t error);
std::uint32_t GetLastError();
void SetSpoolerServices(const plat::SpoolerServices* services);
const plat::SpoolerServices* SpoolerServices();

// Writing the socket error leaves the last error as it is; the spooler gets its copy too.
void SetLastSocketError(plat::NetError error);
plat::NetError GetLastSocketError();

}  // namespace qlport
