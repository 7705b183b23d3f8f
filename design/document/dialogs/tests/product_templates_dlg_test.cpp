// The product-label templates dialog on a real tree of groups: .lcb and .lpb templates of several
// versions, the product-label rules that accept or refuse them, the preview on the current tape
// and its scroll bar, and the folder checks.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/dialogs/product_templates_dlg.h"
#include "design/document/dialogs/template_preview.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"

// Cut frames and cut lines as the cutting module stores them: the frame, then kind and corner.
struct CutValues {
  // Fixed 32-bit values, so that each takes the same four bytes in the archive on any platform.
  std::int32_t kind = 1, corner = 0;
  void Serialize(plat::Archive& ar) {
    // Both branches must name the fields in the same order, because the archive carries no field
    // names: a swap in one of them would load the corner as the kind.
    if (ar.IsStoring()) ar << kind << corner;
    else ar >> kind >> corner;
  }
};
// The frame part is stored first and the cut values after it, and loading goes through the same
// calls in the same order. `cut` is public because the trait functions registered in
// SetUpTestSuite read it.
class CDrawCutFrame : public CFrame {
  PLAT_SERIAL(CDrawCutFrame, CFrame, 0)
 public:
  CDrawCutFrame() = default;
  CDrawCutFrame(const plat::Rect& r, int kind, int corner) : CFrame(r), cut{kind, corner} {}
  CutValues cut;
  void Serialize(plat::Archive& ar) override {
    CFrame::Serialize(ar);
    cut.Serialize(ar);
  }
};
// Holds and stores the same data as CDrawCutFrame. What sets it apart for the dialog is the
// ObjectKind it is registered with, which is why a cut line with the label's exact outline is
// still refused.
class CDrawCutFuchidore : public CFrame {
  PLAT_SERIAL(CDrawCutFuchidore, CFrame, 0)
 public:
  CDrawCutFuchidore() = default;
  CDrawCutFuchidore(const plat::Rect& r, int kind, int corner) : CFrame(r), cut{kind, corner} {}
  CutValues cut;
  void Serialize(plat::Archive& ar) override {
    CFrame::Serialize(ar);
    cut.Serialize(ar);
  }
};

