// Tape mode: the labels built from the dialog's lines (text box in a cut frame, grouped, one
// group per copy), the orientation and page length the labels get, the dialog's checks by
// control id with its refusals, and the preview's mapping and picture.

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/dialogs/tape_mode_dlg.h"
#include "design/view/dialogs/tape_mode_preview.h"
#include "design/view/tests/view_fixture.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"

// A cut frame as the cutting module's class answers the registry: shape, corner and name.
class CTapeCutFrame : public CDrawRect {
  PLAT_SERIAL(CTapeCutFrame, CDrawRect, 0)

 public:
  using CDrawRect::CDrawRect;
  // The copy is built field by field from the position, the colour and the three cut-frame values.
  // A field added to this class has to be added here too, or an undo copy falls back to its
  // default, as kind and corner would to -1.
  std::unique_ptr<CFrame> CloneForUndo() const override {
    auto copy = std::make_unique<CTapeCutFrame>(m_rcPosition);
    copy->m_nColorIndex = m_nColorIndex;
    copy->kind = kind;
    copy->corner = corner;
    copy->name = name;
    return copy;
  }
  // Both start at -1, a value that no expected result in these tests uses. A layout that never
  // calls setCutFrameShape therefore fails the comparison instead of passing by chance with 0.
  int kind = -1, corner = -1;
  std::u16string name;
};

namespace view_test {
namespace {

using plat::Rect;

// Runs the tape mode code against a registry in which CTapeCutFrame answers for cut frames. The
// tests can then read back the shape, corner and name that the layout code handed over through the
// traits.
class TapeModeTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The callbacks cast without a check. They rely on the registry handing them just objects of
    // the class whose runtimeClass is the key here, so the key and the casts have to change
    // together.
    RegisterObjectTraits(
        CTapeCutFrame::runtimeClass,
        {.kinds = {ObjectKind::CutFrame},
         .cutFrameKind = [](const CFrame* o) { return static_cast<const CTapeCutFrame*>(o)->kind; },
         .cutFrameCorner = [](const CFrame* o) { return static_cast<const CTapeCutFrame*>(o)->corner; },
         .setCutFrameShape =
             [](CFrame* o, int kind, int w, int) {
               // The third argument is kept as the corner and the fourth is dropped. The corner
               // numbers in the tests therefore speak for the third argument alone.
               static_cast<CTapeCutFrame*>(o)->kind = kind;
               static_cast<CTapeCutFrame*>(o)->corner = w;
             },
         .createOutline = [](const Rect& r) -> std::unique_ptr<CFrame> { return std::make_unique<CTapeCutFrame>(r); },
         .setCutFrameName = [](CFrame* o, const std::u16string& n) { static_cast<CTapeCutFrame*>(o)->name = n; }});
    RegisterTextObjectTraits();
    // Every character set, and the letter direction offered.
    SetModelDefinition(0xFF, 1);
  }
  // Undoes SetUp and leaves the model definition and the model flags at zero, because both live in
  // the application object and would otherwise carry over into the next test. The base fixture
  // goes last, mirroring SetUp, where it comes first.
  void TearDown() override {
    SetModelDefinition(0, 0);
    UnregisterObjectTraits(CTapeCutFrame::runtimeClass);
    theApp().m_modelFlags = 0;
    ViewTest::TearDown();
  }
  // Puts a model record of its own making into the application's model info. The loader callback
  // overwrites bytes 136 to 143 and leaves the rest of the record alone, so the record has to be
  // at least 144 bytes long.
  static void SetModelDefinition(std::uint8_t charsets, std::uint8_t direction) {
    // Static variables can be used in a lambda without being captured, so the loader below stays
    // captureless. They are assigned on a separate line because a static initializer would take
    // effect on the first call only, and TearDown's zeros would then be lost.
    static std::uint8_t c, d;
    c = charsets, d = direction;
    theApp().m_modelInfo.LoadFrom([](void* record) {
      auto* bytes = static_cast<std::uint8_t*>(record);
      // Four bytes are cleared and just the first is set, while the next four all get the same
      // value. SetModelDefinition(0xFF, 1) leaves 1, 0, 0, 0 from byte 136 and four times 0xFF
      // from byte 140.
      std::fill_n(bytes + 136, 4, 0);
      bytes[136] = d;
      std::fill_n(bytes + 140, 4, c);
      return 0;
    });
  }
  // A dialog as it closes after its check: 0.47-inch tape, margins 0.08 and 0.04 inches.
  static void Fill(CTapeModeDlg& dlg) {
    dlg.m_strFontName = u"Liberation Sans";
    // The printable size is the label less its margin on both sides. Across the tape, 0.47 inch is
    // 119 tenths of a millimetre and each 0.04 inch margin is 10, which leaves 99. These fields
    // are set by hand because no dialog runs in the layout test.
    dlg.m_nPrintLength = CTavikApp::InchToTenthMm(1.18f) - 2 * CTavikApp::InchToTenthMm(0.08f);
    dlg.m_nPrintWidth = CTavikApp::InchToTenthMm(0.47f) - 2 * CTavikApp::InchToTenthMm(0.04f);
  }
};

