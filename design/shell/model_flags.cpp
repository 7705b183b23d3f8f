/*
 * Answers questions about printer models by testing a 64-bit word of model bits against constant
 * sets. Nothing here keeps state: the caller passes the word, and for some tests also the driver
 * version or a switch of the installed model definition. The same bit numbers index the table of
 * codes and resolutions, so the table, the sets and ModelBit must agree.
 */
#include "design/shell/model_flags.h"

#include <initializer_list>

namespace {

struct ModelRow {
  std::u16string_view code;
  int dpi;
};

// A row's position is its bit number, so rows may not be reordered and a new model goes at the
// end. With too few rows this would still compile and leave an empty code and resolution 0 in the
// last places.
constexpr ModelRow kModels[kModelCount] = {
    {u"QT1AR", 203},  {u"ZK2A", 203},    {u"QT2AR", 203},   {u"VN1A", 203},    {u"ZK3A", 203},
    {u"QLPA1", 203},  {u"QLPB1", 400},   {u"QLPA1TW", 203}, {u"QLPB1TW", 400}, {u"ZK2A2", 203},
    {u"ZK3A2", 203},  {u"QLPA13", 203},  {u"QLPB3", 400},   {u"QLPC1", 600},   {u"VN8A", 203},
    {u"VN6B", 203},   {u"QLPW1", 300},   {u"QLPC2", 600},   {u"QLPB4", 400},   {u"VN1AJ", 203},
    {u"QLPB5", 400},  {u"QLPC3", 600},   {u"QLPA9", 203},   {u"QLPK9", 400},   {u"QLPW4", 300},
    {u"QLPY4", 300},  {u"VN1AJ2", 203},  {u"QLPB6", 400},   {u"QLPC4", 600},   {u"QLPM9", 600},
    {u"QLPA7X", 203}, {u"QLPK7X", 400},  {u"QLPW1X", 300},  {u"QLPA9X", 203},  {u"QLPK9X", 400},
    {u"QLPM9X", 600},
};

// The one is 64 bits wide before the shift; a plain int could not reach bits 32 to 35.
constexpr ModelFlags Bits(std::initializer_list<int> bits) {
  ModelFlags m = 0;
  for (int b : bits) m |= ModelFlags{1} << b;
  return m;
}

constexpr ModelFlags Range(int first, int last) {
  ModelFlags m = 0;
  for (int b = first; b <= last; ++b) m |= ModelFlags{1} << b;
  return m;
}

constexpr ModelFlags kAllModels = Range(0, kModelCount - 1);
// This set and the next two repeat the resolution column of kModels and must change with it; a
// model in none of the three has 203.
constexpr ModelFlags k300Dpi = Bits({16, 24, 25, 32});
constexpr ModelFlags k400Dpi = Bits({6, 8, 12, 18, 20, 23, 27, 31, 34});
constexpr ModelFlags k600Dpi = Bits({13, 17, 21, 28, 29, 35});
constexpr ModelFlags kCmyk = Bits({16, 20, 21, 23, 24, 27, 28, 29, 32, 34, 35});
constexpr ModelFlags kFullSpotColor = Bits({20, 21, 23, 27, 28, 29});
constexpr ModelFlags kCustomColor = Range(30, 35);
constexpr ModelFlags kWide200 = Bits({16, 24, 32});
constexpr ModelFlags kWide300 = Bits({25});
constexpr ModelFlags kWideFormat = Bits({16, 24, 25, 32});
// Masking with kAllModels keeps bits 36 to 63 out of the complement.
constexpr ModelFlags kMaxLength2000 = kAllModels & ~Bits({1, 2, 4, 6, 9, 10, 14, 15});
constexpr ModelFlags kProductLabel = Bits({11, 12}) | Range(16, 35);
constexpr ModelFlags kSelectPrinter =
    Bits({8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 20, 21, 23, 24, 25, 27, 28, 29, 31, 32, 34, 35});
constexpr ModelFlags kCutter = Bits({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 13, 16, 17, 18}) | Range(20, 25) | Range(27, 35);
constexpr ModelFlags kWireMarking = Bits({12, 13, 16, 17, 18}) | Range(20, 25) | Range(27, 35);
constexpr ModelFlags kNewDriver = Range(20, 29) | Range(32, 35);
constexpr ModelFlags kBit11 = ModelFlags{1} << 11;
constexpr ModelFlags kBit30 = ModelFlags{1} << 30;

// One shared bit is enough: a word with bits 6 and 16 passes both the 400 and the 300 dpi test. A
// zero word passes none.
bool Any(ModelFlags flags, ModelFlags set) { return (flags & set) != 0; }

}  // namespace

