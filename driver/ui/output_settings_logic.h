#pragma once
// What the Output Settings page stores and lets the user touch: the checks and read-back of its
// entries, the Default button's control states, the cut margins, the enabling of the output
// options by output method and the picture and comment of each output method.

#include <cstdint>
#include <span>
#include <string_view>

#include "driver/ui/model_table.h"

namespace plat {
class Dialog;
}
struct SheetContext;

// Controls of the page (dialog 100).
inline constexpr unsigned IDC_LENGTH_W4 = 1013;     // the length edit of the QLP-W4 and QLP-A7 templates
inline constexpr unsigned IDC_LENGTH = 1014;
inline constexpr unsigned IDC_COPIES = 1015;
inline constexpr unsigned IDC_LANDSCAPE = 1017;
inline constexpr unsigned IDC_PORTRAIT = 1018;
inline constexpr unsigned IDC_DEFAULT = 1021;
inline constexpr unsigned IDC_LENGTH_RANGE = 1023;
inline constexpr unsigned IDC_COPIES_GROUP = 1024;
inline constexpr unsigned IDC_COPIES_RANGE = 1025;
inline constexpr unsigned IDC_CUTTER_OFFSET = 1032;
inline constexpr unsigned IDC_DESTINATION = 1034;
inline constexpr unsigned IDC_METHOD_PICTURE = 1040;
inline constexpr unsigned IDC_ORIENTATION_PICTURE = 1049;
inline constexpr unsigned IDC_AUTOCUT_ON = 1051;
inline constexpr unsigned IDC_AUTOCUT_OFF = 1052;
inline constexpr unsigned IDC_WIDTH = 1056;
inline constexpr unsigned IDC_SHEET_WIDTH = 1064;
inline constexpr unsigned IDC_SHEET_LENGTH = 1068;
inline constexpr unsigned IDC_LOGO = 1079;
inline constexpr unsigned IDC_TYPE_GROUP = 1081;
inline constexpr unsigned IDC_DENSITY_GROUP = 1082;
inline constexpr unsigned IDC_AFTER_PRINT_GROUP = 1085;
inline constexpr unsigned IDC_METHOD = 1089;
inline constexpr unsigned IDC_TAPE_TYPE = 1090;
inline constexpr unsigned IDC_DENSITY = 1091;
inline constexpr unsigned IDC_LENGTH_UNIT = 1101;
inline constexpr unsigned IDC_SHEET_LENGTH_UNIT = 1100;
inline constexpr unsigned IDC_WIDTH_GROUP = 1102;
inline constexpr unsigned IDC_WIDTH_UNIT = 1103;
inline constexpr unsigned IDC_SHEET_WIDTH_LABEL = 1105;
inline constexpr unsigned IDC_SHEET_WIDTH_UNIT = 1106;
inline constexpr unsigned IDC_WIDTH_RANGE = 1126;
inline constexpr unsigned IDC_DENSITY_PLACEHOLDER = 1129;
inline constexpr unsigned IDC_COPIES_SPIN = 1142;
inline constexpr unsigned IDC_OPTION_GROUP = 1145;
inline constexpr unsigned IDC_CUT_PRINTABLE_AREA = 1146;
inline constexpr unsigned IDC_LAMINATE_RIBBON = 1147;
inline constexpr unsigned IDC_METHOD_COMMENT = 1148;
inline constexpr unsigned IDC_LAMINATE_FILM = 1151;
inline constexpr unsigned IDC_LAMINATE_OFFSET = 1246;
inline constexpr unsigned IDC_PROCESS_GROUP = 1271;
inline constexpr unsigned IDC_PROCESS_STANDARD = 1272;
inline constexpr unsigned IDC_PROCESS_SMALL_IMAGE = 1273;
inline constexpr unsigned IDC_SPOT_GROUP_W4 = 1282;
inline constexpr unsigned IDC_PROCESS_W4 = 1279;
inline constexpr unsigned IDC_SPOT_W4 = 1280;
inline constexpr unsigned IDC_ASSIGN_PROFILE = 1295;
inline constexpr unsigned IDC_AFTER_PRINT_COMMENT = 1309;
inline constexpr unsigned IDC_SPOT_GROUP = 1310;
inline constexpr unsigned IDC_PROCESS = 1311;
inline constexpr unsigned IDC_SPOT = 1312;
inline constexpr unsigned IDC_AFTER_PRINT_LABEL = 1313;
inline constexpr unsigned IDC_DETAILS = 1314;

