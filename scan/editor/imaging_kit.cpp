// The imaging kit over the platform's DIBs, picture files and scanner session.
#include "scan/editor/imaging_kit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <optional>

#include "platform/gdi/dib.h"
#include "platform/imaging/dib_rotate.h"
#include "platform/imaging/picture_file.h"
#include "platform/imaging/scanner.h"

namespace scan {

namespace {

// Makes, converts, turns and scans pictures that are each one byte vector holding a header, a
// colour table and rows. Functions that make a picture return an owning handle, and failure is an
// empty handle or a 0 result. Pixel work starts either at ToDib, which builds a Dib object, or at
// BottomUpHeader, which checks the bytes so that rows can be read in place. Resolution travels in
// the header alone, so a function that builds a new header writes it again with PutDpi. Scanning
// runs through one IKScanner that keeps the session and the chosen device name. This counter is
// the state pictures share, atomic so that they may be made and freed on different threads.
std::atomic<int> g_liveImages{0};

// Gives nothing for a null picture, for bytes that do not parse, and for rows stored top first, so
// callers need a single test before they use the result.
std::optional<plat::Dib> ToDib(const IKImage* picture) {
  if (!picture) return std::nullopt;
  auto dib = plat::Dib::FromPacked(picture->packed);
  if (!dib || dib->TopDown()) return std::nullopt;
  return dib;
}

// Overwrites the two pixels-per-metre fields of the 40-byte bitmap header, x at byte 24 and y at
// byte 28, least byte first. The vector must already hold those 32 bytes, as nothing is checked
// here. For example 15748 pixels a metre, about 400 dpi, is stored as 84 3D 00 00.
void PutDpi(std::vector<std::uint8_t>& packed, int xDpi, int yDpi) {
  const std::int32_t values[2] = {plat::PelsPerMeterFromDpi(xDpi), plat::PelsPerMeterFromDpi(yDpi)};
  for (int v = 0; v < 2; ++v)
    for (int i = 0; i < 4; ++i) packed[24 + 4 * v + i] = std::uint8_t(std::uint32_t(values[v]) >> (8 * i));
}

PictureHandle FromDib(const plat::Dib& dib, int xDpi, int yDpi) {
  auto picture = std::make_unique<IKImage>(dib.ToPacked());
  PutDpi(picture->packed, xDpi, yDpi);
  return picture;
}

// The grey of a colour with the weights of television luminance.
int GreyOf(plat::ColorRef c) {
  // The weights add up to 1000, so white gives exactly 255 and the result always fits a byte. The
  // division truncates: pure red gives 76245 / 1000 = 76.
  return (299 * plat::GetRValue(c) + 587 * plat::GetGValue(c) + 114 * plat::GetBValue(c)) / 1000;
}

// The header of a picture whose rows the kit reads in place: bottom row first, as it makes them.
std::optional<plat::DibHeader> BottomUpHeader(const IKImage* picture) {
  if (!picture) return std::nullopt;
  auto header = plat::CheckPackedDib(picture->packed);
  // A negative height in a DIB header marks rows stored top first, which the in-place loops would
  // read upside down.
  if (!header || header->height < 0) return std::nullopt;
  return header;
}

// A picture of packed bytes that hold the rows their header gives.
PictureHandle Packed(std::vector<std::uint8_t> bytes) { return std::make_unique<IKImage>(std::move(bytes)); }

// Packs a row of grey values into a 1-bit row: a pixel is white (1) at or above the threshold,
// the first pixel in the top bit. Eight pixels at a time in the bytes of one 64-bit word.
void ThresholdRow(const std::uint8_t* grey, int width, int threshold, std::uint8_t* out) {
  // The word is filled by memcpy, so grey[x] is its lowest byte only on a little-endian machine;
  // the multiplication below depends on that order.
  static_assert(std::endian::native == std::endian::little);
  // A threshold past the grey range leaves every pixel black.
  if (threshold > 255) {
    // A threshold of 256 or more does not fit one byte of the repeated level and would spill into
    // its neighbours, so it is settled here. Only the bytes that hold pixels are written, not the
    // row padding.
    std::fill(out, out + (width + 7) / 8, 0);
    return;
  }
  constexpr std::uint64_t kHigh = 0x8080808080808080u, kOnes = 0x0101010101010101u;
  // The threshold is copied into all eight bytes. A negative one counts as 0, which makes every
  // pixel white.
  const std::uint64_t level = kOnes * std::uint64_t(std::max(threshold, 0));
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    std::uint64_t v;
    std::memcpy(&v, grey + x, 8);
    // Per byte v >= level: the top bits decide when they differ, the low seven bits otherwise.
    const std::uint64_t low = (v | kHigh) - (level & ~kHigh);
    // Setting the top bit of each byte before the subtraction stops a borrow from reaching the
    // next byte. With equal top bits, that bit survives when the low seven bits of v are not below
    // those of the level. Grey 100 against level 120 gives 0xE4 - 0x78 = 0x6C, top bit clear, so
    // black; grey 130 against 128 gives 0x82, so white.
    const std::uint64_t atLeast = ((v & ~level) | (~(v ^ level) & low)) & kHigh;
    // The top bit of byte k to bit 7 - k.
    out[x >> 3] = std::uint8_t(((atLeast >> 7) * 0x8040201008040201u) >> 56);
  }
  // The last one to seven pixels go one by one, as an eight-byte read would run past the row. With
  // width 10, pixels 8 and 9 land in bits 7 and 6 of the second byte and the other bits stay 0.
  if (x < width) {
    std::uint8_t last = 0;
    for (int k = 0; x + k < width; ++k)
      if (grey[x + k] >= threshold) last |= std::uint8_t(0x80 >> k);
    out[x >> 3] = last;
  }
}

// The colour table index of each pixel of a stored row of 1 or 4 bits a pixel into `index`; a
// row of 8 bits is its own.
const std::uint8_t* IndexRow(const std::uint8_t* in, int width, int bitCount, std::uint8_t* index) {
  if (bitCount == 8) return in;
  // The leftmost pixel sits in the highest bits: at 4 bits the byte 0xA3 gives 10 then 3, at 1 bit
  // 0xA0 gives 1, 0, 1 and then zeros.
  for (int x = 0; x < width; ++x)
    index[x] =
        std::uint8_t(bitCount == 4 ? (x & 1 ? in[x >> 1] & 0x0F : in[x >> 1] >> 4) : (in[x >> 3] >> (7 - (x & 7))) & 1);
  return index;
}

}  // namespace

