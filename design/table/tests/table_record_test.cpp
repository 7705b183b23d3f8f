// The table's record in every file version against fixtures written by an independent script,
// damaged records refused without reading past them, and the colour and CMYK rules of the table
// and its cells.

#include <gtest/gtest.h>

#include "design/cut/draw_cut_fuchidore.h"
#include "design/document/object_traits.h"
#include "design/document/tests/object_record_io.h"
#include "design/picture/color_clipart.h"
#include "design/picture/draw_pict.h"
#include "design/table/tests/table_test_support.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using plat::Rect;
using record_io::Read;
using record_io::ReadData;
using record_io::Write;

class TableRecord : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("table_");
    RegisterTableTraits();
  }
};

TEST_F(TableRecord, EveryFileVersionReadsTheFieldsItHasAndStoresTheNewestByteForByte) {
  struct Case {
    const char* file;
    int code;
    int cmykPrint, turns, state;
    int cmykOfFill3;  // the CMYK flag of the cell filled with colour 3
    const char16_t* text;
  } cases[] = {
      // Before 1000 the table keeps no CMYK byte; its cells take their texts from the table.
      {"table_100.bin", 100, 0, 0, 0, 0, u""},
      {"table_1310.bin", 1310, 1, 0, 2, 0, u""},
      // 1400 keeps the byte but no state: a set byte gives every filled cell the flag, and the
      // state is worked out again.
      {"table_1400.bin", 1400, 1, 0, 1, 1, u""},
      {"table_2000.bin", 2000, 1, 0, 2, 0, u""},
      {"table_2300.bin", 2300, 1, 0, 2, 0, u"A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = ReadData(c.file);
    ASSERT_FALSE(bytes.empty());
    CDrawTable t;
    EXPECT_EQ(Read(t, bytes, c.code), bytes.size()) << "the whole record and no more";
    EXPECT_EQ(t.m_nRows, 2);
    EXPECT_EQ(t.m_nColumns, 2);
    EXPECT_EQ(t.m_pRowLines, (std::vector<int>{105, 150, 195}));
    EXPECT_EQ(t.m_pTrackColLines, (std::vector<int>{105, 200, 295}));
    ASSERT_EQ(t.m_lstCells.size(), 3u);
    EXPECT_EQ(t.m_bCmykPrint, c.cmykPrint);
    EXPECT_EQ(t.m_nQuarterTurns, c.turns);
    EXPECT_EQ(t.m_nCmykState, c.state);
    const auto* first = dynamic_cast<const CTableCell*>(t.m_lstCells[0].get());
    const auto* filled3 = dynamic_cast<const CTableCell*>(t.m_lstCells[1].get());
    const auto* merged = dynamic_cast<const CTableUnionCell*>(t.m_lstCells[2].get());
    ASSERT_TRUE(first && filled3 && merged);
    EXPECT_EQ(first->m_nColorIndex, 15);
    EXPECT_EQ(first->m_bCmykPrint, 1) << "a process fill prints as CMYK in every version";
    EXPECT_EQ(filled3->m_nRow, 1);
    EXPECT_EQ(filled3->m_bCmykPrint, c.cmykOfFill3);
    EXPECT_EQ(merged->m_lstCells.size(), 2u);
    EXPECT_EQ(first->m_pText->m_strText, c.text);
    if (c.code < 2100) {
      // The table's loader fills the texts: line colour and a height from the cell (35 high).
      EXPECT_EQ(first->m_pText->m_nColorIndex, 1);
      EXPECT_EQ(first->m_nCharHeight, 35);
      EXPECT_EQ(first->m_ptTurnCenter, (plat::Point{200, 150}));
    } else {
      EXPECT_DOUBLE_EQ(first->m_dHorzMargin, 3.9);
      EXPECT_EQ(first->m_nVertAlign, 1);
      EXPECT_EQ(merged->m_pText->m_strText, u"C");
    }
    // Stored again, the record reads back the same in the newest form, which always carries the
    // CMYK byte, quarter turns and state.
    const auto stored = Write(t);
    CDrawTable again;
    EXPECT_EQ(Read(again, stored, 2300), stored.size());
    EXPECT_EQ(again.m_nCmykState, c.state);
    EXPECT_EQ(Write(again), stored);
  }
  const auto newest = ReadData("table_2300.bin");
  CDrawTable t;
  Read(t, newest, 2300);
  EXPECT_EQ(Write(t), newest);
}

// Serial numbering counts one slot per cell, single or merged, and its preview marks that cell's
// text.
TEST_F(TableRecord, NumberingSlotsAreTheCellsTexts) {
  const auto bytes = ReadData("table_2300.bin");
  CDrawTable t;
  ASSERT_EQ(Read(t, bytes, 2300), bytes.size());
  ASSERT_EQ(t.m_lstCells.size(), 3u);
  EXPECT_EQ(NumberingSlotCount(&t), 3);
  for (int cell = 0; cell < 3; ++cell)
    EXPECT_EQ(NumberingFrame(&t, cell), t.m_lstCells[std::size_t(cell)]->m_pText.get()) << cell;
  EXPECT_EQ(NumberingFrame(&t, 3), &t) << "past the cells, the table itself";
}

TEST_F(TableRecord, OlderCellsTakeTheirTextsFromATurnedTable) {
  const auto bytes = ReadData("table_1400_turned.bin");
  ASSERT_FALSE(bytes.empty());
  CDrawTable t;
  EXPECT_EQ(Read(t, bytes, 1400), bytes.size());
  EXPECT_EQ(t.m_nQuarterTurns, 1);
  ASSERT_EQ(t.m_lstCells.size(), 2u);
  const CTableCellBase& narrow = *t.m_lstCells[0];
  const CTableCellBase& filled = *t.m_lstCells[1];
  // Turned a quarter, the character height comes from the cell's width, never below 10.
  EXPECT_EQ(narrow.m_nCharHeight, 10) << "6 wide";
  EXPECT_EQ(filled.m_nCharHeight, 85);
  EXPECT_EQ(filled.m_nQuarterTurns, 1);
  EXPECT_EQ(filled.m_ptTurnCenter, (plat::Point{200, 150}));
  // The set table byte marks filled cells only.
  EXPECT_EQ(narrow.m_bCmykPrint, 0) << "no fill";
  EXPECT_EQ(filled.m_bCmykPrint, 1);
  EXPECT_EQ(filled.m_pText->m_bCmykPrint, 1);
}

TEST_F(TableRecord, DamagedRecordsAreRefusedNotReadPast) {
  struct Case {
    const char* file;
    plat::ArchiveCause cause;
  } cases[] = {
      {"damaged_table_lines.bin", plat::ArchiveCause::endOfFile},
      // A row count far beyond the bytes left is refused before anything is allocated for it.
      {"damaged_table_count.bin", plat::ArchiveCause::endOfFile},
      {"damaged_table_class.bin", plat::ArchiveCause::badClass},
      // Merged cells outside the grid or over a cell that is already taken.
      {"damaged_table_outside.bin", plat::ArchiveCause::generic},
      {"damaged_table_overlap.bin", plat::ArchiveCause::generic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = ReadData(c.file);
    ASSERT_FALSE(bytes.empty());
    CDrawTable t;
    try {
      Read(t, bytes, 2300);
      ADD_FAILURE() << "read";
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), c.cause);
    }
  }
  // A short record anywhere is the end of the file, never a read past it.
  const auto whole = ReadData("table_2300.bin");
  for (std::size_t n = 0; n < whole.size(); n += 7) {
    CDrawTable t;
    EXPECT_THROW(Read(t, std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(n)), 2300),
                 plat::ArchiveException);
  }
}

