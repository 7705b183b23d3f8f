/*
 * Holds the state shared by the whole setup program and the entry function that runs it.
 * RunSetupWizard parses the options, loads the language's resources, the support library and the
 * setup information in that order, then shows the mode dialog and starts the chosen engine. Pages,
 * boxes and engines reach the loaded objects through the CKPSSetupApp singleton, whose pointers
 * are valid only during that run. The version dialog can be opened from the logos and switches the
 * error-information display.
 */
#include "setup/wizard/setup_app.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/window.h"
#include "setup/wizard/install_engine.h"
#include "setup/wizard/uninstall.h"

namespace kpssetup {
namespace {

// Words are compared whole and with their case, so "skip_start" has no effect.
constexpr std::pair<std::string_view, unsigned> kOptionWords[] = {
    {"SKIP_START", kSkipStart}, {"DIS_UNINST", kDisUninst}, {"HIDE_UNINST", kHideUninst},
    {"DIS_REBOOT", kDisReboot}, {"HIDE_REBOOT", kHideReboot}};
// The language is a number from 1 to 7 in the bits above the low twelve, which hold the option
// flags. Its order must match kLanguageIds.
constexpr std::pair<std::string_view, unsigned> kLanguageWords[] = {
    {"LANG_ENG", 0x1000}, {"LANG_JPN", 0x2000}, {"LANG_TCH", 0x3000}, {"LANG_SCH", 0x4000},
    {"LANG_KOR", 0x5000}, {"LANG_GER", 0x6000}, {"LANG_FRE", 0x7000}};
constexpr int kLanguageIds[] = {1033, 1041, 1028, 2052, 1042, 1031, 1036};

// The service letters of the version dialog's chords.
constexpr char kServiceLetters[] = "KPS";

// Shift and every letter must be down together. The letters serve directly as key codes, which
// works for capitals only.
bool KeyboardChord(const char* letters) {
  if (!(plat::GetKeyState(plat::VK_SHIFT) & 0x8000)) return false;
  for (const char* c = letters; *c; ++c)
    if (!(plat::GetKeyState(*c) & 0x8000)) return false;
  return true;
}

std::function<bool(const char*)>& ChordReader() {
  static std::function<bool(const char*)> reader = KeyboardChord;
  return reader;
}

}  // namespace

CKPSSetupApp& CKPSSetupApp::Get() {
  static CKPSSetupApp app;
  return app;
}

void CKPSSetupApp::ParseOptions(std::string_view text) {
  // Text beyond 255 characters is ignored, so a word cut there no longer matches.
  const std::string_view cut = text.substr(0, 255);
  std::size_t i = 0;
  bool atWordStart = true;
  while (i <= cut.size()) {
    // The start of the text counts as a word start even without a slash. In "/SKIP_START
    // /LANG_GER" the first word is empty, then both names are read, and the language part of
    // options becomes 0x6000.
    if (atWordStart) {
      std::size_t end = i;
      while (end < cut.size() && cut[end] != ' ' && cut[end] != '/') ++end;
      const std::string_view word = cut.substr(i, end - i);
      for (const auto& [name, flag] : kOptionWords)
        if (word == name) options |= flag;
      // Keeping only the low twelve bits drops an earlier language, so the last language word wins
      // while the flags stay.
      for (const auto& [name, value] : kLanguageWords)
        if (word == name) options = (options & 0xFFF) | value;
      i = end;
      atWordStart = false;
    }
    if (i >= cut.size()) break;
    // A word starts after every '/'; what follows a blank up to the next '/' belongs to none.
    atWordStart = cut[i] == '/';
    ++i;
  }
}

int CKPSSetupApp::LanguageId() const {
  // For 0x6000 the nibble is 6 and the result is kLanguageIds[5], 1031. Without a language word
  // the nibble is 0 and the default language applies.
  const unsigned nibble = (options & kLanguageMask) >> 12;
  return nibble >= 1 && nibble <= 7 ? kLanguageIds[nibble - 1] : defaultLanguage;
}

std::u16string CKPSSetupApp::ResourceLibraryName(int languageId) {
  char name[32];
  // Four lower-case hex digits: 1036 is 0x040c and gives "KPSR040c64.DLL".
  std::snprintf(name, sizeof name, "KPSR%04x64.DLL", static_cast<unsigned>(languageId) & 0xFFFF);
  return plat::FromUtf8(name);
}

void CKPSSetupApp::LoadResourceLibrary() {
  // A language's resources are a set named like its library ("kpssetup64/KPSR040c64"), over the
  // built-in English set.
  std::u16string name = ResourceLibraryName(LanguageId());
  // The four characters cut off are the ".DLL" ending.
  name = u"kpssetup64/" + name.substr(0, name.size() - 4);
  resourceLibraryLoaded_ = !plat::FindResourceFolder(name).empty();
  // If the language has no folder of its own, English serves as both the set and its fallback.
  plat::SetProgramResources(plat::Resources::Load(resourceLibraryLoaded_ ? name : u"kpssetup64/Eng", u"kpssetup64/Eng"));
}

// Strings read after this call are English, so a message in the user's language has to be shown
// before it.
void CKPSSetupApp::ReleaseResourceLibrary() {
  resourceLibraryLoaded_ = false;
  plat::SetProgramResources(plat::Resources::Load(u"kpssetup64/Eng", u"kpssetup64/Eng"));
}

std::u16string CKPSSetupApp::String(unsigned id) const { return plat::ProgramResources().String(id); }

std::u16string CKPSSetupApp::Format(unsigned id, std::u16string_view argument) const {
  return plat::Format(String(id), std::u16string(argument));
}

void ShowWarning(unsigned stringId, plat::Window* owner) {
  CKPSSetupApp& app = CKPSSetupApp::Get();
  plat::MessageBeep(plat::MB_ICONEXCLAMATION);
  // Without an owner the box belongs to the window that started the setup. The setup information
  // may not be loaded yet, in which case the title gets an empty product name.
  plat::MessageBox(owner ? owner : app.parent, app.String(stringId),
                   app.Format(app.mode == kModeUninstall ? 4 : 3, app.info ? app.info->products() : u""),
                   plat::MB_ICONEXCLAMATION | plat::MB_SETFOREGROUND);
}

// No is the default button, so a stray Enter does not cancel. After Yes a second box confirms the
// cancellation, and only then does the caller get true.
bool AskCancel(unsigned questionId, unsigned cancelledId, plat::Window* owner) {
  CKPSSetupApp& app = CKPSSetupApp::Get();
  plat::MessageBeep(plat::MB_ICONINFORMATION);
  const int answer = plat::MessageBox(owner ? owner : app.parent, app.String(questionId),
                                      app.Format(app.mode == kModeUninstall ? 4 : 3, app.info ? app.info->products() : u""),
                                      plat::MB_YESNO | plat::MB_ICONINFORMATION | plat::MB_DEFBUTTON2);
  if (answer != plat::IDYES) return false;
  ShowWarning(cancelledId, owner);
  return true;
}

// ---- version dialog ----

void CAboutDlg::SetChordReader(std::function<bool(const char*)> reader) {
  // An empty reader restores the keyboard check, so ChordHeld always has a function to call.
  ChordReader() = reader ? std::move(reader) : KeyboardChord;
}

bool CAboutDlg::ChordHeld(const char* letters) { return ChordReader()(letters); }

bool CAboutDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  ShowLogo(m_logo, Item<plat::StaticControl>(2035), true);
  CKPSSetupApp& app = CKPSSetupApp::Get();
  // The dialog can also work without the support library; the version field then keeps its text
  // from the resource.
  if (app.support && app.support->loaded()) SetDlgItemText(2038, app.support->EngineVersion());
  SetDlgItemText(2040, app.String(100));
  SetDlgItemText(2039, ChordHeld(kServiceLetters) ? app.String(80) : u"");
  // Shift with the first letter is enough for the check box. The full chord contains that letter,
  // so it shows both the extra text and the box.
  const char first[] = {kServiceLetters[0], '\0'};
  if (ChordHeld(first)) {
    GetDlgItem(2046)->ShowWindow(plat::SW_SHOW);
    GetDlgItem(2046)->EnableWindow(true);
    CheckDlgButton(2046, app.errorInfoDisplay ? 1 : 0);
  }
  return true;
}

