/*
 * Finds the installed outline fonts through fontconfig, decides which one serves a description,
 * and reads glyph data from it through FreeType. The database scans once on construction; a lookup
 * then tries the asked name, a substitute table, the character set and general fallbacks in turn,
 * and opens the winner. Opening a face reads its metrics and vertical substitutes once, while
 * glyph indices, advances, outlines and pixel masks are worked out on demand and cached in the
 * face. Three kinds of lock are involved: the database's for its lookup caches, the FreeType
 * library's for opening and closing, and each face's own for its handle and glyph caches.
 */
#include "platform/gdi/font_database.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/base/text.h"

namespace plat {

namespace {

// One FreeType library for the process; opening and closing faces goes through its lock.
struct FreeTypeLibrary {
  // Stays null if FreeType does not start; both places that open faces test it first.
  FT_Library library = nullptr;
  std::mutex mutex;
  FreeTypeLibrary() { FT_Init_FreeType(&library); }
  ~FreeTypeLibrary() {
    if (library) FT_Done_FreeType(library);
  }
};

// Never destroyed: faces held by static fonts close through it at exit.
FreeTypeLibrary& Library() {
  static FreeTypeLibrary* lib = new FreeTypeLibrary;
  return *lib;
}

FT_Face Ft(void* face) { return static_cast<FT_Face>(face); }

// --- outline decomposition in design units ---

struct OutlineBuilder {
  // Points and types grow in step, one type for each point, so an index means the same in both
  // lists.
  GlyphOutline& out;
  // Where the last segment ended. ConicTo needs it as the start of its curve.
  GlyphOutline::Vec current;
  void MoveTo(GlyphOutline::Vec p) {
    out.points.push_back(p);
    out.types.push_back(PT_MOVETO);
    current = p;
  }
  void LineTo(GlyphOutline::Vec p) {
    out.points.push_back(p);
    out.types.push_back(PT_LINETO);
    current = p;
  }
  void CubicTo(GlyphOutline::Vec c1, GlyphOutline::Vec c2, GlyphOutline::Vec p) {
    out.points.insert(out.points.end(), {c1, c2, p});
    out.types.insert(out.types.end(), {PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO});
    current = p;
  }
  // A quadratic segment is a cubic one with its control points two thirds of the way from each
  // end to the quadratic control point: the same curve, not an approximation.
  void ConicTo(GlyphOutline::Vec q, GlyphOutline::Vec p) {
    // From (0,0) by control (30,60) to (60,0), the cubic controls become (20,40) and (40,40).
    const GlyphOutline::Vec c1{current.x + 2.0 / 3.0 * (q.x - current.x), current.y + 2.0 / 3.0 * (q.y - current.y)};
    const GlyphOutline::Vec c2{p.x + 2.0 / 3.0 * (q.x - p.x), p.y + 2.0 / 3.0 * (q.y - p.y)};
    CubicTo(c1, c2, p);
  }
  void Close() {
    // The closing mark is a flag added to the last point's type. A contour of a lone move has no
    // segment to carry it and is left unmarked.
    if (!out.types.empty() && out.types.back() != PT_MOVETO) out.types.back() |= PT_CLOSEFIGURE;
  }
};

// Walks the contours as FreeType's own decomposition does, but in doubles, so that implied
// on-curve points between two quadratic controls keep their half units.
void DecomposeOutline(const FT_Outline& outline, GlyphOutline& out) {
  OutlineBuilder b{out, {}};
  auto vec = [&](int i) { return GlyphOutline::Vec{static_cast<double>(outline.points[i].x), static_cast<double>(outline.points[i].y)}; };
  auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[i]); };
  // Between 3 and 4 this gives 3.5, where integer division would give 3.
  auto mid = [](GlyphOutline::Vec a, GlyphOutline::Vec c) { return GlyphOutline::Vec{(a.x + c.x) / 2, (a.y + c.y) / 2}; };
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    // The contour table stores the index of each contour's last point. An index that runs
    // backwards or past the points ends the walk, keeping the contours already written.
    int last = outline.contours[c];
    if (last < first || last >= outline.n_points) break;
    GlyphOutline::Vec start = vec(first);
    int i = first;
    // A contour may begin with a quadratic control. It then starts from its last point if that is
    // on the curve, which is taken off the end so that it is not drawn twice, or else from the
    // middle of the first and last controls. The index stays on the first point, as that control
    // is still to be drawn.
    if (tag(first) == FT_CURVE_TAG_CONIC) {
      if (tag(last) == FT_CURVE_TAG_ON) {
        start = vec(last);
        --last;
      } else {
        start = mid(vec(first), vec(last));
      }
    } else {
      // The first point is the start itself, so the walk goes on from the second.
      ++i;
    }
    b.MoveTo(start);
    bool closedByCurve = false;
    while (i <= last) {
      const int t = tag(i);
      if (t == FT_CURVE_TAG_ON) {
        b.LineTo(vec(i));
        ++i;
      } else if (t == FT_CURVE_TAG_CONIC) {
        GlyphOutline::Vec control = vec(i);
        ++i;
        // Two quadratic controls in a row imply an on-curve point halfway between them: controls
        // (10,0) and (20,10) meet at (15,5). The loop emits one curve for each control until a
        // real on-curve point ends the run.
        for (;;) {
          // The controls ran to the end of the contour, so the last curve returns to the start
          // point.
          if (i > last) {
            b.ConicTo(control, start);
            closedByCurve = true;
            break;
          }
          if (tag(i) == FT_CURVE_TAG_ON) {
            b.ConicTo(control, vec(i));
            ++i;
            break;
          }
          const GlyphOutline::Vec next = vec(i);
          b.ConicTo(control, mid(control, next));
          control = next;
          ++i;
        }
        if (closedByCurve) break;
      } else {  // cubic: two controls, then an on-curve point or the start
        // A cubic control without its partner ends this contour; the segments before it are kept
        // and closed.
        if (i + 1 > last || tag(i + 1) != FT_CURVE_TAG_CUBIC) break;
        const GlyphOutline::Vec c1 = vec(i), c2 = vec(i + 1);
        i += 2;
        if (i <= last) {
          b.CubicTo(c1, c2, vec(i));
          ++i;
        } else {
          b.CubicTo(c1, c2, start);
          break;
        }
      }
    }
    b.Close();
    // Read from the table again because `last` may have been stepped back above.
    first = outline.contours[c] + 1;
  }
}

