// Hostile board lists: the input up to its first NUL is the user's list, the rest the shipped
// one, each written as the file of its name. Both lists load as their lines say: every line is
// a board or a skipped line of its own file, the user's boards first, each at the user line it
// came from, and a list read alone gives the lines the load counted.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "design/wizards/signs/board/board_model_list.h"
#include "platform/base/text.h"
#include "platform/system/tests/test_support.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, std::string_view bytes) {
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh folder for each input, removed with what it holds when the input is done.
  const plat::testing::TempFolder scratch;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const fs::path user = scratch / plat::ToUtf8(kUserBoardModelListFile);
  const fs::path shipped = scratch / plat::ToUtf8(kBoardModelListFile);
  Write(user, input.substr(0, split));
  if (split != std::string_view::npos) Write(shipped, input.substr(split + 1));

  const auto userLines = ReadBoardListLines(user);
  const auto shippedLines = ReadBoardListLines(shipped);
  std::vector<BoardListReadError> unreadable;
  const auto lists = LoadBoardModelLists(scratch.path(), user, &unreadable);
  if (!unreadable.empty()) std::abort();
  if (userLines.empty() && shippedLines.empty()) {
    if (lists) std::abort();
    return 0;
  }
  if (!lists) std::abort();
  if (lists->userCount != int(userLines.size())) std::abort();
  if (lists->boards.size() + lists->skipped.size() != userLines.size() + shippedLines.size()) std::abort();
  if (lists->userLineOf.size() > lists->boards.size()) std::abort();
  for (std::size_t i = 0; i < lists->userLineOf.size(); ++i) {
    const int line = lists->userLineOf[i];
    if (line < 0 || line >= lists->userCount || (i > 0 && line <= lists->userLineOf[i - 1])) std::abort();
    if (ParseBoardLine(userLines[std::size_t(line)]) != lists->boards[i]) std::abort();
  }
  for (const auto& skipped : lists->skipped) {
    const auto& lines = skipped.file == user ? userLines : shippedLines;
    if (skipped.line < 1 || std::size_t(skipped.line) > lines.size()) std::abort();
    if (ParseBoardLine(lines[std::size_t(skipped.line - 1)])) std::abort();
  }
  return 0;
}
