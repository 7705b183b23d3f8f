// The line text properties dialog driven by control id over real line texts: what it shows, the
// character size kept with Vertical and the face, the presets, the checks that never stay grey,
// the refusals, the check pass against the coordinate range, and what OK writes back.

#include <optional>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/linetext/line_text_dlg.h"
#include "design/linetext/tests/line_text_fixture.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/text/dialogs/text_box_dlg.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"

namespace line_text_test {
namespace {

using D = CLineTextDlg;
using plat::Rect;

class View : public CDocumentView {
 public:
  CTavikDoc* GetDocument() const override { return doc; }
  void Select(CFrame* obj, bool, bool) override { selected = obj; }
  void BeginUndoStep() override { ++undoSteps; }
  void EndUndoStep(bool) override { ++undoSteps; }
  void SyncTextToolState() override { ++syncs; }
  CTavikDoc* doc = nullptr;
  CFrame* selected = nullptr;
  int undoSteps = 0, syncs = 0;
};

class LineTextDlgTest : public LineTextTest {
 protected:
  void SetUp() override {
    LineTextTest::SetUp();
    // A model that allows every character set.
    theApp().m_modelInfo.LoadFrom([](void* record) {
      std::fill_n(static_cast<std::uint8_t*>(record) + 140, 4, 0xFF);
      return 0;
    });
    view.doc = &doc;
  }
  CDrawLineText* Add(const std::u16string& text, const Rect& r) {
    return static_cast<CDrawLineText*>(doc.AddObject(Make(text, r)));
  }
  template <class F>
  void Drive(F drive) {
    hook_.emplace([drive](plat::Dialog& d) { drive(static_cast<D&>(d)); });
  }
  static std::u16string Face(D& d) {
    auto* fonts = d.Item<plat::ComboBox>(D::IDC_FONT);
    return fonts->GetCurSel() < 0 ? u"" : fonts->GetLBText(fonts->GetCurSel());
  }

