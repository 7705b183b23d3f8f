/*
 * Checks colour matching against the transform itself: the expected bytes come from translating
 * pixels directly, so no printer colours are written down here. The cases run from choosing a
 * profile, through chunked, threaded and repeated-colour bands, to a destination whose white
 * differs and to refused input. Random bands use fixed seeds, so a failure repeats.
 */
#include "driver/graphics/color/color_matching.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include <lcms2.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "driver/graphics/color/row_parts.h"
#include "driver/ui/model_table.h"
#include "platform/base/text.h"

namespace qlgdi {
namespace {

using Band = std::vector<std::uint8_t>;

std::span<const std::u16string_view> Profiles(ModelId model) { return GetModelTable(model).profiles; }

TEST(ColorMatchingTest, TransformsOnlyWhereTheModelHasAProfile) {
  EXPECT_NE(SetUpColorMatching(Profiles(ModelId::K9), 2, 0), nullptr);
  EXPECT_NE(SetUpColorMatching(Profiles(ModelId::W4), 4, 1), nullptr);
  EXPECT_EQ(SetUpColorMatching(Profiles(ModelId::K9), 2, 2), nullptr);  // no third row
  EXPECT_EQ(SetUpColorMatching(Profiles(ModelId::A9), 2, 0), nullptr);  // empty list
  EXPECT_EQ(SetUpColorMatching(Profiles(ModelId::K9), 5, 0), nullptr);  // no such intent
}

TEST(ColorMatchingTest, BlackAndWhiteStayAndColouredRunsAreTranslatedToTheRowEnd) {
  const auto transform = SetUpColorMatching(Profiles(ModelId::K9), 3, 0);
  ASSERT_NE(transform, nullptr);
  // Six pixels take 18 bytes, which leaves 2 bytes of 0x77 at each row's end. Those bytes travel
  // through the work buffer with the row and must come back unchanged.
  constexpr int kWidth = 6, kRows = 3, kStride = 20;  // rows padded past their pixels
  Band band(kStride * kRows, 0x77);
  const std::uint8_t pixels[kRows][kWidth][3] = {
      {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {255, 255, 255}},
      {{0, 0, 0}, {10, 200, 30}, {10, 200, 30}, {255, 255, 255}, {200, 10, 30}, {40, 50, 60}},
      {{90, 90, 90}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  for (int y = 0; y < kRows; ++y) std::memcpy(band.data() + y * kStride, pixels[y], kWidth * 3);
  const Band before = band;

  // 40 bytes hold two rows of 20, and 18 pixels are too few for a second thread, so the chunks are
  // rows 0 to 1 and then row 2.
  std::vector<std::uint8_t> work(2 * kStride);  // two rows per chunk: the band takes two chunks
  ASSERT_TRUE(MatchBandColors(transform.get(), band.data(), kWidth, kRows, kStride, work));

  EXPECT_TRUE(std::equal(band.begin(), band.begin() + kStride, before.begin()));  // black and white only
  for (int y = 1; y < kRows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = band.data() + y * kStride + 3 * x;
      std::uint8_t expected[3];
      const std::uint8_t* in = pixels[y][x];
      const bool plain = (in[0] == 0 && in[1] == 0 && in[2] == 0) || (in[0] == 255 && in[1] == 255 && in[2] == 255);
      if (plain) std::memcpy(expected, in, 3);
      else transform->Translate(in, expected, 1);
      EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3), std::vector<std::uint8_t>(expected, expected + 3)) << y << "," << x;
    }
    EXPECT_EQ(band[y * kStride + kWidth * 3], 0x77);  // padding untouched
  }
  // Bytes 15 to 17 are pixel 5, the last of the row, which is read byte by byte and not as a
  // 4-byte word. Without this check a transform that changes nothing would pass the loop above.
  EXPECT_NE(std::vector<std::uint8_t>(band.begin() + kStride + 15, band.begin() + kStride + 18),
            std::vector<std::uint8_t>(pixels[1][5], pixels[1][5] + 3));  // the run at the row's end changed
}

// A band large enough to be matched in parts on several threads, each through its share of a work
// buffer that holds only some of its rows (or a single row, too few to share out): every pixel
// ends as matching it alone gives.
TEST(ColorMatchingTest, LargeBandsMatchedInPartsGiveEveryPixelItsOwnColour) {
  const auto transform = SetUpColorMatching(Profiles(ModelId::K9), 2, 0, plat::PixelOrder::Rgb);
  ASSERT_NE(transform, nullptr);
  constexpr int kWidth = 613, kRows = 431, kStride = kWidth * 3 + 5;
  // 613 x 431 is 264203 pixels, just over the 262144 that four threads need.
  static_assert(std::size_t(kWidth) * kRows >= 4 * kMinPixelsPerThread);
  std::mt19937 random(19);
  Band band(std::size_t(kStride) * kRows);
  // A quarter of the bytes are forced to 255, so that about one pixel in 64 comes out pure white
  // among the random ones.
  for (std::uint8_t& byte : band) byte = std::uint8_t(random() % 4 == 0 ? 255 : random());
  // Every seventh row starts with 919 zero bytes: 306 black pixels, then one pixel with just its
  // first byte cleared, which still has to be translated unless its other bytes are zero too.
  for (int y = 0; y < kRows; y += 7) std::memset(band.data() + std::size_t(y) * kStride, 0, kWidth * 3 / 2);
  const Band before = band;
  Band expected = before;
  // Only pixel bytes are translated here, so the five padding bytes of a row are expected to keep
  // their random values.
  for (std::size_t row = 0; row < expected.size(); row += kStride)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = expected.data() + row + 3 * std::size_t(x);
      const bool plain = (p[0] == 0 && p[1] == 0 && p[2] == 0) || (p[0] == 255 && p[1] == 255 && p[2] == 255);
      if (!plain) transform->Translate(p, p, 1);
    }

