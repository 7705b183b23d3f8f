// The text box with border dialog driven by control id over real boxes: what it shows for a new
// and an existing box, what OK writes back (one undo step, setting 87), the refusals of every
// field with the focus on it, the trial over several boxes, the live links between fields, the
// colour lists, and its picture checked with Pillow.

#include <optional>

#include "design/bordertext/frame_text_dlg.h"
#include "design/bordertext/tests/frame_text_fixture.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"

namespace frame_text_test {
namespace {

using D = CFrameTextBoxDlg;
using plat::Rect;

class View : public CDocumentView {
 public:
  CTavikDoc* GetDocument() const override { return doc; }
  std::vector<CFrame*> GetSelection() const override { return selection; }
  void Select(CFrame* obj, bool, bool) override { selection = {obj}; }
  void BeginUndoStep() override { ++undoSteps; }
  void EndUndoStep(bool) override { ++undoSteps; }
  void SyncTextToolState() override { ++syncs; }
  CTavikDoc* doc = nullptr;
  std::vector<CFrame*> selection;
  int undoSteps = 0, syncs = 0;
};

class FrameTextDlgTest : public FrameTextTest {
 protected:
  void SetUp() override {
    FrameTextTest::SetUp();
    theApp().m_modelInfo.LoadFrom([](void* record) {
      std::fill_n(static_cast<std::uint8_t*>(record) + 140, 4, 0xFF);
      return 0;
    });
    view.doc = &doc;
  }
  CDrawFrameText* Add(const std::u16string& text, const Rect& r) {
    auto box = Make(text, r, 50, u"Liberation Sans");
    box->m_nFrameStyle = 1;
    box->m_dMarginH = box->m_dMarginV = 5.0;
    return static_cast<CDrawFrameText*>(doc.AddObject(std::move(box)));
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

// A new box shows the tool's defaults; typing a text and choosing a face writes them into the box
// on OK, as one undo step, with its automatic line break kept in setting 87. The picture of the
// dialog shows its sample in the preview.
TEST_F(FrameTextDlgTest, ANewBoxShowsTheDefaultsAndTakesTheText) {
  CDrawFrameText* t = Add(u"", {1000, 1000, 1400, 1200});
  t->m_bAutoLineBreak = 1;
  std::filesystem::path picture;
  Drive([&](D& d) {
    EXPECT_EQ(d.GetWindowText(), u"Text Box with border");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_HORIZONTAL), u"1.57");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_VERTICAL), u"0.79");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_ROTATION), u"0");
    EXPECT_EQ(d.Item<plat::ComboBox>(D::IDC_BORDER_SIZE)->GetCurSel(), 0) << "Fixed";
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_DIRECTION_HORIZONTAL), 1);
    for (unsigned id : {D::IDC_BOLD, D::IDC_ITALIC, D::IDC_UNDERLINE}) EXPECT_EQ(d.IsDlgButtonChecked(id), 0);
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_STYLE_BORDER), 1);
    EXPECT_FALSE(d.GetDlgItem(D::IDC_SQUARE_CUT)->IsWindowVisible()) << "carried through unseen";
    EXPECT_FALSE(d.GetDlgItem(D::IDC_LINE_BREAK_MODE)->IsWindowVisible());
    EXPECT_TRUE(d.GetDlgItem(D::IDC_AUTO_LINE_BREAK)->IsWindowEnabled()) << "a fixed box may wrap";
    auto* colors = d.Item<plat::ComboBox>(D::IDC_TEXT_COLOR);
    ASSERT_GE(colors->GetCount(), 2);
    EXPECT_EQ(colors->GetItemData(0), 1u);
    EXPECT_EQ(colors->GetItemData(1), 0u) << "the tape colour second";
    d.Item<plat::Edit>(D::IDC_TEXT)->Type(u"Fire exit");
    auto* fonts = d.Item<plat::ComboBox>(D::IDC_FONT);
    fonts->Choose(fonts->FindStringExact(-1, u"Liberation Serif"));
    EXPECT_TRUE(d.GetDlgItem(D::IDC_APPLY)->IsWindowEnabled());
    picture = tavik_test::SaveScreen(d, "frame_text_dlg");
    d.ClickButton(plat::IDOK);
    EXPECT_FALSE(d.IsRunning());
  });
  theApp().SetRegSetting(87, 0);
  int ok = 0;
  t->EditProperties(&view, &ok, 1);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(t->m_strText, u"Fire exit");
  EXPECT_EQ(t->m_strFaceName, u"Liberation Serif");
  EXPECT_EQ(view.undoSteps, 1) << "closed once";
  EXPECT_EQ(view.syncs, 1);
  std::uint32_t wrap = 0;
  theApp().GetRegSetting(87, &wrap);
  EXPECT_EQ(wrap, 1u);
  // The picture: the dialog's size at its font, and ink in the preview frame.
  const std::string size = text_test::RunCommand(
      "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + picture.string() +
      "').convert('L'); print(im.size[0] > 500, im.size[1] > 400, sum(1 for p in im.getdata() if p < 64) > 500)\"");
  EXPECT_EQ(size, "True True True\n");
}

