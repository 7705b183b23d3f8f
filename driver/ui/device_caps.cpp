/*
 * Answers questions about paper, extents, resolutions and the colour profile from a temporary
 * settings record, not from fixed model data alone. MergedRecord builds that record by running the
 * caller's DEVMODE through ProcessDevmode on top of the printer's saved settings, so the answers
 * follow the current cut and output modes. Nothing is written back to the printer. List queries
 * serve the usual two calls: one without a buffer to learn the count, one with a buffer to fetch
 * the items.
 */
#include "driver/ui/device_caps.h"

#include <vector>

#include "driver/ui/devmode_handling.h"
#include "platform/spool/last_error.h"

using namespace plat;
using F = ExtField;

namespace {

// The caller's DEVMODE merged into the printer's settings; nullopt when it was refused.
std::optional<DevmodeRecord> MergedRecord(const ModelTable& m, Printer* printer, const char16_t* deviceName,
                                          const std::uint8_t* devmode, std::size_t devmodeSize) {
  // ProcessDevmode builds its own record and copies it whole into this one, because
  // kProcessWholeRecord is set and DM_OUT_BUFFER is not. Without a caller's DEVMODE the input span
  // is empty, nothing is merged and the printer's own settings come back.
  DevmodeRecord r(m);
  std::u16string name = deviceName ? std::u16string(deviceName) : std::u16string();
  auto done = ProcessDevmode(m, r.bytes(), devmode ? ConstByteSpan(devmode, devmodeSize) : ConstByteSpan(), printer,
                             name, DM_IN_BUFFER | kProcessWholeRecord, 0);
  if (!done) return std::nullopt;
  return r;
}

// Margin of the extents along the tape, in millimetres.
int ExtentMargin(const DevmodeRecord& r) {
  // Automatic cutting with full-cut feed is decided first, whatever the output mode. Otherwise
  // output mode 2 gives 15 with automatic cutting and 5 without, and the other modes give 10
  // either way.
  const bool cutting = r.Get(F::extOutputMode) == 2;
  if (r.Get(F::extAutoCut) == 1) {
    if (r.Get(F::extFullCutFeed) == 1) return r.Get(F::extFullCutLong) == 1 ? 112 : 108;
    return cutting ? 15 : 10;
  }
  return cutting ? 5 : 10;
}

// A model's extent and its margin as a 32-bit value; a damaged model record may hold one at the
// edge of the range, whose sum wraps as 32-bit arithmetic does.
std::int32_t ExtentPlus(std::int32_t extent, int margin) {
  // The sum is formed unsigned because signed overflow is undefined: 2147483647 plus 100 comes
  // back as -2147483549.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(extent) + static_cast<std::uint32_t>(margin));
}

// Writes a list of `count` items of `itemSize` bytes when a buffer is given; the count, or -1.
template <typename WriteItem>
std::int32_t AnswerList(std::uint8_t* output, std::size_t outputSize, std::size_t count, std::size_t itemSize,
                        WriteItem write) {
  if (output == nullptr) return static_cast<std::int32_t>(count);
  // The size is checked for the whole list first, so a buffer that is too short receives no items
  // at all.
  if (outputSize < count * itemSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return -1;
  }
  ByteSpan out(output, outputSize);
  // The writer gets the byte offset of the item as well as its index, so it needs no knowledge of
  // the item size.
  for (std::size_t i = 0; i < count; ++i) write(out, i * itemSize, i);
  return static_cast<std::int32_t>(count);
}

// The buffer receives both values in full as two 32-bit integers, while the return value packs the
// low 16 bits of each, y in the upper half. With x = 1100 and y = 70000 the packed y is 4464, so
// long extents are exact only in the buffer.
std::int32_t AnswerExtent(std::uint8_t* output, std::size_t outputSize, std::int32_t x, std::int32_t y) {
  if (output != nullptr) {
    if (outputSize < 8) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return -1;
    }
    PutI32(ByteSpan(output, outputSize), 0, x);
    PutI32(ByteSpan(output, outputSize), 4, y);
  }
  const std::uint32_t packed = (static_cast<std::uint32_t>(y & 0xFFFF) << 16) | static_cast<std::uint32_t>(x & 0xFFFF);
  return static_cast<std::int32_t>(packed);
}

}  // namespace

