// The lot-number code tables, their settings file and the expansion of lot-number layouts.

#include "design/datetime/lot_number.h"

#include <algorithm>

#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/process.h"

// Holds one program-wide set of lot-number tables, fills them from defaults and a binary settings
// file, and turns a layout and a moment into text through them. Loading sets the defaults first,
// then reads the file over them, so a short or damaged file leaves usable values behind. Reading
// and writing are mirror images without tags or table lengths, so a change of order or table size
// in one must be made in the other. Expansion gathers layout letters into fields, then looks each
// up by slot. Nothing here locks the tables: a load changes what later expansions print.
std::array<std::int32_t, kLotYearSlots> g_nLotYears;
std::array<std::u16string, kLotYearSlots> g_strLotYearCodes;
std::array<std::u16string, kLotMonthSlots> g_strLotMonthCodes;
std::array<std::u16string, kLotDaySlots> g_strLotDayCodes;
std::array<std::u16string, kMaxLotLayouts> g_strDateLayouts;
std::int32_t g_nDateLayoutCount;
std::array<std::u16string, kMaxLotLayouts> g_strTimeLayouts;
std::int32_t g_nTimeLayoutCount;

namespace {

constexpr char kHeader[] = "ADV_LOT";
constexpr char kVersion[] = "ADV1.00";
// The spelling is what finds files already saved; under another name they would be ignored and the
// defaults used.
constexpr char16_t kFileName[] = u"LotNoSettig.Dat";

std::u16string Number(int value) { return plat::Format(u"%d", value); }

// The tables hold their start-up contents before main runs.
[[maybe_unused]] const bool kTablesBuilt = (ResetLotTables(), true);

// One 8-byte text field, read up to its first NUL.
bool FieldEquals(const std::uint8_t* field, const char* expected) {
  std::string text;
  // Text that fills all 8 bytes without a NUL is compared whole, so the loop never reads past the
  // field.
  for (int i = 0; i < 8 && field[i] != 0; ++i) text.push_back(char(field[i]));
  return text == expected;
}

// The buffer starts as zeros, which supplies the padding and the NUL. The text may be at most 8
// characters long, as the copy is not bounded; both constants have 7.
void WriteField(plat::Archive& ar, const char* text) {
  std::uint8_t field[8] = {};
  std::copy(text, text + std::char_traits<char>::length(text), field);
  ar.Write(field, sizeof field);
}

// Reads a layout list: its count, then at most 50 strings (the writer stores no more than 50 even
// under a larger count). The count is cut to what the table holds.
void ReadLayouts(plat::Archive& ar, std::array<std::u16string, kMaxLotLayouts>& layouts, std::int32_t& count) {
  std::int32_t stored = 0;
  ar >> stored;
  // A stored 70 becomes 50 and a stored -3 becomes 0. After 70 the writer put down 50 strings, so
  // the archive still stands at the right place for the next list.
  count = std::clamp(stored, 0, kMaxLotLayouts);
  for (int i = 0; i < count; ++i) ar >> layouts[std::size_t(i)];
}

void WriteLayouts(plat::Archive& ar, const std::array<std::u16string, kMaxLotLayouts>& layouts, std::int32_t count) {
  ar << count;
  const int n = std::clamp(count, 0, kMaxLotLayouts);
  for (int i = 0; i < n; ++i) ar << std::u16string_view(layouts[std::size_t(i)]);
}

// Moves the year window in whole steps of twelve years so that it holds `year`. Stored years
// can be anything: the arithmetic is wide, and the years wrap as 32-bit values.
void MoveYearWindow(int year) {
  // Slots 0 and 11 are taken as the ends of the window. For 2010 to 2021 and the year 2026, (5 +
  // 11) / 12 = 1 step, giving 2022 to 2033. Whole steps of twelve keep the codes with their years
  // in the cycle: 2026 falls on slot 4 before and after the move.
  const std::int64_t first = g_nLotYears[0], last = g_nLotYears[11];
  std::int64_t shift = 0;
  if (year > last) shift = 12 * ((year - last + 11) / 12);
  else if (year < first) shift = -12 * ((first - year + 11) / 12);
  for (auto& y : g_nLotYears) y = static_cast<std::int32_t>(static_cast<std::uint32_t>(y + shift));
}

}  // namespace

