#include "platform/color/color_transform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/text.h"

namespace plat {
namespace {

// A colour folder of the test's own: the standard colour space and two printer-like profiles.
class ColorTransformTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One folder per process: ctest runs the cases side by side, and a profile being rewritten
    // by one must not be read half-written by another.
    folder_ = std::filesystem::path(::testing::TempDir()) / ("plat_color_profiles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(WriteRgbProfile(folder_ / "sRGB Color Space Profile.icm", {"sRGB IEC61966-2.1", true}));
    ASSERT_TRUE(WriteRgbProfile(folder_ / "ribbon.icm", {"ribbon", false, 0.62, 0.33, 0.32, 0.56, 0.16, 0.09, 1.9}));
    ASSERT_TRUE(WriteRgbProfile(folder_ / "film.icm", {"film", false, 0.63, 0.33, 0.31, 0.58, 0.155, 0.08, 2.0}));
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  void SetUp() override { ::setenv("TAVIK_COLOR_DIR", folder_.c_str(), 1); }
  void TearDown() override { ::unsetenv("TAVIK_COLOR_DIR"); }

  static inline std::filesystem::path folder_;
};

// LittleCMS's own command-line calculator on one colour, clipped to the range and rounded.
std::array<int, 3> Transicc(const std::string& in, const std::string& out, int intent, int r, int g, int b) {
  const std::string folder = ColorProfileFolder().string();
  const std::string command = "printf '%d %d %d\\n' " + std::to_string(r) + " " + std::to_string(g) + " " +
                              std::to_string(b) + " | transicc -n -q -s -t" + std::to_string(intent) + " -i'" + folder +
                              "/" + in + "' -o'" + folder + "/" + out + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::array<int, 3> rgb{-1, -1, -1};
  if (!pipe) return rgb;
  char line[256] = {};
  std::string text;
  while (fgets(line, sizeof line, pipe)) text += line;
  pclose(pipe);
  std::istringstream values(text);
  double v[3];
  if (values >> v[0] >> v[1] >> v[2])
    for (int i = 0; i < 3; ++i) rgb[i] = int(v[i] + 0.5);
  return rgb;
}

TEST_F(ColorTransformTest, AgreesWithTheOutsideCalculator) {
  const int samples[][3] = {{255, 0, 0}, {0, 128, 255}, {200, 200, 30}, {12, 34, 56}, {128, 128, 128}};
  for (int intent : {0, 1, 2}) {
    auto transform = ColorTransform::Create(kStandardColorSpaceProfile, u"ribbon.icm", RenderingIntent(intent));
    ASSERT_NE(transform, nullptr);
    for (const auto& s : samples) {
      const std::uint8_t bgr[3] = {std::uint8_t(s[2]), std::uint8_t(s[1]), std::uint8_t(s[0])};
      std::uint8_t out[3];
      transform->Translate(bgr, out, 1);
      const auto expected = Transicc("sRGB Color Space Profile.icm", "ribbon.icm", intent, s[0], s[1], s[2]);
      for (int c = 0; c < 3; ++c)  // 8-bit transforms interpolate a table: one step apart at most
        EXPECT_NEAR(out[2 - c], expected[c], 1) << "intent " << intent << " colour " << s[0] << "," << s[1] << "," << s[2];
    }
  }
}

TEST_F(ColorTransformTest, MissingOrUnsafeProfileNamesGiveNoTransform) {
  EXPECT_EQ(ColorTransform::Create(kStandardColorSpaceProfile, u"nosuch.icm", RenderingIntent::Perceptual), nullptr);
  EXPECT_EQ(ColorTransform::Create(kStandardColorSpaceProfile, u"../plat_color_profiles/ribbon.icm", RenderingIntent::Perceptual),
            nullptr);
  EXPECT_NE(ColorTransform::Create(kStandardColorSpaceProfile, u"film.icm", RenderingIntent::AbsoluteColorimetric),
            nullptr);
}

// Transforms are kept for their profile files: one rewritten since is read again, while a
// transform made before keeps translating by the old profile.
TEST_F(ColorTransformTest, AProfileRewrittenSinceIsReadAgain) {
  const std::filesystem::path file = folder_ / "changing.icm";
  ASSERT_TRUE(WriteRgbProfile(file, {"changing", false, 0.62, 0.33, 0.32, 0.56, 0.16, 0.09, 1.9}));
  const auto before = ColorTransform::Create(kStandardColorSpaceProfile, u"changing.icm", RenderingIntent::Perceptual);
  ASSERT_NE(before, nullptr);
  const auto expectedBefore = Transicc("sRGB Color Space Profile.icm", "changing.icm", 0, 200, 120, 40);
  const auto written = std::filesystem::last_write_time(file);
  ASSERT_TRUE(WriteRgbProfile(file, {"changing", false, 0.66, 0.32, 0.28, 0.62, 0.14, 0.05, 2.6}));
  // Even within the file system's clock step.
  std::filesystem::last_write_time(file, written + std::chrono::seconds(1));
  const auto after = ColorTransform::Create(kStandardColorSpaceProfile, u"changing.icm", RenderingIntent::Perceptual);
  ASSERT_NE(after, nullptr);
  const auto expectedAfter = Transicc("sRGB Color Space Profile.icm", "changing.icm", 0, 200, 120, 40);
  ASSERT_NE(expectedBefore, expectedAfter);
  const std::uint8_t bgr[3] = {40, 120, 200};
  std::uint8_t old[3], now[3];
  before->Translate(bgr, old, 1);
  after->Translate(bgr, now, 1);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(old[2 - c], expectedBefore[c], 1);
    EXPECT_NEAR(now[2 - c], expectedAfter[c], 1);
  }
}

}  // namespace
}  // namespace plat
