// The imaging kit over the platform's DIBs, picture files and scanner session.
#include "scan/editor/imaging_kit.h"

#include <atomic>
#include <cstring>
#include <optional>

#include "platform/gdi/dib.h"
#include "platform/imaging/dib_rotate.h"
#include "platform/imaging/picture_file.h"
#include "platform/imaging/scanner.h"

namespace scan {

namespace {

std::atomic<int> g_liveImages{0};

std::optional<plat::Dib> ToDib(const IKImage* picture) {
  if (!picture) return std::nullopt;
  auto dib = plat::Dib::FromPacked(picture->packed);
  if (!dib || dib->TopDown()) return std::nullopt;
  return dib;
}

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
  return (299 * plat::GetRValue(c) + 587 * plat::GetGValue(c) + 114 * plat::GetBValue(c)) / 1000;
}

}  // namespace

IKImage::IKImage() { ++g_liveImages; }
IKImage::IKImage(std::vector<std::uint8_t> bytes) : packed(std::move(bytes)) { ++g_liveImages; }
IKImage::~IKImage() { --g_liveImages; }
int IKImage::LiveCount() { return g_liveImages; }

int IKGetImageType(const IKImage* picture, IKImageInfo* info) {
  if (!picture || !info) return 0;
  const auto header = plat::ReadDibHeader(picture->packed);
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

int IKFileType(const std::filesystem::path& path, IKImageInfo* info) {
  const auto probe = plat::ProbePictureFile(path);
  if (!probe || probe->format == plat::PictureFormat::Unknown) return 0;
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
  auto loaded = plat::LoadPictureFile(path);
  if (!loaded) return nullptr;
  return FromDib(loaded->dib, loaded->xDpi, loaded->yDpi);
}

int IKBmpFileSave(const std::filesystem::path& path, const IKImage* picture) {
  if (!ToDib(picture)) return 0;
  return plat::WriteBmpFile(path, picture->packed) ? 1 : 0;
}

PictureHandle IKCreateImage(int width, int height, int bitsPerPixel, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) return nullptr;
  plat::Dib dib = plat::Dib::Create(width, height, bitsPerPixel);
  const plat::ColorRef colour = plat::Rgb(red, green, blue);
  const std::uint32_t value = bitsPerPixel <= 8 ? std::uint32_t(plat::NearestColorIndex(dib, colour))
                                                : (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue;
  // One byte pattern fills a paletted picture, or a grey one of 24 bits.
  const bool grey24 = bitsPerPixel == 24 && red == green && green == blue;
  if (bitsPerPixel <= 8 || grey24) {
    const std::uint8_t fill = grey24 ? red
                              : bitsPerPixel == 1 ? std::uint8_t(value ? 0xFF : 0)
                              : bitsPerPixel == 4 ? std::uint8_t(value << 4 | value)
                                                  : std::uint8_t(value);
    std::fill(dib.bits.begin(), dib.bits.end(), fill);
  } else {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) dib.SetIndexAt(x, y, value);
  }
  return FromDib(dib, 0, 0);
}

PictureHandle IKCopyImage(const IKImage* picture) {
  if (!picture) return nullptr;
  return std::make_unique<IKImage>(picture->packed);
}

PictureHandle IKConvertColor(const IKImage* picture, int targetBits, int threshold) {
  const auto source = ToDib(picture);
  if (!source) return nullptr;
  if (targetBits != 1 && targetBits != 4 && targetBits != 8 && targetBits != 24) return nullptr;
  IKImageInfo info;
  IKGetImageType(picture, &info);
  const int w = source->width, h = source->AbsHeight();
  plat::Dib out = plat::Dib::Create(w, h, targetBits);
  // The grey of each table entry once, rather than per pixel.
  std::vector<int> tableGrey;
  for (const plat::RgbQuad& q : source->colors) tableGrey.push_back(GreyOf(q.Color()));
  const std::size_t inStride = std::size_t(source->Stride()), outStride = std::size_t(out.Stride());
  for (int row = 0; row < h; ++row) {
    // Rows in stored order: both pictures lie bottom first.
    const std::uint8_t* in = &source->bits[std::size_t(row) * inStride];
    std::uint8_t* to = &out.bits[std::size_t(row) * outStride];
    const int y = h - 1 - row;
    for (int x = 0; x < w; ++x) {
      plat::ColorRef c;
      int grey;
      if (source->bitCount == 24) {
        c = plat::Rgb(in[x * 3 + 2], in[x * 3 + 1], in[x * 3]);
        grey = GreyOf(c);
      } else if (source->bitCount <= 8) {
        const std::uint32_t index = source->bitCount == 8 ? in[x] : source->IndexAt(x, y);
        c = index < source->colors.size() ? source->colors[index].Color() : 0;
        grey = index < tableGrey.size() ? tableGrey[index] : 0;
      } else {
        c = source->PixelAt(x, y);
        grey = GreyOf(c);
      }
      switch (targetBits) {
        case 1:
          if (grey >= threshold) to[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
          break;
        case 4: out.SetIndexAt(x, y, std::uint32_t(grey * 15 + 127) / 255); break;
        case 8: to[x] = std::uint8_t(grey); break;
        default:
          to[x * 3] = std::uint8_t(plat::GetBValue(c));
          to[x * 3 + 1] = std::uint8_t(plat::GetGValue(c));
          to[x * 3 + 2] = std::uint8_t(plat::GetRValue(c));
      }
    }
  }
  return FromDib(out, int(info.xDpi), int(info.yDpi));
}

int IKSetDpi(IKImage* picture, int xDpi, int yDpi) {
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
  return {FromDib(plat::RotateDib(*source, angle, plat::Rgb(red, green, blue)), int(info.xDpi), int(info.yDpi)),
          nullptr};
}

void IKFreeMemory(PictureHandle& picture) { picture.reset(); }

class IKScanner {
 public:
  explicit IKScanner(std::unique_ptr<plat::ScannerSession> session) : session_(std::move(session)) {}
  plat::ScannerSession& Session() { return *session_; }
  std::string selected;

 private:
  std::unique_ptr<plat::ScannerSession> session_;
};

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
  return 0;
}

int IKScanList(IKScanner* scanner, std::string* name) {
  if (!scanner) return 0;
  const auto devices = scanner->Session().Devices();
  std::string chosen;
  for (const std::string& d : devices)
    if (d == scanner->selected) chosen = d;
  if (chosen.empty() && !devices.empty()) chosen = devices.front();
  if (name) *name = chosen;
  return chosen.empty() ? 0 : 1;
}

IKScanSettings IKDefaultScanSettings() {
  IKScanSettings s{};
  auto put = [&s](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
  };
  auto putFloat = [&put](std::size_t at, float f) {
    std::uint32_t v;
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

int IKScanExec(IKScanner* scanner, const IKScanSettings& settings, const IKScanCallback& callback) {
  if (!scanner) return 0;
  auto get = [&settings](std::size_t at) {
    return std::uint32_t(settings[at]) | (std::uint32_t(settings[at + 1]) << 8) |
           (std::uint32_t(settings[at + 2]) << 16) | (std::uint32_t(settings[at + 3]) << 24);
  };
  std::string name;
  IKScanList(scanner, &name);
  const int dpi = int(get(20));
  const bool colour = get(36) != 8;
  std::optional<plat::ScannedPage> page;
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
