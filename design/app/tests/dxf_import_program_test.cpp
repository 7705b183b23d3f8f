// The DXF import in the running program: File, Import, "DXF File" through the file dialog and the
// settings dialog, the drawing placed on the label as texts and one DXF group in one undo step,
// the settings kept in the registry, and the label saved and reopened with the imported objects.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/tavik_doc.h"
#include "design/dxf/draw_dxf.h"
#include "design/dxf/draw_dxf_text.h"
#include "design/dxf/dxf_import_command.h"
#include "design/dxf/dxf_inport_dlg.h"
#include "design/dxf/dxf_values.h"
#include "design/picture/pict_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"

namespace {

namespace fs = std::filesystem;

class DxfImportProgram : public testing::Test {
 protected:
  void SetUp() override {
    app = StartWithK9Printer(u"TavikDxfImportTest");
    ASSERT_TRUE(app);
    std::ofstream(drawing) << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\n0\n70\n0\n6\nContinuous\n"
                              "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                              "0\nCIRCLE\n8\n0\n10\n50\n20\n50\n40\n20\n"
                              "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n100\n"
                              "0\nTEXT\n8\n0\n10\n10\n20\n10\n40\n5\n1\nTavik\n"
                              "0\nENDSEC\n0\nEOF\n";
  }
  void TearDown() override {
    if (app) app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }

  template <class T>
  std::vector<const T*> Objects() {
    std::vector<const T*> out;
    for (const auto& o : doc().GetObjects())
      if (auto* t = dynamic_cast<const T*>(o.get())) out.push_back(t);
    return out;
  }

  TestStore store{"dxf_import_program"};
  fs::path drawing = store.folder() / "drawing.dxf";
  MessageRecorder messages;
  std::vector<plat::FileDialogRequest> prompts;
  std::u16string answer;
  plat::ScopedCommonDialogHooks dialogs{{.file = [this](const plat::FileDialogRequest& request) {
                                           prompts.push_back(request);
                                           if (answer.empty()) return plat::FileDialogResult{};
                                           return plat::FileDialogResult{true, {answer}, 1};
                                         },
                                         .folder = nullptr,
                                         .color = nullptr}};
  // The settings dialog: a face chosen, "Other" ticked (the drawing's line type is written
  // "Continuous"), then OK.
  std::vector<unsigned> modals;
  bool confirm = true;
  plat::ScopedModalDialogHook modal{[this](plat::Dialog& d) {
    modals.push_back(d.templateId());
    if (d.templateId() == CDxfInportDlg::IDD && confirm) {
      auto* fonts = d.Item<plat::ComboBox>(CDxfInportDlg::IDC_FONT);
      ASSERT_NE(fonts, nullptr);
      const int face = fonts->FindStringExact(-1, u"Liberation Sans");
      ASSERT_GE(face, 0);
      fonts->Choose(face);
      d.CheckDlgButton(CDxfInportDlg::kLineTypeBoxes[5], 1);
      d.ClickButton(plat::IDOK);
    } else if (otherModal) {
      otherModal(d);
    } else {
      d.EndDialog(plat::IDCANCEL);
    }
  }};
  std::function<void(plat::Dialog&)> otherModal;  // any other dialog; none: cancelled
  std::unique_ptr<CTavikDesignApp> app;
};

TEST_F(DxfImportProgram, ImportsThroughBothDialogsAsOneUndoStep) {
  answer = plat::FromFileSystemPath(drawing);
  // The group takes the layout view's drawing colour, here a process colour.
  ASSERT_NE(frame().GetLayoutView(), nullptr);
  frame().GetLayoutView()->SetCurColor(14);
  ASSERT_TRUE(frame().RouteCommand(ID_DXF_INPORT));
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].title, u"DXF File ");
  EXPECT_EQ(prompts[0].defaultExtension, u"dxf");
  EXPECT_EQ(modals, std::vector<unsigned>{CDxfInportDlg::IDD});
  for (const std::u16string& text : messages.texts) ADD_FAILURE() << plat::ToUtf8(text);
  ASSERT_EQ(Objects<CDrawDxfGroup>().size(), 1u);
  ASSERT_EQ(Objects<CDrawDxfText>().size(), 1u);
  EXPECT_EQ(Objects<CDrawDxfText>()[0]->m_strText, u"Tavik");
  EXPECT_EQ(Objects<CDrawDxfText>()[0]->m_strFaceName, u"Liberation Sans");
  const CDrawDxfGroup& group = *Objects<CDrawDxfGroup>()[0];
  EXPECT_EQ(group.GetPathCount(), 2 + 37);  // the line, then the circle of radius 20
  EXPECT_EQ(group.m_nColorIndex, 14);
  EXPECT_EQ(group.m_bCmykPrint, 1);
  EXPECT_TRUE(doc().IsModified());
  EXPECT_TRUE(doc().m_canUndo);
  // The settings went back to the registry with the box ticked.
  std::uint32_t other = 0;
  EXPECT_TRUE(ReadRegDword(plat::Hive::CurrentUser, CTavikApp::SettingsRoot() + u"\\DxfInport", u"GetLineOther", other));
  EXPECT_EQ(other, 1u);

  // One undo step takes the whole import back.
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
  EXPECT_TRUE(Objects<CDrawDxfGroup>().empty());
  EXPECT_TRUE(Objects<CDrawDxfText>().empty());
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_REDO));
  ASSERT_EQ(Objects<CDrawDxfGroup>().size(), 1u);

  // Saved and reopened, the group keeps its runs.
  const CDrawDxfGroup* imported = Objects<CDrawDxfGroup>()[0];
  const fs::path label = store.folder() / "imported.lpb";
  doc().SaveToFile(label);
  CTavikDoc reopened;
  reopened.LoadFromFile(label);
  const CDrawDxfGroup* again = nullptr;
  for (const auto& o : reopened.GetObjects())
    if (auto* g = dynamic_cast<const CDrawDxfGroup*>(o.get())) again = g;
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->m_path.size(), imported->m_path.size());
  for (std::size_t i = 0; i < imported->m_path.size(); ++i) {
    EXPECT_EQ(again->m_path[i].x, imported->m_path[i].x);
    EXPECT_EQ(again->m_path[i].runLength, imported->m_path[i].runLength);
  }
  EXPECT_EQ(again->m_rcBase, imported->m_rcBase);
}

