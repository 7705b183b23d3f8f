// Picture files: BMP by its bytes, TIFF through libtiff, the rest through Qt's image readers.
#include "platform/imaging/picture_file.h"

#include <tiffio.h>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/system/regular_file.h"

namespace plat {

namespace {

// The whole file from `offset` on, in one read (a scanned page is tens of megabytes).
std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path, std::streamoff offset = 0) {
  // Opened at the end, so that `tellg` gives the size and the buffer can be allocated once.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  // A file shorter than `offset` is refused here, which keeps the subtraction below from going
  // negative.
  if (size < offset || !in.seekg(offset)) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size - offset));
  // A short read sets the fail bit, so a partly filled buffer is never returned.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

bool StartsWith(const std::vector<std::uint8_t>& b, std::initializer_list<std::uint8_t> magic) {
  return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
}

PictureFormat FormatOfBytes(const std::vector<std::uint8_t>& head) {
  if (StartsWith(head, {'B', 'M'})) return PictureFormat::Bmp;
  // TIFF states its byte order first and then 42 in that order, hence the two patterns. Other
  // values in place of 42 end up as `Other`.
  if (StartsWith(head, {'I', 'I', 42, 0}) || StartsWith(head, {'M', 'M', 0, 42})) return PictureFormat::Tiff;
  if (StartsWith(head, {0xFF, 0xD8, 0xFF})) return PictureFormat::Jpeg;
  if (StartsWith(head, {0x89, 'P', 'N', 'G'})) return PictureFormat::Png;
  if (StartsWith(head, {'G', 'I', 'F', '8'})) return PictureFormat::Gif;
  return PictureFormat::Other;
}

// Rows go bottom row first, as the pictures of the scan application lie.
void MakeBottomUp(Dib& dib) {
  // Swaps rows pairwise from the outside in, without a second buffer. With an odd height the
  // middle row stays put: for 5 rows, 0 swaps with 4 and 1 with 3.
  if (!dib.TopDown()) return;
  const int h = dib.AbsHeight();
  const std::size_t stride = std::size_t(dib.Stride());
  for (int y = 0; y < h / 2; ++y) {
    std::swap_ranges(dib.bits.begin() + std::ptrdiff_t(y * stride), dib.bits.begin() + std::ptrdiff_t((y + 1) * stride),
                     dib.bits.begin() + std::ptrdiff_t((h - 1 - y) * stride));
  }
  // A positive height is what marks the rows as bottom-up, so it may change only after the rows
  // have been swapped.
  dib.height = h;
}

// A BMP file: a 14-byte file header whose last field is the offset of the pixels, then the DIB
// header and colour table. Compressed files are left to the image readers.
}  // namespace

