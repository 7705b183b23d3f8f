// The text box properties dialog driven by control id over real text boxes: what it shows for
// one box and for several, Size and Vertical kept together, the refusals, the check pass against
// the coordinate range, Apply, OK and Cancel.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/document/tests/app_environment.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/text/dialogs/text_box_dlg.h"
#include "design/text/dialogs/text_dialog_fields.h"
#include "design/text/draw_text.h"
#include "platform/archive/memory_file.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

using D = CTextBoxDlg;
using plat::Rect;

// Stands in for the real view and counts what the edit path asks of it, so a test can check
// selection, undo steps and tool state without a window.
class View : public CDocumentView {
 public:
  CTavikDoc* GetDocument() const override { return doc; }
  void Select(CFrame* obj, bool, bool) override { selected = obj; }
  // Begin and end add to the same counter, so one complete undo step reads as 2.
  void BeginUndoStep() override { ++undoSteps; }
  void EndUndoStep(bool) override { ++undoSteps; }
  void SyncTextToolState() override { ++syncs; }
  CTavikDoc* doc = nullptr;
  CFrame* selected = nullptr;
  int undoSteps = 0, syncs = 0;
};

// Serialises the box to bytes, so that two states can be compared as a whole instead of field by
// field. The archive is flushed before the file gives up its buffer, or the tail of the record
// could be missing.
std::vector<std::uint8_t> Record(CDrawText& t) {
  plat::MemoryFile f;
  plat::Archive ar(f, plat::Archive::Mode::store);
  t.Serialize(ar);
  ar.Flush();
  return f.Detach();
}

class TextBoxDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    // LoadTextOutputOptions is not needed here, but the application has to be prepared before the
    // model record is loaded into it.
    PrepareTestApplication("text_box_dlg_");
    // A model that allows every character set.
    theApp().m_modelInfo.LoadFrom([](void* record) {
      // The callback writes straight into the raw model record, so the offset has to match that
      // record's layout.
      std::fill_n(static_cast<std::uint8_t*>(record) + 140, 4, 0xFF);
      return 0;
    });
    view.doc = &doc;
  }
  // Builds a box whose text frame and character height equal its own frame, as for a single line
  // that fills the box. The document takes ownership; the returned pointer is borrowed and is good
  // for as long as the document keeps the object.
  CDrawText* Add(const std::u16string& text, const Rect& r, const std::u16string& face = u"Liberation Sans") {
    auto t = std::make_unique<CDrawText>(r);
    t->m_strFaceName = face;
    t->m_rcText = r;
    t->m_nCharHeight = r.Height();
    t->SetText(text);
    return static_cast<CDrawText*>(doc.AddObject(std::move(t)));
  }
  // Sets what happens in the next modal dialog. A second call replaces the earlier hook, which is
  // how the loop over refused values drives a new dialog each time. The cast holds because the
  // tests open no other kind of dialog while the hook is set.
  template <class F>
  void Drive(F drive) {
    // The callable is copied into the hook because the hook outlives this call; what the callable
    // itself captures by reference must still live when the dialog opens.
    hook_.emplace([drive](plat::Dialog& d) { drive(static_cast<D&>(d)); });
  }

  CTavikDoc doc;
  View view;
  // Every message is answered and kept.
  tavik_test::MessageBoxes boxes;
  // Declared last, so it is destroyed first, while the document, view and message boxes its
  // callable may refer to still exist.
  std::optional<plat::ScopedModalDialogHook> hook_;
};

