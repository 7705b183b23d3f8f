// The exported entry points of one model build. TAVIK_DRIVER_MODEL names the model this
// library is built for.

#include <cstdint>

#include "driver/ui/device_caps.h"
#include "driver/ui/devmode_handling.h"
#include "driver/ui/printer_events.h"
#include "driver/ui/system_helpers.h"
#include "platform/spool/printer.h"

#ifndef TAVIK_DRIVER_MODEL
#error "TAVIK_DRIVER_MODEL must name the model build (K9, A9, W4 or A7)"
#endif

namespace {
// The macro is pasted in as an enumerator name: with TAVIK_DRIVER_MODEL defined as W4 this reads
// ModelId::W4, and a name that is no enumerator stops the build.
const ModelTable& Build() { return GetModelTable(ModelId::TAVIK_DRIVER_MODEL); }

// No exception may cross an entry point.
template <typename R, typename Fn>
R Guard(R failure, Fn fn) {
  try {
    return fn();
  } catch (...) {
    // The kind of exception is dropped. Anything fn had already written through the caller's
    // pointers stays written, so only the result tells of the failure.
    return failure;
  }
}
}  // namespace

// C linkage keeps the plain function name for lookup by name, and default visibility exports it
// even when the library is built with hidden visibility.
#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

DRIVER_EXPORT std::int32_t DrvDeviceCapabilities(plat::Printer* printer, const char16_t* deviceName,
                                                 std::uint16_t capability, void* output, std::uint32_t outputSize,
                                                 const std::uint8_t* devmode, std::uint32_t devmodeSize) {
  return Guard<std::int32_t>(-1, [&] {
    // Build() runs inside the lambda, so an exception from the table lookup becomes -1 as well.
    // outputSize is in bytes here.
    return DeviceCapabilities(Build(), printer, deviceName, capability, static_cast<std::uint8_t*>(output),
                              outputSize, devmode, devmodeSize);
  });
}

DRIVER_EXPORT std::int32_t DrvSplDeviceCaps(plat::Printer* printer, const char16_t* deviceName,
                                            std::uint16_t capability, char16_t* output, std::uint32_t outputChars,
                                            const std::uint8_t* devmode, std::uint32_t devmodeSize) {
  return Guard<std::int32_t>(-1, [&] {
    // The output size counts char16_t units, not bytes as in DrvDeviceCapabilities: a 64-byte
    // buffer is passed as 32.
    return SplDeviceCaps(Build(), printer, deviceName, capability, output, outputChars, devmode, devmodeSize);
  });
}

DRIVER_EXPORT int DrvConvertDevMode(const char16_t* printerName, const std::uint8_t* pdmIn, std::uint32_t inputSize,
                                    std::uint8_t* pdmOut, std::int32_t* pcbNeeded, std::uint32_t fMode) {
  // Failure is 0 for this entry point and those below, where the two capability calls use -1.
  return Guard<int>(0, [&] {
    return ConvertDevMode(Build(), printerName, pdmIn, inputSize, pdmOut, pcbNeeded, fMode) ? 1 : 0;
  });
}

DRIVER_EXPORT int DrvQueryColorProfile(plat::Printer* printer, const std::uint8_t* devmode, std::uint32_t devmodeSize,
                                       std::uint32_t queryMode, char16_t* profile, std::uint32_t* profileBytes,
                                       std::uint32_t* profileFlags) {
  return Guard<int>(0, [&] {
    return QueryColorProfile(Build(), printer, devmode, devmodeSize, queryMode, profile, profileBytes, profileFlags)
               ? 1
               : 0;
  });
}

DRIVER_EXPORT int DrvPrinterEvent(const char16_t* printerName, int event, std::uint32_t flags, std::intptr_t param) {
  return Guard<int>(0, [&] { return PrinterEvent(Build(), printerName, event, flags, param) ? 1 : 0; });
}

DRIVER_EXPORT int DrvUpgradePrinter(std::uint32_t level, const void* info) {
  // This is the only entry point that passes no model table on.
  return Guard<int>(0, [&] { return UpgradePrinter(level, info) ? 1 : 0; });
}