namespace {

namespace fs = std::filesystem;

// The sample files are read from the source tree, so the build has to define TAVIK_SOURCE_DIR.
const fs::path kData = fs::path(TAVIK_SOURCE_DIR) / "design/document/tests/data";
// Three clearly different colours let a single pixel tell where it lies: the pane's back, the
// sheet or the label. SetUp puts the last two into the settings.
constexpr COLORREF kBack = RGB(0, 125, 197), kSheet = RGB(255, 255, 255), kLabel = RGB(255, 255, 0);

class ProductTemplatesDlgTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The traits are how code that knows only CFrame learns that an object is a cut frame and
    // reads its kind and corner. The casts hold because the functions are registered for exactly
    // this runtime class. Registration is done once for the suite and undone in TearDownTestSuite.
    RegisterObjectTraits(CDrawCutFrame::runtimeClass,
                         {.kinds = {ObjectKind::CutFrame},
                          .cutFrameKind = [](const CFrame* o) { return int(static_cast<const CDrawCutFrame*>(o)->cut.kind); },
                          .cutFrameCorner = [](const CFrame* o) { return int(static_cast<const CDrawCutFrame*>(o)->cut.corner); }});
    // Registered without the kind and corner functions, since only cut frames supply them here.
    RegisterObjectTraits(CDrawCutFuchidore::runtimeClass, {.kinds = {ObjectKind::CutFuchidore}});
  }
  static void TearDownTestSuite() {
    UnregisterObjectTraits(CDrawCutFuchidore::runtimeClass);
    UnregisterObjectTraits(CDrawCutFrame::runtimeClass);
  }

  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders; the
    // remove_all below clears what an earlier process with the same id may have left.
    root_ = fs::path(testing::TempDir()) / ("tavik_product_templates_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // The folders must exist before the copies and saves below. Each of them becomes one entry of
    // the dialog's group list.
    fs::create_directories(root_ / "Food");
    fs::create_directories(root_ / "Older");
    // The application object is shared by the whole process, so the model and the colours are set
    // afresh for each test.
    theApp().m_modelFlags = ModelFlags{1} << 23;
    theApp().SetRegSetting(kSetSheetColor, kSheet);
    theApp().SetRegSetting(kSetLabelColor, kLabel);
    // Files of older versions: a label sheet only from version 2000 on.
    fs::copy_file(kData / "v2000__ST2_00.lpb", root_ / "Older" / "v2000.lcb");
    // The copies get short names, and some change from .lpb to .lcb on the way, so the version has
    // to be found from the content and not from the extension.
    fs::copy_file(kData / "v2300__ST2_30.lpb", root_ / "Older" / "v2300.lpb");
    fs::copy_file(kData / "v1700__ST1_70.lpb", root_ / "Older" / "v1700.lpb");
    fs::copy_file(kData / "v3_VER3_00.lpb", root_ / "Older" / "v3.lcb");
    fs::copy_file(kData / "v1_VER0_01.lpb", root_ / "Older" / "v1.lpb");
    // A file with this text and nothing after it: it is listed like any other, but its preview
    // must be refused.
    std::ofstream(root_ / "Older" / "damaged.lpb") << "QT-TAVIK_ST2.30";
    // Templates saved by the program: a 50 by 30 mm label with a 2 mm corner.
    Save("Food/label.lcb", true, [](CTavikDoc& d) {
      // The frame repeats the label sheet that Save sets up: 500 by 300 units with corner 20. That
      // match is what makes it the label's own outline and keeps the template acceptable.
      d.AddObject(std::make_unique<CDrawCutFrame>(plat::Rect{0, 0, 500, 300}, 1, 20));
      d.AddObject(Rect({100, 100, 400, 200}));
    });
    Save("Food/wrong frame.lcb", true, [](CTavikDoc& d) {
      // 480 instead of 500 units: a frame 2 mm short of the label no longer counts as its outline.
      d.AddObject(std::make_unique<CDrawCutFrame>(plat::Rect{0, 0, 480, 300}, 1, 20));
    });
    Save("Food/cut line.lpb", true, [](CTavikDoc& d) {
      // Rectangle, kind and corner are those of the accepted frame in label.lcb, so only the
      // object's kind can be the reason for the refusal.
      d.AddObject(std::make_unique<CDrawCutFuchidore>(plat::Rect{0, 0, 500, 300}, 1, 20));
    });
    Save("Food/grouped frame.lpb", true, [](CTavikDoc& d) {
      auto group = std::make_unique<CGroupFrame>();
      group->AddMember(Rect({100, 100, 400, 200}));
      // The frame sits one level down, so the rule has to look at the members of a group and not
      // only at the document's own objects.
      group->AddMember(std::make_unique<CDrawCutFrame>(plat::Rect{10, 10, 200, 100}, 1, 20));
      d.AddObject(std::move(group));
    });
    Save("Food/no sheet.lpb", false, [](CTavikDoc& d) { d.AddObject(Rect({100, 100, 400, 200})); });
    Save("Food/empty.lpb", false, [](CTavikDoc&) {});
    // This length lies across the tape: 600 units against the 500 of the current tape. The
    // template is accepted, but its label is not drawn.
    Save("Food/wide sheet.lpb", true, [](CTavikDoc& d) { d.m_sheetLabelLength = 600; });
    // The capital L also tests the list's order: the name comes between "label.lcb" and "no
    // sheet.lpb", so case is ignored.
    Save("Food/Long.lpb", true, [](CTavikDoc& d) {
      // The length is held twice, in tenths of a millimetre and in millimetres, and both have to
      // say one metre.
      d.m_pageLength = 10000;
      d.m_pageLengthMm = 1000;
    });
    // The document being edited, whose 50 mm tape the previews are drawn on. Its width too is held
    // in both units.
    doc_.m_pageWidthMm = 50;
    doc_.m_pageWidth = 500;
    doc_.m_outputMode = 1;
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::unique_ptr<CDrawRect> Rect(const plat::Rect& r) {
    auto rect = std::make_unique<CDrawRect>(r);
    // Colour 1 is painted black, which the test looks for when it searches for the rectangle's
    // edge.
    rect->m_nColorIndex = 1;
    return rect;
  }
  template <class Fill>
  void Save(const std::string& name, bool sheet, Fill fill) {
    // Every template starts as a page 70 mm long with orientation 2, and with a 50 by 30 mm label
    // if `sheet` is set.
    CTavikDoc label;
    label.m_pageLength = 700;
    label.m_pageLengthMm = 70;
    label.m_orientation = 2;
    if (sheet) {
      label.m_sheetEnabled = 1;
      label.m_sheetLabelWidth = 500;
      label.m_sheetLabelLength = 300;
      label.m_sheetCorner = 20;
    }
    // Runs after the defaults so that a template can override them, as the wide sheet and the long
    // page do.
    fill(label);
    label.SaveToFile(root_ / name);
  }

  template <class Drive>
  std::intptr_t Run(CHayawazaDlg& dlg, Drive drive) {
    dlg.m_rootFolder = root_;
    dlg.m_folderCaption = u"/TavikStudio/Template/Product Labels";
    // The dialog works on the fixture's own document, so the tests can read in `doc_` what a
    // preview changed there.
    dlg.m_pDocument = &doc_;
    // Set only for this run; the dialog's folder, caption and document are filled in first because
    // DoModal uses them on opening.
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CHayawazaDlg&>(d)); });
    return dlg.DoModal();
  }
  // Names in the order the list shows them, so a comparison checks the sorting as well.
  static std::vector<std::string> Files(CHayawazaDlg& d) {
    auto* list = d.Item<plat::ListView>(CHayawazaDlg::IDC_TEMPLATES);
    std::vector<std::string> names;
    for (int i = 0; i < list->GetItemCount(); ++i) names.push_back(plat::ToUtf8(list->GetItemText(i, 0)));
    return names;
  }
  // Selects a template and paints its preview; whether OK may confirm it.
  static bool Preview(CHayawazaDlg& d, const std::string& name) {
    // A name that is not in the list leaves the selection as it was, and the result then speaks
    // for the previously chosen template.
    auto* list = d.Item<plat::ListView>(CHayawazaDlg::IDC_TEMPLATES);
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (plat::ToUtf8(list->GetItemText(i, 0)) == name) list->SelectItem(i);
    (void)Pixel(d, {0, 0});
    // Reading a pixel first makes the pane paint the new choice. OK must be enabled exactly when
    // the template was accepted.
    EXPECT_EQ(d.m_accepted == 1, d.GetDlgItem(plat::IDOK)->IsWindowEnabled()) << name;
    return d.m_accepted == 1;
  }
  static COLORREF Pixel(CHayawazaDlg& d, plat::Point p) { return d.GetDlgItem(CHayawazaDlg::IDC_PREVIEW)->GetPaintedPixel(p); }
  // Samples every ninth pixel in both directions and counts them by colour. That is enough for
  // areas, but a thin line can fall between the samples. Looking up a colour that was not seen
  // gives 0.
  static std::map<COLORREF, int> Colours(CHayawazaDlg& d) {
    const plat::Rect r = d.GetDlgItem(CHayawazaDlg::IDC_PREVIEW)->GetClientRect();
    std::map<COLORREF, int> seen;
    for (int y = 0; y < r.Height(); y += 9)
      for (int x = 0; x < r.Width(); x += 9) ++seen[Pixel(d, {x, y})];
    return seen;
  }

  fs::path root_;
  CTavikDoc doc_;
};

