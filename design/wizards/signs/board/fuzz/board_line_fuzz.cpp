// Hostile board list lines: every line decodes, parses or is refused, and a parsed board writes a
// line that reads back to the same board.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "design/wizards/signs/board/board_model_list.h"
#include "platform/base/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string line = plat::DecodeCodePage(bytes, kBoardListCodePage).text;
  const auto board = ParseBoardLine(line);
  BoardLineName(line);
  if (!board) return 0;
  // A stored entry holds one frame a group; written again without splits it reads back equal.
  BoardLayout entry = *board;
  for (auto& f : entry.frames) f.split = 0;
  const auto again = ParseBoardLine(FormatBoardLine(entry, entry.name));
  if (!again) std::abort();
  for (std::size_t i = 0; i < entry.frames.size(); ++i) {
    const auto &a = entry.frames[i], &b = again->frames[i];
    if (a.text != b.text || a.secondText != b.secondText || a.secondCaption != b.secondCaption) std::abort();
  }
  return 0;
}
