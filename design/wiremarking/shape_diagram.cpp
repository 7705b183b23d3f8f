// The shape pages' picture: its figures and line tables per kind and shape, its drawing into the
// off-screen bitmap and the places of the boxes on it.
#include "design/wiremarking/shape_diagram.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string_view>

#include "design/document/geometry_helpers.h"

using plat::Point;

namespace wire_diagram {

namespace {

constexpr std::uint8_t kMove = 6, kLine = 2, kBezier = 4, kClose = 1;
constexpr plat::ColorRef kBlack = plat::Rgb(0, 0, 0);
constexpr plat::ColorRef kGrey = plat::Rgb(128, 128, 128);
constexpr plat::ColorRef kWhite = plat::Rgb(255, 255, 255);
constexpr int kHeight = 800;

// An outline written in path notation: "M x,y" moves, "L x,y" draws a line, "C" takes three
// points of a Bezier, "Z" closes the figure at its last point.
void AppendPath(DiagramOutline& o, std::string_view path) {
  std::uint8_t type = kMove;
  const char* p = path.data();
  const char* end = p + path.size();
  while (p < end) {
    const char c = *p;
    if (c == 'M') type = kMove;
    else if (c == 'L') type = kLine;
    else if (c == 'C') type = kBezier;
    else if (c == 'Z') o.types.back() |= kClose;
    if (c == '-' || (c >= '0' && c <= '9')) {
      char* next = nullptr;
      const long x = std::strtol(p, &next, 10);
      const long y = std::strtol(next + 1, &next, 10);
      o.points.push_back({int(x), int(y)});
      o.types.push_back(type);
      p = next;
      continue;
    }
    ++p;
  }
}

DiagramOutline ParsePath(std::string_view path) {
  DiagramOutline o;
  AppendPath(o, path);
  return o;
}

struct Section {
  int a, b;
};

// The wrap-around strip's sections from top to bottom.
std::vector<Section> WrapSections(int kind) {
  switch (kind) {
    case 0: return {{253, 553}, {553, 628}};
    case 1: return {{100, 400}, {400, 700}};
    case 5: return {{260, 320}, {320, 380}, {380, 620}};
    case 6: return {{100, 160}, {160, 220}, {220, 460}, {460, 700}};
    default: return {};
  }
}

int WrapSectionY(int kind) {
  switch (kind) {
    case 0: return 403;
    case 1: return 250;
    case 5: return 500;
    case 6: return 340;
    default: return 0;
  }
}

DimensionLine Rec(int x1, int y1, int x2, int y2, std::string_view arrows = "") {
  return {x1, y1, x2, y2, arrows.find('S') != std::string_view::npos, arrows.find('E') != std::string_view::npos};
}

// A table of records moved along x.
std::vector<DimensionLine> ShiftedX(std::vector<DimensionLine> records, int dx) {
  for (DimensionLine& r : records) r.x1 += dx, r.x2 += dx;
  return records;
}

std::int32_t Trunc(double v) { return std::int32_t(v); }

// The arrowhead at `e` of a line from the other end `o`: tip at e, base 16 back along the line,
// 8 wide.
void DrawArrowHead(plat::Dc& dc, Point e, Point o) {
  Point c1, c2;
  if (e.x == o.x) {
    const int s = o.y > e.y ? 16 : -16;
    c1 = {e.x - 4, e.y + s};
    c2 = {e.x + 4, e.y + s};
  } else if (e.y == o.y) {
    const int s = o.x > e.x ? 16 : -16;
    c1 = {e.x + s, e.y - 4};
    c2 = {e.x + s, e.y + 4};
  } else {
    const double a = GetAngleMilli(e.x, e.y, o.x, o.y);
    const double a1 = GetAngleMilli(0, 0, -16, -4), a2 = GetAngleMilli(0, 0, -16, 4);
    const double length = SqrtAbs(272);
    const double t1 = (a1 + a) / 1000 + std::numbers::pi, t2 = (a2 + a) / 1000 + std::numbers::pi;
    c1 = {Trunc(e.x + length * std::cos(t1)), Trunc(e.y + length * std::sin(t1))};
    c2 = {Trunc(e.x + length * std::cos(t2)), Trunc(e.y + length * std::sin(t2))};
  }
  plat::SavedDc saved(dc);
  dc.BeginPath();
  dc.MoveTo(e);
  dc.LineTo(c1);
  dc.LineTo(c2);
  dc.LineTo(e);
  dc.EndPath();
  dc.StrokeAndFillPath();
}

// How a box is anchored: L (left edge) or C (centre) at x; B (bottom), M (middle) or T (top) at y.
struct Anchor {
  unsigned id;
  char h;
  int x, xJapanese;
  char v;
  int y;
  unsigned spin = 0;         // right of the box
  unsigned captionLeft = 0;  // left of the box
};

}  // namespace

void BuildRoundedOutline(Point* p, std::uint8_t* t, int cx, int cy, int w, int h, int r) {
  const int left = cx - w / 2, right = cx + w / 2, top = cy - h / 2, bottom = cy + h / 2;
  const int k1 = r * 555 / 1000, k2 = r * 445 / 1000;
  const Point points[16] = {
      {left, top + r},      {left, top + r - k2},      {left + r - k1, top},      {left + r, top},
      {right - r, top},     {right - r + k1, top},     {right, top + r - k2},     {right, top + r},
      {right, bottom - r},  {right, bottom - r + k2},  {right - r + k1, bottom},  {right - r, bottom},
      {left + r, bottom},   {left + r - k1, bottom},   {left, bottom - r + k2},   {left, bottom - r}};
  for (int i = 0; i < 16; ++i) {
    p[i] = points[i];
    t[i] = i == 0 ? kMove : i % 4 == 0 ? kLine : kBezier;
  }
}

void AddOutlineToPath(plat::Dc& dc, const Point* points, const std::uint8_t* types, int count) {
  std::optional<Point> start;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t type = types[i];
    if ((type & ~kClose) == kMove) {
      dc.MoveTo(points[i]);
      start = points[i];
    } else if ((type & (kLine | kBezier)) == kLine) {
      dc.LineTo(points[i]);
      if ((type & kClose) != 0 && start && count >= 3) dc.LineTo(*start);
    } else if ((type & (kLine | kBezier)) == kBezier && i + 2 < count) {
      dc.PolyBezierTo(std::span<const Point>(points + i, 3));
      if ((types[i + 2] & kClose) != 0 && start) dc.LineTo(*start);
      i += 2;
    }
  }
}

