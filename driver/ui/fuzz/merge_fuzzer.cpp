// Feeds arbitrary caller DEVMODEs (and stored settings) through check, merge and conversion of
// every model build. Input: model byte, mode byte, caller-code byte, then the DEVMODE bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "driver/ui/device_caps.h"
#include "driver/ui/devmode_handling.h"
#include "driver/ui/fuzz/fuzz_printer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const ModelTable& m = GetModelTable(static_cast<ModelId>(data[0] % kModelCount));
  const std::uint8_t mode = data[1];
  const int callerCode = data[2] & 1;
  const plat::ConstByteSpan devmode(data + 3, size - 3);

  // Stored settings: the caller's bytes themselves.
  FuzzPrinter printer(devmode, PrivateBlockOf(devmode));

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
