// Feeds arbitrary caller DEVMODEs (and stored settings) through check, merge and conversion of
// every model build. Input: model byte, mode byte, caller-code byte, then the DEVMODE bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "driver/ui/device_caps.h"
#include "driver/ui/devmode_handling.h"
#include "platform/spool/last_error.h"

namespace {

// A printer whose stored DEVMODE and "Private DevMode" value are the fuzzed bytes too.
class FuzzPrinter : public plat::Printer {
 public:
  FuzzPrinter(plat::ConstByteSpan devmode, plat::ConstByteSpan block) : devmode_(devmode.begin(), devmode.end()),
                                                                       block_(block.begin(), block.end()) {}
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const ModelTable& m = GetModelTable(static_cast<ModelId>(data[0] % kModelCount));
  const std::uint8_t mode = data[1];
  const int callerCode = data[2] & 1;
  const plat::ConstByteSpan devmode(data + 3, size - 3);

  // Stored settings: the caller's bytes themselves, with the tail as the private block.
  const std::size_t blockAt = devmode.size() > 192 ? devmode.size() - 192 : 0;
  FuzzPrinter printer(devmode, devmode.subspan(blockAt));

  (void)CheckDevmode(m, devmode, u"Label Printer");
  std::vector<std::uint8_t> out(m.recordSize());
  std::uint32_t process = plat::DM_IN_BUFFER;
  if (mode & 0x2) process |= plat::DM_OUT_BUFFER;
  if (mode & 0x4) process |= kProcessWholeRecord;
  if (mode & 0x8) process |= kProcessMergeAlways;
  (void)ProcessDevmode(m, out, devmode, &printer, u"\\\\srv\\Label Printer", process, callerCode);
  (void)ProcessDevmode(m, std::span(out).first(m.devmodeSize()), devmode, nullptr, u"", plat::DM_IN_BUFFER | plat::DM_OUT_BUFFER, 0);

  for (int cap : {DC_ENUMRESOLUTIONS, DC_MAXEXTENT, DC_PAPERSIZE, DC_PAPERNAMES}) {
    std::vector<std::uint8_t> answer(256);
    (void)DeviceCapabilities(m, &printer, u"Label Printer", cap, answer.data(), answer.size(), devmode.data(),
                             devmode.size());
  }
  char16_t name[16];
  std::uint32_t bytes = sizeof(name), profileFlags = 0;
  (void)QueryColorProfile(m, &printer, devmode.data(), devmode.size(), 0, name, &bytes, &profileFlags);
  return 0;
}
