// The conversion of DXF drawings into label objects: a drawing written by ezdxf against ezdxf's
// own evaluation of its geometry, the curves whose construction is the import's own against a
// copy of that construction, the placement on the label, block nesting and the import's limits,
// the entity pen, the DXF group's runs and its label-file record.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/document/tests/app_environment.h"
#include "design/dxf/draw_dxf.h"
#include "design/dxf/draw_dxf_text.h"
#include "design/dxf/dxf_geometry.h"
#include "design/dxf/dxf_import_context.h"
#include "design/dxf/tests/dxf_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/dialog.h"
#include "platform/system/tests/processor_time.h"

namespace {

using plat::Rect;

constexpr double kTestPi = 3.141592653589793;

struct Imported {
  std::unique_ptr<CTavikDoc> doc = std::make_unique<CTavikDoc>();
  std::unique_ptr<CDxfImportContext> context = std::make_unique<CDxfImportContext>();
  std::vector<std::u16string> messages;
  bool converted = false;

  const CDrawDxfGroup* Group() const {
    for (const auto& o : doc->GetObjects())
      if (auto* g = dynamic_cast<const CDrawDxfGroup*>(o.get())) return g;
    return nullptr;
  }
  std::vector<const CDrawDxfText*> Texts() const {
    std::vector<const CDrawDxfText*> out;
    for (const auto& o : doc->GetObjects())
      if (auto* t = dynamic_cast<const CDrawDxfText*>(o.get())) out.push_back(t);
    return out;
  }
};

// Every line type imported, the face the tests' machines have.
void ImportEverything(DxfImportSettings& s) {
  for (auto& row : s.lineTypes) row.imported = 1;
  s.GetDim = s.GetLeader = s.GetAddLine = 1;
}

// `before` sees the context just before the conversion (the layer list holds every layer then).
std::unique_ptr<Imported> Import(const std::string& bytes, const std::function<void(DxfImportSettings&)>& tweak = ImportEverything,
                                 const std::function<void(CDxfImportContext&)>& before = nullptr) {
  auto result = std::make_unique<Imported>();
  CDxfImportContext& c = *result->context;
  c.m_settings.FontName = u"Liberation Sans";
  if (tweak) tweak(c.m_settings);
  CDxfImportContext::BlockNestingDepth = 0;
  EXPECT_TRUE(c.ReadBytes(bytes)) << (c.Messages().empty() ? "" : plat::ToUtf8(c.Messages()[0].text));
  // Every layer of the drawing, as "All Layers" takes them.
  for (const CDxfTableLayer& layer : c.Document().m_tables.m_layers) c.m_settings.LayerList.push_back(layer.m_name.value);
  c.m_pDocument = result->doc.get();
  c.m_showMessage = [r = result.get()](const std::u16string& text) { r->messages.push_back(text); };
  if (before) before(c);
  result->converted = c.ConvertDrawing();
  return result;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Pt {
  double x, y;
};

// The runs of a DXF group in drawing units, by the placement its import used.
struct Placement {
  double s, bx, by;
  Pt ToDrawing(double X, double Y) const { return {bx + (X - 100) / (10 * s), by + (900 - Y) / (10 * s)}; }
};

std::vector<std::vector<Pt>> RunsOf(const CDrawDxfGroup& g, const Placement& p) {
  std::vector<std::vector<Pt>> runs;
  const Rect b = g.m_rcBase;
  for (std::size_t i = 0; i < g.m_path.size();) {
    const std::size_t n = g.m_path[i].runLength;
    EXPECT_GE(n, 1u);
    if (n == 0) break;
    std::vector<Pt> run;
    for (std::size_t j = i; j < i + n && j < g.m_path.size(); ++j)
      run.push_back(p.ToDrawing(b.left + g.m_path[j].x * (b.right - b.left), b.top + g.m_path[j].y * (b.bottom - b.top)));
    runs.push_back(std::move(run));
    i += n;
  }
  return runs;
}

double SegmentDistance(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
  double t = l == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / l;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToPaths(Pt p, const std::vector<std::vector<Pt>>& paths) {
  double best = 1e300;
  for (const auto& path : paths) {
    if (path.size() == 1) best = std::min(best, std::hypot(p.x - path[0].x, p.y - path[0].y));
    for (std::size_t i = 1; i < path.size(); ++i) best = std::min(best, SegmentDistance(p, path[i - 1], path[i]));
  }
  return best;
}

class DxfImport : public testing::Test {
 protected:
  void SetUp() override { folder_ = PrepareTestApplication("dxf_import_"); }
  std::filesystem::path folder_;
};

// ezdxf writes arcs, circles, ellipses (one mirrored), bulged POLYLINEs, solids, nested inserts
// with scales and turns, a dimension, a multiline, a text and open B-splines, and evaluates them
// itself: every point the import makes lies on ezdxf's geometry within 0.02 mm, and every point
// of ezdxf's geometry lies within 0.5 mm of the import's outline (the curves are sampled about
// every 5 mm, the B-splines ten times per knot unit). A POINT becomes a 2 x 2 square.
TEST_F(DxfImport, GeometryAgreesWithEzdxfsOwnEvaluation) {
  const auto dxf = folder_ / "conversion.dxf";
  int status = 0;
  const std::string dump = dxftest::RunCommand(
      "/usr/bin/python3 " TAVIK_TEST_DATA "/conversion_with_ezdxf.py " + dxf.string() + " " +
          (folder_ / "splines.dxf").string(),
      &status);
  ASSERT_EQ(status, 0) << dump;
  std::vector<std::vector<Pt>> paths;
  struct Text {
    Pt at;
    std::string value;
  };
  std::vector<Text> texts;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "PATH") {
      std::vector<Pt> path;
      for (Pt p; in >> p.x >> p.y;) path.push_back(p);
      paths.push_back(std::move(path));
    } else if (kind == "TEXT") {
      Text t;
      in >> t.at.x >> t.at.y;
      std::getline(in >> std::ws, t.value);
      texts.push_back(t);
    }
  }
  ASSERT_GT(paths.size(), 25u);

  const auto imported = Import(ReadFile(dxf));
  ASSERT_TRUE(imported->converted);
  const CDrawDxfGroup* group = imported->Group();
  ASSERT_NE(group, nullptr);
  // Extents (-70, -70) to (150, 100): W 221, H 171, n = trunc(800 / 171 * 221) = 1033.
  const Placement placement{std::min(1033 / 10.0 / 221, 80.0 / 171), -71, -71};
  const auto runs = RunsOf(*group, placement);
  std::size_t points = 0;
  for (const auto& run : runs) {
    for (const Pt& p : run) {
      ++points;
      EXPECT_LT(DistanceToPaths(p, paths), 0.02) << "point (" << p.x << ", " << p.y << ") is off ezdxf's geometry";
    }
  }
  EXPECT_GT(points, 600u);
  for (const auto& path : paths)
    for (const Pt& p : path)
      EXPECT_LT(DistanceToPaths(p, runs), 0.5) << "ezdxf's point (" << p.x << ", " << p.y << ") is not imported";

  // The text starts at its insertion point.
  ASSERT_EQ(texts.size(), 1u);
  const auto dxfTexts = imported->Texts();
  const auto tavik = std::find_if(dxfTexts.begin(), dxfTexts.end(),
                                  [](const CDrawDxfText* t) { return t->m_strText == u"Tavik"; });
  ASSERT_NE(tavik, dxfTexts.end());
  const Pt left = placement.ToDrawing((*tavik)->m_rcBase.left, 0);
  EXPECT_NEAR(left.x, texts[0].at.x, 0.3);
}

// Fit-point splines (cubic Hermite, tangent factor 0.5), closed uniform B-splines and weighted
// splines (weights read, not used) against a copy of their construction: ten samples per segment
// between phantom points that repeat the ends (or close the loop).
TEST_F(DxfImport, SplinesOfTheImportsOwnConstructionFollowIt) {
  int status = 0;
  const auto splines = folder_ / "splines.dxf";
  const std::string out = dxftest::RunCommand("/usr/bin/python3 " TAVIK_TEST_DATA "/conversion_with_ezdxf.py " +
                                                  (folder_ / "c.dxf").string() + " " + splines.string() + " >/dev/null",
                                              &status);
  ASSERT_EQ(status, 0) << out;
  const auto imported = Import(ReadFile(splines));
  const CDrawDxfGroup* group = imported->Group();
  ASSERT_NE(group, nullptr);
  const auto& list = imported->context->Document().m_entities.List<kDxfSpline>();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].m_weights.size(), 4u) << "the weights are read";
  // No extents in the header: the drawing is placed as 297 x 210 units from (0, 0).
  const auto runs = RunsOf(*group, {0.38080808080808076, 0.0, 0.0});
  ASSERT_EQ(runs.size(), 3u);

  auto sample = [](std::vector<Pt> a, bool fit) {
    std::vector<Pt> curve;
    for (std::size_t s = 1; s + 2 < a.size(); ++s) {
      const Pt q0 = a[s - 1], q1 = a[s], q2 = a[s + 1], q3 = a[s + 2];
      for (int i = s == 1 ? 0 : 1; i <= 10; ++i) {
        const double t = i / 10.0, t2 = t * t, t3 = t2 * t;
        if (fit) {
          const double h00 = 2 * t3 - 3 * t2 + 1, h01 = 3 * t2 - 2 * t3, h10 = t3 - 2 * t2 + t, h11 = t3 - t2;
          curve.push_back({h00 * q1.x + h01 * q2.x + 0.5 * h10 * (q2.x - q0.x) + 0.5 * h11 * (q3.x - q1.x),
                           h00 * q1.y + h01 * q2.y + 0.5 * h10 * (q2.y - q0.y) + 0.5 * h11 * (q3.y - q1.y)});
        } else {
          const double b0 = (1 - t) * (1 - t) * (1 - t) / 6, b1 = (3 * t3 - 6 * t2 + 4) / 6;
          const double b2 = (-3 * t3 + 3 * t2 + 3 * t + 1) / 6, b3 = t3 / 6;
          curve.push_back({b0 * q0.x + b1 * q1.x + b2 * q2.x + b3 * q3.x, b0 * q0.y + b1 * q1.y + b2 * q2.y + b3 * q3.y});
        }
      }
    }
    return curve;
  };
  auto points = [](const auto& list, int count) {
    std::vector<Pt> out;
    for (int i = 0; i < count; ++i) out.push_back({list[std::size_t(i)].x.value, list[std::size_t(i)].y.value});
    return out;
  };
  // Open fit points: the ends repeat; closed control points: the loop wraps round.
  std::vector<Pt> fit = points(list[0].m_fitPoints, list[0].m_fitCount.value);
  fit.insert(fit.begin(), fit.front());
  fit.push_back(fit.back());
  std::vector<Pt> loop = points(list[1].m_controlPoints, list[1].m_controlCount.value);
  loop = {loop[4], loop[0], loop[1], loop[2], loop[3], loop[4], loop[0], loop[1]};
  const std::vector<std::vector<Pt>> expected = {sample(fit, true), sample(loop, false)};
  for (int k = 0; k < 2; ++k) {
    // Runs follow the file's order of splines; the knot-based one is third.
    ASSERT_EQ(runs[std::size_t(k)].size(), expected[std::size_t(k)].size()) << k;
    for (std::size_t i = 0; i < expected[std::size_t(k)].size(); ++i) {
      EXPECT_NEAR(runs[std::size_t(k)][i].x, expected[std::size_t(k)][i].x, 1e-6) << k << " " << i;
      EXPECT_NEAR(runs[std::size_t(k)][i].y, expected[std::size_t(k)][i].y, 1e-6) << k << " " << i;
    }
  }
  // The weighted spline is drawn as the plain B-spline of its control points (weights unused):
  // halfway along its single knot span the cubic basis weighs them 1/8, 3/8, 3/8, 1/8.
  const std::vector<Pt> control = points(list[2].m_controlPoints, 4);
  ASSERT_EQ(runs[2].size(), 11u);
  EXPECT_NEAR(runs[2][5].x, (control[0].x + 3 * control[1].x + 3 * control[2].x + control[3].x) / 8, 1e-6);
  EXPECT_NEAR(runs[2][5].y, (control[0].y + 3 * control[1].y + 3 * control[2].y + control[3].y) / 8, 1e-6);
}

