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
#include "design/app/tests/user_input.h"
#include "design/document/tavik_doc.h"
#include "design/dxf/draw_dxf.h"
#include "design/dxf/draw_dxf_text.h"
#include "design/dxf/dxf_import_command.h"
#include "design/dxf/dxf_inport_dlg.h"
#include "design/dxf/dxf_values.h"
#include "design/picture/pict_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/base/local_time.h"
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

// The layers chosen as a user chooses them: "Selected Layers" pressed opens "DXF File Layers",
// whose OK refuses an empty choice; the chosen layer alone is imported. "All Layers" pressed
// afterwards takes every layer again. Cancelling the layer dialog after "All Layers" returns to
// it; each import starts from the settings the last one saved, with all layers; a cancelled
// settings dialog still logs the file.
TEST_F(DxfImportProgram, LayersChosenThroughTheLayerDialog) {
  std::ofstream(drawing, std::ios::trunc)
      << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
         "0\nLAYER\n2\nWalls\n70\n0\n6\nCONTINUOUS\n0\nLAYER\n2\nDoors\n70\n0\n6\nCONTINUOUS\n"
         "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nCIRCLE\n8\nWalls\n10\n50\n20\n50\n40\n20\n"
         "0\nLINE\n8\nDoors\n10\n0\n20\n0\n11\n100\n21\n100\n"
         "0\nENDSEC\n0\nEOF\n";
  answer = plat::FromFileSystemPath(drawing);
  frame().ShowWindow(plat::SW_SHOW);
  auto press = [](plat::Dialog& d, unsigned id) { plat::test::PressAt(d.GetDlgItem(id)->widget()); };
  auto mode = [](plat::Dialog& d) {
    return std::pair{d.IsDlgButtonChecked(CDxfInportDlg::IDC_ALL_LAYERS) * 2 +
                         d.IsDlgButtonChecked(CDxfInportDlg::IDC_SELECTED_LAYERS),
                     d.GetDlgItem(CDxfInportDlg::IDC_LAYERS)->IsWindowEnabled()};
  };
  enum Run { kChooseDoors, kDoorsThenAll, kCancelBoth } run = kChooseDoors;
  std::vector<std::u16string> layerRows;
  std::u16string chosenText, allText, faceAtStart;
  std::pair<int, bool> atStart, afterLayers;
  // "DXF File Layers", opened by the press on "Selected Layers".
  auto layerDialog = [&](plat::Dialog& d) {
    modals.push_back(d.templateId());
    ASSERT_EQ(d.templateId(), CDxfLayerSelectDlg::IDD);
    auto* list = d.Item<plat::ListBox>(CDxfLayerSelectDlg::IDC_LAYER_LIST);
    ASSERT_NE(list, nullptr);
    layerRows.clear();
    for (int i = 0; i < list->GetCount(); ++i) layerRows.push_back(list->GetText(i));
    if (run == kCancelBoth) return press(d, plat::IDCANCEL);
    for (int i : list->GetSelItems()) ClickRow(*list, i);  // the pieces of the text come selected
    press(d, plat::IDOK);
    EXPECT_TRUE(d.IsRunning()) << "nothing chosen: the dialog stays";
    ClickRow(*list, 1);
    press(d, plat::IDOK);
  };
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    modals.push_back(d.templateId());
    ASSERT_EQ(d.templateId(), CDxfInportDlg::IDD);
    auto* fonts = d.Item<plat::ComboBox>(CDxfInportDlg::IDC_FONT);
    ASSERT_NE(fonts, nullptr);
    faceAtStart = fonts->GetCurSel() >= 0 ? fonts->GetLBText(fonts->GetCurSel()) : u"";
    if (run == kChooseDoors) {
      // What an empty registry opens with.
      EXPECT_EQ(d.GetDlgItemText(CDxfInportDlg::IDC_SIZE_RATIO), u"1.0");
      EXPECT_EQ(d.GetDlgItemText(CDxfInportDlg::IDC_TEXT_WIDTH), u"100");
      EXPECT_EQ(d.IsDlgButtonChecked(CDxfInportDlg::IDC_LINE_SEGMENTS), 1);
      EXPECT_EQ(d.IsDlgButtonChecked(CDxfInportDlg::IDC_AUTO_FILL), 0);
      for (unsigned box : {CDxfInportDlg::IDC_NO_DIMENSIONS, CDxfInportDlg::IDC_NO_LEADERS, CDxfInportDlg::IDC_NO_AUX_LINES})
        EXPECT_EQ(d.IsDlgButtonChecked(box), 1) << box;
      for (std::size_t i = 0; i < CDxfInportDlg::kLineTypeBoxes.size(); ++i) {
        EXPECT_EQ(d.IsDlgButtonChecked(CDxfInportDlg::kLineTypeBoxes[i]), i == 0 ? 1 : 0) << i;
        EXPECT_EQ(d.GetDlgItemText(CDxfInportDlg::kLineTypeWidths[i]), u"0.01") << i;
      }
      EXPECT_EQ(d.IsDlgButtonChecked(CDxfInportDlg::IDC_FILL_BLOCK), 0);
    }
    ChooseItem(*fonts, fonts->FindStringExact(-1, u"Liberation Sans"));
    atStart = mode(d);
    {
      plat::ScopedModalDialogHook layers(layerDialog);
      ClickBox(*d.GetDlgItem(CDxfInportDlg::IDC_SELECTED_LAYERS));
    }
    afterLayers = mode(d);
    chosenText = d.GetDlgItemText(CDxfInportDlg::IDC_LAYERS);
    if (run == kDoorsThenAll) {
      ClickBox(*d.GetDlgItem(CDxfInportDlg::IDC_ALL_LAYERS));
      EXPECT_EQ(mode(d), std::pair(2, false));
      allText = d.GetDlgItemText(CDxfInportDlg::IDC_LAYERS);
    }
    press(d, run == kCancelBoth ? plat::IDCANCEL : plat::IDOK);
  });
  auto logged = [&] {
    int count = 0;
    std::ifstream log(theApp().m_commandLog.FilePath(plat::GetLocalTime()));
    const std::string path = plat::ToUtf8(answer);
    for (std::string line; std::getline(log, line);)
      if (line.find(",ID_DXF_INPORT,") != std::string::npos && line.ends_with("," + path)) ++count;
    return count;
  };
  const int loggedBefore = logged();

  ASSERT_TRUE(frame().RouteCommand(ID_DXF_INPORT));
  EXPECT_EQ(modals, (std::vector<unsigned>{CDxfInportDlg::IDD, CDxfLayerSelectDlg::IDD}));
  EXPECT_EQ(atStart, std::pair(2, false)) << "all layers, the layer text greyed";
  EXPECT_EQ(layerRows, (std::vector<std::u16string>{u"Walls", u"Doors"}));
  EXPECT_EQ(messages.texts, std::vector<std::u16string>{u"No layers are selected."});
  EXPECT_EQ(afterLayers, std::pair(1, true)) << "selected layers, the text open to typing";
  EXPECT_EQ(chosenText, u"Doors");
  ASSERT_EQ(Objects<CDrawDxfGroup>().size(), 1u);
  EXPECT_EQ(Objects<CDrawDxfGroup>()[0]->GetPathCount(), 2) << "the line of Doors alone";

  // Doors chosen, then "All Layers": every layer.
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
  modals.clear();
  run = kDoorsThenAll;
  ASSERT_TRUE(frame().RouteCommand(ID_DXF_INPORT));
  EXPECT_EQ(faceAtStart, u"Liberation Sans") << "the face the first import saved";
  EXPECT_EQ(atStart, std::pair(2, false)) << "all layers again";
  EXPECT_EQ(allText, u"Walls,Doors");
  ASSERT_EQ(Objects<CDrawDxfGroup>().size(), 1u);
  EXPECT_EQ(Objects<CDrawDxfGroup>()[0]->GetPathCount(), 37 + 2);

  // The layer dialog cancelled: back to all layers; the settings dialog cancelled: nothing added,
  // yet the label is marked changed and the file's full path is in the command log.
  ASSERT_TRUE(frame().RouteCommand(ID_EDIT_UNDO));
  doc().SetModifiedFlag(false);
  modals.clear();
  messages.texts.clear();
  run = kCancelBoth;
  ASSERT_TRUE(frame().RouteCommand(ID_DXF_INPORT));
  EXPECT_EQ(modals, (std::vector<unsigned>{CDxfInportDlg::IDD, CDxfLayerSelectDlg::IDD}));
  EXPECT_EQ(afterLayers, std::pair(2, false));
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_TRUE(Objects<CDrawDxfGroup>().empty());
  EXPECT_TRUE(doc().IsModified());
  EXPECT_EQ(logged() - loggedBefore, 3);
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
