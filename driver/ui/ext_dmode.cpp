/*
 * Reads and writes the private fields of a DEVMODE through one constant row per field. An accessor
 * finds the row by using the ExtField value as index, takes the offset for the model's layout,
 * adds the array index and moves that many little-endian bytes. This works only while the rows
 * stand in enum order, which is checked at compile time. ExtDMode throws when a field is misused,
 * while ReadExtField answers nullopt and also checks the buffer's length. The defaults are only
 * stored here; code that wants them reads the rows.
 */
#include "driver/ui/ext_dmode.h"

#include <array>
#include <stdexcept>

namespace {

using F = ExtField;
using T = ExtType;
// Marks a layout without the field. Has, Offset and ReadExtField test for a negative offset, so 0
// would count as a present field.
constexpr std::int16_t NO = -1;

// One row per field: type, count, offset K9/A9, W4, A7, default K9, A9, W4, A7.
// The A7 layout has no head adjustment and lies 32 bytes lower from extLayoutId on.
constexpr ExtFieldSpec kFields[] = {
    {F::extMakerText, T::Text, 24, {220, 220, 220}, {0, 0, 0, 0}},
    {F::extModelText, T::Text, 32, {244, 244, 244}, {0, 0, 0, 0}},
    {F::extAppOutputMode, T::I16, 1, {276, 276, 276}, {1, 1, 1, 1}},
    {F::extAppMarker, T::I16, 1, {278, 278, 278}, {0, 0, 0, 0}},
    {F::extAppMarkerIn, T::I16, 1, {280, 280, 280}, {0, 0, 0, 0}},
    {F::extAppWidth, T::I32, 1, {316, 316, 316}, {0, 0, 0, 0}},
    {F::extAppLength, T::I32, 1, {320, 320, 320}, {0, 0, 0, 0}},
    {F::extOutWidth, T::I32, 1, {358, 358, 358}, {0, 0, 0, 0}},
    {F::extOutLength, T::I32, 1, {362, 362, 362}, {0, 0, 0, 0}},
    {F::extAppFlags, T::U16, 1, {408, 408, 408}, {0, 0, 0, 0}},
    {F::extAppPageCount, T::I16, 1, {410, 410, 410}, {1, 1, 1, 1}},
    {F::extSheetMargin, T::U16, 1, {412, 412, 412}, {100, 100, 100, 100}},
    {F::extVersion, T::U16, 1, {414, 414, 414}, {0x130, 0x130, 0x130, 0x113}},
    {F::extAppInkColors, T::I16, 1, {416, 416, 416}, {0, 0, 0, 0}},
    {F::extAppOutputToFile, T::U16, 1, {418, 418, 418}, {0, 0, 0, 0}},
    {F::extAppOutputPath, T::Text, 260, {420, 420, 420}, {0, 0, 0, 0}},
    {F::extHeadAdjustOn, T::I16, 1, {680, 680, NO}, {0, 0, 0, 0}},
    {F::extHeadAdjust, T::I16, 16, {682, 682, NO}, {0, 0, 0, 0}},
    {F::extLayoutId, T::U16, 1, {720, 720, 688}, {0x4B39, 0x4139, 0x5734, 0x4137}},
    {F::extDefaultSource, T::I16, 1, {722, 722, 690}, {7, 7, 7, 7}},
    {F::extReserved724, T::I16, 1, {724, 724, 692}, {1, 1, 1, 1}},
    {F::extBandParam, T::I16, 2, {726, 726, 694}, {1, 1, 1, 1}},
    {F::extPaperSize, T::I16, 1, {756, 756, 724}, {258, 258, 258, 258}},
    {F::extSheetWidth, T::I32, 1, {760, 760, 728}, {1100, 1100, 2100, 1100}},
    {F::extSheetLength, T::I32, 1, {764, 764, 732}, {4100, 4100, 4100, 4100}},
    {F::extOrientation, T::I16, 1, {768, 768, 736}, {2, 2, 2, 2}},
    {F::extCopies, T::I16, 1, {770, 770, 738}, {1, 1, 1, 1}},
    {F::extOutputMode, T::I16, 1, {772, 772, 740}, {1, 1, 1, 1}},
    {F::extCutPrintableArea, T::I16, 1, {774, 774, 742}, {0, 0, 0, 0}},
    {F::extLaminateRibbon, T::I16, 1, {776, 776, 744}, {0, 0, 0, 0}},
    {F::extLaminateFilm, T::I16, 1, {778, 778, 746}, {0, 0, 0, 0}},
    {F::extTapeType, T::I16, 1, {780, 780, 748}, {5, 4, 1, 4}},
    {F::extPrintDensity, T::I16, 1, {782, 782, 750}, {5, 5, 5, 5}},
    {F::extAutoCut, T::I16, 1, {784, 784, 752}, {1, 1, 1, 1}},
    {F::extOutputToFile, T::I16, 1, {786, 786, 754}, {0, 0, 0, 0}},
    {F::extLaminateOffsetIndex, T::I16, 1, {828, 828, 796}, {10, 10, 10, 10}},
    {F::extCutterOffset, T::I16, 1, {830, 830, 798}, {250, 250, 250, 250}},
    {F::extCutMarginLeft, T::I32, 1, {832, 832, 800}, {50, 50, 50, 50}},
    {F::extCutMarginFront, T::I32, 1, {836, 836, 804}, {50, 50, 50, 50}},
    {F::extCutMarginRight, T::I32, 1, {840, 840, 808}, {50, 50, 50, 50}},
    {F::extCutMarginRear, T::I32, 1, {844, 844, 812}, {50, 50, 50, 50}},
    {F::extFullCutFeed, T::I16, 1, {848, 848, 816}, {0, 0, 0, 0}},
    {F::extReserved850, T::I16, 1, {850, 850, 818}, {1, 1, 1, 1}},
    {F::extCopyBufferSize, T::U32, 1, {852, 852, 820}, {0x200000, 0x200000, 0x200000, 0x200000}},
    {F::extCopyBufferInMB, T::I16, 1, {856, 856, 824}, {1, 1, 1, 1}},
    {F::extBrightness, T::I16, 1, {858, 858, 826}, {0, 0, 0, 0}},
    {F::extUnitChange, T::I16, 1, {860, 860, 828}, {0, 0, 0, 0}},
    {F::extPuOptimizeOff, T::I16, 1, {862, 862, 830}, {0, 0, 0, 0}},
    {F::extScalingChangeable, T::I16, 1, {864, 864, 832}, {0, 0, 0, 0}},
    {F::extImageCorrect, T::I16, 1, {866, 866, 834}, {1, 1, 1, 1}},
    {F::extImageCorrectA, T::I16, 1, {868, 868, 836}, {1, 1, 1, 1}},
    {F::extImageCorrectB, T::I16, 1, {870, 870, 838}, {3, 3, 3, 3}},
    {F::extRotate90, T::I16, 1, {872, 872, 840}, {1, 1, 1, 1}},
    {F::extDitherPattern, T::I16, 1, {874, 874, 842}, {2, 2, 2, 1}},
    {F::extResolutionIndex, T::I16, 1, {876, 876, 844}, {0, 0, 0, 0}},
    {F::extCutVolume, T::I16, 1, {878, 878, 846}, {2, 2, 2, 2}},
    {F::extFullCutLong, T::I16, 1, {880, 880, 848}, {1, 1, 1, 1}},
    {F::extCompression, T::I16, 1, {882, 882, 850}, {1, 1, 1, 1}},
    {F::extFileOut, T::I16, 1, {884, 884, 852}, {0, 0, 0, 0}},
    {F::extTestModeOff, T::I16, 1, {886, 886, 854}, {1, 1, 1, 1}},
    {F::extDutyMethod, T::I16, 1, {888, 888, 856}, {0, 0, 0, 0}},
    {F::extDutyFix, T::I16, 1, {890, 890, 858}, {29, 30, 30, 30}},
    {F::extDuty0C, T::I16, 1, {892, 892, 860}, {50, 43, 43, 43}},
    {F::extDuty25C, T::I16, 1, {894, 894, 862}, {35, 34, 34, 34}},
    {F::extDuty40C, T::I16, 1, {896, 896, 864}, {29, 30, 30, 30}},
    {F::extDuty50C, T::I16, 1, {898, 898, 866}, {27, 28, 28, 28}},
    {F::extDuty65C, T::I16, 1, {900, 900, 868}, {24, 25, 25, 25}},
    {F::extHistory1, T::I16, 1, {902, 902, 870}, {20, 20, 20, 20}},
    {F::extHistory2, T::I16, 1, {904, 904, 872}, {13, 20, 20, 20}},
    {F::extPwmOff, T::I16, 1, {906, 906, 874}, {0, 0, 0, 0}},
    {F::extStbDivMode, T::I16, 1, {908, 908, 876}, {1, 1, 1, 1}},
    {F::extStbTime, T::I16, 1, {910, 910, 878}, {2360, 4720, 4720, 4720}},
    {F::extDpmHighRange, T::I16, 1, {912, 912, 880}, {16, 16, 16, 16}},
    {F::extDpmLowRange, T::I16, 1, {914, 914, 882}, {16, 16, 16, 16}},
    {F::extTestPattern, T::I16, 1, {918, 918, 886}, {0, 0, 0, 0}},
    {F::extHeadRank, T::I16, 1, {920, 920, 888}, {5, 5, 5, 5}},
    {F::extEnvTest, T::I16, 1, {922, 922, 890}, {0, 0, 0, 0}},
    {F::extOptionalTemp, T::I16, 1, {924, 924, 892}, {25, 25, 25, 25}},
    {F::extTableRate, T::I16, 1, {926, 926, 894}, {100, 100, 86, 86}},
    {F::extUsePrinterStb, T::I16, 1, {928, 928, 896}, {1, 1, 1, 1}},
    {F::extUsePrinterHistory, T::I16, 1, {930, 930, 898}, {1, 1, 1, 1}},
    {F::extUsePrinterTableRate, T::I16, 1, {932, 932, 900}, {1, 1, 1, 1}},
    {F::extUseOptionalTemp, T::I16, 1, {934, 934, 902}, {0, 0, 0, 0}},
    {F::extBitmapOut, T::I16, 1, {936, 936, NO}, {0, 0, 0, 0}},
    {F::extUsePrinterBoost, T::I16, 1, {940, NO, NO}, {1, 1, 0, 0}},
    {F::extBoost1, T::I16, 1, {942, NO, NO}, {100, 100, 0, 0}},
    {F::extBoost2, T::I16, 1, {944, NO, NO}, {100, 100, 0, 0}},
    {F::extBoost3, T::I16, 1, {946, NO, NO}, {100, 100, 0, 0}},
    {F::extBoost4, T::I16, 1, {948, NO, NO}, {100, 100, 0, 0}},
    {F::extAssignProfile, T::I16, 1, {950, 946, NO}, {1, 0, 1, 0}},
    {F::extSpotMode, T::I16, 1, {952, 938, NO}, {0, 1, 0, 0}},
    {F::extColorModeG, T::I16, 1, {954, 940, NO}, {1, 1, 1, 0}},
    {F::extBmpOutColor, T::I16, 1, {956, 942, NO}, {4, 4, 4, 0}},
    {F::extKFormula, T::I16, 1, {958, NO, NO}, {2, 2, 0, 0}},
    {F::extUcrOff, T::I16, 1, {960, NO, NO}, {1, 1, 0, 0}},
    {F::extFineHalftone, T::I16, 1, {962, NO, NO}, {0, 0, 0, 0}},
    {F::extIcmMethod, T::U32, 1, {964, 952, NO}, {3, 1, 3, 0}},
    {F::extIcmIntent, T::U32, 1, {968, 956, NO}, {2, 2, 2, 0}},
    {F::extIcmProfile, T::U32, 1, {972, 960, NO}, {0, 0, 0, 0}},
    {F::extAllSheets, T::I16, 1, {976, NO, NO}, {0, 0, 0, 0}},
    {F::extCutShape, T::I16, 1, {980, NO, NO}, {0, 0, 0, 0}},
    {F::extCutShapeCustom, T::I16, 1, {982, NO, NO}, {0, 0, 0, 0}},
    {F::extCutShapeX, T::I32, 1, {984, NO, NO}, {0, 0, 0, 0}},
    {F::extCutShapeY, T::I32, 1, {988, NO, NO}, {0, 0, 0, 0}},
    {F::extCutShapeWidth, T::I32, 1, {992, NO, NO}, {1000, 1000, 0, 0}},
    {F::extCutShapeLength, T::I32, 1, {996, NO, NO}, {1000, 1000, 0, 0}},
    {F::extCutShapeRadius, T::I32, 1, {1000, NO, NO}, {10, 10, 0, 0}},
    {F::extSameModel, T::I16, 1, {NO, 944, 904}, {0, 0, 1, 1}},
    {F::extReserved964, T::I16, 1, {NO, 964, NO}, {0, 0, 2, 0}},
    {F::extReserved966, T::I16, 1, {NO, 966, NO}, {0, 0, 1, 0}},
    {F::extSignature, T::U32, 1, {1004, 968, 908}, {0, 0, 0, 0}},
};

// The array takes its size from its rows, and the order check below looks only at rows that exist.
// A missing last row would pass that check and leave ExtFieldInfo reading past the end; this
// comparison catches it.
static_assert(std::size(kFields) == static_cast<std::size_t>(ExtField::Count));

// Compares each row's own field with its position. If the extCopies and extOutputMode rows changed
// places, the code would still compile without this check, and Get(extCopies) would return the
// output mode.
constexpr bool RowsInEnumOrder() {
  for (std::size_t i = 0; i < std::size(kFields); ++i)
    if (static_cast<std::size_t>(kFields[i].field) != i) return false;
  return true;
}
static_assert(RowsInEnumOrder(), "ExtDMode rows must follow the ExtField order");

// Bytes per element, used both as the step between array elements and as the size of one read or
// write.
std::size_t Width(ExtType t) {
  switch (t) {
    case ExtType::I16:
    case ExtType::U16: return 2;
    case ExtType::I32:
    case ExtType::U32: return 4;
    // The count of a text row is already its size in bytes, so count times width gives the field's
    // size for text too: extAppOutputPath covers 420 to 679, and 680 starts the next field.
    case ExtType::Text: return 1;
  }
  // Reached only by a value outside the enum. Without a default case the compiler can warn when a
  // new ExtType is not handled above.
  return 0;
}

// Narrows the raw bytes to the field's type first and then widens to 64 bits, which brings in the
// sign. Raw 0xFFFF becomes -1 as I16 but 65535 as U16, so the type in the row decides how the same
// bytes read.
std::int64_t Decode(ExtType t, std::uint64_t raw) {
  switch (t) {
    case ExtType::I16: return static_cast<std::int16_t>(raw);
    case ExtType::U16: return static_cast<std::uint16_t>(raw);
    case ExtType::I32: return static_cast<std::int32_t>(raw);
    case ExtType::U32: return static_cast<std::uint32_t>(raw);
    // Text has no numeric value. Get and ReadExtField turn text rows away before they call Decode.
    case ExtType::Text: break;
  }
  return 0;
}

}  // namespace

