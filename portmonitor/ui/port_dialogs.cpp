// The port page, the About box and the Option dialog.
#include "portmonitor/ui/port_dialogs.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/base/text.h"
#include "platform/spool/last_error.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "portmonitor/monitor/build_settings.h"

namespace qlport::ui {
namespace {

constexpr unsigned kMessageStyle = plat::MB_ICONERROR | 0x00010000;  // error icon, to the foreground
constexpr unsigned kOctetFields[] = {kFirstOctetEdit, kSecondOctetEdit, kThirdOctetEdit, kFourthOctetEdit};
constexpr unsigned kIpControls[] = {kIpGroup, kFirstOctetEdit, kSecondOctetEdit, kThirdOctetEdit, kFourthOctetEdit,
                                    1036, 1037, 1038};
constexpr char16_t kProductVersion[] = u"1.10.00";
constexpr char16_t kHiddenVersion[] = u"Ver9.00";

const PortUiStrings kStrings[kModelCount] = {{50, 52, 54}, {64, 60, 62}};

std::u16string String(std::uint32_t id) { return plat::ProgramResources().String(id); }

// Shift and the three letters held down while the box opens.
bool ChordHeld() {
  return plat::GetKeyState(plat::VK_SHIFT) < 0 && plat::GetKeyState('K') < 0 && plat::GetKeyState('E') < 0 &&
         plat::GetKeyState('L') < 0;
}

ChordReader& Chord() {
  static ChordReader reader = ChordHeld;
  return reader;
}

void Show(plat::Dialog& d, unsigned id, bool show) {
  if (plat::Window* w = d.GetDlgItem(id)) w->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
}
void Enable(plat::Dialog& d, unsigned id, bool enable) {
  if (plat::Window* w = d.GetDlgItem(id)) w->EnableWindow(enable);
}
void Limit(plat::Dialog& d, unsigned id, int chars) {
  if (auto* e = d.Item<plat::Edit>(id)) e->SetLimitText(chars);
}

}  // namespace

const PortUiStrings& ThisBuildStrings() {
  return kStrings[&ThisBuild() == &kPortBuilds[kModelK9] ? kModelK9 : kModelW4];
}

ScopedPortUiResources::ScopedPortUiResources() : own_(plat::Resources::Load(u"qlportui/Eng", u"qlportui/Eng")) {}

void SetChordReader(ChordReader reader) {
  Chord() = reader ? std::move(reader) : ChordReader(ChordHeld);
}

// ---- the port page ----

PortSettingPage::PortSettingPage(UiPortRecord& record) : PropertyPage(kPortSettingPage), record_(record) {}

bool PortSettingPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  const bool configuring = !record_.name.empty();
  Show(*this, kPrefixText, !configuring);
  Show(*this, kNameSuffixEdit, !configuring);
  Show(*this, kFullNameEdit, configuring);
  if (configuring) {
    SetDlgItemText(kFullNameEdit, record_.name);
  } else {
    Limit(*this, kNameSuffixEdit, 24);
    SetDlgItemText(kNameSuffixEdit, String(ThisBuildStrings().defaultSuffix));
  }
  std::u16string address = FieldText(record_.property.tcp.ipAddress);
  if (address.empty()) address = kFactoryAddress;
  std::size_t start = 0;
  for (unsigned field : kOctetFields) {
    Limit(*this, field, 3);
    const std::size_t dot = address.find(u'.', start);
    SetDlgItemText(field, address.substr(start, dot == std::u16string::npos ? std::u16string::npos : dot - start));
    start = dot == std::u16string::npos ? address.size() : dot + 1;
  }
  record_.focusPending = record_.focusControl = 0;
  Show(*this, kTestButton, false);
  EnableAddressFields();
  // This platform activates a page before it initialises it; the page is active from here on.
  record_.notifyChanges = record_.crossCheck = record_.messagesOn = 1;
  return true;
}

bool PortSettingPage::OnSetActive() {
  if (IsBuilt()) record_.notifyChanges = record_.crossCheck = record_.messagesOn = 1;
  return PropertyPage::OnSetActive();
}

void PortSettingPage::Message(std::uint32_t stringId, unsigned focusField, std::u16string text) {
  if (text.empty()) text = String(stringId);
  plat::MessageBox(this, text, ThisBuild().monitorName, kMessageStyle);
  if (focusField) {
    record_.focusPending = 1;
    record_.focusControl = focusField;
    GotoDlgCtrl(focusField);
  }
}

