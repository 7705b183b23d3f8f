#pragma once
// The job-stream output: the writer of the raster stream and the common writer the cut plot goes
// through, the job file they write to when the job's settings ask for output to a file, and the
// bitmap test output that writes a bitmap file of the printed dots instead of a printer job.

#include <cstdint>
#include <string>

#include "driver/graphics/printer_pdev.h"
#include "driver/graphics/raster/band_raster.h"

// Writes to the job file when the job goes to a file, else through `sink` while output is on.
// Nonzero on success.
using StreamSink = bool (*)(PrinterPdev& pdev, const void* bytes, std::uint32_t length);
int WriteStreamTo(PrinterPdev& pdev, const void* bytes, std::uint32_t length, StreamSink sink);
// The raster stream: through SpoolWrite.
int WriteJobStream(PrinterPdev& pdev, const void* bytes, std::uint32_t length);

void SetJobFilePath(PrinterPdev& pdev);
void OpenJobFile(PrinterPdev& pdev);
void CloseJobFile(PrinterPdev& pdev);
// Shows the system's text for an error code (errno values here) to the user.
void ReportFileError(PrinterPdev& pdev, int code);
// The job file for jobs that do not name their own.
std::string BuiltInJobFilePath();

// Bitmap test output.
struct BitmapTestLayout {
  std::int32_t width = 0;      // dots per printer row
  std::int32_t rows = 0;       // printer rows of the page
  std::int32_t bitsPerPixel = 1;
  std::uint32_t headerSize = 0;
  std::uint32_t rowSize = 0;   // bytes, a multiple of 4
};
BitmapTestLayout GetBitmapTestLayout(const PrinterPdev& pdev);
void WriteBitmapHeaders(PrinterPdev& pdev);
// One row of dots padded to the row size (0xFF for 1-bit rows, zero bytes for 4-bit rows).
void WriteBitmapRow(PrinterPdev& pdev, const std::uint8_t* row, std::uint32_t length);
// The test rows of the finished band of a spot-colour page (K9 and A9 builds).
void WriteBitmapTestBand(PrinterPdev& pdev);
// The finished planes of a process-colour page: the selected plane as 1-bit rows, or all four
// as one 4-bit image.
void WriteBitmapPlanes(PrinterPdev& pdev, const qlgdi::PlanePageView& view);

// Screen A, the 8 x 8 threshold matrix of the test rows.
extern const std::uint8_t kScreenA[8][8];
