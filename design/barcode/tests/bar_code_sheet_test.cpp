// The barcode properties sheet driven by control id, as a user drives it: the pages each
// symbology gets, the data field's filter and the OK rule, the refusals of a confirmation with
// their messages, what OK, Apply and Cancel leave in the object and in the undo levels, the size
// read-out, the symbology change, the palette, and the two dialogs. Pictures of every page are
// checked for cut text.

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/barcode/bar_code_sheet.h"
#include "design/barcode/tests/bar_code_fixture.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/memory_file.h"
#include "platform/base/text.h"
#include "platform/system/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/window_press.h"

namespace bar_code_test {
namespace {

using plat::PSBTN_APPLYNOW;
using plat::PSBTN_CANCEL;
using plat::PSBTN_OK;

// The layout view as the sheet uses it: its selection and the document's undo steps.
class View : public CDocumentView {
 public:
  CTavikDoc* GetDocument() const override { return doc; }
  std::vector<CFrame*> GetSelection() const override { return selection; }
  // A null object without add just empties the selection. The third argument is ignored.
  void Select(CFrame* obj, bool add, bool) override {
    if (!add) selection.clear();
    if (obj != nullptr) selection.push_back(obj);
  }
  // The three undo calls pass straight to the document: a snapshot is taken before an edit, then
  // either pushed with the changed flag or cleared. The tests can therefore count real undo
  // levels.
  void BeginUndoStep() override { doc->TakeUndoSnapshot(); }
  void EndUndoStep(bool changed) override { doc->PushUndoSnapshot(changed); }
  void DiscardUndoStep() override { doc->ClearUndoSnapshot(); }
  // Not owned. It must point to a document before the sheet opens, since the undo calls go through
  // it; one test points it at further documents in turn.
  CTavikDoc* doc = nullptr;
  std::vector<CFrame*> selection;
};

// Turns an object into its stored bytes, which the tests use as a measure of equality: two equal
// results mean that the stored fields agree. Fields kept only in memory are not compared.
std::vector<std::uint8_t> Record(CFrame& obj) {
  plat::MemoryFile f;
  plat::Archive ar(f, plat::Archive::Mode::store);
  obj.Serialize(ar);
  // Flushing comes before Detach, so that bytes still held by the archive reach the file first.
  ar.Flush();
  return f.Detach();
}

// Counts the undo slots marked valid, whatever their position.
int UndoLevels(CTavikDoc& doc) {
  int n = 0;
  for (auto valid : doc.m_undoValid) n += valid != 0;
  return n;
}

// Joins a document, a view onto it and a recorder for message boxes. Tests call Add to place a
// barcode and Open to run the sheet on it, with a callback playing the user.
class BarCodeSheet : public BarCodeTest {
 protected:
  void SetUp() override {
    BarCodeTest::SetUp();
    view.doc = &doc;
  }
  // A barcode in the document, selected as the sheet expects it.
  CDrawBarCode* Add(int type, const std::u16string& data) {
    auto b = Make(type, data);
    // The plain pointer is taken before the move, because b is empty afterwards. The document owns
    // the object from then on.
    CDrawBarCode* raw = b.get();
    doc.AddObject(std::move(b));
    return raw;
  }
  // Opens the barcode the way a double-click does and runs `drive` inside the sheet; true when
  // the sheet closed with OK.
  bool Open(CDrawBarCode* b, const std::function<void(CBarCodePropSheet&)>& drive) {
    // The hook lasts until Open returns and calls drive with the running sheet. A drive function
    // has to press OK or Cancel itself to end the sheet.
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) { drive(static_cast<CBarCodePropSheet&>(s)); });
    // The snapshot must be taken before the sheet can touch the barcode, as Undo gives back what
    // it holds.
    view.BeginUndoStep();
    view.Select(b, false, true);
    // Starts as false, so a sheet that leaves the flag alone counts as not confirmed.
    bool ok = false;
    b->EditProperties(&view, &ok);
    return ok;
  }
  // Message texts in the order shown. They add up over several sheets in a test, so tests that
  // compare the whole list per case clear it first. Declared before the hook that fills it, so
  // that it outlives the hook.
  std::vector<std::u16string> messages;
  // Answers a message box at once instead of waiting for a user. The answer is looked up when the
  // box appears, so a test can change it while the sheet is running.
  plat::ScopedMessageBoxHook boxes{[this](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return answer;
  }};
  // Accepts by default; a test sets IDCANCEL to refuse a question.
  int answer = plat::IDOK;
  // Declared before the view, so the view that points to it is destroyed first.
  CTavikDoc doc;
  View view;
};

// Expected messages are loaded from the string resources by id, so rewording a text does not break
// the tests.
std::u16string Text(std::uint32_t id) { return CTavikApp::LoadStringRes(id); }

// The problems a user would see in a page: cut texts and hidden lines (a group box around its
// controls is no overlap).
std::vector<std::string> CutText(const plat::Window& page) {
  // Problems whose text starts with "overlap" are dropped; the rest are kept and printed by the
  // failing comparison.
  std::vector<std::string> cut;
  for (const std::string& p : page.LayoutProblems())
    if (!p.starts_with("overlap")) cut.push_back(p);
  return cut;
}

