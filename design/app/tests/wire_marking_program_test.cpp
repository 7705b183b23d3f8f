// Wire-marking labels in the running program: a label holding every wrap-around and flag kind in
// every turn, laid out on the program's view, is saved with Save As, opened again with Open and
// saved once more: the objects come back of their classes with their records byte for byte, and
// the second file equals the first. The wire and cable marking menu, opened from the ribbon and
// clicked with the mouse, places each of its seven types through the label's wizard (a stand-in
// that answers OK or Cancel, then the program's own wizards pressed page by page and printed),
// logs the type's name and keeps the wizard's colours for the next label.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <QCursor>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/app/tests/user_input.h"
#include "design/cut/draw_cut_wire_marking.h"
#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/numbering/numbering_dlg.h"
#include "design/printing/color_print.h"
#include "design/printing/dialogs/new_sheet_dlg.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/printing/used_inks.h"
#include "design/text/draw_text.h"
#include "driver/graphics/hpgl/tests/hpgl_figures.h"
#include "design/document/object_traits.h"
#include "design/shell/setting_table.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/flag_type_p_dlg.h"
#include "design/wiremarking/flagp_page1.h"
#include "design/wiremarking/flagp_page2.h"
#include "design/wiremarking/wrap_around_dlg.h"
#include "design/wiremarking/wire_cable_wizard.h"
#include "design/wiremarking/wire_label_edit.h"
#include "design/wiremarking/wrap_around.h"
#include "design/wiremarking/wrap_around_page.h"
#include "design/wiremarking/wrap_around_page2.h"
#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"
#include "platform/base/path.h"
#include "platform/base/local_time.h"
#include "platform/gdi/gdi_types.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"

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
    // A new label without the label's cut frame: nothing on it.
    plat::ScopedModalDialogHook newLabel([](plat::Dialog& d) {
      d.ClickButton(CNewSheetDlg::IDC_CUT_FRAME);
      d.ClickButton(plat::IDOK);
    });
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

// The menu opened from the ribbon's button, `drive` working it once it is up; the menu's result.
int RunMenu(CMainFrame& frame, const std::function<void(CWireCableWizard&)>& drive) {
  int result = -2;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto* menu = dynamic_cast<CWireCableWizard*>(&d);
    ASSERT_NE(menu, nullptr);
    g_menu = menu;
    drive(*menu);
    result = menu->IsRunning() ? -1 : menu->GetResult();
  });
  ClickRibbon(frame, ID_WIZARDS_WIRECABLEMARKING);
  return result;
}

