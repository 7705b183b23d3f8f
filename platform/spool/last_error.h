#pragma once
// The thread's last error, as the spooler and driver entry points report it: a BOOL-style
// result with the reason kept per thread for the caller to read.

#include <cstdint>

namespace plat {

inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr std::uint32_t ERROR_NOT_SUPPORTED = 50;
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr std::uint32_t ERROR_INVALID_PRINTER_NAME = 1801;

void SetLastError(std::uint32_t code);
std::uint32_t GetLastError();

}  // namespace plat
