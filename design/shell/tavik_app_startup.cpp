// Start-up reads the barcode, text and folder settings once into the application object, and
// repairs stored values that are out of range (the default is written back).

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace {

// Setting ids of the pitch rows in reading order: cell 203..600, bar 203..600, PDF417 203..600.
constexpr int kPitchRowIds[12] = {18, 19, 20, 21, 22, 23, 24, 25, 64, 65, 66, 67};
constexpr int kMaxiCodeIds[4] = {68, 69, 70, 71};

constexpr CTavikApp::PitchRow kCellPitchStart[4] = {{4, 5, 6, 7, 8}, {4, 6, 7, 9, 10}, {4, 6, 8, 11, 13}, {4, 7, 10, 14, 19}};
constexpr CTavikApp::PitchRow kBarPitchStart[4] = {{2, 3, 4, 5, 6}, {3, 4, 5, 7, 8}, {4, 5, 7, 9, 10}, {5, 7, 10, 13, 15}};
constexpr CTavikApp::PitchRow kPdf417Start[4] = {{2, 3, 4, 5, 6}, {3, 5, 7, 9, 11}, {4, 6, 8, 10, 12}, {6, 9, 12, 15, 18}};
constexpr std::int32_t kMaxiCodeStart[4] = {8, 12, 16, 24};
// Steps past entry 4 for which each cell-pitch table still climbs by one.
constexpr int kClimbSteps[4] = {31, 48, 64, 97};

// Takes the part up to the first comma off the front of `text` (and the comma with it).
std::u16string TakeFirstPart(std::u16string& text) {
  // Without a comma the whole text is the part and `text` ends up empty, so further calls give
  // empty parts. "4,5" gives "4", then "5", then "".
  const auto comma = text.find(u',');
  std::u16string part = text.substr(0, comma);
  text.erase(0, comma == std::u16string::npos ? text.size() : comma + 1);
  return part;
}

// True when the five values climb strictly from at least `minimumFirst`; equal neighbours fail, so
// 4,5,5,7,8 is rejected. Checking the first value against the minimum is enough, as the others lie
// above it.
bool RowRises(const std::int32_t* row, std::int32_t minimumFirst) {
  if (row[0] < minimumFirst) return false;
  for (int k = 1; k < 5; ++k)
    if (row[k] <= row[k - 1]) return false;
  return true;
}

}  // namespace

// Works in a fixed order: built-in rows first, stored texts over them, then the long cell-pitch
// tails, and last the check of the twelve five-step rows.
void CTavikApp::LoadPitchRows() {
  for (int dpi = 0; dpi < 4; ++dpi) {
    std::copy(std::begin(kCellPitchStart[dpi]), std::end(kCellPitchStart[dpi]), m_cellPitch[dpi].begin());
    m_barPitch[dpi] = kBarPitchStart[dpi];
    m_pdf417Pitch[dpi] = kPdf417Start[dpi];
    m_maxiCodePitch[dpi] = kMaxiCodeStart[dpi];
  }
  // Maps the reading order of kPitchRowIds to the tables: 0..3 cell, 4..7 bar, 8..11 PDF417. The
  // ids, this mapping and the fallback choice below must change together.
  auto row = [this](int r) -> std::int32_t* {
    if (r < 4) return m_cellPitch[r].data();
    if (r < 8) return m_barPitch[r - 4].data();
    return m_pdf417Pitch[r - 8].data();
  };

  std::u16string texts[12];
  for (int r = 0; r < 12; ++r) GetRegString(kPitchRowIds[r], &texts[r]);
  for (int k = 0; k < 5; ++k) {
    for (int r = 0; r < 12; ++r) {
      const std::u16string part = TakeFirstPart(texts[r]);
      // An empty part leaves the built-in value in place: a 203-dpi cell text "5,6" gives
      // 5,6,6,7,8, which the check below then refuses because 6 repeats.
      if (!part.empty()) row(r)[k] = plat::ParseInt(part);
    }
  }
  for (int dpi = 0; dpi < 4; ++dpi) {
    std::u16string text;
    GetRegString(kMaxiCodeIds[dpi], &text);
    const std::u16string part = TakeFirstPart(text);
    if (!part.empty()) m_maxiCodePitch[dpi] = plat::ParseInt(part);
  }

  // Fills entries 5..101 from entry 4, one more per step until the climb ends, then level. At 203
  // dpi an entry 4 of 8 gives 9 at entry 5 and 39 at entry 35, and 39 from there on.
  for (int dpi = 0; dpi < 4; ++dpi)
    for (int i = 0; i < kCellPitchEntries - 5; ++i)
      m_cellPitch[dpi][5 + i] = m_cellPitch[dpi][4 + i] + (i < kClimbSteps[dpi] ? 1 : 0);

  for (int r = 0; r < 12; ++r) {
    const bool barRow = r >= 4 && r < 8;
    // The 203-dpi PDF417 row's own default starts at 2; a row like it is as good as the default.
    const std::int32_t minimumFirst = barRow || r == 8 ? 2 : 3;
    std::int32_t* values = row(r);
    if (RowRises(values, minimumFirst)) continue;
    const PitchRow& fallback = r < 4 ? kCellPitchStart[r] : barRow ? kBarPitchStart[r - 4] : kPdf417Start[r - 8];
    std::copy(fallback.begin(), fallback.end(), values);
    // The whole replaced row is stored, so the next start reads five rising values instead of the
    // refused text.
    SetRegString(kPitchRowIds[r],
                 plat::Format(u"%d,%d,%d,%d,%d", values[0], values[1], values[2], values[3], values[4]));
  }
}