std::optional<LoadedPicture> DecodeBmpFile(std::span<const std::uint8_t> file) {
  // The size check also covers the reads of bytes 10 to 13 below.
  if (file.size() < 14 + 16 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  const std::span<const std::uint8_t> packed(file.data() + 14, file.size() - 14);
  const auto header = ReadDibHeader(packed);
  // None here is not final for `LoadCheckedFile`: it then tries Qt's reader on the same file.
  if (!header || header->compression != 0) return std::nullopt;
  // The offset is little-endian and is put together byte by byte, so host byte order and alignment
  // do not matter: 54, 0, 0, 0 gives 54.
  const std::size_t bitsAt = std::size_t(file[10]) | (std::size_t(file[11]) << 8) | (std::size_t(file[12]) << 16) |
                             (std::size_t(file[13]) << 24);
  const std::size_t tableEnd = DibBitsOffset(*header);
  // The pixels may not start inside the header or table, nor past the end of the file. With a
  // 40-byte header and no table the lowest accepted offset is 54. Both bounds are needed before
  // `bitsAt` is used as an iterator offset below.
  if (bitsAt < 14 + tableEnd || bitsAt > file.size()) return std::nullopt;
  // The pixels may lie apart from the table: join them as one packed DIB. Where they follow it,
  // the file past its own header is one already.
  std::optional<Dib> dib;
  if (bitsAt == 14 + tableEnd) {
    dib = Dib::FromPacked(packed);
  } else {
    // Copies header and table, then everything from `bitsAt` on, dropping the gap. With a 48-byte
    // header and table and pixels at 128, the bytes from 62 to 127 are left out.
    std::vector<std::uint8_t> joined(packed.begin(), packed.begin() + std::ptrdiff_t(tableEnd));
    joined.insert(joined.end(), file.begin() + std::ptrdiff_t(bitsAt), file.end());
    dib = Dib::FromPacked(joined);
  }
  if (!dib) return std::nullopt;
  MakeBottomUp(*dib);
  return LoadedPicture{std::move(*dib), DpiFromPelsPerMeter(header->xPelsPerMeter),
                       DpiFromPelsPerMeter(header->yPelsPerMeter)};
}

namespace {

// Owns the libtiff handle for one scope, so each early return in the loaders closes the file.
// `get` gives null when the open failed, and callers must test that first.
class TiffFile {
 public:
  explicit TiffFile(const std::filesystem::path& path) {
    // These handlers are global to libtiff: null silences its messages for the whole process, and
    // failures show only through return values.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    tiff_ = TIFFOpen(path.c_str(), "r");
  }
  ~TiffFile() {
    if (tiff_) TIFFClose(tiff_);
  }
  TIFF* get() const { return tiff_; }

 private:
  TIFF* tiff_ = nullptr;
};

// Resolution in dots an inch, or 0 when the tag is absent, out of range or has no absolute unit.
// 118.11 dots a centimetre times 2.54 rounds to 300.
int TiffDpi(TIFF* tiff, ttag_t tag) {
  float value = 0;
  std::uint16_t unit = RESUNIT_INCH;
  // Written as `!(value > 0)` so that a NaN is refused too; the upper bound keeps the rounding
  // within `int`.
  if (!TIFFGetField(tiff, tag, &value) || !(value > 0) || value > 100000) return 0;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (unit == RESUNIT_CENTIMETER) value *= 2.54f;
  else if (unit != RESUNIT_INCH) return 0;
  return int(std::lround(value));
}

// The initial values matter: a tag that `ShapeOf` cannot read leaves its field as set here, so a
// missing width stays 0 and `LoadTiff` rejects it.
struct TiffShape {
  std::uint32_t width = 0, height = 0;
  std::uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISWHITE;
};

TiffShape ShapeOf(TIFF* tiff) {
  TiffShape s;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &s.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &s.height);
  // The defaulted getter supplies the TIFF standard's value for an absent tag. Photometric is read
  // with the plain getter, so there the struct's own initial value stands in.
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &s.bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &s.samples);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &s.photometric);
  return s;
}

// Caps the memory one picture can claim: at 4 bytes a pixel the RGBA raster in `LoadTiff` reaches
// 1 GiB at most.
constexpr std::uint64_t kMaxPixels = 256u * 1024 * 1024;

