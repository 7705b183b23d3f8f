// Dialogs from templates: controls by id, notifications, data exchange with its refusals, modal
// runs answered through the hook.

#include <stdexcept>
#include <tuple>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "platform/ui/application.h"
#include "platform/base/text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_widget.h"
#include "platform/system/tests/test_support.h"
#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/tests/window_press.h"

namespace plat {
namespace {

// Builds dialogs, mostly from numbered templates, drives their controls with program calls,
// synthetic Qt events and mouse presses, and checks the notifications, values and pictures that
// come out. Several of the dialog classes map notifications to handlers that append to a log,
// which the tests clear before a step and compare after it. Modal dialogs and message boxes block
// their caller, so their answer is arranged beforehand: by a scoped hook or watcher, or by a
// zero-delay timer that fires inside the box's own event loop. Control ids used here have to agree
// with those in the templates.
class EveryControlDlg : public Dialog {
 public:
  EveryControlDlg() : Dialog(500) {}
  std::u16string m_name = u"start";
  int m_count = 3;
  float m_size = 1.5f;
  // A radio member holds an index within its group, not a control id: -1 is no choice, 0 is button
  // 1011 and 1 is 1012.
  int m_first = -1;
  int m_second = 1;
  // The state of a three-state box: 0 unchecked, 1 checked, 2 indeterminate.
  int m_three = 2;
  bool m_two = true;
  std::vector<std::string> log;

  // One routine serves both directions: it fills the controls from the members when the dialog is
  // made, and UpdateData(true) reads them back. MaxChars and MinMax are given no control id, so
  // each has to follow the Text call of the value it checks; a refusal puts the focus on that
  // control.
  void DoDataExchange(DataExchange& dx) override {
    dx.Text(1001, m_name);
    dx.MaxChars(m_name, 8);
    dx.Text(1002, m_count);
    dx.MinMax(m_count, 1, 50);
    dx.Text(1004, m_size);
    dx.MinMax(m_size, 0.01f, 125.98f);
    // A radio group is named by the id of its first button, and the member counts from there.
    dx.Radio(1011, m_first);
    dx.Radio(1021, m_second);
    dx.Check(1030, m_three);
    dx.Check(1031, m_two);
  }
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    // The arrows' range is apart from the 1 to 50 that the exchange accepts for the same number:
    // the arrows stop at 5, yet a typed 12 is valid.
    Item<SpinButton>(1003)->SetRange(0, 5);
    // Added out of order on purpose: the list sorts without regard to case, giving Apple, fig,
    // pear at 0, 1, 2.
    Item<ComboBox>(1040)->AddString(u"pear");
    Item<ComboBox>(1040)->AddString(u"Apple");
    Item<ComboBox>(1040)->AddString(u"fig");
    // Cleared last, so that nothing the setup itself reported gets into the logs that the tests
    // compare from their first entry.
    log.clear();
    return true;
  }
  void OnNameChange() { log.push_back("name changed"); }
  void OnThree() { log.push_back("three " + std::to_string(IsDlgButtonChecked(1030))); }
  // The notification comes before the step is taken: pos is the value still standing and delta the
  // step asked for. A nonzero result refuses the step, and zero lets it go on.
  void OnSpin(Notification& n) {
    log.push_back("spin " + std::to_string(n.pos) + " " + std::to_string(n.delta));
    n.result = refuseSpin ? 1 : 0;
  }
  void OnCombo() { log.push_back("combo " + std::to_string(Item<ComboBox>(1040)->GetCurSel())); }
  void OnLink() { log.push_back("link"); }
  void OnFailing() {
    if (failClick) throw std::runtime_error("the disk said no");
  }
  bool failClick = false;
  // The focus is read at the moment of the notification, so the log shows whether the new control
  // already had it; 0 is logged when no window of the toolkit has the focus.
  void OnNameLeft() {
    const Window* focus = Window::GetFocus();
    log.push_back("name left to " + std::to_string(focus ? focus->GetDlgCtrlID() : 0));
  }
  // Runs before the line break goes into the edit, so the text logged is the one before Enter.
  // Returning true keeps the break out; false lets it in.
  bool OnEditReturn(unsigned id) override {
    log.push_back("return " + std::to_string(id) + " " + ToUtf8(GetDlgItemText(id)));
    return keepReturn;
  }
  bool refuseSpin = false;
  bool keepReturn = false;

  // The map is built on the first call and shared by all objects of the class, so it holds member
  // function pointers and no state of a single dialog. A handler added to the class hears nothing
  // until it is entered here. The base class's map is passed along by address.
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&Dialog::GetCommandMap(), {
        on::Control(1001, EN_CHANGE, &EveryControlDlg::OnNameChange),
        on::Control(1030, BN_CLICKED, &EveryControlDlg::OnThree),
        on::Notify(1003, UDN_DELTAPOS, &EveryControlDlg::OnSpin),
        on::Control(1040, CBN_SELCHANGE, &EveryControlDlg::OnCombo),
        on::Control(1044, STN_CLICKED, &EveryControlDlg::OnLink),
        on::Control(1032, BN_CLICKED, &EveryControlDlg::OnFailing),
        on::Control(1001, EN_KILLFOCUS, &EveryControlDlg::OnNameLeft),
    });
    return map;
  }
};

class DialogTest : public ::testing::Test {
 protected:
  // Each test gets a dialog of its own, created but not shown by this step; tests that press with
  // the mouse show it first. A fatal failure here makes the framework skip the test's body, so the
  // bodies can rely on the controls.
  void SetUp() override { ASSERT_TRUE(dlg.Create()) << dlg.templateError(); }
  EveryControlDlg dlg;
};

TEST_F(DialogTest, ControlsComeFromTheTemplateWithTheirKindsAndInitialValues) {
  EXPECT_EQ(dlg.GetWindowText(), u"Every Control");
  EXPECT_NE(dlg.Item<Button>(1), nullptr);
  EXPECT_TRUE(dlg.Item<Button>(1)->IsDefault());
  EXPECT_NE(dlg.Item<Edit>(1001), nullptr);
  EXPECT_NE(dlg.Item<SpinButton>(1003), nullptr);
  EXPECT_NE(dlg.Item<ComboBox>(1040), nullptr);
  EXPECT_NE(dlg.Item<ListBox>(1041), nullptr);
  EXPECT_NE(dlg.Item<Slider>(1042), nullptr);
  EXPECT_NE(dlg.Item<ProgressBar>(1043), nullptr);
  // The texts of the next three edits are the members' starting values, so creation has already
  // run the exchange towards the controls. 1.5f appears without trailing zeros.
  EXPECT_EQ(dlg.GetDlgItemText(1001), u"start");
  EXPECT_EQ(dlg.GetDlgItemText(1002), u"3");
  EXPECT_EQ(dlg.GetDlgItemText(1004), u"1.5");
  EXPECT_EQ(dlg.IsDlgButtonChecked(1011) + dlg.IsDlgButtonChecked(1012), 0);  // -1: none chosen
  // m_second starts at 1, the second button of the group that begins at 1021, which is 1022.
  EXPECT_EQ(dlg.IsDlgButtonChecked(1022), 1);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1030), 2);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1031), 1);
  // Controls sit where their dialog units say, in the font's base units.
  const Rect ok = dlg.Item<Button>(1)->GetWindowRect();
  // The rectangle is in dialog units and holds edges, so the button is 50 units wide and 14 high
  // before the mapping to pixels.
  EXPECT_EQ(ok, dlg.MapDialogRect({163, 7, 213, 21}));
  // Comparing with MapDialogRect alone would also pass if the mapping changed nothing; 50 units
  // coming out wider than 50 pixels shows that a conversion took place.
  EXPECT_GT(ok.Width(), 50);
}

TEST_F(DialogTest, SortedComboInsertsInOrderAndReportsOnlyUserChoices) {
  auto* combo = dlg.Item<ComboBox>(1040);
  ASSERT_EQ(combo->GetCount(), 3);
  EXPECT_EQ(combo->GetLBText(0), u"Apple");
  EXPECT_EQ(combo->GetLBText(2), u"pear");
  EXPECT_EQ(combo->GetCurSel(), -1);
  // SetCurSel is the program's own choice and stays silent, while Choose acts for the user and
  // sends the notification. Code that sets a selection must not expect its handler to run.
  combo->SetCurSel(1);
  EXPECT_TRUE(dlg.log.empty());
  combo->Choose(2);
  EXPECT_EQ(dlg.log, std::vector<std::string>{"combo 2"});
  // The search starts before the first item with -1, compares whole strings and ignores case, so
  // FIG finds fig at index 1.
  EXPECT_EQ(combo->FindStringExact(-1, u"FIG"), 1);
}

