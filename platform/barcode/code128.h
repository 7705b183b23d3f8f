#pragma once
// Code 128 symbol characters from the generator's escape language: the caller chooses the start
// code set, and "@A" "@B" "@C" switch sets, "@S" shifts one character between A and B, "@1" to
// "@4" are the function characters, "@D" is value 95 of the current set (US in A, DEL in B) and
// "@@" is the at sign. In code set A the characters "`" to "~" stand for the control characters
// NUL to RS. Kept apart from the library because the library chooses its own code sets and knows
// no FNC2, FNC3 or shift, which the data tokens need.

#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

// The symbol values (start, data, check, stop 106), or empty when a byte is above 0x7F. `startSet`
// 0 A, 1 B, 2 C; `gs1` puts FNC1 right after the start (the EAN-128 form).
std::vector<int> EncodeCode128(std::string_view data, int startSet, bool gs1);

// The bar and space widths in modules of the symbol values, beginning with a bar.
std::vector<int> Code128Elements(const std::vector<int>& values);

}  // namespace plat