// --- the vertical substitutes of the glyph substitution table ---

// Reads big-endian fields; out of range reads give 0. `budget` bounds the work a table can ask
// for (offsets may point many records at one large coverage table).
struct Reader {
  std::span<const std::uint8_t> d;
  // Mutable and shared by all the helpers, which take the reader by const reference. Once it falls
  // below zero every later Spend fails, so the whole table is bounded, not just one list.
  mutable long budget = 1L << 13;  // vertical forms number in the hundreds
  // Written as a subtraction after the first test so that a huge offset cannot wrap round: `at +
  // n` might come out small and pass.
  bool ok(std::size_t at, std::size_t n) const { return at <= d.size() && n <= d.size() - at; }
  unsigned U16(std::size_t at) const { return ok(at, 2) ? (d[at] << 8) | d[at + 1] : 0; }
  std::uint32_t U32(std::size_t at) const { return ok(at, 4) ? (std::uint32_t{U16(at)} << 16) | U16(at + 2) : 0; }
  bool Spend(long n = 1) const { return (budget -= n) >= 0; }
};

// Lists the glyphs a coverage table names, from a plain list (format 1) or from ranges (format 2);
// another format gives none. The order matters, as SingleSubstitution pairs the glyph at position
// i with the substitute at position i.
std::vector<unsigned> CoverageGlyphs(const Reader& r, std::size_t at) {
  std::vector<unsigned> glyphs;
  const unsigned format = r.U16(at);
  if (format == 1) {
    const unsigned n = r.U16(at + 2);
    for (unsigned i = 0; i < n && r.ok(at + 4 + 2 * i, 2) && r.Spend(); ++i) glyphs.push_back(r.U16(at + 4 + 2 * i));
  } else if (format == 2) {
    const unsigned n = r.U16(at + 2);
    for (unsigned i = 0; i < n; ++i) {
      const std::size_t rec = at + 4 + 6 * i;
      if (!r.ok(rec, 6)) break;
      const unsigned first = r.U16(rec), last = r.U16(rec + 2);
      // The whole range is paid for before it is expanded. One larger than what remains of the
      // budget is skipped and leaves the budget below zero, which stops the later ones as well.
      if (last < first || !r.Spend(last - first + 1)) continue;
      for (unsigned g = first; g <= last; ++g) glyphs.push_back(g);
    }
  }
  return glyphs;
}

// Adds the pairs of one substitution subtable to the map. Since emplace leaves an existing entry
// alone, the first subtable to name a glyph decides its substitute.
void SingleSubstitution(const Reader& r, std::size_t at, std::unordered_map<unsigned, unsigned>& map) {
  const unsigned format = r.U16(at);
  if (format != 1 && format != 2) return;
  const std::vector<unsigned> covered = CoverageGlyphs(r, at + r.U16(at + 2));
  if (format == 1) {
    // The difference is a signed 16-bit number read as unsigned, and the mask makes the sum wrap.
    // For glyph 500 and 0xFFF6 (minus 10), 500 + 65526 = 66026, which masks to 490.
    const unsigned delta = r.U16(at + 4);
    for (unsigned g : covered) map.emplace(g, (g + delta) & 0xFFFF);
  } else {
    const unsigned n = r.U16(at + 4);
    for (unsigned i = 0; i < covered.size() && i < n && r.ok(at + 6 + 2 * i, 2); ++i)
      map.emplace(covered[i], r.U16(at + 6 + 2 * i));
  }
}

}  // namespace

// Collects the glyph pairs for vertical writing in three steps: find the features by tag, gather
// the lookups they point to, then read those lookups' single substitutions. Features are taken
// whatever script or language they belong to. A table that is too short or has no such feature
// gives an empty map.
std::unordered_map<unsigned, unsigned> ReadVerticalSubstitutes(std::span<const std::uint8_t> gsub) {
  std::unordered_map<unsigned, unsigned> map;
  const Reader r{gsub};
  if (!r.ok(0, 10)) return map;
  const std::size_t features = r.U16(6), lookups = r.U16(8);
  std::vector<unsigned> lookupIndices;
  // The "vert" features are consulted only when "vrt2" yielded no lookup.
  for (const char* wanted : {"vrt2", "vert"}) {
    const unsigned n = r.U16(features);
    for (unsigned i = 0; i < n; ++i) {
      // A feature record is six bytes: a four-letter tag and an offset counted from the start of
      // the feature list.
      const std::size_t rec = features + 2 + 6 * i;
      if (!r.ok(rec, 6)) break;
      // This reads the span directly, past the reader's checks, so it has to follow the range test
      // above.
      if (std::string(reinterpret_cast<const char*>(&gsub[rec]), 4) != wanted) continue;
      const std::size_t feature = features + r.U16(rec + 4);
      const unsigned count = r.U16(feature + 2);
      for (unsigned k = 0; k < count && r.ok(feature + 4 + 2 * k, 2) && r.Spend(); ++k)
        lookupIndices.push_back(r.U16(feature + 4 + 2 * k));
    }
    if (!lookupIndices.empty()) break;
  }
  // Several scripts usually point to the same lookup, so repeats are dropped. Ascending order is
  // the order in which lookups apply, and the earliest one wins in the map.
  std::sort(lookupIndices.begin(), lookupIndices.end());
  lookupIndices.erase(std::unique(lookupIndices.begin(), lookupIndices.end()), lookupIndices.end());
  const unsigned lookupCount = r.U16(lookups);
  for (unsigned index : lookupIndices) {
    if (index >= lookupCount) continue;
    const std::size_t lookup = lookups + r.U16(lookups + 2 + 2 * index);
    const unsigned type = r.U16(lookup);
    const unsigned subtables = r.U16(lookup + 4);
    for (unsigned s = 0; s < subtables && r.ok(lookup + 6 + 2 * s, 2) && r.Spend(); ++s) {
      std::size_t sub = lookup + r.U16(lookup + 6 + 2 * s);
      unsigned subType = type;
      if (type == 7 && r.U16(sub) == 1) {  // extension: the real subtable lies further on
        subType = r.U16(sub + 2);
        sub += r.U32(sub + 4);
      }
      // Other kinds of substitution, such as ligatures or contextual ones, do not map one glyph to
      // one glyph and are passed over.
      if (subType == 1) SingleSubstitution(r, sub, map);
    }
  }
  return map;
}

