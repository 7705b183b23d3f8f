#pragma once
// Windows BMP files read as a packed device-independent bitmap: everything after the 14-byte file
// header, the form the DIB helpers measure and paint. The pixels are not decoded here.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/archive/stream.h"

// The packed bitmap of the BMP file that `file` holds from its position 0, in a zeroed block as
// long as the whole file (the bytes after the header first, 14 spare bytes behind them); none when
// the file is shorter than its header, is not "BM", or ends before all its bytes are read. Read
// errors of the file pass to the caller.
std::optional<std::vector<std::uint8_t>> ReadDibFile(plat::Stream& file);
