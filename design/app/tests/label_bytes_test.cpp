// The bytes of a saved label stay what they were: a label with an object of every stored class
// (texts with long and non-ASCII strings, a table, groups within groups) saves to exactly the
// bytes of data/every_object_kind.lpb, which an earlier build of the writer made, and that file
// opens and saves to exactly the bytes that build saved it to, so the reader takes every field.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/archtext/draw_arc_rect.h"
#include "design/archtext/draw_arc_text.h"
#include "design/barcode/draw_bar_code.h"
#include "design/bordertext/draw_frame_text.h"
#include "design/cut/draw_cut_frame.h"
#include "design/cut/draw_cut_fuchidore.h"
#include "design/cut/draw_cut_wire_marking.h"
#include "design/cut/senbun_cut.h"
#include "design/datetime/draw_time_box.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/dxf/draw_dxf.h"
#include "design/dxf/draw_dxf_text.h"
#include "design/linetext/draw_line_text.h"
#include "design/mergepict/merge_image_obj.h"
#include "design/mergepict/merge_symbol_obj.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/ole/draw_ole_obj.h"
#include "design/picture/color_symbol.h"
#include "design/picture/draw_image_obj.h"
#include "design/picture/draw_pict.h"
#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_cloud.h"
#include "design/shapes/draw_poly.h"
#include "design/shapes/draw_tora.h"
#include "design/table/draw_table.h"
#include "design/table/table_cell.h"
#include "design/text/draw_text.h"
#include "platform/archive/memory_file.h"