// The settings page sits at index 2 and is one of two page objects, chosen by whether the
// symbology is a matrix one. The shown and hidden lists hold control ids on that page.
TEST_F(BarCodeSheet, EachSymbologyGetsItsPagesAndControls) {
  struct Case {
    int type;
    std::u16string data;
    bool matrix;
    std::vector<unsigned> shown, hidden;
  } cases[] = {
      {kBarEan13, u"590123412345", false, {1306, 1304, 1314}, {1297, 1308, 1318, 1329}},
      {kBarItf, u"1234", false, {1308, 1297}, {1306, 1318}},
      {kBarEan128, u"(01)12345", false, {1318, 1329}, {1297, 1306}},
      {kBarQr, u"HELLO", true, {1349, 1351, 1895, 1898, 1903, 1404}, {2336, 2302, 2308}},
      {kBarMicroQr, u"12345", true, {1349, 1351}, {1895, 1898, 1401, 1903}},
      {kBarPdf417, u"PDF", true, {2339, 2302, 2304, 2305, 2343}, {1349, 1351, 1895, 1404}},
      {kBarDataMatrix, u"DM", true, {2341, 2308, 1351, 1404}, {1349, 2302, 1895}},
      {kBarMaxiCode, u"MAXI", true, {2336}, {1349, 1351, 1895, 1404}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CDrawBarCode* b = Add(c.type, c.data);
    Open(b, [&](CBarCodePropSheet& s) {
      ASSERT_EQ(s.GetPageCount(), 3);
      EXPECT_EQ(s.GetPage(0)->GetCaption(), u"Input");
      EXPECT_EQ(s.GetPage(1)->GetCaption(), u"Type");
      EXPECT_EQ(s.GetPage(2)->GetCaption(), u"Settings");
      plat::PropertyPage* settings = s.GetPage(2);
      // The cast is needed because the two pages have different classes, and the conditional
      // operator needs one common pointer type.
      EXPECT_EQ(settings, c.matrix ? static_cast<plat::PropertyPage*>(&s.m_SetQrPage) : &s.m_SetBarPage);
      for (int i = 0; i < 3; ++i) {
        // A page is laid out and visible only while active. The loop ends on page 2, which leaves
        // the settings page in front for the visibility checks below.
        ASSERT_TRUE(s.SetActivePage(i));
        EXPECT_EQ(CutText(*s.GetPage(i)), std::vector<std::string>{}) << "page " << i;
      }
      for (unsigned id : c.shown) EXPECT_TRUE(settings->GetDlgItem(id)->IsWindowVisible()) << id;
      for (unsigned id : c.hidden) EXPECT_FALSE(settings->GetDlgItem(id)->IsWindowVisible()) << id;
      const auto png = folder / ("bar_code_sheet_" + std::to_string(c.type) + ".png");
      EXPECT_TRUE(s.SaveImage(png));
      // Ends the sheet without storing; without it the sheet would go on running.
      s.PressButton(PSBTN_CANCEL);
    });
  }
  // Looking through the pages and cancelling must not raise a message for any of the symbologies.
  EXPECT_TRUE(messages.empty());
}

TEST_F(BarCodeSheet, TheSheetOpensWhereItsDataLetsItClose) {
  // The remembered page is set once for all cases. The first case closes on page 0 and the next
  // still expects page 2, so Cancel must leave this value alone.
  theApp().m_lastBarCodePage = 2;
  // Empty data overrides the remembered page and opens the input page, but a linked barcode is
  // exempt. For EAN-13, 11 digits keep OK disabled and 12 enable it.
  struct Case {
    const char* name;
    int type;
    std::u16string data;
    bool linked;
    int page;
    bool ok;
  } cases[] = {
      {"a new barcode without data", kBarQr, u"", false, 0, false},
      {"EAN-13 one digit short", kBarEan13, u"59012341234", false, 2, false},
      {"complete EAN-13", kBarEan13, u"590123412345", false, 2, true},
      {"linked, whatever its data", kBarEan13, u"", true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDrawBarCode* b = Add(c.type, c.data);
    b->FieldLinked = c.linked;
    b->LinkFieldName = c.linked ? u"Code" : u"";
    Open(b, [&](CBarCodePropSheet& s) {
      EXPECT_EQ(s.GetActiveIndex(), c.page);
      EXPECT_EQ(s.IsButtonEnabled(PSBTN_OK), c.ok);
      if (c.linked) {
        ASSERT_TRUE(s.SetActivePage(0));
        EXPECT_TRUE(s.m_InputPage.GetDlgItem(CBarCodeInputPage::IDC_FIELD_NAME)->IsWindowVisible());
        EXPECT_EQ(s.m_InputPage.GetDlgItemText(CBarCodeInputPage::IDC_FIELD_NAME), u"Code");
      }
      s.PressButton(PSBTN_CANCEL);
    });
  }
}

// Typing replaces the whole text, and the filter then removes what the symbology can't encode. The
// caret goes to the place of the removed character: "12a34" becomes "1234" with the caret at 2,
// not at the end. A caret of -1 means that the position is not checked.
TEST_F(BarCodeSheet, TheDataFieldKeepsWhatTheSymbologyEncodes) {
  struct Case {
    int type;
    std::u16string typed, kept;
    int caret;
    bool ok;
  } cases[] = {
      {kBarEan13, u"12a34", u"1234", 2, false},
      {kBarEan13, u"590123412345", u"590123412345", 12, true},
      {kBarCode39, u"AbC-1", u"AC-1", 1, true},
      {kBarEan8, u"12\uFF1345", u"125", 2, false},  // a full-width 3 goes with the 4
      {kBarCodabar, u"A", u"A", 1, false},
      {kBarCodabar, u"1", u"1", 1, true},
      {kBarCodabar, u"a1", u"1", 0, true},
      // Two characters are complete unless both are start and stop letters.
      {kBarCodabar, u"AB", u"AB", 2, false},
      {kBarCodabar, u"A1", u"A1", 2, true},
      {kBarCodabar, u"1B", u"1B", 2, true},
      {kBarCodabar, u"12", u"12", 2, true},
      {kBarCode128, u"x\u00E9y", u"xy", 1, true},
      {kBarQr, u"Line 1\r\nLine 2", u"Line 1\r\nLine 2", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.typed));
    CDrawBarCode* b = Add(c.type, u"");
    Open(b, [&](CBarCodePropSheet& s) {
      // Empty data makes the sheet open on the input page, so the edit field can be used without
      // switching pages.
      ASSERT_EQ(s.GetActiveIndex(), 0);
      auto* edit = s.m_InputPage.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA);
      ASSERT_NE(edit, nullptr);
      // The matrix symbologies get a field of several lines, which is what lets the QR case keep
      // its line break.
      EXPECT_EQ(edit->IsMultiLine(), IsMatrixSymbology(c.type));
      edit->Type(c.typed);
      EXPECT_EQ(edit->GetWindowText(), c.kept);
      if (c.caret >= 0) {
        int start = 0, end = 0;
        edit->GetSel(start, end);
        EXPECT_EQ(start, c.caret);
      }
      // OK and Apply follow the same rule: data may be free of forbidden characters and still be
      // incomplete, as "1234" is for EAN-13.
      EXPECT_EQ(s.IsButtonEnabled(PSBTN_OK), c.ok);
      EXPECT_EQ(s.IsButtonEnabled(PSBTN_APPLYNOW), c.ok);
      s.PressButton(PSBTN_CANCEL);
    });
  }
}

