// Writes the starter library the design program ships beside its programs, through the same
// library code the programs read it with: outline clipart groups (.pcf) by the symbol file
// library, colour clipart (.lcb) and product label templates (.lpb) as label documents, and
// pictures for Insert Illustration (.bmp). Every figure is drawn here from geometry.
//
//   make_starter_library <resources/Eng> <program folder>
//
// writes <program folder>/Symbol, ColorSymbol, Illust and Template/Product Labels, then makes
// them read-only, as an installation leaves them. The label files carry the screen colours of a
// fresh installation (the settings' defaults, from a settings folder of the generator's own),
// since opening a file makes its colours the user's.

#include <cstdio>
#include "platform/base/command_line.h"
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/wizards/ghs/data/data_writer.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/imaging/picture_file.h"
#include "symbolfile/symbol_data.h"
#include "symbolfile/symbol_file.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t kMoveTo = 6, kLineTo = 2, kBezierTo = 4, kClose = 1;
// Figures are drawn in a box of 1000 and shipped at 15 mm, so that every one fits the smallest
// shipped label (40 x 20 mm) where it is inserted.
constexpr int kSymbolBox = 1000, kShippedSize = 150;
int Shipped(double v) { return int(std::lround(v * kShippedSize / kSymbolBox)); }

struct Outline {
  std::vector<TAG_SymbolPoint> points;
  std::vector<std::uint8_t> codes;
  void Move(double x, double y) { Add(x, y, kMoveTo); }
  void Line(double x, double y) { Add(x, y, kLineTo); }
  void Curve(double x1, double y1, double x2, double y2, double x, double y) {
    Add(x1, y1, kBezierTo);
    Add(x2, y2, kBezierTo);
    Add(x, y, kBezierTo);
  }
  void Close() { codes.back() |= kClose; }
  void Add(double x, double y, std::uint8_t code) {
    points.push_back({Shipped(x), Shipped(y)});
    codes.push_back(code);
  }
};

// A regular polygon or star of `corners` points about the box's centre; `inner` > 0 makes a star.
Outline Polygon(int corners, double inner) {
  Outline o;
  const double c = kSymbolBox / 2.0, r = kSymbolBox / 2.0;
  const int steps = inner > 0 ? 2 * corners : corners;
  for (int i = 0; i < steps; ++i) {
    const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / steps;
    const double radius = inner > 0 && i % 2 == 1 ? r * inner : r;
    i == 0 ? o.Move(c + radius * std::cos(a), c + radius * std::sin(a))
           : o.Line(c + radius * std::cos(a), c + radius * std::sin(a));
  }
  o.Line(o.points.front().x, o.points.front().y);
  o.Close();
  return o;
}

// A circle of four quarter curves, and optionally a smaller one inside it (a ring).
void Circle(Outline& o, double radius) {
  const double c = kSymbolBox / 2.0, k = 0.5523 * radius;
  o.Move(c + radius, c);
  o.Curve(c + radius, c + k, c + k, c + radius, c, c + radius);
  o.Curve(c - k, c + radius, c - radius, c + k, c - radius, c);
  o.Curve(c - radius, c - k, c - k, c - radius, c, c - radius);
  o.Curve(c + k, c - radius, c + radius, c - k, c + radius, c);
  o.Close();
}

Outline Heart() {
  Outline o;
  o.Move(500, 950);
  o.Curve(150, 700, 0, 450, 50, 250);
  o.Curve(100, 50, 400, 0, 500, 250);
  o.Curve(600, 0, 900, 50, 950, 250);
  o.Curve(1000, 450, 850, 700, 500, 950);
  o.Close();
  return o;
}

Outline Arrow() {
  Outline o;
  o.Move(0, 350);
  for (auto [x, y] : {std::pair{550, 350}, {550, 100}, {1000, 500}, {550, 900}, {550, 650}, {0, 650}, {0, 350}})
    o.Line(x, y);
  o.Close();
  return o;
}

Outline Ring() {
  Outline o;
  Circle(o, 500);
  Circle(o, 330);
  return o;
}

Outline Disc() {
  Outline o;
  Circle(o, 500);
  return o;
}

bool WriteSymbol(const fs::path& group, const std::u16string& name, Outline o) {
  TAG_SymbolData data;
  tvsymbolrw::SymbolDataInit(&data);
  plat::PutI32(data.header.bytes, tvsymbolrw::kHeaderWidthOffset, kShippedSize);
  plat::PutI32(data.header.bytes, tvsymbolrw::kHeaderHeightOffset, kShippedSize);
  data.count = std::int32_t(o.points.size());
  data.points = o.points.data();
  data.codes = o.codes.data();
  const std::u16string folder = plat::FromUtf8(group.string()) + u"/";
  return tvsymbolrw::SymbolWrite(folder.c_str(), (name + u".pcf").c_str(), &data) == 1;
}

