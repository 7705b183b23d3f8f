// The code generator over libzint: settings by property number, encoding, and the layout of the
// symbol in whole printer dots.
#include "platform/barcode/code_generator.h"

#include <zint.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/barcode/code128.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"

namespace plat {
namespace {

// Symbology codes of the barcode object.
enum Symbology : int {
  kQr = 0, kEan13 = 1, kEan8 = 2, kUpcA = 3, kUpcE = 4, kCodabar = 5, kItf = 6, kCode39 = 8,
  kCode128 = 10, kEan128 = 11, kMsi = 12, kMaxiCode = 15, kPdf417 = 16, kDataMatrix = 17,
};

struct ZintSymbol {
  zint_symbol* s = ZBarcode_Create();
  ~ZintSymbol() { ZBarcode_Delete(s); }
  zint_symbol* operator->() const { return s; }
};

std::int16_t MapZintError(int e) {
  if (e < ZINT_ERROR) return 0;
  switch (e) {
    case ZINT_ERROR_TOO_LONG: return CodeGenerator::kTooLong;
    case ZINT_ERROR_INVALID_DATA:
    case ZINT_ERROR_INVALID_CHECK: return CodeGenerator::kInvalidCharacter;
    case ZINT_ERROR_INVALID_OPTION: return CodeGenerator::kBadOption;
    default: return CodeGenerator::kFailed;
  }
}

// Calls dark(first, count) for each run of dark modules of a row, left to right. The row's bits
// are read 64 modules at a time and each run's ends found by counting bits: a 2-D code's modules
// are as good as random, and a test of each one mispredicts about every other module.
template <class Dark>
void DarkRuns(const zint_symbol* s, int row, Dark dark) {
  const unsigned char* bits = s->encoded_data[row];
  int start = 0;
  bool inRun = false;
  for (int at = 0; at < s->width; at += 64) {
    const int n = std::min(64, s->width - at);
    std::uint64_t word = 0;
    for (int b = 0; b < (n + 7) / 8; ++b) word |= std::uint64_t{bits[at / 8 + b]} << (8 * b);
    for (int pos = 0; pos < n;) {
      std::uint64_t rest = (inRun ? ~word : word) >> pos;
      if (n - pos < 64) rest &= (std::uint64_t{1} << (n - pos)) - 1;
      if (rest == 0) break;
      pos += std::countr_zero(rest);
      if (inRun) dark(start, at + pos - start);
      else start = at + pos;
      inRun = !inRun;
    }
  }
  if (inRun) dark(start, s->width - start);
}

// One row of a symbol as run lengths in modules, beginning with a bar (a leading space run of 0).
std::vector<int> Runs(const zint_symbol* s, int row) {
  std::vector<int> runs;
  int end = 0;  // where the last bar ended
  DarkRuns(s, row, [&](int first, int count) {
    if (runs.empty() && first > 0) runs.push_back(0);
    if (!runs.empty()) runs.push_back(first - end);
    runs.push_back(count);
    end = first + count;
  });
  if (runs.empty()) runs.push_back(0);
  if (end < s->width) runs.push_back(s->width - end);
  return runs;
}

int RoundToInt(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

struct CodeGenerator::Settings {
  std::map<int, Value> values;
  enum class Form { None, Text, Bytes } form = Form::None;
  std::string data;  // UTF-8 for text, else the bytes as given


  int Int(int id, int fallback) const {
    auto it = values.find(id);
    if (it == values.end()) return fallback;
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    if (const auto* d = std::get_if<double>(&it->second)) return static_cast<int>(*d);
    return fallback;
  }
  double Real(int id, double fallback) const {
    auto it = values.find(id);
    if (it == values.end()) return fallback;
    if (const auto* d = std::get_if<double>(&it->second)) return *d;
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return fallback;
  }
};

namespace {

// The symbol being laid out, in dots (polygon and disc coordinates in 1/16 dot).
struct Layout {
  CodePicture pic;
  std::int16_t error = 0;
};

class Builder {
 public:
  Builder(const CodeGenerator::Settings& s, int symbology) : s_(s), sym_(symbology) {
    dpi_ = s.Int(CodeGenerator::kResolution, 0);
    module_ = s.Int(CodeGenerator::kModuleSize, 0);
    adjust_ = std::clamp(s.Int(CodeGenerator::kModuleAdjust, 0), -1, 1);
    quiet_ = std::max(0, s.Int(CodeGenerator::kQuietZone, 0));
  }

  std::int16_t Build(CodePicture& pic) {
    if (dpi_ < 72 || dpi_ > 2400 || module_ < 1 || module_ > 255) return CodeGenerator::kBadSize;
    pic.dpi = dpi_;
    std::int16_t e = 0;
    switch (sym_) {
      case kQr: case kMaxiCode: case kPdf417: case kDataMatrix: e = BuildMatrix(pic); break;
      case kEan13: case kEan8: case kUpcA: case kUpcE: case kCodabar: case kItf: case kCode39: case kCode128:
      case kEan128: case kMsi: e = BuildLinear(pic); break;
      default: return CodeGenerator::kBadModel;
    }
    if (e != 0) return e;
    Rotate(pic, s_.Int(CodeGenerator::kRotation, 0) & 3);
    return 0;
  }

 private:
  bool TwoWidths() const { return sym_ == kCodabar || sym_ == kItf || sym_ == kCode39 || sym_ == kMsi; }

  // The data for zint's EAN and UPC symbols: digits, with "+" before add-on digits.
  std::string EanUpcInput() const {
    const int l = sym_ == kEan13 ? 12 : sym_ == kEan8 ? 7 : sym_ == kUpcA ? 11 : 6;
    std::string d = s_.data;
    const int n = static_cast<int>(d.size());
    int main = n;
    if (s_.Int(CodeGenerator::kAddOn, 0) != 0 && (n == l + 2 || n == l + 5)) main = l;
    else if (s_.Int(CodeGenerator::kAddOn, 0) != 0 && (n == l + 3 || n == l + 6)) main = l + 1;
    std::string out = d.substr(0, main);
    // zint reads seven UPC-E digits as number system and six digits: a check digit needs the
    // number system in front.
    if (sym_ == kUpcE && main == l + 1) out = "0" + out;
    if (main < n) out += "+" + d.substr(main);
    return out;
  }

  std::int16_t BuildLinear(CodePicture& pic) {
    std::vector<int> runs;  // modules; bar, space, bar, ...
    std::u16string text;
    if (sym_ == kCode128 || sym_ == kEan128) {
      const std::vector<int> values = EncodeCode128(s_.data, s_.Int(CodeGenerator::kStartCode, 2), sym_ == kEan128);
      if (values.empty()) return CodeGenerator::kInvalidCharacter;
      if (values.size() <= 3 + (sym_ == kEan128 ? 1u : 0u)) return CodeGenerator::kInvalidCharacter;
      runs = Code128Elements(values);
    } else {
      ZintSymbol z;
      std::string input = s_.data;
      const bool check = s_.Int(CodeGenerator::kCheckDigit, 0) != 0;
      switch (sym_) {
        case kEan13: case kEan8: z->symbology = BARCODE_EANX; input = EanUpcInput(); break;
        case kUpcA: z->symbology = BARCODE_UPCA; input = EanUpcInput(); break;
        case kUpcE: z->symbology = BARCODE_UPCE; input = EanUpcInput(); break;
        case kCodabar: z->symbology = BARCODE_CODABAR; z->option_2 = check ? 1 : 0; break;
        case kItf: z->symbology = BARCODE_C25INTER; z->option_2 = check ? 1 : 0; break;
        case kMsi: z->symbology = BARCODE_MSI_PLESSEY; z->option_2 = check ? 1 : 0; break;
        default:
          z->symbology = BARCODE_CODE39;
          z->option_2 = check ? 1 : 0;
          // The start and stop characters are the symbol's own.
          if (input.size() >= 2 && input.front() == '*' && input.back() == '*') input = input.substr(1, input.size() - 2);
          break;
      }
      if (input.empty()) return CodeGenerator::kInvalidCharacter;
      const int e = ZBarcode_Encode(z.s, reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size()));
      if (const std::int16_t mapped = MapZintError(e); mapped != 0) return mapped;
      runs = Runs(z.s, 0);
      text = FromUtf8(reinterpret_cast<const char*>(z->text));
    }

    // Element widths in dots: narrow elements one module, wide ones the ratio, character gaps
    // the gap setting.
    const double ratio = s_.Real(CodeGenerator::kRatio, 2.5);
    const int wide = std::max(module_ + 1, RoundToInt(ratio * module_));
    const int gap = std::clamp(s_.Int(CodeGenerator::kCharacterGap, 1), 1, 3) * module_;
    const int perChar = sym_ == kCode39 ? 10 : sym_ == kCodabar ? 8 : 0;
    const int q = quiet_ * module_;
    const int barDots = RoundToInt(s_.Real(CodeGenerator::kBarHeight, 15) * dpi_ / 25.4);
    if (barDots <= 0) return CodeGenerator::kBadSize;
    int x = q;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      int w = runs[i] * module_;
      if (TwoWidths()) w = runs[i] > 1 ? wide : module_;
      if (perChar != 0 && i % perChar == static_cast<std::size_t>(perChar - 1)) w = gap;
      if (i % 2 == 0 && w > 0) pic.bars.push_back(Rect{x, 0, x + std::max(1, w + adjust_), barDots});
      x += w;
    }
    const int readable = s_.Int(CodeGenerator::kReadableText, 0);
    const int band = readable == 1 ? barDots / 4 : readable == 2 ? RoundToInt(3.0 * dpi_ / 25.4) : 0;
    pic.dots = Size{x + q, barDots + band};
    if (sym_ == kItf && s_.Int(CodeGenerator::kBearerBar, 0) != 0) {
      const int t = 2 * module_;
      pic.bars.push_back(Rect{q, 0, x, t});
      pic.bars.push_back(Rect{q, barDots - t, x, barDots});
    }
    // The object writes the readable line of CODE128 and EAN-128 itself.
    if (band > 0 && !text.empty() && sym_ != kCode128 && sym_ != kEan128)
      pic.labels.push_back({text, Rect{0, barDots, pic.dots.cx, barDots + band}, 0});
    return 0;
  }

  // The data of symbol k of n: the bytes split into n nearly equal parts, never inside a UTF-8
  // sequence of a text.
  std::string Part(int k, int n) const {
    if (n <= 1) return s_.data;
    const std::string& d = s_.data;
    auto cut = [&](int i) {
      std::size_t at = d.size() * static_cast<std::size_t>(i) / static_cast<std::size_t>(n);
      if (s_.form == CodeGenerator::Settings::Form::Text)
        while (at < d.size() && (static_cast<unsigned char>(d[at]) & 0xC0) == 0x80) ++at;
      return at;
    };
    const std::size_t a = cut(k - 1), b = cut(k);
    return d.substr(a, b - a);
  }

  std::int16_t BuildMatrix(CodePicture& pic) {
    ZintSymbol z;
    const bool text = s_.form == CodeGenerator::Settings::Form::Text;
    z->input_mode = text ? UNICODE_MODE : DATA_MODE;
    const int version = s_.Int(CodeGenerator::kVersion, 0);
    int maxSplit = 16;
    int rowHeight = 1;
    bool rectangle = false;
    std::string primary;
    std::string data = s_.data;
    switch (sym_) {
      case kQr: {
        const int model = s_.Int(CodeGenerator::kModel, 2);
        const int ecc = s_.Int(CodeGenerator::kErrorCorrection, 0);
        if (model != 2 && model != 3) return CodeGenerator::kBadModel;
        if (ecc < 0 || ecc > (model == 3 ? 2 : 3)) return CodeGenerator::kBadOption;
        if (version < 0 || version > (model == 3 ? 4 : 40)) return CodeGenerator::kBadVersion;
        z->symbology = model == 3 ? BARCODE_MICROQR : BARCODE_QRCODE;
        z->option_1 = ecc + 1;
        z->option_2 = version;
        if (model == 3) maxSplit = 1;
        break;
      }
      case kDataMatrix: {
        const int shape = s_.Int(CodeGenerator::kDataMatrixShape, 1);
        if (shape != 1 && shape != 2) return CodeGenerator::kBadOption;
        if (version < 0 || version > 30) return CodeGenerator::kBadVersion;
        z->symbology = BARCODE_DATAMATRIX;
        z->option_2 = version;
        if (shape == 1) z->option_3 = DM_SQUARE;
        rectangle = shape == 2 && version == 0;
        break;
      }
      case kPdf417: {
        const int kind = s_.Int(CodeGenerator::kPdf417Kind, 1);
        const int columns = s_.Int(CodeGenerator::kPdf417Columns, 0);
        const int rows = s_.Int(CodeGenerator::kPdf417Rows, 0);
        const int ecc = s_.Int(CodeGenerator::kPdf417ErrorCorrection, 0);
        rowHeight = s_.Int(CodeGenerator::kPdf417RowHeight, 3);
        if (kind < 1 || kind > 3) return CodeGenerator::kBadModel;
        if (rowHeight < 1 || rowHeight > 20) return CodeGenerator::kBadOption;
        if (columns < 0 || columns > (kind == 3 ? 4 : 30)) return CodeGenerator::kBadOption;
        if (kind != 3 && rows != 0 && (rows < 3 || rows > 90)) return CodeGenerator::kBadOption;
        if (ecc < 0 || ecc > 9) return CodeGenerator::kBadOption;
        z->symbology = kind == 3 ? BARCODE_MICROPDF417 : kind == 2 ? BARCODE_PDF417COMP : BARCODE_PDF417;
        z->option_2 = columns;
        if (kind != 3) {
          z->option_1 = ecc == 0 ? -1 : ecc - 1;
          z->option_3 = rows;
        }
        maxSplit = 99;
        break;
      }
      default: {
        // The choices 1 to 4 are the modes 2 to 5.
        const int mode = s_.Int(CodeGenerator::kMaxiCodeMode, 3) + 1;
        if (mode < 2 || mode > 5) return CodeGenerator::kBadOption;
        z->symbology = BARCODE_MAXICODE;
        z->option_1 = mode;
        maxSplit = 8;
        if (mode <= 3) {
          // The structured carrier leads the data: postal code, country code, class of service.
          std::size_t at = 0;
          std::string fields[3];
          for (std::string& f : fields) {
            const std::size_t comma = data.find(',', at);
            if (comma == std::string::npos) return CodeGenerator::kInvalidCharacter;
            f = data.substr(at, comma - at);
            at = comma + 1;
          }
          primary = fields[0] + fields[1] + fields[2];
          if (primary.size() >= sizeof z->primary) return CodeGenerator::kInvalidCharacter;
          data = data.substr(at);
        }
        break;
      }
    }
    const int count = std::max(1, s_.Int(CodeGenerator::kSplitCount, 1));
    const int index = s_.Int(CodeGenerator::kSplitNumber, 1);
    const bool split = count > 1 && maxSplit > 1;
    if (split) {
      if (count > maxSplit || index < 1 || index > count || s_.data.size() < static_cast<std::size_t>(count))
        return CodeGenerator::kBadSplit;
      data = Part(index, count);
      z->structapp.index = index;
      z->structapp.count = count;
      if (sym_ == kQr) {
        // The parity byte of the whole message ties the symbols of one series together.
        unsigned parity = 0;
        for (unsigned char c : s_.data) parity ^= c;
        std::snprintf(z->structapp.id, sizeof z->structapp.id, "%u", parity);
      }
    }
    if (!primary.empty()) std::memcpy(z->primary, primary.c_str(), primary.size() + 1);
    if (data.empty()) return CodeGenerator::kInvalidCharacter;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const int length = static_cast<int>(data.size());
    int e = 0;
    if (rectangle) {
      // The rectangular sizes from the smallest up, until the data fits.
      for (int size = 25; size <= 30; ++size) {
        ZBarcode_Clear(z.s);
        z->option_2 = size;
        e = ZBarcode_Encode(z.s, bytes, length);
        if (e < ZINT_ERROR) break;
      }
    } else {
      e = ZBarcode_Encode(z.s, bytes, length);
    }
    if (const std::int16_t mapped = MapZintError(e); mapped != 0) return mapped;
    const int q = quiet_ * module_;
    if (sym_ == kMaxiCode) return LayMaxiCode(z.s, q, pic);
    int y = q;
    for (int r = 0; r < z->rows; ++r) {
      const int h = rowHeight * module_;
      DarkRuns(z.s, r, [&](int first, int count) {
        const int x = q + first * module_;
        pic.bars.push_back(Rect{x, y, x + std::max(1, count * module_ + adjust_), y + h});
      });
      y += h;
    }
    pic.dots = Size{z->width * module_ + 2 * q, y + q};
    return 0;
  }

  // MaxiCode's hexagons and finder rings from the library's drawing, scaled so that the
  // hexagons stand one cell size apart.
  std::int16_t LayMaxiCode(zint_symbol* s, int q, CodePicture& pic) {
    if (ZBarcode_Buffer_Vector(s, 0) >= ZINT_ERROR || s->vector == nullptr) return CodeGenerator::kFailed;
    const zint_vector* v = s->vector;
    double pitch = 0;
    for (const zint_vector_hexagon* h = v->hexagons; h != nullptr && h->next != nullptr; h = h->next) {
      const double dx = h->next->x - h->x;
      if (std::fabs(h->next->y - h->y) < 1e-3 && dx > 1e-3 && (pitch == 0 || dx < pitch)) pitch = dx;
    }
    if (pitch <= 0) return CodeGenerator::kFailed;
    const double k = 16.0 * module_ / pitch;  // 1/16 dots per vector unit
    const int q16 = q * 16;
    auto at = [&](double u) { return q16 + RoundToInt(u * k); };
    for (const zint_vector_hexagon* h = v->hexagons; h != nullptr; h = h->next) {
      CodePicture::Polygon p;
      const double r = h->diameter / 2;
      const double start = (h->rotation == 90 || h->rotation == 270) ? 0.0 : M_PI / 2;
      for (int i = 0; i < 6; ++i) {
        const double a = start + i * M_PI / 3;
        p.points.push_back({at(h->x + r * std::cos(a)), at(h->y + r * std::sin(a))});
      }
      pic.polygons.push_back(std::move(p));
    }
    for (const zint_vector_circle* c = v->circles; c != nullptr; c = c->next) {
      const Point centre{at(c->x), at(c->y)};
      if (c->width > 0) {
        pic.discs.push_back({centre, RoundToInt((c->diameter + c->width) / 2 * k), c->colour != 0});
        pic.discs.push_back({centre, RoundToInt((c->diameter - c->width) / 2 * k), c->colour == 0});
      } else {
        pic.discs.push_back({centre, RoundToInt(c->diameter / 2 * k), c->colour != 0});
      }
    }
    pic.dots = Size{static_cast<int>(std::ceil(v->width * k / 16)) + 2 * q,
                    static_cast<int>(std::ceil(v->height * k / 16)) + 2 * q};
    return 0;
  }

  // Quarter turns clockwise of every shape in the picture.
  static void Rotate(CodePicture& pic, int turns) {
    for (int t = 0; t < turns; ++t) {
      const int h = pic.dots.cy;
      for (Rect& r : pic.bars) r = Rect{h - r.bottom, r.left, h - r.top, r.right};
      for (auto& p : pic.polygons)
        for (Point& pt : p.points) pt = Point{h * 16 - pt.y, pt.x};
      for (auto& d : pic.discs) d.center = Point{h * 16 - d.center.y, d.center.x};
      for (auto& l : pic.labels) {
        l.box = Rect{h - l.box.bottom, l.box.left, h - l.box.top, l.box.right};
        l.escapement = (l.escapement + 2700) % 3600;
      }
      pic.dots = Size{pic.dots.cy, pic.dots.cx};
    }
  }

  const CodeGenerator::Settings& s_;
  int sym_;
  int dpi_ = 0, module_ = 0, adjust_ = 0, quiet_ = 0;
};

}  // namespace

CodeGenerator::CodeGenerator() : settings_(std::make_unique<Settings>()) {}
CodeGenerator::~CodeGenerator() = default;

void CodeGenerator::SetProperty(int id, Value value) {
  current_ = false;
  if (id == kText || id == kUtf8Bytes || id == kAnsiBytes) {
    if (const auto* t = std::get_if<std::u16string>(&value)) {
      settings_->form = Settings::Form::Text;
      settings_->data = ToUtf8(*t);
    } else if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&value)) {
      settings_->form = Settings::Form::Bytes;
      settings_->data.assign(b->begin(), b->end());
      // The UTF-8 form carries the text's terminating zero.
      if (id == kUtf8Bytes && !settings_->data.empty() && settings_->data.back() == '\0') settings_->data.pop_back();
    }
    return;
  }
  settings_->values[id] = std::move(value);
}

