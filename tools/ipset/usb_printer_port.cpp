/*
 * Builds the PJL command texts, finds a model's printer by its instance-id prefix and moves bytes
 * through one device file per direction. SelectModel has to come first, since an empty prefix
 * finds nothing; OpenPipe then fills the write or read slot, and a transfer fails while its slot
 * is empty. FromReply cuts a 64-byte block, the size Read fills, into addresses.
 */
#include "tools/ipset/usb_printer_port.h"

#include <cstdio>

#include "platform/base/text.h"
#include "platform/spool/usb_printers.h"
#include "platform/system/settings_store.h"

namespace qlipset {

namespace {
constexpr char kEsc = '\x1b';
std::string Printf(const char* format, std::uint32_t value) {
  // The longest text, an AddressRequest with 4294967295, takes 46 characters and so fits with its
  // terminator.
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<unsigned long>(value));
  return text;
}
}  // namespace

std::string ExitLanguage() { return std::string(1, kEsc) + "%-12345X"; }
std::string StatusRequest() { return ExitLanguage() + "@PJL GET STATUS=1\n" + ExitLanguage(); }
std::string AddressRequest(std::uint32_t address) { return Printf("@PJL REQ IPPARAM=1\n@PJL SET IPADDR=%lu\n", address); }
std::string MaskCommand(std::uint32_t mask) { return Printf("@PJL SET SUBNET=%lu\n", mask); }
std::string GatewayCommand(std::uint32_t gateway) { return Printf("@PJL SET GATEWAY=%lu\n", gateway); }
std::string RegisterCommand() { return "@PJL REG IPPARAM=1\n"; }

std::uint32_t AddressNumber(const std::array<int, 4>& o) {
  return std::uint32_t(o[0] & 0xFF) << 24 | std::uint32_t(o[1] & 0xFF) << 16 | std::uint32_t(o[2] & 0xFF) << 8 |
         std::uint32_t(o[3] & 0xFF);
}

// Six 0xFF bytes mean no MAC; one differing byte is enough, so all zeros count as a MAC.
bool PrinterSettings::HasMac() const {
  for (std::uint8_t b : mac)
    if (b != 0xFF) return true;
  return false;
}

PrinterSettings PrinterSettings::FromReply(const std::array<std::uint8_t, 64>& block) {
  PrinterSettings s;
  for (int i = 0; i < 4; ++i) {
    s.ip[i] = block[24 + i];
    s.mask[i] = block[28 + i];
    s.gateway[i] = block[32 + i];
  }
  for (int i = 0; i < 6; ++i) s.mac[i] = block[36 + i];
  return s;
}

std::u16string ModelPrefix(int index) {
  if (index < 0 || index >= kModelCount) return {};
  plat::RegKey key;
  std::u16string prefix;
  if (plat::RegKey::Open(plat::Hive::CurrentUser, kSettingsKey, plat::KeyAccess::Read, key) == plat::RegStatus::Success)
    key.QueryString(index == 0 ? u"Prefix0" : u"Prefix1", prefix);
  return prefix.empty() ? std::u16string(kDefaultPrefixes[index]) : prefix;
}

UsbPrinterPort::UsbPrinterPort() = default;
UsbPrinterPort::~UsbPrinterPort() = default;

void UsbPrinterPort::SelectModel(int index) { prefix_ = ModelPrefix(index); }

bool UsbPrinterPort::FindDevicePath(std::filesystem::path& path) const {
  if (prefix_.empty()) return false;
  for (const auto& d : plat::EnumUsbPrinters()) {
    // Instance ids compare in upper case, as far as the prefix goes.
    std::u16string id = d.instanceId.substr(0, kPrefixChars);
    for (char16_t& c : id)
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    if (id != prefix_.substr(0, kPrefixChars)) continue;
    // This open is a trial, dropped at once; a matching printer that refuses it is passed over for
    // the next one.
    if (plat::DeviceFile::Open(d.devicePath)) {
      path = d.devicePath;
      return true;
    }
  }
  return false;
}

bool UsbPrinterPort::IsDevicePresent() const {
  std::filesystem::path path;
  return FindDevicePath(path);
}

bool UsbPrinterPort::OpenPipe(int direction, const char*) {
  std::filesystem::path path;
  // A failed open still puts null in the slot, dropping a device held there, so later transfers in
  // that direction return false.
  std::unique_ptr<plat::DeviceFile> device = FindDevicePath(path) ? plat::DeviceFile::Open(path) : nullptr;
  const bool opened = device != nullptr;
  (direction == 1 ? write_ : read_) = std::move(device);
  return opened;
}

void UsbPrinterPort::Close() {
  write_.reset();
  read_.reset();
}

bool UsbPrinterPort::Write(const std::string& bytes) {
  return write_ && write_->WriteAll({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, kTransferTimeoutMs);
}

bool UsbPrinterPort::Read(std::array<std::uint8_t, 64>& buffer) {
  // Clearing first makes the bytes past a short reply zero: a 40-byte block yields a MAC ending in
  // 00:00.
  buffer.fill(0);
  return read_ && read_->Read(buffer.data(), buffer.size(), kTransferTimeoutMs).has_value();
}

}  // namespace qlipset
