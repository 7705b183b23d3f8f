#pragma once
// The binding to the model's status monitor library: loaded by name for each call and released
// after it, one export per call, results as failure bits that the Version page combines.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "driver/ui/model_table.h"

namespace plat {
class Dialog;
}
struct SheetContext;

// Failure bits of the calls; 0 is success.
inline constexpr int kSmaLoadFailed = 1;
inline constexpr int kSmaExportMissing = 2;
inline constexpr int kSmaWakeupFailed = 4;
inline constexpr int kSmaStatusFailed = 8;
inline constexpr int kSmaVersionFailed = 16;
inline constexpr int kSmaShowFailed = 32;

// The buffer holds the largest printer status record (the QLP-W4's 176 bytes; the others have
// 148 or fewer), and the call passes the size of the model's own record.
inline constexpr std::size_t kPrinterStatusSize = 176;
std::size_t PrinterStatusSize(const ModelTable& model);
inline constexpr std::size_t kFirmwareVersionOffset = 18;
inline constexpr std::size_t kSmaNameBytes = 32;  // 31 bytes of the name and a NUL

// Where the library is looked for and for which printer.
struct StatusMonitorTarget {
  const ModelTable* model;
  std::filesystem::path folder;  // empty: the program folder
  std::u16string printerName;
};

// The printer name as the exports take it: code page 932, cut at a whole character to at most
// 31 bytes, NUL-terminated in a 32-byte buffer.
std::string StatusMonitorPrinterName(std::u16string_view printerName);

int CallSmaWakeupSmon(const StatusMonitorTarget& target);
int CallSmaGetPrinterStatus(const StatusMonitorTarget& target, std::uint8_t (&status)[kPrinterStatusSize]);
int CallSmaGetSmonVersion(const StatusMonitorTarget& target, std::int32_t& version);
int CallSmaSmonShow(const StatusMonitorTarget& target);

// The folder the status monitor of the context's printer is installed in: the printer's driver
// folder, else the program folder.
std::filesystem::path StatusMonitorFolder(const SheetContext& context);

// Fills the Version page's version box (edit 1086); tells the user once when the status monitor
// cannot be reached at all.
void ShowDriverVersionInfo(plat::Dialog& page, const SheetContext& context, std::u16string_view printerName);
// Wakes the printer's status monitor and shows its window; says why when the window does not open.
void ShowStatusMonitorWindow(plat::Dialog& page, const SheetContext& context, std::u16string_view printerName);

// Controls of the Version page the binding uses.
inline constexpr unsigned IDC_VERSION_TEXT = 1086;
inline constexpr unsigned IDC_ACQUIRE_VERSION = 1144;
inline constexpr unsigned IDC_SHOW_STATUS_MONITOR = 1088;
