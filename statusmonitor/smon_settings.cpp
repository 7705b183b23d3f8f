/*
 * Keeps a printer's status window settings in an INI file and converts the feed length between
 * inch text and whole millimetres. SettingsFolder makes the model's folder, SettingsFile names the
 * file inside it, and that path goes to the functions that read or write keys. LoadSettings takes
 * its defaults from the structure it is given, so that must be initialised first. SaveSettings
 * writes the settings back but neither the limits nor the window position, which have their own
 * writers. The feed length pair touches no file.
 */
#include "statusmonitor/smon_settings.h"

#include <cstdio>
#include <system_error>

#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/profile_file.h"
#include "statusmonitor/status_logs.h"

namespace smon {

namespace {

// These names, like the key BufferRaito further down, are part of the stored format: another
// spelling would leave the values in existing files unread.
constexpr const char16_t* kPosition = u"Potision";
constexpr const char16_t* kSetting = u"Setting";

std::u16string Number(std::int64_t value) { return plat::FromUtf8(std::to_string(value)); }

std::optional<int> ReadPositionValue(const char16_t* key, const std::filesystem::path& file) {
  // The default text doubles as the mark of a missing key, so a stored value that contains ERROR
  // counts as missing too.
  const std::u16string text = plat::GetPrivateProfileString(kPosition, key, u"ERROR", file);
  if (text.empty() || text.find(u"ERROR") != std::u16string::npos) return std::nullopt;
  // strtol accepts a minus sign, which a window left of or above the screen origin needs: "-8"
  // gives -8, where ReadSettingInt would stop at the sign and give 0.
  return int(std::strtol(plat::ToUtf8(text).c_str(), nullptr, 10));
}

}  // namespace

std::filesystem::path SettingsFolder(const SmonLayout& layout) {
  const std::filesystem::path folder = plat::UserConfigFolder() / "Kel" / plat::ToUtf8(layout.modelFolder);
  // Errors land in ec and are not looked at, so the path comes back even when the folder could not
  // be made.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // owner_all replaces the whole mode, which takes access from group and others, on the shared
  // parent folder as well.
  std::filesystem::permissions(folder.parent_path(), std::filesystem::perms::owner_all, ec);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  // Appending an empty name adds the trailing separator.
  return folder / "";
}

std::filesystem::path SettingsFile(const std::filesystem::path& folder, std::u16string_view printerName) {
  return folder / plat::ToUtf8(PrinterFilePart(printerName) + u".INI");
}

std::uint32_t ReadSettingInt(const char16_t* section, const char16_t* key, std::uint32_t defaultValue,
                             const std::filesystem::path& file) {
  const std::u16string text = plat::GetPrivateProfileString(section, key, u"ERROR", file);
  if (text.empty() || text.find(u"ERROR") != std::u16string::npos) return defaultValue;
  std::uint32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    // "5000ms" gives 5000. The arithmetic is modulo 2 to the 32nd, so 4294967297 reads as 1.
    value = value * 10 + std::uint32_t(c - u'0');
  }
  return value;
}

std::optional<std::array<int, 4>> ReadWindowPosition(const std::filesystem::path& file) {
  std::array<int, 4> rectangle{};
  const char16_t* keys[] = {u"Left", u"Top", u"Right", u"Bottom"};
  for (int i = 0; i < 4; ++i) {
    const auto value = ReadPositionValue(keys[i], file);
    if (!value) return std::nullopt;
    rectangle[i] = *value;
  }
  return rectangle;
}

bool WriteWindowPosition(const std::array<int, 4>& rectangle, const std::filesystem::path& file) {
  const char16_t* keys[] = {u"Left", u"Top", u"Right", u"Bottom"};
  // Writing stops at the first failure, and the keys written before it keep their new values.
  for (int i = 0; i < 4; ++i)
    if (!plat::WritePrivateProfileString(kPosition, keys[i], Number(rectangle[i]).c_str(), file)) return false;
  return true;
}