// Feeds settings straight into BuildTapeModeLayout and takes the resulting groups apart. Empty
// lines yield nothing, and the copies of one line come together before those of the next: "AB", an
// empty line and "Tavik" with three copies give six groups.
TEST_F(TapeModeTest, EachLineIsAGroupOfCutFrameAndTextPerCopy) {
  struct Case {
    const char* what;
    std::vector<std::u16string> lines;
    int copies;
    bool rounded;
    float radius;
    std::vector<std::u16string> texts;  // of the groups, in order
    int kind, corner;
  };
  // Without round corners the kind and corner are both 0, whatever the radius says. With them the
  // corner is twice the radius: 0.02 inch is 5 units and gives 10, while 0.2 inch is first cut to
  // the 0.04 inch margin, 10 units, and gives 20.
  const Case cases[] = {
      {"two lines, three copies", {u"AB", u"", u"Tavik"}, 3, false, 0.04f,
       {u"AB", u"AB", u"AB", u"Tavik", u"Tavik", u"Tavik"}, 0, 0},
      {"radius lowered to the smaller margin", {u"X"}, 1, true, 0.2f, {u"X"}, 1, 20},
      {"copies below one give one label", {u"", u"", u"", u"", u"Q"}, 0, true, 0.02f, {u"Q"}, 1, 10},
      {"no text, no label", {}, 2, false, 0.04f, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh dialog for each case keeps lines typed for an earlier one from leaking in, since the
    // loop below fills just the lines that the case names.
    CTapeModeDlg dlg;
    Fill(dlg);
    for (std::size_t i = 0; i < c.lines.size(); ++i) dlg.m_strText[i] = c.lines[i];
    dlg.m_nCopies = c.copies;
    dlg.m_bRoundCorner = c.rounded;
    dlg.m_fCornerRadius = c.radius;
    CTavikDoc::ObjectList list;
    const int farthest = view_->BuildTapeModeLayout(dlg, list);
    ASSERT_EQ(list.size(), c.texts.size());
    // Starting at 0 also covers the case without text, where the list is empty and the returned
    // extent has to be 0.
    int right = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto* group = dynamic_cast<CGroupFrame*>(list[i].get());
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(group->m_nOutputMode, 4);
      // The order of the members matters: the cut frame comes first and the text second, and the
      // indexes below depend on it. The assertion on the size stops the test before it could index
      // past the end.
      ASSERT_EQ(group->Members().size(), 2u);
      auto* frame = dynamic_cast<CTapeCutFrame*>(group->Members()[0].get());
      auto* text = dynamic_cast<CDrawText*>(group->Members()[1].get());
      ASSERT_NE(frame, nullptr);
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->m_strText, c.texts[i]);
      EXPECT_EQ(text->m_nColorIndex, 1);
      EXPECT_EQ(frame->m_nColorIndex, 1);
      // The name is compared with the program's own string resource instead of a literal, so a
      // reworded or translated resource does not break the test.
      EXPECT_EQ(frame->name, plat::ProgramResources().String(34096));
      EXPECT_EQ(frame->kind, c.kind);
      EXPECT_EQ(frame->corner, c.corner);
      // The frame leaves the margins (20 and 10 units) around the laid-out text.
      const Rect inner = text->m_rcText;
      // The labels start at the origin, so the left and top of the text are the margins
      // themselves. A text ending at 120, 60 would need a frame of 0, 0, 140, 70.
      EXPECT_EQ(inner.left, 20);
      EXPECT_EQ(inner.top, 10);
      EXPECT_EQ(frame->m_rcPosition, (Rect{0, 0, inner.right + 20, inner.bottom + 10}));
      right = std::max(right, frame->m_rcPosition.right);
    }
    // The return value is the right edge of the widest frame, not the sum over the labels, since
    // each frame starts at 0 until the labels are placed on the tape.
    EXPECT_EQ(farthest, right);
  }
}