void DrawDimensionLine(plat::Dc& dc, const DimensionLine& line) {
  const Point s{line.x1, line.y1}, e{line.x2, line.y2};
  dc.MoveTo(s);
  dc.LineTo(e);
  if (line.arrowStart != 0) DrawArrowHead(dc, s, e);
  if (line.arrowEnd != 0) DrawArrowHead(dc, e, s);
}

int LogicalWidth(DiagramPage page) { return page == DiagramPage::Flag ? 1500 : 1100; }

plat::Size ViewportExtent(DiagramPage page, int w, int h) {
  const int W = LogicalWidth(page);
  if (double(w) / double(h) < double(W) / kHeight) return {w, int(std::int64_t(w) * kHeight / W)};
  return {int(std::int64_t(h) * W / kHeight), h};
}

// --- the figures ---

DiagramOutline ShapeDiagram::BuildLabelOutline(int kind) const {
  if (!IsWrap()) {
    switch (kind) {
      case 2:
        return ParsePath("M 450,278 L 1030,278 C 1035,278 1040,284 1040,288 L 1040,513 C 1040,517 1035,523 1030,523 "
                         "L 450,523 L 450,278 Z");
      case 3:
        return ParsePath("M 380,360 L 530,360 C 535,360 540,354 540,350 L 540,288 C 540,284 545,278 550,278 "
                         "L 1030,278 C 1035,278 1040,284 1040,288 L 1040,513 C 1040,517 1035,523 1030,523 "
                         "L 550,523 C 545,523 540,517 540,513 L 540,450 C 540,445 534,440 530,440 L 380,440 "
                         "L 380,360 Z");
      case 4:
        return ParsePath("M 710,605 L 710,455 C 710,450 704,445 700,445 L 510,445 C 505,445 500,439 500,435 "
                         "L 500,210 C 500,206 505,200 510,200 L 990,200 C 995,200 1000,206 1000,210 L 1000,435 "
                         "C 1000,439 995,445 990,445 L 800,445 C 795,445 790,451 790,455 L 790,605 L 710,605 Z");
      default: return {};
    }
  }
  // The strip unrolled, one figure a section; only its outer top and bottom corners are round.
  DiagramOutline o;
  const std::vector<Section> sections = WrapSections(kind);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const int a = sections[i].a, b = sections[i].b;
    const auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y) + " "; };
    std::string path;
    if (i == 0) {
      path = "M " + at(650, a + 10) + "C " + at(650, a + 6) + at(655, a) + at(660, a) + "L " + at(840, a) + "C " +
             at(845, a) + at(850, a + 6) + at(850, a + 10) + "L " + at(850, b) + "L " + at(650, b) + "L " + at(650, a);
    } else if (i + 1 < sections.size()) {
      path = "M " + at(650, a) + "L " + at(850, a) + "L " + at(850, b) + "L " + at(650, b) + "L " + at(650, a);
    } else {
      path = "M " + at(650, a) + "L " + at(850, a) + "L " + at(850, b - 10) + "C " + at(850, b - 6) + at(845, b) +
             at(840, b) + "L " + at(660, b) + "C " + at(655, b) + at(650, b - 6) + at(650, b - 10) + "L " + at(650, a);
    }
    AppendPath(o, path);
  }
  return o;
}

