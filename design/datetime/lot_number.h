#pragma once
// Lot numbers: the program-wide code tables (a code per year of a twelve-year window, per month
// and per day of the month), the lists of lot-number layouts the settings dialog offers, their
// settings file, and the expansion of a layout such as "yymdd" into the code of a moment.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "design/datetime/moment.h"

constexpr int kLotYearSlots = 12;
constexpr int kLotMonthSlots = 12;
constexpr int kLotDaySlots = 31;
constexpr int kMaxLotLayouts = 50;

// The tables, one set for the whole program. They hold their start-up contents (years 0, year
// codes "0", the built-in layouts) until LoadLotNoSettings sets the defaults and reads the file.
extern std::array<std::int32_t, kLotYearSlots> g_nLotYears;
extern std::array<std::u16string, kLotYearSlots> g_strLotYearCodes;
extern std::array<std::u16string, kLotMonthSlots> g_strLotMonthCodes;
extern std::array<std::u16string, kLotDaySlots> g_strLotDayCodes;
extern std::array<std::u16string, kMaxLotLayouts> g_strDateLayouts;
extern std::int32_t g_nDateLayoutCount;
extern std::array<std::u16string, kMaxLotLayouts> g_strTimeLayouts;
extern std::int32_t g_nTimeLayoutCount;

// Puts every table back to its start-up contents.
void ResetLotTables();

// "LotNoSettig.Dat" in the folder of the AppPath setting, or in the user's data folder when
// that folder cannot be written.
std::filesystem::path LotNoSettingsPath();
// Makes LotNoSettingsPath name another file (an empty path: the usual one again); tests use it.
void OverrideLotNoSettingsPath(std::filesystem::path file);

// Sets the defaults (the twelve years from the current one, the numbers as codes) and reads the
// settings file over them. Nothing is reported: a missing file or a wrong header or version
// leaves the defaults; a damaged file keeps what was read before the damage.
void LoadLotNoSettings();
void LoadLotNoSettings(const std::filesystem::path& file);
// Reads the bytes of a settings file over the tables (without setting the defaults first).
void ReadLotNoSettings(std::string_view bytes);
// Writes every table to the settings file, replacing it whole; false when it could not be
// written (the previous file then stays as it was).
bool SaveLotNoSettings();
bool SaveLotNoSettings(const std::filesystem::path& file);
// The file's bytes for the current tables.
std::string LotNoSettingsBytes();

constexpr int kLotDateKind = 0;
constexpr int kLotTimeKind = 1;
// Field types of FormatLotField.
constexpr int kLotFieldYear = 1, kLotFieldMonth = 2, kLotFieldDay = 3, kLotFieldNumber = 4;

// The lot-number text of a moment: kind 0 reads y, m, d as the year, month and day codes, any
// other kind h and f as the hour and minute numbers; each run of a letter is one field, widened
// by every further occurrence of its letter.
std::u16string ExpandLotLayout(std::u16string_view layout, const Moment& moment, int kind);
std::u16string FormatLotField(int fieldType, int width, int index);
