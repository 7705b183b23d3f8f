// Hostile DEVMODEs as a printer's driver may hand them to the binding: every reader and writer
// of the job settings runs over them, and no write may land outside the DEVMODE's own parts.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "design/printing/driver_job_settings.h"
#include "platform/spool/dev_names.h"
#include "platform/spool/devmode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> original(data, data + size);
  std::vector<std::uint8_t> d = original;

  for (std::string_view model : {"Kel QLP-K9", "Kel QLP-A9", "Kel QLP-W4", "Kel QLP-A7"}) BelongsToModel(d, model);
  DefaultPageLength(d);
  LayoutVersionOf(d);
  plat::DevNames::Parse(d);

  JobSettingsWriter w(d);
  w.I32(jobfield::PageLength, 1000);
  w.I32(jobfield::PageWidth, 500);
  w.U16(jobfield::OutputKind, 2);
  w.U16(jobfield::JobFlags, 0x1016);
  w.U16(jobfield::Passes, 3);
  w.U16(jobfield::UsedInks, 0x482);
  w.U16(jobfield::CardOutput, 1);
  w.Text(jobfield::CardFileName, jobfield::CardFileNameSize, "/media/card/TAVIK/A/B.bxr");
  w.U16(jobfield::AdjustmentsPresent, 1);
  for (int i = 0; i < jobfield::AdjustmentCount; ++i) w.U16(jobfield::Adjustments + 2 * i, 7);
  w.RequestJobSettings();
  WritePageFields(d, 30000, 30000, 2, 0x10F, 1);
  WriteTapeFields(d, 15, 27, 2000, 1);
  ClearAnswerWord(d);

  // Whatever the DEVMODE claims, nothing past the larger of its stated parts changes.
  std::size_t end = 0;
  if (const auto extent = plat::CheckDevModeExtent(original)) end = extent->total();
  if (size >= plat::dmoff::Size + 2) end = std::max<std::size_t>(end, std::min<std::size_t>(plat::GetU16(original, plat::dmoff::Size), size));
  for (std::size_t i = end; i < size; ++i)
    if (d[i] != original[i]) std::abort();
  return 0;
}
