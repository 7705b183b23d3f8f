#pragma once
// What passes between the spooler and a port monitor library: the block the spooler hands to
// the monitor's InitializePrintMonitor2 (registry callbacks and spooler services), the monitor's
// function table, the port enumeration records, the time-out record and the error codes.
// The monitor is a shared library loaded with dlopen; everything here is plain data and C
// function pointers so that both sides agree without sharing any code.

#include <cstdint>

namespace plat {

using MonitorBool = std::int32_t;  // 0 failure, else success; the cause is in the last error
using SpoolerHandle = void*;
using RegKeyHandle = void*;
using PrinterHandle = void*;
using MonitorHandle = void*;
using PortHandle = void*;

// Error codes of monitor calls and registry callbacks (their numbers are part of the contract
// with the spooler and the port user interface).
namespace monitor_error {
inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kFileNotFound = 2;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kInvalidHandle = 6;
inline constexpr std::uint32_t kNotEnoughMemory = 8;
inline constexpr std::uint32_t kNotReady = 21;
inline constexpr std::uint32_t kNotSupported = 50;
inline constexpr std::uint32_t kInvalidParameter = 87;
inline constexpr std::uint32_t kOpenFailed = 110;
inline constexpr std::uint32_t kInsufficientBuffer = 122;
inline constexpr std::uint32_t kInvalidName = 123;
inline constexpr std::uint32_t kInvalidLevel = 124;
inline constexpr std::uint32_t kMoreData = 234;
inline constexpr std::uint32_t kNoMoreItems = 259;
inline constexpr std::uint32_t kCantRead = 1012;
inline constexpr std::uint32_t kDllInitFailed = 1114;
inline constexpr std::uint32_t kTimeout = 1460;
inline constexpr std::uint32_t kUnknownPort = 1796;
}  // namespace monitor_error

// Registry value types and access masks the callbacks take.
namespace monitor_reg {
inline constexpr std::uint32_t kTypeNone = 0;
inline constexpr std::uint32_t kTypeString = 1;
inline constexpr std::uint32_t kTypeBinary = 3;
inline constexpr std::uint32_t kTypeDword = 4;
inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyWrite = 0x20006;
inline constexpr std::uint32_t kKeyAllAccess = 0xF003F;
inline constexpr std::uint32_t kCreatedNewKey = 1;
inline constexpr std::uint32_t kOpenedExistingKey = 2;
}  // namespace monitor_reg

// The spooler-managed registry, reached only through these callbacks. Every callback returns an
// error code (kSuccess, kFileNotFound, kMoreData, kNoMoreItems ...) and takes the spooler
// handle of MonitorInit as its last argument. Key paths are relative to the parent key and use
// a backslash between levels; names compare ignoring case. Closing the root key is not allowed.
struct MonitorRegistry {
  std::uint32_t size;  // sizeof(MonitorRegistry)
  std::int32_t (*createKey)(RegKeyHandle parent, const char16_t* subKey, std::uint32_t options,
                            std::uint32_t access, RegKeyHandle* result, std::uint32_t* disposition,
                            SpoolerHandle spooler);
  std::int32_t (*openKey)(RegKeyHandle parent, const char16_t* subKey, std::uint32_t access,
                          RegKeyHandle* result, SpoolerHandle spooler);
  std::int32_t (*closeKey)(RegKeyHandle key, SpoolerHandle spooler);
  std::int32_t (*deleteKey)(RegKeyHandle parent, const char16_t* subKey, SpoolerHandle spooler);
  // `nameChars` holds the buffer's room in characters (terminator included) and receives the
  // name's length without it; a short buffer gives kMoreData.
  std::int32_t (*enumKey)(RegKeyHandle key, std::uint32_t index, char16_t* name,
                          std::uint32_t* nameChars, SpoolerHandle spooler);
  std::int32_t (*setValue)(RegKeyHandle key, const char16_t* name, std::uint32_t type,
                           const std::uint8_t* data, std::uint32_t bytes, SpoolerHandle spooler);
  // `bytes` holds the buffer's size and receives the value's size; a short buffer gives kMoreData.
  std::int32_t (*queryValue)(RegKeyHandle key, const char16_t* name, std::uint32_t* type,
                             std::uint8_t* data, std::uint32_t* bytes, SpoolerHandle spooler);
  std::int32_t (*deleteValue)(RegKeyHandle key, const char16_t* name, SpoolerHandle spooler);
  std::int32_t (*enumValue)(RegKeyHandle key, std::uint32_t index, char16_t* name,
                            std::uint32_t* nameChars, std::uint32_t* type, std::uint8_t* data,
                            std::uint32_t* bytes, SpoolerHandle spooler);
};

// Job record fields the monitor reads from the spooler.
inline constexpr std::uint32_t kJobStatusError = 0x2;
inline constexpr std::uint32_t kJobStatusDeleting = 0x4;
inline constexpr std::uint32_t kJobStatusDeleted = 0x100;
inline constexpr std::uint32_t kJobStatusRestart = 0x800;
inline constexpr std::uint32_t kJobControlSentToPrinter = 6;

// Services of the spooler a monitor calls back. Any entry may be null when the spooler does not
// offer it; the monitor then behaves as when the call fails.
struct SpoolerServices {
  std::uint32_t size;  // sizeof(SpoolerServices)
  // The calling thread's last error, shared with the spooler (the monitor sets it before it
  // returns a failure).
  void (*setLastError)(std::uint32_t error);
  MonitorBool (*openPrinter)(const char16_t* printerName, PrinterHandle* printer);
  void (*closePrinter)(PrinterHandle printer);
  // The job's document name (copied with its terminator, cut to the room given) and status.
  MonitorBool (*getJob)(PrinterHandle printer, std::uint32_t jobId, char16_t* document,
                        std::uint32_t documentChars, std::uint32_t* status);
  MonitorBool (*setJobStatus)(PrinterHandle printer, std::uint32_t jobId, std::uint32_t status);
  MonitorBool (*setJobCommand)(PrinterHandle printer, std::uint32_t jobId, std::uint32_t command);
  // A message for the logged-in user (title, text); it does not wait for an answer.
  void (*showUserMessage)(const char16_t* title, const char16_t* text);
  // The calling thread's last socket error (a plat::NetError value), shared like the last error:
  // why the port's connection failed, which the last error alone does not tell (a refused
  // connection and an unreachable printer both fail the document's start as not ready).
  void (*setLastSocketError)(std::uint32_t error);
};

// The block the spooler hands to InitializePrintMonitor2. It stays valid while the monitor is
// loaded.
struct MonitorInit {
  std::uint32_t size;  // sizeof(MonitorInit)
  SpoolerHandle spooler;
  RegKeyHandle registryRoot;  // the monitor's own root key
  const MonitorRegistry* registry;
  const SpoolerServices* services;
  std::int32_t local;  // 1 when the spooler is on this machine
};

// The five serial time-outs a port keeps, in ms.
struct CommTimeouts {
  std::uint32_t readIntervalTimeout;
  std::uint32_t readTotalTimeoutMultiplier;
  std::uint32_t readTotalTimeoutConstant;
  std::uint32_t writeTotalTimeoutMultiplier;
  std::uint32_t writeTotalTimeoutConstant;
};

// Port enumeration records as EnumPorts fills them: fixed entries from the start of the caller's
// buffer, their strings packed at its end.
inline constexpr std::uint32_t kPortTypeWrite = 1;
struct PortInfo1 {
  char16_t* pName;
};
struct PortInfo2 {
  char16_t* pPortName;
  char16_t* pMonitorName;
  char16_t* pDescription;
  std::uint32_t fPortType;
  std::uint32_t Reserved;
};
static_assert(sizeof(PortInfo1) == 8 && sizeof(PortInfo2) == 32, "64-bit enumeration records");

// The monitor's function table, in its fixed order. Null entries are calls the monitor does not
// offer. `size` tells how much of the table the monitor fills.
struct MonitorFunctions {
  std::uint32_t size;
  MonitorBool (*EnumPorts)(MonitorHandle monitor, const char16_t* serverName, std::uint32_t level,
                           std::uint8_t* ports, std::uint32_t bufferSize, std::uint32_t* needed,
                           std::uint32_t* returned);
  MonitorBool (*OpenPort)(MonitorHandle monitor, const char16_t* portName, PortHandle* port);
  void* OpenPortEx;
  MonitorBool (*StartDocPort)(PortHandle port, const char16_t* printerName, std::uint32_t jobId,
                              std::uint32_t level, const void* docInfo);
  MonitorBool (*WritePort)(PortHandle port, const std::uint8_t* bytes, std::uint32_t count,
                           std::uint32_t* written);
  MonitorBool (*ReadPort)(PortHandle port, std::uint8_t* buffer, std::uint32_t count,
                          std::uint32_t* read);
  MonitorBool (*EndDocPort)(PortHandle port);
  MonitorBool (*ClosePort)(PortHandle port);
  void* AddPort;
  MonitorBool (*AddPortEx)(MonitorHandle monitor, const char16_t* serverName, std::uint32_t level,
                           const std::uint8_t* buffer, const char16_t* monitorName);
  void* ConfigurePort;
  void* DeletePort;
  MonitorBool (*GetPrinterDataFromPort)(PortHandle port, std::uint32_t controlId,
                                        const char16_t* valueName, const char16_t* inBuffer,
                                        std::uint32_t inBytes, char16_t* outBuffer,
                                        std::uint32_t outBytes, std::uint32_t* returned);
  MonitorBool (*SetPortTimeOuts)(PortHandle port, const CommTimeouts* timeouts, std::uint32_t reserved);
  MonitorBool (*XcvOpenPort)(MonitorHandle monitor, const char16_t* object, std::uint32_t grantedAccess,
                             void** xcv);
  std::uint32_t (*XcvDataPort)(void* xcv, const char16_t* command, const std::uint8_t* input,
                               std::uint32_t inputBytes, std::uint8_t* output, std::uint32_t outputBytes,
                               std::uint32_t* outputNeeded);
  MonitorBool (*XcvClosePort)(void* xcv);
  void (*Shutdown)(MonitorHandle monitor);
  std::uint32_t (*SendRecvBidiDataFromPort)(PortHandle port, std::uint32_t access, const void* request,
                                            void** response);
};

// Document info a spooler may pass to StartDocPort at level 1.
struct DocInfo1 {
  const char16_t* pDocName;
  const char16_t* pOutputFile;
  const char16_t* pDatatype;
};

// The table of a monitor's user-interface library (InitializePrintMonitorUI). `portName` of
// AddPortUI is not filled.
struct MonitorUi {
  std::uint32_t size;  // sizeof(MonitorUi)
  MonitorBool (*AddPortUI)(const char16_t* serverName, void* parentWindow, const char16_t* monitorName,
                           char16_t** portName);
  MonitorBool (*ConfigurePortUI)(const char16_t* serverName, void* parentWindow, const char16_t* portName);
  MonitorBool (*DeletePortUI)(const char16_t* serverName, void* parentWindow, const char16_t* portName);
};
using InitializePrintMonitorUIFn = const MonitorUi* (*)();
inline constexpr const char* kInitializePrintMonitorUI = "InitializePrintMonitorUI";

// The monitor library's one entry point.
using InitializePrintMonitor2Fn = MonitorFunctions* (*)(const MonitorInit* init, MonitorHandle* monitor);
inline constexpr const char* kInitializePrintMonitor2 = "InitializePrintMonitor2";

}  // namespace plat

namespace plat {
static_assert(sizeof(MonitorFunctions) == 160, "table size the spooler checks: a DWORD and 19 entries");
static_assert(sizeof(MonitorUi) == 32, "user-interface table size");
}  // namespace plat