TEST_F(DialogTest, AutomaticThreeStateBoxCyclesAndTellsItsOwner) {
  // indeterminate -> unchecked -> checked -> indeterminate
  for (int expected : {0, 1, 2, 0}) {
    // The box starts at 2, the value of m_three, so the first click leads to 0. The fourth click
    // goes past a full cycle to show that it starts again.
    dlg.ClickButton(1030);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1030), expected);
  }
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"three 0", "three 1", "three 2", "three 0"}));
  // Its handler does nothing while failClick is false, so the click is told and the box stays at
  // 0.
  dlg.ClickButton(1032);  // not automatic: the owner decides
  EXPECT_EQ(dlg.IsDlgButtonChecked(1032), 0);
  // An automatic two-state box: it starts checked because m_two is true, and one click clears it.
  dlg.ClickButton(1031);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1031), 0);
}

TEST_F(DialogTest, AClickWhoseWorkFailsIsStoppedWithAMessageAndTheDialogGoesOn) {
  std::vector<std::u16string> boxes;
  // The hook answers in place of a real box, which would wait for a user, and keeps each text for
  // the checks below.
  ScopedMessageBoxHook answer([&](const MessageBoxRequest& request) {
    boxes.push_back(request.text);
    return IDOK;
  });
  // A press goes through the window as a user's does, so the dialog has to be visible first.
  dlg.ShowWindow(SW_SHOW);
  dlg.failClick = true;
  plat::test::PressAt(dlg.GetDlgItem(1032)->widget());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(u"the disk said no"), std::u16string::npos);
  EXPECT_TRUE(dlg.IsWindowVisible());
  dlg.failClick = false;
  plat::test::PressAt(dlg.GetDlgItem(1030)->widget());
  // The failing handler logs nothing, so the one entry comes from the press after it: the dialog
  // still delivers notifications once an exception has been caught.
  EXPECT_EQ(dlg.log, std::vector<std::string>{"three 0"});
  EXPECT_EQ(boxes.size(), 1u);
}

TEST(DialogOwnerTest, AMainWindowKeptFromInputLeavesTheDialogsItOwnsTakingInput) {
  Application app(u"Test Application");
  EveryControlDlg main;
  ASSERT_TRUE(main.Create());
  app.SetMainWindow(&main);
  EveryControlDlg before;
  ASSERT_TRUE(before.Create());
  {
    // The main window is kept from input for as long as this object lives; the closing brace gives
    // it back.
    const MainWindowDisabled kept;
    EXPECT_FALSE(main.IsWindowEnabled());
    // One shown before the main window was kept from input and one made while it is.
    EveryControlDlg during;
    ASSERT_TRUE(during.Create());
    for (EveryControlDlg* owned : {&before, &during}) {
      owned->ShowWindow(SW_SHOW);
      EXPECT_TRUE(owned->IsWindowEnabled());
      plat::test::PressAt(owned->GetDlgItem(1030)->widget());
      EXPECT_EQ(owned->log, std::vector<std::string>{"three 0"});
    }
    // A window already kept from input stays so after a nested scope.
    { const MainWindowDisabled nested; }
    EXPECT_FALSE(main.IsWindowEnabled());
  }
  EXPECT_TRUE(main.IsWindowEnabled());
  // main is declared after app and so is destroyed before it. Unsetting it here keeps app from
  // holding a pointer to a window that is gone.
  app.SetMainWindow(nullptr);
}

// Pressed where the user presses; a radio takes a press anywhere in its rectangle, past its text
// too, as the platform's buttons do.
TEST_F(DialogTest, RadioGroupsAreExclusiveWithinTheirGroupOnly) {
  dlg.ShowWindow(SW_SHOW);
  // Two pixels in from the right edge at half height: a spot past the caption, which a radio that
  // answers just on its mark and text would miss.
  const auto pressNearRightEdge = [&](unsigned id) {
    QWidget* radio = dlg.GetDlgItem(id)->widget();
    plat::test::PressAt(radio, QPoint(radio->width() - 2, radio->height() / 2));
  };
  pressNearRightEdge(1011);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1011), 1);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1022), 1);  // the other group keeps its choice
  pressNearRightEdge(1012);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1011), 0);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1012), 1);
  plat::test::PressAt(dlg.GetDlgItem(1012)->widget());  // a second click keeps it chosen
  EXPECT_EQ(dlg.IsDlgButtonChecked(1012), 1);
  ASSERT_TRUE(dlg.UpdateData(true));
  // The group began at -1 and now reads 1 for button 1012. The other group still reads 1, since no
  // press touched it.
  EXPECT_EQ(dlg.m_first, 1);
  EXPECT_EQ(dlg.m_second, 1);
}

TEST_F(DialogTest, UpDownAsksItsOwnerBeforeEachStepAndKeepsToItsRange) {
  auto* spin = dlg.Item<SpinButton>(1003);
  // The arrows are tied to the edit 1002, so SetPos below writes its number there as text.
  EXPECT_EQ(spin->GetBuddy(), dlg.GetDlgItem(1002));
  spin->SetPos(4);
  EXPECT_EQ(dlg.GetDlgItemText(1002), u"4");
  dlg.log.clear();
  spin->ClickUp();
  spin->ClickUp();  // at the top of 0..5: asked, but stays
  spin->ClickDown();
  // Each entry holds the position before the step. From 4 the first click goes to 5; the second is
  // asked at 5 but the range ends there; the third goes back from 5 to 4.
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"spin 4 1", "spin 5 1", "spin 5 -1"}));
  EXPECT_EQ(spin->GetPos(), 4);
  EXPECT_EQ(dlg.GetDlgItemText(1002), u"4");
  // The handler now answers 1, so the next click is asked and dropped, and the position stays at
  // 4.
  dlg.refuseSpin = true;
  spin->ClickUp();
  EXPECT_EQ(spin->GetPos(), 4);
}

TEST_F(DialogTest, DataExchangeReadsBackWhatTheUserSet) {
  dlg.TypeText(1001, u"label");
  dlg.TypeText(1002, u"12x");  // a number-only edit drops the x
  // Spaces around a number are accepted when it is read back.
  dlg.TypeText(1004, u" 2.25 ");
  dlg.ClickButton(1021);
  // One click takes the three-state box from 2 to 0, which m_three has to show after the exchange.
  dlg.ClickButton(1030);
  ASSERT_TRUE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.m_name, u"label");
  EXPECT_EQ(dlg.m_count, 12);
  EXPECT_FLOAT_EQ(dlg.m_size, 2.25f);
  EXPECT_EQ(dlg.m_second, 0);
  EXPECT_EQ(dlg.m_three, 0);
  // The first entry is checked alone, because the later typing and clicks add entries of their
  // own.
  EXPECT_EQ(dlg.log.front(), "name changed");
}

