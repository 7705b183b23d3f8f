// The DXF import settings in the registry: read when an import starts, written back when it ends.
#include <cmath>

#include "design/dxf/dxf_import_context.h"
#include "design/dxf/dxf_values.h"
#include "platform/gdi/font.h"

namespace {

// Moves the import settings between m_settings and registry values under one key of the current
// user. LoadDxfImportSettings fills the struct, taking a default for a value that cannot be read,
// and SaveDxfImportSettings writes the same value names back. Both walk kLineTypeNames by row.
// Fractions travel as integer hundredths through ReadHundredths and Hundredths.
struct LineTypeNames {
  const char16_t* flag;
  const char16_t* width;
};
// The row index is also the index into DxfImportSettings::lineTypes, so reordering rows here would
// attach stored values to other line types.
constexpr LineTypeNames kLineTypeNames[kLineTypeRows] = {
    {u"GetLineConti", u"LineWidthConti"},     {u"GetLineCenter", u"LineWidthCenter"},
    {u"GetLineDot", u"LineWidthDot"},         {u"GetLinePhantom", u"LineWidthPhantom"},
    {u"GetLineDashed", u"LineWidthDashed"},   {u"GetLineOther", u"LineWidthOther"}};

std::u16string Key() { return CTavikApp::SettingsRoot() + kDxfSettingsSubKey; }

std::uint32_t ReadNumber(std::u16string_view name, std::uint32_t missing) {
  std::uint32_t value = 0;
  return ReadRegDword(plat::Hive::CurrentUser, Key(), name, value) ? value : missing;
}

// Widths and the size ratio are stored in hundredths.
double ReadHundredths(std::u16string_view name, double missing) {
  std::uint32_t value = 0;
  return ReadRegDword(plat::Hive::CurrentUser, Key(), name, value) ? std::int32_t(value) / 100.0 : missing;
}

std::uint32_t Hundredths(double value) {
  // Clamped first because casting an out-of-range double to an integer is undefined. Negatives
  // survive the unsigned store: -0.5 becomes -50, stored as 0xFFFFFFCE, and ReadHundredths casts
  // it back to -0.5.
  const double v = std::trunc(value * 100);
  return std::uint32_t(std::int32_t(v > 2147483647.0 ? 2147483647.0 : v < -2147483648.0 ? -2147483648.0 : v));
}

}  // namespace

void CDxfImportContext::LoadDxfImportSettings() {
  DxfImportSettings& s = m_settings;
  // A stored but empty name counts as read and stays empty; the GUI font's face replaces a failed
  // read.
  if (!ReadRegString(plat::Hive::CurrentUser, Key(), u"FontName", s.FontName))
    s.FontName = plat::Font::Stock(plat::DEFAULT_GUI_FONT)->GetLogFont().lfFaceName;
  s.FontRate = ReadHundredths(u"FontRate", 1.0);
  s.FontWidth = std::uint16_t(ReadNumber(u"FontWidth", 100));
  // The layer choice is not kept in the registry: each load starts again with all layers and an
  // empty list.
  s.AllLayers = 1;
  s.LayerList.clear();
  s.PolyFill = std::int32_t(ReadNumber(u"PolyFill", 0));
  s.GetDim = std::int32_t(ReadNumber(u"GetDim", 0));
  s.GetLeader = std::int32_t(ReadNumber(u"GetLeader", 0));
  s.GetAddLine = std::int32_t(ReadNumber(u"GetAddLine", 0));
  for (int i = 0; i < kLineTypeRows; ++i) {
    // Without a stored flag, the kLineConti row alone is imported.
    s.lineTypes[std::size_t(i)].imported = std::int32_t(ReadNumber(kLineTypeNames[i].flag, i == kLineConti ? 1 : 0));
    s.lineTypes[std::size_t(i)].width = ReadHundredths(kLineTypeNames[i].width, 0.2);
  }
  BlockNestingDepth = 0;
}

void CDxfImportContext::SaveDxfImportSettings() const {
  const DxfImportSettings& s = m_settings;
  const std::u16string key = Key();
  const auto hive = plat::Hive::CurrentUser;
  WriteRegString(hive, key, u"FontName", s.FontName);
  WriteRegDword(hive, key, u"FontRate", Hundredths(s.FontRate));
  WriteRegDword(hive, key, u"FontWidth", s.FontWidth);
  WriteRegDword(hive, key, u"PolyFill", std::uint32_t(s.PolyFill));
  WriteRegDword(hive, key, u"GetDim", std::uint32_t(s.GetDim));
  WriteRegDword(hive, key, u"GetLeader", std::uint32_t(s.GetLeader));
  WriteRegDword(hive, key, u"GetAddLine", std::uint32_t(s.GetAddLine));
  for (int i = 0; i < kLineTypeRows; ++i) {
    WriteRegDword(hive, key, kLineTypeNames[i].flag, std::uint32_t(s.lineTypes[std::size_t(i)].imported));
    WriteRegDword(hive, key, kLineTypeNames[i].width, Hundredths(s.lineTypes[std::size_t(i)].width));
  }
}