// A drawing of hand-written entities with a LAYER table (layers "0" and "Dash", whose line type
// is DASHED), blocks and header variables as given.
std::string Dxf(const std::string& entities, const std::string& blocks = "", const std::string& header = "",
                const std::string& objects = "") {
  std::string out = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + header + "0\nENDSEC\n";
  out += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\n0\n70\n0\n6\nCONTINUOUS\n"
         "0\nLAYER\n2\nDash\n70\n0\n6\nDASHED\n0\nENDTAB\n0\nENDSEC\n";
  out += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
  out += "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n";
  if (!objects.empty()) out += "0\nSECTION\n2\nOBJECTS\n" + objects + "0\nENDSEC\n";
  return out + "0\nEOF\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& extra = "") {
  std::ostringstream s;
  s << "0\nLINE\n8\n0\n" << extra << "10\n" << x1 << "\n20\n" << y1 << "\n11\n" << x2 << "\n21\n" << y2 << "\n";
  return s.str();
}

std::string Block(const std::string& name, const std::string& entities) {
  return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + entities + "0\nENDBLK\n";
}

std::string Insert(const std::string& name, double x, double y, const std::string& extra = "") {
  std::ostringstream s;
  s << "0\nINSERT\n8\n0\n2\n" << name << "\n10\n" << x << "\n20\n" << y << "\n" << extra;
  return s.str();
}

// The drawing's extents place it: 80 mm high at most, its base point 10 mm right of and 90 mm
// below the label's origin; without extents it is taken as 297 x 210 units from (0, 0). The DXF
// group shrinks to its outline.
TEST_F(DxfImport, ExtentsPlaceTheDrawingOnTheLabel) {
  const std::string extents = "9\n$EXTMIN\n10\n0\n20\n0\n9\n$EXTMAX\n10\n100\n20\n50\n";
  struct Case {
    std::string header;
    std::string line;
    Rect group;
  } cases[] = {
      // s = 1.5683168316831684 from (-1, -1): (0, 0) lands at (115.68, 884.32), (100, 50) at (1684.3, 100.16).
      {extents, Line(0, 0, 100, 50), {115, 100, 1684, 884}},
      // s = 0.38080808080808076 from (0, 0): (297, 210) lands at (1230.99..., 100.30).
      {"", Line(0, 0, 297, 210), {100, 100, 1230, 900}},
      // A minimum that equals the maximum places as if there were no extents.
      {"9\n$EXTMIN\n10\n5\n20\n0\n9\n$EXTMAX\n10\n5\n20\n50\n", Line(0, 0, 297, 210), {100, 100, 1230, 900}},
  };
  for (const Case& c : cases) {
    const auto imported = Import(Dxf(c.line, "", c.header));
    const CDrawDxfGroup* group = imported->Group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_rcBase, c.group);
    EXPECT_EQ(group->m_rcPosition, c.group);
    EXPECT_EQ(group->GetPathCount(), 2);
  }
}

// Geometry goes into one DXF group, runs in the dispatcher's order (circles before arcs, whatever
// the file's order), each run headed by its length and its entity's pen; texts become text
// objects of their own, added before the group; the whole import is one undo step.
TEST_F(DxfImport, OneGroupOfRunsAndTextsOfTheirOwnInOneUndoStep) {
  const std::string arc = "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n0\n51\n90\n";
  const std::string circle = "0\nCIRCLE\n8\nDash\n10\n0\n20\n0\n40\n10\n";
  const std::string text = "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n5\n1\nHello\n";
  const auto imported = Import(Dxf(arc + circle + text), [](DxfImportSettings& s) {
    ImportEverything(s);
    s.lineTypes[kLineDashed].width = 0.35;
  });
  const auto& objects = imported->doc->GetObjects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_NE(dynamic_cast<const CDrawDxfText*>(objects[0].get()), nullptr);
  const auto* group = dynamic_cast<const CDrawDxfGroup*>(objects[1].get());
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetPathCount(), 74);
  // The circle (layer Dash: DASHED, 0.35 mm gives pen width 3) comes first.
  EXPECT_EQ(group->m_path[0].runLength, 37u);
  EXPECT_EQ(group->m_path[0].lineType, 1u);
  EXPECT_EQ(group->m_path[0].penWidth, 3u);
  EXPECT_EQ(group->m_path[0].type, 6);
  EXPECT_EQ(group->m_path[37].runLength, 37u);
  EXPECT_EQ(group->m_path[37].lineType, 0u);
  EXPECT_EQ(group->m_path[37].penWidth, 2u);
  EXPECT_EQ(group->m_path[1].runLength, 0u);
  EXPECT_TRUE(imported->doc->m_canUndo);
  imported->doc->OnEditUndo();
  EXPECT_TRUE(imported->doc->GetObjects().empty());
}

