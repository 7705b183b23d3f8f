#include "tools/tavikinstall/opening_dlg.h"

#include <cstdlib>
#include <system_error>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/ui_types.h"

namespace tavikinstall {
namespace {

namespace fs = std::filesystem;

constexpr plat::COLORREF kNormalText = 0xFFFFFF, kFocusText = 0x00FFFF00, kPressedText = 0x000000FF;

std::u16string String(unsigned id) { return plat::ProgramResources().String(id); }

}  // namespace

fs::path COpeningDlg::FontFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const fs::path base = data && *data == '/' ? fs::path(data) : plat::HomeFolder() / ".local" / "share";
  return base / "fonts";
}

bool COpeningDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  for (unsigned id : {kSetupApplication, kSetupDriver, kIpAddressTool, kHomePage, kClose, kSetupFonts}) {
    auto* button = Item<plat::Button>(id);
    if (!button) continue;
    const std::u16string text = button->GetWindowText();
    button->SetOwnerDraw(
        [text](plat::PaintSurface& surface, unsigned state) {
          const plat::Rect r = surface.GetClientRect();
          const bool pressed = state & plat::ODS_SELECTED;
          surface.FillSolidRect(r, 0x404040);
          const plat::COLORREF light = 0xE0E0E0, dark = 0x202020;
          surface.DrawLine({r.left, r.top}, {r.right - 1, r.top}, pressed ? dark : light);
          surface.DrawLine({r.left, r.top}, {r.left, r.bottom - 1}, pressed ? dark : light);
          surface.DrawLine({r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, pressed ? light : dark);
          surface.DrawLine({r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, pressed ? light : dark);
          const plat::COLORREF colour = pressed ? kPressedText : (state & plat::ODS_FOCUS) ? kFocusText : kNormalText;
          std::u16string shown;
          for (char16_t c : text)
            if (c != u'&') shown += c;
          surface.DrawText({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, shown, colour);
        },
        [this, id](bool over) {
          if (over) ShowControlHint(id, true);
        });
  }
  SetDlgItemText(kDescription, u"");
  return true;
}

bool COpeningDlg::OnChildNotify(unsigned id, int code, plat::Notification* note) {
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
  const bool wasHot = hot_;
  if (auto* button = Item<plat::Button>(id)) button->SetDefault(true);
  std::u16string text;
  switch (id) {
    case kSetupApplication: text = String(1); break;
    case kSetupDriver: text = String(2); break;
    case kIpAddressTool: text = String(13); break;
    case kSetupFonts: text = String(3); break;
    case kHomePage: text = String(4); break;
    case kClose: break;
    case kReadme: hot_ = true; break;
    default: hot_ = false; break;
  }
  if (id == kReadme || (id != kClose && !Item<plat::Button>(id))) {
    if (auto* close = Item<plat::Button>(kClose)) close->SetDefault(true);
  }
  if (mouse && GetDlgItem(id)) GotoDlgCtrl(id);
  if (text != before) SetDlgItemText(kDescription, text);
  if (hot_ != wasHot)
    if (auto* link = Item<plat::StaticControl>(kReadme)) link->Invalidate();
}

}  // namespace tavikinstall
