#pragma once
// The pieces of the job stream the page flow calls: the job header, the raster page framing,
// the band rows and the cut plot framing. The page framing and the job end are written here;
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
// The cut-frame plot after a print-only job.
void WriteCutFramePlot(PrinterPdev& pdev);
// The raster start of a banded page (no cut plot on a banded surface).
void BeginPageOutput(PrinterPdev& pdev);
// The page's cut plot on an unbanded surface (cut jobs only).
void BeginCutVectors(PrinterPdev& pdev);
void EndCutVectors(PrinterPdev& pdev);
// Turns the finished band of the band bitmap into printer rows.
void RasterizeBand(PrinterPdev& pdev);

// An application job: the settings carry the design application's current marker.
bool IsApplicationJob(const PrinterPdev& pdev);
// A process-colour page of a job that is not an application job.
bool IsProcessColourJob(const PrinterPdev& pdev);
// A page sent as four colour planes: a process-colour job's, or the last page of an application
// job that asks for the planes.
bool IsProcessColourPage(const PrinterPdev& pdev);
