// Wire-marking labels in the running program: a label holding every wrap-around and flag kind in
// every turn, laid out on the program's view, is saved with Save As, opened again with Open and
// saved once more: the objects come back of their classes with their records byte for byte, and
// the second file equals the first. The wire and cable marking menu places each of its seven
// types through the label's wizard (a stand-in that answers OK or Cancel), logs the type's name
// and keeps the wizard's colours for the next label.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/document/draw_tool.h"
#include "design/numbering/numbering_dlg.h"
#include "design/printing/print_dialog.h"
#include "driver/graphics/hpgl/tests/hpgl_figures.h"
#include "design/document/object_traits.h"
#include "design/shell/setting_table.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/flag_type_p_dlg.h"
#include "design/wiremarking/wrap_around_dlg.h"
#include "design/wiremarking/wire_cable_wizard.h"
#include "design/wiremarking/wire_label_edit.h"
#include "design/wiremarking/wrap_around.h"
#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"
#include "platform/base/path.h"
#include "platform/base/local_time.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"

namespace {

constexpr int kWrapKinds[] = {0, 1, 5, 6};
constexpr int kFlagKinds[] = {2, 3, 4};

std::vector<std::uint8_t> Record(CFrame& f) {
  plat::MemoryFile file;
  plat::Archive ar(file, plat::Archive::Mode::store);
  f.Serialize(ar);
  return file.Detach();
}

class WireMarkingProgram : public K9Program {
 protected:
  WireMarkingProgram() : K9Program("wire_marking_program") {}

  // The file dialogs answer `file`.
  std::filesystem::path file;
  plat::ScopedCommonDialogHooks dialogs{{.file = [this](const plat::FileDialogRequest&) {
                                           return plat::FileDialogResult{true, {plat::FromFileSystemPath(file)}, 1};
                                         },
                                         .folder = nullptr,
                                         .color = nullptr}};

  // One label of each kind in each of the four turns, in rows down the page, laid out.
  void PlaceEveryKindInEveryTurn() {
    int y = 100;
    for (int turn = 0; turn < 4; ++turn) {
      int x = 100;
      for (int kind : kWrapKinds) {
        auto w = std::make_unique<CWrapAround>(plat::Rect{x, y, x + 100, y + 100}, kind);
        w->kind = kind;
        w->rotation = turn;
        w->repeatCode = kind == 0 ? 0 : 2 + kind % 2;  // automatic, or two or three copies
        w->fontName = w->textBox->m_strFaceName = u"Liberation Sans";
        w->textBox->SetText(u"W" + plat::FromUtf8(std::to_string(kind * 10 + turn)));
        CWrapAround* placed = w.get();
        doc().AddObject(std::move(w));
        placed->EndTrack(&view(), 0);
        x += 800;
      }
      for (int kind : kFlagKinds) {
        auto f = std::make_unique<CFlagTypeP>(plat::Rect{x, y, x + 100, y + 100}, kind);
        f->kind = kind;
        f->rotation = turn;
        f->upsideDown = turn % 2;
        f->sameAsText1 = 0;
        f->fontName = f->text1Box->m_strFaceName = f->text2Box->m_strFaceName = u"Liberation Sans";
        f->text1Box->SetText(u"F" + plat::FromUtf8(std::to_string(kind * 10 + turn)));
        f->text2Box->SetText(u"back");
        CFlagTypeP* placed = f.get();
        doc().AddObject(std::move(f));
        placed->EndTrack(&view(), 0);
        x += 800;
      }
      y += 900;
    }
  }
};

TEST_F(WireMarkingProgram, EveryKindInEveryTurnIsSavedAndOpenedAgainUnchanged) {
  doc().m_outputMode = 4;
  PlaceEveryKindInEveryTurn();
  std::vector<std::vector<std::uint8_t>> before;
  std::vector<const plat::RuntimeClass*> classes;
  for (const auto& o : doc().GetObjects()) {
    before.push_back(Record(*o));
    classes.push_back(o->GetRuntimeClass());
  }
  ASSERT_EQ(before.size(), 4u * 7u);

  file = store.folder() / "every wire kind.lpb";
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE_AS));
  ASSERT_TRUE(std::filesystem::exists(file));
  {
    plat::ScopedModalDialogHook newLabel([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    ASSERT_TRUE(frame().RouteCommand(ID_FILE_NEW));
  }
  ASSERT_TRUE(doc().GetObjects().empty());
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  ASSERT_EQ(doc().GetPathName(), file);
  ASSERT_EQ(doc().GetObjects().size(), before.size());
  std::size_t i = 0;
  for (const auto& o : doc().GetObjects()) {
    SCOPED_TRACE(i);
    EXPECT_EQ(o->GetRuntimeClass(), classes[i]);
    EXPECT_TRUE(IsObjectKind(o.get(), {ObjectKind::WrapAround, ObjectKind::FlagTypeP}));
    EXPECT_EQ(Record(*o), before[i]);
    ++i;
  }
  const auto* second = dynamic_cast<const CWrapAround*>(doc().GetObjects()[1].get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->textBox->m_strText, u"W10");
  ASSERT_EQ(second->textCopies.size(), 2u);
  EXPECT_EQ(second->textCopies[1]->m_strText, u"W10");
  // The program answers the numbering's questions for them: one slot a wrap-around, two a flag.
  EXPECT_EQ(NumberingTexts(doc().GetObjects().front().get()),
            (std::vector<std::optional<std::u16string>>{u"W0"}));
  EXPECT_EQ(NumberingTexts(doc().GetObjects()[4].get()),
            (std::vector<std::optional<std::u16string>>{u"F20", u"back"}));

  const std::filesystem::path saved = file;
  file = store.folder() / "saved again.lpb";
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE_AS));
  EXPECT_EQ(ReadBytes(file), ReadBytes(saved));
  EXPECT_TRUE(messages.ids.empty());
}

