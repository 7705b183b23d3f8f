#pragma once
// A status window's settings file: the window rectangle, the log folder, the time-outs and the
// latency the status server is given, and their limits; and the peel-off feed length as the
// settings dialog takes and shows it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "statusmonitor/smon_records.h"

namespace smon {

struct SmonSettings {
  SmonStateBlock block;  // time-outs, buffer ratio, error-code display, latency
  std::uint32_t minWrite = 2000, minRead = 1000, minLatency = 50, maxLatency = 500;
  std::filesystem::path userLogFolder;  // with a trailing separator
};

// The model's settings folder: "Kel/<model folder>/" in the user's configuration folder (made,
// closed to other users).
std::filesystem::path SettingsFolder(const SmonLayout& layout);
std::filesystem::path SettingsFile(const std::filesystem::path& folder, std::u16string_view printerName);

// A key's number: the default when the key is missing, empty or holds "ERROR"; else its leading
// decimal digits (none: 0).
std::uint32_t ReadSettingInt(const char16_t* section, const char16_t* key, std::uint32_t defaultValue,
                             const std::filesystem::path& file);
// Left, Top, Right, Bottom of [Potision]; nullopt as soon as one cannot be read.
std::optional<std::array<int, 4>> ReadWindowPosition(const std::filesystem::path& file);
bool WriteWindowPosition(const std::array<int, 4>& rectangle, const std::filesystem::path& file);

// Reads the settings over `settings` (its values are the defaults), writes missing limits back,
// and applies the limits.
void LoadSettings(SmonSettings& settings, const SmonLayout& layout, const std::filesystem::path& file,
                  const std::filesystem::path& settingsFolder);
void SaveSettings(const SmonSettings& settings, const SmonLayout& layout, const std::filesystem::path& file);

// The peel-off feed length text (inches with one decimal) of the printer's value in mm.
std::u16string FeedLengthText(std::int16_t millimetres);
enum class FeedLengthError { None, NotANumber, OutOfRange };
// The text typed into the dialog as millimetres; the error when it is refused.
FeedLengthError ParseFeedLength(std::u16string_view text, std::uint16_t& millimetres);

}  // namespace smon