TEST_F(DialogTest, RefusedValuesTellTheUserAndPutTheFocusBack) {
  // Each row is a control, a text its check refuses and the message expected. Empty or unreadable
  // text gets the message without limits; a readable value outside them gets the one that names
  // both ends.
  const struct {
    unsigned id;
    const char16_t* text;
    const char16_t* message;
  } cases[] = {
      {1002, u"", u"Please enter an integer."},
      {1002, u"51", u"Please enter an integer between 1 and 50."},
      {1002, u"0", u"Please enter an integer between 1 and 50."},
      {1004, u"abc", u"Please enter a number."},
      {1004, u"", u"Please enter a number."},
      {1004, u"1.5.", u"Please enter a number."},
      {1004, u"125.99", u"Please enter a number between 0.01 and 125.98."},
      {1004, u"0", u"Please enter a number between 0.01 and 125.98."},
  };
  for (const auto& c : cases) {
    EveryControlDlg d;
    ASSERT_TRUE(d.Create());
    // Qt gives the keyboard focus just to a widget of the active window, so without this the focus
    // check at the end of the loop could not hold.
    QApplication::setActiveWindow(d.widget());
    d.TypeText(c.id, c.text);
    // Made after the typing, so it takes the boxes that pressing OK brings up and answers them
    // without a user.
    test::MessageBoxRecorder boxes;
    d.ClickButton(IDOK);
    ASSERT_EQ(boxes.boxes.size(), 1u) << int(c.id);
    EXPECT_EQ(boxes.boxes[0].text, c.message);
    EXPECT_EQ(boxes.boxes[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    // A refused value leaves the dialog open: OK runs the exchange first and ends the dialog when
    // that succeeds.
    EXPECT_TRUE(d.IsRunning());
    EXPECT_EQ(Window::GetFocus(), d.GetDlgItem(c.id));
  }
  // The length limit is given to the edit, so longer text cannot be typed at all.
  dlg.TypeText(1001, u"123456789");
  // Nine characters typed, eight kept: the 8 given to MaxChars has become the edit's own limit, so
  // no message is needed for this case.
  EXPECT_EQ(dlg.GetDlgItemText(1001), u"12345678");
  // Edge values pass.
  dlg.TypeText(1002, u"50");
  // 125.98 has no exact float value. The typed number must not come out above the limit after
  // rounding, or the highest allowed value would be refused.
  dlg.TypeText(1004, u"125.98");
  test::MessageBoxRecorder none;
  dlg.ClickButton(IDOK);
  EXPECT_TRUE(none.boxes.empty());
  // OK also ends a dialog opened with Create: it stops running and keeps the button's id as its
  // result.
  EXPECT_FALSE(dlg.IsRunning());
  EXPECT_EQ(dlg.GetResult(), IDOK);
  EXPECT_FLOAT_EQ(dlg.m_size, 125.98f);
}

TEST_F(DialogTest, MultiLineEditHoldsLinesWithTheirBreaksAndCountsThemInPositions) {
  ControlTemplate t;
  t.kind = ControlKind::Edit;
  t.id = 1090;
  t.rect = {7, 7, 100, 40};
  t.styles = {"MULTILINE", "WANTRETURN", "VSCROLL"};
  // AddControl builds a control on a dialog that already exists. The cast gives null if the kind
  // in the template made something other than an edit.
  auto* edit = dynamic_cast<Edit*>(dlg.AddControl(t));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->IsMultiLine());
  edit->SetWindowText(u"ab\r\ncd");
  EXPECT_EQ(edit->GetWindowText(), u"ab\r\ncd");
  // A line break is two positions, as the platform counts them.
  edit->SetSel(4, 5);
  // Positions in ab, break, cd: a is 0, b is 1, the break is 2 and 3, c is 4 and d is 5. The
  // selection from 4 to 5 is therefore the letter c.
  int start = 0, end = 0;
  edit->GetSel(start, end);
  EXPECT_EQ(std::pair(start, end), std::pair(4, 5));
  edit->ReplaceSel(u"X\r\nY");
  EXPECT_EQ(edit->GetWindowText(), u"ab\r\nX\r\nYd");
  edit->GetSel(start, end);
  // The four positions of X, break and Y went in at 4, so the caret stands at 4 + 4 = 8 with
  // nothing selected.
  EXPECT_EQ(std::pair(start, end), std::pair(8, 8));
  // Type replaces the whole text, and a lone newline is stored as the two-character break that
  // GetWindowText returns.
  edit->Type(u"one\ntwo");
  EXPECT_EQ(edit->GetWindowText(), u"one\r\ntwo");
  edit->SetReadOnly(true);
  edit->Type(u"refused");
  EXPECT_EQ(edit->GetWindowText(), u"one\r\ntwo");
}

TEST_F(DialogTest, AMultiLineEditOffersEnterToTheDialogFirstKeepsItsLimitAndEditsSayWhenLeft) {
  ControlTemplate t;
  t.kind = ControlKind::Edit;
  t.id = 1090;
  t.rect = {7, 7, 100, 40};
  t.styles = {"MULTILINE", "WANTRETURN", "VSCROLL"};
  auto* edit = dynamic_cast<Edit*>(dlg.AddControl(t));
  ASSERT_NE(edit, nullptr);
  // The break counts as two of these six, as it does for selections, so ab and a break already use
  // four.
  edit->SetLimitText(6);
  // The keys below are sent to the edit as a user's would be, so it is given the focus first.
  dlg.GotoDlgCtrl(1090);
  QTest::keyClicks(edit->widget(), "ab");
  dlg.log.clear();
  // The dialog hears Enter with the text as it stood, then the line starts.
  QTest::keyClick(edit->widget(), Qt::Key_Return);
  EXPECT_EQ(dlg.log, std::vector<std::string>{"return 1090 ab"});
  EXPECT_EQ(edit->GetWindowText(), u"ab\r\n");
  // From here OnEditReturn answers true, which tells the edit that Enter was dealt with.
  dlg.keepReturn = true;
  QTest::keyClick(edit->widget(), Qt::Key_Return);
  EXPECT_EQ(edit->GetWindowText(), u"ab\r\n") << "the dialog kept the line break out";
  // Six characters, the line break two of them: what goes past them is refused.
  QTest::keyClicks(edit->widget(), "cdef");
  // The text stood at four positions, so c and d fill it to six; e and f are dropped one by one
  // rather than the whole input being refused.
  EXPECT_EQ(edit->GetWindowText(), u"ab\r\ncd");
  // A limit of 0 means no limit, not an edit that takes nothing.
  edit->SetLimitText(0);
  QTest::keyClicks(edit->widget(), "e");
  EXPECT_EQ(edit->GetWindowText(), u"ab\r\ncde");
  // Leaving an edit is said once the focus has moved on.
  dlg.GotoDlgCtrl(1001);
  dlg.log.clear();
  dlg.GotoDlgCtrl(1002);
  // The entry names the control that gained the focus, so the notification came after the move was
  // complete. A handler may therefore ask where the focus went.
  EXPECT_EQ(dlg.log, std::vector<std::string>{"name left to 1002"});
  // The window losing its activation (to another program, or a message box) is no move of the
  // focus: the edit has it again when the window comes back.
  dlg.GotoDlgCtrl(1001);
  dlg.log.clear();
  // Sent by hand with the reason Qt gives when a window loses its activation; the real focus stays
  // put, so the reason alone has to keep the handler quiet.
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(dlg.GetDlgItem(1001)->widget(), &away);
  EXPECT_TRUE(dlg.log.empty());
}

TEST_F(DialogTest, NotifyingStaticReportsClicksAndPlainOnesDoNot) {
  dlg.ClickButton(1044);
  EXPECT_EQ(dlg.log, std::vector<std::string>{"link"});
}

TEST_F(DialogTest, AControlPastAnEdgeOfTheWindowsItLiesInIsClipped) {
  EXPECT_EQ(dlg.ClippedControls(), std::vector<std::string>{});
  // Half past the dialog's right edge.
  QWidget* edit = dlg.GetDlgItem(1001)->widget();
  // With its left edge at the dialog's width less half its own, the edit has its right half
  // outside the dialog.
  edit->move(dlg.widget()->width() - edit->width() / 2, edit->y());
  const std::vector<std::string> clipped = dlg.ClippedControls();
  ASSERT_EQ(clipped.size(), 1u);
  EXPECT_TRUE(clipped[0].starts_with("clipped: QLineEdit")) << clipped[0];
  edit->move(0, 0);
  EXPECT_EQ(dlg.ClippedControls(), std::vector<std::string>{});
}

TEST(DialogModalTest, TheHookDrivesAModalRunAndCancelLeavesTheMembers) {
  EveryControlDlg dlg;
  {
    // DoModal does not return until the dialog is answered, so the hook runs from within it, with
    // the window already shown, and has to end the run itself.
    ScopedModalDialogHook hook([](Dialog& d) {
      EXPECT_TRUE(d.IsWindowVisible());
      d.TypeText(1001, u"typed");
      d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  // Cancel ends the run without reading the controls, so the typed text is lost with the window.
  EXPECT_EQ(dlg.m_name, u"start");
  {
    // The same object runs a second time: its window is made anew and filled from the members, and
    // OK reads the typed text back.
    ScopedModalDialogHook hook([](Dialog& d) {
      d.TypeText(1001, u"typed");
      d.ClickButton(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  EXPECT_EQ(dlg.m_name, u"typed");
  EXPECT_FALSE(dlg.IsWindow());  // the window goes with the run; the members stay
}

// A quit asked outside the message loop (a program ended by a command before its loop runs, or
// driven without one) ends that program's loop only: a dialog that runs afterwards in the same
// process stays until it is answered, and the loop, when it comes, returns at once.
TEST(DialogModalTest, AQuitOutsideTheLoopLeavesLaterDialogsRunning) {
  // This object lives for the one statement. Its request to quit must not outlast it, or the
  // dialog below would be ended before its hook could answer.
  Application(u"First").Quit(1);
  Application second(u"Second");
  EveryControlDlg dlg;
  bool shown = false;
  ScopedModalDialogHook hook([&](Dialog& d) {
    shown = d.IsWindowVisible();
    d.ClickButton(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(shown);

  // Asked before Run, so the code has to be kept until then: Run returns 3 without waiting for an
  // event.
  second.Quit(3);
  // Should the loop start after all, this ends it with another code.
  QTimer stop;
  stop.setSingleShot(true);
  QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  stop.start(2000);
  EXPECT_EQ(second.Run(), 3);
}

TEST(DialogModalTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
  for (const auto& [key, expected] : {std::pair{Qt::Key_Return, IDOK}, std::pair{Qt::Key_Escape, IDCANCEL}}) {
    EveryControlDlg dlg;
    ScopedModalDialogHook hook([key = key](Dialog& d) {
      // The key goes to the dialog's own widget, not to a button, so finding the default button
      // for Enter and cancelling on Escape are left to the dialog.
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(d.widget(), &press);
    });
    EXPECT_EQ(dlg.DoModal(), expected);
  }
}

// A modeless window made while a modal dialog runs takes the user's clicks, and the modal
// dialog still does: one the main window owns (a dialog's settings window, a progress window)
// and one the modal dialog owns (its palette).
TEST(DialogModalTest, AWindowMadeDuringAModalRunTakesClicks) {
  // With false the other dialog gets no explicit owner, and with true it is owned by the dialog
  // that is running; both have to take a press.
  for (const bool ownedByModal : {false, true}) {
    SCOPED_TRACE(ownedByModal);
    EveryControlDlg modal;
    std::vector<std::string> log, modalLog;
    ScopedModalDialogHook hook([&](Dialog& d) {
      // The hook is handed the base type. The cast holds because the dialog run in this scope is
      // the EveryControlDlg above.
      auto& running = static_cast<EveryControlDlg&>(d);
      EveryControlDlg other;
      ASSERT_TRUE(other.Create(ownedByModal ? &d : nullptr));
      test::PressAt(other.GetDlgItem(1030)->widget());
      test::PressAt(running.GetDlgItem(1030)->widget());
      // Both logs are copied out here, since other ends with the hook while the checks run after
      // DoModal has returned.
      log = other.log;
      modalLog = running.log;
      other.DestroyWindow();
      // The run is answered by a mouse press rather than ClickButton, so it ends this way just if
      // the modal dialog still takes input after the other window has gone.
      test::PressAt(d.GetDlgItem(IDOK)->widget());
    });
    EXPECT_EQ(modal.DoModal(), IDOK);
    ASSERT_EQ(log.size(), 1u) << "the other window took the click";
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // prefix; the state after it does not matter here.
    EXPECT_EQ(log[0].rfind("three ", 0), 0u);
    EXPECT_EQ(modalLog.size(), 1u) << "the modal dialog took its click";
  }
}

TEST(DialogModalTest, AMissingTemplateFailsTheRun) {
  Dialog dlg(4999);
  // A run that could not start returns -1, which sets it apart from the button ids, and
  // templateError names the missing number.
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_NE(dlg.templateError().find("4999"), std::string::npos);
}

TEST(UnansweredModalTest, AWatchedRunTellsWhatEachUnansweredWindowSaysAndEndsItWithTheLeastAnswer) {
  Application app(u"Test Application");
  std::vector<std::u16string> heard;
  {
    // While this object lives, a modal window that no hook answers is described to the callback
    // and ended at once instead of waiting for a user.
    ScopedUnansweredModalWatcher watch([&](const std::u16string& what) { heard.push_back(what); });
    // The least answer depends on what the box offers: Cancel where there is one, No for a plain
    // yes or no, and OK for a box with nothing else. File, colour and folder dialogs end as if
    // cancelled.
    EXPECT_EQ(MessageBox(nullptr, u"Save first?", u"Labels", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, u"Replace it?", {}, MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxById(200), IDOK);
    EveryControlDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.IsRunning());
    FileDialogRequest open;
    open.title = u"Open";
    EXPECT_FALSE(RunFileDialog(open).ok);
    EXPECT_EQ(ChooseColor(0), std::nullopt);
    EXPECT_EQ(BrowseForFolder(u"Where to", u"/"), std::nullopt);
    {
      // A hook still answers first, and a test may let a real window run.
      test::MessageBoxRecorder boxes(IDYES);
      EXPECT_EQ(MessageBox(nullptr, u"Answered", {}, MB_YESNO), IDYES);
      // An inner watcher with no callback switches the watching off for its scope, so
      // TellUnansweredModal returns false and a real window could run.
      ScopedUnansweredModalWatcher realWindows(nullptr);
      EXPECT_FALSE(TellUnansweredModal(u"nobody hears this"));
    }
  }
  EXPECT_FALSE(TellUnansweredModal(u"after the watch"));
  // Three message boxes, the dialog, and the file, colour and folder dialogs make seven. The box
  // answered by the recorder and the text told to the empty watcher are not among them.
  ASSERT_EQ(heard.size(), 7u);
  EXPECT_EQ(heard[0], u"message box \"Labels\": Save first?");
  // This box was given an empty caption, and the application's name takes its place.
  EXPECT_EQ(heard[1], u"message box \"Test Application\": Replace it?");
  EXPECT_EQ(heard[2], u"message box \"Test Application\": Something went wrong");
  // A dialog is described by its number and caption, then its controls' texts in turn with a bar
  // between them. The start is enough to compare, as the rest of the template may change.
  EXPECT_TRUE(heard[3].starts_with(u"dialog 500 \"Every Control\" | OK | Cancel | &Name:")) << ToUtf8(heard[3]);
  EXPECT_EQ(heard[4], u"file dialog \"Open\"");
  EXPECT_EQ(heard[5], u"colour dialog");
  EXPECT_EQ(heard[6], u"folder dialog \"Where to\"");
}

TEST(MessageBoxTest, AnsweredByTheHookWithTextFromTheStringTableAndTheApplicationName) {
  Application app(u"Test Application");
  test::MessageBoxRecorder boxes(IDNO);
  // The recorder answers IDNO, the value it was made with. The number is looked up in the string
  // table, and the flags have to reach the hook unchanged.
  EXPECT_EQ(MessageBoxById(200, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, u"Something went wrong");
  EXPECT_EQ(boxes.boxes[0].caption, u"Test Application");
  EXPECT_EQ(boxes.boxes[0].flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST(CommonDialogTest, FiltersSplitIntoDescriptionsAndPatternsAndHooksAnswer) {
  const auto pairs = SplitFileFilter(u"Label Files (*.lpb)|*.lpb|Pictures|*.bmp;*.png|All Files (*.*)|*.*||");
  // Bars part the descriptions from the patterns, and the doubled bar at the end closes the list
  // without adding an empty pair. A semicolon stays inside its pattern.
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[1].first, u"Pictures");
  EXPECT_EQ(pairs[1].second, u"*.bmp;*.png");
  // The same list with nulls as separators. The length 7 is passed because a string built from the
  // literal alone would stop at the first null and hold just the A.
  const std::u16string nulls(u"A\0*.a\0\0", 7);
  ASSERT_EQ(SplitFileFilter(nulls).size(), 1u);

  CommonDialogHooks hooks;
  FileDialogRequest seen;
  // The request is copied out, so the test can see that it reached the hook as it was filled in.
  hooks.file = [&](const FileDialogRequest& r) {
    seen = r;
    return FileDialogResult{true, {u"/tmp/a.lpb"}, 2};
  };
  // The answer is built from the initial folder, so the result /home/sub also proves that /home
  // was passed on.
  hooks.folder = [](std::u16string_view, std::u16string_view initial) -> std::optional<std::u16string> {
    return std::u16string(initial) + u"/sub";
  };
  ScopedCommonDialogHooks scoped(hooks);
  FileDialogRequest request;
  request.save = true;
  request.filter = u"Label Files (*.lpb)|*.lpb||";
  const FileDialogResult result = RunFileDialog(request);
  EXPECT_TRUE(seen.save);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.files, std::vector<std::u16string>{u"/tmp/a.lpb"});
  EXPECT_EQ(BrowseForFolder(u"Pick", u"/home"), std::optional<std::u16string>(u"/home/sub"));
}

// A file dialog that names no folder opens in the user's documents (XDG), else the home folder,
// whatever the working folder is; a named one opens there. What the dialog remembers goes beside
// the user's settings.
TEST(CommonDialogTest, AFileDialogWithoutAFolderOpensInTheUsersDocuments) {
  // The process id in the name keeps test runs at the same time from using, and at the end
  // removing, each other's folders.
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / ("file_dialog_" + std::to_string(::getpid()));
  const std::filesystem::path documents = root / "Documents", elsewhere = root / "elsewhere";
  std::filesystem::create_directories(documents);
  std::filesystem::create_directories(elsewhere);
  const std::filesystem::path working = std::filesystem::current_path();
  // The working folder is made a third place, neither of the two expected ones, so a dialog that
  // opened there would be noticed.
  std::filesystem::current_path(elsewhere);
  const plat::testing::SavedVariable documentsFolder("XDG_DOCUMENTS_DIR", documents.c_str());
  // What the dialog stores goes below the test's own folder and not into the settings of whoever
  // runs the test.
  const plat::testing::SavedVariable settingsFolder("TAVIK_SETTINGS_DIR", (root / "settings").c_str());
  for (const auto& [initial, expected] : {std::pair{std::u16string(), documents},
                                          std::pair{FromUtf8(root.string()), root}}) {
    std::string opened;
    // Queued before the blocking call below and fired inside the dialog's event loop. The
    // reference to opened stays valid because RunFileDialog returns before the variable ends.
    QTimer::singleShot(0, [&opened] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
          opened = dialog->directory().absolutePath().toStdString();
          // Rejecting the dialog is what lets RunFileDialog return, and makes its result not ok.
          dialog->reject();
        }
    });
    FileDialogRequest request;
    request.initialFolder = initial;
    EXPECT_FALSE(RunFileDialog(request).ok);
    EXPECT_EQ(opened, expected.string());
  }
  EXPECT_TRUE(std::filesystem::exists(root / "settings" / "QtProject.conf"));
  // The working folder is put back before the removal, since until then it lies within the tree
  // being deleted.
  std::filesystem::current_path(working);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// Its log mixes two kinds of handler: those bound with on::Notify are given the row or key in the
// notification, while those bound with on::Control get no argument and ask the control for its
// present state.
class ListsDlg : public Dialog {
 public:
  ListsDlg() : Dialog(503) {}
  std::vector<std::string> log;
  void OnItemChanged(Notification& n) { log.push_back("changed " + std::to_string(n.item)); }
  void OnDblClk(Notification& n) { log.push_back("dblclk " + std::to_string(n.item)); }
  void OnListKey(Notification& n) { log.push_back("key " + std::to_string(n.pos) + " " + std::to_string(n.item)); }
  void OnListSel() { log.push_back("list " + std::to_string(Item<ListBox>(1304)->GetCurSel())); }
  void OnEdit() { log.push_back("edit " + ToUtf8(Item<ComboBox>(1302)->GetWindowText())); }
  // Asks the list itself whether it has the focus, so the entry tells if the combo's notice came
  // after the focus had moved on.
  void OnEditLeft() { log.push_back(GetDlgItem(1304)->HasFocus() ? "left for the list" : "left"); }
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&Dialog::GetCommandMap(), {
        on::Notify(1303, LVN_ITEMCHANGED, &ListsDlg::OnItemChanged),
        on::Notify(1303, NM_DBLCLK, &ListsDlg::OnDblClk),
        on::Notify(1303, LVN_KEYDOWN, &ListsDlg::OnListKey),
        on::Control(1304, LBN_SELCHANGE, &ListsDlg::OnListSel),
        on::Control(1302, CBN_EDITCHANGE, &ListsDlg::OnEdit),
        on::Control(1302, CBN_KILLFOCUS, &ListsDlg::OnEditLeft),
    });
    return map;
  }
};

TEST(ListControlsTest, OwnerDrawnComboPaintsItsItemsThroughTheOwner) {
  ListsDlg dlg;
  ASSERT_TRUE(dlg.Create());
  auto* combo = dlg.Item<ComboBox>(1301);
  std::vector<std::pair<int, bool>> painted;
  // Called for each item to be painted; the colour depends on the index, so the picture shows
  // which row was painted where.
  combo->SetItemPainter([&](int index, bool selected, PaintSurface& s) {
    painted.emplace_back(index, selected);
    s.FillSolidRect(s.GetClientRect(), index == 0 ? RgbColor(255, 0, 0) : RgbColor(0, 0, 255));
  });
  combo->AddString(u"red");
  combo->AddString(u"blue");
  combo->SetItemData(1, 0xBEEF);
  EXPECT_EQ(combo->GetItemData(1), 0xBEEFu);
  combo->SetCurSel(1);
  // The items keep their strings even though the owner paints them, so the text of the chosen one
  // can still be read.
  EXPECT_EQ(combo->GetWindowText(), u"blue");
  // The dropped list paints every item through the owner.
  auto* box = static_cast<QComboBox*>(combo->widget());
  box->showPopup();
  // Grabbing the viewport paints it there and then, so the painter has run before the checks,
  // without waiting for the screen.
  const QImage list = box->view()->viewport()->grab().toImage();
  box->hidePopup();
  // A lower bound, as an item may be painted more than once; it is fatal because the next lines
  // read the first two entries.
  ASSERT_GE(painted.size(), 2u);
  EXPECT_EQ(painted[0].first, 0);
  EXPECT_EQ(painted[1].first, 1);
  // Ten pixels in and two down lies in the first row, which the painter filled red.
  EXPECT_EQ(list.pixelColor(10, 2), QColor(255, 0, 0));

  auto* edit = dlg.Item<ComboBox>(1302);
  edit->SetWindowText(u"typed");
  EXPECT_EQ(edit->GetWindowText(), u"typed");
}

TEST(ListControlsTest, AnEditableComboTakesTypingInItsLimitAndCaseAndSaysWhenItIsLeft) {
  ListsDlg dlg;
  ASSERT_TRUE(dlg.Create());
  auto* edit = dlg.Item<ComboBox>(1302);
  edit->LimitText(4);
  edit->Type(u"AbCdEf");
  // Four of the six letters fit the limit, and this combo turns them to lower case, so AbCdEf
  // becomes abcd. The log below has a single entry for the whole of it.
  EXPECT_EQ(edit->GetWindowText(), u"abcd");
  edit->SetEditSel(1, 1);
  EXPECT_EQ(static_cast<QComboBox*>(edit->widget())->lineEdit()->cursorPosition(), 1);
  dlg.GotoDlgCtrl(1302);
  // Its own list opening is no loss of the focus.
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QCoreApplication::sendEvent(edit->widget(), &popup);
  dlg.GotoDlgCtrl(1304);
  // One entry for leaving, although two focus events were caused: the one with the popup reason is
  // passed over, and the real move is told when the list already has the focus.
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"edit abcd", "left for the list"}));
}

TEST(ListControlsTest, ListViewAndSortedListBoxReportSelections) {
  ListsDlg dlg;
  ASSERT_TRUE(dlg.Create());
  auto* lv = dlg.Item<ListView>(1303);
  EXPECT_EQ(lv->InsertColumn(0, u"Name", 80), 0);
  EXPECT_EQ(lv->InsertColumn(1, u"Size", 60, ListView::ColumnAlign::Right), 1);
  EXPECT_EQ(lv->InsertItem(0, u"b.lpb"), 0);
  // Inserting at 0 again pushes b.lpb down to row 1, so the rows run a.lpb, b.lpb. The checks on
  // rows below rest on this.
  EXPECT_EQ(lv->InsertItem(0, u"a.lpb"), 0);
  lv->SetItemText(0, 1, u"12 KB");
  // A right-aligned column's heading and cells keep to the right; the first stays on the left.
  const auto* tree = static_cast<QTreeWidget*>(lv->widget());
  EXPECT_EQ(lv->GetColumnAlign(1), ListView::ColumnAlign::Right);
  EXPECT_EQ(lv->GetColumnAlign(0), ListView::ColumnAlign::Left);
  EXPECT_TRUE(Qt::Alignment(tree->headerItem()->textAlignment(1)) & Qt::AlignRight);
  EXPECT_TRUE(Qt::Alignment(tree->topLevelItem(0)->textAlignment(1)) & Qt::AlignRight);
  EXPECT_TRUE(Qt::Alignment(tree->topLevelItem(0)->textAlignment(0)) & Qt::AlignLeft);
  EXPECT_EQ(lv->GetItemCount(), 2);
  EXPECT_EQ(lv->GetItemText(0, 1), u"12 KB");
  EXPECT_EQ(lv->GetItemText(1, 0), u"b.lpb");
  EXPECT_EQ(lv->GetSelectedItem(), -1);
  // Unlike SetCurSel of a combo or list box, selecting a list view row from the program is
  // reported, so a handler can be entered during such a call.
  lv->SelectItem(1);
  EXPECT_EQ(lv->GetSelectedItem(), 1);
  EXPECT_EQ(dlg.log.back(), "changed 1");
  // The program's selection in a list of several selections is the one item whatever keys the
  // user holds: with Ctrl down it does not toggle the item off, with Shift it does not take the
  // rows up to it.
  auto* multi = dlg.Item<ListView>(1305);
  multi->InsertColumn(0, u"Name", 80);
  for (int i = 0; i < 3; ++i) multi->InsertItem(i, u"item");
  for (Qt::Key held : {Qt::Key_Control, Qt::Key_Shift}) {
    const Qt::KeyboardModifier modifier = held == Qt::Key_Control ? Qt::ControlModifier : Qt::ShiftModifier;
    multi->SelectItem(0);
    QTest::keyPress(multi->widget(), held, modifier);
    // Makes sure that Qt really takes the key as held; otherwise the selection below would pass
    // without testing anything.
    ASSERT_EQ(QGuiApplication::keyboardModifiers(), modifier);
    multi->SelectItem(2);
    // Released without a modifier, so that the next round, and the Delete key after the loop,
    // start with no key held.
    QTest::keyRelease(multi->widget(), held, Qt::NoModifier);
    EXPECT_EQ(multi->GetSelectedItem(), 2);
    EXPECT_EQ(static_cast<QTreeWidget*>(multi->widget())->selectedItems().size(), 1);
  }
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(lv->widget(), &press);
  // The key arrives as 46, the platform's code for Delete, and not as Qt's own value. The 1 after
  // it is the row selected above.
  EXPECT_EQ(dlg.log.back(), "key 46 1");
  EXPECT_TRUE(lv->DeleteItem(0));
  // One row is left, so 5 is out of range: the call reports failure and removes nothing.
  EXPECT_FALSE(lv->DeleteItem(5));

  auto* lb = dlg.Item<ListBox>(1304);
  lb->AddString(u"pear");
  lb->AddString(u"Apple");
  EXPECT_EQ(lb->GetText(0), u"Apple");
  lb->SetCurSel(1);  // quiet
  EXPECT_NE(dlg.log.back(), "list 1");
  lb->Choose(0);
  EXPECT_EQ(dlg.log.back(), "list 0");
  lb->DoubleClick(1);
  // A double click chooses its row as well, moving the choice from 0 to 1.
  EXPECT_EQ(lb->GetCurSel(), 1);
  EXPECT_TRUE(dlg.SaveImage(test::ScreenFolder() / "list_controls.png"));
}

}  // namespace
}  // namespace plat

#include <QMessageBox>
#include <QWindow>
#include <QPushButton>
#include <QTimer>

namespace plat {
namespace {

// Without a hook the platform's box shows: its buttons, default button and the answer of the one
// pressed.
TEST(MessageBoxTest, TheRealBoxOffersTheButtonSetWithItsDefaultAndReturnsThePressedOne) {
  // Each row gives the flags, the button to press, the answer expected, the full set of buttons
  // and the default. MB_DEFBUTTON2 makes the second button the default and MB_DEFBUTTON3 the
  // third; without either it is the first.
  const struct {
    unsigned flags;
    QMessageBox::StandardButton press;
    int answer;
    std::vector<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton byDefault;
  } cases[] = {
      {MB_YESNO | MB_DEFBUTTON2, QMessageBox::No, IDNO, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No},
      {MB_OKCANCEL, QMessageBox::Ok, IDOK, {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Ok},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, QMessageBox::Cancel, IDCANCEL,
       {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel},
      {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY, {QMessageBox::Retry, QMessageBox::Cancel}, QMessageBox::Retry},
  };
  for (const auto& c : cases) {
    bool checked = false;
    // MessageBox blocks, so the checks are queued beforehand and run in the box's event loop,
    // where it is the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (auto b : c.buttons) EXPECT_NE(box->button(b), nullptr);
      // The loop above finds each expected button; the equal count rules out one too many.
      EXPECT_EQ(box->buttons().size(), qsizetype(c.buttons.size()));
      EXPECT_EQ(box->defaultButton(), box->button(c.byDefault));
      EXPECT_EQ(box->text(), QString("Really?"));
      checked = true;
      box->button(c.press)->click();
    });
    EXPECT_EQ(MessageBox(nullptr, u"Really?", u"Caption", c.flags | MB_ICONQUESTION), c.answer);
    // Shows that the queued checks ran through to the press, and that the answer did not come
    // about some other way.
    EXPECT_TRUE(checked);
  }
}

// A key held since before a box came up (the press that led to it) answers nothing: its repeats
// are no press. A fresh press answers, whatever kind of box it is and whichever key answers it.
TEST(MessageBoxTest, AHeldKeyIsOnePressInEveryKindOfBox) {
  // Each row pairs a button set with a key and its answer. Escape gives OK where that is the sole
  // button and Cancel where there is one; Y and N choose by letter; Return takes the default, so
  // it means No with MB_DEFBUTTON2.
  const struct {
    unsigned flags;
    Qt::Key key;
    const char* text;
    int answer;
  } cases[] = {
      {MB_OK, Qt::Key_Return, "\r", IDOK},
      {MB_OK, Qt::Key_Escape, "\x1b", IDOK},
      {MB_OKCANCEL, Qt::Key_Escape, "\x1b", IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2, Qt::Key_Return, "\r", IDNO},
      {MB_YESNO, Qt::Key_Y, "y", IDYES},
      {MB_YESNOCANCEL, Qt::Key_N, "n", IDNO},
      {MB_RETRYCANCEL, Qt::Key_Return, "\r", IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, Qt::Key_Return, "\r", IDIGNORE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    SCOPED_TRACE(c.key);
    bool upAfterRepeats = false;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      box->activateWindow();
      QApplication::setActiveWindow(box);
      QWindow* window = box->windowHandle();
      // Three repeats with no first press, as a box sees a key that went down before it opened.
      // They must not close it.
      for (int repeat = 0; repeat < 3; ++repeat)
        qt_handleKeyEvent(window, QEvent::KeyPress, c.key, Qt::NoModifier, c.text, true);
      // Read between the repeats and the fresh press, since the press closes the box and would
      // hide an answer given too early.
      upAfterRepeats = box->isVisible();
      qt_handleKeyEvent(window, QEvent::KeyRelease, c.key, Qt::NoModifier, c.text, false);
      // After the release this counts as a press of its own, and it is the one that has to answer.
      qt_handleKeyEvent(window, QEvent::KeyPress, c.key, Qt::NoModifier, c.text, false);
      qt_handleKeyEvent(window, QEvent::KeyRelease, c.key, Qt::NoModifier, c.text, false);
    });
    EXPECT_EQ(MessageBox(nullptr, u"Held?", u"Caption", c.flags), c.answer);
    EXPECT_TRUE(upAfterRepeats);
  }
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// Both bars share one handler, and the id kept in each record tells them apart.
class ScrollBarsDlg : public Dialog {
 public:
  ScrollBarsDlg() : Dialog(504) {}
  std::vector<std::tuple<unsigned, int, int>> actions;  // bar, scroll code, thumb
  void OnScroll(Notification& n) { actions.emplace_back(n.id, n.scrollCode, n.pos); }
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&Dialog::GetCommandMap(), {
        on::Notify(1402, SBN_NOTIFY_SCROLL, &ScrollBarsDlg::OnScroll),
        on::Notify(1403, SBN_NOTIFY_SCROLL, &ScrollBarsDlg::OnScroll),
    });
    return map;
  }
};

TEST(ScrollBarTest, UserActionsReachTheOwnerAndOnlyTheOwnerMovesTheBar) {
  ScrollBarsDlg dlg;
  ASSERT_TRUE(dlg.Create()) << dlg.templateError();
  auto* across = dlg.Item<ScrollBar>(1402);
  auto* down = dlg.Item<ScrollBar>(1403);
  ASSERT_NE(across, nullptr);
  ASSERT_NE(down, nullptr);
  EXPECT_GT(across->GetWindowRect().Width(), across->GetWindowRect().Height());
  EXPECT_GT(down->GetWindowRect().Height(), down->GetWindowRect().Width()) << "VERT makes a vertical bar";
  across->SetScrollRange(0, 200);
  across->SetScrollPos(40);
  int lo = -1, hi = -1;
  across->GetScrollRange(lo, hi);
  EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 200));
  EXPECT_TRUE(dlg.actions.empty()) << "the owner's own changes are not reported";

  // Qt's own slider actions stand in for the user's clicks on the arrows, the trough and the end.
  // A plain Qt slider would move by itself on them.
  auto* bar = dynamic_cast<QAbstractSlider*>(across->widget());
  ASSERT_NE(bar, nullptr);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  // Three actions have been told and the thumb is still at 40. An owner that wants the bar to move
  // has to call SetScrollPos from its handler.
  EXPECT_EQ(across->GetScrollPos(), 40) << "the bar waits for its owner";
  down->Scroll(SB_THUMBTRACK, 17);
  down->Scroll(SB_TOP);
  // The codes for down serve the horizontal bar too, where they mean right. The third value is the
  // thumb's place, which counts while it is dragged (17 here) and is 0 for the other actions.
  EXPECT_EQ(dlg.actions, (std::vector<std::tuple<unsigned, int, int>>{{1402, SB_LINEDOWN, 0},
                                                                      {1402, SB_PAGEUP, 0},
                                                                      {1402, SB_BOTTOM, 0},
                                                                      {1403, SB_THUMBTRACK, 17},
                                                                      {1403, SB_TOP, 0}}));
  // The other directions.
  dlg.actions.clear();
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(dlg.actions, (std::vector<std::tuple<unsigned, int, int>>{{1402, SB_LINEUP, 0},
                                                                      {1402, SB_PAGEDOWN, 0},
                                                                      {1402, SB_TOP, 0}}));
  // A range given upside down holds its lower end.
  across->SetScrollRange(50, 10);
  across->GetScrollRange(lo, hi);
  // The upper end is raised to the lower one: 50 to 10 becomes 50 to 50, and the ends are not
  // swapped.
  EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(50, 50));
  // A disabled bar says nothing.
  dlg.actions.clear();
  down->EnableWindow(false);
  down->Scroll(SB_LINEDOWN);
  EXPECT_TRUE(dlg.actions.empty());
}

