/*
 * Sends a job's bytes either to a sink such as the spooler or to a job file, and can write a
 * bitmap of the printed dots. SetJobFilePath decides from the settings whether the job goes to a
 * file; OpenJobFile, WriteStreamTo and CloseJobFile then act on that flag. StreamState holds the
 * flag, the path, the open file and an error number that stops later file writes. The bitmap
 * writers all size their output from GetBitmapTestLayout, so the header agrees with the rows that
 * follow it.
 */
#include "driver/graphics/stream_writers.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "driver/graphics/desktop_message.h"
#include "driver/graphics/job_writer.h"
#include "platform/base/codepage.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/spool/last_error.h"
#include "platform/system/process.h"

// Thresholds run from 1 to 255 and a dot is set when luminance is below the threshold. Luminance 0
// therefore sets every dot and 255 sets none; a 0 entry would leave a hole in solid black.
const std::uint8_t kScreenA[8][8] = {
    {255, 179, 113, 47, 4, 9, 27, 165},  {221, 197, 122, 45, 1, 14, 32, 153}, {143, 133, 79, 59, 41, 36, 54, 87},
    {17, 21, 50, 70, 100, 108, 76, 62},  {4, 7, 25, 171, 255, 187, 117, 47}, {1, 12, 30, 158, 237, 207, 127, 43},
    {39, 34, 54, 91, 147, 137, 83, 57},  {96, 104, 73, 64, 19, 23, 52, 67},
};

namespace {

using F = ExtField;

// The stored path is the file system's own bytes: UTF-8, as the application writes it.
std::filesystem::path JobFileOnDisk(const PrinterPdev& pdev) { return std::filesystem::path(pdev.stream.jobFilePath.data()); }

// A first failure shows one message, sets fileError to 2 and drops the file. Later calls see
// fileError and return 0 at once, so the user is not told again for each block.
int WriteToFile(PrinterPdev& pdev, const void* bytes, std::uint32_t length) {
  StreamState& s = pdev.stream;
  if (s.fileError != 0 || !s.jobFile) return 0;
  errno = 0;
  // Seeking to the end matters for a file opened with "r+b", which starts at offset 0 and would
  // otherwise be overwritten from its beginning.
  bool ok = std::fseek(s.jobFile, 0, SEEK_END) == 0;
  ok = ok && std::fwrite(bytes, 1, length, s.jobFile) == length;
  ok = ok && std::fflush(s.jobFile) == 0;
  if (ok) return 1;
  // The code is read from errno before fclose and remove run, since either may change it. EIO
  // stands in when the failing call left errno at 0.
  ReportFileError(pdev, errno ? errno : EIO);
  s.fileError = 2;
  std::fclose(s.jobFile);
  s.jobFile = nullptr;
  // A partial job file must not survive.
  std::error_code ec;
  std::filesystem::remove(JobFileOnDisk(pdev), ec);
  return 0;
}

// Gives an empty caption when there is no printer or its info cannot be read, and keeps at most 15
// UTF-16 units of the driver name.
std::u16string DriverNameCaption(const PrinterPdev& pdev) {
  std::u16string name;
  if (pdev.printer)
    if (auto info = pdev.printer->GetInfo()) name = info->driverName;
  if (name.size() > 15) name.resize(15);
  return name;
}

}  // namespace

int WriteStreamTo(PrinterPdev& pdev, const void* bytes, std::uint32_t length, StreamSink sink) {
  plat::LastErrorKept kept;  // these writers leave the caller's last error as they found it
  // The file choice comes first, so a job that goes to a file is written even while outputEnabled
  // is off.
  if (pdev.stream.fileOutput == 1) return WriteToFile(pdev, bytes, length);
  // With output off the bytes are dropped but success is returned, so callers carry on as if they
  // had been written.
  if (pdev.stream.outputEnabled != 1) return 1;
  return sink(pdev, bytes, length) ? 1 : 0;
}

int WriteJobStream(PrinterPdev& pdev, const void* bytes, std::uint32_t length) {
  return WriteStreamTo(pdev, bytes, length, SpoolWrite);
}

std::string BuiltInJobFilePath() {
  return (plat::UserDataFolder() / "printjob.prn").string();
}