TEST_F(ProductTemplatesDlgTest, ProductLabelRulesAcceptAndRefuseTemplates) {
  CHayawazaDlg dlg;
  const auto result = Run(dlg, [this](CHayawazaDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Templates");
    EXPECT_EQ(d.GetDlgItemText(CHayawazaDlg::IDC_FOLDER_CAPTION), u"/TavikStudio/Template/Product Labels");
    auto* groups = d.Item<plat::ComboBox>(CHayawazaDlg::IDC_GROUPS);
    // An ASSERT returns from the lambda only; the code after the run is still executed.
    ASSERT_EQ(groups->GetCount(), 2);
    EXPECT_EQ(groups->GetLBText(0), u"Food");
    // The pictures follow the selection: 1 for the chosen group, 0 for the rest.
    EXPECT_EQ(groups->GetItemImage(0), 1) << "the chosen group's picture";
    EXPECT_EQ(groups->GetItemImage(1), 0);
    EXPECT_EQ(d.Item<plat::ListView>(CHayawazaDlg::IDC_TEMPLATES)->GetItemImage(0), 0);
    const auto files = plat::ImageList::FromResource(CHayawazaDlg::IDB_FILE_IMAGES, 16, kSheet);
    ASSERT_EQ(files.GetImageCount(), 4);
    EXPECT_EQ(files.GetImage(0).GetPixel(0, 0), kSheet) << "white shows through";
    EXPECT_EQ(plat::ImageList::FromResource(CHayawazaDlg::IDB_GROUP_IMAGES, 16, kSheet).GetImageCount(), 2);
    // One list in ascending order, templates and labels alike.
    EXPECT_EQ(Files(d), (std::vector<std::string>{"cut line.lpb", "empty.lpb", "grouped frame.lpb", "label.lcb",
                                                  "Long.lpb", "no sheet.lpb", "wide sheet.lpb",
                                                  "wrong frame.lcb"}));
    EXPECT_EQ(d.GetDlgItemText(CHayawazaDlg::IDC_FILE_NAME), u"");
    // The first row has the keyboard focus without being selected, so the arrow keys have a
    // starting point while no file is chosen yet.
    EXPECT_EQ(d.Item<plat::ListView>(CHayawazaDlg::IDC_TEMPLATES)->GetFocusedItem(), 0) << "where the keys start";
    EXPECT_EQ(d.Item<plat::ListView>(CHayawazaDlg::IDC_TEMPLATES)->GetSelectedItem(), -1) << "marked, not chosen";
    d.ClickButton(plat::IDOK);  // nothing selected: stays open
    EXPECT_TRUE(d.IsWindowVisible());

    const std::map<std::string, bool> cases = {
        {"label.lcb", true},           // the label's own cut frame
        {"wrong frame.lcb", false},    // a cut frame that is not the label outline
        {"cut line.lpb", false},       // a bordering cut line never is
        {"grouped frame.lpb", false},  // nor a foreign cut frame inside a group
        {"no sheet.lpb", false},       // objects without a label sheet
        {"empty.lpb", true},           // no objects: any page
    };
    // The map goes through the names in alphabetical order, so the last preview of the loop is the
    // refused "wrong frame.lcb", two places after "label.lcb".
    for (const auto& [name, accepted] : cases) {
      EXPECT_EQ(Preview(d, name), accepted) << name;
      if (accepted) continue;
      const auto colours = Colours(d);  // a refused template: the back colour only
      EXPECT_EQ(colours.size(), 1u) << name;
      EXPECT_EQ(colours.begin()->first, kBack) << name;
    }
    EXPECT_EQ(doc_.m_labelCutFrameRemoved, 0) << "the empty template has no cut frame";
    ASSERT_TRUE(Preview(d, "wide sheet.lpb"));
    // Being accepted and showing the label are separate: here OK is enabled although no label
    // colour appears.
    EXPECT_EQ(Colours(d)[kLabel], 0) << "a label sheet wider than the tape is not drawn";
    ASSERT_TRUE(Preview(d, "label.lcb"));
    // The preview has taken the template's own cut frame out and notes that in the current
    // document.
    EXPECT_EQ(doc_.m_labelCutFrameRemoved, 1);
    EXPECT_EQ(d.GetDlgItemText(CHayawazaDlg::IDC_FILE_NAME), u"label.lcb");
    // A 70 mm page across, 50 mm tape: the 50 x 30 mm label at the page's top left, the tape
    // beyond it, the rectangle inside the label, the blue back around.
    const plat::Rect r = d.GetDlgItem(CHayawazaDlg::IDC_PREVIEW)->GetClientRect();
    // The test asks the same mapping the preview uses, so the points below follow the pane's size
    // instead of fixed pixels.
    const auto mapping = template_preview::MapPage(r, {700, 500, 0, 2, 2});
    // Turns page units into pane pixels. The multiplication comes first because dividing integers
    // first would give 0 for every point inside the page.
    const auto at = [&](int x, int y) {
      return plat::Point{mapping.mx + x * mapping.viewport.cx / 700, mapping.my + y * mapping.viewport.cy / 500};
    };
    EXPECT_EQ(Pixel(d, {1, 1}), kBack);
    // The label covers 0..500 by 0..300 and the rectangle 100..400 by 100..200, so x = 60 is
    // inside the first and outside the second.
    EXPECT_EQ(Pixel(d, at(60, 150)), kLabel) << "inside the label, left of the rectangle";
    int edge = 0;  // the rectangle's left side, in its colour 1
    // The edge at x = 100 is a thin line whose pixel depends on rounding, so a strip of 20 units
    // around it is searched at half the rectangle's height.
    for (int x = at(90, 150).x; x <= at(110, 150).x; ++x) edge += Pixel(d, {x, at(90, 150).y}) == RGB(0, 0, 0);
    EXPECT_GT(edge, 0);
    EXPECT_EQ(Pixel(d, at(250, 150)), kLabel) << "inside the rectangle";
    // The page past the label is the layout's grey, not the sheet colour.
    EXPECT_EQ(Pixel(d, at(600, 150)), RGB(128, 128, 128)) << "the tape past the label";
    // y = 400 is past the label's 300 but within the tape's 500; the next point, at 530, is past
    // the tape.
    EXPECT_EQ(Pixel(d, at(250, 400)), RGB(128, 128, 128)) << "the tape below the label";
    EXPECT_EQ(Pixel(d, at(350, 530)), kBack) << "below the tape";
    tavik_test::SaveScreen(d, "product_templates_dlg");

    // A damaged file and the older versions.
    groups->Choose(1);
    // Changing the group drops the earlier choice, so the name of a file from the other folder
    // cannot remain.
    EXPECT_EQ(d.GetDlgItemText(CHayawazaDlg::IDC_FILE_NAME), u"");
    EXPECT_EQ(Files(d), (std::vector<std::string>{"damaged.lpb", "v1.lpb", "v1700.lpb", "v2000.lcb", "v2300.lpb",
                                                  "v3.lcb"}));
    EXPECT_FALSE(Preview(d, "damaged.lpb"));
    EXPECT_FALSE(Preview(d, "v1.lpb")) << "objects and no label sheet";
    EXPECT_FALSE(Preview(d, "v3.lcb"));
    EXPECT_FALSE(Preview(d, "v1700.lpb"));
    EXPECT_TRUE(Preview(d, "v2000.lcb")) << "a label sheet at the 2000 offsets";
    EXPECT_TRUE(Preview(d, "v2300.lpb"));
    // The tape is the layout's grey whatever sheet colour the template names.
    EXPECT_EQ(Colours(d)[0x222222], 0) << "no tape in the template's own sheet colour";
    EXPECT_GT(Colours(d)[RGB(128, 128, 128)], 0);
    // The double click of a refused template does nothing.
    Preview(d, "v1700.lpb");
    plat::Notification n;
    // The notification is sent straight to the list, as a double click on the selected row would
    // be. The same one is sent again below, where the accepted selection makes it close the dialog
    // as OK does.
    d.Item<plat::ListView>(CHayawazaDlg::IDC_TEMPLATES)->Notify(plat::NM_DBLCLK, &n);
    EXPECT_TRUE(d.IsWindowVisible());
    Preview(d, "v2300.lpb");
    d.Item<plat::ListView>(CHayawazaDlg::IDC_TEMPLATES)->Notify(plat::NM_DBLCLK, &n);
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(dlg.m_selectedFile, u"v2300.lpb");
  // File name and folder are returned separately, and the folder is that of the group chosen last.
  EXPECT_EQ(dlg.m_groupPath, root_ / "Older");
}

// However long the page runs, the preview shows it whole within its margins: a metre of tape
// starts with its label and ends inside the pane, and no bar is left to scroll.
TEST_F(ProductTemplatesDlgTest, ALongTemplateShowsWhole) {
  CHayawazaDlg dlg;
  Run(dlg, [this](CHayawazaDlg& d) {
    auto* across = d.Item<plat::ScrollBar>(CHayawazaDlg::IDC_HSCROLL);
    auto* down = d.Item<plat::ScrollBar>(CHayawazaDlg::IDC_VSCROLL);
    // Pages of 70 mm and of 1000 mm. The long one comes last on purpose: the pixel checks after
    // the loop look at its preview.
    for (const char* file : {"label.lcb", "Long.lpb"}) {
      SCOPED_TRACE(file);
      ASSERT_TRUE(Preview(d, file));
      EXPECT_FALSE(across->IsWindowVisible());
      EXPECT_FALSE(down->IsWindowVisible());
    }
    const plat::Rect r = d.GetDlgItem(CHayawazaDlg::IDC_PREVIEW)->GetClientRect();
    // The preview's margin is a twentieth of the pane's width on each side.
    const int mx = r.Width() / 20;
    // Walks down a column just inside the left margin until the back colour ends, which finds the
    // upper edge of the tape.
    int top = 0;
    while (top < r.Height() && Pixel(d, {mx + 2, top}) == kBack) ++top;
    // Two pixels further down, to get past the outline and into the label.
    const int y = top + 2;
    EXPECT_EQ(Pixel(d, {mx + 2, y}), kLabel) << "the label at the start";
    // Keeps the last pixel of the row that is not the back colour, which is the right end of the
    // tape.
    int end = -1;
    for (int x = 0; x < r.Width(); ++x)
      if (Pixel(d, {x, y}) != kBack) end = x;
    EXPECT_EQ(Pixel(d, {end, y}), RGB(0, 0, 0)) << "the tape's outline at its end";
    EXPECT_LE(end, r.Width() - mx) << "the end within the right margin";
    // The 50 mm label is only a twentieth of this page, so an end past the middle shows that the
    // tape behind it was drawn too.
    EXPECT_GT(end, r.Width() / 2);
    d.EndDialog(plat::IDCANCEL);
  });
}

TEST_F(ProductTemplatesDlgTest, AGroupGoneSinceItWasListedFallsBackOrCancels) {
  tavik_test::MessageBoxes boxes;
  CHayawazaDlg dlg;
  const auto result = Run(dlg, [this, &boxes](CHayawazaDlg& d) {
    auto* groups = d.Item<plat::ComboBox>(CHayawazaDlg::IDC_GROUPS);
    // The group list was filled when the dialog opened, so it still offers the folder that is now
    // gone.
    fs::remove_all(root_ / "Older");
    groups->Choose(1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"This group cannot be selected. Another group will automatically be selected.");
    EXPECT_EQ(groups->GetCurSel(), 0) << "the first group that opens";
    EXPECT_EQ(Files(d).size(), 8u);
    fs::remove_all(root_ / "Food");
    groups->Choose(1);
    // One message from the first choice and two more from this one: the group cannot be selected,
    // and then no other group is left to fall back on.
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].text, u"Template file cannot be found.\nTemplate file cannot be opened.");
  });
  // The lambda never closes the dialog; it ends itself as cancelled once no group opens.
  EXPECT_EQ(result, plat::IDCANCEL);
}