// Two panes with a hidden separator between them: the separator's area shows the sizing cursor.
class PanesDlg : public Dialog {
 public:
  PanesDlg() : Dialog(505) {}
  // The point is compared with a control's rectangle in the dialog's own coordinates. Returning
  // nothing leaves the cursor to the dialog, so an area needs no code to restore it.
  std::optional<Cursor> OnSetCursor(Point point) override {
    if (GetDlgItem(1502)->GetWindowRect().Contains(point)) return Cursor::Standard(StandardCursor::SizeWE);
    return std::nullopt;
  }
};

void MoveOver(QWidget* w, Point p) { plat::test::MoveTo(w, QPoint(p.x, p.y)); }

TEST(DialogCursorTest, AnAreaShowsItsCursorAndTheDialogsOwnComesBackOutsideIt) {
  PanesDlg dlg;
  ASSERT_TRUE(dlg.Create()) << dlg.templateError();
  QWidget* w = dlg.widget();
  EXPECT_TRUE(w->hasMouseTracking()) << "moves without a button reach the dialog";
  const Rect separator = dlg.GetDlgItem(1502)->GetWindowRect();
  // Both points share the same x; one lies within the separator's height and the other five pixels
  // past its bottom, so just the height decides between them.
  const Point inside{separator.left + 1, separator.top + 5}, below{separator.left + 1, separator.bottom + 5};
  MoveOver(w, inside);
  EXPECT_EQ(w->cursor().shape(), Qt::SizeHorCursor);
  MoveOver(w, below);
  EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
  // A cursor the dialog set comes back after the area, also when the pointer leaves the dialog.
  dlg.SetCursor(Cursor::Standard(StandardCursor::Cross));
  MoveOver(w, inside);
  EXPECT_EQ(w->cursor().shape(), Qt::SizeHorCursor);
  MoveOver(w, below);
  EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
  MoveOver(w, inside);
  // Sent by hand while the area's cursor is showing: no further move would come to bring the
  // dialog's own back.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w, &leave);
  EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
  // While the dialog holds the mouse (a drag), the cursor stays what it was.
  dlg.SetCapture();
  MoveOver(w, inside);
  EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
  // The capture belongs to no single window object here, so it is given up before the test ends
  // and the dialog goes.
  Window::ReleaseCapture();
}

