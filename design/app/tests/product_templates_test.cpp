// The Templates command in the running application over a real tree of product-label templates:
// a chosen template opens as a new untitled label on the tape and model in use without its label
// outline; refused templates cannot be chosen; the save question, the printer, Cancel and the
// hand-over from the product label setup.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/dialogs/product_templates_dlg.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/printing/dialogs/new_sheet_dlg.h"
#include "design/view/tavik_view.h"
#include "platform/base/local_time.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<CDrawRect> Rect(const plat::Rect& r, int colour = 1) {
  auto rect = std::make_unique<CDrawRect>(r);
  rect->m_nColorIndex = colour;
  return rect;
}
// The outline of a 50 by 30 mm label with 2 mm corners, as the product label setup draws it.
std::unique_ptr<CDrawRect> Outline(int colour) {
  auto rect = Rect({0, 0, 500, 300}, colour);
  rect->m_nShapeKind = CDrawRect::kRoundRect;
  rect->m_nLineStyle = 1;
  rect->m_nCornerWidth = 20;
  return rect;
}

class ProductTemplates : public testing::Test {
 protected:
  void SetUp() override {
    app = StartWithK9Printer(u"TavikProductTemplateTest");
    ASSERT_TRUE(app);
    theApp().m_templateFolder = plat::FromUtf8((store.folder() / "Template").string());
    const fs::path food = store.folder() / "Template" / "Product Labels" / "Food";
    fs::create_directories(food);
    // A label sheet with its outline, a text area and a group of the outline and a logo; 3.5 m
    // long, on a 100 mm tape.
    CTavikDoc label;
    label.m_pageLength = 35000;
    label.m_pageWidth = 1000;
    label.m_sheetEnabled = 1;
    label.m_sheetLabelWidth = 500;
    label.m_sheetLabelLength = 300;
    label.m_sheetCorner = 20;
    label.AddObject(Outline(3));
    label.AddObject(Rect({100, 100, 400, 200}));
    auto group = std::make_unique<CGroupFrame>();
    group->AddMember(Outline(3));
    group->AddMember(Rect({20, 20, 80, 80}));
    label.AddObject(std::move(group));
    label.SaveToFile(food / "jam.lpb");
    // Objects without a label sheet: no product label.
    CTavikDoc plain;
    plain.AddObject(Rect({100, 100, 400, 200}));
    plain.SaveToFile(food / "plain.lcb");
  }
  void TearDown() override {
    if (app) app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }

  // Runs the command by `id`, selects `name` in group Food, lets the preview judge it and clicks
  // OK, then Cancel when the dialog is still open. Whether OK was enabled.
  bool Choose(unsigned id, const std::u16string& name) {
    bool enabled = false;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto& dialog = dynamic_cast<CHayawazaDlg&>(d);
      auto* list = dialog.Item<plat::ListView>(CHayawazaDlg::IDC_TEMPLATES);
      for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == name) list->SelectItem(i);
      (void)dialog.GetDlgItem(CHayawazaDlg::IDC_PREVIEW)->GetPaintedPixel({0, 0});
      enabled = dialog.GetDlgItem(plat::IDOK)->IsWindowEnabled();
      if (enabled) dialog.ClickButton(plat::IDOK);
      else dialog.ClickButton(plat::IDCANCEL);
    });
    EXPECT_TRUE(frame().RouteCommand(id));
    return enabled;
  }

  TestStore store{"product_templates"};
  MessageRecorder messages;
  std::unique_ptr<CTavikDesignApp> app;
};

TEST_F(ProductTemplates, AChosenTemplateOpensAsANewLabelWithoutItsOutline) {
  doc().m_pageWidth = 500;  // a 50 mm tape
  doc().UpdatePageUnits();
  doc().m_outputMode = 1;
  const CTavikDoc* previous = &doc();
  const fs::path before = fs::current_path();
  ASSERT_TRUE(Choose(ID_TEMPLATE_MENU, u"jam.lpb"));
  EXPECT_TRUE(messages.ids.empty());
  EXPECT_NE(&doc(), previous);
  EXPECT_EQ(doc().m_pageWidth, 500) << "the tape in use";
  EXPECT_EQ(doc().m_pageLength, 20000) << "the model prints 2 m at most";
  EXPECT_EQ(doc().m_sheetLabelWidth, 500);
  // The outline went to the label sheet; the group's logo stands in the group's place.
  const auto& objects = doc().GetObjects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->m_rcPosition, (plat::Rect{100, 100, 400, 200}));
  EXPECT_EQ(objects[1]->m_rcPosition, (plat::Rect{20, 20, 80, 80}));
  EXPECT_EQ(dynamic_cast<CGroupFrame*>(objects[1].get()), nullptr);
  EXPECT_EQ(doc().m_labelOutlineColor, 3) << "the outline's colour stays with the label";
  EXPECT_TRUE(doc().GetPathName().empty()) << "the template itself is never the document";
  EXPECT_TRUE(doc().IsModified());
  EXPECT_EQ(doc().GetTitle(), u"UntitledTemplate *");
  EXPECT_EQ(frame().GetLayoutView()->m_crBack, RGB(0, 125, 197));
  EXPECT_EQ(fs::current_path(), before) << "the command leaves the current folder alone";
  std::ifstream in(theApp().m_commandLog.FilePath(plat::GetLocalTime()), std::ios::binary);
  const std::string log{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(log.find(",ID_FILE_HAYAWAZA,jam.lpb"), std::string::npos) << log;
}

