// The arch text record in every file version against fixtures written by an independent script,
// damaged records, defaults, copies, scaling into a new frame, and an arch text saved and opened
// through the real document.

#include <filesystem>

#include "design/archtext/tests/arc_text_fixture.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"

namespace arc_text_test {
namespace {

using plat::Rect;

class ArcTextRecord : public ArcTextTest {};

TEST_F(ArcTextRecord, EveryFileVersionReadsTheFieldsItHas) {
  struct Case {
    int code;
    bool cmyk, bold;
  } cases[] = {{6, false, false},  {999, false, false}, {1000, true, false},
               {1099, true, false}, {1100, true, true},  {2300, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::vector<std::uint8_t> bytes = ReadData("arc_text_" + std::to_string(c.code) + ".bin");
    ASSERT_FALSE(bytes.empty());
    CDrawArcText t;
    EXPECT_EQ(Read(t, bytes, c.code), bytes.size()) << "the whole record and no more";
    EXPECT_EQ(t.arcRect, (Rect{-5, 10, 1995, 1210}));
    EXPECT_EQ(t.charSpacing, 17.25);
    EXPECT_EQ(t.textEquality, 0);
    EXPECT_EQ(t.italic, 1);
    EXPECT_EQ(t.mirrored, 1);
    EXPECT_EQ(t.vertical, 1);
    EXPECT_EQ(t.charHeight, 240);
    EXPECT_EQ(t.widthPercent, 85);
    EXPECT_EQ(t.reverseOrder, 1);
    EXPECT_EQ(t.faceName, u"Liberation Serif");
    EXPECT_EQ(t.text, u"Arc \u00c4\u65e5");
    EXPECT_EQ(t.textLength, 6);
    EXPECT_EQ(t.trackCharHeight, 230);
    EXPECT_EQ(t.startAngle, 200);
    EXPECT_EQ(t.endAngle, 340);
    EXPECT_EQ(t.outward, 1);
    EXPECT_EQ(t.textOffset, 12);
    EXPECT_EQ(t.cmykPrint, c.cmyk ? 1 : 0);
    EXPECT_EQ(t.bold, c.bold ? 1 : 0);
  }
}

// Storing writes all nineteen fields: the newest fixture byte for byte, each flag as its low
// byte; the odd values (longest text, empty face, extreme rectangle) likewise.
TEST_F(ArcTextRecord, StoredRecordsMatchTheIndependentLayout) {
  for (const char* name : {"arc_text_2300.bin", "arc_text_odd.bin"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> expected = ReadData(name);
    CDrawArcText t;
    ASSERT_EQ(Read(t, expected, 2300), expected.size());
    EXPECT_EQ(Write(t), expected);
  }
  CDrawArcText odd;
  Read(odd, ReadData("arc_text_odd.bin"), 2300);
  EXPECT_EQ(odd.text.size(), 255u);
  EXPECT_EQ(odd.textLength, 255);
  EXPECT_EQ(odd.faceName, u"");
  EXPECT_EQ(odd.arcRect, (Rect{INT32_MIN, 0, INT32_MAX, 1}));
  odd.bold = 0x101;  // only the low byte goes to the file
  CDrawArcText back;
  Read(back, Write(odd), 2300);
  EXPECT_EQ(back.bold, 1);
}

TEST_F(ArcTextRecord, DamagedRecordsAreRefusedAndLongCountsCut) {
  for (const char* name : {"damaged_arc.bin", "damaged_face.bin", "damaged_angles.bin"}) {
    CDrawArcText t;
    try {
      Read(t, ReadData(name), 2300);
      ADD_FAILURE() << name << " was read";
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile) << name;
    }
  }
  // A count past the text is cut to it, and the rest of the record is read.
  const std::vector<std::uint8_t> bytes = ReadData("long_count_2300.bin");
  CDrawArcText t;
  EXPECT_EQ(Read(t, bytes, 2300), bytes.size());
  EXPECT_EQ(t.textLength, t.text.size());
}

TEST_F(ArcTextRecord, NewObjectsTakeTheirDefaultsAndCopiesCarryEverything) {
  g_strCurrentFontName = u"Liberation Mono";
  CDrawArcText t(Rect{0, 0, 400, 300});
  EXPECT_EQ(t.faceName, u"Liberation Mono") << "the last face used";
  EXPECT_TRUE(t.text.empty());
  EXPECT_EQ(t.textLength, 0);
  EXPECT_EQ(t.charHeight, 150);
  EXPECT_EQ(t.trackCharHeight, 150);
  EXPECT_EQ(t.widthPercent, 100);
  EXPECT_EQ(t.charSpacing, 30.0);
  EXPECT_EQ(t.textEquality, 1);
  EXPECT_EQ(t.startAngle, 180);
  EXPECT_EQ(t.endAngle, 0);
  EXPECT_EQ(t.arcRect, Rect{});
  EXPECT_EQ(t.m_nLineWidth, 0);
  EXPECT_EQ(t.GetHandleCount(), 12);
  EXPECT_TRUE(IsObjectKind(&t, ObjectKind::ArcText));

  CDrawArcText source;
  Read(source, ReadData("arc_text_2300.bin"), 2300);
  EXPECT_EQ(Write(*source.CloneForUndo()), Write(source));
  // A clone takes the drag in progress; the source goes back to its committed state.
  source.trackCharHeight = 99;
  source.m_rcTrackBase = {1, 2, 3, 4};
  const auto corners = source.m_ptCorners;
  source.m_ptCorners = {};
  std::unique_ptr<CFrame> clone(source.Clone(nullptr));
  EXPECT_EQ(static_cast<CDrawArcText&>(*clone).trackCharHeight, 99);
  EXPECT_EQ(source.trackCharHeight, source.charHeight);
  EXPECT_EQ(source.m_rcTrackBase, source.m_rcBase);
  EXPECT_EQ(source.m_ptCorners, corners);
  // Into another class only the drawing-object part goes.
  CFrame plain;
  source.CopyAttributes(&plain, &source);
  EXPECT_EQ(plain.m_rcBase, source.m_rcBase);
  source.Mirror(source.m_rcPosition);
  source.Mirror(source.m_rcPosition);
  EXPECT_EQ(source.mirrored, 1) << "mirrored twice";
}

// Scaling into a new frame keeps the characters inside it: the two rectangles of the worked
// example, and an offset that the size must stay above.
TEST_F(ArcTextRecord, ScalingKeepsTheCharactersInsideTheFrame) {
  struct Case {
    Rect to;
    int offset;
    Rect base;
    int size;
  } cases[] = {
      {{0, 0, 100, 400}, 0, {0, 0, 100, 400}, 30},
      {{0, 0, 40, 40}, 0, {0, 0, 60, 60}, 10},
      {{0, 0, 110, 400}, 20, {0, 0, 122, 400}, 41},
  };
  for (const Case& c : cases) {
    CDrawArcText t(Rect{0, 0, 1000, 1000});
    t.textOffset = c.offset;
    EXPECT_TRUE(t.ScaleToRect(nullptr, c.to, t.m_rcPosition));
    EXPECT_EQ(t.m_rcBase, c.base);
    EXPECT_EQ(t.charHeight, c.size);
    EXPECT_EQ(t.trackCharHeight, c.size);
  }
  CDrawArcText t(Rect{0, 0, 1000, 1000});
  EXPECT_FALSE(t.ScaleToRect(nullptr, {0, 0, 0, 50}, t.m_rcPosition)) << "nothing to scale into";
  EXPECT_EQ(t.m_rcBase, (Rect{0, 0, 1000, 1000}));
  // Committing a drag takes the dragged size only when there is text.
  t.trackCharHeight = 80;
  t.EndTrack(nullptr, 0);
  EXPECT_EQ(t.charHeight, 150);
  t.text = u"A";
  t.textLength = 1;
  t.EndTrack(nullptr, 0);
  EXPECT_EQ(t.charHeight, 80);
}

// An arch text goes into a label file on disk and comes back whole through the document's open.
TEST_F(ArcTextRecord, SavedAndOpenedThroughTheDocument) {
  CTavikDoc doc;
  auto* t = static_cast<CDrawArcText*>(doc.AddObject(Make(u"Round about", {100, 100, 1100, 800})));
  t->outward = 1;
  t->startAngle = 225;
  t->endAngle = 315;
  const auto path = std::filesystem::path(testing::TempDir()) / "arc_text.lpb";
  doc.SaveToFile(path);
  CTavikDoc back;
  back.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(back.m_objects.size(), 1u);
  auto* opened = dynamic_cast<CDrawArcText*>(back.m_objects.front().get());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(Write(*opened), Write(*t));
}

}  // namespace
}  // namespace arc_text_test
