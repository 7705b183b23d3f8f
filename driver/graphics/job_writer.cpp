#include "driver/graphics/job_writer.h"

#include <cstring>

#include "platform/ddi/engine_services.h"
#include "platform/spool/last_error.h"

namespace {

// Hands bytes to the spooler until all are taken or a write fails. A write that reports success
// but takes nothing would never finish the loop; it counts as a failure.
void WriteThrough(PrinterPdev& pdev, const std::uint8_t* bytes, std::uint32_t length) {
  while (length > 0 && !(pdev.jobStatus & kWriteFailed)) {
    std::uint32_t written = 0;
    if (!plat::EngWritePrinter(pdev.printer, bytes, length, &written) || written == 0 || written > length) {
      pdev.jobStatus |= kWriteFailed;
      break;
    }
    bytes += written;
    length -= written;
  }
}

std::uint8_t* OutputData(PrinterPdev& pdev) { return pdev.jobBuffer[10] + kOutputBufferLead; }

}  // namespace

bool FlushJobBuffer(PrinterPdev& pdev) {
  if (pdev.outputUsed == 0) return !(pdev.jobStatus & kWriteFailed);
  const std::uint32_t used = pdev.outputUsed;
  pdev.outputUsed = 0;
  WriteThrough(pdev, OutputData(pdev), used);
  return !(pdev.jobStatus & kWriteFailed);
}

bool SpoolWrite(PrinterPdev& pdev, const void* bytes, std::uint32_t length) {
  if (length == 0) return true;
  if (!pdev.jobBuffer[10]) {
    // No output buffer (no surface): nothing can be gathered, the bytes go straight through.
    WriteThrough(pdev, static_cast<const std::uint8_t*>(bytes), length);
    return !(pdev.jobStatus & kWriteFailed);
  }
  if (length <= pdev.outputCapacity) {
    if (pdev.outputUsed + length >= pdev.outputCapacity) FlushJobBuffer(pdev);
    std::memcpy(OutputData(pdev) + pdev.outputUsed, bytes, length);
    pdev.outputUsed += length;
    return true;
  }
  if (pdev.outputUsed) FlushJobBuffer(pdev);
  WriteThrough(pdev, static_cast<const std::uint8_t*>(bytes), length);
  return !(pdev.jobStatus & kWriteFailed);
}

std::uint8_t* GetJobBuffer(PrinterPdev* pdev, int slot) {
  if (!IsValidPdev(pdev) || slot < 7 || slot > 10) return nullptr;
  return pdev->jobBuffer[slot];
}

std::uint8_t* GetPlaneBuffer(PrinterPdev* pdev, int slot) {
  if (!IsValidPdev(pdev) || slot < 0 || slot > 4) return nullptr;
  return pdev->planeBuffers[slot].data();
}

std::uint32_t GetColorBufferSize(PrinterPdev* pdev) {
  if (!IsValidPdev(pdev)) return 0;
  return static_cast<std::uint32_t>(pdev->planeBuffers[1].size());
}