// The gates: at the top level only entities on a selected layer count, inside a block every
// entity does (the INSERT's own layer decides); an invisible entity (group 60) never counts. A
// drawing left empty by them adds nothing but is still one undo step; one of texts only adds no
// group. The group takes the view's colour (a process colour sets its CMYK print) and the
// FillBlock setting; a text in a dimension's block is turned by the dimension's text rotation.
TEST_F(DxfImport, GatesAndWhatTheGroupTakes) {
  auto entity = [](const std::string& kind, const std::string& layer, const std::string& groups) {
    return "0\n" + kind + "\n8\n" + layer + "\n6\nCONTINUOUS\n" + groups;
  };
  const std::string block = Block("B", entity("LINE", "Dash", "10\n0\n20\n0\n11\n2\n21\n0\n"));
  const std::string drawing = Dxf(entity("LINE", "Dash", "10\n0\n20\n0\n11\n9\n21\n9\n") +
                                      entity("LINE", "0", "60\n1\n10\n0\n20\n0\n11\n9\n21\n0\n") +
                                      entity("INSERT", "0", "2\nB\n10\n30\n20\n40\n") +
                                      entity("INSERT", "Dash", "2\nB\n10\n50\n20\n60\n"),
                                  block);
  const auto only0 = Import(drawing, ImportEverything, [](CDxfImportContext& c) {
    c.m_settings.LayerList.clear();
    c.m_settings.LayerList.push_back(u"0");
  });
  ASSERT_NE(only0->Group(), nullptr);
  const auto runs = RunsOf(*only0->Group(), {0.38080808080808076, 0.0, 0.0});
  ASSERT_EQ(runs.size(), 1u) << "only the block of the INSERT on layer 0";
  EXPECT_NEAR(runs[0][0].x, 30, 0.2);
  EXPECT_NEAR(runs[0][0].y, 40, 0.2);
  EXPECT_NEAR(runs[0][1].x, 32, 0.2);

  const auto none = Import(drawing, ImportEverything, [](CDxfImportContext& c) { c.m_settings.LayerList.clear(); });
  EXPECT_TRUE(none->converted);
  EXPECT_TRUE(none->doc->GetObjects().empty());
  EXPECT_TRUE(none->doc->m_canUndo);

  struct Colour {
    int view, cmyk, fill;
  } colours[] = {{10, 0, 0}, {11, 1, 1}, {26, 1, 0}, {27, 0, 1}};
  for (const Colour& c : colours) {
    SCOPED_TRACE(c.view);
    const auto coloured = Import(
        drawing, [&c](DxfImportSettings& s) { ImportEverything(s);
          s.FillBlock = c.fill; },
        [&c](CDxfImportContext& context) { context.m_currentColor = c.view; });
    ASSERT_NE(coloured->Group(), nullptr);
    EXPECT_EQ(coloured->Group()->m_nColorIndex, c.view);
    EXPECT_EQ(coloured->Group()->m_bCmykPrint, c.cmyk);
    EXPECT_EQ(coloured->Group()->m_bFill, c.fill);
  }

  const std::string text = entity("TEXT", "0", "10\n0\n20\n0\n40\n5\n1\nHello\n");
  const auto texts = Import(Dxf(text + entity("DIMENSION", "0", "2\nD\n10\n0\n20\n0\n70\n0\n53\n30\n"),
                                Block("D", text + entity("LINE", "0", "10\n0\n20\n0\n11\n9\n21\n0\n"))));
  ASSERT_EQ(texts->Texts().size(), 2u);
  EXPECT_EQ(texts->Texts()[0]->m_nAngle, 0);
  EXPECT_EQ(texts->Texts()[1]->m_nAngle, 30);
  ASSERT_NE(texts->Group(), nullptr);
  EXPECT_EQ(texts->Group()->GetPathCount(), 2) << "the dimension block's line";
  const auto onlyTexts = Import(Dxf(text));
  EXPECT_EQ(onlyTexts->Group(), nullptr);
  EXPECT_EQ(onlyTexts->Texts().size(), 1u);
}