// Both bounds are inclusive. `value` starts as the fallback because GetRegSetting leaves it
// untouched when the settings key cannot be opened. The result is in range even if writing it back
// fails: with bounds 1 and 3 and fallback 1, a stored 7 returns 1.
std::uint32_t CTavikApp::ReadCheckedSetting(int id, std::uint32_t low, std::uint32_t high, std::uint32_t fallback) {
  std::uint32_t value = fallback;
  GetRegSetting(id, &value);
  if (value < low || value > high) {
    value = fallback;
    SetRegSetting(id, value);
  }
  return value;
}

void CTavikApp::LoadBarcodeOptions() {
  m_barChrGap = ReadCheckedSetting(26, 1, 3, 1);
  // This setting is a text and may be -1, which the unsigned ReadCheckedSetting cannot express as
  // a lower bound, so it is parsed and checked here.
  std::u16string cellAdjust;
  GetRegString(27, &cellAdjust);
  const int adjust = plat::ParseInt(cellAdjust);
  // Empty text is tested on its own, so it is replaced by a stored "0" whatever number the parser
  // makes of it.
  if (cellAdjust.empty() || adjust < -1 || adjust > 1) {
    m_cellAdjust = 0;
    SetRegString(27, plat::Format(u"%d", 0));
  } else {
    m_cellAdjust = adjust;
  }
  m_gapAdjust = ReadCheckedSetting(28, 0, 1, 0);
  m_barQuietZone = ReadCheckedSetting(29, 0, 100, 10);
  m_qrQuietZone = ReadCheckedSetting(30, 0, 100, 4);
  m_microQrQuietZone = ReadCheckedSetting(72, 0, 100, 2);
  m_pdf417QuietZone = ReadCheckedSetting(73, 0, 100, 2);
  m_microPdf417QuietZone = ReadCheckedSetting(74, 0, 100, 1);
  m_dataMatrixQuietZone = ReadCheckedSetting(75, 0, 100, 1);
  m_maxiCodeQuietZone = ReadCheckedSetting(76, 0, 100, 1);
  m_qrVersion = ReadCheckedSetting(31, 0, 40, 0);
  // Colours are taken without a range check; if the settings key cannot be opened, the members
  // keep their initial black and white.
  GetRegSetting(32, &m_codeColor);
  GetRegSetting(33, &m_backgroundColor);
  std::uint32_t type = 0;
  GetRegSetting(34, &type);
  // The accepted kinds have gaps, so a low and high bound would not do: 7 lies between valid
  // kinds, yet is replaced by 0 and stored.
  static constexpr std::uint32_t kBarcodeKinds[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 15, 16, 17, 90, 91};
  if (std::find(std::begin(kBarcodeKinds), std::end(kBarcodeKinds), type) == std::end(kBarcodeKinds)) {
    type = 0;
    SetRegSetting(34, type);
  }
  m_lastBarCodeType = type;
  m_lastBarCodePage = ReadCheckedSetting(35, 0, 2, 0);
}

void CTavikApp::LoadTextOptions() {
  m_textOutput = ReadCheckedSetting(12, 0, 1, 1);
  m_textLimitSize = ReadCheckedSetting(13, 1, 100, 70);
  GetRegString(kSetTextDefaultFont, &m_defaultFont);
}

void CTavikApp::LoadFolders() {
  GetRegString(kSetTemplatePath, &m_templateFolder);
  GetRegString(kSetFilePath, &m_fileFolder);
  GetRegString(kSetOlePath, &m_oleFolder);
  GetRegString(kSetUserTemplate, &m_userTemplateFolder);
  if (!m_fileFolder.empty()) {
    // Commands that browse for files start from the user's file folder.
    std::error_code ec;
    // Changes the working directory of the whole process, so relative paths resolve from here on
    // against this folder. The error_code overload keeps a folder that no longer exists from
    // stopping the start; the directory then stays as it was.
    std::filesystem::current_path(plat::ToFileSystemPath(m_fileFolder), ec);
  }
  GetRegString(kSetWireMarkingDefaultFont, &m_wireMarkingFont);
  GetRegString(kSetSafetySignTemplate, &m_safetySignTemplateFolder);
  GetRegString(kSetGhsWizardTemplate, &m_ghsTemplateFolder);
}

// Except for setting 86, which is also kept in m_guideSetNP, the returned values are dropped: the
// calls matter for writing the fallback over a stored value that is out of range.
void CTavikApp::RepairCheckedSettings() {
  ReadCheckedSetting(15, 2, 32000, 20);
  ReadCheckedSetting(16, 2, 32000, 10);
  ReadCheckedSetting(17, 0, 1, 1);
  m_guideSetNP = ReadCheckedSetting(86, 0, 1, 1);
  ReadCheckedSetting(87, 0, 1, 0);
}