namespace {

std::u16string FromFc(const FcChar8* s) { return s ? FromUtf8(reinterpret_cast<const char*>(s)) : std::u16string(); }

// Whether a family name answers to an asked face name. A face name holds at most
// kMaxFaceNameLength characters, so a longer family answers to its name cut to that length.
bool NameAnswers(std::u16string_view familyName, std::u16string_view asked) {
  // An asked name of 31 characters matches a 35-character family on its first 31. An asked name of
  // 30 has not been cut, so it must match the whole family name.
  if (asked.size() == kMaxFaceNameLength && familyName.size() > kMaxFaceNameLength)
    familyName = familyName.substr(0, kMaxFaceNameLength);
  return EqualsNoCase(familyName, asked);
}

}  // namespace

// --- FontFace ---

std::shared_ptr<const FontFace> FontFace::Open(const std::string& file, int index) {
  FreeTypeLibrary& lib = Library();
  FT_Face face = nullptr;
  {
    // The lock ends with this block. The early return below destroys the new FontFace, whose
    // destructor takes the same mutex and would block if it were still held here.
    std::lock_guard lock(lib.mutex);
    if (!lib.library || FT_New_Face(lib.library, file.c_str(), index, &face) != 0) return nullptr;
  }
  std::shared_ptr<FontFace> f(new FontFace());
  f->ftFace_ = face;  // closed by the destructor from here on
  // The metrics below are read from sfnt tables and scaled by the em, so bitmap-only faces, other
  // formats and a zero em are refused.
  if (!FT_IS_SCALABLE(face) || !FT_IS_SFNT(face) || face->units_per_EM == 0) return nullptr;
  f->file_ = file;
  f->index_ = index;
  f->family_ = FromUtf8(face->family_name ? face->family_name : "");
  f->style_ = FromUtf8(face->style_name ? face->style_name : "");
  // A style of "Regular" is left out of the full name, while "Bold" gives "Liberation Sans Bold".
  // OpenFace replaces this with the fontconfig name where there is one.
  f->fullName_ = f->style_.empty() || f->style_ == u"Regular" ? f->family_ : f->family_ + u" " + f->style_;
  // When a face has both a Unicode and a symbol character map, the symbol map is selected. symbol_
  // also tells GlyphIndex to try the private range that such maps use.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) f->symbol_ = true;
  } else {
    for (int i = 0; i < face->num_charmaps; ++i)
      if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) f->symbol_ = true;
    if (f->symbol_) FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
  }

  FaceTables& t = f->tables_;
  t.unitsPerEm = face->units_per_EM;
  t.xMin = face->bbox.xMin;
  t.yMin = face->bbox.yMin;
  t.xMax = face->bbox.xMax;
  t.yMax = face->bbox.yMax;
  t.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  t.fixedPitch = FT_IS_FIXED_WIDTH(face);
  t.hasVerticalMetrics = FT_HAS_VERTICAL(face);
  // FT_Get_Sfnt_Table gives null for an absent table, and the fields it would fill keep their
  // defaults until the fallbacks below. The pointers belong to the face and are not freed here.
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
    t.hheaAscender = hhea->Ascender;
    t.hheaDescender = hhea->Descender;
    t.hheaLineGap = hhea->Line_Gap;
    t.advanceWidthMax = hhea->advance_Width_Max;
  }
  if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST))) {
    t.underlinePosition = post->underlinePosition;
    t.underlineThickness = post->underlineThickness;
    // The table holds degrees in 16.16 fixed point and the field tenths of a degree: -786432 is
    // -12 degrees and becomes -120.
    t.italicAngle = static_cast<int>(std::lround(post->italicAngle / 65536.0 * 10));
    t.fixedPitch = t.fixedPitch || post->isFixedPitch != 0;
  }
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF.
  if (os2 && os2->version != 0xFFFF) {
    t.winAscent = os2->usWinAscent;
    t.winDescent = os2->usWinDescent;
    t.typoAscender = os2->sTypoAscender;
    t.typoDescender = os2->sTypoDescender;
    t.typoLineGap = os2->sTypoLineGap;
    t.xAvgCharWidth = os2->xAvgCharWidth;
    t.strikeoutSize = os2->yStrikeoutSize;
    t.strikeoutPosition = os2->yStrikeoutPosition;
    t.weightClass = os2->usWeightClass;
    t.fsSelection = os2->fsSelection;
    t.fsType = os2->fsType;
    t.firstChar = os2->usFirstCharIndex;
    t.lastChar = os2->usLastCharIndex;
    // Cap height and x-height entered the table with version 2; reading them from an older one
    // would give no real values.
    if (os2->version >= 2) {
      t.capHeight = os2->sCapHeight;
      t.xHeight = os2->sxHeight;
    }
  } else {
    // Without an OS/2 table the horizontal header stands in for the Windows metrics.
    t.winAscent = t.typoAscender = t.hheaAscender;
    // The header's descender is negative below the baseline, while the Windows descent counts
    // downwards as a positive number, hence the sign change: -434 becomes 434.
    t.winDescent = -t.hheaDescender;
    t.typoDescender = t.hheaDescender;
    t.typoLineGap = t.hheaLineGap;
    t.strikeoutSize = t.underlineThickness;
    t.strikeoutPosition = t.unitsPerEm * 5 / 18;
    t.weightClass = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
  }
  // Later code needs a cell height above zero. If the Windows pair gives none, the horizontal
  // header is tried, and after it a split of the em: 2048 units become 1638 above and 410 below
  // the baseline.
  if (t.winAscent + t.winDescent <= 0) {
    t.winAscent = t.hheaAscender;
    t.winDescent = -t.hheaDescender;
  }
  if (t.winAscent + t.winDescent <= 0) {
    t.winAscent = t.unitsPerEm * 4 / 5;
    t.winDescent = t.unitsPerEm - t.winAscent;
  }
  if (t.xAvgCharWidth <= 0) t.xAvgCharWidth = t.unitsPerEm / 2;
  if (t.underlineThickness <= 0) t.underlineThickness = std::max(1, t.unitsPerEm / 20);
  // Must come after the underline thickness has been made positive, since it falls back on that
  // value.
  if (t.strikeoutSize <= 0) t.strikeoutSize = t.underlineThickness;

  FT_ULong length = 0;
  // The first call passes no buffer and only asks for the length; the second fills a buffer of
  // that size. A missing, empty or oversized table (64 MiB or more) leaves the face without
  // vertical substitutes, and it still opens.
  if (FT_Load_Sfnt_Table(face, TTAG_GSUB, 0, nullptr, &length) == 0 && length > 0 && length < (64u << 20)) {
    std::vector<FT_Byte> gsub(length);
    if (FT_Load_Sfnt_Table(face, TTAG_GSUB, 0, gsub.data(), &length) == 0)
      f->vertical_ = ReadVerticalSubstitutes(std::span<const std::uint8_t>(gsub.data(), gsub.size()));
  }
  return f;
}

