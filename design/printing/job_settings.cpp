// Job settings in the DEVMODE: the refresh of the bound model's DEVMODE before a job or pass, the
// preparations of the two-pass jobs, and the tape printers' page fields.

#include "design/document/tavik_doc.h"
#include "design/printing/devmode_merge.h"
#include "design/printing/driver_job_settings.h"
#include "design/printing/print_document.h"
#include "design/printing/printer_models.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/spool/devmode.h"
#include "platform/spool/printer_store.h"

namespace {

// The 8-bit form of a driver name as the drivers write it.
std::string ModelText(const std::u16string& driverName) { return plat::ToUtf8(driverName); }

// Memory-card file names go to the driver as UTF-8 file-system paths; a name that does not fit
// its field whole is refused rather than cut to another path.
bool CardNameFits(const std::string& name) { return name.size() < jobfield::CardFileNameSize; }

}  // namespace

void CTavikApp::SetTapeDevMode(std::span<std::uint8_t> devMode, const CTavikDoc& doc) const {
  const int bit = SingleModelBit(m_modelFlags);
  if (!IsTapeModel(bit)) return;
  WriteTapeFields(devMode, bit, doc.m_pageWidthMm, doc.m_pageLengthMm, doc.m_orientation);
}

// Refreshes the bound DEVMODE in place from the document. Returns 1 once the driver has taken the
// settings, and 0 when the flags name no single model, no DEVMODE is bound, a card file name is
// too long or the merge fails.
std::int32_t CTavikApp::ApplySameModelDevMode(PrinterHandle printer, std::u16string_view, ModelFlags model) {
  LockPrinterSettings();
  const int bit = SingleModelBit(model);
  if (bit < 0 || !AppDevMode) return 0;
  const CTavikDoc& doc = PrintDocument();
  // The span views AppDevMode's own bytes, so the writers and the merge below change the bound
  // DEVMODE itself and cannot change its size.
  std::span<std::uint8_t> devmode(*AppDevMode);

  // The job fields are written only when the DEVMODE belongs to this model's driver. For another
  // one this block is skipped and only the page or tape fields below are set.
  if (BelongsToModel(devmode, ModelText(GetDriverName(bit)))) {
    JobSettingsWriter w(devmode);
    w.I32(jobfield::PageLength, doc.m_pageLength);
    w.I32(jobfield::PageWidth, doc.m_pageWidth);
    // The flags are gathered here and written as one word at the end, so the multi-strip bit joins
    // the content flags instead of replacing them.
    std::uint16_t flags = 0;
    if (IsContentModel(bit)) {
      const ContentPart c = ContentPartFor({doc.m_outputMode, g_nPrintKind, g_nPrintPass, doc.IsCutDataOnly() == 1,
                                            doc.HasCutData(), m_selectedRows != 0, true});
      if (c.outputKind) w.U16(jobfield::OutputKind, *c.outputKind);
      flags = c.flags;
    }
    if (doc.m_layoutMode == 1) {
      flags |= kJobMultiStrip;
      w.U16(jobfield::Passes, MultiStripPasses(m_firstStrip, m_lastStrip, doc.m_stripCount));
    } else {
      w.U16(jobfield::Passes, 1);
    }
    w.U16(jobfield::JobFlags, flags);
    if (IsMemoryCardModel(bit)) {
      // With card output off the name is empty and CardOutput is 0. A name that does not fit ends
      // the refresh before the merge, so the driver is never asked to take it.
      const std::string name = m_bCardOutput ? plat::ToUtf8(m_strCardOutputPath) : std::string();
      if (!CardNameFits(name)) return 0;
      w.U16(jobfield::CardOutput, m_bCardOutput ? 1 : 0);
      w.Text(jobfield::CardFileName, jobfield::CardFileNameSize, name);
    }
    w.RequestJobSettings();
  }

  // Tape models take the document's millimetre sizes, width before length; the others take
  // m_pageLength and m_pageWidth, length first.
  if (IsTapeModel(bit))
    SetTapeDevMode(devmode, doc);
  else
    WritePageFields(devmode, doc.m_pageLength, doc.m_pageWidth, doc.m_orientation, 0x10F,
                    doc.m_layoutMode == 1 ? std::optional<std::int16_t>(1) : std::nullopt);

  // A printer that did not open, or a driver that refused the DEVMODE, fails the refresh: the
  // job must not run on settings the driver never took.
  if (!MergeDevMode(printer.get(), devmode, devmode)) return 0;
  // Selected only after the merge succeeded, and the resolution is read last, so that it is read
  // with this printer selected.
  SelectPrinter(AppDevNamesHandle, AppDevModeHandle);
  printer.reset();
  ReadPrinterResolution();
  return 1;
}

namespace {

enum class TwoPassVariant { NewLayout, Content };

}  // namespace