// These data pass the filter while typing and are refused only on confirmation. Codabar has a
// letter between its start and stop letters, the shift cases have two shifts in a row in either
// spelling, and fifty digits are more than a Micro QR code can hold.
TEST_F(BarCodeSheet, RefusedConfirmationsKeepTheSheetOpenWithTheirMessage) {
  struct Case {
    int type;
    std::u16string data;
    std::u16string message;
  } cases[] = {
      {kBarCodabar, u"A12C4B", Text(34242)},
      {kBarCode128, u"AB<SHIFT><SHIFT>c", Text(34243)},
      {kBarCode128, u"AB@S@Sc", Text(34243)},
      {kBarEan128, u"AB<SHIFT><SHIFT>c", Text(34243)},
      {kBarEan128, u"AB@S@Sc", Text(34243)},
      {kBarMicroQr, u"12345678901234567890123456789012345678901234567890", Text(34233)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.data));
    CDrawBarCode* b = Add(c.type, u"");
    // Taken before the sheet opens, to show at the end that a refused OK followed by Cancel stores
    // nothing.
    const auto before = Record(*b);
    messages.clear();
    const bool ok = Open(b, [&](CBarCodePropSheet& s) {
      s.m_InputPage.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA)->Type(c.data);
      // A refused OK shows the message and leaves the sheet running on the input page, so the
      // sheet still has to be cancelled.
      s.PressButton(PSBTN_OK);
      EXPECT_TRUE(s.IsRunning());
      EXPECT_EQ(s.GetActiveIndex(), 0);
      s.PressButton(PSBTN_CANCEL);
    });
    EXPECT_FALSE(ok);
    // Comparing the whole list also shows that the message appears once and that Cancel adds none.
    EXPECT_EQ(messages, std::vector<std::u16string>{c.message});
    EXPECT_EQ(Record(*b), before);
  }
  // A single <SHIFT> and start and stop letters are fine.
  for (auto [type, data] : {std::pair{kBarCode128, u"AB<SHIFT>c"}, std::pair{kBarCodabar, u"A1234B"}}) {
    // Cleared in each round, so that a message from an earlier one can't be taken for a refusal
    // here.
    messages.clear();
    EXPECT_TRUE(Open(Add(type, u""), [&](CBarCodePropSheet& s) {
      s.m_InputPage.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA)->Type(data);
      s.PressButton(PSBTN_OK);
    }));
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(BarCodeSheet, OkApplyAndCancelLeaveTheirUndoLevels) {
  CDrawBarCode* b = Add(kBarCode39, u"ABC");
  // The state that Undo must reproduce byte for byte.
  const auto original = Record(*b);
  // OK on an unchanged barcode: one level, and Undo gives the barcode back as it was.
  EXPECT_TRUE(Open(b, [](CBarCodePropSheet& s) { s.PressButton(PSBTN_OK); }));
  EXPECT_EQ(UndoLevels(doc), 1);
  doc.OnEditUndo();
  ASSERT_EQ(doc.GetObjects().size(), 1u);
  // Undo may put another object in the place of the edited one, so the pointer is fetched from the
  // document again before use.
  b = static_cast<CDrawBarCode*>(doc.GetObjects().front().get());
  EXPECT_EQ(Record(*b), original);

  // Apply twice, then OK: three levels; three Undo commands restore the state before.
  CTavikDoc fresh;
  // A new document starts without undo levels, so the count below belongs to this sheet alone. The
  // view must follow, because the undo calls go to its document.
  view.doc = &fresh;
  auto own = Make(kBarCode39, u"ABC");
  b = static_cast<CDrawBarCode*>(fresh.AddObject(std::move(own)));
  const auto before = Record(*b);
  EXPECT_TRUE(Open(b, [](CBarCodePropSheet& s) {
    auto* edit = s.m_InputPage.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA);
    edit->Type(u"ABCD");
    // Apply closes one undo level and the sheet goes on, so later edits fall into a new one. Two
    // Apply presses and the final OK make the three levels.
    s.PressButton(PSBTN_APPLYNOW);
    edit->Type(u"ABCDE");
    s.PressButton(PSBTN_APPLYNOW);
    edit->Type(u"ABCDEF");
    s.PressButton(PSBTN_OK);
  }));
  b = static_cast<CDrawBarCode*>(fresh.GetObjects().front().get());
  EXPECT_EQ(b->BarCodeData, u"ABCDEF");
  EXPECT_EQ(UndoLevels(fresh), 3);
  // Steps back over ABCDEF, ABCDE and ABCD to the ABC from before the sheet.
  for (int i = 0; i < 3; ++i) fresh.OnEditUndo();
  EXPECT_EQ(Record(*fresh.GetObjects().front()), before);

  // Apply, then Cancel: the applied settings stay and one Undo restores.
  CTavikDoc third;
  view.doc = &third;
  b = static_cast<CDrawBarCode*>(third.AddObject(Make(kBarCode39, u"ABC")));
  const auto start = Record(*b);
  EXPECT_FALSE(Open(b, [](CBarCodePropSheet& s) {
    s.m_InputPage.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA)->Type(u"XYZ");
    s.PressButton(PSBTN_APPLYNOW);
    EXPECT_TRUE(s.IsRunning());
    // Typed after Apply, so Cancel must drop it while XYZ stays in the barcode.
    s.m_InputPage.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA)->Type(u"QQQ");
    s.PressButton(PSBTN_CANCEL);
  }));
  b = static_cast<CDrawBarCode*>(third.GetObjects().front().get());
  EXPECT_EQ(b->BarCodeData, u"XYZ");
  // The level comes from Apply; Cancel adds none.
  EXPECT_EQ(UndoLevels(third), 1);
  third.OnEditUndo();
  EXPECT_EQ(Record(*third.GetObjects().front()), start);
}

