/*
 * Turns a printer's raw status record into the texts of two dialogs, general information and
 * ribbon details. The two Build functions read the record at offsets that depend on the model and
 * return a map from control ID to text, which the dialogs copy into their controls when they open.
 * Rows start with the "no value" text and are overwritten only where the record has something to
 * show, so an early return leaves a complete dialog. CInfoDlg opens CRbnInfoDlg with the same
 * texts, printer name and status.
 */
#include "statusmonitor/info_dialogs.h"

#include <cstdio>
#include <string>

#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/ui_types.h"
#include "statusmonitor/owner_draw.h"

namespace smon {

namespace {

// The format must take exactly one int. The result is cut at 63 characters, enough for the short
// number rows built here.
std::u16string Format(const char* format, int a) {
  char text[64];
  std::snprintf(text, sizeof text, format, a);
  return plat::FromUtf8(text);
}

// The format comes from the string table, so each language can order its date in its own way; it
// must take no more than three ints, passed as year, month and day.
std::u16string Format3(const std::u16string& format, int a, int b, int c) {
  char text[64];
  std::snprintf(text, sizeof text, plat::ToUtf8(format).c_str(), a, b, c);
  return plat::FromUtf8(text);
}

// The high byte is the major number and the low byte the minor one, padded to two digits: 0x0105
// gives "Ver  1.05" and 0x011E gives "Ver  1.30".
std::u16string Version(std::uint16_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "Ver  %d.%02d", value >> 8, value & 0xFF);
  return plat::FromUtf8(text);
}

// For the counters stored with the highest byte first, unlike the fields read through
// plat::GetU32. The bytes 00 00 01 02 give 258.
std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t o) {
  return (std::uint32_t(b[o]) << 24) | (std::uint32_t(b[o + 1]) << 16) | (std::uint32_t(b[o + 2]) << 8) | b[o + 3];
}

// Byte positions in the status record. OffsetsOf fills them by position, so the order of the
// members here must match both of its lists.
struct Offsets {
  std::size_t tagState, region, total, product, colour, item, day, month, year, used, width, checksum, format, key,
      uid, serial, head;
};
// W4 keeps these fields four bytes earlier than the other models, except the serial number, which
// is two bytes earlier (45 against 47).
Offsets OffsetsOf(SmonModel model) {
  if (model == SmonModel::W4) return {116, 104, 110, 88, 100, 92, 80, 81, 82, 96, 108, 112, 114, 84, 72, 45, 62};
  return {120, 108, 114, 92, 104, 96, 84, 85, 86, 100, 112, 116, 118, 88, 76, 47, 66};
}

// Monitor version of this build ("Ver  1.30.00" in A9/K9).
std::u16string MonitorVersion(SmonModel model) {
  switch (model) {
    case SmonModel::W4: return u"Ver  1.60.00";
    case SmonModel::A7: return u"Ver  1.40.00";
    default: return u"Ver  1.30.00";
  }
}

}  // namespace

// A status code of 900 or more means that the printer gave no usable data, so only the rows that
// do not depend on the record are filled. The record must be long enough for all offsets of its
// model, since nothing here checks its size.
DialogTexts BuildInfoTexts(const StatusTexts& texts, std::span<const std::uint8_t> status) {
  const SmonLayout& layout = texts.layout();
  const Offsets o = OffsetsOf(layout.model);
  const std::u16string none = texts.NoValue();
  DialogTexts t;
  const bool unreachable = plat::GetU16(status, layout.statusCode) >= 900;
  if (layout.model == SmonModel::A7) {
    // The A7 dialog has the three rows of its own template only.
    t[1036] = MonitorVersion(layout.model);
    t[1038] = unreachable ? none : Version(plat::GetU16(status, layout.firmware));
    t[1062] = texts.String(kA7NoticeString);
    return t;
  }
  t[10539] = MonitorVersion(layout.model);
  t[10591] = texts.String(layout.model == SmonModel::K9 ? 20 : layout.model == SmonModel::W4 ? kW4NoticeString : 24);
  // Placeholders first: the returns and conditions below then need not care which rows they leave
  // out.
  for (unsigned id : {10543u, 10552u, 10553u, 10554u, 10512u, 10593u, 10594u, 10595u, 10596u}) t[id] = none;
  if (unreachable) return t;
  t[10543] = Version(plat::GetU16(status, layout.firmware));
  const std::int16_t tag = plat::GetI16(status, o.tagState);
  // Tag states that mean no ribbon data can be shown. State 3 is among them for the other models,
  // but on W4 the ribbon rows are still filled.
  const bool noRibbon = layout.model == SmonModel::W4 ? (tag == -1 || tag == 4 || tag == 6)
                                                      : (tag == -1 || tag == 3 || tag == 4 || tag == 6);
  if (!noRibbon) {
    // Whole metres, with the rest dropped: 9150 gives "91m".
    t[10552] = Format("%dm", plat::GetU16(status, o.total) / 100);
    t[10512] = Format3(texts.String(12), plat::GetU16(status, o.year), status[o.month], status[o.day]);
    // With this region value, the product name and item code keep their placeholders, while length
    // and date are still shown. W4 is exempt from the test.
    const bool europe = layout.model != SmonModel::W4 && plat::GetU16(status, o.region) == 'l';
    if (!europe) {
      t[10553] = texts.FormatRibbonProductName(char(status[o.product]), plat::GetU16(status, o.product + 1),
                                               char(status[o.product + 3]), plat::GetU32(status, o.colour)).text;
      // The item code is a 24-bit number with its lowest byte first: 56 34 12 becomes 0x123456.
      t[10554] = FormatRibbonItemCode(status[o.item] | (status[o.item + 1] << 8) | (status[o.item + 2] << 16));
    }
  }
  // The network rows do not depend on the ribbon. They are filled for A9 too, whose dialog hides
  // them afterwards. The three IPv4 addresses lie one after another, four bytes each.
  t[10593] = FormatMacAddress(status.subspan(layout.macAddress).first<6>());
  t[10594] = FormatIpv4Address(status.subspan(layout.ipAddress).first<4>());
  t[10595] = FormatIpv4Address(status.subspan(layout.ipAddress + 4).first<4>());
  t[10596] = FormatIpv4Address(status.subspan(layout.ipAddress + 8).first<4>());
  return t;
}

