// The text style commands in the running program: the text bar's and the ribbon's Bold buttons
// pressed as a user presses them change the selected text boxes (one undo step each, a command
// log line for the ribbon's only), the font box button opens the font list and the chosen face
// reaches the ribbon's box and the texts, the ribbon's font-name box and the text bar's font box
// apply their face, the stored text printing options are read at start-up, and the selection's
// text tool state counts each real text kind for the styles it has.

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/app/tests/user_input.h"
#include "design/archtext/draw_arc_text.h"
#include "design/bordertext/draw_frame_text.h"
#include "design/datetime/draw_time_box.h"
#include "design/document/draw_rect.h"
#include "design/linetext/draw_line_text.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/wrap_around.h"
#include "design/document/tavik_doc.h"
#include "design/text/draw_text.h"
#include "design/text/text_options.h"
#include "design/view/tavik_font_dialog.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/window_press.h"
#include "platform/ui/ui_runtime.h"

namespace {

constexpr ModelFlags kK9 = ModelFlags{1} << 23;

class TextStyleCommands : public testing::Test {
 protected:
  void SetUp() override {
    store.InstallModelDefinition(kK9);
    plat::SetProgramResources(plat::Resources::Load(u"Eng"));
    // Stored printing options the start-up must hand to the text renderers.
    theApp().SetRegSetting(12, 0);
    theApp().SetRegSetting(13, 45);
    g_bTextOutput = 1;
    g_nTextLimitSize = 70;
    StartupServices services;
    services.discoverPrinters = [] { return kK9; };
    services.applyModelPrinter = [](std::uint64_t) {};
    services.tableName = u"TavikTextStyleTest" + plat::FromUtf8(std::to_string(::getpid()));
    services.showSplash = false;
    services.listenForSymbols = false;
    app = std::make_unique<CTavikDesignApp>(std::vector<std::string>{}, services);
    ASSERT_TRUE(app->InitInstance());
    // A log of this test's own: other programs of the suite log beside it.
    theApp().m_logFolder = store.folder() / "CMDLOG";
    frame().ShowWindow(plat::SW_SHOW);
  }
  void TearDown() override {
    if (app) app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  CTavikView& view() { return *frame().GetLayoutView(); }
  CDrawText* AddText(const char16_t* face, bool bold) {
    auto t = std::make_unique<CDrawText>(plat::Rect{100, 100 + 300 * int(doc().GetObjects().size()), 600, 300});
    t->m_strFaceName = face;
    t->m_bBold = bold;
    CDrawText* raw = t.get();
    doc().AddObject(std::move(t));
    return raw;
  }
  // The widget of a command in a bar (the ribbon's first, outside the quick-access row).
  template <class W>
  W* Widget(plat::Window& bar, unsigned id) {
    return bar.widget()->findChild<W*>(QString::number(id));
  }
  // What the message loop does after the user's input: deliver it, then update the bars.
  void Idle() {
    app->PumpMessages(5);
    frame().OnIdleUpdateCmdUI();
  }
  int UndoSteps() {
    int n = 0;
    for (std::int32_t v : doc().m_undoValid) n += v != 0;
    return n;
  }
  // The command log's lines naming the command (by its name, or its number when it has none).
  int Logged(const std::string& command) {
    std::ifstream in(theApp().m_commandLog.FilePath(plat::GetLocalTime()));
    const std::string field = "," + command + ",";
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(field) != std::string::npos;
    return n;
  }

  TestStore store{"text_style_commands"};
  MessageRecorder messages;
  std::unique_ptr<CTavikDesignApp> app;
};

TEST_F(TextStyleCommands, TextBarAndRibbonBoldButtonsChangeTheSelectedTexts) {
  EXPECT_EQ(g_bTextOutput, 0) << "the stored printing options are read at start-up";
  EXPECT_EQ(g_nTextLimitSize, 45);

  CDrawText* bold = AddText(u"DejaVu Sans", true);
  CDrawText* plain = AddText(u"DejaVu Sans", false);
  view().Select(bold, true, true);
  view().Select(plain, true, true);
  Idle();
  auto* ribbonBold = Widget<QToolButton>(frame().m_wndRibbonBar, 33067);
  ASSERT_NE(ribbonBold, nullptr);
  EXPECT_TRUE(ribbonBold->isEnabled());
  EXPECT_FALSE(ribbonBold->isChecked()) << "one of two is bold";

  ASSERT_FALSE(frame().m_wndTextBar.IsShownFlag()) << "the text bar starts hidden";
  // No command shows the text bar; shown here, its buttons act as the ribbon's do.
  frame().m_wndTextBar.ShowBar(true);
  Idle();
  ASSERT_TRUE(frame().m_wndTextBar.IsWindowVisible());
  auto* barBold = Widget<QToolButton>(frame().m_wndTextBar, 32949);
  ASSERT_NE(barBold, nullptr);
  ASSERT_TRUE(barBold->isEnabled());

  const int steps = UndoSteps();
  plat::test::PressAt(barBold);
  Idle();
  EXPECT_EQ(bold->m_bBold, 1);
  EXPECT_EQ(plain->m_bBold, 1);
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_TRUE(barBold->isChecked());
  EXPECT_TRUE(ribbonBold->isChecked());
  EXPECT_EQ(Logged("32949") + Logged("ID_TEXT_BOLD"), 0) << "the text bar's form writes no log line";

  // The bar hidden again: the ribbon's button still starts from the selection's state.
  frame().m_wndTextBar.ShowBar(false);
  plain->m_bBold = 0;
  view().SyncTextToolState();
  Idle();
  EXPECT_FALSE(ribbonBold->isChecked());
  ClickRibbon(frame(), 33067);
  Idle();
  EXPECT_EQ(bold->m_bBold, 1) << "a mixed selection becomes bold throughout";
  EXPECT_EQ(plain->m_bBold, 1);
  EXPECT_EQ(UndoSteps(), steps + 2);
  EXPECT_EQ(Logged("ID_OBJECT_BOLD_RIBBON"), 1) << "the ribbon's form is logged";
}

// Each real text kind, every style of it set, counts once as its own kind and only for the styles
// it has: an arc text has no italic or underline, a line text no underline, a stamp no reverse
// order, a wire marker only its face.
TEST_F(TextStyleCommands, EachTextKindCountsOnlyTheStylesItHas) {
  std::vector<CFrame*> selection;
  auto add = [&](std::unique_ptr<CFrame> obj) { selection.push_back(doc().AddObject(std::move(obj))); };
  const plat::Rect r{100, 100, 800, 400};
  auto text = std::make_unique<CDrawText>(r);
  text->m_strFaceName = u"DejaVu Sans";
  text->m_bBold = text->m_bItalic = text->m_bUnderline = text->m_bReverse = 1;
  add(std::move(text));
  auto arc = std::make_unique<CDrawArcText>(r);
  arc->faceName = u"DejaVu Sans";
  arc->bold = arc->italic = arc->reverseOrder = 1;
  add(std::move(arc));
  auto line = std::make_unique<CDrawLineText>(r);
  line->m_strFaceName = u"DejaVu Sans";
  line->m_bBold = line->m_bItalic = line->m_bReverse = 1;
  add(std::move(line));
  auto stamp = std::make_unique<CDrawTimeBox>(r);
  stamp->m_strFaceName = u"DejaVu Sans";
  stamp->m_bBold = stamp->m_bItalic = stamp->m_bUnderline = stamp->m_bReverse = 1;
  add(std::move(stamp));
  auto linked = std::make_unique<CDrawMergeText>(r);
  linked->m_strFaceName = u"DejaVu Sans";
  linked->m_bBold = linked->m_bItalic = linked->m_bUnderline = linked->m_bReverse = 1;
  add(std::move(linked));
  auto framed = std::make_unique<CDrawFrameText>(r);
  framed->m_strFaceName = u"DejaVu Sans";
  framed->m_bBold = framed->m_bItalic = framed->m_bUnderline = framed->m_bReverseOrder = 1;
  add(std::move(framed));
  auto wrap = std::make_unique<CWrapAround>(r);
  auto flag = std::make_unique<CFlagTypeP>(r);
  for (CWireLabel* w : {static_cast<CWireLabel*>(wrap.get()), static_cast<CWireLabel*>(flag.get())}) {
    w->fontName = u"DejaVu Sans";
    w->bold = w->italic = w->underline = 1;
  }
  add(std::move(wrap));
  add(std::move(flag));
  view().Select(nullptr, false, true);
  for (CFrame* o : selection) view().Select(o, true, true);
  const TextToolState& s = view().GetTextToolState();
  EXPECT_EQ(s.m_nTextCount, 1);
  EXPECT_EQ(s.m_nArcTextCount, 1);
  EXPECT_EQ(s.m_nLineTextCount, 1);
  EXPECT_EQ(s.m_nTimeBoxCount, 1);
  EXPECT_EQ(s.m_nMergeTextCount, 1);
  EXPECT_EQ(s.m_nFrameTextCount, 1);
  EXPECT_EQ(s.m_nWireMarkerCount, 2);
  EXPECT_EQ(s.m_nTableCount, 0);
  EXPECT_EQ(s.m_nBoldCount, 6);
  EXPECT_EQ(s.m_nItalicCount, 5);
  EXPECT_EQ(s.m_nUnderlineCount, 4);
  EXPECT_EQ(s.m_nReverseCount, 5);
  EXPECT_EQ(s.m_nFontNameState, 1);
  EXPECT_EQ(frame().GetRibbonFontName(), u"DejaVu Sans");
  view().Select(nullptr, false, true);
}

TEST_F(TextStyleCommands, FontBoxButtonAndFontBoxesApplyTheirFaceToTheSelection) {
  std::vector<std::u16string> faces;
  frame().m_wndRibbonBar.GetFontNameList(faces);
  const auto has = [&faces](const char16_t* f) { return std::find(faces.begin(), faces.end(), f) != faces.end(); };
  ASSERT_TRUE(has(u"DejaVu Sans") && has(u"DejaVu Serif") && has(u"Liberation Mono"));

  CDrawText* a = AddText(u"DejaVu Sans", false);
  CDrawText* b = AddText(u"DejaVu Sans", false);
  CDrawRect* other = nullptr;
  {
    auto r = std::make_unique<CDrawRect>(plat::Rect{2000, 100, 2400, 400});
    other = r.get();
    doc().AddObject(std::move(r));
  }
  view().Select(a, true, true);
  view().Select(other, true, true);
  view().Select(b, true, true);
  Idle();
  EXPECT_EQ(frame().GetRibbonFontName(), u"DejaVu Sans") << "a rectangle neither sets nor breaks the common face";
  ASSERT_TRUE(Widget<QToolButton>(frame().m_wndRibbonBar, IDC_FONTBOX)->isEnabled());

  std::u16string shown;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto* list = static_cast<CTavikFontDialog&>(d).Item<plat::ListBox>(CTavikFontDialog::IDC_FONT_LIST);
      shown = list->GetText(list->GetCurSel());
      for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetText(i) == u"DejaVu Serif") list->Choose(i);
      d.ClickButton(plat::IDOK);
    });
    ClickRibbon(frame(), IDC_FONTBOX);
    Idle();
  }
  EXPECT_EQ(shown, u"DejaVu Sans") << "the list opens on the box's face";
  EXPECT_EQ(a->m_strFaceName, u"DejaVu Serif");
  EXPECT_EQ(b->m_strFaceName, u"DejaVu Serif");
  EXPECT_EQ(frame().GetRibbonFontName(), u"DejaVu Serif");

  // A face typed into the ribbon's box.
  auto* box = Widget<QComboBox>(frame().m_wndRibbonBar, ID_EDIT_FONT);
  ASSERT_NE(box, nullptr);
  box->lineEdit()->setText("Liberation Mono");
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  Idle();
  EXPECT_EQ(a->m_strFaceName, u"Liberation Mono");
  EXPECT_EQ(b->m_strFaceName, u"Liberation Mono");

  // A face picked in the text bar's font box, which follows the font box command's state.
  frame().m_wndTextBar.ShowBar(true);
  Idle();
  auto* barBox = Widget<QComboBox>(frame().m_wndTextBar, IDC_FONTBOX);
  ASSERT_NE(barBox, nullptr);
  EXPECT_TRUE(barBox->isEnabled());
  const int at = barBox->findText("DejaVu Sans");
  ASSERT_GE(at, 0);
  barBox->setCurrentIndex(at);
  emit barBox->activated(at);
  Idle();
  EXPECT_EQ(a->m_strFaceName, u"DejaVu Sans");
  EXPECT_EQ(b->m_strFaceName, u"DejaVu Sans");

  view().Select(nullptr, false, true);
  view().SyncTextToolState();
  Idle();
  EXPECT_FALSE(barBox->isEnabled()) << "nothing selected";
}

