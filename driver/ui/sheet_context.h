#pragma once
// The context of one open property sheet: its pages, the printer, the sheet kind and rights, the
// working settings record (and a copy as loaded) and the working values the pages share.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "driver/ui/devmode_handling.h"
#include "driver/ui/option_item_arena.h"
#include "platform/ui/common_property_sheet.h"
#include "platform/ui/property_sheet.h"

// Sheet kinds.
inline constexpr int kSheetDocument = 0;
inline constexpr int kSheetAdvancedDocument = 1;
inline constexpr int kSheetUserDefault = 2;
inline constexpr int kSheetPrinter = 3;

// The kind word of a page made from one of this driver's dialog templates.
inline constexpr int kDialogPageKind = 5;
inline constexpr int kMaxSheetPages = 20;
inline constexpr std::uint32_t kSheetContextSize = 41928;

// Page templates.
inline constexpr unsigned IDD_OUTPUT_SETTINGS = 100;
inline constexpr unsigned IDD_VERSION = 103;

// Output methods of the pages.
inline constexpr int kMethodPrinting = 1;
inline constexpr int kMethodCutting = 2;
inline constexpr int kMethodLabel = 4;
inline constexpr int kMethodCutFrame = 8;

struct SheetContext;

struct SheetPage {
  int kind = kDialogPageKind;
  unsigned templateId = 0;
  std::unique_ptr<plat::PropertyPage> page;  // made when the sheet is put together
  plat::ComPropSheetUi descriptor;
  std::intptr_t handle = 0;                  // given by the sheet host
};

// Limits of one cut-shape edit, hundredths of an inch.
struct CutShapeLimit {
  int maximum, minimum, defaultValue;
  unsigned labelId, rangeId;
};

struct SheetContext {
  explicit SheetContext(const ModelTable& model) : model(&model), working(model), loaded(model) {}
  ~SheetContext();

  // Valid while the two self references and the size match.
  const SheetContext* self = nullptr;
  std::uint32_t size = 0;

  const ModelTable* model;
  std::vector<SheetPage> pages;
  std::uint32_t sheetFlags = 0;
  plat::ComPropSheetFn callback = nullptr;
  void* sheetHandle = nullptr;
  std::u16string helpName;
  std::u16string helpPath;

  plat::Printer* printer = nullptr;
  std::u16string printerName;
  int mode = kSheetDocument;
  bool permission = true;
  std::uint32_t fMode = 0;

  DevmodeRecord working;
  DevmodeRecord loaded;
  OptionItemArena arena;

  // Working values of the pages.
  int densityPosition = 0;
  int autoCut = 0;
  int fullCutFeed = 0;
  int outputMethod = kMethodPrinting;
  std::int32_t outLength = 0;  // tenths of a millimetre
  std::int32_t outWidth = 0;
  int brightnessPosition = 0;
  std::int64_t reserved850 = 0;
  bool pageActive = false;
  std::int32_t ownLength = 0;
  std::int32_t ownLengthInch = 0;  // hundredths of an inch
  int orientation = 2;
  bool leaving = false;
  int lengthEditGuard = 1;
  int messageGuard = 0;
  int secondEditGuard = 1;
  std::int32_t ownWidth = 0;
  std::int32_t ownWidthInch = 0;
  // The lengths in tenths of a millimetre the Output Settings page last wrote into its length and
  // width fields (-1 none): a field still showing its text stands for that value.
  std::int32_t shownLength = -1;
  std::int32_t shownWidth = -1;
  int dpi = 0;
  int fullCutLong = 0;
  // Cut shapes (the builds with the Details dialog).
  int cutShapeGuards[5] = {};
  int cutShapeCode = 0;
  unsigned cutShapeAreaMessage = 0;
  int cutShapeDecimals = 0;
  CutShapeLimit cutShapeLimits[5] = {};

  bool IsValid() const { return self == this && size == kSheetContextSize && trailer == this; }
  void MarkValid() {
    self = this;
    trailer = this;
    size = kSheetContextSize;
  }
  const SheetContext* trailer = nullptr;
};

// The page list and help file name by sheet kind; other kinds leave the list as it is.
void SetSheetPages(SheetContext& context, int sheetKind);
// The working values from the context's working record.
void InitSheetContext(SheetContext& context);
// The margin (mm) added to the outputting length to give the sheet length.
int GetSheetMargin(const SheetContext& context);
// The job-kind flags of the working record: the application's, or 35 for own settings.
int GetAppJobFlags(const SheetContext& context);