TEST_F(BarCodeSheet, OkTakesTheWorkingCopyBack) {
  // A QR code given by its width opens with the width in inches and keeps it as the sheet
  // rounds it.
  CDrawBarCode* qr = Add(kBarQr, u"https://example.com/");
  qr->SizeMode = 1;
  // With 2540 units to the inch, 3000 is 1.181 inch, which the sheet rounds up to 1.19. OK
  // converts it back: 1.19 x 2540 = 3022.6, stored as 3023.
  qr->CodeWidth = 3000;
  // 17 is 16 + 1, two bits set, and the page shows them as the comma and return boxes. OK must
  // build the same mask from the boxes again.
  qr->DeleteMask = 17;
  EXPECT_TRUE(Open(qr, [](CBarCodePropSheet& s) {
    EXPECT_EQ(s.m_SetQrPage.CodeWidth, 1.19);
    EXPECT_EQ(s.m_SetQrPage.DeleteComma, 1);
    EXPECT_EQ(s.m_SetQrPage.DeleteReturn, 1);
    EXPECT_EQ(s.m_SetQrPage.DeleteSpace, 0);
    s.PressButton(PSBTN_OK);
  }));
  EXPECT_EQ(qr->CodeWidth, 3023.0);
  EXPECT_EQ(qr->DeleteMask, 17);
  // Width mode picks the module size itself and goes no lower than 4.
  EXPECT_GE(qr->ModuleSizeIndex, 4);

  // QR code changed to CODE39: the 2-D fields go back to their defaults, the bar height comes
  // from the linear page.
  answer = plat::IDOK;
  // Opens the same object again, now holding the QR settings stored above, so the resets below
  // start from values that differ from the defaults.
  EXPECT_TRUE(Open(qr, [](CBarCodePropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(1));
    auto* list = s.m_TypePage.Item<plat::ListBox>(CBarCodeTypePage::IDC_LIST);
    list->Choose(7);  // CODE39
    // The new symbology takes effect on leaving the type page, not on the choice in the list.
    // Leaving raises the question about the data and, once accepted, exchanges the page at index
    // 2.
    ASSERT_TRUE(s.SetActivePage(0));
    EXPECT_EQ(s.GetPage(2), &s.m_SetBarPage);
    // The change empties the data field, so new data is needed before OK can be pressed.
    s.m_InputPage.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA)->Type(u"CODE39");
    s.PressButton(PSBTN_OK);
  }));
  EXPECT_EQ(qr->BarCodeType, kBarCode39);
  EXPECT_EQ(qr->SizeMode, 0);
  EXPECT_EQ(qr->SymbolVersion, 0);
  EXPECT_EQ(qr->NoQuietZone, 0);
  // This is the default, not the 3000 set at the start: the first sheet had already changed that
  // to 3023.
  EXPECT_EQ(qr->CodeWidth, 3000.0);
  EXPECT_EQ(qr->BarHeight, 15);
  EXPECT_EQ(qr->BarCodeData, u"CODE39");
  // The choice is remembered for the next sheet and the next barcode.
  EXPECT_EQ(theApp().m_lastBarCodeType, std::uint32_t(kBarCode39));
  // Reads the setting back from the store as well, since the application's member alone would not
  // last until the next start.
  std::uint32_t stored = 0;
  theApp().GetRegSetting(34, &stored);
  EXPECT_EQ(stored, std::uint32_t(kBarCode39));
}

TEST_F(BarCodeSheet, ChangingTheSymbologyAsksBeforeTheDataGoes) {
  CDrawBarCode* b = Add(kBarCode39, u"ABC");
  // A value other than 0, to show further down that the rotation moves from the linear page to the
  // 2-D page.
  b->Rotation = 1;
  Open(b, [this](CBarCodePropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(1));
    auto* list = s.m_TypePage.Item<plat::ListBox>(CBarCodeTypePage::IDC_LIST);
    list->Choose(13);  // PDF417
    // While the list differs from the symbology in use, OK and Apply are off, because the data has
    // not been checked against the new choice. Choosing the old entry brings them back without a
    // question.
    EXPECT_FALSE(s.IsButtonEnabled(PSBTN_OK));
    EXPECT_FALSE(s.IsButtonEnabled(PSBTN_APPLYNOW));
    list->Choose(7);  // CODE39 again
    EXPECT_TRUE(s.IsButtonEnabled(PSBTN_OK));
    EXPECT_TRUE(s.IsButtonEnabled(PSBTN_APPLYNOW));
    list->Choose(0);  // QR code
    // A refusal must undo the whole attempt: the sheet stays on the type page, and the symbology,
    // the data and the page at index 2 are as before.
    answer = plat::IDCANCEL;
    EXPECT_FALSE(s.SetActivePage(2));
    EXPECT_EQ(s.GetActiveIndex(), 1);
    EXPECT_EQ(s.m_TypePage.BarCodeType, kBarCode39);
    EXPECT_EQ(s.m_InputPage.BarCodeData, u"ABC");
    EXPECT_EQ(s.GetPage(2), &s.m_SetBarPage);
    // The hook reads this at the next box, so the same question is now accepted.
    answer = plat::IDOK;
    list->Choose(0);
    EXPECT_TRUE(s.SetActivePage(2));
    EXPECT_EQ(s.m_TypePage.BarCodeType, kBarQr);
    // The accepted change clears the data, and OK stays off until something is typed.
    EXPECT_EQ(s.m_InputPage.BarCodeData, u"");
    EXPECT_FALSE(s.IsButtonEnabled(PSBTN_OK));
    EXPECT_EQ(s.GetPage(2), &s.m_SetQrPage);
    // The rotation is carried over to the 2-D page, in its value and in the checked button.
    EXPECT_EQ(s.m_SetQrPage.QrRotation, 1);
    EXPECT_EQ(s.m_SetQrPage.IsDlgButtonChecked(CBarCodeSetQrPage::IDC_ROT_90), 1);
    s.PressButton(PSBTN_CANCEL);
  });
  // Two questions, one refused and one accepted. Moving to PDF417 and back inside the list asked
  // nothing.
  EXPECT_EQ(messages, std::vector<std::u16string>(2, Text(34241)));
  // Even an accepted change lives in the sheet alone until OK or Apply, so Cancel leaves the
  // barcode as it was.
  EXPECT_EQ(b->BarCodeType, kBarCode39);
  EXPECT_EQ(b->BarCodeData, u"ABC");
}

