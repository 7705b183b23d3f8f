#pragma once
// The setup launcher's menu window: each button starts one installer or tool of the medium, a
// description follows the pointer, and a hidden font installer puts the maker's fonts into the
// user's font folder.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/gdi/font.h"
#include "platform/ui/controls.h"
#include "platform/ui/image_list.h"

namespace tavikinstall {

enum : unsigned {
  kSetupApplication = 1000, kSetupDriver = 1001, kIpAddressTool = 1002, kSetupFonts = 1003, kHomePage = 1005,
  kDescription = 1012, kReadme = 1014, kClose = 1,
};

// A launcher button that draws itself: the gradient through its face, a raised or pushed edge
// and its text centred on one line in its normal, focus or pressed colour; the pointer's coming
// over it is told to `pointerOver`.
class CSubButton {
 public:
  void Attach(plat::Button* button, std::shared_ptr<const plat::Font> font, std::function<void()> pointerOver);
  void DrawItem(plat::PaintSurface& surface, unsigned itemState) const;

 private:
  std::u16string text_;
  std::shared_ptr<const plat::Font> font_;
};

// The read-me link: its hot picture while hot, its normal one otherwise; the pointer's coming over
// it is told to `pointerOver`.
class CColorStatic {
 public:
  void Attach(plat::StaticControl* control, std::function<void()> pointerOver);
  bool hot() const { return hot_; }
  // Repaints the link when the flag changes.
  void SetHot(bool hot);

 private:
  plat::StaticControl* control_ = nullptr;
  plat::ImageList normal_, hotPictures_;
  bool hot_ = false;
};

class COpeningDlg : public plat::Dialog {
 public:
  // `folder`: the launcher's own folder (the medium's root), where the installers lie.
  explicit COpeningDlg(std::filesystem::path folder) : plat::Dialog(102), folder_(std::move(folder)) {}
  bool OnInitDialog() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;
  void OnMouseMove(unsigned flags, plat::Point point) override;

  void OnSetupApplication();
  void OnSetupDriver();
  void OnIpAddressTool();
  void OnOpenHomePage();
  void OnOpenReadme();
  void OnSetupFonts();
  // The description of a control (mouse: the pointer came over it, else it took the focus).
  void ShowControlHint(unsigned id, bool mouse);
  bool readmeHot() const { return readme_.hot(); }

  // Where the fonts go: the user's font folder ($XDG_DATA_HOME/fonts), which fontconfig reads.
  static std::filesystem::path FontFolder();

 private:
  // `name` from `subfolder` of the launcher's folder, else from the launcher's folder itself.
  void StartProgram(const std::filesystem::path& subfolder, const std::filesystem::path& name,
                    const std::vector<std::u16string>& arguments = {});
  std::filesystem::path folder_;
  CSubButton buttons_[6];
  CColorStatic readme_;
};

}  // namespace tavikinstall
