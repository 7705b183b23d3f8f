#pragma once
// The installed outline faces: lookup by face name (fontconfig, with the usual metric-compatible
// substitutes for the faces that label files name), enumeration by character set, and one
// FreeType face per font file that gives the design tables, character-to-glyph mapping,
// vertical substitutes and glyph outlines in design units.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"

namespace plat {

// A glyph outline in design units (y up): figures of lines and cubic Beziers with path point
// types, quadratic segments already raised to cubic ones.
struct GlyphOutline {
  struct Vec { double x = 0, y = 0; };
  std::vector<Vec> points;
  std::vector<std::uint8_t> types;
};

// The values of a face's tables that metrics are computed from, in design units.
struct FaceTables {
  int unitsPerEm = 2048;
  int winAscent = 0, winDescent = 0;                   // OS/2 (descent positive)
  int hheaAscender = 0, hheaDescender = 0, hheaLineGap = 0;
  int typoAscender = 0, typoDescender = 0, typoLineGap = 0;
  int xAvgCharWidth = 0;
  int advanceWidthMax = 0;
  int underlinePosition = 0, underlineThickness = 0;   // post
  int strikeoutPosition = 0, strikeoutSize = 0;        // OS/2
  int capHeight = 0, xHeight = 0;
  int weightClass = 400;
  int fsSelection = 0;
  int fsType = 0;
  int italicAngle = 0;                                 // tenths of a degree
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;          // head
  bool italic = false;
  bool fixedPitch = false;
  bool hasVerticalMetrics = false;
  std::uint16_t firstChar = 0x20, lastChar = 0xFFFF;
};

// The slant of a synthesised italic (about 12 degrees): x grows by this much per unit up.
inline constexpr double kObliqueShear = 0.2126;

// The form a face's own rasteriser draws a glyph in: pixels per em across and down (1/64
// pixel), the turn (tenths of a degree, counter-clockwise), a synthesised italic and bold.
struct HintedForm {
  int xPpem64 = 0;
  int yPpem64 = 0;
  int escapement = 0;
  bool oblique = false;
  bool embolden = false;
  friend bool operator==(const HintedForm&, const HintedForm&) = default;
};

class FontFace {
 public:
  // Opens face `index` of a font file; none when FreeType cannot read it as an outline face.
  static std::shared_ptr<const FontFace> Open(const std::string& file, int index = 0);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& File() const { return file_; }
  int Index() const { return index_; }
  const std::u16string& Family() const { return family_; }
  const std::u16string& Style() const { return style_; }
  const std::u16string& FullName() const { return fullName_; }
  const FaceTables& Tables() const { return tables_; }
  bool IsSymbol() const { return symbol_; }
  // Character sets the face covers (filled by the font database from its languages).
  const std::set<int>& CharSets() const { return charSets_; }

  // The glyph of a character, 0 (the missing-character glyph) when the face lacks it. Symbol
  // faces also map characters 0x20..0xFF onto their 0xF020.. codes.
  unsigned GlyphIndex(char32_t c) const;
  // The vertical-writing substitute of a glyph (the face's "vert"/"vrt2" forms), or the glyph.
  unsigned VerticalGlyph(unsigned glyph) const;
  // Design units; kept once read, as every run laid out asks for each of its glyphs.
  int Advance(unsigned glyph) const;
  int VerticalAdvance(unsigned glyph) const;
  // The outline of a glyph in design units, thickened by EmboldenStrength() for a synthesised
  // bold; cached.
  std::shared_ptr<const GlyphOutline> Outline(unsigned glyph, bool embolden = false) const;
  // How much a synthesised bold widens glyphs and their advances, in design units.
  int EmboldenStrength() const { return std::max(1, tables_.unitsPerEm / 32); }
  // The pixels of a glyph as the face's rasteriser draws it in one bit a pixel, hinted by the
  // face's own instructions for that size (what makes small device text clear), relative to
  // the pen position on the baseline, y down; cached. Empty when it has no outline.
  std::shared_ptr<const Region> HintedGlyph(unsigned glyph, const HintedForm& form) const;

 private:
  friend class FontDatabase;
  FontFace() = default;
  void LoadVerticalSubstitutes();

