// The inks of a layout, and the print question before a mono print of several inks: its
// answers and when it is asked.

#include <gtest/gtest.h>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/picture/draw_image_obj.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/used_inks.h"
#include "design/shell/tavik_app.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/controls.h"

namespace {

TEST(PrintConfirmDlg, EachButtonGivesItsAnswer) {
  struct Case {
    unsigned button;
    std::intptr_t result;
    int colorPrint;
  };
  for (const Case c : {Case{plat::IDOK, plat::IDOK, 0}, Case{CPrintConfirmDlg::IDC_COLOR_PRINT, plat::IDOK, 1},
                       Case{plat::IDCANCEL, plat::IDCANCEL, 0}}) {
    SCOPED_TRACE(c.button);
    CPrintConfirmDlg dlg;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      EXPECT_EQ(d.GetWindowText(), u"TavikStudio");
      ASSERT_NE(d.dialogTemplate(), nullptr);
      EXPECT_EQ(d.dialogTemplate()->size, (plat::Size{179, 81}));
      EXPECT_EQ(d.GetDlgItemText(CPrintConfirmDlg::IDC_COLOR_PRINT), u"Color Print");
      EXPECT_TRUE(d.GetDlgItem(CPrintConfirmDlg::IDC_COLOR_PRINT)->IsWindowEnabled());
      // The picture shows the exclamation icon filled in on opening.
      if (c.button == plat::IDOK) tavik_test::SaveScreen(d, "print_confirm");
      auto* icon = d.Item<plat::StaticControl>(CPrintConfirmDlg::IDC_ICON);
      ASSERT_NE(icon, nullptr);
      EXPECT_FALSE(icon->SetSystemIcon(1));
      EXPECT_TRUE(icon->SetSystemIcon(plat::IDI_EXCLAMATION));
      d.ClickButton(c.button);
    });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(dlg.m_bColorPrint, c.colorPrint);
  }
}

// The inks a layout uses are worked out from its objects: the used slots (38 to 40 fold into 11
// to 13), full colour, and whether the label needs several inks (never on the tube printers).
TEST(UsedInks, FoundFromTheObjectsOfTheLayout) {
  struct Shape {
    int color, cmyk;
  };
  struct Case {
    const char* what;
    std::vector<Shape> shapes;
    std::vector<Shape> group;  // members of one group, when not empty
    ModelFlags model;
    std::vector<int> used;
    int cmyk, multi;
  };
  const ModelFlags k9 = Flag(ModelBit::QLPK9), tube = Flag(ModelBit::VN8A);
  const Case cases[] = {
      {"one ink", {{1, 0}, {1, 0}}, {}, k9, {1}, 0, 0},
      {"two inks", {{1, 0}, {2, 0}}, {}, k9, {1, 2}, 0, 1},
      {"slot 38 folds to 11", {{38, 0}}, {}, k9, {11}, 0, 0},
      {"ink and full colour", {{1, 0}, {3, 1}}, {}, k9, {1}, 1, 1},
      {"full colour alone", {{3, 1}}, {}, k9, {}, 1, 0},
      {"a group marks its members", {{1, 0}}, {{2, 0}, {4, 1}}, k9, {1, 2}, 1, 1},
      {"slot 0 is no ink", {{0, 0}, {1, 0}}, {}, k9, {0, 1}, 0, 0},
      {"tube printer", {{1, 0}, {2, 0}}, {}, tube, {1, 2}, 0, 0},
  };
  CTavikApp& app = theApp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTavikDoc doc;
    auto shape = [](Shape s) {
      auto r = std::make_unique<CDrawRect>(plat::Rect{0, 0, 100, 100});
      r->m_nColorIndex = s.color;
      r->m_bCmykPrint = s.cmyk;
      return r;
    };
    for (const Shape& s : c.shapes) doc.AddObject(shape(s));
    if (!c.group.empty()) {
      auto group = std::make_unique<CGroupFrame>();
      for (const Shape& s : c.group) group->AddMember(shape(s));
      doc.AddObject(std::move(group));
    }
    app.m_usedColor.fill(1);  // what an earlier label left
    app.m_modelFlags = c.model;
    FindUsedInkColors(doc);
    std::vector<int> used;
    for (int slot = 0; slot < CTavikApp::kUsedColorFlags; ++slot)
      if (app.m_usedColor[std::size_t(slot)]) used.push_back(slot);
    EXPECT_EQ(used, c.used);
    EXPECT_EQ(app.m_processColor, c.cmyk);
    EXPECT_EQ(app.m_multiColor, c.multi);
  }
  app.m_modelFlags = 0;
}