// Runs during static initialisation through kTablesBuilt, which has to stay below the table
// definitions: objects in one source file are initialised in order, and the strings must exist
// before they are filled.
void ResetLotTables() {
  g_nLotYears.fill(0);
  g_strLotYearCodes.fill(u"0");
  for (int i = 0; i < kLotMonthSlots; ++i) g_strLotMonthCodes[std::size_t(i)] = Number(i + 1);
  for (int i = 0; i < kLotDaySlots; ++i) g_strLotDayCodes[std::size_t(i)] = Number(i + 1);
  // Cleared over all 50 entries first, so that nothing from a longer list stays behind the
  // built-in ones.
  g_strDateLayouts.fill({});
  g_strTimeLayouts.fill({});
  const char16_t* dates[] = {u"yyyymmdd", u"yymmdd", u"yymdd", u"yym"};
  const char16_t* times[] = {u"hhff", u"hh", u"ff"};
  std::copy(std::begin(dates), std::end(dates), g_strDateLayouts.begin());
  std::copy(std::begin(times), std::end(times), g_strTimeLayouts.begin());
  // Kept by hand in step with the two arrays above; a new built-in layout needs its count raised
  // too.
  g_nDateLayoutCount = 4;
  g_nTimeLayoutCount = 3;
}

namespace {
// A local static is built at its first use, so the override also works when called from another
// file's start-up code.
std::filesystem::path& OverriddenPath() {
  static std::filesystem::path path;
  return path;
}
}  // namespace

void OverrideLotNoSettingsPath(std::filesystem::path file) { OverriddenPath() = std::move(file); }

std::filesystem::path LotNoSettingsPath() {
  if (!OverriddenPath().empty()) return OverriddenPath();
  std::u16string folder;
  if (!theApp().GetRegString(kSetAppPath, &folder) || folder.empty()) folder = CTavikApp::GetModuleFolder();
  return plat::WritableFolder(plat::ToFileSystemPath(folder)) / std::filesystem::path(kFileName);
}

void LoadLotNoSettings() { LoadLotNoSettings(LotNoSettingsPath()); }

void LoadLotNoSettings(const std::filesystem::path& file) {
  // Taken once for the whole loop, so that the slots cannot disagree if the year turns meanwhile.
  // The layout lists are not reset in this function and keep what they hold.
  const MomentParts now = CurrentMoment().GetParts();
  for (int i = 0; i < kLotYearSlots; ++i) {
    g_nLotYears[std::size_t(i)] = now.year + i;
    g_strLotYearCodes[std::size_t(i)] = Number(now.year + i);
    // Shares the loop over the years because both tables have 12 slots; if either size changes,
    // the loops must be parted.
    g_strLotMonthCodes[std::size_t(i)] = Number(i + 1);
  }
  for (int i = 0; i < kLotDaySlots; ++i) g_strLotDayCodes[std::size_t(i)] = Number(i + 1);

  std::string bytes;
  // A true result means the read failed, so parsing happens just when the bytes are there.
  if (!plat::ReadRegularFile(file, bytes)) ReadLotNoSettings(bytes);
}

void ReadLotNoSettings(std::string_view bytes) {
  // Two 8-byte fields come first; the length must be known before either is compared and before
  // the rest is cut off behind them.
  if (bytes.size() < 16) return;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (!FieldEquals(data, kHeader) || !FieldEquals(data + 8, kVersion)) return;

  plat::MemoryFile memory(std::vector<std::uint8_t>(data + 16, data + bytes.size()));
  plat::Archive ar(memory, plat::Archive::Mode::load);
  // Has to come before the first string is read, since it sets how the archive turns stored bytes
  // into text.
  ar.SetCodePage(theApp().m_ansiCodePage);
  try {
    for (auto& year : g_nLotYears) ar >> year;
    // Done as soon as the years are in, so that a file damaged further on still ends with a window
    // around the current year. The codes that follow belong to slots, not to year numbers, and
    // need no shift.
    MoveYearWindow(CurrentMoment().GetParts().year);
    for (auto& code : g_strLotYearCodes) ar >> code;
    for (auto& code : g_strLotMonthCodes) ar >> code;
    for (auto& code : g_strLotDayCodes) ar >> code;
    ReadLayouts(ar, g_strDateLayouts, g_nDateLayoutCount);
    ReadLayouts(ar, g_strTimeLayouts, g_nTimeLayoutCount);
  } catch (const plat::ArchiveException&) {
    // What was read before the damage stays; the rest keeps its defaults.
  }
}

std::string LotNoSettingsBytes() {
  plat::MemoryFile memory;
  {
    // The inner block ends the archive's life before the memory file is read, and the flush hands
    // over what it still buffers.
    plat::Archive ar(memory, plat::Archive::Mode::store);
    WriteField(ar, kHeader);
    WriteField(ar, kVersion);
    for (std::int32_t year : g_nLotYears) ar << year;
    for (const auto& code : g_strLotYearCodes) ar << std::u16string_view(code);
    for (const auto& code : g_strLotMonthCodes) ar << std::u16string_view(code);
    for (const auto& code : g_strLotDayCodes) ar << std::u16string_view(code);
    WriteLayouts(ar, g_strDateLayouts, g_nDateLayoutCount);
    WriteLayouts(ar, g_strTimeLayouts, g_nTimeLayoutCount);
    ar.Flush();
  }
  const auto data = memory.Data();
  return std::string(data.begin(), data.end());
}