bool PortSettingPage::CheckOctetRange(unsigned field, int position) {
  const std::u16string text = GetDlgItemText(field).substr(0, 15);
  if (text.empty()) return true;
  const OctetCheck check = CheckOctet(ParseDecimal(text), position);
  std::uint32_t message = 0;
  std::u16string formatted;
  if (check == OctetCheck::OutOfRange) {
    message = kRangeMessage;
    formatted = plat::Format(String(kRangeMessage), OctetRangeAt(position).low, OctetRangeAt(position).high);
  } else if (check == OctetCheck::Reserved) {
    message = kReservedAddressMessage;
  }
  if (!message) return true;
  FieldMessage(message, field, formatted);
  return false;
}

void PortSettingPage::FieldMessage(std::uint32_t stringId, unsigned field, std::u16string text) {
  if (!record_.messagesOn) return;
  // No second box while one is up, nor from the checks the focus's way back to the field runs.
  record_.messagesOn = 0;
  Message(stringId, field, std::move(text));
  record_.messagesOn = 1;
}

bool PortSettingPage::ValidateAddressFields() {
  int position = 1;
  for (unsigned field : kOctetFields) {
    if (GetDlgItemText(field).empty()) {
      FieldMessage(kNoAddressMessage, field);
      return false;
    }
    if (!CheckOctetRange(field, position++)) return false;
  }
  std::u16string parts[4];
  for (int i = 0; i < 4; ++i) parts[i] = GetDlgItemText(kOctetFields[i]).substr(0, 15);
  const std::u16string host = plat::Format(String(kAddressFormat), parts[0], parts[1], parts[2], parts[3]);
  SetFieldText(record_.property.tcp.hostAddress, host);
  if (ResolveToDottedText(host, record_.property.tcp.ipAddress)) return true;
  Message(kBadAddressMessage, kFirstOctetEdit);
  return false;
}

bool PortSettingPage::OnKillActive() {
  const bool tcp = record_.property.kind == kPortKindTcp;
  if (!record_.name.empty()) return !tcp || ValidateAddressFields();
  const std::u16string fullName =
      plat::Format(String(kFullNameFormat), GetDlgItemText(kNameSuffixEdit).substr(0, 64));
  std::uint32_t refusal = 0;
  if (GetDlgItemText(kNameSuffixEdit).empty()) {
    refusal = kNoNameMessage;
  } else if (HasForbiddenCharacter(fullName)) {
    refusal = kForbiddenCharacterMessage;
  } else if (!PortNameIsNew(fullName, record_.server)) {
    refusal = kNameExistsMessage;
  }
  if (refusal) {
    Message(refusal, kNameSuffixEdit);
    return false;
  }
  if (tcp && !ValidateAddressFields()) return false;
  record_.newName = fullName.substr(0, kMaxNewNameChars);
  return true;
}

bool PortSettingPage::OnApply() {
  SetModified(false);
  return true;
}

void PortSettingPage::EnableAddressFields() {
  for (unsigned id : kIpControls) Enable(*this, id, record_.property.kind == kPortKindTcp);
}

void PortSettingPage::OnFieldFocus(unsigned id) {
  if ((id == kNameSuffixEdit || id == kFirstOctetEdit) && record_.focusPending) {
    // After a message the focus goes back to the field it named, wherever the box left it.
    record_.focusPending = 0;
    if (record_.focusControl != id) GotoDlgCtrl(record_.focusControl);
    return;
  }
  if (!record_.crossCheck) return;
  record_.crossCheck = 0;
  int position = 1;
  for (unsigned field : kOctetFields) {
    if (field != id && !CheckOctetRange(field, position)) break;
    ++position;
  }
  record_.crossCheck = 1;
}

bool PortSettingPage::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code == plat::EN_CHANGE) {
    if (record_.notifyChanges) SetModified(true);
    return true;
  }
  if (code == plat::EN_SETFOCUS) {
    if (id == kNameSuffixEdit || std::find(std::begin(kOctetFields), std::end(kOctetFields), id) != std::end(kOctetFields))
      OnFieldFocus(id);
    return true;
  }
  if (code == plat::BN_CLICKED && id == kVersionInfoButton) {
    VersionInfoDialog about(record_, this);
    about.DoModal();
    // The Option dialog may have changed the kind.
    EnableAddressFields();
    return true;
  }
  return PropertyPage::OnChildNotify(id, code, note);
}

// ---- the About box ----

VersionInfoDialog::VersionInfoDialog(UiPortRecord& record, plat::Window* parent)
    : Dialog(kVersionInfoDialog, parent), record_(record) {}

bool VersionInfoDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  SetDlgItemText(kProductText, String(ThisBuildStrings().product));
  SetDlgItemText(kVersionText, plat::Format(String(kVersionFormat), std::u16string(kProductVersion)));
  SetDlgItemText(kNoticeText, String(ThisBuildStrings().notice));
  const bool hidden = Chord()();
  if (hidden) {
    SetDlgItemText(kHiddenVersionText, kHiddenVersion);
    SetDlgItemText(kBuildText, String(kBuildLine));
  }
  Show(*this, kHiddenVersionText, hidden);
  Show(*this, kBuildText, hidden);
  Show(*this, kOptionButton, hidden);
  return true;
}

