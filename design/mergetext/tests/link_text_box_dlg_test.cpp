// The Linked Text Properties dialog driven by control id over real linked texts: what it shows
// for one object and for several, the database's fields, the refusals, the clamped border
// spacings, the check pass, Apply, OK and its picture.

#include "design/mergetext/tests/merge_text_fixture.h"

#include "design/mergetext/link_text_box_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/controls.h"

namespace merge_text_test {
namespace {

using D = CLinkTextBoxDlg;
using plat::Rect;

class LinkTextBoxDlgTest : public MergeTextTest {
 protected:
  void SetUp() override {
    MergeTextTest::SetUp();
    // A model that allows every character set.
    theApp().m_modelInfo.LoadFrom([](void* record) {
      std::fill_n(static_cast<std::uint8_t*>(record) + 140, 4, 0xFF);
      return 0;
    });
  }
  template <class F>
  void Drive(F drive) {
    hook_.emplace([drive](plat::Dialog& d) { drive(static_cast<D&>(d)); });
  }
  static std::vector<std::u16string> Items(D& d, unsigned id) {
    std::vector<std::u16string> items;
    const auto* box = d.Item<plat::ComboBox>(id);
    for (int i = 0; i < box->GetCount(); ++i) items.push_back(box->GetLBText(i));
    return items;
  }
  static std::u16string Chosen(D& d, unsigned id) {
    const auto* box = d.Item<plat::ComboBox>(id);
    return box->GetCurSel() < 0 ? u"<none>" : box->GetLBText(box->GetCurSel());
  }

  tavik_test::MessageBoxes boxes;
  std::optional<plat::ScopedModalDialogHook> hook_;
};

TEST_F(LinkTextBoxDlgTest, OneObjectShowsItsValuesAndTheDatabaseFields) {
  CDrawMergeText* t = Add(u"Ann", {1000, 1000, 1400, 1200}, u"Name", u"Liberation Sans");
  t->m_dBorderMarginY = 25.4;  // a tenth of an inch, as the dialog stores it
  std::filesystem::path picture;
  Drive([&picture](D& d) {
    EXPECT_EQ(d.GetWindowText(), u"Linked Text Properties");
    EXPECT_EQ(Items(d, D::IDC_FIELD_NAME), (std::vector<std::u16string>{u"---(No connected)---", u"Name", u"City", u"Blank"}));
    EXPECT_EQ(Chosen(d, D::IDC_FIELD_NAME), u"Name");
    EXPECT_EQ(Chosen(d, D::IDC_FONT), u"Liberation Sans");
    EXPECT_EQ(Chosen(d, D::IDC_SHAPE_SIZE), u"Auto length");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_VERTICAL), u"0.79");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_HORIZONTAL), u"1.57");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE), u"0.79");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_ROTATION), u"0");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_BORDER_X), u"0.079") << "20 tenths of a millimetre";
    EXPECT_EQ(d.GetDlgItemText(D::IDC_BORDER_Y), u"0.100") << "the spacing's fraction counts";
    EXPECT_FALSE(d.GetDlgItem(D::IDC_ALIGN_CENTER)->IsWindowEnabled()) << "auto length: no arrangement";
    EXPECT_FALSE(d.GetDlgItem(D::IDC_BORDER_X)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(D::IDC_APPLY)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(D::IDC_MIRROR)->IsWindowVisible());
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
    picture = tavik_test::SaveScreen(d, "link_text_box_dlg");
    d.SetDlgItemText(D::IDC_VERTICAL, u"0.50");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE), u"0.50") << "Size follows Vertical";
    EXPECT_TRUE(d.GetDlgItem(D::IDC_APPLY)->IsWindowEnabled());
    d.Item<plat::ComboBox>(D::IDC_SHAPE_SIZE)->Choose(0);
    EXPECT_TRUE(d.GetDlgItem(D::IDC_ALIGN_CENTER)->IsWindowEnabled());
    d.ClickButton(D::IDC_ALIGN_RIGHT);
    d.Item<plat::ComboBox>(D::IDC_FIELD_NAME)->Choose(2);
    d.SetDlgItemText(D::IDC_ROTATION, u"-90");
    d.ClickButton(D::IDC_AUTO_BORDER_CUT);
    EXPECT_TRUE(d.GetDlgItem(D::IDC_BORDER_X)->IsWindowEnabled());
    d.SetDlgItemText(D::IDC_BORDER_X, u"60");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_BORDER_X), u"50.0");
    d.SetDlgItemText(D::IDC_BORDER_Y, u"-1");
    EXPECT_EQ(d.GetDlgItemText(D::IDC_BORDER_Y), u"0.0");
    d.ClickButton(plat::IDOK);
    EXPECT_EQ(d.GetDlgItemText(D::IDC_ROTATION), u"270");
  });
  bool ok = false;
  view.BeginUndoStep();
  t->EditProperties(&view, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(view.selected, t);
  EXPECT_EQ(view.syncs, 1);
  EXPECT_EQ(view.undoSteps, 2);
  EXPECT_EQ(t->m_strFieldName, u"City");
  EXPECT_EQ(t->m_strText, u"Oslo") << "the new field's value";
  EXPECT_EQ(t->m_bFixedSize, 1);
  EXPECT_EQ(t->m_nAlign, 2);
  EXPECT_EQ(t->m_nAngle, 90);
  EXPECT_EQ(t->m_rcBase.Height(), 127);
  EXPECT_EQ(t->m_nCharHeight, 127);
  EXPECT_EQ(t->m_bAutoBorderCut, 1);
  EXPECT_EQ(t->m_dBorderMarginX, 12700.0);
  EXPECT_EQ(t->m_dBorderMarginY, 0.0);
  // The picture: the dialog's size at its font, with its frames and texts drawn.
  const std::string seen = text_test::RunCommand(
      "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + picture.string() +
      "').convert('L'); print(im.size[0] > 450, im.size[1] > 300, sum(1 for p in im.getdata() if p < 96) > 2000)\"");
  EXPECT_EQ(seen, "True True True\n");
}

