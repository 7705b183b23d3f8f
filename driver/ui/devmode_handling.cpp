/*
 * Loads, checks, merges and converts the driver's settings record, which holds a public DEVMODE,
 * the driver's extension fields and a private block. ProcessDevmode is the centre:
 * LoadPrivateDevMode supplies the printer's saved settings or the defaults, CheckDevmode notes how
 * the caller's DEVMODE differs, MergeDevmode lays it over the record, and the result is copied out
 * in the form the flags ask for. The extension fields are the working copy, and BuildPublicDevmode
 * derives the public part from them, so it has to run after the fields are settled. ConvertDevMode
 * wraps the same path for a printer it opens by name.
 */
#include "driver/ui/devmode_handling.h"

#include <algorithm>
#include <limits>
#include <new>

#include "driver/ui/driver_printer.h"
#include "driver/ui/system_helpers.h"
#include "platform/base/text.h"
#include "platform/spool/last_error.h"

using namespace plat;
using F = ExtField;

namespace {

// The last fixed offset read from the block is the sixteenth head adjustment at 492, ending at
// byte 494, so a driver part above this limit covers them all.
constexpr std::size_t kAppBlockMinExtra = 500;  // the application block needs more than this

// The caller's length is unchecked. Adding in 64 bits and clamping keeps 2147483647 plus 150 at
// 2147483647 instead of letting it overflow.
std::int32_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t s = a + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(s, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

std::int64_t DefaultOf(const ModelTable& m, F f) { return ExtFieldInfo(f).defaults[static_cast<int>(m.id)]; }

// Values that index the model's tables or are bounded by them come from stored or copied
// settings blocks unchecked; put any that fall outside back to the model's default, so that
// no reader indexes past a table.
void KeepWithinTables(DevmodeRecord& r) {
  // Works on the extension fields alone; the public part is not touched here and has to be rebuilt
  // by the caller where it matters.
  const ModelTable& m = r.model();
  if (!FindForm(static_cast<std::int16_t>(r.Get(F::extPaperSize)))) r.Set(F::extPaperSize, DefaultOf(m, F::extPaperSize));
  if (!FindBin(static_cast<std::int16_t>(r.Get(F::extDefaultSource))))
    r.Set(F::extDefaultSource, DefaultOf(m, F::extDefaultSource));
  auto res = r.Get(F::extResolutionIndex);
  if (res < 0 || res >= kUsableResolutionRows) r.Set(F::extResolutionIndex, DefaultOf(m, F::extResolutionIndex));
  auto orient = r.Get(F::extOrientation);
  if (orient != DMORIENT_PORTRAIT && orient != DMORIENT_LANDSCAPE) r.Set(F::extOrientation, DefaultOf(m, F::extOrientation));
  // Copies are moved to the nearest limit and not to the default: 0 becomes 1 and 999 becomes 300.
  r.Set(F::extCopies, std::clamp<std::int64_t>(r.Get(F::extCopies), 1, 300));
  auto lam = r.Get(F::extLaminateOffsetIndex);
  if (lam < 0 || lam > 20) r.Set(F::extLaminateOffsetIndex, DefaultOf(m, F::extLaminateOffsetIndex));
  if (m.colourManagement) {
    auto method = r.Get(F::extIcmMethod);
    if (method < 1 || method > 3) r.Set(F::extIcmMethod, DefaultOf(m, F::extIcmMethod));
    auto intent = r.Get(F::extIcmIntent);
    if (intent < 1 || intent > 4) r.Set(F::extIcmIntent, DefaultOf(m, F::extIcmIntent));
    // With an empty profile list the index still ends as 0, so a reader has to test it against the
    // list, as QueryColorProfile does.
    if (r.Get(F::extIcmProfile) >= static_cast<std::int64_t>(m.profiles.size())) r.Set(F::extIcmProfile, 0);
  }
}

// Compares only as many characters as the shorter form has, because a DEVMODE keeps its device
// name in a field of fixed length and a long printer name arrives cut off. When either form is
// empty, nothing is compared and the names count as matching.
bool NamesMatch(std::u16string_view deviceName, std::u16string_view printerName) {
  std::u16string a = PrinterNameForm(deviceName, 2);
  std::u16string b = PrinterNameForm(printerName, 2);
  std::size_t n = std::min(a.size(), b.size());
  return a.compare(0, n, b, 0, n) == 0;
}

std::u16string DeviceNameOf(ConstByteSpan devmode) {
  if (!FieldFits(devmode.size(), dmoff::DeviceName, kDevModeNameChars * 2)) return {};
  return GetWideText(devmode, dmoff::DeviceName, kDevModeNameChars);
}

bool SignatureAt(ConstByteSpan devmode, std::size_t offset) {
  // The bounds test comes first, so an offset past the end counts as a missing signature and is
  // not read.
  return FieldFits(devmode.size(), offset, 4) && GetU32(devmode, offset) == DEVMODE_SIGNATURE;
}

// Reading 0 for a field that does not fit lets a truncated DEVMODE fail the comparisons in
// CheckDevmode and IsOwnDevmode without a read past its end.
std::uint16_t U16Or0(ConstByteSpan b, std::size_t o) { return FieldFits(b.size(), o, 2) ? GetU16(b, o) : 0; }

// The span starts at the caller's driver part, and the caller has checked that it is longer than
// kAppBlockMinExtra. The cut settings are read from the record, so the settings block must have
// been merged before. The block then decides which laminate and cut options are cleared and how
// much margin the sheet gets.
void ApplyCurrentAppBlock(DevmodeRecord& r, ConstByteSpan a) {
  const ModelTable& m = r.model();
  r.Set(F::extAppMarker, kAppMarkerCurrent);
  const int f = GetU16(a, 188);
  const int mode = GetI16(a, 56);
  auto clear = [&](F field) { r.Set(field, 0); };
  // Margins in tenths of a millimetre, used as they stand where no branch below changes them. In
  // each branch g is the sum of front and rear, and it is added to the length to give the sheet
  // length.
  std::int32_t front = 50, rear = 50, g = 100;
  if (mode == 2) {
    if (f & (0x4 | 0x8)) {
      if (f & 0x1000) clear(F::extLaminateFilm);
      if (f & (0x8 | 0x1000)) clear(F::extLaminateRibbon);
      clear(F::extFullCutFeed);
      clear(F::extCutPrintableArea);
    } else {
      clear(F::extFullCutFeed);
      clear(F::extCutPrintableArea);
      clear(F::extLaminateRibbon);
      clear(F::extLaminateFilm);
      // With automatic cutting a length of 2000 becomes a sheet of 2150, without it one of 2050.
      if (r.Get(F::extAutoCut) == 1) {
        front = 100, rear = 50, g = 150;
      } else {
        front = 0, rear = 50, g = 50;
      }
    }
  } else {
    if (f & (0x1 | 0x1000)) {
      clear(F::extLaminateRibbon);
      clear(F::extLaminateFilm);
    }
    if (r.Get(F::extAutoCut) == 1) {
      if (f & 0x4) {
        clear(F::extFullCutFeed);
        clear(F::extCutPrintableArea);
      } else {
        clear(F::extLaminateFilm);
        // extFullCutFeed still has the record's value here, as it is cleared only in the branch
        // for bit 0x4.
        if (r.Get(F::extFullCutFeed) == 1) {
          // Model A7 without the long cut gets 540 on both ends, the other combinations 560. The
          // totals of 1080 and 1120 are the 108 and 112 millimetres that ExtentMargin in
          // device_caps.cpp uses.
          if (m.id == ModelId::A7 && r.Get(F::extFullCutLong) != 1)
            front = rear = 540, g = 1080;
          else
            front = rear = 560, g = 1120;
        }
      }
    } else {
      // Without automatic cutting exactly one of the two options is cleared here, chosen by bit
      // 0x4.
      clear((f & 0x4) ? F::extCutPrintableArea : F::extLaminateFilm);
    }
  }
  r.Set(F::extCutMarginFront, front);
  r.Set(F::extCutMarginRear, rear);

  const std::int32_t width = GetI32(a, 96);
  const std::int32_t length = GetI32(a, 100);
  // The sheet width is fixed for this block whatever width the application gives;
  // ApplyOlderAppBlock derives it from the width instead.
  r.Set(F::extSheetWidth, 1100);
  r.Set(F::extSheetLength, SaturatingAdd(g, length));
  r.Set(F::extOutWidth, width);
  r.Set(F::extAppWidth, width);
  r.Set(F::extOutLength, length);
  r.Set(F::extAppLength, length);
  r.Set(F::extAppMarkerIn, GetI16(a, 58));
  r.Set(F::extAppOutputMode, mode);
  r.Set(F::extAppFlags, f);
  // Replaces the record's output mode with the block's. ResolutionCount and ExtentMargin go by
  // this field, so their answers change with it.
  r.Set(F::extOutputMode, mode);
  r.Set(F::extSheetMargin, g);
  r.Set(F::extAppPageCount, GetI16(a, 190));
  r.Set(F::extVersion, GetU16(a, 194));
  r.Set(F::extAppInkColors, GetI16(a, 196));
  r.Set(F::extAppOutputToFile, GetU16(a, 198));
  r.ext().SetText(F::extAppOutputPath, GetNarrowText(a, 200, 260));
  // Matters for mode 2 with bits 0x1 and 0x4 but neither 0x8 nor 0x1000; in the other cases with
  // bit 0x1 the branches above have already cleared the ribbon.
  if (f & 0x1) clear(F::extLaminateRibbon);
  // Only some layouts have these fields. The sixteen values are signed 16-bit numbers in a row
  // from offset 462.
  if (r.Has(F::extHeadAdjustOn)) {
    r.Set(F::extHeadAdjustOn, GetI16(a, 460));
    for (int i = 0; i < 16; ++i) r.Set(F::extHeadAdjust, GetI16(a, 462 + 2 * i), i);
  }
}

void ApplyOlderAppBlock(DevmodeRecord& r, ConstByteSpan a) {
  r.Set(F::extAppMarker, kAppMarkerOlder);
  r.Set(F::extLaminateFilm, 0);
  // This block supplies no output mode, so the mode already in the record picks the margin: 100
  // for mode 1, otherwise 150 with automatic cutting and 50 without.
  std::int32_t g = r.Get(F::extOutputMode) == 1 ? 100 : (r.Get(F::extAutoCut) == 1 ? 150 : 50);
  const std::int32_t width = GetI32(a, 96);
  const std::int32_t length = GetI32(a, 100);
  r.Set(F::extSheetWidth, SaturatingAdd(width, 100));
  r.Set(F::extSheetLength, SaturatingAdd(g, length));
  r.Set(F::extOutWidth, width);
  r.Set(F::extAppWidth, width);
  r.Set(F::extOutLength, length);
  r.Set(F::extAppLength, length);
  r.Set(F::extAppPageCount, GetI16(a, 190));
}

}  // namespace

std::u16string PrinterNameForm(std::u16string_view name, int form) {
  // Names taken from fixed-length fields may carry padding, so the text is cut at the first null;
  // without one, the whole view is used.
  std::u16string z(name.substr(0, name.find(u'\0')));
  return *ExtractPrinterName(z.c_str(), form);
}

// Rebuilds the record from nothing, so earlier contents are lost. The signature is deliberately
// skipped in the field loop and stays zero until the caller sets it, as LoadPrivateDevMode does.
int InitDefaultDevmode(DevmodeRecord& r, Printer* printer, std::u16string_view printerName) {
  const ModelTable& m = r.model();
  std::fill(r.bytes().begin(), r.bytes().end(), std::uint8_t{0});
  const PrivateDevMode pdm = DefaultPrivateDevMode(m);
  r.SetPdm(pdm);
  ExtDMode ext = r.ext();
  for (const auto& spec : ExtDModeFields()) {
    if (!ext.Has(spec.field) || spec.type == ExtType::Text || spec.field == F::extSignature) continue;
    for (int i = 0; i < spec.count; ++i) ext.Set(spec.field, spec.defaults[static_cast<int>(m.id)], i);
  }
  // These two follow the field loop because they replace the table defaults with the sheet size of
  // the private block.
  ext.Set(F::extSheetWidth, pdm.pdmSheetWidth);
  ext.Set(F::extSheetLength, pdm.pdmSheetLength);
  DefaultColorAdjustment().Write(r.devmode(), static_cast<std::size_t>(kColorAdjustOffset[static_cast<int>(m.layout)]));
  ext.SetText(F::extMakerText, kMakerText);
  ext.SetText(F::extModelText, ToUtf8(m.driverName));
  // Runs last because the public part is computed from the fields set above.
  BuildPublicDevmode(r, printer, printerName);
  return 1;
}

// Writes a fresh public part from the extension fields and the model, so values placed there
// directly are lost. The printer argument is not used.
void BuildPublicDevmode(DevmodeRecord& r, Printer*, std::u16string_view printerName) {
  const ModelTable& m = r.model();
  DevModePublic p;
  if (!printerName.empty()) p.dmDeviceName = PrinterNameForm(printerName, 1);
  p.dmSpecVersion = DM_SPECVERSION;
  p.dmDriverVersion = m.driverVersion;
  p.dmSize = kDevModePublicSize;
  p.dmDriverExtra = m.driverExtra;
  p.dmFields = m.dmFields;
  p.dmOrientation = static_cast<std::int16_t>(r.Get(F::extOrientation));
  p.dmPaperSize = static_cast<std::int16_t>(r.Get(F::extPaperSize));
  p.dmPaperLength = static_cast<std::int16_t>(r.Get(F::extSheetLength));
  p.dmPaperWidth = static_cast<std::int16_t>(r.Get(F::extSheetWidth));
  p.dmScale = 100;
  p.dmCopies = static_cast<std::int16_t>(r.Get(F::extCopies));
  p.dmDefaultSource = static_cast<std::int16_t>(r.Get(F::extDefaultSource));
  auto row = r.Get(F::extResolutionIndex);
  // KeepWithinTables bounds the index by kUsableResolutionRows, not by the length of this table,
  // so it is tested again before indexing.
  if (row < 0 || row >= static_cast<std::int64_t>(m.resolutions.size())) row = 0;
  p.dmPrintQuality = m.resolutions[static_cast<std::size_t>(row)].x;
  p.dmYResolution = m.resolutions[static_cast<std::size_t>(row)].y;
  p.dmColor = DMCOLOR_MONOCHROME;
  p.dmDuplex = DMDUP_SIMPLEX;
  p.dmTTOption = DMTT_BITMAP;
  p.dmCollate = 0;
  if (const FormEntry* form = FindForm(p.dmPaperSize)) p.dmFormName = std::u16string(form->name);
  p.dmNup = DMNUP_ONEUP;
  if (m.colourManagement) {
    p.dmICMMethod = static_cast<std::uint32_t>(r.Get(F::extIcmMethod));
    p.dmICMIntent = static_cast<std::uint32_t>(r.Get(F::extIcmIntent));
  }
  p.dmMediaType = DMMEDIA_STANDARD;
  p.Write(r.devmode());
}

// Returns one bit for each difference and 0 for a full match. MergeDevmode can therefore accept a
// DEVMODE that differs only in driver version, which the yes-or-no IsOwnDevmode cannot express.
std::uint32_t CheckDevmode(const ModelTable& m, ConstByteSpan d, std::u16string_view printerName) {
  std::uint32_t c = 0;
  const std::size_t size = U16Or0(d, dmoff::Size);
  const std::size_t extra = U16Or0(d, dmoff::DriverExtra);
  if (U16Or0(d, dmoff::SpecVersion) != DM_SPECVERSION) c |= kCheckSpecVersion;
  if (U16Or0(d, dmoff::DriverVersion) != m.driverVersion) c |= kCheckDriverVersion;
  if (size != kDevModePublicSize) c |= kCheckSize;
  if (extra != m.driverExtra) c |= kCheckDriverExtra;
  // The signature is looked for in the last four bytes according to the DEVMODE's own sizes, not
  // the model's. The test for less than 4 comes first because the unsigned subtraction could
  // otherwise wrap.
  if (extra < 4 || !SignatureAt(d, size + extra - 4)) c |= kCheckSignature;
  if (!NamesMatch(DeviceNameOf(d), printerName)) c |= kCheckDeviceName;
  return c;
}

bool IsOwnDevmode(const ModelTable& m, ConstByteSpan d) {
  return U16Or0(d, dmoff::SpecVersion) == DM_SPECVERSION && U16Or0(d, dmoff::DriverVersion) == m.driverVersion &&
         U16Or0(d, dmoff::Size) == kDevModePublicSize && U16Or0(d, dmoff::DriverExtra) == m.driverExtra &&
         SignatureAt(d, m.signatureOffset());
}

bool IsOwnDevmodeForPrinter(const ModelTable& m, ConstByteSpan d, std::u16string_view printerName) {
  return IsOwnDevmode(m, d) && NamesMatch(DeviceNameOf(d), printerName);
}

// The saved settings count only if both halves are good: the printer's DEVMODE must be the
// driver's own and the stored private block must have the exact size. If either fails, the
// defaults replace whatever was already read into the record.
int LoadPrivateDevMode(DevmodeRecord& r, Printer* printer, std::u16string_view printerName) {
  const ModelTable& m = r.model();
  bool loaded = false;
  if (GetPrinterInfoItem(printer, r.devmode(), kItemDevMode)) {
    // Below version code 203 the device name must match too; ProcessDevmode uses the same boundary
    // when it drops the name bit.
    bool own = GetOsVersionCode() < 203 ? IsOwnDevmodeForPrinter(m, r.devmode(), printerName)
                                        : IsOwnDevmode(m, r.devmode());
    if (own) {
      std::uint32_t type = 0;
      std::vector<std::uint8_t> data;
      if (printer->GetPrinterData(u"Private DevMode", type, data) == ERROR_SUCCESS &&
          data.size() == kPrivateDevModeSize) {
        std::copy(data.begin(), data.end(), r.privateBlock().begin());
        loaded = true;
      }
    }
  }
  if (!loaded) {
    InitDefaultDevmode(r, printer, printerName);
    // InitDefaultDevmode leaves the signature out, and without it the record would not pass
    // IsOwnDevmode later.
    r.SetSignature();
  } else {
    KeepWithinTables(r);
  }
  return 1;
}

// Stores only the private block, under the value name that LoadPrivateDevMode reads; the DEVMODE
// itself is not saved here.
bool SavePrivateDevMode(const DevmodeRecord& r, Printer* printer, std::u16string_view) {
  if (printer == nullptr) return false;
  return printer->SetPrinterData(u"Private DevMode", REG_BINARY, r.privateBlock()) == ERROR_SUCCESS;
}

// Lays the caller's DEVMODE over a loaded record in steps, where a later step wins over an earlier
// one. Fields the caller did not mark, or whose values are not accepted, keep what the record has.
// A DEVMODE whose extent cannot be determined leaves the record unchanged.
void MergeDevmode(DevmodeRecord& r, ConstByteSpan devmode, Printer* printer, std::u16string_view printerName,
                  int callerCode, std::uint32_t check) {
  const ModelTable& m = r.model();
  auto extent = CheckDevModeExtent(devmode);
  if (!extent) return;
  // Cut to the size the DEVMODE declares, so bytes after it in the caller's buffer are ignored.
  const ConstByteSpan d = devmode.first(extent->total());

  // 1. The settings block.
  const auto idBefore = r.Get(F::extLayoutId);
  const std::size_t blockAt = m.settingsBlockOffset, blockSize = m.settingsBlockSize;
  bool take = false;
  if (m.layout == ExtLayout::A7) {
    // Taken without an identity check, but never from a DEVMODE too short to hold it.
    take = FieldFits(d.size(), blockAt, blockSize);
  } else if ((check == 0 || check == kCheckDriverVersion) && ReadExtField(d, m, F::extLayoutId) == idBefore) {
    // For the other layouts the block is copied only if nothing but the driver version differs and
    // the layout id agrees, since the copy is made byte for byte and the offsets must mean the
    // same on both sides.
    take = FieldFits(d.size(), blockAt, blockSize);
  }
  if (take) std::copy_n(d.begin() + static_cast<std::ptrdiff_t>(blockAt), blockSize, r.bytes().begin() + static_cast<std::ptrdiff_t>(blockAt));
  // Stays 1 unless the caller is the graphics driver and the layout id or the printer's driver
  // name does not fit this model. The id is the one read before the copy, which may have
  // overwritten it.
  if (r.Has(F::extSameModel)) {
    bool same = true;
    if (callerCode == kCallerGraphicsDriver)
      same = idBefore == m.layoutId && GetPrinterDriverName(printer) == std::u16string(m.driverName);
    r.Set(F::extSameModel, same ? 1 : 0);
  }

  // 2. Public fields the caller marked and the tables accept.
  const DevModePublic pub = DevModePublic::Read(d.first(extent->publicSize));
  if ((pub.dmFields & DM_ORIENTATION) && (pub.dmOrientation == DMORIENT_PORTRAIT || pub.dmOrientation == DMORIENT_LANDSCAPE))
    r.Set(F::extOrientation, pub.dmOrientation);
  if ((pub.dmFields & DM_PAPERSIZE) && FindForm(pub.dmPaperSize)) r.Set(F::extPaperSize, pub.dmPaperSize);
  if ((pub.dmFields & DM_COPIES) && pub.dmCopies >= 1 && pub.dmCopies <= 300) r.Set(F::extCopies, pub.dmCopies);
  if ((pub.dmFields & DM_DEFAULTSOURCE) && FindBin(pub.dmDefaultSource)) r.Set(F::extDefaultSource, pub.dmDefaultSource);
  if (pub.dmFields & (DM_PRINTQUALITY | DM_YRESOLUTION)) {
    // The count depends on the output mode and image correction just merged. When it is 1, only
    // the first row can be chosen; a pair that matches no row leaves the index as it was.
    const int count = std::min<int>(ResolutionCount(r), static_cast<int>(m.resolutions.size()));
    for (int i = 0; i < count; ++i)
      if (m.resolutions[i].x == pub.dmPrintQuality && m.resolutions[i].y == pub.dmYResolution)
        r.Set(F::extResolutionIndex, i);
  }

  // 3. Colour fields, read from the caller's private part as far as it reaches.
  if (m.colourManagement) {
    auto readPrivate = [&](F f) -> std::optional<std::uint32_t> {
      // The field table counts offsets from a DEVMODE with a full-size public part. A field 40
      // bytes past kDevModePublicSize is therefore read 40 bytes past the caller's own public
      // size, which may be smaller.
      std::size_t at = extent->publicSize + (ExtFieldInfo(f).offset[static_cast<int>(m.layout)] - kDevModePublicSize);
      if (!FieldFits(d.size(), at, 4)) return std::nullopt;
      return GetU32(d, at);
    };
    // A value out of range or beyond the end of the data is skipped and the record's value stands.
    if (auto v = readPrivate(F::extIcmMethod); v && *v >= 1 && *v <= 3) r.Set(F::extIcmMethod, *v);
    if (auto v = readPrivate(F::extIcmIntent); v && *v >= 1 && *v <= 4) r.Set(F::extIcmIntent, *v);
    if (auto v = readPrivate(F::extIcmProfile); v && *v < m.profiles.size()) r.Set(F::extIcmProfile, *v);
  }

  // 4. The design application's block.
  if (extent->driverExtra > kAppBlockMinExtra) {
    const ConstByteSpan a = d.subspan(extent->publicSize);
    // The marker selects the block's form; with another value the block is ignored.
    const std::int16_t marker = GetI16(a, 58);
    if (marker == kAppMarkerCurrent)
      ApplyCurrentAppBlock(r, a);
    else if (marker == kAppMarkerOlder)
      ApplyOlderAppBlock(r, a);
  }

  // The block copied in step 1 was not checked field by field. This has to come before the public
  // part is rebuilt, which would otherwise publish values outside the tables.
  KeepWithinTables(r);
  // 5.
  BuildPublicDevmode(r, printer, printerName);
}

// Returns the number of bytes written, 0 if no output was wanted, or nullopt with the last error
// set. The input is validated before the printer is read, and each output size is checked before
// its copy.
std::optional<std::size_t> ProcessDevmode(const ModelTable& m, std::span<std::uint8_t> output, ConstByteSpan devmode,
                                          Printer* printer, std::u16string_view printerName, std::uint32_t flags,
                                          int callerCode) {
  std::optional<DevModeExtent> extent;
  // An empty input turns the merge off even when a flag asks for it, which leaves the printer's
  // own settings as the result.
  const bool merge = (flags & (DM_IN_BUFFER | kProcessMergeAlways)) && !devmode.empty();
  if (merge) {
    extent = CheckDevModeExtent(devmode);
    if (!extent) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return std::nullopt;
    }
  }
  std::optional<DevmodeRecord> record;
  try {
    record.emplace(m);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return std::nullopt;
  }
  DevmodeRecord& r = *record;
  LoadPrivateDevMode(r, printer, printerName);
  if (merge) {
    std::uint32_t c = CheckDevmode(m, devmode.first(extent->total()), printerName);
    // From version code 203 on a different device name no longer counts, so it cannot keep
    // MergeDevmode from taking the settings block.
    if (GetOsVersionCode() > 202) c &= ~kCheckDeviceName;
    MergeDevmode(r, devmode, printer, printerName, callerCode, c);
  }

