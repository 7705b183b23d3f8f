#pragma once
// Reading streams out of a compound file (the structured-storage container an embedded object's
// bytes are kept in, and the container of .xls workbooks): the header, the sector allocation
// tables, the directory and the mini stream. Only reading: a stream found by name.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace plat {

// The bytes of the first stream named `name` (anywhere in the directory); none when the bytes
// are not a compound file, hold no such stream or are damaged.
std::optional<std::vector<std::uint8_t>> ReadCompoundStream(std::span<const std::uint8_t> file,
                                                            std::u16string_view name);

}  // namespace plat
