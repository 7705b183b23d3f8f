#include "tools/tavikinstall/opening_dlg.h"

#include <cstdlib>
#include <system_error>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/resources.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/ui_types.h"

namespace tavikinstall {
namespace {

namespace fs = std::filesystem;

constexpr plat::COLORREF kNormalText = 0xFFFFFF, kFocusText = 0x00FFFF00, kPressedText = 0x000000FF;
// The desktop's 3-D edge colours: highlight and dark shadow.
constexpr plat::COLORREF kHighlight = 0xFFFFFF, kDarkShadow = 0x696969;
// The read-me link's pictures, normal and hot, 100 pixels wide with blue as their mask.
constexpr unsigned kReadmeBitmap = 149, kReadmeHotBitmap = 148;
constexpr plat::COLORREF kReadmeMask = 0xFF0000;
constexpr int kScreenDpi = 96;
// The launcher's own pointer over its buttons and the read-me link.
constexpr unsigned kLauncherCursor = 149;

std::u16string String(unsigned id) { return plat::ProgramResources().String(id); }

// The menu's background: one-pixel columns from left to right, column x in the grey
// (2i, 2i, 2i) with i = x * 63 / width, from black to (126, 126, 126).
void PaintGradient(plat::PaintSurface& surface) {
  const int width = surface.GetSize().cx;
  for (int x = 0; x < width; ++x) {
    const int level = 2 * (x * 63 / width);
    surface.FillSolidRect({x, 0, x + 1, surface.GetSize().cy}, plat::RgbColor(level, level, level));
  }
}

}  // namespace

void CSubButton::Attach(plat::Button* button, std::shared_ptr<const plat::Font> font, std::function<void()> pointerOver) {
  if (button == nullptr) return;
  text_ = button->GetWindowText();
  font_ = std::move(font);
  button->SetOwnerDraw([this](plat::PaintSurface& surface, unsigned state) { DrawItem(surface, state); },
                       [pointerOver = std::move(pointerOver)](bool over) {
                         if (over && pointerOver) pointerOver();
                       });
}

// A launcher button: its face lets the gradient show through (the display shows true colour), a
// 3-D edge raised or pushed, and its text on one line in the middle of the face.
void CSubButton::DrawItem(plat::PaintSurface& surface, unsigned state) const {
  const plat::Rect r = surface.GetClientRect();
  const bool pressed = state & plat::ODS_SELECTED;
  const plat::COLORREF topLeft = pressed ? kDarkShadow : kHighlight, bottomRight = pressed ? kHighlight : kDarkShadow;
  surface.DrawLine({r.left, r.top}, {r.right, r.top}, topLeft);
  surface.DrawLine({r.left, r.top}, {r.left, r.bottom}, topLeft);
  surface.DrawLine({r.left, r.bottom - 1}, {r.right, r.bottom - 1}, bottomRight);
  surface.DrawLine({r.right - 1, r.top}, {r.right - 1, r.bottom}, bottomRight);
  plat::Dc& dc = surface.dc();
  plat::SavedDc saved(dc);
  if (font_) dc.SelectObject(font_);
  dc.SetBkMode(plat::TRANSPARENT);
  dc.SetTextColor(pressed ? kPressedText : (state & plat::ODS_FOCUS) ? kFocusText : kNormalText);
  plat::Rect inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  dc.DrawText(text_, inner, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}


void CColorStatic::Attach(plat::StaticControl* control, std::function<void()> pointerOver) {
  control_ = control;
  if (control_ == nullptr) return;
  normal_ = plat::ImageList::FromResource(kReadmeBitmap, 100, kReadmeMask);
  hotPictures_ = plat::ImageList::FromResource(kReadmeHotBitmap, 100, kReadmeMask);
  control_->SetPainter([this](plat::PaintSurface& surface) {
    const plat::Size area = surface.GetSize();
    (hot_ ? hotPictures_ : normal_).Draw(surface.dc(), 0, {area.cx / 2 - 50, area.cy / 2 - 21});
  });
  control_->SetHover([pointerOver = std::move(pointerOver)](bool over) {
    if (over && pointerOver) pointerOver();
  });
}

void CColorStatic::SetHot(bool hot) {
  if (hot == hot_) return;
  hot_ = hot;
  if (control_ != nullptr) control_->Invalidate();
}

fs::path COpeningDlg::FontFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const fs::path base = data && *data == '/' ? fs::path(data) : plat::HomeFolder() / ".local" / "share";
  return base / "fonts";
}

bool COpeningDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetBackgroundPainter(PaintGradient);
  // The buttons' text is a copy of their font, the dialog's.
  std::shared_ptr<const plat::Font> font;
  if (const plat::DialogTemplate* t = dialogTemplate()) {
    plat::LogFont lf;
    lf.lfHeight = -plat::MulDiv(t->fontPoints, kScreenDpi, 72);
    lf.SetFaceName(t->fontFace);
    font = plat::Font::Create(lf);
  }
  std::size_t next = 0;
  for (unsigned id : {kSetupApplication, kSetupDriver, kIpAddressTool, kHomePage, kClose, kSetupFonts})
    buttons_[next++].Attach(Item<plat::Button>(id), font, [this, id] { ShowControlHint(id, true); });
  readme_.Attach(Item<plat::StaticControl>(kReadme), [this] { ShowControlHint(kReadme, true); });
  for (unsigned id : {kClose, kSetupApplication, kSetupDriver, kIpAddressTool, kSetupFonts, kHomePage, kReadme})
    if (plat::Control* c = GetDlgItem(id)) c->SetCursor(plat::Cursor::FromResource(kLauncherCursor));
  if (plat::Control* description = GetDlgItem(kDescription)) description->SetTextColor(kNormalText);
  SetDlgItemText(kDescription, u"");
  return true;
}