// Shared body of both preparations. True also means there was nothing to do: no single model, no
// bound DEVMODE, or a model the variant does not serve. Only a failed merge gives false.
static bool PrepareTwoPass(CTavikApp& app, TwoPassVariant variant) {
  const int bit = SingleModelBit(app.m_modelFlags);
  if (bit < 0 || !app.AppDevMode) return true;
  const bool newLayout = app.HasNewDriverModel();
  // NewLayout needs a new driver model, Content a content model. One model can pass both tests,
  // which is why the Content variant handles newLayout again further down.
  if (variant == TwoPassVariant::NewLayout ? !newLayout : !IsContentModel(bit)) return true;
  const int n = UsedInkCount(app.m_usedColor);
  const std::u16string& slot = app.DRIVER_NAME_TABLE[SlotOf(bit)];
  auto printer = plat::OpenSpoolPrinter(std::u16string_view(slot).substr(0, 259), plat::PrinterAccess::Default);
  const CTavikDoc& doc = PrintDocument();
  std::span<std::uint8_t> devmode(*app.AppDevMode);

  std::int32_t length = doc.m_pageLength, width = doc.m_pageWidth;
  // The new layout takes tenths of a millimetre from the millimetre sizes: a 120 mm page gives
  // 1200.
  if (variant == TwoPassVariant::NewLayout) length = doc.m_pageLengthMm * 10, width = doc.m_pageWidthMm * 10;
  if (BelongsToModel(devmode, ModelText(app.GetDriverName(bit)))) {
    JobSettingsWriter w(devmode);
    w.I32(jobfield::PageLength, length);
    w.I32(jobfield::PageWidth, width);
    std::uint16_t flags = 0;
    // Kind 2 sends one cut pass and writes no ink mask. The other kinds print, and kind 0 also
    // carries the print-then-cut flag.
    if (g_nPrintKind == 2) {
      flags = kJobCutOnly;
      w.U16(jobfield::Passes, 1);
      w.U16(jobfield::OutputKind, 2);
    } else {
      w.U16(jobfield::OutputKind, 1);
      if (app.m_multiColor) flags |= kJobMultiColor;
      if (g_nPrintKind == 0) flags |= kJobPrintThenCut;
      std::uint16_t passes = static_cast<std::uint16_t>(n);
      std::uint16_t mask = UsedInkMask(app.m_usedColor, app.m_inkOrder);
      // Process colour adds one pass and its own mask bit: with n = 2, passes becomes 3 and 0x400
      // joins the mask.
      if (app.m_processColor) {
        flags |= kJobCmyk;
        passes = static_cast<std::uint16_t>(n + 1);
        mask |= 0x400;
      }
      w.U16(jobfield::Passes, passes);
      w.U16(jobfield::UsedInks, mask);
    }
    // kJobMultiColor is set only in the printing branch, so a cut-only job never gets adjustment
    // words.
    if (variant == TwoPassVariant::NewLayout && (flags & kJobMultiColor)) {
      w.U16(jobfield::AdjustmentsPresent, 1);
      std::array<std::int16_t, jobfield::AdjustmentCount> words = doc.m_colorAdjust;
      if (IsCustomColorModel(app.m_modelFlags)) {
        // Word i is read from the document's array, not from words, so no entry is overwritten
        // before it is used: word 0 takes entry 7 and word 6 takes entry 0. Words from 11 on keep
        // the document's order.
        static constexpr int kPrintOrderWords[11] = {7, 9, 1, 2, 6, 3, 0, 11, 12, 13, 10};
        for (int i = 0; i < 11; ++i) words[i] = doc.m_colorAdjust[kPrintOrderWords[i]];
      }
      // Each word is two bytes, hence the step of 2 * i. The cast keeps the bits of a negative
      // value: -1 is stored as 0xFFFF.
      for (int i = 0; i < jobfield::AdjustmentCount; ++i)
        w.U16(jobfield::Adjustments + 2 * i, static_cast<std::uint16_t>(words[i]));
    }
    if (app.m_selectedRows) flags |= kJobSelectedRows;
    w.U16(jobfield::JobFlags, flags);
    // The bound DEVMODE may still hold the 1 that the NewLayout preparation wrote, so the Content
    // job sets the word back to 0.
    if (variant == TwoPassVariant::Content && newLayout) w.U16(jobfield::AdjustmentsPresent, 0);
    w.RequestJobSettings();
  }

  if (IsTapeModel(bit))
    app.SetTapeDevMode(devmode, doc);
  else
    WritePageFields(devmode, length, width, doc.m_orientation, 0x10F,
                    app.m_bCardOutput ? std::optional<std::int16_t>(1) : std::nullopt);

  if (!MergeDevMode(printer.get(), devmode, devmode)) return false;
  app.SelectPrinter(app.AppDevNamesHandle, app.AppDevModeHandle);
  printer.reset();
  app.ReadPrinterResolution();
  return true;
}

bool CTavikApp::PrepareTwoPassDevMode() { return PrepareTwoPass(*this, TwoPassVariant::NewLayout); }
bool CTavikApp::PrepareTwoPassDevModeB() { return PrepareTwoPass(*this, TwoPassVariant::Content); }
