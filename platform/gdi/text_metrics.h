#pragma once
// A font realised at a device size, its metrics, and the glyph runs that text output lays out
// and outlines. Everything here is in device pixels; the device context converts to and from
// its logical units.

#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/gdi/backend.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_database.h"
#include "platform/gdi/path.h"

namespace plat {

// Text alignment flags.
enum TextAlign : unsigned {
  TA_NOUPDATECP = 0,
  TA_UPDATECP = 1,
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
  TA_RTLREADING = 256,
};

// Extended text output options.
enum ExtTextOutOption : unsigned { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };

// Draw-text format flags.
enum DrawTextFormat : unsigned {
  DT_TOP = 0x00000000,
  DT_LEFT = 0x00000000,
  DT_CENTER = 0x00000001,
  DT_RIGHT = 0x00000002,
  DT_VCENTER = 0x00000004,
  DT_BOTTOM = 0x00000008,
  DT_WORDBREAK = 0x00000010,
  DT_SINGLELINE = 0x00000020,
  DT_EXPANDTABS = 0x00000040,
  DT_NOCLIP = 0x00000100,
  DT_EXTERNALLEADING = 0x00000200,
  DT_CALCRECT = 0x00000400,
  DT_NOPREFIX = 0x00000800,
  DT_EDITCONTROL = 0x00002000,
};

// Pitch-and-family bits of text metrics (the pitch bit set means a variable pitch).
enum TextMetricPitch : int { TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04, TMPF_DEVICE = 0x08 };

struct TextMetrics {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
  int tmOverhang = 0;
  int tmDigitizedAspectX = 96;
  int tmDigitizedAspectY = 96;
  char16_t tmFirstChar = 0x20;
  char16_t tmLastChar = 0xFFFF;
  char16_t tmDefaultChar = 0x1F;
  char16_t tmBreakChar = 0x20;
  bool tmItalic = false;
  bool tmUnderlined = false;
  bool tmStruckOut = false;
  int tmPitchAndFamily = 0;
  int tmCharSet = 0;
  friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

struct OutlineTextMetrics {
  unsigned otmSize = 0;  // non-zero: the metrics are there
  TextMetrics otmTextMetrics;
  int otmfsSelection = 0;
  int otmfsType = 0;
  int otmsCharSlopeRise = 1;
  int otmsCharSlopeRun = 0;
  int otmItalicAngle = 0;  // tenths of a degree
  unsigned otmEMSquare = 0;  // design units, never scaled
  int otmAscent = 0;
  int otmDescent = 0;  // negative below the baseline
  unsigned otmLineGap = 0;
  unsigned otmsCapEmHeight = 0;
  unsigned otmsXHeight = 0;
  Rect otmrcFontBox;
  int otmMacAscent = 0;
  int otmMacDescent = 0;
  unsigned otmMacLineGap = 0;
  unsigned otmusMinimumPPEM = 0;
  unsigned otmsStrikeoutSize = 0;
  int otmsStrikeoutPosition = 0;
  int otmsUnderscoreSize = 0;
  int otmsUnderscorePosition = 0;
  std::u16string otmpFamilyName;
  std::u16string otmpFaceName;
  std::u16string otmpStyleName;
  std::u16string otmpFullName;
};

// A text line's frame on the device: the origin of the line's baseline and the unit vectors
// along the line and down from it (turned by the escapement).
struct TextFrame {
  double ox = 0, oy = 0;
  double ax = 1, ay = 0;  // along
  double dx = 0, dy = 1;  // down
  static TextFrame At(double x, double y, int escapementTenths);
  // The device point of (u along, v down) in 28.4 fixed coordinates.
  FixPoint Fix(double u, double v) const { return FixPoint{ToFix(ox + u * ax + v * dx), ToFix(oy + u * ay + v * dy)}; }

  // Pixels to 28.4 fixed, rounded half away from zero as std::lround rounds; inline, as every
  // point of every glyph passes here. The fraction left by truncating is exact for any value in
  // range, so the result is lround's.
  static std::int32_t ToFix(double pixels) {
    const double x = pixels * 16;
    if (!(std::fabs(x) < 2147483648.0)) return static_cast<std::int32_t>(std::lround(x));
    long long i = static_cast<long long>(x);
    const double fraction = x - static_cast<double>(i);
    if (fraction >= 0.5) ++i;
    else if (fraction <= -0.5) --i;
    return static_cast<std::int32_t>(i);
  }
};

class FontInstance {
 public:
  FontInstance(const LogFont& description, const ResolvedFace& face, int emPixels, int widthPixels);

  const LogFont& Description() const { return logFont_; }
  const ResolvedFace& Face() const { return face_; }
  int EmPixels() const { return em_; }
  int WidthPixels() const { return width_; }
  const TextMetrics& Metrics() const { return metrics_; }
  const OutlineTextMetrics& OutlineMetrics() const { return outline_; }

