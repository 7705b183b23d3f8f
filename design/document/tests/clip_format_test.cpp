// The clipboard format of drawing objects: its bytes are the object list of a label file, it
// reads back into objects of the receiving document, and damaged or foreign data is refused
// whole.

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "design/document/clip_format.h"
#include "design/document/page_record.h"
#include "design/document/tests/objects_fixture.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"
#include "platform/base/le_bytes.h"

namespace obj_test {
namespace {

class ClipFormat : public ObjectsTest {
 protected:
  // A shape as the creation tools make it: named in the program's language, which is what a
  // reader gives every shape it reads.
  static std::unique_ptr<CDrawRect> Shape(const plat::Rect& r, int kind = CDrawRect::kRectangle) {
    auto shape = std::make_unique<CDrawRect>(r);
    shape->m_nShapeKind = kind;
    shape->m_strName = CDrawRect::DisplayName(kind);
    return shape;
  }
  // A rectangle, an ellipse with every common field set apart from its default, and a group.
  void Fill(CTavikDoc& d) {
    auto rect = Shape({10, 20, 300, 400});
    rect->m_nColorIndex = 3;
    d.AddObject(std::move(rect));
    auto ellipse = Shape({-50, 60, 700, 90}, CDrawRect::kEllipse);
    ellipse->m_nAngle = 30;
    ellipse->m_nLineWidth = 7;
    ellipse->m_nLineStyle = 2;
    ellipse->m_nFixPosition = 1;
    ellipse->m_nExtra = 0x12345678;
    ellipse->m_dGroupLeft = 0.25;
    d.AddObject(std::move(ellipse));
    auto group = std::make_unique<CGroupFrame>();
    group->AddMember(Shape({0, 0, 100, 100}));
    group->AddMember(Shape({200, 0, 300, 50}, CDrawRect::kRoundRect));
    d.AddObject(std::move(group));
  }
  static std::vector<std::uint8_t> FileBytes(CTavikDoc& d) {
    plat::MemoryFile file;
    d.Store(file);
    return file.Detach();
  }
};

TEST_F(ClipFormat, TheDataIsTheObjectListOfALabelFile) {
  CTavikDoc source;
  Fill(source);
  const auto data = WriteClipObjects(source.GetObjectPointers());
  const auto file = FileBytes(source);
  const std::size_t list = CTavikDoc::kHeaderSize + PageRecord::kSize;
  ASSERT_GT(file.size(), list + data.size());
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + list, file.begin() + std::ptrdiff_t(list + data.size())), data);
  // The list ends there: the file's OLE item count follows.
  EXPECT_EQ(plat::GetU32(std::span(file), list + data.size()), 0u);
  EXPECT_EQ(plat::GetU16(std::span(data), 0), 3) << "count";
  EXPECT_EQ(WriteClipObjects({}), (std::vector<std::uint8_t>{0, 0}));
}

TEST_F(ClipFormat, ReadsBackEveryFieldIntoTheReceivingDocument) {
  CTavikDoc source;
  Fill(source);
  const auto data = WriteClipObjects(source.GetObjectPointers());
  // A document opened from a file without the extended fields still reads the current layout.
  CTavikDoc target;
  target.m_extendedRecords = false;
  auto block = data;
  block.resize(4096, 0xCD);  // the block may be longer than its data
  CTavikDoc::ObjectList objects = ReadClipObjects(block, target);
  EXPECT_TRUE(target.m_extendedRecords);
  ASSERT_EQ(objects.size(), 3u);
  std::vector<CFrame*> read;
  for (const auto& obj : objects) {
    EXPECT_EQ(obj->m_pDocument, &target);
    read.push_back(obj.get());
  }
  EXPECT_EQ(WriteClipObjects(read), data);
  EXPECT_EQ(dynamic_cast<CGroupFrame&>(*objects[2]).m_members.size(), 2u);
  EXPECT_TRUE(target.GetObjects().empty()) << "the caller adds them";
  EXPECT_TRUE(ReadClipObjects(std::vector<std::uint8_t>{0, 0}, target).empty());
}

