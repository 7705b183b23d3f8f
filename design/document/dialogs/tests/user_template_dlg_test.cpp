// The user template dialog on a real template tree: groups, .lcb before .lpb, previews of files
// of several versions drawn on the current tape, damaged files refused, and the folder checks.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/dialogs/template_preview.h"
#include "design/document/dialogs/user_template_dlg.h"
#include "design/document/draw_rect.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"

namespace {

namespace fs = std::filesystem;

// Opens the dialog over a folder tree built for each test, selects files by name and reads the
// result from controls and painted pixels. Run passes the folder and document in, and a modal hook
// calls the test's lambda while the dialog is open. A selection only asks for a repaint; the file
// is loaded when the preview is painted. So the tests paint through PreviewColours or
// GetPaintedPixel before they look at m_previewValid, the OK button or the scroll bars. Two
// further tests check the scroll steps and page extents by direct calls.
const fs::path kData = fs::path(TAVIK_SOURCE_DIR) / "design/document/tests/data";

class UserTemplateDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("tavik_templates_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Shelf");
    fs::create_directories(root_ / "Boxes");
    fs::copy_file(kData / "v2300__ST2_30.lpb", root_ / "Shelf" / "current.lpb");
    fs::copy_file(kData / "v1700__ST1_70.lpb", root_ / "Shelf" / "older.lcb");
    fs::copy_file(kData / "v3_VER3_00.lpb", root_ / "Shelf" / "oldest.lpb");
    // Has a listed extension but holds nothing beyond this short text, so it appears in the list
    // and fails when drawn.
    std::ofstream(root_ / "Shelf" / "broken.lpb") << "QT-TAVIK_ST2.30";
    // Must stay out of the file list because of its extension.
    std::ofstream(root_ / "Shelf" / "notes.txt") << "not a label";
    // Lies beside the groups, so it must be counted neither as a group nor as a file of one.
    std::ofstream(root_ / "loose.lpb") << "saved in the folder itself";
    // A label of rectangles saved by the program itself.
    theApp().m_modelFlags = ModelFlags{1} << 23;
    CTavikDoc label;
    auto rect = std::make_unique<CDrawRect>(plat::Rect{100, 100, 600, 400});
    // Set before the move below, after which rect is null.
    rect->m_nColorIndex = 1;
    label.AddObject(std::move(rect));
    // The length is kept twice, in page units and in millimetres at ten to one; both must change
    // together, as they do again for the metre label.
    label.m_pageLength = 1000;
    label.m_pageLengthMm = 100;
    label.SaveToFile(root_ / "Boxes" / "box.lpb");
    label.m_pageLength = 10000;  // a metre: longer than the preview shows at once
    label.m_pageLengthMm = 1000;
    label.SaveToFile(root_ / "Boxes" / "metre.lpb");
    // The preview takes its tape width from this document, not from the template file.
    doc_.m_pageWidthMm = 100;
    doc_.m_pageWidth = 1000;
  }
  void TearDown() override { fs::remove_all(root_); }

  template <class Drive>
  std::intptr_t Run(CUserTemplateDlg& dlg, Drive drive) {
    dlg.m_folder = root_;
    dlg.m_pDocument = &doc_;
    // The cast is unchecked, so the tests must open no other kind of dialog under this hook.
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CUserTemplateDlg&>(d)); });
    return dlg.DoModal();
  }
  // Keeps the order of the list, which the tests compare as well as the names.
  static std::vector<std::string> Files(CUserTemplateDlg& d) {
    auto* list = d.Item<plat::ListView>(CUserTemplateDlg::IDC_FILES);
    std::vector<std::string> names;
    for (int i = 0; i < list->GetItemCount(); ++i) names.push_back(plat::ToUtf8(list->GetItemText(i, 0)));
    return names;
  }
  // A name that is not listed changes nothing, so the previous selection stays.
  static void Select(CUserTemplateDlg& d, const std::string& name) {
    auto* list = d.Item<plat::ListView>(CUserTemplateDlg::IDC_FILES);
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (plat::ToUtf8(list->GetItemText(i, 0)) == name) list->SelectItem(i);
  }
  // Painting loads the selected file, so this is also called for its effect alone. It samples
  // every fifth pixel in both directions, so a thin line counts only where the grid meets it. A
  // colour not met reads as 0 through the map's operator[].
  static std::map<COLORREF, int> PreviewColours(CUserTemplateDlg& d) {
    const plat::Window* preview = d.GetDlgItem(CUserTemplateDlg::IDC_PREVIEW);
    const plat::Rect r = preview->GetClientRect();
    const plat::Bitmap picture = preview->GetPaintedPicture();
    std::map<COLORREF, int> seen;
    for (int y = 0; y < r.Height(); y += 5)
      for (int x = 0; x < r.Width(); x += 5) ++seen[picture.GetPixel(x, y)];
    return seen;
  }

  fs::path root_;
  CTavikDoc doc_;
};

