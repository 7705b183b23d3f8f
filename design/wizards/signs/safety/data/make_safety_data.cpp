// Writes the safety-sign wizard's shipped data through the program's own document code: the
// symbol templates of the five categories with every sub-template variant their text lines ask
// for, the four marking templates, and the eight preview backgrounds. Every template is read back
// and checked against its name, and every variant the wizard will ask for is looked up the way the
// wizard looks it up. Usage: make_safety_data <resources/Eng> <out>.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "design/cut/draw_cut_frame.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/picture/draw_pict.h"
#include "design/shapes/draw_tora.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/wizards/ghs/data/data_writer.h"
#include "design/wizards/ghs/data/outline_artwork.h"
#include "design/wizards/signs/safety/safety_layout_sizes.h"
#include "design/wizards/signs/safety/safety_sign_state.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/imaging/picture_file.h"

namespace fs = std::filesystem;
using plat::Point;
using plat::Rect;

namespace {

// Ink indexes of the application colour table: 0 the sheet (no ink), 1 black, 2 red, 3 blue,
// 6 green, 8 yellow.
constexpr std::uint32_t kSheet = 0, kBlack = 1, kRed = 2, kBlue = 3, kGreen = 6, kYellow = 8;
constexpr int kPrintAndCut = 4;

struct Symbol {
  const char* word;     // the "[S]" word: ASCII, the keyword list names it
  const char* caption;  // the model main text
};

struct Category {
  int code;
  std::vector<Symbol> symbols;
};

const std::vector<Category> kCategories = {
    {0, {{"smoking", "NO SMOKING"}, {"flame", "NO OPEN FLAMES"}, {"entry", "NO ENTRY"}, {"touch", "DO NOT TOUCH"}}},
    {1, {{"helmet", "WEAR A HELMET"}, {"goggles", "WEAR GOGGLES"}, {"gloves", "WEAR GLOVES"}, {"earmuffs", "WEAR EAR PROTECTION"}}},
    {2, {{"caution", "CAUTION"}, {"electric", "ELECTRICAL HAZARD"}, {"flammable", "FLAMMABLE"}}},
    {3, {{"firstaid", "FIRST AID"}, {"exit", "EMERGENCY EXIT"}, {"arrow", "THIS WAY"}}},
    {4, {{"extinguisher", "FIRE EXTINGUISHER"}, {"hose", "FIRE HOSE"}, {"alarm", "FIRE ALARM"}}},
};

// The pictogram of a symbol word in `ink`, in the 500 x 500 box, inside the sign's field.
void DrawPictogram(Artwork& a, const std::string& word, std::uint32_t ink) {
  a.Begin(ink);
  if (word == "smoking") {
    a.Polygon({{120, 260}, {330, 260}, {330, 300}, {120, 300}});
    a.Polygon({{340, 260}, {380, 260}, {380, 300}, {340, 300}});
    a.Bar({350, 240}, {330, 190}, 16);
    a.Bar({330, 190}, {355, 140}, 16);
  } else if (word == "flame" || word == "flammable") {
    a.Flame(250, 370, 200, 250);
  } else if (word == "entry" || word == "exit") {
    a.Ellipse(250, 140, 40, 40);
    a.Polygon({{205, 195}, {295, 195}, {310, 300}, {280, 300}, {275, 400}, {225, 400}, {220, 300}, {190, 300}});
    if (word == "exit") a.Polygon({{330, 230}, {400, 280}, {330, 330}, {330, 300}, {300, 300}, {300, 260}, {330, 260}});
  } else if (word == "touch" || word == "gloves") {
    a.Polygon({{180, 250}, {320, 250}, {320, 400}, {180, 400}});
    for (int i = 0; i < 4; ++i) a.Bar({195 + i * 37, 260}, {195 + i * 37, 130 + (i == 0 || i == 3 ? 30 : 0)}, 28);
    a.Bar({185, 330}, {130, 270}, 28);
  } else if (word == "helmet") {
    a.Ellipse(250, 290, 130, 120);
    a.Begin(ink == kSheet ? kBlue : kSheet);
    a.Polygon({{100, 300}, {400, 300}, {400, 420}, {100, 420}});
    a.Begin(ink);
    a.Polygon({{100, 290}, {400, 290}, {400, 320}, {100, 320}});
  } else if (word == "goggles") {
    a.Ellipse(180, 250, 65, 50);
    a.Ellipse(320, 250, 65, 50);
    a.Bar({230, 250}, {270, 250}, 30);
  } else if (word == "earmuffs") {
    a.Bar({150, 260}, {190, 150}, 24);
    a.Bar({190, 150}, {310, 150}, 24);
    a.Bar({310, 150}, {350, 260}, 24);
    a.Ellipse(150, 290, 45, 65);
    a.Ellipse(350, 290, 45, 65);
  } else if (word == "caution") {
    a.Polygon({{228, 190}, {272, 190}, {262, 330}, {238, 330}});
    a.Ellipse(250, 370, 24, 24);
  } else if (word == "electric") {
    a.Polygon({{280, 170}, {200, 320}, {255, 320}, {220, 420}, {310, 270}, {255, 270}});
  } else if (word == "firstaid") {
    a.Polygon({{215, 120}, {285, 120}, {285, 215}, {380, 215}, {380, 285}, {285, 285}, {285, 380}, {215, 380},
               {215, 285}, {120, 285}, {120, 215}, {215, 215}});
  } else if (word == "arrow") {
    a.Polygon({{110, 215}, {280, 215}, {280, 140}, {400, 250}, {280, 360}, {280, 285}, {110, 285}});
  } else if (word == "extinguisher") {
    a.Polygon({{200, 180}, {300, 180}, {300, 410}, {200, 410}});
    a.Polygon({{230, 130}, {270, 130}, {270, 180}, {230, 180}});
    a.Bar({270, 140}, {350, 200}, 20);
  } else if (word == "hose") {
    a.Ellipse(250, 260, 140, 140);
    a.Ellipse(250, 260, 100, 100);
    a.Ellipse(250, 260, 40, 40);
  } else if (word == "alarm") {
    a.Polygon({{250, 120}, {320, 170}, {340, 320}, {380, 360}, {120, 360}, {160, 320}, {180, 170}});
    a.Ellipse(250, 390, 30, 30);
  }
}

// The sign's field by category, then the pictogram: a red ring with its bar over a black
// pictogram (prohibition), a white pictogram on a blue disc (mandatory), a black pictogram in a
// black-edged yellow triangle (warning), a white pictogram on a green or red square.
Artwork SignArtwork(int category, const std::string& word) {
  Artwork a;
  switch (category) {
    case 0:
      DrawPictogram(a, word, kBlack);
      a.Begin(kRed);
      a.Ellipse(250, 250, 245, 245);
      a.Ellipse(250, 250, 200, 200);
      a.Bar({110, 110}, {390, 390}, 45);
      break;
    case 1:
      a.Begin(kBlue);
      a.Ellipse(250, 250, 245, 245);
      DrawPictogram(a, word, kSheet);
      break;
    case 2:
      a.Begin(kBlack);
      a.Polygon({{250, 15}, {490, 455}, {10, 455}});
      a.Begin(kYellow);
      a.Polygon({{250, 75}, {445, 425}, {55, 425}});
      DrawPictogram(a, word, kBlack);
      break;
    default:
      a.Begin(category == 3 ? kGreen : kRed);
      a.Polygon({{10, 10}, {490, 10}, {490, 490}, {10, 490}});
      DrawPictogram(a, word, kSheet);
      break;
  }
  return a;
}

// One CDrawPict a coloured part, placed on `at`.
void AddArtwork(CTavikDoc& doc, const Artwork& a, const Rect& at) {
  std::size_t first = 0;
  for (std::size_t part = 0; part < a.Counts().size(); ++part) {
    const std::size_t n = a.Counts()[part];
    auto pict = std::make_unique<CDrawPict>(at);
    pict->m_outline.points.assign(a.Points().begin() + first, a.Points().begin() + first + n);
    pict->m_outline.types.assign(a.Types().begin() + first, a.Types().begin() + first + n);
    pict->m_outline.extentWidth = pict->m_outline.extentHeight = Artwork::kBox;
    pict->m_nColorIndex = std::int32_t(a.Colors()[part]);
    pict->m_nOutputMode = 1;
    doc.AddObject(std::move(pict));
    first += n;
  }
}

void AddText(CTavikDoc& doc, const Rect& r, int element, const std::u16string& text, std::int32_t color,
             bool backing) {
  if (backing) {
    auto back = std::make_unique<CDrawRect>(r);
    back->m_nShapeKind = CDrawRect::kRectangle;
    back->m_nColorIndex = kSheet;
    back->m_nExtra = element;
    doc.AddObject(std::move(back));
  }
  auto t = std::make_unique<CDrawText>(r);
  t->m_strFaceName = u"Liberation Sans";
  t->m_strText = text;
  t->m_nCharCount = std::uint16_t(text.size());
  t->m_nCharHeight = r.Height();
  t->m_bBold = element <= kSafetyMainText2 ? 1 : 0;
  t->m_rcText = r;
  t->m_rcMargin = r;
  t->m_nMarginAlign = 1;
  t->m_nColorIndex = color;
  t->m_nOutputMode = 1;
  t->m_nExtra = element;
  doc.AddObject(std::move(t));
}

// A symbol sign is cut along a rounded frame; a marking is cut along its stripe.
void PreparePage(CTavikDoc& doc, int w, int h, bool cutFrame) {
  doc.m_outputMode = kPrintAndCut;
  doc.m_pageLength = w + 20;
  doc.m_pageWidth = 1000;
  doc.m_pageLengthMm = (w + 20) / 10;
  doc.m_pageWidthMm = 100;
  // The printed outline comes first: the template thumbnails take their extent from it.
  auto outline = std::make_unique<CDrawRect>(Rect{0, 0, w, h});
  outline->m_nShapeKind = CDrawRect::kRoundRect;
  outline->m_nCornerWidth = outline->m_nCornerHeight = 30;
  outline->m_nLineWidth = 10;
  outline->m_nColorIndex = kBlack;
  doc.AddObject(std::move(outline));
  if (!cutFrame) return;
  auto cut = std::make_unique<CDrawCutFrame>(Rect{0, 0, w, h});
  cut->m_nKind = CDrawCutFrame::kRoundRect;
  cut->m_nCornerWidth = cut->m_nCornerHeight = 30;
  doc.AddObject(std::move(cut));
}

// The wizard's own size rules before a symbol template is written: the size a template gives the
// sign (the sides' limits) and that size fitted on the page, as opening the template fits it.
// A refusal is said by the rule itself (the minimum's message) or here.
bool SignSizeHolds(const CTavikDoc& doc, int w, int h, const fs::path& path) {
  SafetyLayoutArea layout;
  if (layout.SetSize(w, h) && layout.FitToHeight(h, &doc)) return true;
  std::fprintf(stderr, "make_safety_data: %s: a sign of %d x %d (0.1 mm) is refused: %d to %d on each side, on the page\n",
               path.c_str(), w, h, SafetyLayoutArea::kMinSide, SafetyLayoutArea::kMaxSide);
  return false;
}

// A symbol template's tags and the variant's line counts.
struct Layout {
  int category;
  Symbol symbol;
  bool horizontal;
  int position;  // 0 top or left, 1 middle, 2 bottom or right
  int lines;     // 0 symbol only, 1 main text, 2 main and sub text
  int mainLines, subLines;
  bool listed;   // the "[TYPE]M_" template of the symbol page; the others are sub-templates