  // With four parts, 37 rows give each part a share of 9 rows. A single row cannot be shared, so
  // the whole band then goes through it on one thread.
  for (const int workRows : {37, 1}) {
    // Matching works in place, so the second round needs the untouched band again.
    band = before;
    std::vector<std::uint8_t> work(std::size_t(kStride) * std::size_t(workRows));
    ASSERT_TRUE(MatchBandColors(transform.get(), band.data(), kWidth, kRows, kStride, work));
    for (int y = 0; y < kRows; ++y) {
      const auto row = std::ptrdiff_t(y) * kStride;
      ASSERT_EQ(Band(band.begin() + row, band.begin() + row + kStride),
                Band(expected.begin() + row, expected.begin() + row + kStride))
          << "row " << y << " through a work buffer of " << workRows << " rows";
    }
  }
}

// Colours come again and again, as in a photograph: more distinct ones than a band remembers, so
// that colours also push each other out, in long runs and scattered, up to a row's last pixel.
// Each pixel still ends as translating it alone gives.
TEST(ColorMatchingTest, RepeatedColoursComeOutAsEachPixelAloneGivesThem) {
  const auto transform = SetUpColorMatching(Profiles(ModelId::K9), 3, 0);
  ASSERT_NE(transform, nullptr);
  constexpr int kWidth = 373, kRows = 400, kStride = kWidth * 3 + 1;
  std::mt19937 random(7);
  // 70000 entries are more than the 65536 slots that hold translated colours, so some colours must
  // share a slot.
  std::vector<std::uint32_t> palette(70000);
  // The range is 1 to 0xFFFFFE. A black or white pixel would be left at the fill value, while the
  // direct translation below writes it.
  for (std::uint32_t& c : palette) c = 1 + random() % 0xFFFFFE;  // neither black nor white
  Band source(std::size_t(kStride) * kRows, 0x55);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // One row in ten is made of runs of 50 pixels from palette entries 0 to 7; the other rows
      // are scattered over the whole palette.
      const std::uint32_t c = y % 10 == 3 ? palette[std::size_t(x / 50)] : palette[random() % palette.size()];
      std::uint8_t* p = source.data() + std::size_t(y) * kStride + 3 * std::size_t(x);
      p[0] = std::uint8_t(c), p[1] = std::uint8_t(c >> 8), p[2] = std::uint8_t(c >> 16);
    }
  // Both bands start as 0xAA and the source padding is 0x55, so a pixel left out or a padding byte
  // copied by mistake shows up in the whole-row comparison.
  Band expected(source.size(), 0xAA), matched(source.size(), 0xAA);
  for (int y = 0; y < kRows; ++y)
    transform->Translate(source.data() + std::size_t(y) * kStride, expected.data() + std::size_t(y) * kStride, kWidth);
  ASSERT_TRUE(TranslateBandRuns(*transform, source.data(), matched.data(), kWidth, kRows, kStride));
  for (int y = 0; y < kRows; ++y) {
    const auto row = std::ptrdiff_t(y) * kStride;
    ASSERT_EQ(Band(matched.begin() + row, matched.begin() + row + kStride),
              Band(expected.begin() + row, expected.begin() + row + kStride))
        << "row " << y;
  }
}

