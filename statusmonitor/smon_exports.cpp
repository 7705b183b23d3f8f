// The status monitor's exported functions: each opens its own session to the printer's status
// server, sends one status command and closes it again; none touches a status window.

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/base/le_bytes.h"
#include "statusmonitor/smon_build.h"
#include "statusmonitor/smon_command.h"

// C linkage keeps the names unmangled, so a caller can look them up by their plain spelling, and
// the attribute exports them even when the rest of the library is built with hidden visibility.
#define SMON_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace smon;

// One command's answer. outcome starts at 1, so a 0 seen after Send can only have come from the
// call; the functions below give that 0 a meaning of its own when result is 0 too.
struct Sent {
  int result = 0;
  std::int16_t outcome = 1;
  std::uint32_t length = 0;
  std::uint8_t payload[kSmonPayloadRoom] = {};
};

void Send(const char* name, std::uint8_t command, Sent& sent) {
  sent.result = SendSmonCommand(name, command, sent.payload, sent.length, sent.outcome);
}

// Up to ten tries: the request, a 100 ms wait, then the window state until it is the wanted one.
std::int32_t ShowOrHide(const char* name, std::uint8_t command, std::uint16_t wanted) {
  Sent sent;
  int last = 0;
  for (int attempt = 0; attempt < 10; ++attempt) {
    Send(name, command, sent);
    last = sent.result;
    // The wait follows a failed request as well, so ten failing tries take at least a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (sent.result) {
      // The query gets its own Sent, so that result and payload of the request are not
      // overwritten; only the outcome is handed back, and the next try starts from it.
      Sent state;
      state.outcome = sent.outcome;
      Send(name, SMON_WINDOW_STATE, state);
      sent.outcome = state.outcome;
      if (state.result && state.length >= 2 && plat::GetU16(state.payload, 0) == wanted) return 1;
    } else if (sent.outcome == 0) {
      return 1;
    }
  }
  // After the tenth try the caller gets the last request's own result, not that of the state
  // check.
  return last;
}

}  // namespace

SMON_EXPORT std::int32_t SmaWakeupSmon(const char* printerName) {
  Sent sent;
  Send(printerName, SMON_WAKE, sent);
  if (sent.result) return 1;
  return sent.outcome == 0 ? 1 : 0;
}

SMON_EXPORT std::int32_t SmaGetPrinterStatus(const char* printerName, std::uint8_t* buffer, std::int32_t size) {
  const SmonLayout& layout = SmonBuild();
  Sent sent;
  Send(printerName, SMON_STATUS, sent);
  if (sent.result) {
    // A negative size is refused before the cast, which would turn -1 into 4294967295 and let any
    // length pass. The reply is copied at its real length, so a buffer of just statusSize bytes is
    // refused when the reply is longer.
    if (!buffer || sent.length < layout.statusSize || size < 0 || sent.length > std::uint32_t(size)) return 0;
    std::memcpy(buffer, sent.payload, sent.length);
    return 1;
  }
  // Offline or paused: a record that says so, when the caller's buffer holds one.
  if (sent.outcome == 0 && buffer && size >= std::int32_t(layout.statusSize)) {
    // The fill must come first, since FillFailureRecord sets only two fields. The others then read
    // as -1 or 0xFFFF, which the display code takes as no ribbon and unknown remaining tape.
    std::memset(buffer, 0xFF, layout.statusSize);
    FillFailureRecord(layout, {buffer, layout.statusSize}, kStatusOfflineOrPaused);
    return 1;
  }
  return 0;
}

SMON_EXPORT std::int32_t SmaGetSmonVersion(const char* printerName, std::uint32_t* version) {
  Sent sent;
  Send(printerName, SMON_VERSION, sent);
  if (sent.result) {
    if (sent.length < 4 || !version) return 0;
    *version = plat::GetU32(sent.payload, 0);
    return 1;
  }
  // With no reply but outcome 0, the version given is the one the A9 and K9 layouts carry,
  // whichever printer was named.
  if (sent.outcome == 0 && version) {
    *version = 0x11E00;
    return 1;
  }
  return 0;
}

SMON_EXPORT std::int32_t SmaSmonShow(const char* printerName) { return ShowOrHide(printerName, SMON_SHOW, kWindowShown); }

SMON_EXPORT std::int32_t SmaSmonHide(const char* printerName) { return ShowOrHide(printerName, SMON_HIDE, kWindowHidden); }

SMON_EXPORT std::int32_t SmaSmonEnd(const char*) { return 0; }

SMON_EXPORT std::int32_t SmaGetSmonStatus(const char* printerName, std::uint16_t* state) {
  Sent sent;
  Send(printerName, SMON_WINDOW_STATE, sent);
  // The caller's variable is written only on success; a failure leaves it as it was.
  if (!sent.result || sent.length < 2 || !state) return 0;
  *state = plat::GetU16(sent.payload, 0);
  return 1;
}

SMON_EXPORT std::int32_t SmaGetDllVersion(const char*, std::uint16_t* version) {
  if (version) *version = 0;
  return 0;
}

SMON_EXPORT std::int32_t SmaSmonLogPrint(const char* printerName) {
  Sent sent;
  Send(printerName, SMON_PRINT_LOG, sent);
  return sent.result;
}

SMON_EXPORT std::int32_t SmaSmonLogError(const char* printerName) {
  Sent sent;
  Send(printerName, SMON_ERROR_LOG, sent);
  return sent.result;
}