std::u16string_view ModelCode(int bit) { return bit >= 0 && bit < kModelCount ? kModels[bit].code : u""; }
int ModelHeadDpi(int bit) { return bit >= 0 && bit < kModelCount ? kModels[bit].dpi : 203; }

bool Is300DpiModel(ModelFlags f) { return Any(f, k300Dpi); }
bool Is400DpiModel(ModelFlags f) { return Any(f, k400Dpi); }
bool Is600DpiModel(ModelFlags f) { return Any(f, k600Dpi); }
bool IsCmykModel(ModelFlags f) { return Any(f, kCmyk); }
bool IsFullSpotColorModel(ModelFlags f) { return Any(f, kFullSpotColor); }
bool IsCustomColorModel(ModelFlags f) { return Any(f, kCustomColor); }
bool IsWide200Model(ModelFlags f) { return Any(f, kWide200); }
bool IsWide300Model(ModelFlags f) { return Any(f, kWide300); }
bool IsWideFormatModel(ModelFlags f) { return Any(f, kWideFormat); }
bool IsMaxLength2000Model(ModelFlags f) { return Any(f, kMaxLength2000); }
bool IsProductLabelModel(ModelFlags f) { return Any(f, kProductLabel); }
bool CanSelectPrinterModel(ModelFlags f) { return Any(f, kSelectPrinter); }

bool IsNewDriverModel(std::uint32_t lowWord, std::uint32_t highWord, int driverVersion) {
  // Widening comes before the shift, which would be undefined on 32 bits. highWord 1 with lowWord
  // 0 gives bit 32.
  const ModelFlags f = ModelFlags{highWord} << 32 | lowWord;
  if (Any(f, kNewDriver)) return true;
  return Any(f, ModelFlags{1} << 16) && driverVersion >= 304;
}

bool IsCutterModel(ModelFlags f, bool md16CutterOption) {
  return Any(f, kCutter) || (Any(f, kBit11) && md16CutterOption) || Any(f, kBit30);
}

bool IsWireMarkingModel(ModelFlags f, bool md16CutterOption) {
  return Any(f, kWireMarking) || (Any(f, kBit11) && md16CutterOption) || Any(f, kBit30);
}

bool IsWizardModel(ModelFlags f, bool wizardOffered) {
  if (!wizardOffered) return false;
  const ModelFlags notZk2a2OrZk3a2 = ~Bits({9, 10});
  return (f & notZk2a2OrZk3a2) != 0;
}

int PaperCodeToTapeWidth(ModelFlags current, int paperCode) {
  // Rows: paper codes 257..261, then any other code.
  static constexpr int kVn8a[6] = {4, 7, 10, 16, 18, 18};
  static constexpr int kVn6b[6] = {5, 8, 11, 16, 23, 27};
  // Code 259 gives row 2, which is 10 for bit 14 and 11 for bit 15.
  const int row = paperCode >= 257 && paperCode <= 261 ? paperCode - 257 : 5;
  // The whole word is compared, so a second set bit makes the result 0.
  if (current == ModelFlags{1} << 14) return kVn8a[row];
  if (current == ModelFlags{1} << 15) return kVn6b[row];
  return 0;
}