int ShapeDiagram::GetLabelOutlineSize(int kind) const { return int(BuildLabelOutline(kind).points.size()); }

Point ShapeDiagram::SectionCentre(int kind) const {
  if (IsWrap()) return {270, WrapSectionY(kind)};
  switch (kind) {
    case 2: return {495, 700};
    case 3: return {425, 700};
    default: return {500, 560};
  }
}

std::optional<DiagramOutline> ShapeDiagram::BuildSectionOutline(int kind, int shape) const {
  if (shape < 0 || shape > 3) return std::nullopt;
  const Point c = SectionCentre(kind);
  // The long side stands up on the wrap-around page and on the T-type; it lies across on I and P.
  const bool upright = IsWrap() || kind == 4;
  const int d = IsWrap() ? 76 : 90;
  const int across = IsWrap() ? 48 : upright ? 60 : 90, up = IsWrap() ? 72 : upright ? 90 : 60;
  int w = d, h = d, r = d / 2;
  if (shape == 1) w = across, h = up, r = std::min(w, h) / 2;
  if (shape == 2) w = across, h = up, r = std::min({w / 2, h / 2, 10});
  DiagramOutline o;
  o.points.resize(16);
  o.types.resize(16);
  BuildRoundedOutline(o.points.data(), o.types.data(), c.x, c.y, w, h, r);
  return o;
}

DimensionLine ShapeDiagram::FoldLine(int kind) const {
  switch (kind) {
    case 2: return Rec(540, 278, 540, 523);
    case 3: return Rec(470, 360, 470, 440);
    default: return Rec(710, 515, 790, 515);
  }
}

std::vector<Point> ShapeDiagram::HiddenTabEdge(int kind) const {
  if (kind == 3) return {{540, 360}, {610, 360}, {610, 440}, {540, 440}};
  if (kind == 4) return {{710, 445}, {710, 375}, {790, 375}, {790, 445}};
  return {};
}

// --- the line tables ---

