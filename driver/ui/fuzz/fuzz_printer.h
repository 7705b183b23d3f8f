#pragma once
// A printer for the driver's fuzz targets whose stored DEVMODE and "Private DevMode" value are
// fuzzed bytes too.

#include <optional>
#include <string>
#include <vector>

#include "platform/spool/last_error.h"
#include "platform/spool/printer.h"

class FuzzPrinter : public plat::Printer {
 public:
  FuzzPrinter(plat::ConstByteSpan devmode, plat::ConstByteSpan block)
      : devmode_(devmode.begin(), devmode.end()), block_(block.begin(), block.end()) {}
  std::optional<plat::PrinterInfo> GetInfo() const override {
    return plat::PrinterInfo{u"Label Printer", u"Kel QLP-W4", u"PORT", u"", 0, devmode_};
  }
  std::uint32_t GetPrinterData(std::u16string_view, std::uint32_t& type, std::vector<std::uint8_t>& data) const override {
    type = plat::REG_BINARY;
    data = block_;
    return plat::ERROR_SUCCESS;
  }
  std::uint32_t SetPrinterData(std::u16string_view, std::uint32_t, plat::ConstByteSpan) override {
    return plat::ERROR_ACCESS_DENIED;
  }

 private:
  std::vector<std::uint8_t> devmode_, block_;
};

// The tail of the caller's DEVMODE stands for the stored private block.
inline plat::ConstByteSpan PrivateBlockOf(plat::ConstByteSpan devmode) {
  return devmode.subspan(devmode.size() > 192 ? devmode.size() - 192 : 0);
}