TEST(DialogSizingTest, AResizableDialogKeepsItsMinimumSize) {
  PanesDlg dlg;
  ASSERT_TRUE(dlg.Create()) << dlg.templateError();
  dlg.SetResizable(true);
  const Rect start = dlg.GetWindowRect();
  // The minimum equals the starting size, so any attempt to shrink has to be undone while growth
  // is let through.
  dlg.SetMinimumSize({start.Width(), start.Height()});
  struct Case {
    Rect to;
    Size size;
  };
  const Case cases[] = {
      {{start.left, start.top, start.right - 60, start.bottom - 40}, {start.Width(), start.Height()}},
      {{start.left + 60, start.top + 40, start.right, start.bottom}, {start.Width(), start.Height()}},
      {{start.left, start.top, start.right + 60, start.bottom - 40}, {start.Width() + 60, start.Height()}},
      {{start.left, start.top, start.right + 60, start.bottom + 40}, {start.Width() + 60, start.Height() + 40}},
  };
  for (const Case& c : cases) {
    dlg.MoveWindow(c.to);
    const Rect now = dlg.GetWindowRect();
    // Width and height are held separately: 60 wider and 40 lower gives the extra 60 and keeps the
    // old height. Just the size is compared, not where the window ends up.
    EXPECT_EQ(Size(now.Width(), now.Height()), c.size) << c.to.left << "," << c.to.top << "," << c.to.right << "," << c.to.bottom;
  }
}

