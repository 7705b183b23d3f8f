/*
 * Turns a font description and a device size into scaled metrics, lays UTF-16 text out as glyphs
 * with whole-pixel advances, and fills or bounds the result. A FontInstance fixes its scales in
 * its constructor; LayoutRun asks its Map for one glyph per character and keeps advances per
 * UTF-16 unit, which later steps sum into pen positions. A TextFrame carries (along, down) pairs
 * to the device, so the layout code never deals with the escapement itself. Recorded runs are
 * realised by LayoutDeviceRun and then become either hinted glyphs in HintedRun or filled outlines
 * in FillRunOutline.
 */
#include "platform/gdi/text_metrics.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <mutex>

#include "platform/base/codepage.h"
#include "platform/gdi/font_database.h"

namespace plat {

namespace {

constexpr double kPi = 3.141592653589793;

// Rounds half away from zero, as the platform's metric scaling does.
int Round(double v) { return static_cast<int>(v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5)); }


// The characters that take two bytes in code page 932: in a Japanese vertical face they are the
// full-width ones the platform turns, though some (Greek, arrows, circles) are not East Asian
// by their code.
const std::bitset<65536>& DoubleByte932() {
  // Built on the first call and shared from then on; the language makes concurrent first callers
  // wait for the one that builds it.
  static const std::bitset<65536> set = [] {
    std::bitset<65536> s;
    std::string pair(2, '\0');
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      // 0xA0 to 0xDF are not lead bytes: the half-width katakana there take a single byte.
      if (lead > 0x9F && lead < 0xE0) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        pair[0] = static_cast<char>(lead);
        pair[1] = static_cast<char>(trail);
        try {
          const Decoded d = DecodeCodePage(pair, kCodePageJapanese);
          // A pair counts only if it decodes cleanly to one UTF-16 unit, which also keeps the
          // index inside the 65536 bits.
          if (d.invalid == 0 && d.text.size() == 1) s.set(d.text[0]);
        } catch (const std::exception&) {
          return s;  // no converter: the East Asian ranges alone decide
        }
      }
    }
    return s;
  }();
  return set;
}

}  // namespace