TEST_F(TapeModeTest, OrientationAndPageLengthFollowTheLabels) {
  // Single bits of the model flags choose the limits. The two tables below use the same three
  // values, so that both functions are tried on the same models.
  const ModelFlags plain = ModelFlags{1} << 23, wide200 = ModelFlags{1} << 24, wide300 = ModelFlags{1} << 25;
  struct Turn {
    int across;
    ModelFlags model;
    int orientation;
  };
  // Each pair sits on both sides of a limit, and the limit itself still counts as fitting: 1000
  // keeps orientation 1 and 1001 turns to 2. The limit for wide300 is 2740, not 3000.
  for (const Turn t : {Turn{1000, plain, 1}, Turn{1001, plain, 2}, Turn{2000, wide200, 1}, Turn{2001, wide200, 2},
                       Turn{2740, wide300, 1}, Turn{2741, wide300, 2}})
    EXPECT_EQ(CTavikView::TapeModeOrientation(t.across, t.model), t.orientation) << t.across;
  struct Length {
    int extent;
    ModelFlags model;
    int length;
    bool lowered;
  };
  // The length is the extent plus 20, held between a minimum that depends on the model and 20000.
  // An extent of 60 gives 80, raised to 100 or, for wide200, to 300. 19980 reaches 20000 exactly
  // and is not reported as lowered; 19981 would need 20001 and is.
  for (const Length l : {Length{5000, plain, 5020, false}, Length{60, plain, 100, false}, Length{60, wide200, 300, false},
                         Length{19980, plain, 20000, false}, Length{19981, plain, 20000, true}}) {
    // The flag starts as the opposite of what is expected, so a function that forgets to write it,
    // in either direction, fails.
    bool lowered = !l.lowered;
    EXPECT_EQ(CTavikView::TapeModePageLength(l.extent, l.model, &lowered), l.length) << l.extent;
    EXPECT_EQ(lowered, l.lowered) << l.extent;
  }
}

// A new label that does not print and cut is made to, with the colour bar shown, before the
// dialog asks for the lines; one that does is left as it is.
TEST_F(TapeModeTest, TheNewLabelPrintsAndCuts) {
  theApp().m_modelFlags = ModelFlags{1} << 23;
  frame_.renews = true;
  for (const int mode : {1, 2, 4}) {
    doc_->m_outputMode = mode;
    frame_.colorBarShown = 0;
    int modeInDialog = 0;
    // The hook has to be in place before the command is sent, because the command opens the dialog
    // and comes back after it has closed. The mode is read inside the hook to show that the change
    // came before the dialog and not after it.
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      modeInDialog = doc_->m_outputMode;
      d.EndDialog(plat::IDCANCEL);
    });
    view_->SendMessage(plat::WM_COMMAND, ID_FILE_TAPE_MODE, 0);
    EXPECT_EQ(modeInDialog, 4) << mode;
    // With mode 4 nothing has to change, so the colour bar stays untouched at 0. Modes 1 and 2 are
    // switched over and show it.
    EXPECT_EQ(frame_.colorBarShown, mode == 4 ? 0 : 1) << mode;
  }
}