  std::size_t written = 0;
  if ((flags & DM_OUT_BUFFER) && !output.empty()) {
    if (merge && extent->publicSize < kDevModePublicSize) {
      // An older DEVMODE form goes back in its own form.
      const std::size_t extra = std::min<std::size_t>(extent->driverExtra, m.driverExtra);
      // The bytes returned are the caller's own, not the merged record, with the driver part cut
      // to the model's size: a caller's 3000 bytes against a model's 2000 give 2000, and
      // DriverExtra is rewritten to say so.
      const std::size_t total = extent->publicSize + extra;
      if (output.size() < total) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return std::nullopt;
      }
      std::copy_n(devmode.begin(), total, output.begin());
      PutU16(output, dmoff::DriverExtra, static_cast<std::uint16_t>(extra));
      written = total;
    } else {
      if (output.size() < m.devmodeSize()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return std::nullopt;
      }
      std::copy_n(r.bytes().begin(), m.devmodeSize(), output.begin());
      written = m.devmodeSize();
    }
  }
  // Copies the full record, which is what MergedRecord in device_caps.cpp relies on. If
  // DM_OUT_BUFFER is set as well, this overwrites that result from the start of the buffer.
  if ((flags & kProcessWholeRecord) && !output.empty()) {
    if (output.size() < m.recordSize()) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return std::nullopt;
    }
    std::copy(r.bytes().begin(), r.bytes().end(), output.begin());
    written = m.recordSize();
  }
  return written;
}

