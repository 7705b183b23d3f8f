#pragma once
// Copying a face name into a font description's fixed face buffer of 32 wide characters, as the
// text objects, the framed and arched texts, the table, the merge objects and the wire-marking
// wizard fill their font descriptions.

#include <cstddef>

// The face buffer of a font description: 31 characters and the terminating zero.
inline constexpr std::size_t kFaceBufferLength = 32;

// Copies `name` with its terminating zero into `face` (kFaceBufferLength characters) and returns
// `face` when the name has at most 31 characters. A longer name, or no name, leaves `face` empty
// and returns null; no face buffer is not written and gives null. Callers cut a long name to 31
// characters first, so that it is shortened rather than emptied.
char16_t* CopyFaceName(char16_t* face, const char16_t* name);
