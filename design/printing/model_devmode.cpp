// The model DEVMODE builder: a new application DEVMODE and DEVNAMES for a model's printer, with
// the job values in the private part of the maker's own drivers; and the colour refresh of the
// model whose driver takes its ink colours from the application.

#include "design/document/tavik_doc.h"
#include "design/printing/devmode_merge.h"
#include "design/printing/driver_job_settings.h"
#include "design/printing/print_document.h"
#include "design/printing/printer_models.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/spool/dev_names.h"
#include "platform/spool/devmode.h"
#include "platform/spool/printer_store.h"

// Builds the DEVMODE in local buffers and installs it only at the end, so each false return leaves
// the application's current printer and settings untouched.
bool CTavikApp::BuildModelDevMode(PrinterHandle printer, std::u16string_view printerName, ModelFlags model) {
  const int bit = SingleModelBit(model);
  if (bit < 0 || !printer) return false;
  const std::u16string driverName = GetDriverName(bit);
  const auto info = printer->GetInfo();
  // A printer without a port cannot print; binding it would only fail the first job.
  if (!info || info->portName.empty()) return false;
  // The call without buffers returns the size the driver needs, negative on failure; the second
  // call fills work with the driver's settings.
  const std::int32_t size = printer->DocumentProperties({}, {}, 0);
  if (size < 0) return false;
  // block receives the merged result and becomes the application's DEVMODE, while work holds the
  // edited settings given to the merge.
  auto block = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(size), 0);
  std::vector<std::uint8_t> work(static_cast<std::size_t>(size));
  if (printer->DocumentProperties(work, {}, plat::DM_OUT_BUFFER) < 0) return false;

  const CTavikDoc& doc = PrintDocument();
  const bool multiStrip = doc.m_layoutMode == 1;
  if (BelongsToModel(work, plat::ToUtf8(driverName))) {
    JobSettingsWriter w(work);
    w.I32(jobfield::PageLength, static_cast<std::int16_t>(doc.m_pageLength));
    w.I32(jobfield::PageWidth, static_cast<std::int16_t>(doc.m_pageWidth));
    w.U16(jobfield::JobFlags, 0);
    std::uint16_t flags = 0;
    if (IsContentModel(bit)) {
      const ContentPart c = ContentPartFor({doc.m_outputMode, g_nPrintKind, g_nPrintPass, doc.IsCutDataOnly() == 1,
                                            doc.HasCutData(), m_selectedRows != 0, false});
      if (c.outputKind) w.U16(jobfield::OutputKind, *c.outputKind);
      flags = c.flags;
    }
    if (multiStrip) {
      flags |= kJobMultiStrip;
      w.U16(jobfield::Passes, MultiStripPasses(m_firstStrip, m_lastStrip, doc.m_stripCount));
    } else {
      w.U16(jobfield::Passes, 1);
    }
    w.U16(jobfield::JobFlags, flags);
    w.RequestJobSettings();
  }
  if (IsTapeModel(bit))
    WriteTapeFields(work, bit, doc.m_pageWidthMm, doc.m_pageLengthMm, doc.m_orientation);
  else
    WritePageFields(work, doc.m_pageLength, doc.m_pageWidth, doc.m_orientation, multiStrip ? 0x10F : 0x0F,
                    multiStrip ? std::optional<std::int16_t>(1) : std::nullopt);

  // A merge the driver refuses leaves the application's printer as it was, rather than
  // installing a blank DEVMODE.
  if (!MergeDevMode(printer.get(), *block, work)) return false;
  // Driver and port come from the printer's own information, the device name from the caller.
  const plat::DevNames names{info->driverName, std::u16string(printerName), info->portName, 0};
  // The shared handles own the buffers and AppDevMode and AppDevNames are plain pointers into
  // them, so handle and pointer must change together or the pointer would outlive its buffer.
  AppDevModeHandle = block;
  AppDevMode = block.get();
  AppDevNamesHandle = std::make_shared<std::vector<std::uint8_t>>(names.ToBytes());
  AppDevNames = AppDevNamesHandle.get();
  SelectPrinter(AppDevNamesHandle, AppDevModeHandle);
  printer.reset();
  ReadPrinterResolution();
  return true;
}

// Does nothing and returns true when the model's bit is not set or no DEVMODE is bound; false
// means the merge failed.
bool CTavikApp::ApplyModel3DevMode() {
  constexpr int kBit = 3;
  if (!(m_modelFlags & (ModelFlags{1} << kBit)) || !AppDevMode) return true;
  const int n = UsedInkCount(m_usedColor);
  const std::u16string& slot = DRIVER_NAME_TABLE[SlotOf(kBit)];
  auto printer = plat::OpenSpoolPrinter(std::u16string_view(slot).substr(0, 259), plat::PrinterAccess::Default);
  const CTavikDoc& doc = PrintDocument();
  std::span<std::uint8_t> devmode(*AppDevMode);
  if (BelongsToModel(devmode, plat::ToUtf8(GetDriverName(kBit)))) {
    JobSettingsWriter w(devmode);
    w.I32(jobfield::PageLength, doc.m_pageLength);
    w.I32(jobfield::PageWidth, doc.m_pageWidth);
    std::uint16_t flags = 0, passes = static_cast<std::uint16_t>(n), mask = 0;
    // m_usedColor is read from index 1, and ink 1 maps to bit 0. Inks 2 and 8 give 0x002 | 0x080 =
    // 0x082. Ink 10 gives 0x200, which leaves 0x400 free for process colour.
    for (int ink = 1; ink <= 10; ++ink)
      if (m_usedColor[ink]) mask |= static_cast<std::uint16_t>(1u << (ink - 1));
    // Process colour counts as one more pass: inks 2 and 8 with it give the mask 0x482, and n = 2
    // gives 3 passes.
    if (m_processColor == 1) {
      flags |= kJobCmyk;
      passes = static_cast<std::uint16_t>(n + 1);
      mask |= 0x400;
    }
    w.U16(jobfield::JobFlags, flags);
    w.U16(jobfield::Passes, passes);
    w.U16(jobfield::UsedInks, mask);
    w.RequestJobSettings();
  }
  if (IsTapeModel(SingleModelBit(m_modelFlags)))
    SetTapeDevMode(devmode, doc);
  else
    WritePageFields(devmode, doc.m_pageLength, doc.m_pageWidth, doc.m_orientation, 0x10F, 1);
  // The merge reads and writes the same bound DEVMODE. On failure the printer is not selected
  // again and the resolution is not read.
  if (!MergeDevMode(printer.get(), devmode, devmode)) return false;
  SelectPrinter(m_hDevNames, m_hDevMode);
  printer.reset();
  ReadPrinterResolution();
  return true;
}
