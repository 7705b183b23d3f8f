// The artwork reader through its exports, over files written here from the format's rules: both
// operator sets, close bits, the short curves, the removal of repeated figures, mirroring, damaged
// input, and ghostscript's bounding box of each drawable fixture as an outside check.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libs/artwork/artwork_reader.h"
#include "libs/artwork/recfetch.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    char pattern[] = "/tmp/artwork_test_XXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path); }
};

// An Illustrator head naming `version`, the set's start marker, the lines, the end marker.
std::string Artwork(const std::string& version, bool twoLetter, const std::string& body, bool endMarker = true) {
  std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Illustrator(R) " + version +
                     "\n%%For: (tester)\n%%BoundingBox: 0 0 500 500\n%%EndProlog\n";
  text += twoLetter ? "%%EndPageSetup\n" : "%%EndSetup\n";
  text += body;
  if (endMarker) text += "%%PageTrailer\n0 0 m\n%%EOF\n";
  return text;
}

struct Result {
  int ok = 0;
  int count = -1;
  int kept = -1;
  int error = 0;
  std::int32_t width = 0, height = 0;
  std::vector<EpsPoint> points;
  std::vector<int> types;
};

Result Read(const fs::path& file, int capacity = -1) {
  Result r;
  if (readFileDataCount(file.c_str(), &r.count) == 0) {
    r.error = getErrorCode();
    return r;
  }
  const int size = capacity >= 0 ? capacity : r.count;
  std::vector<EpsPoint> points(size + 1, EpsPoint{-7, -7});
  std::vector<std::uint8_t> types(size + 1, 0xEE);
  EpsPathRecord record{};
  record.count = size;
  record.points = points.data();
  record.types = types.data();
  r.ok = readFileData(file.c_str(), &record, size, &r.kept);
  EXPECT_EQ(record.points, points.data());
  EXPECT_EQ(record.types, types.data());
  // Nothing is written past the capacity.
  EXPECT_EQ(points[size].x, -7);
  EXPECT_EQ(types[size], 0xEE);
  if (!r.ok) {
    r.error = getErrorCode();
    return r;
  }
  r.width = record.header[20];
  r.height = record.header[21];
  for (int i = 0; i < r.kept; ++i) {
    r.points.push_back(points[i]);
    r.types.push_back(types[i]);
  }
  return r;
}