std::int32_t CodeGenerator::GetProperty(int id) const {
  if (id == kErrorCode) return ErrorCode();
  return settings_->Int(id, 0);
}

void CodeGenerator::Refresh() { MakeSymbol(); }

std::int16_t CodeGenerator::ErrorCode() const {
  MakeSymbol();
  return error_;
}

std::shared_ptr<const CodePicture> CodeGenerator::Picture() const {
  MakeSymbol();
  return picture_;
}

namespace {

// Symbols made lately, by their whole settings: the screen makes every visible symbol again at
// each paint, and a label of a thousand codes would otherwise encode a thousand times per paint.
// A symbol depends on nothing but its settings, so a kept one is the one that would be made.
class SymbolCache {
 public:
  struct Made {
    std::int16_t error = 0;
    std::shared_ptr<const CodePicture> picture;
  };
  template <class MakeFn>
  Made Get(const CodeGenerator::Settings& settings, MakeFn make) {
    const std::string key = Key(settings);
    {
      std::lock_guard lock(mutex_);
      if (auto it = index_.find(key); it != index_.end()) {
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
      }
    }
    Made made = make();
    std::lock_guard lock(mutex_);
    if (index_.contains(key)) return made;
    order_.emplace_front(key, made);
    index_.emplace(order_.front().first, order_.begin());
    if (order_.size() > kLimit) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    return made;
  }

