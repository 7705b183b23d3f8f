// Path records of any shape into a cut job's plot, as the drawing hooks hand them over: flags,
// point counts and coordinates from the input. Whatever the records, the plot holds only its
// command letters, digits, signs, commas and semicolons. Input: one settings byte (pen memory,
// vertex filter decision and correction, orientation, K9 or W4), then records of a flags byte, a 16-bit
// little-endian count and that many points of two 32-bit little-endian 28.4 coordinates.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/graphics/hpgl/cut_plot.h"
#include "driver/graphics/job_writer.h"
#include "driver/graphics/tests/gdi_test_support.h"
#include "platform/ddi/engine_objects.h"

namespace {

struct CutJob {
  CapturePrinter printer;
  std::unique_ptr<plat::GraphicsDriver> driver;
  std::unique_ptr<plat::DriverDevice> device;
  explicit CutJob(ModelId id) : printer(std::u16string(GetModelTable(id).driverName)), driver(CoreDriver(id)) {
    const auto devmode = MakeDevmode(id, printer.name, [](DevmodeRecord& r) { r.Set(ExtField::extOutputMode, 2); });
    device = plat::DriverDevice::Enable(*driver, devmode, printer.name, &printer);
    if (!device) std::abort();
  }
};

std::int32_t ReadI32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CutJob k9(ModelId::K9), w4(ModelId::W4);
  if (size < 1) return 0;
  CutJob& job = (data[0] & 0x80) ? w4 : k9;
  PrinterPdev& pdev = PdevOf(*job.device);
  pdev.jobStatus |= kJobHeaderWritten | kPageStarted;
  const std::uint8_t settings = data[0];
  pdev.stream.penMemory = PenPositionMemory{(settings & 1) != 0, false, {}};
  pdev.stream.vertexFilter = VertexFilterSettings{(settings & 2) != 0, (settings & 4) != 0, (settings >> 3) & 7};
  pdev.orientation = (settings & 0x40) ? 1 : 2;

  plat::PathObjState state;
  std::size_t at = 1;
  while (at + 3 <= size) {
    const std::uint32_t flags = data[at];
    const std::size_t count = data[at + 1] | (std::size_t{data[at + 2]} << 8);
    at += 3;
    const std::size_t available = (size - at) / 8;
    const std::size_t take = count < available ? count : available;
    state.records.push_back({flags, state.points.size(), take});
    for (std::size_t i = 0; i < take; ++i, at += 8) state.points.push_back({ReadI32(data + at), ReadI32(data + at + 4)});
  }
  plat::PathObj path;
  path.state = &state;
  const plat::LineAttrs la = qlgdi::DefaultCutLineAttributes();
  qlgdi::PathToHpgl(pdev, &path, &la);
  FlushJobBuffer(pdev);
  for (std::uint8_t c : job.printer.data)
    if (!std::strchr("PUDABZ0123456789,;-", c) || c == 0) std::abort();
  job.printer.data.clear();
  return 0;
}
