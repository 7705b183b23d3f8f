// The imaging kit: files written by Pillow load with their depth and resolution, pictures are
// made, copied, converted by threshold and freed, and a page scanned from SANE's `test` backend
// reaches the callback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"
#include "scan/editor/imaging_kit.h"
#include "scan/editor/tests/sane_test_config.h"

namespace scan {
namespace {

namespace fs = std::filesystem;

// mkdtemp writes the name into its argument, hence a writable array and not a literal. The caller
// removes the folder.
fs::path TempFolder() {
  char pattern[] = "/tmp/tavik_kit_XXXXXX";
  return mkdtemp(pattern);
}

TEST(ImagingKitTest, FilesLoadWithTheirDepthAndResolution) {
  const fs::path folder = TempFolder();
  ASSERT_EQ(std::system(("/usr/bin/python3 " TAVIK_TEST_DATA "/write_scan_pictures.py " + folder.string()).c_str()), 0);
  struct Case {
    const char* name;
    int format, bits, dpi;
  };
  for (const Case& c : {Case{"line.bmp", 1, 1, 300}, Case{"grey.tif", 2, 8, 200}, Case{"colour.jpg", 3, 24, 150}}) {
    SCOPED_TRACE(c.name);
    IKImageInfo info;
    // The file's format and depth are read here before any picture is loaded; the loaded picture
    // must then report the same depth.
    ASSERT_NE(IKFileType(folder / c.name, &info), 0);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.bitsPerPixel, c.bits);
    PictureHandle picture = IKFileLoad(folder / c.name);
    ASSERT_TRUE(picture);
    ASSERT_EQ(IKGetImageType(picture.get(), &info), 1);
    EXPECT_EQ(info.bitsPerPixel, c.bits);
    EXPECT_EQ(info.width, 40u);
    EXPECT_EQ(info.height, 20u);
    EXPECT_EQ(info.xDpi, std::uint32_t(c.dpi));
    // Rows are padded to four bytes: 40 pixels take 5 bytes at one bit, stored as 8, then 40 at
    // eight bits and 120 at twenty-four.
    EXPECT_EQ(info.bytesPerRow, std::uint32_t(plat::DibStride(40, c.bits)));
  }
  // The extension says BMP but the content does not, so both calls must judge by the bytes. The
  // temporary stream closes at the end of the statement, before the file is read.
  std::ofstream(folder / "text.bmp") << "hello";
  EXPECT_EQ(IKFileType(folder / "text.bmp", nullptr), 0);
  EXPECT_FALSE(IKFileLoad(folder / "text.bmp"));
  fs::remove_all(folder);
}

TEST(ImagingKitTest, ConversionToOneBitFollowsTheThreshold) {
  plat::Dib grey = plat::Dib::Create(4, 1, 8);
  for (int x = 0; x < 4; ++x) grey.SetIndexAt(x, 0, std::uint32_t(x * 80));  // 0, 80, 160, 240
  IKImage picture(grey.ToPacked());
  // Different values across and down would show the two being swapped or one being copied to both.
  IKSetDpi(&picture, 300, 200);
  struct Case {
    int threshold;
    const char* whites;
  };
  // A pixel equal to the threshold is white: at 80 the second pixel counts as white, at 81 it
  // turns black. At 241 even the brightest, 240, is black.
  for (const Case& c : {Case{0, "1111"}, Case{80, "0111"}, Case{81, "0011"}, Case{128, "0011"}, Case{241, "0000"}}) {
    PictureHandle mono = IKConvertColor(&picture, 1, c.threshold);
    ASSERT_TRUE(mono);
    IKImageInfo info;
    IKGetImageType(mono.get(), &info);
    EXPECT_EQ(info.bitsPerPixel, 1);
    EXPECT_EQ(info.xDpi, 300u);
    EXPECT_EQ(info.yDpi, 200u);
    const plat::Dib out = *plat::Dib::FromPacked(mono->packed);
    std::string whites;
    for (int x = 0; x < 4; ++x) whites += out.PixelAt(x, 0) == plat::Rgb(255, 255, 255) ? '1' : '0';
    EXPECT_EQ(whites, c.whites) << c.threshold;
  }
  // And back to 8 bits from 1 bit: black 0, white 255.
  PictureHandle mono = IKConvertColor(&picture, 1, 128);
  // At 128 the row became 0011, so the first pixel comes back as 0 and the last, once 240, as 255:
  // the greys between are gone.
  const plat::Dib back = *plat::Dib::FromPacked(IKConvertColor(mono.get(), 8, 128)->packed);
  EXPECT_EQ(back.PixelAt(0, 0), plat::Rgb(0, 0, 0));
  EXPECT_EQ(back.PixelAt(3, 0), plat::Rgb(255, 255, 255));
  // Sixteen bits is not a depth the conversion makes, and a null source is refused in the same
  // way, with an empty handle.
  EXPECT_FALSE(IKConvertColor(&picture, 16, 128));
  EXPECT_FALSE(IKConvertColor(nullptr, 1, 128));
}

// Every depth to every depth, at widths around the eight- and sixty-four-pixel steps of the
// packed rows, equals the picture made pixel by pixel by the rule: the grey (299 R + 587 G +
// 114 B) / 1000 of each pixel's colour (an index past the table is black), white at or above the
// threshold, four bits the grey in sixteen levels, 24 bits the colour itself; rows padded with 0.
TEST(ImagingKitTest, EveryConversionIsTheRuleAppliedToEachPixel) {
  struct Source {
    const char* name;
    int bits;
    int tableSize;  // entries kept of the grey table; -1 a shuffled colour table instead
  };
  const Source sources[] = {{"1 bit", 1, 2},
                            {"4 bits", 4, 16},
                            {"8-bit grey", 8, 256},
                            {"8 bits, 40 colours", 8, -1},
                            {"8 bits, short table", 8, 200},
                            {"24 bits", 24, 0},
                            {"32 bits", 32, 0}};
  for (const Source& source : sources) {
    // Widths of 7, 8, 9 and 63, 64, 65 end a row just before, at and just after a step, where
    // leftover pixels need their own handling.
    for (int w : {1, 7, 8, 9, 63, 64, 65, 130}) {
      const int h = 3;
      plat::Dib dib = plat::Dib::Create(w, h, source.bits);
      if (source.tableSize == -1) {
        dib.colors.resize(40);
        // The products wrap around at 256, which scatters the colours so that index order says
        // nothing about brightness.
        for (std::size_t i = 0; i < 40; ++i)
          dib.colors[i] = plat::RgbQuad{std::uint8_t(i * 97), std::uint8_t(255 - i * 31), std::uint8_t(i * 53), 0};
      } else if (source.bits <= 8) {
        // With 200 entries kept, the indexes 200 to 255 that the pixels below can hold point past
        // the table.
        dib.colors.resize(std::size_t(source.tableSize));
      }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const std::uint32_t v = std::uint32_t(x * 37 + y * 101 + x * x);
          // Indexed depths keep the value within the table's range of bits. For 24 and 32 bits a
          // large odd multiplier, wrapping at 32 bits, spreads small values over all the colour
          // channels.
          dib.SetIndexAt(x, y, source.bits <= 8 ? v % (1u << source.bits) : v * 2654435761u);
        }
      IKImage picture(dib.ToPacked());
      IKSetDpi(&picture, 300, 150);
      for (int target : {1, 4, 8, 24}) {
        // Only the one-bit target depends on the threshold. Values of -1 and 0 make all pixels
        // white, and 256 makes them all black because grey stops at 255.
        for (int threshold : target == 1 ? std::vector<int>{-1, 0, 1, 127, 128, 255, 256} : std::vector<int>{128}) {
          SCOPED_TRACE(std::string(source.name) + ", width " + std::to_string(w) + " to " + std::to_string(target) +
                       " bits at " + std::to_string(threshold));
          plat::Dib want = plat::Dib::Create(w, h, target);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const plat::ColorRef c = dib.PixelAt(x, y);
              // The weights add up to 1000, so white stays exactly 255, while pure red gives 299 ×
              // 255 / 1000 = 76, rounded down.
              const int grey = (299 * plat::GetRValue(c) + 587 * plat::GetGValue(c) + 114 * plat::GetBValue(c)) / 1000;
              // Four bits round to the nearest level: grey 8 gives 247 / 255 = 0 and grey 9 gives
              // 262 / 255 = 1. A ColorRef keeps red in its low byte while a 24-bit pixel value has
              // it on top, so red and blue change places.
              want.SetIndexAt(x, y,
                              target == 1   ? std::uint32_t(grey >= threshold)
                              : target == 4 ? std::uint32_t(grey * 15 + 127) / 255
                              : target == 8 ? std::uint32_t(grey)
                                            : std::uint32_t(c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF));
            }
          IKImage wanted(want.ToPacked());
          // The resolution is part of the packed header, so the expected picture needs it too
          // before the bytes are compared.
          IKSetDpi(&wanted, 300, 150);
          const PictureHandle got = IKConvertColor(&picture, target, threshold);
          ASSERT_TRUE(got);
          EXPECT_EQ(got->packed, wanted.packed);
        }
      }
    }
  }
}

