// Decoding picture files: 8-bit true-colour PNG files read here, their pixels inflated by
// libdeflate in one pass straight into the picture's memory; everything else with Qt's image
// readers.
#include "platform/gdi/picture.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/metafile_picture.h"
#include "platform/gdi/pixel_rows.h"

#include <libdeflate.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace plat {

namespace {

// A damaged header must not make a reader allocate without bound: 256 MB of pixels at most.
constexpr int kAllocationLimitMb = 256;
constexpr std::uint64_t kMaxPixels = std::uint64_t(kAllocationLimitMb) * 1024 * 1024 / 4;
// The image readers' PNG library refuses wider or taller pictures.
constexpr std::uint32_t kMaxPngSide = 1000000;

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool IsChunkType(const std::uint8_t* t, const char* name) { return std::memcmp(t, name, 4) == 0; }

// The size and the compressed pixels of a file the shorter road takes: every chunk whole and
// under its right checksum, IHDR first, the IDAT chunks one run, IEND last with nothing after it,
// no chunk that changes the pixels (a palette, a colour key) and no unknown critical one. Anything
// else, damaged or merely unusual, is left to the image readers.
struct PngPixels {
  std::uint32_t width = 0, height = 0;
  bool alpha = false;
  std::vector<std::uint8_t> stream;  // the zlib stream of the IDAT chunks, joined
};

std::optional<PngPixels> ReadPngChunks(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
  PngPixels png;
  png.stream.reserve(bytes.size());  // the pixels' chunks are most of the file: joined without moving
  bool header = false, idatSeen = false, idatEnded = false;
  std::size_t at = 8;
  while (true) {
    if (bytes.size() - at < 12) return std::nullopt;
    const std::uint32_t length = BigEndian32(bytes.data() + at);
    const std::uint8_t* type = bytes.data() + at + 4;
    if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length) return std::nullopt;
    const std::uint8_t* data = type + 4;
    if (libdeflate_crc32(0, type, 4 + std::size_t(length)) != BigEndian32(data + length)) return std::nullopt;
    for (int i = 0; i < 4; ++i)
      if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) return std::nullopt;
    at += 12 + std::size_t(length);
    if (!header) {
      if (!IsChunkType(type, "IHDR") || length != 13) return std::nullopt;
      png.width = BigEndian32(data);
      png.height = BigEndian32(data + 4);
      const std::uint8_t depth = data[8], colour = data[9];
      if (png.width == 0 || png.height == 0 || png.width > kMaxPngSide || png.height > kMaxPngSide ||
          std::uint64_t(png.width) * png.height > kMaxPixels || depth != 8 || (colour != 2 && colour != 6) ||
          data[10] != 0 || data[11] != 0 || data[12] != 0)
        return std::nullopt;
      png.alpha = colour == 6;
      header = true;
      continue;
    }
    if (IsChunkType(type, "IDAT")) {
      if (idatEnded) return std::nullopt;
      idatSeen = true;
      png.stream.insert(png.stream.end(), data, data + length);
      continue;
    }
    if (idatSeen) idatEnded = true;
    if (IsChunkType(type, "IEND")) {
      if (length != 0 || !idatSeen || at != bytes.size()) return std::nullopt;
      return png;
    }
    // Critical chunks (a capital first letter) other than these, a palette and a colour key are
    // the readers' business; ancillary ones (gamma, colour profile, text) leave the pixels alone.
    if ((type[0] & 0x20) == 0 || IsChunkType(type, "tRNS")) return std::nullopt;
  }
}

#ifdef __SSE2__
// A pixel's channels as the 16-bit lanes of a vector, read and written through one 32-bit word.
template <int kBpp>
[[gnu::always_inline]] inline __m128i LoadPixel(const std::uint8_t* p) {
  // Put together in a register: three bytes copied into a word in memory would stall its read.
  std::uint32_t word = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
  if constexpr (kBpp == 4) word |= std::uint32_t(p[3]) << 24;
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(word)), _mm_setzero_si128());
}

template <int kBpp>
[[gnu::always_inline]] inline void StorePixel(std::uint8_t* p, __m128i lanes) {
  const std::uint32_t word = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
  std::memcpy(p, &word, kBpp);
}

