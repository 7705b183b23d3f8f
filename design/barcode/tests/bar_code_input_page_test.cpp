// The data page as it is drawn and pressed: the one-line data field in its bold font that fills
// the field, and the control-code palette opened and closed by a toggle button. Pictures of the
// page are compared with pictures drawn by the graphics layer from the page's rule.

#include <cstdlib>
#include <functional>
#include <string>

#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "design/barcode/bar_code_sheet.h"
#include "design/barcode/tests/bar_code_fixture.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/window_press.h"

namespace bar_code_test {
namespace {

class View : public CDocumentView {
 public:
  CTavikDoc* GetDocument() const override { return doc; }
  std::vector<CFrame*> GetSelection() const override { return selection; }
  void Select(CFrame* obj, bool, bool) override {
    selection.clear();
    if (obj != nullptr) selection.push_back(obj);
  }
  void BeginUndoStep() override { doc->TakeUndoSnapshot(); }
  void EndUndoStep(bool changed) override { doc->PushUndoSnapshot(changed); }
  void DiscardUndoStep() override { doc->ClearUndoSnapshot(); }
  CTavikDoc* doc = nullptr;
  std::vector<CFrame*> selection;
};

class BarCodeInputPage : public BarCodeTest {
 protected:
  void SetUp() override {
    BarCodeTest::SetUp();
    view.doc = &doc;
  }
  // The barcode's sheet opened as a double-click opens it, on the data page, with `drive` inside.
  void Open(int type, const std::u16string& data, const std::function<void(CBarCodePropSheet&)>& drive) {
    auto b = Make(type, data);
    CDrawBarCode* raw = b.get();
    doc.AddObject(std::move(b));
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
      auto& sheet = static_cast<CBarCodePropSheet&>(s);
      ASSERT_TRUE(sheet.SetActivePage(0));
      drive(sheet);
      s.PressButton(plat::PSBTN_CANCEL);
    });
    view.BeginUndoStep();
    view.Select(raw, false, true);
    bool ok = false;
    raw->EditProperties(&view, &ok);
  }
  plat::ScopedMessageBoxHook boxes{[](const plat::MessageBoxRequest& r) {
    ADD_FAILURE() << "unexpected box: " << plat::ToUtf8(r.text);
    return plat::IDOK;
  }};
  CTavikDoc doc;
  View view;
};

// The ink of a picture of dark text on a light ground: the rows and columns holding at least
// three dark pixels (a caret is one pixel wide), and the dark pixels, inside `inset` pixels of
// the edge.
struct Ink {
  int height = 0;
  int width = 0;
  int area = 0;
};
Ink InkOf(const QImage& image, int inset) {
  int top = -1, bottom = -1, left = -1, right = -1, area = 0;
  auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 110; };
  for (int y = inset; y < image.height() - inset; ++y) {
    int n = 0;
    for (int x = inset; x < image.width() - inset; ++x) n += dark(x, y);
    area += n;
    if (n >= 3) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  for (int x = inset; x < image.width() - inset; ++x) {
    int n = 0;
    for (int y = inset; y < image.height() - inset; ++y) n += dark(x, y);
    if (n >= 3) {
      if (left < 0) left = x;
      right = x;
    }
  }
  return top < 0 ? Ink{} : Ink{bottom - top + 1, right - left + 1, area};
}

// `text` drawn by the graphics layer in black on white with the font of `height` and `weight`.
QImage GdiText(const std::u16string& face, int height, int weight, const std::u16string& text) {
  plat::Dc dc = plat::Dc::CreateRaster(600, 120);
  dc.FillRect(plat::Rect{0, 0, 600, 120}, plat::Brush::Solid(plat::Rgb(255, 255, 255)));
  plat::LogFont lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.SetFaceName(face);
  dc.SelectObject(plat::Font::Create(lf));
  dc.SetTextColor(plat::Rgb(0, 0, 0));
  dc.SetBkMode(plat::TRANSPARENT);
  dc.TextOut(10, 10, text);
  QImage image(600, 120, QImage::Format_RGB32);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 600; ++x) {
      const plat::ColorRef c = dc.GetPixel(x, y);
      image.setPixel(x, y, qRgb(plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c)));
    }
  return image;
}

