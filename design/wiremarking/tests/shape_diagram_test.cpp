// The shape pages' picture: every kind and shape drawn 1:1 and compared with the picture Pillow
// draws from the figures and line tables written down in tests/data/shape_diagram_oracle.py; the
// fit into the picture control, the outlines' sizes, the boxes' places, and what a shape no
// button makes draws.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "design/wiremarking/shape_diagram.h"

namespace {

namespace fs = std::filesystem;
using namespace wire_diagram;
using plat::Point;
using plat::Size;

void WritePpm(const plat::Bitmap& b, const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << b.Width() << " " << b.Height() << "\n255\n";
  const std::uint32_t* p = b.Pixels();
  for (int i = 0; i < b.Width() * b.Height(); ++i) {
    const char rgb[3] = {char((p[i] >> 16) & 0xFF), char((p[i] >> 8) & 0xFF), char(p[i] & 0xFF)};
    out.write(rgb, 3);
  }
}

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  ::pclose(pipe);
  return out;
}

TEST(ShapeDiagram, EveryPictureIsTheOneItsTablesDraw) {
  const fs::path folder = fs::temp_directory_path() / ("shape_diagram_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::vector<std::string> names;
  const auto draw = [&](DiagramPage page, int kind, int shape, bool japanese) {
    ShapeDiagram d(page, !japanese);
    const bool wrap = page == DiagramPage::WrapAround;
    d.RenderDiagram(kind, shape, wrap ? 1100 : 1500, 800);
    const std::string name = std::string(wrap ? "wrap" : "flag") + "_" + std::to_string(kind) + "_" +
                             std::to_string(shape) + "_" + (japanese ? "j" : "e");
    WritePpm(d.Picture(), folder / (name + ".ppm"));
    names.push_back(name);
  };
  for (int kind : {0, 1, 5, 6})
    for (int shape = 0; shape < 4; ++shape) draw(DiagramPage::WrapAround, kind, shape, false);
  for (int kind : {2, 3, 4})
    for (int shape = 0; shape < 4; ++shape) draw(DiagramPage::Flag, kind, shape, false);
  // The Japanese set narrows the I and P oval's vertical dimension.
  draw(DiagramPage::Flag, 2, 1, true);
  draw(DiagramPage::Flag, 3, 2, true);

  const std::string out =
      RunCommand("/usr/bin/python3 " TAVIK_SOURCE_DIR "/design/wiremarking/tests/data/shape_diagram_oracle.py '" +
          folder.string() + "' 2>&1");
  std::map<std::string, std::pair<int, int>> found;
  std::istringstream lines(out);
  std::string name, dark, grey;
  while (lines >> name >> dark >> grey) {
    found[name] = {std::stoi(dark.substr(5)), std::stoi(grey.substr(5))};
  }
  ASSERT_EQ(found.size(), names.size()) << out;
  for (const std::string& n : names) {
    // A line 6 units out of place leaves about 150 pixels without their like nearby, a missing
    // arrowhead 8, a ring 4 units too wide 10.
    EXPECT_LE(found[n].first, 3) << n << " (pictures in " << folder << ")";
    EXPECT_LE(found[n].second, 3) << n;
  }
  if (!HasFailure()) fs::remove_all(folder);
}

TEST(ShapeDiagram, OutlinesHaveTheirCounts) {
  const ShapeDiagram wrap(DiagramPage::WrapAround, true), flag(DiagramPage::Flag, true);
  const std::pair<int, int> wrapCounts[] = {{0, 22}, {1, 22}, {5, 27}, {6, 32}};
  const std::pair<int, std::size_t> wrapRecords[] = {{0, 11}, {1, 11}, {5, 14}, {6, 17}};
  for (auto [kind, n] : wrapCounts) EXPECT_EQ(wrap.GetLabelOutlineSize(kind), n) << kind;
  for (auto [kind, n] : wrapRecords) EXPECT_EQ(wrap.LabelDimensions(kind).size(), n) << kind;
  const std::pair<int, int> flagCounts[] = {{2, 11}, {3, 27}, {4, 27}};
  const std::pair<int, std::size_t> flagRecords[] = {{2, 8}, {3, 22}, {4, 23}};
  for (auto [kind, n] : flagCounts) EXPECT_EQ(flag.GetLabelOutlineSize(kind), n) << kind;
  for (auto [kind, n] : flagRecords) EXPECT_EQ(flag.LabelDimensions(kind).size(), n) << kind;
  // The flag figures close at their last point; the strip's sections are left to the fill.
  EXPECT_EQ(flag.BuildLabelOutline(3).types.back(), 3);
  for (std::uint8_t t : wrap.BuildLabelOutline(6).types) EXPECT_EQ(t & 1, 0);

  // A circle of 76 about (270, 403): k1 = 21, k2 = 16, the arcs' control points 0.445 r from the
  // ends on the vertical sides and 0.555 r on the horizontal ones.
  Point p[16];
  std::uint8_t t[16];
  BuildRoundedOutline(p, t, 270, 403, 76, 76, 38);
  const Point expected[16] = {{232, 403}, {232, 387}, {249, 365}, {270, 365}, {270, 365}, {291, 365},
                              {308, 387}, {308, 403}, {308, 403}, {308, 419}, {291, 441}, {270, 441},
                              {270, 441}, {249, 441}, {232, 419}, {232, 403}};
  const std::uint8_t types[16] = {6, 4, 4, 4, 2, 4, 4, 4, 2, 4, 4, 4, 2, 4, 4, 4};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(p[i], expected[i]) << i;
    EXPECT_EQ(t[i], types[i]) << i;
  }
  // On the T-type the oval stands upright: 60 across, 90 high.
  const auto upright = flag.BuildSectionOutline(4, 1);
  ASSERT_TRUE(upright.has_value());
  EXPECT_EQ(upright->points[0], (Point{470, 560 - 45 + 30}));
  EXPECT_EQ(upright->points[4], (Point{500, 515}));
}