IKImage::IKImage() { ++g_liveImages; }
// Copying is deleted, so each picture passes through one of these two constructors and the
// destructor once, which keeps the count exact.
IKImage::IKImage(std::vector<std::uint8_t> bytes) : packed(std::move(bytes)) { ++g_liveImages; }
IKImage::~IKImage() { --g_liveImages; }
int IKImage::LiveCount() { return g_liveImages; }

int IKGetImageType(const IKImage* picture, IKImageInfo* info) {
  if (!picture || !info) return 0;
  const auto header = plat::ReadDibHeader(picture->packed);
  // Rows stored top first have a negative height and are refused too. On every failure `info` is
  // left as it was, so a caller that ignores the result sees its own defaults.
  if (!header || header->headerSize != plat::kInfoHeaderSize || header->height <= 0 || header->width <= 0) return 0;
  info->bitsPerPixel = header->bitCount;
  info->xDpi = std::uint32_t(plat::DpiFromPelsPerMeter(header->xPelsPerMeter));
  info->yDpi = std::uint32_t(plat::DpiFromPelsPerMeter(header->yPelsPerMeter));
  info->width = std::uint32_t(header->width);
  info->height = std::uint32_t(header->height);
  info->bytesPerRow = std::uint32_t(plat::DibStride(header->width, header->bitCount));
  info->format = 1;
  return 1;
}

int IKFileType(const std::filesystem::path& path, IKImageInfo* info, std::string* refusal) {
  const auto probe = plat::ProbePictureFile(path, refusal);
  if (!probe || probe->format == plat::PictureFormat::Unknown) return 0;
  // `info` may be null when the caller only wants to know whether the file can be read.
  if (info) {
    info->bitsPerPixel = std::uint16_t(probe->bitCount);
    info->xDpi = std::uint32_t(probe->xDpi);
    info->yDpi = std::uint32_t(probe->yDpi);
    info->width = std::uint32_t(probe->width);
    info->height = std::uint32_t(probe->height);
    info->bytesPerRow = std::uint32_t(plat::DibStride(probe->width, probe->bitCount));
    info->format = std::uint16_t(probe->format);
  }
  return 1;
}

