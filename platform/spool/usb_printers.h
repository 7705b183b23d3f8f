#pragma once
// USB printers as the kernel's printer class driver shows them: character devices
// <device root>/usb/lpN, found through sysfs (<sysfs root>/class/usbmisc/lpN) with the vendor id,
// product id and serial number of the USB device they belong to. Both roots can be moved
// ($TAVIK_SYSFS_ROOT, $TAVIK_DEVICE_ROOT) so that tests stand a fake device in.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/le_bytes.h"

namespace plat {

// The spooler's monitor of USB printer ports, and its library.
inline constexpr std::u16string_view kUsbMonitorName = u"USB Monitor";
inline constexpr std::u16string_view kUsbMonitorLibrary = u"libtavikusbmon.so";

struct UsbPrinterDevice {
  // "USB\VID_vvvv&PID_pppp\<serial>" with upper-case hexadecimal ids: the form device instances
  // are named by in setup descriptions and model settings.
  std::u16string instanceId;
  std::filesystem::path devicePath;  // <device root>/usb/lpN
  unsigned portNumber = 0;           // N + 1, so that the first printer is USB001
};

std::filesystem::path UsbSysfsRoot();   // $TAVIK_SYSFS_ROOT, else /sys
std::filesystem::path UsbDeviceRoot();  // $TAVIK_DEVICE_ROOT, else /dev

// The printers present now, by port number.
std::vector<UsbPrinterDevice> EnumUsbPrinters();

// "USB" followed by the port number's hundreds, tens and units (1 gives USB001; a number of
// 1000 or more keeps all its digits in the hundreds place).
std::u16string UsbPortName(unsigned portNumber);
// The port number of the present printer on that port (names compare ignoring case).
std::optional<unsigned> UsbPortNumber(std::u16string_view portName);

// A printer device opened for reading and writing. Time-outs are in milliseconds.
class DeviceFile {
 public:
  // Null when the device cannot be opened (errno tells why).
  static std::unique_ptr<DeviceFile> Open(const std::filesystem::path& path);
  ~DeviceFile();
  DeviceFile(const DeviceFile&) = delete;
  DeviceFile& operator=(const DeviceFile&) = delete;

  // Every byte, or false when the device fails or takes nothing for `timeoutMs`.
  bool WriteAll(ConstByteSpan bytes, int timeoutMs);
  // What the device has within `timeoutMs`, up to `room` bytes; nullopt on an error or when
  // nothing came.
  std::optional<std::size_t> Read(std::uint8_t* buffer, std::size_t room, int timeoutMs);

 private:
  explicit DeviceFile(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace plat
