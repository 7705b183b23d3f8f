// Picture files written by Pillow (an outside writer) load with their depth, size, resolution and
// pixels; a BMP written here reads back in Pillow as the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/picture_file.h"
#include "platform/system/tests/watchdog.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// The width of 37 makes BMP rows need padding at the depths tested: 5 bytes grow to 8 at 1 bit, 37
// to 40 at 8 bits and 111 to 112 at 24 bits. Unequal sides also expose swapped axes.
constexpr int kW = 37, kH = 23;

// Collects what the command prints until it closes its output. The unique_ptr's deleter runs
// pclose, which waits for the child. The exit status is not passed on, and a pipe that cannot be
// opened gives an empty string, so callers judge by the text.
std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), int(buffer.size()), pipe.get())) out += buffer.data();
  return out;
}

// The result is the start of a shell command. Callers append arguments after a space without
// quoting, so paths passed this way must hold no spaces or shell characters.
std::string Script(const char* name) { return std::string("/usr/bin/python3 ") + TAVIK_TEST_DATA + "/" + name; }

class PictureFileTest : public ::testing::Test {
 protected:
  // The pictures are written once and shared by the tests of the suite, so a test that adds files
  // needs names that do not collide with those the script writes or the other tests use.
  static void SetUpTestSuite() {
    // mkdtemp replaces the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/tavik_pictures_XXXXXX";
    folder_ = mkdtemp(pattern);
    ASSERT_EQ(std::system((Script("write_pictures.py") + " " + folder_.string()).c_str()), 0);
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }
  static fs::path folder_;
};
fs::path PictureFileTest::folder_;


TEST_F(PictureFileTest, EachWrittenFormatLoadsWithItsDepthResolutionAndPixels) {
  enum Pattern { kMono, kGrey, kRgb };
  struct Case {
    const char* name;
    PictureFormat format;
    int bitCount;
    int xDpi, yDpi;
    Pattern pattern;
    int block;    // JPEG pictures are drawn in 8 x 8 blocks
    int slack;    // how far a lossy reader may stray
  };
  // xDpi and yDpi differ where possible, so a reader that swaps them or copies one to the other
  // fails. The JPEG rows expect one value for both.
  const Case cases[] = {
      {"mono.bmp", PictureFormat::Bmp, 1, 300, 200, kMono, 1, 0},
      {"grey.bmp", PictureFormat::Bmp, 8, 300, 200, kGrey, 1, 0},
      {"rgb.bmp", PictureFormat::Bmp, 24, 300, 200, kRgb, 1, 0},
      {"mono.tif", PictureFormat::Tiff, 1, 300, 200, kMono, 1, 0},
      {"mono_g4.tif", PictureFormat::Tiff, 1, 300, 200, kMono, 1, 0},
      {"grey.tif", PictureFormat::Tiff, 8, 300, 200, kGrey, 1, 0},
      {"rgb.tif", PictureFormat::Tiff, 24, 300, 200, kRgb, 1, 0},
      {"rgb.png", PictureFormat::Png, 24, 300, 200, kRgb, 1, 0},
      {"rgba.png", PictureFormat::Png, 24, 300, 200, kRgb, 1, 0},
      {"grey.jpg", PictureFormat::Jpeg, 8, 300, 300, kGrey, 8, 6},
      {"rgb.jpg", PictureFormat::Jpeg, 24, 300, 300, kRgb, 8, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto info = ProbePictureFile(folder_ / c.name);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, c.format);
    EXPECT_EQ(info->bitCount, c.bitCount);
    EXPECT_EQ(info->width, kW);
    EXPECT_EQ(info->height, kH);
    std::string error;
    const auto loaded = LoadPictureFile(folder_ / c.name, &error);
    ASSERT_TRUE(loaded) << error;
    const Dib& dib = loaded->dib;
    EXPECT_EQ(dib.bitCount, c.bitCount);
    EXPECT_FALSE(dib.TopDown());
    ASSERT_EQ(dib.width, kW);
    ASSERT_EQ(dib.AbsHeight(), kH);
    EXPECT_EQ(loaded->xDpi, c.xDpi);
    EXPECT_EQ(loaded->yDpi, c.yDpi);
    int worst = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Rounds down to the corner of the block: with blocks of 8, x = 13 gives bx = 8, and with
        // blocks of 1 the pixel stands for itself.
        const int bx = x - x % c.block, by = y - y % c.block;
        const ColorRef got = dib.PixelAt(x, y);
        ColorRef want = 0;
        // At y = 0, x = 1 gives 7, which is white, and x = 2 gives 14 % 11 = 3, which is black.
        if (c.pattern == kMono) want = (7 * bx + 3 * by) % 11 < 5 ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
        // The grey ramp wraps: at y = 0, x = 20 gives 260 % 256 = 4.
        if (c.pattern == kGrey) want = Rgb((13 * bx + 7 * by) % 256, (13 * bx + 7 * by) % 256, (13 * bx + 7 * by) % 256);
        if (c.pattern == kRgb) want = Rgb(bx * 6 % 256, by * 11 % 256, (bx + by) * 4 % 256);
        // A transparent pixel shows paper white.
        if (std::string(c.name) == "rgba.png" && x == 0 && y == 0) want = Rgb(255, 255, 255);
        // The channels become int before the subtraction because an unsigned difference would wrap
        // instead of going negative. Keeping the largest difference gives one assertion a picture
        // rather than one for each of 851 pixels.
        worst = std::max({worst, std::abs(int(GetRValue(got)) - int(GetRValue(want))),
                          std::abs(int(GetGValue(got)) - int(GetGValue(want))),
                          std::abs(int(GetBValue(got)) - int(GetBValue(want)))});
      }
    }
    EXPECT_LE(worst, c.slack);
  }
}

