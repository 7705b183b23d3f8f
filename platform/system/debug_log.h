#pragma once
// The debug log that stands in for debugger output. Off unless TAVIK_DEBUG_LOG is set when the
// first line is written ("1" or "stderr": standard error; any other text: the file of that name,
// appended to) or a program turns it on with SetDebugLog.

#include <filesystem>
#include <string_view>

#include "platform/base/text.h"

namespace plat {

bool DebugLogEnabled();
// An empty path sends the lines to standard error.
void SetDebugLog(bool enabled, const std::filesystem::path& file = {});

// Writes one line with the time, the process and the thread; a trailing line break is dropped.
void DebugLog(std::u16string_view text);
void DebugLog(std::string_view utf8);

template <class... Args>
void DebugLogFormat(std::u16string_view format, const Args&... args) {
  if (DebugLogEnabled()) DebugLog(Format(format, args...));
}

}  // namespace plat
