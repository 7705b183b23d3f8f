/*
 * Binds the wizard to its support library through a table of function pointers and turns the raw
 * answers into strings and lists. Load opens the library and passes its table to Bind, which keeps
 * the pointer only when Complete accepts it. The calling methods use that pointer unchecked, so
 * loaded() must be true first. Texts of unknown length come through Sized, and lists of them are
 * then cut up by SplitList.
 */
#include "setup/support/support_lib.h"

#include "platform/system/library.h"

namespace kpssetup {
namespace {

// Every entry of the table, so that one left empty refuses the library.
bool Complete(const PrinterSetupSupport& t) {
  // The size is checked before any pointer is read, since a shorter table would be read past its
  // end. A larger one passes.
  if (t.size < sizeof(PrinterSetupSupport)) return false;
  // A new entry of the table must be listed here too, or it could be null when called.
  const void* entries[] = {
      reinterpret_cast<const void*>(t.osCode),          reinterpret_cast<const void*>(t.lastError),
      reinterpret_cast<const void*>(t.mayManagePrinters), reinterpret_cast<const void*>(t.restart),
      reinterpret_cast<const void*>(t.version),         reinterpret_cast<const void*>(t.installDriver),
      reinterpret_cast<const void*>(t.removeDriver),    reinterpret_cast<const void*>(t.isModelInstalled),
      reinterpret_cast<const void*>(t.printerNames),    reinterpret_cast<const void*>(t.mayInstallModel),
      reinterpret_cast<const void*>(t.addPrinter),      reinterpret_cast<const void*>(t.portNames),
      reinterpret_cast<const void*>(t.portIsFree),      reinterpret_cast<const void*>(t.addPortThroughMonitor),
      reinterpret_cast<const void*>(t.monitorNames),    reinterpret_cast<const void*>(t.monitorOfPort),
      reinterpret_cast<const void*>(t.isMonitorInstalled), reinterpret_cast<const void*>(t.installMonitor),
      reinterpret_cast<const void*>(t.removeMonitor),   reinterpret_cast<const void*>(t.usbDeviceWorks),
      reinterpret_cast<const void*>(t.preinstallUsbDriver), reinterpret_cast<const void*>(t.updateUsbDriver),
      reinterpret_cast<const void*>(t.removeUsbDriver), reinterpret_cast<const void*>(t.systemFolder),
      reinterpret_cast<const void*>(t.serviceState),    reinterpret_cast<const void*>(t.stopService),
      reinterpret_cast<const void*>(t.startService),    reinterpret_cast<const void*>(t.isLanguageMonitorInstalled)};
  for (const void* e : entries)
    if (!e) return false;
  return true;
}

// Asks for the room with a null buffer, then calls again to fill it. The result keeps its zeros,
// so callers have to cut it.
template <class F>
std::u16string Sized(F call) {
  const std::uint32_t chars = call(nullptr, 0);
  if (chars == 0) return {};
  std::u16string buffer(chars, u'\0');
  call(buffer.data(), chars);
  return buffer;
}

}  // namespace

// Defined here because the unique_ptr needs the full plat::Library type, which the header only
// declares.
CSupportLib::CSupportLib() = default;
CSupportLib::~CSupportLib() = default;

bool CSupportLib::Load(const std::filesystem::path& folder, std::u16string_view name) {
  // Letting go first means a failed Load leaves nothing bound, not the former table.
  Release();
  library_ = plat::Library::Load(name, nullptr, folder);
  if (!library_) return false;
  auto* get = library_->Function<const PrinterSetupSupport*()>(kGetPrinterSetupSupport);
  if (!get || !Bind(get())) {
    Release();
    return false;
  }
  return true;
}

// The table is not owned, so it must outlive its use here. A refused one also unbinds the one
// before.
bool CSupportLib::Bind(const PrinterSetupSupport* table) {
  table_ = table && Complete(*table) ? table : nullptr;
  return table_ != nullptr;
}

// The table belongs to the library, so its pointer goes first.
void CSupportLib::Release() {
  table_ = nullptr;
  library_.reset();
}

// An answer of 0x1800 gives 0x18, which is 24.
int CSupportLib::OsCode() const { return (table_->osCode() >> 8) & 0xFF; }

int CSupportLib::LastError() const {
  // This value stays if the entry writes no code.
  std::int32_t code = kSupportUnknown;
  table_->lastError(&code);
  return code;
}

// "A" and "B" become A, zero, B, zero, zero. An empty name in the middle would end the list early
// for SplitList.
std::u16string CSupportLib::JoinList(const std::vector<std::u16string>& names) {
  std::u16string list;
  for (const auto& n : names) list += n + u'\0';
  return list + u'\0';
}

std::vector<std::u16string> CSupportLib::SplitList(std::u16string_view list) {
  std::vector<std::u16string> names;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = list.find(u'\0', start);
    // Stops at the empty text that ends the list; a last name without its zero is dropped.
    if (end == start || end == std::u16string_view::npos) break;
    names.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::vector<std::u16string> CSupportLib::PrinterNames(std::u16string_view model) const {
  // A view need not be zero-ended, so the entry gets a copy that is.
  const std::u16string m(model);
  return SplitList(Sized([&](char16_t* b, std::uint32_t n) { return table_->printerNames(b, n, m.c_str()); }));
}

std::vector<std::u16string> CSupportLib::PortNames() const {
  return SplitList(Sized([&](char16_t* b, std::uint32_t n) { return table_->portNames(b, n); }));
}

std::vector<std::u16string> CSupportLib::MonitorNames() const {
  return SplitList(Sized([&](char16_t* b, std::uint32_t n) { return table_->monitorNames(b, n); }));
}

std::u16string CSupportLib::MonitorOfPort(std::u16string_view port) const {
  const std::u16string p(port);
  std::u16string text = Sized([&](char16_t* b, std::uint32_t n) { return table_->monitorOfPort(b, n, p.c_str()); });
  // Cuts off the ending zero that Sized leaves in.
  return text.substr(0, text.find(u'\0'));
}

std::u16string CSupportLib::SystemFolder() const {
  char16_t folder[520] = {};
  table_->systemFolder(folder, 520);
  return folder;
}

std::u16string CSupportLib::EngineVersion() const {
  const char16_t* engine = nullptr;
  const char16_t* ui = nullptr;
  table_->version(&engine, &ui);
  return engine ? engine : u"";
}

}  // namespace kpssetup