std::int32_t DeviceCapabilities(const ModelTable& m, Printer* printer, const char16_t* deviceName, int capability,
                                std::uint8_t* output, std::size_t outputSize, const std::uint8_t* devmode,
                                std::size_t devmodeSize) {
  // The merge comes before the capability is looked at, so a refused DEVMODE answers -1 even for
  // capabilities with a constant answer.
  auto record = MergedRecord(m, printer, deviceName, devmode, devmodeSize);
  if (!record) return -1;
  const DevmodeRecord& r = *record;
  const DevModePublic pub = r.publicPart();
  const PrivateDevMode pdm = r.pdm();
  const auto forms = FormTable();
  const auto bins = BinTable();

  switch (capability) {
    case DC_FIELDS: return static_cast<std::int32_t>(pub.dmFields);
    case DC_PAPERS:
      return AnswerList(output, outputSize, forms.size(), 2,
                        [&](ByteSpan out, std::size_t at, std::size_t i) { PutI16(out, at, forms[i].id); });
    case DC_PAPERSIZE: {
      // Each form is reported with the same size, the sheet size of the merged settings; the item
      // index is ignored. The number and order of items still match DC_PAPERS and DC_PAPERNAMES,
      // so callers can pair the lists by index.
      const auto w = static_cast<std::int32_t>(r.Get(F::extSheetWidth));
      const auto l = static_cast<std::int32_t>(r.Get(F::extSheetLength));
      return AnswerList(output, outputSize, forms.size(), 8, [&](ByteSpan out, std::size_t at, std::size_t) {
        PutI32(out, at, w);
        PutI32(out, at + 4, l);
      });
    }
    case DC_MINEXTENT:
      // Extents are in tenths of a millimetre. ExtentMargin answers in millimetres, hence the
      // factor 10: a margin of 15 adds 150 to the length.
      return AnswerExtent(output, outputSize, ExtentPlus(pdm.pdmMinWidth, 100),
                          ExtentPlus(pdm.pdmMinLength, 10 * ExtentMargin(r)));
    case DC_MAXEXTENT:
      // With pdmWideExtent set, 10090 replaces the width sum altogether; the length is worked out
      // the same way in both cases.
      return AnswerExtent(output, outputSize, pdm.pdmWideExtent ? 10090 : ExtentPlus(pdm.pdmMaxWidth, 100),
                          ExtentPlus(pdm.pdmMaxLength, 10 * ExtentMargin(r)));
    case DC_BINS:
      return AnswerList(output, outputSize, bins.size(), 2,
                        [&](ByteSpan out, std::size_t at, std::size_t i) { PutI16(out, at, bins[i].id); });
    case DC_BINNAMES:
      return AnswerList(output, outputSize, bins.size(), kBinNameChars * 2,
                        [&](ByteSpan out, std::size_t at, std::size_t i) {
                          PutWideText(out, at, kBinNameChars, bins[i].name);
                        });
    case DC_DUPLEX:
    case DC_COLLATE:
    case DC_STAPLE:
    case DC_COLORDEVICE: return 0;
    case DC_SIZE: return pub.dmSize;
    case DC_EXTRA: return pub.dmDriverExtra;
    case DC_VERSION: return pub.dmSpecVersion;
    case DC_DRIVER: return pub.dmDriverVersion;
    case DC_ENUMRESOLUTIONS: {
      // The count and the pairs come from the same record, so they agree on whether the job offers
      // one resolution or several.
      const int count = ResolutionCount(r);
      return AnswerList(output, outputSize, static_cast<std::size_t>(count), 8,
                        [&](ByteSpan out, std::size_t at, std::size_t i) {
                          auto [x, y] = ResolutionAt(r, static_cast<int>(i));
                          PutI32(out, at, x);
                          PutI32(out, at + 4, y);
                        });
    }
    case DC_TRUETYPE: return DCTT_BITMAP;
    case DC_PAPERNAMES:
    case DC_MEDIAREADY:
      return AnswerList(output, outputSize, forms.size(), kFormNameChars * 2,
                        [&](ByteSpan out, std::size_t at, std::size_t i) {
                          PutWideText(out, at, kFormNameChars, forms[i].name);
                        });
    case DC_ORIENTATION: return r.Get(F::extRotate90) == 1 ? 270 : 90;
    // The same upper bound that MergeDevmode and KeepWithinTables enforce on the copies.
    case DC_COPIES: return 300;
    default: return -1;
  }
}

