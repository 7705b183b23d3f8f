// Decoding picture files with Qt's image readers.
#include "platform/gdi/picture.h"

#include "platform/gdi/metafile_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace plat {

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // A damaged header must not make the reader allocate without bound: 256 MB of pixels at most.
  reader.setAllocationLimit(256);
  Picture picture;
  const QSize size = reader.size();
  const QImage::Format format = reader.imageFormat();
  // Readers that give 32-bit pixels (photographs, most PNG files) write straight into the
  // picture's own pixels: a large picture is held once, not twice, while it is read. 0xFFRRGGBB
  // and 0xAARRGGBB are both what the picture keeps.
  if (size.isValid() && !size.isEmpty() && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) &&
      qint64(size.width()) * size.height() <= 256 * 1024 * 1024 / 4) {
    picture.width = size.width();
    picture.height = size.height();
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

std::string PictureFormatOf(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader::imageFormat(&buffer).toLower().toStdString();
}

}  // namespace plat