// A printer profile whose paper is warmer than the standard white: under absolute colorimetric
// matching the transform moves white, and matching must still leave white pixels alone.
TEST(ColorMatchingTest, WhiteStaysWhiteWhenTheDestinationWhiteDiffers) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto folder = std::filesystem::path(testing::TempDir()) / ("warm_white_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The transform needs the standard profile as well as the warm one, so both must lie in the
  // folder that TAVIK_COLOR_DIR names. The copy is taken before the variable is set, while the
  // usual folder is still in force.
  std::filesystem::copy_file(plat::ColorProfileFolder() / plat::ToUtf8(plat::kStandardColorSpaceProfile),
                             folder / plat::ToUtf8(plat::kStandardColorSpaceProfile),
                             std::filesystem::copy_options::overwrite_existing);
  {
    cmsCIExyY white{0.4476, 0.4074, 1.0};  // illuminant A
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    // One curve serves all three channels, so it is freed once, after the profile is closed.
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsCIEXYZ paper;
    cmsxyY2XYZ(&paper, &white);
    // Absolute colorimetric matching works from the media white point, so the tag has to carry the
    // warm paper white for the transform to move white.
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, &paper);
    ASSERT_TRUE(cmsSaveProfileToFile(profile, (folder / "warm.icm").c_str()));
    cmsCloseProfile(profile);
    cmsFreeToneCurve(gamma);
  }
  setenv("TAVIK_COLOR_DIR", folder.c_str(), 1);
  const std::u16string_view warm[] = {u"warm.icm"};
  const auto transform = SetUpColorMatching(warm, 4, 0);
  // Unset before the assertion, so that a failure here does not leave later tests with this
  // folder.
  unsetenv("TAVIK_COLOR_DIR");
  ASSERT_NE(transform, nullptr);
  const std::uint8_t white[3] = {255, 255, 255};
  std::uint8_t moved[3];
  transform->Translate(white, moved, 1);
  // The checks below prove something only if the transform does move white.
  ASSERT_NE(std::vector<std::uint8_t>(moved, moved + 3), std::vector<std::uint8_t>(white, white + 3));

  // The pixels are white, coloured, white and black, in one row of 12 bytes without padding.
  Band band = {255, 255, 255, 10, 200, 30, 255, 255, 255, 0, 0, 0};
  std::vector<std::uint8_t> work(band.size());
  ASSERT_TRUE(MatchBandColors(transform.get(), band.data(), 4, 1, int(band.size()), work));
  EXPECT_EQ(Band(band.begin(), band.begin() + 3), Band(white, white + 3));
  EXPECT_EQ(Band(band.begin() + 6, band.begin() + 9), Band(white, white + 3));
  EXPECT_EQ(Band(band.begin() + 9, band.end()), Band(3, 0));
  std::filesystem::remove_all(folder);
}

TEST(ColorMatchingTest, MissingBandOrTransform) {
  std::vector<std::uint8_t> work(100);
  Band band(30, 5);
  // Without a transform there is nothing to match, which counts as success and leaves the band as
  // it was.
  EXPECT_TRUE(MatchBandColors(nullptr, band.data(), 10, 1, 30, work));
  EXPECT_EQ(band, Band(30, 5));
  const auto transform = SetUpColorMatching(Profiles(ModelId::K9), 1, 1);
  EXPECT_FALSE(MatchBandColors(transform.get(), nullptr, 10, 1, 30, work));
  // 10 bytes hold no whole row of 30, so no chunk could be made.
  std::vector<std::uint8_t> tiny(10);
  EXPECT_FALSE(MatchBandColors(transform.get(), band.data(), 10, 1, 30, tiny));
}

}  // namespace
}  // namespace qlgdi
