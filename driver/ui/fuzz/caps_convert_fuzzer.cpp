// Hostile callers of the device-capability and DEVMODE-conversion entry points of every model
// build: any capability code, output buffers of any size (exactly that size, so that a write past
// them is caught), and any conversion mode and buffer count. Input: model byte, capability byte,
// buffer-size byte, conversion-mode byte, then the caller's DEVMODE bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "driver/ui/device_caps.h"
#include "driver/ui/devmode_handling.h"
#include "driver/ui/fuzz/fuzz_printer.h"

namespace {

// Null for an empty buffer, so that the size-query form of each call is explored too.
template <typename T>
T* Buffer(std::vector<T>& v) {
  return v.empty() ? nullptr : v.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const ModelTable& m = GetModelTable(static_cast<ModelId>(data[0] % kModelCount));
  const int capability = data[1];
  const std::size_t outputSize = std::size_t(data[2]) * 8;
  const std::uint8_t mode = data[3];
  const plat::ConstByteSpan devmode(data + 4, size - 4);
  FuzzPrinter printer(devmode, PrivateBlockOf(devmode));

  std::vector<std::uint8_t> output(outputSize);
  (void)DeviceCapabilities(m, &printer, u"Label Printer", capability, Buffer(output), output.size(),
                           devmode.empty() ? nullptr : devmode.data(), devmode.size());
  std::vector<char16_t> text(outputSize / 2);
  (void)SplDeviceCaps(m, &printer, u"Label Printer", capability, Buffer(text), std::uint32_t(text.size()),
                      devmode.empty() ? nullptr : devmode.data(), devmode.size());

  // The conversion finds its printer by name through the printer store.
  plat::SetPrinterOpener([&](std::u16string_view name, plat::PrinterAccess, std::uint32_t& error)
                             -> std::unique_ptr<plat::Printer> {
    if (name == u"Label Printer") return std::make_unique<FuzzPrinter>(devmode, PrivateBlockOf(devmode));
    error = plat::ERROR_INVALID_PRINTER_NAME;
    return nullptr;
  });
  static constexpr std::uint32_t kModes[] = {plat::CDM_CONVERT, plat::CDM_DRIVER_DEFAULT, plat::CDM_CONVERT351, 0};
  // The buffer count is the model's own size, the size-byte's choice, or the size-byte's choice
  // taken as a shortfall below the model's size.
  const std::int32_t own = std::int32_t(m.devmodeSize());
  const std::int32_t counts[] = {own, std::int32_t(outputSize), own - std::int32_t(data[2] % 16)};
  std::int32_t count = counts[(mode >> 2) % 3];
  std::vector<std::uint8_t> converted(std::size_t(count > 0 ? count : 0));
  (void)ConvertDevMode(m, u"Label Printer", devmode.empty() ? nullptr : devmode.data(), devmode.size(),
                       Buffer(converted), (mode & 0x10) ? nullptr : &count, kModes[mode % 4]);
  plat::SetPrinterOpener({});
  return 0;
}