// A file loaded straight into a packed DIB holds the bytes the DIB of LoadPictureFile packs to:
// the BMPs read in place (rows after the table, bottom first) and those that are not, the other
// formats through their readers.
TEST_F(PictureFileTest, EveryFileLoadsPackedAsItsPictureWouldPack) {
  auto bytesOf = [](const fs::path& file) {
    std::vector<std::uint8_t> bytes(fs::file_size(file));
    FILE* f = fopen(file.c_str(), "rb");
    EXPECT_EQ(fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    fclose(f);
    return bytes;
  };
  auto write = [](const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    FILE* f = fopen(file.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  };
  // Stores the value lowest byte first, as BMP headers do: 11811 is 0x2E23 and becomes 23 2E 00
  // 00.
  auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
  };
  // Variants of an 8-bit BMP with a 20-colour table whose spare bytes are set.
  Dib dib = Dib::Create(kW, kH, 8);
  // The pixel values below run from 0 to 22, so 20, 21 and 22 lie beyond the table and both
  // loaders have to treat such indices alike.
  dib.colors.resize(20);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) dib.SetIndexAt(x, y, std::uint32_t((x + 3 * y) % 23));
  ASSERT_TRUE(WriteBmpFile(folder_ / "table.bmp", dib.ToPacked()));
  std::vector<std::uint8_t> table = bytesOf(folder_ / "table.bmp");
  // The table starts after the 14-byte file header and the 40-byte info header. The spare byte is
  // the fourth of each entry, at offsets 57, 61 and so on up to 133.
  for (std::size_t i = 0; i < 20; ++i) table[14 + 40 + 4 * i + 3] = 0x7F;
  // Offset 28 of the info header is the vertical resolution; the horizontal one at 24 stays as
  // ToPacked wrote it.
  put32(table, 14 + 28, 11811);  // 300 dpi
  write(folder_ / "table.bmp", table);
  std::vector<std::uint8_t> gap = table;
  // Six filler bytes go between the table and the rows, and the pixel offset at byte 10 rises from
  // 134 to 140. A loader that assumes the rows follow the table directly would read the filler as
  // pixels.
  gap.insert(gap.begin() + 14 + 40 + 80, 6, 0xEE);
  put32(gap, 10, 14 + 40 + 80 + 6);
  write(folder_ / "gap.bmp", gap);
  std::vector<std::uint8_t> trailing = table;
  trailing.insert(trailing.end(), 9, 0x55);
  write(folder_ / "trailing.bmp", trailing);
  std::vector<std::uint8_t> topDown = table;
  // A negative height marks the rows as top first. The row bytes do not move, so this file shows
  // the table picture upside down.
  put32(topDown, 14 + 8, std::uint32_t(-kH));
  write(folder_ / "top_down.bmp", topDown);
  // A row takes 40 bytes, 37 pixels and 3 of padding. Losing 5 bytes therefore cuts the last two
  // pixels of the last stored row, the top one of the picture.
  std::vector<std::uint8_t> shortRows(table.begin(), table.end() - 5);
  write(folder_ / "short.bmp", shortRows);

  for (const char* name : {"mono.bmp", "grey.bmp", "rgb.bmp", "table.bmp", "gap.bmp", "trailing.bmp", "top_down.bmp",
                           "short.bmp", "grey.tif", "rgba.png", "rgb.jpg", "note.txt"}) {
    SCOPED_TRACE(name);
    const auto loaded = LoadPictureFile(folder_ / name);
    const auto packed = LoadPackedPictureFile(folder_ / name);
    // For a file that may be refused, only agreement is asked for: both loaders take it or neither
    // does.
    ASSERT_EQ(bool(packed), bool(loaded));
    if (!loaded) continue;
    EXPECT_EQ(packed->packed, loaded->dib.ToPacked());
    EXPECT_EQ(packed->xDpi, loaded->xDpi);
    EXPECT_EQ(packed->yDpi, loaded->yDpi);
  }
  // The loop would also pass if both loaders refused these two, so their loading is checked
  // separately.
  EXPECT_TRUE(LoadPackedPictureFile(folder_ / "table.bmp"));
  EXPECT_TRUE(LoadPackedPictureFile(folder_ / "top_down.bmp"));
}