TEST_F(TextBoxDlgTest, OneBoxShowsItsValuesAndKeepsSizeWithVertical) {
  // The frame is 400 by 200 tenths of a millimetre; 200 / 254 is 0.787, shown as 0.79 inch.
  CDrawText* t = Add(u"Label", {1000, 1000, 1400, 1200});
  Drive([](D& d) {
    EXPECT_EQ(d.GetWindowText(), u"Textbox Properties");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_TEXT), u"Label");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_HEIGHT), u"0.79");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE), u"0.79") << "one line: the box height";
    EXPECT_EQ(d.GetDlgItemText(D::IDC_ROTATION), u"0");
    EXPECT_EQ(d.Item<plat::ComboBox>(D::IDC_FONT)->GetLBText(d.Item<plat::ComboBox>(D::IDC_FONT)->GetCurSel()),
              u"Liberation Sans");
    EXPECT_FALSE(d.GetDlgItem(D::IDC_APPLY)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(D::IDC_ALIGN_LEFT)->IsWindowEnabled()) << "one line: no alignment";
    EXPECT_FALSE(d.GetDlgItem(D::IDC_CHAR_HEIGHT)->IsWindowVisible()) << "the model shows no character height";
    EXPECT_FALSE(d.GetDlgItem(D::IDC_MIRROR)->IsWindowVisible());
    tavik_test::SaveScreen(d, "text_box_dlg");
    // With one line, typing in either of Vertical and Size rewrites the other through its change
    // handler; both directions are tried.
    d.SetDlgItemText(D::IDC_HEIGHT, u"0.50");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE), u"0.50");
    EXPECT_TRUE(d.GetDlgItem(D::IDC_APPLY)->IsWindowEnabled());
    d.SetDlgItemText(D::IDC_SIZE, u"0.60");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_HEIGHT), u"0.60");
    d.SetDlgItemText(D::IDC_TEXT, u"Two\nlines");
    EXPECT_TRUE(d.GetDlgItem(D::IDC_ALIGN_LEFT)->IsWindowEnabled());
    // Back to one line before OK, so the box height and the character height are stored as one
    // size.
    d.SetDlgItemText(D::IDC_TEXT, u"Label");
    // The dialog brings -90 into 0 to 359 as 270, and the box ends up holding 90, which is 360 -
    // 270.
    d.SetDlgItemText(D::IDC_ROTATION, u"-90");
    d.ClickButton(plat::IDOK);
  });
  int result = 0;
  view.BeginUndoStep();
  t->EditProperties(&view, &result, 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(view.selected, t);
  EXPECT_EQ(view.syncs, 1);
  EXPECT_EQ(t->m_nAngle, 90) << "-90 is a quarter turn";
  // 0.60 x 254 is 152.4, rounded to 152.
  EXPECT_EQ(t->m_rcBase.Height(), 152) << "0.60 inch";
  EXPECT_EQ(t->m_nCharHeight, 152);
  // Starts at 9, so a stored 0 can be told from a read that wrote nothing.
  std::uint32_t equality = 9;
  theApp().GetRegSetting(17, &equality);
  EXPECT_EQ(equality, 0u) << "the box's Align With Border is remembered";
}

TEST_F(TextBoxDlgTest, RefusedValuesKeepTheDialogOpenWithTheFocusAndABeep) {
  // The values sit just outside the limits. Sizes run from 10 to 32000 tenths of a millimetre:
  // 0.03 inch is about 8, 126 inches is 32004. Pitch is counted in hundredths, up to 320000, and
  // 126 inches is 320040. "7x" fails because the number does not take up the whole text.
  struct Case {
    unsigned id;
    const char16_t* text;
  } cases[] = {
      {D::IDC_SIZE, u"0.03"},        {D::IDC_SIZE, u"126"},        {D::IDC_WIDTH_RATIO, u"0"},
      {D::IDC_WIDTH_RATIO, u"32001"}, {D::IDC_WIDTH_RATIO, u""},    {D::IDC_WIDTH_RATIO, u"7x"},
      {D::IDC_TEXT, u""},            {D::IDC_WIDTH, u"0.00"},      {D::IDC_HEIGHT, u"126"},
      {D::IDC_PITCH, u"-0.001"},     {D::IDC_PITCH, u"126"},
  };
  for (const Case& c : cases) {
    // Two lines keep Size and Vertical apart. With one line, a bad Size would be copied into
    // Vertical, which is checked first, and the focus would land on the wrong field.
    CDrawText* t = Add(u"Two\nlines", {0, 0, 400, 210});
    const std::vector<std::uint8_t> before = Record(*t);
    Drive([&](D& d) {
      d.SetDlgItemText(c.id, c.text);
      // The beep counter runs on across the cases, so each one compares with its own starting
      // value.
      const int beeps = plat::MessageBeepCount();
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning()) << c.id;
      EXPECT_TRUE(d.GetDlgItem(c.id)->HasFocus()) << c.id;
      EXPECT_EQ(plat::MessageBeepCount(), beeps + 1) << "the refusal's only word is the beep: " << c.id;
      d.ClickButton(plat::IDCANCEL);
    });
    // Starts at 1, so the 0 expected below proves that Cancel was reported.
    int result = 1;
    t->EditProperties(&view, &result, 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Record(*t), before) << "a refused value changes nothing";
  }
}