// The span refers to the static table, so it stays valid while the library is loaded.
std::span<const ExtFieldSpec> ExtDModeFields() { return kFields; }

// The index is not checked, so f must be a real field; ExtField::Count would lie one past the last
// row.
const ExtFieldSpec& ExtFieldInfo(ExtField f) { return kFields[static_cast<std::size_t>(f)]; }

bool ExtDMode::Has(ExtField f) const {
  // The layout picks the column, not the model, so K9 and A9 give the same answer. extSameModel,
  // with offsets {NO, 944, 904}, is absent for those two and present for W4 and A7.
  return ExtFieldInfo(f).offset[static_cast<int>(model_->layout)] >= 0;
}

// Gives the position from the start of the DEVMODE, public part included. Element 3 of
// extHeadAdjust in the K9/A9 layout is at 682 + 3 * 2 = 688. The result is not compared with the
// length of the buffer here.
std::size_t ExtDMode::Offset(ExtField f, int index) const {
  const auto& spec = ExtFieldInfo(f);
  int off = spec.offset[static_cast<int>(model_->layout)];
  // Must come before the casts below: -1 turned into size_t would be a huge position.
  if (off < 0) throw std::logic_error("ExtDMode field absent in this model's layout");
  // A text field is addressed as a whole, so the index is ignored for it.
  if (spec.type == ExtType::Text) return static_cast<std::size_t>(off);
  // std::out_of_range derives from std::logic_error, so a handler for the absent-field error
  // catches a bad index too.
  if (index < 0 || index >= spec.count) throw std::out_of_range("ExtDMode array index");
  return static_cast<std::size_t>(off) + static_cast<std::size_t>(index) * Width(spec.type);
}

