// The control-code palette over a stand-in barcode data page: tokens at the caret in place of the
// selection, the edit box it writes to, the sheet's OK after stripping, the buttons per barcode
// kind, and closing.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/shell/dialogs/ctrl_code_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/tests/window_press.h"

namespace {

// Presses the palette's buttons and checks the text, caret and callbacks that reach a page made
// for the tests. The page owns real edit boxes and a check box, and records what the palette tells
// it about the sheet's OK button and about closing. A press puts the token into the target edit
// box, after which the page hears whether enough data is left for OK. The rules for placing tokens
// and for stripping are also tested directly through InsertToken and DataLeftForSheet, which need
// no window.
constexpr unsigned kOtherEdit = 1400;

// A page window with the data box, another edit and the palette's check button.
class StandInPage : public CCtrlCodeTarget {
 public:
  StandInPage() {
    EXPECT_TRUE(window.Create());
    for (unsigned id : {IDC_DATA, kOtherEdit}) {
      plat::ControlTemplate edit;
      edit.kind = plat::ControlKind::Edit;
      edit.id = int(id);
      edit.rect = {7, id == IDC_DATA ? 7 : 25, 150, 13};
      window.AddControl(edit);
    }
    plat::ControlTemplate check;
    check.kind = plat::ControlKind::AutoCheckBox;
    check.id = IDC_CONTROL_CODES;
    check.rect = {7, 60, 60, 10};
    window.AddControl(check);
    // Starts checked, so a 0 read later shows that the palette cleared it through SetCheck.
    window.CheckDlgButton(IDC_CONTROL_CODES, 1);
  }
  plat::Edit* GetEdit(unsigned id) override { return window.Item<plat::Edit>(id); }
  void SetCheck(unsigned id, bool checked) override { window.CheckDlgButton(id, checked ? 1 : 0); }
  BarcodeDataRules GetSheetRules() const override { return rules; }
  // Keeps the whole sequence of answers, so a test sees how many came and in which order.
  void EnableSheetOk(bool enable) override { okEnabled.push_back(enable); }
  void OnControlCodesClosed() override { ++closed; }

  plat::Dialog window{113};  // any dialog serves as the page's window
  BarcodeDataRules rules;
  std::vector<bool> okEnabled;
  int closed = 0;
};

class CtrlCodeDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    dlg = std::make_unique<CCtrlCodeDlg>(&page);
    ASSERT_TRUE(dlg->Create()) << dlg->templateError();
  }
  // Declared before the palette and so destroyed after it; the palette was given a pointer to this
  // page.
  StandInPage page;
  std::unique_ptr<CCtrlCodeDlg> dlg;
};

TEST_F(CtrlCodeDlgTest, TokensReplaceTheSelectionAtTheCaret) {
  // The caret is expected at the lower end of the selection plus the token's length: for 1..4 in
  // "abcde", "<ESC>" gives 1 + 5 = 6. An end of -1 selects to the end of the text.
  struct Case {
    const char* name;
    std::u16string text;
    int start, end;
    unsigned button;
    std::u16string expected;
    int caret;
  } cases[] = {
      {"caret at the end", u"ABC", 3, 3, 1309, u"ABC<CR>", 7},
      {"middle three selected", u"abcde", 1, 4, 1340, u"a<ESC>e", 6},
      {"selected backwards", u"abcde", 4, 1, 1340, u"a<ESC>e", 6},
      {"caret at the start", u"xy", 0, 0, 1285, u"<NUL>xy", 5},
      {"all replaced", u"xy", 0, -1, 1352, u"<FNC1>", 6},
      {"the caption as it stands", u"", 0, 0, 1325, u"<NAC>", 5},
      {"code set", u"12", 2, 2, 1361, u"12<CodeA>", 9},
  };
  // The cases below press buttons 1352 and 1361, which are hidden for kinds without code sets.
  dlg->m_barcodeKind = 5;  // a kind with code sets
  dlg->ShowPalette();
  plat::Edit* data = page.GetEdit(CCtrlCodeTarget::IDC_DATA);
  for (const Case& c : cases) {
    data->SetWindowText(c.text);
    data->SetSel(c.start, c.end);
    plat::test::PressAt(dlg->GetDlgItem(c.button)->widget());
    EXPECT_EQ(data->GetWindowText(), c.expected) << c.name;
    int start = -1, end = -1;
    data->GetSel(start, end);
    EXPECT_EQ(start, c.caret) << c.name;
    EXPECT_EQ(end, c.caret) << c.name;
  }
  // Clipped selections stay inside the text.
  int caret = 0;
  // The ends are clipped to 0 and 3, so all of "abc" is replaced and the caret lands after the 4
  // characters of the token.
  EXPECT_EQ(CCtrlCodeDlg::InsertToken(u"abc", -5, 99, u"<SO>", &caret), u"<SO>");
  EXPECT_EQ(caret, 4);
  EXPECT_EQ(CCtrlCodeDlg::InsertToken(u"abcde", 4, 1, u"<ESC>", &caret), u"a<ESC>e") << "ends given backwards";
  EXPECT_EQ(caret, 6);
  EXPECT_EQ(page.GetEdit(kOtherEdit)->GetWindowText(), u"");

  // The page may point the palette at another of its edit boxes.
  dlg->m_targetSelector = 1;
  // With the selector at 1 the token goes to this box, which the presses above left empty.
  dlg->m_targetId = kOtherEdit;
  plat::test::PressAt(dlg->GetDlgItem(1303)->widget());
  EXPECT_EQ(page.GetEdit(kOtherEdit)->GetWindowText(), u"<LF>");
}

