#pragma once
// What the wizards' data generators do before they write: a settings folder of their own beside
// the output (a generator must not read or change anybody's settings), the English string table,
// and the 8-bit code page of the English interface.

#include <filesystem>
#include <optional>

// The settings folder to remove when done, or nullopt after saying why the strings did not load.
std::optional<std::filesystem::path> StartDataWriter(const char* tool, const std::filesystem::path& resources,
                                                     const std::filesystem::path& out);
