#pragma once
// The port dialogs: the one-page "Port Setting" sheet (port name when adding, the printer's
// IPv4 address), its "Version Info" box and the hidden "Option" dialog (port kind, throughput
// report, protocol, raw port, LPR queue). They edit the UiPortRecord directly.

#include <cstdint>
#include <functional>

#include "platform/system/resources.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"
#include "portmonitor/ui/port_ui.h"

namespace qlport::ui {

enum PortDialogId : unsigned {
  kVersionInfoDialog = 100,
  kPortSettingPage = 101,
  kOptionDialog = 102,
};

// Control ids of the dialogs.
enum PortControlId : unsigned {
  kVersionInfoButton = 1000,
  kNameSuffixEdit = 1003,
  kFirstOctetEdit = 1009,
  kPrefixText = 1019,
  kIpGroup = 1021,
  kFullNameEdit = 1034,
  kSecondOctetEdit = 1035,
  kThirdOctetEdit = 1039,
  kFourthOctetEdit = 1040,
  kTestButton = 1041,
  kHiddenVersionText = 1001,
  kVersionText = 1002,
  kBuildText = 1006,
  kOptionButton = 1008,
  kProductText = 1028,
  kNoticeText = 1029,
  kNullRadio = 1004,
  kFileRadio = 1005,
  kTcpRadio = 1007,
  kRawRadio = 1010,
  kLprRadio = 1011,
  kQueueEdit = 1013,
  kSpoolAllCheck = 1014,
  kRawPortEdit = 1016,
  kThroughputCheck = 1017,
  kInitButton = 1027,
};

// String ids of the user interface's table.
enum PortStringId : std::uint32_t {
  kNoNameMessage = 3,
  kNameExistsMessage = 4,
  kNoAddressMessage = 5,
  kBadAddressMessage = 6,
  kFullNameFormat = 7,
  kVersionFormat = 8,
  kBuildLine = 9,
  kAddressFormat = 10,
  kRangeMessage = 11,
  kReservedAddressMessage = 28,
  kForbiddenCharacterMessage = 29,
};

// The model's own rows of the string table.
struct PortUiStrings {
  std::uint32_t notice;
  std::uint32_t defaultSuffix;
  std::uint32_t product;
};
const PortUiStrings& ThisBuildStrings();

// The library's resource set in place of the program's while its dialogs run on this thread.
class ScopedPortUiResources {
 public:
  ScopedPortUiResources();

 private:
  plat::ModuleResources own_;
};

// Whether the hidden-mode chord (Shift and the letters K, E, L) is held; tests may replace it.
using ChordReader = std::function<bool()>;
void SetChordReader(ChordReader reader);

class PortSettingPage : public plat::PropertyPage {
 public:
  explicit PortSettingPage(UiPortRecord& record);
  bool OnInitDialog() override;
  bool OnSetActive() override;
  // The checks of the page: a refused input keeps the sheet open with the field focused.
  bool OnKillActive() override;
  bool OnApply() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

  // One octet field (position 1 to 4): empty passes; out of range or reserved is refused.
  bool CheckOctetRange(unsigned field, int position);
  bool ValidateAddressFields();

 private:
  void Message(std::uint32_t stringId, unsigned focusField, std::u16string text = {});
  // A field's message, shown only while messages are on.
  void FieldMessage(std::uint32_t stringId, unsigned field, std::u16string text = {});
  // A name or octet field gained the focus: the focus owed after a message, or a check of the
  // other octet fields.
  void OnFieldFocus(unsigned id);
  void EnableAddressFields();
  UiPortRecord& record_;
};

class VersionInfoDialog : public plat::Dialog {
 public:
  VersionInfoDialog(UiPortRecord& record, plat::Window* parent);
  bool OnInitDialog() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

 private:
  UiPortRecord& record_;
};

class OptionDialog : public plat::Dialog {
 public:
  OptionDialog(UiPortRecord& record, plat::Window* parent);
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

 private:
  void UpdateEnabling();
  UiPortRecord& record_;
};

// The modal sheet: 1 after OK, 0 after Cancel, -1 when it could not be shown.
int ShowPortSheet(plat::Window* parent, UiPortRecord& record);

}  // namespace qlport::ui