TEST_F(BarCodeInputPage, TheOneLineFieldShowsItsDataBoldFillingTheField) {
  const std::u16string data = u"CODE39";
  Open(kBarCode39, data, [&](CBarCodePropSheet& s) {
    CBarCodeInputPage& in = s.m_InputPage;
    const plat::Rect top = in.GetDlgItem(CBarCodeInputPage::IDC_MARK_TOP)->GetWindowRect();
    const plat::Rect line = in.GetDlgItem(CBarCodeInputPage::IDC_MARK_LINE)->GetWindowRect();
    // The rule: the dialog's face, weight 700, a cell as high as the field less its sunken edges
    // (two pixels each) and two pixels more.
    const int cell = (line.bottom - top.top) - 2 * 2 - 2;
    const std::u16string face = in.dialogTemplate()->fontFace;
    QWidget* field = in.GetDlgItem(CBarCodeInputPage::IDC_DATA)->widget();
    EXPECT_EQ(in.GetDlgItemText(CBarCodeInputPage::IDC_DATA), data);
    const Ink shown = InkOf(plat::test::Picture(field), 3);
    const Ink bold = InkOf(GdiText(face, cell, plat::FW_BOLD, data), 0);
    const Ink regular = InkOf(GdiText(face, cell, plat::FW_NORMAL, data), 0);
    const Ink small = InkOf(GdiText(face, -12, plat::FW_BOLD, data), 0);
    ASSERT_GT(bold.height, 0);
    EXPECT_NEAR(shown.height, bold.height, 1);
    EXPECT_NEAR(shown.width, bold.width, 6);
    // The weight: as much ink as the bold text, far more than the regular one has.
    EXPECT_NEAR(shown.area, bold.area, bold.area / 8);
    EXPECT_GT(bold.area - regular.area, bold.area / 4);
    EXPECT_GT(bold.height - small.height, 4);  // the dialog's size is no match
  });
}

// The mean colour of a button's face, inside its frame: a pushed face differs from a raised one.
int MeanGray(const QImage& image) {
  long sum = 0, n = 0;
  for (int y = 4; y < image.height() - 4; ++y)
    for (int x = 4; x < image.width() - 4; ++x, ++n) sum += qGray(image.pixel(x, y));
  return n ? int(sum / n) : 0;
}

// Whether a face's mean colour is nearer the pushed face than the raised one.
bool LooksPushed(QWidget* toggle, int raised, int pushed) {
  const int face = MeanGray(plat::test::Picture(toggle));
  return std::abs(face - pushed) < std::abs(face - raised);
}

// A push button of the platform with the toggle's text and size, pushed or not.
int ButtonFace(QWidget* like, bool pushed) {
  QWidget holder;
  holder.setFont(like->font());
  QPushButton b(like->property("text").toString(), &holder);
  b.setCheckable(true);
  b.setChecked(pushed);
  b.resize(like->size());
  holder.resize(like->size());
  return MeanGray(b.grab().toImage());
}

TEST_F(BarCodeInputPage, TheToggleStaysPushedWhileThePaletteIsOpen) {
  Open(kBarCode128, u"AB", [&](CBarCodePropSheet& s) {
    CBarCodeInputPage& in = s.m_InputPage;
    QWidget* toggle = in.GetDlgItem(CBarCodeInputPage::IDC_CONTROL_CODES)->widget();
    ASSERT_NE(dynamic_cast<QPushButton*>(toggle), nullptr) << "a check box, not a toggle button";
    const int raised = ButtonFace(toggle, false), pushed = ButtonFace(toggle, true);
    ASSERT_GT(std::abs(raised - pushed), 3);
    EXPECT_FALSE(LooksPushed(toggle, raised, pushed));

    plat::test::PressAt(toggle);
    ASSERT_NE(in.m_pCtrlCodeDlg, nullptr);
    EXPECT_TRUE(in.m_pCtrlCodeDlg->IsWindowVisible());
    EXPECT_EQ(in.IsDlgButtonChecked(CBarCodeInputPage::IDC_CONTROL_CODES), 1);
    EXPECT_TRUE(LooksPushed(toggle, raised, pushed));

    // The palette's Close lets the toggle go.
    plat::test::PressAt(in.m_pCtrlCodeDlg->GetDlgItem(plat::IDOK)->widget());
    EXPECT_TRUE(in.m_pCtrlCodeDlg == nullptr || !in.m_pCtrlCodeDlg->IsWindowVisible());
    EXPECT_EQ(in.IsDlgButtonChecked(CBarCodeInputPage::IDC_CONTROL_CODES), 0);
    EXPECT_FALSE(LooksPushed(toggle, raised, pushed));

    // Pressed twice: open, then closed by the toggle itself.
    plat::test::PressAt(toggle);
    ASSERT_NE(in.m_pCtrlCodeDlg, nullptr);
    EXPECT_TRUE(in.m_pCtrlCodeDlg->IsWindowVisible());
    plat::test::PressAt(toggle);
    EXPECT_FALSE(in.m_pCtrlCodeDlg->IsWindowVisible());
    EXPECT_EQ(in.IsDlgButtonChecked(CBarCodeInputPage::IDC_CONTROL_CODES), 0);
    EXPECT_FALSE(LooksPushed(toggle, raised, pushed));
  });
}

}  // namespace
}  // namespace bar_code_test