std::vector<DimensionLine> ShapeDiagram::LabelDimensions(int kind) const {
  if (IsWrap()) {
    const std::vector<Section> sections = WrapSections(kind);
    std::vector<DimensionLine> r;
    if (sections.empty()) return r;
    for (auto s = sections.rbegin(); s != sections.rend(); ++s) {
      r.push_back(Rec(580, s->a, 640, s->a));
      r.push_back(Rec(580, s->b, 640, s->b));
      r.push_back(Rec(590, s->a, 590, s->b, "SE"));
    }
    const int T = sections.front().a;
    r.push_back(Rec(650, T - 40, 650, T - 10));
    r.push_back(Rec(850, T - 40, 850, T - 10));
    r.push_back(Rec(650, T - 30, 850, T - 30, "SE"));
    r.push_back(Rec(860, T - 10, 905, T - 30, "S"));
    r.push_back(Rec(905, T - 30, 1035, T - 30));
    return r;
  }
  const std::vector<DimensionLine> length = {Rec(540, 108, 540, 268), Rec(1040, 108, 1040, 268),
                                             Rec(540, 118, 1040, 118, "SE")};
  const std::vector<DimensionLine> cornerLeader = {Rec(1050, 268, 1140, 186, "S"), Rec(1140, 186, 1290, 186)};
  const std::vector<DimensionLine> tapeWidth = {Rec(1050, 278, 1210, 278), Rec(1050, 523, 1210, 523),
                                                Rec(1200, 278, 1200, 523, "SE")};
  std::vector<DimensionLine> r;
  const auto add = [&r](const std::vector<DimensionLine>& part) { r.insert(r.end(), part.begin(), part.end()); };
  switch (kind) {
    case 2:
      add(length), add(cornerLeader), add(tapeWidth);
      return r;
    case 3:
      add({Rec(270, 360, 370, 360), Rec(270, 440, 370, 440), Rec(280, 320, 280, 360, "E"),
           Rec(280, 440, 280, 480, "S"), Rec(280, 360, 280, 440)});
      add({Rec(220, 268, 390, 268), Rec(390, 268, 530, 350, "E")});
      add({Rec(470, 108, 470, 350), Rec(540, 108, 540, 268), Rec(470, 118, 540, 118, "SE")});
      add(length), add(cornerLeader), add(tapeWidth);
      add({Rec(540, 533, 540, 613), Rec(610, 533, 610, 613), Rec(540, 603, 610, 603, "SE"),
           Rec(610, 603, 840, 603)});
      return r;
    case 4:
      add({Rec(710, 615, 710, 710), Rec(790, 615, 790, 710), Rec(710, 700, 790, 700, "SE"),
           Rec(790, 700, 970, 700)});
      add({Rec(800, 455, 1090, 635, "S"), Rec(1090, 635, 1260, 635)});
      add({Rec(1010, 445, 1260, 445), Rec(800, 515, 1260, 515), Rec(1160, 515, 1160, 555, "S"),
           Rec(1160, 445, 1160, 515)});
      add({Rec(500, 110, 500, 190), Rec(1000, 110, 1000, 190), Rec(500, 120, 1000, 120, "SE")});
      add({Rec(1010, 190, 1090, 120, "S"), Rec(1090, 120, 1260, 120)});
      add({Rec(1010, 200, 1230, 200), Rec(1010, 445, 1230, 445), Rec(1160, 200, 1160, 445, "SE")});
      add({Rec(330, 375, 700, 375), Rec(330, 445, 490, 445), Rec(340, 335, 340, 375, "E"),
           Rec(340, 485, 340, 445, "E"), Rec(340, 375, 340, 445)});
      return r;
    default: return r;
  }
}

std::vector<DimensionLine> ShapeDiagram::CentreLines(int kind, int shape) const {
  if (shape < 0 || shape > 3) return {};
  const bool round = shape == 0 || shape == 3;
  if (IsWrap()) {
    const int cy = WrapSectionY(kind);
    if (round) return {Rec(212, cy, 328, cy), Rec(270, cy - 58, 270, cy + 58)};
    return {Rec(226, cy, 314, cy), Rec(270, cy - 56, 270, cy + 56)};
  }
  switch (kind) {
    case 2: return {Rec(495, 258, 495, round ? 765 : 750), Rec(430, 700, 560, 700)};
    case 3: return {Rec(425, 340, 425, round ? 765 : 750), Rec(360, 700, 490, 700)};
    default: return {Rec(435, 560, 810, 560), Rec(500, 495, 500, 625)};
  }
}