TEST(ShapeDiagram, ThePictureKeepsItsProportionsInAnyControl) {
  struct Case {
    DiagramPage page;
    int w, h;
    Size extent;
  };
  const Case cases[] = {
      {DiagramPage::Flag, 750, 400, {750, 400}},  // exactly 1.875: fitted by height, filled
      {DiagramPage::Flag, 900, 400, {750, 400}},  // wider: a strip on the right
      {DiagramPage::Flag, 600, 400, {600, 320}},  // taller: a strip at the bottom
      {DiagramPage::WrapAround, 550, 400, {550, 400}},
      {DiagramPage::WrapAround, 551, 400, {550, 400}},
      {DiagramPage::WrapAround, 549, 400, {549, 399}},  // 549 x 800 / 1100 truncated
  };
  for (const Case& c : cases) EXPECT_EQ(ViewportExtent(c.page, c.w, c.h), c.extent) << c.w << " x " << c.h;

  // Drawn into a wider control, the right-hand strip stays white and the strip's outline reaches
  // 850 / 1100 of the fitted width.
  ShapeDiagram d(DiagramPage::WrapAround, true);
  d.RenderDiagram(0, 0, 700, 400);
  const plat::Bitmap& b = d.Picture();
  ASSERT_EQ(b.Width(), 700);
  int darkest = -1;
  for (int x = 0; x < 700; ++x)
    for (int y = 0; y < 400; ++y)
      if (b.GetPixel(x, y) == plat::Rgb(0, 0, 0)) darkest = std::max(darkest, x);
  EXPECT_GE(darkest, 1035 * 550 / 1100 - 2);
  EXPECT_LE(darkest, 1035 * 550 / 1100 + 2);
}

TEST(ShapeDiagram, PaintingCopiesThePictureOnceThereIsOne) {
  ShapeDiagram d(DiagramPage::Flag, true);
  plat::Dc control = plat::Dc::CreateRaster(300, 160);
  control.FillSolidRect({0, 0, 300, 160}, plat::Rgb(10, 20, 30));
  d.PaintDiagram(control, 300, 160);
  EXPECT_EQ(control.GetPixel(150, 80), plat::Rgb(10, 20, 30)) << "nothing before the first build";
  d.RenderDiagram(2, 0, 300, 160);
  d.PaintDiagram(control, 300, 160);
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 160; y += 7) ASSERT_EQ(control.GetPixel(x, y), d.Picture().GetPixel(x, y)) << x << "," << y;
}

TEST(ShapeDiagram, AShapeNoButtonMakesDrawsNoSection) {
  // A profile file may hold one; the label and its dimensions are still drawn.
  ShapeDiagram d(DiagramPage::WrapAround, true);
  EXPECT_FALSE(d.BuildSectionOutline(0, 4).has_value());
  EXPECT_TRUE(d.CentreLines(0, -1).empty());
  d.RenderDiagram(0, 7, 1100, 800);
  EXPECT_EQ(d.Picture().GetPixel(270, 403), plat::Rgb(255, 255, 255));
  EXPECT_EQ(d.Picture().GetPixel(590, 400), plat::Rgb(0, 0, 0));
  const auto places = d.PlaceDiagramControls(0, 7, [](unsigned) { return Size{40, 20}; });
  for (const ControlPlace& p : places) EXPECT_TRUE(p.id != 2051 && p.id != 2055 && p.id != 2054) << p.id;
}

// The boxes' places with every control 60 x 20 pixels (a spin 10 x 20, captions 50 x 16).
Size Sizes(unsigned id) {
  switch (id) {
    case 2067: case 1947: case 1948: case 1950: case 1953: return {10, 20};
    case 2134: case 1998: case 2001: case 2097: case 2113: case 2115: case 1996: case 1997: case 2043: return {50, 16};
    default: return {60, 20};
  }
}