// The checks by control id: the refusal, where the focus goes and what is said.
TEST_F(TapeModeTest, TheDialogRefusesWhatDoesNotFitTheTape) {
  struct Case {
    const char* what;
    std::vector<std::pair<unsigned, std::u16string>> typed;
    bool autoLength;
    const char16_t* tapeWidth;
    unsigned focus;     // 0: the check passes
    unsigned message;   // said with the refusal
  };
  using D = CTapeModeDlg;
  // Where the focus is set but the message is 0, the refusal comes without a message box. On the
  // 0.16 inch tape, margins of 0.04 leave 0.08 inch to print on, while two margins of 0.08 use up
  // the whole width. The overlong text is typed into the third line to show that the focus goes to
  // the offending line, not to the first.
  const Case cases[] = {
      {"the defaults with a line", {{D::IDC_TEXT1, u"Tavik"}}, true, nullptr, 0, 0},
      {"automatic length skips the length test", {{D::IDC_TEXT1, u"A"}, {D::IDC_MARGIN_LR, u"0.6"}}, true, nullptr, 0, 0},
      {"fixed length, margins too large", {{D::IDC_TEXT1, u"A"}, {D::IDC_MARGIN_LR, u"0.6"}}, false, nullptr, D::IDC_MARGIN_LR, 43055},
      {"narrow tape, small margins", {{D::IDC_TEXT1, u"A"}, {D::IDC_MARGIN_TB, u"0.04"}}, true, u"0.16inch", 0, 0},
      {"narrow tape, margins too large", {{D::IDC_TEXT1, u"A"}, {D::IDC_MARGIN_TB, u"0.08"}}, true, u"0.16inch", D::IDC_MARGIN_TB, 43055},
      {"negative spacing", {{D::IDC_TEXT1, u"A"}, {D::IDC_PITCH, u"-0.01"}}, true, nullptr, D::IDC_PITCH, 0},
      {"largest spacing", {{D::IDC_TEXT1, u"A"}, {D::IDC_PITCH, u"125.98"}}, true, nullptr, 0, 0},
      {"spacing past the largest", {{D::IDC_TEXT1, u"A"}, {D::IDC_PITCH, u"126"}}, true, nullptr, D::IDC_PITCH, 0},
      {"character width", {{D::IDC_TEXT1, u"A"}, {D::IDC_WIDTH_PERCENT, u"45"}}, true, nullptr, D::IDC_WIDTH_PERCENT, 0},
      {"no text", {}, true, nullptr, D::IDC_TEXT1, 0},
      {"a line past the display limits", {{D::IDC_TEXT1 + 2, std::u16string(250, u'W')}}, true, u"3.94inch", D::IDC_TEXT1 + 2, 43056},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTapeModeDlg dlg;
    dlg.m_pView = view_.get();
    dlg.m_strFontName = u"Liberation Sans";
    tavik_test::MessageBoxes boxes;
    // Neither of the two answers of CheckSettings is -1, so a hook that never ran is caught after
    // DoModal.
    int check = -1;
    bool focused = false;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      // These hold before anything is typed: the radius is greyed until Round Corner is ticked,
      // and the length is greyed while automatic length is on. Clicking the automatic length
      // button therefore switches it off.
      EXPECT_EQ(d.GetDlgItemText(D::IDC_RADIUS), u"0.04");
      EXPECT_FALSE(d.GetDlgItem(D::IDC_RADIUS)->IsWindowEnabled());
      EXPECT_FALSE(d.GetDlgItem(D::IDC_LENGTH)->IsWindowEnabled());
      EXPECT_EQ(d.Item<plat::ComboBox>(D::IDC_TAPE_WIDTH)->GetLBText(d.Item<plat::ComboBox>(D::IDC_TAPE_WIDTH)->GetCurSel()),
                u"0.47inch");
      if (!c.autoLength) d.ClickButton(D::IDC_AUTO_LENGTH);
      if (c.tapeWidth != nullptr) {
        auto* widths = d.Item<plat::ComboBox>(D::IDC_TAPE_WIDTH);
        widths->Choose(widths->FindStringExact(-1, c.tapeWidth));
      }
      for (const auto& [id, text] : c.typed) {
        // The character width is a combo box that also takes typed text, so it needs the combo
        // box's own typing call.
        if (id == D::IDC_WIDTH_PERCENT) d.Item<plat::ComboBox>(id)->Type(text);
        else d.TypeText(id, text);
      }
      // The check is called directly instead of through OK. Its result can then be read even when
      // it passes, and the dialog is still open for looking at the focus.
      check = dlg.CheckSettings();
      if (c.focus != 0) focused = d.GetDlgItem(c.focus)->HasFocus();
      // The conversion to std::string makes this a comparison of the texts; two const char
      // pointers would be compared by address.
      if (c.focus == 0 && c.what == std::string("the defaults with a line")) {
        tavik_test::SaveScreen(d, "tape_mode");
        EXPECT_TRUE(tavik_test::LayoutFaults(d).empty());
      }
      d.EndDialog(plat::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(check, c.focus == 0 ? 1 : 0);
    if (c.focus != 0) {
      EXPECT_TRUE(focused);
    }
    if (c.message != 0) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, plat::ProgramResources().String(c.message));
    } else {
      EXPECT_TRUE(boxes.shown.empty());
    }
  }
}