  std::string file_;
  int index_ = 0;
  std::u16string family_, style_, fullName_;
  FaceTables tables_;
  bool symbol_ = false;
  std::set<int> charSets_;
  void* ftFace_ = nullptr;  // FT_Face
  mutable std::mutex mutex_;
  mutable std::unordered_map<unsigned, std::shared_ptr<const GlyphOutline>> outlines_;
  struct HintedKey {
    unsigned glyph;
    HintedForm form;
    friend bool operator==(const HintedKey&, const HintedKey&) = default;
  };
  struct HintedKeyHash {
    std::size_t operator()(const HintedKey& k) const;
  };
  mutable std::unordered_map<HintedKey, std::shared_ptr<const Region>, HintedKeyHash> hinted_;
  mutable std::unordered_map<char32_t, unsigned> glyphs_;
  mutable std::unordered_map<unsigned, int> advances_, verticalAdvances_;
  std::unordered_map<unsigned, unsigned> vertical_;
};

// One enumerated family in one character set, as the font lists take them.
struct FontFamilyEntry {
  std::u16string faceName;
  std::u16string fullName;
  std::u16string style;
  int charSet = ANSI_CHARSET;
  bool trueType = true;  // outline (TrueType or OpenType) face
  friend bool operator==(const FontFamilyEntry&, const FontFamilyEntry&) = default;
};

inline constexpr int TRUETYPE_FONTTYPE = 4;

// The single substitutions of a glyph substitution (GSUB) table's "vrt2" feature, or of its
// "vert" feature when there is no "vrt2": glyph to vertical-writing glyph. Malformed tables give
// what can be read of them.
std::unordered_map<unsigned, unsigned> ReadVerticalSubstitutes(std::span<const std::uint8_t> gsub);

class FontDatabase {
 public:
  static FontDatabase& Instance();

  // The face serving a description: the named family (case-insensitive) in the closest style, or
  // a metric-compatible substitute, or a face covering the asked character set, or the default
  // face. Never null while any outline font is installed. Answered once per face name, weight,
  // slant and character set: the installed faces do not change while the program runs, and every
  // label printed makes its fonts afresh.
  ResolvedFace Resolve(const LogFont& description);
  // The same lookup made afresh, past the answers kept.
  ResolvedFace ResolveAfresh(const LogFont& description);

  // Outline faces of a character set: each family once, in name order. DEFAULT_CHARSET lists
  // each family once per character set it covers. A non-empty face name lists only that family.
  // Vertical ("@") names are not listed.
  std::vector<FontFamilyEntry> Enumerate(int charSet, std::u16string_view faceName = {});

  // The face names the font lists offer: TrueType families of the character sets `allowCharSet`
  // accepts (all when it is empty), each once, in name order, no vertical ("@") names.
  std::vector<std::u16string> OfferedFaceNames(const std::function<bool(std::uint8_t)>& allowCharSet = {});

  // The installed families that stand in for a face that label files name but this system lacks
  // ("Arial": Liberation Sans, ...), in the order tried; empty for any other name.
  static std::vector<std::u16string_view> SubstituteFamilies(std::u16string_view face);
  // The names a stored face name is looked up by in a list of installed families: the name
  // itself, then its substitutes in the order tried.
  static std::vector<std::u16string_view> ListedNames(std::u16string_view face);

  // The fontconfig languages a character set stands for (empty for SYMBOL, OEM and DEFAULT).
  static std::vector<std::string> LanguagesOf(int charSet);
  // The character set a face reports when the description asks for DEFAULT_CHARSET.
  static int PrimaryCharSet(const std::set<int>& charSets);

 private:
  FontDatabase();
  struct Installed {
    std::string file;
    int index = 0;
    std::u16string family;  // first family name
    std::vector<std::u16string> families;  // every family name (localised ones too)
    std::u16string style;
    std::u16string fullName;
    int weight = 400;      // OS/2 scale
    bool italic = false;
    std::set<int> charSets;
  };
  void Scan();
  const Installed* FindFamily(std::u16string_view family, int weight, bool italic) const;
  const Installed* FindCovering(int charSet, bool serif, int weight, bool italic) const;
  std::shared_ptr<const FontFace> OpenFace(const Installed& font);

  ResolvedFace ResolveLocked(const LogFont& description);

  // What a lookup reads of a description.
  struct ResolveKey {
    std::u16string face;
    int weight = 0;
    bool italic = false;
    int charSet = 0;
    friend bool operator==(const ResolveKey&, const ResolveKey&) = default;
  };
  struct ResolveKeyHash {
    std::size_t operator()(const ResolveKey& k) const;
  };

  std::mutex mutex_;
  std::vector<Installed> fonts_;
  std::unordered_map<std::string, std::shared_ptr<const FontFace>> open_;
  std::unordered_map<ResolveKey, ResolvedFace, ResolveKeyHash> resolved_;
};

}  // namespace plat
