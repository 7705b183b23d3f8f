// The text pages' shared fields, checks, character height and lists.
#include "design/wiremarking/wire_text_page.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <cwchar>

#include "design/document/document_view.h"
#include "design/shell/dialogs/color_combo.h"
#include "design/shell/model_flags.h"
#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_dialog_fields.h"
#include "design/text/draw_text.h"
#include "design/text/face_name.h"
#include "design/wiremarking/wire_wizard_dlg.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text_metrics.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

// The colour indices the text colour list offers, in their order.
constexpr std::array<int, 24> kTextColors{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 38, 39, 40, 0,
                                          28, 29, 30, 31, 32, 33, 34, 35, 36, 37};

// Copies unit by unit, so a surrogate pair stays two wide characters; the number readers below
// stop at either half.
std::wstring Wide(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

// A whole-text integer as the C library reads it; nullopt when characters are left over. The
// 32-bit limits stand for an overflow, as the C library's long of the platform gives them.
struct ReadInteger {
  // True when at least one digit was read and nothing follows it. Leading blanks pass, as wcstoll
  // skips them; a trailing blank does not.
  bool whole = false;
  long long value = 0;
};
ReadInteger ReadWholeInteger(const std::u16string& s) {
  const std::wstring w = Wide(s);
  wchar_t* end = nullptr;
  // wcstoll sets errno only on failure, so an ERANGE left by an earlier call would turn a good
  // number into a limit.
  errno = 0;
  const long long v = std::wcstoll(w.c_str(), &end, 10);
  ReadInteger r;
  r.whole = end != w.c_str() && *end == 0;
  // Typed "3000000000" fits 64 bits but comes out as 2147483647. A caller therefore takes either
  // limit as an overflow and cannot tell it from the same number typed exactly.
  r.value = std::clamp<long long>(errno == ERANGE ? (v < 0 ? LLONG_MIN : LLONG_MAX) : v, INT_MIN, INT_MAX);
  return r;
}

// The ascent of `face` at height `t` in the units of the height.
int Ascent(const std::u16string& face, int t) {
  plat::LogFont lf;
  lf.lfHeight = t;
  lf.lfCharSet = 1;
  lf.lfOutPrecision = 4;
  lf.lfClipPrecision = 16;
  lf.lfQuality = 2;
  lf.lfPitchAndFamily = 0;
  std::array<char16_t, kFaceBufferLength> buffer{};
  // The cut leaves the last place of the buffer for the terminating zero.
  const std::u16string cut = face.substr(0, kFaceBufferLength - 1);
  CopyFaceName(buffer.data(), cut.c_str());
  lf.lfFaceName = buffer.data();
  plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
  dc.SelectObject(plat::Font::Create(lf));
  plat::OutlineTextMetrics otm;
  // A face without outline metrics gives -1, which callers tell from a height by its sign.
  if (dc.GetOutlineTextMetrics(&otm) == 0) return -1;
  // When the outline ascent is 0, the cell ascent less the internal leading stands in for it.
  return otm.otmAscent != 0 ? otm.otmAscent : otm.otmTextMetrics.tmAscent - otm.otmTextMetrics.tmInternalLeading;
}

}  // namespace

std::vector<std::u16string> EditLines(const std::u16string& text) {
  std::vector<std::u16string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Steps onto the line feed of a CR LF pair, so that the pair breaks once. A lone CR or LF
    // breaks too: "a\r\nb\r" gives "a", "b" and an empty last line.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    if (text[i] == u'\n' || text[i] == u'\r') lines.emplace_back();
    else lines.back() += text[i];
  }
  return lines;
}

void ClearTextFitting(CDrawText& box) {
  box.m_dPitch = 0.0;
  box.m_dLineSpacing = 0.0;
  box.m_rcMargin = {};
  box.m_dMarginRatio = {};
  box.m_nExtraFlag = 0;
  box.m_strExtra.clear();
}

// The lines are taken as given and not checked against the text, so the caller must pass those
// that belong to it, as EditLines splits them.
void SetBoxText(CDrawText& box, const std::u16string& text, const std::vector<std::u16string>& lines) {
  box.m_strText = text;
  // The count field has 16 bits: a longer text is counted as 65535 instead of wrapping round,
  // while the text itself is stored whole.
  box.m_nCharCount = static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 0xFFFF));
  box.m_aLines = lines;
  box.m_nLineCount = static_cast<int>(lines.size());
}

std::u16string InchText(int tenthMm) { return plat::Format(u"%.2f", double(CTavikApp::TenthMmToInch(tenthMm))); }