void LoadSettings(SmonSettings& settings, const SmonLayout& layout, const std::filesystem::path& file,
                  const std::filesystem::path& settingsFolder) {
  std::u16string folder = plat::GetPrivateProfileString(kSetting, u"UserLogPath",
                                                        plat::FromUtf8(settingsFolder.string()).c_str(), file);
  // The folder always ends in a slash, also when the key is present but empty, which makes it "/".
  if (folder.empty() || folder.back() != u'/') folder.push_back(u'/');
  settings.userLogFolder = plat::ToUtf8(folder);
  SmonStateBlock& b = settings.block;
  // Each key's default is the value already in the block, so a missing key changes nothing.
  b.tcpipWrite = ReadSettingInt(kSetting, u"TcpipWrite", b.tcpipWrite, file);
  b.tcpipRead = ReadSettingInt(kSetting, u"TcpipRead", b.tcpipRead, file);
  b.usbWrite = ReadSettingInt(kSetting, u"UsbWrite", b.usbWrite, file);
  b.usbRead = ReadSettingInt(kSetting, u"UsbRead", b.usbRead, file);
  b.bufferRatio = std::uint16_t(ReadSettingInt(kSetting, u"BufferRaito", b.bufferRatio, file));
  // For the A7 the latency and its two limits are neither read, applied nor saved.
  const bool latency = layout.model != SmonModel::A7;
  if (latency) b.latency = ReadSettingInt(kSetting, u"DataSendLatency", b.latency, file);
  b.dispMode = ReadSettingInt(kSetting, u"DispMode", b.dispMode, file);
  struct Limit {
    const char16_t* key;
    std::uint32_t* value;
    std::uint32_t fallback;
    bool used;
  };
  for (const Limit& limit : {Limit{u"MinWrite", &settings.minWrite, 2000, true},
                             Limit{u"MinRead", &settings.minRead, 1000, true},
                             Limit{u"MinSendLatency", &settings.minLatency, 50, latency},
                             Limit{u"MaxSendLatency", &settings.maxLatency, 500, latency}}) {
    if (!limit.used) continue;
    *limit.value = ReadSettingInt(kSetting, limit.key, 0xFFFFFFFF, file);
    // 0xFFFFFFFF stands for a missing limit. The fallback is then stored, so that the key appears
    // in the file and can be edited there; a stored 4294967295 is replaced in the same way.
    if (*limit.value == 0xFFFFFFFF) {
      *limit.value = limit.fallback;
      plat::WritePrivateProfileString(kSetting, limit.key, Number(limit.fallback).c_str(), file);
    }
  }
  // The limits can be applied only now that both sides have been read. A UsbWrite of 500 with
  // MinWrite at 2000 becomes 2000; the time-outs have no upper limit.
  b.tcpipWrite = std::max(b.tcpipWrite, settings.minWrite);
  b.usbWrite = std::max(b.usbWrite, settings.minWrite);
  b.tcpipRead = std::max(b.tcpipRead, settings.minRead);
  b.usbRead = std::max(b.usbRead, settings.minRead);
  // The maximum is applied last and wins if the limits cross: latency 100 with minimum 600 and
  // maximum 500 gives 500. std::clamp would be undefined there.
  if (latency) b.latency = std::min(std::max(b.latency, settings.minLatency), settings.maxLatency);
}

void SaveSettings(const SmonSettings& settings, const SmonLayout& layout, const std::filesystem::path& file) {
  const SmonStateBlock& b = settings.block;
  plat::WritePrivateProfileString(kSetting, u"UserLogPath", plat::FromUtf8(settings.userLogFolder.string()).c_str(), file);
  plat::WritePrivateProfileString(kSetting, u"TcpipWrite", Number(b.tcpipWrite).c_str(), file);
  plat::WritePrivateProfileString(kSetting, u"TcpipRead", Number(b.tcpipRead).c_str(), file);
  plat::WritePrivateProfileString(kSetting, u"UsbWrite", Number(b.usbWrite).c_str(), file);
  plat::WritePrivateProfileString(kSetting, u"UsbRead", Number(b.usbRead).c_str(), file);
  plat::WritePrivateProfileString(kSetting, u"BufferRaito", Number(b.bufferRatio).c_str(), file);
  plat::WritePrivateProfileString(kSetting, u"DispMode", Number(b.dispMode).c_str(), file);
  if (layout.model != SmonModel::A7)
    plat::WritePrivateProfileString(kSetting, u"DataSendLatency", Number(b.latency).c_str(), file);
}

std::u16string FeedLengthText(std::int16_t millimetres) {
  // Tenths of an inch, rounded by adding half of 254: 25 mm gives 2627 / 254 = 10, shown as "1.0".
  // Values outside 0 to 100 show as "0.0".
  const int n = millimetres < 0 || millimetres > 100 ? 0 : (millimetres * 100 + 127) / 254;
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d", n / 10, n % 10);
  return plat::FromUtf8(text);
}

// Collects the number as tenths of an inch in integers, then converts it. millimetres is written
// only on success.
FeedLengthError ParseFeedLength(std::u16string_view text, std::uint16_t& millimetres) {
  if (text.empty()) return FeedLengthError::NotANumber;
  bool point = false;
  std::uint64_t tenths = 0;
  int decimals = 0;
  for (char16_t c : text) {
    if (c == u'.' && !point) {
      point = true;
      continue;
    }
    if (c < u'0' || c > u'9') return FeedLengthError::NotANumber;
    // Later decimals are dropped, not rounded, but must still be digits: "1.29" counts as 12
    // tenths, "1.2x" is refused.
    if (point && decimals++ >= 1) continue;  // the integer part of value x 10 counts
    // The cap keeps a long row of digits from overflowing, and is so far above the limit that such
    // input still ends as OutOfRange.
    tenths = std::min<std::uint64_t>(tenths * 10 + std::uint64_t(c - u'0'), 1000000);
  }
  // Without a decimal digit the number is still in whole inches: "2" and "2." become 20 tenths.
  if (!point || decimals == 0) tenths *= 10;
  // The added 50 is a twentieth of a millimetre, so the division mostly rounds down: "0.3" gives
  // 7670 / 1000 = 7 mm, which FeedLengthText shows as "0.3" again. "3.9" gives 99 and passes;
  // "4.0" gives 101 and is refused.
  const std::uint64_t mm = (tenths * 2540 + 50) / 1000;
  if (mm > 100) return FeedLengthError::OutOfRange;
  millimetres = std::uint16_t(mm);
  return FeedLengthError::None;
}

}  // namespace smon
