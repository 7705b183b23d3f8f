// The multi-colour symbol: its record in every file version against fixtures written by an
// independent script, damaged records, drawing part by part, the colour rules, the outline
// objects it converts to, the Symbol Properties values, and the handles it shares with the other
// outline shapes.

#include <gtest/gtest.h>

#include <cmath>

#include "design/cut/draw_cut_fuchidore.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/picture/color_symbol.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using plat::Point;
using plat::Rect;

using record_io::Read;
using record_io::ReadData;
using record_io::Write;

// Each test starts from a fresh application, with both object kinds registered and the two global
// drawing settings back at 0. Tests change globals such as the cut pen width without restoring
// them, so this reset is what keeps the tests independent of their order.
class ColorSymbol : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("color_symbol_");
    RegisterColorSymbolTraits();
    RegisterCutFuchidoreTraits();
    g_nPrintKind = 0;
    g_nCutPenWidth = 0;
  }
  // Two parts in a 100 x 100 design box: a square of colour 3 and a triangle of colour 20.
  static std::unique_ptr<CColorSymbol> Make(const Rect& base) {
    // The lists run in parallel. The counts 4 and 3 split the seven points in order, so points 0
    // to 3 belong to the square and 4 to 6 to the triangle. The types have one entry for each
    // point: every run starts with a 6 and ends with a 3. Colours and CMYK flags have one entry
    // for each part.
    auto s = std::make_unique<CColorSymbol>(base);
    s->m_outline.points = {{0, 0}, {50, 0}, {50, 50}, {0, 50}, {60, 60}, {100, 100}, {60, 100}};
    s->m_outline.types = {6, 2, 2, 3, 6, 2, 3};
    s->m_outline.extentWidth = s->m_outline.extentHeight = 100;
    s->m_partCounts = {4, 3};
    s->m_partColors = {3, 20};
    s->m_partCmyk = {0, 1};
    // The state sums up the flags: 0 when no part is CMYK, 1 when all are, 2 when they differ. It
    // is set by hand here, so it must be changed together with the flags.
    s->m_nCmykState = 2;
    return s;
  }
  static std::vector<plat::DisplayItem> DrawnOnPrinter(CFrame& obj) {
    // The technology has to be set before the context is created, because the recording context
    // takes its capabilities from this argument. The items are taken out of the backend because
    // the context ends with this function.
    plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(400, 400);
    caps.technology = plat::DT_RASPRINTER;
    plat::Dc dc = plat::Dc::CreateRecording(caps);
    obj.Draw(dc);
    return static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
  }
};