void CAboutDlg::OnOK() {
  // The hidden box reads as cleared: OK without the chord switches the display off.
  CKPSSetupApp::Get().errorInfoDisplay = IsDlgButtonChecked(2046) == 1;
  Dialog::OnOK();
}

// ---- mode dialog ----

namespace {

constexpr unsigned kInstallButton = 2002, kUninstallButton = 2003, kCloseButton = plat::IDCANCEL;
constexpr unsigned kInstallCaption = 2014, kUninstallCaption = 2015, kIntroText = 2013;
constexpr unsigned kChoiceCursor = 2034;
constexpr plat::COLORREF kCaptionText = plat::RgbColor(255, 255, 255), kHotCaption = plat::RgbColor(255, 255, 0);

// The picture buttons' bitmaps: up, pressed, with the focus and greyed.
struct ButtonPictures {
  unsigned id, up, pressed, focus, disabled;
};
// Close must stay last, because OnInitDialog fits the last entry to its picture. m_buttons needs
// an element for each row.
constexpr ButtonPictures kButtonPictures[] = {
    {kInstallButton, 2019, 2017, 2018, 2016},
    {kUninstallButton, 2021, 2020, 2022, 2023},
    {kCloseButton, 2030, 2031, 2032, 2033},
};

}  // namespace