fs::path Write(const TempDir& dir, const std::string& name, const std::string& text) {
  const fs::path file = dir.path / name;
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

constexpr std::int32_t k100 = 352;  // 100 points in 1/10 mm, truncated
constexpr std::int32_t k50 = 176;

struct Case {
  const char* what;
  const char* name;
  std::string text;
  int count;
  std::vector<EpsPoint> points;
  std::vector<int> types;
  std::int32_t width, height;
  bool drawable;  // every line is a path operator ghostscript can draw
};

std::vector<Case> Cases() {
  return {
      {"classic set, version 8, closed by its line", "rect.ai",
       Artwork("8.0", false, "0 0 m\n100 0 l\n100 50 L\n0 50 l\n0 0 l\n"), 5,
       {{0, 0}, {k100, 0}, {k100, k50}, {0, k50}, {0, 0}}, {6, 2, 2, 2, 3}, k100, k50, true},
      {"curves with both, the first and the second control point", "curves.ai",
       Artwork("8.0", false, "0 0 m\n10 0 20 10 30 30 c\n40 40 50 50 v\n60 60 70 70 Y\n"), 10,
       {{0, 0}, {35, 0}, {70, 35}, {105, 105}, {105, 105}, {141, 141}, {176, 176}, {211, 211}, {246, 246}, {246, 246}},
       {6, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 246, 246, true},
      {"a curve back to the start closes with 5", "loop.ai",
       Artwork("8.0", false, "0 0 m\n100 0 100 100 0 0 C\n"), 4,
       {{0, 0}, {k100, 0}, {k100, k100}, {0, 0}}, {6, 4, 4, 5}, k100, k100, true},
      {"two-letter set of a version 9 EPS: the first figure goes, y is mirrored", "art.eps",
       Artwork("9.0", true, "0 0 mo\n10 0 li\n0 0 mo\n100 0 li\n100 50 ln\n0 0 li\n"), 6,
       {{0, k50}, {k100, k50}, {k100, 0}, {0, k50}}, {6, 2, 2, 3}, k100, k50, true},
      {"classic set of a version 9 .ai file, mirrored", "up.ai",
       Artwork("9.0", false, "5 5 m\n6 6 l\n0 0 m\n100 0 l\n0 50 l\n"), 5,
       {{0, k50}, {k100, k50}, {0, 0}}, {6, 2, 2}, k100, k50, true},
      {"a version 8 EPS keeps the classic set", "old.eps",
       Artwork("8.0", false, "0 0 m\n0 50 l\n0 0 mo\n"), 2, {{0, 0}, {0, k50}}, {6, 2}, 0, k50, false},
      {"version X reads as 10", "ten.ai", Artwork("X", false, "9 9 m\n9 9 l\n0 0 m\n0 100 l\n"), 4,
       {{0, k100}, {0, 0}}, {6, 2}, 31, k100, false},
      {"18.0 reads as version 8", "new.ai", Artwork("18.0", false, "0 0 m\n0 100 l\n"), 2, {{0, 0}, {0, k100}},
       {6, 2}, 0, k100, false},
      {"repeated figures and lone move-tos go, a last lone move-to stays", "dup.ai",
       Artwork("8.0", false, "0 0 m\n10 0 l\n50 50 m\n0 0 m\n10 0 l\n20 20 m\n20 30 l\n40 40 m\n"), 8,
       {{0, 0}, {35, 0}, {70, 70}, {70, 105}, {141, 141}}, {6, 2, 6, 2, 6}, 176, 176, false},
      {"odd spaces: counted, not read", "odd.ai", Artwork("8.0", false, "0 0 m\n10 20 30 m\n0 10 l\n"), 3,
       {{0, 0}, {0, 35}}, {6, 2}, 0, 35, false},
      {"no space before the operator, and other line ends", "nospace.ai",
       Artwork("8.0", false, "0 0 m\n10 20m\n0 10 l\r\n5 5 x\n0 10 li\n"), 2, {{0, 0}, {0, 35}}, {6, 2}, 0, 35, false},
      {"a two-letter line needs even spaces", "spaces.eps",
       Artwork("12", true, "0 0 mo\n0 0 mo\n10 20 30 li\nxmo\n0 10 li\n"), 5, {{0, 35}, {0, 0}}, {6, 2}, 0, 35, false},
      {"lines before the first move-to belong to no figure", "early.ai",
       Artwork("8.0", false, "50 50 l\n1 1 2 2 v\n0 0 m\n0 10 l\n"), 6, {{0, 0}, {0, 35}}, {6, 2}, 0, 35, false},
      {"without the end marker the file's end ends the passes", "open.ai",
       Artwork("8.0", false, "0 0 m\n0 10 l\n", false), 2, {{0, 0}, {0, 35}}, {6, 2}, 0, 35, false},
      {"too few numbers, more than 7 tokens, a 20-character token", "limits.ai",
       Artwork("8.0", false, "0 0 m\n10 20 c\n1 2 3 4 5 6 7 8 c\n00000000000000000010 0 l\n0000000000000000010 0 l\n"), 9,
       {{0, 0}, {35, 0}}, {6, 2}, 35, 0, false},
      // The second long line's tail ends in " l" and is counted, but its 88-character token is
      // not read.
      {"a line is cut after 512 characters", "long.ai",
       Artwork("8.0", false, "%" + std::string(511, 'x') + "10 20 m\n" + std::string(600, 'y') + " 0 0 l\n"), 2,
       {{0, 0}}, {6}, 0, 0, false},
  };
}

TEST(ArtworkReaderTest, FixturesOfEachDialect) {
  TempDir dir;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const Result r = Read(Write(dir, c.name, c.text));
    EXPECT_EQ(r.count, c.count);
    ASSERT_EQ(r.ok, 1) << "error " << r.error;
    ASSERT_EQ(r.kept, int(c.points.size()));
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_EQ(r.points[i].x, c.points[i].x) << i;
      EXPECT_EQ(r.points[i].y, c.points[i].y) << i;
      EXPECT_EQ(r.types[i], c.types[i]) << i;
    }
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
  }
}

