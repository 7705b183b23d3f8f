// A user-interface driver for the spooler's tests: it accepts every printer event and gives a
// default DEVMODE that names the printer and carries a small private part, as any driver does.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/spool/devmode.h"

#define TEST_DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

TEST_DRIVER_EXPORT int DrvPrinterEvent(const char16_t*, int, std::uint32_t, std::intptr_t) { return 1; }

// Only the driver's default is offered; a null output asks for the size.
TEST_DRIVER_EXPORT int DrvConvertDevMode(const char16_t* printerName, const std::uint8_t*, std::uint32_t,
                                         std::uint8_t* out, std::int32_t* needed, std::uint32_t mode) {
  if (needed == nullptr || mode != plat::CDM_DRIVER_DEFAULT) return 0;
  plat::DevMode dm;
  dm.pub.dmDeviceName = printerName != nullptr ? printerName : u"";
  dm.pub.dmSpecVersion = plat::DM_SPECVERSION;
  dm.driverExtra.assign(16, 0x5A);
  const std::vector<std::uint8_t> bytes = dm.ToBytes();
  const auto size = static_cast<std::int32_t>(bytes.size());
  if (out == nullptr || *needed < size) {
    *needed = size;
    return 0;
  }
  std::copy(bytes.begin(), bytes.end(), out);
  *needed = size;
  return 1;
}