TEST_F(CtrlCodeDlgTest, SheetOkFollowsTheDataLeftAfterStripping) {
  struct Case {
    const char* name;
    // The rows list the kind, whether stripping is on at all, then the flags for comma, space,
    // full stop, hyphen and line breaks. With stripping off the other flags have no effect, as the
    // third row shows. Kind 90 has its line breaks as the tokens "<CR>" and "<LF>", kind 0 as the
    // characters themselves.
    BarcodeDataRules rules;
    std::u16string text;
    bool enabled;
  } cases[] = {
      {"kind 90, line breaks stripped", {90, true, false, false, false, false, true}, u"<CR><LF>", false},
      {"kind 90, line breaks kept", {90, true, false, false, false, false, false}, u"<CR><LF>", true},
      {"kind 90, stripping off", {90, false, true, true, true, true, true}, u"<CR><LF>", true},
      {"kind 0, CR LF characters", {0, true, false, false, false, false, true}, u"\r\n\r\n", false},
      {"kind 17, every separator", {17, true, true, true, true, true, false}, u", .-", false},
      {"kind 17, a letter left", {17, true, true, true, true, true, false}, u", a.-", true},
      {"kind 17, commas only", {17, true, true, false, false, false, false}, u", ", true},
      // Each flag strips its own character and no other.
      {"kind 0, spaces", {0, true, false, true, false, false, false}, u"  ", false},
      {"kind 0, full stops", {0, true, false, false, true, false, false}, u"..", false},
      {"kind 0, hyphens", {0, true, false, false, false, true, false}, u"--", false},
      {"kind 0, spaces keep the rest", {0, true, false, true, false, false, false}, u" ,.-", true},
      {"kind 0, hyphens keep underscores", {0, true, false, false, false, true, false}, u"-_", true},
      {"kind 0, empty", {0, false, false, false, false, false, false}, u"", false},
      {"other kinds always", {5, true, true, true, true, true, true}, u"", true},
  };
  // For kinds 0, 17 and 90 the answer is whether text remains after stripping, so empty text gives
  // false even with no flag set; kind 5 gives true for empty text.
  for (const Case& c : cases) EXPECT_EQ(CCtrlCodeDlg::DataLeftForSheet(c.text, c.rules), c.enabled) << c.name;

  // Pressed in the palette: the page's sheet hears the answer.
  page.rules = {90, true, false, false, false, false, true};
  plat::Edit* data = page.GetEdit(CCtrlCodeTarget::IDC_DATA);
  data->SetWindowText(u"<CR>");
  data->SetSel(4, 4);
  plat::test::PressAt(dlg->GetDlgItem(1303)->widget());  // LF
  data->SetSel(0, 0);
  plat::test::PressAt(dlg->GetDlgItem(1290)->widget());  // ETX
  // "<CR><LF>" strips to nothing, which gives false; the token then put at the front is no line
  // break and survives, which gives true. One answer per press is expected.
  EXPECT_EQ(page.okEnabled, (std::vector<bool>{false, true}));
}

TEST_F(CtrlCodeDlgTest, CodeSetButtonsFollowTheBarcodeKindAndCloseUnchecksThePage) {
  const unsigned codeSet[] = {1352, 1354, 1356, 1359, 1361, 1363, 1365, 1367, 1369};
  // Kind 20 comes after six kinds that hide the code set buttons, so the last round also proves
  // that ShowPalette brings them back.
  for (int kind : {0, 5, 15, 16, 17, 90, 91, 20}) {
    dlg->m_barcodeKind = kind;
    dlg->ShowPalette();
    const bool shown = kind == 5 || kind == 20;
    for (unsigned id : codeSet) EXPECT_EQ(dlg->GetDlgItem(id)->IsWindowVisible(), shown) << kind << " button " << id;
    EXPECT_TRUE(dlg->GetDlgItem(1309)->IsWindowVisible()) << "the control codes stay";
    if (kind == 5) tavik_test::SaveScreen(*dlg, "ctrl_code_dlg");
  }
  // This is the focus as the last ShowPalette call left it; no button has been pressed yet.
  EXPECT_TRUE(dlg->GetDlgItem(plat::IDOK)->HasFocus()) << "Close has the focus";
  EXPECT_EQ(dlg->GetDlgItemText(plat::IDOK), u"&Close");
  plat::test::PressAt(dlg->GetDlgItem(plat::IDOK)->widget());
  EXPECT_EQ(page.window.IsDlgButtonChecked(CCtrlCodeTarget::IDC_CONTROL_CODES), 0);
  EXPECT_EQ(page.closed, 1);
  EXPECT_FALSE(dlg->IsWindowVisible());
}

// Enter and Escape close the palette as Close does: the page's toggle goes and the page hears it.
TEST(CtrlCodeDlgClosing, EnterAndEscapeUncheckThePage) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    // A new page and palette for each key, so the count of 1 and the cleared check box belong to
    // that key alone.
    StandInPage page;
    CCtrlCodeDlg dlg(&page);
    ASSERT_TRUE(dlg.Create()) << dlg.templateError();
    dlg.ShowPalette();
    plat::test::HoldKeys(dlg.widget(), {key}, false);
    plat::test::LetGoKeys(dlg.widget(), {key}, false);
    EXPECT_EQ(page.window.IsDlgButtonChecked(CCtrlCodeTarget::IDC_CONTROL_CODES), 0) << key;
    EXPECT_EQ(page.closed, 1) << key;
    EXPECT_FALSE(dlg.IsWindowVisible()) << key;
  }
}

}  // namespace
