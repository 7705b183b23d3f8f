// Model printer binding: the printer of a model made the application's printer, looked for again
// when it has gone, and the printer's resolution and ink order read for the print code.

#include <algorithm>
#include <cmath>

#include "design/printing/driver_job_settings.h"
#include "design/printing/printer_models.h"
#include "design/printing/printer_probe.h"
#include "design/shell/tavik_app.h"
#include "platform/spool/devmode.h"
#include "platform/spool/printer_store.h"

namespace {

// The printer named in the model's slot; null when it does not open, which the DEVMODE build or
// refresh then finds out.
CTavikApp::PrinterHandle OpenSlotPrinter(const CTavikApp& app, int bit) {
  // Names are cut to 259 characters here and in SlotName, so the printer opened and the name
  // passed on with it agree.
  const std::u16string& slot = app.DRIVER_NAME_TABLE[SlotOf(bit)];
  return plat::OpenSpoolPrinter(std::u16string_view(slot).substr(0, 259), plat::PrinterAccess::Default);
}

std::u16string SlotName(const CTavikApp& app, int bit) { return app.DRIVER_NAME_TABLE[SlotOf(bit)].substr(0, 259); }

}  // namespace

void CTavikApp::ApplyModelPrinter(ModelFlags model) {
  const int bit = SingleModelBit(model);
  if (bit < 0) return;
  BuildModelDevMode(OpenSlotPrinter(*this, bit), SlotName(*this, bit), model);
}

// Differs from ApplyModelPrinter in skipping models that IsOpenableModel rejects; both do nothing
// unless the flags resolve to a single model.
void CTavikApp::OpenModelPrinter(ModelFlags model) {
  const int bit = SingleModelBit(model);
  if (bit < 0 || !IsOpenableModel(bit)) return;
  BuildModelDevMode(OpenSlotPrinter(*this, bit), SlotName(*this, bit), model);
}

// An unchanged model has its settings applied again, while a changed one gets a DEVMODE built for
// it. The ink order is set after either branch, even when binding failed, but not when the flags
// name no single model.
bool CTavikApp::BindModelPrinter(ModelFlags previousModel, ModelFlags model) {
  const int bit = SingleModelBit(model);
  if (bit < 0) return false;
  auto printer = OpenSlotPrinter(*this, bit);
  const bool bound = previousModel == model
                         ? ApplySameModelDevMode(std::move(printer), SlotName(*this, bit), model) == 1
                         : BuildModelDevMode(std::move(printer), SlotName(*this, bit), model);
  SetInkOrder(m_modelFlags);
  return bound;
}

// A slot whose printer still opens returns 1 at once, with nothing rebuilt. Otherwise the store is
// searched for printers using this model's driver, and the last one listed is opened.
std::int32_t CTavikApp::SelectModelPrinter(ModelFlags model) {
  const int bit = SingleModelBit(model);
  if (bit < 0) return 0;
  if (OpenSlotPrinter(*this, bit)) return 1;
  if (!IsRediscoverableModel(bit)) return 0;

  // Single-model re-discovery.
  const int slot = SlotOf(bit);
  const std::u16string driverName = GetDriverName(bit);
  PrinterList& list = PRINTER_LIST_TABLE[DiscoveryModelOf(bit).list];
  // The slot falls back to the driver name before the search, so that name remains when no printer
  // is found.
  DRIVER_NAME_TABLE[slot] = driverName;
  list.clear();
  const auto printers = plat::EnumPrinters();
  if (printers.empty()) return 0;
  const DriverMatcher match = [&](const std::u16string& name) { return name == driverName ? bit : -1; };
  for (const plat::PrinterRecord& record : printers) {
    const auto p = ProbePrinter(record.printerName, match);
    if (!p) continue;
    DRIVER_NAME_TABLE[slot] = p->printerName;
    PAGE_LENGTH_TABLE[PageLengthIndexOfSlot(slot)] = p->pageLength;
    if (bit == 16) DriverLayoutVersion = p->layoutVersion;
    // A printer name enters the list once, even if the store yields it again.
    if (std::none_of(list.begin(), list.end(),
                     [&](const _PrtFName_Info& e) { return e.strPrinterName == p->printerName; }))
      list.push_back({p->printerName, p->pageLength});
  }
  if (list.empty()) return 0;
  DRIVER_NAME_TABLE[slot] = list.back().strPrinterName;
  PAGE_LENGTH_TABLE[PageLengthIndexOfSlot(slot)] = list.back().nPageLength;
  OpenModelPrinter(model);
  return 1;
}

// AppDevMode and AppDevNames are raw pointers taken from the current handles. SelectPrinter
// replaces those handles without touching the pointers, so this must run again before code reads
// the new settings through them.
void CTavikApp::LockPrinterSettings() {
  AppDevModeHandle = m_hDevMode;
  AppDevMode = m_hDevMode.get();
  AppDevNamesHandle = m_hDevNames;
  AppDevNames = m_hDevNames.get();
  ReadPrinterResolution();
}

void CTavikApp::ReadPrinterResolution() {
  // Without settings the dot size becomes 1 and PrinterDpi keeps its earlier value.
  if (!m_hDevMode) {
    TwoDotSize = 1;
    return;
  }
  PrinterDpi = GetPublicI16(*m_hDevMode, plat::dmoff::PrintQuality).value_or(0);
  // Two printer dots in 1/10 mm, rounded up: 300 dpi gives 1.69, so 2, and 180 dpi gives 2.82, so
  // 3. A zero or negative PrintQuality is no usable resolution and gives 1, which also avoids
  // dividing by zero.
  TwoDotSize = PrinterDpi > 0 ? static_cast<std::int32_t>(std::ceil(2.0 / PrinterDpi * 254.0)) : 1;
}

void CTavikApp::SelectPrinter(GlobalHandle devNames, GlobalHandle devMode) {
  m_hDevNames = std::move(devNames);
  m_hDevMode = std::move(devMode);
}
