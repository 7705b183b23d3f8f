// Both arch dialogs driven by control id over real objects: what they show, the refusals with
// their messages, the trial pass that leaves the object as it was, what OK writes back, the undo
// steps, and their pictures with the angle dial.

#include <optional>

#include "design/archtext/arc_rect_dlg.h"
#include "design/archtext/arc_text_dlg.h"
#include "design/archtext/draw_arc_rect.h"
#include "design/archtext/tests/arc_text_fixture.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"

namespace arc_text_test {
namespace {

using T = CArcTextDlg;
using A = CArcRectDlg;
using plat::Rect;

// A view that records calls instead of acting on them. doc is a plain pointer, null until the
// fixture sets it, and the view does not own it.
class View : public CDocumentView {
 public:
  CTavikDoc* GetDocument() const override { return doc; }
  void Select(CFrame* obj, bool, bool) override { selected = obj; }
  void BeginUndoStep() override { ++begun; }
  // Counts only steps that end with a change, so a step opened and then dropped shows as begun
  // ahead of ended.
  void EndUndoStep(bool changed) override { ended += changed ? 1 : 0; }
  void SyncTextToolState() override { ++syncs; }
  CTavikDoc* doc = nullptr;
  CFrame* selected = nullptr;
  int begun = 0, ended = 0, syncs = 0;
};

// Holds one document, the recording view on it, the message boxes shown and the hook that drives
// dialogs. The document is declared before the view that points to it, so it outlives the view.
class ArcDialogs : public ArcTextTest {
 protected:
  void SetUp() override {
    ArcTextTest::SetUp();
    RegisterArcRectTraits();
    // The loader writes just four bytes at offset 140 and returns 0; the other bytes keep what the
    // caller passed in.
    theApp().m_modelInfo.LoadFrom([](void* record) {
      std::fill_n(static_cast<std::uint8_t*>(record) + 140, 4, 0xFF);
      return 0;
    });
    view.doc = &doc;
  }
  // Runs drive on the next modal dialog in place of a user, so it must be called before the dialog
  // is opened. D cannot be deduced and the cast is unchecked: it has to name the class of the
  // dialog that really opens.
  template <class D, class F>
  void Drive(F drive) {
    // The lambda keeps its own copy of drive, which may therefore be a temporary. emplace destroys
    // an earlier hook before it installs the new one, so a test can call Drive again for a second
    // dialog.
    hook_.emplace([drive](plat::Dialog& d) { drive(static_cast<D&>(d)); });
  }
  // The messages shown, and the texts of string ids, to compare them.
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> texts;
    for (const auto& m : boxes.shown) texts.push_back(m.text);
    return texts;
  }
  // Expected messages are given by id and loaded from the resources, so rewording a string breaks
  // no test. The lists are compared as vectors, so the order of the messages counts too.
  static std::vector<std::u16string> Texts(std::initializer_list<unsigned> ids) {
    std::vector<std::u16string> texts;
    for (unsigned id : ids) texts.push_back(CTavikApp::LoadStringRes(id));
    return texts;
  }