// An existing box turned by 90 degrees shows 270; its frame colour "none chosen" shows the text
// colour; entering 270 keeps the angle.
TEST_F(FrameTextDlgTest, AnExistingBoxShowsItsValues) {
  CDrawFrameText* t = Add(u"Exit", {1000, 1000, 1400, 1200});
  t->m_nAngle = t->m_nTrackAngle = 90;
  t->m_ptCenter = t->m_ptTrackCenter = {1200, 1100};
  t->m_nColorIndex = 3;
  t->m_nFrameColor = 100;
  t->m_bBold = 1;
  Drive([](D& d) {
    EXPECT_EQ(d.GetDlgItemText(D::IDC_ROTATION), u"270");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_TEXT), u"Exit");
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_BOLD), 1);
    EXPECT_EQ(d.m_nBorderColor, 3);
    EXPECT_EQ(Face(d), u"Liberation Sans");
    d.ClickButton(plat::IDOK);
  });
  int ok = 0;
  t->EditProperties(&view, &ok, 0);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(t->m_nAngle, 90);
  EXPECT_EQ(t->m_nFrameColor, 3);
}

// Every refusal moves the focus to its field and leaves the box as it was; the edges of each
// range are taken (a box without border and margins, at the page's left edge).
TEST_F(FrameTextDlgTest, EachRefusalPointsAtItsField) {
  struct Case {
    unsigned id;
    std::u16string value;
    unsigned refused;  // 0: taken
  } cases[] = {
      {D::IDC_HORIZONTAL, u"0.03", D::IDC_HORIZONTAL}, {D::IDC_HORIZONTAL, u"0.04", 0},
      {D::IDC_HORIZONTAL, u"125.98", 0},               {D::IDC_HORIZONTAL, u"125.99", D::IDC_HORIZONTAL},
      {D::IDC_WIDTH, u"0", D::IDC_WIDTH},              {D::IDC_WIDTH, u"32000", 0},
      {D::IDC_SIZE, u"0.01", D::IDC_SIZE},             {D::IDC_TEXT, u"", D::IDC_TEXT},
      {D::IDC_TEXT_SPACING, u"-0.01", D::IDC_TEXT_SPACING}, {D::IDC_VERT_MARGIN, u"0.40", D::IDC_VERT_MARGIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value.begin(), c.value.end()) + " in " + std::to_string(c.id));
    CDrawFrameText* t = Add(u"Exit", {0, 1000, 400, 1200});
    t->m_nFrameStyle = 0;
    t->m_dMarginH = t->m_dMarginV = 0;
    view.selection = {t};
    int percent = 0;
    double spacing = 0;
    t->GetTextBox(&percent, &spacing);
    const auto before = Write(*t);
    Drive([&c](D& d) {
      if (c.id == D::IDC_WIDTH) d.Item<plat::ComboBox>(D::IDC_WIDTH)->SetWindowText(c.value);
      else d.SetDlgItemText(c.id, c.value);
      d.ClickButton(plat::IDOK);
      EXPECT_EQ(d.IsRunning(), c.refused != 0);
      if (c.refused == 0) return;
      EXPECT_TRUE(d.GetDlgItem(c.refused)->HasFocus());
      d.ClickButton(plat::IDCANCEL);
    });
    int ok = 0;
    t->EditProperties(&view, &ok, 0);
    EXPECT_EQ(ok, c.refused == 0 ? 1 : 0);
    if (c.refused != 0) {
      EXPECT_EQ(Write(*t), before) << "nothing changed";
    }
  }
  // With a border line, a line of no width is refused; without one it plays no part.
  for (const int style : {1, 0}) {
    CDrawFrameText* t = Add(u"Exit", {0, 1000, 400, 1200});
    t->m_nFrameStyle = style;
    view.selection = {t};
    Drive([style](D& d) {
      d.SetDlgItemText(D::IDC_LINE_WIDTH, u"0.00");
      d.ClickButton(D::IDC_APPLY);
      EXPECT_TRUE(d.GetDlgItem(style == 1 ? D::IDC_LINE_WIDTH : unsigned(plat::IDOK))->HasFocus()) << style;
      d.ClickButton(plat::IDCANCEL);
    });
    int ok = 0;
    t->EditProperties(&view, &ok, 0);
  }
}