  CTavikDoc doc;
  View view;
  tavik_test::MessageBoxes boxes;
  std::optional<plat::ScopedModalDialogHook> hook_;
};

TEST_F(LineTextDlgTest, ShowsTheObjectAndWritesItBack) {
  CDrawLineText* t = Add(u"Banner", {1000, 1000, 2000, 1200});
  t->m_nColorIndex = 11;  // a process colour: CMYK print off turns it to black
  Drive([](D& d) {
    EXPECT_EQ(d.GetWindowText(), u"Line Text Box Properties");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_TEXT), u"Banner");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_HORIZONTAL), u"3.94");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_VERTICAL), u"0.79");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_WIDTH), u"100");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_ROTATION), u"0");
    EXPECT_EQ(Face(d), u"Liberation Sans");
    // The character size the face shows in a box 0.79 inch tall: its ascent, smaller than the box.
    const std::u16string size = d.GetDlgItemText(D::IDC_SIZE);
    EXPECT_FALSE(size.empty());
    EXPECT_LT(plat::ParseDouble(size), 0.79);
    EXPECT_EQ(size, plat::Format(u"%.2f", CTavikApp::TenthMmToInch(FaceAscent(u"Liberation Sans", 201))));
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_PRESET_2), 1) << "the default lines are the second preset";
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_SQUARE_TEXT), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_ALIGN_BORDER), 1);
    EXPECT_FALSE(d.GetDlgItem(D::IDC_APPLY)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(D::IDC_CMYK_PRINT)->IsWindowVisible()) << "not a CMYK model";
    EXPECT_FALSE(d.GetDlgItem(D::IDC_DIRECTION_VERTICAL)->IsWindowVisible()) << "the model has no vertical writing";
    EXPECT_FALSE(d.GetDlgItem(D::IDC_MIRROR)->IsWindowVisible());
    tavik_test::SaveScreen(d, "line_text_dlg");
    // Size typed: Vertical takes it, Size keeps what was typed.
    d.SetDlgItemText(D::IDC_SIZE, u"0.5");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_VERTICAL), u"0.5");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE), u"0.5");
    EXPECT_TRUE(d.GetDlgItem(D::IDC_APPLY)->IsWindowEnabled());
    // Vertical typed, or another face: Size is computed again.
    d.SetDlgItemText(D::IDC_VERTICAL, u"0.03");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE), u"") << "below 1 mm";
    d.SetDlgItemText(D::IDC_VERTICAL, u"0.60");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE),
              plat::Format(u"%.2f", CTavikApp::TenthMmToInch(FaceAscent(u"Liberation Sans", 152))));
    auto* fonts = d.Item<plat::ComboBox>(D::IDC_FONT);
    fonts->Choose(fonts->FindStringExact(-1, u"Liberation Mono"));
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE),
              plat::Format(u"%.2f", CTavikApp::TenthMmToInch(FaceAscent(u"Liberation Mono", 152))));
    // Three-state boxes never stay grey: checked, then cleared.
    d.ClickButton(D::IDC_BOLD);
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_BOLD), 1);
    d.ClickButton(D::IDC_BOLD);
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_BOLD), 0);
    d.ClickButton(D::IDC_ITALIC);
    d.ClickButton(D::IDC_PRESET_1);
    d.ClickButton(D::IDC_SQUARE_TEXT);
    d.SetDlgItemText(D::IDC_TEXT, u"Sale");
    d.SetDlgItemText(D::IDC_ROTATION, u"-270");
    d.SetDlgItemText(D::IDC_SPACING, u"0.100");
    d.ClickButton(D::IDC_APPLY);
    EXPECT_EQ(d.GetDlgItemText(D::IDC_ROTATION), u"90");
    EXPECT_FALSE(d.GetDlgItem(D::IDC_APPLY)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(plat::IDOK)->HasFocus());
    d.SetDlgItemText(D::IDC_ROTATION, u"720");
    d.ClickButton(plat::IDOK);
  });
  int ok = 0;
  t->EditProperties(&view, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(view.selected, t);
  EXPECT_EQ(view.syncs, 1);
  EXPECT_EQ(t->m_strText, u"Sale");
  EXPECT_EQ(t->m_nCharCount, 4);
  EXPECT_EQ(t->m_strFaceName, u"Liberation Mono");
  EXPECT_EQ(t->m_nAngle, 0) << "720 is no turn";
  EXPECT_EQ(t->m_bItalic, 1);
  EXPECT_EQ(t->m_bBold, 0);
  EXPECT_EQ(t->m_bSquareText, 0);
  EXPECT_EQ(t->m_ptPattern[1].y, 25);
  EXPECT_EQ(t->m_ptPattern[2].y, 100);
  EXPECT_EQ(t->m_dPitch, 25.4);
  EXPECT_EQ(t->m_rcBase.Height(), 152) << "0.60 inch";
  EXPECT_EQ(t->m_nCharHeight, 152);
  EXPECT_EQ(t->m_rcLayout, t->m_rcBase);
  EXPECT_EQ(t->m_nColorIndex, 1);
  std::uint32_t equality = 9;
  theApp().GetRegSetting(17, &equality);
  EXPECT_EQ(equality, 1u) << "Align With Border is remembered";
}