TEST_F(BarCodeSheet, SizeReadOutIsTheSymbolWithoutItsQuietZone) {
  // At 203 dpi size M is 6 dots: a version 1 QR code (21 modules) is 126 dots, 0.6207 inch; a
  // 8 x 18 DataMatrix rectangle is 108 x 48 dots, 0.532 x 0.2365 inch; both rounded up.
  struct Case {
    int type;
    std::u16string data;
    // Shape 1 asks for the DataMatrix rectangle. Rotation 1 is a quarter turn, so the third case
    // expects the figures of the second one exchanged.
    int shape, rotation;
    std::u16string width, height;
  } cases[] = {
      {kBarQr, u"12345", 0, 0, u"0.63", u"0.63"},
      {kBarDataMatrix, u"AB", 1, 0, u"0.54", u"0.24"},
      {kBarDataMatrix, u"AB", 1, 1, u"0.24", u"0.54"},
  };
  for (const Case& c : cases) {
    // Joins type and rotation into one number, because the two DataMatrix cases share their type.
    SCOPED_TRACE(c.type * 10 + c.rotation);
    CDrawBarCode* b = Add(c.type, c.data);
    b->ModuleSizeIndex = 2;
    b->DataMatrixShape = std::int16_t(c.shape);
    b->Rotation = c.rotation;
    b->ErrorCorrection = 0;
    Open(b, [&](CBarCodePropSheet& s) {
      ASSERT_TRUE(s.SetActivePage(2));
      EXPECT_EQ(s.m_SetQrPage.GetDlgItemText(CBarCodeSetQrPage::IDC_READ_WIDTH), c.width);
      EXPECT_EQ(s.m_SetQrPage.GetDlgItemText(CBarCodeSetQrPage::IDC_READ_HEIGHT), c.height);
      // The quiet zone around the code does not count; without data there is no size.
      s.m_SetQrPage.ClickButton(CBarCodeSetQrPage::IDC_SIZE_SS);
      EXPECT_NE(s.m_SetQrPage.GetDlgItemText(CBarCodeSetQrPage::IDC_READ_WIDTH), c.width);
      s.PressButton(PSBTN_CANCEL);
    });
  }
  CDrawBarCode* empty = Add(kBarQr, u"");
  Open(empty, [](CBarCodePropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(2));
    // Dashes stand for a size that can't be worked out, here because there is no data.
    EXPECT_EQ(s.m_SetQrPage.GetDlgItemText(CBarCodeSetQrPage::IDC_READ_WIDTH), u"--");
    s.PressButton(PSBTN_CANCEL);
  });
}

TEST_F(BarCodeSheet, WidthModeFitsTheModuleAndRefusesWhatCannotFit) {
  CDrawBarCode* qr = Add(kBarQr, u"12345");
  // Fixes the error correction level, so that the symbol size used in the figures below does not
  // rest on a default.
  qr->ErrorCorrection = 0;
  Open(qr, [&](CBarCodePropSheet& s) {
    CBarCodeSetQrPage& q = s.m_SetQrPage;
    ASSERT_TRUE(s.SetActivePage(2));
    q.ClickButton(CBarCodeSetQrPage::IDC_WIDTH_MODE);
    EXPECT_EQ(q.SizeMode, 1);
    // One inch is 203 dots, and 203 / 21 = 9.67, so the module gets 9 dots. The code is then 189
    // dots, 0.931 inch, shown rounded up as 0.94.
    q.TypeText(CBarCodeSetQrPage::IDC_WIDTH, u"1.00");
    // 21 modules in one inch at 203 dpi: 9 dots (0.93 inch) is the largest that fits.
    EXPECT_EQ(q.CellSizeIndex, 9);
    EXPECT_EQ(q.GetDlgItemText(CBarCodeSetQrPage::IDC_READ_WIDTH), u"0.94");
    // A tenth of an inch is about 20 dots, fewer than the 21 modules, so no module size fits.
    // Index 0 marks this.
    q.TypeText(CBarCodeSetQrPage::IDC_WIDTH, u"0.10");
    EXPECT_EQ(q.CellSizeIndex, 0);
    EXPECT_EQ(q.GetDlgItemText(CBarCodeSetQrPage::IDC_READ_WIDTH), u"--");
    // The button stays enabled although nothing fits; the refusal comes when it is pressed, with a
    // message naming the smallest usable width.
    EXPECT_TRUE(s.IsButtonEnabled(PSBTN_APPLYNOW));
    s.PressButton(PSBTN_APPLYNOW);
    // The refused Apply must leave width mode switched on.
    EXPECT_EQ(q.SizeMode, 1);
    // Module size 4 gives 84 dots, 0.4138 inch.
    ASSERT_EQ(messages.size(), 1u);
    // The width in the message is rounded up like the read-out, from 0.4138 to 0.42, so that
    // typing it in really is enough.
    EXPECT_EQ(messages[0], plat::Format(Text(43170), 0.42));
    // One hundredth above the largest width allowed. The page refuses to be left, and the message
    // names the limit.
    q.TypeText(CBarCodeSetQrPage::IDC_WIDTH, u"11.82");
    EXPECT_FALSE(s.SetActivePage(0));
    EXPECT_EQ(messages.back(), plat::Format(Text(43174), 11.81));
    s.PressButton(PSBTN_CANCEL);
  });
  double smallest = 0;
  CBarCodePropSheet sheet(u"");
  // Fills the pages from the barcode without opening a window, so the fit can be called directly.
  qr->FillSheet(sheet, &view);
  sheet.m_SetQrPage.DataSplit = 1;
  // Set on the member, past the text field and the rule that rewrites 1 to 2. The fit must cope
  // with such a count and answer 0, no usable size.
  sheet.m_SetQrPage.SplitCount = 1;
  EXPECT_EQ(sheet.FitCodeToWidth(0.1, &smallest), 0);
}