// A double-click on the imported group opens "Symbol Properties"; a width typed there resizes
// the group's rectangle in one undo step.
TEST_F(DxfImportProgram, TheGroupsSymbolPropertiesResizeIt) {
  answer = plat::FromFileSystemPath(drawing);
  ASSERT_TRUE(frame().RouteCommand(ID_DXF_INPORT));
  ASSERT_EQ(Objects<CDrawDxfGroup>().size(), 1u);
  const plat::Rect before = Objects<CDrawDxfGroup>()[0]->m_rcBase;
  otherModal = [](plat::Dialog& d) {
    EXPECT_EQ(d.templateId(), CPictDlg::IDD);
    ClickControl(d.GetDlgItem(CPictDlg::IDC_WIDTH));
    TypeKeys(d.GetDlgItem(CPictDlg::IDC_WIDTH)->widget(), u"2.00");
    ClickControl(d.GetDlgItem(plat::IDOK));
  };
  CTavikView* view = frame().GetLayoutView();
  ASSERT_NE(view, nullptr);
  const plat::Point middle = view->DocToClient(plat::Point{(before.left + before.right) / 2, (before.top + before.bottom) / 2});
  plat::test::DoubleClickAt(view->widget(), QPoint(middle.x, middle.y));
  ASSERT_EQ(modals.size(), 2u) << "the symbol properties opened";
  ASSERT_EQ(Objects<CDrawDxfGroup>().size(), 1u);
  const plat::Rect after = Objects<CDrawDxfGroup>()[0]->m_rcBase;
  EXPECT_EQ(after.right - after.left, 508);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  EXPECT_EQ(after.left, before.left);
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
  ASSERT_EQ(Objects<CDrawDxfGroup>().size(), 1u);
  EXPECT_EQ(Objects<CDrawDxfGroup>()[0]->m_rcBase, before);
}

TEST_F(DxfImportProgram, CancellingEitherDialogAddsNothing) {
  ASSERT_TRUE(frame().RouteCommand(ID_DXF_INPORT));
  EXPECT_TRUE(modals.empty()) << "no file: no settings dialog";
  EXPECT_TRUE(doc().GetObjects().empty());
  // The settings are written back all the same.
  std::uint32_t continuous = 0;
  EXPECT_TRUE(ReadRegDword(plat::Hive::CurrentUser, CTavikApp::SettingsRoot() + u"\\DxfInport", u"GetLineConti", continuous));

  answer = plat::FromFileSystemPath(drawing);
  confirm = false;
  ASSERT_TRUE(frame().RouteCommand(ID_DXF_INPORT));
  EXPECT_EQ(modals, std::vector<unsigned>{CDxfInportDlg::IDD});
  EXPECT_TRUE(doc().GetObjects().empty());
  EXPECT_TRUE(doc().IsModified());
}

// A document that only cuts cannot import: the command is greyed.
TEST_F(DxfImportProgram, TheCommandIsGreyedWhileTheLabelOnlyCuts) {
  auto enabled = [this] {
    plat::CmdUI ui(ID_DXF_INPORT);
    frame().UpdateCommand(ui);
    return ui.enabled();
  };
  EXPECT_TRUE(enabled());
  doc().m_outputMode = 2;
  EXPECT_FALSE(enabled());
  doc().m_outputMode = 4;
  EXPECT_TRUE(enabled());
}

}  // namespace
