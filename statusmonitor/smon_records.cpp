/*
 * Holds the table of record offsets for each model and turns requests, the settings block and
 * failure records into bytes. Other code finds a layout by model or by driver name and passes it
 * on, so that one reader can serve records of different shapes. The table is constant, so the
 * references and pointers handed out stay valid while the program runs. ToBytes and FromBytes use
 * the same offsets and have to change together.
 */
#include "statusmonitor/smon_records.h"

#include <algorithm>

#include "platform/base/le_bytes.h"

namespace smon {

namespace {

// The rows are filled by position: a member added to or moved within SmonLayout shifts every value
// after it. A 0 marks a field the model lacks, such as peelOff of the W4.
constexpr SmonLayout kLayouts[] = {
    {SmonModel::A9, 148, 152, 18, 24, 36, 42, 47, 56, 58, 60, 66, 100, 104, 114, 120, 140, 0x11E00, u"QLP-A9",
     u"Kel QLP-A9", u"qla9smhelp.CHM", false},
    {SmonModel::K9, 148, 152, 18, 24, 36, 42, 47, 56, 58, 60, 66, 100, 104, 114, 120, 140, 0x11E00, u"QLP-K9",
     u"Kel QLP-K9", u"qlk9smhelp.CHM", false},
    {SmonModel::W4, 176, 88, 18, 24, 36, 0, 45, 54, 56, 58, 62, 96, 100, 110, 116, 136, 0x13C00, u"QLP-W4",
     u"Kel QLP-W4", u"qlw4smhelp.CHM", false},
    {SmonModel::A7, 136, 84, 18, 0, 0, 0, 0, 44, 46, 48, 0, 0, 0, 0, 108, 128, 0x12800, u"QLP-A7", u"Kel QLP-A7",
     u"qla7smhelp.CHM", true},
};

}  // namespace

const SmonLayout& LayoutOf(SmonModel model) {
  for (const SmonLayout& layout : kLayouts)
    if (layout.model == model) return layout;
  // A model without a row gets the first one, the A9's.
  return kLayouts[0];
}

const SmonLayout* LayoutOfDriver(std::u16string_view driverName) {
  for (const SmonLayout& layout : kLayouts) {
    if (driverName == layout.driverName) return &layout;
    // "Kel QLP-A7 (2)" therefore finds the A7, while "Kel QLP-A9 (2)" finds nothing.
    if (layout.driverPrefixMatch && driverName.starts_with(layout.driverName)) return &layout;
  }
  return nullptr;
}

std::array<std::uint8_t, kSmonStateBlockSize> SmonStateBlock::ToBytes() const {
  // Starting from zeros gives the gaps after the two 16-bit fields, bytes 2 to 3 and 26 to 27, a
  // fixed value.
  std::array<std::uint8_t, kSmonStateBlockSize> b{};
  plat::PutU16(b, 0, windowState);
  plat::PutU32(b, 4, version);
  plat::PutU32(b, 8, tcpipWrite);
  plat::PutU32(b, 12, tcpipRead);
  plat::PutU32(b, 16, usbWrite);
  plat::PutU32(b, 20, usbRead);
  plat::PutU16(b, 24, bufferRatio);
  plat::PutU32(b, 28, dispMode);
  plat::PutU32(b, 32, latency);
  return b;
}

SmonStateBlock SmonStateBlock::FromBytes(std::span<const std::uint8_t, kSmonStateBlockSize> b) {
  SmonStateBlock block;
  block.windowState = plat::GetU16(b, 0);
  block.version = plat::GetU32(b, 4);
  block.tcpipWrite = plat::GetU32(b, 8);
  block.tcpipRead = plat::GetU32(b, 12);
  block.usbWrite = plat::GetU32(b, 16);
  block.usbRead = plat::GetU32(b, 20);
  block.bufferRatio = plat::GetU16(b, 24);
  block.dispMode = plat::GetU32(b, 28);
  block.latency = plat::GetU32(b, 32);
  return block;
}

std::vector<std::uint8_t> SmonRequest(std::uint8_t command, std::span<const std::uint8_t> payload) {
  // The vector starts zeroed, which supplies the second header byte.
  std::vector<std::uint8_t> request(2 + payload.size());
  request[0] = command;
  std::copy(payload.begin(), payload.end(), request.begin() + 2);
  return request;
}

// The rest of the record is left alone, so the caller must have filled it before. For the A9, -1
// goes to offset 56 and the code to 60.
void FillFailureRecord(const SmonLayout& layout, std::span<std::uint8_t> record, std::uint16_t code) {
  plat::PutI16(record, layout.alertWord, -1);
  plat::PutU16(record, layout.statusCode, code);
}

}  // namespace smon
