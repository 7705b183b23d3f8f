#pragma once
// "Register/Edit/Delete the cross section profile": the shape pages' editor of the profile file.
// It registers the shape and sizes it was given (in inches) under a name, overwrites a profile or
// deletes one; typing is corrected at once and every length is checked again before a write.

#include <filesystem>
#include <string>

#include "design/wiremarking/wire_shape_profile.h"
#include "platform/ui/dialog.h"

class WireShapeRegDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 295;
  static constexpr unsigned IDC_NAME = 2046;
  static constexpr unsigned IDC_CIRCLE = 2031;  // to 2034 Others
  static constexpr unsigned IDC_OTHERS = 2034;
  static constexpr unsigned IDC_DIAMETER = 1938;
  static constexpr unsigned IDC_THICKNESS = 2037;
  static constexpr unsigned IDC_WIDTH = 2036;
  static constexpr unsigned IDC_CORNER_RADIUS = 2038;
  static constexpr unsigned IDC_CIRCUMFERENCE = 2042;
  static constexpr unsigned IDC_OVERWRITE = 4;
  static constexpr unsigned IDC_DELETE = 3;
  static constexpr unsigned IDB_CIRCLE = 291;  // to 294 Others

  static constexpr unsigned IDS_LENGTH_RANGE = 43227;
  static constexpr unsigned IDS_RADIUS_RANGE = 43228;
  static constexpr unsigned IDS_ENTER_NAME = 43232;
  static constexpr unsigned IDS_ASK_OVERWRITE = 43233;
  static constexpr unsigned IDS_CANNOT_DELETE = 43234;
  static constexpr unsigned IDS_ASK_SAVE_NEW = 43235;
  static constexpr unsigned IDS_FULL = 43237;
  static constexpr unsigned IDS_NAME_TOO_LONG = 43238;
  static constexpr unsigned IDS_ASK_DELETE = 43239;
  static constexpr unsigned IDS_ILLEGAL_NAME = 43242;
  static constexpr unsigned IDS_WRITE_FAILED = 43243;
  static constexpr unsigned IDS_FILE_HELD = 43244;
  static constexpr unsigned IDS_LOCK_REFUSED = 43245;

  explicit WireShapeRegDlg(plat::Window* parent = nullptr);

  std::u16string name;
  int shape = 0;
  double diameter = 0.236;  // inches, all five
  double thickness = 0.157;
  double width = 0.236;
  float cornerRadius = 0;
  double circumference = 0.709;
  // The profile file written; empty: the one of the program folder (WireShapeProfilePath).
  std::filesystem::path profileFile;

  bool Validate();
  void ShowFieldsForShape();
  void FocusControl(unsigned id);

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

 private:
  void OnShape(unsigned id);
  void OnChangeLength(unsigned id);
  void OnChangeCornerRadius();
  void OnOverwrite();
  void OnDelete();
  double* LengthField(unsigned id);
  template <class T>
  void CorrectTyping(unsigned id, T& field, T low, T high, unsigned message, const char16_t* format);
  const std::filesystem::path& File();
  // Writes the profile under `name` and ends with IDOK; a refusal or a failed write is said and
  // the dialog stays.
  void Store();
  // Says that the file was left as it was: held by another program, or not to be read or written.
  void SayWriteFailed(ProfileChange change);
  int Ask(unsigned stringId);
};
