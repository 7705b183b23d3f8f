#pragma once
// Logical fonts: the description a drawing call asks for (height, width, angles, weight, style,
// character set, precision, quality, face), and the font object made from it that a device
// context selects. Sizes are in the logical units of the device context the font is used on; the
// device context realises the font at its own mapping when it measures or draws.
//
// A negative height asks for that character (em) height, a positive one for that cell height
// (ascent + descent), zero for a default size. A face name beginning with "@" asks for the
// vertical-writing form of the face: wide (East Asian) characters are turned a quarter turn
// counter-clockwise and take the face's vertical substitutes.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace plat {

class FontFace;
class FontInstance;

enum FontWeight : int {
  FW_DONTCARE = 0,
  FW_THIN = 100,
  FW_EXTRALIGHT = 200,
  FW_LIGHT = 300,
  FW_NORMAL = 400,
  FW_MEDIUM = 500,
  FW_SEMIBOLD = 600,
  FW_BOLD = 700,
  FW_EXTRABOLD = 800,
  FW_HEAVY = 900,
};

enum CharSet : int {
  ANSI_CHARSET = 0,
  DEFAULT_CHARSET = 1,
  SYMBOL_CHARSET = 2,
  MAC_CHARSET = 77,
  SHIFTJIS_CHARSET = 128,
  HANGUL_CHARSET = 129,
  JOHAB_CHARSET = 130,
  GB2312_CHARSET = 134,
  CHINESEBIG5_CHARSET = 136,
  GREEK_CHARSET = 161,
  TURKISH_CHARSET = 162,
  VIETNAMESE_CHARSET = 163,
  HEBREW_CHARSET = 177,
  ARABIC_CHARSET = 178,
  BALTIC_CHARSET = 186,
  RUSSIAN_CHARSET = 204,
  THAI_CHARSET = 222,
  EASTEUROPE_CHARSET = 238,
  OEM_CHARSET = 255,
};

enum OutPrecision : int {
  OUT_DEFAULT_PRECIS = 0,
  OUT_STRING_PRECIS = 1,
  OUT_CHARACTER_PRECIS = 2,
  OUT_STROKE_PRECIS = 3,
  OUT_TT_PRECIS = 4,
  OUT_DEVICE_PRECIS = 5,
  OUT_RASTER_PRECIS = 6,
  OUT_TT_ONLY_PRECIS = 7,
  OUT_OUTLINE_PRECIS = 8,
};

enum ClipPrecision : int {
  CLIP_DEFAULT_PRECIS = 0,
  CLIP_CHARACTER_PRECIS = 1,
  CLIP_STROKE_PRECIS = 2,
  CLIP_LH_ANGLES = 0x10,
  CLIP_TT_ALWAYS = 0x20,
};

enum FontQuality : int {
  DEFAULT_QUALITY = 0,
  DRAFT_QUALITY = 1,
  PROOF_QUALITY = 2,
  NONANTIALIASED_QUALITY = 3,
  ANTIALIASED_QUALITY = 4,
};

// Pitch (low two bits) and family (high nibble) of a font description.
enum PitchAndFamily : int {
  DEFAULT_PITCH = 0,
  FIXED_PITCH = 1,
  VARIABLE_PITCH = 2,
  FF_DONTCARE = 0x00,
  FF_ROMAN = 0x10,
  FF_SWISS = 0x20,
  FF_MODERN = 0x30,
  FF_SCRIPT = 0x40,
  FF_DECORATIVE = 0x50,
};

// Stock fonts a device context can select by number.
enum StockFontId : int {
  OEM_FIXED_FONT = 10,
  ANSI_FIXED_FONT = 11,
  ANSI_VAR_FONT = 12,
  SYSTEM_FONT = 13,
  DEVICE_DEFAULT_FONT = 14,
  SYSTEM_FIXED_FONT = 16,
  DEFAULT_GUI_FONT = 17,
};

// Longest face name a description holds (the stored field has room for 31 characters and a
// terminating zero).
inline constexpr std::size_t kMaxFaceNameLength = 31;

struct LogFont {
  int lfHeight = 0;
  int lfWidth = 0;
  int lfEscapement = 0;   // tenths of a degree, counter-clockwise on the device
  int lfOrientation = 0;  // tenths of a degree; text is drawn by the escapement
  int lfWeight = FW_DONTCARE;
  bool lfItalic = false;
  bool lfUnderline = false;
  bool lfStrikeOut = false;
  int lfCharSet = DEFAULT_CHARSET;
  int lfOutPrecision = OUT_DEFAULT_PRECIS;
  int lfClipPrecision = CLIP_DEFAULT_PRECIS;
  int lfQuality = DEFAULT_QUALITY;
  int lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  std::u16string lfFaceName;  // at most kMaxFaceNameLength characters

  // Sets the face name, cut to kMaxFaceNameLength characters.
  void SetFaceName(std::u16string_view face);
  friend bool operator==(const LogFont&, const LogFont&) = default;
};

// The installed face that serves a description, as the font lookup chose it.
struct ResolvedFace {
  std::shared_ptr<const FontFace> face;
  bool vertical = false;          // the description asked for the "@" form
  int charSet = ANSI_CHARSET;     // the character set the font reports
  bool simulateItalic = false;    // italic asked for, the face is upright
  bool simulateBold = false;      // bold asked for, the family has no bold face
};

class Font {
 public:
  // The face name is cut to kMaxFaceNameLength characters.
  static std::shared_ptr<const Font> Create(const LogFont& description);
  static std::shared_ptr<const Font> Create(int height, int width, int escapement, int orientation, int weight,
                                            bool italic, bool underline, bool strikeOut, int charSet,
                                            int outPrecision, int clipPrecision, int quality, int pitchAndFamily,
                                            std::u16string_view faceName);
  // The stock font of a number (SYSTEM_FONT, DEFAULT_GUI_FONT, ...); the system font for an
  // unknown number.
  static std::shared_ptr<const Font> Stock(int id);
  // A font whose face is already known (the device form of a realised font).
  static std::shared_ptr<const Font> CreateResolved(const LogFont& description, const ResolvedFace& face);

  explicit Font(const LogFont& description);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const LogFont& GetLogFont() const { return logFont_; }
  // The installed face that serves this description (looked up once).
  const ResolvedFace& Resolved() const;
  // The family name of the face that serves this description, with "@" in front for the
  // vertical form.
  std::u16string FaceUsed() const;

  // The font realised at a device size: `emPixels` the character height in device pixels
  // (already resolved from a cell or em height), `widthPixels` the average character width in
  // device pixels or 0 for the natural width. Cached per size.
  std::shared_ptr<const FontInstance> Realize(int emPixels, int widthPixels) const;

 private:
  LogFont logFont_;
  mutable std::once_flag resolvedOnce_;
  mutable ResolvedFace resolved_;
  mutable std::mutex cacheMutex_;
  // Held weakly: a realised font keeps its device font, whose own realisation may be that very
  // instance (equal fonts share theirs), and a strong hold would keep both alive for ever.
  mutable std::unordered_map<std::uint64_t, std::weak_ptr<const FontInstance>> cache_;
};

}  // namespace plat