// All ranges are closed. The gap between 0xFF60 and 0xFFE0 keeps the half-width katakana and
// hangul forms out, so a vertical face does not turn them on this test.
bool IsWideCharacter(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// --- TextFrame ---

TextFrame TextFrame::At(double x, double y, int escapementTenths) {
  TextFrame f;
  f.ox = x;
  f.oy = y;
  // The remainder keeps the sign of the dividend, so a negative angle needs one more turn to land
  // in 0 to 3599: -900 becomes 2700 and meets the exact case below.
  int e = escapementTenths % 3600;
  if (e < 0) e += 3600;
  double c, s;
  switch (e) {  // exact quarter turns keep the outlines free of rounding noise
    case 0: c = 1; s = 0; break;
    case 900: c = 0; s = 1; break;
    case 1800: c = -1; s = 0; break;
    case 2700: c = 0; s = -1; break;
    default: {
      const double a = e / 10.0 * kPi / 180.0;
      c = std::cos(a);
      s = std::sin(a);
    }
  }
  // Counter-clockwise on a device whose y grows downwards.
  f.ax = c;
  // At 900 (c = 0, s = 1) the line runs along (0, -1), up the device, and its "down" is (1, 0), to
  // the right.
  f.ay = -s;
  f.dx = s;
  f.dy = c;
  return f;
}


// --- FontInstance ---

FontInstance::FontInstance(const LogFont& description, const ResolvedFace& face, int emPixels, int widthPixels)
    : logFont_(description), face_(face), em_(std::max(1, emPixels)), width_(std::max(0, widthPixels)) {
  const FaceTables& t = face_.face->Tables();
  // An em of 16 pixels on a 2048-unit face gives 1/128 pixel per design unit.
  scaleY_ = static_cast<double>(em_) / t.unitsPerEm;
  // A requested width is the average character's, so it sets the horizontal scale through
  // xAvgCharWidth; width 0 means the face keeps its natural proportions.
  scaleX_ = width_ > 0 ? static_cast<double>(width_) / t.xAvgCharWidth : scaleY_;
  shear_ = face_.simulateItalic ? kObliqueShear : 0;
  // Centres an em-high box on the typographic ascent and descent. With 1800, -500 and 2048 units
  // per em the span is 2300, so the top is 1800 + (2048 - 2300) / 2 = 1674.
  verticalTop_ = t.typoAscender + (t.unitsPerEm - (t.typoAscender - t.typoDescender)) / 2.0;

  TextMetrics& m = metrics_;
  m.tmAscent = Round(t.winAscent * scaleY_);
  m.tmDescent = Round(t.winDescent * scaleY_);
  // Summed from the rounded parts rather than scaled by itself, so ascent plus descent equals the
  // height exactly, as cell drawing expects.
  m.tmHeight = m.tmAscent + m.tmDescent;
  m.tmInternalLeading = m.tmHeight - em_;
  // The line gap beyond what the Windows ascent and descent already hold.
  const int gap = t.hheaLineGap - ((t.winAscent + t.winDescent) - (t.hheaAscender - t.hheaDescender));
  // With a line gap of 67 and equal Windows and hhea spans the gap stays 67; at 1/128 pixel per
  // unit that is 0.52, rounded to 1. A negative gap reports 0.
  m.tmExternalLeading = std::max(0, Round(gap * scaleY_));
  // A requested width is reported back as it was given, with no rounding through the scale.
  m.tmAveCharWidth = width_ > 0 ? width_ : Round(t.xAvgCharWidth * scaleX_);
  m.tmMaxCharWidth = Round(t.advanceWidthMax * scaleX_);
  m.tmWeight = face_.simulateBold ? std::max(description.lfWeight, 700) : t.weightClass;
  m.tmItalic = description.lfItalic;
  m.tmUnderlined = description.lfUnderline;
  m.tmStruckOut = description.lfStrikeOut;
  m.tmCharSet = face_.charSet;
  // The pitch bit comes from the face itself, and only the family, the high four bits, is taken
  // from the description.
  m.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | (t.fixedPitch ? 0 : TMPF_FIXED_PITCH) | (description.lfPitchAndFamily & 0xF0);
  m.tmFirstChar = static_cast<char16_t>(t.firstChar);
  m.tmLastChar = static_cast<char16_t>(t.lastChar);
  m.tmDefaultChar = 0x1F;
  m.tmBreakChar = 0x20;

  OutlineTextMetrics& o = outline_;
  o.otmSize = sizeof(OutlineTextMetrics);
  // This is a copy, so every field of the plain metrics has to be set before this point.
  o.otmTextMetrics = m;
  o.otmfsSelection = t.fsSelection;
  o.otmfsType = t.fsType;
  o.otmItalicAngle = t.italicAngle;
  if (t.italicAngle != 0) {
    o.otmsCharSlopeRise = 100;
    // The angle is negative for a face leaning right, hence the minus: -120 tenths gives tan(12°)
    // * 100, a run of 21 for a rise of 100. Upright faces keep the default 1 and 0.
    o.otmsCharSlopeRun = Round(-std::tan(t.italicAngle / 10.0 * kPi / 180.0) * 100);
  }
  o.otmEMSquare = static_cast<unsigned>(t.unitsPerEm);
  o.otmAscent = Round(t.typoAscender * scaleY_);
  o.otmDescent = Round(t.typoDescender * scaleY_);
  o.otmLineGap = static_cast<unsigned>(std::max(0, Round(t.typoLineGap * scaleY_)));
  o.otmsCapEmHeight = static_cast<unsigned>(std::max(0, Round(t.capHeight * scaleY_)));
  o.otmsXHeight = static_cast<unsigned>(std::max(0, Round(t.xHeight * scaleY_)));
  // The top holds yMax and the bottom yMin with y growing upwards, so top is normally the larger
  // number; RunBounds negates both.
  o.otmrcFontBox = Rect{Round(t.xMin * scaleX_), Round(t.yMax * scaleY_), Round(t.xMax * scaleX_), Round(t.yMin * scaleY_)};
  o.otmMacAscent = Round(t.hheaAscender * scaleY_);
  o.otmMacDescent = Round(t.hheaDescender * scaleY_);
  o.otmMacLineGap = static_cast<unsigned>(std::max(0, Round(t.hheaLineGap * scaleY_)));
  // At least one pixel, so that the bar does not vanish at small sizes; the underscore below keeps
  // the same floor.
  o.otmsStrikeoutSize = static_cast<unsigned>(std::max(1, Round(t.strikeoutSize * scaleY_)));
  o.otmsStrikeoutPosition = Round(t.strikeoutPosition * scaleY_);
  o.otmsUnderscoreSize = std::max(1, Round(t.underlineThickness * scaleY_));
  o.otmsUnderscorePosition = Round(t.underlinePosition * scaleY_);
  o.otmpFamilyName = face_.face->Family();
  o.otmpFaceName = face_.face->FullName();
  o.otmpStyleName = face_.face->Style();
  o.otmpFullName = face_.face->FullName();
}

FontInstance::Glyph FontInstance::Map(char32_t c) const {
  const FontFace& face = *face_.face;
  Glyph g;
  g.index = face.GlyphIndex(c);
  if (face_.vertical) {
    // The range check must come before the set lookup, because std::bitset::test throws for an
    // index past its size.
    g.rotated = IsWideCharacter(c) ||
                (face_.charSet == SHIFTJIS_CHARSET && c < 0x10000 && c >= 0x80 && DoubleByte932().test(c));
  }
  if (g.rotated) {
    // The index is replaced first, so that the advance and later the outline belong to the
    // vertical form of the glyph.
    g.index = face.VerticalGlyph(g.index);
    // A turned glyph's vertical extent lies along the line, so it takes the horizontal scale.
    g.advance = Round(face.VerticalAdvance(g.index) * scaleX_);
  } else {
    // Synthetic bold widens the advance in design units, before scaling, so there is just one
    // rounding per glyph.
    g.advance = Round((face.Advance(g.index) + (face_.simulateBold ? face.EmboldenStrength() : 0)) * scaleX_);
  }
  return g;
}

void FontInstance::AppendOutline(DevicePath& path, const Glyph& glyph, const TextFrame& frame, double penU) const {
  const std::shared_ptr<const GlyphOutline> outline = face_.face->Outline(glyph.index, face_.simulateBold);
  // A blank glyph such as a space adds nothing here; its advance still moves the pen through the
  // run's advances.
  if (outline->points.empty()) return;
  path.types.insert(path.types.end(), outline->types.begin(), outline->types.end());
  if (glyph.rotated) {
    // A quarter turn counter-clockwise: the em box top leads along the line, the glyph's middle
    // sits on the middle of the text cell.
    const double half = face_.face->Advance(glyph.index) / 2.0;
    // Down is positive, so an ascent of 14 and a descent of 4 put the middle at -5, five pixels
    // above the baseline.
    const double centre = (metrics_.tmDescent - metrics_.tmAscent) / 2.0;
    // The axes swap: the glyph's y becomes the distance along the line and its x the distance
    // down, and each takes the scale of the direction it ends up in. The synthetic slant is not
    // applied to turned glyphs.
    for (const GlyphOutline::Vec& p : outline->points)
      path.points.push_back(frame.Fix(penU + (verticalTop_ - p.y) * scaleX_, centre + (half - p.x) * scaleY_));
  } else {
    // The slant shifts a point in proportion to its height, leaving the baseline in place; y is
    // negated because outlines grow upwards and the frame downwards.
    for (const GlyphOutline::Vec& p : outline->points)
      path.points.push_back(frame.Fix(penU + (p.x + shear_ * p.y) * scaleX_, -p.y * scaleY_));
  }
}

std::shared_ptr<const Font> FontInstance::DeviceFont() const {
  // Created on first request and then kept. std::call_once lets threads share a const instance,
  // and if the creation throws, the next call tries again.
  std::call_once(deviceFontOnce_, [this] {
    LogFont lf = logFont_;
    // A negative height asks for an em height rather than a cell height; DeviceInstance drops the
    // sign and gets the same em back.
    lf.lfHeight = -em_;
    lf.lfWidth = width_;
    deviceFont_ = Font::CreateResolved(lf, face_);
  });
  return deviceFont_;
}

// --- runs ---

long long GlyphRun::Total() const {
  // Summed in 64 bits, so a long run of int advances does not overflow.
  long long total = 0;
  for (int a : advances) total += a;
  return total;
}

GlyphRun LayoutRun(const FontInstance& font, std::u16string_view text, int extraPixels) {
  GlyphRun run;
  // Starting from zero is what leaves the second unit of a surrogate pair with no advance.
  run.advances.assign(text.size(), 0);
  run.glyphs.reserve(text.size());
  run.unitOfGlyph.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const std::size_t first = i;
    // Only a high surrogate followed by a low one is joined; a lone surrogate is mapped by its own
    // value and still gets a glyph.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    const FontInstance::Glyph g = font.Map(c);
    run.glyphs.push_back(g);
    run.unitOfGlyph.push_back(first);
    run.advances[first] = g.advance + extraPixels;
  }
  return run;
}

