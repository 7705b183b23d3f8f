#pragma once
// What passes between the setup wizard and its printer-setup support library
// (libdazivivw64.so): the setup records and the library's table of entries. The library exports
// one C function, GetPrinterSetupSupport, that answers the table; each entry stands for one
// numbered entry point the wizard relies on (the number is given beside it). Texts are UTF-16
// and zero-ended; a "list" is texts each ended by zero with an empty text last; a "sized" call
// with a null buffer answers the room it needs in characters.

#include <cstdint>

namespace kpssetup {

// Support error codes (entry 2).
enum SupportError : std::int32_t {
  kSupportNoError = 0,
  kSupportNoPermission = 1,
  kSupportNotEnoughMemory = 2,
  kSupportDuplicateName = 3,
  kSupportSubstringName = 4,
  kSupportInvalidName = 5,
  kSupportInvalidParameter = 6,
  kSupportPrinterBusy = 7,
  kSupportCannotAnalyze = 8,
  kSupportMismatchDevname = 9,
  kSupportFailedDeletePd = 10,
  kSupportFailedDeleteLm = 11,
  kSupportFailedDeletePm = 12,
  kSupportFailedDeleteWdm = 13,
  kSupportExistNewFile = 14,
  kSupportExistOldFile = 15,
  kSupportExistFile = 16,
  kSupportFileNotFound = 17,
  kSupportNoDetail = -1,
  kSupportUnknown = -2,
};

using FileNameList = const char16_t*;  // a list, as above

// 27 eight-byte slots.
struct DriverSetupRecord {
  const char16_t* sourceFolder;
  const char16_t* driverFile;
  const char16_t* graphicsFile;
  const char16_t* userInterfaceFile;
  const char16_t* userModeFile;
  const char16_t* dataFile;
  const char16_t* helpFile;
  const char16_t* infFile;
  const char16_t* dependFolder;
  FileNameList dependFiles;
  const char16_t* langMonName;  // null when empty
  const char16_t* langMonFile;
  const char16_t* langMonDependFolder;
  FileNameList langMonDependFiles;
  std::int32_t checkInf;
  std::int32_t expandedFile;
  std::uint64_t reserved120;
  const char16_t* manufacturer;  // null when empty, as the next three
  const char16_t* oemUrl;
  const char16_t* hardwareId;
  const char16_t* provider;
  std::uint64_t reserved160[7];
};
static_assert(sizeof(DriverSetupRecord) == 216);

struct MonitorSetupRecord {
  const char16_t* sourceFolder;
  const char16_t* portMonFile;
  const char16_t* portMonInf;
  const char16_t* dependFolder;
  FileNameList dependFiles;
  std::int32_t checkInf;
  std::int32_t expandedFile;
};
static_assert(sizeof(MonitorSetupRecord) == 48);

struct UsbDriverSetupRecord {
  const char16_t* sourceFolder;
  const char16_t* wdmFile;
  const char16_t* wdmInf;
  const char16_t* dependFolder;
  FileNameList dependFiles;
  std::int32_t checkInf;
  std::int32_t expandedFile;
};
static_assert(sizeof(UsbDriverSetupRecord) == 48);

// Flags of the removal entries.
inline constexpr std::uint32_t kRemoveDriverFlags = 0x30001;
inline constexpr std::uint32_t kRemoveMonitorFlags = 0x50001;
inline constexpr std::uint32_t kForceRemoveMonitorFlags = 0xD0001;
inline constexpr std::uint32_t kRemoveUsbDriverFlags = 0x10001;
// The system's own error numbers the wizard looks for after a removal.
inline constexpr std::uint32_t kErrorDriverInUse = 3001;
inline constexpr std::uint32_t kErrorMonitorInUse = 3008;

struct PrinterSetupSupport {
  std::uint32_t size;  // sizeof(PrinterSetupSupport)
  std::int32_t (*osCode)();                                               // 1: OS code in bits 8-15
  std::int32_t (*lastError)(std::int32_t* code);                          // 2
  std::int32_t (*mayManagePrinters)();                                    // 3
  std::int32_t (*restart)();                                              // 4
  std::int32_t (*version)(const char16_t** engine, const char16_t** ui);  // 5
  std::int32_t (*installDriver)(const char16_t* model, const DriverSetupRecord* record, std::uint32_t level,
                                std::uint32_t, std::uint32_t);  // 11
  std::int32_t (*removeDriver)(const char16_t* model, const DriverSetupRecord* record, std::uint32_t flags,
                               std::uint32_t);                   // 12
  std::int32_t (*isModelInstalled)(const char16_t* model, std::uint32_t);  // 13
  std::uint32_t (*printerNames)(char16_t* list, std::uint32_t chars, const char16_t* model);  // 21 sized
  std::int32_t (*mayInstallModel)(const char16_t* model);                                     // 22
  std::int32_t (*addPrinter)(const char16_t* printer, const char16_t* driver, const char16_t* port, std::uint32_t,
                             std::uint32_t, std::uint32_t, std::uint32_t attributes);  // 23
  std::uint32_t (*portNames)(char16_t* list, std::uint32_t chars);                     // 31 sized
  std::int32_t (*portIsFree)(const char16_t* port);                                    // 32
  std::int32_t (*addPortThroughMonitor)(void* window, const char16_t* monitor, char16_t* portName,
                                        std::uint32_t portChars);                    // 33
  std::uint32_t (*monitorNames)(char16_t* list, std::uint32_t chars);               // 41 sized
  std::uint32_t (*monitorOfPort)(char16_t* text, std::uint32_t chars, const char16_t* port);  // 42 sized
  std::int32_t (*isMonitorInstalled)(const char16_t* monitor, std::uint32_t);                 // 43
  std::int32_t (*installMonitor)(const char16_t* monitor, const MonitorSetupRecord* record, std::uint32_t level,
                                 std::int32_t* restartNeeded);  // 44
  std::int32_t (*removeMonitor)(const char16_t* monitor, const MonitorSetupRecord* record, std::uint32_t flags);  // 45
  std::int32_t (*usbDeviceWorks)(const char16_t* driver, const char16_t* ids, std::uint32_t, std::uint32_t);  // 51
  std::int32_t (*preinstallUsbDriver)(const char16_t* driver, const UsbDriverSetupRecord* record,
                                      const char16_t* ids, std::uint32_t flags, std::uint32_t);  // 52
  std::int32_t (*updateUsbDriver)(const char16_t* driver, const UsbDriverSetupRecord* record, const char16_t* ids,
                                  std::uint32_t flags, std::uint32_t);  // 53
  std::int32_t (*removeUsbDriver)(const char16_t* driver, const UsbDriverSetupRecord* record, const char16_t* ids,
                                  std::uint32_t flags, std::uint32_t);  // 54
  std::int32_t (*systemFolder)(char16_t* folder, std::uint32_t chars);  // 72
  std::int32_t (*serviceState)(const char16_t* service, std::int32_t installed);  // 77
  std::int32_t (*stopService)(const char16_t* service);                        // 78
  std::int32_t (*startService)(const char16_t* service);                       // 79
  std::int32_t (*isLanguageMonitorInstalled)(const char16_t* monitor, std::uint32_t, const char16_t* file,
                                             std::uint32_t);  // 81
};

using GetPrinterSetupSupportFn = const PrinterSetupSupport* (*)();
inline constexpr const char* kGetPrinterSetupSupport = "GetPrinterSetupSupport";

}  // namespace kpssetup