// The background: dark blue down to 7 pixels above the introduction, below it a band whose
// green rises row by row from 0 towards 255 over blue 160 (the display shows true colour).
void CModeDlg::PaintBackground(plat::PaintSurface& surface) const {
  const plat::Size size = surface.GetSize();
  const plat::Control* intro = GetDlgItem(kIntroText);
  // Clamping keeps the split inside the surface. Without the introduction it is 0 and the band
  // fills the whole window.
  const int split = std::clamp(intro ? intro->GetWindowRect().top - 7 : 0, 0, size.cy);
  surface.FillSolidRect({0, 0, size.cx, split}, plat::RgbColor(0, 0, 128));
  const int band = size.cy - split;
  // With a band of 200 rows, row 0 has green 0, row 100 has 127 and the last one 253. An empty
  // band skips the loop, so there is no division by zero.
  for (int row = 0; row < band; ++row)
    surface.FillSolidRect({0, split + row, size.cx, split + row + 1}, plat::RgbColor(0, 255 * row / band, 160));
}

// The pointer over a choice or its caption, or the focus on its button: its caption in yellow,
// its button the default one (and, for the pointer, the focused one); over Close both captions
// are white.
void CModeDlg::HighlightChoice(unsigned buttonId, bool pointer) {
  plat::Control* button = GetDlgItem(buttonId);
  // A disabled or hidden button leaves the present highlight alone, so the pointer cannot make an
  // unavailable choice the default.
  if (button == nullptr || !button->IsWindowEnabled() || !button->IsWindowVisible()) return;
  for (const auto& [caption, choice] : {std::pair{kInstallCaption, kInstallButton}, std::pair{kUninstallCaption, kUninstallButton}})
    if (plat::Control* c = GetDlgItem(caption)) {
      c->SetTextColor(choice == buttonId ? kHotCaption : kCaptionText);
      c->Invalidate();
    }
  if (auto* b = Item<plat::Button>(buttonId)) b->SetDefault(true);
  // Moving the focus can come back here through BN_SETFOCUS, but with pointer false, so it does
  // not move the focus a second time.
  if (pointer && buttonId != kCloseButton && !button->HasFocus()) GotoDlgCtrl(buttonId);
}