// Fills the printer's own rows first and the ribbon rows only if a tag was read. The record must
// be long enough for its model; the W4 counters alone reach up to byte 159.
DialogTexts BuildRibbonInfoTexts(const StatusTexts& texts, std::span<const std::uint8_t> status) {
  const SmonLayout& layout = texts.layout();
  const Offsets o = OffsetsOf(layout.model);
  const std::u16string none = texts.NoValue();
  DialogTexts t;
  t[10622] = texts.String(9999);
  const std::int16_t tag = plat::GetI16(status, o.tagState);
  const bool unreachable = plat::GetU16(status, layout.statusCode) >= 900;
  const unsigned ribbonIds[] = {10553, 10554, 10555, 10556, 10557, 10552, 10559, 10562, 10512, 10514, 10516, 10518, 10520};
  const unsigned monitorIds[] = {10609, 10610, 10611, 10612, 10613, 10614};
  for (unsigned id : ribbonIds) t[id] = none;
  for (unsigned id : monitorIds) t[id] = none;
  if (unreachable) return t;
  char text[64];
  // The printer's own fields.
  std::u16string serial;
  // Takes exactly nine bytes, one character each, without looking for a terminator.
  for (int i = 0; i < 9; ++i) serial.push_back(char16_t(status[o.serial + i]));
  t[10609] = serial;
  t[10610] = Format("%dC", plat::GetU16(status, o.head));
  if (layout.model == SmonModel::W4) {
    // The W4 record's length counters take the rows of tear-off, tape, buffers and ribbons.
    for (unsigned i = 0; i < 4; ++i)
      t[10611 + i] = plat::FromUtf8(std::to_string(plat::GetU32(status, 144 + 4 * i)) + "mm");
  } else {
    t[10611] = Format("%dmm", plat::GetI16(status, layout.peelOff));
    const std::uint16_t tape = plat::GetU16(status, layout.remainingTape);
    // 0xFFFF marks an unknown amount of tape, so the placeholder is shown instead of 65535 mm.
    t[10612] = tape == 0xFFFF ? none : Format("%d mm", tape);
    // Windows-style control text shows a doubled ampersand as a single one; one alone would be
    // taken as a shortcut mark.
    std::snprintf(text, sizeof text, "R:%ld && B:%ld", long(BigEndian32(status, 124)), long(BigEndian32(status, 128)));
    t[10613] = plat::FromUtf8(text);
    t[10614] = Format("%ld", int(BigEndian32(status, 132)));
  }
  // Only -1 stops here. The states that BuildInfoTexts treats as no ribbon still show their fields
  // in this dialog, together with the word for the state.
  if (tag == -1) return t;
  t[10553] = texts.FormatRibbonProductName(char(status[o.product]), plat::GetU16(status, o.product + 1),
                                           char(status[o.product + 3]), plat::GetU32(status, o.colour)).text;
  t[10554] = FormatRibbonItemCode(status[o.item] | (status[o.item + 1] << 8) | (status[o.item + 2] << 16));
  t[10555] = texts.RegionCodeToName(plat::GetU16(status, o.region)).text;
  t[10556] = texts.RibbonCodeToUpperName(plat::GetU32(status, o.colour)).text;
  t[10557] = Format("%dmm", plat::GetU16(status, o.width));
  t[10552] = Format("%dm", plat::GetU16(status, o.total) / 100);
  const std::uint16_t usedFlag = plat::GetU16(status, o.region + 2);
  static const char16_t* kTagWords[] = {u" Genuine", u" Imitate",  u" Empty",   u" TP_Warn",
                                        u" TP_Err",  u" Rewrite", u" Tagless", u" DefLocale"};
  // Joins two facts: the flag right behind the region code picks the first text, and the tag state
  // picks the word. Tag 2 adds " Empty", and a state outside 0 to 7 adds " Unknown". The words
  // begin with a space because they follow another text.
  t[10559] = (usedFlag == 251 ? texts.String(600) : usedFlag == 231 ? texts.String(601) : none) +
             (tag >= 0 && tag <= 7 ? kTagWords[tag] : u" Unknown");
  // The used length is shown in millimetres as stored, while the total above is divided down to
  // metres.
  t[10562] = Format("%dmm", int(plat::GetU32(status, o.used)));
  t[10512] = Format3(texts.String(12), plat::GetU16(status, o.year), status[o.month], status[o.day]);
  // Padded to four digits, so 0x2F appears as "002F".
  t[10514] = Format("%.4X", plat::GetU16(status, o.checksum));
  t[10516] = Version(plat::GetU16(status, o.format));
  std::snprintf(text, sizeof text, "%.2X%.2X%.2X%.2X", status[o.key], status[o.key + 1], status[o.key + 2], status[o.key + 3]);
  t[10518] = plat::FromUtf8(text);
  std::u16string uid;
  // Two hex digits for each of the eight bytes in record order, giving 16 characters.
  for (int i = 0; i < 8; ++i) uid += Format("%.2X", status[o.uid + i]);
  t[10520] = uid;
  return t;
}