  struct Glyph {
    unsigned index = 0;
    bool rotated = false;  // a wide character of the vertical form
    int advance = 0;       // device pixels
  };
  Glyph Map(char32_t c) const;
  // Adds a glyph's outline, its pen position `penU` pixels along the frame.
  void AppendOutline(DevicePath& path, const Glyph& glyph, const TextFrame& frame, double penU) const;
  // The same font described in device pixels (what a backend that draws text gets).
  std::shared_ptr<const Font> DeviceFont() const;
  // The form the face's rasteriser draws this font's glyphs in.
  HintedForm Hinted() const;

 private:
  LogFont logFont_;
  ResolvedFace face_;
  int em_ = 1;
  int width_ = 0;
  double scaleX_ = 1, scaleY_ = 1;  // pixels per design unit
  double shear_ = 0;                // synthetic italic
  double verticalTop_ = 0;          // design units: the em box top of turned glyphs
  TextMetrics metrics_;
  OutlineTextMetrics outline_;
  mutable std::once_flag deviceFontOnce_;
  mutable std::shared_ptr<const Font> deviceFont_;
};

// A laid-out run: one glyph per character (a surrogate pair is one character), and the advance
// of every UTF-16 unit in device pixels (the second unit of a pair advances 0).
struct GlyphRun {
  std::vector<FontInstance::Glyph> glyphs;
  std::vector<std::size_t> unitOfGlyph;  // the first UTF-16 unit of each glyph
  std::vector<int> advances;             // per UTF-16 unit
  long long Total() const;
};

// Lays out `text` with the font's integer advances plus `extraPixels` after each character.
GlyphRun LayoutRun(const FontInstance& font, std::u16string_view text, int extraPixels);

// Whether a character is wide (East Asian full width): the vertical form turns these.
bool IsWideCharacter(char32_t c);

// Builds the outlines of a run whose baseline starts at the frame's origin: the glyphs at the
// given per-unit advances, then the underline and strike-out bars the font asks for.
DevicePath RunOutline(const FontInstance& font, const GlyphRun& run, const std::vector<int>& advances,
                      const TextFrame& frame);
// Fills the outlines of a run (without a pen, `fill` a solid brush that copies): glyph by glyph
// when no two glyphs' boxes meet and the font draws no bars, so that a raster target builds each
// glyph's region once for all the places it is filled at; as one outline otherwise. The same
// pixels either way.
void FillRunOutline(DeviceBackend& target, const FontInstance& font, const GlyphRun& run,
                    const std::vector<int>& advances, const TextFrame& frame, const DrawAttributes& fill);
// The text cell of a run (top of the ascent to the bottom of the descent over `length` pixels)
// as one closed figure: top-left, top-right, bottom-right, bottom-left.
DevicePath RunCell(const FontInstance& font, const TextFrame& frame, double length);

// A run as a backend gets it (`origin` the baseline start in device pixels, `dx` the per-unit
// advances, the font of `attrs` in device units), realised and laid out.
struct DeviceRun {
  std::shared_ptr<const FontInstance> font;
  GlyphRun run;
  std::vector<int> advances;
  TextFrame frame;
};
std::optional<DeviceRun> LayoutDeviceRun(Point origin, const std::u16string& text, const std::vector<int>& dx,
                                         const DrawAttributes& attrs);
// The device pixels such a run can touch (RunBounds of its laid-out run); advances given for
// every unit give its length without laying it out.
std::optional<Rect> DeviceRunBounds(Point origin, const std::u16string& text, const std::vector<int>& dx,
                                    const DrawAttributes& attrs);

// Fills the outlines of a recorded run on a backend that cannot draw text itself.
void FillRecordedRun(DeviceBackend& target, Point origin, const std::u16string& text, const std::vector<int>& dx,
                     const DrawAttributes& attrs);

// The largest em, in device pixels, drawn as hinted device text; larger text gains nothing from
// hinting and is filled from its outlines.
inline constexpr int kMaxHintedEm = 256;

// A glyph of device text: its pixels as the face's hinted rasteriser draws them, and the whole
// pixel its pen stands on.
struct PlacedGlyph {
  std::shared_ptr<const Region> pixels;
  Point at;
};
// The glyphs of a run drawn as device text, each at its pen position rounded to whole pixels.
// Empty when the run is not drawn so (turned glyphs of a vertical form, underline or strike-out
// bars, an em past kMaxHintedEm): its outlines stand in.
std::vector<PlacedGlyph> HintedRun(const DeviceRun& run);
// The device pixels a run of `length` pixels along `frame` can touch, whichever way it is drawn.
Rect RunBounds(const FontInstance& font, long long length, const TextFrame& frame);

}  // namespace plat
