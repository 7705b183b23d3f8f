// Writes the GHS wizard's shipped data through the program's own document code: the nine
// pictograms as colour clipart files and the templates, then reads every template back and
// checks that its name's tags agree with its objects. Usage: make_ghs_data <resources/Eng> <out>.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "design/bordertext/draw_frame_text.h"
#include "design/cut/draw_cut_frame.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/picture/color_clipart.h"
#include "design/wizards/ghs/data/data_writer.h"
#include "design/wizards/ghs/data/outline_artwork.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_label_state.h"
#include "design/wizards/ghs/ghs_template_name.h"
#include "design/wizards/ghs/ghs_text_table.h"
#include "platform/base/text.h"

namespace fs = std::filesystem;
using plat::Point;
using plat::Rect;

namespace {

// Ink indexes of the application colour table: 0 is the sheet (no ink), 1 black, 2 red.
constexpr std::uint32_t kSheet = 0, kBlack = 1, kRed = 2;
// Builds the pictograms from simple shapes, saves them as clipart files and composes the label
// templates from them. WritePictograms has to run before WriteTemplate, which loads the clipart
// back from disk. One Layout yields both the file name and the objects on the page; CheckTemplate
// then reads the saved file and compares the two. Template coordinates are tenths of a millimetre,
// with y growing downwards.
constexpr int kPrintAndCut = 4;
std::unique_ptr<CColorSymbol> ToColorSymbol(const Artwork& a) {
  auto s = std::make_unique<CColorSymbol>(Rect{0, 0, Artwork::kBox, Artwork::kBox});
  s->m_outline.points = a.Points();
  s->m_outline.types = a.Types();
  // The extent is the whole artwork box and not the bounds of the shapes, so the pictograms all
  // scale alike.
  s->m_outline.extentWidth = s->m_outline.extentHeight = Artwork::kBox;
  s->m_partCounts = a.Counts();
  s->m_partColors = a.Colors();
  // One entry for each part, to stay in step with the part counts.
  s->m_partCmyk.assign(a.Counts().size(), 0);
  s->m_nOutputMode = 1;
  return s;
}

// The red square set on its point with the white field inside, then the symbol in black; by
// pictogram type, whose order is not the order of the names' strings.
Artwork Pictogram(int type) {
  Artwork a;
  a.Begin(kRed);
  a.Polygon({{250, 0}, {500, 250}, {250, 500}, {0, 250}});
  // Drawn after the red square so that it covers the middle. Its corners lie 38 units further in,
  // which leaves a red frame about 27 units thick.
  a.Begin(kSheet);
  a.Polygon({{250, 38}, {462, 250}, {250, 462}, {38, 250}});
  a.Begin(kBlack);
  // A type without a case would get the empty frame only.
  switch (type) {
    case 0:  // Flammable: a flame over a bar
      a.Flame(250, 350, 220, 240);
      a.Polygon({{165, 362}, {335, 362}, {335, 384}, {165, 384}});
      break;
    case 1:  // Oxidizers: a flame over a ring
      a.Flame(250, 250, 170, 150);
      a.Ellipse(250, 300, 70, 62);
      a.Polygon({{170, 380}, {330, 380}, {330, 400}, {170, 400}});
      // Sheet ink over the black ellipse turns it into a ring: 70 by 62 outside, 40 by 34 inside.
      a.Begin(kSheet);
      a.Ellipse(250, 300, 40, 34);
      break;
    case 4:  // High pressure gas: a cylinder lying aslant
      a.Bar({180, 320}, {315, 255}, 92);
      // The radius 46 is half the bar's width of 92, which rounds off the cylinder's ends.
      a.Ellipse(180, 320, 46, 46);
      a.Ellipse(315, 255, 46, 46);
      a.Bar({330, 248}, {372, 228}, 34);
      break;
    case 5:  // Acute toxicity: skull and crossbones
      a.Bar({170, 310}, {330, 390}, 24);
      a.Bar({170, 390}, {330, 310}, 24);
      for (const Point& p : {Point{166, 300}, Point{166, 400}, Point{334, 300}, Point{334, 400}}) a.Ellipse(p.x, p.y, 16, 16);
      a.Ellipse(250, 215, 72, 66);
      a.Polygon({{212, 250}, {288, 250}, {280, 300}, {220, 300}});
      a.Begin(kSheet);
      a.Ellipse(224, 212, 19, 21);
      a.Ellipse(276, 212, 19, 21);
      a.Polygon({{250, 240}, {262, 262}, {238, 262}});
      break;
    case 8:  // Exclamation mark
      a.Polygon({{224, 120}, {276, 120}, {262, 300}, {238, 300}});
      a.Ellipse(250, 346, 27, 27);
      break;
    case 7:  // Aquatic toxicity: a bare tree and a fish over the ground
      a.Bar({190, 380}, {190, 165}, 16);
      a.Bar({190, 250}, {135, 195}, 10);
      a.Bar({190, 220}, {240, 165}, 10);
      a.Bar({190, 300}, {245, 255}, 10);
      a.Bar({120, 388}, {385, 388}, 10);
      a.Ellipse(305, 350, 55, 22);
      a.Polygon({{352, 350}, {385, 325}, {385, 375}});
      break;
    case 6:  // Health hazards: a torso with a star on the chest
      a.Ellipse(250, 150, 36, 36);
      a.Polygon({{185, 200}, {315, 200}, {335, 250}, {310, 390}, {190, 390}, {165, 250}});
      a.Begin(kSheet);
      a.Star(250, 290, 52, 20, 8);
      break;
    case 2:  // Explosives: a bursting bomb with flying pieces
      a.Ellipse(250, 300, 58, 58);
      for (int i = 0; i < 9; ++i) {
        // Nine pieces fan out over the upper side, from 0.95 pi to 2.05 pi; i = 4 gives 1.5 pi,
        // straight up.
        const double t = std::numbers::pi * (0.95 + 1.1 * i / 8);
        const double c = std::cos(t), s = std::sin(t);
        const int x1 = 250 + int(std::lround(75 * c)), y1 = 300 + int(std::lround(75 * s));
        const int x2 = 250 + int(std::lround(140 * c)), y2 = 300 + int(std::lround(140 * s));
        // A wedge with its tip towards the bomb; (12s, -12c) is at right angles to the ray. For i
        // = 4 the tip is (250, 225) and the outer corners are (238, 160) and (262, 160).
        a.Polygon({{x1, y1}, {x2 + int(std::lround(12 * s)), y2 - int(std::lround(12 * c))},
                   {x2 - int(std::lround(12 * s)), y2 + int(std::lround(12 * c))}});
      }
      break;
    case 3:  // Skin corrosion, eye damage: two tubes pouring onto a plate and a hand
      a.Bar({170, 130}, {215, 205}, 28);
      a.Bar({285, 130}, {330, 205}, 28);
      a.Ellipse(222, 240, 9, 13);
      a.Ellipse(222, 275, 7, 10);
      a.Ellipse(337, 240, 9, 13);
      a.Ellipse(337, 275, 7, 10);
      a.Polygon({{140, 300}, {245, 300}, {245, 330}, {225, 318}, {205, 330}, {185, 318}, {165, 330}, {140, 330}});
      a.Polygon({{262, 300}, {372, 300}, {372, 325}, {340, 338}, {318, 322}, {300, 340}, {262, 330}});
      a.Polygon({{120, 372}, {380, 372}, {380, 394}, {120, 394}});
      break;
  }
  return a;
}

bool WritePictograms(const fs::path& folder) {
  fs::create_directories(folder);
  for (int type = 0; type < GhsPictogramSlot::kTypeCount; ++type) {
    GhsPictogramSlot slot;
    slot.m_type = type;
    CTavikDoc doc;
    doc.m_outputMode = 1;
    doc.AddObject(ToColorSymbol(Pictogram(type)));
    // The file is named by GetTypeName, and WriteTemplate builds the same name to find it.
    doc.SaveToFile(folder / plat::ToUtf8(slot.GetTypeName() + u".lcb"));
  }
  return true;
}

// One template: its tags and its page.
struct Layout {
  bool landscape;
  int pictograms;
  bool signalWord, supplier, identifier;

