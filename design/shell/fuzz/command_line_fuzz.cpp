// Hostile command lines for the design application: arguments (split at zero bytes, as UTF-8)
// through the framework's switches and the program's own. A line must read the same way twice.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/shell/tavik_cmd_line_info.h"

namespace {

CTavikCmdLineInfo Read(const std::vector<std::string>& args) {
  CTavikCmdLineInfo info;
  plat::ParseCommandLine(info, args);
  return info;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back().push_back(char(data[i]));
  }
  const CTavikCmdLineInfo first = Read(args);
  const CTavikCmdLineInfo again = Read(args);
  if (first.m_nShellCommand != again.m_nShellCommand || first.m_strFileName != again.m_strFileName ||
      first.m_strLinkData != again.m_strLinkData || first.m_nPtrnum != again.m_nPtrnum ||
      first.m_nLang != again.m_nLang) {
    abort();
  }
  return 0;
}
