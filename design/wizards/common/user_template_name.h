#pragma once
// The name a user types for a new user template in the save dialog: what refuses it, and the
// file name it becomes. Parameterised by extension, so the safety-sign save dialog uses it too.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint32_t kMsgEnterFileName = 34024;
inline constexpr std::uint32_t kMsgFileNameTooLong = 34083;
inline constexpr std::uint32_t kMsgIncorrectFileName = 34031;

// 0 when the name can be used; else the message that refuses it: 34024 for an empty name, 34083
// for 65 characters or more, 34031 for a name beginning with "." or holding \ / : , ; * ? " < > [ ] |.
std::uint32_t CheckUserTemplateName(std::u16string_view name);
// The name as typed when it is longer than the extension and ends with it exactly, else the name
// with the extension appended (also to one ending in the extension in capitals).
std::u16string CompleteUserTemplateName(std::u16string_view name, std::u16string_view extension);