void COpeningDlg::OnMouseMove(unsigned flags, plat::Point point) {
  // The pointer on the dialog itself is off the link.
  readme_.SetHot(false);
  Dialog::OnMouseMove(flags, point);
}

bool COpeningDlg::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  // Tab onto a button tells its hint as the pointer does, without moving the focus again.
  if (code == plat::BN_SETFOCUS) {
    ShowControlHint(id, false);
    return true;
  }
  if (code == plat::BN_CLICKED || code == plat::STN_CLICKED) {
    switch (id) {
      case kSetupApplication: OnSetupApplication(); return true;
      case kSetupDriver: OnSetupDriver(); return true;
      case kIpAddressTool: OnIpAddressTool(); return true;
      case kHomePage: OnOpenHomePage(); return true;
      case kReadme: OnOpenReadme(); return true;
      case kSetupFonts: OnSetupFonts(); return true;
      default: break;
    }
  }
  return Dialog::OnChildNotify(id, code, note);
}

// The medium keeps each program in a folder of its own; the build and an installation put the
// programs beside the launcher. A program in neither place, or one that does not start, is told
// and the launcher stays open.
void COpeningDlg::StartProgram(const fs::path& subfolder, const fs::path& name, const std::vector<std::u16string>& arguments) {
  for (const fs::path& program : {folder_ / subfolder / name, folder_ / name}) {
    std::error_code ec;
    if (!fs::is_regular_file(program, ec)) continue;
    const plat::ProcessResult started = plat::StartProcess(program, arguments);
    if (!started.started)
      plat::MessageBox(this, String(15) + plat::FromFileSystemPath(program) + u"\n" + plat::FromUtf8(started.error.message()), {},
                       plat::MB_ICONEXCLAMATION);
    return;
  }
  plat::MessageBox(this, String(14) + plat::FromFileSystemPath(name), {}, plat::MB_ICONEXCLAMATION);
}

void COpeningDlg::OnSetupApplication() { StartProgram("App", "setup"); }
void COpeningDlg::OnSetupDriver() { StartProgram("Driver", "kpssetup", {String(12)}); }
void COpeningDlg::OnIpAddressTool() { StartProgram("Tool", "qlipset"); }
void COpeningDlg::OnOpenHomePage() { plat::OpenForUser(this, String(11)); }
void COpeningDlg::OnOpenReadme() { plat::OpenForUser(this, plat::FromFileSystemPath(folder_ / "ReadMe_Eng_US.txt")); }

void COpeningDlg::OnSetupFonts() {
  const fs::path target = FontFolder();
  std::error_code ec;
  fs::create_directories(target, ec);
  for (unsigned fileId : {5u, 7u}) {
    const fs::path name = plat::ToUtf8(String(fileId));
    const fs::path source = folder_ / "English-US" / "FONTS" / name;
    // A font already there is copied again over the old one; fontconfig finds either.
    if (!fs::copy_file(source, target / name, fs::copy_options::none, ec) && fs::exists(target / name))
      fs::copy_file(source, target / name, fs::copy_options::overwrite_existing, ec);
  }
  plat::MessageBox(this, String(9), String(10), plat::MB_ICONINFORMATION);
}

void COpeningDlg::ShowControlHint(unsigned id, bool mouse) {
  const std::u16string before = GetDlgItemText(kDescription);
  if (auto* button = Item<plat::Button>(id)) button->SetDefault(true);
  std::u16string text;
  switch (id) {
    case kSetupApplication: text = String(1); break;
    case kSetupDriver: text = String(2); break;
    case kIpAddressTool: text = String(13); break;
    case kSetupFonts: text = String(3); break;
    case kHomePage: text = String(4); break;
    case kClose: break;
    case kReadme: readme_.SetHot(true); break;
    default: readme_.SetHot(false); break;
  }
  if (id == kReadme || (id != kClose && !Item<plat::Button>(id))) {
    if (auto* close = Item<plat::Button>(kClose)) close->SetDefault(true);
  }
  if (mouse && GetDlgItem(id)) GotoDlgCtrl(id);
  if (text != before) SetDlgItemText(kDescription, text);
}

}  // namespace tavikinstall
