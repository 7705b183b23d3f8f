#pragma once
// The modal dialogs the pages open over the sheet's working record: Output Destination,
// Cutter-offset, Laminate Film Offset and Details; the runner that opens a dialog by its template, and the
// service chord that shows the hidden service controls.

#include <cstdint>
#include <functional>
#include <memory>

#include "driver/ui/ext_dmode.h"
#include "driver/ui/model_table.h"

#include "platform/ui/dialog.h"

struct SheetContext;

inline constexpr unsigned IDD_OPTION = 104;
inline constexpr unsigned IDD_CUTTER_OFFSET = 105;
inline constexpr unsigned IDD_TEST_MODE = 106;
inline constexpr unsigned IDD_OUTPUT_DESTINATION = 107;
inline constexpr unsigned IDD_LAMINATE_OFFSET = 108;
inline constexpr unsigned IDD_DETAILS = 149;

// Output Destination controls.
inline constexpr unsigned IDC_DEST_PRINTER = 1251;
inline constexpr unsigned IDC_DEST_FILE = 1254;
inline constexpr unsigned IDC_DEST_DRIVE_LABEL = 1226;
inline constexpr unsigned IDC_DEST_DRIVE = 1228;
inline constexpr unsigned IDC_DEST_FOLDER_LABEL = 1257;
inline constexpr unsigned IDC_DEST_FOLDER = 1230;
inline constexpr unsigned IDC_DEST_NAME_LABEL = 1259;
inline constexpr unsigned IDC_DEST_NAME = 1232;
inline constexpr unsigned IDC_DEST_DEFAULT = 1262;

// Cutter-offset and Laminate Film Offset controls.
inline constexpr unsigned IDC_CUTTER_TEXT = 1061;
inline constexpr unsigned IDC_CUTTER_LIST = 1002;
inline constexpr unsigned IDC_CUTTER_DEFAULT = 1003;
inline constexpr unsigned IDC_CUTTER_PICTURE = 1004;
inline constexpr unsigned IDC_LAMINATE_LIST = 1234;
inline constexpr unsigned IDC_LAMINATE_DEFAULT = 1266;

// The cutter offset list: rows "0.600" down to "0.150" (thousandths of a millimetre in steps of
// 25), the row of `offset` selected; and the offset of a row.
inline constexpr int kCutterOffsetDefaultRow = 14;
void FillCutterOffsetList(plat::ComboBox* list, int offset);
int CutterOffsetOfRow(int row);

// Shift held with at least two of the three service letters.
bool ServiceChordHeld();

class OutputDestinationDialog : public plat::Dialog {
 public:
  explicit OutputDestinationDialog(SheetContext& context) : plat::Dialog(IDD_OUTPUT_DESTINATION), context_(context) {}
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

 private:
  void EnableFileControls(bool enable);
  SheetContext& context_;
};

class CutterOffsetDialog : public plat::Dialog {
 public:
  explicit CutterOffsetDialog(SheetContext& context) : plat::Dialog(IDD_CUTTER_OFFSET), context_(context) {}
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

 private:
  SheetContext& context_;
};

class LaminateFilmOffsetDialog : public plat::Dialog {
 public:
  explicit LaminateFilmOffsetDialog(SheetContext& context) : plat::Dialog(IDD_LAMINATE_OFFSET), context_(context) {}
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

 private:
  SheetContext& context_;
};

// Details controls.
inline constexpr unsigned IDC_DETAILS_CUTTER_TEXT = 1315;
inline constexpr unsigned IDC_DETAILS_CUTTER_LIST = 1316;
inline constexpr unsigned IDC_DETAILS_PROFILE_GROUP = 1323;
inline constexpr unsigned IDC_DETAILS_PROFILE = 1324;
inline constexpr unsigned IDC_DETAILS_DEFAULT = 1325;
inline constexpr unsigned IDC_DETAILS_LOGO = 1326;
inline constexpr unsigned IDC_DETAILS_CUTTER_PICTURE = 1327;
inline constexpr unsigned IDC_DETAILS_CUSTOM = 1329;
inline constexpr unsigned IDC_DETAILS_SHAPE_PICTURE = 1330;
inline constexpr unsigned IDC_DETAILS_RADIUS_PICTURE = 1331;
inline constexpr unsigned IDC_DETAILS_SHAPE = 1334;
inline constexpr unsigned IDC_DETAILS_R = 1336;
inline constexpr unsigned IDC_DETAILS_X = 1339;
inline constexpr unsigned IDC_DETAILS_Y = 1342;
inline constexpr unsigned IDC_DETAILS_W = 1345;
inline constexpr unsigned IDC_DETAILS_L = 1348;