CWireCableWizard* g_menu = nullptr;

// The menu run by its command, `drive` working it once it is up; the menu's result.
int RunMenu(CMainFrame& frame, const std::function<void(CWireCableWizard&)>& drive) {
  int result = -2;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto* menu = dynamic_cast<CWireCableWizard*>(&d);
    ASSERT_NE(menu, nullptr);
    g_menu = menu;
    drive(*menu);
    result = menu->IsRunning() ? -1 : menu->GetResult();
  });
  EXPECT_TRUE(frame.RouteCommand(ID_WIZARDS_WIRECABLEMARKING));
  return result;
}

// A click on the picture of hover value `type` (1 to 9: the seven usable ones, then the two hidden)
// as the mouse makes it: moved there, released.
void ClickPicture(CWireCableWizard& menu, int type) {
  const unsigned id = type <= 7 ? CWireCableWizard::kPictures[type - 1]
                                : (type == 8 ? CWireCableWizard::IDC_MARKING_STRIP : CWireCableWizard::IDC_PATCH_PANEL);
  const plat::Rect r = menu.GetDlgItem(id)->GetWindowRect();
  const QPoint middle((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // The offscreen platform moves no pointer: the move is sent as the window system reports it.
  QMouseEvent move(QEvent::MouseMove, QPointF(middle), menu.widget()->mapToGlobal(QPointF(middle)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(menu.widget(), &move);
  QTest::mouseClick(menu.widget(), Qt::LeftButton, Qt::NoModifier, middle);
}

std::string TodaysCommandLog() {
  std::ifstream in(theApp().m_commandLog.FilePath(plat::GetLocalTime()), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class WireMarkingMenu : public WireMarkingProgram {
 protected:
  void SetUp() override {
    WireMarkingProgram::SetUp();
    saved_ = TheWireLabelWizards();
    // The wizards' stand-ins: they note the run and what the menu's state was, give the label a
    // turn, a text and colours, and answer as told.
    TheWireLabelWizards().wrapAround = [this](CDocumentView* v, CWrapAround& label, std::unique_ptr<CFrame> copy) {
      return Wizard(v, label, copy.get(), [&] {
        label.rotation = turn;
        label.textBox->SetText(u"L1-23");
      });
    };
    TheWireLabelWizards().flag = [this](CDocumentView* v, CFlagTypeP& label, std::unique_ptr<CFrame> copy) {
      return Wizard(v, label, copy.get(), [&] {
        label.rotation = turn;
        label.text1Box->SetText(u"L1-23");
      });
    };
    doc().m_outputMode = 4;
    doc().m_layoutMode = 0;
  }
  void TearDown() override {
    TheWireLabelWizards() = saved_;
    WireMarkingProgram::TearDown();
  }

  template <class Label>
  bool Wizard(CDocumentView* v, Label& label, CFrame* copy, const std::function<void()>& apply) {
    ++runs;
    menuEndedFirst = g_menu != nullptr && !g_menu->IsRunning();
    copyOfLabel = copy != nullptr && copy->GetRuntimeClass() == label.GetRuntimeClass() && copy != &label;
    kindSeen = label.kind;
    if (!accept) return false;
    apply();
    label.labelColor = 7;
    label.textColor = 3;
    label.fontName = u"DejaVu Sans";
    label.EndTrack(v, 0);
    return true;
  }

  bool accept = true;
  int turn = 0;
  int runs = 0, kindSeen = -1;
  bool menuEndedFirst = false, copyOfLabel = false;

 private:
  WireLabelWizards saved_;
};

TEST_F(WireMarkingMenu, OfferedOnAPrintAndCutLabelOfTheModel) {
  plat::CmdUI ui(ID_WIZARDS_WIRECABLEMARKING);
  frame().UpdateCommand(ui);
  EXPECT_TRUE(ui.enabled());
  doc().m_layoutMode = 1;
  frame().UpdateCommand(ui);
  EXPECT_FALSE(ui.enabled());
}

TEST_F(WireMarkingMenu, EachTypeIsPlacedThroughItsWizardAndCancelLeavesNothing) {
  struct Type {
    int kind;
    bool flag;
    const char* logName;
    int colorSetting;
  } const types[] = {{0, false, "WrapaoundNon", 49}, {1, false, "WrapaoundLami", 50}, {2, true, "FlagTypeI", 51},
                     {3, true, "FlagTypeP", 51},     {4, true, "FlagTypeT", 51},      {5, false, "TurnNon", 49},
                     {6, false, "TurnLami", 50}};
  for (int type = 1; type <= 7; ++type) {
    const Type& t = types[type - 1];
    SCOPED_TRACE(t.logName);
    // Cancelled: the menu closes, the new label goes again.
    accept = false;
    runs = 0;
    EXPECT_EQ(RunMenu(frame(), [&](CWireCableWizard& menu) { ClickPicture(menu, type); }), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(kindSeen, t.kind);
    EXPECT_TRUE(copyOfLabel);
    EXPECT_TRUE(menuEndedFirst) << "the menu goes before the wizard opens";
    EXPECT_TRUE(doc().GetObjects().empty());
    EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);

    // Accepted: one label of the type, the corner its turn leaves first on the origin.
    accept = true;
    turn = type % 4;
    EXPECT_EQ(RunMenu(frame(), [&](CWireCableWizard& menu) { ClickPicture(menu, type); }), 1);
    ASSERT_EQ(doc().GetObjects().size(), 1u);
    CFrame* placed = doc().GetObjects().front().get();
    EXPECT_TRUE(IsObjectKind(placed, t.flag ? ObjectKind::FlagTypeP : ObjectKind::WrapAround));
    const int kind = t.flag ? static_cast<CFlagTypeP*>(placed)->kind : static_cast<CWrapAround*>(placed)->kind;
    EXPECT_EQ(kind, t.kind);
    EXPECT_EQ(placed->m_ptCorners[std::size_t((4 - turn) % 4)], (plat::Point{0, 0}));
    EXPECT_EQ(NumberingTexts(placed).front(), std::optional<std::u16string>(u"L1-23"));
    EXPECT_NE(TodaysCommandLog().find(std::string(",ID_WIZARDS_WIRECABLEMARKING,") + t.logName), std::string::npos);
    // The wizard's colours and font are the next label's.
    std::uint32_t color = 0, text = 0;
    theApp().GetRegSetting(t.colorSetting, &color);
    theApp().GetRegSetting(52, &text);
    EXPECT_EQ(color, 7u);
    EXPECT_EQ(text, 3u);
    EXPECT_EQ(theApp().m_wireMarkingFont, u"DejaVu Sans");

    // A double-click opens the wizard on the label again; Cancel keeps it as it was.
    accept = false;
    runs = 0;
    const auto before = Record(*placed);
    placed->OnOpen(&view());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Record(*placed), before);
    view().Select(nullptr, false, false);
    doc().Remove(placed);
  }
}

TEST_F(WireMarkingMenu, NewLabelsTakeTheKeptColours) {
  theApp().SetRegSetting(50, 9);
  theApp().SetRegSetting(52, 38);  // past the table: the default
  accept = false;
  CWrapAround* made = nullptr;
  TheWireLabelWizards().wrapAround = [&](CDocumentView*, CWrapAround& label, std::unique_ptr<CFrame>) {
    made = &label;
    EXPECT_EQ(label.labelColor, 9);
    EXPECT_EQ(label.textColor, 1);
    return false;
  };
  RunMenu(frame(), [&](CWireCableWizard& menu) { ClickPicture(menu, 2); });
  EXPECT_NE(made, nullptr);
}

TEST_F(WireMarkingMenu, EnterKeepsItOpenEscapeAndTheHiddenTypesPlaceNothing) {
  EXPECT_EQ(RunMenu(frame(),
                    [&](CWireCableWizard& menu) {
                      EXPECT_FALSE(menu.GetDlgItem(CWireCableWizard::IDC_DISPLAY_AT_STARTUP)->IsShownFlag());
                      EXPECT_FALSE(menu.GetDlgItem(CWireCableWizard::IDC_MARKING_STRIP)->IsShownFlag());
                      ClickPicture(menu, 8);
                      ClickPicture(menu, 9);
                      EXPECT_EQ(menu.hoveredPicture, 0);
                      ClickKey(menu.widget(), Qt::Key_Return);
                      EXPECT_TRUE(menu.IsRunning());
                      ClickKey(menu.widget(), Qt::Key_Escape);
                    }),
            plat::IDCANCEL);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(doc().GetObjects().empty());
}

TEST_F(WireMarkingMenu, TheHitTestTakesEdgesAndTheFirstPictureWins) {
  RunMenu(frame(), [&](CWireCableWizard& menu) {
    for (int i = 0; i < 7; ++i) {
      const plat::Rect r = menu.GetDlgItem(CWireCableWizard::kPictures[i])->GetWindowRect();
      EXPECT_EQ(menu.HitPicture({r.left, r.top}), i + 1);
      EXPECT_EQ(menu.HitPicture({r.right, r.bottom}), i + 1);
      if (i == 0 || i == 5) EXPECT_EQ(menu.HitPicture({r.left - 1, r.top}), 0);
      EXPECT_EQ(menu.HitPicture({r.right, r.bottom + 1}), 0);
    }
    // Two pictures sharing an edge: the earlier one has it.
    const plat::Rect a = menu.GetDlgItem(1922)->GetWindowRect();
    menu.GetDlgItem(1923)->MoveWindow({a.right, a.top, a.right + 40, a.bottom});
    EXPECT_EQ(menu.HitPicture({a.right, a.top}), 1);
    EXPECT_EQ(menu.HitPicture({a.right + 1, a.top}), 2);
    menu.EndDialog(plat::IDCANCEL);
  });
}

// Serial Numbering of a wrap-around label: 20 values from "990" on a 1.6 mm tape. The three-digit
// numbers fit at 1 mm; from 1000 on the text would print smaller and those numbers are left out.
TEST_F(WireMarkingProgram, SerialNumberingLeavesOutNumbersWhoseTextNoLongerPrints) {
  doc().m_outputMode = 4;
  auto w = std::make_unique<CWrapAround>(plat::Rect{0, 0, 100, 100}, 0);
  w->tapeWidth = 16;
  w->repeatCode = 1;
  w->fontName = w->textBox->m_strFaceName = u"Liberation Sans";
  w->textBox->SetText(u"990");
  CWrapAround* label = w.get();
  doc().AddObject(std::move(w));
  label->EndTrack(&view(), 0);
  ASSERT_GE(label->textBox->m_nCharHeight, 10);
  view().Select(label, false, true);
  {
    plat::ScopedModalDialogHook hook([this](plat::Dialog& d) {
      CNumbering2Dlg* settings = NumberFirstSelectable(static_cast<CNumberingDlg&>(d));
      ASSERT_NE(settings, nullptr);
      settings->SetDlgItemText(CNumbering2Dlg::IDC_COUNT, u"20");
      settings->ClickButton(plat::IDOK);
      app->PumpMessages();
    });
    view().SendMessage(plat::WM_COMMAND, 32907, 0);
  }
  std::vector<std::u16string> texts;
  for (const auto& obj : doc().GetObjects()) {
    auto* copy = dynamic_cast<CWrapAround*>(obj.get());
    ASSERT_NE(copy, nullptr);
    texts.push_back(copy->textBox->m_strText);
    EXPECT_GE(copy->textBox->m_nCharHeight, 10) << plat::ToUtf8(copy->textBox->m_strText);
  }
  std::vector<std::u16string> expected;
  for (int n = 990; n <= 999; ++n) expected.push_back(plat::FromUtf8(std::to_string(n)));
  EXPECT_EQ(texts, expected);
  EXPECT_TRUE(messages.ids.empty());
}

// The menu with the program's own wizards: each type's wizard opens on the new label, OK places
// it, Cancel leaves nothing. (The wizards write their pages into the label once their shape
// pages are built in.)
TEST_F(WireMarkingProgram, EachTypeOpensItsWizardOkPlacesAndCancelLeavesNothing) {
  doc().m_outputMode = 4;
  for (int type = 1; type <= 7; ++type) {
    SCOPED_TRACE(type);
    const bool flag = type >= 3 && type <= 5;
    for (bool accept : {false, true}) {
      unsigned wizardTemplate = 0;
      RunMenu(frame(), [&](CWireCableWizard& menu) {
        // The wizard opens from the menu's click.
        plat::ScopedModalDialogHook wizard([&](plat::Dialog& d) {
          wizardTemplate = d.templateId();
          d.ClickButton(accept ? plat::IDOK : plat::IDCANCEL);
        });
        ClickPicture(menu, type);
      });
      EXPECT_EQ(wizardTemplate, flag ? CFlagTypePDlg::IDD : CWrapAroundDlg::IDD);
      if (!accept) {
        EXPECT_TRUE(doc().GetObjects().empty());
        continue;
      }
      ASSERT_EQ(doc().GetObjects().size(), 1u);
      CFrame* placed = doc().GetObjects().front().get();
      EXPECT_TRUE(IsObjectKind(placed, flag ? ObjectKind::FlagTypeP : ObjectKind::WrapAround));
      EXPECT_NE(TodaysCommandLog().find(",ID_WIZARDS_WIRECABLEMARKING,"), std::string::npos);
      const plat::Rect r = placed->m_rcPosition.Normalized();
      EXPECT_TRUE(r.left == 0 || r.top == 0) << r.left << "," << r.top;
      view().Select(nullptr, false, false);
      doc().Remove(placed);
    }
  }
}

class WireMarkingPrint : public ListenedK9Program {
 protected:
  WireMarkingPrint() : ListenedK9Program("wire_marking_print") {}
};

// A row of wrap-around labels, one per number of a serial numbering, printed and cut through the
// print dialog, the K9 driver and the port monitor to a listener: the print pass holds exactly the
// dots the document draws, the cut pass one closed figure per label where its cut line lies.
TEST_F(WireMarkingPrint, ANumberedRowPrintsAsDrawnAndEachCutLineArrivesClosed) {
  using namespace std::chrono_literals;
  doc().m_outputMode = 4;
  auto w = std::make_unique<CWrapAround>(plat::Rect{0, 0, 100, 100}, 0);
  w->labelColor = 27;
  w->fontName = w->textBox->m_strFaceName = u"Liberation Sans";
  w->textBox->SetText(u"L1-01");
  CWrapAround* label = w.get();
  doc().AddObject(std::move(w));
  label->EndTrack(&view(), 0);
  view().Select(label, false, true);
  {
    plat::ScopedModalDialogHook hook([this](plat::Dialog& d) {
      CNumbering2Dlg* settings = NumberFirstSelectable(static_cast<CNumberingDlg&>(d));
      ASSERT_NE(settings, nullptr);
      settings->SetDlgItemText(CNumbering2Dlg::IDC_COUNT, u"4");
      settings->ClickButton(plat::IDOK);
      app->PumpMessages();
    });
    view().SendMessage(plat::WM_COMMAND, 32907, 0);
  }
  std::vector<plat::Rect> cuts;
  std::vector<std::u16string> texts;
  for (const auto& obj : doc().GetObjects()) {
    auto* copy = dynamic_cast<CWrapAround*>(obj.get());
    ASSERT_NE(copy, nullptr);
    texts.push_back(copy->textBox->m_strText);
    cuts.push_back(copy->cutLines->m_rcPosition.Normalized());
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"L1-01", u"L1-02", u"L1-03", u"L1-04"}));
  view().Select(nullptr, false, false);

  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&d), nullptr);
      d.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  ASSERT_TRUE(listener.WaitForEnded(2, 30s));
  const auto connections = listener.connections();
  ASSERT_EQ(connections.size(), 2u);
  ExpectDrawnDots(Decode(connections[0].data));
  const auto reading = hpgltest::ReadPlotFigures(Decode(connections[1].data).pcl, HPGL_FIGURES_SCRIPT);
  ASSERT_EQ(reading.plots, 1) << reading.error;
  ASSERT_EQ(reading.figures.size(), cuts.size());
  // 4 plotter units a document unit; the label's Y runs back across the tape from its far edge.
  const double edge = reading.figures[0].maxY / 4 + cuts[0].top;
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    SCOPED_TRACE(i);
    const hpgltest::PlotFigure& f = reading.figures[i];
    EXPECT_TRUE(f.closed);
    EXPECT_NEAR(f.minX / 4, cuts[i].left, 2.5);
    EXPECT_NEAR(f.maxX / 4, cuts[i].right, 2.5);
    EXPECT_NEAR(edge - f.maxY / 4, cuts[i].top, 2.5);
    EXPECT_NEAR(edge - f.minY / 4, cuts[i].bottom, 2.5);
  }
  EXPECT_TRUE(messages.ids.empty());
}

}  // namespace