TEST_F(LineTextDlgTest, TurnsAndTheBoxFollowsTheTextWithoutAlignWithBorder) {
  CDrawLineText* t = Add(u"Turn", {1000, 1000, 2000, 1200});
  t->m_ptPattern[0].y = 30;
  t->m_nColorIndex = 26;  // the last process colour
  Drive([](D& d) {
    for (unsigned id : D::kPresetIds) EXPECT_EQ(d.IsDlgButtonChecked(id), 0) << "no preset has 30 %";
    d.ClickButton(D::IDC_ALIGN_BORDER);
    d.SetDlgItemText(D::IDC_ROTATION, u"90");
    d.ClickButton(plat::IDOK);
  });
  int ok = 0;
  t->EditProperties(&view, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(t->m_nAngle, 270) << "a rotation of 90 is stored as 270";
  EXPECT_EQ(t->m_bAlignBorder, 0);
  EXPECT_EQ(t->m_nColorIndex, 1);
  // The box is as wide as the text and its gaps.
  const int run = t->MeasureRun(201, t->m_nWidthPercent, false, false);
  EXPECT_EQ(t->m_rcLayout.Width(), run + TruncToInt(3 * t->m_dPitch));
  EXPECT_EQ(t->m_rcBase.Width(), t->m_rcLayout.Width());
  std::uint32_t equality = 9;
  theApp().GetRegSetting(17, &equality);
  EXPECT_EQ(equality, 0u);
}

// A CMYK model offers CMYK Print unless the document only cuts; Fix Position and CMYK Print reach
// the object; the width list, the size of an over-tall box, the length limits and a turned box.
TEST_F(LineTextDlgTest, CmykPrintFixPositionLimitsAndATurnedBox) {
  theApp().m_modelFlags = ModelFlags{1} << 16;  // a CMYK model
  for (const int mode : {2, 1}) {
    doc.m_outputMode = mode;
    CDrawLineText* t = Add(u"Ink", {1000, 1000, 2000, 1200});
    t->m_nColorIndex = 11;
    Drive([mode](D& d) {
      EXPECT_EQ(d.GetDlgItem(D::IDC_CMYK_PRINT)->IsWindowVisible(), mode != 2);
      auto* widths = d.Item<plat::ComboBox>(D::IDC_WIDTH);
      ASSERT_EQ(widths->GetCount(), 6);
      EXPECT_EQ(widths->GetLBText(5), u"200");
      d.SetDlgItemText(D::IDC_VERTICAL, u"126");
      EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE), u"") << "beyond 3.2 m";
      d.SetDlgItemText(D::IDC_VERTICAL, u"0.79");
      d.SetDlgItemText(D::IDC_TEXT, std::u16string(256, u'x'));
      EXPECT_EQ(d.GetDlgItemText(D::IDC_TEXT).size(), 255u) << "the text takes 255 characters";
      d.SetDlgItemText(D::IDC_ROTATION, u"12345");
      EXPECT_EQ(d.GetDlgItemText(D::IDC_ROTATION), u"1234");
      d.SetDlgItemText(D::IDC_ROTATION, u"90");
      d.ClickButton(D::IDC_CMYK_PRINT);
      d.ClickButton(D::IDC_FIX_POSITION);
      d.ClickButton(plat::IDOK);
      EXPECT_FALSE(d.IsRunning());
    });
    int ok = 0;
    t->EditProperties(&view, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(t->m_nCharCount, 255);
    // Hidden, the box cannot be clicked: the process colour then turns to black.
    EXPECT_EQ(t->m_bCmykPrint, mode != 2 ? 1 : 0);
    EXPECT_EQ(t->m_nColorIndex, mode != 2 ? 11 : 1) << "a CMYK line text keeps its process colour";
    EXPECT_EQ(t->m_nFixPosition, 1);
    // Turned a quarter: the position is the turned box.
    EXPECT_NEAR(t->m_rcPosition.Width(), t->m_rcBase.Height(), 1);
    EXPECT_NEAR(t->m_rcPosition.Height(), t->m_rcBase.Width(), 1);
  }
  theApp().m_modelFlags = 0;
}

// A resized, turned, fixed line text shows the width and spacing its box implies, the turn the
// other way round and its Fix Position; the largest width is taken.
TEST_F(LineTextDlgTest, ShowsTheFittedWidthSpacingAndTurn) {
  CDrawLineText* t = Add(u"Wide", {0, 0, 600, 100});
  t->m_rcBase = t->m_rcPosition = t->m_rcTrackBase = t->m_rcTrackPosition = {0, 0, 1200, 100};
  t->m_ptCenter = t->m_ptTrackCenter = {600, 50};
  t->m_nAngle = t->m_nTrackAngle = 90;
  t->m_nFixPosition = 1;
  int width = 0;
  double pitch = 0;
  t->GetFittedWidthAndPitch(&width, &pitch);
  ASSERT_EQ(width, 200);
  Drive([pitch](D& d) {
    EXPECT_EQ(d.GetDlgItemText(D::IDC_WIDTH), u"200");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SPACING),
              plat::Format(u"%.3f", CTavikApp::HundredthMmToInch(TruncToInt(pitch * 10.0))));
    EXPECT_EQ(d.GetDlgItemText(D::IDC_ROTATION), u"270");
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_FIX_POSITION), 1);
    d.Item<plat::ComboBox>(D::IDC_WIDTH)->SetWindowText(u"32000");
    d.SetDlgItemText(D::IDC_HORIZONTAL, u"0.04");  // 1 mm, the smallest box
    d.SetDlgItemText(D::IDC_VERTICAL, u"0.04");
    d.ClickButton(plat::IDOK);
    EXPECT_FALSE(d.IsRunning()) << "32000 % and a box of 1 mm are taken";
  });
  int ok = 0;
  t->EditProperties(&view, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(t->m_nWidthPercent, 32000);
  // The new 1 mm box at the old top-left corner, turned about the old centre (600, 50).
  EXPECT_EQ(t->m_rcBase, (Rect{550, 640, 560, 650}));
  EXPECT_EQ(t->m_nAngle, 90);
}