  std::u16string FileName() const {
    static constexpr const char16_t* kPositions[] = {u"上(左)", u"中", u"下(右)"};
    return std::u16string(GetCategoryPrefix(category)) + u"[S]" + plat::FromUtf8(symbol.word) + u"_[A]" +
           (horizontal ? u"横" : u"縦") + u"_[P]" + kPositions[position] + u"_" +
           plat::Format(u"[T]%d_[TYPE]%s_[MT]%d[ST]%d_[END].lsb", lines, listed ? u"M" : u"S", mainLines, subLines);
  }
};

constexpr int kMargin = 30, kGap = 15, kBand = 80, kSymbol = 400;
constexpr int kMainHeight = 200, kSubHeight = 100, kTextWidth = 600, kSideTextWidth = 500;

// A text block split into `count` lines one above the other.
void AddLines(CTavikDoc& doc, const Rect& area, int count, int firstElement, const std::u16string& first,
              const std::u16string& second) {
  const int h = area.Height() / count;
  for (int i = 0; i < count; ++i)
    AddText(doc, {area.left, area.top + i * h, area.right, area.top + (i + 1) * h}, firstElement + i,
            i == 0 ? first : second, kBlack, true);
}

bool WriteSymbolTemplate(const Layout& l, const fs::path& path) {
  // Where the symbol and the main and sub-text blocks go, along the arrangement's axis: before
  // the symbol for position 0, after it for 2, main before and sub after for 1.
  const bool mainBefore = l.lines >= 1 && l.position != 2;
  const bool subBefore = l.lines == 2 && l.position == 0;
  const bool middle = l.position == 1;
  const int mainSize = l.horizontal ? kSideTextWidth : kMainHeight;
  const int subSize = l.horizontal ? kSideTextWidth : kSubHeight;
  std::vector<std::pair<int, int>> blocks;  // (kind 0 symbol, 1 main, 2 sub; size) along the axis
  if (l.horizontal && !middle) {
    // Main and sub text share one column beside the symbol.
    if (l.lines >= 1 && l.position == 0) blocks.push_back({3, kTextWidth});
    blocks.push_back({0, kSymbol});
    if (l.lines >= 1 && l.position == 2) blocks.push_back({3, kTextWidth});
  } else {
    if (mainBefore) blocks.push_back({1, mainSize});
    if (subBefore) blocks.push_back({2, subSize});
    blocks.push_back({0, kSymbol});
    if (l.lines >= 1 && !mainBefore) blocks.push_back({1, mainSize});
    if (l.lines == 2 && !subBefore) blocks.push_back({2, subSize});
  }
  int along = 0;
  for (const auto& b : blocks) along += b.second;
  along += kGap * int(blocks.size() - 1);
  // A sign is at least its minimum on each side: a symbol alone gets the room it lacks around it
  // (it stands in the middle of its block).
  if (const int lacking = SafetyLayoutArea::kMinSide - 2 * kMargin - along; lacking > 0) {
    for (auto& b : blocks)
      if (b.first == 0) b.second += lacking;
    along += lacking;
  }
  const int across = l.horizontal ? kSymbol : kTextWidth;
  const int w = l.horizontal ? 2 * kMargin + along : 2 * kMargin + across;
  const int h = l.horizontal ? 2 * kMargin + 2 * (kBand + kGap) + across : 2 * kMargin + 2 * (kBand + kGap) + along;

  CTavikDoc doc;
  PreparePage(doc, w, h, true);
  AddText(doc, {kMargin, kMargin, w - kMargin, kMargin + kBand}, kSafetyHeader, u"HEADER", kSheet, true);
  const std::u16string caption = plat::FromUtf8(l.symbol.caption);
  int pos = (l.horizontal ? kMargin : kMargin + kBand + kGap);
  const int crossStart = l.horizontal ? kMargin + kBand + kGap : kMargin;
  for (const auto& [kind, size] : blocks) {
    const Rect r = l.horizontal ? Rect{pos, crossStart, pos + size, crossStart + across}
                                : Rect{crossStart, pos, crossStart + across, pos + size};
    switch (kind) {
      case 0: {
        const int side = kSymbol;
        const int left = r.left + (r.Width() - side) / 2, top = r.top + (r.Height() - side) / 2;
        AddArtwork(doc, SignArtwork(l.category, l.symbol.word), {left, top, left + side, top + side});
        break;
      }
      case 1: AddLines(doc, r, l.mainLines, kSafetyMainText1, caption, u"IN THIS AREA"); break;
      case 2: AddLines(doc, r, l.subLines, kSafetySubText1, u"Follow the site rules", u"Ask the site manager"); break;
      case 3: {
        // One column: main text above the sub text.
        const int mainPart = l.lines == 2 ? r.Height() * 2 / 3 : r.Height();
        AddLines(doc, {r.left, r.top, r.right, r.top + mainPart}, l.mainLines, kSafetyMainText1, caption, u"IN THIS AREA");
        if (l.lines == 2)
          AddLines(doc, {r.left, r.top + mainPart + kGap, r.right, r.bottom}, l.subLines, kSafetySubText1,
                   u"Follow the site rules", u"Ask the site manager");
        break;
      }
    }
    pos += size + kGap;
  }
  AddText(doc, {kMargin, h - kMargin - kBand, w - kMargin, h - kMargin}, kSafetyFooter, u"FOOTER", kSheet, true);
  if (!SignSizeHolds(doc, w, h, path)) return false;
  doc.SaveToFile(path);
  return true;
}

struct Marking {
  int code;
  std::int32_t colorA, colorB;
  const char16_t* text;
};

constexpr Marking kMarkings[] = {
    {5, kBlack, kYellow, u"CAUTION"},
    {6, kRed, kSheet, u"KEEP OUT"},
    {7, kBlue, kSheet, u"KEEP CLEAR"},
    {8, kGreen, kSheet, u"SAFE AREA"},
};

bool WriteMarkingTemplate(const Marking& m, const fs::path& path) {
  const int w = 1500, h = 300;
  CTavikDoc doc;
  PreparePage(doc, w, h, false);
  auto stripe = std::make_unique<CDrawTora>(Rect{0, 0, w, h});
  stripe->m_nStripeWidth = 450;
  stripe->m_nColor1 = m.colorA;
  stripe->m_nColor2 = m.colorB;
  stripe->m_nOutputMode = 1;
  doc.AddObject(std::move(stripe));
  // The text stands on a plain backing of the sheet: on the stripes alone it cannot be read
  // (black on black, and every ink prints alike on a one-colour printer).
  AddText(doc, {60, 80, w - 60, h - 80}, kSafetyMarkingElement, m.text, kBlack, true);
  // The marking's own minimums and the page, as opening the template takes them.
  SafetyMarkingLayout layout;
  if (!layout.SetSize(w, h, &doc)) {
    std::fprintf(stderr, "make_safety_data: %s: a marking of %d x %d (0.1 mm) is refused\n", path.c_str(), w, h);
    return false;
  }
  doc.SaveToFile(path);
  return true;
}

std::u16string MarkingFileName(int code) {
  return std::u16string(GetCategoryPrefix(code)) + u"[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb";
}

// The element numbers of the file's texts, and whether its first object is the label outline.
struct Contents {
  int texts[8] = {};
  int backings[8] = {};
  int stripes = 0, picts = 0, cutFrames = 0;
  bool outlineFirst = false;
  int version = 0;
};

Contents ReadBack(const fs::path& path) {
  CTavikDoc doc;
  doc.LoadFromFile(path);
  Contents c;
  c.version = doc.m_versionCode;
  const auto& objects = doc.GetObjects();
  if (!objects.empty())
    if (auto* r = dynamic_cast<const CDrawRect*>(objects.front().get())) c.outlineFirst = r->m_nShapeKind == CDrawRect::kRoundRect;
  for (const auto& o : objects) {
    const int e = o->m_nExtra >= 0 && o->m_nExtra <= 7 ? o->m_nExtra : 0;
    if (dynamic_cast<const CDrawText*>(o.get())) ++c.texts[e];
    else if (auto* r = dynamic_cast<const CDrawRect*>(o.get()); r && r->m_nShapeKind == CDrawRect::kRectangle) ++c.backings[e];
    else if (dynamic_cast<const CDrawTora*>(o.get())) ++c.stripes;
    else if (dynamic_cast<const CDrawPict*>(o.get())) ++c.picts;
    else if (dynamic_cast<const CDrawCutFrame*>(o.get())) ++c.cutFrames;
  }
  return c;
}

bool Fail(const fs::path& path, const char* why) {
  std::fprintf(stderr, "make_safety_data: %s: %s\n", path.c_str(), why);
  return false;
}

bool CheckSymbolTemplate(const fs::path& path, const Layout& l) {
  const Contents c = ReadBack(path);
  SafetyTemplateName name;
  if (!name.ParseFileName(plat::FromUtf8(path.filename().string())) || name.GetTextLineCount() != l.lines)
    return Fail(path, "its name does not parse back");
  if (c.version < 2000 || !c.outlineFirst || c.cutFrames != 1 || c.picts == 0) return Fail(path, "the outline, cut frame or symbol is missing");
  const int expect[8] = {0, l.mainLines >= 1, l.mainLines >= 2, l.subLines >= 1, l.subLines >= 2, 1, 1, 0};
  for (int e = 1; e <= 7; ++e)
    if (c.texts[e] != expect[e] || c.backings[e] != expect[e]) return Fail(path, "its texts disagree with its [MT] and [ST]");
  return true;
}

bool CheckMarkingTemplate(const fs::path& path) {
  const Contents c = ReadBack(path);
  if (c.version < 2000 || !c.outlineFirst || c.stripes != 1 || c.texts[7] != 1 || c.backings[7] != 1 || c.cutFrames != 0)
    return Fail(path, "the stripe or the model text or its backing is missing, or a cut frame is there");
  return true;
}

// The wizard's own lookup: every line count a listed template's text lines allow finds its variant.
bool CheckVariants(const fs::path& templates, const std::u16string& listed, int lines) {
  struct Enabled {
    int main1, main2, sub1, sub2;
  };
  std::vector<Enabled> cases;
  if (lines == 0) cases = {{0, 0, 0, 0}};
  if (lines == 1) cases = {{1, 0, 0, 0}, {1, 1, 0, 0}};
  if (lines == 2) cases = {{1, 0, 1, 0}, {1, 1, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 1}};
  bool ok = true;
  for (const Enabled& e : cases) {
    SafetySignState state;
    const std::u16string folder = plat::FromFileSystemPath(templates);
    state.ResetWithFolder(folder);
    if (!state.SelectLayoutGroup(listed, folder)) return Fail(templates / plat::ToUtf8(listed), "the state refuses it");
    state.m_items[1].m_enabled = e.main2;
    state.m_items[3].m_enabled = e.sub2;
    const fs::path sub = plat::ToFileSystemPath(state.GetSubTemplatePath());
    // A marking always asks for one main line and no sub line.
    const bool symbol = state.GetWizardPath() == 0;
    const int m = symbol ? e.main1 + e.main2 : 1, s = symbol ? e.sub1 + e.sub2 : 0;
    if (!fs::is_regular_file(sub) ||
        state.m_templateName.GetTypePart().find(plat::Format(u"[MT]%d[ST]%d_", m, s)) == std::u16string::npos)
      ok = Fail(templates / plat::ToUtf8(listed), "a sub-template variant is missing");
  }
  return ok;
}

// A preview background: a 320 x 240 picture of a surface a sign is put on.
bool WriteBackground(const fs::path& path, int index) {
  const int w = 320, h = 240, stride = (w * 3 + 3) & ~3;
  std::vector<std::uint8_t> dib(40 + std::size_t(stride) * h, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = std::uint8_t(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, w);
  put32(8, h);
  dib[12] = 1;
  dib[14] = 24;
  put32(20, std::uint32_t(stride) * h);
  put32(24, 3780);
  put32(28, 3780);
  std::uint32_t seed = 12345u + std::uint32_t(index);
  auto noise = [&] {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % 24) - 12;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int r = 0, g = 0, b = 0;
      switch (index) {
        case 0: r = g = b = 235 + noise() / 4; break;                               // white wall
        case 1: r = g = b = 150 + noise(); break;                                   // concrete
        case 2: {                                                                   // brick
          const bool mortar = y % 30 < 3 || (x + (y / 30 % 2) * 30) % 60 < 3;
          r = mortar ? 200 : 160 + noise(); g = mortar ? 195 : 70; b = mortar ? 185 : 50;
          break;
        }
        case 3: r = 170 + (x * 7 + y / 4) % 30; g = 120 + (x * 7) % 20; b = 70; break;  // wood
        case 4: r = g = 120 + y / 4; b = 130 + y / 4; break;                        // steel
        case 5: {                                                                   // tiles
          const bool joint = x % 40 < 2 || y % 40 < 2;
          r = joint ? 120 : 220; g = joint ? 120 : 225; b = joint ? 120 : 230;
          break;
        }
        case 6: r = 60 + noise(); g = 60 + noise(); b = 65; break;                  // asphalt
        default: r = 60; g = 140 + noise(); b = 60; break;                          // hedge
      }
      std::uint8_t* px = &dib[40 + std::size_t(y) * stride + std::size_t(x) * 3];
      px[0] = std::uint8_t(std::clamp(b, 0, 255));
      px[1] = std::uint8_t(std::clamp(g, 0, 255));
      px[2] = std::uint8_t(std::clamp(r, 0, 255));
    }
  }
  return plat::WriteBmpFile(path, dib);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_safety_data <resources/Eng> <output folder>\n");
    return 2;
  }
  const fs::path out = argv[2];
  const auto settings = StartDataWriter("make_safety_data", argv[1], out);
  if (!settings) return 1;
  // A message box would wait for nobody: say it and fail.
  bool said = false;
  theApp().m_messageText = [&](std::uint32_t, std::u16string text, unsigned) {
    std::fprintf(stderr, "make_safety_data: %s\n", plat::ToUtf8(text).c_str());
    said = true;
    return 1;
  };
  RegisterCutFrameTraits();
  RegisterPictTraits();
  RegisterToraTraits();
  RegisterTextObjectTraits();
  try {
    const fs::path templates = out / "Templates";
    const fs::path backgrounds = out / "BackImage";
    fs::remove_all(templates);
    fs::create_directories(templates);
    fs::create_directories(backgrounds);
    bool ok = true;
    for (const Category& category : kCategories)
      for (const Symbol& symbol : category.symbols)
        for (bool horizontal : {false, true})
          for (int position = 0; position < 3; ++position)
            for (int lines = 0; lines <= 2; ++lines) {
              // The listed template carries the fewest lines its text-line count allows; the
              // sub-templates every other count the wizard can ask for.
              struct Counts {
                int main, sub;
              };
              std::vector<Counts> variants;
              if (lines == 0) variants = {{0, 0}};
              if (lines == 1) variants = {{1, 0}, {2, 0}};
              if (lines == 2) variants = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
              std::u16string listedName;
              for (std::size_t v = 0; v < variants.size(); ++v) {
                const Layout l{category.code, symbol, horizontal, position, lines, variants[v].main, variants[v].sub, v == 0};
                const fs::path path = templates / plat::ToUtf8(l.FileName());
                ok = WriteSymbolTemplate(l, path) && CheckSymbolTemplate(path, l) && ok;
                if (v == 0) listedName = l.FileName();
              }
              ok = CheckVariants(templates, listedName, lines) && ok;
            }
    for (const Marking& m : kMarkings) {
      const fs::path path = templates / plat::ToUtf8(MarkingFileName(m.code));
      ok = WriteMarkingTemplate(m, path) && CheckMarkingTemplate(path) &&
           CheckVariants(templates, MarkingFileName(m.code), 1) && ok;
    }
    for (int i = 0; i < 8; ++i) {
      const fs::path path = backgrounds / plat::ToUtf8(plat::Format(u"backimage_%02d.bmp", i + 1));
      if (!WriteBackground(path, i)) ok = Fail(path, "cannot be written");
    }
    fs::remove_all(*settings);
    return ok && !said ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_safety_data: %s\n", e.what());
    return 1;
  }
}