std::unique_ptr<CDrawRect> Shape(int kind, const plat::Rect& r, int colour) {
  auto shape = std::make_unique<CDrawRect>(r);
  shape->m_nShapeKind = kind;
  shape->m_nColorIndex = colour;
  if (kind == CDrawRect::kRoundRect) shape->m_nCornerWidth = shape->m_nCornerHeight = std::min(r.Width(), r.Height()) / 5;
  return shape;
}

// A shape drawn in the figures' box, at its shipped size.
std::unique_ptr<CDrawRect> Drawn(int kind, const plat::Rect& r, int colour) {
  return Shape(kind, {Shipped(r.left), Shipped(r.top), Shipped(r.right), Shipped(r.bottom)}, colour);
}

// Saves `doc` as a label file; false (with the reason on stderr) when it cannot be written.
bool Save(CTavikDoc& doc, const fs::path& file) {
  try {
    doc.SaveToFile(file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
    return false;
  }
  return true;
}

// A colour clipart: a printed label holding one group of `shapes` at its origin (what the colour
// clipart reader takes as one picture). The label is 100 mm wide and long, whatever the picture's
// size: a label of no model is read as cut only unless its tape is one of the widths that name a
// model, and a cut-only clipart neither shows nor inserts.
bool WriteClipart(const fs::path& file, std::vector<std::unique_ptr<CDrawRect>> shapes) {
  CTavikDoc doc;
  doc.m_pageWidth = 1000;
  doc.m_pageLength = 1000;
  doc.m_outputMode = 1;
  doc.UpdatePageUnits();
  auto group = std::make_unique<CGroupFrame>();
  for (auto& shape : shapes) group->AddMember(std::move(shape));
  group->RecalcLayout();
  doc.AddObject(std::move(group));
  return Save(doc, file);
}

// A product label template: a label sheet of `across` x `along` labels (tenths of a millimetre)
// on a tape `tape` wide, three labels long; its outline (the round rectangle with a 2 mm corner
// that the product label setup draws), a band across the top and a round mark.
bool WriteProductLabel(const fs::path& file, int tape, int along, int across) {
  constexpr int kCorner = 20;
  CTavikDoc doc;
  doc.m_pageWidth = tape;
  doc.m_pageLength = 3 * along + 2 * doc.m_sheetGapLength;
  // Printed: a document of no model would be a cut-only one.
  doc.m_outputMode = 1;
  doc.m_sheetEnabled = 1;
  doc.m_sheetLabelWidth = along;
  doc.m_sheetLabelLength = across;
  doc.m_sheetCorner = kCorner;
  doc.UpdatePageUnits();
  auto outline = Shape(CDrawRect::kRoundRect, {0, 0, along, across}, 1);
  outline->m_nLineStyle = 1;
  outline->m_nCornerWidth = outline->m_nCornerHeight = kCorner;
  doc.AddObject(std::move(outline));
  const int m = across / 10;
  doc.AddObject(Shape(CDrawRect::kRectangle, {m, m, along - m, m + across / 5}, 1));
  const int d = across / 3;
  doc.AddObject(Shape(CDrawRect::kEllipse, {along - m - d, across - m - d, along - m, across - m}, 1));
  return Save(doc, file);
}

// A picture of `draw` on white, as a 24-bit BMP.
template <class Draw>
bool WritePicture(const fs::path& file, int width, int height, Draw draw) {
  plat::Bitmap bitmap = plat::Bitmap::Create(width, height, 32);
  plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
  dc.SelectObject(bitmap);
  dc.FillSolidRect({0, 0, width, height}, plat::Rgb(255, 255, 255));
  dc.SelectObject(plat::Pen::Create(plat::PS_NULL, 0, 0));
  draw(dc);
  const std::vector<std::uint8_t> packed = plat::GetDIBits(bitmap, 24).ToPacked();
  return plat::WriteBmpFile(file, packed);
}

void Fill(plat::Dc& dc, plat::ColorRef colour) { dc.SelectObject(plat::Brush::Solid(colour)); }

// Leaves the library as an installation does: folders 0755, files 0644 with no write bit.
void MakeReadOnly(const fs::path& root) {
  using fs::perms;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    fs::permissions(entry.path(), entry.is_directory() ? perms::owner_read | perms::owner_exec | perms::group_read |
                                                             perms::group_exec | perms::others_read | perms::others_exec
                                                       : perms::owner_read | perms::group_read | perms::others_read);
  fs::permissions(root, perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                            perms::others_read | perms::others_exec);
}

// A folder written afresh: an earlier build's read-only copy is made writable and removed first.
fs::path Fresh(const fs::path& folder) {
  std::error_code ec;
  if (fs::exists(folder, ec)) {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder);
  }
  fs::create_directories(folder);
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  if (plat::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs("Usage: make_starter_library RESOURCES PROGRAMS\n"
               "Writes the starter library (clipart groups, colour clipart, label templates and\n"
               "pictures) into the program folder PROGRAMS, with the English resources RESOURCES\n"
               "(resources/Eng). The build runs it.\n"
               "\n"
               "  --help  show this help and end\n",
               stdout);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_starter_library <resources/Eng> <program folder>\n");
    return 2;
  }
  const fs::path programs = argv[2];
  const auto settings = StartDataWriter("make_starter_library", argv[1], programs);
  if (!settings) return 1;
  bool ok = true;

  const fs::path symbols = Fresh(programs / "Symbol");
  fs::create_directories(symbols / "Shapes");
  fs::create_directories(symbols / "Signs");
  ok &= WriteSymbol(symbols / "Shapes", u"Star", Polygon(5, 0.4));
  ok &= WriteSymbol(symbols / "Shapes", u"Hexagon", Polygon(6, 0));
  ok &= WriteSymbol(symbols / "Shapes", u"Heart", Heart());
  ok &= WriteSymbol(symbols / "Shapes", u"Ring", Ring());
  ok &= WriteSymbol(symbols / "Signs", u"Arrow", Arrow());
  ok &= WriteSymbol(symbols / "Signs", u"Triangle", Polygon(3, 0));
  ok &= WriteSymbol(symbols / "Signs", u"Dot", Disc());

  const fs::path colour = Fresh(programs / "ColorSymbol");
  fs::create_directories(colour / "Basic");
  {
    std::vector<std::unique_ptr<CDrawRect>> sun;
    sun.push_back(Drawn(CDrawRect::kEllipse, {0, 0, 800, 800}, 5));
    sun.push_back(Drawn(CDrawRect::kEllipse, {200, 200, 600, 600}, 3));
    ok &= WriteClipart(colour / "Basic" / "Sun.lcb", std::move(sun));
    std::vector<std::unique_ptr<CDrawRect>> light;
    light.push_back(Drawn(CDrawRect::kRoundRect, {0, 0, 400, 1000}, 1));
    for (auto [top, ink] : {std::pair{50, 3}, {370, 5}, {690, 4}})
      light.push_back(Drawn(CDrawRect::kEllipse, {70, top, 330, top + 260}, ink));
    ok &= WriteClipart(colour / "Basic" / "Traffic light.lcb", std::move(light));
    std::vector<std::unique_ptr<CDrawRect>> flag;
    for (int band = 0; band < 3; ++band) flag.push_back(Drawn(CDrawRect::kRectangle, {0, band * 200, 900, band * 200 + 200}, 2 + band));
    ok &= WriteClipart(colour / "Basic" / "Bands.lcb", std::move(flag));
  }

  const fs::path pictures = Fresh(programs / "Illust");
  ok &= WritePicture(pictures / "balloon.bmp", 240, 320, [](plat::Dc& dc) {
    Fill(dc, plat::Rgb(220, 40, 40));
    dc.Ellipse(40, 20, 200, 220);
    Fill(dc, plat::Rgb(90, 60, 30));
    dc.Rectangle(112, 220, 128, 310);
  });
  ok &= WritePicture(pictures / "house.bmp", 320, 280, [](plat::Dc& dc) {
    Fill(dc, plat::Rgb(200, 60, 40));
    const plat::Point roof[] = {{20, 130}, {160, 20}, {300, 130}};
    dc.Polygon(roof);
    Fill(dc, plat::Rgb(230, 200, 120));
    dc.Rectangle(50, 130, 270, 270);
    Fill(dc, plat::Rgb(70, 110, 200));
    dc.Rectangle(130, 180, 190, 270);
  });
  ok &= WritePicture(pictures / "leaf.bmp", 300, 300, [](plat::Dc& dc) {
    Fill(dc, plat::Rgb(40, 150, 60));
    dc.Ellipse(30, 80, 270, 220);
    Fill(dc, plat::Rgb(20, 90, 30));
    dc.Rectangle(20, 146, 280, 154);
  });

  // Product label templates for the models' tapes (25, 50 and 100 mm wide).
  const fs::path products = Fresh(programs / "Template") / "Product Labels";
  struct Size {
    const char* group;
    const char* name;
    int tape, along, across;  // tenths of a millimetre
  } sizes[] = {
      {"Small parts", "Bin 40 x 20 mm.lpb", 250, 400, 200},     {"Small parts", "Drawer 60 x 20 mm.lpb", 250, 600, 200},
      {"Shelves", "Shelf 100 x 40 mm.lpb", 500, 1000, 400},     {"Shelves", "Price 60 x 40 mm.lpb", 500, 600, 400},
      {"Boxes", "Carton 150 x 90 mm.lpb", 1000, 1500, 900},     {"Boxes", "Crate 200 x 90 mm.lpb", 1000, 2000, 900},
  };
  for (const Size& s : sizes) {
    fs::create_directories(products / s.group);
    ok &= WriteProductLabel(products / s.group / s.name, s.tape, s.along, s.across);
  }

  for (const fs::path& root : {symbols, colour, pictures, programs / "Template"}) MakeReadOnly(root);
  fs::remove_all(*settings);
  if (!ok) std::fprintf(stderr, "make_starter_library: a file could not be written\n");
  return ok ? 0 : 1;
}