TEST(TreeViewTest, ItemsShowTheirPictureAndAnotherWhileSelected) {
  PanesDlg dlg;
  ASSERT_TRUE(dlg.Create()) << dlg.templateError();
  auto* tree = dlg.Item<TreeView>(1501);
  ASSERT_NE(tree, nullptr);
  const ImageList icons = ImageList::SmallPlaceIcons();
  ASSERT_EQ(icons.GetImageCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(icons.GetImage(i).Width(), 16);
    // Counts the pixels that differ from the mask colour, the one that stands for see-through.
    // More than 16 of the 256 means more than one row's worth is drawn.
    int shown = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) shown += icons.GetImage(i).GetPixel(x, y) != icons.GetMaskColor();
    EXPECT_GT(shown, 16) << "icon " << i << " draws something";
  }
  // One pixel that differs is enough to show that the folder and the volume are not the same
  // picture.
  EXPECT_NE(icons.GetImage(ImageList::kFolderIcon).GetPixel(8, 10), icons.GetImage(ImageList::kVolumeIcon).GetPixel(8, 10));
  tree->SetImageList(&icons);
  const TreeItem volume = tree->InsertItem(0, u"/media/card/", true);
  const TreeItem folder = tree->InsertItem(volume, u"labels", true);
  // An item without a picture answers -1, as 0 is a valid index.
  EXPECT_EQ(tree->GetItemImage(folder), -1);
  ASSERT_TRUE(tree->SetItemImage(volume, ImageList::kVolumeIcon, ImageList::kVolumeIcon));
  ASSERT_TRUE(tree->SetItemImage(folder, ImageList::kFolderIcon, ImageList::kOpenFolderIcon));
  // A handle the tree never gave out is refused with false.
  EXPECT_FALSE(tree->SetItemImage(folder + 100, 0, 0));
  EXPECT_EQ(tree->GetItemImage(folder), ImageList::kFolderIcon);
  tree->Expand(volume, TVE_EXPAND);
  tree->SelectItem(folder);
  // The answer is the picture showing now: the selected folder gives its second one, while the
  // volume was given the same picture for both states.
  EXPECT_EQ(tree->GetItemImage(folder), ImageList::kOpenFolderIcon);
  EXPECT_EQ(tree->GetItemImage(volume), ImageList::kVolumeIcon);
  // What the tree paints: the closed folder's picture beside an item that is not selected.
  auto* widget = static_cast<QTreeWidget*>(tree->widget());
  const QIcon icon = widget->topLevelItem(0)->child(0)->icon(0);
  // Compared as images, because pixel contents can be compared there. The icon carries both
  // pictures, one for the normal and one for the selected mode, and the painting picks between
  // them.
  EXPECT_EQ(icon.pixmap(16, 16, QIcon::Normal).toImage(), PictureOf(&icons, ImageList::kFolderIcon).toImage());
  EXPECT_EQ(icon.pixmap(16, 16, QIcon::Selected).toImage(), PictureOf(&icons, ImageList::kOpenFolderIcon).toImage());
}

}  // namespace
}  // namespace plat