TEST_F(BarCodeSheet, TwoDPageKeepsItsValuesWithinTheirRules) {
  // The split count is rewritten into its range when splitting is switched off.
  CDrawBarCode* qr = Add(kBarQr, u",,,");
  qr->QrModel = 2;
  // Valid for model 2 but above the limit of model 1, so the change of model further down has
  // something to lower.
  qr->SymbolVersion = 20;
  Open(qr, [](CBarCodePropSheet& s) {
    CBarCodeSetQrPage& q = s.m_SetQrPage;
    ASSERT_TRUE(s.SetActivePage(2));
    q.ClickButton(CBarCodeSetQrPage::IDC_SPLIT);
    EXPECT_TRUE(q.GetDlgItem(CBarCodeSetQrPage::IDC_SPLIT_COUNT)->IsWindowEnabled());
    // The values lie on either side of the range: 1 is raised to 2, and 120 is lowered to 16.
    for (auto [typed, rewritten] : {std::pair{u"1", u"2"}, std::pair{u"120", u"16"}}) {
      q.SetDlgItemText(CBarCodeSetQrPage::IDC_SPLIT_COUNT, typed);
      // Checks the box without a click, so that the click on the next line is the one that
      // switches splitting off and triggers the rewrite. The second round needs this because the
      // first left the box off.
      q.CheckDlgButton(CBarCodeSetQrPage::IDC_SPLIT, 1);
      q.ClickButton(CBarCodeSetQrPage::IDC_SPLIT);
      EXPECT_EQ(q.GetDlgItemText(CBarCodeSetQrPage::IDC_SPLIT_COUNT), rewritten);
      EXPECT_FALSE(q.GetDlgItem(CBarCodeSetQrPage::IDC_SPLIT_COUNT)->IsWindowEnabled());
      EXPECT_FALSE(q.GetDlgItem(CBarCodeSetQrPage::IDC_MERGE)->IsWindowEnabled());
    }
    // Model 1 has no version above 14.
    q.Item<plat::ComboBox>(CBarCodeSetQrPage::IDC_MODEL)->Choose(0);
    EXPECT_EQ(q.SymbolVersion, 14);
    // Data of commas only, with commas deleted (a new barcode deletes commas and returns once
    // deleting is on), leaves nothing to encode.
    EXPECT_TRUE(s.IsButtonEnabled(PSBTN_OK));
    // The comma box is already checked while deleting is off, so it has no effect until the click
    // on the next line. Then ",,," becomes empty, and OK and Apply go off.
    EXPECT_EQ(q.IsDlgButtonChecked(CBarCodeSetQrPage::IDC_DEL_COMMA), 1);
    q.ClickButton(CBarCodeSetQrPage::IDC_DELETE);
    EXPECT_FALSE(s.IsButtonEnabled(PSBTN_OK));
    EXPECT_FALSE(s.IsButtonEnabled(PSBTN_APPLYNOW));
    EXPECT_EQ(q.GetDlgItemText(CBarCodeSetQrPage::IDC_READ_WIDTH), u"--");
    // With commas kept again there is data to encode, and both buttons return.
    q.ClickButton(CBarCodeSetQrPage::IDC_DEL_COMMA);
    EXPECT_TRUE(s.IsButtonEnabled(PSBTN_OK));
    EXPECT_TRUE(s.IsButtonEnabled(PSBTN_APPLYNOW));
    s.PressButton(PSBTN_CANCEL);
  });
  // MaxiCode modes 4 and 5 have no primary message.
  CDrawBarCode* maxi = Add(kBarMaxiCode, u"MAXI");
  maxi->PostalCode = u"12345";
  maxi->CountryCode = u"840";
  Open(maxi, [](CBarCodePropSheet& s) {
    ASSERT_TRUE(s.SetActivePage(2));
    s.m_SetQrPage.Item<plat::ComboBox>(CBarCodeSetQrPage::IDC_MAXI_MODE)->Choose(2);
    // Choosing the mode clears the postal and country codes at once, even though their fields are
    // on another page.
    EXPECT_EQ(s.m_InputPage.PostalCode, u"");
    EXPECT_EQ(s.m_InputPage.CountryCode, u"");
    ASSERT_TRUE(s.SetActivePage(0));
    EXPECT_FALSE(s.m_InputPage.GetDlgItem(CBarCodeInputPage::IDC_POSTAL)->IsWindowVisible());
    s.PressButton(PSBTN_CANCEL);
  });
  // A PDF417 code edits its own size index on the page and gives the other one back after.
  CDrawBarCode* pdf = Add(kBarPdf417, u"PDF");
  pdf->ModuleSizeIndex = 3;
  Open(pdf, [](CBarCodePropSheet& s) {
    CBarCodeSetQrPage& q = s.m_SetQrPage;
    // Set before the settings page becomes active, because activation is what puts the PDF417
    // index 3 in this member and keeps the 6 aside.
    q.CellSizeIndex = 6;  // a QR size left from before
    ASSERT_TRUE(s.SetActivePage(2));
    EXPECT_EQ(q.CellSizeIndex, 3);
    EXPECT_EQ(q.IsDlgButtonChecked(CBarCodeSetQrPage::IDC_SIZE_L), 1);
    q.ClickButton(CBarCodeSetQrPage::IDC_SIZE_S);
    ASSERT_TRUE(s.SetActivePage(0));
    // Leaving the page reverses the exchange: the 1 chosen with size S goes to the PDF417 index,
    // and the 6 comes back.
    EXPECT_EQ(q.CellSizeIndex, 6);
    EXPECT_EQ(q.Pdf417CellSizeIndex, 1);
    s.PressButton(PSBTN_OK);
  });
  // OK stores the PDF417 index for this symbology, not the 6 left over from QR.
  EXPECT_EQ(pdf->ModuleSizeIndex, 1);
}