// Save Image's road: the source made 1-bit at a threshold and written as a BMP reads back in
// Pillow as the source thresholded by Pillow's own grey.
TEST(ImagingKitTest, AOneBitCopySavedAsBmpIsTheSourceThresholded) {
  const fs::path folder = TempFolder();
  const fs::path source = folder / "ramp.png", saved = folder / "ramp.bmp";
  ASSERT_EQ(std::system(("/usr/bin/python3 " TAVIK_TEST_DATA "/grey_ramp.py " + source.string()).c_str()), 0);
  PictureHandle picture = IKFileLoad(source);
  ASSERT_TRUE(picture);
  for (int threshold : {1, 100, 128, 255}) {
    PictureHandle mono = IKConvertColor(picture.get(), 1, threshold);
    ASSERT_NE(IKBmpFileSave(saved, mono.get()), 0);
    const std::string command = "/usr/bin/python3 " TAVIK_TEST_DATA "/threshold_check.py " + source.string() + " " +
                                saved.string() + " " + std::to_string(threshold);
    std::string out;
    // The deleter closes the pipe and waits for the script on each turn of the loop, even if an
    // assertion leaves early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    // The whole output must be this one line, so a script that stops early and prints nothing
    // fails the check too.
    EXPECT_EQ(out, "1 64 16 300 0\n") << threshold;
  }
  // A folder that does not exist makes the save return 0, and so does a null picture.
  EXPECT_EQ(IKBmpFileSave(folder / "no" / "such.bmp", picture.get()), 0);
  EXPECT_EQ(IKBmpFileSave(saved, nullptr), 0);
  fs::remove_all(folder);
}

