#pragma once
// The symbol the scan application hands to the design window that owns it: the transfer block
// (magic and version texts, the symbol's header, its point count and 9-byte points) and its
// delivery to the owner's symbol socket.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "design/shell/file_mapping.h"
#include "symbolfile/symbol_data.h"

namespace plat {
class Window;
}

inline constexpr std::size_t kTransferHeaderOffset = 36;
inline constexpr std::size_t kTransferCountOffset = 292;
inline constexpr std::size_t kTransferPointsOffset = 296;

// The block's size for a count: never below 65,572 bytes; 9N + 296 once the points need more.
std::uint32_t SymbolTransferSize(std::int32_t count);
// The block for the output copy of a symbol; the unwritten rest is zero.
std::vector<std::uint8_t> BuildSymbolTransfer(const TAG_SymbolData& copy);

// The scan owner's window when its slot still holds a living window; a slot whose window has
// gone is freed. 0 when there is no target.
WindowHandle FindTransferTarget(CFileMapping& table);

// Sends the block to the window's symbol socket; the receiver's reply (non-zero: taken), 0 when
// nothing answers.
std::int32_t SendSymbolTransfer(WindowHandle target, std::span<const std::uint8_t> block);

// The whole hand-over of an output copy, with the messages the user sees on failure: "Failed to
// tranfer data." when the block cannot be made or is refused, "Cannot find application." and the
// design application's name without a target. The receiver's reply, or 0.
std::int32_t TransmitSymbolCopy(const TAG_SymbolData& copy, CFileMapping& table, std::u16string_view transmitClass,
                                plat::Window* owner);
