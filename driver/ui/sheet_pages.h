#pragma once
// The driver's property pages: Output Settings (the job settings of a document sheet) and the
// Version page (the only page of the printer sheet), both over the sheet's context.

#include <memory>

#include "platform/ui/property_sheet.h"

struct SheetContext;

class OutputSettingsPage : public plat::PropertyPage {
 public:
  explicit OutputSettingsPage(SheetContext& context);
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  bool OnApply() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;
  SheetContext& context() const { return context_; }

 private:
  void LoadLength();
  void LoadOutputMethod(int flags);
  void LoadCopies(int flags);
  void LoadAfterPrinting();
  void LoadTapeTypes();
  void LoadColourModes(int flags);
  void OnDefault();
  void OnLengthChange();
  void OnDensityScroll(int code, int position);
  void OnDensityClick(int x, int width);
  void OnLaminateRibbon();
  void OpenDialog(unsigned templateId);
  void ChangedWhileActive();
  void ShowOrientation(bool pressed);
  SheetContext& context_;
  bool orientationPressed_ = false;  // the orientation picture held down
};

class VersionPage : public plat::PropertyPage {
 public:
  explicit VersionPage(SheetContext& context);
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  bool OnApply() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;

 private:
  SheetContext& context_;
  unsigned pressed_ = 0;  // the picture button held down
};

// The page of a template of the page list; null for a template this driver has no page for.
std::unique_ptr<plat::PropertyPage> MakeSheetPage(SheetContext& context, unsigned templateId);
// Tells the sheet host the sheet's result (OK) from the first page.
long ReportApplyResult(SheetContext& context);
