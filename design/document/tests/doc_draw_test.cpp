/*
 * Exercises CTavikDoc::Draw on screen and on a recording printer, checking which objects draw in a
 * pass, in what order and with which colours. Objects append their tags to the shared DrawLog, or,
 * as CInkProbe does, keep the colour table they saw. What is drawn hangs on the pass argument and,
 * when printing, on g_nPrintPass and g_nPrintKind as well. Printing goes through the list made by
 * BuildPrintList, so that call must come before Draw.
 */
#include "design/document/tests/doc_fixture.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using namespace doc_test;
using plat::Rect;

// One object of each class the print passes tell apart, tagged by class and full-colour kind.
class DocDraw : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // Without a main frame Draw does nothing, so each test starts with one.
    CTavikDoc::SetMainFrame(&frame);
    table = theApp().m_colorTable;
    // The fixed green 1 and blue 2 keep every entry distinct from pure black and pure white, so a
    // slot that a pass changed can be told from one left alone.
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = RGB(int(i), 1, 2);
    theApp().m_colorTable = table;
  }
  template <class T>
  void Add(const std::string& tag, int cmyk) {
    auto obj = std::make_unique<T>(Rect{0, 0, 10, 10});
    obj->tag = tag;
    obj->cmyk = cmyk;
    doc.AddObject(std::move(obj));
  }
  // Sets the globals and builds the list before drawing; the log is cleared last so that it holds
  // only what this Draw adds. Each call also checks that the colour table came back unchanged.
  std::vector<std::string> Print(int pass, int printPass, int kind = 0) {
    plat::DeviceCaps caps;
    caps.technology = plat::DT_RASPRINTER;
    plat::Dc dc = plat::Dc::CreateRecording(caps);
    g_nPrintPass = std::int16_t(printPass);
    g_nPrintKind = std::int16_t(kind);
    doc.BuildPrintList();
    DrawLog().clear();
    doc.Draw(dc, nullptr, pass);
    EXPECT_EQ(theApp().m_colorTable, table);
    return DrawLog();
  }

  FakeFrame frame;
  CTavikDoc doc;
  std::array<COLORREF, CTavikApp::kColorSlots> table{};
};

// A frame whose drawing records the colour table as it was while it drew.
class CInkProbe : public CFrame {
  PLAT_SERIAL(CInkProbe, CFrame, 0)
 public:
  // The copy has to be taken here, because Draw puts the table back before it returns.
  void Draw(plat::Dc&) override { seen = theApp().m_colorTable; }
  std::unique_ptr<CFrame> CloneForUndo() const override {
    auto copy = std::make_unique<CInkProbe>();
    CopyAttributes(copy.get(), this);
    return copy;
  }
  std::array<COLORREF, CTavikApp::kColorSlots> seen{};
};

TEST_F(DocDraw, InkPassesTurnOneColourBlackAndRestoreTheTable) {
  auto* probe = static_cast<CInkProbe*>(doc.AddObject(std::make_unique<CInkProbe>()));
  plat::Dc screen = plat::Dc::CreateRaster(20, 20);
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  // Pass n blackens slots[n - 1] and whitens the other twelve: pass 5 blackens slot 5, pass 11
  // slot 37.
  const int slots[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 37, 38, 39};
  for (int pass = 1; pass <= 13; ++pass) {
    doc.Draw(screen, nullptr, pass);
    for (int i = 0; i < 13; ++i) {
      EXPECT_EQ(probe->seen[std::size_t(slots[i])], i + 1 == pass ? black : white) << pass << " " << slots[i];
    }
    EXPECT_EQ(probe->seen[0], table[0]);  // the sheet stays on screen
    EXPECT_EQ(probe->seen[11], table[11]);
    EXPECT_EQ(theApp().m_colorTable, table);
    EXPECT_EQ(doc.m_drawPass, pass);
  }
  // Pass 100 blackens all thirteen ink slots at once, while pass 14 leaves the table as it is.
  doc.Draw(screen, nullptr, 100);
  for (int slot : slots) EXPECT_EQ(probe->seen[std::size_t(slot)], black);
  doc.Draw(screen, nullptr, 14);
  EXPECT_EQ(probe->seen, table);

  // Printing whitens the sheet slots as well.
  EXPECT_TRUE(Print(5, 1).empty());
  // Printing draws the objects of the print list, so the colours are read from the entry there and
  // not from probe.
  EXPECT_EQ(static_cast<CInkProbe*>(doc.m_printObjects[0].get())->seen[0], white);
  EXPECT_EQ(static_cast<CInkProbe*>(doc.m_printObjects[0].get())->seen[36], white);
  EXPECT_EQ(static_cast<CInkProbe*>(doc.m_printObjects[0].get())->seen[5], black);
}