std::vector<DimensionLine> ShapeDiagram::SectionDimensions(int kind, int shape) const {
  if (IsWrap()) {
    const int cy = WrapSectionY(kind);
    switch (shape) {
      case 0: {
        const int X = kind == 0 || kind == 1 ? 80 : 50;
        return {Rec(243, cy + 27, 297, cy - 27, "SE"), Rec(X, cy + 50, 220, cy + 50), Rec(220, cy + 50, 243, cy + 27)};
      }
      case 1:
      case 2: {
        const int box = shape == 1 ? 26 : 46;  // the rectangle's extension lines start below its corner
        const int across = shape == 1 ? 260 : 236;
        std::vector<DimensionLine> r = {
            Rec(246, cy + box, 246, cy + 150), Rec(294, cy + box, 294, cy + 150),
            Rec(246, cy + 140, 294, cy + 140, "SE"), Rec(50, cy + 140, 246, cy + 140),
            Rec(100, cy - 36, across, cy - 36), Rec(100, cy + 36, across, cy + 36),
            Rec(110, cy - 66, 110, cy - 36, "E"), Rec(110, cy + 36, 110, cy + 66, "S")};
        if (shape == 2) {
          r.push_back(Rec(50, cy - 80, 210, cy - 80));
          r.push_back(Rec(210, cy - 80, 246, cy - 36, "E"));
        }
        return r;
      }
      default: return {};
    }
  }
  if (shape == 0) {
    switch (kind) {
      case 2: return {Rec(469, 737, 521, 663, "SE"), Rec(290, 760, 453, 760), Rec(453, 760, 469, 737)};
      case 3: return {Rec(399, 737, 451, 663, "SE"), Rec(220, 750, 390, 750), Rec(390, 750, 399, 737)};
      default: return {Rec(474, 597, 526, 523, "SE"), Rec(280, 700, 402, 700), Rec(402, 700, 474, 597)};
    }
  }
  if (shape != 1 && shape != 2) return {};
  if (kind == 4) {
    const int ext = shape == 1 ? 585 : 615, across = shape == 1 ? 490 : 460;
    std::vector<DimensionLine> r = {Rec(470, ext, 470, 710),        Rec(530, ext, 530, 710),
                                    Rec(470, 700, 530, 700, "SE"),  Rec(280, 700, 470, 700),
                                    Rec(330, 515, across, 515),     Rec(330, 605, across, 605),
                                    Rec(340, 515, 340, 605, "SE")};
    if (shape == 2) {
      r.push_back(Rec(530, 605, 570, 635, "S"));
      r.push_back(Rec(570, 635, 700, 635));
    }
    return r;
  }
  // The I-type's; the P-type's are the same 70 units further left.
  const int y1 = japanese_ ? 670 : 665, y2 = japanese_ ? 730 : 735;
  const int across = shape == 1 ? 470 : 440, ext = shape == 1 ? 690 : 660;
  std::vector<DimensionLine> r = {Rec(340, y1, across, y1),      Rec(340, y2, across, y2),
                                  Rec(350, 630, 350, y1, "E"),   Rec(350, y2, 350, 770, "S"),
                                  Rec(350, y1, 350, y2),         Rec(450, 593, 450, ext),
                                  Rec(540, 593, 540, ext),       Rec(450, 603, 540, 603, "SE"),
                                  Rec(290, 603, 450, 603)};
  if (shape == 2) {
    r.push_back(Rec(540, 730, 580, 770, "S"));
    r.push_back(Rec(580, 770, 720, 770));
  }
  return kind == 3 ? ShiftedX(r, -70) : r;
}

// --- drawing ---

void ShapeDiagram::DrawOutline(plat::Dc& dc, const DiagramOutline& outline, int penWidth,
                               plat::ColorRef brush) const {
  plat::SelectedObject<plat::Pen> pen(dc, plat::Pen::Create(plat::PS_SOLID, penWidth, kBlack));
  plat::SelectedObject<plat::Brush> fill(dc, plat::Brush::Solid(brush));
  const int rop = dc.SetROP2(plat::R2_COPYPEN);
  {
    plat::SavedDc saved(dc);
    dc.BeginPath();
    AddOutlineToPath(dc, outline.points.data(), outline.types.data(), int(outline.points.size()));
    dc.EndPath();
    dc.StrokeAndFillPath();
  }
  dc.SetROP2(rop);
}

