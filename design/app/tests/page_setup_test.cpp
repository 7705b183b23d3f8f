// The page commands of the running application over a printer store with a K9 printer: Tape
// Setup and a new label run the product label setup dialog and take its values into the page,
// the model and the view; the zoom to the label fills the window; Product Label Mode's state.

#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/document/object_traits.h"
#include "design/printing/dialogs/new_sheet_dlg.h"
#include "platform/base/path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"

namespace {

class PageSetup : public K9Program {
 protected:
  PageSetup() : K9Program("page_setup") {}
  void SetUp() override {
    K9Program::SetUp();
    ASSERT_TRUE(theApp().m_hDevMode) << "the K9 printer is bound";
  }

  // Runs `command` with `drive` working the product label setup dialog; the dialogs shown.
  int Run(unsigned command, const std::function<void(CNewSheetDlg&)>& drive) {
    int shown = 0;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto* setup = dynamic_cast<CNewSheetDlg*>(&d);
      ASSERT_NE(setup, nullptr);
      ++shown;
      drive(*setup);
    });
    EXPECT_TRUE(frame().RouteCommand(command)) << command;
    return shown;
  }
};

TEST_F(PageSetup, TapeSetupTakesTheLabelIntoThePageAndFitsTheZoom) {
  view().m_crLabel = RGB(255, 255, 200);
  const int shown = Run(ID_FILE_SHEET_SETUP, [](CNewSheetDlg& d) {
    // A label without a sheet is offered 50 x 100 mm with 3 mm corners and its cut frame.
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_LABEL_WIDTH), u"1.97");
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_LABEL_HEIGHT), u"3.94");
    EXPECT_EQ(d.GetDlgItemText(CNewSheetDlg::IDC_RADIUS), u"0.12");
    EXPECT_EQ(d.IsDlgButtonChecked(CNewSheetDlg::IDC_CUT_FRAME), 1);
    // Tape Setup may be cancelled and offers no templates.
    EXPECT_TRUE(d.GetDlgItem(plat::IDCANCEL)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(CNewSheetDlg::IDC_OPEN_TEMPLATE)->IsWindowVisible());
    EXPECT_EQ(d.m_nModelFlags, kK9);
    // The preview shows the layout view's background and label colours.
    const plat::Window* preview = d.GetDlgItem(CNewSheetDlg::IDC_PREVIEW);
    const plat::Rect r = preview->GetClientRect();
    std::map<COLORREF, int> seen;
    for (int y = 0; y < r.Height(); y += 3)
      for (int x = 0; x < r.Width(); x += 3) ++seen[preview->GetPaintedPixel({x, y})];
    EXPECT_GT(seen[RGB(0, 125, 197)], 0);
    EXPECT_GT(seen[RGB(255, 255, 200)], 0);
    // A 50.8 x 25.4 mm label with a 2.54 mm corner, in an inverse colour, without cut frame.
    d.SetDlgItemText(CNewSheetDlg::IDC_LABEL_WIDTH, u"2.00");
    d.SetDlgItemText(CNewSheetDlg::IDC_LABEL_HEIGHT, u"1.00");
    d.SetDlgItemText(CNewSheetDlg::IDC_RADIUS, u"0.10");
    d.ClickButton(CNewSheetDlg::IDC_CUT_FRAME);
    d.ClickButton(CNewSheetDlg::IDC_INVERSE);
    plat::ProcessPendingEvents();
    d.Item<plat::ComboBox>(CNewSheetDlg::IDC_INVERSE_COLOR)->Choose(1);
    plat::ProcessPendingEvents();
    d.ClickButton(plat::IDOK);
  });
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(doc().m_sheetEnabled, 1);
  EXPECT_EQ(doc().m_sheetLabelWidth, 508);
  EXPECT_EQ(doc().m_sheetLabelLength, 254);
  EXPECT_EQ(doc().m_sheetCorner, 51);
  EXPECT_EQ(doc().m_labelCutFrameRemoved, 0);
  EXPECT_EQ(doc().m_labelOutlineColorTaken, 1);
  EXPECT_EQ(doc().m_labelOutlineColor, 2);
  // 25.4 mm high labels lie with their height across: one column of 50.8 mm, 2 mm more.
  EXPECT_EQ(doc().m_orientation, 2);
  EXPECT_EQ(doc().m_pageLength, CTavikApp::InchToTenthMm(CTavikApp::TenthMmToInch(530)));
  EXPECT_EQ(doc().m_outputMode, 4);
  EXPECT_TRUE(doc().IsModified());
  // The label fills the window: 400 % for a 25 x 50 mm label in a 1280 x 860 window.
  EXPECT_EQ(doc().m_zoom, 400);
  EXPECT_EQ(int(view().GetZoom()), 400);
  EXPECT_TRUE(messages.ids.empty());
}

