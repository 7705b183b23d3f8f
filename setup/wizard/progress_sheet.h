#pragma once
// The progress sheet the engines work under: a modeless one-page wizard window that shows what
// is being done, failures with their diagnostic code, questions with two choices and the final
// page. The engines wait for the user's answer by pumping the window's
// messages themselves.

#include <functional>
#include <string>

#include "platform/ui/dialog.h"
#include "setup/wizard/static_bitmap.h"

namespace kpssetup {

// Button flags of the progress page.
inline constexpr unsigned kPrgBack = 0x1;
inline constexpr unsigned kPrgNext = 0x2;
inline constexpr unsigned kPrgCancelOnly = 0x10;
inline constexpr unsigned kPrgFinish = 0x20;

// Page result codes.
inline constexpr int kPrgCancelled = 2;
inline constexpr int kPrgNextPressed = 1;

class CPrgSheet : public plat::Dialog {
 public:
  // `titleId` 3 (install) or 4 (uninstall).
  CPrgSheet(unsigned titleId, plat::Window* parent);
  ~CPrgSheet() override;

  bool Open();

  void ShowText(const std::u16string& text, unsigned flags = 0);
  void ShowQuestion(const std::u16string& text, const std::u16string& choice1, const std::u16string& choice2,
                    unsigned flags = 0);
  void ShowFinalText(const std::u16string& text);
  void ShowDetail(const std::u16string& text);
  // Until a button was pressed: its result code (the done flag is cleared).
  int Wait();
  // As Wait; `second` tells whether the first choice is not set.
  int WaitAnswer(bool& second);
  // The result code when a button was pressed (the flag stays), else -1.
  int PollResult();
  void SetButtons(unsigned flags);

  // What the user does, for tests: called at each step of the sheet (a shown text, a wait, a
  // poll) with the sheet, so that the test presses its buttons.
  using Hook = std::function<void(CPrgSheet&, const char* step)>;
  static void SetHook(Hook hook);

  bool OnInitDialog() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;
  void OnCancel() override;
  void OnOK() override {}

 private:
  void Press(int result);
  void Pause();
  void CallHook(const char* step);
  unsigned titleId_;
  CStaticBitmap logo_;
  bool done_ = false;
  int result_ = 0;
};

}  // namespace kpssetup
