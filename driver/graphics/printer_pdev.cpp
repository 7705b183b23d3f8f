// The device-record queries: whether a record is live, the record behind a surface, the fields
// of its working settings, and what kind of job and page they make.

#include "driver/graphics/printer_pdev.h"

namespace {
using F = ExtField;
}  // namespace

bool IsValidPdev(const PrinterPdev* pdev) {
  // The order of the tests matters, since model must be non-null before its layoutId is read.
  // closingTag is the record's last member, so both ends are compared.
  return pdev && pdev->model && pdev->tag == pdev->model->settings->layoutId && pdev->closingTag == pdev->tag &&
         pdev->recordSize == sizeof(PrinterPdev) && pdev->working;
}

PrinterPdev* PdevOfSurface(const plat::SurfObj* pso) {
  if (!pso) return nullptr;
  auto* pdev = static_cast<PrinterPdev*>(pso->dhpdev);
  return IsValidPdev(pdev) ? pdev : nullptr;
}

bool IsPrintOnly(const PrinterPdev& pdev) { return Ext(pdev, F::extOutputMode) == 1; }
// Needs a record that passed IsValidPdev, because working is dereferenced here without a test.
std::int64_t Ext(const PrinterPdev& pdev, ExtField field, int index) { return pdev.working->Get(field, index); }
std::int64_t ExtOr(const PrinterPdev& pdev, ExtField field, std::int64_t fallback) {
  return pdev.working->Has(field) ? pdev.working->Get(field) : fallback;
}

bool IsApplicationJob(const PrinterPdev& pdev) { return Ext(pdev, F::extAppMarker) == kAppMarkerCurrent; }

bool IsProcessColourJob(const PrinterPdev& pdev) {
  // The fallback of 1 makes a build without extSpotMode answer false.
  return pdev.model->id != ModelId::A7 && IsPrintOnly(pdev) && !IsApplicationJob(pdev) &&
         ExtOr(pdev, F::extSpotMode, 1) == 0;
}

bool IsProcessColourPage(const PrinterPdev& pdev) {
  // The A7 test is repeated because IsLastPlanePageOfApplicationJob does not look at the model.
  return IsProcessColourJob(pdev) || (pdev.model->id != ModelId::A7 && IsLastPlanePageOfApplicationJob(pdev));
}

bool IsLastPlanePageOfApplicationJob(const PrinterPdev& pdev) {
  // With an extAppPageCount of 3 this holds only while pagesEnded is 2, so the answer changes once
  // pagesEnded moves on.
  return IsApplicationJob(pdev) && (Ext(pdev, F::extAppFlags) & 0x10) &&
         Ext(pdev, F::extAppPageCount) == pdev.stream.pagesEnded + 1;
}