// Must run before OpenJobFile, which relies on both the fileOutput flag and the path set here.
// When the job does not go to a file, the path stays empty.
void SetJobFilePath(PrinterPdev& pdev) {
  plat::LastErrorKept kept;
  StreamState& s = pdev.stream;
  s.jobFilePath.fill('\0');
  const bool application = Ext(pdev, F::extAppMarker) == kAppMarkerCurrent;
  s.fileOutput = static_cast<std::uint16_t>(
      (application ? Ext(pdev, F::extAppOutputToFile) : Ext(pdev, F::extOutputToFile)) == 1 ? 1 : 0);
  if (s.fileOutput != 1) return;
  std::string path;
  if (application) {
    path = pdev.working->ext().GetText(F::extAppOutputPath);
  } else {
    path = BuiltInJobFilePath();
  }
  // The limit counts bytes. The zeros filled in above end the text, which JobFileOnDisk reads as a
  // C string.
  if (path.size() > 259) path.resize(259);
  std::copy(path.begin(), path.end(), s.jobFilePath.begin());
}

void OpenJobFile(PrinterPdev& pdev) {
  plat::LastErrorKept kept;
  StreamState& s = pdev.stream;
  if (s.fileOutput != 1) return;
  // A cut-only job of the application that follows its print job adds to that job's file,
  // which must be there already.
  const bool mustExist = (s.outputStyle & 0x0400) && Ext(pdev, F::extOutputMode) == 2;
  const std::filesystem::path file = JobFileOnDisk(pdev);
  errno = 0;
  std::FILE* f = nullptr;
  if (mustExist) {
    // "r+b" fails when the file is missing, where "ab" would create it.
    f = std::fopen(file.c_str(), "r+b");
  } else {
    // Opened if it exists, created if not; never truncated.
    f = std::fopen(file.c_str(), "ab");
  }
  if (!f) {
    // A missing file for the cut-only job raises no message, but fileError still becomes 1, so its
    // later file writes return 0.
    if (!mustExist) ReportFileError(pdev, errno ? errno : ENOENT);
    s.fileError = 1;
    s.jobFile = nullptr;
    return;
  }
  s.jobFile = f;
}

void CloseJobFile(PrinterPdev& pdev) {
  plat::LastErrorKept kept;
  StreamState& s = pdev.stream;
  // A failed open or write leaves jobFile null, so nothing is closed twice.
  if (s.fileOutput != 1 || !s.jobFile) return;
  errno = 0;
  // fclose can still fail while it flushes buffered data, which is why its result is checked. The
  // pointer is cleared either way, because the stream may not be used after fclose.
  const int result = std::fclose(s.jobFile);
  s.jobFile = nullptr;
  if (result != 0) {
    ReportFileError(pdev, errno ? errno : EIO);
    s.fileError = 3;
  }
}

void ReportFileError(PrinterPdev& pdev, int code) {
  plat::LastErrorKept kept;
  const std::string text = std::generic_category().message(code);
  ShowDesktopMessage(DriverNameCaption(pdev), plat::FromUtf8(text), MB_ICONERROR | MB_SETFOREGROUND);
}

BitmapTestLayout GetBitmapTestLayout(const PrinterPdev& pdev) {
  BitmapTestLayout l;
  const bool portrait = Ext(pdev, F::extOrientation) == 1;
  // Printer rows run across the tape: the rows of a portrait page, the columns of a landscape one.
  l.width = portrait ? pdev.geometry.printableWidthDots : pdev.geometry.printableHeightDots;
  l.rows = portrait ? pdev.geometry.printableHeightDots : pdev.geometry.printableWidthDots;
  l.bitsPerPixel = ExtOr(pdev, F::extBmpOutColor, 0) == 5 ? 4 : 1;
  // 14 bytes of file header, 40 of info header and 4 per palette entry: 54 + 16 * 4 = 118, or 54 +
  // 2 * 4 = 62.
  l.headerSize = l.bitsPerPixel == 4 ? 118 : 62;
  const std::uint32_t bytes = l.bitsPerPixel == 4 ? (static_cast<std::uint32_t>(l.width) + 1) / 2
                                                  : (static_cast<std::uint32_t>(l.width) + 7) / 8;
  // Bitmap rows end on a 4-byte boundary. A width of 1574 at 1 bit takes 197 bytes, padded to 200;
  // 100 dots at 4 bits take 50, padded to 52.
  l.rowSize = (bytes + 3) / 4 * 4;
  return l;
}

