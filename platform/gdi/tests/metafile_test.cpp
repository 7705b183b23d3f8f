// Windows metafiles as pictures: the grid the test pictures' script writes from the record layout
// (design/app/tests/make_insert_pictures.py, kept as the fuzz target's seed) plays at its size on
// white with its black cells; through DecodePicture like any picture file; a header promising a
// record larger than the file and a file cut short give no picture.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/metafile_picture.h"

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

}  // namespace
}  // namespace plat
