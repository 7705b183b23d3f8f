// The product label layout: model limits, label direction, the setup's checks and its length.

#include "design/printing/dialogs/new_sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"

namespace new_sheet {
namespace {

// Works out how equal labels fit a model: its printable limits, the direction of the labels, the
// corrections to a setup and the page length that results. CheckSetup corrects the setup it is
// given and reports in whole millimetres, while LayOut leaves its input alone and clamps its own
// copies, because the preview also draws values that have not been checked. Both convert inches
// through InchToMm, so they round alike. Sizes pass through inches, millimetres and 0.1 mm, so
// mind the unit at each call.
constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }
bool Has(ModelFlags model, std::initializer_list<int> bits) {
  for (int b : bits)
    if (model & Bit(b)) return true;
  return false;
}

// A value as the dialog shows and reads it: "%.2f" or "%.1f".
double Rounded(double value, const char* format) {
  // Rounding through text gives the very number the user reads in the field: 10 mm is 0.3937 in
  // and becomes 0.39.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return std::strtod(text, nullptr);
}
std::u16string Text2(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return plat::FromUtf8(text);
}
double InchesOfTenthMm(int tenthMm) { return Rounded(CTavikApp::TenthMmToInch(tenthMm), "%.2f"); }

std::u16string RangeMessage(const std::u16string& low, const std::u16string& high) {
  return u"Input a number from " + low + u" to " + high;
}

// These numbers must match the dialog's control ids, because OnOK looks up Check::focus among its
// controls.
constexpr unsigned kWidthEdit = 2170, kHeightEdit = 2172, kRadiusEdit = 2218;
constexpr unsigned kColumnGap = 2174, kRowGap = 2176, kColumns = 2181, kRows = 2183;

}  // namespace

int MaxPrintWidthMm(ModelFlags model) {
  // Equality, not a bit test: a model word with a further bit set does not match and gets the
  // default of 100.
  if (model == Bit(4) || model == Bit(10)) return 275;
  if (model == Bit(25)) return 274;
  for (int b : {1, 2, 9, 16, 24, 32})
    if (model == Bit(b)) return 200;
  return 100;
}

int MaxPrintLengthMm(ModelFlags model) {
  if (Has(model, {6, 14, 15})) return 1000;
  if (model == Bit(9) || model == Bit(10)) return 3000;
  return 2000;
}

float LimitLengthInches(float inches, ModelFlags model, bool multiStrip, int stripKind) {
  if (inches < 0.4f) inches = 0.4f;
  const ModelFlags low = model & 0xFFFFFFFFu;
  // The first matching group decides. The caps of 78.74, 39.37 and 118.11 in are 2000, 1000 and
  // 3000 mm; the 1.18 in minimum is 30 mm.
  if (Has(low, {0, 3, 5, 7, 8, 11, 12, 13, 16, 17, 18, 19, 22, 23, 24, 25, 29})) {
    if (IsWideFormatModel(model) && inches < 1.18f) inches = 1.18f;
    if (inches > 78.74f) inches = 78.74f;
  } else if (Has(low, {6, 14, 15})) {
    if (inches > 39.37f) inches = 39.37f;
  } else if (inches > 118.11f) {
    inches = 118.11f;
  }
  if (multiStrip && stripKind == 2 && inches > 39.37f) inches = 39.37f;
  return inches;
}

int LimitPreviewLength(int length, ModelFlags model) {
  if (IsMaxLength2000Model(model)) length = std::min(length, 20000);
  else if (Has(model, {6, 14, 15})) length = std::min(length, 10000);
  else length = std::min(length, 30000);
  if (model == Bit(16) || model == Bit(24) || model == Bit(25) || model == Bit(32)) {
    // Short pages jump past the threshold: 299 becomes 320, while 300 stays as it is.
    if (length < 300) length = 320;
  } else if (length < 100) {
    length = 120;
  }
  return length;
}

double InchToMm(double inches) {
  return Rounded(CTavikApp::InchToTenthMm(static_cast<float>(inches)) / 10.0, "%.1f");
}