// Ticking Round Corner opens the radius; what is typed there reaches the cut frames through OK.
TEST_F(TapeModeTest, RoundCornersTypedInTheDialogShapeTheCutFrames) {
  using D = CTapeModeDlg;
  CTapeModeDlg dlg;
  dlg.m_pView = view_.get();
  dlg.m_strFontName = u"Liberation Sans";
  tavik_test::MessageBoxes boxes;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    d.TypeText(D::IDC_TEXT1, u"Tavik");
    d.ClickButton(D::IDC_ROUND_CORNER);
    EXPECT_TRUE(d.GetDlgItem(D::IDC_RADIUS)->IsWindowEnabled());
    d.TypeText(D::IDC_RADIUS, u"0.02");
    d.ClickButton(plat::IDOK);
  });
  // The layout below reads what OK stored in the dialog object, so a refused OK has to end the
  // test here.
  ASSERT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_TRUE(boxes.shown.empty());
  CTavikDoc::ObjectList list;
  view_->BuildTapeModeLayout(dlg, list);
  ASSERT_EQ(list.size(), 1u);
  auto* group = dynamic_cast<CGroupFrame*>(list[0].get());
  ASSERT_NE(group, nullptr);
  auto* frame = dynamic_cast<CTapeCutFrame*>(group->Members()[0].get());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->kind, 1);
  EXPECT_EQ(frame->corner, 10);  // twice 0.02 inch in tenths of a millimetre
}

// Cancel asks only when a line holds text; Edit Layout asks before leaving tape mode, and its
// Cancel keeps the dialog and the print after it.
TEST_F(TapeModeTest, CancelAndEditLayoutAskFirst) {
  struct Case {
    const char* what;
    unsigned button;
    const char16_t* typed;  // into Tape 5
    int answer;
    unsigned asked;
    bool closes;
    int printAfter;
  };
  // Cancel with empty lines closes without a question, so the IDNO prepared for it is never used.
  // The print flag drops to 0 in one case, Edit Layout confirmed with OK. A confirmed Cancel
  // leaves it at 1, so the flag alone does not tell whether printing was called off.
  const Case cases[] = {
      {"cancel, nothing typed", plat::IDCANCEL, nullptr, plat::IDNO, 0, true, 1},
      {"cancel with Tape 5, no", plat::IDCANCEL, u"x", plat::IDNO, 43057, false, 1},
      {"cancel with Tape 5, yes", plat::IDCANCEL, u"x", plat::IDYES, 43057, true, 1},
      {"edit layout, cancel", CTapeModeDlg::IDC_EDIT_LAYOUT, u"x", plat::IDCANCEL, 43058, false, 1},
      {"edit layout, OK", CTapeModeDlg::IDC_EDIT_LAYOUT, u"x", plat::IDOK, 43058, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTapeModeDlg dlg;
    dlg.m_strFontName = u"Liberation Sans";
    tavik_test::MessageBoxes boxes(c.answer);
    bool closed = false;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      // The offset 4 reaches the last of the five lines, so a check that looked at the first line
      // alone would miss this text.
      if (c.typed != nullptr) d.TypeText(CTapeModeDlg::IDC_TEXT1 + 4, c.typed);
      d.ClickButton(c.button);
      closed = !d.IsRunning();
      // A dialog that stayed open has to be ended by hand, or DoModal would not return. Whether it
      // closed by itself is recorded first, since this call would blur the difference.
      if (!closed) d.EndDialog(plat::IDABORT);
    });
    dlg.DoModal();
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(dlg.m_bPrintAfter, c.printAfter);
    if (c.asked == 0) {
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, plat::ProgramResources().String(c.asked));
    }
  }
}

