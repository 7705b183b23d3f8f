#pragma once
// The code generator: makes one barcode or 2-D code symbol from settings given by property
// number, as the barcode object drives it. Settings are pushed one by one, the data is handed
// over as text or as bytes, Refresh makes the symbol, and the error code, the picture (in 1/100 mm,
// shapes in printer dots) and the drawing at a device point are read back. Encoding is done by
// libzint; this class keeps nothing between two objects (each generation pushes everything).

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/barcode/code_picture.h"
#include "platform/base/geometry.h"

namespace plat {

class Dc;

class CodeGenerator {
 public:
  // Property numbers.
  enum Property : int {
    kText = 3,              // data as a text string
    kModel = 6,             // QR model 1 or 2, 3 = Micro QR
    kPicture = 8,           // the picture (read)
    kModuleAdjust = 9,      // dots added to each dark bar or run, -1..1
    kModuleSize = 10,       // narrow bar or cell size, printer dots
    kResolution = 11,       // printer resolution, dpi
    kUtf8Bytes = 13,        // data as UTF-8 bytes (ends with one 0 byte)
    kErrorCode = 14,        // error code of the last Refresh (read)
    kSplitNumber = 15,      // number of this symbol in a split series, from 1
    kSplitCount = 16,       // number of symbols in the series
    kErrorCorrection = 17,  // 2-D error-correction level (QR 0..3 = L, M, Q, H)
    kQuietZone = 18,        // quiet zone in modules
    kRotation = 19,         // quarter turns clockwise, 0..3
    kGapAdjust = 22,        // QR gap adjustment, 0 or 1
    kBarHeight = 23,        // 1-D bar height, mm
    kReadableText = 24,     // 1-D human-readable text: 0 none, 1 a quarter of the bar height, 2 0.12 inch
    kCheckDigit = 25,       // 1-D: add a check character
    kSymbology = 26,        // symbology code
    kRatio = 27,            // 1-D wide-to-narrow ratio (2.0, 2.5, 3.0)
    kAddOn = 28,            // EAN/UPC: add-on digits allowed
    kBearerBar = 29,        // ITF bearer bar
    kStartCode = 31,        // CODE128 start code set, 0 A, 1 B, 2 C
    kVersion = 35,          // 2-D symbol version, 0 automatic
    kMaxiCodeMode = 36,     // MaxiCode mode: 1..4 = modes 2..5
    kPdf417Kind = 37,       // 1 standard, 2 truncated, 3 Micro PDF417
    kPdf417ErrorCorrection = 38,  // 0 automatic, n = level n - 1
    kDataMatrixShape = 39,  // 1 square, 2 rectangle
    kPdf417Columns = 40,    // 0 automatic
    kPdf417Rows = 41,       // 0 automatic
    kPdf417RowHeight = 42,  // row height in modules
    kPdf417Aspect = 43,     // aspect-ratio choice, 1..
    kCharacterGap = 45,     // 1-D gap between characters, narrow modules
    kAnsiBytes = 47,        // data as bytes of the ANSI code page
  };
  using Value = std::variant<std::int32_t, double, std::u16string, std::vector<std::uint8_t>>;

  // Error codes of Refresh.
  static constexpr std::int16_t kTooLong = -1, kInvalidCharacter = -2, kBadSplit = -3, kBadModel = -4,
                                kBadSize = -5, kBadVersion = -6, kBadOption = -7, kFailed = -8;

  CodeGenerator();
  ~CodeGenerator();
  CodeGenerator(const CodeGenerator&) = delete;
  CodeGenerator& operator=(const CodeGenerator&) = delete;

  void SetProperty(int id, Value value);
  // A number property as set (0 when not set); kErrorCode answers the last Refresh.
  std::int32_t GetProperty(int id) const;
  // Makes the symbol from the settings (method -550). The error code and the picture always
  // answer for the settings as they stand: read before a Refresh, they make the symbol first.
  void Refresh();
  std::int16_t ErrorCode() const;
  // The symbol's picture; null after an error.
  std::shared_ptr<const CodePicture> Picture() const;
  // Draws the last symbol with its top-left corner at device point (x, y) at the device's
  // resolution (method 50): 0 drawn, -1 no symbol.
  std::int16_t DrawSymbol(Dc& dc, int x, int y) const;

  // The pushed settings and data (defined with the generator's code).
  struct Settings;

 private:
  std::unique_ptr<Settings> settings_;
  // The symbol is made again only when a setting changed since it was made.
  mutable bool current_ = false;
  mutable std::int16_t error_ = 0;
  mutable std::shared_ptr<const CodePicture> picture_;
  void MakeSymbol() const;
};

}  // namespace plat