void ShapeDiagram::DrawLabelDimensions(plat::Dc& dc, int kind) const {
  plat::SelectedObject<plat::Pen> pen(dc, plat::Pen::Create(plat::PS_SOLID, 0, kBlack));
  plat::SelectedObject<plat::Brush> brush(dc, plat::Brush::Solid(kBlack));
  for (const DimensionLine& r : LabelDimensions(kind)) DrawDimensionLine(dc, r);
}

void ShapeDiagram::DrawSectionDetails(plat::Dc& dc, int kind, int shape) const {
  if (shape < 0 || shape > 3) return;
  {
    plat::SelectedObject<plat::Pen> pen(dc, plat::Pen::Create(plat::PS_DASHDOT, 0, kBlack));
    const int mode = dc.SetBkMode(plat::TRANSPARENT);
    for (const DimensionLine& r : CentreLines(kind, shape)) {
      dc.MoveTo(r.x1, r.y1);
      dc.LineTo(r.x2, r.y2);
    }
    dc.SetBkMode(mode);
  }
  plat::SelectedObject<plat::Pen> pen(dc, plat::Pen::Create(plat::PS_SOLID, 0, kBlack));
  {
    plat::SelectedObject<plat::Brush> brush(dc, plat::Brush::Solid(kBlack));
    for (const DimensionLine& r : SectionDimensions(kind, shape)) DrawDimensionLine(dc, r);
  }
  if (shape != 3) return;
  // The circumference: an unfilled ring round the section with an arrowhead pointing up at its left.
  const Point c = SectionCentre(kind);
  const int D = IsWrap() ? 96 : 110;
  Point ring[16];
  std::uint8_t types[16];
  BuildRoundedOutline(ring, types, c.x, c.y, D, D, D / 2);
  {
    plat::SelectedObject<plat::Brush> none(dc, plat::Brush::Null());
    const int rop = dc.SetROP2(plat::R2_COPYPEN);
    {
      plat::SavedDc saved(dc);
      dc.BeginPath();
      AddOutlineToPath(dc, ring, types, 16);
      dc.EndPath();
      dc.StrokeAndFillPath();
    }
    dc.SetROP2(rop);
  }
  plat::SelectedObject<plat::Brush> brush(dc, plat::Brush::Solid(kBlack));
  DrawArrowHead(dc, {c.x - D / 2, c.y}, {c.x - D / 2, c.y + 1});
}

void ShapeDiagram::DrawFoldLines(plat::Dc& dc, int kind) const {
  {
    plat::SelectedObject<plat::Pen> pen(dc, plat::Pen::Create(plat::PS_SOLID, 4, kBlack));
    const DimensionLine f = FoldLine(kind);
    dc.MoveTo(f.x1, f.y1);
    dc.LineTo(f.x2, f.y2);
  }
  const std::vector<Point> hidden = HiddenTabEdge(kind);
  if (hidden.empty()) return;
  plat::SelectedObject<plat::Pen> pen(dc, plat::Pen::Create(plat::PS_DOT, 4, kBlack));
  const int mode = dc.SetBkMode(plat::TRANSPARENT);
  dc.Polyline(hidden);
  dc.SetBkMode(mode);
}

void ShapeDiagram::RenderDiagram(int kind, int shape, int w, int h) {
  picture_ = plat::Bitmap();
  if (w <= 0 || h <= 0) return;
  picture_ = plat::Bitmap::Create(w, h, 32);
  plat::Dc dc = plat::Dc::CreateOnBitmap(picture_);
  dc.PatBlt(0, 0, w, h, plat::WHITENESS);
  dc.SelectStockObject(plat::WHITE_BRUSH);
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowExt(LogicalWidth(page_), kHeight);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  dc.SetViewportExt(ViewportExtent(page_, w, h));
  mapping_ = dc.GetMapping();
  dc.IntersectClipRect(dc.DPtoLP(plat::Rect{0, 0, w, h}));

  DrawOutline(dc, BuildLabelOutline(kind), IsWrap() ? 5 : 4, IsWrap() ? kWhite : kGrey);
  if (const auto section = BuildSectionOutline(kind, shape)) DrawOutline(dc, *section, 4, kGrey);
  if (!IsWrap()) DrawFoldLines(dc, kind);
  DrawLabelDimensions(dc, kind);
  DrawSectionDetails(dc, kind, shape);
}

