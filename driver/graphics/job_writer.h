#pragma once
// The job writer: the device's output buffer in front of the spooler's write, and the device's
// job and plane buffers. It only writes; the job and page framing around the bytes is the job
// stream parts' business.

#include <cstdint>

#include "driver/graphics/printer_pdev.h"

// Buffered write. True unless the job is in the failed state after the call.
bool SpoolWrite(PrinterPdev& pdev, const void* bytes, std::uint32_t length);
// Writes the buffered bytes. True unless the job is in the failed state.
bool FlushJobBuffer(PrinterPdev& pdev);

// Job buffer slots 7 to 10, plane buffers 0 to 4; null for an invalid record or slot.
std::uint8_t* GetJobBuffer(PrinterPdev* pdev, int slot);
std::uint8_t* GetPlaneBuffer(PrinterPdev* pdev, int slot);
std::uint32_t GetColorBufferSize(PrinterPdev* pdev);
