// Calls into the model's status monitor library, and the two Version page operations over them.

#include "driver/ui/status_monitor_binding.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "driver/ui/sheet_context.h"
#include "platform/base/codepage.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/library.h"
#include "platform/system/resources.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

namespace {

// String ids of the library names by build and of the export names.
unsigned LibraryNameId(ModelId model) {
  // The switch has no default, so a compiler can warn when a new enumerator lacks a case. The
  // return after it handles values outside the enumerators with K9's id.
  switch (model) {
    case ModelId::K9: return 416;
    case ModelId::A9: return 415;
    case ModelId::W4: return 409;
    case ModelId::A7: return 412;
  }
  return 416;
}
constexpr unsigned IDS_SMA_WAKEUP = 420;
constexpr unsigned IDS_SMA_STATUS = 421;
constexpr unsigned IDS_SMA_VERSION = 422;
constexpr unsigned IDS_SMA_SHOW = 423;
constexpr unsigned IDS_SMA_WINDOW_STATE = 424;
constexpr unsigned IDS_SMON_NO_ANSWER = 425;
constexpr unsigned IDS_SMON_WINDOW_NOT_OPENED = 426;
constexpr unsigned IDS_VERSION_BOX = 400;
constexpr unsigned IDS_SMON_VERSION = 401;
constexpr unsigned IDS_FIRMWARE_VERSION = 403;
constexpr unsigned IDS_NO_VERSION = 404;
constexpr unsigned IDS_SMON_UNREACHABLE = 431;

using NameFn = std::int32_t(const char*);
using StatusFn = std::int32_t(const char*, std::uint8_t*, std::int32_t);
using VersionFn = std::int32_t(const char*, std::int32_t*);
using WindowStateFn = std::int32_t(const char*, std::uint16_t*);
constexpr std::uint16_t kWindowShown = 2;
// How long a Show waits for a status window whose process that Show started: the export's own
// tries end after about a second, before such a window is up.
constexpr auto kWindowOpenWait = std::chrono::seconds(5);

// Loads the library, finds the export and calls `call` with it; the library is released after.
template <class Fn, class Call>
int CallExport(const StatusMonitorTarget& target, unsigned exportId, int failureBit, Call call) {
  // Returns 0 on success, otherwise one code: load failed, export missing, or the caller's
  // failureBit. Callers can therefore OR several results together and test them by bit. The
  // library is loaded anew for each call, so nothing here is kept between calls.
  const plat::Resources& strings = plat::ProgramResources();
  const std::u16string libraryName = strings.String(LibraryNameId(target.model->id));
  auto library = plat::Library::Load(libraryName, nullptr, target.folder);
  if (!library) return kSmaLoadFailed;
  const std::string exportName = plat::EncodeCodePage(strings.String(exportId), plat::kCodePageWestern).bytes;
  auto* fn = library->Function<Fn>(exportName.c_str());
  if (!fn) return kSmaExportMissing;
  // The encoded name must be held in a variable: the export receives a pointer into it, valid only
  // until this function returns.
  const std::string name = StatusMonitorPrinterName(target.printerName);
  // The exports report success as nonzero, which is turned round here: an export returning 1 gives
  // 0, and one returning 0 gives failureBit.
  return call(fn, name.c_str()) != 0 ? 0 : failureBit;
}

// Shows an error box titled with the printer name, then moves the focus to the Acquire Version
// button. Both page operations report their errors through here.
void Tell(plat::Dialog& page, unsigned textId, std::u16string_view printerName) {
  plat::MessageBox(nullptr, plat::ProgramResources().String(textId), printerName,
                   plat::MB_SETFOREGROUND | plat::MB_ICONERROR);
  page.GotoDlgCtrl(IDC_ACQUIRE_VERSION);
}

void TellUnreachable(plat::Dialog& page, std::u16string_view printerName) {
  Tell(page, IDS_SMON_UNREACHABLE, printerName);
}

// Asks for the window state about every 200 ms until it is shown or the limit has passed. The
// state is asked before the clock is checked, so even a zero limit gets one try. The steady clock
// keeps the wait unaffected by changes to the system time.
bool WindowShownWithin(const StatusMonitorTarget& target, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    std::uint16_t state = 0;
    const int result = CallExport<WindowStateFn>(target, IDS_SMA_WINDOW_STATE, kSmaShowFailed,
                                                 [&](WindowStateFn* fn, const char* name) { return fn(name, &state); });
    if (result == 0 && state == kWindowShown) return true;
    // A library that does not load or lacks the export ends the wait at once. A plain failure of
    // the export does not, since the window may still be starting.
    if (result & (kSmaLoadFailed | kSmaExportMissing) || std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

}  // namespace

// Encodes character by character so that the length limit cannot cut a multi-byte character in
// half. One byte is kept back for the terminating null. With one byte left, a two-byte character
// is dropped whole and the name ends there, even if a shorter character follows.
std::string StatusMonitorPrinterName(std::u16string_view printerName) {
  std::string out;
  for (std::size_t i = 0; i < printerName.size(); ++i) {
    // A surrogate pair is one character.
    std::size_t n = (printerName[i] >= 0xD800 && printerName[i] < 0xDC00 && i + 1 < printerName.size()) ? 2 : 1;
    const std::string bytes = plat::EncodeCodePage(printerName.substr(i, n), plat::kCodePageJapanese).bytes;
    if (out.size() + bytes.size() > kSmaNameBytes - 1) break;
    out += bytes;
    // The loop's own increment covers one unit, so this adds one more for a surrogate pair and
    // nothing otherwise.
    i += n - 1;
  }
  return out;
}

int CallSmaWakeupSmon(const StatusMonitorTarget& target) {
  return CallExport<NameFn>(target, IDS_SMA_WAKEUP, kSmaWakeupFailed, [](NameFn* fn, const char* name) { return fn(name); });
}

// The length given to the export depends on the model, 176 bytes for W4 and 148 for the others, so
// kPrinterStatusSize must be no less than 176. For the shorter record the tail of the buffer keeps
// what the caller put there.
int CallSmaGetPrinterStatus(const StatusMonitorTarget& target, std::uint8_t (&status)[kPrinterStatusSize]) {
  return CallExport<StatusFn>(target, IDS_SMA_STATUS, kSmaStatusFailed, [&](StatusFn* fn, const char* name) {
    return fn(name, status, std::int32_t(PrinterStatusSize(*target.model)));
  });
}

std::size_t PrinterStatusSize(const ModelTable& model) { return model.id == ModelId::W4 ? 176 : 148; }

int CallSmaGetSmonVersion(const StatusMonitorTarget& target, std::int32_t& version) {
  return CallExport<VersionFn>(target, IDS_SMA_VERSION, kSmaVersionFailed,
                               [&](VersionFn* fn, const char* name) { return fn(name, &version); });
}

int CallSmaSmonShow(const StatusMonitorTarget& target) {
  return CallExport<NameFn>(target, IDS_SMA_SHOW, kSmaShowFailed, [](NameFn* fn, const char* name) { return fn(name); });
}

// Prefers the driver directory of the open printer. Without a printer, or when the directory is
// unavailable or empty, it falls back to the program's own folder.
std::filesystem::path StatusMonitorFolder(const SheetContext& context) {
  if (context.printer)
    if (auto folder = context.printer->GetDriverDirectory(); folder && !folder->empty())
      return std::filesystem::path(plat::ToUtf8(*folder));
  return plat::ProgramFolder();
}

// Wakes the monitor, asks it for both versions and writes one combined text to the page. The text
// is written on failure too, with the "no version" string in place of each missing part.
void ShowDriverVersionInfo(plat::Dialog& page, const SheetContext& context, std::u16string_view printerName) {
  const StatusMonitorTarget target{context.model, StatusMonitorFolder(context), std::u16string(printerName)};
  std::uint8_t status[kPrinterStatusSize];
  // All bits set marks the record as unfilled: the firmware word then reads 0xFFFF, which is
  // tested below. The -1 in `version` serves the same purpose.
  std::memset(status, 0xFF, sizeof status);
  std::int32_t version = -1;
  int versionResult = 0;
  int statusResult = 0;
  const int wake = CallSmaWakeupSmon(target);
  bool unreachable = wake == kSmaLoadFailed || wake == kSmaExportMissing;
  // Queries are made only after a successful wake-up. Both are made even if the first fails, so
  // one version can still be shown without the other.
  if (wake == 0) {
    versionResult = CallSmaGetSmonVersion(target, version);
    statusResult = CallSmaGetPrinterStatus(target, status);
    unreachable = ((versionResult | statusResult) & (kSmaLoadFailed | kSmaExportMissing)) != 0;
  } else if (wake == kSmaWakeupFailed) {
    versionResult = kSmaVersionFailed;
    statusResult = kSmaStatusFailed;
  }
  if (unreachable) TellUnreachable(page, printerName);

  const plat::Resources& strings = plat::ProgramResources();
  std::u16string monitorText = strings.String(IDS_NO_VERSION);
  // Both tests matter. When the library cannot be loaded, the wake-up branch leaves versionResult
  // at 0, and only the untouched -1 shows that there is no version. A value of 0x00010203 is
  // formatted from 1, 2 and 3.
  if (!(versionResult & kSmaVersionFailed) && version != -1)
    monitorText = plat::Format(strings.String(IDS_SMON_VERSION), (version >> 16) & 0xFF, (version >> 8) & 0xFF,
                               version & 0xFF);
  std::u16string printerText = strings.String(IDS_NO_VERSION);
  // The record's words are little-endian.
  const unsigned firmware = unsigned(status[kFirmwareVersionOffset + 1]) << 8 | status[kFirmwareVersionOffset];
  if (!(statusResult & kSmaStatusFailed) && firmware != 0xFFFF)
    printerText = plat::Format(strings.String(IDS_FIRMWARE_VERSION), int(firmware >> 8), int(firmware & 0xFF));
  page.SetDlgItemText(IDC_VERSION_TEXT, plat::Format(strings.String(IDS_VERSION_BOX), printerText, monitorText));
}

void ShowStatusMonitorWindow(plat::Dialog& page, const SheetContext& context, std::u16string_view printerName) {
  const StatusMonitorTarget target{context.model, StatusMonitorFolder(context), std::u16string(printerName)};
  // The single | does not short-circuit, so Show is called even when the wake-up fails, and the
  // result carries the bits of both calls.
  const int result = CallSmaWakeupSmon(target) | CallSmaSmonShow(target);
  // Equality means that no other bit is set: a library that fails to load in both calls still
  // gives just kSmaLoadFailed. A mix, such as a failed wake-up plus a missing export, gets the "no
  // answer" message instead.
  if (result == kSmaLoadFailed || result == kSmaExportMissing) return TellUnreachable(page, printerName);
  // A Show that does not show the window says why.
  if (result != 0) return Tell(page, IDS_SMON_NO_ANSWER, printerName);
  // Success from both calls does not yet prove that the window is up, so its state is polled. The
  // wait runs on the calling thread and returns as soon as the window is shown.
  if (!WindowShownWithin(target, kWindowOpenWait)) Tell(page, IDS_SMON_WINDOW_NOT_OPENED, printerName);
}