// Strings of the page.
inline constexpr unsigned IDS_RANGE_ERROR = 325;
inline constexpr unsigned IDS_LENGTH_RANGE = 351;
inline constexpr unsigned IDS_INCH = 356;
inline constexpr unsigned IDS_ENTER_CORRECT_VALUE = 357;
inline constexpr unsigned IDS_COPIES_RANGE = 358;
inline constexpr unsigned IDS_WIDTH_RANGE = 371;
inline constexpr unsigned IDS_SHEET_TYPE = 390;
inline constexpr unsigned IDS_AUTOCUT_COMMENT = 397;
inline constexpr unsigned IDS_PEELOFF_COMMENT = 398;

struct TapeTypeRow {
  std::int32_t code;
  std::u16string_view name;
};
// The tape or sheet types the page lists for the build; with `allSheets` the builds that have the
// longer list give it.
std::span<const TapeTypeRow> TapeTypeList(ModelId model, bool allSheets);

struct LengthRange {
  int minimum, maximum;  // hundredths of an inch
};
LengthRange OutputLengthRange(ModelId model);
LengthRange OutputWidthRange(ModelId model);
// The length edit of the build's template.
unsigned LengthEditId(ModelId model);

// The cut margins of the working record by output method and auto cut.
void SetCutMargins(SheetContext& context);

// The "Option for Output" boxes as UpdateOutputOptions sees and leaves them.
struct OptionBox {
  bool enabled = true;
  bool checked = false;
  bool operator==(const OptionBox&) const = default;
};
struct OutputOptions {
  bool groupEnabled = true;
  OptionBox cutPrintableArea, laminateRibbon, laminateFilm;
  bool operator==(const OutputOptions&) const = default;
};
// The enabling rules by output method, job-kind flags and build.
void ApplyOutputOptionRules(OutputOptions& options, ModelId model, int outputMethod, int jobFlags);
void UpdateOutputOptions(plat::Dialog& page, SheetContext& context);

struct MethodComment {
  unsigned pictureId;
  unsigned stringId;
};
MethodComment OutputMethodComment(int outputMethod, bool cutPrintableArea, bool laminateRibbon, bool laminateFilm);
void ShowOutputMethodComment(plat::Dialog& page, SheetContext& context);
void ShowAfterPrintComment(plat::Dialog& page, const SheetContext& context);

// Checks of the entries; each shows at most one message and moves the focus to the entry.
bool CheckLengthText(plat::Dialog& page, SheetContext& context);
bool CheckWidthText(plat::Dialog& page, SheetContext& context);
bool CheckCopiesEdit(plat::Dialog& page, SheetContext& context);
bool CheckCopiesText(const plat::Dialog& page);
void ShowRangeError(SheetContext& context, plat::Dialog& page, unsigned controlId);

// Mode 0 checks and stores the page into the working record (1 = refused, the page stays);
// mode 3 only rebuilds the public part.
inline constexpr int kReadOutputSettings = 0;
inline constexpr int kReadRebuildOnly = 3;
int ReadOutputSettingsPage(SheetContext& context, plat::Dialog& page, int mode);
// Mode 0: the page's controls to the defaults (nothing is stored until the page is left).
void ResetDialogDefaults(plat::Dialog& page, SheetContext& context, int mode);