// The label's cut frame follows the setup: one for "Add Cut Frame", moved with a label of another
// size, gone when the box is cleared; a print-only label has none.
TEST_F(PageSetup, TheLabelsCutFrameFollowsTheSetup) {
  const auto frames = [&] {
    std::vector<plat::Rect> found;
    for (const auto& o : doc().GetObjects())
      if (IsObjectKind(o.get(), ObjectKind::CutFrame)) found.push_back(o->m_rcPosition);
    return found;
  };
  // What the user presses: the box, the width typed, OK, each at its place.
  Run(ID_FILE_SHEET_SETUP, [](CNewSheetDlg& d) { ClickControl(d.GetDlgItem(plat::IDOK)); });
  EXPECT_EQ(frames(), (std::vector<plat::Rect>{{0, 0, 500, 1001}}));
  Run(ID_FILE_SHEET_SETUP, [](CNewSheetDlg& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(CNewSheetDlg::IDC_CUT_FRAME), 1);
    ClickControl(d.GetDlgItem(CNewSheetDlg::IDC_LABEL_WIDTH));
    TypeKeys(d.GetDlgItem(CNewSheetDlg::IDC_LABEL_WIDTH)->widget(), u"2.00");
    ClickControl(d.GetDlgItem(plat::IDOK));
  });
  EXPECT_EQ(frames(), (std::vector<plat::Rect>{{0, 0, 508, 1001}}));
  Run(ID_FILE_SHEET_SETUP, [](CNewSheetDlg& d) {
    ClickControl(d.GetDlgItem(CNewSheetDlg::IDC_CUT_FRAME));
    EXPECT_EQ(d.IsDlgButtonChecked(CNewSheetDlg::IDC_CUT_FRAME), 0);
    ClickControl(d.GetDlgItem(plat::IDOK));
  });
  EXPECT_TRUE(frames().empty());
}

TEST_F(PageSetup, APageTooLongForTheFittingZoomIsShownAtALowerStep) {
  // 150 columns of 10 mm labels 2 mm apart: 1800 mm of page, which 800 % cannot show.
  doc().m_sheetLabelWidth = 100;
  doc().m_sheetLabelLength = 100;
  doc().m_sheetGapWidth = 20;
  doc().m_sheetCountLength = 150;
  Run(ID_FILE_SHEET_SETUP, [](CNewSheetDlg& d) { d.ClickButton(plat::IDOK); });
  EXPECT_GT(doc().m_pageLength, 17500);
  EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{34000}));
  EXPECT_EQ(doc().m_zoom, 800) << "the document keeps the zoom that fits the label";
  EXPECT_EQ(int(view().GetZoom()), 400) << "the view shows the page at the first step it fits";
  // Cancelled, the page stays and is shown the same way.
  const int length = doc().m_pageLength;
  messages.ids.clear();
  Run(ID_FILE_SHEET_SETUP, [](CNewSheetDlg& d) { d.ClickButton(plat::IDCANCEL); });
  EXPECT_EQ(doc().m_pageLength, length);
  EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{34000}));
}

TEST_F(PageSetup, ANewLabelStartsOnTheModelsPageAndItsSetup) {
  doc().m_pageWidth = 2000;
  doc().m_outputMode = 2;
  frame().m_wndColorBar.ShowBar(false);
  const int shown = Run(ID_FILE_NEW, [](CNewSheetDlg& d) {
    // A new label's setup cannot be cancelled and offers the templates instead.
    EXPECT_FALSE(d.GetDlgItem(plat::IDCANCEL)->IsWindowEnabled());
    // Escape and the close box follow the greyed Cancel: the setup stays open.
    QTest::keyClick(d.widget(), Qt::Key_Escape);
    d.widget()->close();
    EXPECT_TRUE(d.IsRunning()) << "the setup was closed without a page";
    EXPECT_TRUE(d.GetDlgItem(CNewSheetDlg::IDC_OPEN_TEMPLATE)->IsWindowVisible());
    EXPECT_EQ(d.m_nOutputMode, 4) << "the K9 prints and cuts";
    d.ClickButton(plat::IDOK);
  });
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(doc().m_pageWidth, 1000) << "the K9's tape";
  EXPECT_TRUE(frame().m_wndColorBar.IsShownFlag()) << "the K9 prints in colour";
  EXPECT_EQ(doc().m_sheetEnabled, 1);
  EXPECT_EQ(doc().m_sheetLabelWidth, 500) << "1.97 inch";
  EXPECT_EQ(doc().m_sheetLabelLength, 1001) << "3.94 inch";
  EXPECT_FALSE(doc().IsModified()) << "a new label that was only set up has no changes";
}