// "Border" counts the line width into the margins' room, "No effect" does not: a vertical size of
// 0.20 inch with a margin of 0.10 and a line of 0.01 is refused at the margin; the line spacing may
// be negative down to minus the size; a rotation is written back between 0 and 359.
TEST_F(FrameTextDlgTest, MarginsLineSpacingAndRotation) {
  struct Case {
    int style;
    std::u16string vertical, margin, lineWidth, size, lineSpacing, rotation;
    unsigned refused;
    std::u16string shownRotation;
  } cases[] = {
      {1, u"0.20", u"0.10", u"0.01", u"0.05", u"0", u"0", D::IDC_VERT_MARGIN, u"0"},
      {0, u"0.20", u"0.10", u"0.00", u"0.05", u"0", u"-90", 0, u"270"},
      {0, u"1.00", u"0.02", u"0.01", u"0.50", u"-0.50", u"450", 0, u"90"},
      {0, u"1.00", u"0.02", u"0.01", u"0.50", u"-0.51", u"0", D::IDC_LINE_SPACING, u"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lineSpacing.begin(), c.lineSpacing.end()) + std::to_string(c.style));
    CDrawFrameText* t = Add(u"Exit", {1000, 1000, 1400, 1400});
    view.selection = {t};
    Drive([&c](D& d) {
      d.ClickButton(c.style == 1 ? D::IDC_STYLE_BORDER : D::IDC_STYLE_NONE);
      d.SetDlgItemText(D::IDC_VERTICAL, c.vertical);
      d.SetDlgItemText(D::IDC_VERT_MARGIN, c.margin);
      d.SetDlgItemText(D::IDC_LINE_WIDTH, c.lineWidth);
      d.SetDlgItemText(D::IDC_SIZE, c.size);
      d.SetDlgItemText(D::IDC_LINE_SPACING, c.lineSpacing);
      d.SetDlgItemText(D::IDC_ROTATION, c.rotation);
      d.ClickButton(D::IDC_APPLY);
      EXPECT_TRUE(d.GetDlgItem(c.refused == 0 ? unsigned(plat::IDOK) : c.refused)->HasFocus());
      EXPECT_EQ(d.GetDlgItemText(D::IDC_ROTATION), c.shownRotation);
      d.ClickButton(plat::IDCANCEL);
    });
    int ok = 0;
    t->EditProperties(&view, &ok, 0);
  }
}

// Several boxes: mixed values show empty and stay each box's own; a box that would leave the
// coordinate range refuses the values for all of them (nothing changes); "Fixed" boxes need a
// size and its margin together.
TEST_F(FrameTextDlgTest, SeveralBoxesChangeTogetherOrNotAtAll) {
  CDrawFrameText* a = Add(u"One", {1000, 1000, 1400, 1200});
  CDrawFrameText* b = Add(u"Two", {2000, 1000, 2600, 1200});
  CDrawFrameText* c = Add(u"Three", {31000, 1000, 31400, 1200});
  a->m_dMarginV = 5;
  b->m_dMarginV = 10;
  c->m_dMarginV = 5;
  view.selection = {a, b, c};
  int percent = 0;
  double spacing = 0;
  b->GetTextBox(&percent, &spacing);
  const auto before = Write(*b);
  Drive([](D& d) {
    EXPECT_EQ(d.GetDlgItemText(D::IDC_TEXT), u"");
    EXPECT_FALSE(d.GetDlgItem(D::IDC_TEXT)->IsWindowEnabled());
    EXPECT_EQ(d.GetDlgItemText(D::IDC_HORIZONTAL), u"") << "the widths differ";
    EXPECT_EQ(d.GetDlgItemText(D::IDC_VERT_MARGIN), u"") << "the margins differ";
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    EXPECT_TRUE(d.GetDlgItem(D::IDC_HORIZONTAL)->HasFocus()) << "a shared margin needs its size";
    d.SetDlgItemText(D::IDC_HORIZONTAL, u"5.00");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.GetDlgItem(D::IDC_VERT_MARGIN)->HasFocus()) << "the shared height needs its margin";
    // Both pairs are checked first, then the sizes, then the vertical margin before the
    // horizontal one: a horizontal margin over half the width is found last.
    d.SetDlgItemText(D::IDC_HORZ_MARGIN, u"3.00");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.GetDlgItem(D::IDC_VERT_MARGIN)->HasFocus()) << "the pairs come before the margins";
    d.SetDlgItemText(D::IDC_VERT_MARGIN, u"5.00");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.GetDlgItem(D::IDC_VERT_MARGIN)->HasFocus()) << "the vertical margin before the horizontal";
    d.SetDlgItemText(D::IDC_VERT_MARGIN, u"0.02");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.GetDlgItem(D::IDC_HORZ_MARGIN)->HasFocus()) << "more than half the width";
    d.SetDlgItemText(D::IDC_HORZ_MARGIN, u"0.02");
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning()) << "the third box would pass 32000";
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_FALSE(EditFrameTextBoxes(&view, {a, b, c}));
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown.back().text, u"Exceeds maximum display limits.\nAdjust the text box with border settings.");
  EXPECT_EQ(Write(*b), before);

  view.selection = {a, b};
  Drive([](D& d) {
    d.SetDlgItemText(D::IDC_VERTICAL, u"");
    d.SetDlgItemText(D::IDC_HORZ_MARGIN, u"");
    d.ClickButton(D::IDC_BOLD);
    d.ClickButton(plat::IDOK);
    EXPECT_FALSE(d.IsRunning());
  });
  EXPECT_TRUE(EditFrameTextBoxes(&view, {a, b}));
  EXPECT_EQ(a->m_bBold, 1);
  EXPECT_EQ(b->m_bBold, 1);
  EXPECT_EQ(a->m_dMarginV, 5) << "each keeps its own margin";
  EXPECT_EQ(b->m_dMarginV, 10);
  EXPECT_EQ(a->m_strText, u"One");
}

