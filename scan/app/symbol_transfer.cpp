/*
 * Lays a symbol out as one flat block of bytes and delivers it to the design window registered as
 * scan owner. TransmitSymbolCopy drives the rest: it builds the block, looks the target up in the
 * shared window table, then sends and passes the reply back. Zero means failure throughout.
 */
#include "scan/app/symbol_transfer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/base/le_bytes.h"
#include "platform/system/resources.h"
#include "platform/ui/local_server.h"
#include "platform/ui/message_box.h"

namespace {

constexpr char kMagic[] = "Tavik PictSign";
constexpr char kVersion[] = "Ver.0.00";
constexpr unsigned kMsgTransferFailed = 34211, kMsgCannotFindApplication = 34212;
constexpr std::uint32_t kMinBody = 65536;

}  // namespace

// The floor holds up to 7252 points (9 * 7252 + 260 = 65528, giving 65572 bytes); 7253 points give
// 65537 + 36 = 65573.
std::uint32_t SymbolTransferSize(std::int32_t count) {
  const std::uint32_t body = std::uint32_t(9) * std::uint32_t(count) + 260;
  return std::max(body, kMinBody) + 36;
}

std::vector<std::uint8_t> BuildSymbolTransfer(const TAG_SymbolData& copy) {
  const std::int32_t n = std::max(copy.count, 0);
  std::vector<std::uint8_t> block(SymbolTransferSize(n), 0);
  // Both texts are copied with their closing zero: 15 bytes here, so the version at offset 16 does
  // not overlap.
  std::memcpy(block.data(), kMagic, sizeof kMagic);
  std::memcpy(block.data() + 16, kVersion, sizeof kVersion);
  std::memcpy(block.data() + kTransferHeaderOffset, copy.header.bytes, sizeof copy.header.bytes);
  plat::PutI32(block, kTransferCountOffset, n);
  for (std::int32_t i = 0; i < n; ++i) {
    // Records are packed without padding: point 2 starts at 296 + 18 = 314, with x at 314, y at
    // 318 and its code at 322.
    const std::size_t at = kTransferPointsOffset + 9 * std::size_t(i);
    plat::PutI32(block, at, copy.points[i].x);
    plat::PutI32(block, at + 4, copy.points[i].y);
    block[at + 8] = copy.codes[i];
  }
  return block;
}

WindowHandle FindTransferTarget(CFileMapping& table) {
  const WindowHandle owner = table.GetScanOwner();
  if (owner == 0) return 0;
  for (int slot = 0; slot < CFileMapping::kSlots; ++slot) {
    // The first slot holding the owner decides; later slots are not searched, even when this one
    // proves dead.
    if (table.GetWindow(slot) != owner) continue;
    if (table.IsSlotAlive(slot)) return owner;
    table.RemoveSlot(slot);
    return 0;
  }
  return 0;
}

std::int32_t SendSymbolTransfer(WindowHandle target, std::span<const std::uint8_t> block) {
  const auto socket = SymbolSocketPathOf(target);
  if (socket.empty()) return 0;
  const auto reply = plat::SendLocalMessage(socket, block);
  // A reply too short for a 32-bit result counts as no answer.
  if (!reply || reply->size() < 4) return 0;
  return plat::GetI32(*reply, 0);
}

std::int32_t TransmitSymbolCopy(const TAG_SymbolData& copy, CFileMapping& table, std::u16string_view transmitClass,
                                plat::Window* owner) {
  const auto& strings = plat::ProgramResources();
  std::vector<std::uint8_t> block;
  try {
    block = BuildSymbolTransfer(copy);
  } catch (const std::bad_alloc&) {
    plat::MessageBox(owner, strings.String(kMsgTransferFailed), {}, plat::MB_OK | plat::MB_ICONINFORMATION);
    return 0;
  }
  const WindowHandle target = FindTransferTarget(table);
  if (target == 0) {
    plat::MessageBox(owner, strings.String(kMsgCannotFindApplication) + u" " + std::u16string(transmitClass), {},
                     plat::MB_OK);
    return 0;
  }
  const std::int32_t result = SendSymbolTransfer(target, block);
  // Only zero is a refusal; a negative reply is returned without a message.
  if (result == 0)
    plat::MessageBox(owner, strings.String(kMsgTransferFailed), {}, plat::MB_OK | plat::MB_ICONINFORMATION);
  return result;
}