PictureHandle IKFileLoad(const std::filesystem::path& path) {
  auto loaded = plat::LoadPackedPictureFile(path);
  if (!loaded) return nullptr;
  // The loader reports the resolution beside the bytes; writing it into the header lets
  // IKGetImageType find it later.
  PutDpi(loaded->packed, loaded->xDpi, loaded->yDpi);
  return Packed(std::move(loaded->packed));
}

int IKBmpFileSave(const std::filesystem::path& path, const IKImage* picture) {
  if (!BottomUpHeader(picture)) return 0;
  return plat::WriteBmpFile(path, picture->packed) ? 1 : 0;
}

PictureHandle IKCreateImage(int width, int height, int bitsPerPixel, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue) {
  // The upper bound on both sides keeps the row arithmetic small: 65535 pixels of 24 bits are
  // 1572840 bits, well within an int.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) return nullptr;
  // The colour table and the depth of the picture, without its rows.
  plat::Dib shape = plat::Dib::Create(width, 0, bitsPerPixel);
  const plat::ColorRef colour = plat::Rgb(red, green, blue);
  // At 8 bits and below a pixel is an index, so the colour becomes the nearest entry of the table
  // that the new picture carries.
  const std::uint32_t value = bitsPerPixel <= 8 ? std::uint32_t(plat::NearestColorIndex(shape, colour))
                                                : (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue;
  std::vector<std::uint8_t> packed = plat::PackedDibHeader(width, height, bitsPerPixel, shape.colors);
  const std::size_t stride = std::size_t(plat::DibStride(width, bitsPerPixel));
  // One byte pattern fills a paletted picture, or a grey one of 24 bits; else one row is laid out
  // and repeated.
  const bool grey24 = bitsPerPixel == 24 && red == green && green == blue;
  if (bitsPerPixel <= 8 || grey24) {
    // One byte must cover all the pixels it holds: at 1 bit it is 0xFF or 0, at 4 bits the index
    // goes into both halves, so 7 gives 0x77.
    const std::uint8_t fill = grey24 ? red
                              : bitsPerPixel == 1 ? std::uint8_t(value ? 0xFF : 0)
                              : bitsPerPixel == 4 ? std::uint8_t(value << 4 | value)
                                                  : std::uint8_t(value);
    // Growing the vector with the fill value writes all rows at once, padding included.
    packed.resize(packed.size() + stride * std::size_t(height), fill);
  } else {
    // The row starts as zeros, so its padding stays zero; pixels are stored blue, green, red.
    std::vector<std::uint8_t> row(stride);
    for (int x = 0; x < width; ++x)
      row[std::size_t(x) * 3] = blue, row[std::size_t(x) * 3 + 1] = green, row[std::size_t(x) * 3 + 2] = red;
    for (int y = 0; y < height; ++y) packed.insert(packed.end(), row.begin(), row.end());
  }
  return Packed(std::move(packed));
}

PictureHandle IKCopyImage(const IKImage* picture) {
  if (!picture) return nullptr;
  // Passing the byte vector makes a deep copy, resolution included, that shares nothing with the
  // source.
  return std::make_unique<IKImage>(picture->packed);
}

// Works row by row: table indexes where the source has a table, then greys, then the target depth.
// The source is not changed, and the threshold matters only for a 1-bit target.
PictureHandle IKConvertColor(const IKImage* picture, int targetBits, int threshold) {
  const auto header = BottomUpHeader(picture);
  if (!header) return nullptr;
  if (targetBits != 1 && targetBits != 4 && targetBits != 8 && targetBits != 24) return nullptr;
  IKImageInfo info;
  IKGetImageType(picture, &info);
  const int w = header->width, h = header->height, bits = header->bitCount;
  // The grey and colour of each table entry once; an index past the table is black.
  const std::vector<plat::RgbQuad> colors = plat::ReadDibColors(picture->packed, *header);
  std::array<std::uint8_t, 256> greyOfIndex{};
  std::array<plat::RgbQuad, 256> colourOfIndex{};
  // Stays true only when all 256 entries map to themselves. A table of 16 entries fails at index
  // 16, whose grey is 0, so its pixels go through the lookup.
  bool greyIsIndex = bits == 8;
  for (std::size_t i = 0; i < 256; ++i) {
    if (i < colors.size()) {
      greyOfIndex[i] = std::uint8_t(GreyOf(colors[i].Color()));
      colourOfIndex[i] = colors[i];
    }
    greyIsIndex = greyIsIndex && greyOfIndex[i] == i;
  }
  // The vector starts as header and grey table, and each finished row is appended, so rows must be
  // added in stored order and at full stride.
  std::vector<std::uint8_t> packed = plat::PackedDibHeader(w, h, targetBits, plat::GreyColors(targetBits));
  const std::size_t inStride = std::size_t(plat::DibStride(w, bits)),
                    outStride = std::size_t(plat::DibStride(w, targetBits));
  const std::uint8_t* source = picture->packed.data() + plat::DibBitsOffset(*header);
  const std::size_t n = std::size_t(w);
  // `row` is zeroed once and reused; the cases below write pixels only, so the padding bytes stay
  // zero.
  std::vector<std::uint8_t> indexes(n), grey(n), row(outStride);
  // Rows in stored order: both pictures lie bottom first.
  for (int r = 0; r < h; ++r) {
    const std::uint8_t* in = source + std::size_t(r) * inStride;
    const std::uint8_t* index = bits <= 8 ? IndexRow(in, w, bits, indexes.data()) : nullptr;
    // A grey picture whose table is the grey ramp is its own grey.
    const std::uint8_t* greys = greyIsIndex ? in : grey.data();
    // A 24-bit target takes colours directly and needs no greys.
    if (targetBits != 24 && !greyIsIndex) {
      if (index) {
        for (int x = 0; x < w; ++x) grey[std::size_t(x)] = greyOfIndex[index[x]];
      } else {
        // The step is the size of a stored pixel, so the fourth byte of a 32-bit pixel is passed
        // over.
        const int step = bits / 8;
        for (int x = 0; x < w; ++x) {
          const std::uint8_t* p = in + std::size_t(x) * std::size_t(step);
          grey[std::size_t(x)] = std::uint8_t(GreyOf(plat::Rgb(p[2], p[1], p[0])));
        }
      }
    }
    switch (targetBits) {
      case 1: ThresholdRow(greys, w, threshold, row.data()); break;
      case 4:
        for (int x = 0; x < w; ++x) {
          // Rounds to the nearest of 16 levels: grey 8 gives 247 / 255 = 0, grey 9 gives 262 / 255
          // = 1, and 255 gives 15.
          const std::uint8_t level = std::uint8_t((greys[x] * 15 + 127) / 255);
          // An even pixel assigns its byte, which clears what the previous row left there; the odd
          // pixel after it only adds the low half.
          row[std::size_t(x >> 1)] = x & 1 ? std::uint8_t(row[std::size_t(x >> 1)] | level) : std::uint8_t(level << 4);
        }
        break;
      case 8: std::copy_n(greys, w, row.data()); break;
      default:
        for (int x = 0; x < w; ++x) {
          std::uint8_t* to = &row[std::size_t(x) * 3];
          if (index) {
            const plat::RgbQuad c = colourOfIndex[index[x]];
            to[0] = c.blue, to[1] = c.green, to[2] = c.red;
          } else {
            std::copy_n(in + std::size_t(x) * std::size_t(bits / 8), 3, to);
          }
        }
    }
    packed.insert(packed.end(), row.begin(), row.end());
  }
  // The new header does not carry the source's resolution, so it is copied over last.
  PutDpi(packed, int(info.xDpi), int(info.yDpi));
  return Packed(std::move(packed));
}

int IKSetDpi(IKImage* picture, int xDpi, int yDpi) {
  // PutDpi writes up to byte 31 without a check, so the length is tested here first.
  if (!picture || !plat::ReadDibHeader(picture->packed) || picture->packed.size() < plat::kInfoHeaderSize) return 0;
  PutDpi(picture->packed, xDpi, yDpi);
  return 1;
}

IKRotationResult IKRotation(const IKImage* picture, int angle, int, int, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue, int) {
  const auto source = ToDib(picture);
  if (!source) return {};
  IKImageInfo info;
  IKGetImageType(picture, &info);
  // The turned bitmap is packed anew, so the source's resolution is passed along to be written
  // into it.
  return {FromDib(plat::RotateDib(*source, angle, plat::Rgb(red, green, blue)), int(info.xDpi), int(info.yDpi)),
          nullptr};
}

void IKFreeMemory(PictureHandle& picture) { picture.reset(); }

// Owns the platform session for as long as the handle lives. It is created only with an open
// session, so Session() can hand out a reference without a test.
class IKScanner {
 public:
  explicit IKScanner(std::unique_ptr<plat::ScannerSession> session) : session_(std::move(session)) {}
  plat::ScannerSession& Session() { return *session_; }
  // Kept as a name, not a position, because the device list is fetched again for each use and may
  // have changed.
  std::string selected;

 private:
  std::unique_ptr<plat::ScannerSession> session_;
};

// Defined where IKScanner is complete, so that code which sees only the forward declaration can
// still hold and drop a ScannerHandle.
void IKScannerDeleter::operator()(IKScanner* scanner) const { delete scanner; }

ScannerHandle IKScanInitialize(const std::string&, const std::string&, const std::string&, const std::string&) {
  auto session = plat::ScannerSession::Open();
  if (!session) return nullptr;
  return ScannerHandle(new IKScanner(std::move(session)));
}

void IKScanTerminate(ScannerHandle& scanner) { scanner.reset(); }

std::vector<std::string> IKScanSources(IKScanner* scanner) {
  return scanner ? scanner->Session().Devices() : std::vector<std::string>{};
}

int IKScanSelect(IKScanner* scanner, const std::string& source) {
  if (!scanner) return 0;
  for (const std::string& name : scanner->Session().Devices()) {
    if (name == source) {
      scanner->selected = source;
      return 1;
    }
  }
  // An unknown name leaves the earlier choice in force.
  return 0;
}

int IKScanList(IKScanner* scanner, std::string* name) {
  if (!scanner) return 0;
  const auto devices = scanner->Session().Devices();
  std::string chosen;
  for (const std::string& d : devices)
    if (d == scanner->selected) chosen = d;
  // A chosen scanner that is absent gives way to the first one found, but `selected` is kept. With
  // B selected and only A present the answer is A; once B is listed again it is B.
  if (chosen.empty() && !devices.empty()) chosen = devices.front();
  if (name) *name = chosen;
  return chosen.empty() ? 0 : 1;
}

IKScanSettings IKDefaultScanSettings() {
  // Offsets not set below stay zero.
  IKScanSettings s{};
  auto put = [&s](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
  };
  auto putFloat = [&put](std::size_t at, float f) {
    std::uint32_t v;
    // Copies the bit pattern of the float, so 1.0 is stored as 00 00 80 3F.
    std::memcpy(&v, &f, 4);
    put(at, v);
  };
  put(0, 0x20080);
  put(20, 400);
  put(24, 400);
  putFloat(28, 1.0f);
  putFloat(32, 1.0f);
  put(36, 24);
  putFloat(44, 2.2f);
  put(48, 0x8000FF);
  put(52, 0x10000);
  put(64, 0x10001);
  put(68, 0x10000);
  put(96, 0x10001);
  put(100, 3);
  return s;
}

// A failed scan is reported through both the callback and the result; a null scanner gives 0
// without a callback. The picture belongs to this function and is freed on return, so a callback
// that wants to keep it must copy it.
int IKScanExec(IKScanner* scanner, const IKScanSettings& settings, const IKScanCallback& callback) {
  if (!scanner) return 0;
  auto get = [&settings](std::size_t at) {
    return std::uint32_t(settings[at]) | (std::uint32_t(settings[at + 1]) << 8) |
           (std::uint32_t(settings[at + 2]) << 16) | (std::uint32_t(settings[at + 3]) << 24);
  };
  std::string name;
  IKScanList(scanner, &name);
  const int dpi = int(get(20));
  // Any depth other than 8 asks for colour.
  const bool colour = get(36) != 8;
  std::optional<plat::ScannedPage> page;
  // A stored value above the int range turns negative in the conversion and fails the same test as
  // 0. A refused resolution is reported like a scan that gave no page.
  if (!name.empty() && dpi > 0 && dpi <= 9600) page = scanner->Session().Scan(name, dpi, colour);
  if (!page) {
    if (callback) callback(nullptr, 1, 0, 0);
    return 0;
  }
  if (page->dib.bitCount == 32) {
    if (callback) callback(nullptr, 2, 0, 0);
    return 0;
  }
  PictureHandle picture = FromDib(page->dib, page->dpi, page->dpi);
  if (callback) callback(picture.get(), 0, 0, 0);
  return 1;
}

}  // namespace scan