// The entity pen: the line type from the entity, else its layer (the inherited one for layer "0"
// and BYBLOCK), compared exactly; a switched-off line type is not imported.
TEST_F(DxfImport, EntityPenByLineTypeAndLayer) {
  struct Case {
    std::string extra;  // groups of the LINE
    bool dashedOn;
    int lineType;       // -1: not imported
  } cases[] = {
      {"", true, 0},                        // layer "0": CONTINUOUS
      {"6\nDASHED\n", true, 1},
      {"6\nDASHED\n", false, -1},
      {"6\nCenter\n", true, 0},          // not CENTER: the last row (OTHER)
      {"6\nBYLAYER\n", true, 0},         // written out: judged as a name (OTHER)
      {"6\nCENTER\n", true, 3}, {"6\nDOT\n", true, 2}, {"6\nPHANTOM\n", true, 4},
      // No line type of its own on layer Dash, whose line type is DASHED: judged by the layer's.
      {"8\nDash\n", true, 1}, {"8\nDash\n", false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    const auto imported = Import(Dxf(Line(0, 0, 10, 10, c.extra)), [&c](DxfImportSettings& s) {
      ImportEverything(s);
      s.lineTypes[kLineDashed].imported = c.dashedOn;
    });
    const CDrawDxfGroup* group = imported->Group();
    if (c.lineType < 0) {
      EXPECT_EQ(group, nullptr);
      continue;
    }
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(int(group->m_path[0].lineType), c.lineType);
  }
  // Inside a block, an entity on layer "0" takes the line type of the INSERT's layer... which
  // the top level passes on as empty: a layer that is not in the table gives CONTINUOUS.
  const auto defaults = Import(Dxf(Line(0, 0, 1, 1, "6\nDASHED\n")), nullptr);
  EXPECT_EQ(defaults->Group(), nullptr) << "only continuous lines by default";

  // ezdxf writes a block inserted on a DASHED layer whose two lines lie on a PHANTOM layer. The
  // one of line type BYBLOCK takes the inherited layer, which the insert passes on unchanged
  // (empty from the top level, so in no table): CONTINUOUS, imported also with other line types
  // off. The other line draws with its own layer's PHANTOM.
  const auto dxf = folder_ / "block_pens.dxf";
  int status = 0;
  const std::string out = dxftest::RunCommand("/usr/bin/python3 " TAVIK_TEST_DATA "/block_pens_with_ezdxf.py " + dxf.string() + " 2>&1", &status);
  ASSERT_EQ(status, 0) << out;
  for (bool othersOn : {true, false}) {
    SCOPED_TRACE(othersOn);
    const auto block = Import(ReadFile(dxf), [othersOn](DxfImportSettings& s) {
      ImportEverything(s);
      s.lineTypes[kLineOther].imported = othersOn;
    });
    const CDrawDxfGroup* group = block->Group();
    ASSERT_NE(group, nullptr);
    std::map<double, int> lineTypeByY;  // each run's line type by its height on the label
    for (std::size_t i = 0; i < group->m_path.size() && group->m_path[i].runLength > 0; i += group->m_path[i].runLength)
      lineTypeByY[group->m_path[i].y] = int(group->m_path[i].lineType);
    std::vector<int> topDown;
    for (const auto& [y, lineType] : lineTypeByY) topDown.push_back(lineType);
    EXPECT_EQ(topDown, (std::vector<int>{4, 0})) << "PHANTOM above, CONTINUOUS below";
  }
}

// Blocks expand five levels deep; a deeper reference is reported once with the depth and left
// out. A block that inserts itself in a grid and a grid of a billion cells end within bounded
// time: the first after five levels, the second refused as too large, adding nothing.
TEST_F(DxfImport, BlockNestingAndHugeArraysStayBounded) {
  std::string blocks;
  for (int i = 1; i <= 6; ++i)
    blocks += Block("B" + std::to_string(i), Line(0, 0, i, 1) + (i < 6 ? Insert("B" + std::to_string(i + 1), 0, 0) : ""));
  const auto chain = Import(Dxf(Insert("B1", 0, 0), blocks));
  ASSERT_NE(chain->Group(), nullptr);
  EXPECT_EQ(chain->Group()->GetPathCount(), 2 * 5);
  ASSERT_EQ(chain->messages.size(), 1u);
  EXPECT_EQ(chain->messages[0], u"The nest of the block was exceeded by 5. Entry will be ignored.");

  const double start = plat::testing::ThreadProcessorSeconds();
  const auto self = Import(Dxf(Insert("S", 0, 0), Block("S", Line(0, 0, 1, 1) + Insert("S", 1, 1, "70\n3\n71\n3\n"))));
  ASSERT_NE(self->Group(), nullptr);
  EXPECT_EQ(self->messages.size(), 1u);

  const auto huge = Import(Dxf(Insert("L", 0, 0, "70\n32767\n71\n32767\n44\n1\n45\n1\n"), Block("L", Line(0, 0, 1, 1))));
  EXPECT_FALSE(huge->converted);
  EXPECT_TRUE(huge->doc->GetObjects().empty());
  ASSERT_EQ(huge->messages.size(), 1u);
  EXPECT_NE(huge->messages[0].find(u"too large"), std::u16string::npos);
  EXPECT_LT(plat::testing::ThreadProcessorSeconds() - start, 20.0);
}

// An INSERT's grid, scales and turn place the block's copies as CAD programs do.
TEST_F(DxfImport, InsertGridScalesAndTurn) {
  const auto imported = Import(Dxf(Insert("B", 10, 20, "41\n2\n42\n0.5\n70\n2\n71\n3\n44\n10\n45\n5\n"),
                                   Block("B", Line(0, 0, 1, 1))));
  const CDrawDxfGroup* group = imported->Group();
  ASSERT_NE(group, nullptr);
  const auto runs = RunsOf(*group, {0.38080808080808076, 0.0, 0.0});
  ASSERT_EQ(runs.size(), 6u);
  std::vector<std::pair<double, double>> starts;
  for (const auto& run : runs) {
    ASSERT_EQ(run.size(), 2u);
    EXPECT_NEAR(run[1].x - run[0].x, 2.0, 1e-9);
    EXPECT_NEAR(run[1].y - run[0].y, 0.5, 1e-9);
    starts.push_back({std::round(run[0].x * 1e6) / 1e6, std::round(run[0].y * 1e6) / 1e6});
  }
  std::sort(starts.begin(), starts.end());
  const std::vector<std::pair<double, double>> expected = {{10, 20}, {10, 25}, {10, 30}, {20, 20}, {20, 25}, {20, 30}};
  EXPECT_EQ(starts, expected);
}

// A group taller than its properties dialog takes opens cut back to 32000 units and keeps that
// size although the dialog is cancelled.
TEST_F(DxfImport, ATallGroupIsCutBackEvenWhenItsPropertiesAreCancelled) {
  const auto imported = Import(Dxf(Line(0, 0, 10, 10)));
  ASSERT_NE(imported->Group(), nullptr);
  auto* group = const_cast<CDrawDxfGroup*>(imported->Group());
  group->SetPosition(0, 0, 100, 40000);
  std::vector<unsigned> opened;
  plat::ScopedModalDialogHook cancel([&opened](plat::Dialog& d) {
    opened.push_back(d.templateId());
    d.EndDialog(plat::IDCANCEL);
  });
  group->OnOpen(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  // 32000 units shown as 125.98 inches and applied back: 31999; the width goes the same road
  // (100 units, 0.39 inches, 99).
  EXPECT_EQ(group->m_rcBase.bottom - group->m_rcBase.top, 31999);
  EXPECT_EQ(group->m_rcBase.right - group->m_rcBase.left, 99);
}

// An INSERT's visible attributes become texts at the INSERT's own placement, once per grid
// cell: an ATTRIB takes each value it lacks from its ATTDEF (positions offset by the insertion
// point), is hidden by its own flags or else its ATTDEF's, and needs a tag with an ATTDEF. A
// DIMENSION's block MTEXTs of width 0 become single-line texts turned by the dimension's text
// rotation, from version 1012 on.
TEST_F(DxfImport, AttributesAndDimensionTexts) {
  const std::string attdefs = "0\nATTDEF\n8\n0\n10\n1\n20\n2\n40\n4\n1\nDefault\n2\nSHOWN\n70\n0\n"
                              "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n4\n1\nHidden\n2\nHIDDEN\n70\n1\n"
                              "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n4\n1\nOwn\n2\nOWN\n70\n1\n";
  const std::string attribs = "0\nATTRIB\n8\n0\n2\nSHOWN\n"                                   // all from its ATTDEF
                              "0\nATTRIB\n8\n0\n10\n0\n20\n0\n40\n4\n1\nx\n2\nHIDDEN\n"  // hidden by its ATTDEF
                              "0\nATTRIB\n8\n0\n10\n0\n20\n0\n40\n4\n1\nShown too\n2\nOWN\n70\n0\n"
                              "0\nATTRIB\n8\n0\n10\n0\n20\n0\n40\n4\n1\nNo def\n2\nNONE\n"
                              "0\nATTRIB\n8\n0\n10\n0\n20\n0\n40\n4\n1\nNo tag\n"
                              "0\nSEQEND\n";
  const auto inserted = Import(Dxf(Insert("B", 10, 20, "66\n1\n70\n2\n44\n30\n") + attribs,
                                   Block("B", attdefs + Line(0, 0, 1, 1))));
  const auto texts = inserted->Texts();
  std::vector<std::u16string> values;
  for (const CDrawDxfText* t : texts) values.push_back(t->m_strText);
  EXPECT_EQ(values, (std::vector<std::u16string>{u"Default", u"Shown too", u"Default", u"Shown too"}))
      << "each visible attribute once per grid cell";
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[2]->m_rcBase, texts[0]->m_rcBase) << "every cell's copy at the INSERT's own place";
  // The ATTDEF's point plus the insertion point: where a TEXT at (11, 22) goes.
  const auto plain = Import(Dxf("0\nTEXT\n8\n0\n10\n11\n20\n22\n40\n4\n1\nDefault\n"));
  ASSERT_EQ(plain->Texts().size(), 1u);
  EXPECT_EQ(texts[0]->m_rcBase, plain->Texts()[0]->m_rcBase);

  const std::string dimension = "0\nDIMENSION\n8\n0\n2\nD\n10\n0\n20\n0\n70\n0\n53\n45\n";
  const std::string block = Block("D", "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n3\n41\n0\n1\nFirst\\PSecond\n" +
                                           Line(0, 0, 5, 0));
  for (const auto& [version, converted] : {std::pair{"AC1015", true}, std::pair{"AC1009", false}}) {
    SCOPED_TRACE(version);
    std::string drawing = Dxf(dimension, block);
    drawing.replace(drawing.find("AC1015"), 6, version);
    const auto dimensioned = Import(drawing);
    ASSERT_NE(dimensioned->Group(), nullptr) << "the block is drawn in every version";
    const auto dimensionTexts = dimensioned->Texts();
    ASSERT_EQ(dimensionTexts.size(), converted ? 1u : 0u);
    if (!converted) continue;
    EXPECT_EQ(dimensionTexts[0]->m_strText, u"First");
    EXPECT_EQ(dimensionTexts[0]->m_nAngle, 45);
  }
}

// Rays and construction lines are cut to the drawing's extents (and left out when switched off,
// when their base point lies outside, or a ray has no direction); a POINT on "DEFPOINTS" is left
// out; SOLID and TRACE draw with pen 1 whatever their own; a LEADER draws its line, an arrowhead
// whose long sides are $DIMASZ millimetres on the label, and with its annotation MTEXT a text and
// a hook line of the text's width.
TEST_F(DxfImport, RaysPointsSolidsAndLeaders) {
  const std::string extents = "9\n$EXTMIN\n10\n0\n20\n0\n9\n$EXTMAX\n10\n100\n20\n50\n9\n$DIMASZ\n40\n2.5\n";
  const Placement fitted{1.5683168316831684, -1, -1};
  auto ray = [](const char* kind, double x, double y, double dx, double dy) {
    std::ostringstream s;
    s << "0\n" << kind << "\n8\n0\n10\n" << x << "\n20\n" << y << "\n11\n" << dx << "\n21\n" << dy << "\n";
    return s.str();
  };
  auto point = [](const char* layer) { return std::string("0\nPOINT\n8\n") + layer + "\n10\n5\n20\n5\n"; };
  const std::string leader = "0\nLEADER\n8\n0\n71\n1\n73\n0\n40\n3\n41\n20\n76\n2\n10\n0\n20\n0\n10\n10\n20\n0\n"
                             "212\n1\n222\n2\n340\n2B\n";
  const std::string note = "0\nMTEXT\n5\n2B\n8\n0\n10\n0\n20\n0\n40\n1\n41\n1\n1\nNote\n";
  auto noGetAddLine = [](DxfImportSettings& s) {
    ImportEverything(s);
    s.GetAddLine = 0;
  };
  auto noGetLeader = [](DxfImportSettings& s) {
    ImportEverything(s);
    s.GetLeader = 0;
  };
  struct Case {
    const char* what;
    std::string entities;
    std::function<void(DxfImportSettings&)> tweak;
    std::vector<std::vector<Pt>> runs;  // drawing units; empty: nothing imported
  } cases[] = {
      {"ray (1, 1)", ray("RAY", 0, 0, 1, 1), ImportEverything, {{{0, 0}, {50, 50}}}},
      {"ray (-1, 0): no length", ray("RAY", 0, 0, -1, 0), ImportEverything, {{{0, 0}, {0, 0}}}},
      {"ray (0, 0)", ray("RAY", 0, 0, 0, 0), ImportEverything, {}},
      {"ray from outside", ray("RAY", -5, 0, 1, 1), ImportEverything, {}},
      {"ray switched off", ray("RAY", 0, 0, 1, 1), noGetAddLine, {}},
      {"xline (1, 1)", ray("XLINE", 20, 10, 1, 1), ImportEverything, {{{10, 0}, {60, 50}}}},
      {"xline (0, 5)", ray("XLINE", 20, 10, 0, 5), ImportEverything, {{{20, 0}, {20, 50}}}},
      {"xline (0, 0)", ray("XLINE", 20, 10, 0, 0), ImportEverything, {{{20, 0}, {20, 50}}}},
      {"xline (-2, 0)", ray("XLINE", 20, 10, -2, 0), ImportEverything, {{{0, 10}, {100, 10}}}},
      {"xline from outside", ray("XLINE", 20, 60, 1, 0), ImportEverything, {}},
      {"xline switched off", ray("XLINE", 20, 10, 1, 1), noGetAddLine, {}},
      {"point on DEFPOINTS", point("DEFPOINTS"), ImportEverything, {}},
      {"point on Defpoints", point("Defpoints"), ImportEverything, {{{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}}}},
      {"leader switched off", leader, noGetLeader, {}},
      {"leader of one vertex", "0\nLEADER\n8\n0\n76\n1\n10\n0\n20\n0\n", ImportEverything, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A diagonal LINE first (the dispatcher takes lines before these kinds) keeps the group from
    // shrinking to a segment without width or height.
    // Both spellings selected: only the name itself keeps the point out.
    const auto imported = Import(Dxf(Line(0, 0, 100, 50) + c.entities, "", extents), c.tweak, [](CDxfImportContext& context) {
      context.m_settings.LayerList.push_back(u"DEFPOINTS");
      context.m_settings.LayerList.push_back(u"Defpoints");
    });
    const CDrawDxfGroup* group = imported->Group();
    ASSERT_NE(group, nullptr);
    const auto runs = RunsOf(*group, fitted);
    ASSERT_EQ(runs.size(), c.runs.size() + 1);
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      ASSERT_EQ(runs[i + 1].size(), c.runs[i].size());
      for (std::size_t j = 0; j < c.runs[i].size(); ++j) {
        EXPECT_NEAR(runs[i + 1][j].x, c.runs[i][j].x, 1e-6) << i << " " << j;
        EXPECT_NEAR(runs[i + 1][j].y, c.runs[i][j].y, 1e-6) << i << " " << j;
      }
    }
  }

  // Own line weight and line type do not reach a SOLID's or a TRACE's pen.
  const std::string corners = "10\n0\n20\n0\n11\n4\n21\n0\n12\n0\n22\n4\n13\n4\n23\n4\n";
  const auto flat = Import(Dxf("0\nSOLID\n8\nDash\n370\n50\n" + corners + "0\nTRACE\n8\nDash\n6\nDASHED\n370\n50\n" + corners));
  ASSERT_NE(flat->Group(), nullptr);
  ASSERT_EQ(flat->Group()->GetPathCount(), 10);
  for (std::size_t head : {0u, 5u}) {
    EXPECT_EQ(flat->Group()->m_path[head].penWidth, 1u) << head;
    EXPECT_EQ(flat->Group()->m_path[head].lineType, 0u) << head;
    EXPECT_EQ(flat->Group()->m_path[head].runFill, 1u) << head;
  }

  // The leader: its line, the arrowhead at the first vertex, then the hook line from the last
  // vertex plus the offset, as long as the text is wide; the annotation becomes a text. Without a
  // matching MTEXT there is neither text nor hook line.
  const double s = 1.5683168316831684, d = 0.2617993877991494;
  for (bool annotated : {true, false}) {
    SCOPED_TRACE(annotated);
    const auto led = Import(Dxf(leader + (annotated ? note : ""), "", extents));
    ASSERT_NE(led->Group(), nullptr);
    const auto runs = RunsOf(*led->Group(), fitted);
    ASSERT_EQ(runs.size(), annotated ? 3u : 2u);
    ASSERT_EQ(runs[0].size(), 2u);
    EXPECT_NEAR(runs[0][1].x, 10, 1e-6);
    ASSERT_EQ(runs[1].size(), 5u);
    EXPECT_NEAR(runs[1][0].x, 0, 1e-6);
    EXPECT_NEAR(runs[1][1].x, 2.5 * std::cos(d) / s, 1e-6);
    EXPECT_NEAR(runs[1][1].y, 2.5 * std::sin(d) / s, 1e-6);
    EXPECT_NEAR(runs[1][2].y, -2.5 * std::sin(d) / s, 1e-6);
    EXPECT_EQ(led->Texts().size(), annotated ? 1u : 0u);
    if (!annotated) continue;
    ASSERT_EQ(runs[2].size(), 2u);
    EXPECT_NEAR(runs[2][0].x, 11, 1e-6);
    EXPECT_NEAR(runs[2][0].y, 2, 1e-6);
    EXPECT_NEAR(runs[2][1].x, 31, 1e-6);
    EXPECT_NEAR(runs[2][1].y, 2, 1e-6);
    EXPECT_EQ(led->Texts()[0]->m_strText, u"Note");
  }
}

// An MLINESTYLE of handle 1A: one element per entry of `lineTypes` (empty: no group 6).
std::string MLineStyle(int flags, const std::vector<std::string>& lineTypes) {
  std::string out = "0\nMLINESTYLE\n5\n1A\n2\nS\n70\n" + std::to_string(flags) + "\n71\n" +
                    std::to_string(lineTypes.size()) + "\n";
  for (const std::string& type : lineTypes) out += "49\n0\n" + (type.empty() ? "" : "6\n" + type + "\n");
  return out;
}

// An MLINE of style 1A through `vertices` (each heading to the next, the last one onward as the
// one before it; miters a quarter turn from the heading), with params[v][e] the element
// parameters at vertex v.
std::string MLine(const std::vector<Pt>& vertices, const std::vector<std::vector<std::vector<double>>>& params, int flags,
                  const std::string& layer = "0") {
  std::ostringstream s;
  s << "0\nMLINE\n8\n" << layer << "\n2\nS\n340\n1A\n71\n" << flags << "\n72\n" << vertices.size() << "\n73\n"
    << params[0].size() << "\n";
  const bool closed = (flags & 2) != 0;
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    const Pt a = vertices[v];
    const Pt b = v + 1 < vertices.size() ? vertices[v + 1] : closed ? vertices[0] : Pt{2 * a.x - vertices[v - 1].x, 2 * a.y - vertices[v - 1].y};
    const double l = std::hypot(b.x - a.x, b.y - a.y), dx = (b.x - a.x) / l, dy = (b.y - a.y) / l;
    s << "11\n" << a.x << "\n21\n" << a.y << "\n12\n" << dx << "\n22\n" << dy << "\n13\n" << -dy << "\n23\n" << dx << "\n";
    for (const auto& element : params[v]) {
      s << "74\n" << element.size() << "\n";
      for (double q : element) s << "41\n" << q << "\n";
      s << "75\n0\n";
    }
  }
  return s.str();
}