  CTavikDoc doc;
  View view;
  tavik_test::MessageBoxes boxes;
  std::optional<plat::ScopedModalDialogHook> hook_;
};

TEST_F(ArcDialogs, ArchTextShowsTheObjectAndWritesItBack) {
  // Units are tenths of a millimetre, 254 to the inch: the box is 1.00 inch square, and the size
  // 80 / 254 = 0.315 shows as 0.31.
  auto* t = static_cast<CDrawArcText*>(doc.AddObject(Make(u"Round", {1000, 1000, 1254, 1254}, 80)));
  t->m_nColorIndex = 15;  // a process colour: CMYK print off turns it to black
  t->startAngle = 270;
  Drive<T>([](T& d) {
    EXPECT_EQ(d.GetWindowText(), u"Arch Text Properties");
    EXPECT_EQ(d.GetDlgItemText(T::IDC_TEXT), u"Round");
    EXPECT_EQ(d.GetDlgItemText(T::IDC_HORIZONTAL), u"1.00");
    EXPECT_EQ(d.GetDlgItemText(T::IDC_SIZE), u"0.31");
    // Angles are stored counter-clockwise and shown clockwise: 360 - 270 = 90.
    EXPECT_EQ(d.GetDlgItemText(T::IDC_START), u"90") << "stored 270 shows as 90";
    EXPECT_EQ(d.GetDlgItemText(T::IDC_END), u"0");
    EXPECT_EQ(d.GetDlgItemText(T::IDC_SPACING), u"0.118") << "3 mm";
    EXPECT_FALSE(d.GetDlgItem(T::IDC_APPLY)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(T::IDC_CMYK_PRINT)->IsWindowVisible()) << "not a CMYK model";
    EXPECT_FALSE(d.GetDlgItem(T::IDC_MIRROR)->IsWindowVisible());
    tavik_test::SaveScreen(d, "arc_text_dlg");
    // Refusals: each keeps the dialog open with the focus on the field.
    struct Refusal {
      // The field to change, the text to put in it, the field that must then have the focus, and
      // the message expected. A message of 0 stands for a refusal without a message box; the
      // others are compared in row order once the dialog has closed.
      unsigned id;
      const char16_t* value;
      unsigned focus, message;
    } refusals[] = {
        {T::IDC_TEXT, u"", T::IDC_TEXT, 0},
        {T::IDC_HORIZONTAL, u"0.03", T::IDC_HORIZONTAL, 0},
        {T::IDC_SIZE, u"0.43", T::IDC_SIZE, 0},  // 109 units: above half the 1-inch box less 2 mm
        {T::IDC_WIDTH, u"0", T::IDC_WIDTH, 0},
        {T::IDC_OFFSET, u"-0.01", T::IDC_OFFSET, 0},
        {T::IDC_OFFSET, u"0.16", T::IDC_OFFSET, T::IDS_OFFSET_TOO_LARGE},  // half the size
        {T::IDC_END, u"90", T::IDC_END, T::IDS_EQUAL_ANGLES},
        {T::IDC_START, u"400", T::IDC_START, T::IDS_ANGLE_RANGE},
    };
    for (const Refusal& r : refusals) {
      // The old text goes back after each row, so that every refusal comes from its own value and
      // not from one left by an earlier row.
      const std::u16string kept = d.GetDlgItemText(r.id);
      d.SetDlgItemText(r.id, r.value);
      EXPECT_FALSE(d.ApplySettings()) << plat::ToUtf8(r.value);
      EXPECT_TRUE(d.GetDlgItem(r.focus)->HasFocus()) << plat::ToUtf8(r.value);
      d.SetDlgItemText(r.id, kept);
    }
    // 0.42 * 254 = 106.68 rounds to 107, and the limit is 254 / 2 - 20 = 107.
    d.SetDlgItemText(T::IDC_SIZE, u"0.42");  // 107 units: the largest that fits
    d.SetDlgItemText(T::IDC_TEXT, u"Round about");
    // -90 is taken as 270 clockwise, which is stored as 360 - 270 = 90.
    d.SetDlgItemText(T::IDC_ROTATION, u"-90");
    d.SetDlgItemText(T::IDC_WIDTH, u"75%");  // read by its leading digits
    d.SetDlgItemText(T::IDC_START, u"180");
    d.SetDlgItemText(T::IDC_END, u"0");
    d.ClickButton(T::IDC_OUTWARD);
    d.ClickButton(T::IDC_BOLD);
    d.ClickButton(plat::IDOK);
  });
  int ok = 0;
  // The dialog opens and closes inside this call, so the checks in the lambda have run by the time
  // it returns.
  t->EditProperties(&view, &ok);
  EXPECT_EQ(ok, 1);
  // Eight values were refused but three messages appear, from the rows whose message is not 0.
  EXPECT_EQ(Messages(), Texts({T::IDS_OFFSET_TOO_LARGE, T::IDS_EQUAL_ANGLES, T::IDS_ANGLE_RANGE}));
  EXPECT_EQ(view.selected, t);
  EXPECT_EQ(view.syncs, 1);
  EXPECT_EQ(view.ended, 1);
  EXPECT_EQ(t->text, u"Round about");
  EXPECT_EQ(t->textLength, 11);
  EXPECT_EQ(t->charHeight, 107);
  EXPECT_EQ(t->trackCharHeight, 107);
  EXPECT_EQ(t->widthPercent, 75);
  EXPECT_EQ(t->m_nAngle, 90) << "shown 270 clockwise";
  EXPECT_EQ(t->startAngle, 180);
  EXPECT_EQ(t->endAngle, 0);
  EXPECT_EQ(t->outward, 1);
  EXPECT_EQ(t->bold, 1);
  EXPECT_EQ(t->m_nColorIndex, 1);
  EXPECT_EQ(t->arcRect, (Rect{1000, 1000, 1254, 1254}));
}

TEST_F(ArcDialogs, ArchTextTrialLeavesTheObjectAndApplyThenCancelIsOneStep) {
  auto* t = static_cast<CDrawArcText*>(doc.AddObject(Make(u"Edge", {31000, 0, 31800, 800})));
  const std::vector<std::uint8_t> before = Write(*t);
  Drive<T>([](T& d) {
    // A box that would leave the drawing area: refused after the trial, nothing changed.
    d.SetDlgItemText(T::IDC_HORIZONTAL, u"4.00");
    // 4.00 inches is 1016 units, which takes the right edge from 31000 to 32016 if the left one
    // stays; 3.00 inches is 762 and reaches only 31762, which is accepted.
    EXPECT_FALSE(d.ApplySettings());
    d.SetDlgItemText(T::IDC_HORIZONTAL, u"3.00");
    d.SetDlgItemText(T::IDC_TEXT, u"Applied");
    d.ClickButton(T::IDC_APPLY);
    d.ClickButton(plat::IDCANCEL);
  });
  // Counting restarts here so that the checks below see only the steps OnOpen begins.
  view.begun = 0;
  t->OnOpen(&view);
  EXPECT_EQ(Messages(), Texts({T::IDS_CANNOT_DISPLAY}));
  EXPECT_EQ(t->text, u"Applied") << "Cancel keeps what Apply applied";
  EXPECT_EQ(view.begun, 1);
  EXPECT_EQ(view.ended, 1) << "and it can be undone";
  EXPECT_EQ(g_strCurrentFontName, t->faceName);
  // The trial alone changes nothing.
  CDrawArcText copy;
  // The destination comes first and the source second. The copy is taken after Apply, so it holds
  // the applied state that the trial must preserve.
  copy.CopyAttributes(&copy, t);
  // This dialog is never shown; its members are filled directly, as if read from the controls. The
  // text and size differ from the object's, so a trial that wrote them would change the record.
  T probe;
  probe.m_strText = u"Other";
  probe.m_strHorizontal = probe.m_strVertical = u"1.00";
  probe.m_strSize = u"0.50";
  probe.m_strWidthPercent = u"100";
  probe.m_strRotation = u"0";
  EXPECT_TRUE(t->ApplyDialogSettings(probe, &view, false, true));
  EXPECT_EQ(Write(*t), Write(copy));
  (void)before;
}

TEST_F(ArcDialogs, ArchShowsTheShapeChecksAndAppliesAfterOk) {
  doc.m_outputMode = 2;
  // 508 by 254 units, that is 2.00 by 1.00 inches, so a circle made from it must take 1.00.
  auto* arch = static_cast<CDrawArcRect*>(doc.AddObject(std::make_unique<CDrawArcRect>(Rect{1000, 1000, 1508, 1254})));
  arch->m_nColorIndex = 20;
  arch->m_bCmykPrint = 1;
  Drive<A>([](A& d) {
    EXPECT_EQ(d.GetWindowText(), u"Arch Properties");
    // The arch stores hundredths of a degree, counter-clockwise: the default 16500 shows as 360 -
    // 165 = 195.00, and 1500 as 345.00.
    EXPECT_EQ(d.GetDlgItemText(A::IDC_START), u"195.00");
    EXPECT_EQ(d.GetDlgItemText(A::IDC_END), u"345.00");
    EXPECT_EQ(d.GetDlgItemText(A::IDC_ROTATION), u"0");
    EXPECT_EQ(d.GetDlgItemText(A::IDC_ARCH_HEIGHT), u"0.59");
    EXPECT_EQ(d.GetDlgItemText(A::IDC_LINE_WIDTH), u"0.08");
    EXPECT_EQ(d.GetDlgItemText(A::IDC_NO_INTERNAL_LINE), u"No internal line") << "a cut document";
    tavik_test::SaveScreen(d, "arc_rect_dlg");
    // The up-downs step by 0.01 within their ranges.
    auto* width = d.Item<plat::SpinButton>(A::IDC_LINE_WIDTH_SPIN);
    d.SetDlgItemText(A::IDC_LINE_WIDTH, u"125.98");
    width->ClickUp();
    EXPECT_EQ(d.GetDlgItemText(A::IDC_LINE_WIDTH), u"125.98");
    d.SetDlgItemText(A::IDC_LINE_WIDTH, u"0.04");
    width->ClickDown();
    EXPECT_EQ(d.GetDlgItemText(A::IDC_LINE_WIDTH), u"0.04");
    // The 0.05 this leaves in the field is what OK later stores: 0.05 * 254 = 12.7, rounded to 13.
    width->ClickUp();
    EXPECT_EQ(d.GetDlgItemText(A::IDC_LINE_WIDTH), u"0.05");
    // This value also stays in the field. It is the start angle that the equal-angles check below
    // collides with and that OK finally stores.
    d.SetDlgItemText(A::IDC_START, u"359.99");
    d.Item<plat::SpinButton>(A::IDC_START_SPIN)->ClickUp();
    EXPECT_EQ(d.GetDlgItemText(A::IDC_START), u"359.99");
    // "No internal line" disables the line width; "Create circle" makes both sizes the smaller.
    d.ClickButton(A::IDC_NO_INTERNAL_LINE);
    EXPECT_FALSE(d.GetDlgItem(A::IDC_LINE_WIDTH)->IsWindowEnabled());
    d.ClickButton(A::IDC_CREATE_CIRCLE);
    EXPECT_EQ(d.GetDlgItemText(A::IDC_HORIZONTAL), u"1.00");
    // Equal angles, then a size the drawing area cannot hold: refused with their messages.
    d.SetDlgItemText(A::IDC_END, u"359.99");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.GetDlgItem(A::IDC_END)->HasFocus());
    // Clears the first refusal, so that the next OK gets as far as the size check.
    d.SetDlgItemText(A::IDC_END, u"90");
    d.SetDlgItemText(A::IDC_VERTICAL, u"125.98");
    d.SetDlgItemText(A::IDC_HORIZONTAL, u"125.98");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.GetDlgItem(A::IDC_HORIZONTAL)->HasFocus());
    d.SetDlgItemText(A::IDC_VERTICAL, u"1.00");
    // The circle option is still on, so the larger horizontal size must not survive: both sides
    // end up 254.
    d.SetDlgItemText(A::IDC_HORIZONTAL, u"2.00");
    d.SetDlgItemText(A::IDC_ROTATION, u"-30");
    d.CheckDlgButton(A::IDC_CMYK_PRINT, 0);  // hidden on this model: as a model that shows it
    d.ClickButton(plat::IDOK);
    // The hook goes on after OK, and the field now shows -30 brought into range: 360 - 30 = 330.
    EXPECT_EQ(d.GetDlgItemText(A::IDC_ROTATION), u"330");
  });
  arch->OnOpen(&view);
  EXPECT_EQ(Messages(), Texts({A::IDS_EQUAL_ANGLES, A::IDS_CANNOT_DISPLAY}));
  EXPECT_EQ(view.begun, 1);
  EXPECT_EQ(view.ended, 1);
  // 36000 - 35999 = 1, in hundredths of a degree.
  EXPECT_EQ(arch->m_nStartAngle, 1) << "359.99 degrees on the screen";
  EXPECT_EQ(arch->m_nEndAngle, 27000) << "90 degrees on the screen";
  EXPECT_EQ(arch->m_nAngle, 30);
  EXPECT_EQ(arch->m_rcBase.Width(), 254) << "a circle of the smaller size";
  EXPECT_EQ(arch->m_rcBase.Height(), 254);
  EXPECT_EQ(arch->m_nLineStyle, 1);
  EXPECT_EQ(arch->m_nLineWidth, 13) << "0.05 inch";
  EXPECT_EQ(arch->m_nColorIndex, 1) << "CMYK print off";
  // Starts at 0, so a setting that was never written fails the check.
  std::uint32_t cutWidth = 0;
  theApp().GetRegSetting(15, &cutWidth);
  EXPECT_EQ(cutWidth, 13u) << "new cut shapes take it";

  // Cancel changes nothing and leaves no undo step.
  const std::vector<std::uint8_t> kept = Write(*arch);
  Drive<A>([](A& d) {
    EXPECT_EQ(d.GetDlgItemText(A::IDC_ROTATION), u"330");
    d.ClickButton(plat::IDCANCEL);
  });
  arch->OnOpen(&view);
  EXPECT_EQ(Write(*arch), kept);
  // The count is still the 1 from the first opening: a cancelled dialog does not even begin a
  // step.
  EXPECT_EQ(view.begun, 1);
}

