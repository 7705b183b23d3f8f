#pragma once
// Helpers shared by the driver's dialogs and pages: decimal text with implied decimals, unit
// conversions between tenths of a millimetre and hundredths of an inch, digit counts for text
// limits, a trackbar in place of a placeholder, and pictures drawn with a transparent key colour.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/dib.h"

#include "platform/ui/ui_types.h"

namespace plat {
class Slider;
}

namespace plat {
class Dialog;
class Slider;
class SpinButton;
class Resources;
}  // namespace plat

// value / 10^decimals as text with `decimals` decimals (394, 2 gives "3.94"; 4, 2 gives "0.04").
std::u16string FormatFixedPoint(std::uint32_t value, int decimals);
// The text scaled by 10^decimals: missing decimals are taken as zeros, extra ones are cut
// without rounding; the text is rewritten in place to the digits read. Empty text gives 0.
long ParseFixedPoint(std::u16string& text, int decimals);
// Moves `count` characters; the ranges may overlap.
void MoveWideChars(const char16_t* source, char16_t* destination, std::size_t count);
// Decimal digits of the value, sign ignored; at least 1.
int CountDecimalDigits(long value);
// Mode 0: value x 10; mode 1: value / 10; any other mode: the value.
std::uint32_t ScaleByTen(std::uint32_t value, int mode);
// Rounded conversions; 10.0 mm and 0.40 inch map onto each other exactly both ways.
std::uint32_t HundredthInchToTenthMm(std::uint32_t value);
std::uint32_t TenthMmToHundredthInch(std::uint32_t value);

// The filter of the number edits while the user types: text longer than `limit` is cut to
// `limit` characters; otherwise every character but digits is removed, and every point after the
// first.
std::u16string FilterNumericText(std::u16string_view text, std::size_t limit);

// A dragged trackbar position rounded to its step of 10: up from a last digit of 6..9, down from
// 0..5.
int RoundDensityPosition(int position);

// The slice of a trackbar under a click: the first k in 1..slices with x < k * width / slices
// (integer division), 0 when there is none.
int ClickSlice(int x, int width, int slices);

// The stepped trackbars of the page and the Option dialog, by scroll code: the Up and Down arrow
// keys move `remembered` one step up or down, page steps are refused, drags snap to the step,
// Home gives `top` and End `bottom`. `remembered` follows the new position. False for codes
// that are not handled (nothing changed).
bool StepTrackbar(plat::Slider& slider, int code, int position, int& remembered, int top, int bottom);

// Destroys the placeholder control and puts a trackbar with the new id in its place: range
// minimum..maximum, line, page and tick steps `step`, at `position`. Null when the dialog has no
// such placeholder.
plat::Slider* ReplaceWithTrackbar(plat::Dialog& dialog, unsigned newId, unsigned placeholderId, int maximum,
                                  int minimum, int step, int position);

// The Cutter-offset dialog's digit: edit 1161 takes one character and up-down control 1162, made
// at the edit's right edge, steps it through 0..8 from `position`. Null without the edit.
inline constexpr unsigned IDC_OFFSET_DIGIT = 1161;
inline constexpr unsigned IDC_OFFSET_SPIN = 1162;
plat::SpinButton* AttachUpDown(plat::Dialog& dialog, int position);

// BITMAP `bitmapId` of the resource set (a BMP file) with its key-coloured pixels replaced by
// `face`; nullopt when the bitmap is missing or unreadable.
std::optional<plat::Dib> LoadKeyedPicture(const plat::Resources& resources, unsigned bitmapId, plat::COLORREF key,
                                          plat::COLORREF face);
// Shows bitmap `bitmapId` in the owner-drawn control `controlId` with its key colour replaced by
// the button-face colour. False when the control or the bitmap is missing.
bool DrawTransparentBitmap(plat::Dialog& dialog, unsigned controlId, unsigned bitmapId, plat::COLORREF key);

inline constexpr plat::COLORREF kPictureKeyColour = 0xFF00FF;