bool CModeDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetBackgroundPainter([this](plat::PaintSurface& surface) { PaintBackground(surface); });
  for (unsigned id : {kIntroText, 0xFFFFu, kInstallCaption, kUninstallCaption})
    if (plat::Control* c = GetDlgItem(id)) c->SetTextColor(kCaptionText);
  for (std::size_t i = 0; i < std::size(kButtonPictures); ++i) {
    const ButtonPictures& p = kButtonPictures[i];
    // The id is captured by value, since the callback runs long after this loop has ended.
    m_buttons[i].Attach(Item<plat::Button>(p.id), p.up, p.pressed, p.focus, p.disabled,
                        [this, id = p.id] { HighlightChoice(id, true); });
  }
  m_buttons[std::size(kButtonPictures) - 1].SizeToContent();  // Close
  m_captions[0].Attach(Item<plat::StaticControl>(kInstallCaption), [this] { HighlightChoice(kInstallButton, true); });
  m_captions[1].Attach(Item<plat::StaticControl>(kUninstallCaption), [this] { HighlightChoice(kUninstallButton, true); });
  m_banner.bitmapId = 2035;
  m_banner.keyColor = plat::RgbColor(255, 0, 255);
  m_banner.Attach(Item<plat::StaticControl>(2021));
  ShowLogo(m_logo, Item<plat::StaticControl>(2012), false);
  for (unsigned id : {kCloseButton, kInstallButton, kUninstallButton, 2012u, kInstallCaption, kUninstallCaption})
    if (plat::Control* c = GetDlgItem(id)) c->SetCursor(plat::Cursor::FromResource(kChoiceCursor));
  const unsigned options = CKPSSetupApp::Get().options;
  // Button and caption are treated alike, and hiding wins when both options are given.
  for (unsigned id : {2003u, 2015u}) {
    if (options & kHideUninst) GetDlgItem(id)->ShowWindow(plat::SW_HIDE);
    else if (options & kDisUninst) GetDlgItem(id)->EnableWindow(false);
  }
  return true;
}

bool CModeDlg::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code == plat::BN_SETFOCUS && id == kInstallButton) {
    HighlightChoice(kInstallButton, false);
    return true;
  }
  if (code == plat::BN_SETFOCUS && id == kUninstallButton) {
    HighlightChoice(kUninstallButton, false);
    return true;
  }
  if (code == plat::BN_CLICKED || code == plat::STN_CLICKED) {
    switch (id) {
      case 2002: case 2014: EndDialog(kModeInstall); return true;
      case 2003: case 2015:
        // The caption leads here as well, so the button's own state decides. A click on an
        // unavailable choice is consumed without closing the dialog.
        if (GetDlgItem(2003)->IsWindowEnabled() && GetDlgItem(2003)->IsWindowVisible()) EndDialog(kModeUninstall);
        return true;
      case 2012: { CAboutDlg about(this); about.DoModal(); return true; }
      default: break;
    }
  }
  return Dialog::OnChildNotify(id, code, note);
}

// The dialog can be dragged by its surface. Capturing the mouse keeps the moves coming when the
// pointer leaves the window.
void CModeDlg::OnLButtonDown(unsigned, plat::Point point) {
  m_dragFrom = point;
  SetCapture();
}

