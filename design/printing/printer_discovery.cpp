// Printer discovery: the installed printers of every model, the printer chosen for each model,
// and the default page length its driver reports.

#include <algorithm>
#include <vector>

#include "design/printing/driver_job_settings.h"
#include "design/printing/printer_models.h"
#include "design/printing/printer_probe.h"
#include "design/shell/tavik_app.h"
#include "platform/spool/devmode.h"
#include "platform/spool/printer_store.h"

std::optional<ProbedPrinter> ProbePrinter(const std::u16string& printerName, const DriverMatcher& match) {
  auto printer = plat::OpenSpoolPrinter(printerName, plat::PrinterAccess::Default);
  if (!printer) return std::nullopt;
  const auto info = printer->GetInfo();
  // A printer without a port can print nowhere; it is no candidate for a model.
  if (!info || info->portName.empty()) return std::nullopt;
  ProbedPrinter p;
  p.bit = match(info->driverName);
  if (p.bit < 0) return std::nullopt;
  const std::int32_t size = printer->DocumentProperties({}, {}, 0);
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> devmode(static_cast<std::size_t>(size));
  if (printer->DocumentProperties(devmode, {}, plat::DM_OUT_BUFFER) < 0) return std::nullopt;
  p.printerName = info->printerName;
  p.driverName = info->driverName;
  p.pageLength = DefaultPageLength(devmode);
  p.layoutVersion = LayoutVersionOf(devmode);
  return p;
}

namespace {

// The printers of the store whose drivers belong to a model, in the store's order, each entered
// once in its model's printer list (the lists are filled afresh).
std::vector<ProbedPrinter> ProbeIntoLists(CTavikApp& app) {
  for (auto& list : app.PRINTER_LIST_TABLE) list.clear();
  std::vector<ProbedPrinter> probed;
  const std::vector<plat::PrinterRecord> printers = plat::EnumPrinters();
  if (printers.empty()) return probed;
  // The driver names of the chain, read once more for the comparison.
  std::vector<std::pair<int, std::u16string>> chain;
  for (int bit : ComparisonChain()) chain.emplace_back(bit, app.GetDriverName(bit));
  const DriverMatcher match = [&](const std::u16string& driverName) {
    for (const auto& [bit, name] : chain)
      if (name == driverName) return bit;
    return -1;
  };
  for (const plat::PrinterRecord& record : printers) {
    auto p = ProbePrinter(record.printerName, match);
    if (!p) continue;
    if (const int list = DiscoveryModelOf(p->bit).list; list != kNoList) {
      CTavikApp::PrinterList& entries = app.PRINTER_LIST_TABLE[list];
      if (std::none_of(entries.begin(), entries.end(),
                       [&](const CTavikApp::_PrtFName_Info& e) { return e.strPrinterName == p->printerName; }))
        entries.push_back({p->printerName, p->pageLength});
    }
    probed.push_back(std::move(*p));
  }
  return probed;
}

}  // namespace

void CTavikApp::ReadPrinterLists() { ProbeIntoLists(*this); }

std::uint64_t CTavikApp::DiscoverPrinters() {
  // 1. Driver names into the slots.
  for (int bit = 0; bit < kModelCount; ++bit) {
    if (IsFixedNameModel(bit) || (PrintersDiscovered == 0 && IsChosenPrinterModel(bit)))
      DRIVER_NAME_TABLE[SlotOf(bit)] = GetDriverName(bit);
  }
  // 2. and 3. The lists afresh from the store.
  const std::vector<ProbedPrinter> probed = ProbeIntoLists(*this);

  // 4.
  ModelFlags found = 0;
  std::array<bool, kModelCount> kept{};
  for (const ProbedPrinter& p : probed) {
    const int m = p.bit;
    const int slot = SlotOf(m);
    if (m == 16) DriverLayoutVersion = p.layoutVersion;
    if (m == 11 || m == 19 || PrintersDiscovered == 0) {
      DRIVER_NAME_TABLE[slot] = p.printerName;
      PAGE_LENGTH_TABLE[PageLengthIndexOfSlot(slot)] = p.pageLength;
    } else if (m_modelFlags == ModelFlags{1} << m && !IsDriverNameOnlyModel(m) &&
               DRIVER_NAME_TABLE[slot] == p.printerName) {
      kept[m] = true;
    }
    found |= ModelFlags{1} << m;
  }

  // 6. Re-discovery binds every other chosen model to its last printer.
  if (PrintersDiscovered != 0) {
    for (int bit = 0; bit < kModelCount; ++bit) {
      const DiscoveryModel& d = DiscoveryModelOf(bit);
      if (d.chain == kNoChain || d.list == kNoList || IsDriverNameOnlyModel(bit) || kept[bit]) continue;
      const PrinterList& entries = PRINTER_LIST_TABLE[d.list];
      if (entries.empty()) continue;
      DRIVER_NAME_TABLE[SlotOf(bit)] = entries.back().strPrinterName;
      PAGE_LENGTH_TABLE[PageLengthIndexOfSlot(SlotOf(bit))] = entries.back().nPageLength;
    }
  }
  return m_modelInfo.GetInstalledModels() & found;
}