// The MLINE's own flags suppress its style's caps at either end; dashes follow the element
// parameters; a closed MLINE closes every element; a filled outline crosses the ends through
// the inner elements; a style of fewer elements than the MLINE claims sets the count.
TEST_F(DxfImport, MultilineCapsDashesClosingAndElementCounts) {
  const std::vector<Pt> straight = {{0, 0}, {10, 0}};
  const std::vector<std::vector<double>> two = {{0.5, 0.0}, {-0.5, 0.0}};
  struct Case {
    const char* what;
    std::string mline;
    std::string style;
    int points;
  } cases[] = {
      {"round caps", MLine(straight, {two, two}, 0), MLineStyle(64 | 1024, {"", ""}), 78},
      {"start caps suppressed", MLine(straight, {two, two}, 4), MLineStyle(64 | 1024, {"", ""}), 41},
      {"end caps suppressed", MLine(straight, {two, two}, 8), MLineStyle(64 | 1024 | 16 | 256, {"", ""}), 43},
      {"both suppressed", MLine(straight, {two, two}, 4 | 8), MLineStyle(64 | 1024 | 16 | 256, {"", ""}), 4},
      {"filled, end caps suppressed", MLine(straight, {two, two}, 8), MLineStyle(1 | 64 | 1024, {"", ""}), 5 + 37},
      {"a dashed element", MLine(straight, {{{0.5, 0.0, 3.0, 5.0}, {-0.5, 0.0}}, two}, 0), MLineStyle(0, {"", ""}), 6},
      {"closed triangle", MLine({{0, 0}, {10, 0}, {5, 8}}, {two, two, two}, 2), MLineStyle(64 | 16, {"", ""}), 12},
      {"filled, three elements", MLine(straight, {{{1, 0}, {0, 0}, {-1, 0}}, {{1, 0}, {0, 0}, {-1, 0}}}, 0),
       MLineStyle(1, {"", "", ""}), 7},
      {"a style of two for three", MLine(straight, {{{1, 0}, {0, 0}, {-1, 0}}, {{1, 0}, {0, 0}, {-1, 0}}}, 0),
       MLineStyle(0, {"", ""}), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto imported = Import(Dxf(c.mline, "", "", c.style));
    const CDrawDxfGroup* group = imported->Group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetPathCount(), c.points);
  }
  // The dashes of the element at +0.5: from x 0 to 3 and from 5 on to the next vertex.
  const auto dashed = Import(Dxf(cases[5].mline, "", "", cases[5].style));
  const auto runs = RunsOf(*dashed->Group(), {0.38080808080808076, 0.0, 0.0});
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), 6u);
  const double xs[] = {0, 3, 5, 10, 0, 10};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(runs[0][i].x, xs[i], 1e-9) << i;
  EXPECT_NEAR(runs[0][3].y, 0.5, 1e-9);
  EXPECT_NEAR(runs[0][4].y, -0.5, 1e-9);
  // The filled outline of three elements passes the middle one at both ends.
  const auto three = Import(Dxf(cases[7].mline, "", "", cases[7].style));
  const auto outline = RunsOf(*three->Group(), {0.38080808080808076, 0.0, 0.0});
  ASSERT_EQ(outline.size(), 1u);
  ASSERT_EQ(outline[0].size(), 7u);
  const Pt corners[] = {{0, 1}, {10, 1}, {10, 0}, {10, -1}, {0, -1}, {0, 0}, {0, 1}};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_NEAR(outline[0][i].x, corners[i].x, 1e-9) << i;
    EXPECT_NEAR(outline[0][i].y, corners[i].y, 1e-9) << i;
  }
}

// Each element of an unfilled multiline keeps the pen of its style element's line type (exact
// names; none given: the MLINE's layer's), with the width setting of that type and whatever its
// switch says; the object's line width is the MLINE's line weight, 1 for a negative one.
TEST_F(DxfImport, MultilineElementPensAndLineWeight) {
  const std::vector<std::vector<double>> three = {{1, 0}, {0, 0}, {-1, 0}};
  for (const auto& [weight, width] : {std::pair{std::string(), 1}, std::pair{std::string("370\n35\n"), 35}}) {
    SCOPED_TRACE(width);
    std::string mline = MLine({{0, 0}, {10, 0}}, {three, three}, 0, "Dash");
    mline.insert(mline.find("2\nS\n"), weight.empty() ? "370\n-1\n" : weight);
    const auto imported = Import(Dxf(mline, "", "", MLineStyle(0, {"CENTER", "center", ""})),
                                 [](DxfImportSettings& s) {
                                   s.lineTypes[kLineCenter].width = 0.35;
                                   s.lineTypes[kLineOther].width = 0.25;
                                   s.lineTypes[kLineDashed].width = 0.5;
                                   s.lineTypes[kLineDashed].imported = 0;
                                 });
    CDxfImportContext& c = *imported->context;
    std::vector<std::unique_ptr<CDrawDxf>> members;
    DxfPlacement p = DxfPlacement::Top(100, 900, 0, 0, 1.0);
    p.group = &members;
    c.ConvertMLine(c.Document().m_entities.List<kDxfMLine>().at(0), p);
    ASSERT_EQ(members.size(), 1u);
    const CDrawDxf& m = *members[0];
    EXPECT_NE(dynamic_cast<const CDrawDxfMLine*>(&m), nullptr);
    EXPECT_EQ(dynamic_cast<const CDrawDxfMLine2*>(&m), nullptr);
    EXPECT_EQ(m.m_bFill, 0);
    EXPECT_EQ(m.m_nLineWidth, width);
    ASSERT_EQ(m.m_path.size(), 6u);
    const std::pair<unsigned, unsigned> pens[] = {{3, 3}, {2, 0}, {5, 1}};  // width, line-type code
    for (std::size_t e = 0; e < 3; ++e) {
      EXPECT_EQ(m.m_path[2 * e].penWidth, pens[e].first) << e;
      EXPECT_EQ(m.m_path[2 * e].lineType, pens[e].second) << e;
      EXPECT_EQ(m.m_path[2 * e + 1].lineType, pens[e].second) << e;
    }
  }
}