void CModeDlg::OnMouseMove(unsigned flags, plat::Point point) {
  if (!m_dragFrom || !(flags & plat::MK_LBUTTON)) return;
  // The pressed point stays under the pointer.
  const int dx = point.x - m_dragFrom->x, dy = point.y - m_dragFrom->y;
  if (dx == 0 && dy == 0) return;
  // The points are relative to the window, so the start point is not updated. Pressed at (50, 20)
  // and now at (53, 18), the window shifts by 3 and -2, which puts the pointer back at (50, 20).
  const plat::Rect r = GetWindowRect();
  MoveWindow({r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
}

void CModeDlg::OnLButtonUp(unsigned, plat::Point) {
  // The capture is released only if a press on this dialog took it.
  if (!m_dragFrom) return;
  m_dragFrom.reset();
  ReleaseCapture();
}

void CSheetLogo::Place(plat::PropertySheet& sheet, unsigned id) {
  picture_.bitmapId = 2003;
  picture_.keyColor = plat::RgbColor(192, 192, 192);
  const plat::Bitmap logo = plat::LoadBitmapResource(picture_.bitmapId);
  // The control is two pixels larger than the bitmap each way. If it cannot be created, the sheet
  // simply goes on without a logo.
  if (!Create(&sheet, {0, 0, logo.Width() + 2, logo.Height() + 2}, plat::WS_CHILD | plat::WS_VISIBLE, id)) return;
  sheet.AddToButtonRow(*this);
  sheet.SetForegroundWindow();
}

void CSheetLogo::OnPaint(plat::PaintSurface& surface) { picture_.Paint(surface); }

void CSheetLogo::OnLButtonUp(unsigned, plat::Point point) {
  // Releasing the button outside the logo takes the click back.
  if (!GetClientRect().Contains(point)) return;
  CAboutDlg about(GetParent());
  about.DoModal();
}

// ---- the entry ----

int RunSetupWizard(plat::Window* parent, int mode, const char* options, const std::filesystem::path& folder) {
  plat::EnsureUiRuntime();
  CKPSSetupApp& app = CKPSSetupApp::Get();
  app.parent = parent;
  app.parentCaption = parent ? parent->GetWindowText() : u"";
  CIWzMain install;
  CUWzMain uninstall;
  // The options come before the resources, because the language word decides which set is loaded.
  app.ParseOptions(options ? options : "");
  app.LoadResourceLibrary();

  // The support library and the setup information live on this function's stack; the app holds
  // plain pointers to them.
  CSupportLib support;
  if (!support.Load(folder)) {
    plat::MessageBeep(plat::MB_OK);
    plat::MessageBox(parent, app.String(8), app.parentCaption, plat::MB_ICONSTOP);
    app.ReleaseResourceLibrary();
    return 0;
  }
  app.support = &support;
  // String 5 names the setup information file, and blanks around it are removed so that they do
  // not become part of the name.
  std::u16string fileName = app.String(5);
  while (!fileName.empty() && (fileName.front() == u' ' || fileName.front() == u'\t')) fileName.erase(0, 1);
  while (!fileName.empty() && (fileName.back() == u' ' || fileName.back() == u'\t')) fileName.pop_back();
  CSetupInfo info;
  if (!info.Load(support.OsCode(), fileName, folder)) {
    plat::MessageBeep(plat::MB_OK);
    plat::MessageBox(parent, app.String(9), app.parentCaption, plat::MB_ICONSTOP);
    // The support object is about to be destroyed, so the app must not keep its address.
    app.support = nullptr;
    app.ReleaseResourceLibrary();
    return 0;
  }
  app.info = &info;

  int result = 0;
  // kSkipStart goes straight to the install engine whatever mode was passed, even 0 or -1.
  if (app.options & kSkipStart) {
    app.mode = kModeInstall;
    result = install.Install(parent);
  } else if (mode != -1) {
    // Mode -1 skips this branch and returns 0 once everything has loaded. Mode 0 returns the
    // dialog's choice without acting on it. From 1 on, the engine's result replaces the choice,
    // while closing the dialog returns the dialog's own code.
    CModeDlg dialog(parent);
    result = static_cast<int>(dialog.DoModal());
    if (mode >= 1) {
      if (result == kModeInstall) {
        app.mode = kModeInstall;
        result = install.Install(parent);
      } else if (result == kModeUninstall) {
        app.mode = kModeUninstall;
        result = uninstall.Uninstall(parent);
      }
    }
  }
  app.ReleaseResourceLibrary();
  // Cleared before the two objects go out of scope, so that the singleton, which outlives this
  // call, holds no stale pointers.
  app.info = nullptr;
  app.support = nullptr;
  return result;
}

}  // namespace kpssetup