std::optional<LoadedPicture> LoadTiff(const std::filesystem::path& path, std::string* error) {
  TiffFile file(path);
  TIFF* tiff = file.get();
  if (!tiff) return std::nullopt;
  const TiffShape s = ShapeOf(tiff);
  // Checked before any allocation. The product is taken in 64 bits because two sides of 65535
  // would nearly fill 32 bits and the cap must be compared with the true count.
  if (s.width == 0 || s.height == 0 || s.width > 65535 || s.height > 65535 ||
      std::uint64_t(s.width) * s.height > kMaxPixels) {
    if (error) *error = "bad picture size";
    return std::nullopt;
  }
  LoadedPicture out{Dib{}, TiffDpi(tiff, TIFFTAG_XRESOLUTION), TiffDpi(tiff, TIFFTAG_YRESOLUTION)};
  const bool grey = s.samples == 1 && (s.photometric == PHOTOMETRIC_MINISWHITE || s.photometric == PHOTOMETRIC_MINISBLACK);
  // Only untiled files can be read by scanline; tiled ones, colour and other depths go through
  // libtiff's RGBA conversion further down.
  if (grey && (s.bits == 1 || s.bits == 8) && !TIFFIsTiled(tiff)) {
    // Line art and grey keep their depth; a white-is-0 file keeps its bits with a table to match.
    Dib dib = Dib::Create(int(s.width), int(s.height), s.bits);
    // With the table turned round, index 0 shows as white, so the rows can be copied without
    // inverting a bit.
    if (s.photometric == PHOTOMETRIC_MINISWHITE) std::reverse(dib.colors.begin(), dib.colors.end());
    std::vector<std::uint8_t> line(std::size_t(TIFFScanlineSize(tiff)));
    // Bytes that carry pixels, without the DIB's row padding: 10 pixels at 1 bit take 2 bytes.
    const std::size_t rowBytes = s.bits == 1 ? (s.width + 7) / 8 : s.width;
    // Guards the copy below, which takes `rowBytes` from `line` whatever libtiff's scanline size
    // is.
    if (line.size() < rowBytes) return std::nullopt;
    // Rows are read in ascending order, as compressed strips are decoded in sequence; the turn to
    // bottom-up happens in the destination index.
    for (std::uint32_t row = 0; row < s.height; ++row) {
      if (TIFFReadScanline(tiff, line.data(), row, 0) < 0) {
        if (error) *error = "the picture data is damaged";
        return std::nullopt;
      }
      // File row 0 is the top and goes to the last DIB row: with 100 rows, row 0 lands in 99 and
      // row 99 in 0.
      std::copy_n(line.begin(), rowBytes, dib.bits.begin() + std::ptrdiff_t(std::size_t(s.height - 1 - row) * dib.Stride()));
    }
    out.dib = std::move(dib);
    return out;
  }
  std::vector<std::uint32_t> rgba(std::size_t(s.width) * s.height);
  // `ORIENTATION_BOTLEFT` puts the bottom row first in the raster, the DIB's own order, so the
  // loop below needs no flip.
  if (!TIFFReadRGBAImageOriented(tiff, s.width, s.height, rgba.data(), ORIENTATION_BOTLEFT, 0)) {
    if (error) *error = "the picture data is damaged";
    return std::nullopt;
  }
  Dib dib = Dib::Create(int(s.width), int(s.height), 24);
  for (std::uint32_t y = 0; y < s.height; ++y) {
    std::uint8_t* row = &dib.bits[std::size_t(y) * dib.Stride()];
    for (std::uint32_t x = 0; x < s.width; ++x) {
      const std::uint32_t p = rgba[std::size_t(y) * s.width + x];
      // The raster packs each pixel in one 32-bit word; the macros take the channels out, and a
      // 24-bit DIB stores them blue, green, red.
      row[x * 3] = std::uint8_t(TIFFGetB(p));
      row[x * 3 + 1] = std::uint8_t(TIFFGetG(p));
      row[x * 3 + 2] = std::uint8_t(TIFFGetR(p));
    }
  }
  out.dib = std::move(dib);
  return out;
}

