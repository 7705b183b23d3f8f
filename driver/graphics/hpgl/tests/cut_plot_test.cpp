// The cut plot's writers on a device of each model enabled through the engine: the number format,
// the plot's opening and closing, device pixels to plotter units, and path records of every kind
// into pen-up moves, point runs and Bezier runs. Expected bytes are worked out by hand from the
// plot's rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "driver/graphics/hpgl/cut_plot.h"
#include "driver/graphics/job_stream_parts.h"
#include "driver/graphics/job_writer.h"
#include "driver/graphics/tests/gdi_test_support.h"
#include "platform/ddi/engine_objects.h"

namespace {

using namespace plat;
using namespace qlgdi;
using F = ExtField;

// A cut job's device of one model whose page and plot are already open, so every write goes
// straight to the printer; fields of its settings and state are set per case.
class CutDevice {
 public:
  explicit CutDevice(ModelId id) : printer_(std::u16string(GetModelTable(id).driverName)), driver_(CoreDriver(id)) {
    const auto devmode = MakeDevmode(id, printer_.name, [](DevmodeRecord& r) {
      r.Set(F::extOrientation, 1);
      r.Set(F::extOutputMode, 2);
      r.Set(F::extImageCorrect, 0);
    });
    device_ = DriverDevice::Enable(*driver_, devmode, printer_.name, &printer_);
    EXPECT_TRUE(device_);
    pdev().jobStatus |= kJobHeaderWritten | kPageStarted;
    pdev().stream.cutResolution = 1016;  // one plotter unit per pixel: portrait (x, y) is (Y, X)
  }
  PrinterPdev& pdev() { return PdevOf(*device_); }
  void Set(F field, std::int64_t value) { pdev().working->Set(field, value); }
  void SetPdm(int dpi, int makerMachine) {
    PrivateDevMode p = pdev().working->pdm();
    p.pdmDpi = dpi;
    p.pdmMakerMachine = makerMachine;
    pdev().working->SetPdm(p);
  }
  // What was written since the last call.
  std::string Take() {
    FlushJobBuffer(pdev());
    std::string text = printer_.Text().substr(taken_);
    taken_ = printer_.data.size();
    return text;
  }

 private:
  CapturePrinter printer_;
  std::unique_ptr<GraphicsDriver> driver_;
  std::unique_ptr<DriverDevice> device_;
  std::size_t taken_ = 0;
};

// Path records as the engine enumerates them: flags and points in whole pixels.
struct Record {
  std::uint32_t flags;
  std::vector<Point> points;
};
class TestPath {
 public:
  explicit TestPath(const std::vector<Record>& records) {
    for (const Record& r : records) {
      state_.records.push_back({r.flags, state_.points.size(), r.points.size()});
      for (Point p : r.points) state_.points.push_back(FixPoint::FromPoint(p));
    }
    obj_.state = &state_;
  }
  PathObj* get() { return &obj_; }

