#pragma once
// Dialogs built from dialog templates, modal or modeless, with their controls by id, the
// platform's initialisation / OK / Cancel virtuals and data exchange.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/window.h"

namespace plat {

// True while a modal window of the program is open (a dialog, a message box, a file dialog).
bool IsModalWindowOpen();

class Dialog : public Window {
 public:
  explicit Dialog(unsigned templateId, Window* parent = nullptr);
  // A dialog of a template made by the program rather than read from the resources.
  Dialog(const DialogTemplate& madeTemplate, Window* parent);
  ~Dialog() override;

  // Runs the dialog until EndDialog; its result, or -1 when the template is missing or bad.
  virtual std::intptr_t DoModal();
  // A modeless dialog, shown unless the template hides it. False when the template fails.
  bool Create(Window* parent = nullptr);
  // A modeless page inside `host` (a control or window of another dialog), at its top left and
  // of its template's size, shown unless the template hides it. False when the template fails.
  bool CreateChild(Window* host);
  void EndDialog(int result);
  int GetResult() const { return result_; }
  bool IsRunning() const { return running_; }
  // Why the template could not be used.
  const std::string& templateError() const { return templateError_; }
  const DialogTemplate* dialogTemplate() const { return template_.get(); }
  unsigned templateId() const { return templateId_; }

  virtual bool OnInitDialog();
  // The base: exchange and check the data; close with IDOK when that passes.
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(DataExchange& dx);
  // A key pressed in the dialog that its focused control let through (VK_RETURN, VK_ESCAPE ...),
  // before Enter presses the default button and Escape cancels; true when taken. A child page's
  // keys come here first, then go to the dialog around it.
  virtual bool PreTranslateKey(int virtualKey);
  // Enter about to start a new line in the multi-line edit `id`, which takes the key before
  // PreTranslateKey could see it; true keeps the line break out. The default lets it in.
  virtual bool OnEditReturn(unsigned id);
  bool UpdateData(bool saveAndValidate = true);

  Control* GetDlgItem(unsigned id) const;
  template <class T>
  T* Item(unsigned id) const { return dynamic_cast<T*>(GetDlgItem(id)); }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  // A control made after the dialog was built (its rectangle in dialog units); null when the
  // dialog has no window yet.
  Control* AddControl(const ControlTemplate& t);
  // Destroys a control and its window; false when there is no such control.
  bool DestroyControl(unsigned id);
  void SetDlgItemText(unsigned id, std::u16string_view text);
  std::u16string GetDlgItemText(unsigned id) const;
  void CheckDlgButton(unsigned id, int state);
  int IsDlgButtonChecked(unsigned id) const;
  void CheckRadioButton(unsigned firstId, unsigned lastId, unsigned checkId);
  // The focus to a control (an edit's text selected).
  void GotoDlgCtrl(unsigned id);
  // The order the Tab key takes through these controls.
  void SetTabOrder(const std::vector<unsigned>& ids);
  // Moves control `id` to just after control `afterId` in the window order, so the Tab key takes
  // it there (a control made later than the template's comes last otherwise).
  void PlaceAfter(unsigned id, unsigned afterId);
  // The ids the Tab key visits from the first control on: shown, enabled, taking focus.
  std::vector<unsigned> GetTabOrder() const;
  // Dialog units to pixels of this dialog's font.
  Rect MapDialogRect(const Rect& units) const;

  // As the user would: a click on a button, check box or radio; typing into an edit.
  void ClickButton(unsigned id);
  void TypeText(unsigned id, std::u16string_view text);

  // The dialog's own table, then its parent's route, then the application.
  bool OnCmdMsg(Route& route) override;
  // Clicks of IDOK and IDCANCEL without a table entry run OnOK and OnCancel.
  bool OnChildNotify(unsigned id, int code, Notification* note) override;
  // The cursor while the pointer rests at `point` (client coordinates) on the dialog's own
  // surface, between its controls; nullopt, the default, shows the dialog's own cursor.
  virtual std::optional<Cursor> OnSetCursor(Point point);
  bool OnClose() override;

 protected:
  // Makes the widget and the controls from the template into `parentWidget` (a child page when
  // `child` is set). False when the template fails.
  bool Build(QWidget* parentWidget, bool child);

 private:
  void Finish();
  unsigned templateId_;
  std::shared_ptr<const DialogTemplate> madeTemplate_;
  std::unique_ptr<DialogTemplate> template_;
  std::string templateError_;
  std::vector<std::unique_ptr<Control>> controls_;
  int baseX_ = 6;
  int baseY_ = 13;
  int result_ = 0;
  bool running_ = false;
  bool modal_ = false;
  friend class DialogWidget;
};

// Called once a modal dialog is up (after OnInitDialog), inside its run; it drives the dialog and
// ends it. A dialog left running when the hook returns is ended with IDCANCEL.
using ModalDialogHook = std::function<void(Dialog&)>;
class ScopedModalDialogHook {
 public:
  explicit ScopedModalDialogHook(ModalDialogHook hook);
  ~ScopedModalDialogHook();
  ScopedModalDialogHook(const ScopedModalDialogHook&) = delete;
  ScopedModalDialogHook& operator=(const ScopedModalDialogHook&) = delete;

 private:
  ModalDialogHook previous_;
};

}  // namespace plat
