/*
 * Converts a DEVMODE between its byte block and a value. On the way in, CheckDevModeExtent
 * validates the two size fields first, then Parse splits the block at dmSize into public fields
 * and private driver bytes. On the way out, ToBytes writes the full current public layout with
 * sizes recomputed from the value, so a shorter block comes back longer, with the fields it lacked
 * as 0.
 */
#include "platform/spool/devmode.h"

#include <algorithm>
#include <stdexcept>

namespace plat {

namespace {

// Reads one field only when it lies wholly inside the bytes given.
template <typename T, typename Getter>
void ReadIfInside(ConstByteSpan b, std::size_t offset, T& field, Getter get) {
  // The width tested is that of the field's own type, so that type must match what the getter
  // reads. In a 76-byte part dmFields (72 to 75) is read, while dmOrientation at 76 keeps its
  // default 0.
  if (FieldFits(b.size(), offset, sizeof(T))) field = get(b, offset);
}

}  // namespace

DevModePublic DevModePublic::Read(ConstByteSpan b) {
  DevModePublic d;
  // A name is taken only if its whole 64-byte slot is present; a part cut off inside the slot
  // leaves the name empty.
  if (FieldFits(b.size(), dmoff::DeviceName, kDevModeNameChars * 2))
    d.dmDeviceName = GetWideText(b, dmoff::DeviceName, kDevModeNameChars);
  ReadIfInside(b, dmoff::SpecVersion, d.dmSpecVersion, GetU16);
  ReadIfInside(b, dmoff::DriverVersion, d.dmDriverVersion, GetU16);
  ReadIfInside(b, dmoff::Size, d.dmSize, GetU16);
  ReadIfInside(b, dmoff::DriverExtra, d.dmDriverExtra, GetU16);
  ReadIfInside(b, dmoff::Fields, d.dmFields, GetU32);
  ReadIfInside(b, dmoff::Orientation, d.dmOrientation, GetI16);
  ReadIfInside(b, dmoff::PaperSize, d.dmPaperSize, GetI16);
  ReadIfInside(b, dmoff::PaperLength, d.dmPaperLength, GetI16);
  ReadIfInside(b, dmoff::PaperWidth, d.dmPaperWidth, GetI16);
  ReadIfInside(b, dmoff::Scale, d.dmScale, GetI16);
  ReadIfInside(b, dmoff::Copies, d.dmCopies, GetI16);
  ReadIfInside(b, dmoff::DefaultSource, d.dmDefaultSource, GetI16);
  ReadIfInside(b, dmoff::PrintQuality, d.dmPrintQuality, GetI16);
  ReadIfInside(b, dmoff::Color, d.dmColor, GetI16);
  ReadIfInside(b, dmoff::Duplex, d.dmDuplex, GetI16);
  ReadIfInside(b, dmoff::YResolution, d.dmYResolution, GetI16);
  ReadIfInside(b, dmoff::TTOption, d.dmTTOption, GetI16);
  ReadIfInside(b, dmoff::Collate, d.dmCollate, GetI16);
  if (FieldFits(b.size(), dmoff::FormName, kDevModeNameChars * 2))
    d.dmFormName = GetWideText(b, dmoff::FormName, kDevModeNameChars);
  ReadIfInside(b, dmoff::LogPixels, d.dmLogPixels, GetU16);
  ReadIfInside(b, dmoff::BitsPerPel, d.dmBitsPerPel, GetU32);
  ReadIfInside(b, dmoff::PelsWidth, d.dmPelsWidth, GetU32);
  ReadIfInside(b, dmoff::PelsHeight, d.dmPelsHeight, GetU32);
  ReadIfInside(b, dmoff::Nup, d.dmNup, GetU32);
  ReadIfInside(b, dmoff::DisplayFrequency, d.dmDisplayFrequency, GetU32);
  ReadIfInside(b, dmoff::ICMMethod, d.dmICMMethod, GetU32);
  ReadIfInside(b, dmoff::ICMIntent, d.dmICMIntent, GetU32);
  ReadIfInside(b, dmoff::MediaType, d.dmMediaType, GetU32);
  ReadIfInside(b, dmoff::DitherType, d.dmDitherType, GetU32);
  ReadIfInside(b, dmoff::Reserved1, d.dmReserved1, GetU32);
  ReadIfInside(b, dmoff::Reserved2, d.dmReserved2, GetU32);
  ReadIfInside(b, dmoff::PanningWidth, d.dmPanningWidth, GetU32);
  ReadIfInside(b, dmoff::PanningHeight, d.dmPanningHeight, GetU32);
  return d;
}

// Writes dmSize and dmDriverExtra just as the struct holds them; making them agree with the block
// is up to the caller, as ToBytes does.
void DevModePublic::Write(ByteSpan b) const {
  PutWideText(b, dmoff::DeviceName, kDevModeNameChars, dmDeviceName);
  PutU16(b, dmoff::SpecVersion, dmSpecVersion);
  PutU16(b, dmoff::DriverVersion, dmDriverVersion);
  PutU16(b, dmoff::Size, dmSize);
  PutU16(b, dmoff::DriverExtra, dmDriverExtra);
  PutU32(b, dmoff::Fields, dmFields);
  PutI16(b, dmoff::Orientation, dmOrientation);
  PutI16(b, dmoff::PaperSize, dmPaperSize);
  PutI16(b, dmoff::PaperLength, dmPaperLength);
  PutI16(b, dmoff::PaperWidth, dmPaperWidth);
  PutI16(b, dmoff::Scale, dmScale);
  PutI16(b, dmoff::Copies, dmCopies);
  PutI16(b, dmoff::DefaultSource, dmDefaultSource);
  PutI16(b, dmoff::PrintQuality, dmPrintQuality);
  PutI16(b, dmoff::Color, dmColor);
  PutI16(b, dmoff::Duplex, dmDuplex);
  PutI16(b, dmoff::YResolution, dmYResolution);
  PutI16(b, dmoff::TTOption, dmTTOption);
  PutI16(b, dmoff::Collate, dmCollate);
  PutWideText(b, dmoff::FormName, kDevModeNameChars, dmFormName);
  PutU16(b, dmoff::LogPixels, dmLogPixels);
  PutU32(b, dmoff::BitsPerPel, dmBitsPerPel);
  PutU32(b, dmoff::PelsWidth, dmPelsWidth);
  PutU32(b, dmoff::PelsHeight, dmPelsHeight);
  PutU32(b, dmoff::Nup, dmNup);
  PutU32(b, dmoff::DisplayFrequency, dmDisplayFrequency);
  PutU32(b, dmoff::ICMMethod, dmICMMethod);
  PutU32(b, dmoff::ICMIntent, dmICMIntent);
  PutU32(b, dmoff::MediaType, dmMediaType);
  PutU32(b, dmoff::DitherType, dmDitherType);
  PutU32(b, dmoff::Reserved1, dmReserved1);
  PutU32(b, dmoff::Reserved2, dmReserved2);
  PutU32(b, dmoff::PanningWidth, dmPanningWidth);
  PutU32(b, dmoff::PanningHeight, dmPanningHeight);
}

std::optional<DevModeExtent> CheckDevModeExtent(ConstByteSpan bytes) {
  // This must come before the size fields are read, since it guarantees that offsets 68 and 70 lie
  // inside the bytes.
  if (bytes.size() < kDevModeMinPublicSize) return std::nullopt;
  DevModeExtent e;
  e.publicSize = GetU16(bytes, dmoff::Size);
  e.driverExtra = GetU16(bytes, dmoff::DriverExtra);
  // A long enough buffer does not suffice: a block of 300 bytes whose dmSize says 40 is refused
  // too.
  if (e.publicSize < kDevModeMinPublicSize) return std::nullopt;
  // A dmSize of 220 with 100 private bytes needs 320, so a 300-byte buffer is refused. Bytes
  // beyond the total are allowed and ignored. Both parts come from 16-bit fields, so the sum
  // cannot wrap.
  if (e.total() > bytes.size()) return std::nullopt;
  return e;
}

std::optional<DevMode> DevMode::Parse(ConstByteSpan bytes) {
  auto extent = CheckDevModeExtent(bytes);
  if (!extent) return std::nullopt;
  DevMode d;
  // Cutting at dmSize keeps private bytes from being read as public fields: with a dmSize of 76
  // they begin exactly where dmOrientation would be. If dmSize exceeds 220, the public bytes past
  // the known fields are dropped.
  d.pub = DevModePublic::Read(bytes.first(extent->publicSize));
  auto extra = bytes.subspan(extent->publicSize, extent->driverExtra);
  d.driverExtra.assign(extra.begin(), extra.end());
  return d;
}

std::vector<std::uint8_t> DevMode::ToBytes() const {
  // dmDriverExtra has 16 bits, so 65536 private bytes would be recorded as 0; the call throws
  // instead.
  if (driverExtra.size() > 0xFFFF) throw std::length_error("DEVMODE private part over 65535 bytes");
  std::vector<std::uint8_t> out(kDevModePublicSize + driverExtra.size());
  // The sizes are set on a copy, so pub keeps the values it was parsed with and only the output
  // carries the new ones.
  DevModePublic p = pub;
  p.dmSize = static_cast<std::uint16_t>(kDevModePublicSize);
  p.dmDriverExtra = static_cast<std::uint16_t>(driverExtra.size());
  p.Write(out);
  // The private bytes start at offset 220, the dmSize just written, which is where Parse will look
  // for them.
  std::copy(driverExtra.begin(), driverExtra.end(), out.begin() + kDevModePublicSize);
  return out;
}

}  // namespace plat