// ghostscript draws each drawable fixture with the operators defined as PostScript procedures
// (curves through their control points, as the reader's box takes them); its box must be the
// reader's width and height.
TEST(ArtworkReaderTest, GhostscriptDrawsTheSameBox) {
  TempDir dir;
  // One plain PostScript program (not an EPS, which ghostscript would wrap in its own page):
  // the procedures, the fixture's text, the stroke.
  const std::string prolog =
      "%!\n/m {moveto} bind def /M /m load def /l {lineto} bind def /L /l load def\n"
      "/c {lineto lineto lineto} bind def /C /c load def\n"
      "/v {lineto lineto} bind def /V /v load def /y /v load def /Y /v load def\n"
      "/mo /m load def /li /l load def /ln /l load def /cv /c load def\n";
  int checked = 0;
  for (const Case& c : Cases()) {
    if (!c.drawable) continue;
    SCOPED_TRACE(c.what);
    const fs::path file = Write(dir, c.name, c.text);
    const fs::path program = Write(dir, "draw.ps", prolog + c.text + "\n0 setlinewidth stroke showpage\n");
    const std::string command =
        std::string(GHOSTSCRIPT) + " -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox '" + program.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ASSERT_EQ(::pclose(pipe), 0) << output;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const std::size_t at = output.find("%%HiResBoundingBox:");
    ASSERT_NE(at, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &x0, &y0, &x1, &y1), 4);
    const Result r = Read(file);
    ASSERT_EQ(r.ok, 1);
    EXPECT_NEAR(r.width, (x1 - x0) * artwork::kPointsToTenthMm, 2.0) << output;
    EXPECT_NEAR(r.height, (y1 - y0) * artwork::kPointsToTenthMm, 2.0) << output;
    ++checked;
  }
  EXPECT_EQ(checked, 5);
}

TEST(ArtworkReaderTest, ErrorCodesAndTheirStickiness) {
  TempDir dir;
  struct Failure {
    const char* what;
    fs::path file;
    int error;
    int count;
  };
  const std::vector<Failure> failures = {
      {"missing file", dir.path / "none.ai", 1, 0},
      {"not from Illustrator", Write(dir, "plain.eps", "%!PS-Adobe-3.0\n%%Creator: someone else 9.0\n"), 2, 0},
      {"version 10.0 is none of the known texts", Write(dir, "v10.ai", Artwork("10.0", false, "0 0 m\n")), 3, 0},
      {"version 7", Write(dir, "v7.ai", Artwork("7.0", false, "0 0 m\n")), 3, 0},
      {"empty file", Write(dir, "empty.ai", ""), 2, 0},
      {"a version 9 file of one figure keeps nothing", Write(dir, "one.eps", Artwork("9.0", true, "0 0 mo\n10 0 li\n")), 4, 2},
      {"nothing after the start marker", Write(dir, "blank.ai", Artwork("8.0", false, "")), 4, 0},
      {"the end marker before the start", Write(dir, "early.ai", "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n%%PageTrailer\n%%EndSetup\n0 0 m\n"), 4, 0},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    const Result r = Read(f.file);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.error, f.error);
    EXPECT_EQ(r.count, f.count);
    if (f.error == 4) {
      EXPECT_EQ(r.kept, 0);
    }
  }
  // A success afterwards leaves the last failure's code.
  const Result r = Read(Write(dir, "good.ai", Artwork("8.0", false, "0 0 m\n0 1 l\n")));
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(getErrorCode(), 4);
}

TEST(ArtworkReaderTest, CapacityBoundsWhatIsStored) {
  TempDir dir;
  const fs::path file = Write(dir, "rect.ai", Artwork("8.0", false, "0 0 m\n100 0 l\n100 50 l\n0 50 l\n"));
  const Result r = Read(file, 2);
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.kept, 2);
  EXPECT_EQ(r.width, k100);
  const Result none = Read(file, 0);
  EXPECT_EQ(none.ok, 0);
  EXPECT_EQ(none.error, 4);
}