TEST_F(TapeModeTest, ThePreviewMapsTheTapeIntoItsArea) {
  const plat::Size area{400, 300};
  struct Case {
    const char* what;
    int lengthMm, orientation;
    bool full;
    int drawnLength, rangeX, rangeY;
  };
  // Lengths are given in millimetres and drawn in tenths. Short tapes are drawn on at least 400 mm
  // and long ones stop at 2000 mm, so 120 becomes 4000 and 2500 becomes 20000. The two range
  // columns say whether there is anything to scroll, not how much.
  const Case cases[] = {
      {"120 mm drawn on 400 mm", 120, 2, true, 4000, 0, 0},
      {"2500 mm drawn 2000 mm long", 2500, 2, true, 20000, 0, 0},
      {"full view never scrolls", 1500, 1, true, 15000, 0, 0},
      {"expanded along x scrolls along x", 1500, 2, false, 15000, 1, 0},
      {"expanded down the window scrolls along y", 1500, 1, false, 15000, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TapePreviewMapping m = CTapeModePreview::Map(c.lengthMm, 100, 0, 2, c.orientation, c.full, false, area, 0);
    EXPECT_EQ(m.drawnLength, c.drawnLength);
    EXPECT_EQ(m.drawnWidth, 1000);
    EXPECT_EQ(m.rangeX > 0, c.rangeX == 1);
    EXPECT_EQ(m.rangeY > 0, c.rangeY == 1);
    // The tape lies inside the area in full view.
    if (c.full) {
      // The origin is in pixels and the extent in tape units, so the extent is scaled before it is
      // added. Half a pixel is allowed for rounding.
      EXPECT_GE(m.origin.x, 0);
      EXPECT_GE(m.origin.y, 0);
      EXPECT_LE(m.origin.x + m.extent.cx * m.scale, area.cx + 0.5);
      EXPECT_LE(m.origin.y + m.extent.cy * m.scale, area.cy + 0.5);
    }
  }
  // Scrolled to its end, an expanded tape's far end lies inside the area's margin.
  const TapePreviewMapping start = CTapeModePreview::Map(1500, 100, 0, 2, 2, false, false, area, 0);
  // Passing the full range as the scroll position shows the far end. The margin is a twentieth of
  // the area, 20 of 400 pixels, so the tape starts at 20 and its end arrives near 380.
  const TapePreviewMapping end = CTapeModePreview::Map(1500, 100, 0, 2, 2, false, false, area, start.rangeX);
  EXPECT_EQ(start.origin.x, area.cx / 20);
  EXPECT_NEAR(end.origin.x + 15000 * end.scale, area.cx - area.cx / 20, 2);

  // The picture: grey around, the white tape, the blue dashes where a 120 mm tape ends, and a
  // black label on it.
  CTapeModePreview preview;
  preview.m_nLength = 120;
  preview.m_nOrientation = 2;
  auto label = std::make_unique<CDrawRect>(Rect{100, 100, 900, 800});
  label->m_nShapeKind = CDrawRect::kRectangle;
  label->m_nLineWidth = 40;
  preview.m_lstObjects.push_back(std::move(label));
  plat::PaintSurface surface(area, RGB(0, 0, 0));
  preview.DrawTapePreview(surface);
  surface.dc().SetMapMode(plat::MM_TEXT);  // pixels are read as pixels
  surface.dc().SetViewportOrg(0, 0);
  // The mapping is worked out again with the preview's length and orientation in full view, so
  // that tape positions can be turned into pixels. It has to agree with what DrawTapePreview used,
  // or the probes below land elsewhere.
  const TapePreviewMapping m = CTapeModePreview::Map(120, 100, 0, 2, 2, true, false, area, 0);
  auto pixel = [&](double x, double y) {
    return surface.dc().GetPixel(m.origin.x + int(x * m.scale), m.origin.y + int(y * m.scale));
  };
  EXPECT_EQ(surface.dc().GetPixel(2, 2), RGB(128, 128, 128));
  // This point is past the 1200 units of the real tape but within the 4000 that are drawn, and
  // right of the label, so it shows bare white.
  EXPECT_EQ(pixel(2000, 500), RGB(255, 255, 255));
  int blue = 0;
  // One hundred samples run across the tape at its end, 1200 units for 120 mm. More than 10 blue
  // ones prove that the line is there, and fewer than 100 that it has gaps.
  for (int y = 0; y < 1000; y += 10) blue += pixel(1200, y) == RGB(0, 0, 255);
  EXPECT_GT(blue, 10);
  EXPECT_LT(blue, 100) << "dashed, not solid";
  EXPECT_EQ(pixel(110, 400), RGB(0, 0, 0));

  // The window: over the main window and as large; Full view first (its button greyed), no bar;
  // Expand View shows the bar along a long tape; Print closes with OK.
  preview.m_nLength = 1500;
  std::optional<plat::Application> app;
  // An application object is made only if none exists. It is declared before the main window, so
  // it is destroyed after it.
  if (plat::Application::Current() == nullptr) app.emplace();
  plat::Window main;
  ASSERT_TRUE(main.Create(nullptr, {30, 40, 1130, 840}, plat::WS_VISIBLE));
  // The earlier main window is put back at the end, because the one set here is a local object and
  // the application would be left pointing at a destroyed window.
  plat::Window* mainBefore = plat::Application::Current()->GetMainWindow();
  plat::Application::Current()->SetMainWindow(&main);
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    using P = CTapeModePreview;
    EXPECT_EQ(d.GetWindowIconId(), 128u) << "the application's icon";
    EXPECT_EQ(d.GetWindowRect().Width(), main.GetWindowRect().Width());
    EXPECT_EQ(d.GetWindowRect().Height(), main.GetWindowRect().Height());
    // The area and the bars follow the client edges, at this size and at another.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) d.MoveWindow({100, 80, 800, 600});
      // The bars keep 2 units from the client edges. The area ends where the bars begin, and the
      // horizontal bar stops at the vertical one, so the three never overlap.
      const plat::Rect client = d.GetClientRect(), area = d.GetDlgItem(P::IDC_AREA)->GetWindowRect();
      const plat::Rect v = d.GetDlgItem(P::IDC_VSCROLL)->GetWindowRect(), h = d.GetDlgItem(P::IDC_HSCROLL)->GetWindowRect();
      EXPECT_EQ(v.right, client.right - 2) << pass;
      EXPECT_EQ(h.bottom, client.bottom - 2) << pass;
      EXPECT_EQ(area.right, v.left) << pass;
      EXPECT_EQ(area.bottom, h.top) << pass;
      EXPECT_EQ(h.right, v.left) << pass;
    }
    EXPECT_FALSE(d.GetDlgItem(P::IDC_FULL_VIEW)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(P::IDC_EXPAND_VIEW)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(P::IDC_HSCROLL)->IsWindowVisible());
    EXPECT_TRUE(tavik_test::LayoutFaults(d).empty());
    tavik_test::SaveScreen(d, "tape_mode_preview");
    d.ClickButton(P::IDC_EXPAND_VIEW);
    EXPECT_TRUE(d.GetDlgItem(P::IDC_FULL_VIEW)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(P::IDC_HSCROLL)->IsWindowVisible());
    EXPECT_FALSE(d.GetDlgItem(P::IDC_VSCROLL)->IsWindowVisible());
    auto* bar = d.Item<plat::ScrollBar>(P::IDC_HSCROLL);
    // A page is a tenth of the range but at least one step. At the end of the range, a further
    // line down must leave the position where it is.
    bar->Scroll(plat::SB_PAGEDOWN);
    int lower = 0, upper = 0;
    bar->GetScrollRange(lower, upper);
    EXPECT_EQ(bar->GetScrollPos(), std::max(1, upper / 10));
    bar->Scroll(plat::SB_BOTTOM);
    EXPECT_EQ(bar->GetScrollPos(), upper);
    bar->Scroll(plat::SB_LINEDOWN);
    EXPECT_EQ(bar->GetScrollPos(), upper);
    tavik_test::SaveScreen(d, "tape_mode_preview_expanded");
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(preview.DoModal(), plat::IDOK);
  plat::Application::Current()->SetMainWindow(mainBefore);
}

}  // namespace
}  // namespace view_test
