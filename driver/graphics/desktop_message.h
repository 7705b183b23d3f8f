#pragma once
// Messages of the graphics driver to the user, and its string table. The driver runs inside the
// printing program: the engine's user message service shows the text on that program's desktop.
// A test installs a sink in its place.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "driver/ui/model_table.h"

inline constexpr std::uint32_t MB_ICONERROR = 0x10;
inline constexpr std::uint32_t MB_ICONWARNING = 0x30;
inline constexpr std::uint32_t MB_SETFOREGROUND = 0x10000;

using DesktopMessageSink =
    std::function<void(std::u16string_view caption, std::u16string_view text, std::uint32_t style)>;
// Installs the sink; an empty function puts the engine's message service back.
void SetDesktopMessageSink(DesktopMessageSink sink);
// Shows the message and waits for the answer, which nobody here needs.
void ShowDesktopMessage(std::u16string_view caption, std::u16string_view text, std::uint32_t style);

// A text of the driver's string table by id, as the given build words it; empty for an unknown id.
std::u16string DriverString(int id, ModelId model = ModelId::K9);