 private:
  PathObjState state_;
  PathObj obj_;
};

constexpr std::uint32_t kBegin = PD_BEGINSUBPATH;
constexpr std::uint32_t kEnd = PD_ENDSUBPATH;
constexpr std::uint32_t kClose = PD_CLOSEFIGURE | PD_ENDSUBPATH;
constexpr std::uint32_t kBezier = PD_BEZIERS;

TEST(PlotterNumber, WritesSignAndImpliedDecimals) {
  const struct {
    std::int32_t value;
    int decimals;
    const char* text;
  } cases[] = {{50000, 2, "500.00"}, {33333, 2, "333.33"}, {98, 2, ".98"},     {5, 2, ".05"},
               {0, 0, "0"},          {-40000, 0, "-40000"}, {-2000, 0, "-2000"}, {INT32_MIN, 0, "-2147483648"},
               {100000, 2, "1000.00"}};
  for (const auto& c : cases) EXPECT_EQ(FormatPlotterNumber(c.value, c.decimals), c.text) << c.value;
}

// The opening of each model's plot for the settings that shape it, and its closing.
TEST(CutPlotFrame, OpensAndClosesThePlotPerModelAndSettings) {
  struct Case {
    ModelId model;
    int dpi;             // job resolution
    int pdmDpi;
    int makerMachine;
    int scaling;         // extScalingChangeable
    int appFlags;
    int alongTenthMm;    // printable extent along the tape
    int alongPixels;
    const char* opening;
    const char* closing;
  };
  const Case cases[] = {
      // A portrait label 50.0 mm long, 1:1.
      {ModelId::K9, 400, 400, 1, 0, 0, 500, 800,
       "\33E\33%0BIN;IW-40000,-2000,-38000,2000;IP-40000,-2000,-39000,-1000;SC0,1000,0,1000;SP1;",
       "PU;PG;\33%0A\33E"},
      {ModelId::K9, 400, 400, 1, 1, 0, 500, 800,
       "\33E\33%0BIN;IW-40000,-2000,-38000,2000;IP-40000,-2000,-39000,-1000;SC0.00,500.00,0.00,500.00;SP1;",
       "PU;PG;\33%0A\33E"},
      {ModelId::K9, 254, 400, 1, 1, 0, 500, 500,
       "\33E\33%0BIN;IW-40000,-2000,-38000,2000;IP-40000,-2000,-39000,-1000;SC0.00,250.00,0.00,250.00;SP1;",
       "PU;PG;\33%0A\33E"},
      {ModelId::A9, 300, 203, 1, 1, 0, 500, 400,
       "\33E\33%0BIN;IW-40000,-2000,-38000,2000;IP-40000,-2000,-39000,-1000;SC0.00,333.33,0.00,333.33;SP1;",
       "PU;PG;\33%0A\33E"},
      {ModelId::K9, 1016, 400, 1, 1, 0, 500, 2000,
       "\33E\33%0BIN;IW-40000,-2000,-38000,2000;IP-40000,-2000,-39000,-1000;SC0.00,1000.00,0.00,1000.00;SP1;",
       "PU;PG;\33%0A\33E"},
      // The HP-compatible cutter: the letters run on into the first cut command.
      {ModelId::K9, 400, 400, 0, 0, 0, 500, 800, "\33%0BINSP1", "\33%0A"},
      // Head-grid jobs take the window from the pixels: (1001 * 5 + 1) / 2, or * 5 at 203.
      {ModelId::K9, 400, 400, 1, 0, 4, 500, 1001,
       "\33E\33%0BIN;IW-40000,-2000,-37497,2000;IP-40000,-2000,-39000,-1000;SC0,1000,0,1000;SP1;",
       "PU;PG;\33%0A\33E"},
      {ModelId::A9, 203, 203, 1, 0, 8, 500, 400,
       "\33E\33%0BIN;IW-40000,-2000,-38000,2000;IP-40000,-2000,-39000,-1000;SC0,1000,0,1000;SP1;",
       "PU;PG;\33%0A\33E"},
      // W4: always six units a pixel, its own window and scaling points.
      {ModelId::W4, 300, 203, 1, 0, 0, 500, 1000,
       "\33E\33%0BIN;IW-71112,-9457,-65112,9457;IP-71112,-9457,-70112,-8457;SC0,1000,0,1000;SP1;",
       "PU;PG;\33%0A\33E"},
      // A7 head grid: 203 -> ((400 * 2032 + 1015) / 2030) * 5 = 2000; 254 dpi -> * 4; else the
      // rounded half-feed rule: (((300 * 4064 + 2000) / 4000) * 5 + 1) / 2 = 763.
      {ModelId::A7, 203, 203, 1, 0, 4, 500, 400,
       "\33E\33%0BIN;IW-40000,-2000,-38000,2000;IP-40000,-2000,-39000,-1000;SC0,1000,0,1000;SP1;",
       "PU;PG;\33%0A\33E"},
      {ModelId::A7, 254, 400, 1, 0, 4, 500, 500,
       "\33E\33%0BIN;IW-40000,-2000,-38000,2000;IP-40000,-2000,-39000,-1000;SC0,1000,0,1000;SP1;",
       "PU;PG;\33%0A\33E"},
      {ModelId::A7, 300, 400, 1, 0, 4, 500, 300,
       "\33E\33%0BIN;IW-40000,-2000,-39237,2000;IP-40000,-2000,-39000,-1000;SC0,1000,0,1000;SP1;",
       "PU;PG;\33%0A\33E"},
      {ModelId::A7, 300, 400, 1, 0, 0, 1234, 300,
       "\33E\33%0BIN;IW-40000,-2000,-35064,2000;IP-40000,-2000,-39000,-1000;SC0,1000,0,1000;SP1;",
       "PU;PG;\33%0A\33E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.model) << " dpi " << c.dpi << " flags " << c.appFlags);
    CutDevice d(c.model);
    d.pdev().stream.cutResolution = c.dpi;
    d.SetPdm(c.pdmDpi, c.makerMachine);
    d.Set(F::extScalingChangeable, c.scaling);
    d.Set(F::extAppFlags, c.appFlags);
    d.pdev().geometry.printableHeight = c.alongTenthMm;
    d.pdev().geometry.printableHeightDots = c.alongPixels;
    BeginCutVectors(d.pdev());
    EXPECT_EQ(d.Take(), c.opening);
    EndCutVectors(d.pdev());
    EXPECT_EQ(d.Take(), c.closing);
  }
}

TEST(CutPlotFrame, OutputModesOtherThanCuttingWriteNothing) {
  for (int mode : {1, 4, 8}) {
    CutDevice d(ModelId::K9);
    d.Set(F::extOutputMode, mode);
    BeginCutVectors(d.pdev());
    EndCutVectors(d.pdev());
    EXPECT_EQ(d.Take(), "") << mode;
  }
}

// Device pixels to plotter units for each model, orientation, rotation and job kind.
TEST(PlotterPoints, ConvertPerModelOrientationAndRule) {
  struct Case {
    ModelId model;
    int orientation, rotate90, appFlags, scaling, pdmDpi, dpi;
    Point device;
    PlotterPoint plotter;
  };
  const Case cases[] = {
      // Portrait: along is y, across x; nominal jobs at 1016 / dpi units a pixel.
      {ModelId::K9, 1, 1, 0, 0, 400, 400, {400, 800}, {2032, 1016}},
      {ModelId::A9, 1, 1, 0, 0, 203, 400, {400, 800}, {2032, 1016}},
      {ModelId::A7, 1, 1, 0, 0, 203, 400, {400, 800}, {2032, 1016}},
      // Landscape: "Clock Dir 270" runs along from the right edge (W = 1000), "Clock Dir 90"
      // across from the bottom (H = 600).
      {ModelId::K9, 2, 0, 0, 0, 400, 400, {100, 50}, {2286, 127}},
      {ModelId::K9, 2, 1, 0, 0, 400, 400, {100, 50}, {254, 1397}},
      // Scaled plot: the user unit is 1016 / 400 = 2 plotter units.
      {ModelId::K9, 1, 1, 0, 1, 400, 400, {400, 800}, {1016, 508}},
      // Head grid: half feed steps along, 2.54087 units a dot across; 203: five units a dot.
      {ModelId::K9, 1, 1, 4, 0, 400, 400, {3, 7}, {18, 8}},
      {ModelId::K9, 1, 1, 8, 0, 203, 203, {3, 7}, {35, 15}},
      // W4: six units a pixel along, 7.990242 across, whatever the job.
      {ModelId::W4, 1, 1, 0, 0, 203, 300, {10, 20}, {120, 80}},
      {ModelId::W4, 1, 1, 4, 0, 203, 300, {10, 20}, {120, 80}},
      // A7 head grid at 203, and the 2000 mm end one unit short.
      {ModelId::A7, 1, 1, 4, 0, 203, 203, {3, 2030}, {10160, 15}},
      {ModelId::A7, 1, 1, 4, 0, 203, 203, {0, 15984}, {79999, 0}},
      // A7 head grid at 254 dpi: four units a pixel, the across limits kept off the edges.
      {ModelId::A7, 1, 1, 4, 0, 400, 254, {1000, 5}, {20, 3996}},
      {ModelId::A7, 1, 1, 4, 0, 400, 254, {0, 5}, {20, 4}},
      {ModelId::A7, 1, 1, 4, 0, 400, 254, {10, 5}, {20, 40}},
      {ModelId::A7, 1, 1, 4, 0, 400, 300, {100, 100}, {255, 254}},
      // Scaled plot on rules in the model's own units: divided by the same 1016 / dpi (here 3).
      {ModelId::W4, 1, 1, 0, 1, 203, 300, {10, 20}, {40, 26}},
      {ModelId::K9, 1, 1, 8, 1, 203, 203, {3, 7}, {7, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.model) << " (" << c.device.x << "," << c.device.y << ")");
    CutDevice d(c.model);
    d.pdev().orientation = c.orientation;
    d.pdev().geometry.printableWidthDots = 1000;
    d.pdev().geometry.printableHeightDots = 600;
    d.pdev().stream.cutResolution = c.dpi;
    d.Set(F::extRotate90, c.rotate90);
    d.Set(F::extAppFlags, c.appFlags);
    d.Set(F::extScalingChangeable, c.scaling);
    d.SetPdm(c.pdmDpi, 1);
    const auto p = DeviceToPlotterPoint(d.pdev(), c.device);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, c.plotter.x);
    EXPECT_EQ(p->y, c.plotter.y);
  }
  CutDevice d(ModelId::K9);
  d.pdev().stream.cutResolution = 0;
  EXPECT_FALSE(DeviceToPlotterPoint(d.pdev(), Point{1, 1}));
}

// Path records into the plot. At 1016 dpi on a portrait page the plot's (X, Y) is the pixel's (y, x).
TEST(CutPaths, RecordsOfEveryKindBecomeTheirCommands) {
  auto bezier = [](int groups, Point start) {
    std::vector<Point> p{start};
    for (int i = 1; i <= groups; ++i) {
      p.push_back({start.x + i, start.y});
      p.push_back({start.x + i, start.y + 1});
      p.push_back({start.x + i, start.y + 2});
    }
    return p;
  };
  struct Case {
    const char* name;
    std::vector<Record> records;
    bool taken;
    std::string plot;
  };
  const Case cases[] = {
      {"open polyline", {{kBegin | kEnd, {{0, 0}, {10, 0}, {10, 20}}}}, true, "PU0,0PDPA0,10,20,10;"},
      {"two open figures in one path",
       {{kBegin | kEnd, {{0, 0}, {10, 0}}}, {kBegin | kEnd, {{50, 50}, {60, 50}}}},
       true,
       "PU0,0PDPA0,10;PU50,50PDPA50,60;"},
      {"an open figure continued by a second record",
       {{kBegin, {{0, 0}, {10, 0}}}, {kEnd, {{10, 5}, {10, 9}}}},
       true,
       "PU0,0PDPA0,10;PA5,10,9,10"},
      // A closed figure does not repeat its first point: the side back to it is added.
      {"closed rectangle in one record",
       {{kBegin | kClose, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}}},
       true,
       "PU0,0PD,0,10,5,10,5,0,0,0;"},
      {"closed figure that repeats its first point",
       {{kBegin | kClose, {{0, 0}, {10, 0}, {10, 5}, {0, 0}}}},
       true,
       "PU0,0PD,0,10,5,10,0,0;"},
      {"closed figure over two records",
       {{kBegin, {{0, 0}, {10, 0}}}, {kClose, {{10, 5}, {0, 5}}}},
       true,
       "PU0,0PDPA0,10PA5,10,5,0,0,0;"},
      {"open Bezier figure", {{kBegin | kEnd | kBezier, bezier(1, {0, 0})}}, true, "PU0,0PDBZ0,1,1,1,2,1;"},
      {"open lines then Beziers",
       {{kBegin, {{0, 0}, {0, 4}}}, {kEnd | kBezier, {{1, 4}, {1, 5}, {1, 6}}}},
       true,
       "PU0,0PDPA4,0;BZ4,1,5,1,6,1;"},
      // A closed Bezier figure back at its start needs no closing side; one that stops short gets it.
      {"closed Bezier figure",
       {{kBegin | kClose | kBezier, {{0, 0}, {0, 5}, {5, 5}, {5, 0}, {5, -5}, {0, -5}, {0, 0}}}},
       true,
       "PU0,0PDBZ5,0,5,5,0,5,-5,5,-5,0,0,0;"},
      {"closed Bezier figure short of its start",
       {{kBegin | kClose | kBezier, {{0, 0}, {0, 5}, {5, 5}, {5, 0}}}},
       true,
       "PU0,0PDBZ5,0,5,5,0,5;PA0,0;"},
      // Bad Bezier counts are refused; the records before stay written.
      {"Bezier record without whole curves",
       {{kBegin, {{0, 0}, {0, 4}}}, {kBezier, {{1, 4}, {1, 5}, {1, 6}, {1, 7}}}, {kEnd, {{9, 9}}}},
       false,
       "PU0,0PDPA4,0;"},
      {"first Bezier record without whole curves", {{kBegin | kEnd | kBezier, {{0, 0}, {1, 1}, {2, 2}}}}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CutDevice d(ModelId::K9);
    TestPath path(c.records);
    const LineAttrs la = DefaultCutLineAttributes();
    EXPECT_EQ(PathToHpgl(d.pdev(), path.get(), &la), c.taken);
    EXPECT_EQ(d.Take(), c.plot);
  }
}

TEST(CutPaths, LongRecordsAreWrittenInFull) {
  CutDevice d(ModelId::K9);
  // 300 curves (901 points) in one Bezier record, and an open polyline of 70000 points, more
  // than a 16-bit count holds.
  std::vector<Point> curves{{0, 0}};
  for (int i = 1; i <= 900; ++i) curves.push_back({i % 7, i});
  std::vector<Point> line;
  for (int i = 0; i < 70000; ++i) line.push_back({i % 2, i});
  TestPath path({{kBegin | kEnd | kBezier, curves}, {kBegin | kEnd, line}});
  ASSERT_TRUE(PathToHpgl(d.pdev(), path.get(), nullptr));
  const std::string plot = d.Take();
  const std::size_t bz = plot.find("BZ"), pu = plot.find("PU", 2);
  ASSERT_NE(bz, std::string::npos);
  ASSERT_NE(pu, std::string::npos);
  EXPECT_EQ(std::count(plot.begin() + long(bz), plot.begin() + long(pu), ','), 900 * 2 - 1);
  EXPECT_TRUE(plot.substr(bz, pu - bz).ends_with(",900,4;"));  // the last end point, (4, 900)
  // "PU0,0", then a run of the other 69999 points.
  EXPECT_EQ(std::count(plot.begin() + long(pu), plot.end(), ','), 1 + 69999 * 2 - 1);
  EXPECT_TRUE(plot.ends_with(",69999,1;"));
}

TEST(CutPaths, RefusedLineAttributesWriteNothing) {
  for (auto [join, cap, taken] : {std::tuple{0u, 0u, true}, {2u, 2u, true}, {3u, 0u, false}, {0u, 3u, false}}) {
    CutDevice d(ModelId::K9);
    LineAttrs la;
    la.iJoin = join;
    la.iEndCap = cap;
    TestPath path({{kBegin | kEnd, {{0, 0}, {10, 0}}}});
    EXPECT_EQ(PathToHpgl(d.pdev(), path.get(), &la), taken);
    EXPECT_EQ(d.Take(), taken ? "PU0,0PDPA0,10;" : "") << join << " " << cap;
  }
}

// The pen stays down between paths that join while "PU Optimize" is valid, and only while the
// pen is really where the last path ended.
TEST(CutPaths, PenMemoryJoinsPathsThatMeet) {
  const Record first{kBegin | kEnd, {{0, 0}, {10, 0}}};
  const Record joining{kBegin | kEnd, {{10, 0}, {10, 20}}};
  const Record rectangleElsewhere{kBegin | kClose, {{30, 30}, {40, 30}, {40, 40}}};
  struct Case {
    const char* name;
    bool optimize;
    bool newPage;
    std::vector<Record> between;
    std::string plot;
  };
  const Case cases[] = {
      {"joined", true, false, {}, "PU0,0PDPA0,10;PDPA20,10;"},
      {"optimize off", false, false, {}, "PU0,0PDPA0,10;PU0,10PDPA20,10;"},
      {"a closed figure between",
       true,
       false,
       {rectangleElsewhere},
       "PU0,0PDPA0,10;PU30,30PD,30,40,40,40,30,30;PU0,10PDPA20,10;"},
      {"a new page between", true, true, {}, "PU0,0PDPA0,10;PU0,10PDPA20,10;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CutDevice d(ModelId::K9);
    d.pdev().stream.penMemory.enabled = c.optimize;
    TestPath a({first});
    ASSERT_TRUE(PathToHpgl(d.pdev(), a.get(), nullptr));
    for (const Record& r : c.between) {
      TestPath between({r});
      ASSERT_TRUE(PathToHpgl(d.pdev(), between.get(), nullptr));
    }
    std::string plot = d.Take();
    if (c.newPage) {
      d.SetPdm(400, 0);  // the short opening keeps the expected bytes plain
      BeginCutVectors(d.pdev());
      EXPECT_EQ(d.Take(), "\33%0BINSP1");
    }
    TestPath b({joining});
    ASSERT_TRUE(PathToHpgl(d.pdev(), b.get(), nullptr));
    EXPECT_EQ(plot + d.Take(), c.plot);
  }
}

// The vertex filter on the middle point P of a run A, P, B with A = (0, 0), B = (40, 0) in
// plotter units.
TEST(CutPaths, VertexFilterSmoothsShortZigzags) {
  struct Case {
    bool andDecision;
    int correction;
    PlotterPoint p, b;
    PlotterPoint expected;
  };
  const PlotterPoint b{40, 0};
  const Case cases[] = {
      {true, 3, {20, 1}, b, {20, 1}},    // hardly bent
      {true, 3, {20, 3}, b, {0, 0}},     // bent a little: snapped to A
      {true, 3, {20, 10}, b, {20, 5}},   // bent more: halfway to the neighbours' middle
      {true, 3, {20, 21}, b, {20, 21}},  // bent too far to be a zigzag
      {true, 2, {20, 3}, b, {0, 0}},
      {true, 0, {20, 10}, b, {0, 0}},
      {true, 1, {20, 3}, b, {20, 1}},
      {true, 7, {20, 10}, b, {20, 10}},
      {false, 3, {20, 1}, b, {0, 0}},    // either test: short is enough
      {true, 3, {100, 10}, {200, 0}, {100, 10}},  // long segments
      // The edges: bent by exactly 2 (4 squared) and 8 (64) snap, by 20 (400) goes halfway; the
      // two segments' squares summing to exactly 8200 are short, to 8210 not.
      {true, 3, {20, 2}, b, {0, 0}},
      {true, 3, {20, 8}, b, {0, 0}},
      {true, 3, {20, 20}, b, {20, 10}},
      {true, 3, {64, 2}, {128, 0}, {0, 0}},
      {true, 3, {64, 3}, {128, 0}, {64, 3}},
      // Segments of 65536 units: squared lengths beyond 32 bits are not short.
      {false, 3, {65536, 0}, {65536, 0}, {65536, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " correction " << c.correction);
    CutDevice d(ModelId::K9);
    d.pdev().stream.vertexFilter = VertexFilterSettings{true, c.andDecision, c.correction};
    // Device (x, y) is plotter (Y, X).
    auto dev = [](PlotterPoint p) { return Point{int(p.y), int(p.x)}; };
    TestPath path({{kBegin | kEnd, {{0, 0}, {0, 0}, dev(c.p), dev(c.b)}}});
    ASSERT_TRUE(PathToHpgl(d.pdev(), path.get(), nullptr));
    EXPECT_EQ(d.Take(), "PU0,0PDPA0,0," + std::to_string(c.expected.x) + "," + std::to_string(c.expected.y) + "," +
                            std::to_string(c.b.x) + "," + std::to_string(c.b.y) + ";");
  }
}

TEST(CutLines, BarsAndSegmentsBecomeTwoPointPaths) {
  const struct {
    Rect rect;
    CenterLine line;
  } centres[] = {
      {{10, 20, 13, 220}, {{11, 20}, {11, 219}}},  // narrow and tall: vertical middle
      {{10, 20, 210, 24}, {{10, 21}, {209, 21}}},  // wide and low: horizontal middle
      {{10, 20, 20, 30}, {{10, 24}, {19, 24}}},    // square: horizontal
      {{-9, 0, -6, 10}, {{-8, 0}, {-8, 9}}},       // truncated toward zero
  };
  for (const auto& c : centres) {
    const CenterLine l = RectToCenterLine(c.rect);
    EXPECT_EQ(l.from, c.line.from);
    EXPECT_EQ(l.to, c.line.to);
  }
  const struct {
    std::uint32_t color;
    std::optional<int> level;
  } greys[] = {{0x000000, 0}, {0xFFFFFF, 255}, {0x0000FF, 79}, {0x00FF00, 143}, {0xFF0000, 31}, {0x010101, 1}};
  for (const auto& g : greys) {
    BrushObj brush;
    brush.iSolidColor = g.color;
    EXPECT_EQ(GetSolidGrayLevel(&brush), g.level) << std::hex << g.color;
  }
  BrushObj notSolid;
  EXPECT_EQ(GetSolidGrayLevel(&notSolid), std::nullopt);

  CutDevice d(ModelId::K9);
  BrushObj black;
  black.iSolidColor = 0;
  BrushObj grey;
  grey.iSolidColor = 0x010101;
  ClipObj clip;
  const Rect bar{10, 20, 13, 220};
  EXPECT_TRUE(BlackBarToCutLine(d.pdev(), nullptr, &bar, &black, 0xF0F0));
  EXPECT_EQ(d.Take(), "PU20,11PDPA219,11;");
  EXPECT_FALSE(BlackBarToCutLine(d.pdev(), nullptr, &bar, &grey, 0xF0F0));
  EXPECT_FALSE(BlackBarToCutLine(d.pdev(), &clip, &bar, &black, 0xF0F0));
  EXPECT_FALSE(BlackBarToCutLine(d.pdev(), nullptr, &bar, &black, 0x5A5A));
  EXPECT_FALSE(BlackBarToCutLine(d.pdev(), nullptr, &bar, &notSolid, 0xF0F0));
  EXPECT_EQ(d.Take(), "");
  EXPECT_TRUE(LineToCutLine(d.pdev(), Point{5, 6}, Point{50, 60}));
  EXPECT_EQ(d.Take(), "PU6,5PDPA60,50;");
}

}  // namespace
