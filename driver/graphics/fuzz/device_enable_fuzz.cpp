// Hostile DEVMODEs at the graphics driver's device enabling, through the engine as a program's
// print job would enable it: page sizes, lengths and counts from the application's block decide
// the surface, the bands and the buffers. Input: model byte, then the DEVMODE bytes.

#include <cstddef>
#include <cstdint>

#include "driver/graphics/tests/gdi_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const plat::ConstByteSpan devmode(data + 1, size - 1);
  // A printer with no stored settings of its own: the caller's DEVMODE decides. The driver core
  // keeps the model of the library it stands for, so one is enabled per input.
  CapturePrinter printer;
  const auto driver = CoreDriver(static_cast<ModelId>(data[0] % kModelCount));
  // Enabled and disabled again; a refusal is a fine answer to a bad DEVMODE.
  (void)plat::DriverDevice::Enable(*driver, devmode, printer.name, &printer);
  return 0;
}