void WriteBitmapHeaders(PrinterPdev& pdev) {
  const BitmapTestLayout l = GetBitmapTestLayout(pdev);
  // Starting from zeros settles the header fields not set below, among them compression (0 is
  // uncompressed) and the palette count (0 means the full palette for the depth).
  std::vector<std::uint8_t> h(l.headerSize, 0);
  const plat::ByteSpan b(h);
  h[0] = 0x42;
  h[1] = 0x4D;
  plat::PutLe(b, 2, 4, l.headerSize + static_cast<std::uint64_t>(l.rows) * l.rowSize);
  plat::PutLe(b, 10, 4, l.headerSize);
  plat::PutLe(b, 14, 4, 40);
  plat::PutLe(b, 18, 4, static_cast<std::uint32_t>(l.width));
  // A negative height marks the rows as top-down, so they can be written in the order they are
  // produced.
  plat::PutLe(b, 22, 4, static_cast<std::uint32_t>(-l.rows));
  plat::PutLe(b, 26, 2, 1);
  plat::PutLe(b, 28, 2, static_cast<std::uint32_t>(l.bitsPerPixel));
  // Palette entries are blue, green, red, 0.
  auto entry = [&](int index, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    h[54 + index * 4] = blue;
    h[55 + index * 4] = green;
    h[56 + index * 4] = red;
  };
  entry(0, 255, 255, 255);
  entry(1, 0, 0, 0);
  if (l.bitsPerPixel == 4) {
    entry(2, 255, 0, 0);      // blue
    entry(3, 0, 255, 0);      // green
    entry(4, 255, 255, 0);    // cyan
    entry(5, 0, 0, 255);      // red
    entry(6, 255, 0, 255);    // magenta
    entry(7, 0, 255, 255);    // yellow
    // WriteBitmapPlanes yields indexes 0 to 7 only; the upper half just fills the 16-entry
    // palette.
    for (int i = 8; i < 16; ++i) entry(i, 255, 255, 255);
  }
  SpoolWrite(pdev, h.data(), static_cast<std::uint32_t>(h.size()));
}

void WriteBitmapRow(PrinterPdev& pdev, const std::uint8_t* row, std::uint32_t length) {
  const BitmapTestLayout l = GetBitmapTestLayout(pdev);
  // Bytes beyond `length` keep the fill value. In a 1-bit row that is palette index 1, black, so a
  // caller must pass the full width or the missing dots turn black.
  std::vector<std::uint8_t> out(l.rowSize, l.bitsPerPixel == 1 ? 0xFF : 0x00);
  std::copy_n(row, std::min(length, l.rowSize), out.begin());
  SpoolWrite(pdev, out.data(), l.rowSize);
}