TEST_F(PictureFileTest, UnknownAndMissingFilesAreRefused) {
  // The name promises a BMP but the content is plain text, so the extension alone must not get a
  // file accepted.
  const fs::path text = folder_ / "note.bmp";
  FILE* f = fopen(text.c_str(), "w");
  fputs("not a picture", f);
  fclose(f);
  EXPECT_FALSE(ProbePictureFile(text));
  EXPECT_FALSE(LoadPictureFile(text));
  EXPECT_FALSE(ProbePictureFile(folder_ / "missing.tif"));
  std::string error;
  EXPECT_FALSE(LoadPictureFile(folder_ / "missing.tif", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(PictureFileTest, ANameThatIsNoPictureFileIsRefusedAtOnceWithWhy) {
  const fs::path folder = folder_ / "hostile";
  fs::create_directory(folder);
  // The reasons stand in the order in which MakeHostileFiles returns its files. The size check
  // below has to come before the loop, which pairs the two lists by index.
  const char* const reasons[] = {"not a regular file", "is a folder", "not a regular file", "larger than"};
  const std::vector<testing::HostileFile> files = testing::MakeHostileFiles(folder, ".tif");
  ASSERT_EQ(files.size(), std::size(reasons));
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].what);
    std::string probed, loaded, packed;
    // Starting from true makes the check after the call fail too if the lambda never stores its
    // result. The || chain reaches the later loaders only while the earlier ones refuse, and
    // separate strings make each loader give its own reason.
    bool anything = true;
    EXPECT_TRUE(testing::ReturnsWithoutWaiting(
        files[i].what,
        [&] {
          anything = ProbePictureFile(files[i].path, &probed).has_value() ||
                     LoadPictureFile(files[i].path, &loaded).has_value() ||
                     LoadPackedPictureFile(files[i].path, &packed).has_value();
        },
        files[i].release));
    EXPECT_FALSE(anything);
    for (const std::string* why : {&probed, &loaded, &packed}) EXPECT_NE(why->find(reasons[i]), std::string::npos) << *why;
  }
  fs::remove_all(folder);
}

TEST_F(PictureFileTest, WrittenBmpReadsBackInPillowAsTheSamePicture) {
  Dib dib = Dib::Create(kW, kH, 1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) dib.SetIndexAt(x, y, (x * y + x) % 5 != 0);
  auto packed = dib.ToPacked();
  const std::int32_t ppm = PelsPerMeterFromDpi(400);
  // A packed DIB begins at the info header, so the two resolutions sit at bytes 24 and 28 without
  // the 14 bytes of file header that the offsets of a whole file include.
  for (int i = 0; i < 4; ++i) packed[24 + i] = packed[28 + i] = std::uint8_t(ppm >> (8 * i));
  const fs::path file = folder_ / "written.bmp";
  ASSERT_TRUE(WriteBmpFile(file, packed));
  const std::string out = RunCommand(Script("read_bmp.py") + " " + file.string());
  // The expected text is bits, width, height and both resolutions, then one line of 37 digits a
  // row, top row first. Each digit is the colour index set above: x = 1, y = 4 gives 5 % 5 = 0 and
  // so '0'.
  std::string want = "1 37 23 400 400\n";
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) want += (x * y + x) % 5 != 0 ? '1' : '0';
    want += '\n';
  }
  EXPECT_EQ(out, want);
  EXPECT_FALSE(WriteBmpFile(folder_ / "no_such_folder" / "x.bmp", packed));
  // Twenty bytes cannot hold even the 40-byte info header, so the writer has to refuse them.
  EXPECT_FALSE(WriteBmpFile(file, std::span(packed).first(20)));
}

TEST(PictureResolutionTest, DotsAnInchSurviveTheTripThroughPixelsAMetre) {
  // 72 dpi is about 2834.6 pixels a metre. The whole number stored is slightly off, and the way
  // back still has to land on 72.
  for (int dpi : {72, 96, 150, 200, 300, 400, 600, 1200}) EXPECT_EQ(DpiFromPelsPerMeter(PelsPerMeterFromDpi(dpi)), dpi);
  EXPECT_EQ(DpiFromPelsPerMeter(0), 0);
  EXPECT_EQ(PelsPerMeterFromDpi(0), 0);
}

}  // namespace
}  // namespace plat