FontFace::~FontFace() {
  if (ftFace_) {
    // Closing changes the library's shared state, so the last reference to a face must not be
    // dropped by code that already holds this lock.
    std::lock_guard lock(Library().mutex);
    FT_Done_Face(Ft(ftFace_));
  }
}

unsigned FontFace::GlyphIndex(char32_t c) const {
  // Guards both the cache and the FT_Face, which must not be used from two threads at once. The
  // other methods that touch the handle take the same lock.
  std::lock_guard lock(mutex_);
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  unsigned g = FT_Get_Char_Index(Ft(ftFace_), c);
  // Symbol maps usually keep their characters at 0xF000 to 0xF0FF, so 'A' (0x41) is tried again as
  // 0xF041.
  if (g == 0 && symbol_ && c >= 0x20 && c <= 0xFF) g = FT_Get_Char_Index(Ft(ftFace_), 0xF000 | c);
  // A missing character is remembered as glyph 0, so it is not looked up again.
  glyphs_.emplace(c, g);
  return g;
}

unsigned FontFace::VerticalGlyph(unsigned glyph) const {
  // Needs no lock: vertical_ is filled in Open, before the face is handed out. A glyph without a
  // vertical form stands for itself.
  auto it = vertical_.find(glyph);
  return it == vertical_.end() ? glyph : it->second;
}

int FontFace::Advance(unsigned glyph) const {
  std::lock_guard lock(mutex_);
  if (auto it = advances_.find(glyph); it != advances_.end()) return it->second;
  FT_Fixed advance = 0;
  // With FT_LOAD_NO_SCALE the result is in whole design units rather than 16.16 pixels, so a plain
  // cast is enough. A glyph that fails counts as 0 wide, and that is cached too.
  const int a = FT_Get_Advance(Ft(ftFace_), glyph, FT_LOAD_NO_SCALE, &advance) != 0 ? 0 : static_cast<int>(advance);
  advances_.emplace(glyph, a);
  return a;
}

int FontFace::VerticalAdvance(unsigned glyph) const {
  // Without vertical metrics each glyph advances by one em; a failing query below falls back to
  // the same value.
  if (!tables_.hasVerticalMetrics) return tables_.unitsPerEm;
  std::lock_guard lock(mutex_);
  if (auto it = verticalAdvances_.find(glyph); it != verticalAdvances_.end()) return it->second;
  FT_Fixed advance = 0;
  const int a = FT_Get_Advance(Ft(ftFace_), glyph, FT_LOAD_NO_SCALE | FT_LOAD_VERTICAL_LAYOUT, &advance) != 0
                    ? tables_.unitsPerEm
                    : static_cast<int>(advance);
  verticalAdvances_.emplace(glyph, a);
  return a;
}

std::shared_ptr<const GlyphOutline> FontFace::Outline(unsigned glyph, bool embolden) const {
  // The top bit separates the emboldened outline from the plain one: glyph 36 has key 36 plain and
  // 0x80000024 in bold.
  const unsigned key = glyph | (embolden ? 0x80000000u : 0);
  std::lock_guard lock(mutex_);
  auto it = outlines_.find(key);
  if (it != outlines_.end()) return it->second;
  // Starts empty and is cached even if loading fails, so callers get an empty outline rather than
  // null.
  auto outline = std::make_shared<GlyphOutline>();
  FT_Face face = Ft(ftFace_);
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM) == 0 &&
      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Alters the outline in the face's glyph slot, which is harmless to the next caller because
    // each load fills the slot afresh. The strength is in design units, as the outline is unscaled
    // here.
    if (embolden) FT_Outline_EmboldenXY(&face->glyph->outline, EmboldenStrength(), EmboldenStrength());
    DecomposeOutline(face->glyph->outline, *outline);
  }
  outlines_.emplace(key, outline);
  return outline;
}

std::size_t FontFace::HintedKeyHash::operator()(const HintedKey& k) const {
  std::size_t h = k.glyph;
  // The two flags are packed into one number from 0 to 3, so each combination hashes differently.
  for (int v : {k.form.xPpem64, k.form.yPpem64, k.form.escapement, int(k.form.oblique) * 2 + int(k.form.embolden)})
    h = h * 1000003u ^ static_cast<std::size_t>(v);
  return h;
}

namespace {

// Glyph masks are small at the sizes device text is drawn in; a face drawn in very many sizes
// and turns starts its cache again rather than growing without end.
constexpr std::size_t kMaxHintedGlyphs = 16384;

FT_Fixed ToFixed16(double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); }

// The runs of set bits of a one-bit-a-pixel bitmap, row by row.
Region MaskRegion(const FT_Bitmap& bitmap, int left, int top) {
  std::vector<std::vector<Region::Span>> rows(bitmap.rows);
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    // The cast comes before the multiplication because pitch is signed and negative for bitmaps
    // stored bottom up; in unsigned arithmetic the offset would wrap.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    int runStart = -1;
    // Goes one step past the last column, where `set` is false without reading the row, so that a
    // run touching the right edge is closed too. With left = 5, bits 01100000 give the span 6 to
    // 8, its end exclusive.
    for (unsigned x = 0; x <= bitmap.width; ++x) {
      const bool set = x < bitmap.width && (row[x >> 3] & (0x80 >> (x & 7)));
      if (set && runStart < 0) runStart = static_cast<int>(x);
      if (!set && runStart >= 0) {
        rows[y].push_back(Region::Span{left + runStart, left + static_cast<int>(x)});
        runStart = -1;
      }
    }
  }
  // FreeType counts the bitmap's top upwards from the baseline, the region's rows count downwards:
  // a top of 12 puts the first row at -12.
  return Region::FromRows(-top, rows);
}

}  // namespace

