#pragma once
// The pieces of the job stream the page flow calls: the device's stream state, the job header,
// the raster page framing (also around the first byte of a page), the band rows and the cut
// plot framing with its writer. The page framing and the job end are written here;
// the PJL header lines with the job-information record, the band rasteriser with its row
// compression, and the HP-GL/2 plot framing are the places where those writers plug in (each
// is one function below, called at the point of the flow where its bytes belong).

#include <cstdint>

#include "driver/graphics/printer_pdev.h"

// Once per job, before the first page's raster start: the bitmap headers in bitmap test output,
// else opens the job file (file output) in front of the header lines.
void WritePjlJobHeader(PrinterPdev& pdev);
// Page start, page end and job end of the raster stream.
void BeginPclRaster(PrinterPdev& pdev);
void EndPclPage(PrinterPdev& pdev);
void EndPclJob(PrinterPdev& pdev);
// The laminating pass: a blank raster page.
void WriteBlankPclPage(PrinterPdev& pdev);
// The cut-frame plot after a print-only job (hpgl/cut_frame.cpp).
void WriteCutFramePlot(PrinterPdev& pdev);
// The page's raster start, and its cut plot on an unbanded surface.
void BeginPageOutput(PrinterPdev& pdev);
// The page's cut plot, opened and closed (hpgl/plot_framing.cpp; cut jobs only).
void BeginCutVectors(PrinterPdev& pdev);
void EndCutVectors(PrinterPdev& pdev);
// Turns the finished band of the band bitmap into printer rows.
void RasterizeBand(PrinterPdev& pdev);

// The stream state of the device: phase 1 when the device is enabled (row buffers, colour
// matching, output style, job file path), 2 when it is disabled; other phases change nothing.
bool SetupStreamState(PrinterPdev& pdev, int phase);
// Opens the job and the page when needed, then SpoolWrite.
bool WriteJobData(PrinterPdev& pdev, const void* bytes, std::uint32_t length);
// The entry of the cut-plot text writer; the same as WriteJobData.
bool WriteJobText(PrinterPdev& pdev, const void* bytes, std::uint32_t length);
// The cut plot: to the job file, or through WriteJobText. Nonzero on success.
int WriteCutStream(PrinterPdev& pdev, const void* bytes, std::uint32_t length);