// The question before a mono print: only for a printed layout, not split into strips, whose
// objects use several inks or full colour. Two columns (split mode 2) print both columns on one
// page, so they ask like a single page.
TEST(PrintConfirmDlg, AskedOnlyForAPrintedSingleStripLayoutOfSeveralInks) {
  struct Case {
    int outputMode, layoutMode;
    std::vector<int> colors;
    int cmyk;
    bool asks;
  };
  const Case cases[] = {
      {1, 0, {1, 2}, 0, true},  {4, 0, {1}, 1, true},   {1, 2, {1, 2}, 0, true},
      {1, 0, {1, 1}, 0, false},  // one ink, no CMYK
      {1, 1, {1, 2}, 1, false},  // multi-strip
      {2, 0, {1, 2}, 1, false},  // cut only
  };
  for (const Case& c : cases) {
    CTavikDoc doc;
    doc.m_outputMode = c.outputMode;
    doc.m_layoutMode = c.layoutMode;
    for (const int color : c.colors) {
      auto r = std::make_unique<CDrawRect>(plat::Rect{0, 0, 100, 100});
      r->m_nColorIndex = color;
      r->m_bCmykPrint = c.cmyk;
      doc.AddObject(std::move(r));
    }
    FindUsedInkColors(doc);
    EXPECT_EQ(IsColorPrintable(doc), c.asks) << c.outputMode << " " << c.layoutMode << " " << c.cmyk;
  }
}

// The question asks about a picture by its "CMYK Print" flag, never by its pixels: a picture
// inserted on a model that prints process colours is born with the flag, and so asks with a black
// text whether it is black and white or coloured; the flag cleared in its properties (one ink,
// Black), neither asks. On a model without process colours it never asks.
TEST(PrintConfirmDlg, APictureAsksByItsCmykPrintFlagNotByItsColours) {
  struct Case {
    const char* what;
    const char* file;
    ModelFlags model;
    bool clearCmykPrint;
    bool asks;
  };
  const ModelFlags k9 = Flag(ModelBit::QLPK9), a9 = Flag(ModelBit::QLPA9);
  const Case cases[] = {
      {"black and white, process-colour model", "ring.png", k9, false, true},
      {"coloured, process-colour model", "marker.png", k9, false, true},
      {"black and white, one ink chosen", "ring.png", k9, true, false},
      {"coloured, one ink chosen", "marker.png", k9, true, false},
      {"black and white, one-ink model", "ring.png", a9, false, false},
      {"coloured, one-ink model", "marker.png", a9, false, false},
  };
  CTavikApp& app = theApp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.m_modelFlags = c.model;
    CTavikDoc doc;
    doc.m_outputMode = 1;
    auto text = std::make_unique<CDrawRect>(plat::Rect{0, 0, 100, 100});
    text->m_nColorIndex = 1;
    doc.AddObject(std::move(text));
    auto picture = std::make_unique<CDrawImageObj>(plat::Rect{0, 0, 100, 100});
    ASSERT_EQ(picture->LoadImageFile(std::filesystem::path(TAVIK_SOURCE_DIR) / "design/picture/tests/data" / c.file), 1);
    if (c.clearCmykPrint) {
      picture->m_bCmykPrint = 0;
      picture->m_nColorIndex = 1;
    }
    doc.AddObject(std::move(picture));
    FindUsedInkColors(doc);
    EXPECT_EQ(IsColorPrintable(doc), c.asks);
  }
  app.m_modelFlags = 0;
}

}  // namespace