[[gnu::always_inline]] inline __m128i Magnitude(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// The filters that lean on the pixel to the left (a), above (b) and above left (c), over the
// bytes [from, to) of a row, with the channels of a pixel side by side: the chain from one pixel
// to the next is a few vector steps instead of a scalar chain a channel. The pixels left of
// `from` are already unfiltered.
template <int kBpp, class Predict>
[[gnu::always_inline]] inline void UnfilterPixels(std::uint8_t* row, const std::uint8_t* above, std::size_t from,
                                                  std::size_t to, Predict predict) {
  __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
  if (from > 0) a = LoadPixel<kBpp>(row + from - kBpp), c = LoadPixel<kBpp>(above + from - kBpp);
  for (std::size_t i = from; i < to; i += kBpp) {
    const __m128i b = LoadPixel<kBpp>(above + i);
    // Bytes added on their own wrap at 256 as the filter wants, and the lanes' high bytes stay 0.
    a = _mm_add_epi8(predict(a, b, c), LoadPixel<kBpp>(row + i));
    StorePixel<kBpp>(row + i, a);
    c = b;
  }
}

template <int kBpp>
void UnfilterLeft(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t from, std::size_t to) {
  if (filter == 1) {
    UnfilterPixels<kBpp>(row, above, from, to, [](__m128i a, __m128i, __m128i) { return a; });
  } else if (filter == 3) {
    UnfilterPixels<kBpp>(row, above, from, to,
                         [](__m128i a, __m128i b, __m128i) { return _mm_srli_epi16(_mm_add_epi16(a, b), 1); });
  } else {
    UnfilterPixels<kBpp>(row, above, from, to, [](__m128i a, __m128i b, __m128i c) {
      const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
      const __m128i pa = Magnitude(bc), pb = Magnitude(ac), pc = Magnitude(_mm_add_epi16(ac, bc));
      // a where pa is the least, else b where pb is not above pc, else c.
      const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
      const __m128i cOverB = _mm_cmpgt_epi16(pb, pc);
      const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(cOverB, b), _mm_and_si128(cOverB, c));
      return _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bOrC));
    });
  }
}
#else
int Paeth(int a, int b, int c) {
  const int pa = b > c ? b - c : c - b, pb = a > c ? a - c : c - a, pc = a + b > 2 * c ? a + b - 2 * c : 2 * c - a - b;
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

template <int kBpp>
void UnfilterLeft(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const int a = i >= kBpp ? row[i - kBpp] : 0, b = above[i], c = i >= kBpp ? above[i - kBpp] : 0;
    row[i] = std::uint8_t(row[i] + (filter == 1 ? a : filter == 3 ? (a + b) >> 1 : Paeth(a, b, c)));
  }
}
#endif

// The bytes [from, to) of a row back from its filter, in place, `kBpp` bytes a pixel, over the
// row above (zeros above the first). The filter type is one of the five.
template <int kBpp>
void Unfilter(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t from, std::size_t to) {
  if (filter == 0) return;
  if (filter != 2) return UnfilterLeft<kBpp>(filter, row, above, from, to);
  // Eight bytes at a time, each added on its own: the top bits apart so that no carry crosses
  // into the next byte.
  std::size_t i = from;
  for (; i + 8 <= to; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, row + i, 8);
    std::memcpy(&y, above + i, 8);
    const std::uint64_t sum = ((x & 0x7F7F7F7F7F7F7F7Full) + (y & 0x7F7F7F7F7F7F7F7Full)) ^ ((x ^ y) & 0x8080808080808080ull);
    std::memcpy(row + i, &sum, 8);
  }
  for (; i < to; ++i) row[i] = std::uint8_t(row[i] + above[i]);
}

// Large pictures are unfiltered by a few threads, each down its own band of columns: a row's part
// needs the part to its left of the same row done first, so each thread follows its left
// neighbour a row or so behind, and all work at once after the first rows.
constexpr int kMaxUnfilterThreads = 3;
constexpr std::size_t kMinThreadedPixels = std::size_t{1} << 18;
constexpr std::uint32_t kMinPartColumns = 256;
// A thread says how far it got every so many rows: handing over each row costs more than it is.
constexpr std::uint32_t kRowsPublished = 16;