std::int64_t ExtDMode::Get(ExtField f, int index) const {
  const auto& spec = ExtFieldInfo(f);
  // Without this test a text field would quietly read as 0, since Decode has no number for it.
  if (spec.type == ExtType::Text) throw std::logic_error("text field read as a number");
  return Decode(spec.type, plat::GetLe(bytes_, Offset(f, index), Width(spec.type)));
}

// The value is not checked against the field's range. Storing 70000 in an I16 field keeps 70000 -
// 65536 = 4464, and that is what Get returns afterwards.
void ExtDMode::Set(ExtField f, std::int64_t value, int index) {
  const auto& spec = ExtFieldInfo(f);
  if (spec.type == ExtType::Text) throw std::logic_error("text field written as a number");
  // The cast keeps the two's complement bits, so -1 is stored as FF FF in a 16-bit field and an
  // I16 field reads it back as -1.
  plat::PutLe(bytes_, Offset(f, index), Width(spec.type), static_cast<std::uint64_t>(value));
}

std::string ExtDMode::GetText(ExtField f) const {
  const auto& spec = ExtFieldInfo(f);
  if (spec.type != ExtType::Text) throw std::logic_error("number field read as text");
  // The row's count limits the read to the field, for example 32 bytes for extModelText.
  return plat::GetNarrowText(bytes_, Offset(f), spec.count);
}

