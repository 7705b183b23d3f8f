/*
 * Implements the application object's shared helpers: unit conversion, the colour table, the ink
 * order, driver names and the start-up log line. Colours go through one table that has to be
 * filled before a lookup means anything. The ink order is chosen from the model flags first and
 * then walked together with the marks of the colours in use.
 */
#include "design/shell/tavik_app.h"

#include <algorithm>

#include "design/shell/driver_names.h"
#include "platform/base/geometry.h"
#include "platform/base/text.h"
#include "platform/system/process.h"

namespace {

// The leading integer of value formatted with "%.2f": float noise is absorbed by the rounding to
// two decimals, then the fraction is dropped.
int HundredthsOf(float scaled) { return plat::ParseInt(plat::Format(u"%.2f", double(scaled))); }

// Slots 1..26 hold fixed colours.
constexpr std::array<COLORREF, 26> kFixedColors = {
    RGB(0, 0, 0),         RGB(255, 0, 0),        RGB(0, 0, 255),        PALETTERGB(224, 224, 224),
    RGB(0, 0, 128),       RGB(0, 128, 0),        RGB(0, 255, 0),        RGB(255, 255, 0),
    RGB(128, 128, 128),   PALETTERGB(255, 128, 0),
    RGB(255, 0, 64),      RGB(255, 0, 255),      RGB(191, 0, 255),      RGB(64, 0, 255),
    RGB(0, 64, 255),      RGB(0, 128, 255),      RGB(0, 191, 255),      RGB(0, 255, 255),
    RGB(0, 255, 128),     RGB(0, 255, 64),       RGB(0, 255, 0),        RGB(64, 255, 0),
    RGB(191, 255, 0),     RGB(255, 191, 0),      RGB(255, 64, 0),       PALETTERGB(224, 224, 224),
};

}  // namespace

// The logs receive this object while it is still being built, so their constructors must not read
// members initialised after them.
CTavikApp::CTavikApp() : m_logFolder(DefaultLogFolder()), m_commandLog(this), m_versionLog(this) {}

CTavikApp& theApp() {
  // Built on the first call; later calls return the same object.
  static CTavikApp app;
  return app;
}

int CStringArray2::Find(std::u16string_view text) const {
  const auto it = std::find(begin(), end(), text);
  return it == end() ? -1 : int(it - begin());
}

int CTavikApp::InchToTenthMm(float inches) { return plat::MulDiv(HundredthsOf(inches * 100.0f), 254, 100); }
int CTavikApp::InchToHundredthMm(float inches) { return plat::MulDiv(HundredthsOf(inches * 1000.0f), 2540, 1000); }
// The result is in whole hundredths of an inch, so 381 and 382 both give 1.5.
float CTavikApp::TenthMmToInch(int tenthMm) { return float(plat::MulDiv(tenthMm, 100, 254)) / 100; }
float CTavikApp::HundredthMmToInch(int hundredthMm) { return float(plat::MulDiv(hundredthMm, 1000, 2540)) / 1000; }

// Index 11 is a second name for slot 1, so indexes from 12 up sit one slot lower: 28 reads slot
// 27, the first wire colour. An index outside 0 to 40 also gets slot 1, black.
COLORREF CTavikApp::GetColorRgb(int index) const {
  int slot;
  if (index == 0) slot = 0;
  else if (index == 11) slot = 1;
  else if (index >= 1 && index <= 10) slot = index;
  else if (index >= 12 && index <= 40) slot = index - 1;
  else slot = 1;
  return m_colorTable[slot];
}

void CTavikApp::FillColorTable(COLORREF sheet, const std::array<COLORREF, 9>& wireColors,
                               const std::array<COLORREF, 3>& customColors) {
  m_colorTable[0] = sheet;
  std::copy(kFixedColors.begin(), kFixedColors.end(), m_colorTable.begin() + 1);
  std::copy(wireColors.begin(), wireColors.end(), m_colorTable.begin() + 27);
  // The sheet colour is kept in slots 0 and 36, and both must change together.
  m_colorTable[36] = sheet;
  std::copy(customColors.begin(), customColors.end(), m_colorTable.begin() + 37);
}

void CTavikApp::ResetScreenColors(COLORREF sheet) {
  m_colorTable[0] = sheet;
  m_colorTable[36] = sheet;
  // Only slots 1 to 10 are restored; the other fixed, wire and custom colours stay as they are.
  std::copy(kFixedColors.begin(), kFixedColors.begin() + 10, m_colorTable.begin() + 1);
}

void CTavikApp::SetInkOrder(ModelFlags flags) {
  if (IsCustomColorModel(flags)) m_inkOrder = {8, 10, 2, 3, 7, 4, 1, 11, 12, 13};
  else m_inkOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
}

// n counts from 1. In the order 1 to 10 with colours 2 and 5 used, n = 2 gives 5. With fewer than
// n used, the last entry is returned even if it is unused.
int CTavikApp::GetNthUsedInkColor(int n) const {
  int count = 0;
  int i = 0;
  for (; i < kInkOrderLength; ++i) {
    if (m_usedColor[m_inkOrder[i]]) ++count;
    if (count == n) break;
  }
  return m_inkOrder[std::min(i, kInkOrderLength - 1)];
}

std::u16string CTavikApp::GetDriverName(int bit) const {
  const DriverNameSource& source = DriverNameOf(bit);
  // A model definition text wins over the string resource, even when it is empty.
  if (source.modelDefinitionText == 17) return m_modelInfo.GetMD17Text();
  if (source.modelDefinitionText == 18) return m_modelInfo.GetMD18Text();
  if (source.stringId != 0) return LoadStringRes(source.stringId);
  return std::u16string(source.fixedText);
}

// Per user, never the program folder: a checkout or a shared installation would mix every
// user's commands in one log.
std::filesystem::path CTavikApp::DefaultLogFolder() { return plat::UserStateFolder() / "CMDLOG"; }

int CTavikApp::WriteStartupLogLine() {
  // The word size of the program itself: it runs natively, never under an emulation layer.
  const std::u16string architecture = sizeof(void*) == 8 ? u"64bit" : u"32bit";
  return m_versionLog.Write(GetOwnFileVersion(), GetSystemVersionText(), architecture);
}