namespace {

constexpr ModelFlags kK9 = ModelFlags{1} << 23;

// Every class of drawing object a label file can hold (their headers above enter them all into
// the class table, whether or not the program's own code names them).
constexpr const char* kClassNames[] = {
    "CFrame",          "CDrawRect",          "CGroupFrame",       "CDrawText",        "CDrawArrow",
    "CDrawTora",       "CDrawCloud",         "CDrawPoly",         "CDrawBomb",        "CDrawTimeBox",
    "CDrawFrameText",  "CDrawBarCode",       "CDrawMergeText",    "CDrawArcText",     "CDrawArcRect",
    "CMergeImageObj",  "CMergeSymbolObj",    "CSenbunCut",        "CDrawWakuCut",     "CDrawCutFuchidore",
    "CDrawCutFrame",   "CDrawCutWireMarking", "CDrawLineText",    "CDrawTable",       "CTableCell",
    "CTableUnionCell", "CDrawOleObj",        "CDrawPict",         "CColorSymbol",     "CDrawImageObj",
    "CDrawDxf",        "CDrawDxfArc",        "CDrawDxfCircle",    "CDrawDxfEllipse",  "CDrawDxfLine",
    "CDrawDxfPolyLine", "CDrawDxfSolid",     "CDrawDxfSpline",    "CDrawDxfSpline2",  "CDrawDxfSpline3",
    "CDrawDxfMLine",   "CDrawDxfMLine2",     "CDrawDxfGroup",     "CDrawDxfText",
};

// A new object of the named class with its common record filled with values of its own.
std::unique_ptr<CFrame> MakeObject(const char* className, int n) {
  const plat::RuntimeClass* cls = plat::RuntimeClass::FromName(className);
  if (cls == nullptr) return nullptr;
  std::unique_ptr<plat::Object> object = cls->CreateObject();
  auto* frame = dynamic_cast<CFrame*>(object.get());
  if (frame == nullptr) return nullptr;
  object.release();
  std::unique_ptr<CFrame> obj(frame);
  const int x = 100 + 37 * n, y = 200 + 11 * n;
  obj->m_rcPosition = {x, y, x + 300 + n, y + 120};
  obj->m_rcBase = {x + 1, y + 2, x + 290, y + 110 + n};
  obj->m_nAngle = (15 * n) % 360;
  obj->m_ptCenter = {x + 150, y + 60};
  obj->m_rcTrackPosition = {x - 3, y - 4, x + 301, y + 125};
  obj->m_rcTrackBase = {x - 5, y, x + 280, y + 100};
  obj->m_nTrackAngle = (30 * n) % 360;
  obj->m_ptTrackCenter = {x + 140, -y};
  obj->m_nLineWidth = std::uint16_t(10 + n);
  obj->m_nColorIndex = 1 + n % 9;
  obj->m_nOutputMode = 1 + n % 3;
  obj->m_dGroupLeft = 0.125 * (n % 4);
  obj->m_dGroupTop = 1.0 / (n + 3);
  obj->m_dGroupRight = 0.75;
  obj->m_dGroupBottom = 1.0 - 1.0 / (n + 7);
  obj->m_nLineStyle = n % 5;
  obj->m_ptCorners = {plat::Point{x, y}, plat::Point{x + 300, y - n}, plat::Point{x + 310, y + 120},
                      plat::Point{x - n, y + 121}};
  obj->m_nFixPosition = n % 2;
  obj->m_nExtra = 0x01020304 * (n % 3);
  if (auto* text = dynamic_cast<CDrawText*>(obj.get())) {
    text->m_strFaceName = u"Liberation Sans";
    // Past 255 characters the stored length takes its longer form.
    text->m_strText = u"Stra\u00dfe \u65e5\u672c " + std::u16string(300, char16_t(u'a' + n % 26));
    text->m_nCharCount = std::uint16_t(text->m_strText.size());
    text->m_strExtra = u"extra";
    text->m_aLines = {u"first line", u"", u"\u00e9t\u00e9"};
  }
  if (auto* stamp = dynamic_cast<CDrawTimeBox*>(obj.get())) {
    stamp->m_nYear = 2026, stamp->m_nMonth = 12, stamp->m_nDay = 18, stamp->m_nHour = 15, stamp->m_nMinute = 20;
  }
  if (auto* table = dynamic_cast<CDrawTable*>(obj.get())) {
    // A table as the program makes one: on its rectangle, with its grid of cells.
    auto made = std::make_unique<CDrawTable>(table->m_rcBase);
    made->CreateGrid(2, 2, 2, 2, 10, 10, made->m_rcBase, made->m_rcBase);
    made->UpdateCells();
    return made;
  }
  return obj;
}

std::vector<std::uint8_t> Stored(CTavikDoc& doc) {
  plat::MemoryFile file;
  doc.Store(file);
  return file.Detach();
}

std::vector<std::uint8_t> AsBytes(const std::vector<char>& chars) { return {chars.begin(), chars.end()}; }

TEST(LabelBytes, EveryObjectKindSavesToTheStoredBytesAndOpensAndSavesToThemAgain) {
  StartedApp started("label_bytes", kK9);
  ASSERT_TRUE(started.started);
  CTavikDoc& doc = *started.frame().GetDocument();

  int n = 0;
  for (const char* name : kClassNames) {
    std::unique_ptr<CFrame> obj = MakeObject(name, n++);
    ASSERT_TRUE(obj) << name;
    doc.AddObject(std::move(obj));
  }
  // A group of a shape and a text, and a group holding that group and another object.
  auto inner = std::make_unique<CGroupFrame>();
  inner->AddMember(MakeObject("CDrawRect", n++));
  inner->AddMember(MakeObject("CDrawText", n++));
  auto outer = std::make_unique<CGroupFrame>();
  outer->AddMember(std::move(inner));
  outer->AddMember(MakeObject("CDrawArrow", n++));
  doc.AddObject(std::move(outer));

  // Opening normalises a few fields (shape names in the program's language, a time stamp's
  // text): the opened label saves to the second file.
  const std::filesystem::path data = std::filesystem::path(TAVIK_APP_TEST_DIR) / "data";
  const std::vector<std::uint8_t> saved = AsBytes(ReadBytes(data / "every_object_kind.lpb"));
  const std::vector<std::uint8_t> reopened = AsBytes(ReadBytes(data / "every_object_kind_reopened.lpb"));
  ASSERT_FALSE(saved.empty());
  ASSERT_FALSE(reopened.empty());
  // Saving leaves a time stamp's alignment as its dialog sets it: the label is saved once.
  EXPECT_EQ(Stored(doc), saved);

  doc.LoadFromFile(data / "every_object_kind.lpb");
  ASSERT_EQ(doc.GetObjects().size(), std::size(kClassNames) + 1);
  EXPECT_EQ(Stored(doc), reopened);
}

}  // namespace