namespace {

// Where each unit's pen stands along the line: the sums of the advances before it (and at the end
// the run's length).
std::vector<double> PenPositions(const std::vector<int>& advances) {
  // One entry more than the advances, so even an empty run has an end: advances 8, 0, 7 give 0, 8,
  // 8, 15.
  std::vector<double> penAt(advances.size() + 1, 0);
  for (std::size_t i = 0; i < advances.size(); ++i) penAt[i + 1] = penAt[i] + advances[i];
  return penAt;
}

double PenOfGlyph(const GlyphRun& run, std::size_t k, const std::vector<double>& penAt) {
  const std::size_t unit = run.unitOfGlyph[k];
  // Callers pass their own advances, which may be fewer than the run's units; glyphs beyond them
  // stand at the end of the line.
  return unit < penAt.size() ? penAt[unit] : penAt.back();
}

struct FixBox {
  std::int32_t left, top, right, bottom;  // closed, in 28.4
  bool Meets(const FixBox& o) const { return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom; }
};

// The path must have at least one point. Curve control points count too; a Bézier curve stays
// within their hull, so the box may be larger than the shape but not smaller.
FixBox BoxOf(const DevicePath& path) {
  FixBox b{path.points[0].x, path.points[0].y, path.points[0].x, path.points[0].y};
  for (const FixPoint& p : path.points) {
    b.left = std::min(b.left, p.x);
    b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

// Whether no two boxes meet; runs longer than this are taken to meet, to keep the check short.
constexpr std::size_t kMaxApartCheck = 512;
// Taken by value because sorting reorders the boxes. Once they are ordered by left edge, the inner
// loop can stop at the first box starting past the current right edge, since all later ones start
// further still. Boxes that merely touch count as meeting.
bool BoxesApart(std::vector<FixBox> boxes) {
  if (boxes.size() > kMaxApartCheck) return false;
  std::sort(boxes.begin(), boxes.end(), [](const FixBox& a, const FixBox& b) { return a.left < b.left; });
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size() && boxes[j].left <= boxes[i].right; ++j)
      if (boxes[i].Meets(boxes[j])) return false;
  return true;
}

}  // namespace

DevicePath RunOutline(const FontInstance& font, const GlyphRun& run, const std::vector<int>& advances,
                      const TextFrame& frame) {
  DevicePath path;
  const std::vector<double> penAt = PenPositions(advances);
  for (std::size_t k = 0; k < run.glyphs.size(); ++k) font.AppendOutline(path, run.glyphs[k], frame, PenOfGlyph(run, k, penAt));
  const double length = penAt.back();
  const OutlineTextMetrics& o = font.OutlineMetrics();
  // Bars are built in line coordinates and pass through the frame, so they turn with the text.
  auto bar = [&](double top, double thickness) {
    path.MoveTo(frame.Fix(0, top));
    path.LineTo(frame.Fix(length, top));
    path.LineTo(frame.Fix(length, top + thickness));
    path.LineTo(frame.Fix(0, top + thickness));
    path.CloseFigure();
  };
  // The face's positions are the tops of the bars, measured up from the baseline.
  if (font.Description().lfUnderline && length != 0) bar(-o.otmsUnderscorePosition, o.otmsUnderscoreSize);
  if (font.Description().lfStrikeOut && length != 0) bar(-o.otmsStrikeoutPosition, o.otmsStrikeoutSize);
  return path;
}

DevicePath RunCell(const FontInstance& font, const TextFrame& frame, double length) {
  const TextMetrics& m = font.Metrics();
  DevicePath path;
  path.MoveTo(frame.Fix(0, -m.tmAscent));
  path.LineTo(frame.Fix(length, -m.tmAscent));
  path.LineTo(frame.Fix(length, m.tmDescent));
  path.LineTo(frame.Fix(0, m.tmDescent));
  path.CloseFigure();
  return path;
}

void FillRunOutline(DeviceBackend& target, const FontInstance& font, const GlyphRun& run,
                    const std::vector<int>& advances, const TextFrame& frame, const DrawAttributes& fill) {
  const LogFont& lf = font.Description();
  // Bars run across the glyphs, so the run is filled as one path without testing the boxes.
  if (lf.lfUnderline || lf.lfStrikeOut) {
    target.FillPath(RunOutline(font, run, advances, frame), fill);
    return;
  }
  // A point outside a glyph's box gets nothing from its closed outlines: when no two boxes meet,
  // the run's winding fill is each glyph's fill, and the backend may answer each from its cache.
  const std::vector<double> penAt = PenPositions(advances);
  std::vector<DevicePath> glyphs;
  std::vector<FixBox> boxes;
  glyphs.reserve(run.glyphs.size());
  for (std::size_t k = 0; k < run.glyphs.size(); ++k) {
    DevicePath glyph;
    font.AppendOutline(glyph, run.glyphs[k], frame, PenOfGlyph(run, k, penAt));
    // Blank glyphs are dropped before BoxOf, which reads the first point.
    if (glyph.IsEmpty()) continue;
    boxes.push_back(BoxOf(glyph));
    glyphs.push_back(std::move(glyph));
  }
  if (BoxesApart(boxes)) {
    for (const DevicePath& glyph : glyphs) target.FillPath(glyph, fill);
    return;
  }
  DevicePath all;
  // Glyphs that may overlap go into one path, so the winding rule counts them together and shared
  // pixels are filled once.
  for (const DevicePath& glyph : glyphs) all.Append(glyph);
  if (!all.IsEmpty()) target.FillPath(all, fill);
}

namespace {

// The device font of a backend's run realised at its own size.
std::shared_ptr<const FontInstance> DeviceInstance(const DrawAttributes& attrs) {
  if (!attrs.font) return nullptr;
  const LogFont& lf = attrs.font->GetLogFont();
  // Either sign of the height is taken as the em in pixels.
  return attrs.font->Realize(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight, lf.lfWidth);
}

// Reads the font without a null check, so callers first make sure that DeviceInstance returned
// one.
TextFrame DeviceFrame(Point origin, const DrawAttributes& attrs) {
  return TextFrame::At(origin.x, origin.y, attrs.font->GetLogFont().lfEscapement);
}

}  // namespace

std::optional<DeviceRun> LayoutDeviceRun(Point origin, const std::u16string& text, const std::vector<int>& dx,
                                         const DrawAttributes& attrs) {
  DeviceRun r;
  r.font = DeviceInstance(attrs);
  if (!r.font) return std::nullopt;
  r.run = LayoutRun(*r.font, text, 0);
  // Given advances are used only when there is one for each UTF-16 unit; any other count falls
  // back to the font's own.
  r.advances = dx.size() == text.size() ? dx : r.run.advances;
  r.frame = DeviceFrame(origin, attrs);
  return r;
}

std::optional<Rect> DeviceRunBounds(Point origin, const std::u16string& text, const std::vector<int>& dx,
                                    const DrawAttributes& attrs) {
  // Without a full set of advances the length has to come from a layout; otherwise summing them is
  // enough and no glyph is mapped.
  if (dx.size() != text.size()) {
    const std::optional<DeviceRun> r = LayoutDeviceRun(origin, text, dx, attrs);
    if (!r) return std::nullopt;
    long long length = 0;
    for (int a : r->advances) length += a;
    return RunBounds(*r->font, length, r->frame);
  }
  const std::shared_ptr<const FontInstance> font = DeviceInstance(attrs);
  if (!font) return std::nullopt;
  long long length = 0;
  for (int a : dx) length += a;
  return RunBounds(*font, length, DeviceFrame(origin, attrs));
}

void FillRecordedRun(DeviceBackend& target, Point origin, const std::u16string& text, const std::vector<int>& dx,
                     const DrawAttributes& attrs) {
  const std::optional<DeviceRun> r = LayoutDeviceRun(origin, text, dx, attrs);
  if (!r) return;
  DrawAttributes fill = attrs;
  // Text is painted by filling, so the text colour becomes the brush; the null pen keeps the
  // glyphs from being thickened by a stroke. The changes are made on a copy, leaving the caller's
  // attributes as they were.
  fill.brush = Brush::Solid(attrs.textColor);
  fill.pen = Pen::Create(PS_NULL, 0, 0);
  fill.polyFillMode = WINDING;
  fill.rop2 = R2_COPYPEN;
  FillRunOutline(target, *r->font, r->run, r->advances, r->frame, fill);
}

// Sizes are in 64ths of a pixel: an em of 16 at natural width gives 1024 both ways. The width is
// clamped before the cast because converting a double outside the range of int is undefined.
HintedForm FontInstance::Hinted() const {
  HintedForm form;
  // Held in range here; a width past it is left to the outlines (HintedRun).
  form.xPpem64 = static_cast<int>(std::clamp(scaleX_ * face_.face->Tables().unitsPerEm * 64, 0.0, 1e9));
  form.yPpem64 = em_ * 64;
  form.escapement = logFont_.lfEscapement;
  form.oblique = face_.simulateItalic;
  form.embolden = face_.simulateBold;
  return form;
}

std::vector<PlacedGlyph> HintedRun(const DeviceRun& r) {
  const FontInstance& font = *r.font;
  const LogFont& lf = font.Description();
  std::vector<PlacedGlyph> placed;
  if (font.EmPixels() > kMaxHintedEm || lf.lfUnderline || lf.lfStrikeOut) return placed;
  // One turned glyph sends the whole run to its outlines, so a line is not drawn in two styles.
  for (const FontInstance::Glyph& g : r.run.glyphs)
    if (g.rotated) return placed;
  const HintedForm form = font.Hinted();
  // The pixels across the em are held as the height is (glyph masks stay small): a run stretched
  // past four times the largest hinted em, or under a pixel, takes its outlines.
  if (form.xPpem64 < 64 || form.xPpem64 > 4 * 64 * kMaxHintedEm) return placed;
  const std::vector<double> penAt = PenPositions(r.advances);
  placed.reserve(r.run.glyphs.size());
  for (std::size_t k = 0; k < r.run.glyphs.size(); ++k) {
    const double pen = PenOfGlyph(r.run, k, penAt);
    // Each pen is rounded from its exact position, so errors do not add up along a turned line: at
    // 45 degrees a pen of 10 lands 7 pixels right and 7 up.
    placed.push_back(PlacedGlyph{font.Face().face->HintedGlyph(r.run.glyphs[k].index, form),
                                 Point{static_cast<int>(std::lround(r.frame.ox + pen * r.frame.ax)),
                                       static_cast<int>(std::lround(r.frame.oy + pen * r.frame.ay))}});
  }
  return placed;
}

Rect RunBounds(const FontInstance& font, long long length, const TextFrame& frame) {
  const Rect& box = font.OutlineMetrics().otmrcFontBox;  // up is positive
  // Hinting and a synthesised slant or bold move pixels a little past the design box.
  const double slant = font.Face().simulateItalic ? kObliqueShear * std::max(std::abs(box.top), std::abs(box.bottom)) : 0;
  const double margin = 2 + slant + (font.Face().simulateBold ? font.EmPixels() / 16.0 : 0);
  // Advances can sum to a negative length, so the span covers both 0 and the length, then the
  // overhang of the font box on either side.
  const double u0 = std::min<double>(0, static_cast<double>(length)) + std::min(0, box.left) - margin;
  const double u1 = std::max<double>(0, static_cast<double>(length)) + std::max(0, box.right) + margin;
  // The larger of font box and text cell is used, which keeps both the glyphs and the cell inside.
  const double v0 = -std::max(box.top, font.Metrics().tmAscent) - margin;
  const double v1 = std::max(-box.bottom, font.Metrics().tmDescent) + margin;
  double left = 0, top = 0, right = 0, bottom = 0;
  bool first = true;
  // The four corners are turned onto the device and boxed again, because under an escapement any
  // of them can be the extreme one.
  for (double u : {u0, u1})
    for (double v : {v0, v1}) {
      const double x = frame.ox + u * frame.ax + v * frame.dx, y = frame.oy + u * frame.ay + v * frame.dy;
      left = first ? x : std::min(left, x);
      right = first ? x : std::max(right, x);
      top = first ? y : std::min(top, y);
      bottom = first ? y : std::max(bottom, y);
      first = false;
    }
  // Held to 2^30 either way, so the conversion to int and the added pixel below cannot overflow.
  auto clamp = [](double v) { return static_cast<int>(std::clamp(v, -1073741824.0, 1073741824.0)); };
  // Edges round outwards: -2.3 becomes -3, and 40.2 becomes 41 plus the extra pixel, 42.
  return Rect{clamp(std::floor(left)), clamp(std::floor(top)), clamp(std::ceil(right)) + 1, clamp(std::ceil(bottom)) + 1};
}

}  // namespace plat