TEST_F(ProductTemplates, RefusedOrCancelledTemplatesLeaveTheLabel) {
  doc().AddObject(Rect({10, 10, 50, 50}));
  doc().SetModifiedFlag(false);
  // The previews note the outline flags of what they show; Cancel puts the label's back.
  doc().m_labelCutFrameRemoved = 1;
  doc().m_labelOutlineColorTaken = 1;
  doc().m_labelOutlineColor = 4;
  const CTavikDoc* label = &doc();
  EXPECT_FALSE(Choose(ID_FILE_HAYAWAZA, u"plain.lcb")) << "objects without a label sheet";
  EXPECT_EQ(&doc(), label);
  EXPECT_EQ(doc().GetObjects().size(), 1u);
  EXPECT_EQ(doc().m_labelCutFrameRemoved, 1);
  EXPECT_EQ(doc().m_labelOutlineColorTaken, 1);
  EXPECT_EQ(doc().m_labelOutlineColor, 4);
  EXPECT_FALSE(frame().GetLayoutView()->m_templatesRequested);

  // Changes kept: no dialog. A model without its printer: 34054.
  doc().SetModifiedFlag(true);
  messages.answer = plat::IDNO;
  int shown = 0;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      ++shown;
      d.EndDialog(plat::IDCANCEL);
    });
    ASSERT_TRUE(frame().RouteCommand(ID_TEMPLATE_MENU));
    doc().SetModifiedFlag(false);
    theApp().m_modelFlags = ModelFlags{1} << 1;
    ASSERT_TRUE(frame().RouteCommand(ID_TEMPLATE_MENU));
  }
  EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{43339, 34054}));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(&doc(), label);
}

TEST_F(ProductTemplates, CancelAfterTheProductLabelSetupStartsANewLabelAgain) {
  CTavikView* view = frame().GetLayoutView();
  view->m_templatesRequested = true;
  doc().SetModifiedFlag(true);
  messages.answer = plat::IDYES;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { d.ClickButton(plat::IDCANCEL); });
  ASSERT_TRUE(frame().RouteCommand(ID_TEMPLATE_MENU));
  EXPECT_FALSE(view->m_templatesRequested);
  EXPECT_FALSE(doc().IsModified()) << "the label counts as unchanged for the new label's steps";
}

TEST_F(ProductTemplates, TheNewLabelsSetupHandsOverToTheTemplates) {
  // File New's product label setup: its template button opens the templates; Cancel there runs
  // the new label's setup again, where OK keeps the page set up.
  std::vector<std::string> shown;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    if (auto* setup = dynamic_cast<CNewSheetDlg*>(&d)) {
      shown.push_back("setup");
      if (shown.size() == 1) setup->ClickButton(CNewSheetDlg::IDC_OPEN_TEMPLATE);
      else setup->ClickButton(plat::IDOK);
    } else if (dynamic_cast<CHayawazaDlg*>(&d) != nullptr) {
      shown.push_back("templates");
      EXPECT_TRUE(frame().GetLayoutView()->m_templatesRequested);
      d.ClickButton(plat::IDCANCEL);
    }
  });
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_NEW));
  app->PumpMessages(5);
  EXPECT_EQ(shown, (std::vector<std::string>{"setup", "templates", "setup"}));
  EXPECT_FALSE(frame().GetLayoutView()->m_templatesRequested);
}

TEST_F(ProductTemplates, NotOfferedForTubePrintersFromTheFileCommand) {
  for (int bit : {14, 15, 23}) {
    theApp().m_modelFlags = ModelFlags{1} << bit;
    plat::CmdUI file(ID_FILE_HAYAWAZA), menu(ID_TEMPLATE_MENU);
    frame().UpdateCommand(file);
    frame().UpdateCommand(menu);
    EXPECT_EQ(file.enabled(), bit == 23) << bit;
    EXPECT_TRUE(menu.enabled()) << "the templates menu has no rule";
  }
}

}  // namespace