TEST_F(TextStyleCommands, EveryStyleButtonOfTheBarAndTheRibbonAndTheTextPrintingOptions) {
  CDrawText* text = AddText(u"DejaVu Sans", false);
  view().Select(text, true, true);
  frame().m_wndTextBar.ShowBar(true);
  Idle();
  const struct {
    unsigned bar, ribbon;
    std::int32_t CDrawText::*field;
  } styles[] = {{ID_TEXT_ITALIC, ID_OBJECT_ITALIC_RIBBON, &CDrawText::m_bItalic},
                {ID_TEXT_UNDERLINE, ID_OBJECT_UNDERLINE_RIBBON, &CDrawText::m_bUnderline},
                {ID_TEXT_REVERSE, ID_OBJECT_ORDER_RIBBON, &CDrawText::m_bReverse}};
  for (const auto& s : styles) {
    plat::test::PressAt(Widget<QToolButton>(frame().m_wndTextBar, s.bar));
    Idle();
    EXPECT_EQ(text->*s.field, 1) << s.bar;
    ClickRibbon(frame(), s.ribbon);
    Idle();
    EXPECT_EQ(text->*s.field, 0) << s.ribbon;
  }

  // Text Box Properties in the Options menu: the options go to the renderers and the settings.
  doc().m_outputMode = 2;
  plat::CmdUI cutOnly(ID_TEXTBOX_OPTION);
  frame().UpdateCommand(cutOnly);
  EXPECT_FALSE(cutOnly.enabled()) << "a cut-only label prints no text";
  doc().m_outputMode = 1;
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
    d.CheckDlgButton(1208, 1);
    d.SetDlgItemText(1211, u"0.20");
    d.ClickButton(plat::IDOK);
  });
  EXPECT_TRUE(frame().RouteCommand(ID_TEXTBOX_OPTION));
  EXPECT_EQ(g_bTextOutput, 1);
  EXPECT_EQ(g_nTextLimitSize, 51);
  std::uint32_t stored = 0;
  theApp().GetRegSetting(13, &stored);
  EXPECT_EQ(stored, 51u);
}

}  // namespace