// Multilines of two elements at +0.5 and -0.5 from (0, 0) to (10, 0): the elements as lines, the
// caps the style asks for, or one filled outline.
TEST_F(DxfImport, MultilinesDrawTheirElementsCapsOrOutline) {
  auto style = [](int flags) {
    return "0\nMLINESTYLE\n5\n1A\n2\nS\n70\n" + std::to_string(flags) + "\n71\n2\n49\n0.5\n6\nBYLAYER\n49\n-0.5\n6\nBYLAYER\n";
  };
  std::string mline = "0\nMLINE\n8\n0\n2\nS\n340\n1A\n71\n1\n72\n2\n73\n2\n";
  for (int x : {0, 10}) {
    // The elements listed smallest offset first: the import sorts them.
    mline += "11\n" + std::to_string(x) + "\n21\n0\n12\n1\n22\n0\n13\n0\n23\n1\n";
    mline += "74\n2\n41\n-0.5\n41\n0\n75\n0\n74\n2\n41\n0.5\n41\n0\n75\n0\n";
  }
  struct Case {
    int flags;
    int points;
    bool filled;
  } cases[] = {{0, 4, false}, {64 | 1024, 78, false}, {16 | 256, 8, false}, {1, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const auto imported = Import(Dxf(mline, "", "", style(c.flags)));
    const CDrawDxfGroup* group = imported->Group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetPathCount(), c.points);
    EXPECT_EQ(group->m_path[0].runFill, c.filled ? 1u : 0u);
    const auto runs = RunsOf(*group, {0.38080808080808076, 0.0, 0.0});
    // The first element is the one at +0.5.
    EXPECT_NEAR(runs[0][0].x, 0.0, 1e-9);
    EXPECT_NEAR(runs[0][0].y, 0.5, 1e-9);
    EXPECT_NEAR(runs[0][1].x, 10.0, 1e-9);
  }
  // A style handle that differs in letter case matches no style.
  std::string other = mline;
  other.replace(other.find("340\n1A"), 6, "340\n1a");
  EXPECT_EQ(Import(Dxf(other, "", "", style(0)))->Group(), nullptr);
}

// A TEXT of 'ABCD', height 10, at (10, 20) with size ratio 1.5 on extents (0, 0) to ... taken as
// scale 1: its box is (200, 600) to (600, 700) before fitting, the fitted height 150.
TEST_F(DxfImport, TextBoxFromHeightRatioAndJustification) {
  struct Case {
    std::string justification;
    Rect expected;  // left, top, bottom of the fitted box
  } cases[] = {{"", {200, 600, 0, 750}}, {"72\n1\n73\n2\n", {0, 650, 0, 800}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.justification);
    CDxfImportContext context;
    context.m_settings.FontName = u"Liberation Sans";
    context.m_settings.FontRate = 1.5;
    std::vector<std::unique_ptr<CFrame>> texts;
    CTavikDoc doc;
    context.m_pDocument = &doc;
    ASSERT_TRUE(context.ReadBytes(Dxf("0\nTEXT\n8\n0\n10\n10\n20\n20\n40\n10\n1\nABCD\n" + c.justification)));
    DxfPlacement p = DxfPlacement::Top(100, 900, 0, 0, 1.0);
    context.ConvertText(context.Document().m_entities.List<kDxfText>()[0], p);
    ASSERT_TRUE(context.ConvertDrawing());
    ASSERT_GE(doc.GetObjects().size(), 1u);
    const auto* t = dynamic_cast<const CDrawDxfText*>(doc.GetObjects()[0].get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_rcBase.left, c.expected.left);
    EXPECT_EQ(t->m_rcBase.top, c.expected.top);
    EXPECT_EQ(t->m_rcBase.bottom, c.expected.bottom);
    EXPECT_EQ(t->m_nCharHeight, 150);
    EXPECT_EQ(t->m_nAngle, 0);
    EXPECT_EQ(t->m_strText, u"ABCD");
    EXPECT_EQ(t->m_bNoSquareCut, 1);
  }
}

// MTEXT lines become the text's lines, each line's height plus a millimetre; wrapping is strict
// (a run as wide as the reference width does not fit), a character wider than it refuses the
// MTEXT with a message; the X axis and the rotation turn it (the frame angle unreduced, the
// tracking angle reduced). A TEXT's rotation is reduced keeping its sign and its line-type
// scale becomes the group transform.
TEST_F(DxfImport, MTextWrappingHeightsAndAngles) {
  CTavikDoc doc;
  CDxfImportContext context;
  context.m_settings.FontName = u"Liberation Sans";
  context.m_pDocument = &doc;
  std::vector<std::u16string> messages;
  context.m_showMessage = [&messages](const std::u16string& text) { messages.push_back(text); };
  ASSERT_TRUE(context.ReadBytes(Dxf("")));
  const DxfPlacement p = DxfPlacement::Top(100, 900, 0, 0, 1.0);
  auto mtext = [](const std::u16string& text, double width) {
    CMText m;
    m.m_chunks = {CSet_CString{text, 1}};
    m.m_chunkCount = 1;
    m.m_height = 5.0;
    m.m_width = width;
    m.m_attachment = std::int16_t(7);
    return m;
  };
  const int ab = context.MeasureTextExtent(u"AB", 5.0).cx;
  ASSERT_GT(ab, context.MeasureTextExtent(u"A", 5.0).cx);
  context.ConvertMText(mtext(u"AB\\PC", 1000), p);                // 0: two lines
  context.ConvertMText(mtext(u"AB", ab), p);                       // 1: exactly as wide: A, B
  context.ConvertMText(mtext(u"AB", ab + 1), p);                   // 2: one line
  context.ConvertMText(mtext(u"AB", 0.5), p);                      // refused
  CMText turned = mtext(u"Up", 1000);
  turned.m_xAxis.x = 0.0;
  turned.m_xAxis.y = 1.0;
  DxfPlacement rotated = p;
  rotated.rotation = 300;
  context.ConvertMText(turned, rotated);                           // 3
  CText text;
  text.m_text = u"T";
  text.m_height = 5.0;
  text.m_lineTypeScale = 2.0;
  for (double angle : {370.0, -370.0}) {                           // 4, 5
    text.m_rotation = angle;
    context.ConvertText(text, p);
  }
  ASSERT_TRUE(context.ConvertDrawing());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], u"MTEXT exceeds the maximum text length. Entry will be ignored.");
  std::vector<const CDrawDxfText*> texts;
  for (const auto& o : doc.GetObjects())
    if (auto* t = dynamic_cast<const CDrawDxfText*>(o.get())) texts.push_back(t);
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0]->m_strText, u"AB\r\nC");
  EXPECT_EQ(texts[0]->m_nCharCount, 5);
  EXPECT_EQ(texts[0]->m_nLineCount, 2);
  EXPECT_EQ(texts[0]->m_aLines, (std::vector<std::u16string>{u"AB", u"C"}));
  // Two lines of 5 plus a millimetre each: 12 units, 120 on the label from the insertion point
  // up; the font height is 120 / 2 - 10.
  EXPECT_EQ(texts[0]->m_rcBase.bottom, 900);
  EXPECT_EQ(texts[0]->m_rcBase.top, 780);
  EXPECT_EQ(texts[0]->m_nCharHeight, 50);
  EXPECT_EQ(texts[1]->m_strText, u"A\r\nB");
  EXPECT_EQ(texts[2]->m_strText, u"AB");
  EXPECT_EQ(texts[3]->m_nAngle, 390);
  EXPECT_EQ(texts[3]->m_nTrackAngle, 30);
  EXPECT_EQ(texts[4]->m_nAngle, 10);
  EXPECT_EQ(texts[5]->m_nAngle, -10);
  EXPECT_EQ(texts[4]->m_dGroupLeft, 2.0);
  EXPECT_EQ(texts[4]->m_dGroupBottom, 2.0);
  EXPECT_EQ(texts[3]->m_dGroupLeft, 1.0);
}

