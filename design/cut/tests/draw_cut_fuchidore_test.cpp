// The bordering cut line: its record against fixtures written by an independent script, damaged
// records, drawing in each output mode and on models without a cutter, the cut pen, hit testing
// inside the turned rectangle, the handles, and copies.

#include <gtest/gtest.h>

#include "design/cut/draw_cut_fuchidore.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/draw_record.h"
#include "design/document/tests/object_record_io.h"
#include "design/picture/draw_pict.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using plat::Point;
using plat::Rect;
using record_io::Read;
using record_io::ReadData;
using record_io::Write;

class CutLine : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("cut_line_");
    RegisterPictTraits();
    RegisterCutFuchidoreTraits();
    g_nPrintKind = 0;
    g_nCutPenWidth = 0;
  }
  // A square loop of 200 x 200 reference units on `base`.
  static std::unique_ptr<CDrawCutFuchidore> Make(const Rect& base) {
    auto line = std::make_unique<CDrawCutFuchidore>(base);
    line->m_outline.points = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    line->m_outline.types = {6, 2, 2, 3};
    line->m_outline.extentWidth = line->m_outline.extentHeight = 200;
    return line;
  }
  // What drawing `line` on a printer or on the screen records.
  static std::vector<plat::DisplayItem> Drawn(CFrame& line, bool printing) {
    return draw_record::Drawn(line, printing);
  }
};

TEST_F(CutLine, RecordReadsWholeAndStoresByteForByte) {
  for (int code : {6, 2300}) {
    SCOPED_TRACE(code);
    const auto bytes = ReadData("cut_fuchidore_" + std::to_string(code) + ".bin");
    ASSERT_FALSE(bytes.empty());
    CDrawCutFuchidore line;
    EXPECT_EQ(Read(line, bytes, code), bytes.size());
    EXPECT_EQ(line.m_outline.points.size(), 9u);
    EXPECT_EQ(line.m_outline.types[3], 4);
    EXPECT_EQ(line.m_outline.extentHeight, 200);
    EXPECT_EQ(line.m_outline.mirror, code == 2300 ? 1 : 0);
    EXPECT_EQ(line.m_nDialogKind, 4);
  }
  const auto newest = ReadData("cut_fuchidore_2300.bin");
  CDrawCutFuchidore line;
  Read(line, newest, 2300);
  const auto written = Write(line);
  EXPECT_EQ(written, newest);
  // Nine bytes a point and sixteen more after the common record.
  CDrawCutFuchidore bare;
  EXPECT_EQ(written.size() - Write(bare).size(), 9u * 9u);

  const auto damaged = ReadData("damaged_cut_fuchidore_count.bin");
  CDrawCutFuchidore hostile;
  try {
    Read(hostile, damaged, 2300);
    ADD_FAILURE() << "a count beyond the record was read";
  } catch (const plat::ArchiveException& e) {
    EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
  }
}

// The line draws only where the output mode cuts, and nowhere on a model without a cutter; the
// pen is the cut colour, two printer dots wide when printing and 0 wide in the preview.
TEST_F(CutLine, DrawsForTheCutterOnly) {
  struct Case {
    int mode;
    ModelFlags model;
    bool md16;
    bool printing;
    short printKind;
    bool drawn;
    int width;
  } cases[] = {
      {2, 0, false, false, 0, true, 0},
      {4, 0, false, true, 0, true, 9},
      {2, 0, false, true, 9, true, 0},
      {1, 0, false, false, 0, false, 0},
      {1, 0, false, true, 0, false, 0},
      {2, Flag(ModelBit::QLPA13), false, false, 0, false, 0},
      {2, Flag(ModelBit::QLPA13), true, false, 0, true, 0},
      {2, Flag(ModelBit::VN1AJ) | Flag(ModelBit::QLPK9), false, false, 0, false, 0},
      {4, Flag(ModelBit::VN1AJ2), false, true, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " model " << c.model << " printing " << c.printing);
    theApp().m_modelFlags = c.model;
    theApp().m_modelInfo = CModelInfo();
    if (c.md16) {
      ASSERT_TRUE(theApp().m_modelInfo.LoadFrom([](void* record) {
        static_cast<std::uint8_t*>(record)[452] = 1;  // the cutter option
        return 0;
      }));
    }
    g_nPrintKind = c.printKind;
    g_nCutPenWidth = 9;
    auto line = Make({100, 100, 300, 300});
    line->m_nOutputMode = c.mode;
    const auto items = Drawn(*line, c.printing);
    EXPECT_EQ(!items.empty(), c.drawn);
    for (const plat::DisplayItem& i : items) {
      EXPECT_EQ(i.attrs.pen.color, RGB(51, 204, 204));
      EXPECT_EQ(i.attrs.pen.width, c.width);
    }
  }
}

// A click inside the turned base rectangle but away from the outline hits the line; the
// outline is never tested itself.
TEST_F(CutLine, HitsInsideTheTurnedRectangle) {
  auto line = Make({1000, 1000, 1400, 1200});
  line->m_nAngle = 45;
  line->SetPosition(1000, 1000, 1400, 1200);
  EXPECT_TRUE(line->Intersects({1195, 1095, 1205, 1105}));
  EXPECT_FALSE(line->Intersects({1010, 1010, 1020, 1020})) << "a corner of the unturned box";
}

// Handles: Shift keeps the proportions, Ctrl resizes about the centre; a line without points
// shows no band and keeps its tracking copies. Mirroring twice gives the outline back and the
// stored points never change.
TEST_F(CutLine, HandlesMirrorAndCopies) {
  auto line = Make({0, 0, 200, 100});
  line->MoveHandleTo(5, 300, 120, nullptr, 4);
  EXPECT_EQ(line->m_rcTrackBase, (Rect{0, 0, 300, 150}));
  line->MoveHandleTo(5, 150, 100, nullptr, 8);
  EXPECT_EQ(line->m_rcTrackBase, (Rect{50, 0, 150, 100}));
  EXPECT_EQ(line->GetHandleCursor(9), kCursorRotation);

  auto mirrored = Make({0, 0, 200, 100});
  mirrored->m_outline.points = {{0, 0}, {200, 100}, {0, 200}};
  mirrored->m_outline.types = {6, 2, 3};
  const auto stored = mirrored->m_outline.points;
  const auto shown = mirrored->ShownOutline();
  mirrored->Mirror({0, 0, 1000, 1000});
  EXPECT_NE(mirrored->ShownOutline(), shown);
  mirrored->Mirror({0, 0, 1000, 1000});
  EXPECT_EQ(mirrored->ShownOutline(), shown);
  EXPECT_EQ(mirrored->m_outline.points, stored);

  CDrawCutFuchidore empty({0, 0, 200, 100});
  empty.TrackRect({10, 10, 210, 110}, nullptr);
  EXPECT_EQ(empty.m_rcTrackBase, (Rect{0, 0, 200, 100}));
  std::unique_ptr<CFrame> printable = empty.CreatePrintShape(1);
  ASSERT_NE(dynamic_cast<CDrawPict*>(printable.get()), nullptr);
  EXPECT_FALSE(static_cast<CDrawPict&>(*printable).HasOutline());

  EXPECT_FALSE(line->SetColorIndex(7)) << "a cut line reports no colour change";
  EXPECT_EQ(line->m_nColorIndex, 7);
  std::unique_ptr<CFrame> copy = line->CloneForUndo();
  EXPECT_EQ(Write(*copy), Write(*line));
}

}  // namespace
