#pragma once
// Property sheets (pages on tabs, OK / Cancel / Apply) and wizards (one page at a time, Back /
// Next / Finish). Pages are dialogs from templates, initialised when first shown.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class QWidget;

namespace plat {

class PropertySheet;

class PropertyPage : public Dialog {
 public:
  explicit PropertyPage(unsigned templateId, std::u16string_view caption = {});
  // The tab's text: the given caption, else the template's.
  std::u16string GetCaption() const;

  // True lets the page show. The base allows it.
  virtual bool OnSetActive();
  // True lets the page be left; the base checks its data (UpdateData).
  virtual bool OnKillActive();
  // The sheet closes with OK or Apply was pressed: keep the values. The base does nothing.
  void OnOK() override {}
  void OnCancel() override {}
  virtual bool OnApply();
  // 0 goes to the previous (next) page, -1 stays, another value is the template id to go to.
  virtual int OnWizardBack();
  virtual int OnWizardNext();
  // True lets the wizard finish.
  virtual bool OnWizardFinish();
  // True lets Cancel close the sheet (asked of the active page first). The base agrees.
  virtual bool OnQueryCancel() { return true; }

  void SetModified(bool modified = true);
  bool IsModified() const { return modified_; }
  PropertySheet* GetParentSheet() const { return sheet_; }
  // Shown at least once in this run (initialised, its data loaded).
  bool IsBuilt() const { return built_; }

 private:
  friend class PropertySheet;
  bool BuildPage(QWidget* container);
  void InitPage();
  std::u16string caption_;
  PropertySheet* sheet_ = nullptr;
  bool built_ = false;
  bool modified_ = false;
};

class PropertySheet : public Window {
 public:
  explicit PropertySheet(std::u16string_view caption, Window* parent = nullptr, int startPage = 0);
  ~PropertySheet() override;

  // Pages stay the caller's; they must outlive the run. A page added while the sheet runs gets
  // its tab at the end at once.
  void AddPage(PropertyPage* page);
  // Takes the page at `index` out (its window goes; the page object stays the caller's). The
  // active page cannot be removed.
  bool RemovePage(int index);
  int GetPageCount() const { return int(pages_.size()); }
  PropertyPage* GetPage(int index) const;
  void SetWizardMode(bool on = true) { wizard_ = on; }
  // A sheet without the Apply button: pages keep their values only when it closes with OK.
  void SetNoApplyNow(bool on = true) { noApplyNow_ = on; }
  bool IsWizard() const { return wizard_; }

  // IDOK or IDCANCEL (ID_WIZFINISH for a finished wizard); -1 when a page's template fails.
  std::intptr_t DoModal();
  int GetActiveIndex() const { return active_; }
  PropertyPage* GetActivePage() const { return GetPage(active_); }
  // Leaves the active page (when it lets go) and shows `index` (when it agrees).
  bool SetActivePage(int index);
  // Enables the wizard's Back, Next and Finish (PSWIZB_*).
  void SetWizardButtons(unsigned flags);
  unsigned wizardButtons() const { return wizardButtons_; }
  // A wizard button's text and whether it is shown (PSBTN_*), while the sheet runs.
  void SetButtonText(int button, std::u16string_view text);
  void ShowButton(int button, bool show);
  std::u16string GetButtonText(int button) const;
  // As the user's press of a button (PSBTN_*).
  void PressButton(int button);
  bool IsButtonEnabled(int button) const;
  // Enables or disables OK or Apply (PSBTN_OK, PSBTN_APPLYNOW) while the sheet runs; a sheet whose
  // pages drive Apply themselves sets pages modified never.
  void EnableButton(int button, bool enable);
  // Puts `control` (a child window of the running sheet) at the left end of the button row,
  // as far from the sheet's left edge as the last button is from its right edge, vertically
  // centred on the buttons, keeping its size.
  void AddToButtonRow(Window& control);
  void EndDialog(int result);
  bool IsRunning() const { return running_; }
  // Apply is enabled while a page is modified.
  void UpdateApply();

 protected:
  // Called once the sheet is up and its first page shown, before the user acts.
  virtual void OnInitSheet() {}

 private:
  bool Leave();
  bool AddTab(PropertyPage* page);
  std::u16string caption_;
  std::vector<PropertyPage*> pages_;
  int active_ = -1;
  int start_ = 0;
  bool wizard_ = false;
  bool noApplyNow_ = false;
  unsigned wizardButtons_ = PSWIZB_NEXT;
  bool running_ = false;
  int result_ = IDCANCEL;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Called once a sheet or wizard is up, inside its run, in place of the user.
using PropertySheetHook = std::function<void(PropertySheet&)>;
class ScopedPropertySheetHook {
 public:
  explicit ScopedPropertySheetHook(PropertySheetHook hook);
  ~ScopedPropertySheetHook();
  ScopedPropertySheetHook(const ScopedPropertySheetHook&) = delete;
  ScopedPropertySheetHook& operator=(const ScopedPropertySheetHook&) = delete;

 private:
  PropertySheetHook previous_;
};

}  // namespace plat