TEST_F(TableRecord, CmykStateFollowsLinesFillsAndTexts) {
  struct Case {
    const char* name;
    int lineColor, cmykPrint, fill, textColor;
    const char16_t* text;
    int state;
  } cases[] = {
      {"process lines, nothing else", 12, 0, 0, 1, u"", 1},
      {"plain lines, one process fill", 1, 0, 15, 1, u"", 2},
      {"everything plain", 1, 0, 3, 1, u"x", 0},
      {"process lines, a plain text", 12, 0, 0, 3, u"x", 2},
      {"CMYK lines, an empty text of colour 3", 1, 1, 0, 3, u"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = MakeTable(2, 2, {0, 0, 200, 100});
    t->m_nLineColor = c.lineColor;
    t->m_bCmykPrint = c.cmykPrint;
    for (auto& cell : t->m_lstCells) cell->m_pText->m_nColorIndex = 0;
    t->m_lstCells[0]->SetColorIndex(c.fill);
    t->m_lstCells[0]->m_pText->m_nColorIndex = c.textColor;
    SetText(t->m_lstCells[0].get(), c.text);
    EXPECT_EQ(t->ComputeCmykState(), c.state);
  }
}

TEST_F(TableRecord, ColourChangesReachLinesOrSelectedFills) {
  auto t = MakeTable(2, 2, {0, 0, 200, 100});
  SelectBlock(*t, 0, 0, 0, 1);
  EXPECT_TRUE(t->SetColorIndex(3));
  EXPECT_EQ(t->m_nLineColor, 1) << "selected cells take the fill only";
  EXPECT_EQ(CellAt(*t, 0, 1)->m_nColorIndex, 3);
  EXPECT_EQ(CellAt(*t, 1, 1)->m_nColorIndex, 0);
  t->SelectCell(nullptr, false, false, nullptr);
  EXPECT_TRUE(t->SetColorIndex(20));
  EXPECT_EQ(t->m_bCmykPrint, 1);
  EXPECT_EQ(CellAt(*t, 1, 1)->m_nLineColor, 20);
  EXPECT_EQ(CellAt(*t, 1, 1)->m_nColorIndex, 0) << "no fill changed";
  // CMYK printing off brings process lines back to colour 1, in every cell too.
  t->SetCmykPrint(0);
  EXPECT_EQ(t->m_nLineColor, 1);
  EXPECT_EQ(CellAt(*t, 0, 0)->m_nLineColor, 1);
  EXPECT_EQ(t->m_nCmykState, 0);
  // Fills follow a group's colour only where there is a fill.
  EXPECT_TRUE(t->SetColorAll(5));
  EXPECT_EQ(CellAt(*t, 0, 0)->m_nColorIndex, 5);
  EXPECT_EQ(CellAt(*t, 1, 0)->m_nColorIndex, 0);
  UsedColorRecord used;
  t->m_nLineColor = 39;
  t->MarkUsedColor(&used);
  EXPECT_EQ(used.flags[12], 1) << "custom colour 39";
  EXPECT_EQ(used.flags[5], 1);
}

TEST_F(TableRecord, ModelChangesReplaceTheColoursTheModelLacks) {
  using enum ModelBit;
  struct Colours {
    int fill, cellLine, text, cellCmyk, textCmyk, tableLine, tableCmyk;
  };
  struct Case {
    const char* name;
    ModelFlags model;
    int c;
    Colours before, after;
    bool changed;
  } cases[] = {
      {"custom colours without CMYK", Flag(QLPA7X), 2, {15, 6, 15, 1, 1, 9, 0}, {2, 2, 15, 0, 0, 2, 0}, true},
      {"custom colours with CMYK keep process colours", Flag(QLPW1X), 2, {15, 6, 15, 1, 1, 20, 1},
       {15, 2, 15, 1, 1, 20, 1}, true},
      {"wide CMYK model, replaced by a process colour", Flag(QLPW1), 12, {5, 9, 9, 0, 0, 5, 0},
       {12, 12, 12, 1, 0, 12, 1}, true},
      {"wide CMYK model without custom colours", Flag(QLPW4), 2, {38, 1, 1, 0, 0, 39, 0}, {2, 1, 1, 0, 0, 2, 0}, true},
      {"spot inks only: 5, 6, 9, 10 and process colours go", Flag(QLPY4), 2, {10, 15, 6, 1, 1, 6, 1},
       {2, 2, 2, 0, 0, 2, 0}, true},
      {"spot inks only: process lines go", Flag(QLPY4), 2, {0, 1, 1, 0, 0, 15, 1}, {0, 1, 1, 0, 0, 2, 0}, true},
      {"no model: process colours go, texts keep theirs", 0, 2, {15, 20, 15, 1, 1, 15, 1}, {2, 2, 15, 0, 0, 2, 0},
       true},
      {"full spot colours keep process colours, not custom ones", Flag(QLPB5), 2, {15, 39, 15, 1, 1, 40, 0},
       {15, 2, 15, 1, 1, 2, 0}, true},
      {"nothing the model lacks", Flag(QLPB5), 2, {3, 1, 1, 0, 0, 1, 0}, {3, 1, 1, 0, 0, 1, 0}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto t = MakeTable(1, 2, {0, 0, 200, 100});
    CTableCellBase& cell = *CellAt(*t, 0, 0);
    cell.SetColorIndex(k.before.fill);
    cell.m_bCmykPrint = k.before.cellCmyk;
    cell.m_nLineColor = k.before.cellLine;
    cell.m_pText->m_nColorIndex = k.before.text;
    cell.m_pText->m_bCmykPrint = k.before.textCmyk;
    t->m_nLineColor = k.before.tableLine;
    t->m_bCmykPrint = k.before.tableCmyk;
    EXPECT_EQ(t->AdjustColorIndexForModel(k.c, k.model), k.changed);
    auto list = [](const Colours& c) {
      return std::vector<int>{c.fill, c.cellLine, c.text, c.cellCmyk, c.textCmyk, c.tableLine, c.tableCmyk};
    };
    EXPECT_EQ(list({cell.m_nColorIndex, cell.m_nLineColor, cell.m_pText->m_nColorIndex, cell.m_bCmykPrint,
                    cell.m_pText->m_bCmykPrint, t->m_nLineColor, t->m_bCmykPrint}),
              list(k.after));
    EXPECT_EQ(t->m_nCmykState, t->ComputeCmykState());
  }
  // A merged cell's members lose their CMYK flags with it.
  auto t = MakeTable(1, 2, {0, 0, 200, 100});
  SelectBlock(*t, 0, 0, 0, 1);
  t->CombineCells();
  t->SetCmykPrint(0);
  auto& merged = dynamic_cast<CTableUnionCell&>(*t->m_lstCells.back());
  merged.SetColorIndex(3);
  merged.m_pText->m_nColorIndex = 3;
  t->SetCmykPrint(1);
  ASSERT_EQ(merged.m_lstCells.front()->m_bCmykPrint, 1);
  EXPECT_TRUE(t->AdjustColorIndexForModel(2, Flag(QLPY4)));
  for (const auto& m : merged.m_lstCells) {
    EXPECT_EQ(m->m_bCmykPrint, 0);
    EXPECT_EQ(m->m_pText->m_bCmykPrint, 0);
  }
}

TEST_F(TableRecord, CopiesAreDeepAndTurnsAndMirrorsComeBack) {
  auto t = MakeTable(2, 3, {0, 0, 300, 100});
  SelectBlock(*t, 0, 0, 1, 0);
  t->CombineCells();
  SetText(t->m_lstCells.back().get(), u"M");
  std::unique_ptr<CFrame> copy = t->CloneForUndo();
  EXPECT_EQ(Write(*copy), Write(*t));
  t->m_lstCells.back()->m_pText->m_strText = u"changed";
  EXPECT_EQ(static_cast<CDrawTable&>(*copy).m_lstCells.back()->m_pText->m_strText, u"M");
  // Four quarter turns bring the turns and the grid's shape back.
  for (int i = 0; i < 4; ++i) t->Rotate90(t->m_rcPosition);
  EXPECT_EQ(t->m_nQuarterTurns, 0);
  EXPECT_EQ(t->m_nRows, 2);
  EXPECT_EQ(t->m_nColumns, 3);
  // A mirror of a table turned once leaves it turned three times and reverses the column widths.
  auto m = MakeTable(1, 3, {0, 0, 400, 100});
  m->m_pColLines = m->m_pTrackColLines = {5, 105, 305, 395};
  m->UpdateCells();
  m->m_nQuarterTurns = 1;
  m->Mirror(m->m_rcPosition);
  EXPECT_EQ(m->m_nQuarterTurns, 3);
  const auto& x = m->m_pColLines;
  EXPECT_EQ(std::vector<int>({x[1] - x[0], x[2] - x[1], x[3] - x[2]}), (std::vector<int>{90, 200, 100}));
}

}  // namespace

namespace {

TEST_F(TableRecord, OutlinesJoinTheFrameAndEveryCell) {
  RegisterPictTraits();
  RegisterCutFuchidoreTraits();
  auto t = MakeTable(1, 2, {100, 200, 300, 260});
  SetText(CellAt(*t, 0, 0), u"");
  std::unique_ptr<CFrame> pict = t->CreatePictObject();
  const OutlineFields* p = GetOutlineFields(pict.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->points.size(), 12u) << "the frame and two cells, four corners each";
  EXPECT_EQ(p->points[4], (plat::Point{110, 210}));
  std::unique_ptr<CFrame> cut = t->CreateCutShape();
  const OutlineFields* c = GetOutlineFields(cut.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->points.front(), (plat::Point{0, 0})) << "relative to the base's corner";
  EXPECT_EQ(c->extentWidth, 200);
  EXPECT_EQ(cut->m_rcPosition, t->m_rcPosition);
}

// The raster silhouette: the frame and every cell as one filled path, moved by (-dx, -dy); black,
// or white for printed lines of colour 0.
TEST_F(TableRecord, SilhouetteIsTheShiftedGridInBlackOrWhite) {
  struct Case {
    int lineColor, outputMode;
    COLORREF colour;
  } cases[] = {{1, 1, RGB(0, 0, 0)}, {0, 1, RGB(255, 255, 255)}, {0, 2, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineColor * 10 + c.outputMode);
    auto t = MakeTable(1, 2, {100, 200, 300, 260});
    t->m_nLineColor = c.lineColor;
    t->SetOutputMode(c.outputMode);
    plat::Dc page = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(1000, 1000));
    t->DrawSilhouette(page, 50, 100, 0, 0, 0);
    const auto items = static_cast<plat::RecordingBackend&>(page.Backend()).TakeItems();
    ASSERT_FALSE(items.empty());
    const plat::DisplayItem& path = items.front();
    EXPECT_EQ(path.kind, plat::DisplayItem::Kind::StrokeAndFillPath);
    EXPECT_EQ(path.attrs.brush.color, c.colour);
    std::vector<plat::Point> points;
    for (const plat::FixPoint& p : path.path.points) points.push_back({p.x / 16, p.y / 16});
    EXPECT_EQ(points.size(), 15u) << "the frame and two cells, each closed on its first corner";
    EXPECT_EQ(points.front(), (plat::Point{50, 100}));
    EXPECT_NE(std::find(points.begin(), points.end(), plat::Point{60, 110}), points.end()) << "the first cell";
  }
}

// The tracker of a selected table: several selected cells invert their block and outline the
// first one in light grey; the unselected state lets the cell selection go.
TEST_F(TableRecord, TrackerInvertsTheSelectedBlockAndOutlinesItsFirstCell) {
  auto t = MakeTable(2, 2, {0, 0, 200, 100});
  SelectBlock(*t, 0, 0, 0, 1);
  CDocumentView view;
  plat::Dc page = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(1000, 1000));
  t->DrawTracker(page, &view, 1);
  const auto items = static_cast<plat::RecordingBackend&>(page.Backend()).TakeItems();
  const auto inverted = std::find_if(items.begin(), items.end(), [](const plat::DisplayItem& i) {
    return i.kind == plat::DisplayItem::Kind::PatBlt && i.rop == plat::DSTINVERT;
  });
  ASSERT_NE(inverted, items.end());
  EXPECT_EQ(inverted->rect, t->GetCellsRect(&t->m_lstSelCells));
  EXPECT_TRUE(std::any_of(inverted, items.end(), [](const plat::DisplayItem& i) {
    return i.attrs.pen.color == RGB(192, 192, 192) && i.attrs.pen.width == 10;
  })) << "the first cell outlined";
  t->DrawTracker(page, &view, 0);
  EXPECT_TRUE(t->m_lstSelCells.empty());
}