bool SaveLotNoSettings() { return SaveLotNoSettings(LotNoSettingsPath()); }

bool SaveLotNoSettings(const std::filesystem::path& file) {
  std::error_code ignored;
  // A failure is not lost by ignoring it: without the folder the replacement below fails and the
  // result is false.
  std::filesystem::create_directories(file.parent_path(), ignored);  // the user's data folder may be new
  return !plat::ReplaceFileAtomically(file, LotNoSettingsBytes());
}

std::u16string FormatLotField(int fieldType, int width, int index) {
  if (width <= 0) return {};
  // The first call builds the pattern, the second uses it: width 2 gives %02d, and 7 prints as 07.
  // Here `index` is the value itself, not a slot, and a number wider than the field is not cut.
  if (fieldType == kLotFieldNumber) return plat::Format(plat::Format(u"%%0%dd", width), index);
  const std::u16string* code = nullptr;
  if (fieldType == kLotFieldYear && index >= 0 && index < kLotYearSlots) code = &g_strLotYearCodes[std::size_t(index)];
  else if (fieldType == kLotFieldMonth && index >= 0 && index < kLotMonthSlots)
    code = &g_strLotMonthCodes[std::size_t(index)];
  else if (fieldType == kLotFieldDay && index >= 0 && index < kLotDaySlots) code = &g_strLotDayCodes[std::size_t(index)];
  // An index outside the tables (an invalid moment) prints nothing.
  if (code == nullptr) return {};
  const std::size_t length = code->size();
  // Width 1 means the whole code for a year but the last character for a month or day: with
  // default codes, October's 10 prints as 0.
  if (width == 1) return fieldType == kLotFieldYear || length == 0 ? *code : code->substr(length - 1);
  // Code 3 at width 2 becomes 03. At most four zeros are added, because substr stops at the end of
  // the literal.
  if (length < std::size_t(width)) return std::u16string(u"0000").substr(0, std::size_t(width) - length) + *code;
  // Keeps the right-hand end: 2026 at width 2 gives 26. The length is at least the width here, so
  // the subtraction cannot wrap.
  return code->substr(length - std::size_t(width));
}

// With the default codes, yymdd on 28 February 2026 gives 26, 2 and 28, so 26228.
std::u16string ExpandLotLayout(std::u16string_view layout, const Moment& moment, int kind) {
  const char16_t letters[3] = {kind == kLotDateKind ? u'y' : u'h', kind == kLotDateKind ? u'm' : u'f',
                               kind == kLotDateKind ? u'd' : u'\0'};
  struct Field {
    char16_t letter;
    int width;
  };
  // Three entries are enough, since at most three different letters pass the filter below.
  Field fields[3];
  int count = 0;
  for (char16_t c : layout) {
    // Other characters are dropped, so yy-mm prints like yymm. The NUL test is needed because the
    // time kind fills its unused third letter with NUL.
    if (c == 0 || std::find(std::begin(letters), std::end(letters), c) == std::end(letters)) continue;
    // The search covers all fields so far, not just the last: ymy becomes a year of width 2
    // followed by a month of width 1.
    auto* f = std::find_if(fields, fields + count, [c](const Field& field) { return field.letter == c; });
    if (f == fields + count) fields[count++] = {c, 1};
    else ++f->width;
  }
  const MomentParts p = moment.GetParts();
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    switch (fields[i].letter) {
      case u'y': {
        // Stored years can be anything: the distance is taken wide.
        const int offset = int((std::int64_t{p.year} - g_nLotYears[0]) % 12);
        text += FormatLotField(kLotFieldYear, fields[i].width, offset < 0 ? offset + 12 : offset);
        break;
      }
      // Months and days count from 1 but slots from 0; the -1 of an invalid moment becomes -2 and
      // prints nothing.
      case u'm': text += FormatLotField(kLotFieldMonth, fields[i].width, p.month - 1); break;
      case u'd': text += FormatLotField(kLotFieldDay, fields[i].width, p.day - 1); break;
      case u'h': text += FormatLotField(kLotFieldNumber, fields[i].width, p.hour); break;
      default: text += FormatLotField(kLotFieldNumber, fields[i].width, p.minute); break;
    }
  }
  return text;
}
