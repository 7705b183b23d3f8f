#pragma once
// The thread's last error, as the spooler and driver entry points report it: a BOOL-style
// result with the reason kept per thread for the caller to read.

#include <cstdint>

namespace plat {

inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr std::uint32_t ERROR_INVALID_DATA = 13;
inline constexpr std::uint32_t ERROR_NOT_READY = 21;
inline constexpr std::uint32_t ERROR_WRITE_FAULT = 29;
inline constexpr std::uint32_t ERROR_NOT_SUPPORTED = 50;
inline constexpr std::uint32_t ERROR_PRINT_CANCELLED = 63;
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_DISK_FULL = 112;
inline constexpr std::uint32_t ERROR_BAD_DRIVER_LEVEL = 119;
inline constexpr std::uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr std::uint32_t ERROR_MOD_NOT_FOUND = 126;
inline constexpr std::uint32_t ERROR_PROC_NOT_FOUND = 127;
inline constexpr std::uint32_t ERROR_MORE_DATA = 234;
inline constexpr std::uint32_t ERROR_UNKNOWN_PORT = 1796;
inline constexpr std::uint32_t ERROR_UNKNOWN_PRINTER_DRIVER = 1797;
inline constexpr std::uint32_t ERROR_INVALID_PRINTER_NAME = 1801;
inline constexpr std::uint32_t ERROR_PRINTER_ALREADY_EXISTS = 1802;
inline constexpr std::uint32_t ERROR_UNKNOWN_PRINT_MONITOR = 3000;
inline constexpr std::uint32_t ERROR_PRINTER_DRIVER_IN_USE = 3001;
inline constexpr std::uint32_t ERROR_SPL_NO_STARTDOC = 3003;
inline constexpr std::uint32_t ERROR_PRINT_MONITOR_IN_USE = 3008;

void SetLastError(std::uint32_t code);
std::uint32_t GetLastError();

// The thread's last socket error as a port monitor reports it (a plat::NetError value, 0 none).
void SetLastSocketError(std::uint32_t error);
std::uint32_t GetLastSocketError();

// Leaves the thread's last error as it found it, for code that must not disturb its caller's
// error (writers called between a failing call and the caller's read of its reason).
class LastErrorKept {
 public:
  LastErrorKept() : saved_(GetLastError()) {}
  ~LastErrorKept() { SetLastError(saved_); }
  LastErrorKept(const LastErrorKept&) = delete;
  LastErrorKept& operator=(const LastErrorKept&) = delete;

 private:
  std::uint32_t saved_;
};

}  // namespace plat
