#pragma once
// What the wizard's tests share: a private printer store, colour, system and setup folders, the
// description written by the test, and hooks that answer the wizard's boxes.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"

namespace plat {
class Control;
}

namespace kpssetup::testing {

// The option-UI service of the description: the QLP-W4 build's manager service.
inline constexpr char16_t kServiceName[] = u"KelOuSvQLPW4";

class WizardFolders {
 public:
  explicit WizardFolders(const std::string& name);
  ~WizardFolders();
  const std::filesystem::path& root() const { return root_; }
  // Where the wizard library lies: the support library beside the description.
  std::filesystem::path setup() const { return root_ / "setup"; }
  std::filesystem::path system() const { return root_ / "system"; }
  std::filesystem::path color() const { return root_ / "color"; }
  void WriteDescription(const std::string& text) const;

 private:
  std::filesystem::path root_;
};

// A description offering the K9 model from the program folder: its TCP/IP port monitor (LAN),
// the USB port monitor entry (USB, with the USB driver entry) and the option-UI manager service
// of the QLP-W4 build, with the model's colour profiles.
std::string K9Description(const std::string& deviceKey = "USB\\VID_1A2B&PID_00C3\\QK9A0001");

// How many pixels of the colour `color` the control shows, as the toolkit paints it.
int ShownPixels(const plat::Control* control, plat::COLORREF color);
// How many pixels of the picture file `file` (of the wizard's resource set), centred in the
// control with its magenta in the button-face colour, the control shows otherwise; -1 when the
// picture does not fit the control.
int PixelsUnlikePicture(const plat::Control* control, const std::string& file);
// How many colours besides magenta the picture file `file` of the wizard's resource set holds: a
// flat block has one.
int ColoursOf(const std::string& file);

// Answers every message box with `answer` and keeps the texts.
class BoxRecorder {
 public:
  explicit BoxRecorder(int answer = 1);
  std::vector<std::u16string> texts;
  std::vector<std::u16string> captions;
  std::vector<unsigned> flags;

 private:
  plat::ScopedMessageBoxHook hook_;
};

}  // namespace kpssetup::testing