// Live links: with "Automatic resize" and one line, the vertical size gives the character size
// (less the margins and a border line) and back; the alignment buttons follow the line count; the
// spread buttons release the alignment; a style change turns the text colour to and from tape.
TEST_F(FrameTextDlgTest, FieldsFollowEachOther) {
  CDrawFrameText* t = Add(u"Exit", {1000, 1000, 1400, 1200});
  t->m_bFixedSize = 0;
  view.selection = {t};
  Drive([](D& d) {
    d.ClickButton(D::IDC_STYLE_NONE);
    d.SetDlgItemText(D::IDC_VERT_MARGIN, u"0.10");
    d.SetDlgItemText(D::IDC_VERTICAL, u"1.00");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE), u"0.80");
    d.ClickButton(D::IDC_STYLE_BORDER);
    d.SetDlgItemText(D::IDC_LINE_WIDTH, u"0.05");
    d.SetDlgItemText(D::IDC_VERTICAL, u"1.20");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE), u"0.90");
    d.SetDlgItemText(D::IDC_SIZE, u"0.50");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_VERTICAL), u"0.80");
    EXPECT_FALSE(d.GetDlgItemText(D::IDC_ASCENT).empty());
    EXPECT_FALSE(d.GetDlgItem(D::IDC_ALIGN_LEFT)->IsWindowEnabled()) << "one line, automatic resize";
    d.Item<plat::Edit>(D::IDC_TEXT)->Type(u"Exit\r\nhere");
    EXPECT_TRUE(d.GetDlgItem(D::IDC_ALIGN_LEFT)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(D::IDC_ALIGN_TOP)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(D::IDC_AUTO_LINE_BREAK)->IsWindowEnabled());
    d.ClickButton(D::IDC_JUSTIFY_HORZ);
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_ALIGN_LEFT), 0);
    d.ClickButton(D::IDC_ALIGN_CENTER);
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_JUSTIFY_HORZ), 0);
    auto* texts = d.Item<plat::ComboBox>(D::IDC_TEXT_COLOR);
    d.ClickButton(D::IDC_STYLE_INVERSE);
    EXPECT_EQ(texts->GetItemData(texts->GetCurSel()), 0u) << "tape-coloured text on an inverse box";
    d.ClickButton(D::IDC_STYLE_BORDER);
    EXPECT_EQ(texts->GetItemData(texts->GetCurSel()), 1u);
    d.ClickButton(plat::IDOK);
    EXPECT_FALSE(d.IsRunning());
  });
  int ok = 0;
  t->EditProperties(&view, &ok, 0);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(t->m_nLineCount, 2);
  EXPECT_EQ(t->m_nAlignH, 1);
  EXPECT_EQ(t->m_bJustifyH, 0);
  // Automatic resize: the box is as high as its lines and margins.
  EXPECT_EQ(t->m_rcBase.Height(),
            TruncToInt(2 * CTavikApp::InchToTenthMm(0.50f) + t->m_dLineSpacing) + 2 * (25 + 13));
}

