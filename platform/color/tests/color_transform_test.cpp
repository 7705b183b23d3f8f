#include "platform/color/color_transform.h"

#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/text.h"

namespace plat {
namespace {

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

TEST(ColorTransformTest, AgreesWithTheOutsideCalculator) {
  const int samples[][3] = {{255, 0, 0}, {0, 128, 255}, {200, 200, 30}, {12, 34, 56}, {128, 128, 128}};
  for (int intent : {0, 1, 2}) {
    auto transform = ColorTransform::Create(kStandardColorSpaceProfile, u"qlk9icm.icm", RenderingIntent(intent));
    ASSERT_NE(transform, nullptr);
    for (const auto& s : samples) {
      const std::uint8_t bgr[3] = {std::uint8_t(s[2]), std::uint8_t(s[1]), std::uint8_t(s[0])};
      std::uint8_t out[3];
      transform->TranslateBgr(bgr, out, 1);
      const auto expected = Transicc("sRGB Color Space Profile.icm", "qlk9icm.icm", intent, s[0], s[1], s[2]);
      for (int c = 0; c < 3; ++c)  // 8-bit transforms interpolate a table: one step apart at most
        EXPECT_NEAR(out[2 - c], expected[c], 1) << "intent " << intent << " colour " << s[0] << "," << s[1] << "," << s[2];
    }
  }
}

TEST(ColorTransformTest, MissingOrUnsafeProfileNamesGiveNoTransform) {
  EXPECT_EQ(ColorTransform::Create(kStandardColorSpaceProfile, u"nosuch.icm", RenderingIntent::Perceptual), nullptr);
  EXPECT_EQ(ColorTransform::Create(kStandardColorSpaceProfile, u"../color/qlk9icm.icm", RenderingIntent::Perceptual),
            nullptr);
  EXPECT_NE(ColorTransform::Create(kStandardColorSpaceProfile, u"qlw4icmg.icm", RenderingIntent::AbsoluteColorimetric),
            nullptr);
}

}  // namespace
}  // namespace plat