// The rows of the inflated stream, each a filter byte and its pixels, unfiltered in place and
// laid out as 0xAARRGGBB words; false when a row's filter type is none of the five. The stream
// lies at the end of the picture's own memory, `streamAt` bytes in: row r's words end where row
// r + 1's filtered bytes begin at the earliest, and each word is written behind the bytes it is
// made of, so a row is laid out over what it was read from once no row below needs it as the row
// above. A last part, after the unfiltering ones, lays out each row as soon as that holds.
bool LayOutRows(const PngPixels& png, std::uint8_t* memory, std::size_t streamAt) {
  const int bpp = png.alpha ? 4 : 3;
  const std::size_t rowBytes = std::size_t(png.width) * bpp, stride = rowBytes + 1;
  std::uint8_t* stream = memory + streamAt;
  for (std::uint32_t y = 0; y < png.height; ++y)
    if (stream[std::size_t(y) * stride] > 4) return false;
  const std::vector<std::uint8_t> zeros(rowBytes, 0);
  int unfiltering = 1;
  if (std::size_t(png.width) * png.height >= kMinThreadedPixels) {
    const std::uint32_t processors = std::max(1u, std::thread::hardware_concurrency());
    unfiltering = int(std::clamp<std::uint32_t>(png.width / kMinPartColumns, 1,
                                                std::min<std::uint32_t>(kMaxUnfilterThreads, processors)));
  }
  const int parts = unfiltering + 1;
  const std::unique_ptr<std::atomic<std::uint32_t>[]> rowsDone(new std::atomic<std::uint32_t>[std::size_t(parts)]{});
  auto waitFor = [&](int part, std::uint32_t rows) {
    while (rowsDone[part].load(std::memory_order_acquire) < rows) std::this_thread::yield();
  };
  auto unfilterPart = [&](int part) {
    const std::size_t from = std::size_t(std::uint64_t(png.width) * part / unfiltering) * bpp;
    const std::size_t to = std::size_t(std::uint64_t(png.width) * (part + 1) / unfiltering) * bpp;
    for (std::uint32_t y = 0; y < png.height; ++y) {
      if (part > 0) waitFor(part - 1, y + 1);
      std::uint8_t* row = stream + std::size_t(y) * stride + 1;
      const std::uint8_t* above = y > 0 ? row - stride : zeros.data();
      if (png.alpha)
        Unfilter<4>(row[-1], row, above, from, to);
      else
        Unfilter<3>(row[-1], row, above, from, to);
      if ((y + 1) % kRowsPublished == 0 || y + 1 == png.height) rowsDone[part].store(y + 1, std::memory_order_release);
    }
  };
  auto layOut = [&] {
    auto* words = reinterpret_cast<std::uint32_t*>(memory);
    for (std::uint32_t y = 0; y < png.height; ++y) {
      waitFor(unfiltering - 1, std::min(y + 2, png.height));
      const std::uint8_t* row = stream + std::size_t(y) * stride + 1;
      std::uint32_t* out = words + std::size_t(y) * png.width;
      if (png.alpha) {
        // Red, green, blue, alpha bytes: a little-endian word 0xAABBGGRR, red and blue swapped.
        for (std::uint32_t x = 0; x < png.width; ++x) {
          std::uint32_t v;
          std::memcpy(&v, row + 4 * std::size_t(x), 4);
          out[x] = (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
        }
      } else {
        ReadThreeBytePixels(row, out, int(png.width), true);
      }
    }
  };
  auto run = [&](int part) { part < unfiltering ? unfilterPart(part) : layOut(); };
  // A small picture is done here, one part after the other; so is a part no thread could be
  // started for, after the first and in order, so that each part finds the one before it done or
  // under way.
  std::vector<int> here = {0};
  {
    std::vector<std::jthread> threads;
    for (int part = 1; part < parts; ++part) {
      if (unfiltering == 1) {
        here.push_back(part);
        continue;
      }
      try {
        threads.emplace_back(run, part);
      } catch (const std::system_error&) {
        here.push_back(part);
      }
    }
    for (const int part : here) run(part);
  }
  return true;
}

}  // namespace

std::optional<Picture> DecodeTrueColourPng(std::span<const std::uint8_t> bytes) {
  std::optional<PngPixels> png = ReadPngChunks(bytes);
  // A stream made for a window under 32 KB that reaches further back is refused by the readers'
  // inflater and not by libdeflate: such rare files go to the readers.
  if (!png || png->stream.size() < 2 || png->stream[0] != 0x78) return std::nullopt;
  const std::size_t pixels = std::size_t(png->width) * png->height;
  const std::size_t streamBytes = std::size_t(png->height) * (std::size_t(png->width) * (png->alpha ? 4 : 3) + 1);
  // Room for the stream at the end of the pixels: four bytes of words for every three or four
  // bytes of a row and its filter byte.
  const std::size_t words = std::max(pixels, (streamBytes + 3) / 4);
  Picture picture;
  picture.width = int(png->width);
  picture.height = int(png->height);
  picture.opaque = !png->alpha;
  ReservePixels(picture.argb, words);
  picture.argb.resize(words);
  auto* memory = reinterpret_cast<std::uint8_t*>(picture.argb.data());
  const std::size_t streamAt = words * 4 - streamBytes;
  std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  std::size_t used = 0;
  // The stream must fill the rows exactly and end with the last IDAT chunk: rows missing or
  // over, or bytes after the stream, are the readers' to judge.
  if (!inflater ||
      libdeflate_zlib_decompress_ex(inflater.get(), png->stream.data(), png->stream.size(), memory + streamAt,
                                    streamBytes, &used, nullptr) != LIBDEFLATE_SUCCESS ||
      used != png->stream.size() || !LayOutRows(*png, memory, streamAt))
    return std::nullopt;
  picture.argb.resize(pixels);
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
  // The image readers know no metafile; the metafile player does.
  if (IsMetafile(bytes)) return "wmf";
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader::imageFormat(&buffer).toLower().toStdString();
}

}  // namespace plat