std::shared_ptr<const Region> FontFace::HintedGlyph(unsigned glyph, const HintedForm& form) const {
  const HintedKey key{glyph, form};
  std::lock_guard lock(mutex_);
  if (auto it = hinted_.find(key); it != hinted_.end()) return it->second;
  // Stays empty if the size is not positive or any FreeType step fails, and is cached like that,
  // so a glyph that cannot be drawn is tried only once while the cache lasts.
  auto pixels = std::make_shared<Region>();
  FT_Face face = Ft(ftFace_);
  // Sizes are in 64ths, and at 72 dpi a point equals a pixel, so 12 pixels are passed as 768. The
  // size set here stays on the face, but the other methods load with FT_LOAD_NO_SCALE and do not
  // depend on it.
  if (form.xPpem64 > 0 && form.yPpem64 > 0 && FT_Set_Char_Size(face, form.xPpem64, form.yPpem64, 72, 72) == 0 &&
      FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) == 0 &&
      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline& outline = face->glyph->outline;
    if (form.embolden) {
      // Unlike in Outline, the glyph is already scaled, so the strength is converted from design
      // units to 64ths of a pixel. A strength of 64 units in an em of 2048 at size 768 would give
      // 24.
      const double perUnit = 1.0 / tables_.unitsPerEm;
      FT_Outline_EmboldenXY(&outline, static_cast<FT_Pos>(std::lround(EmboldenStrength() * perUnit * form.xPpem64)),
                            static_cast<FT_Pos>(std::lround(EmboldenStrength() * perUnit * form.yPpem64)));
    }
    // The slant and the turn apply to the hinted outline, as hinting works on upright glyphs.
    const double shear = form.oblique ? kObliqueShear : 0;
    // The remainder keeps the sign of the angle, so negative turns are brought into 0 to 3599:
    // -900 becomes 2700.
    int e = form.escapement % 3600;
    if (e < 0) e += 3600;
    double c = 1, sn = 0;
    switch (e) {
      case 0: break;
      case 900: c = 0; sn = 1; break;
      case 1800: c = -1; break;
      case 2700: c = 0; sn = -1; break;
      default: c = std::cos(e * 3.141592653589793 / 1800.0); sn = std::sin(e * 3.141592653589793 / 1800.0);
    }
    if (shear != 0 || e != 0) {
      // The slant is applied first and the turn after it, combined in one matrix with y pointing
      // up. At 900 without slant the matrix takes (10,0) to (0,10), a quarter turn
      // counter-clockwise.
      FT_Matrix m{ToFixed16(c), ToFixed16(c * shear - sn), ToFixed16(sn), ToFixed16(sn * shear + c)};
      FT_Outline_Transform(&outline, &m);
    }
    // Rendering replaces the slot's outline with a bitmap, so every change to the outline has to
    // be made before this.
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0 && face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
      *pixels = MaskRegion(face->glyph->bitmap, face->glyph->bitmap_left, face->glyph->bitmap_top);
  }
  // Regions already handed out survive the clearing, as their holders share ownership.
  if (hinted_.size() >= kMaxHintedGlyphs) hinted_.clear();
  hinted_.emplace(key, pixels);
  return pixels;
}

// --- FontDatabase ---

namespace {

struct CharSetLanguages {
  int charSet;
  std::vector<std::string> languages;
};

// What a character set stands for: the languages a face must cover to be listed under it.
const std::vector<CharSetLanguages>& CharSetTable() {
  // The OEM, Macintosh and symbol sets have no row, as CharSetsOf decides them by characters or
  // marks. Hangul and Johab both stand for "ko", so a Korean face is listed under both.
  static const std::vector<CharSetLanguages> table = {
      {ANSI_CHARSET, {"en", "de", "fr"}},
      {EASTEUROPE_CHARSET, {"pl", "cs", "hu"}},
      {RUSSIAN_CHARSET, {"ru"}},
      {GREEK_CHARSET, {"el"}},
      {TURKISH_CHARSET, {"tr"}},
      {HEBREW_CHARSET, {"he"}},
      {ARABIC_CHARSET, {"ar"}},
      {BALTIC_CHARSET, {"lt", "lv"}},
      {VIETNAMESE_CHARSET, {"vi"}},
      {THAI_CHARSET, {"th"}},
      {SHIFTJIS_CHARSET, {"ja"}},
      {HANGUL_CHARSET, {"ko"}},
      {JOHAB_CHARSET, {"ko"}},
      {GB2312_CHARSET, {"zh-cn"}},
      {CHINESEBIG5_CHARSET, {"zh-tw"}},
  };
  return table;
}

// Characters that the OEM (code page 437) and Macintosh character sets add to the Western ones.
constexpr char32_t kOemChars[] = {0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x2551, 0x2591, 0x2592, 0x2593, 0x00C7};
constexpr char32_t kMacChars[] = {0x2202, 0x220F, 0x2211, 0x03C0, 0x2126, 0x221A, 0x222B, 0x2248, 0x2260, 0x2264,
                                  0x2265, 0x25CA, 0xFB01, 0xFB02};

// A PostScript outline face with a built-in encoding of its own instead of the standard Latin one
// is made for symbols (faces with a symbol character map fontconfig marks itself). Such faces put
// their symbols on the ASCII codes, which is why the languages fontconfig derives from their
// characters say nothing about them.
bool IsSymbolFace(const std::string& file, int index) {
  FreeTypeLibrary& lib = Library();
  // Held from opening to closing, since both go through the library. A file that does not open
  // counts as not being a symbol face.
  std::lock_guard lock(lib.mutex);
  FT_Face face = nullptr;
  if (!lib.library || FT_New_Face(lib.library, file.c_str(), index, &face) != 0) return false;
  bool symbol = false;
  for (int i = 0; i < face->num_charmaps; ++i)
    symbol = symbol || face->charmaps[i]->encoding == FT_ENCODING_ADOBE_CUSTOM;
  FT_Done_Face(face);
  return symbol;
}

// Works out under which character sets a scanned face is listed. The result has at least one
// member, and a symbol face is listed as symbol alone, whatever languages it claims.
std::set<int> CharSetsOf(FcPattern* font, const std::string& file, int index) {
  std::set<int> sets;
  FcBool symbol = FcFalse;
  if (FcPatternGetBool(font, FC_SYMBOL, 0, &symbol) == FcResultMatch && symbol) {
    sets.insert(SYMBOL_CHARSET);
    return sets;
  }
  FcLangSet* langs = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs) {
    for (const CharSetLanguages& entry : CharSetTable()) {
      bool all = true;
      // Only an exact match counts. For a face that has just zh-tw, asking for zh-cn yields a
      // "different territory" answer, which keeps simplified and traditional Chinese apart.
      for (const std::string& lang : entry.languages)
        all = all && FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang.c_str())) == FcLangEqual;
      if (all) sets.insert(entry.charSet);
    }
  }
  FcCharSet* chars = nullptr;
  // The OEM and Macintosh sets extend the Western letters, so they are considered only for faces
  // already listed as ANSI.
  if (sets.count(ANSI_CHARSET) && FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch && chars) {
    auto hasAll = [&](auto& list) {
      return std::all_of(std::begin(list), std::end(list), [&](char32_t c) { return FcCharSetHasChar(chars, c) != 0; });
    };
    if (hasAll(kOemChars)) sets.insert(OEM_CHARSET);
    if (hasAll(kMacChars)) sets.insert(MAC_CHARSET);
  }
  // Only faces that are not plainly Western are opened to look for the symbol marks.
  if (!sets.count(ANSI_CHARSET) && IsSymbolFace(file, index)) return {SYMBOL_CHARSET};
  // A face whose script no character set stands for is listed as a Western one, as faces that
  // declare no known code page are.
  if (sets.empty()) sets.insert(ANSI_CHARSET);
  return sets;
}

