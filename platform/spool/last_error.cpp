/*
 * Keeps two independent codes in thread-local storage, so access takes no lock; reading a code
 * does not clear it.
 */
#include "platform/spool/last_error.h"

namespace plat {

namespace {
// A new thread starts at success.
thread_local std::uint32_t t_lastError = ERROR_SUCCESS;
thread_local std::uint32_t t_lastSocketError = 0;
}

void SetLastError(std::uint32_t code) { t_lastError = code; }
std::uint32_t GetLastError() { return t_lastError; }
void SetLastSocketError(std::uint32_t error) { t_lastSocketError = error; }
std::uint32_t GetLastSocketError() { return t_lastSocketError; }

}  // namespace plat
