#include "platform/spool/last_error.h"

namespace plat {

namespace {
thread_local std::uint32_t t_lastError = ERROR_SUCCESS;
}

void SetLastError(std::uint32_t code) { t_lastError = code; }
std::uint32_t GetLastError() { return t_lastError; }

}  // namespace plat