  // Label size in tenths of a millimetre: 140 by 90 mm landscape, 70 by 95 mm portrait.
  int Width() const { return landscape ? 1400 : 700; }
  int Height() const { return landscape ? 900 : 950; }
  std::string FileName() const {
    char name[128];
    // The flags print as 0 or 1. The pictogram count must stay a single digit, because
    // CheckTemplate reads one character after each tag. Nine pictograms with every part give
    // "Landscape[GHS]Label_[P]9_[W]1_[S]1_[R]1_[END].lgb".
    std::snprintf(name, sizeof name, "%s[GHS]Label_[P]%d_[W]%d_[S]%d_[R]%d_[END].lgb", landscape ? "Landscape" : "Portrait",
                  pictograms, signalWord, supplier, identifier);
    return name;
  }
};

// Makes a text object with its derived fields filled in by hand: the length, the lines and their
// count must all agree with `text`. `kind` marks the box as one of the label's GHS texts, and
// CheckTemplate counts the boxes by it.
std::unique_ptr<CDrawFrameText> TextBox(const Rect& r, int kind, const std::u16string& text, int height, bool wrap) {
  auto t = std::make_unique<CDrawFrameText>(r);
  t->m_strFaceName = u"Arial";
  t->SetText(text);
  // Counted in UTF-16 units and held in 16 bits, so a text may have at most 65535 of them.
  t->m_nTextLength = std::uint16_t(text.size());
  // The lines must be split before their number is taken.
  SplitTextLines(text, t->m_lines);
  t->m_nLineCount = int(t->m_lines.size());
  t->m_nCharHeight = t->m_nLineCharHeight = height;
  t->m_bBold = kind == kGhsSubstanceName || kind == kGhsSignalWord ? 1 : 0;
  t->m_nFrameStyle = 0;
  t->m_nFrameColor = 0;
  t->m_bAutoLineBreak = wrap ? 1 : 0;
  t->m_nGhsTextKind = kind;
  // Titles centred, statements from the top left.
  if (wrap) {
    t->SetHorzLayout(0, 0);
    t->SetVertLayout(0, 0);
  } else {
    t->SetHorzLayout(0, 1);
    t->SetVertLayout(0, 1);
  }
  return t;
}

void WriteTemplate(const Layout& l, const fs::path& pictogramFolder, const fs::path& path) {
  const int w = l.Width(), h = l.Height(), m = 30, gap = 10;
  CTavikDoc doc;
  doc.m_outputMode = kPrintAndCut;
  // The page is 20 units, or 2 mm, longer than the label. The lengths in millimetres repeat the
  // same measures divided by ten and have to change with them.
  doc.m_pageLength = w + 20;
  doc.m_pageWidth = 1000;
  doc.m_pageLengthMm = (w + 20) / 10;
  doc.m_pageWidthMm = 100;
  // The printed border comes first: the template thumbnails take their extent from it.
  auto border = std::make_unique<CDrawRect>(Rect{0, 0, w, h});
  border->m_nShapeKind = CDrawRect::kRoundRect;
  border->m_nCornerWidth = border->m_nCornerHeight = 30;
  border->m_nLineWidth = 8;
  border->m_nColorIndex = kBlack;
  doc.AddObject(std::move(border));
  // The cut line runs on the same rectangle and corner size as the printed border. CheckTemplate
  // expects exactly one such frame.
  auto cut = std::make_unique<CDrawCutFrame>(Rect{0, 0, w, h});
  cut->m_nKind = CDrawCutFrame::kRoundRect;
  cut->m_nCornerWidth = cut->m_nCornerHeight = 30;
  doc.AddObject(std::move(cut));

  // `y` is the top of the next free strip: 130 after the product name, 195 when the identifier
  // follows.
  int y = m;
  doc.AddObject(TextBox({m, y, w - m, y + 90}, kGhsSubstanceName, u"Product Name", 60, false));
  y += 90 + gap;
  if (l.identifier) {
    doc.AddObject(TextBox({m, y, w - m, y + 55}, kGhsProductIdentifier, u"Product identifier", 36, false));
    y += 55 + gap;
  }
  // Lower limit for pictograms and statements. On a landscape label it is 750 with the supplier
  // box, which then takes 760 to 870, and 870 without it.
  const int bottom = h - m - (l.supplier ? 110 + gap : 0);
  if (l.supplier) {
    doc.AddObject(TextBox({m, bottom + gap, w - m, h - m}, kGhsSupplierInformation,
                          u"Supplier name\r\nAddress, telephone number", 30, true));
  }

  // Pictograms on a grid: beside the texts on a landscape label, above them on a portrait one.
  const int cols = l.landscape ? (l.pictograms <= 4 ? 2 : 3) : (l.pictograms <= 4 ? l.pictograms : 3);
  // Rounds up, so 4 pictograms in 3 columns would take 2 rows. A portrait label needs at least one
  // pictogram, since `cols` would otherwise be a zero divisor.
  const int rows = (l.pictograms + cols - 1) / cols;
  int size, textLeft = m, textTop = y;
  if (l.landscape) {
    // The height limits the size here. Nine pictograms with every part have 750 - 195 = 555 units;
    // less two gaps and divided by 3 rows, that is 178. The texts then start at 30 + 534 + 20 + 20
    // = 604.
    size = std::min(200, (bottom - y - (rows - 1) * gap) / rows);
    textLeft = m + cols * size + (cols - 1) * gap + 2 * gap;
  } else {
    // The width limits the size here: four in a row could be (700 - 60 - 30) / 4 = 152 and are
    // held to 150.
    size = std::min(l.pictograms <= 2 ? 200 : 150, (w - 2 * m - (cols - 1) * gap) / cols);
    textTop = y + rows * size + (rows - 1) * gap + gap;
  }
  const int gridWidth = cols * size + (cols - 1) * gap;
  // A portrait grid is centred: four pictograms of 150 are 630 wide and start at 35.
  const int gridLeft = l.landscape ? m : (w - gridWidth) / 2;
  for (int i = 0; i < l.pictograms; ++i) {
    GhsPictogramSlot slot;
    // Types are taken in order and start again from 0 if there are more pictograms than types.
    slot.m_type = i % GhsPictogramSlot::kTypeCount;
    const int left = gridLeft + (i % cols) * (size + gap), top = y + (i / cols) * (size + gap);
    auto symbol = LoadColorClipart(pictogramFolder / plat::ToUtf8(slot.GetTypeName() + u".lcb"), &doc, false, true,
                                   false, {left, top, left + size, top + size});
    // main catches this and ends with exit code 1.
    if (!symbol) throw std::runtime_error("a pictogram file does not load");
    // Slots are numbered from 1; CheckTemplate counts a colour symbol as a slot only when this
    // value is 1 to 9.
    symbol->m_nSettingA = std::uint32_t(i + 1);
    symbol->m_nSettingB = std::uint32_t(slot.GetSymbolCode());
    symbol->m_nDrawFlag = 1;
    doc.AddObject(std::move(symbol));
  }

  int ty = textTop;
  if (l.signalWord) {
    doc.AddObject(TextBox({textLeft, ty, w - m, ty + 70}, kGhsSignalWord, u"DANGER", 50, false));
    ty += 70 + gap;
  }
  // The two statement boxes share what is left. With nine pictograms and every part, `ty` is 275
  // and `half` is 232, giving 275 to 507 and 517 to 750. The second box runs to `bottom`, so it
  // takes the unit lost in rounding.
  const int half = (bottom - ty - gap) / 2;
  doc.AddObject(TextBox({textLeft, ty, w - m, ty + half}, kGhsHazardStatements, u"Hazard statements", 28, true));
  doc.AddObject(TextBox({textLeft, ty + half + gap, w - m, bottom}, kGhsPrecautionaryStatements,
                        u"Precautionary statements", 28, true));
  doc.SaveToFile(path);
}

// The written file read back: the counts its name promises must be its objects.
bool CheckTemplate(const fs::path& path) {
  const std::u16string name = plat::FromUtf8(path.filename().string());
  auto tag = [&](std::u16string_view t) {
    const std::size_t at = name.find(t);
    // A missing tag gives -1, which no count can equal.
    return at == std::u16string::npos ? -1 : int(name[at + t.size()] - u'0');
  };
  CTavikDoc doc;
  doc.LoadFromFile(path);
  int slots = 0, cutFrames = 0;
  std::map<int, int> kinds;
  for (const auto& o : doc.GetObjects()) {
    // Objects are told apart by their class, whatever their order on the page.
    if (auto* s = dynamic_cast<const CColorSymbol*>(o.get()); s && s->m_nSettingA >= 1 && s->m_nSettingA <= 9) ++slots;
    if (auto* c = dynamic_cast<const CDrawCutFrame*>(o.get()); c && !c->m_rcPosition.IsEmpty()) ++cutFrames;
    if (auto* t = dynamic_cast<const CDrawFrameText*>(o.get())) ++kinds[t->m_nGhsTextKind];
  }
  GhsTemplateName parsed;
  // The list is checked for being empty before front() is used, and the first object must be the
  // border. Indexing `kinds` with an absent kind yields 0, so a [W]0 label passes only without a
  // signal word, and a duplicate fails as well.
  const bool ok = doc.m_versionCode >= 2000 && !doc.GetObjects().empty() &&
                  dynamic_cast<const CDrawRect*>(doc.GetObjects().front().get()) != nullptr && cutFrames == 1 &&
                  parsed.ParseFileName(name) && tag(u"[P]") == slots && tag(u"[W]") == kinds[kGhsSignalWord] &&
                  tag(u"[S]") == kinds[kGhsSupplierInformation] && tag(u"[R]") == kinds[kGhsProductIdentifier] &&
                  kinds[kGhsSubstanceName] == 1 && kinds[kGhsHazardStatements] == 1 &&
                  kinds[kGhsPrecautionaryStatements] == 1;
  if (!ok) std::fprintf(stderr, "make_ghs_data: %s does not hold what its name says\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit codes: 2 for wrong arguments, 1 for a failed run or check, 0 when every template agrees
  // with its name.
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_ghs_data <resources/Eng> <output folder>\n");
    return 2;
  }
  const fs::path out = argv[2];
  const auto settings = StartDataWriter("make_ghs_data", argv[1], out);
  if (!settings) return 1;
  // The object types are registered before the first document is written or read.
  RegisterColorSymbolTraits();
  RegisterCutFrameTraits();
  RegisterFrameTextTraits();
  try {
    const fs::path pictograms = out / "ColorSymbol" / "Pictogram";
    const fs::path templates = out / "Templates";
    // Removes the templates of an earlier run, so a layout no longer made leaves no file behind.
    fs::remove_all(templates);
    fs::create_directories(templates);
    WritePictograms(pictograms);
    std::vector<Layout> layouts;
    // Two orientations, one to four pictograms and eight part combinations make 64 layouts. The
    // bits of `code` are signal word, supplier and identifier from the highest down: 5 has the
    // signal word and the identifier but no supplier.
    for (bool landscape : {false, true})
      for (int p = 1; p <= 4; ++p)
        for (int code = 0; code < 8; ++code) layouts.push_back({landscape, p, bool(code & 4), bool(code & 2), bool(code & 1)});
    // Labels with many pictograms, every part present.
    for (int p : {6, 9}) layouts.push_back({true, p, true, true, true});
    bool ok = true;
    for (const Layout& l : layouts) {
      const fs::path path = templates / l.FileName();
      WriteTemplate(l, pictograms, path);
      // The check stands left of && so that it still runs after a failure and each bad template is
      // reported.
      ok = CheckTemplate(path) && ok;
    }
    fs::remove_all(*settings);
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_ghs_data: %s\n", e.what());
    return 1;
  }
}
