// The BMP file reader: a bitmap Pillow writes comes back as its packed bitmap (the header's width
// and height where the packed form has them), and each refusal has its case: not "BM", shorter
// than the header, and a file cut while it is read.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "design/picture/read_dib_file.h"
#include "platform/archive/file_stream.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "read_dib_XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

std::vector<std::uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::int32_t Int32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::int32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24);
}

TEST(ReadDibFileTest, ABitmapWrittenByPillowComesBackAsItsPackedBitmap) {
  TempDir dir;
  const fs::path file = dir.path / "picture.bmp";
  const std::string command = "/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (37, 21), (10, 200, 30))"
                              ".save('" + file.string() + "')\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<std::uint8_t> bytes = FileBytes(file);
  plat::FileStream stream(file, plat::FileStream::Mode::read);
  const auto block = ReadDibFile(stream);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->size(), bytes.size());
  // The bytes after the file header, then the block's spare zeros.
  EXPECT_TRUE(std::equal(bytes.begin() + 14, bytes.end(), block->begin()));
  EXPECT_TRUE(std::all_of(block->end() - 14, block->end(), [](std::uint8_t b) { return b == 0; }));
  // The information header opens the packed bitmap.
  EXPECT_EQ(Int32At(*block, 4), 37);
  EXPECT_EQ(Int32At(*block, 8), 21);
}

TEST(ReadDibFileTest, HeadersAloneAndRefusals) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
  } cases[] = {
      {"a header alone gives a block of nothing read", std::string("BM") + std::string(12, '\x01'), true},
      {"not a bitmap", std::string("BA") + std::string(40, '\0'), false},
      {"the type reversed", std::string("MB") + std::string(40, '\0'), false},
      {"shorter than the header", "BM\x01\x02", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir.path / "case.bmp";
    WriteBytes(file, c.bytes);
    plat::FileStream stream(file, plat::FileStream::Mode::read);
    const auto block = ReadDibFile(stream);
    ASSERT_EQ(block.has_value(), c.read);
    if (c.read) {
      EXPECT_EQ(*block, std::vector<std::uint8_t>(14, 0));
    }
  }
}

TEST(ReadDibFileTest, AFileCutWhileItIsReadGivesNothing) {
  TempDir dir;
  const fs::path file = dir.path / "cut.bmp";
  WriteBytes(file, std::string("BM") + std::string(200000, 'x'));
  plat::FileStream stream(file, plat::FileStream::Mode::read);
  fs::resize_file(file, 1000);
  EXPECT_FALSE(ReadDibFile(stream));
}

}  // namespace