bool VersionInfoDialog::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code == plat::BN_CLICKED && id == kOptionButton) {
    OptionDialog option(record_, this);
    option.DoModal();
    return true;
  }
  return Dialog::OnChildNotify(id, code, note);
}

// ---- the Option dialog ----

OptionDialog::OptionDialog(UiPortRecord& record, plat::Window* parent) : Dialog(kOptionDialog, parent), record_(record) {}

bool OptionDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  const PortProperty& p = record_.property;
  CheckRadioButton(kNullRadio, kTcpRadio,
                   p.kind == kPortKindNull ? kNullRadio : p.kind == kPortKindFile ? kFileRadio : kTcpRadio);
  CheckDlgButton(kThroughputCheck, p.tcp.throughput ? 1 : 0);
  CheckDlgButton(kRawRadio, p.tcp.protocol == kProtocolRaw ? 1 : 0);
  CheckDlgButton(kLprRadio, p.tcp.protocol == kProtocolLpr ? 1 : 0);
  SetDlgItemText(kRawPortEdit, plat::Format(u"%u", p.tcp.rawPort));
  SetDlgItemText(kQueueEdit, FieldText(p.tcp.lprQueue));
  CheckDlgButton(kSpoolAllCheck, p.tcp.lprSpoolAll ? 1 : 0);
  UpdateEnabling();
  return true;
}

void OptionDialog::UpdateEnabling() {
  const bool tcp = IsDlgButtonChecked(kTcpRadio) == 1;
  const bool raw = tcp && IsDlgButtonChecked(kRawRadio) == 1;
  const bool lpr = tcp && IsDlgButtonChecked(kLprRadio) == 1;
  for (unsigned id : {1020u, unsigned(kRawRadio), unsigned(kLprRadio)}) Enable(*this, id, tcp);
  for (unsigned id : {1025u, 1015u, unsigned(kRawPortEdit)}) Enable(*this, id, raw);
  for (unsigned id : {1026u, 1012u, unsigned(kQueueEdit), unsigned(kSpoolAllCheck)}) Enable(*this, id, lpr);
}

void OptionDialog::OnOK() {
  PortProperty& p = record_.property;
  p.kind = IsDlgButtonChecked(kNullRadio) == 1 ? kPortKindNull
           : IsDlgButtonChecked(kFileRadio) == 1 ? kPortKindFile
                                                 : kPortKindTcp;
  p.tcp.throughput = IsDlgButtonChecked(kThroughputCheck) == 1 ? 1 : 0;
  if (IsDlgButtonChecked(kTcpRadio) == 1) {
    if (IsDlgButtonChecked(kRawRadio) == 1) {
      p.tcp.protocol = kProtocolRaw;
      p.tcp.rawPort = std::uint32_t(ParseDecimal(GetDlgItemText(kRawPortEdit)));
    } else if (IsDlgButtonChecked(kLprRadio) == 1) {
      p.tcp.protocol = kProtocolLpr;
      SetFieldText(p.tcp.lprQueue, GetDlgItemText(kQueueEdit).substr(0, 31));
      p.tcp.lprSpoolAll = IsDlgButtonChecked(kSpoolAllCheck) == 1 ? 1 : 0;
    }
  }
  EndDialog(plat::IDOK);
}

bool OptionDialog::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code == plat::BN_CLICKED && id == kInitButton) {
    CheckRadioButton(kNullRadio, kTcpRadio, kTcpRadio);
    CheckDlgButton(kRawRadio, 1);
    CheckDlgButton(kLprRadio, 0);
    SetDlgItemText(kRawPortEdit, u"9100");
    SetDlgItemText(kQueueEdit, u"");
    CheckDlgButton(kThroughputCheck, 0);
    CheckDlgButton(kSpoolAllCheck, 0);
    UpdateEnabling();
    return true;
  }
  const bool handled = Dialog::OnChildNotify(id, code, note);
  if (code == plat::BN_CLICKED && id != plat::IDOK && id != plat::IDCANCEL) UpdateEnabling();
  return handled;
}

int ShowPortSheet(plat::Window* parent, UiPortRecord& record) {
  ScopedPortUiResources resources;
  PortSettingPage page(record);
  plat::PropertySheet sheet(ThisBuild().monitorName, parent);
  sheet.AddPage(&page);
  const std::intptr_t result = sheet.DoModal();
  if (result == -1) return -1;
  return result == plat::IDOK ? 1 : 0;
}

}  // namespace qlport::ui