// In a colour clipart file a table is, cell by cell, each coloured fill and each coloured text
// that has characters, then its ruled lines in the table's colour and CMYK flag.
TEST_F(TableRecord, AColourClipartTakesFillsTextsAndLinesAsParts) {
  const auto dir = PrepareTestApplication("table_clipart_");
  RegisterTableTraits();
  RegisterPictTraits();
  RegisterTextObjectTraits();
  auto clipart = [&](std::unique_ptr<CDrawTable> table) {
    CTavikDoc doc;
    doc.m_outputMode = 1;
    doc.AddObject(std::move(table));
    const auto path = dir / "table.lcb";
    doc.SaveToFile(path);
    return LoadColorClipart(path, nullptr, false, false, false, {0, 0, 500, 500});
  };
  auto count = [](std::unique_ptr<CFrame> pict) { return std::uint32_t(GetOutlineFields(pict.get())->points.size()); };

  auto t = MakeTable(2, 2, {0, 0, 400, 200});
  t->m_nLineColor = 7;
  CTableCellBase& first = *t->m_lstCells[0];
  first.m_nColorIndex = 3;
  first.m_pText->m_strFaceName = u"Liberation Sans";
  SetText(&first, u"A");
  first.m_pText->m_nColorIndex = 5;
  first.m_pText->m_bCmykPrint = 1;
  first.LayoutText();
  CTableCellBase& second = *t->m_lstCells[1];
  second.m_pText->m_strFaceName = u"Liberation Sans";
  SetText(&second, u"B");
  second.m_pText->m_nColorIndex = 0;  // no ink: no part
  second.LayoutText();
  t->m_lstCells[2]->m_nColorIndex = 20;
  t->m_lstCells[2]->m_bCmykPrint = 1;
  const std::uint32_t text = count(first.m_pText->CreatePictObject());
  ASSERT_GT(text, 0u);
  const std::uint32_t lines = count(t->CreateOutlinePict());
  const auto s = clipart(std::move(t));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_partCounts, (std::vector<std::uint32_t>{4, text, 4, lines}));
  EXPECT_EQ(s->m_partColors, (std::vector<std::uint32_t>{3, 5, 20, 7}));
  EXPECT_EQ(s->m_partCmyk, (std::vector<std::uint8_t>{0, 1, 1, 0}));
  EXPECT_EQ(s->m_outline.points.size(), std::size_t{4 + text + 4 + lines});

  auto plain = MakeTable(2, 2, {0, 0, 400, 200});
  plain->m_nLineColor = 12;
  plain->m_bCmykPrint = 1;
  const auto p = clipart(std::move(plain));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_partColors, std::vector<std::uint32_t>{12}) << "uncoloured, empty cells: the lines alone";
  EXPECT_EQ(p->m_partCmyk, std::vector<std::uint8_t>{1});
  EXPECT_EQ(p->m_nCmykState, 1);
}

}  // namespace
