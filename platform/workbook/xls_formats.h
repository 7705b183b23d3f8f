#pragma once
// The number formats of an .xls workbook (inside platform/workbook only): libfreexl gives a cell's
// value without its format, so the numbers are read again from the workbook stream (BIFF8) with
// the formats of their cells (FORMAT and XF records) and shown as the sheet shows them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace plat {

// Row and column (from 0) -> the number as its format shows it.
using XlsShownNumbers = std::map<std::pair<std::uint32_t, std::uint32_t>, std::u16string>;

// Each worksheet's numbers by sheet name; nullopt when the file is not a BIFF8 workbook in a
// compound file or its records are damaged (the caller then shows the values unformatted).
std::optional<std::map<std::u16string, XlsShownNumbers>> ReadXlsShownNumbers(const std::filesystem::path& path);

}  // namespace plat
