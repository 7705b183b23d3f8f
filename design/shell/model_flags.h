#pragma once
// The printer model as a 64-bit word with one bit per known model, and the tests that decide what
// differs between models. Bits 36 to 63 carry no model.

#include <cstdint>
#include <string_view>

using ModelFlags = std::uint64_t;

inline constexpr int kModelCount = 36;

// The model bits by the code of the model each stands for.
enum class ModelBit : int {
  QT1AR, ZK2A, QT2AR, VN1A, ZK3A, QLPA1, QLPB1, QLPA1TW, QLPB1TW, ZK2A2,
  ZK3A2, QLPA13, QLPB3, QLPC1, VN8A, VN6B, QLPW1, QLPC2, QLPB4, VN1AJ,
  QLPB5, QLPC3, QLPA9, QLPK9, QLPW4, QLPY4, VN1AJ2, QLPB6, QLPC4, QLPM9,
  QLPA7X, QLPK7X, QLPW1X, QLPA9X, QLPK9X, QLPM9X,
};
static_assert(int(ModelBit::QLPM9X) == kModelCount - 1);

// The flags of one model, and of several.
constexpr ModelFlags Flag(ModelBit bit) { return ModelFlags{1} << int(bit); }
template <class... Bits>
constexpr ModelFlags Flags(Bits... bits) {
  return (Flag(bits) | ...);
}
// Every bit that carries a model.
inline constexpr ModelFlags kAllModelFlags = (ModelFlags{1} << kModelCount) - 1;

// The model code of a bit ("QLPK9" for bit 23), as the command log names it; empty past 35.
std::u16string_view ModelCode(int bit);
// Print-head resolution of a model bit: 203, 300, 400 or 600.
int ModelHeadDpi(int bit);

bool Is300DpiModel(ModelFlags flags);
bool Is400DpiModel(ModelFlags flags);
bool Is600DpiModel(ModelFlags flags);
bool IsCmykModel(ModelFlags flags);
bool IsFullSpotColorModel(ModelFlags flags);
bool IsCustomColorModel(ModelFlags flags);
bool IsWide200Model(ModelFlags flags);
bool IsWide300Model(ModelFlags flags);
bool IsWideFormatModel(ModelFlags flags);
bool IsMaxLength2000Model(ModelFlags flags);
bool IsProductLabelModel(ModelFlags flags);
bool CanSelectPrinterModel(ModelFlags flags);
// The model's driver takes the newer private settings fields; bit 16 only from driver version 304.
bool IsNewDriverModel(std::uint32_t lowWord, std::uint32_t highWord, int driverVersion);

// Tests that also depend on the installed model definition (the cutter option of bit 11 and
// the wizard switches); the application object passes its definition's values.
bool IsCutterModel(ModelFlags flags, bool md16CutterOption);
bool IsWireMarkingModel(ModelFlags flags, bool md16CutterOption);
bool IsWizardModel(ModelFlags flags, bool wizardOffered);

// Tape width in mm that a custom paper code stands for on the two tube printers; 0 otherwise.
int PaperCodeToTapeWidth(ModelFlags current, int paperCode);
