/*
 * Checks the binary record of the base drawing object against fixture files, then the object's
 * basic operations. FixtureObject builds in memory the object the files hold, Write stores an
 * object through an archive, and Read loads bytes under a document whose version code and extended
 * flag choose the record form. The record tests play these helpers against each other: written
 * bytes must equal a file, and the fields read must equal FixtureObject's. The object tests that
 * follow need no files; they cover construction, size limits, copying, turning and colours.
 */
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/frame.h"
#include "design/document/tavik_doc.h"
#include "design/document/tests/stand_ins.h"
#include "platform/archive/memory_file.h"

namespace {

using plat::Archive;
using plat::Point;
using plat::Rect;

// A file that cannot be opened yields an empty vector rather than an error, so a missing fixture
// shows up later in the caller.
std::vector<std::uint8_t> ReadFixture(const char* name) {
  std::ifstream in(std::string(TAVIK_TEST_DATA) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The object the fixture script writes as object 0.
CFrame FixtureObject() {
  CFrame f(Rect{10, 20, 110, 80});
  f.m_nLineWidth = 7;
  f.m_nColorIndex = 3;
  f.m_nOutputMode = 4;
  // The four fractions differ from one another, so two of them stored in the wrong order would
  // change the bytes.
  f.m_dGroupLeft = 0.25;
  f.m_dGroupTop = 0.5;
  f.m_dGroupRight = 0.75;
  f.m_dGroupBottom = 1.0;
  f.m_nLineStyle = 0x12345;  // travels as its low 16 bits
  f.m_nFixPosition = 1;
  f.m_nExtra = 0xABCD;
  return f;
}

std::vector<std::uint8_t> Write(CFrame& f) {
  plat::MemoryFile file;
  Archive ar(file, Archive::Mode::store);
  f.Serialize(ar);
  // The bytes are taken while the archive is still alive, so they must reach the file without the
  // archive being closed first.
  return file.Detach();
}

// Reads one record as a document of the given version and form would; returns the bytes used.
std::size_t Read(CFrame& f, const std::vector<std::uint8_t>& bytes, int versionCode, bool extended) {
  CTavikDoc doc;
  doc.m_versionCode = versionCode;
  doc.m_extendedRecords = extended;
  plat::MemoryFile file(bytes);
  Archive ar(file, Archive::Mode::load);
  // The document must be attached before Serialize runs, since the record form depends on its
  // version code and extended flag.
  ar.SetDocument(&doc);
  f.Serialize(ar);
  EXPECT_EQ(f.m_pDocument, &doc);
  // The document dies with this function, so the pointer that loading set is cleared before it
  // dangles.
  f.m_pDocument = nullptr;
  // The position after loading shows how much the record consumed; a reader that takes too much or
  // too little is caught even when the fields look right.
  return std::size_t(file.Position());
}

TEST(FrameRecord, WritesTheFullRecordByteForByte) {
  CFrame f = FixtureObject();
  const auto bytes = Write(f);
  EXPECT_EQ(bytes.size(), kFrameRecordSize);
  EXPECT_EQ(bytes, ReadFixture("frame_170.bin"));
}

// Three lengths are covered: 170 bytes is the full record, 166 lacks the four bytes of m_nExtra,
// and 164 also lacks the two of m_nFixPosition. Fields a form lacks must read as 0.
TEST(FrameRecord, ReadsEachFormByVersionAndExtendedFlag) {
  const struct {
    const char* file;
    int version;
    bool extended;
    std::size_t size;
    int fix, extra;
  } cases[] = {
      {"frame_170.bin", 2000, true, 170, 1, 0xABCD},
      {"frame_170.bin", 2300, true, 170, 1, 0xABCD},
      {"frame_166.bin", 1700, true, 166, 1, 0},
      {"frame_166.bin", 100, true, 166, 1, 0},
      {"frame_164.bin", 3, false, 164, 0, 0},
      {"frame_164.bin", 6, false, 164, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + std::string(" ") + std::to_string(c.version));
    CFrame f;
    EXPECT_EQ(Read(f, ReadFixture(c.file), c.version, c.extended), c.size);
    CFrame expected = FixtureObject();
    EXPECT_EQ(f.m_rcPosition, expected.m_rcPosition);
    EXPECT_EQ(f.m_rcBase, expected.m_rcBase);
    EXPECT_EQ(f.m_ptCenter, expected.m_ptCenter);
    EXPECT_EQ(f.m_rcTrackPosition, expected.m_rcTrackPosition);
    EXPECT_EQ(f.m_ptCorners, expected.m_ptCorners);
    EXPECT_EQ(f.m_nLineWidth, 7);
    EXPECT_EQ(f.m_nColorIndex, 3);
    EXPECT_EQ(f.m_nOutputMode, 4);
    EXPECT_EQ(f.m_dGroupLeft, 0.25);
    EXPECT_EQ(f.m_dGroupBottom, 1.0);
    // Only the low half was stored: 0x12345 & 0xFFFF is 0x2345.
    EXPECT_EQ(f.m_nLineStyle, 0x2345);
    EXPECT_EQ(f.m_nFixPosition, c.fix);
    EXPECT_EQ(f.m_nExtra, c.extra);
    // Written back, every form becomes the full one.
    CFrame again = f;
    // The shorter forms came back with zeros in these two fields, so they are filled in by hand
    // before the comparison with the full file.
    again.m_nFixPosition = 1;
    again.m_nExtra = 0xABCD;
    EXPECT_EQ(Write(again), ReadFixture("frame_170.bin"));
  }
}

TEST(FrameRecord, ShortRecordsEndWithEndOfFile) {
  const auto bytes = ReadFixture("frame_170.bin");
  // Cut inside each field before the corners, and after the corners where the extended fields
  // are still due.
  for (std::size_t cut : {0u, 10u, 40u, 87u, 95u, 120u, 131u, 165u, 169u}) {
    CFrame f;
    // The shorter forms are prefixes of the full record, so bytes 164 and 165 hold m_nFixPosition
    // and 166 to 169 hold m_nExtra. Cut 165 splits the first, cut 169 the second.
    std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
    try {
      Read(f, part, 2300, true);
      ADD_FAILURE() << "cut at " << cut;
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile) << cut;
    }
  }
}

TEST(FrameObject, ConstructorsAndDefaults) {
  CFrame plain(Rect{0, 0, 101, 51});
  // Odd sizes show the rounding of the centre: 50.5 and 25.5 become 50 and 25.
  EXPECT_EQ(plain.m_ptCenter, (Point{50, 25}));
  EXPECT_EQ(plain.m_nColorIndex, 1);
  EXPECT_EQ(plain.m_nOutputMode, 2);
  EXPECT_EQ(plain.m_dGroupRight, 1.0);
  EXPECT_EQ(plain.m_ptCorners[2], (Point{101, 51}));
  EXPECT_EQ(plain.m_pDocument, nullptr);

  CFrame turned(Rect{0, 0, 100, 40}, 90, 0, 0, 15, 4, 1, 0.5);
  EXPECT_EQ(turned.m_nAngle, 90);
  EXPECT_EQ(turned.m_nTrackAngle, 90);
  EXPECT_EQ(turned.m_dGroupTop, 0.5);
  // Not turned until placed.
  EXPECT_EQ(turned.m_ptCorners[1], (Point{100, 0}));
  turned.SetPosition(0, 0, 100, 40);
  EXPECT_EQ(turned.m_rcPosition, (Rect{0, 0, 100, 40}));
  // At 90 degrees the position is the bounding box, and the base has its sides swapped about the
  // same centre (50, 20): 40 wide gives 30 to 70, 100 high gives -30 to 70.
  EXPECT_EQ(turned.m_rcBase, (Rect{30, -30, 70, 70}));

  // An object made to be read starts with the base defaults.
  CFrame fresh;
  CFrame reset = FixtureObject();
  // Cleared by hand, so the comparison does not depend on ResetAttributes touching the rectangles,
  // the line width or the line style.
  reset.m_rcPosition = reset.m_rcBase = reset.m_rcTrackPosition = reset.m_rcTrackBase = {};
  reset.m_nLineWidth = 0;
  reset.m_nLineStyle = 0;
  reset.ResetAttributes();
  EXPECT_EQ(Write(fresh), Write(reset));
}

// The corners may come in either order, and a side of 5 is the least accepted here: 10 to 5
// measures 5 and passes, 10 to 6 measures 4 and fails.
TEST(FrameObject, ValidSizeJudgesAbsoluteSizes) {
  CFrame f;
  EXPECT_FALSE(f.IsValidSize(0, 0, 4, 10));
  EXPECT_TRUE(f.IsValidSize(0, 0, 5, 5));
  EXPECT_TRUE(f.IsValidSize(10, 10, 5, 0));
  EXPECT_FALSE(f.IsValidSize(10, 10, 6, 0));
}

TEST(FrameObject, CopyCloneAndUndoClone) {
  CFrame a = FixtureObject();
  CFrame b;
  // With either argument null nothing is copied, so b keeps the default colour 1.
  b.CopyAttributes(&b, nullptr);
  b.CopyAttributes(nullptr, &a);
  EXPECT_EQ(b.m_nColorIndex, 1);
  // The operation works on its arguments only.
  b.CopyAttributes(&b, &a);
  EXPECT_EQ(b.m_nExtra, 0xABCD);
  // A copy in memory keeps the whole line style, unlike the record.
  EXPECT_EQ(b.m_nLineStyle, 0x12345);

  // A drag in progress: the clone keeps it, the original is reset to its current geometry.
  a.m_rcTrackPosition = {50, 50, 150, 110};
  // Without a document the caller owns the clone; with one, as below, the document holds it and
  // the returned pointer only refers to it.
  std::unique_ptr<CFrame> loose(a.Clone(nullptr));
  EXPECT_EQ(loose->m_rcTrackPosition, (Rect{50, 50, 150, 110}));
  EXPECT_EQ(loose->m_rcPosition, (Rect{10, 20, 110, 80}));
  EXPECT_EQ(a.m_rcTrackPosition, a.m_rcPosition);

  CTavikDoc doc;
  CFrame* held = a.Clone(&doc);
  ASSERT_EQ(doc.m_objects.size(), 1u);
  EXPECT_EQ(doc.m_objects[0].get(), held);
  EXPECT_EQ(held->m_pDocument, &doc);

  const auto undo = a.CloneForUndo();
  EXPECT_EQ(undo->GetRuntimeClass(), &CFrame::runtimeClass);
  EXPECT_EQ(undo->m_nExtra, a.m_nExtra);
  EXPECT_TRUE(doc.IsModified());
}

TEST(FrameObject, MirrorAndTurnRebuildFromTheBase) {
  CFrame f(Rect{0, 0, 100, 40});
  f.Mirror(f.m_rcPosition);
  // Mirroring turns 0 into 360, not back into 0. That is why the object counts as rotated yet not
  // as tilted.
  EXPECT_EQ(f.m_nAngle, 360);
  EXPECT_TRUE(f.IsRotated());
  EXPECT_FALSE(f.IsTilted());
  CFrame g(Rect{0, 0, 100, 40});
  g.Rotate90(g.m_rcPosition);
  EXPECT_EQ(g.m_nAngle, 270);
  EXPECT_EQ(g.m_rcPosition, (Rect{30, -30, 70, 70}));
  EXPECT_TRUE(g.IsTilted());
}

TEST(FrameObject, ColourOperations) {
  CFrame f;
  // The default index is already 1, so setting it again reports no change.
  EXPECT_FALSE(f.SetColorIndex(1));
  EXPECT_TRUE(f.SetColorIndex(38));
  UsedColorRecord used;
  f.MarkUsedColor(&used);
  EXPECT_EQ(used.flags[11], 1);
  UsedColorRecord none;
  f.SetColorIndex(20);
  f.MarkUsedColor(&none);
  EXPECT_EQ(std::count(none.flags.begin(), none.flags.end(), 1), 0);
  EXPECT_EQ(f.IsCmykPrint(), -1);
}

}  // namespace
