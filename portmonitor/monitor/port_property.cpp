/*
 * Converts a port's settings between the structure and its stored image of 1248 bytes. Both
 * directions walk the fields in the same order with no offsets written out, so a field added,
 * moved or resized in one must change in the other too. The order is the stored format itself, and
 * ports already saved depend on it.
 */
#include "portmonitor/monitor/port_property.h"

#include "platform/base/le_bytes.h"

namespace qlport {

PortProperty PortProperty::FromBytes(std::span<const std::uint8_t, kSize> bytes) {
  PortProperty p;
  plat::LeReader r(bytes);
  p.kind = r.U32();
  p.reserved4 = r.U32();
  r.Chars(p.filePrefix);
  r.Chars(p.fileExtension);
  r.Chars(p.fileFolder);
  // The fields before this one take 4 + 4 + 32 + 32 + 428 = 500 bytes, so the TCP part starts at
  // 504, which is kTcpOffset.
  p.fileOutputEnabled = r.U32();
  TcpPortSettings& t = p.tcp;
  r.Bytes(t.scratch);
  r.Chars(t.ipAddress);
  t.protocol = r.U32();
  t.timeoutMs = r.U32();
  t.commTimeouts.readIntervalTimeout = r.U32();
  t.commTimeouts.readTotalTimeoutMultiplier = r.U32();
  t.commTimeouts.readTotalTimeoutConstant = r.U32();
  t.commTimeouts.writeTotalTimeoutMultiplier = r.U32();
  t.commTimeouts.writeTotalTimeoutConstant = r.U32();
  t.statusPort = r.U32();
  // The eight bytes must still be consumed, or the fields after them would be read from the wrong
  // place.
  r.U64();  // run-time printer name reference: whatever was stored means nothing now
  t.rawPort = r.U32();
  r.Chars(t.lprQueue);
  t.lprSpoolAll = r.U32();
  t.snmpEnabled = r.U32();
  t.snmpDeviceIndex = r.U32();
  r.Chars(t.snmpCommunity);
  r.Chars(t.hostAddress);
  t.lprAckTimeout = r.U32();
  t.statusUpdateEnabled = r.U32();
  t.statusUpdateInterval = r.U32();
  t.throughput = r.U32();
  t.reserved740 = r.U32();
  return p;
}

std::array<std::uint8_t, PortProperty::kSize> PortProperty::ToBytes() const {
  std::array<std::uint8_t, kSize> out{};
  plat::LeWriter w(out);
  w.U32(kind);
  w.U32(reserved4);
  w.Chars(filePrefix);
  w.Chars(fileExtension);
  w.Chars(fileFolder);
  w.U32(fileOutputEnabled);
  const TcpPortSettings& t = tcp;
  w.Bytes(t.scratch);
  w.Chars(t.ipAddress);
  w.U32(t.protocol);
  w.U32(t.timeoutMs);
  w.U32(t.commTimeouts.readIntervalTimeout);
  w.U32(t.commTimeouts.readTotalTimeoutMultiplier);
  w.U32(t.commTimeouts.readTotalTimeoutConstant);
  w.U32(t.commTimeouts.writeTotalTimeoutMultiplier);
  w.U32(t.commTimeouts.writeTotalTimeoutConstant);
  w.U32(t.statusPort);
  // A pointer of this process has no place in storage.
  w.U64(0);
  w.U32(t.rawPort);
  w.Chars(t.lprQueue);
  w.U32(t.lprSpoolAll);
  w.U32(t.snmpEnabled);
  w.U32(t.snmpDeviceIndex);
  // These two texts take 66 + 98 = 164 bytes, a multiple of four, so the numbers after them need
  // no padding.
  w.Chars(t.snmpCommunity);
  w.Chars(t.hostAddress);
  w.U32(t.lprAckTimeout);
  w.U32(t.statusUpdateEnabled);
  w.U32(t.statusUpdateInterval);
  w.U32(t.throughput);
  w.U32(t.reserved740);
  return out;
}

}  // namespace qlport