TEST(ImagingKitTest, PicturesAreMadeWhiteCopiedAndFreed) {
  // Counts are taken relative to this value, so pictures held elsewhere in the process do not
  // matter.
  const int live = IKImage::LiveCount();
  for (int bits : {1, 4, 8, 24}) {
    // Nine pixels spill into a second byte at one bit and a fifth at four bits, so a fill that
    // stops at whole bytes would show.
    PictureHandle picture = IKCreateImage(9, 3, bits, 255, 255, 255);
    ASSERT_TRUE(picture);
    const plat::Dib dib = *plat::Dib::FromPacked(picture->packed);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(dib.PixelAt(x, 1), plat::Rgb(255, 255, 255)) << bits;
    PictureHandle copy = IKCopyImage(picture.get());
    EXPECT_EQ(copy->packed, picture->packed);
    EXPECT_EQ(IKImage::LiveCount(), live + 2);
    // Freeing takes the handle itself and leaves it empty; the original goes when its handle
    // leaves the loop body.
    IKFreeMemory(copy);
    EXPECT_FALSE(copy);
  }
  EXPECT_EQ(IKImage::LiveCount(), live);
  EXPECT_FALSE(IKCreateImage(0, 3, 1, 255, 255, 255));
  EXPECT_FALSE(IKCreateImage(3, 3, 2, 255, 255, 255));
  EXPECT_EQ(IKSetDpi(nullptr, 1, 1), 0);
}