TEST_F(ColorSymbol, EveryFileVersionReadsTheFieldsItHasAndStoresTheNewestByteForByte) {
  // The expected values that differ between versions; what every fixture has in common is checked
  // in the loop. The flags hold one entry for each of the three parts, whose colours are 3, 20 and
  // 9, so a rule that goes by colour alone marks the middle one.
  struct Case {
    const char* file;
    int code;
    std::vector<std::uint8_t> flags;
    int state;
    int fix;
    std::uint32_t settingB;
  } cases[] = {
      // Before the flags were kept: a process colour (20), or the one CMYK byte, says it.
      {"color_symbol_6.bin", 6, {0, 1, 0}, 2, 0, 0},
      {"color_symbol_1000.bin", 1000, {0, 1, 0}, 2, 1, 0},
      {"color_symbol_1000_cmyk.bin", 1000, {1, 1, 1}, 1, 1, 0},
      {"color_symbol_1310.bin", 1310, {0, 1, 0}, 2, 1, 0},
      {"color_symbol_1400.bin", 1400, {0, 1, 0}, 2, 1, 0},
      {"color_symbol_1410.bin", 1410, {0, 1, 0}, 2, 1, 0},
      {"color_symbol_2100.bin", 2100, {0, 1, 0}, 2, 1, 0},
      {"color_symbol_2200.bin", 2200, {0, 1, 0}, 2, 1, 0x80000001u},
      {"color_symbol_2300.bin", 2300, {0, 1, 0}, 2, 1, 0x80000001u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = ReadData(c.file);
    ASSERT_FALSE(bytes.empty());
    CColorSymbol s;
    EXPECT_EQ(Read(s, bytes, c.code), bytes.size()) << "the whole record and no more";
    // The 16 points are the sum of the part counts checked below, 5 + 4 + 7.
    ASSERT_EQ(s.m_outline.points.size(), 16u);
    EXPECT_EQ(s.m_outline.points[12], (Point{100, 80}));
    EXPECT_EQ(s.m_outline.types[10], 4);
    EXPECT_EQ(s.m_partCounts, (std::vector<std::uint32_t>{5, 4, 7}));
    EXPECT_EQ(s.m_partColors, (std::vector<std::uint32_t>{3, 20, 9}));
    EXPECT_EQ(s.m_outline.extentWidth, 100);
    EXPECT_EQ(s.m_outline.mirror, 1);
    EXPECT_EQ(s.m_partCmyk, c.flags);
    EXPECT_EQ(s.m_nCmykState, c.state);
    EXPECT_EQ(s.m_nFixPosition, c.fix);
    // The two settings arrive together: records that carry the second one have 7 in the first,
    // older ones leave both at 0.
    EXPECT_EQ(s.m_nSettingA, c.settingB != 0 ? 7u : 0u);
    EXPECT_EQ(s.m_nSettingB, c.settingB);
    EXPECT_EQ(s.m_nDrawFlag, 1);
    EXPECT_EQ(s.IsCmykPrint(), c.state);
  }
  // Only the newest fixture can be compared byte for byte, since an older record is written back
  // in the newest layout.
  const auto newest = ReadData("color_symbol_2300.bin");
  CColorSymbol s;
  Read(s, newest, 2300);
  EXPECT_EQ(Write(s), newest);
  const auto empty = ReadData("color_symbol_empty.bin");
  CColorSymbol e;
  EXPECT_EQ(Read(e, empty, 2300), empty.size());
  EXPECT_FALSE(e.HasOutline());
  EXPECT_EQ(Write(e), empty);
}

TEST_F(ColorSymbol, DamagedRecordsAreRefusedNotReadPast) {
  for (const char* name : {"damaged_color_symbol_count.bin", "damaged_color_symbol_runs.bin",
                           "damaged_color_symbol_flags.bin"}) {
    SCOPED_TRACE(name);
    const auto bytes = ReadData(name);
    // An empty buffer could be refused as well, and the test would then pass without ever reaching
    // the damage.
    ASSERT_FALSE(bytes.empty());
    CColorSymbol s;
    EXPECT_THROW(Read(s, bytes, 2300), plat::ArchiveException);
  }
}

TEST_F(ColorSymbol, PrintModesFillEachPartInItsColourAndCutModeStrokesThePath) {
  for (int mode : {1, 2, 4}) {
    SCOPED_TRACE(mode);
    auto s = Make({100, 100, 300, 300});
    s->m_nOutputMode = mode;
    g_nCutPenWidth = 7;
    const auto items = DrawnOnPrinter(*s);
    std::vector<std::uint32_t> fills;
    std::vector<std::size_t> sizes;
    bool stroked = false;
    for (const plat::DisplayItem& i : items) {
      // A fill is recorded as one item that strokes and fills; anything else in the list is taken
      // to be the cut line and must be black.
      if (i.kind == plat::DisplayItem::Kind::StrokeAndFillPath) {
        fills.push_back(i.attrs.brush.color);
        sizes.push_back(i.path.points.size());
        EXPECT_EQ(i.attrs.pen.color, i.attrs.brush.color);
      } else {
        stroked = true;
        EXPECT_EQ(i.attrs.pen.color, RGB(0, 0, 0));
        EXPECT_EQ(i.attrs.pen.width, 7) << "the cut pen of two printer dots";
      }
    }
    if (mode == 2) {
      EXPECT_TRUE(fills.empty());
      EXPECT_TRUE(stroked);
    } else {
      EXPECT_EQ(fills, (std::vector<std::uint32_t>{theApp().GetColorRgb(3), theApp().GetColorRgb(20)}));
      // The square's 4 points and the triangle's 3 each gain one closing point, which gives 5 and
      // 4.
      EXPECT_EQ(sizes, (std::vector<std::size_t>{5, 4})) << "each part only its own run, closed";
    }
  }
  auto hidden = Make({100, 100, 300, 300});
  hidden->m_nOutputMode = 1;
  // A draw flag of 0 hides the symbol even in a mode that would fill its parts.
  hidden->m_nDrawFlag = 0;
  EXPECT_TRUE(DrawnOnPrinter(*hidden).empty());
  CColorSymbol empty({0, 0, 100, 100});
  empty.m_nOutputMode = 1;
  EXPECT_TRUE(DrawnOnPrinter(empty).empty());
}

TEST_F(ColorSymbol, ColourRulesKeepPartsAndStateTogether) {
  // A process colour on mixed parts makes every part CMYK.
  auto s = Make({0, 0, 100, 100});
  EXPECT_TRUE(s->SetColorIndex(15));
  EXPECT_EQ(s->m_partColors, (std::vector<std::uint32_t>{15, 15}));
  EXPECT_EQ(s->m_partCmyk, (std::vector<std::uint8_t>{1, 1}));
  EXPECT_EQ(s->m_nCmykState, 1);
  EXPECT_FALSE(s->SetColorIndex(15)) << "nothing changed";
  // CMYK print off turns process colours into colour 1 and clears every flag.
  auto t = Make({0, 0, 100, 100});
  t->SetCmykPrint(0);
  // Colour 3 is no process colour and stays; only the 20 is replaced.
  EXPECT_EQ(t->m_partColors, (std::vector<std::uint32_t>{3, 1}));
  EXPECT_EQ(t->m_partCmyk, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(t->ComputeCmykState(), 0);
  t->SetCmykPrint(1);
  EXPECT_EQ(t->m_partCmyk, (std::vector<std::uint8_t>{1, 1}));
  // A flag of 2 (from the loader) does not count as CMYK.
  t->m_partCmyk = {2, 0};
  // The state is worked out from the flags alone, so the 2 that Make stored in the field does not
  // matter.
  EXPECT_EQ(t->ComputeCmykState(), 0);
  // A model without process colours takes them away; only the parts whose flag is 0 are used
  // inks.
  auto u = Make({0, 0, 100, 100});
  EXPECT_FALSE(u->AdjustColorIndexForModel(1, Flag(ModelBit::QLPK9))) << "a process-colour model keeps them";
  EXPECT_TRUE(u->AdjustColorIndexForModel(1, ModelFlags{0}));
  EXPECT_EQ(u->m_partColors, (std::vector<std::uint32_t>{3, 1}));
  EXPECT_EQ(u->m_partCmyk, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(u->m_nCmykState, 0);
  auto v = Make({0, 0, 100, 100});
  UsedColorRecord used;
  v->MarkUsedColor(&used);
  EXPECT_EQ(used.flags[3], 1);
  EXPECT_EQ(used.flags[15], 0) << "the CMYK part is no ink of its own";
}

TEST_F(ColorSymbol, ConvertsToAPlainPathAndToCutLines) {
  auto s = Make({100, 100, 300, 300});
  s->m_outline.mirror = 1;
  auto pict = s->CreatePictObject();
  auto* path = dynamic_cast<CColorSymbol*>(pict.get());
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->PartCount(), 0u);
  EXPECT_EQ(path->m_outline.points.size(), 7u);
  // The 200 unit rectangle over an extent of 100 doubles the outline. Point (50, 0) mirrors to x =
  // 100 - 50 = 50, then 50 * 2 + 100 gives 200, and y becomes 0 * 2 + 100.
  EXPECT_EQ(path->m_outline.points[1], (Point{200, 100})) << "mirrored into the rectangle";
  EXPECT_EQ(path->m_outline.extentWidth, 200);
  auto cut = s->CreateCutShape();
  OutlineFields* fields = GetOutlineFields(cut.get());
  ASSERT_NE(fields, nullptr);
  // Here the points are only scaled, (50, 0) to (100, 0), and the mirroring travels as a field.
  // Applying it to the points as well would mirror the shape twice.
  EXPECT_EQ(fields->points[1], (Point{100, 0})) << "unmirrored, relative to the base's corner";
  EXPECT_EQ(fields->mirror, 1);
  ASSERT_NE(s->CreateBorderingShape(), nullptr);
  CColorSymbol empty({0, 0, 100, 100});
  EXPECT_EQ(empty.CreateCutShape(), nullptr);
  EXPECT_EQ(empty.CreateBorderingShape(), nullptr);
}

TEST_F(ColorSymbol, PropertiesApplySizeRotationAndCmykState) {
  auto s = Make({0, 0, 254, 254});
  // The height comes before the width, and 254 units go to one unit of size: 2 gives 508 and 3
  // gives 762. The angle is stored the other way round, 360 - 30 = 330, while 0 stays 0 below.
  s->ApplyProperties(nullptr, 2.0f, 3.0f, 30, 1, 2, true);
  EXPECT_EQ(s->m_rcBase.right - s->m_rcBase.left, 762);
  EXPECT_EQ(s->m_rcBase.bottom - s->m_rcBase.top, 508);
  EXPECT_EQ(s->m_nAngle, 330);
  EXPECT_EQ(s->m_nFixPosition, 1);
  EXPECT_EQ(s->m_partCmyk, (std::vector<std::uint8_t>{0, 1})) << "a mixed box leaves the parts alone";
  s->ApplyProperties(nullptr, 2.0f, 3.0f, 0, 0, 0, true);
  EXPECT_EQ(s->m_nAngle, 0);
  // State 0 does the same as switching CMYK print off, so colour 20 becomes 1.
  EXPECT_EQ(s->m_partColors, (std::vector<std::uint32_t>{3, 1}));
}

// The handles of every outline shape: which corner stays, aspect and symmetric resizes, cursors
// that turn with the shape, and rotation in whole degrees snapped to 15.
TEST_F(ColorSymbol, HandlesResizeTurnAndSnapAsTables) {
  // Handles count clockwise from 1 at the top left, so 3 is the top right, 4 the right side and 5
  // the bottom right. Flag 4 keeps the proportions and flag 8 keeps the centre. In the last row
  // the fixed corner is (100, 200): the right side dragged to 50 passes the left one at 100, and
  // the two are exchanged to keep the rectangle in order.
  struct Resize {
    int handle, x, y;
    std::uint32_t flags;
    Rect expected;
  } resizes[] = {
      {5, 400, 200, 0, {100, 100, 400, 200}},
      {5, 400, 200, 4, {100, 100, 400, 250}},  // 200 x 100 asked to be 300 x 100: 300 x 150
      {6, 500, 300, 4, {100, 100, 300, 300}},  // a middle handle changes one side, aspect or not
      {4, 250, 900, 0, {100, 100, 250, 200}},
      {1, 50, 80, 0, {50, 80, 300, 200}},
      {5, 350, 250, 8, {50, 50, 350, 250}},    // about the centre
      {3, 50, 150, 0, {50, 150, 100, 200}},    // past the fixed corner: the sides turn over
  };
  for (const Resize& r : resizes) {
    SCOPED_TRACE(r.handle);
    auto s = Make({100, 100, 300, 200});
    EXPECT_EQ(s->ResizeByHandle(r.handle, r.x, r.y, nullptr, r.flags), r.expected);
  }
  auto s = Make({100, 100, 300, 200});
  s->m_nTrackAngle = 45;
  // Angles grow counterclockwise, so at 45 degrees the top left handle sits at the left and the
  // top one at the upper left.
  EXPECT_EQ(s->GetHandleCursor(1), kCursorSizeWE) << "turned one handle on";
  EXPECT_EQ(s->GetHandleCursor(2), kCursorSizeNWSE);
  EXPECT_EQ(s->GetHandleCursor(9), kCursorRotation);
  EXPECT_EQ(s->GetHandleCursor(10), kCursorCross);
  // Flag 4 snaps to the nearest 15 degrees. The border between 345 and 360 is 352.5, so 352 goes
  // down and 353 goes up to 360, which is kept as 0. In the same way 7 and 8 fall on either side
  // of 7.5.
  struct Turn {
    double degrees;
    std::uint32_t flags;
    int expected;
  } turns[] = {{30, 0, 30}, {352, 4, 345}, {353, 4, 0}, {7, 4, 0}, {8, 4, 15}, {359, 0, 359}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.degrees);
    // A square centred on the origin makes the pointer's direction the angle itself. The sine is
    // negated because y grows downwards, and the radius of 10000 keeps rounding to whole units far
    // below one degree.
    auto q = Make({-500, -500, 500, 500});
    const double a = t.degrees * 3.141592653589793 / 180;
    q->MoveHandleTo(9, int(std::lround(10000 * std::cos(a))), int(std::lround(-10000 * std::sin(a))), nullptr,
                    t.flags);
    EXPECT_EQ(q->m_nTrackAngle, t.expected);
  }
  // A turn that would carry a corner out of the coordinate range leaves the tracking copy.
  auto big = Make({0, 0, 31000, 31000});
  // The pointer lies 45 degrees up from the centre at 15500. Half the diagonal is about 21920, so
  // a corner would reach about 37420.
  big->MoveHandleTo(9, 15500 + 1000, 15500 - 1000, nullptr, 0);
  EXPECT_EQ(big->m_nTrackAngle, 0);
  CColorSymbol empty({0, 0, 100, 100});
  empty.MoveHandleTo(5, 300, 300, nullptr, 0);
  EXPECT_EQ(empty.m_rcTrackBase, (Rect{0, 0, 100, 100})) << "a symbol without points does not track";
}

TEST_F(ColorSymbol, CopiesCarryEveryPart) {
  auto s = Make({0, 0, 100, 100});
  // Both fields are moved away from their usual values, so a copy that left them at their defaults
  // would be noticed.
  s->m_nSettingA = 4;
  s->m_nDrawFlag = 0;
  auto copy = s->CloneForUndo();
  auto* c = dynamic_cast<CColorSymbol*>(copy.get());
  ASSERT_NE(c, nullptr);
  // Comparing the written records covers every stored field at once, including the part lists.
  EXPECT_EQ(Write(*c), Write(*s));
  s->Mirror(s->m_rcPosition);
  EXPECT_EQ(s->m_outline.mirror, 1);
}

}  // namespace