// The terminator takes one byte of the field, so extMakerText with its 24 bytes holds at most 23
// characters. Longer text must be cut because extModelText follows directly at 244.
void ExtDMode::SetText(ExtField f, std::string_view text) {
  const auto& spec = ExtFieldInfo(f);
  if (spec.type != ExtType::Text) throw std::logic_error("number field written as text");
  plat::PutNarrowText(bytes_, Offset(f), spec.count, text);
}

// Needs no writable buffer and throws for none of the cases it tests. An absent field, a text
// field, a bad index and a DEVMODE that is too short all give nullopt, so the caller cannot tell
// them apart.
std::optional<std::int64_t> ReadExtField(plat::ConstByteSpan devmode, const ModelTable& model, ExtField f, int index) {
  const auto& spec = ExtFieldInfo(f);
  int off = spec.offset[static_cast<int>(model.layout)];
  if (off < 0 || spec.type == ExtType::Text || index < 0 || index >= spec.count) return std::nullopt;
  // Offset and index are known to be non-negative by now, so the casts cannot wrap.
  std::size_t at = static_cast<std::size_t>(off) + static_cast<std::size_t>(index) * Width(spec.type);
  // The test covers this one field, not the whole record, so a short DEVMODE still yields its
  // earlier fields. extSignature in the W4 layout, at 968 and 4 bytes wide, needs at least 972
  // bytes.
  if (!plat::FieldFits(devmode.size(), at, Width(spec.type))) return std::nullopt;
  // Uses the same decoding as ExtDMode::Get, so both give the same number for the same bytes.
  return Decode(spec.type, plat::GetLe(devmode, at, Width(spec.type)));
}