// The views refer to string literals, which last as long as the process; a row built from
// temporary strings would be left pointing at freed memory.
struct Substitute {
  std::vector<std::u16string_view> names;        // asked-for faces (compared without case)
  std::vector<std::u16string_view> candidates;   // installed families to try, in order
  int coverCharSet;                              // else a face covering this character set
  bool serif;
};

// Faces that label files and dialogs name, served by metric-compatible or same-script faces.
const std::vector<Substitute>& Substitutes() {
  // Rows are searched from the top and candidates from the left, so order is preference. The names
  // used by the stock fonts ("System", "MS Shell Dlg", "MS Sans Serif", "Courier New") appear
  // here, which gives those fonts a face where the named ones are not installed.
  static const std::vector<Substitute> table = {
      {{u"Arial", u"Helvetica", u"MS Sans Serif", u"Microsoft Sans Serif", u"MS Shell Dlg", u"MS Shell Dlg 2",
        u"System", u"Tahoma", u"Verdana", u"Segoe UI", u"Arial Unicode MS"},
       {u"Liberation Sans", u"Arimo", u"DejaVu Sans"}, ANSI_CHARSET, false},
      {{u"Arial Narrow"}, {u"Liberation Sans Narrow", u"Liberation Sans", u"DejaVu Sans Condensed"}, ANSI_CHARSET, false},
      {{u"Times New Roman", u"Times", u"MS Serif", u"Georgia", u"Century"},
       {u"Liberation Serif", u"Tinos", u"DejaVu Serif"}, ANSI_CHARSET, true},
      {{u"Courier New", u"Courier", u"Lucida Console", u"Consolas", u"Fixedsys", u"Terminal"},
       {u"Liberation Mono", u"Cousine", u"DejaVu Sans Mono"}, ANSI_CHARSET, false},
      {{u"MS Gothic", u"MS UI Gothic", u"Meiryo", u"Meiryo UI", u"Yu Gothic", u"Yu Gothic UI", u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF",
        u"\u30E1\u30A4\u30EA\u30AA", u"\u6E38\u30B4\u30B7\u30C3\u30AF", u"MS PGothic", u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF"},
       {u"IPAGothic", u"IPAexGothic", u"Noto Sans CJK JP", u"Noto Sans JP", u"TakaoGothic", u"VL Gothic"},
       SHIFTJIS_CHARSET, false},
      {{u"MS Mincho", u"MS PMincho", u"Yu Mincho", u"\uFF2D\uFF33 \u660E\u671D", u"\uFF2D\uFF33 \uFF30\u660E\u671D",
        u"\u6E38\u660E\u671D"},
       {u"IPAMincho", u"IPAexMincho", u"Noto Serif CJK JP", u"Noto Serif JP", u"TakaoMincho"}, SHIFTJIS_CHARSET, true},
  };
  return table;
}

// Judges by the family name alone: "DejaVu Serif" and the Mincho faces count as serif, "MS Sans
// Serif" does not because it also contains "sans", and a name that gives no hint, such as "Tinos",
// counts as sans.
bool LooksSerif(std::u16string_view family) {
  const std::u16string lower = ToLower(family);
  if (lower.find(u"mincho") != std::u16string::npos || family.find(u"\u660E\u671D") != std::u16string_view::npos) return true;
  return lower.find(u"serif") != std::u16string::npos && lower.find(u"sans") == std::u16string::npos;
}

}  // namespace

std::vector<std::u16string_view> FontDatabase::SubstituteFamilies(std::u16string_view face) {
  // The name is compared whole, so one with a leading "@" finds no row and yields an empty list.
  const std::u16string asked = ToLower(face);
  for (const Substitute& s : Substitutes())
    for (std::u16string_view name : s.names)
      if (ToLower(name) == asked) return s.candidates;
  return {};
}

std::vector<std::u16string_view> FontDatabase::ListedNames(std::u16string_view face) {
  // The first entry is a view of the caller's own text, so the list must not outlive it.
  std::vector<std::u16string_view> names{face};
  for (std::u16string_view family : SubstituteFamilies(face)) names.push_back(family);
  return names;
}

FontDatabase& FontDatabase::Instance() {
  static FontDatabase* db = new FontDatabase;  // outlives every font that points into it
  return *db;
}

FontDatabase::FontDatabase() { Scan(); }