TEST_F(UserTemplateDlgTest, GroupsFilesAndPreviewsOfSeveralVersions) {
  CUserTemplateDlg dlg;
  const auto result = Run(dlg, [this](CUserTemplateDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"User Template");
    EXPECT_EQ(plat::ToUtf8(d.GetDlgItemText(CUserTemplateDlg::IDC_FOLDER)), root_.string());
    auto* groups = d.Item<plat::ComboBox>(CUserTemplateDlg::IDC_GROUPS);
    // Boxes and Shelf; the loose file adds none.
    ASSERT_EQ(groups->GetCount(), 2);
    EXPECT_EQ(groups->GetLBText(0), u"Boxes");
    // Boxes sorts first and is therefore the group shown at the start.
    EXPECT_EQ(Files(d), (std::vector<std::string>{"box.lpb", "metre.lpb"}));
    Select(d, "box.lpb");
    EXPECT_EQ(d.GetDlgItemText(CUserTemplateDlg::IDC_FILE_NAME), u"box.lpb");
    auto colours = PreviewColours(d);
    EXPECT_GT(colours[RGB(255, 255, 255)], 0);  // the sheet
    EXPECT_GT(colours[RGB(0, 0, 0)], 0);        // the rectangle and the page outline
    EXPECT_TRUE(d.GetDlgItem(plat::IDOK)->IsWindowEnabled());
    tavik_test::SaveScreen(d, "user_template_dlg");

    // Acts like a choice by the user: the handler refills the file list and clears the name.
    groups->Choose(1);
    EXPECT_EQ(d.GetDlgItemText(CUserTemplateDlg::IDC_FILE_NAME), u"");  // a group clears the name
    // Sorted by extension first, then by name: "older.lcb" precedes "broken.lpb".
    EXPECT_EQ(Files(d), (std::vector<std::string>{"older.lcb", "broken.lpb", "current.lpb", "oldest.lpb"}));
    d.ClickButton(plat::IDOK);  // no file: stays
    EXPECT_TRUE(d.IsWindowVisible());
    for (const char* name : {"older.lcb", "current.lpb", "oldest.lpb"}) {
      Select(d, name);
      (void)PreviewColours(d);
      EXPECT_TRUE(d.m_previewValid) << name;
      EXPECT_TRUE(d.GetDlgItem(plat::IDOK)->IsWindowEnabled()) << name;
    }
    // The bad file can be selected; only painting it clears m_previewValid and disables OK.
    Select(d, "broken.lpb");
    (void)PreviewColours(d);
    EXPECT_FALSE(d.m_previewValid);
    EXPECT_FALSE(d.GetDlgItem(plat::IDOK)->IsWindowEnabled());
    // A readable file after the damaged one must enable OK again, or the click below would not
    // close the dialog.
    Select(d, "older.lcb");
    (void)PreviewColours(d);
    // The 1700 file carries its own back colour 0x111111.
    EXPECT_GT(PreviewColours(d)[0x111111], 0);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  // The choice is still readable from the dialog object after DoModal has returned.
  EXPECT_EQ(dlg.m_fileName, u"older.lcb");
  EXPECT_EQ(dlg.m_groupPath, root_ / "Shelf");
}

TEST_F(UserTemplateDlgTest, ALongTemplateScrollsAlongItsLength) {
  CUserTemplateDlg dlg;
  Run(dlg, [this](CUserTemplateDlg& d) {
    auto* along = d.Item<plat::ScrollBar>(CUserTemplateDlg::IDC_HSCROLL);
    auto* across = d.Item<plat::ScrollBar>(CUserTemplateDlg::IDC_VSCROLL);
    EXPECT_FALSE(along->IsWindowVisible()) << "no file, no bars";
    Select(d, "box.lpb");
    (void)PreviewColours(d);
    EXPECT_FALSE(along->IsWindowVisible()) << "a short label fits";
    // No bar is checked until a pixel has been read, since the paint sets the scroll range.
    Select(d, "metre.lpb");
    const plat::Window* preview = d.GetDlgItem(CUserTemplateDlg::IDC_PREVIEW);
    const plat::Rect r = preview->GetClientRect();
    // The page starts a twentieth of the width from the left edge; the two points lie three pixels
    // either side of that start, at half height.
    const plat::Point beforePage{r.Width() / 20 - 3, r.Height() / 2}, onPage{r.Width() / 20 + 3, r.Height() / 2};
    // The corner pixel lies in the margin and so gives the background colour.
    const COLORREF back = preview->GetPaintedPixel({1, 1}), sheet = RGB(255, 255, 255);
    EXPECT_EQ(preview->GetPaintedPixel(beforePage), back);
    EXPECT_EQ(preview->GetPaintedPixel(onPage), sheet);
    EXPECT_TRUE(along->IsWindowVisible());
    EXPECT_FALSE(across->IsWindowVisible()) << "an upright page scrolls across only";
    int lo = 0, hi = 0;
    along->GetScrollRange(lo, hi);
    // Twice the margin, less the preview's width in page units, short of the 10000 units.
    EXPECT_GT(hi, 7000);
    EXPECT_LT(hi, 10000);
    along->Scroll(plat::SB_PAGEDOWN);
    // A page step is a tenth of the range.
    EXPECT_EQ(along->GetScrollPos(), hi / 10);
    EXPECT_EQ(preview->GetPaintedPixel(beforePage), sheet) << "the page start has moved out to the left";
    along->Scroll(plat::SB_BOTTOM);
    EXPECT_EQ(along->GetScrollPos(), hi);
    tavik_test::SaveScreen(d, "user_template_dlg_scrolled");
    Select(d, "box.lpb");
    EXPECT_EQ(along->GetScrollPos(), 0) << "another file starts at its beginning";
    d.EndDialog(plat::IDCANCEL);
  });
}

// ScrollTarget takes the code, thumb, position and range. Over 0 to 1000 a line step is 20 and a
// page step 100, held to the ends: 950 + 100 gives 1000, 10 - 20 gives 0, and a thumb at 2000
// gives 1000.
TEST(UserTemplateScroll, StepsOfTheBars) {
  struct Case {
    int code, thumb, pos, expected;
  } cases[] = {
      {plat::SB_LINEDOWN, 0, 0, 20},       {plat::SB_LINEUP, 0, 10, 0},      {plat::SB_PAGEDOWN, 0, 950, 1000},
      {plat::SB_PAGEUP, 0, 150, 50},        {plat::SB_THUMBTRACK, 333, 0, 333}, {plat::SB_THUMBPOSITION, 2000, 0, 1000},
      {plat::SB_TOP, 0, 500, 0},            {plat::SB_BOTTOM, 0, 5, 1000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(template_preview::ScrollTarget(c.code, c.thumb, c.pos, 0, 1000), c.expected) << c.code << " from " << c.pos;
  // Small ranges still step by one.
  EXPECT_EQ(template_preview::ScrollTarget(plat::SB_LINEDOWN, 0, 0, 0, 4), 1);
  EXPECT_EQ(template_preview::ScrollTarget(plat::SB_PAGEDOWN, 0, 0, 0, 4), 1);
}

TEST_F(UserTemplateDlgTest, StripGuidesOfThreeStrips) {
  const auto extent = template_preview::PageExtent({1000, 500, 1, 3, 2});
  EXPECT_EQ(extent.cx, 1000);
  EXPECT_EQ(extent.cy, 1300);  // 3 x 50 mm less two 10 mm overlaps
  // Orientation 1 puts the strips side by side along x: 2 x 500 - 100 = 900. Layout 0 ignores the
  // strip count and keeps the width of 500.
  EXPECT_EQ(template_preview::PageExtent({1000, 500, 1, 2, 1}).cx, 900);
  EXPECT_EQ(template_preview::PageExtent({1000, 500, 0, 3, 1}).cx, 500);
}

TEST_F(UserTemplateDlgTest, UnusableFoldersAndEmptyFoldersCancel) {
  tavik_test::MessageBoxes boxes;
  // Readable but without subfolders, which is a different case from a folder that does not exist.
  fs::create_directories(root_ / "empty");
  CUserTemplateDlg empty;
  empty.m_folder = root_ / "empty";
  // Presses OK if called, so IDCANCEL must come from the checks made while the dialog starts.
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
  EXPECT_EQ(empty.DoModal(), plat::IDCANCEL);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(plat::ToUtf8(boxes.shown[0].text).find("No folder in the designated location."), std::string::npos);

  boxes.shown.clear();
  CUserTemplateDlg missing;
  missing.m_folder = root_ / "missing";
  EXPECT_EQ(missing.DoModal(), plat::IDCANCEL);  // no MyFolder beside the test program either
  ASSERT_GE(boxes.shown.size(), 1u);
  EXPECT_NE(plat::ToUtf8(boxes.shown[0].text).find("Unable to open the designated folder."), std::string::npos);
}

}  // namespace