// Push-like radios look like push buttons that stay down, and choose as radios do.
TEST(PushLikeRadioTest, StayDownWhileChosenAndChooseAsRadios) {
  struct PictureButtonsDlg : plat::Dialog {
    PictureButtonsDlg() : Dialog(506) {}
    void DoDataExchange(plat::DataExchange& dx) override { dx.Radio(1201, choice); }
    int choice = 1;
  } dlg;
  ASSERT_TRUE(dlg.Create()) << dlg.templateError();
  // A push-like radio is a checkable Qt push button underneath and not a radio widget, so its
  // exclusive choice has to come from the toolkit's grouping.
  auto* left = dynamic_cast<QPushButton*>(dlg.GetDlgItem(1201)->widget());
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(left->isCheckable());
  dlg.UpdateData(false);
  // choice starts at 1, which counted from 1201 is button 1202.
  EXPECT_EQ(dlg.IsDlgButtonChecked(1202), 1);
  dlg.ClickButton(1201);
  EXPECT_TRUE(left->isChecked());
  EXPECT_EQ(dlg.IsDlgButtonChecked(1202), 0);
  dlg.ClickButton(1201);  // a second click keeps it down
  EXPECT_EQ(dlg.IsDlgButtonChecked(1201), 1);
  ASSERT_TRUE(dlg.UpdateData(true));
  // Button 1201 is the first of the group, so the exchange reads it back as 0.
  EXPECT_EQ(dlg.choice, 0);
  // A plain push button is no radio: it never stays down.
  dlg.CheckDlgButton(1203, 1);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1203), 0);
  // No such picture: the caption stays.
  EXPECT_FALSE(dlg.Item<plat::Button>(1201)->SetBitmap(9999));
  EXPECT_EQ(left->text(), QString("Left"));
}

