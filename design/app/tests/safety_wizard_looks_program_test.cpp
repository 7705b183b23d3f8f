// The safety-sign wizard's pages as a user sees them in the running program, pressed with the
// mouse where each control stands on the wizard's window: the "Start again with" pictures and the
// switches stand in their own shape with their captions beside the drawing, a switch pressed shows
// its checked picture in the same shape, and the template list names the folder the templates lie
// in.

#include <QImage>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/wizards/signs/safety/safety_marking_pages.h"
#include "design/wizards/signs/safety/safety_page_kit.h"
#include "design/wizards/signs/safety/safety_start_page.h"
#include "design/wizards/signs/safety/safety_symbol_open_page.h"
#include "design/wizards/signs/safety/safety_symbol_pages.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"

namespace {

namespace fs = std::filesystem;
using Dlg = CSafetyWizardDlg;

constexpr QRgb kFace = 0xFFDEDEDE;     // the looks' face behind a picture
constexpr QRgb kChecked = 0xFF5FA446;  // a checked switch's face (0x46A45F)

// A left click where `control` stands, pressed on its top-level window as the window system
// reports it, so that the window's own hit test finds the control.
void PressAt(const plat::Window& control) {
  QWidget* w = control.widget();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible() && w->isEnabled()) << "no user could press it";
  plat::test::HoverAt(w);
  plat::test::PressAt(w);
}

// The button `id` of the page drawn with picture `picture` on `face`: it has the picture's shape
// (not squashed or stretched by more than a tenth), it shows the picture's face where the picture
// is bare, and its caption stands beside the picture's drawing: every dot the caption changes
// (the button drawn again without it) lies on the bare face, inside the raised edge.
void ExpectPictureWhole(plat::Dialog& page, unsigned id, unsigned picture, QRgb face, const std::string& name) {
  SCOPED_TRACE(name);
  plat::Control* button = page.GetDlgItem(id);
  ASSERT_NE(button, nullptr);
  QWidget* w = button->widget();
  const auto bytes = plat::ProgramResources().LoadFile("BITMAP", picture);
  QImage original;
  ASSERT_TRUE(bytes && original.loadFromData(bytes->data(), int(bytes->size())));
  const double shape = double(original.width()) / original.height(), shown = double(w->width()) / w->height();
  EXPECT_NEAR(shown / shape, 1.0, 0.1) << w->width() << " x " << w->height() << " for " << original.width() << " x "
                                       << original.height();
  const QImage painted = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const std::u16string caption = button->GetWindowText();
  button->SetWindowText(u"");
  const QImage bare = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  button->SetWindowText(caption);
  ASSERT_EQ(painted.size(), bare.size());
  EXPECT_EQ(bare.pixel(w->width() / 2, w->height() - 5), face) << "the look's face";
  int changed = 0, onDrawing = 0;
  for (int y = 3; y < painted.height() - 3; ++y)
    for (int x = 3; x < painted.width() - 3; ++x) {
      if (painted.pixel(x, y) == bare.pixel(x, y)) continue;
      ++changed;
      onDrawing += bare.pixel(x, y) != face;
    }
  EXPECT_GT(changed, 20) << "the caption is drawn";
  EXPECT_EQ(onDrawing, 0) << "the caption stands over the picture's drawing";
}

class SafetyWizardLooks : public K9Program {
 protected:
  SafetyWizardLooks() : K9Program("safety_wizard_looks") {}
  void SetUp() override {
    K9Program::SetUp();
    theApp().m_safetySignTemplateFolder = plat::FromFileSystemPath(store.folder() / "MyFolder");
    doc().m_outputMode = 4;
  }
  void RunWizard(const std::function<void(Dlg&)>& drive) {
    bool ran = false;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto* wizard = dynamic_cast<Dlg*>(&d);
      ASSERT_NE(wizard, nullptr);
      ran = true;
      drive(*wizard);
      if (wizard->IsRunning()) wizard->EndDialog(plat::IDCANCEL);
    });
    ASSERT_TRUE(frame().RouteCommand(ID_SAFETY_SIGN));
    EXPECT_TRUE(ran);
  }

  MessageRecorder messages;
};

