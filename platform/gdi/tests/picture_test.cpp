// Picture files: the shorter road of 8-bit true-colour PNG files gives the pixels the image
// readers give, which are the pixels Pillow reads from the same files; every other kind of PNG
// file and every damaged one is the image readers' to decide, as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/picture.h"

namespace plat {
namespace {

// Has a Python script write test pictures into a temporary folder, then decodes each one twice,
// through DecodePicture and through DecodePictureByReaders, and requires the same outcome. Sound
// pictures are also compared with raw RGBA bytes stored beside them, and DecodeTrueColourPng is
// asked directly which of them it accepts. Both tests share one folder, made at the first call of
// Cases() and removed at exit. A file that can't be opened reads as an empty vector, so the tests
// check existence or size themselves.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The PNG files the script beside the test data writes with Pillow, once for all the tests.
struct CaseFolder {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  CaseFolder() : path(std::filesystem::temp_directory_path() / ("picture_test_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
    const std::string command = std::string("/usr/bin/python3 ") + TAVIK_PNG_CASES_SCRIPT + " " + path.string();
    // A failed script may leave some files behind; removing the folder makes the rgb.png check
    // that opens each test fail instead of letting it run on a partial set.
    if (std::system(command.c_str()) != 0) std::filesystem::remove_all(path);
  }
  ~CaseFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

const std::filesystem::path& Cases() {
  static const CaseFolder folder;
  return folder.path;
}

struct Case {
  const char* name;
  // Whether DecodeTrueColourPng must return a picture; where false, DecodePicture must still
  // succeed.
  bool shorterRoad;
};

TEST(PngPicture, TrueColourPngFilesGiveTheReadersPixelsAndPillows) {
  ASSERT_TRUE(std::filesystem::exists(Cases() / "rgb.png")) << "Pillow did not write the pictures";
  const Case cases[] = {
      {"rgb", true},          {"rgba", true},         {"rgb_every_filter", true}, {"rgba_every_filter", true},
      {"rgb_large_every_filter", true}, {"rgba_large_every_filter", true},
      {"rgb_1x1", true},      {"rgb_6x2", true},      {"rgba_7x3", true},         {"rgb_icc", true},
      {"rgb_gamma", true},    {"rgb_sbit", true},     {"rgb_keyed", false},       {"grey", false},
      {"rgb_suggested_palette", false}, {"rgb_small_window", false},
      {"grey_alpha", false},  {"palette", false},     {"one_bit", false},         {"grey_16", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = FileBytes(Cases() / (std::string(c.name) + ".png"));
    const std::optional<Picture> picture = DecodePicture(bytes);
    const std::optional<Picture> readers = DecodePictureByReaders(bytes);
    ASSERT_TRUE(picture && readers);
    // Equal pixels can't show which road was taken, so it is checked separately.
    EXPECT_EQ(DecodeTrueColourPng(bytes).has_value(), c.shorterRoad);
    EXPECT_EQ(picture->width, readers->width);
    EXPECT_EQ(picture->height, readers->height);
    EXPECT_EQ(picture->opaque, readers->opaque);
    EXPECT_TRUE(picture->argb == readers->argb);
    // Pillow's pixels, red, green, blue, alpha.
    const std::vector<std::uint8_t> rgba = FileBytes(Cases() / (std::string(c.name) + ".rgba"));
    // Also keeps the index 4 * i + 3 below within bounds.
    ASSERT_EQ(rgba.size(), picture->argb.size() * 4);
    if (c.name == std::string("grey_16")) continue;  // Pillow cuts 16-bit samples to 8 bits its own way
    for (std::size_t i = 0; i < picture->argb.size(); ++i) {
      // Bytes 10 20 30 FF (hex) become 0xFF102030; the casts keep the shift by 24 out of signed
      // int.
      const std::uint32_t want = std::uint32_t(rgba[4 * i + 3]) << 24 | std::uint32_t(rgba[4 * i]) << 16 |
                                 std::uint32_t(rgba[4 * i + 1]) << 8 | rgba[4 * i + 2];
      ASSERT_EQ(picture->argb[i], want) << "pixel " << i;
    }
  }
}

TEST(PngPicture, DamagedPngFilesGetWhatTheReadersMakeOfThem) {
  ASSERT_TRUE(std::filesystem::exists(Cases() / "rgb.png")) << "Pillow did not write the pictures";
  for (const char* name : {"cut_in_the_pixels", "cut_before_the_end", "junk_after_the_end",
                           "pixels_under_a_wrong_checksum", "wrong_adler", "rows_missing", "rows_too_many",
                           "unknown_filter"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = FileBytes(Cases() / (std::string(name) + ".png"));
    // With no bytes, both decoders could fail alike and the comparison would prove nothing.
    ASSERT_FALSE(bytes.empty());
    const std::optional<Picture> picture = DecodePicture(bytes);
    const std::optional<Picture> readers = DecodePictureByReaders(bytes);
    ASSERT_EQ(picture.has_value(), readers.has_value());
    // Failing is an accepted result, provided both fail.
    if (!picture) continue;
    EXPECT_EQ(picture->width, readers->width);
    EXPECT_EQ(picture->height, readers->height);
    EXPECT_TRUE(picture->argb == readers->argb);
  }
  // A PNG signature has 8 bytes and the header chunk 25, so these starts hold nothing, a cut
  // signature, the signature alone, and a header cut inside its checksum.
  for (std::size_t size : {0, 7, 8, 30}) {
    const std::vector<std::uint8_t> bytes = FileBytes(Cases() / "rgb.png");
    const std::span<const std::uint8_t> start(bytes.data(), size);
    EXPECT_FALSE(DecodeTrueColourPng(start)) << size;
  }
}

}  // namespace
}  // namespace plat