// Handles two modes: converting the caller's DEVMODE, or handing out the printer's settings, which
// are the saved ones if LoadPrivateDevMode accepts them and the model's defaults otherwise. On
// entry *pcbNeeded holds the size of the output buffer.
bool ConvertDevMode(const ModelTable& m, const char16_t* printerName, const std::uint8_t* pdmIn,
                    std::size_t inputSize, std::uint8_t* pdmOut, std::int32_t* pcbNeeded, std::uint32_t fMode) {
  const auto devmodeSize = static_cast<std::int32_t>(m.devmodeSize());
  std::uint32_t flags = 0;
  if (fMode == CDM_CONVERT) {
    if (!pdmIn || !pdmOut || !pcbNeeded) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    // The comparison is signed, so a negative size is refused here, before it is converted to an
    // unsigned length for the output span. This mode leaves *pcbNeeded as it was.
    if (*pcbNeeded < devmodeSize) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return false;
    }
    flags = DM_IN_BUFFER | DM_OUT_BUFFER;
  } else if (fMode == CDM_DRIVER_DEFAULT) {
    if (!pcbNeeded) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    // A missing buffer is treated like a short one, which lets a caller ask for the needed size
    // first.
    if (*pcbNeeded < devmodeSize || !pdmOut) {
      *pcbNeeded = devmodeSize;
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return false;
    }
    // Dropping the input makes sure that ProcessDevmode merges nothing in this mode.
    pdmIn = nullptr;
    inputSize = 0;
    flags = DM_OUT_BUFFER;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const std::u16string name = printerName ? std::u16string(printerName) : std::u16string();
  auto printer = OpenDriverPrinter(name, 2);
  if (!printer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  auto done = ProcessDevmode(m, std::span(pdmOut, static_cast<std::size_t>(*pcbNeeded)),
                             pdmIn ? ConstByteSpan(pdmIn, inputSize) : ConstByteSpan(), printer.get(), name, flags, 0);
  printer.reset();
  if (!done) {
    *pcbNeeded = 0;
    return false;
  }
  *pcbNeeded = devmodeSize;
  return true;
}

int JobKindFlags(const DevmodeRecord& r) {
  // Without the current block the flags are 35, or 0x23, which has neither 0x4 nor 0x8 set, so the
  // tests in ResolutionCount and ResolutionAt treat the job as an ordinary one.
  return r.Get(F::extAppMarker) == kAppMarkerCurrent ? static_cast<int>(r.Get(F::extAppFlags)) : 35;
}

int ResolutionCount(const DevmodeRecord& r) {
  if (r.model().id == ModelId::W4) return 1;
  const int f = JobKindFlags(r);
  // A choice exists only in output mode 2, without bits 0x4 and 0x8 and with image correction
  // other than 3; the remaining cases offer one resolution, which ResolutionAt determines.
  if (r.Get(F::extOutputMode) != 2 || (f & (0x4 | 0x8)) || r.Get(F::extImageCorrectB) == 3) return 1;
  return kUsableResolutionRows;
}

std::pair<int, int> ResolutionAt(const DevmodeRecord& r, int row) {
  const ModelTable& m = r.model();
  if (m.id == ModelId::W4) return {300, 300};
  const bool cutting = r.Get(F::extOutputMode) == 2;
  // Bits 0x4 and 0x8 take precedence over image correction 3: such a job gets the first row and
  // the automatic resolution is not consulted.
  if (cutting && (JobKindFlags(r) & (0x4 | 0x8))) row = 0;
  else if (cutting && r.Get(F::extImageCorrectB) == 3) {
    int dpi = GetAutoCutResolution(r);
    return {dpi, dpi};
  }
  // A row outside the table falls back to the first one, so a stale index cannot read past the
  // end.
  if (row < 0 || row >= static_cast<int>(m.resolutions.size())) row = 0;
  return {m.resolutions[row].x, m.resolutions[row].y};
}

int GetAutoCutResolution(const DevmodeRecord& r) {
  // Read from the public part, so BuildPublicDevmode must have run since the sheet length last
  // changed. The unit is a tenth of a millimetre.
  const std::int16_t length = GetI16(r.devmode(), dmoff::PaperLength);
  // Longer sheets get a lower resolution. At each of these three limits the length comes to just
  // under 16384 dots: 4095 tenths of a millimetre at 1016 dpi is 16380, while 4096 already moves
  // to 508 dpi.
  if (length <= 4095) return 1016;
  if (length <= 8191) return 508;
  if (length <= 12311) return 338;
  return 254;
}