// A file may hold any non-zero direction for vertical letters: OK keeps them vertical.
TEST_F(LineTextDlgTest, AnyNonZeroDirectionStaysVertical) {
  CDrawLineText* t = Add(u"Up", {0, 0, 400, 200});
  t->m_bVertical = std::int32_t(0x80000001u);
  Drive([](D& d) { d.ClickButton(plat::IDOK); });
  int ok = 0;
  t->EditProperties(&view, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(t->m_bVertical, 1);
}

TEST_F(LineTextDlgTest, RefusedValuesKeepTheDialogOpenWithTheFocusOnThem) {
  struct Case {
    unsigned id;
    const char16_t* text;
  } cases[] = {
      {D::IDC_TEXT, u""},          {D::IDC_HORIZONTAL, u"0.03"}, {D::IDC_HORIZONTAL, u"126"},
      {D::IDC_VERTICAL, u"0.03"},  {D::IDC_WIDTH, u"0"},         {D::IDC_WIDTH, u"32001"},
      {D::IDC_WIDTH, u"7x"},       {D::IDC_SPACING, u"-0.001"},  {D::IDC_SPACING, u"126"},
  };
  for (const Case& c : cases) {
    CDrawLineText* t = Add(u"Keep", {0, 0, 400, 200});
    const std::vector<std::uint8_t> before = Write(*t);
    Drive([&](D& d) {
      if (c.id == D::IDC_WIDTH) d.Item<plat::ComboBox>(D::IDC_WIDTH)->SetWindowText(c.text);
      else d.SetDlgItemText(c.id, c.text);
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning()) << c.id;
      EXPECT_TRUE(d.GetDlgItem(c.id)->HasFocus()) << c.id;
      d.ClickButton(plat::IDCANCEL);
    });
    int ok = 1;
    t->EditProperties(&view, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(Write(*t), before) << "a refused value changes nothing";
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LineTextDlgTest, AFaceThatIsNotThereAndABoxBeyondTheRangeAreRefused) {
  CDrawLineText* t = Add(u"Far", {31000, 0, 31400, 200});
  t->m_strFaceName = u"No Such Face";
  const std::vector<std::uint8_t> before = Write(*t);
  Drive([](D& d) {
    EXPECT_EQ(Face(d), u"") << "nothing chosen";
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.GetDlgItem(D::IDC_FONT)->HasFocus());
    auto* fonts = d.Item<plat::ComboBox>(D::IDC_FONT);
    fonts->Choose(fonts->FindStringExact(-1, u"Liberation Sans"));
    d.SetDlgItemText(D::IDC_HORIZONTAL, u"10.00");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    d.ClickButton(plat::IDCANCEL);
  });
  // Double click: the face of the object becomes the current face even though it was cancelled.
  g_strCurrentFontName = u"Liberation Serif";
  t->OnOpen(&view);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, u"Cannot find font");
  EXPECT_EQ(boxes.shown[1].text.substr(0, 35), u"Cannot display this at present size");
  EXPECT_EQ(Write(*t), before);
  EXPECT_EQ(g_strCurrentFontName, u"No Such Face");
  EXPECT_EQ(view.undoSteps, 1) << "the step is opened, a cancelled dialog does not close it";
}

}  // namespace
}  // namespace line_text_test
