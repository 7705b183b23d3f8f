#include "design/printing/driver_job_settings.h"

#include <algorithm>

#include "driver/ui/model_table.h"
#include "platform/spool/devmode.h"

using namespace plat;

namespace {

template <class Span>
Span PrivateOf(Span devmode) {
  const auto extent = CheckDevModeExtent(devmode);
  if (!extent) return {};
  return devmode.subspan(extent->publicSize, extent->driverExtra);
}

// The public part's size as the DEVMODE states it, never past its bytes.
std::size_t PublicSize(ConstByteSpan devmode) {
  if (!FieldFits(devmode.size(), dmoff::Size, 2)) return 0;
  return std::min<std::size_t>(GetU16(devmode, dmoff::Size), devmode.size());
}

// The NUL-terminated text `text` sits at `offset`, byte for byte.
bool TextAt(ConstByteSpan part, std::size_t offset, std::string_view text) {
  if (!FieldFits(part.size(), offset, text.size() + 1)) return false;
  return std::equal(text.begin(), text.end(), part.begin() + static_cast<std::ptrdiff_t>(offset),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }) &&
         part[offset + text.size()] == 0;
}

std::uint16_t U16Or0(ConstByteSpan part, std::size_t offset) {
  return FieldFits(part.size(), offset, 2) ? plat::GetU16(part, offset) : 0;
}

}  // namespace

std::span<std::uint8_t> PrivatePart(std::span<std::uint8_t> devmode) { return PrivateOf(devmode); }
ConstByteSpan PrivatePart(ConstByteSpan devmode) { return PrivateOf(devmode); }

bool BelongsToMaker(ConstByteSpan devmode) { return TextAt(PrivatePart(devmode), jobfield::CompanyName, kMakerText); }

bool BelongsToModel(ConstByteSpan devmode, std::string_view modelText) {
  const ConstByteSpan part = PrivatePart(devmode);
  return TextAt(part, jobfield::CompanyName, kMakerText) && TextAt(part, jobfield::ModelName, modelText);
}

std::int16_t LengthAllowanceOf(ConstByteSpan devmode) {
  return static_cast<std::int16_t>(U16Or0(PrivatePart(devmode), jobfield::LengthAllowance));
}
std::uint16_t LayoutVersionOf(ConstByteSpan devmode) { return U16Or0(PrivatePart(devmode), jobfield::LayoutVersion); }

std::int32_t DefaultPageLength(ConstByteSpan devmode) {
  return GetPublicI16(devmode, dmoff::PaperLength).value_or(0) - std::int32_t{LengthAllowanceOf(devmode)};
}

void JobSettingsWriter::U16(std::size_t offset, std::uint16_t value) {
  if (FieldFits(part_.size(), offset, 2)) PutU16(part_, offset, value);
}

void JobSettingsWriter::I32(std::size_t offset, std::int32_t value) {
  if (FieldFits(part_.size(), offset, 4)) PutI32(part_, offset, value);
}

std::optional<std::uint16_t> JobSettingsWriter::GetU16(std::size_t offset) const {
  if (!FieldFits(part_.size(), offset, 2)) return std::nullopt;
  return plat::GetU16(part_, offset);
}

