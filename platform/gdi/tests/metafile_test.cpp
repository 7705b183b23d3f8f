// Windows metafiles as pictures: the grid the test pictures' script writes from the record layout
// (design/app/tests/make_insert_pictures.py, kept as the fuzz target's seed) plays at its size on
// white with its black cells; through DecodePicture like any picture file; a header promising a
// record larger than the file and a file cut short give no picture; a pen wide for its picture
// still draws, but strokes that would take minutes to stamp refuse the picture at once.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/metafile_picture.h"
#include "platform/system/tests/processor_time.h"

namespace plat {
namespace {

std::vector<std::uint8_t> Seed(const std::string& name) {
  std::ifstream in(std::string(TAVIK_METAFILE_CORPUS) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Metafile, TheGridPlaysAtItsSizeWithItsCells) {
  const std::vector<std::uint8_t> bytes = Seed("grid.wmf");
  ASSERT_TRUE(IsMetafile(bytes));
  for (const auto& picture : {DecodeMetafile(bytes, 96), DecodePicture(bytes)}) {
    ASSERT_TRUE(picture);
    // 96 x 72 units at 96 units an inch, played at 96 dots an inch.
    ASSERT_EQ(picture->width, 96);
    ASSERT_EQ(picture->height, 72);
    const char* pattern[] = {"11111111", "11000001", "10010101", "10110001", "10000011", "11111111"};
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 8; ++col) {
        const std::uint32_t px = picture->argb[std::size_t((row * 12 + 6) * 96 + col * 12 + 6)];
        EXPECT_EQ(px, pattern[row][col] == '1' ? 0xFF000000u : 0xFFFFFFFFu) << row << "," << col;
      }
  }
}

TEST(Metafile, DamagedHeadersGiveNoPicture) {
  for (const char* name : {"huge_record.wmf", "cut_short.wmf"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = Seed(name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(DecodeMetafile(bytes, 96));
    EXPECT_FALSE(DecodePicture(bytes));
  }
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_FALSE(IsMetafile(png));
}

// A placeable metafile of 96 x 72 units at 96 an inch: the given records, then the end record.
std::vector<std::uint8_t> Metafile(const std::vector<std::vector<std::int16_t>>& records) {
  std::vector<std::uint16_t> words;
  std::size_t largest = 3;
  for (const auto& record : records) {
    const std::size_t size = record.size() + 2;  // the function is the record's first word here
    largest = std::max(largest, size);
    words.push_back(std::uint16_t(size));
    words.push_back(0);
    words.insert(words.end(), record.begin(), record.end());
  }
  words.insert(words.end(), {3, 0, 0});
  const std::uint32_t total = std::uint32_t(9 + words.size());
  std::vector<std::uint16_t> head = {0xCDD7, 0x9AC6, 0, 0, 0, 96, 72, 96, 0, 0, 0};
  std::uint16_t checksum = 0;
  for (std::uint16_t w : head) checksum ^= w;
  head.back() = checksum;
  const std::vector<std::uint16_t> header = {1, 9, 0x0300, std::uint16_t(total), std::uint16_t(total >> 16), 4,
                                             std::uint16_t(largest), std::uint16_t(largest >> 16), 0};
  head.insert(head.end(), header.begin(), header.end());
  head.insert(head.end(), words.begin(), words.end());
  std::vector<std::uint8_t> bytes(head.size() * 2);
  std::memcpy(bytes.data(), head.data(), bytes.size());
  return bytes;
}

TEST(Metafile, WidePensDrawUntilTheirStrokesCostMinutes) {
  // A white page (a null pen, a white brush), then a rectangle of a solid black pen 9 units wide
  // and a hollow brush.
  const std::vector<std::uint8_t> framed = Metafile({{0x020B, 0, 0},
                                                     {0x020C, 72, 96},
                                                     {0x02FA, 5, 0, 0, 0, 0},
                                                     {0x012D, 0},
                                                     {0x02FC, 0, -1, 0x00FF, 0},
                                                     {0x012D, 1},
                                                     {0x041B, 73, 97, 0, 0},
                                                     {0x02FA, 0, 9, 9, 0, 0},
                                                     {0x012D, 2},
                                                     {0x02FC, 1, 0, 0, 0},
                                                     {0x012D, 3},
                                                     {0x041B, 52, 76, 20, 20}});
  const auto picture = DecodeMetafile(framed, 96);
  ASSERT_TRUE(picture);
  auto at = [&](int x, int y) { return picture->argb[std::size_t(y * picture->width + x)]; };
  EXPECT_EQ(at(20, 36), 0xFF000000u);
  EXPECT_EQ(at(23, 36), 0xFF000000u);
  EXPECT_EQ(at(48, 36), 0xFFFFFFFFu);
  EXPECT_EQ(at(5, 5), 0xFFFFFFFFu);

  // One rectangle drawn with the default pen, one unit wide in a picture a few units across:
  // hundreds of pixels wide once played, stamped at every pixel of the outline.
  const std::vector<std::uint8_t> slow = Seed("wide_pen_rectangle.wmf");
  ASSERT_EQ(slow.size(), 104u);
  const double start = testing::ThreadProcessorSeconds();
  EXPECT_FALSE(DecodeMetafile(slow, 96));
  EXPECT_FALSE(DecodePicture(slow));
  // The strokes would take minutes of the processor.
  EXPECT_LT(testing::ThreadProcessorSeconds() - start, 5.0);
}

}  // namespace
}  // namespace plat