TEST_F(LinkTextBoxDlgTest, RefusedValuesKeepTheDialogOpenAndTheObject) {
  struct Case {
    unsigned id;
    const char16_t* text;
  } cases[] = {
      {D::IDC_HORIZONTAL, u"0.03"}, {D::IDC_VERTICAL, u"126"}, {D::IDC_WIDTH, u"0"}, {D::IDC_WIDTH, u"32001"},
      {D::IDC_PITCH, u"-0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CDrawMergeText* t = Add(u"Ann", {1000, 1000, 1400, 1200}, u"Name", u"Liberation Sans");
    const std::vector<std::uint8_t> before = Write(*t);
    Drive([c](D& d) {
      d.SetDlgItemText(c.id, c.text);
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning()) << "refused";
      EXPECT_TRUE(d.GetDlgItem(c.id)->HasFocus());
      d.ClickButton(plat::IDCANCEL);
    });
    bool ok = true;
    t->EditProperties(&view, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Write(*t), before);
  }
  // Too big for the editable area once turned: the message, nothing changed.
  CDrawMergeText* t = Add(u"Ann", {1000, 1000, 1400, 1200}, u"Name", u"Liberation Sans");
  const std::vector<std::uint8_t> before = Write(*t);
  Drive([](D& d) {
    d.Item<plat::ComboBox>(D::IDC_SHAPE_SIZE)->Choose(0);
    d.SetDlgItemText(D::IDC_HORIZONTAL, u"125");
    d.ClickButton(D::IDC_APPLY);
    EXPECT_TRUE(d.IsRunning());
    d.ClickButton(plat::IDCANCEL);
  });
  const std::size_t shown = boxes.shown.size();
  t->EditProperties(&view, nullptr);
  ASSERT_EQ(boxes.shown.size(), shown + 1);
  EXPECT_EQ(boxes.shown.back().text, u"Cannot display this at present size\nAdjust Size(horizontal,vertical,rotation)");
  EXPECT_EQ(Write(*t), before);
}

