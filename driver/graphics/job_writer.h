#pragma once
// The job writer: the device's output buffer in front of the spooler's write, the job status
// word the page flow and the stream writers share, and the writer that opens the job and the
// page on the first byte written.

#include <cstdint>

#include "driver/graphics/printer_pdev.h"

// Buffered write. True unless the job is in the failed state after the call.
bool SpoolWrite(PrinterPdev& pdev, const void* bytes, std::uint32_t length);
// Writes the buffered bytes. True unless the job is in the failed state.
bool FlushJobBuffer(PrinterPdev& pdev);
// Opens the job and the page when needed, then SpoolWrite.
bool WriteJobData(PrinterPdev& pdev, const void* bytes, std::uint32_t length);
// The entry of the cut-plot text writer; the same as WriteJobData.
bool WriteJobText(PrinterPdev& pdev, const void* bytes, std::uint32_t length);

// Job buffer slots 7 to 10, plane buffers 0 to 4; null for an invalid record or slot.
std::uint8_t* GetJobBuffer(PrinterPdev* pdev, int slot);
std::uint8_t* GetPlaneBuffer(PrinterPdev* pdev, int slot);
std::uint32_t GetColorBufferSize(PrinterPdev* pdev);
