/*
 * Holds the constant description of the settings and finds a row by its id. It neither reads nor
 * writes a setting: a caller gets the row and acts on its kind, default rule and write rule. Three
 * small builders fill in the fields that a row does not use, so that the table shows only what
 * matters for each id. The id doubles as the index into the table, which makes the order of the
 * rows part of the contract.
 */
#include "design/shell/setting_table.h"

#include "design/shell/tavik_app.h"

namespace {

using K = SettingKind;
using D = SettingDefault;
using W = SettingWrite;

// These subkeys are part of where a user's values are stored, so changing one would make the
// values already saved under it unreachable.
constexpr std::u16string_view kPath = u"\\Path";
constexpr std::u16string_view kColor = u"\\Color";
constexpr std::u16string_view kTextOption = u"\\TextOption";
constexpr std::u16string_view kFrame = u"\\Object\\Frame";
constexpr std::u16string_view kBarCode = u"\\Object\\BarCode\\Option";
constexpr std::u16string_view kBarCodeLast = u"\\Object\\BarCode\\LastInfo";
constexpr std::u16string_view kTable = u"\\Object\\Table";
constexpr std::u16string_view kTora = u"\\Object\\Tora";
// Holds both the wire marking colours and a font setting, so its rows mix numbers and texts.
constexpr std::u16string_view kWire = u"\\Object\\WireMarking";
constexpr std::u16string_view kCustomColor = u"\\CustomColor";
constexpr std::u16string_view kSettings = u"\\TavikStudio\\Settings";
constexpr std::u16string_view kFrameText = u"\\Object\\FrameText";

// Builds a number row with a fixed default. The write rule is Yes unless the row names another, as
// the colour code rows do with No.
constexpr SettingDef N(int id, std::u16string_view name, std::u16string_view subkey, std::uint32_t value,
                       W write = W::Yes) {
  return {id, name, subkey, K::Number, D::Fixed, value, u"", write};
}
// Builds a text row with a fixed default that is written as Yes. An empty default here is still a
// fixed value, unlike NothingWritten, where a read stores nothing.
constexpr SettingDef T(int id, std::u16string_view name, std::u16string_view subkey, std::u16string_view value) {
  return {id, name, subkey, K::Text, D::Fixed, 0, value, W::Yes};
}
// Builds the rows whose default is worked out when it is needed. What number and text mean depends
// on the default rule: for AppPathPlus the text is the tail of a path, for StringResource and
// AppPathPlusString the number is a resource id, and the model rules use neither.
constexpr SettingDef Special(int id, std::u16string_view name, std::u16string_view subkey, K kind, D def,
                             std::uint32_t number = 0, std::u16string_view text = u"", W write = W::Yes) {
  return {id, name, subkey, kind, def, number, text, write};
}

// Row n must carry id n, because FindSetting indexes by position and does not compare ids; a row
// inserted in the middle would shift all later ones. As an example, id 3 is the text SymbolPath
// under \Path, and its default is the stored AppPath followed by \Symbol, so it depends on id 0.
// Names are unique only within a subkey: ids 47 and 63 are both DefaultFont. PALETTERGB sets a
// flag in the top byte, so such a colour differs from RGB of the same three parts.
constexpr SettingDef kSettingsTable[kSettingCount] = {
    Special(0, u"AppPath", kPath, K::Text, D::AppPath),
    T(1, u"FilePath", kPath, u""),
    Special(2, u"TemplatePath", kPath, K::Text, D::AppPathPlus, 0, u"\\Template"),
    Special(3, u"SymbolPath", kPath, K::Text, D::AppPathPlus, 0, u"\\Symbol"),
    Special(4, u"ColorSymbolPath", kPath, K::Text, D::AppPathPlus, 0, u"\\ColorSymbol"),
    Special(5, u"", u"\\Recent File List", K::Text, D::NothingWritten, 0, u"", W::No),
    N(6, u"BackColor", kColor, RGB(0, 128, 128), W::Never),
    N(7, u"SheetColor", kColor, RGB(255, 255, 255)),
    N(8, u"GridColor", kColor, RGB(224, 224, 224)),
    N(9, u"ObjColor", kColor, RGB(0, 0, 0)),
    T(10, u"SymbolDir", kPath, u""),
    T(11, u"ColorSymbolDir", kPath, u""),
    N(12, u"TextOutput", kTextOption, 1),
    N(13, u"TextLimitSize", kTextOption, 70),
    T(14, u"OlePath", kPath, u""),
    N(15, u"CutWakuWidth", kFrame, 20),
    N(16, u"PrintWakuWidth", kFrame, 10),
    N(17, u"TextEquality", u"\\Object\\Text", 0),
    T(18, u"CellPitch203", kBarCode, u"4,5,6,7,8"),
    T(19, u"CellPitch300", kBarCode, u"4,6,7,9,10"),
    T(20, u"CellPitch400", kBarCode, u"4,6,8,11,13"),
    T(21, u"CellPitch600", kBarCode, u"4,7,10,14,19"),
    T(22, u"BarPitch203", kBarCode, u"2,3,4,5,6"),
    T(23, u"BarPitch300", kBarCode, u"3,4,5,7,8"),
    T(24, u"BarPitch400", kBarCode, u"4,5,7,9,10"),
    T(25, u"BarPitch600", kBarCode, u"5,7,10,13,15"),
    N(26, u"BarChrGap", kBarCode, 1),
    T(27, u"CellAdjust", kBarCode, u"0"),
    N(28, u"GapAdjust", kBarCode, 0),
    N(29, u"BarQuietZone", kBarCode, 10),
    N(30, u"QRQuietZone", kBarCode, 4),
    N(31, u"QRVersion", kBarCode, 0),
    N(32, u"crBColor", kBarCode, RGB(0, 0, 0)),
    N(33, u"crWColor", kBarCode, RGB(255, 255, 255)),
    N(34, u"BarCodeType", kBarCodeLast, 0),
    N(35, u"BarCodeActivePage", kBarCodeLast, 0),
    T(36, u"CFOutputFilePath", kPath, u"\\CFOutputFilePath"),
    Special(37, u"EasyPrintPath", kPath, K::Text, D::NothingWritten),
    N(38, u"TblCellAlgnTopMgn", kTable, 0),
    N(39, u"TblCellAlgnBtmMgn", kTable, 0),
    N(40, u"TblCellAlgnLftMgn", kTable, 19),
    N(41, u"TblCellAlgnRgtMgn", kTable, 19),
    N(42, u"ToraLineWidth", kTora, 300),
    N(43, u"ToraLineType", kTora, 0),
    N(44, u"ToraColor1", kTora, 1),
    N(45, u"ToraColor2", kTora, 8),
    Special(46, u"UserTemplate", kPath, K::Text, D::AppPathPlus, 0, u"\\MyFolder"),
    Special(47, u"DefaultFont", kTextOption, K::Text, D::ModelMD2),
    Special(48, u"WizardStartup", u"\\Wizard", K::Number, D::ModelMD9),
    N(49, u"WrapnonColor", kWire, 27),
    N(50, u"WraplamiColor", kWire, 4),
    N(51, u"FlagColor", kWire, 27),
    N(52, u"TextColor", kWire, 1),
    N(53, u"ColorCodeBlack", kWire, RGB(0, 0, 0), W::No),
    N(54, u"ColorCodeBrown", kWire, RGB(140, 50, 50), W::No),
    N(55, u"ColorCodeRed", kWire, RGB(255, 0, 0), W::No),
    N(56, u"ColorCodeOrange", kWire, PALETTERGB(255, 128, 0), W::No),
    N(57, u"ColorCodeYellow", kWire, RGB(255, 255, 0), W::No),
    N(58, u"ColorCodeGreen", kWire, RGB(0, 128, 0), W::No),
    N(59, u"ColorCodeBlue", kWire, RGB(0, 0, 255), W::No),
    N(60, u"ColorCodePurple", kWire, RGB(128, 0, 128), W::No),
    N(61, u"ColorCodeGray", kWire, RGB(160, 160, 160), W::No),
    N(62, u"ColorCodeWhite", kWire, PALETTERGB(224, 224, 224), W::No),
    Special(63, u"DefaultFont", kWire, K::Text, D::StringResource, 43223),
    T(64, u"CellPitch_PDF417_203", kBarCode, u"2,3,4,5,6"),
    T(65, u"CellPitch_PDF417_300", kBarCode, u"3,5,7,9,11"),
    T(66, u"CellPitch_PDF417_400", kBarCode, u"4,6,8,10,12"),
    T(67, u"CellPitch_PDF417_600", kBarCode, u"6,9,12,15,18"),
    T(68, u"CellPitch_MaxiCode_203", kBarCode, u"8"),
    T(69, u"CellPitch_MaxiCode_300", kBarCode, u"12"),
    T(70, u"CellPitch_MaxiCode_400", kBarCode, u"16"),
    T(71, u"CellPitch_MaxiCode_600", kBarCode, u"24"),
    N(72, u"QR_MicroQRQuietZone", kBarCode, 2),
    N(73, u"QR_PDF417QuietZone", kBarCode, 2),
    N(74, u"QR_MicroPDF417QuietZone", kBarCode, 1),
    N(75, u"QR_DataMatrixQuietZone", kBarCode, 1),
    N(76, u"QR_MaxiCodeQuietZone", kBarCode, 1),
    Special(77, u"Language", u"\\OperationLanguage", K::Number, D::ModelLanguage),
    N(78, u"Color1", kCustomColor, RGB(0, 0, 128)),
    N(79, u"Color2", kCustomColor, RGB(0, 128, 0)),
    N(80, u"Color3", kCustomColor, RGB(128, 128, 128)),
    N(81, u"LabelColor", kColor, RGB(255, 255, 255)),
    Special(82, u"SafetySignTemplate", kPath, K::Text, D::AppPathPlus, 0, u"\\RirezIvad\\MyFolder"),
    Special(83, u"GhsWizardTemplate", kPath, K::Text, D::AppPathPlusString, 44901),
    N(84, u"GuideColor", kColor, RGB(255, 0, 128)),
    N(85, u"GuideDistance", kSettings, 10),
    N(86, u"GuideSetNP", kSettings, 1),
    N(87, u"Wraparound", kFrameText, 0),
    Special(88, u"WraparoundType", kFrameText, K::Number, D::WraparoundByLanguage),
};

}  // namespace

// The row lives in a constant table, so the pointer stays valid for the whole run and the caller
// must not free it.
const SettingDef* FindSetting(int id) {
  // Ids can come from outside the SettingId names, so both ends are checked: -1 and 89 give null,
  // 88 is the last row.
  if (id < 0 || id >= kSettingCount) return nullptr;
  return &kSettingsTable[id];
}