// The object list of the current-version label file written by tests/data/make_label_files.py
// straight from the byte layout: two plain objects, the second by class reference.
TEST_F(ClipFormat, AListWrittenApartReadsAndWritesBackByteForByte) {
  std::ifstream in(TAVIK_SOURCE_DIR "/design/document/tests/data/v2300__ST2_30.lpb", std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  const std::size_t list = CTavikDoc::kHeaderSize + PageRecord::kSize;
  ASSERT_GT(file.size(), list + 4);
  const std::vector<std::uint8_t> data(file.begin() + std::ptrdiff_t(list), file.end() - 4);  // the OLE count follows
  CTavikDoc target;
  CTavikDoc::ObjectList objects = ReadClipObjects(data, target);
  ASSERT_EQ(objects.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const CFrame& o = *objects[std::size_t(k)];
    EXPECT_EQ(o.m_rcPosition, (plat::Rect{10 + k, 20, 110 + k, 80}));
    EXPECT_EQ(o.m_rcBase, o.m_rcPosition);
    EXPECT_EQ(o.m_nLineWidth, 7);
    EXPECT_EQ(o.m_nColorIndex, 3 + k);
    EXPECT_EQ(o.m_nOutputMode, 4);
    EXPECT_EQ(o.m_dGroupLeft, 0.25);
    EXPECT_EQ(o.m_dGroupBottom, 1.0);
    EXPECT_EQ(o.m_nLineStyle, 0x2345);
    EXPECT_EQ(o.m_nFixPosition, 1);
    EXPECT_EQ(o.m_nExtra, 0xABCDu);
  }
  const std::vector<CFrame*> read = {objects[0].get(), objects[1].get()};
  EXPECT_EQ(WriteClipObjects(read), data);
}

TEST_F(ClipFormat, DamagedOrForeignDataIsRefusedWhole) {
  CTavikDoc source;
  Fill(source);
  const auto data = WriteClipObjects(source.GetObjectPointers());
  CTavikDoc target;
  const int liveBefore = Live();
  for (std::size_t cut = 0; cut < data.size(); ++cut) {
    EXPECT_THROW(ReadClipObjects(std::span(data).first(cut), target), plat::ArchiveException) << cut;
  }
  EXPECT_EQ(Live(), liveBefore);

  auto cause = [&](const std::vector<std::uint8_t>& bytes) {
    try {
      ReadClipObjects(bytes, target);
    } catch (const plat::ArchiveException& e) {
      return e.cause();
    }
    return plat::ArchiveCause::none;
  };
  // count 1, new class "CTavikDoc" schema 0: not a drawing object.
  const std::string doc = "CTavikDoc";
  std::vector<std::uint8_t> document = {1, 0, 0xFF, 0xFF, 0, 0, std::uint8_t(doc.size()), 0};
  document.insert(document.end(), doc.begin(), doc.end());
  EXPECT_EQ(cause(document), plat::ArchiveCause::badClass);
  // A class nobody knows.
  std::vector<std::uint8_t> unknown = {1, 0, 0xFF, 0xFF, 0, 0, 3, 0, 'C', 'X', 'Y'};
  EXPECT_EQ(cause(unknown), plat::ArchiveCause::badClass);
  // The first object listed twice (a reference to index 2: class 1, object 2).
  std::vector<std::uint8_t> twice = data;
  twice[0] = 4;
  twice.insert(twice.end(), {2, 0});
  EXPECT_EQ(cause(twice), plat::ArchiveCause::badIndex);
  // A null entry.
  EXPECT_EQ(cause({1, 0, 0, 0}), plat::ArchiveCause::badIndex);
  // A count far beyond the data.
  EXPECT_EQ(cause({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), plat::ArchiveCause::endOfFile);
  EXPECT_TRUE(target.GetObjects().empty());
}

}  // namespace
}  // namespace obj_test
