#pragma once
// The setup wizard's application state and entry: option words, the resource library, the
// support library and the description of one run, the mode dialog and the version dialog, and
// the message boxes every part of the wizard shows.

#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"
#include "setup/info/setup_info.h"
#include "setup/support/support_lib.h"
#include "setup/wizard/static_bitmap.h"

namespace plat {
class Window;
}

namespace kpssetup {

// Option flags.
inline constexpr unsigned kSkipStart = 0x1;
inline constexpr unsigned kDisUninst = 0x10;
inline constexpr unsigned kHideUninst = 0x20;
// The restart words are taken and change nothing: no step here needs a restart, and the final
// pages never offer one (as HIDE_REBOOT asks).
inline constexpr unsigned kDisReboot = 0x100;
inline constexpr unsigned kHideReboot = 0x200;
inline constexpr unsigned kLanguageMask = 0xF000;

inline constexpr int kModeInstall = 257;
inline constexpr int kModeUninstall = 258;
// The result of a wizard that ran to its end.
inline constexpr int kFinishCode = 12325;

class CKPSSetupApp {
 public:
  static CKPSSetupApp& Get();

  // Adds the flags of the option words; a language word replaces the language.
  void ParseOptions(std::string_view options);
  // The language of the option flags, else the default UI language.
  int LanguageId() const;
  // "KPSR%04x64.DLL" for a language id.
  static std::u16string ResourceLibraryName(int languageId);
  // The resources of a run: the language's resource set when one of that name is installed
  // beside the wizard's own, over the built-in English set.
  void LoadResourceLibrary();
  void ReleaseResourceLibrary();
  bool resourceLibraryLoaded() const { return resourceLibraryLoaded_; }

  std::u16string String(unsigned id) const;
  // A text of the string table used as a format with one text argument.
  std::u16string Format(unsigned id, std::u16string_view argument) const;

  unsigned options = 0;
  int defaultLanguage = 1033;
  bool errorInfoDisplay = false;
  int mode = -1;
  std::u16string modelName;
  int connection = -1;  // the port page's last choice: 0 parallel, 1 USB, 2 LAN
  CSupportLib* support = nullptr;
  CSetupInfo* info = nullptr;
  plat::Window* parent = nullptr;
  std::u16string parentCaption;

 private:
  bool resourceLibraryLoaded_ = false;
};

// Message boxes of the wizard. Warning: caption string 3 while installing, 4 while uninstalling.
void ShowWarning(unsigned stringId, plat::Window* owner = nullptr);
// The cancel question (string 10 or 20); Yes shows string 11 or 21 and answers true.
bool AskCancel(unsigned questionId, unsigned cancelledId, plat::Window* owner = nullptr);

// The version dialog (2057).
class CAboutDlg : public plat::Dialog {
 public:
  explicit CAboutDlg(plat::Window* parent = nullptr) : plat::Dialog(2057, parent) {}
  bool OnInitDialog() override;
  void OnOK() override;

  // The key chords read when the dialog opens: Shift with the three service letters shows the
  // credits line, Shift with the first of them the error-information check box.
  static bool ChordHeld(const char* letters);
  // Tests stand in for the keyboard.
  static void SetChordReader(std::function<bool(const char*)> reader);

 private:
  CStaticBitmap m_logo;
};

// The logo of a wizard sheet, at the left end of its button row, one pixel larger than the
// picture on every side; a click on it opens the version dialog.
class CSheetLogo : public plat::Window {
 public:
  // Made on the running sheet (from its OnInitSheet) with the control id `id`.
  void Place(plat::PropertySheet& sheet, unsigned id);
  void OnPaint(plat::PaintSurface& surface) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;

 private:
  CStaticBitmap picture_;
};

// The mode dialog (107): 257 Install, 258 Uninstall, 2 closed.
class CModeDlg : public plat::Dialog {
 public:
  explicit CModeDlg(plat::Window* parent = nullptr) : plat::Dialog(107, parent) {}
  bool OnInitDialog() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;
  // A left press off the choices drags the captionless dialog as its caption bar would.
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnMouseMove(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;

 private:
  void PaintBackground(plat::PaintSurface& surface) const;
  void HighlightChoice(unsigned buttonId, bool pointer);
  CStaticBitmap m_banner, m_logo;
  CMyBmpButton m_buttons[3];  // Install, Uninstall, Close
  CMyStatic m_captions[2];    // the Install and Uninstall captions
  std::optional<plat::Point> m_dragFrom;  // the press point of a drag, in client coordinates
};

// One wizard run as the setup program calls it; `folder` is where the support library and the
// description lie (the wizard library's own folder).
int RunSetupWizard(plat::Window* parent, int mode, const char* options, const std::filesystem::path& folder);

}  // namespace kpssetup