TEST_F(BarCodeSheet, LinearPageOffersWhatTheSymbologyHasAndWarns) {
  CDrawBarCode* b = Add(kBarCode39, u"ABC");
  Open(b, [&](CBarCodePropSheet& s) {
    CBarCodeSetBarPage& p = s.m_SetBarPage;
    ASSERT_TRUE(s.SetActivePage(2));
    p.ClickButton(CBarCodeSetBarPage::IDC_L);
    p.ClickButton(CBarCodeSetBarPage::IDC_RATIO_2);
    EXPECT_TRUE(messages.empty());
    // Ratio 2 is accepted with size L, but together with the small size S it brings a warning.
    p.ClickButton(CBarCodeSetBarPage::IDC_S);
    EXPECT_EQ(messages, std::vector<std::u16string>{Text(34244)});
    p.ClickButton(CBarCodeSetBarPage::IDC_MARGIN);  // unchecked: the code may not scan
    EXPECT_EQ(messages.back(), Text(43175));
    // Checking the box again gives no message, so the count stays at two.
    p.ClickButton(CBarCodeSetBarPage::IDC_MARGIN);
    EXPECT_EQ(messages.size(), 2u);
    // The bar height spins by hundredths within its range.
    auto* spin = p.Item<plat::SpinButton>(CBarCodeSetBarPage::IDC_HEIGHT_SPIN);
    // Starts one step below the top: the first click reaches 39.37 and the second must not go past
    // it. The lower end is tried in the same way from 0.17, stopping at 0.16.
    p.SetDlgItemText(CBarCodeSetBarPage::IDC_HEIGHT, u"39.36");
    spin->ClickUp();
    spin->ClickUp();
    EXPECT_EQ(p.GetDlgItemText(CBarCodeSetBarPage::IDC_HEIGHT), u"39.37");
    p.SetDlgItemText(CBarCodeSetBarPage::IDC_HEIGHT, u"0.17");
    spin->ClickDown();
    spin->ClickDown();
    EXPECT_EQ(p.GetDlgItemText(CBarCodeSetBarPage::IDC_HEIGHT), u"0.16");
    p.SetDlgItemText(CBarCodeSetBarPage::IDC_HEIGHT, u"40");
    EXPECT_FALSE(s.SetActivePage(0));  // out of range: the page stays
    // A valid height has to be back in the field before OK can close the sheet.
    p.SetDlgItemText(CBarCodeSetBarPage::IDC_HEIGHT, u"1.00");
    s.PressButton(PSBTN_OK);
  });
  // The page works in inches and the barcode in whole millimetres: 1.00 inch is 25.4 mm, stored as
  // 25.
  EXPECT_EQ(b->BarHeight, 25);
  EXPECT_EQ(b->AddMargin, 1);
  // ITF: the bearer bar holds the margin on.
  CDrawBarCode* itf = Add(kBarItf, u"1234");
  Open(itf, [&](CBarCodePropSheet& s) {
    CBarCodeSetBarPage& p = s.m_SetBarPage;
    ASSERT_TRUE(s.SetActivePage(2));
    // Clears the margin without a click, so the warning about a missing margin is not raised. The
    // bearer bar must then switch the margin on by itself.
    p.CheckDlgButton(CBarCodeSetBarPage::IDC_MARGIN, 0);
    p.ClickButton(CBarCodeSetBarPage::IDC_BEARER);
    EXPECT_EQ(p.IsDlgButtonChecked(CBarCodeSetBarPage::IDC_MARGIN), 1);
    EXPECT_FALSE(p.GetDlgItem(CBarCodeSetBarPage::IDC_MARGIN)->IsWindowEnabled());
    p.ClickButton(CBarCodeSetBarPage::IDC_BEARER);
    EXPECT_TRUE(p.GetDlgItem(CBarCodeSetBarPage::IDC_MARGIN)->IsWindowEnabled());
    // Removing the bearer bar frees the margin box but does not restore its earlier state; the
    // margin stays on.
    EXPECT_EQ(p.IsDlgButtonChecked(CBarCodeSetBarPage::IDC_MARGIN), 1);
    s.PressButton(PSBTN_CANCEL);
  });
}

TEST_F(BarCodeSheet, ThePaletteTypesIntoTheDataPage) {
  CDrawBarCode* b = Add(kBarCode128, u"AB");
  EXPECT_TRUE(Open(b, [](CBarCodePropSheet& s) {
    CBarCodeInputPage& in = s.m_InputPage;
    ASSERT_TRUE(s.SetActivePage(0));
    auto* edit = in.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA);
    // Puts the caret between A and B, so the result shows that the palette inserts at the caret
    // instead of appending.
    edit->SetSel(1, 1);
    in.ClickButton(CBarCodeInputPage::IDC_CONTROL_CODES);
    // The pointer is used right below, so the test stops here if the click has not created the
    // palette.
    ASSERT_NE(in.m_pCtrlCodeDlg, nullptr);
    EXPECT_TRUE(in.m_pCtrlCodeDlg->IsWindowVisible());
    // Presses the palette's real widget, as a mouse would, so the way from the palette to the edit
    // field is tested too.
    plat::test::PressAt(in.m_pCtrlCodeDlg->GetDlgItem(1352)->widget());  // FNC1
    EXPECT_EQ(edit->GetWindowText(), u"A<FNC1>B");
    // Leaving the page hides the palette.
    ASSERT_TRUE(s.SetActivePage(1));
    EXPECT_FALSE(in.m_pCtrlCodeDlg->IsWindowVisible());
    s.PressButton(PSBTN_OK);
  }));
  EXPECT_EQ(b->BarCodeData, u"A<FNC1>B");
}