TEST(ArtworkReaderTest, NumbersAndTheirLimits) {
  struct Number {
    const char* token;
    std::int32_t tenthMm;
  };
  const std::vector<Number> numbers = {
      {"10", 35}, {"20", 70}, {"-10", -35}, {"+10", 35}, {"10.5", 37}, {".5", 1}, {"5.", 17}, {"1e2", 352},
      {"1E+2", 352}, {"100e-2", 3}, {"12abc", 42}, {"1e", 3}, {"\t7", 24}, {"abc", 0}, {"-", 0}, {".", 0},
      {"", 0}, {"1e999", artwork::kCoordinateLimit}, {"-1e999", -artwork::kCoordinateLimit}, {"1e-999", 0},
      {"9999999999999999999", artwork::kCoordinateLimit}, {"nan", 0}, {"inf", 0}, {"0x10", 0},
  };
  for (const Number& n : numbers) EXPECT_EQ(artwork::ToTenthMm(artwork::ParseNumber(n.token)), n.tenthMm) << n.token;

  // Extreme coordinates keep the box, the mirror and the move inside 32 bits.
  TempDir dir;
  const Result r = Read(Write(dir, "huge.eps", Artwork("11", true, "0 0 mo\n0 1 li\n-1e300 1e300 mo\n1e300 -1e300 li\n")));
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.width, 2 * artwork::kCoordinateLimit);
  EXPECT_EQ(r.height, 2 * artwork::kCoordinateLimit);
  EXPECT_EQ(r.points[0].y, 0);
  EXPECT_EQ(r.points[1].x, 2 * artwork::kCoordinateLimit);
}

TEST(ArtworkReaderTest, RecordLayout) {
  EXPECT_EQ(offsetof(EpsPathRecord, header) + 20 * 4, 80u);
  EXPECT_EQ(offsetof(EpsPathRecord, count), 256u);
  EXPECT_EQ(offsetof(EpsPathRecord, points), 256u + sizeof(void*));
  EXPECT_EQ(offsetof(EpsPathRecord, types), 256u + 2 * sizeof(void*));
  EXPECT_EQ(sizeof(EpsPoint), 8u);
}

TEST(ArtworkReaderTest, OperatorLinesAndSplitting) {
  const artwork::Dialect classic{"%%EndSetup", "%%PageTrailer", false};
  const artwork::Dialect twoLetter{"%%EndPageSetup", "%%PageTrailer", true};
  struct Line {
    const char* text;
    int classic, twoLetter;
  };
  const std::vector<Line> lines = {
      {"1 2 m", 0, -1}, {"1 2 M", 0, -1}, {"1 2 l", 1, -1}, {"1 2 L", 1, -1}, {"1 c", 2, -1}, {"1 C", 2, -1},
      {"1 v", 3, -1}, {"1 V", 3, -1}, {"1 y", 4, -1}, {"1 Y", 4, -1}, {"1 2m", -1, -1}, {"m", -1, -1},
      {" m", 0, -1}, {"1 2 mo", -1, 0}, {"1 2 li", -1, 1}, {"ln", -1, 1}, {"x cv", -1, 2}, {"1 2 MO", -1, -1},
      {"1 2 x", -1, -1}, {"", -1, -1},
  };
  for (const Line& l : lines) {
    EXPECT_EQ(artwork::ClassifyOperatorLine(l.text, classic), l.classic) << l.text;
    EXPECT_EQ(artwork::ClassifyOperatorLine(l.text, twoLetter), l.twoLetter) << l.text;
  }
  std::vector<std::string_view> tokens;
  EXPECT_TRUE(artwork::SplitAtSpaces("10 20 m", tokens));
  EXPECT_EQ(tokens, (std::vector<std::string_view>{"10", "20"}));
  EXPECT_TRUE(artwork::SplitAtSpaces("10  m", tokens));  // two spaces: an empty token
  EXPECT_EQ(tokens, (std::vector<std::string_view>{"10", ""}));
  EXPECT_FALSE(artwork::SplitAtSpaces("1 2 3 m", tokens));
  EXPECT_TRUE(artwork::SplitAtSpaces("1 2 3 4 5 6 c", tokens));
  EXPECT_FALSE(artwork::SplitAtSpaces("1 2 3 4 5 6 7 8 c", tokens));
  EXPECT_TRUE(artwork::SplitAtSpaces(std::string(19, '1') + " 2 m", tokens));
  EXPECT_FALSE(artwork::SplitAtSpaces(std::string(20, '1') + " 2 m", tokens));
}

}  // namespace