TEST_F(LinkTextBoxDlgTest, WithoutADatabaseOrWithAnUnknownField) {
  view.gridOpen = false;
  CDrawMergeText* t = Add(u"Ann", {1000, 1000, 1400, 1200}, u"Name", u"Liberation Sans");
  Drive([](D& d) {
    EXPECT_EQ(Items(d, D::IDC_FIELD_NAME), (std::vector<std::u16string>{u"Name"}));
    EXPECT_FALSE(d.GetDlgItem(D::IDC_FIELD_NAME)->IsWindowEnabled());
    d.ClickButton(plat::IDOK);
  });
  bool ok = false;
  t->EditProperties(&view, &ok);
  EXPECT_TRUE(ok);
  view.gridOpen = true;
  CDrawMergeText* unlinked = Add(u"Ann", {1000, 1000, 1400, 1200}, u"", u"Liberation Sans");
  Drive([](D& d) {
    EXPECT_TRUE(Items(d, D::IDC_FIELD_NAME).empty());
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning()) << "no field chosen";
    EXPECT_TRUE(d.GetDlgItem(D::IDC_FIELD_NAME)->HasFocus());
    d.ClickButton(plat::IDCANCEL);
  });
  const std::size_t shown = boxes.shown.size();
  unlinked->EditProperties(&view, &ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(boxes.shown.size(), shown + 1);
  EXPECT_EQ(boxes.shown.back().text, u"The linked field name cannot be found.");
}

// Several objects: shared values shown, the rest empty or indeterminate and left alone; the
// one-object controls disabled; an empty Width gives each object the width percent on show.
TEST_F(LinkTextBoxDlgTest, SeveralObjectsShareWhatTheyHaveInCommon) {
  CDrawMergeText* a = Add(u"Ann", {1000, 1000, 1400, 1200}, u"Name", u"Liberation Sans");
  CDrawMergeText* b = Add(u"Oslo", {1000, 2000, 1600, 2100}, u"City", u"Liberation Serif");
  a->m_bBold = 1;
  b->m_bFixedSize = 1;
  b->m_dPitch = 7;
  int aPercent = 0, bPercent = 0;
  double aPitch = 0, bPitch = 0;
  a->LayoutText(&aPercent, &aPitch);
  b->LayoutText(&bPercent, &bPitch);
  Drive([](D& d) {
    EXPECT_EQ(Chosen(d, D::IDC_FONT), u"") << "the faces differ";
    EXPECT_EQ(d.GetDlgItemText(D::IDC_SIZE), u"");
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_BOLD), 2);
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_ITALIC), 0);
    for (unsigned id : {D::IDC_FIELD_NAME, D::IDC_VERTICAL, D::IDC_HORIZONTAL, D::IDC_REVERSE, D::IDC_SHAPE_SIZE,
                        D::IDC_ALIGN_LEFT})
      EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    d.SetDlgItemText(D::IDC_WIDTH, u"");
    d.SetDlgItemText(D::IDC_PITCH, u"");
    d.ClickButton(D::IDC_ITALIC);
    d.ClickButton(plat::IDOK);
  });
  view.undoSteps = 0;
  EXPECT_TRUE(EditLinkedTexts(&view, {a, b}));
  EXPECT_EQ(view.undoSteps, 2);
  EXPECT_EQ(a->m_strFaceName, u"Liberation Sans");
  EXPECT_EQ(b->m_strFaceName, u"Liberation Serif");
  EXPECT_EQ(a->m_bBold, 1);
  EXPECT_EQ(b->m_bBold, 0);
  EXPECT_EQ(a->m_bItalic, 1);
  EXPECT_EQ(b->m_bItalic, 1);
  EXPECT_EQ(a->m_nWidthPercent, aPercent);
  EXPECT_EQ(b->m_nWidthPercent, bPercent);
  EXPECT_EQ(b->m_dPitch, 7.0) << "a fixed frame keeps its pitch";
  EXPECT_EQ(a->m_strFieldName, u"Name");
  EXPECT_EQ(b->m_rcBase.Height(), 100);
}

}  // namespace
}  // namespace merge_text_test