void JobSettingsWriter::Text(std::size_t offset, std::size_t size, std::string_view text) {
  if (!FieldFits(part_.size(), offset, size) || size == 0) return;
  std::fill_n(part_.begin() + static_cast<std::ptrdiff_t>(offset), size, std::uint8_t{0});
  const std::size_t n = std::min(text.size(), size - 1);
  std::copy_n(text.begin(), n, part_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void JobSettingsWriter::RequestJobSettings() { U16(jobfield::RequestMarker, static_cast<std::uint16_t>(kAppMarkerCurrent)); }

bool AnswersJobSettings(plat::ConstByteSpan devmode) {
  const auto part = PrivatePart(devmode);
  return FieldFits(part.size(), jobfield::AnswerWord, 2) &&
         plat::GetU16(part, jobfield::AnswerWord) == static_cast<std::uint16_t>(kAppMarkerCurrent);
}

void ClearAnswerWord(std::span<std::uint8_t> devmode) {
  JobSettingsWriter w(devmode);
  if (w.GetU16(jobfield::AnswerWord) == static_cast<std::uint16_t>(kAppMarkerCurrent)) w.U16(jobfield::AnswerWord, 0);
}

void SetPublicI16(std::span<std::uint8_t> devmode, std::size_t offset, std::int16_t value) {
  if (FieldFits(PublicSize(devmode), offset, 2)) PutI16(devmode, offset, value);
}

void SetPublicU32(std::span<std::uint8_t> devmode, std::size_t offset, std::uint32_t value) {
  if (FieldFits(PublicSize(devmode), offset, 4)) PutU32(devmode, offset, value);
}

std::optional<std::int16_t> GetPublicI16(ConstByteSpan devmode, std::size_t offset) {
  if (!FieldFits(PublicSize(devmode), offset, 2)) return std::nullopt;
  return GetI16(devmode, offset);
}

void WritePageFields(std::span<std::uint8_t> devmode, std::int32_t length, std::int32_t width,
                     std::int32_t orientation, std::uint32_t fields, std::optional<std::int16_t> copies) {
  const std::int16_t allowance = LengthAllowanceOf(devmode);
  SetPublicU32(devmode, dmoff::Fields, fields);
  SetPublicI16(devmode, dmoff::PaperSize, 258);
  SetPublicI16(devmode, dmoff::Orientation, static_cast<std::int16_t>(orientation));
  SetPublicI16(devmode, dmoff::PaperLength, static_cast<std::int16_t>(length + allowance));
  SetPublicI16(devmode, dmoff::PaperWidth, static_cast<std::int16_t>(width + 100));
  if (copies) SetPublicI16(devmode, dmoff::Copies, *copies);
}

TapeFields TapeFieldsFor(int bit, std::int32_t tapeWidthMm) {
  struct Row {
    std::int32_t mm;
    TapeFields bit14, bit15;
  };
  static constexpr Row kRows[] = {
      {4, {257, 59}, {257, 59}},    {5, {261, 240}, {257, 59}},   {7, {258, 90}, {258, 90}},
      {8, {261, 240}, {258, 90}},   {10, {259, 119}, {259, 120}}, {11, {261, 240}, {259, 120}},
      {16, {260, 181}, {260, 181}}, {23, {261, 240}, {261, 240}},
  };
  for (const Row& r : kRows)
    if (r.mm == tapeWidthMm) return bit == 14 ? r.bit14 : r.bit15;
  return bit == 14 ? TapeFields{261, 240} : TapeFields{262, 361};
}

void WriteTapeFields(std::span<std::uint8_t> devmode, int bit, std::int32_t tapeWidthMm, std::int32_t lengthMm,
                     std::int32_t orientation) {
  if (bit != 14 && bit != 15) return;
  const TapeFields t = TapeFieldsFor(bit, tapeWidthMm);
  SetPublicI16(devmode, dmoff::PaperSize, t.paperSize);
  SetPublicU32(devmode, dmoff::PanningWidth, t.printableValue);
  SetPublicU32(devmode, dmoff::Fields, 0x1650F);
  SetPublicI16(devmode, dmoff::PaperLength, static_cast<std::int16_t>((lengthMm + 4) * 10));
  SetPublicI16(devmode, dmoff::Orientation, static_cast<std::int16_t>(orientation));
}

ContentPart ContentPartFor(const ContentInput& in) {
  ContentPart out;
  if (in.outputMode == 2) {
    out = {2, 0};
  } else {
    switch (in.contentChoice) {
      case 0:
        out.flags = kJobPrintThenCut;
        if (in.passKind == 1 || in.passKind == 2) out.outputKind = static_cast<std::uint16_t>(in.passKind);
        break;
      case 1: out = {1, 0}; break;
      case 2: out = {2, kJobCutOnly}; break;
      default:
        if (!in.otherChoiceByCutData) out = {1, 0};
        else if (in.allCutData) out = {2, 0};
        else out = {1, static_cast<std::uint16_t>(in.hasCutData ? kJobPrintThenCut : 0)};
    }
  }
  if (in.selectedRows) out.flags |= kJobSelectedRows;
  return out;
}

std::uint16_t MultiStripPasses(std::int32_t firstStrip, std::int32_t lastStrip, std::int32_t stripCount) {
  if (firstStrip == 0 && lastStrip == 0) return stripCount == 3 ? 3 : 2;
  return static_cast<std::uint16_t>(lastStrip - firstStrip + 1);
}