Check CheckSetup(Setup& s, ModelFlags model) {
  Check check;
  const double minimum = InchesOfTenthMm(100);
  const double gapMaximum = InchesOfTenthMm(1000);
  const double maxAcross = InchesOfTenthMm(10 * MaxPrintWidthMm(model));
  const double maxLength = InchesOfTenthMm(10 * MaxPrintLengthMm(model));
  const auto fail = [&check](unsigned focus, std::u16string message) {
    // A later failure overwrites an earlier one, so with both width and radius out of range both
    // are corrected but the radius is reported.
    check.focus = focus;
    check.message = std::move(message);
  };
  if (s.width < minimum) {
    s.width = minimum;
    // The upper bound is just named here; too large a label is caught by the page totals further
    // down.
    fail(kWidthEdit, RangeMessage(Text2(minimum), Text2(s.direction == 0 ? maxAcross : maxLength)));
  }
  if (s.height < minimum) {
    s.height = minimum;
    fail(kHeightEdit, RangeMessage(Text2(minimum), Text2(s.direction == 0 ? maxLength : maxAcross)));
  }
  // Taken after the size corrections, so the radius is held against the final label. A 1.00 by
  // 2.00 label with radius 0.60 gets 0.50.
  const double smaller = s.width < s.height ? s.width : s.height;
  if (s.radius < 0 || 2 * s.radius > smaller) {
    s.radius = s.radius < 0 ? 0 : smaller / 2;
    fail(kRadiusEdit, RangeMessage(u"0.00", Text2(smaller / 2)));
  }
  for (auto [gap, focus] : {std::pair{&s.gapColumns, kColumnGap}, std::pair{&s.gapRows, kRowGap}}) {
    if (*gap < 0 || *gap > gapMaximum) {
      *gap = *gap < 0 ? 0 : gapMaximum;
      fail(focus, RangeMessage(u"0.00", Text2(gapMaximum)));
    }
  }
  for (auto [count, focus] : {std::pair{&s.rows, kRows}, std::pair{&s.columns, kColumns}}) {
    if (*count < 1 || *count > 300) {
      *count = std::clamp(*count, 1, 300);
      fail(focus, RangeMessage(u"1", u"300"));
    }
  }
  if (check.focus != 0) return check;

  const double w = InchToMm(s.width), h = InchToMm(s.height);
  const double gc = InchToMm(s.gapColumns), gr = InchToMm(s.gapRows);
  // Along the page: rows of labels (direction 0) or columns (direction 1).
  const bool rowsAlong = s.direction == 0;
  // There is one gap fewer than labels. Three rows of 25.4 mm with gaps of 2.5 mm take 81.2 mm,
  // which rounds up to 82 and gets 2 mm more below, 84 in all.
  const double along = rowsAlong ? s.rows * h + (s.rows - 1) * gr : s.columns * w + (s.columns - 1) * gc;
  const double across = rowsAlong ? s.columns * w + (s.columns - 1) * gc : s.rows * h + (s.rows - 1) * gr;
  const int maxLengthMm = MaxPrintLengthMm(model);
  // The tiny subtraction keeps floating point noise from pushing an exact whole millimetre up to
  // the next one.
  int length = static_cast<int>(std::ceil(along - 1e-9));
  if (length > maxLengthMm) {
    fail(rowsAlong ? kHeightEdit : kWidthEdit,
         u"Exceeds maximum printing length.\nRevise the label dimensions, margin, the number of columns and/or the "
         u"number of labels.");
    return check;
  }
  // The extra 2 mm never make a fitting setup fail: with a limit of 1000, a length of 999 gives
  // 1000.
  length = length + 2 <= maxLengthMm ? length + 2 : maxLengthMm;
  if (std::ceil(across - 1e-9) > MaxPrintWidthMm(model)) {
    fail(rowsAlong ? kWidthEdit : kHeightEdit,
         u"Exceeds maximum printing width.\nRevise the label dimensions, margin, the number of rows and/or the "
         u"number of labels.");
    return check;
  }
  check.lengthMm = length;
  return check;
}

PreviewLayout LayOut(const Setup& s, ModelFlags model, int direction) {
  const double w = std::max(InchToMm(s.width), 10.0), h = std::max(InchToMm(s.height), 10.0);
  const double d = InchToMm(2 * s.radius);
  const double gc = InchToMm(s.gapColumns), gr = InchToMm(s.gapRows);
  // Rounded before the cast, which would otherwise cut a product such as 253.9999 down to 253.
  const auto tenths = [](double mm) { return static_cast<int>(Rounded(mm * 10, "%.1f")); };
  PreviewLayout p;
  p.width = tenths(w);
  p.height = tenths(h);
  p.corner = d < 0 ? 0 : tenths(std::min({d, w, h}));
  p.gapColumns = gc < 0 ? 0 : tenths(std::min(gc, 100.0));
  p.gapRows = tenths(std::min(gr, 100.0));
  p.columns = std::clamp(s.columns, 1, 300);
  p.rows = std::clamp(s.rows, 1, 300);
  p.across = MaxPrintWidthMm(model) * 10;
  p.direction = direction;
  // One label decides, not the total. With 1000 across, a height of 508 gives direction 1; height
  // 1500 and width 800 give 0; if both are 1500 the caller's direction stays. The length below
  // depends on this choice.
  if (p.height <= p.across) p.direction = 1;
  else if (p.width <= p.across) p.direction = 0;
  const int along = p.direction == 1 ? p.columns * p.width + (p.columns - 1) * p.gapColumns
                                     : p.rows * p.height + (p.rows - 1) * p.gapRows;
  p.length = LimitPreviewLength(along + 20, model);
  return p;
}

}  // namespace new_sheet