TEST_F(SafetyWizardLooks, StartAgainPicturesAndSwitchesStandInTheirShapeAndTheListNamesTheTemplateFolder) {
  RunWizard([&](Dlg& d) {
    ASSERT_NO_FATAL_FAILURE(PressAt(*d.CurrentPage()->GetDlgItem(CSafetySignStartPage::IDC_MARKING)));
    using Marking = CSafetySignMarkingOpenPage;
    auto* marking = dynamic_cast<Marking*>(d.CurrentPage());
    ASSERT_NE(marking, nullptr) << "the marking's first step";
    ExpectPictureWhole(*marking, Marking::IDC_SYMBOL, 383, kFace, "start again with a symbol");
    ExpectPictureWhole(*marking, Marking::IDC_MARKING, 382, kFace, "start again with a marking");
    ExpectPictureWhole(*marking, Marking::IDC_USER_TEMPLATE, 385, kFace, "start again with a template");

    // Start again with a symbol: the template page lists the shipped templates with their folder.
    ASSERT_NO_FATAL_FAILURE(PressAt(*marking->GetDlgItem(Marking::IDC_SYMBOL)));
    using Open = CSafetySignSymbolOpenPage;
    auto* open = dynamic_cast<Open*>(d.CurrentPage());
    ASSERT_NE(open, nullptr);
    auto& list = *open->Item<plat::ListView>(Open::IDC_LIST);
    ASSERT_GT(list.GetItemCount(), 0);
    const fs::path folder = plat::ToFileSystemPath(SafetyTemplateFolder());
    EXPECT_EQ(plat::ToFileSystemPath(list.GetItemText(0, 2)), folder);
    EXPECT_TRUE(fs::exists(folder / plat::ToFileSystemPath(list.GetItemText(0, 1))));
    // What the column shows of it: the folder's end, its own name, not the beginning of the path
    // (the program's folder it lies in), however the rest of the list cuts its texts.
    auto* view = static_cast<QTreeWidget*>(list.widget());
    ASSERT_GT(view->fontMetrics().horizontalAdvance(QString::fromStdU16String(list.GetItemText(0, 2))),
              view->columnWidth(2))
        << "the folder is longer than its column";
    const QRect cell = view->visualRect(view->model()->index(0, 2));
    const QImage shown = view->viewport()->grab(cell).toImage();
    view->setTextElideMode(Qt::ElideLeft);
    const QImage endKept = view->viewport()->grab(cell).toImage();
    view->setTextElideMode(Qt::ElideRight);
    EXPECT_EQ(shown, endKept);

    // A template picked in the grid, then the size page's Corners switch and the outline page's two.
    ASSERT_NO_FATAL_FAILURE(PressAt(*open->GetDlgItem(Open::IDC_FIRST_CELL)));
    ASSERT_TRUE(d.State().IsValid());
    ASSERT_NO_FATAL_FAILURE(PressAt(*open->GetDlgItem(CSafetySignPageBase::IDC_NEXT)));
    using Size = CSafetySignSymbolLayoutSizePage;
    auto* size = dynamic_cast<Size*>(d.CurrentPage());
    ASSERT_NE(size, nullptr);
    const bool rounded = d.State().m_layout.IsRounded();
    ExpectPictureWhole(*size, Size::IDC_ROUNDED, rounded ? 393 : 392, rounded ? kChecked : kFace, "corners");
    ASSERT_NO_FATAL_FAILURE(PressAt(*size->GetDlgItem(Size::IDC_ROUNDED)));
    ExpectPictureWhole(*size, Size::IDC_ROUNDED, rounded ? 392 : 393, rounded ? kFace : kChecked, "corners pressed");
    ASSERT_NO_FATAL_FAILURE(PressAt(*size->GetDlgItem(CSafetySignPageBase::IDC_NEXT)));
    using Outline = CSafetySignSymbolOutlinePage;
    auto* outline = dynamic_cast<Outline*>(d.CurrentPage());
    ASSERT_NE(outline, nullptr);
    ASSERT_TRUE(d.State().m_outline.m_shown);
    ExpectPictureWhole(*outline, Outline::IDC_SHOWN, 393, kChecked, "outline shown");
    const bool corners = d.State().m_outline.m_rounded;
    ExpectPictureWhole(*outline, Outline::IDC_ROUNDED, corners ? 393 : 392, corners ? kChecked : kFace, "outline corners");
    ASSERT_NO_FATAL_FAILURE(PressAt(*outline->GetDlgItem(Outline::IDC_SHOWN)));
    ExpectPictureWhole(*outline, Outline::IDC_SHOWN, 392, kFace, "outline hidden");
  });
}

}  // namespace