std::optional<LoadedPicture> LoadWithReader(const std::filesystem::path& path, std::string* error) {
  QImageReader reader(QString::fromStdString(path.string()));
  // The limit is in megabytes: a picture that would need more than 256 MB makes `read` fail
  // instead of allocating.
  reader.setAllocationLimit(256);
  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    if (error) *error = reader.errorString().toStdString();
    return std::nullopt;
  }
  // The resolution is taken from the image as read, before the conversions below replace it.
  LoadedPicture out{Dib{}, DpiFromPelsPerMeter(image.dotsPerMeterX()), DpiFromPelsPerMeter(image.dotsPerMeterY())};
  const int w = image.width(), h = image.height();
  Dib dib;
  if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
    // The two mono formats differ in bit order. `Format_Mono` has the leftmost pixel in the
    // highest bit, as a DIB does, so its rows can be copied as bytes.
    image = image.convertToFormat(QImage::Format_Mono);
    dib = Dib::Create(w, h, 1);
    const auto table = image.colorTable();
    // The table may hold fewer than two colours; an entry it lacks keeps what `Create` put there.
    for (int i = 0; i < 2 && i < table.size(); ++i) dib.colors[std::size_t(i)] = RgbQuad{std::uint8_t(qBlue(table[i])), std::uint8_t(qGreen(table[i])), std::uint8_t(qRed(table[i])), 0};
    for (int y = 0; y < h; ++y) std::copy_n(image.constScanLine(y), (w + 7) / 8, &dib.bits[std::size_t(h - 1 - y) * dib.Stride()]);
  } else if (image.format() == QImage::Format_Grayscale8 || image.allGray()) {
    // Reached by any picture whose pixels are all grey, whatever its format, so a colour file of a
    // grey page loads as 8 bits.
    image = image.convertToFormat(QImage::Format_Grayscale8);
    dib = Dib::Create(w, h, 8);
    // Only `w` bytes are copied, which leaves the padding of both rows out; the index turns the
    // top-down image bottom-up.
    for (int y = 0; y < h; ++y) std::copy_n(image.constScanLine(y), w, &dib.bits[std::size_t(h - 1 - y) * dib.Stride()]);
  } else {
    if (image.hasAlphaChannel()) {
      // Transparent parts show the white of paper, not the black their colour values may hold.
      QImage flat(image.size(), QImage::Format_RGB888);
      flat.fill(Qt::white);
      // Drawing composes the picture over the white fill, so a half transparent black pixel
      // becomes mid grey.
      QPainter painter(&flat);
      painter.drawImage(0, 0, image);
      painter.end();
      image = flat;
    }
    image = image.convertToFormat(QImage::Format_RGB888);
    dib = Dib::Create(w, h, 24);
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* src = image.constScanLine(y);
      std::uint8_t* row = &dib.bits[std::size_t(h - 1 - y) * dib.Stride()];
      for (int x = 0; x < w; ++x) {
        // `Format_RGB888` lies as red, green, blue in memory, the DIB as blue, green, red, so the
        // outer two change places.
        row[x * 3] = src[x * 3 + 2];
        row[x * 3 + 1] = src[x * 3 + 1];
        row[x * 3 + 2] = src[x * 3];
      }
    }
  }
  out.dib = std::move(dib);
  return out;
}

}  // namespace

int DpiFromPelsPerMeter(std::int32_t pelsPerMeter) {
  // An inch is 0.0254 m: 11811 pixels a metre gives 299.9994, rounded to 300. Zero and negative
  // values count as no resolution.
  return pelsPerMeter <= 0 ? 0 : int(std::lround(pelsPerMeter * 0.0254));
}

// The inverse: 300 dots an inch gives 11811.02, rounded to 11811, which converts back to 300.
std::int32_t PelsPerMeterFromDpi(int dpi) { return dpi <= 0 ? 0 : std::int32_t(std::lround(dpi / 0.0254)); }