TEST(DxfText, MTextLinesAndVersionNumbers) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"Line1\\PLine2", {u"Line1", u"Line2"}},
      {u"{\\fArial|b1|i0;Bold} text", {u"Bold text"}},
      {u"50\\~mm", {u"50 mm"}},
      {u"a\\\\Pb", {u"a\\Pb"}},
      {u"\\{x\\}", {u"{x}"}},
      {u"\\P", {u"", u""}},
      {u"\\pxi-3,l3;A", {u"3;A"}},
  };
  for (const Case& c : cases) {
    CMText m;
    m.m_chunks = {CSet_CString{c.text, 1}};
    m.m_chunkCount = 1;
    std::vector<std::u16string> lines;
    CDxfImportContext::SplitMTextLines(m, lines);
    EXPECT_EQ(lines, c.lines) << plat::ToUtf8(c.text);
  }
  EXPECT_EQ(CDxfImportContext::GetDxfVersionNumber(u"AC1015"), 1015);
  EXPECT_EQ(CDxfImportContext::GetDxfVersionNumber(u"AC1009"), 1009);
  EXPECT_EQ(CDxfImportContext::GetDxfVersionNumber(u"ac1015"), -1);
  EXPECT_EQ(CDxfImportContext::GetDxfVersionNumber(u"ACxyz"), -1);
}

// Point counts and evaluations of the curve helpers.
// Arcs run counter-clockwise from start to end, one point every 5 units and at least 37, the
// last exactly at the end; a mirrored arc (extrusion Z below 0) runs round the negated centre
// between the mirrored angles; a radius of 0 gets a box 20 units each way with every point at
// the centre. A circle closes on its first point; an ellipse is squeezed along its minor axis
// and counts as full within 0.001 of a whole turn.
TEST(DxfGeometry, ArcsCirclesAndEllipses) {
  const DxfPlacement p = DxfPlacement::Top(100, 900, 0, 0, 1.0);
  struct ArcCase {
    double cx, r, start, end, z;
    Rect box;
    Pt first, second, last;  // document positions
  } arcs[] = {
      {0, 10, 0, 90, 1, {100, 800, 200, 900}, {200, 900}, {100 + 100 * std::cos(2.5 * kTestPi / 180), 900 - 100 * std::sin(2.5 * kTestPi / 180)}, {100, 800}},
      // Around (-5, 0) from 90 to 180 degrees (cos 90 degrees is not quite 0: the box ends at 51).
      {5, 10, 0, 90, -1, {-50, 800, 51, 900}, {50, 800}, {50 - 100 * std::sin(2.5 * kTestPi / 180), 900 - 100 * std::cos(2.5 * kTestPi / 180)}, {-50, 900}},
      {3, 0, 0, 90, 1, {120, 890, 140, 910}, {130, 900}, {130, 900}, {130, 900}},
  };
  for (const ArcCase& c : arcs) {
    SCOPED_TRACE(testing::Message() << c.cx << " " << c.z);
    CArc a;
    a.m_center.x = c.cx;
    a.m_radius = c.r;
    a.m_startAngle = c.start;
    a.m_endAngle = c.end;
    a.m_extrusion.z = c.z;
    EXPECT_EQ(GetDxfArcBounds(a, p), c.box);
    ASSERT_EQ(GetDxfArcPathSize(a), 37);
    DxfDocPath path;
    AppendDxfArcPath(path, a, p);
    ASSERT_EQ(path.size(), 37u);
    EXPECT_EQ(path[0].type, 6);
    EXPECT_EQ(path[1].type, 4);
    EXPECT_EQ(path[36].type, 4);
    EXPECT_NEAR(path[0].x, c.first.x, 1e-9);
    EXPECT_NEAR(path[0].y, c.first.y, 1e-9);
    EXPECT_NEAR(path[1].x, c.second.x, 1e-9);
    EXPECT_NEAR(path[1].y, c.second.y, 1e-9);
    EXPECT_NEAR(path[36].x, c.last.x, 1e-9);
    EXPECT_NEAR(path[36].y, c.last.y, 1e-9);
  }

  CCircle circle;
  circle.m_center.x = 3.0;
  circle.m_radius = 0.0;
  EXPECT_EQ(GetDxfCircleBounds(circle, p), (Rect{120, 890, 140, 910}));
  circle.m_radius = 10.0;
  circle.m_extrusion.z = -1.0;
  EXPECT_EQ(GetDxfCircleBounds(circle, p), (Rect{-30, 800, 170, 1000}));
  DxfDocPath ring;
  AppendDxfCirclePath(ring, circle, p);
  ASSERT_EQ(ring.size(), 37u);
  EXPECT_NEAR(ring[0].x, 170, 1e-9);  // from the +X axis of the mirrored centre (-3, 0)
  EXPECT_EQ(ring[0].type, 6);
  EXPECT_EQ(ring[36].type, 4);
  EXPECT_EQ(ring[36].x, ring[0].x);
  EXPECT_EQ(ring[36].y, ring[0].y);

  // Major axis (0, 10), ratio 0.5: 10 wide and 20 high, as many points as a circle of radius 10.
  CEllipse upright;
  upright.m_majorAxis.x = 0.0;
  upright.m_majorAxis.y = 10.0;
  upright.m_ratio = 0.5;
  EXPECT_EQ(GetDxfEllipsePathSize(upright), 37);
  DxfDocPath outline;
  AppendDxfEllipsePath(outline, upright, p);
  EXPECT_EQ(GetDxfEllipseBounds(outline), (Rect{50, 800, 150, 1000}));
  // Within 0.001 of a whole turn the ellipse closes on its first point; beyond it, it ends short.
  for (const auto& [end, closes] : {std::pair{kDxfTwoPi - 0.0009, true}, std::pair{kDxfTwoPi - 0.0011, false}}) {
    SCOPED_TRACE(end);
    CEllipse e;
    e.m_majorAxis.x = 100.0;
    e.m_endParam = end;
    DxfDocPath points;
    AppendDxfEllipsePath(points, e, p);
    ASSERT_EQ(points.size(), 124u);
    EXPECT_NEAR(points.back().x, points.front().x, 1e-3);
    EXPECT_EQ(std::fabs(points.back().y - points.front().y) < 1e-9, closes);
  }
}

// Plain polylines write one point per step (a closed one its first vertex again), a bulge of
// at least a degree an arc (counter-clockwise, so a negative bulge runs back from the end), and
// the point after an arc starts a new figure; the box holds the vertices only. Smoothed
// polylines are fit-point or control-point curves; a mirrored one negates X. A solid of one
// point gets the 20 x 20 box.
TEST(DxfGeometry, PolylinesAndSolids) {
  const DxfPlacement p = DxfPlacement::Top(100, 900, 0, 0, 1.0);
  auto polyline = [](std::vector<std::array<double, 3>> vertices, int flags, int curveType = 0, double z = 1.0) {
    CPolyLine r;
    r.m_flags = std::int16_t(flags);
    r.m_curveType = std::int16_t(curveType);
    r.m_extrusion.z = z;
    for (const auto& [x, y, bulge] : vertices) {
      CVertex v;
      v.m_location.x = x;
      v.m_location.y = y;
      v.m_bulge = bulge;
      r.m_vertices.push_back(v);
    }
    return r;
  };
  struct Case {
    const char* what;
    CPolyLine r;
    int points;
    std::vector<std::pair<std::size_t, Pt>> at;  // index -> drawing point
    std::vector<std::pair<std::size_t, int>> types;
  } cases[] = {
      {"open", polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0), 3, {{2, {10, 10}}}, {{0, 6}, {1, 2}, {2, 2}}},
      {"closed", polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 1), 4, {{3, {0, 0}}}, {{3, 2}}},
      {"bulge -1", polyline({{0, 0, -1}, {10, 0, 0}}, 0), 38, {{0, {10, 0}}, {18, {5, 5}}, {36, {0, 0}}, {37, {10, 0}}},
       {{0, 6}, {1, 4}, {37, 6}}},
      {"bulge 0.01: straight", polyline({{0, 0, 0.01}, {10, 0, 0}}, 0), 2, {{1, {10, 0}}}, {{1, 2}}},
      {"the last vertex's bulge", polyline({{0, 0, 0}, {10, 0, 1}}, 0), 2, {}, {}},
      {"curve-fit, 3 vertices", polyline({{0, 0, 0}, {10, 5, 0}, {20, 0, 0}}, 2), 21, {{0, {0, 0}}, {20, {20, 0}}}, {}},
      {"curve type 6, flags 0", polyline({{0, 0, 0}, {10, 5, 0}, {20, 0, 0}}, 0, 6), 21, {{20, {20, 0}}}, {}},
      {"closed spline-fit, 4 vertices", polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1 | 4), 41, {}, {}},
      {"mirrored", polyline({{1, 0, 0}, {2, 0, 0}}, 0, 0, -1.0), 2, {{0, {-1, 0}}, {1, {-2, 0}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GetDxfPolylinePathSize(c.r), c.points);
    DxfDocPath path;
    AppendDxfPolylinePath(path, c.r, p);
    ASSERT_EQ(path.size(), std::size_t(c.points));
    for (const auto& [i, q] : c.at) {
      EXPECT_NEAR(path[i].x, 100 + 10 * q.x, 1e-9) << i;
      EXPECT_NEAR(path[i].y, 900 - 10 * q.y, 1e-9) << i;
    }
    for (const auto& [i, type] : c.types) EXPECT_EQ(path[i].type, type) << i;
  }
  // A half circle between two vertices on one line: the box of the vertices, 20 units high.
  EXPECT_EQ(GetDxfPolylineBounds(polyline({{0, 0, 1}, {10, 0, 0}}, 0), p), (Rect{100, 890, 200, 910}));
  EXPECT_EQ(GetDxfPolylineBounds(polyline({{1, 0, 0}, {2, 0, 0}}, 0, 0, -1.0), p), (Rect{80, 890, 90, 910}));

  CSolid dot;
  for (auto& corner : dot.m_corner) corner.x = 3.0, corner.y = 4.0;
  EXPECT_EQ(GetDxfSolidPathSize(dot), 5);
  const Rect box = GetDxfSolidBounds(dot, p);
  EXPECT_EQ(box, (Rect{120, 850, 140, 870}));
  DxfDocPath corners;
  AppendDxfSolidPath(corners, dot, p);
  const auto fractions = DxfPathToFractions(corners, box, 1, 0);
  ASSERT_EQ(fractions.size(), 5u);
  for (const CDxfPathPoint& q : fractions) {
    EXPECT_DOUBLE_EQ(q.x, 0.5);
    EXPECT_DOUBLE_EQ(q.y, 0.5);
  }
  EXPECT_EQ(fractions[0].type, 6);
  EXPECT_EQ(fractions[4].type, 2);
}