// The colour lists follow the model: custom colours replace 5, 6 and 9; full colours go with the
// single-colour model bits.
TEST_F(FrameTextDlgTest, TheColourListsFollowTheModel) {
  auto indexes = [](ModelFlags flags) {
    std::vector<int> out;
    for (const auto& [index, name] : D::OfferedColors(flags)) out.push_back(index);
    return out;
  };
  const auto plain = indexes(0);
  EXPECT_EQ(plain.size(), 26u);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), 11), 0);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), 38), 0);
  const auto mono = indexes(ModelFlags{1} << 9);
  EXPECT_EQ(std::count_if(mono.begin(), mono.end(), [](int c) { return c >= 12; }), 0);
  const auto noFive = indexes(ModelFlags{1} << 16);
  EXPECT_EQ(std::count(noFive.begin(), noFive.end(), 5), 0);
  EXPECT_EQ(std::count(noFive.begin(), noFive.end(), 9), 0);
}

// The GHS wizard's setters, the fit check of a box and the italic command.
TEST_F(FrameTextDlgTest, WizardSettersAndTheItalicCommand) {
  CDrawFrameText* t = Add(u"Danger", {1000, 1000, 1600, 1200});
  EXPECT_TRUE(t->SetColorSetting(1, 5));
  EXPECT_EQ(std::tuple(t->m_nFrameStyle, t->m_nFrameColor, t->m_nColorIndex), std::tuple(2, 5, 0));
  t->SetColorSetting(0, 5);
  EXPECT_EQ(std::tuple(t->m_nFrameStyle, t->m_nFrameColor, t->m_nColorIndex), std::tuple(0, 0, 5));
  EXPECT_TRUE(t->SetHorzLayout(1, 3));
  EXPECT_EQ(std::pair(t->m_nAlignH, t->m_bJustifyH), std::pair(-1, 1));
  t->SetHorzLayout(0, 2);
  EXPECT_EQ(std::pair(t->m_nAlignH, t->m_bJustifyH), std::pair(2, 0));
  t->SetVertLayout(1, 3);
  EXPECT_EQ(std::pair(t->m_nAlignV, t->m_bJustifyV), std::pair(-1, 1));

  t->SetItalic(&view, 1);
  EXPECT_EQ(t->m_bItalic, 1);
  EXPECT_EQ(t->m_rcBase, (Rect{1000, 1000, 1600, 1200})) << "a fixed box keeps its frame";
  t->SetFontName(2, 0, 0, u"");
  EXPECT_EQ(t->m_bItalic, 0) << "the text bar's italic, without a view";
}

// A check pass that fails leaves the box exactly as it was, its centre and angle included.
TEST_F(FrameTextDlgTest, AFailedCheckLeavesTheBoxAsItWas) {
  CDrawFrameText* t = Add(u"Exit", {31000, 1000, 31400, 1200});
  t->m_nAngle = t->m_nTrackAngle = 30;
  t->m_ptCenter = t->m_ptTrackCenter = {31200, 1100};
  const auto before = Write(*t);
  D d;
  d.m_strText = u"Exit";
  d.m_strFontName = u"Liberation Sans";
  d.m_strHorizontal = u"10.00";
  d.m_strVertical = u"1.00";
  d.m_strSize = u"0.20";
  d.m_strWidthPercent = u"100";
  d.m_strRotation = u"0";
  d.m_strVertMargin = d.m_strHorzMargin = u"0.02";
  d.m_strLineWidth = u"0.01";
  d.m_arrLines = {u"Exit"};
  d.m_nLineCount = 1;
  EXPECT_FALSE(t->ApplyDialogSettings(&d, &view, false, true));
  EXPECT_EQ(Write(*t), before);
  EXPECT_EQ(t->m_ptCenter, (plat::Point{31200, 1100}));
  EXPECT_FALSE(t->ApplyDialogSettings(nullptr, &view, false, true));
}

}  // namespace
}  // namespace frame_text_test