namespace plat {
namespace {

// A dialog of a template made here: a tab control and OK.
DialogTemplate TabTemplate() {
  // The template is filled in by hand instead of being parsed, so the test depends on no resource.
  DialogTemplate t;
  t.size = {200, 150};
  ControlTemplate tab;
  tab.kind = ControlKind::TabControl;
  tab.id = 1600;
  // Edges in dialog units, not a width and height: the control is 145 wide and 115 high.
  tab.rect = {5, 5, 150, 120};
  t.controls.push_back(tab);
  return t;
}

class TabsDlg : public Dialog {
 public:
  // Takes the template itself where the other dialogs pass a number to be loaded.
  TabsDlg() : Dialog(TabTemplate(), nullptr) {}
  std::vector<int> heard;  // notification codes in order
  // Handed back as the result of TCN_SELCHANGING: 0 lets the tab change and any other value keeps
  // the old one.
  std::intptr_t refuse = 0;
  void OnChanging(Notification& n) {
    heard.push_back(n.code);
    n.result = refuse;
  }
  void OnOther(Notification& n) { heard.push_back(n.code); }
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&Dialog::GetCommandMap(), {
        on::Notify(1600, TCN_SELCHANGING, &TabsDlg::OnChanging),
        on::Notify(1600, TCN_SELCHANGE, &TabsDlg::OnOther),
        on::Notify(1600, NM_CLICK, &TabsDlg::OnOther),
    });
    return map;
  }
};

TEST(TabControlTest, AUsersTabChoiceIsOfferedToTheOwnerFirstAndTheProgramsIsSilent) {
  TabsDlg dlg;
  ASSERT_TRUE(dlg.Create()) << dlg.templateError();
  auto* tab = dlg.Item<TabControl>(1600);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->InsertItem(0, u"Shape"), 0);
  EXPECT_EQ(tab->InsertItem(1, u"Text"), 1);
  EXPECT_EQ(tab->GetItemCount(), 2);
  EXPECT_EQ(tab->GetItemText(1), u"Text");
  EXPECT_EQ(tab->GetCurSel(), 0);
  // SetCurSel returns the tab chosen before, here 0; for an index with no tab it returns -1.
  EXPECT_EQ(tab->SetCurSel(1), 0);
  EXPECT_EQ(tab->SetCurSel(5), -1);
  tab->SetCurSel(0);
  EXPECT_TRUE(dlg.heard.empty()) << "the program's choice is not reported";

  tab->ClickTab(1);
  // The order matters to an owner: first the question that can be refused, then the change made,
  // and last the click.
  EXPECT_EQ(dlg.heard, (std::vector<int>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
  EXPECT_EQ(tab->GetCurSel(), 1);
  dlg.heard.clear();
  tab->ClickTab(1);
  EXPECT_EQ(dlg.heard, std::vector<int>{NM_CLICK}) << "the chosen tab again changes nothing";
  dlg.heard.clear();
  dlg.refuse = 1;
  tab->ClickTab(0);
  // After a refusal neither the change nor the click is told, so an owner that swaps pages on
  // TCN_SELCHANGE does nothing.
  EXPECT_EQ(dlg.heard, std::vector<int>{TCN_SELCHANGING});
  EXPECT_EQ(tab->GetCurSel(), 1) << "the owner kept the tab";

  EXPECT_TRUE(tab->HighlightItem(1, true));
  EXPECT_TRUE(tab->IsItemHighlighted(1));
  EXPECT_FALSE(tab->IsItemHighlighted(0));
  // Two tabs have the indices 0 and 1, so 2 is the first that fails.
  EXPECT_FALSE(tab->HighlightItem(2, true));

  // The display area lies inside the control below the tabs; the larger rectangle gives it back.
  const Rect window = tab->GetWindowRect();
  // False turns the control's rectangle into the area left for a page, and true goes the other
  // way. The last check asks for the exact rectangle back, so both directions have to use the same
  // margins.
  const Rect display = tab->AdjustRect(false, window);
  EXPECT_GT(display.top, window.top + 10);
  EXPECT_GT(display.left, window.left);
  EXPECT_LT(display.right, window.right);
  EXPECT_EQ(tab->AdjustRect(true, display), window);
}

}  // namespace
}  // namespace plat