// Runs from the constructor, before any lookup, and so takes no lock. The lookups pass around
// pointers into fonts_, so the list must not change once this has finished.
void FontDatabase::Scan() {
  FcInit();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_WEIGHT, FC_SLANT,
                                          FC_LANG, FC_FONTFORMAT, FC_CHARSET, FC_SYMBOL, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      FcChar8* format = nullptr;
      if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) continue;
      const std::string fmt = reinterpret_cast<const char*>(format);
      if (fmt != "TrueType" && fmt != "CFF") continue;  // outline faces of the sfnt kind only
      Installed f;
      FcChar8* s = nullptr;
      if (FcPatternGetString(font, FC_FILE, 0, &s) != FcResultMatch) continue;
      f.file = reinterpret_cast<const char*>(s);
      FcPatternGetInteger(font, FC_INDEX, 0, &f.index);
      if (f.index >> 16) continue;  // named instances of variable fonts are not separate faces here
      // A face can carry its family name in several languages. All of them answer to a lookup,
      // while the first is the one used for sorting and listing.
      for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &s) == FcResultMatch; ++k) f.families.push_back(FromFc(s));
      if (f.families.empty()) continue;
      f.family = f.families.front();
      if (FcPatternGetString(font, FC_STYLE, 0, &s) == FcResultMatch) f.style = FromFc(s);
      if (FcPatternGetString(font, FC_FULLNAME, 0, &s) == FcResultMatch) f.fullName = FromFc(s);
      else f.fullName = f.family;
      // A face that states no weight counts as regular. fontconfig has a weight scale of its own,
      // converted below to the 100 to 1000 scale of descriptions: its 80 becomes 400 and its 200
      // becomes 700.
      double weight = FC_WEIGHT_REGULAR;
      FcPatternGetDouble(font, FC_WEIGHT, 0, &weight);
      f.weight = FcWeightToOpenType(static_cast<int>(weight));
      int slant = FC_SLANT_ROMAN;
      FcPatternGetInteger(font, FC_SLANT, 0, &slant);
      // Oblique faces count as italic as well.
      f.italic = slant != FC_SLANT_ROMAN;
      f.charSets = CharSetsOf(font, f.file, f.index);
      fonts_.push_back(std::move(f));
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // A stable order: by family, then by file (the same file can be reached by two paths).
  std::sort(fonts_.begin(), fonts_.end(), [](const Installed& a, const Installed& b) {
    // The index settles ties between faces of one collection file. Enumerate needs the faces of a
    // family side by side, and the searches below give equal costs to the earlier face.
    if (a.family != b.family) return a.family < b.family;
    if (a.file != b.file) return a.file < b.file;
    return a.index < b.index;
  });
}

// Picks the installed style of a family nearest to the asked weight and slant, or null if no
// family has that name. The comparison is strict, so the first of two equal faces in sorted order
// wins.
const FontDatabase::Installed* FontDatabase::FindFamily(std::u16string_view family, int weight, bool italic) const {
  const Installed* best = nullptr;
  int bestCost = 0;
  for (const Installed& f : fonts_) {
    if (std::none_of(f.families.begin(), f.families.end(), [&](const std::u16string& n) { return NameAnswers(n, family); }))
      continue;
    // Style distance: a wrong slant weighs more than any weight difference.
    int cost = std::abs(f.weight - weight) + (f.italic != italic ? 2000 : 0);
    // Asked for 700, a 600 face costs 100 + 50 = 150 and an 800 face costs 100, so 800 wins;
    // against a 900 face at 200 the 600 face would win.
    if (weight > 400 && f.weight < weight) cost += 50;  // bold asked: prefer heavier over lighter
    if (!best || cost < bestCost) {
      best = &f;
      bestCost = cost;
    }
  }
  return best;
}

const FontDatabase::Installed* FontDatabase::FindCovering(int charSet, bool serif, int weight, bool italic) const {
  const Installed* best = nullptr;
  int bestCost = 0;
  for (const Installed& f : fonts_) {
    if (!f.charSets.count(charSet)) continue;
    // The penalties rank the criteria: serif or sans first, then slant, then weight. For an
    // upright sans, an italic sans (2000) is still preferred to an upright serif (5000).
    int cost = std::abs(f.weight - weight) + (f.italic != italic ? 2000 : 0) + (LooksSerif(f.family) != serif ? 5000 : 0);
    if (!best || cost < bestCost) {
      best = &f;
      bestCost = cost;
    }
  }
  return best;
}

// Opens a scanned face once and shares it afterwards. It reads and writes open_ without locking,
// so the caller must hold mutex_, as ResolveLocked's callers do.
std::shared_ptr<const FontFace> FontDatabase::OpenFace(const Installed& font) {
  // The index is part of the key because a collection file holds several faces.
  const std::string key = font.file + "#" + std::to_string(font.index);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  std::shared_ptr<const FontFace> face = FontFace::Open(font.file, font.index);
  if (face) {
    // The names the font lists show, so that a face read back from a font matches its entry.
    FontFace& f = const_cast<FontFace&>(*face);
    f.charSets_ = font.charSets;
    f.family_ = font.family;
    if (!font.style.empty()) f.style_ = font.style;
    if (!font.fullName.empty()) f.fullName_ = font.fullName;
  }
  // A null face is stored as well, so a file that fails to open is not tried again.
  open_.emplace(key, face);
  return face;
}

std::size_t FontDatabase::ResolveKeyHash::operator()(const ResolveKey& k) const {
  std::size_t h = std::hash<std::u16string>()(k.face);
  for (const std::size_t v : {std::size_t(k.weight), std::size_t(k.italic), std::size_t(k.charSet)})
    h = h * 1000003u ^ v;
  return h;
}

ResolvedFace FontDatabase::Resolve(const LogFont& description) {
  // The key holds exactly the fields ResolveLocked reads. If that method comes to depend on
  // another field, the field must join the key and its equality, or descriptions that differ in it
  // would share a result.
  ResolveKey key{description.lfFaceName, description.lfWeight, description.lfItalic, description.lfCharSet};
  std::lock_guard lock(mutex_);
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  ResolvedFace result = ResolveLocked(description);
  // Face names come from label files; a file naming thousands of them only costs lookups again.
  if (resolved_.size() >= 4096) resolved_.clear();
  resolved_.emplace(std::move(key), result);
  return result;
}

ResolvedFace FontDatabase::ResolveAfresh(const LogFont& description) {
  // Goes round the cache of results, but the faces themselves still come from open_ and are
  // shared.
  std::lock_guard lock(mutex_);
  return ResolveLocked(description);
}