// What follows the number is ignored ("0.5x" reads as 0.5), so a caller that must refuse leftovers
// has to look at the end itself, as OnEnChangeSize does.
double LeadingDecimal(const std::u16string& text) { return std::wcstod(Wide(text).c_str(), nullptr); }

long LeadingInteger(const std::u16string& text) {
  const long long v = std::wcstoll(Wide(text).c_str(), nullptr, 10);
  return static_cast<long>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The wizard is held by a plain pointer and not owned; it may be null, and the methods here test
// it before use.
WireTextPage::WireTextPage(unsigned templateId, const WireTextPageIds& ids, WireWizardDlg* wizard)
    : plat::Dialog(templateId, nullptr), wizardBase(wizard), tids_(ids) {}

// Defined here because the header only declares CColorComboBox, and destroying the unique_ptr
// needs the complete type.
WireTextPage::~WireTextPage() = default;

void WireTextPage::NotifyPreview() {
  if (ready != 1 || !wizardBase) return;
  switch (wizardBase->previewMode) {
    case 0: wizardBase->DrawMarkingPreview(); break;
    case 1: wizardBase->DrawLabelPreview(); break;
    case 2: wizardBase->DrawPlacementPreview(); break;
    default: break;
  }
}

bool WireTextPage::PreTranslateKey(int virtualKey) {
  // Enter and Escape go on to the focused control and the wizard; the page never ends on them.
  if (virtualKey == plat::VK_RETURN || virtualKey == plat::VK_ESCAPE) return false;
  return plat::Dialog::PreTranslateKey(virtualKey);
}

bool WireTextPage::Checked(unsigned id) const { return IsDlgButtonChecked(id) == 1; }

bool WireTextPage::AddFontName(const std::u16string& face) {
  auto* fonts = Item<plat::ComboBox>(tids_.font);
  if (!fonts) return false;
  if (fonts->FindStringExact(-1, face) >= 0) return true;
  return fonts->AddString(face) >= 0;
}

void WireTextPage::FillFontList() {
  auto* fonts = Item<plat::ComboBox>(tids_.font);
  if (!fonts) return;
  // Emptied first, so that filling again does not leave the previous entries behind.
  fonts->ResetContent();
  if (fontName.empty()) fonts->AddString(u"");
  const CTavikApp& app = theApp();
  // Faces beginning with "@" are the variants for vertical writing and are not offered.
  for (const std::u16string& face :
       text_dialog::OfferedFaces([&app](std::uint8_t charset) { return app.m_modelInfo.IsCharsetAllowed(charset); }))
    if (!face.empty() && face[0] != u'@') AddFontName(face);
  // This choice stands when the face is not found and the view does not have exactly one object
  // selected.
  fonts->SetCurSel(0);
  // The first entry beginning with the face (any case), else the installed stand-in of the face.
  int at = -1;
  // A beginning is enough: "Arial" settles on "Arial Black" if that is listed before it. An empty
  // face matches the first entry.
  for (int i = 0; i < fonts->GetCount() && at < 0; ++i) {
    const std::u16string entry = fonts->GetLBText(i);
    if (entry.size() >= fontName.size() && plat::EqualsNoCase(std::u16string_view(entry).substr(0, fontName.size()), fontName))
      at = i;
  }
  if (at < 0) at = text_dialog::FindFace(*fonts, fontName);
  if (at >= 0) {
    fonts->SetCurSel(at);
    return;
  }
  CDocumentView* view = wizardBase ? wizardBase->view : nullptr;
  if (view && view->GetSelection().size() == 1) {
    plat::MessageBoxById(IDS_CANNOT_FIND_FONT, plat::MB_ICONEXCLAMATION, this);
    // With nothing chosen, TakeChosenFace refuses while the page still holds a face, so the user
    // has to pick one.
    fonts->SetCurSel(-1);
  }
}

bool WireTextPage::TakeChosenFace() {
  auto* fonts = Item<plat::ComboBox>(tids_.font);
  const int chosen = fonts ? fonts->GetCurSel() : -1;
  if (chosen < 0) return fontName.empty();
  fontName = text_dialog::ChosenFace(*fonts, chosen, fontName);
  return true;
}

unsigned WireTextPage::CheckSizeAndWidth() {
  // The limits are in 1/10 mm, 1 mm to 3200 mm. The typing bounds of OnEnChangeSize fall inside
  // them: 0.04 inch is 1.016 mm and 125.98 inches are 3199.892 mm.
  const int t = CTavikApp::InchToTenthMm(static_cast<float>(LeadingDecimal(textSizeText)));
  // The box itself is asked as well, because emptying it leaves the last accepted text in the
  // field, which would pass alone.
  if (GetDlgItemText(tids_.size).empty() || t < 10 || t > 32000) {
    plat::MessageBoxById(IDS_SIZE_RANGE, plat::MB_OK, this);
    return tids_.size;
  }
  const long w = LeadingInteger(textWidthPercentText);
  if (GetDlgItemText(tids_.width).empty() || w < 1 || w > 32000) {
    plat::MessageBoxById(IDS_WIDTH_RANGE, plat::MB_OK, this);
    return tids_.width;
  }
  return 0;
}

void WireTextPage::FillColorList() {
  auto* box = Item<plat::ComboBox>(tids_.color);
  if (!box) return;
  // The process colours 28 to 37 only on a CMYK model, each with its name.
  const bool cmyk = IsCmykModel(theApp().m_modelFlags);
  // A CMYK model is offered all 24 colours, another one the 14 outside 28 to 37.
  std::vector<int> offered;
  for (int c : kTextColors)
    if (cmyk || c < 28 || c > 37) offered.push_back(c);
  colorCombo_ = std::make_unique<CColorComboBox>(*box);
  // The name strings follow the colours in order: 28 is string 43198 and 37 is string 43207.
  for (int c = 28; c <= 37; ++c) colorCombo_->m_names[std::size_t(c)] = CTavikApp::LoadStringRes(43198 + unsigned(c - 28));
  colorCombo_->SetColors(offered, textColor);
}

void WireTextPage::CalcCharHeight() {
  const int t = CTavikApp::InchToTenthMm(static_cast<float>(LeadingDecimal(textSizeText)));
  const auto* fonts = Item<plat::ComboBox>(tids_.font);
  // The face comes from the list's choice, not from fontName, so the height agrees with what the
  // list shows.
  const int chosen = fonts ? fonts->GetCurSel() : -1;
  const std::u16string face = chosen >= 0 ? fonts->GetLBText(chosen) : u"";
  // A size out of range or no face clears the height, so no outdated one stays on show.
  if (t < 10 || t > 32000 || face.empty()) {
    charHeightText.clear();
    return;
  }
  int h = Ascent(face, t);
  if (h < 0) {
    const int h500 = Ascent(face, 500);
    // A face without outline metrics at either height shows no character height.
    if (h500 < 0) {
      charHeightText.clear();
      return;
    }
    // Scales the ascent measured at height 500: with 450 there, a size of 60 gives 450 * 60 / 500
    // = 54, or 5.4 mm, shown as "0.21" inch. Fractions of 1/10 mm are dropped.
    h = static_cast<int>(static_cast<double>(h500) * t / 500.0);
  }
  charHeightText = InchText(h);
}

void WireTextPage::ShowCharHeight() {
  if (theApp().m_modelInfo.GetMD5()) {
    CalcCharHeight();
    SetDlgItemText(tids_.charHeight, charHeightText);
  } else {
    for (unsigned id : {tids_.charHeightLabel, tids_.charHeight, tids_.charHeightUnit})
      if (plat::Control* c = GetDlgItem(id)) c->ShowWindow(plat::SW_HIDE);
  }
}

void WireTextPage::SetAlignmentTips(std::initializer_list<std::pair<unsigned, unsigned>> buttonTips) {
  for (const auto& [button, tip] : buttonTips)
    if (plat::Control* c = GetDlgItem(button)) c->SetToolTip(CTavikApp::LoadStringRes(tip));
}

void WireTextPage::SetAlignmentBitmaps(unsigned left, unsigned center, unsigned right, bool enabled) {
  // The bitmap ids do not run in button order (center is 290, right 289), so each button is paired
  // with its own.
  const std::pair<unsigned, unsigned> buttons[3] = {{left, IDB_ALIGN_LEFT}, {center, IDB_ALIGN_CENTER}, {right, IDB_ALIGN_RIGHT}};
  for (const auto& [id, bitmap] : buttons)
    if (auto* b = Item<plat::Button>(id)) {
      b->SetBitmap(bitmap);
      b->EnableWindow(enabled);
    }
}

void WireTextPage::OnEnChangeSize() {
  const std::u16string s = GetDlgItemText(tids_.size);
  // An emptied box keeps the last accepted text, so the user can clear it and type anew;
  // CheckSizeAndWidth refuses it if it stays empty.
  if (s.empty()) return;
  const std::wstring w = Wide(s);
  wchar_t* end = nullptr;
  std::wcstod(w.c_str(), &end);
  if (end != w.c_str() && *end == 0) {
    textSizeText = s;
  } else if (s == u".") {
    // A decimal point alone is the start of a number: kept without a word.
  } else {
    plat::MessageBoxById(IDS_SIZE_RANGE, plat::MB_OK, this);
    // The text put back must itself be acceptable; a "0" kept while typing becomes "0.04".
    if (LeadingDecimal(textSizeText) < 0.04) textSizeText = u"0.04";
    SetDlgItemText(tids_.size, textSizeText);
  }
  const double v = LeadingDecimal(textSizeText);
  // A zero may be the start of "0.05", so it is kept without a message or preview and left for
  // CheckSizeAndWidth to refuse.
  if (v == 0) return;
  if (v < 0.04) {
    plat::MessageBoxById(IDS_SIZE_RANGE, plat::MB_OK, this);
    textSizeText = u"0.04";
    SetDlgItemText(tids_.size, textSizeText);
  } else if (v > 125.98) {
    plat::MessageBoxById(IDS_SIZE_RANGE, plat::MB_OK, this);
    textSizeText = u"125.98";
    SetDlgItemText(tids_.size, textSizeText);
  }
  const auto* fonts = Item<plat::ComboBox>(tids_.font);
  if (theApp().m_modelInfo.GetMD5() && fonts && fonts->GetCurSel() >= 0) {
    CalcCharHeight();
    SetDlgItemText(tids_.charHeight, charHeightText);
  }
  NotifyPreview();
}

void WireTextPage::OnCbnSelchangeWidth() {
  const auto* box = Item<plat::ComboBox>(tids_.width);
  const int at = box ? box->GetCurSel() : -1;
  // Read from the list entry, since the combo box's edit still shows the old text while this
  // notification runs.
  if (at >= 0) textWidthPercentText = box->GetLBText(at);
  NotifyPreview();
}

void WireTextPage::OnCbnEditchangeWidth() {
  auto* box = Item<plat::ComboBox>(tids_.width);
  if (!box) return;
  const std::u16string s = box->GetWindowText();
  if (s.empty()) return;
  const ReadInteger r = ReadWholeInteger(s);
  // With "100" held, typing "9999999999" brings "100" back on the wrap-around page; the flag page
  // stores it, reads it as 2147483647 and ends at "32000". A number such as 40000 becomes "32000"
  // on both.
  const bool overflow = r.value == INT_MAX || r.value == INT_MIN;
  if (r.whole && (!overflow || saturateHugeWidth)) {
    // The flag page keeps a number past the range and saturates it below.
    textWidthPercentText = s;
  } else {
    plat::MessageBoxById(IDS_WIDTH_RANGE, plat::MB_OK, this);
    if (LeadingInteger(textWidthPercentText) < 1) textWidthPercentText = u"1";
    box->SetWindowText(textWidthPercentText);
  }
  const long w = LeadingInteger(textWidthPercentText);
  // Zero stays in the field without a preview; CheckSizeAndWidth refuses it later.
  if (w == 0) return;
  if (w < 1 || w > 32000) {
    plat::MessageBoxById(IDS_WIDTH_RANGE, plat::MB_OK, this);
    textWidthPercentText = w < 1 ? u"1" : u"32000";
    box->SetWindowText(textWidthPercentText);
  }
  NotifyPreview();
}

void WireTextPage::OnCbnSelchangeTextColor() {
  const auto* box = Item<plat::ComboBox>(tids_.color);
  const int at = box ? box->GetCurSel() : -1;
  // The entry's data holds the colour index; its position will not do, as the eleventh colour
  // offered is 38.
  if (at >= 0) textColor = static_cast<int>(box->GetItemData(at));
  NotifyPreview();
}

void WireTextPage::OnStyleClicked() {
  // The exchange's own checks may refuse a field; the boxes are read and written back all the same.
  UpdateData(true);
  // A three-state box reports 2 for its mixed state; the write-back below then shows it unchecked.
  for (int* v : {&bold, &italic, &underline})
    if (*v > 1) *v = 0;
  UpdateData(false);
  NotifyPreview();
}

void WireTextPage::OnCbnSelchangeFont() {
  const auto* fonts = Item<plat::ComboBox>(tids_.font);
  const int at = fonts ? fonts->GetCurSel() : -1;
  const std::u16string face = at >= 0 ? fonts->GetLBText(at) : u"";
  if (face == fontName) return;
  fontName = face;
  if (wizardBase) {
    wizardBase->DrawLabelPreview();
    // In mode 1 the label preview just drawn is the current one, so asking again would draw it
    // twice. The label preview does not depend on `ready`; this second one does.
    if (wizardBase->previewMode != 1) NotifyPreview();
  }
}