// The template is chosen through the parameter texts, not texts_, because the base class is
// constructed before the members.
CRbnInfoDlg::CRbnInfoDlg(const StatusTexts& texts, std::u16string printerName, std::span<const std::uint8_t> status,
                         plat::Window* owner)
    : plat::Dialog(texts.layout().model == SmonModel::W4 ? kW4RibbonInfoTemplate : 10004, owner), texts_(texts), printerName_(std::move(printerName)), status_(status) {}

bool CRbnInfoDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Puts the printer name in front of the title from the template, so this must run only once per
  // dialog.
  SetWindowText(printerName_ + GetWindowText());
  logo_ = plat::LoadBitmapResource(kSmallLogoBitmap);
  PaintPicture(*this, 10565, logo_);
  for (const auto& [id, text] : BuildRibbonInfoTexts(texts_, status_)) SetDlgItemText(id, text);
  return true;
}

// Button 10521 closes the dialog; other clicks and notifications go on to the base class.
bool CRbnInfoDlg::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code != plat::BN_CLICKED) return plat::Dialog::OnChildNotify(id, code, note);
  if (id == 10521) {
    EndDialog(0);
    return true;
  }
  return plat::Dialog::OnChildNotify(id, code, note);
}

// A7 has a template of its own, matching the three rows that BuildInfoTexts returns for it.
CInfoDlg::CInfoDlg(const StatusTexts& texts, std::u16string printerName, std::span<const std::uint8_t> status,
                   plat::Window* owner)
    : plat::Dialog(texts.layout().model == SmonModel::A7 ? kA7InfoTemplate : 10002, owner), texts_(texts), printerName_(std::move(printerName)), status_(status) {}

bool CInfoDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetWindowText(printerName_ + GetWindowText());
  logo_ = plat::LoadBitmapResource(kSmallLogoBitmap);
  PaintPicture(*this, 10558, logo_);
  for (const auto& [id, text] : BuildInfoTexts(texts_, status_)) SetDlgItemText(id, text);
  // The A9 build shows no network settings.
  if (texts_.layout().model == SmonModel::A9)
    for (unsigned id : {10600u, 10601u, 10602u, 10603u, 10604u, 10593u, 10594u, 10595u, 10596u})
      if (auto* c = GetDlgItem(id)) c->ShowWindow(plat::SW_HIDE);
  // The service chord (Shift and D held as the dialog opens) shows "Details".
  if ((plat::GetKeyState(plat::VK_SHIFT) & 0x8000) && (plat::GetKeyState('D') & 0x8000) &&
      texts_.layout().model != SmonModel::A7)
    if (auto* c = GetDlgItem(10541)) c->ShowWindow(plat::SW_SHOW);
  return true;
}

bool CInfoDlg::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code != plat::BN_CLICKED) return plat::Dialog::OnChildNotify(id, code, note);
  if (id == 10521) {
    EndDialog(0);
    return true;
  }
  // The model is tested here as well as where the button is shown, so the details never open for
  // A7. DoModal blocks, so the local dialog object lives until the user closes it.
  if (id == 10541 && texts_.layout().model != SmonModel::A7) {
    CRbnInfoDlg details(texts_, printerName_, status_, this);
    details.DoModal();
    return true;
  }
  return plat::Dialog::OnChildNotify(id, code, note);
}

}  // namespace smon