// The length is held between limits that depend on the model: 5000 mm comes down to 2000, 1000 or
// 3000, while 5 mm is raised to 10 and, on the wide format, 20 mm to 30. No template files are
// needed, so the fixture is left out.
TEST(ProductTemplatePage, LengthsAndStripsByModel) {
  struct Case {
    int lengthMm;
    ModelFlags model;
    int shown;
  } cases[] = {
      {5000, ModelFlags{1} << 23, 2000},  // a model with the 2000 mm limit
      {5000, ModelFlags{1} << 6, 1000},   // model bit 6
      {5000, ModelFlags{1} << 1, 3000},
      {5, ModelFlags{1} << 1, 10},
      {20, ModelFlags{1} << 16, 30},  // wide format: at least 30 mm
  };
  for (const Case& c : cases)
    EXPECT_EQ(template_preview::ShownLengthMm(c.lengthMm, c.model), c.shown) << c.lengthMm << " " << c.model;
  EXPECT_EQ(template_preview::ShownStrips(3, ModelFlags{1} << 23), 2) << "three strips only on the strip models";
  EXPECT_EQ(template_preview::ShownStrips(3, ModelFlags{1} << 9), 3);
}

TEST_F(ProductTemplatesDlgTest, UnusableFoldersCancel) {
  tavik_test::MessageBoxes boxes;
  CHayawazaDlg missing;
  // One hook serves both dialogs. Its click on OK must not turn either run into anything but a
  // cancel.
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
  missing.m_rootFolder = root_ / "missing";
  EXPECT_EQ(missing.DoModal(), plat::IDCANCEL);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, u"Error");

  // Emptied so that the count below covers the second dialog alone.
  boxes.shown.clear();
  // This folder exists but has no group folders in it, which is refused with a message of its own.
  fs::create_directories(root_ / "bare");
  CHayawazaDlg bare;
  bare.m_rootFolder = root_ / "bare";
  EXPECT_EQ(bare.DoModal(), plat::IDCANCEL);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, u"Failed to move directory");
}

}  // namespace