TEST_F(ArcDialogs, TheDialDrawsTheArcFromStartToEnd) {
  // Start 195, end 345: the red arc runs over the top (screen angles 195 to 345 clockwise).
  plat::PaintSurface surface({200, 200}, RGB(255, 255, 255));
  // Screen angles run clockwise from the right with y downwards, so 270 is the top and this arc is
  // centred on it, all of it above the middle row.
  DrawAngleDial(surface, 195, 345, false);
  auto red = [&](int x, int y) { return surface.GetPixel({x, y}) == RGB(255, 0, 0); };
  int top = 0, bottom = 0;
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 200; ++y) {
      if (!red(x, y)) continue;
      (y < 100 ? top : bottom) += 1;
    }
  EXPECT_GT(top, 50);
  EXPECT_EQ(bottom, 0);
  plat::PaintSurface equal({200, 200}, RGB(255, 255, 255));
  // Equal angles, and below an angle past a full turn, must leave the dial without any red.
  DrawAngleDial(equal, 90, 90, false);
  plat::PaintSurface outside({200, 200}, RGB(255, 255, 255));
  DrawAngleDial(outside, 400, 90, false);
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 200; ++y) {
      EXPECT_NE(equal.GetPixel({x, y}), RGB(255, 0, 0));
      EXPECT_NE(outside.GetPixel({x, y}), RGB(255, 0, 0));
    }
  // Points turn counter-clockwise on the screen.
  plat::Point p{110, 100};
  // The point lies 10 to the right of the centre; a quarter turn puts it 10 above, at y = 100 - 10
  // = 90.
  RotatePointsAbout(&p, 1, 100, 100, 90);
  EXPECT_EQ(p, (plat::Point{100, 90}));
}

}  // namespace
}  // namespace arc_text_test