void WriteBitmapPlanes(PrinterPdev& pdev, const qlgdi::PlanePageView& view) {
  const std::int64_t selected = ExtOr(pdev, F::extBmpOutColor, 0);
  if (selected == 4) return;
  if (selected != 5) {
    // Values 0 to 3 pick one ink plane; the clamp keeps any other value inside the plane array.
    const std::uint8_t* plane = view.planes[std::clamp<std::int64_t>(selected, 0, qlgdi::kInkPlaneCount - 1)];
    for (int r = 0; r < view.rows; ++r)
      WriteBitmapRow(pdev, plane + view.rowBytes * static_cast<std::size_t>(r), static_cast<std::uint32_t>(view.rowBytes));
    return;
  }
  // Palette index by cyan, magenta, yellow (bits 2, 1, 0); black wins over all of them.
  static constexpr std::uint8_t kIndexOfCmy[8] = {0, 7, 6, 5, 4, 3, 2, 1};
  // Bounded by both the plane's row and the page width, so neither the plane's spare bits nor
  // bytes past its row are read. The inner max stops a negative width from becoming a huge
  // unsigned number.
  const int dots = static_cast<int>(std::min<std::size_t>(view.rowBytes * 8, std::max(GetBitmapTestLayout(pdev).width, 0)));
  std::vector<std::uint8_t> row((static_cast<std::size_t>(dots) + 1) / 2);
  for (int r = 0; r < view.rows; ++r) {
    std::fill(row.begin(), row.end(), 0);
    const std::size_t start = view.rowBytes * static_cast<std::size_t>(r);
    // The leftmost dot is the top bit: dot 10 is in byte 1, shifted down by 5.
    auto bit = [&](qlgdi::InkPlane p, int i) {
      return (view.planes[static_cast<int>(p)][start + static_cast<std::size_t>(i) / 8] >> (7 - i % 8)) & 1;
    };
    for (int i = 0; i < dots; ++i) {
      using qlgdi::InkPlane;
      // Cyan and magenta without yellow give binary 110, or 6, which the table maps to index 2,
      // blue.
      const int cmy = bit(InkPlane::Cyan, i) << 2 | bit(InkPlane::Magenta, i) << 1 | bit(InkPlane::Yellow, i);
      const std::uint8_t index = bit(InkPlane::Black, i) ? 1 : kIndexOfCmy[cmy];
      // Even dots take the high half of the byte and odd dots the low half. The |= depends on the
      // row having been zeroed.
      row[static_cast<std::size_t>(i) / 2] |= static_cast<std::uint8_t>(i % 2 ? index : index << 4);
    }
    WriteBitmapRow(pdev, row.data(), static_cast<std::uint32_t>(row.size()));
  }
}

void WriteBitmapTestBand(PrinterPdev& pdev) {
  // Only spot-colour pages with the dithered test rows selected are written here; the colour
  // planes of process-colour pages come from the band rasteriser.
  if (IsProcessColourPage(pdev) || ExtOr(pdev, F::extBmpOutColor, 0) != 4) return;
  const BandBitmapDescriptor& d = pdev.bandBitmap;
  if (!d.bits) return;
  const BandEntry& band = pdev.bandTable[static_cast<std::size_t>(pdev.bands.current)];
  const bool portrait = Ext(pdev, F::extOrientation) == 1;
  const bool clock90 = Ext(pdev, F::extRotate90) == 1;
  auto luminance = [&](int x, int y) {
    const std::uint8_t* p = d.bits + static_cast<std::ptrdiff_t>(y) * d.stride + static_cast<std::ptrdiff_t>(x) * 3;
    // The weights add up to 16, so the shift by 4 keeps the result within 0 to 255.
    return (5 * p[0] + 9 * p[1] + 2 * p[2]) >> 4;
  };
  std::vector<std::uint8_t> row;
  // Builds one printer row: `pixelAt` maps dot k to a band pixel, and `rowNumber` counts over the
  // page so the screen pattern carries on from band to band. With `fromEnd` the screen column runs
  // backwards like the pixels do, so it stays equal to the pixel's y.
  auto emit = [&](int count, int rowNumber, auto pixelAt, bool fromEnd) {
    row.assign((static_cast<std::size_t>(count) + 7) / 8, 0);
    for (int k = 0; k < count; ++k) {
      const int column = fromEnd ? count - 1 - k : k;
      if (luminance(pixelAt(k).x, pixelAt(k).y) < kScreenA[rowNumber % 8][column % 8])
        row[static_cast<std::size_t>(k) / 8] |= static_cast<std::uint8_t>(0x80 >> (k % 8));
    }
    WriteBitmapRow(pdev, row.data(), static_cast<std::uint32_t>(row.size()));
  };
  if (portrait) {
    for (int j = 0; j < band.contentHeight; ++j)
      emit(band.contentWidth, band.y + j, [&](int k) { return plat::Point{k, j}; }, false);
  } else if (clock90) {
    // Columns left to right, each read from the bottom row up.
    for (int k = 0; k < band.contentWidth; ++k)
      emit(band.contentHeight, band.x + k, [&](int i) { return plat::Point{k, band.contentHeight - 1 - i}; }, true);
  } else {
    // Columns right to left, each read from the top row down.
    const int first = pdev.geometry.printableWidthDots - band.x - band.width;
    int number = first;
    for (int c = band.contentWidth - 1; c >= 0; --c, ++number)
      emit(band.contentHeight, number, [&](int i) { return plat::Point{c, i}; }, false);
  }
}