std::map<unsigned, Point> Places(const ShapeDiagram& d, int kind, int shape) {
  std::map<unsigned, Point> m;
  for (const ControlPlace& p : d.PlaceDiagramControls(kind, shape, [](unsigned id) { return Sizes(id); }))
    m[p.id] = p.topLeft;
  return m;
}

TEST(ShapeDiagram, BoxesStandBesideTheLinesTheySet) {
  // Drawn 1:1, so logical units are pixels.
  ShapeDiagram wrap(DiagramPage::WrapAround, true), wrapJ(DiagramPage::WrapAround, false);
  wrap.RenderDiagram(5, 3, 1100, 800);
  wrapJ.RenderDiagram(5, 3, 1100, 800);
  auto w = Places(wrap, 5, 3), j = Places(wrapJ, 5, 3);
  // Kind 5: the section centre is at y 500; Others' box centred under it, 58 below.
  EXPECT_EQ(w[2055], (Point{240, 558}));
  EXPECT_EQ(w[2097], (Point{190, 558})) << "its caption left of it, tops aligned";
  EXPECT_EQ(w[2050], (Point{720, 200})) << "the width list 10 above its dimension line";
  EXPECT_EQ(w[2066], (Point{920, 200}));
  EXPECT_EQ(w[2067], (Point{980, 200})) << "the spin right of its box";
  EXPECT_EQ(w[2141], (Point{920, 240})) << "Auto 10 below the leader";
  EXPECT_EQ(w[2057], (Point{390, 490}));
  EXPECT_EQ(w[2113], (Point{390, 474})) << "the Circumference caption above the read-out";
  EXPECT_EQ(w[2115], (Point{390, 510})) << "(Auto) below it";
  EXPECT_EQ(w[2068], (Point{390, 280}));
  EXPECT_EQ(w[2001], (Point{340, 280}));
  EXPECT_EQ(w[2056], (Point{390, 340}));
  EXPECT_EQ(w.count(2069), 0u) << "no laminate on kind 5";
  EXPECT_EQ(w[2169], (Point{1000, 750}));
  // Japanese: the left-hand boxes 10 to the right, the read-out's caption beside it.
  EXPECT_EQ(j[2057], (Point{400, 490}));
  EXPECT_EQ(j[2113], (Point{350, 490}));
  EXPECT_EQ(j[2068], (Point{400, 280}));
  EXPECT_EQ(j[2055], w[2055]);

  ShapeDiagram rect(DiagramPage::WrapAround, true);
  rect.RenderDiagram(0, 2, 1100, 800);
  auto r = Places(rect, 0, 2);
  EXPECT_EQ(r[2054], (Point{50, 403 + 130 - 20}));
  EXPECT_EQ(r[2052], (Point{50, 393}));
  EXPECT_EQ(r[2053], (Point{50, 403 - 90 - 20}));
  EXPECT_EQ(r.count(2068), 0u);

  ShapeDiagram flag(DiagramPage::Flag, true), flagJ(DiagramPage::Flag, false);
  flag.RenderDiagram(3, 2, 1500, 800);
  flagJ.RenderDiagram(3, 2, 1500, 800);
  auto f = Places(flag, 3, 2), fj = Places(flagJ, 3, 2);
  // P-type "Overlap": caption first, its row's bottom at 593, the box and spin following.
  EXPECT_EQ(f[1997], (Point{620, 573}));
  EXPECT_EQ(f[2045], (Point{670, 573}));
  EXPECT_EQ(f[1953], (Point{730, 573}));
  EXPECT_EQ(f[2044], (Point{475, 78})) << "Distance 20 above its line";
  EXPECT_EQ(f[1996], (Point{425, 78}));
  EXPECT_EQ(f[2049], (Point{760, 78}));
  EXPECT_EQ(f[2037], (Point{200, 690}));
  EXPECT_EQ(fj[2037], (Point{220, 690}));
  EXPECT_EQ(f[2038], (Point{525, 740}));
  EXPECT_EQ(f[2019], (Point{1300, 750}));

  ShapeDiagram flagI(DiagramPage::Flag, true);
  flagI.RenderDiagram(2, 3, 1500, 800);
  auto i = Places(flagI, 2, 3);
  EXPECT_EQ(i[2042], (Point{465, 765})) << "65 below the centre, 10 below the ring";
  EXPECT_EQ(i[2043], (Point{415, 765}));
  for (unsigned hidden : {2048u, 1946u, 2149u, 2044u, 2045u, 1997u}) EXPECT_EQ(i.count(hidden), 0u) << hidden;

  // Scaled: a picture half as large places the boxes at half the logical places.
  ShapeDiagram half(DiagramPage::Flag, true);
  half.RenderDiagram(2, 3, 750, 400);
  auto h = Places(half, 2, 3);
  EXPECT_EQ(h[2019], (Point{650, 375}));
  EXPECT_EQ(h[2042], (Point{248 - 30, 383}));
}

}  // namespace
