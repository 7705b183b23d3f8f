/*
 * Finds USB printers by walking the usbmisc class folder in sysfs, and moves bytes to and from
 * their device nodes. Every lookup scans again and nothing is cached, so results follow plugging
 * and unplugging. A port name is turned back into a number by comparing it with the names of the
 * printers found. DeviceFile opens its node non-blocking and waits with poll, which is what lets
 * its reads and writes time out.
 */
#include "platform/spool/usb_printers.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/base/text.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// A variable that is set but empty counts as unset; otherwise the root would become an empty,
// relative path.
fs::path RootFrom(const char* variable, const char* fallback) {
  const char* v = std::getenv(variable);
  return v && *v ? fs::path(v) : fs::path(fallback);
}

// The first line of a sysfs attribute, without its line end.
std::string Attribute(const fs::path& file) {
  // A missing or unreadable attribute yields an empty string, which the enumeration treats as
  // absent.
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  int r;
  do r = ::poll(&p, 1, timeoutMs);
  while (r < 0 && errno == EINTR);
  // Hang-up and error also count as ready, so that the caller's next read or write meets the real
  // failure instead of waiting out the time-out. An interrupted poll starts again with the full
  // time.
  return r > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
}

}  // namespace

fs::path UsbSysfsRoot() { return RootFrom("TAVIK_SYSFS_ROOT", "/sys"); }
fs::path UsbDeviceRoot() { return RootFrom("TAVIK_DEVICE_ROOT", "/dev"); }

std::vector<UsbPrinterDevice> EnumUsbPrinters() {
  std::vector<UsbPrinterDevice> out;
  std::error_code ec;
  const fs::path classFolder = UsbSysfsRoot() / "class" / "usbmisc";
  // With the error code passed in, a missing class folder gives an empty iteration and so no
  // printers, rather than an exception.
  for (const auto& entry : fs::directory_iterator(classFolder, ec)) {
    const std::string name = entry.path().filename().string();
    unsigned minor = 0;
    if (name.size() < 3 || name.compare(0, 2, "lp") != 0) continue;
    const auto [end, err] = std::from_chars(name.data() + 2, name.data() + name.size(), minor);
    // The digits must reach the end of the name: lp12 gives 12, while lp1x stops early and is
    // skipped, as is a number too large for unsigned.
    if (err != std::errc() || end != name.data() + name.size()) continue;
    // lpN/device is the USB interface; its parent folder is the USB device with the ids.
    std::error_code e;
    // The link has to be resolved before taking the parent; the parent of the unresolved path
    // would be the lpN entry itself, which is not the folder with the ids.
    const fs::path usbInterface = fs::canonical(entry.path() / "device", e);
    if (e) continue;
    const fs::path device = usbInterface.parent_path();
    const std::string vendor = UpperCase(Attribute(device / "idVendor"));
    const std::string product = UpperCase(Attribute(device / "idProduct"));
    if (vendor.empty() || product.empty()) continue;
    UsbPrinterDevice d;
    d.instanceId = FromUtf8("USB\\VID_" + vendor + "&PID_" + product + "\\" + Attribute(device / "serial"));
    d.devicePath = UsbDeviceRoot() / "usb" / name;
    d.portNumber = minor + 1;
    out.push_back(std::move(d));
  }
  // Directory iteration has no defined order, so the sort is what makes the list stable.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.portNumber < b.portNumber; });
  return out;
}

std::u16string UsbPortName(unsigned n) {
  char text[32];
  std::snprintf(text, sizeof text, "USB%u%u%u", n / 100, n % 100 / 10, n % 10);
  return FromUtf8(text);
}

std::optional<unsigned> UsbPortNumber(std::u16string_view portName) {
  // Names are compared whole, not parsed, so "USB1" does not match USB001.
  for (const UsbPrinterDevice& d : EnumUsbPrinters())
    if (EqualsNoCase(UsbPortName(d.portNumber), portName)) return d.portNumber;
  return std::nullopt;
}

std::unique_ptr<DeviceFile> DeviceFile::Open(const fs::path& path) {
  // O_NONBLOCK makes a busy device answer EAGAIN, on which the time-outs rest. O_NOCTTY keeps a
  // terminal device from becoming the controlling terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  return std::unique_ptr<DeviceFile>(new DeviceFile(fd));
}

DeviceFile::~DeviceFile() { ::close(fd_); }

bool DeviceFile::WriteAll(ConstByteSpan bytes, int timeoutMs) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take just part of the bytes, so the loop continues from done. The time-out
    // applies to each wait and not to the whole call: a slow device that keeps taking bytes can
    // run far longer than timeoutMs.
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno != EAGAIN) {
      return false;
    } else if (!WaitFor(fd_, POLLOUT, timeoutMs)) {
      return false;
    }
  }
  return true;
}

std::optional<std::size_t> DeviceFile::Read(std::uint8_t* buffer, std::size_t room, int timeoutMs) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, room);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    // Zero is tested first because errno means something only after a result of -1. End of file
    // thus gives nullopt, and so does a room of 0.
    if (n == 0 || errno != EAGAIN) return std::nullopt;
    if (!WaitFor(fd_, POLLIN, timeoutMs)) return std::nullopt;
  }
}

}  // namespace plat
