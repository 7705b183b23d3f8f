// Decoding picture files with Qt's image readers.
#include "platform/gdi/picture.h"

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
  QImage image;
  if (!reader.read(&image) || image.isNull()) return std::nullopt;
  image = image.convertToFormat(QImage::Format_ARGB32);
  Picture picture;
  picture.width = image.width();
  picture.height = image.height();
  picture.argb.resize(std::size_t(picture.width) * std::size_t(picture.height));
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