TEST_F(DocDraw, NoMainWindowDrawsNothing) {
  Add<CTestFrame>("a", 1);
  CTavikDoc::SetMainFrame(nullptr);
  plat::Dc screen = plat::Dc::CreateRaster(20, 20);
  doc.Draw(screen, nullptr, 5);
  EXPECT_TRUE(DrawLog().empty());
  EXPECT_EQ(theApp().m_colorTable, table);
}

TEST_F(DocDraw, ScreenDrawsObjectsThenTrackers) {
  class Tracked : public CTestFrame {
   public:
    using CTestFrame::CTestFrame;
    void DrawTracker(plat::Dc&, CDocumentView*, int state) override { DrawLog().push_back(tag + "#" + std::to_string(state)); }
  };
  TestView view;
  auto a = std::make_unique<Tracked>(Rect{0, 0, 5, 5});
  a->tag = "a";
  auto b = std::make_unique<Tracked>(Rect{0, 0, 5, 5});
  b->tag = "b";
  doc.AddObject(std::move(a));
  CFrame* selected = doc.AddObject(std::move(b));
  view.Select(selected, false, false);
  // With an entry in the palette there is something for Draw to select, which gives the null check
  // at the end its meaning.
  frame.palette.entries.push_back({1, 2, 3, 0});
  plat::Dc screen = plat::Dc::CreateRaster(20, 20);
  doc.Draw(screen, &view, 0);
  EXPECT_EQ(DrawLog(), (std::vector<std::string>{"a", "b", "a#0", "b#1"}));
  EXPECT_TRUE(screen.GetCurrentPalette().IsNull());  // the frame's palette was selected back out
}

TEST_F(DocDraw, PrintPassesFollowTheDecisionTable) {
  Add<CTestFrame>("plain1", 1);
  Add<CTestFrame>("plain2", 2);
  Add<CTestFrame>("plainN", -1);
  Add<CDrawTable>("table1", 1);
  Add<CDrawTable>("table2", 2);
  Add<CTestGroup>("groupN", -1);
  Add<CDrawCutFrame>("cutframe", 1);
  Add<doc_test::CDrawCutFuchidore>("fuchidore", -1);
  Add<CDrawText>("text1", 1);
  Add<CDrawWakuCut>("waku", 0);
  // Line cuts are cut data like frame cuts: the cut pass draws them.
  Add<CSenbunCut>("senbun", 0);

  using V = std::vector<std::string>;
  // Kind 9, the preview, draws every object in the order added, with no pass suffix.
  EXPECT_EQ(Print(0, 1, 9), (V{"plain1", "plain2", "plainN", "table1", "table2", "groupN", "cutframe", "fuchidore",
                               "text1", "waku", "senbun"}));
  // Print pass 2 leaves out the plain frames and tables, and draws the cut frames that print pass
  // 1 skips.
  EXPECT_EQ(Print(3, 2), (V{"groupN", "cutframe", "fuchidore", "text1", "waku", "senbun"}));
  EXPECT_EQ(Print(100, 1),
            (V{"plain1", "plain2", "plainN", "table1", "table2", "groupN", "text1", "waku", "senbun"}));
  // The number after @ is the pass. Passes 0 and 7 mark opposite objects, plain1 bare here but
  // plain1@7 below, except that tables are marked in both; plain2 is in neither.
  EXPECT_EQ(Print(0, 1),
            (V{"plain1", "plainN@0", "table1@0", "table2@0", "groupN@0", "text1", "waku@0", "senbun@0"}));
  EXPECT_EQ(Print(7, 1), (V{"plain1@7", "plainN", "table1@7", "table2@7", "groupN", "text1@7", "waku", "senbun"}));
  // Print passes other than 1 and 2, here 3 and 0, draw nothing.
  EXPECT_TRUE(Print(7, 3).empty());
  EXPECT_TRUE(Print(7, 0).empty());
}

}  // namespace
