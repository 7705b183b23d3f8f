#pragma once
// ExtDMode, the driver's private part of the DEVMODE, as one table of fields: type, count,
// offset in each of the three layouts (from the start of the DEVMODE) and the default of each
// model. Fields are read and written through the table, so the three layouts share one code path.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "driver/ui/model_table.h"
#include "platform/base/le_bytes.h"

enum class ExtField : int {
  extMakerText, extModelText, extAppOutputMode, extAppMarker, extAppMarkerIn, extAppWidth,
  extAppLength, extOutWidth, extOutLength, extAppFlags, extAppPageCount, extSheetMargin,
  extVersion, extAppInkColors, extAppOutputToFile, extAppOutputPath, extHeadAdjustOn,
  extHeadAdjust, extLayoutId, extDefaultSource, extReserved724, extBandParam, extPaperSize,
  extSheetWidth, extSheetLength, extOrientation, extCopies, extOutputMode, extCutPrintableArea,
  extLaminateRibbon, extLaminateFilm, extTapeType, extPrintDensity, extAutoCut, extOutputToFile,
  extLaminateOffsetIndex, extCutterOffset, extCutMarginLeft, extCutMarginFront, extCutMarginRight,
  extCutMarginRear, extFullCutFeed, extReserved850, extCopyBufferSize, extCopyBufferInMB,
  extBrightness, extUnitChange, extPuOptimizeOff, extScalingChangeable, extImageCorrect,
  extImageCorrectA, extImageCorrectB, extRotate90, extDitherPattern, extResolutionIndex,
  extCutVolume, extFullCutLong, extCompression, extFileOut, extTestModeOff, extDutyMethod,
  extDutyFix, extDuty0C, extDuty25C, extDuty40C, extDuty50C, extDuty65C, extHistory1,
  extHistory2, extPwmOff, extStbDivMode, extStbTime, extDpmHighRange, extDpmLowRange,
  extTestPattern, extHeadRank, extEnvTest, extOptionalTemp, extTableRate, extUsePrinterStb,
  extUsePrinterHistory, extUsePrinterTableRate, extUseOptionalTemp, extBitmapOut,
  extUsePrinterBoost, extBoost1, extBoost2, extBoost3, extBoost4, extAssignProfile, extSpotMode,
  extColorModeG, extBmpOutColor, extKFormula, extUcrOff, extFineHalftone, extIcmMethod,
  extIcmIntent, extIcmProfile, extAllSheets, extCutShape, extCutShapeCustom, extCutShapeX,
  extCutShapeY, extCutShapeWidth, extCutShapeLength, extCutShapeRadius, extSameModel,
  extReserved964, extReserved966, extSignature,
  Count
};

enum class ExtType : std::uint8_t { I16, U16, I32, U32, Text };

struct ExtFieldSpec {
  ExtField field;
  ExtType type;
  std::uint16_t count;          // elements; for Text the size in bytes
  std::int16_t offset[3];       // by ExtLayout; -1 where the layout has no such field
  std::int64_t defaults[4];     // by ModelId (for arrays: every element)
};

std::span<const ExtFieldSpec> ExtDModeFields();
const ExtFieldSpec& ExtFieldInfo(ExtField f);

// Offsets of COLORADJUSTMENT extColorAdjust (24 bytes), which the table does not hold.
inline constexpr std::int16_t kColorAdjustOffset[3] = {730, 730, 698};

// Accessors over a DEVMODE's bytes (public part first) laid out for one model. Reading or
// writing a field the model does not have throws std::logic_error; check Has() first.
class ExtDMode {
 public:
  ExtDMode(std::span<std::uint8_t> devmode, const ModelTable& model) : bytes_(devmode), model_(&model) {}

  bool Has(ExtField f) const;
  std::size_t Offset(ExtField f, int index = 0) const;
  std::int64_t Get(ExtField f, int index = 0) const;
  void Set(ExtField f, std::int64_t value, int index = 0);  // stores the low bits of the field's width
  std::string GetText(ExtField f) const;
  void SetText(ExtField f, std::string_view text);  // cut to the field, always NUL-terminated

  std::span<std::uint8_t> bytes() const { return bytes_; }
  const ModelTable& model() const { return *model_; }

 private:
  std::span<std::uint8_t> bytes_;
  const ModelTable* model_;
};

// The same for reading only, e.g. a caller's DEVMODE in this model's layout.
std::optional<std::int64_t> ReadExtField(plat::ConstByteSpan devmode, const ModelTable& model, ExtField f, int index = 0);
