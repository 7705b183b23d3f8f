#pragma once
// PJL over USB: the printer of a model found among the USB printers by its device-instance
// prefix, one transfer at a time over its device, and the exchanges of the IP address tool (the
// status read and the address change) with their exact bytes.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class DeviceFile;
}

namespace qlipset {

// The tool's models, in the order of its list.
inline constexpr const char16_t* kModelNames[] = {u"QLP-K9V", u"QLP-W4V"};
inline constexpr int kModelCount = 2;
// A model's device-instance prefix: "USB\VID_vvvv&PID_pppp\" and the first 8 characters of the
// serial number, upper case. A setting per model (below kSettingsKey, values "Prefix0" and
// "Prefix1"); these are the defaults.
inline constexpr std::u16string_view kSettingsKey = u"Software\\Kel\\TavikStudio\\qlipset";
inline constexpr const char16_t* kDefaultPrefixes[] = {u"USB\\VID_1A2B&PID_00C9\\QK9V0000", u"USB\\VID_1A2B&PID_00CA\\QW4V0000"};
inline constexpr std::size_t kPrefixChars = 30;

// This tool's own wait for the printer (the pipes of the other system wait without end): a
// read that brings nothing within this time fails, as does a write the device does not take.
inline constexpr int kTransferTimeoutMs = 2000;

// The texts of the commands.
std::string StatusRequest();  // 36 bytes
std::string ExitLanguage();   // the UEL, 9 bytes
std::string AddressRequest(std::uint32_t address);
std::string MaskCommand(std::uint32_t mask);
std::string GatewayCommand(std::uint32_t gateway);
std::string RegisterCommand();
// a.b.c.d as one number, the first octet highest.
std::uint32_t AddressNumber(const std::array<int, 4>& octets);

// The settings read from the first reply block.
struct PrinterSettings {
  std::array<std::uint8_t, 4> ip{}, mask{}, gateway{};
  std::array<std::uint8_t, 6> mac{};
  bool HasMac() const;
  static PrinterSettings FromReply(const std::array<std::uint8_t, 64>& block);
};

class UsbPrinterPort {
 public:
  UsbPrinterPort();
  ~UsbPrinterPort();
  // Sets the prefix of the next discovery; an index without a model leaves none.
  void SelectModel(int index);
  // The first printer of the model whose device opens.
  bool FindDevicePath(std::filesystem::path& path) const;
  bool IsDevicePresent() const;
  // Direction 1 writes to the printer ("PIPE00"), 2 reads from it ("PIPE01"): both are the
  // printer's one device here.
  bool OpenPipe(int direction, const char* pipeName);
  void Close();

  bool Write(const std::string& bytes);
  // One read of up to 64 bytes; nullopt-like false on failure.
  bool Read(std::array<std::uint8_t, 64>& buffer);

 private:
  std::u16string prefix_;
  std::unique_ptr<plat::DeviceFile> write_, read_;
};

// The model prefix of index (a setting, else the default); empty for no model.
std::u16string ModelPrefix(int index);

}  // namespace qlipset