class DetailsDialog : public plat::Dialog {
 public:
  explicit DetailsDialog(SheetContext& context) : plat::Dialog(IDD_DETAILS), context_(context) {}
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

 private:
  void EnableRadius();
  void EnableSizeAndPosition(bool enable);
  void DrawShape();
  bool CheckCutShape(bool custom, std::int32_t tenthMm[5]);
  bool Refuse(unsigned controlId, const std::u16string& text);
  SheetContext& context_;
};

// Option controls the pages and tests address.
inline constexpr unsigned IDC_OPTION_FILE_OUT = 1270;
inline constexpr unsigned IDC_OPTION_KEL = 1124;
inline constexpr unsigned IDC_OPTION_HP = 1125;
inline constexpr unsigned IDC_OPTION_COPY_BUFFER = 1069;
inline constexpr unsigned IDC_OPTION_KBYTE = 1071;
inline constexpr unsigned IDC_OPTION_MBYTE = 1072;
inline constexpr unsigned IDC_OPTION_CORRECT_ON = 1008;
inline constexpr unsigned IDC_OPTION_CORRECT_OFF = 1009;
inline constexpr unsigned IDC_OPTION_DECISION = 1012;
inline constexpr unsigned IDC_OPTION_CORRECTION = 1010;
inline constexpr unsigned IDC_OPTION_RESOLUTION = 1111;
inline constexpr unsigned IDC_OPTION_BRIGHTNESS = 1152;
inline constexpr unsigned IDC_OPTION_TEST_ON = 1127;
inline constexpr unsigned IDC_OPTION_TEST_OFF = 1255;

// The copy buffer as stored: the edit's number in Kbyte or Mbyte; below 4132 bytes or above
// 200 MiB it becomes 2 MiB in Mbyte.
struct CopyBuffer {
  std::uint32_t bytes;
  int inMB;
};
CopyBuffer CopyBufferOf(std::uint32_t number, bool inMB);
// The brightness trackbar (0..160 in steps of 10) and the stored brightness (-128..128 in steps
// of 16).
int BrightnessTrackbarPosition(int brightness);
int BrightnessOfTrackbarPosition(int position);

// The Option dialog's "Default": sets its controls (stored only on OK).
inline constexpr int kResetOptionDialog = 4;
void ResetOptionDefaults(plat::Dialog& dialog, SheetContext& context);

class OptionDialog : public plat::Dialog {
 public:
  explicit OptionDialog(SheetContext& context) : plat::Dialog(IDD_OPTION), context_(context) {}
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

 private:
  void FollowCorrection();
  void MarkSheetChanged();
  bool Cutting() const;
  SheetContext& context_;
};

// Test Mode controls the tests address.
inline constexpr unsigned IDC_TEST_DUTY_PRINTER = 1166;
inline constexpr unsigned IDC_TEST_DUTY_CALC = 1167;
inline constexpr unsigned IDC_TEST_DUTY_FIX = 1168;
inline constexpr unsigned IDC_TEST_DUTY_FIX_VALUE = 1231;
inline constexpr unsigned IDC_TEST_DUTY_0C = 1175;
inline constexpr unsigned IDC_TEST_STB_SERIAL = 1211;
inline constexpr unsigned IDC_TEST_STB_PARALLEL = 1212;
inline constexpr unsigned IDC_TEST_STB_TIME = 1206;
inline constexpr unsigned IDC_TEST_STB_RANGE = 1208;
inline constexpr unsigned IDC_TEST_USE_PRINTER_STB = 1222;
inline constexpr unsigned IDC_TEST_USE_PRINTER_HISTORY = 1224;
inline constexpr unsigned IDC_TEST_USE_PRINTER_BOOST = 1291;
inline constexpr unsigned IDC_TEST_DEFAULT = 1307;

// The strobe time's upper limit, microseconds, by build and division (serial 0, parallel 1).
int StrobeTimeMaximum(ModelId model, int division);

class TestModeDialog : public plat::Dialog {
 public:
  explicit TestModeDialog(SheetContext& context) : plat::Dialog(IDD_TEST_MODE), context_(context) {}
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

 private:
  void Load(const std::function<std::int64_t(ExtField)>& value);
  void ApplyRules();
  void ShowStrobeRange(int division);
  SheetContext& context_;
};

// The dialog of a template, made over the context; null for a template without one.
std::unique_ptr<plat::Dialog> MakeSheetDialog(SheetContext& context, unsigned templateId);
// Runs that dialog modally: its result (IDOK, IDCANCEL), or -1 when it cannot be opened.
std::intptr_t RunSheetDialog(SheetContext& context, unsigned templateId);