TEST_F(PageSetup, AModelWithoutPrinterMovesToAnInstalledOneFirst) {
  theApp().m_modelFlags = ModelFlags{1} << 16;  // no printer of this model here
  doc().m_pageWidth = 2000;
  Run(ID_FILE_SHEET_SETUP, [](CNewSheetDlg& d) {
    EXPECT_EQ(d.m_nModelFlags, kK9);
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_EQ(theApp().m_modelFlags, kK9);
  EXPECT_EQ(doc().m_pageWidth, 1000);
  EXPECT_TRUE(doc().IsModified());
}

TEST_F(PageSetup, AChosenModelWhosePrinterIsMissingEndsTheProgram) {
  const int length = doc().m_pageLength;
  Run(ID_FILE_SHEET_SETUP, [](CNewSheetDlg& d) {
    d.m_nModelFlags = ModelFlags{1} << 16;
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{34127}));
  EXPECT_EQ(doc().m_pageLength, length) << "nothing else of the dialog is taken";
  EXPECT_EQ(doc().m_sheetEnabled, 0);
  theApp().m_modelFlags = kK9;
}

TEST_F(PageSetup, ZoomToLabelFitsTheSheetsLabelIntoTheWindow) {
  struct Case {
    int length, width;  // 0.1 mm
    int zoom;
  } cases[] = {{0, 0, 100}, {250, 500, 400}, {1000, 1000, 100}, {3000, 1000, 25}};
  for (const Case& c : cases) {
    doc().m_sheetLabelLength = c.length;
    doc().m_sheetLabelWidth = c.width;
    view().m_bHorzRulerDirty = view().m_bVertRulerDirty = false;
    ASSERT_TRUE(frame().RouteCommand(ID_VIEW_ZOOM_OPTIMAL));
    EXPECT_EQ(doc().m_zoom, c.zoom) << c.length;
    EXPECT_EQ(int(view().GetZoom()), c.zoom) << c.length;
    EXPECT_TRUE(view().m_bHorzRulerDirty && view().m_bVertRulerDirty) << "the rulers follow";
  }
}

TEST_F(PageSetup, AnOpenedLabelWithASheetIsShownAtTheZoomItsLabelFitsInTheModelsColours) {
  const std::filesystem::path file = store.folder() / "sheet.lpb";
  {
    CTavikDoc label;
    label.m_sheetEnabled = 1;
    label.m_sheetLabelLength = 250;
    label.m_sheetLabelWidth = 500;
    label.SaveToFile(file);
  }
  plat::ScopedCommonDialogHooks dialogs{{.file = [&file](const plat::FileDialogRequest&) {
                                           return plat::FileDialogResult{true, {plat::FromFileSystemPath(file)}, 1};
                                         },
                                         .folder = nullptr,
                                         .color = nullptr}};
  view().SetCurColor(30);  // a process colour the K9 does not print
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  ASSERT_EQ(doc().GetPathName(), file);
  EXPECT_EQ(doc().m_zoom, 400);
  EXPECT_EQ(int(view().GetZoom()), 400);
  EXPECT_EQ(view().GetCurColor(), 1) << "the colours are aligned with the model: black";
}

TEST_F(PageSetup, ProductLabelModeIsOfferedToPrintAndCutLabelsOfItsModels) {
  struct Case {
    ModelFlags model;
    int outputMode;
    bool enabled;
  } cases[] = {{kK9, 4, true}, {kK9, 2, false}, {kK9, 1, false}, {ModelFlags{1} << 9, 4, false}};
  for (const Case& c : cases) {
    theApp().m_modelFlags = c.model;
    doc().m_outputMode = c.outputMode;
    plat::CmdUI ui(ID_NAMEPLATE_MODE);
    frame().UpdateCommand(ui);
    EXPECT_EQ(ui.enabled(), c.enabled) << c.outputMode;
  }
  theApp().m_modelFlags = kK9;
}

}  // namespace
