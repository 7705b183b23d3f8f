// Writes the colour profiles the printer driver opens by name into the folder given on the
// command line: the standard sRGB profile and the ribbon profiles of the colour models.

#include <cstdio>
#include <filesystem>

#include "platform/color/color_transform.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_color_profiles <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  // The printers' ribbons cover a smaller gamut than a screen; the "g" profiles suit glossy film.
  const struct {
    const char* file;
    plat::RgbProfileSpec spec;
  } profiles[] = {
      {"sRGB Color Space Profile.icm", {"sRGB IEC61966-2.1", true}},
      {"qlk9icm.icm", {"QLP-K9 ribbon", false, 0.62, 0.33, 0.32, 0.56, 0.16, 0.09, 1.9}},
      {"qlk9icmg.icm", {"QLP-K9 ribbon, glossy film", false, 0.63, 0.33, 0.31, 0.58, 0.155, 0.08, 2.0}},
      {"qlw4icm.icm", {"QLP-W4 ribbon", false, 0.61, 0.34, 0.33, 0.55, 0.16, 0.10, 1.8}},
      {"qlw4icmg.icm", {"QLP-W4 ribbon, glossy film", false, 0.62, 0.33, 0.32, 0.57, 0.155, 0.09, 1.9}},
  };
  for (const auto& p : profiles) {
    if (!plat::WriteRgbProfile(folder / p.file, p.spec)) {
      std::fprintf(stderr, "cannot write %s\n", (folder / p.file).c_str());
      return 1;
    }
  }
  return 0;
}
