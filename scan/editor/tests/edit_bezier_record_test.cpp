// The outline record (the editor's copy buffer as the clipboard holds it) against bytes written
// by Python's struct module, its count escape at 65535 included; short or lying records are
// refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/archive/memory_file.h"
#include "scan/editor/edit_bezier.h"

namespace scan {
namespace {

namespace fs = std::filesystem;

// Coordinates take both signs and the types cycle 6, 4, 4, 0x105. The last does not fit in one
// byte, so a record that cut types down to a byte would not read back equal.
std::vector<TAG_BezierArrayEx> Points(int n) {
  std::vector<TAG_BezierArrayEx> points;
  for (int i = 0; i < n; ++i) {
    const std::uint32_t types[4] = {6, 4, 4, 0x105};
    points.push_back({i * 7 - 300, 1000 - i * 3, types[i % 4]});
  }
  return points;
}

// The inner scope flushes and ends the archive before the file's bytes are taken; bytes still held
// by the archive would otherwise be absent from the copy.
std::vector<std::uint8_t> Store(const std::vector<TAG_BezierArrayEx>& clip) {
  CEditBezier editor;
  editor.m_clip = clip;
  plat::MemoryFile file;
  {
    plat::Archive ar(file, plat::Archive::Mode::store);
    editor.Serialize(ar);
    ar.Flush();
  }
  return {file.Data().begin(), file.Data().end()};
}

// An exception from Serialize passes to the caller and the editor dies with it, so tests that look
// at the buffer after a failure build their own editor.
std::vector<TAG_BezierArrayEx> Load(std::vector<std::uint8_t> bytes) {
  CEditBezier editor;
  editor.m_clip = Points(3);  // replaced by what is read
  plat::MemoryFile file(std::move(bytes));
  plat::Archive ar(file, plat::Archive::Mode::load);
  editor.Serialize(ar);
  return editor.m_clip;
}

class OutlineRecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/tavik_clip_XXXXXX";
    folder_ = mkdtemp(pattern);
    ASSERT_EQ(std::system(("/usr/bin/python3 " TAVIK_TEST_DATA "/clip_records.py " + folder_.string()).c_str()), 0);
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }
  // A fixture that cannot be opened gives an empty vector, which the size check catches even for n
  // = 0, where two bytes are due.
  static std::vector<std::uint8_t> Fixture(int n) {
    std::ifstream in(folder_ / ("points_" + std::to_string(n) + ".bin"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static fs::path folder_;
};
fs::path OutlineRecordTest::folder_;

TEST_F(OutlineRecordTest, WrittenAndReadByteForByteAsTheStructFixtures) {
  for (int n : {0, 4, 65532, 65536}) {
    SCOPED_TRACE(n);
    const std::vector<std::uint8_t> fixture = Fixture(n);
    // Four points make 2 + 48 = 50 bytes; 65536 points make 6 + 786432, since the count no longer
    // fits in sixteen bits.
    ASSERT_EQ(fixture.size(), (n < 0xFFFF ? 2u : 6u) + 12u * std::size_t(n));
    EXPECT_EQ(Store(Points(n)), fixture);
    EXPECT_EQ(Load(fixture), Points(n));
  }
}

// 65535 fits in sixteen bits but is itself the escape mark, so it takes the long form: FF FF, then
// the count as FF FF 00 00, low byte first.
TEST_F(OutlineRecordTest, TheCountEscapeStartsAt65535) {
  EXPECT_EQ(Store(Points(65534)).size(), 2u + 12u * 65534);
  const auto escaped = Store(Points(65535));
  ASSERT_EQ(escaped.size(), 6u + 12u * 65535);
  EXPECT_EQ(escaped[0], 0xFF);
  EXPECT_EQ(escaped[1], 0xFF);
  EXPECT_EQ(escaped[2], 0xFF);
  EXPECT_EQ(escaped[3], 0xFF);
  EXPECT_EQ(escaped[4], 0);
  EXPECT_EQ(Load(escaped).size(), 65535u);
}

TEST_F(OutlineRecordTest, AShortRecordIsRefusedAsEndOfFileAndLeavesTheBufferAsItWas) {
  const std::vector<std::uint8_t> fixture = Fixture(4);
  // The cuts leave no count, half a count, a count with 11 of the first point's 12 bytes, and a
  // last point one byte short.
  for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(13), fixture.size() - 1}) {
    SCOPED_TRACE(cut);
    CEditBezier editor;
    editor.m_clip = Points(8);
    plat::MemoryFile file(std::vector<std::uint8_t>(fixture.begin(), fixture.begin() + std::ptrdiff_t(cut)));
    plat::Archive ar(file, plat::Archive::Mode::load);
    try {
      editor.Serialize(ar);
      ADD_FAILURE() << "a short record was read";
    } catch (const plat::ArchiveException& e) {
      EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
    }
    // Eight points stood in the buffer and the record announces four, so a resize or a partial
    // read before the failure would show here.
    EXPECT_EQ(editor.m_clip, Points(8));
  }
  // A count of four thousand million points behind six bytes is refused before anything is made.
  EXPECT_THROW(Load({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}), plat::ArchiveException);
}

}  // namespace
}  // namespace scan
