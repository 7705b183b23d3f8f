/*
 * Stands in for a real printer: FakePrinter answers the Printer interface from public members that
 * a test fills in and inspects directly. FakePrinterStore makes such printers reachable for code
 * that opens them by name, by setting the process-wide opener and clearing it again on
 * destruction. What the opener hands out is a Ref that forwards to the test's own object, so
 * writes made through an opened printer show up there.
 */
#pragma once
// An in-memory printer for the driver's tests: its record, stored DEVMODE and printer data.

#include <map>
#include <string>
#include <vector>

#include "platform/spool/last_error.h"
#include "platform/spool/printer.h"

class FakePrinter : public plat::Printer {
 public:
  struct Value {
    std::uint32_t type;
    std::vector<std::uint8_t> data;
  };

  plat::PrinterInfo info;
  // std::less<> lets GetPrinterData search with a string_view without building a string first.
  std::map<std::u16string, Value, std::less<>> data;
  bool readOnly = false;

  explicit FakePrinter(std::u16string name = u"Label Printer", std::u16string driver = u"Kel QLP-K9") {
    info.printerName = std::move(name);
    info.driverName = std::move(driver);
    info.portName = u"KELTCP_QLP-K9";
    info.printProcessor = u"winprint";
    info.attributes = 0x40;
  }

  std::optional<plat::PrinterInfo> GetInfo() const override { return info; }
  std::optional<std::u16string> GetDriverDirectory() const override { return u"/opt/tavik/drivers"; }

  std::uint32_t GetPrinterData(std::u16string_view name, std::uint32_t& type,
                               std::vector<std::uint8_t>& out) const override {
    auto it = data.find(name);
    // type and out keep what they held when the name is missing.
    if (it == data.end()) return plat::ERROR_FILE_NOT_FOUND;
    type = it->second.type;
    out = it->second.data;
    return plat::ERROR_SUCCESS;
  }

  std::uint32_t SetPrinterData(std::u16string_view name, std::uint32_t type, plat::ConstByteSpan bytes) override {
    // Refused before anything is stored, so the earlier value survives a failed write.
    if (readOnly) return plat::ERROR_ACCESS_DENIED;
    data[std::u16string(name)] = Value{type, {bytes.begin(), bytes.end()}};
    return plat::ERROR_SUCCESS;
  }
};

// Installs an opener that serves the given printers by name for the life of the object.
class FakePrinterStore {
 public:
  // The opener captures this and raw pointers: the store cannot be copied, and the printers must
  // outlive it.
  explicit FakePrinterStore(std::vector<FakePrinter*> printers) : printers_(std::move(printers)) {
    plat::SetPrinterOpener([this](std::u16string_view name, plat::PrinterAccess access,
                                  std::uint32_t& error) -> std::unique_ptr<plat::Printer> {
      // Recorded before the search, so it also tells the access asked for when no printer matches.
      lastAccess = access;
      for (FakePrinter* p : printers_)
        if (p->info.printerName == name) return std::make_unique<Ref>(*p);
      error = plat::ERROR_INVALID_PRINTER_NAME;
      return nullptr;
    });
  }
  // Leaves an empty opener and does not bring back an earlier one, so two stores must not overlap
  // in time.
  ~FakePrinterStore() { plat::SetPrinterOpener({}); }
  FakePrinterStore(const FakePrinterStore&) = delete;
  FakePrinterStore& operator=(const FakePrinterStore&) = delete;

  plat::PrinterAccess lastAccess = plat::PrinterAccess::Default;

 private:
  // The opener has to return an object its caller owns and deletes; deleting this wrapper leaves
  // the test's printer alone.
  struct Ref : plat::Printer {
    explicit Ref(FakePrinter& p) : p(p) {}
    std::optional<plat::PrinterInfo> GetInfo() const override { return p.GetInfo(); }
    std::optional<std::u16string> GetDriverDirectory() const override { return p.GetDriverDirectory(); }
    std::uint32_t GetPrinterData(std::u16string_view n, std::uint32_t& t, std::vector<std::uint8_t>& d) const override {
      return p.GetPrinterData(n, t, d);
    }
    std::uint32_t SetPrinterData(std::u16string_view n, std::uint32_t t, plat::ConstByteSpan d) override {
      return p.SetPrinterData(n, t, d);
    }
    FakePrinter& p;
  };
  std::vector<FakePrinter*> printers_;
};
