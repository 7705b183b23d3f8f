// Reading and writing the configuration channel's records.
#include "portmonitor/monitor/xcv_records.h"

#include <cstring>

#include "platform/base/le_bytes.h"
#include "platform/spool/monitor_interface.h"

namespace qlport {
namespace {

// Offsets of the record header and of the standard form's fields.
constexpr std::size_t kVersionOffset = 128;
constexpr std::size_t kProtocolOffset = 132;  // the signature in the full form
constexpr std::size_t kSizeOffset = 136;
constexpr std::size_t kPropertyOffset = 144;

constexpr std::size_t kHostOffset = 144, kHostChars = 49;
constexpr std::size_t kCommunityOffset = 242, kCommunityChars = 33;
constexpr std::size_t kDoubleSpoolOffset = 308;
constexpr std::size_t kQueueOffset = 312, kQueueChars = 33;
constexpr std::size_t kIpOffset = 378, kIpChars = 16;
constexpr std::size_t kPortNumberOffset = 952;
constexpr std::size_t kSnmpEnabledOffset = 956;
constexpr std::size_t kSnmpIndexOffset = 960;
constexpr std::size_t kAckTimeoutOffset = 964;
constexpr std::size_t kStatusEnabledOffset = 968;
constexpr std::size_t kStatusIntervalOffset = 972;

constexpr std::size_t kDeleteVersionOffset = 228;

}  // namespace

std::u16string RecordPortName(std::span<const std::uint8_t> bytes) {
  return plat::GetWideText(bytes, 0, kXcvPortNameChars);
}

PortProperty PropertyFromStandardRecord(std::span<const std::uint8_t> r) {
  PortProperty p;
  p.kind = kPortKindTcp;
  TcpPortSettings& t = p.tcp;
  t.protocol = plat::GetU32(r, kProtocolOffset) == kStandardProtocolLpr ? kProtocolLpr : kProtocolRaw;
  SetFieldText(t.hostAddress, plat::GetWideText(r, kHostOffset, kHostChars));
  SetFieldText(t.snmpCommunity, plat::GetWideText(r, kCommunityOffset, kCommunityChars));
  t.lprSpoolAll = plat::GetU32(r, kDoubleSpoolOffset);
  SetFieldText(t.lprQueue, plat::GetWideText(r, kQueueOffset, kQueueChars));
  SetFieldText(t.ipAddress, plat::GetWideText(r, kIpOffset, kIpChars));
  t.rawPort = plat::GetU32(r, kPortNumberOffset);
  t.snmpEnabled = plat::GetU32(r, kSnmpEnabledOffset);
  t.snmpDeviceIndex = plat::GetU32(r, kSnmpIndexOffset);
  t.lprAckTimeout = plat::GetU32(r, kAckTimeoutOffset);
  t.statusUpdateEnabled = plat::GetU32(r, kStatusEnabledOffset);
  t.statusUpdateInterval = plat::GetU32(r, kStatusIntervalOffset);
  return p;
}

std::uint32_t ReadPortConfigRecord(std::span<const std::uint8_t> r, PortConfig* config) {
  if (r.size() >= kFullPortRecordSize) {
    config->name = RecordPortName(r);
    config->property =
        PortProperty::FromBytes(std::span<const std::uint8_t, PortProperty::kSize>(r.data() + kPropertyOffset,
                                                                                   PortProperty::kSize));
    config->standardForm = false;
    return plat::monitor_error::kSuccess;
  }
  if (r.size() >= kStandardPortRecordSize && plat::GetU32(r, kVersionOffset) == kXcvRecordVersion &&
      plat::GetU32(r, kSizeOffset) >= kStandardPortRecordSize) {
    config->name = RecordPortName(r);
    config->property = PropertyFromStandardRecord(r);
    config->standardForm = true;
    return plat::monitor_error::kSuccess;
  }
  return plat::monitor_error::kInvalidParameter;
}

std::vector<std::uint8_t> FullPortRecord(std::u16string_view name, const PortProperty& property,
                                         std::uint32_t signature) {
  std::vector<std::uint8_t> r(kFullPortRecordSize, 0);
  plat::PutWideText(r, 0, kXcvPortNameChars, name);
  plat::PutU32(r, kVersionOffset, kXcvRecordVersion);
  plat::PutU32(r, kProtocolOffset, signature);
  plat::PutU32(r, kSizeOffset, kFullPortRecordSize);
  const auto bytes = property.ToBytes();
  std::memcpy(r.data() + kPropertyOffset, bytes.data(), bytes.size());
  return r;
}

void FillStandardPortRecord(const PortProperty& p, std::span<std::uint8_t> r) {
  const TcpPortSettings& t = p.tcp;
  plat::PutU32(r, kVersionOffset, kXcvRecordVersion);
  plat::PutU32(r, kProtocolOffset, t.protocol == kProtocolLpr ? kStandardProtocolLpr : kStandardProtocolRaw);
  plat::PutU32(r, kSizeOffset, std::uint32_t(r.size()));
  plat::PutWideText(r, kHostOffset, kHostChars, FieldText(t.hostAddress));
  plat::PutWideText(r, kCommunityOffset, kCommunityChars, FieldText(t.snmpCommunity));
  plat::PutU32(r, kDoubleSpoolOffset, t.lprSpoolAll);
  plat::PutWideText(r, kQueueOffset, kQueueChars, FieldText(t.lprQueue));
  plat::PutWideText(r, kIpOffset, kIpChars, FieldText(t.ipAddress));
  plat::PutU32(r, kPortNumberOffset, t.rawPort);
  plat::PutU32(r, kSnmpEnabledOffset, t.snmpEnabled);
  plat::PutU32(r, kSnmpIndexOffset, t.snmpDeviceIndex);
  plat::PutU32(r, kAckTimeoutOffset, t.lprAckTimeout);
  plat::PutU32(r, kStatusEnabledOffset, t.statusUpdateEnabled);
  plat::PutU32(r, kStatusIntervalOffset, t.statusUpdateInterval);
}

std::vector<std::uint8_t> DeletePortRecord(std::u16string_view name) {
  std::vector<std::uint8_t> r(kDeletePortRecordSize, 0);
  plat::PutWideText(r, 0, kXcvPortNameChars, name);
  plat::PutU32(r, kDeleteVersionOffset, kXcvRecordVersion);
  return r;
}

std::vector<std::uint8_t> ConfigInfoRequest() {
  std::vector<std::uint8_t> r(kConfigInfoRequestSize, 0);
  plat::PutU32(r, 128, kXcvRecordVersion);
  return r;
}

}  // namespace qlport