void ShapeDiagram::PaintDiagram(plat::Dc& dc, int w, int h) const {
  if (picture_.IsNull()) return;
  plat::Dc source = plat::Dc::CreateOnBitmap(picture_);
  dc.BitBlt(0, 0, w, h, &source, 0, 0, plat::SRCCOPY);
}

// --- the boxes on the picture ---

std::vector<ControlPlace> ShapeDiagram::PlaceDiagramControls(
    int kind, int shape, const std::function<std::optional<plat::Size>(unsigned)>& size) const {
  std::vector<ControlPlace> places;
  const plat::Mapping& m = mapping_;
  const auto logical = [&m](plat::Size s) {
    return plat::Size{plat::ScaleRound(s.cx, m.windowExt.cx, m.viewportExt.cx),
                      plat::ScaleRound(s.cy, m.windowExt.cy, m.viewportExt.cy)};
  };
  // Neighbours go in pixels beside the box placed before them.
  const auto beside = [&](unsigned id, const ControlPlace& box, plat::Size boxSize, char where) {
    const auto s = size(id);
    if (!s) return;
    Point p = box.topLeft;
    if (where == 'R') p.x += boxSize.cx;
    if (where == 'L') p.x -= s->cx;
    if (where == 'A') p.y -= s->cy;
    if (where == 'B') p.y += boxSize.cy;
    places.push_back({id, p});
  };
  const auto place = [&](const Anchor& a) -> std::optional<ControlPlace> {
    const auto s = size(a.id);
    if (!s) return std::nullopt;
    const plat::Size l = logical(*s);
    const int x = japanese_ ? a.xJapanese : a.x;
    Point p{a.h == 'C' ? x - l.cx / 2 : x, a.v == 'B' ? a.y - l.cy : a.v == 'M' ? a.y - l.cy / 2 : a.y};
    const ControlPlace box{a.id, m.ToDevice(p)};
    places.push_back(box);
    if (a.spin != 0) beside(a.spin, box, *s, 'R');
    if (a.captionLeft != 0) beside(a.captionLeft, box, *s, 'L');
    return box;
  };
  const auto all = [&](const std::vector<Anchor>& anchors) {
    for (const Anchor& a : anchors) place(a);
  };

  if (IsWrap()) {
    const int k = kind == 0 ? 0 : kind == 1 ? 1 : kind == 5 ? 2 : kind == 6 ? 3 : -1;
    if (k < 0) return places;
    const int widthB[] = {213, 60, 220, 60}, autoT[] = {233, 80, 240, 80}, readOutM[] = {403, 250, 500, 340};
    all({{2050, 'C', 750, 750, 'B', widthB[k]},
         {2066, 'L', 920, 920, 'B', widthB[k], 2067},
         {2141, 'L', 920, 920, 'T', autoT[k]}});
    // The read-out's captions: "Circumference" above it (left of it in Japanese), "(Auto)" below.
    if (const auto s = size(2057)) {
      if (const auto box = place({2057, 'L', 390, 400, 'M', readOutM[k]})) {
        beside(2113, *box, *s, japanese_ ? 'L' : 'A');
        beside(2115, *box, *s, 'B');
      }
    }
    const int overlapM[] = {590, 0, 350, 190}, laminateM[] = {0, 550, 0, 580}, tackM[] = {0, 0, 290, 130};
    if (k != 1) place({2056, 'L', 390, 400, 'M', overlapM[k], 0, 2134});
    if (k == 1 || k == 3) place({2069, 'L', 390, 400, 'M', laminateM[k], 0, 1998});
    if (k >= 2) place({2068, 'L', 390, 400, 'M', tackM[k], 0, 2001});
    const int cy = WrapSectionY(kind);
    switch (shape) {
      case 0: place({2051, 'L', k < 2 ? 80 : 50, k < 2 ? 80 : 50, 'B', cy + 40}); break;
      case 1:
      case 2:
        all({{2054, 'L', 50, 50, 'B', cy + 130}, {2052, 'L', 50, 50, 'M', cy}});
        if (shape == 2) place({2053, 'L', 50, 50, 'B', cy - 90});
        break;
      case 3: place({2055, 'C', 270, 270, 'T', cy + 58, 0, 2097}); break;
      default: break;
    }
    place({2169, 'L', 1000, 1000, 'T', 750});
    return places;
  }

  switch (kind) {
    case 2:
      all({{2049, 'C', 790, 790, 'B', 108},
           {1935, 'L', 1140, 1140, 'M', 400},
           {1945, 'L', 1140, 1140, 'B', 176, 1947},
           {2147, 'L', 1140, 1140, 'T', 196}});
      break;
    case 3: {
      all({{2049, 'C', 790, 790, 'B', 98},
           {1935, 'L', 1140, 1140, 'M', 400},
           {1945, 'L', 1140, 1140, 'B', 176, 1947},
           {2147, 'L', 1140, 1140, 'T', 196},
           {2048, 'L', 200, 220, 'M', 400},
           {1946, 'L', 200, 220, 'B', 258, 1948},
           {2149, 'L', 200, 220, 'T', 278},
           {2044, 'C', 505, 505, 'B', 98, 1950, 1996}});
      // "Overlap": its caption first, the row's bottom 10 above the overlap leader, the box and its
      // spin following in pixels.
      const auto caption = size(1997), box = size(2045);
      if (caption && box) {
        const ControlPlace c{1997, m.ToDevice({620, 593 - logical(*box).cy})};
        places.push_back(c);
        const ControlPlace b{2045, {c.topLeft.x + caption->cx, c.topLeft.y}};
        places.push_back(b);
        beside(1953, b, *box, 'R');
      }
      break;
    }
    case 4:
      all({{2049, 'L', 1100, 1100, 'M', 322},
           {1935, 'C', 750, 750, 'B', 110},
           {1945, 'L', 1100, 1100, 'B', 110, 1947},
           {2147, 'L', 1100, 1100, 'T', 130},
           {2048, 'L', 820, 820, 'B', 690},
           {1946, 'L', 1100, 1100, 'B', 625, 1948},
           {2149, 'L', 1100, 1100, 'T', 645},
           {2044, 'L', 1100, 1100, 'M', 480, 1950, 1996},
           {2045, 'L', 250, 270, 'M', 410, 1953, 1997}});
      break;
    default: return places;
  }
  const int k = kind - 2;
  const int leftX[] = {270, 200, 250}, leftXJ[] = {290, 220, 270};
  switch (shape) {
    case 0: {
      const int bottom[] = {750, 740, 690};
      place({1938, 'L', leftX[k], leftXJ[k], 'B', bottom[k]});
      break;
    }
    case 1:
    case 2:
      if (kind == 4) {
        all({{2037, 'L', 250, 270, 'B', 690}, {2036, 'L', 250, 270, 'M', 560}});
      } else {
        all({{2037, 'L', leftX[k], leftXJ[k], 'M', 700}, {2036, 'L', leftX[k], leftXJ[k], 'B', 593}});
      }
      if (shape == 2) {
        const int x[] = {605, 525, 560}, xJ[] = {605, 525, 570}, bottom[] = {760, 760, 625};
        place({2038, 'L', x[k], xJ[k], 'B', bottom[k]});
      }
      break;
    case 3: {
      const int centre[] = {495, 425, 500}, top[] = {765, 765, 625};
      place({2042, 'C', centre[k], centre[k], 'T', top[k], 0, 2043});
      break;
    }
    default: break;
  }
  place({2019, 'L', 1300, 1300, 'T', 750});
  return places;
}

}  // namespace wire_diagram