// Spline counts by kind (fit points 10 N - 9 open and 10 N + 1 closed, a closed control curve
// likewise, knot-based ten per whole knot unit); a closed control curve returns to its start at
// (P4 + 4 P0 + P1) / 6; a present start tangent sets the point before the first; a SPLINE with
// extrusion Z below 0 is not mirrored, a spline-fit POLYLINE is.
TEST(DxfGeometry, SplineCountsTangentsAndMirroring) {
  const DxfPlacement p = DxfPlacement::Top(100, 900, 0, 0, 1.0);
  auto spline = [](const std::vector<Pt>& points, bool fit, int flags) {
    CSpline s;
    s.m_flags = std::int16_t(flags);
    for (const Pt& q : points) {
      if (fit) s.m_fitPoints.push_back({{q.x}, {q.y}, {}});
      else s.m_controlPoints.push_back({{q.x}, {q.y}, {}});
    }
    (fit ? s.m_fitCount : s.m_controlCount) = std::int16_t(points.size());
    return s;
  };
  const std::vector<Pt> four = {{0, 0}, {10, 5}, {20, 0}, {30, 5}};
  const std::vector<Pt> five = {{0, 0}, {10, 0}, {15, 10}, {5, 15}, {-5, 8}};
  EXPECT_EQ(GetDxfSplinePathSize(spline(four, true, 0)), 31);
  EXPECT_EQ(GetDxfSplinePathSize(spline(four, true, 1)), 41);
  CSpline loop = spline(five, false, 1);
  ASSERT_EQ(GetDxfSplinePathSize(loop), 51);
  DxfDocPath closed;
  AppendDxfSplinePath(closed, loop, p, GetDxfSplineBounds(loop, p));
  ASSERT_EQ(closed.size(), 51u);
  const Pt seam{(five[4].x + 4 * five[0].x + five[1].x) / 6, (five[4].y + 4 * five[0].y + five[1].y) / 6};
  for (std::size_t i : {0u, 50u}) {
    EXPECT_NEAR(closed[i].x, 100 + 10 * seam.x, 1e-6) << i;
    EXPECT_NEAR(closed[i].y, 900 - 10 * seam.y, 1e-6) << i;
  }

  struct Knots {
    std::vector<double> knots;
    int points;
  } knotCases[] = {{{0, 0, 0, 1, 2, 3, 3, 3}, 31}, {{0, 0, 0, 1, 2, 2.5, 2.5, 2.5}, 21}};
  for (const Knots& k : knotCases) {
    CSpline s = spline({{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}}, false, 0);
    s.m_degree = std::int16_t(2);
    for (double v : k.knots) s.m_knots.push_back({{v}});
    s.m_knotCount = std::int16_t(k.knots.size());
    EXPECT_EQ(GetDxfSplinePathSize(s), k.points);
  }

  // Start tangent (1, 0) at fit points (0, 0), (10, 0): the point before is (-1, 0), so the
  // first segment's tangent there is 0.5 (10 - (-1)) = 5.5 units along x.
  CSpline tangent = spline({{0, 0}, {10, 0}}, true, 0);
  tangent.m_startTangent.x = 1.0;
  tangent.m_startTangent.y = 0.0;
  DxfDocPath withTangent, without;
  AppendDxfFitCurvePath(withTangent, tangent, p);
  AppendDxfFitCurvePath(without, spline({{0, 0}, {10, 0}}, true, 0), p);
  ASSERT_EQ(withTangent.size(), 11u);
  double x, y;
  const double xs[4] = {-10, 0, 100, 100}, ys[4] = {0, 0, 0, 0};
  HermiteCurvePoint(&x, &y, 0.1, 0.5, xs, ys);
  EXPECT_NEAR(withTangent[1].x, 100 + x, 1e-9);
  EXPECT_GT(std::fabs(withTangent[1].x - without[1].x), 0.1);

  // Mirroring: the SPLINE converter's box comes first and clears the extrusion; a polyline's
  // temporary spline keeps it.
  CDxfImportContext context;
  ASSERT_TRUE(context.ReadBytes("0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n230\n-1\n70\n1\n73\n4\n"
                                "10\n1\n20\n0\n10\n2\n20\n1\n10\n3\n20\n0\n10\n2\n20\n-1\n"
                                "0\nPOLYLINE\n8\n0\n66\n1\n70\n5\n230\n-1\n0\nVERTEX\n8\n0\n10\n1\n20\n0\n"
                                "0\nVERTEX\n8\n0\n10\n2\n20\n1\n0\nVERTEX\n8\n0\n10\n3\n20\n0\n"
                                "0\nVERTEX\n8\n0\n10\n2\n20\n-1\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n"));
  context.m_settings.AllLayers = 1;
  context.m_settings.LayerList.push_back(u"0");
  std::vector<std::unique_ptr<CDrawDxf>> members;
  DxfPlacement top = p;
  top.group = &members;
  context.ConvertSpline(context.Document().m_entities.List<kDxfSpline>().at(0), top);
  context.ConvertPolyline(context.Document().m_entities.List<kDxfPolyLine>().at(0), top);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_GT(members[0]->m_rcBase.left, 100) << "the spline on the positive side";
  EXPECT_LT(members[1]->m_rcBase.right, 100) << "the polyline mirrored";
  EXPECT_EQ(members[0]->m_path.size(), members[1]->m_path.size());
}

TEST(DxfGeometry, CountsAndCurvePoints) {
  CCircle circle;
  circle.m_radius = 10.0;
  EXPECT_EQ(GetDxfCirclePathSize(circle), 37);
  circle.m_radius = 100.0;
  EXPECT_EQ(GetDxfCirclePathSize(circle), 124);
  CArc arc;
  arc.m_radius = 10.0;
  arc.m_startAngle = 350.0;
  arc.m_endAngle = 10.0;
  const DxfPlacement p = DxfPlacement::Top(100, 900, 0, 0, 1.0);
  // The sweep passes 0 degrees: the box reaches cx + r.
  EXPECT_EQ(GetDxfArcBounds(arc, p).right, 200);
  // Around (3, 4) with radius 10: angles that coincide once brought into [0, 360), or an end
  // before the start in the same quadrant, sweep the whole circle, whose box is x 100 + (3 -+ 10)
  // x 10 and y 900 - (4 +- 10) x 10. An end after the start in its quadrant sweeps that part only.
  struct Sweep {
    double start, end;
    Rect box;
  } sweeps[] = {{45, 45, {30, 760, 230, 960}},
                {0, 360, {30, 760, 230, 960}},
                {-90, 270, {30, 760, 230, 960}},
                {80, 10, {30, 760, 230, 960}},
                // From (cx + r cos 10, cy + r sin 10) to (cx + r cos 80, cy + r sin 80).
                {10, 80, {147, 762, 228, 843}}};
  for (const Sweep& w : sweeps) {
    SCOPED_TRACE(testing::Message() << w.start << " to " << w.end);
    CArc a;
    a.m_center.x = 3.0;
    a.m_center.y = 4.0;
    a.m_radius = 10.0;
    a.m_startAngle = w.start;
    a.m_endAngle = w.end;
    EXPECT_EQ(GetDxfArcBounds(a, p), w.box);
  }
  CPolyLine half;
  for (auto [x, b] : {std::pair{0.0, 1.0}, {10.0, 0.0}}) {
    CVertex v;
    v.m_location.x = x;
    v.m_location.y = 0.0;
    v.m_bulge = b;
    half.m_vertices.push_back(v);
  }
  EXPECT_EQ(GetDxfPolylinePathSize(half), 38);
  DxfDocPath path;
  AppendDxfPolylinePath(path, half, p);
  // A bulge of 1 from (0, 0) to (10, 0): the half circle below, through (5, -5).
  EXPECT_NEAR(path[18].x, 150, 1e-9);
  EXPECT_NEAR(path[18].y, 950, 1e-9);
  half.m_flags = std::int16_t(2);  // curve-fit: a fit-point curve through 2 points
  EXPECT_EQ(GetDxfPolylinePathSize(half), 11);
  double x, y;
  const double xs[4] = {0, 1, 2, 3}, ys[4] = {0, 0, 0, 0};
  HermiteCurvePoint(&x, &y, 0.5, 0.5, xs, ys);
  EXPECT_DOUBLE_EQ(x, 1.5);
  const double bx[4] = {0, 0, 6, 6}, by[4] = {0, 6, 6, 0};
  UniformBSplinePoint(&x, &y, 0.0, bx, by);
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_DOUBLE_EQ(y, 5.0);
}

}  // namespace