// The values in a row must rise strictly, so two equal neighbours are enough for a refusal. The
// focus then goes to another field than the one edited, as the focus column gives.
TEST_F(BarCodeSheet, OptionsRowsMustRiseAndAreStored) {
  struct Case {
    unsigned field;
    const char16_t* value;
    std::u16string message;
    unsigned focus;
  } cases[] = {
      {1680, u"6", Text(34239), 1678},  // QR 300 dpi: 4, 6, 6, 9, 10
      {1372, u"4", Text(34240), 1368},  // bars 203 dpi: 2, 3, 4, 4, 6
      {2322, u"6", Text(34239), 2320},  // PDF417 400 dpi
  };
  for (const Case& c : cases) {
    messages.clear();
    CBarCodeOptDlg dlg;
    // The values must be taken from the application before the window is created, so the fields
    // open filled. Changing a single field then breaks one row and leaves the others valid.
    dlg.FillFromApp();
    ASSERT_TRUE(dlg.Create());
    dlg.SetDlgItemText(c.field, c.value);
    dlg.ClickButton(plat::IDOK);
    // A refused OK must not end the dialog with IDOK, and the settings are not accepted.
    EXPECT_FALSE(dlg.GetResult() == plat::IDOK);
    EXPECT_EQ(messages, std::vector<std::u16string>{c.message});
    EXPECT_TRUE(dlg.GetDlgItem(c.focus)->HasFocus()) << c.focus;
    dlg.DestroyWindow();
  }
  // A QR size of 2 is out of range; a bar width of 2 is fine; the revision -1 is kept as text.
  {
    messages.clear();
    CBarCodeOptDlg dlg;
    dlg.FillFromApp();
    ASSERT_TRUE(dlg.Create());
    dlg.SetDlgItemText(1357, u"2");
    dlg.ClickButton(plat::IDOK);
    EXPECT_EQ(messages.size(), 1u);
    // The range has a message of its own, so a value out of range is not reported as a row that
    // fails to rise.
    EXPECT_NE(messages[0], Text(34239));
    dlg.DestroyWindow();
  }
  CBarCodeOptDlg dlg;
  dlg.FillFromApp();
  // From here the members are set directly and stored without a window. Changing the last value of
  // the first QR row to 9 gives the text "4,5,6,7,9".
  dlg.CellAdjust = -1;
  dlg.QrCell[0][4] = 9;
  dlg.StoreToApp();
  std::u16string text;
  theApp().GetRegString(27, &text);
  EXPECT_EQ(text, u"-1");
  theApp().GetRegString(18, &text);
  EXPECT_EQ(text, u"4,5,6,7,9");
  // Wiped in memory first, so the -1 below can only come from the stored text, read with its sign.
  theApp().m_cellAdjust = 0;
  theApp().LoadBarcodeOptions();
  EXPECT_EQ(theApp().m_cellAdjust, -1);
}

TEST_F(BarCodeSheet, DetailsOfferTheVersionsOfTheSymbology) {
  struct Case {
    int type;
    int model;  // list index: 0 model 1, 1 model 2
    // One more than the number of versions, because the list starts with Auto: Micro QR has 4
    // versions, model 1 has 14 and model 2 has 40.
    int entries;
    std::u16string last;
  } cases[] = {
      {kBarMicroQr, 1, 5, u"Version4(17 x 17)"},
      {kBarQr, 0, 15, u"Version14(73 x 73)"},
      {kBarQr, 1, 41, u"Version40(177 x 177)"},
  };
  for (const Case& c : cases) {
    CDrawBarCode* b = Add(c.type, u"1");
    // The barcode counts its models from 1, the list from 0.
    b->QrModel = c.model + 1;
    Open(b, [&](CBarCodePropSheet& s) {
      ASSERT_TRUE(s.SetActivePage(2));
      // The hook has to be in place before the button is clicked, since the details dialog is
      // modal and runs inside that click.
      plat::ScopedModalDialogHook details([&](plat::Dialog& d) {
        auto* list = d.Item<plat::ComboBox>(CBarCodeQROptDlg::IDC_VERSION);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), c.entries);
        EXPECT_EQ(list->GetLBText(list->GetCount() - 1), c.last);
        EXPECT_EQ(list->GetLBText(0), u"Auto");
        // Auto holds index 0, so the list index equals the version number, and the page must hold
        // 1 once the dialog closes.
        list->Choose(1);
        d.ClickButton(plat::IDOK);
      });
      s.m_SetQrPage.ClickButton(CBarCodeSetQrPage::IDC_DETAILS);
      EXPECT_EQ(s.m_SetQrPage.SymbolVersion, 1);
      if (c.type == kBarMicroQr) {
        // Version M1 has only the first level.
        auto* levels = s.m_SetQrPage.Item<plat::ComboBox>(CBarCodeSetQrPage::IDC_LEVEL);
        // The level list is rebuilt for the chosen version, and the selection must lie within the
        // shorter list.
        EXPECT_EQ(levels->GetCount(), 1);
        EXPECT_EQ(levels->GetCurSel(), 0);
        EXPECT_EQ(levels->GetLBText(0), u"7%");
      }
      s.PressButton(PSBTN_CANCEL);
    });
  }
}

}  // namespace
}  // namespace bar_code_test