TEST_F(TextBoxDlgTest, BorderSpacingIsHeldWithinItsRangeWhileTyping) {
  CDrawText* t = Add(u"Cut", {0, 0, 400, 200});
  // The spacing fields are enabled only while the square cut is checked, so the box starts with it
  // on.
  t->m_bSquareCut = 1;
  Drive([](D& d) {
    EXPECT_TRUE(d.GetDlgItem(D::IDC_CUT_MARGIN_X)->IsWindowEnabled());
    // The value is replaced as soon as it is typed, without a beep or a refusal on OK.
    d.SetDlgItemText(D::IDC_CUT_MARGIN_X, u"2.5");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_CUT_MARGIN_X), u"1.97");
    d.SetDlgItemText(D::IDC_CUT_MARGIN_Y, u"-1");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_CUT_MARGIN_Y), u"0.0");
    d.ClickButton(D::IDC_SQUARE_CUT);
    EXPECT_FALSE(d.GetDlgItem(D::IDC_CUT_MARGIN_X)->IsWindowEnabled());
    // Checked again before OK, so the box keeps its square cut; the clamped spacings survive the
    // off and on.
    d.ClickButton(D::IDC_SQUARE_CUT);
    d.ClickButton(plat::IDOK);
  });
  t->EditProperties(&view, nullptr, 0);
  // 1.97 x 254 is 500.38, stored as 500.
  EXPECT_EQ(t->m_dCutMarginX, 500.0) << "1.97 inch";
  EXPECT_EQ(t->m_dCutMarginY, 0.0);
  EXPECT_EQ(t->m_bSquareCut, 1);
}

TEST_F(TextBoxDlgTest, SeveralBoxesShowWhatTheyShareAndKeepTheRest) {
  // The boxes share their height but differ in width, face, bold and the extra values, so both
  // shared and mixed fields come up in one dialog.
  CDrawText* a = Add(u"One", {0, 0, 400, 100}, u"Liberation Sans");
  CDrawText* b = Add(u"Two", {0, 200, 500, 300}, u"IPAGothic");
  a->m_bBold = 1;
  a->m_strExtra = u"kept a";
  b->m_strExtra = u"kept b";
  a->m_nExtra = 3;
  b->m_nExtra = 5;
  Drive([](D& d) {
    auto* fonts = d.Item<plat::ComboBox>(D::IDC_FONT);
    EXPECT_EQ(fonts->GetLBText(0), u"") << "an empty face first";
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_BOLD), 2) << "mixed";
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_ITALIC), 0);
    EXPECT_FALSE(d.GetDlgItem(D::IDC_TEXT)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(D::IDC_WIDTH)->IsWindowEnabled());
    EXPECT_EQ(d.GetDlgItemText(D::IDC_WIDTH), u"") << "the widths differ";
    // Italic is off in both boxes, so this is a real change to a shared value and must reach both.
    d.ClickButton(D::IDC_ITALIC);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_TRUE(EditTextBoxes(&view, {a, b}));
  // One begin and one end: both boxes change in a single undo step.
  EXPECT_EQ(view.undoSteps, 2);
  EXPECT_EQ(a->m_strFaceName, u"Liberation Sans") << "an empty face keeps each box's";
  EXPECT_EQ(b->m_strFaceName, u"IPAGothic");
  EXPECT_EQ(a->m_bBold, 1) << "a mixed check keeps each box's";
  EXPECT_EQ(b->m_bBold, 0);
  EXPECT_EQ(a->m_bItalic, 1);
  EXPECT_EQ(b->m_bItalic, 1);
  EXPECT_EQ(a->m_strText, u"One");
  EXPECT_EQ(b->m_rcBase.Width() > 0, true);
  EXPECT_EQ(a->m_strExtra, u"kept a") << "carried strings that differ stay";
  EXPECT_EQ(b->m_strExtra, u"kept b");
  EXPECT_EQ(a->m_nExtra, 3);
  EXPECT_EQ(b->m_nExtra, 5);
}

TEST_F(TextBoxDlgTest, ValuesBeyondTheCoordinateRangeAreRefusedAsAWhole) {
  // The right edge is already at 31400, so a much longer text pushes the box out of the range
  // while a short one still fits.
  CDrawText* t = Add(u"Edge", {31000, 0, 31400, 100});
  Drive([&](D& d) {
    d.SetDlgItemText(D::IDC_TEXT, u"A much longer text that runs past the edge");
    d.ClickButton(D::IDC_APPLY);
    EXPECT_TRUE(d.IsRunning());
    // An assertion rather than an expectation, because the next line reads the first message.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"Cannot display this at present size"), std::u16string::npos);
    // A failed check pass returns before Apply is switched off, so the user can correct the text
    // and try again.
    EXPECT_TRUE(d.GetDlgItem(D::IDC_APPLY)->IsWindowEnabled());
    // A shorter text applies; Apply is then off until the next change; Cancel keeps it.
    d.SetDlgItemText(D::IDC_TEXT, u"Edgy");
    d.ClickButton(D::IDC_APPLY);
    EXPECT_FALSE(d.GetDlgItem(D::IDC_APPLY)->IsWindowEnabled());
    d.ClickButton(plat::IDCANCEL);
  });
  int result = 1;
  t->EditProperties(&view, &result, 0);
  // Cancel reports 0 even though the new text stays: Apply had already written it to the box.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(t->m_strText, u"Edgy");
}