namespace {

// The three readers below each take the name of a file opened and checked already
// (RegularFile::DescriptorPath), so that what the libraries open by name is that file.
std::optional<PictureFileInfo> ProbeCheckedFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> head(64);
  in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
  // Cut to what was really read, so the zeros of the buffer are not taken for file content when
  // the file is shorter than 64 bytes.
  head.resize(std::size_t(in.gcount()));
  PictureFileInfo info;
  info.format = FormatOfBytes(head);
  if (info.format == PictureFormat::Bmp) {
    // The file header and the DIB header's fields lie in the first 54 bytes.
    const auto header = head.size() > 14 ? ReadDibHeader(std::span(head).subspan(14)) : std::nullopt;
    // A file that starts with BM but has no readable DIB header is refused outright; Qt's reader
    // is not asked.
    if (!header) return std::nullopt;
    info.bitCount = header->bitCount;
    info.width = header->width;
    // A negative height means rows stored top-down; callers get the plain number of rows.
    info.height = header->height < 0 ? -header->height : header->height;
    info.xDpi = DpiFromPelsPerMeter(header->xPelsPerMeter);
    info.yDpi = DpiFromPelsPerMeter(header->yPelsPerMeter);
    return info;
  }
  if (info.format == PictureFormat::Tiff) {
    TiffFile file(path);
    if (!file.get()) return std::nullopt;
    const TiffShape s = ShapeOf(file.get());
    // Bits of a whole pixel: 3 samples of 8 bits give 24.
    info.bitCount = s.bits * s.samples;
    info.width = int(s.width);
    info.height = int(s.height);
    info.xDpi = TiffDpi(file.get(), TIFFTAG_XRESOLUTION);
    info.yDpi = TiffDpi(file.get(), TIFFTAG_YRESOLUTION);
    return info;
  }
  QImageReader reader(QString::fromStdString(path.string()));
  // From here on the reader only inspects the file; no pixels are decoded for a probe.
  if (!reader.canRead()) return std::nullopt;
  const QSize size = reader.size();
  info.width = size.width();
  info.height = size.height();
  switch (reader.imageFormat()) {
    case QImage::Format_Mono: case QImage::Format_MonoLSB: info.bitCount = 1; break;
    case QImage::Format_Indexed8: case QImage::Format_Grayscale8: info.bitCount = 8; break;
    default: info.bitCount = 24; break;  // with or without alpha: it loads as 24 bits on white
  }
  return info;
}

// The probe picks the way. A BMP that `DecodeBmpFile` turns down, such as a compressed one, falls
// through to Qt's reader, while a TIFF's result is final, so libtiff's failure is not retried.
std::optional<LoadedPicture> LoadCheckedFile(const std::filesystem::path& path, std::string* error) {
  const auto info = ProbeCheckedFile(path);
  if (!info) {
    if (error) *error = "no reader knows the file";
    return std::nullopt;
  }
  std::optional<LoadedPicture> loaded;
  if (info->format == PictureFormat::Bmp) {
    if (const auto file = ReadAll(path)) loaded = DecodeBmpFile(*file);
  } else if (info->format == PictureFormat::Tiff) {
    return LoadTiff(path, error);
  }
  if (!loaded) loaded = LoadWithReader(path, error);
  return loaded;
}

