// Decoding picture files: 8-bit true-colour PNG files with libpng, straight into the picture's
// pixels; everything else with Qt's image readers.
#include "platform/gdi/picture.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/metafile_picture.h"
#include "platform/gdi/pixel_rows.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace plat {

namespace {

// A damaged header must not make a reader allocate without bound: 256 MB of pixels at most.
constexpr int kAllocationLimitMb = 256;
constexpr std::uint64_t kMaxPixels = std::uint64_t(kAllocationLimitMb) * 1024 * 1024 / 4;

struct PngInput {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

void ReadPngInput(png_structp png, png_bytep to, std::size_t count) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  if (count > in->bytes.size() - in->at) png_error(png, "the file ends early");
  std::memcpy(to, in->bytes.data() + in->at, count);
  in->at += count;
}

// A file libpng stops on goes to the image readers, which say what they make of it.
[[noreturn]] void LeaveOnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnorePngWarning(png_structp, png_const_charp) {}

// The rows of a plain true-colour file into `picture`; false when the file is of another kind or
// libpng stops on it. libpng leaves by a long jump on an error: nothing here that has to be
// destroyed is made after the jump point, and what it fills belongs to the caller.
bool ReadTrueColourRows(png_structp png, png_infop info, Picture& picture, std::vector<std::uint8_t>& bytes,
                        std::vector<std::uint32_t>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  const int type = png_get_color_type(png, info);
  // A colour key (tRNS) makes pixels transparent, which the image readers work out.
  if (png_get_bit_depth(png, info) != 8 || (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGB_ALPHA) ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || png_get_valid(png, info, PNG_INFO_tRNS) ||
      w == 0 || h == 0 || std::uint64_t(w) * h > kMaxPixels)
    return false;
  const bool alpha = type == PNG_COLOR_TYPE_RGB_ALPHA;
  bytes.resize(std::size_t(w) * (alpha ? 4 : 3));
  row.resize(w);
  picture.width = int(w);
  picture.height = int(h);
  picture.opaque = !alpha;
  ReservePixels(picture.argb, std::size_t(w) * h);
  for (png_uint_32 y = 0; y < h; ++y) {
    png_read_row(png, bytes.data(), nullptr);
    if (alpha) {
      // Red, green, blue, alpha bytes: a little-endian word 0xAABBGGRR, red and blue swapped.
      for (png_uint_32 x = 0; x < w; ++x) {
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + 4 * std::size_t(x), 4);
        row[x] = (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
      }
    } else {
      ReadThreeBytePixels(bytes.data(), row.data(), int(w), true);
    }
    picture.argb.insert(picture.argb.end(), row.begin(), row.end());
  }
  // What follows the pixels is read as the image readers read it, so that a file they refuse for
  // it is not taken here.
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<Picture> DecodeTrueColourPng(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::nullopt;
  struct Reader {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, LeaveOnPngError, IgnorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
  } reader;
  if (!reader.info) return std::nullopt;
  PngInput input{bytes};
  png_set_read_fn(reader.png, &input, ReadPngInput);
  Picture picture;
  std::vector<std::uint8_t> rowBytes;
  std::vector<std::uint32_t> row;
  if (!ReadTrueColourRows(reader.png, reader.info, picture, rowBytes, row)) return std::nullopt;
  return picture;
}

std::optional<Picture> DecodePictureByReaders(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(kAllocationLimitMb);
  Picture picture;
  const QSize size = reader.size();
  const QImage::Format format = reader.imageFormat();
  // Readers that give 32-bit pixels (photographs, most PNG files) write straight into the
  // picture's own pixels: a large picture is held once, not twice, while it is read. 0xFFRRGGBB
  // and 0xAARRGGBB are both what the picture keeps.
  if (size.isValid() && !size.isEmpty() && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) &&
      std::uint64_t(size.width()) * std::uint64_t(size.height()) <= kMaxPixels) {
    picture.width = size.width();
    picture.height = size.height();
    ReservePixels(picture.argb, std::size_t(picture.width) * std::size_t(picture.height));
    picture.argb.resize(std::size_t(picture.width) * std::size_t(picture.height));
    QImage image(reinterpret_cast<uchar*>(picture.argb.data()), picture.width, picture.height,
                 qsizetype(picture.width) * 4, format);
    if (reader.read(&image) && image.constBits() == reinterpret_cast<const uchar*>(picture.argb.data()) &&
        image.format() == format && image.width() == picture.width && image.height() == picture.height) {
      if (format == QImage::Format_RGB32) {
        for (std::uint32_t& px : picture.argb) px |= 0xFF000000u;
        picture.opaque = true;
      }
      return picture;
    }
    // The reader made a picture of its own after all: start again on the general road.
    buffer.seek(0);
    reader.setDevice(&buffer);
  }
  QImage image;
  // Metafiles, which no image reader knows, are played at the screen's 96 dots an inch.
  if (!reader.read(&image) || image.isNull()) return DecodeMetafile(bytes, 96);
  image.convertTo(QImage::Format_ARGB32);
  picture.width = image.width();
  picture.height = image.height();
  picture.argb.assign(std::size_t(picture.width) * std::size_t(picture.height), 0);
  for (int y = 0; y < picture.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    std::copy(row, row + picture.width, picture.argb.begin() + std::ptrdiff_t(y) * picture.width);
  }
  return picture;
}

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes) {
  if (std::optional<Picture> png = DecodeTrueColourPng(bytes)) return png;
  return DecodePictureByReaders(bytes);
}

std::string PictureFormatOf(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader::imageFormat(&buffer).toLower().toStdString();
}

}  // namespace plat