TEST(ImagingKitTest, TheScanSettingsRecordHoldsItsFieldsAtTheirOffsets) {
  const IKScanSettings s = IKDefaultScanSettings();
  // Reads four bytes with the lowest first. The top byte is made unsigned before the shift, as
  // shifting it into an int's sign bit would be wrong for values such as 0x80 and above.
  auto u32 = [&s](int at) { return s[at] | (s[at + 1] << 8) | (s[at + 2] << 16) | (std::uint32_t(s[at + 3]) << 24); };
  EXPECT_EQ(u32(0), 0x20080u);
  EXPECT_EQ(u32(20), 400u);
  EXPECT_EQ(u32(24), 400u);
  EXPECT_EQ(u32(28), 0x3F800000u);  // 1.0f
  EXPECT_EQ(u32(32), 0x3F800000u);
  EXPECT_EQ(u32(36), 24u);
  EXPECT_EQ(u32(44), 0x400CCCCDu);  // 2.2f
  EXPECT_EQ(u32(48), 0x8000FFu);
  EXPECT_EQ(u32(52), 0x10000u);
  EXPECT_EQ(u32(64), 0x10001u);
  EXPECT_EQ(u32(68), 0x10000u);
  EXPECT_EQ(u32(96), 0x10001u);
  EXPECT_EQ(u32(100), 3u);
  int nonZero = 0;
  for (std::uint8_t b : s) nonZero += b != 0;
  // In field order the nonzero bytes are 2, 2, 2, 2, 2, 1, 4, 2, 1, 2, 1, 2 and 1, which add up to
  // 24. A new default value changes this sum as well as its own check.
  EXPECT_EQ(nonZero, 24);  // the bytes of the fields above: every other byte is 0
}

TEST(ImagingKitTest, APageScannedFromTheTestBackendReachesTheCallback) {
  // The configuration folder must be set before the scanner is initialised, since SANE looks for
  // its backends through it.
  UseSaneTestBackend();
  ScannerHandle scanner = IKScanInitialize("tavikscan", "Tavik", "TavikStudio", "TavikStudio");
  ASSERT_TRUE(scanner);
  std::string name;
  ASSERT_NE(IKScanList(scanner.get(), &name), 0);
  EXPECT_EQ(name, "test:0");
  EXPECT_EQ(IKScanSelect(scanner.get(), "nosuch:9"), 0);
  EXPECT_EQ(IKScanSelect(scanner.get(), IKScanSources(scanner.get()).back()), 1);

  IKScanSettings settings = IKDefaultScanSettings();
  // The resolution at offset 20 is 400 by default, bytes 0x90 and 0x01. Both low bytes are
  // written, because changing the first alone would leave 256 + 100.
  settings[20] = 100, settings[21] = 0;  // 100 dpi keeps the page small
  const int live = IKImage::LiveCount();
  int calls = 0;
  IKImageInfo info;
  // The picture is only lent for the length of the call, so its details are copied into info and
  // checked afterwards.
  const int result = IKScanExec(scanner.get(), settings, [&](const IKImage* picture, int status, int, int) {
    ++calls;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(IKGetImageType(picture, &info), 1);
    return 0;
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(info.bitsPerPixel, 24);
  EXPECT_EQ(info.xDpi, 100u);
  // 80 mm is 80 / 25.4 inches, which at 100 dpi comes to 315 pixels.
  EXPECT_NEAR(int(info.width), 315, 2);  // the backend's 80 mm page
  EXPECT_EQ(IKImage::LiveCount(), live);  // the kit frees its picture after the call
  IKScanTerminate(scanner);
  EXPECT_FALSE(scanner);
  // A null scanner is refused with 0 before the empty callback could be called.
  EXPECT_EQ(IKScanExec(nullptr, settings, nullptr), 0);
}

}  // namespace
}  // namespace scan