std::int32_t SplDeviceCaps(const ModelTable& m, Printer* printer, const char16_t* deviceName, int capability,
                           char16_t* output, std::size_t outputChars, const std::uint8_t* devmode,
                           std::size_t devmodeSize) {
  if (capability != DC_PAPERNAMES && capability != DC_MEDIAREADY) return -1;
  // The merged record is discarded; the merge serves only to refuse a bad DEVMODE, as the names do
  // not depend on the settings.
  if (!MergedRecord(m, printer, deviceName, devmode, devmodeSize)) return -1;
  const auto forms = FormTable();
  if (output == nullptr) return static_cast<std::int32_t>(forms.size());
  if (outputChars < kFormNameChars) return -1;
  // Unlike AnswerList, a short buffer gets as many whole names as fit: 150 characters hold two
  // slots of 64, and the result is 2. Less than one slot fails.
  const std::size_t n = std::min(forms.size(), outputChars / kFormNameChars);
  for (std::size_t i = 0; i < n; ++i) {
    char16_t* slot = output + i * kFormNameChars;
    // Clearing the slot and copying at most 63 characters leaves a terminator even after a name
    // that had to be cut.
    std::fill(slot, slot + kFormNameChars, u'\0');
    std::copy_n(forms[i].name.begin(), std::min(forms[i].name.size(), kFormNameChars - 1), slot);
  }
  return static_cast<std::int32_t>(n);
}

bool QueryColorProfile(const ModelTable& m, Printer* printer, const std::uint8_t* devmode, std::size_t devmodeSize,
                       std::uint32_t queryMode, char16_t* profile, std::uint32_t* profileBytes,
                       std::uint32_t* profileFlags) {
  // Each condition that fails from here on, down to an empty profile name, falls through to
  // ERROR_NOT_SUPPORTED at the end.
  if (m.colourManagement && !m.profiles.empty() && queryMode == QCP_DEVICEPROFILE) {
    auto record = MergedRecord(m, printer, nullptr, devmode, devmodeSize);
    if (record && record->Get(F::extIcmMethod) == DMICMMETHOD_SYSTEM) {
      // A negative index turns into a huge unsigned value and is caught by the size test below.
      const auto index = static_cast<std::size_t>(record->Get(F::extIcmProfile));
      if (index < m.profiles.size() && !m.profiles[index].empty()) {
        const std::u16string_view name = m.profiles[index];
        // The needed size includes the terminator, while the size reported on success does not: a
        // name of 10 characters asks for 22 bytes and then reports 20.
        const auto needed = static_cast<std::uint32_t>((name.size() + 1) * 2);
        if (profile == nullptr || profileBytes == nullptr || *profileBytes < needed) {
          if (profileBytes) *profileBytes = needed;
          SetLastError(ERROR_INSUFFICIENT_BUFFER);
          return false;
        }
        std::copy(name.begin(), name.end(), profile);
        profile[name.size()] = u'\0';
        *profileBytes = static_cast<std::uint32_t>(name.size() * 2);
        if (profileFlags) *profileFlags = QCP_PROFILEDISK;
        return true;
      }
    }
  }
  SetLastError(ERROR_NOT_SUPPORTED);
  return false;
}