// A click where the picture of hover value `type` is (1 to 9: the seven usable ones, then the two
// hidden) as the mouse makes it: moved onto the picture, pressed and released on it. A hidden
// picture's place is the menu's own surface.
void ClickPicture(CWireCableWizard& menu, int type) {
  const unsigned id = type <= 7 ? CWireCableWizard::kPictures[type - 1]
                                : (type == 8 ? CWireCableWizard::IDC_MARKING_STRIP : CWireCableWizard::IDC_PATCH_PANEL);
  plat::Control* picture = menu.GetDlgItem(id);
  if (picture->IsWindowVisible()) {
    MoveOnto(*picture);
    ClickControl(picture);
    return;
  }
  const plat::Rect r = picture->GetWindowRect();
  const QPoint middle((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  plat::test::MoveTo(menu.widget(), middle);
  plat::test::PressAt(menu.widget(), middle);
}

std::string TodaysCommandLog() {
  std::ifstream in(theApp().m_commandLog.FilePath(plat::GetLocalTime()), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A file from a model with custom colours, opened on the K9 (which has none): each wrap-around and
// flag label in every turn comes back in colours the K9 prints, on the label, its body and its texts.
TEST_F(WireMarkingProgram, ALabelFileOpenedOnTheModelTakesColoursItPrints) {
  doc().m_outputMode = 4;
  PlaceEveryKindInEveryTurn();
  for (const auto& o : doc().GetObjects()) {
    auto* label = static_cast<CWireLabel*>(o.get());
    label->labelColor = label->labelBody->m_nColorIndex = 38;
    label->textColor = 39;
    for (CDrawText* t : label->Texts()) t->m_nColorIndex = 39;
  }
  file = store.folder() / "custom colours.lpb";
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE_AS));
  {
    plat::ScopedModalDialogHook newLabel([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    ASSERT_TRUE(frame().RouteCommand(ID_FILE_NEW));
  }
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  ASSERT_EQ(doc().GetObjects().size(), 4u * 7u);
  for (const auto& o : doc().GetObjects()) {
    const auto* label = static_cast<const CWireLabel*>(o.get());
    SCOPED_TRACE(label->kind);
    // The non-laminated wrap-arounds and the flags take 27, the laminated ones 4.
    const int expected = label->kind == 1 || label->kind == 6 ? 4 : 27;
    EXPECT_EQ(label->labelColor, expected);
    EXPECT_EQ(label->labelBody->m_nColorIndex, expected);
    EXPECT_EQ(label->textColor, 1);
    for (const CDrawText* t : label->Texts()) EXPECT_EQ(t->m_nColorIndex, 1);
  }
  EXPECT_TRUE(messages.ids.empty());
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
      if (i == 0 || i == 5) {
        EXPECT_EQ(menu.HitPicture({r.left - 1, r.top}), 0);
      }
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

// The pointing hand points with its finger: moved onto a picture, the menu shows the hand cursor
// whose hot spot is the tip of the finger (the hand's topmost drawn pixel), not the middle of
// its picture.
TEST_F(WireMarkingMenu, TheHandCursorPointsWithItsFingerTip) {
  RunMenu(frame(), [&](CWireCableWizard& menu) {
    const plat::Rect r = menu.GetDlgItem(CWireCableWizard::kPictures[0])->GetWindowRect();
    // Moved as the window system reports it, onto the menu's window where the picture stands.
    plat::test::MoveTo(menu.widget(), QPoint(r.left + 3, r.top + 3));
    EXPECT_EQ(menu.hoveredPicture, 1);
    const QCursor hand = menu.widget()->cursor();
    ASSERT_EQ(hand.shape(), Qt::BitmapCursor);
    const QImage picture = hand.pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(hand.hotSpot(), QPoint(15, 1));
    EXPECT_GT(qAlpha(picture.pixel(hand.hotSpot())), 0) << "the hot spot lies on the hand";
    for (int y = 0; y < hand.hotSpot().y(); ++y)
      for (int x = 0; x < picture.width(); ++x) EXPECT_EQ(qAlpha(picture.pixel(x, y)), 0) << x << "," << y;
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

// The menu with the program's own wizards, each of the seven types walked whole with the mouse
// and the keys from the ribbon's button: the mouse moved onto the type's picture and clicked; the
// shape page's profile chosen from the file shipped beside the program (its sizes are those of the
// script that makes it) with the tape and the overlap (the laminate on the self-laminating tape,
// which has no overlap; the I flag has neither); the text page's tab clicked, the text and a repeat
// format typed and clicked, or Text1, Text2 and then "Same as Text1". OK leaves the label carrying
// all of it, printed through the K9 driver and the port to a listener dot for dot as the document
// draws it; Cancel, after the same typing, leaves nothing.
struct WalkedType {
  int type;               // the menu's picture
  const char16_t* profile;
  int shape;              // 0 circle, 1 oval, 2 rectangle, 3 others
  double a, b;            // millimetres: diameter, thickness and width, or the circumference
  unsigned format;        // the wrap-around page's format button, 0 for a flag
  int repeatCode;         // the code it leaves in the label
};

// The cross-section the label carries, in 1/10 mm, against the profile's millimetres; the boxes
// hold thousandths of an inch, a quarter of a tenth millimetre.
template <class Label>
void ExpectCrossSection(const Label& label, const WalkedType& t) {
  EXPECT_EQ(label.profileName, t.profile);
  EXPECT_EQ(label.shape, t.shape);
  constexpr double kBox = 0.13;
  switch (t.shape) {
    case 0: EXPECT_NEAR(label.diameter, t.a * 10, kBox); break;
    case 1:
    case 2:
      EXPECT_NEAR(label.thickness, t.a * 10, kBox);
      EXPECT_NEAR(label.width, t.b * 10, kBox);
      break;
    default: EXPECT_NEAR(label.circumference, t.a * 10, kBox); break;
  }
}

// The wizard opened on its shape page with the text page beside it; a click on its tab shows the
// text page.
template <class Wizard>
void ToTextPage(Wizard& w, unsigned tabId) {
  ASSERT_NE(w.shapePage, nullptr);
  ASSERT_NE(w.textPage, nullptr);
  auto* tab = w.template Item<plat::TabControl>(tabId);
  ASSERT_EQ(tab->GetItemCount(), 2);
  EXPECT_TRUE(w.shapePage->IsWindowVisible());
  ClickTabOf(*tab, 1);
  EXPECT_FALSE(w.shapePage->IsWindowVisible());
  EXPECT_TRUE(w.textPage->IsWindowVisible());
}

class WireMarkingWalk : public ListenedK9Program {
 protected:
  WireMarkingWalk() : ListenedK9Program("wire_marking_walk") {}
};

TEST_F(WireMarkingWalk, EachTypeIsWalkedThroughBothPagesOfItsWizardAndPrinted) {
  using namespace std::chrono_literals;
  using WPage = CWrapAroundPage2;
  using FPage = CFlagpPage2;
  const std::filesystem::path shipped = plat::ProgramFolder() / "WireMarking.ini";
  ASSERT_TRUE(std::filesystem::exists(shipped));
  const WalkedType types[] = {
      {1, u"Sheathed 3 x 2.5 mm2", 0, 9.5, 0, WPage::IDC_BOTH_SIDES, 2},
      {2, u"Flat 3 x 1.5 mm2", 1, 4.5, 10.5, WPage::IDC_REPEAT, 3},
      {3, u"Single core 16 mm2", 0, 7.2, 0, 0, 0},
      {4, u"Ribbon 10 way", 2, 1.3, 12.7, 0, 0},
      {5, u"Network cable", 0, 6.2, 0, 0, 0},
      {6, u"Flat duct 10 x 20", 2, 10.0, 20.0, WPage::IDC_AUTO_FIXED_SIZE, 0},
      {7, u"Bundle 30 mm around", 3, 30.0, 0, WPage::IDC_REPEAT, 5},
  };
  frame().ShowWindow(plat::SW_SHOW);
  doc().m_outputMode = 4;
  for (const WalkedType& t : types) {
    SCOPED_TRACE(t.type);
    const bool flag = t.format == 0;
    const std::u16string text1 = u"L" + plat::FromUtf8(std::to_string(t.type)) + u"-01";
    for (bool accept : {false, true}) {
      SCOPED_TRACE(accept ? "OK" : "Cancel");
      unsigned wizardTemplate = 0;
      std::u16string tape;
      int laminatePercent = -1;
      // Picks the profile and the tape on a shape page of class `Page`, both on the page as chosen.
      const auto shapePage = [&](auto* page) {
        using Page = std::remove_pointer_t<decltype(page)>;
        ASSERT_NE(page, nullptr) << "the shape page is hosted";
        auto* profiles = page->template Item<plat::ComboBox>(Page::IDC_PROFILES);
        const int at = profiles->FindStringExact(-1, t.profile);
        ASSERT_GT(at, 0) << "listed from the shipped file";
        ChooseItem(*profiles, at);
        EXPECT_EQ(page->shape, t.shape);
        EXPECT_EQ(profiles->GetLBText(profiles->GetCurSel()), t.profile);
        auto* widths = page->template Item<plat::ComboBox>(Page::IDC_TAPE_WIDTH);
        ASSERT_GT(widths->GetCount(), 2);
        ChooseItem(*widths, 2);
        tape = widths->GetLBText(2);
      };
      bool menuShown = false;
      {
        plat::ScopedModalDialogHook menuHook([&](plat::Dialog& m) {
          auto* menu = dynamic_cast<CWireCableWizard*>(&m);
          ASSERT_NE(menu, nullptr);
          menuShown = true;
          plat::ScopedModalDialogHook wizard([&](plat::Dialog& d) {
            wizardTemplate = d.templateId();
            if (flag) {
              auto& w = static_cast<CFlagTypePDlg&>(d);
              auto* page = dynamic_cast<CFlagpPage1*>(w.shapePage.get());
              shapePage(page);
              if (page != nullptr && t.type != 3) TypeInto(*page->GetDlgItem(CFlagpPage1::IDC_OVERLAP), u"0.10");
              ToTextPage(w, CFlagTypePDlg::IDC_TAB);
              FPage& p = *w.textPage;
              if (p.IsDlgButtonChecked(FPage::IDC_SAME_AS_TEXT1) == 1) ClickBox(*p.GetDlgItem(FPage::IDC_SAME_AS_TEXT1));
              EXPECT_TRUE(p.GetDlgItem(FPage::IDC_TEXT2)->IsWindowEnabled());
              TypeInto(*p.GetDlgItem(FPage::IDC_TEXT1), text1);
              TypeInto(*p.GetDlgItem(FPage::IDC_TEXT2), u"TO");
              ClickBox(*p.GetDlgItem(FPage::IDC_SAME_AS_TEXT1));
              EXPECT_FALSE(p.GetDlgItem(FPage::IDC_TEXT2)->IsWindowEnabled());
            } else {
              auto& w = static_cast<CWrapAroundDlg&>(d);
              auto* page = dynamic_cast<CWrapAroundPage1*>(w.shapePage.get());
              shapePage(page);
              if (page != nullptr && t.type == 2) {
                ChooseItem(*page->Item<plat::ComboBox>(CWrapAroundPage1::IDC_LAMINATE), 0);
                laminatePercent = page->laminatePercent;
              } else if (page != nullptr) {
                ChooseItem(*page->Item<plat::ComboBox>(CWrapAroundPage1::IDC_OVERLAP), 1);
              }
              ToTextPage(w, CWrapAroundDlg::IDC_TAB);
              WPage& p = *w.textPage;
              TypeInto(*p.GetDlgItem(WPage::IDC_TEXT), text1);
              ClickBox(*p.GetDlgItem(t.format));
              if (t.format == WPage::IDC_REPEAT)
                TypeInto(*p.GetDlgItem(WPage::IDC_REPEAT_COUNT), plat::FromUtf8(std::to_string(t.repeatCode)));
            }
            ClickControl(d.GetDlgItem(accept ? plat::IDOK : plat::IDCANCEL));
            EXPECT_FALSE(d.IsRunning());
          });
          const unsigned picture = CWireCableWizard::kPictures[t.type - 1];
          MoveOnto(*menu->GetDlgItem(picture));
          EXPECT_EQ(menu->hoveredPicture, t.type) << "the picture under the mouse is marked";
          ClickControl(menu->GetDlgItem(picture));
          app->PumpMessages(3);
        });
        ClickRibbon(frame(), ID_WIZARDS_WIRECABLEMARKING);
      }
      app->PumpMessages(3);
      ASSERT_TRUE(menuShown);
      EXPECT_EQ(wizardTemplate, flag ? CFlagTypePDlg::IDD : CWrapAroundDlg::IDD);
      if (!accept) {
        EXPECT_TRUE(doc().GetObjects().empty());
        continue;
      }
      ASSERT_EQ(doc().GetObjects().size(), 1u);
      CFrame* placed = doc().GetObjects().front().get();
      ASSERT_TRUE(IsObjectKind(placed, flag ? ObjectKind::FlagTypeP : ObjectKind::WrapAround));
      EXPECT_NE(TodaysCommandLog().find(",ID_WIZARDS_WIRECABLEMARKING,"), std::string::npos);
      const plat::Rect r = placed->m_rcPosition.Normalized();
      EXPECT_TRUE(r.left == 0 || r.top == 0) << r.left << "," << r.top;
      if (flag) {
        const auto& label = *static_cast<CFlagTypeP*>(placed);
        ExpectCrossSection(label, t);
        EXPECT_EQ(label.tapeWidthText, tape);
        if (t.type != 3) {
          EXPECT_EQ(label.overlapLength, 25) << "0.10 inch";
        }
        EXPECT_EQ(label.sameAsText1, 1);
        EXPECT_EQ(label.text1Box->m_strText, text1);
        EXPECT_EQ(label.text2Box->m_strText, text1) << "Text1 on both halves";
        EXPECT_EQ(NumberingTexts(placed), (std::vector<std::optional<std::u16string>>{text1, text1}));
      } else {
        const auto& label = *static_cast<CWrapAround*>(placed);
        ExpectCrossSection(label, t);
        EXPECT_EQ(label.tapeWidthText, tape);
        if (t.type == 2) EXPECT_EQ(label.laminatePercent, laminatePercent);
        else EXPECT_EQ(label.overlapPercent, 50);
        EXPECT_EQ(label.repeatCode, t.repeatCode);
        EXPECT_EQ(label.textBox->m_strText, text1);
        if (t.repeatCode >= 2) {
          // The text box and its copies: the text as many times as the code says.
          ASSERT_EQ(label.textCopies.size() + 1, std::size_t(t.repeatCode));
          for (const auto& copy : label.textCopies) EXPECT_EQ(copy->m_strText, text1);
        }
      }
      // Printed from the ribbon's print button (a label of several colours OK'd for one colour)
      // and the print dialog's OK: the print pass holds what the document draws; the cut pass
      // follows it.
      const std::size_t before = listener.connections().size();
      {
        plat::ScopedModalDialogHook print([](plat::Dialog& d) {
          ASSERT_TRUE(dynamic_cast<CTavikNewPrnDlg*>(&d) != nullptr || d.templateId() == CPrintConfirmDlg::IDD)
              << "dialog " << d.templateId();
          ClickControl(d.GetDlgItem(plat::IDOK));
        });
        ClickRibbon(frame(), ID_FILE_PRINT);
      }
      ASSERT_TRUE(listener.WaitForEnded(before + 2, 60s));
      ExpectDrawnDots(Decode(listener.connections()[before].data));
      view().Select(nullptr, false, false);
      doc().Remove(placed);
    }
  }
  EXPECT_TRUE(messages.ids.empty());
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

// Wire labels of both classes in several turns, one of them in a group, beside a full-colour text, printed in one colour and
// then in colour through the print dialog, the K9 driver and the port monitor: the one-colour page
// holds the dots the document draws; in colour the full-colour pages carry no wire label (their
// colours are not among the ones those pages share), so no dot of a label is printed twice.
TEST_F(WireMarkingPrint, InColourEachLabelInksOnlyItsOwnColoursPages) {
  using namespace std::chrono_literals;
  doc().m_outputMode = 1;
  struct Placed {
    int kind, turn, labelColor;
  };
  // A blue and a red body, one without a body (27), black texts.
  const Placed labels[] = {{0, 0, 4}, {1, 3, 27}, {3, 1, 2}, {4, 2, 4}};
  int x = 60;
  for (const Placed& p : labels) {
    std::unique_ptr<CFrame> owned;
    if (p.kind < 2) {
      auto w = std::make_unique<CWrapAround>(plat::Rect{x, 40, x + 100, 140}, p.kind);
      w->textBox->SetText(u"C" + plat::FromUtf8(std::to_string(p.kind)));
      w->textBox->m_strFaceName = u"Liberation Sans";
      owned = std::move(w);
    } else {
      auto f = std::make_unique<CFlagTypeP>(plat::Rect{x, 40, x + 100, 140}, p.kind);
      f->sameAsText1 = 0;
      f->text1Box->SetText(u"FROM");
      f->text2Box->SetText(u"TO");
      f->text1Box->m_strFaceName = f->text2Box->m_strFaceName = u"Liberation Sans";
      owned = std::move(f);
    }
    auto* label = static_cast<CWireLabel*>(owned.get());
    label->kind = p.kind;
    label->rotation = p.turn;
    label->labelColor = p.labelColor;
    label->textColor = 1;
    label->fontName = u"Liberation Sans";
    doc().AddObject(std::move(owned));
    label->EndTrack(&view(), 0);
    x = label->m_rcPosition.Normalized().right + 40;
    if (&p == &labels[3]) {
      // The last one as a group's member.
      auto group = std::make_unique<CGroupFrame>();
      group->AddMember(doc().Remove(label));
      doc().AddObject(std::move(group));
    }
  }
  // The labels in one colour: what they draw.
  std::size_t before = listener.connections().size();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 60s));
  const ReceivedJob mono = Decode(listener.connections()[before].data);
  ExpectDrawnDots(mono);
  ASSERT_EQ(mono.pages.size(), 1u);

  // A full-colour text beside them brings the colour job's full-colour pages.
  auto text = std::make_unique<CDrawText>(plat::Rect{x, 40, x + 300, 140});
  text->m_strFaceName = u"Liberation Sans";
  text->m_nCharHeight = 60;
  text->SetText(u"CMYK");
  text->m_bCmykPrint = 1;
  text->m_nColorIndex = 12;
  CFrame* full = doc().AddObject(std::move(text));
  full->EndTrack(&view(), 0);
  FindUsedInkColors(doc());
  const std::vector<int> inks = InkPageSelectors(theApp());
  // Black (1), red (2) and blue (4), each in its own slot as every object marks it, 0 for the
  // full-colour pages.
  ASSERT_EQ(std::set<int>(inks.begin(), inks.end()), (std::set<int>{0, 1, 2, 4}));

  before = listener.connections().size();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_COLORFUL_PRINT);
  }
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 60s));
  const ReceivedJob colour = Decode(listener.connections()[before].data);
  ASSERT_GT(colour.pages.size(), 3u) << "three inks and the full-colour pages";
  // No dot the labels print in one colour is on two pages of the colour job (a light ink's page is
  // screened, so it holds only some of its dots).
  const auto& rows = mono.pages[0].rows;
  std::size_t once = 0, twice = 0;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (int xd = 0; xd < int(rows[y].size()) * 8; ++xd) {
      if (!Dot(rows[y], xd)) continue;
      int pages = 0;
      for (const auto& page : colour.pages) pages += y < page.rows.size() && Dot(page.rows[y], xd);
      once += pages == 1;
      twice += pages > 1;
    }
  }
  EXPECT_GT(once, 1000u);
  EXPECT_EQ(twice, 0u) << "dots of a label printed again in another colour's pass";
  EXPECT_TRUE(messages.ids.empty());
}

// The figures of a cut line's outline as the document draws them: each move-to followed by lines
// or curves is one, closed when it ends where it began or says so; a lone move-to cuts nothing.
struct DrawnFigure {
  plat::Rect extent;
  bool closed = false;
};

std::vector<DrawnFigure> DrawnFigures(const CDrawCutWireMarking& cut) {
  const int n = cut.GetPointCount();
  std::vector<plat::Point> points(static_cast<std::size_t>(n));
  std::vector<std::uint8_t> types(static_cast<std::size_t>(n));
  const plat::Rect r = cut.m_rcPosition.Normalized();
  cut.GenerateOutline(points.data(), types.data(), r.left, r.top, r.right, r.bottom);
  std::vector<DrawnFigure> figures;
  for (int i = 0; i < n;) {
    int j = i + 1;
    while (j < n && (types[std::size_t(j)] & ~plat::PT_CLOSEFIGURE) != plat::PT_MOVETO) ++j;
    if (j - i > 1) {
      DrawnFigure f;
      f.extent = {points[std::size_t(i)].x, points[std::size_t(i)].y, points[std::size_t(i)].x,
                  points[std::size_t(i)].y};
      for (int k = i; k < j; ++k) {
        const plat::Point pt = points[std::size_t(k)];
        f.extent = {std::min(f.extent.left, pt.x), std::min(f.extent.top, pt.y), std::max(f.extent.right, pt.x),
                    std::max(f.extent.bottom, pt.y)};
        if (types[std::size_t(k)] & plat::PT_CLOSEFIGURE) f.closed = true;
      }
      if (points[std::size_t(j - 1)] == points[std::size_t(i)]) f.closed = true;
      figures.push_back(f);
    }
    i = j;
  }
  return figures;
}

// A P flag printed and cut through the print dialog, the K9 driver and the port monitor: the print
// pass holds the dots the document draws; the cut pass brings each figure of its cut line, the
// outline closed and the fold's dashes open, where the document has them.
TEST_F(WireMarkingPrint, APFlagPrintsAsDrawnAndItsOutlineArrivesClosed) {
  using namespace std::chrono_literals;
  doc().m_outputMode = 4;
  auto f = std::make_unique<CFlagTypeP>(plat::Rect{0, 0, 100, 100}, 3);
  f->kind = 3;
  f->labelColor = 27;
  f->sameAsText1 = 0;
  f->fontName = f->text1Box->m_strFaceName = f->text2Box->m_strFaceName = u"Liberation Sans";
  f->text1Box->SetText(u"FROM");
  f->text2Box->SetText(u"TO");
  CFlagTypeP* label = f.get();
  doc().AddObject(std::move(f));
  label->EndTrack(&view(), 0);
  const std::vector<DrawnFigure> drawn = DrawnFigures(*label->cutLines);
  ASSERT_GT(drawn.size(), 1u);
  ASSERT_TRUE(drawn.front().closed) << "the flag's outline";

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
  ASSERT_EQ(reading.figures.size(), drawn.size());
  // 4 plotter units a document unit; the label's Y runs back across the tape from its far edge.
  const double edge = reading.figures[0].maxY / 4 + drawn[0].extent.top;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(i);
    const hpgltest::PlotFigure& fig = reading.figures[i];
    EXPECT_EQ(fig.closed, drawn[i].closed);
    EXPECT_NEAR(fig.minX / 4, drawn[i].extent.left, 2.5);
    EXPECT_NEAR(fig.maxX / 4, drawn[i].extent.right, 2.5);
    EXPECT_NEAR(edge - fig.maxY / 4, drawn[i].extent.top, 2.5);
    EXPECT_NEAR(edge - fig.minY / 4, drawn[i].extent.bottom, 2.5);
  }
  EXPECT_TRUE(messages.ids.empty());
}

}  // namespace