// Has a short way for plain BMP files that reuses the file's buffer as the result; whatever fails
// its conditions is loaded as a DIB and packed.
std::optional<LoadedPackedPicture> LoadPackedCheckedFile(const std::filesystem::path& path, std::string* error) {
  const auto info = ProbeCheckedFile(path);
  if (info && info->format == PictureFormat::Bmp) {
    // The file past its 14-byte file header; its last field, the offset of the rows, is read
    // apart.
    std::optional<std::vector<std::uint8_t>> packed = ReadAll(path, 14);
    // Zeroed first, so that a failed read gives an offset of 0, which cannot equal the expected
    // one, and the short way is not taken.
    std::uint8_t fileHeader[14] = {};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(fileHeader), 14);
    const std::size_t bitsAt = std::size_t(fileHeader[10]) | (std::size_t(fileHeader[11]) << 8) |
                               (std::size_t(fileHeader[12]) << 16) | (std::size_t(fileHeader[13]) << 24);
    const auto header = packed ? CheckPackedDib(*packed) : std::nullopt;
    // All three conditions are needed to reuse the bytes in place: a header of the length to be
    // written, rows already bottom-up, and no gap between table and rows (offset 54 for a 24-bit
    // file without a table).
    if (header && header->headerSize == kInfoHeaderSize && header->height > 0 &&
        bitsAt == 14 + DibBitsOffset(*header)) {
      // The header and table as ToPacked writes them (the same length), the rows as they are.
      const std::vector<std::uint8_t> head =
          PackedDibHeader(header->width, header->height, header->bitCount, ReadDibColors(*packed, *header));
      std::copy(head.begin(), head.end(), packed->begin());
      // Drops whatever the file holds after its last row.
      packed->resize(head.size() +
                     std::size_t(DibStride(header->width, header->bitCount)) * std::size_t(header->height));
      return LoadedPackedPicture{std::move(*packed), DpiFromPelsPerMeter(header->xPelsPerMeter),
                                 DpiFromPelsPerMeter(header->yPelsPerMeter)};
    }
  }
  // The probe's failure is not reported above; this call probes again and fills in `error`.
  auto loaded = LoadCheckedFile(path, error);
  if (!loaded) return std::nullopt;
  return LoadedPackedPicture{loaded->dib.ToPacked(), loaded->xDpi, loaded->yDpi};
}

// Runs `read` on the checked file at `path`: a folder, pipe, device or file past the bound is
// refused, with why in `error`, before any reader opens it.
template <class Read>
auto OnCheckedFile(const std::filesystem::path& path, std::string* error, Read read) -> decltype(read(path)) {
  // `file` must outlive `read`: the path handed on refers to its open descriptor, so the reader
  // has to finish before this scope ends.
  const RegularFile file(path, kMaxPictureFileBytes);
  if (!file.IsOpen()) {
    if (error) *error = ReadRefusalReason(file.error());
    return std::nullopt;
  }
  return read(file.DescriptorPath());
}

}  // namespace

std::optional<PictureFileInfo> ProbePictureFile(const std::filesystem::path& path, std::string* error) {
  // `error` is set only when the file is refused; for a file no reader knows, the result is empty
  // and `error` stays untouched.
  return OnCheckedFile(path, error, [](const std::filesystem::path& same) { return ProbeCheckedFile(same); });
}

std::optional<LoadedPicture> LoadPictureFile(const std::filesystem::path& path, std::string* error) {
  return OnCheckedFile(path, error, [error](const std::filesystem::path& same) { return LoadCheckedFile(same, error); });
}

std::optional<LoadedPackedPicture> LoadPackedPictureFile(const std::filesystem::path& path, std::string* error) {
  return OnCheckedFile(path, error,
                       [error](const std::filesystem::path& same) { return LoadPackedCheckedFile(same, error); });
}

// Puts a 14-byte file header in front of the packed DIB and writes the DIB unchanged.
bool WriteBmpFile(const std::filesystem::path& path, std::span<const std::uint8_t> packed) {
  const auto header = ReadDibHeader(packed);
  // Checked before the file is opened, since opening truncates: a bad DIB leaves an existing file
  // as it was.
  if (!header || packed.size() < DibBitsOffset(*header)) return false;
  std::vector<std::uint8_t> head{'B', 'M'};
  auto put32 = [&head](std::uint32_t v) {
    // Lowest byte first, as BMP requires, whatever the host's byte order: 54 goes out as 54, 0, 0,
    // 0.
    for (int i = 0; i < 4; ++i) head.push_back(std::uint8_t(v >> (8 * i)));
  };
  put32(std::uint32_t(14 + packed.size()));
  // The two reserved 16-bit fields, written as one zero.
  put32(0);
  // Where the rows start: 54 for a 40-byte header without a table.
  put32(std::uint32_t(14 + DibBitsOffset(*header)));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
  out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
  // Closing flushes the buffer, so a disk that fills up at the last moment still turns the result
  // to false.
  out.close();
  return bool(out);
}

}  // namespace plat