// The face list holds the faces of the character sets the model allows; a box whose face is not
// there says so and OK is refused until a face is chosen.
TEST_F(TextBoxDlgTest, FacesOfCharacterSetsTheModelDoesNotAllowAreNotOffered) {
  // A null filter offers the faces of all character sets.
  const auto all = text_dialog::OfferedFaces(nullptr);
  EXPECT_NE(std::find(all.begin(), all.end(), u"IPAGothic"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), u"Liberation Sans"), all.end());
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  const auto western = text_dialog::OfferedFaces([](std::uint8_t c) { return c == 0; });
  EXPECT_EQ(std::find(western.begin(), western.end(), u"IPAGothic"), western.end());
  EXPECT_NE(std::find(western.begin(), western.end(), u"Liberation Sans"), western.end());
  // On Windows a leading @ marks the vertical-writing variant of a face; those are left out of the
  // list.
  for (const auto& f : all) EXPECT_NE(f.front(), u'@');

  CDrawText* t = Add(u"Missing", {0, 0, 400, 100}, u"No Such Face");
  Drive([this](D& d) {
    // The message is already recorded when the hook starts, so it is raised while the dialog
    // opens.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Cannot find font");
    EXPECT_EQ(d.Item<plat::ComboBox>(D::IDC_FONT)->GetCurSel(), -1);
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    EXPECT_TRUE(d.GetDlgItem(D::IDC_FONT)->HasFocus());
    d.ClickButton(plat::IDCANCEL);
  });
  t->EditProperties(&view, nullptr, 0);
  EXPECT_EQ(t->m_strFaceName, u"No Such Face");
}

TEST_F(TextBoxDlgTest, ANewBoxStartsAtTheToolsSize) {
  // An empty frame, as for a box not yet given a size; the 1 passed to EditProperties below marks
  // it as new.
  CDrawText* t = Add(u"", {100, 100, 100, 100});
  // Set on purpose, to show that a new box's checks do not come from the box itself.
  t->m_bItalic = 1;
  Drive([](D& d) {
    EXPECT_EQ(d.GetDlgItemText(D::IDC_WIDTH), u"1.57");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_HEIGHT), u"0.79");
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_ITALIC), 0);
    d.SetDlgItemText(D::IDC_TEXT, u"New");
    d.ClickButton(plat::IDOK);
  });
  int result = 0;
  t->EditProperties(&view, &result, 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(t->m_strText, u"New");
  // 0.79 x 254 is 200.66, rounded to 201, so a 200 shown with two decimals comes back as 201.
  EXPECT_EQ(t->m_rcBase.Height(), 201) << "0.79 inch";
  EXPECT_EQ(t->m_nCharHeight, 201);
}

}  // namespace

namespace {

// Models that show the character height: the face's ascent at the typed size, emptied for a size
// out of range.
TEST_F(TextBoxDlgTest, CharacterHeightFollowsTheSizeWhereTheModelShowsIt) {
  // Replaces the fixture's model before the dialog opens, because the visibility of the field is
  // settled on opening.
  theApp().m_modelInfo.LoadFrom([](void* record) {
    auto* r = static_cast<std::uint8_t*>(record);
    std::fill_n(r + 140, 4, 0xFF);
    r[144] = 1;  // the character height is shown
    return 0;
  });
  CDrawText* t = Add(u"Height", {0, 0, 800, 200});
  Drive([](D& d) {
    EXPECT_TRUE(d.GetDlgItem(D::IDC_CHAR_HEIGHT)->IsWindowVisible());
    const double shown = plat::ParseDouble(d.GetDlgItemText(D::IDC_CHAR_HEIGHT));
    EXPECT_GT(shown, 0.4) << "the ascent of a 0.79 inch cell";
    EXPECT_LT(shown, 0.79);
    d.SetDlgItemText(D::IDC_SIZE, u"1.58");
    // The shown value is rounded to two decimals and doubling it doubles the error: 2 x 0.005 plus
    // 0.005 is 0.015, within the tolerance.
    EXPECT_NEAR(plat::ParseDouble(d.GetDlgItemText(D::IDC_CHAR_HEIGHT)), 2 * shown, 0.02) << "twice the size";
    // About 8 tenths of a millimetre, below the minimum of 10, so the height is cleared instead of
    // computed.
    d.SetDlgItemText(D::IDC_SIZE, u"0.03");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_CHAR_HEIGHT), u"");
    d.ClickButton(plat::IDCANCEL);
  });
  t->EditProperties(&view, nullptr, 0);
}

}  // namespace