 private:
  // The settings as bytes: each value's id, kind and contents, then the data's form and bytes.
  static std::string Key(const CodeGenerator::Settings& s) {
    std::string key;
    auto put = [&key](const void* p, std::size_t n) { key.append(static_cast<const char*>(p), n); };
    for (const auto& [id, value] : s.values) {
      const std::uint64_t head = (std::uint64_t(std::uint32_t(id)) << 8) | value.index();
      put(&head, sizeof head);
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_arithmetic_v<T>) {
              put(&v, sizeof v);
            } else {
              const std::uint64_t n = v.size();
              put(&n, sizeof n);
              put(v.data(), v.size() * sizeof(v[0]));
            }
          },
          value);
    }
    key.push_back(static_cast<char>(s.form));
    key += s.data;
    return key;
  }

  // A few labels' worth of symbols; a QR code's picture is a few kilobytes.
  static constexpr std::size_t kLimit = 4096;
  using Entry = std::pair<std::string, Made>;
  std::mutex mutex_;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

SymbolCache& Symbols() {
  static SymbolCache cache;
  return cache;
}

}  // namespace

void CodeGenerator::MakeSymbol() const {
  if (current_) return;
  current_ = true;
  const SymbolCache::Made made = Symbols().Get(*settings_, [this] {
    auto pic = std::make_shared<CodePicture>();
    Builder builder(*settings_, settings_->Int(kSymbology, -1));
    SymbolCache::Made m;
    m.error = builder.Build(*pic);
    if (m.error == 0) m.picture = std::move(pic);
    return m;
  });
  error_ = made.error;
  picture_ = made.picture;
}

std::int16_t CodeGenerator::DrawSymbol(Dc& dc, int x, int y) const {
  const auto pic = Picture();
  if (!pic) return -1;
  pic->DrawAtDevice(dc, Point{x, y});
  return 0;
}

}  // namespace plat