// Chooses the face in stages, each working on what the one before left: the asked name, its
// substitutes, the asked character set, general fallbacks, then the first installed face. The
// caller must hold mutex_. The result has a null face if no font is installed or the chosen file
// does not open.
ResolvedFace FontDatabase::ResolveLocked(const LogFont& description) {
  ResolvedFace result;
  std::u16string_view name = description.lfFaceName;
  // The "@" is only a request for vertical writing and is not part of any family name, so it is
  // removed before the search. A name of just "@" becomes empty and goes on to the later stages.
  if (!name.empty() && name.front() == u'@') {
    result.vertical = true;
    name.remove_prefix(1);
  }
  // Zero means no preference and becomes regular; 1500 is limited to 1000.
  const int weight = description.lfWeight <= 0 ? 400 : std::min(description.lfWeight, 1000);
  const bool italic = description.lfItalic;
  const int asked = description.lfCharSet;
  // The default, ANSI and OEM sets are no reason to leave the named face; any other set is.
  const bool specificCharSet = asked != DEFAULT_CHARSET && asked != ANSI_CHARSET && asked != OEM_CHARSET;

  const Installed* found = name.empty() ? nullptr : FindFamily(name, weight, italic);
  const Substitute* substitute = nullptr;
  if (!found && !name.empty()) {
    for (const Substitute& s : Substitutes()) {
      if (std::none_of(s.names.begin(), s.names.end(), [&](std::u16string_view n) { return EqualsNoCase(n, name); }))
        continue;
      substitute = &s;
      for (std::u16string_view candidate : s.candidates)
        if ((found = FindFamily(candidate, weight, italic))) break;
      // None of the candidates is installed, so any face of the row's script and style will do.
      if (!found) found = FindCovering(s.coverCharSet, s.serif, weight, italic);
      break;
    }
  }
  // A face that lacks the asked script gives way to one that has it, as the platform's font
  // mapper weighs the character set above the name.
  if (specificCharSet && (!found || !found->charSets.count(asked))) {
    // If no installed face covers the set, the face found by name stays.
    if (const Installed* covering = FindCovering(asked, substitute ? substitute->serif : false, weight, italic))
      found = covering;
  }
  if (!found) {
    for (std::u16string_view fallback : {u"Liberation Sans", u"DejaVu Sans"})
      if ((found = FindFamily(fallback, weight, italic))) break;
  }
  // The last resort is the first face in sorted order, whatever its style or script.
  if (!found && !fonts_.empty()) found = &fonts_.front();
  if (!found) return result;
  result.face = OpenFace(*found);
  if (!result.face) return result;
  // The asked set is reported only if the face covers it. With the default set, a Japanese face
  // reports SHIFTJIS_CHARSET even though it has Latin letters.
  if (asked != DEFAULT_CHARSET && found->charSets.count(asked)) result.charSet = asked;
  else result.charSet = PrimaryCharSet(found->charSets);
  result.simulateItalic = italic && !result.face->Tables().italic;
  // Bold is imitated only across the 600 line: 700 asked of a 400 face is, 500 asked of it is not.
  result.simulateBold = weight >= 600 && result.face->Tables().weightClass < 600;
  return result;
}

std::vector<std::u16string> FontDatabase::OfferedFaceNames(const std::function<bool(std::uint8_t)>& allowCharSet) {
  // The set sorts the names and merges a family listed under several character sets into one.
  std::set<std::u16string> faces;
  for (const FontFamilyEntry& e : Enumerate(DEFAULT_CHARSET)) {
    if (!e.trueType || e.faceName.empty() || e.faceName[0] == u'@') continue;
    // The callback runs after Enumerate has released mutex_, so it may itself query the database.
    // An empty function lets every character set through.
    if (allowCharSet && !allowCharSet(std::uint8_t(e.charSet))) continue;
    faces.insert(e.faceName);
  }
  return {faces.begin(), faces.end()};
}

std::vector<FontFamilyEntry> FontDatabase::Enumerate(int charSet, std::u16string_view faceName) {
  std::lock_guard lock(mutex_);
  std::vector<FontFamilyEntry> entries;
  std::size_t i = 0;
  while (i < fonts_.size()) {
    // One family: fonts_ is sorted by family, so its styles follow each other.
    std::size_t end = i;
    std::set<int> sets;
    const Installed* regular = &fonts_[i];
    // The entry shown for a family is its style closest to upright 400, with italics penalised by
    // 2000. Its character sets, however, are those of all the family's styles together.
    int regularCost = 1 << 30;
    for (; end < fonts_.size() && fonts_[end].family == fonts_[i].family; ++end) {
      sets.insert(fonts_[end].charSets.begin(), fonts_[end].charSets.end());
      const int cost = std::abs(fonts_[end].weight - 400) + (fonts_[end].italic ? 2000 : 0);
      if (cost < regularCost) {
        regular = &fonts_[end];
        regularCost = cost;
      }
    }
    const bool wanted = faceName.empty() || std::any_of(regular->families.begin(), regular->families.end(),
                                                        [&](const std::u16string& n) { return NameAnswers(n, faceName); });
    if (wanted) {
      auto add = [&](int cs) { entries.push_back({regular->family, regular->fullName, regular->style, cs, true}); };
      // The default set acts as "all": a family covering ANSI and Russian gives two entries. Any
      // other set gives one entry, or none if no style covers it.
      if (charSet == DEFAULT_CHARSET) {
        for (int cs : sets) add(cs);
      } else if (sets.count(charSet)) {
        add(charSet);
      }
    }
    i = end;
  }
  return entries;
}

std::vector<std::string> FontDatabase::LanguagesOf(int charSet) {
  // Sets without a row in the table, such as symbol, OEM or Macintosh, give an empty list.
  for (const CharSetLanguages& entry : CharSetTable())
    if (entry.charSet == charSet) return entry.languages;
  return {};
}

int FontDatabase::PrimaryCharSet(const std::set<int>& charSets) {
  // The double-byte sets first: a face made for an East Asian script reports that script even
  // though it also carries the Western letters.
  for (int cs : {SHIFTJIS_CHARSET, HANGUL_CHARSET, GB2312_CHARSET, CHINESEBIG5_CHARSET, SYMBOL_CHARSET, ANSI_CHARSET})
    if (charSets.count(cs)) return cs;
  // What remains is decided by the lowest number: a face with only Greek (161) and Russian (204)
  // reports Greek.
  return charSets.empty() ? ANSI_CHARSET : *charSets.begin();
}

}  // namespace plat
