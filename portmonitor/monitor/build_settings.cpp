#include "portmonitor/monitor/build_settings.h"

namespace qlport {

const PortBuild kPortBuilds[kModelCount] = {
    {"qlw4port", "qlw4portui", 0x203A, u"Kel QLP-W4 TCP/IP Port", 51, 55, 56},
    {"qlk9port", "qlk9portui", 0x2042, u"Kel QLP-K9 TCP/IP Port", 57, 58, 59},
};

std::u16string LoadPortString(std::uint32_t id) {
  struct Entry {
    std::uint32_t id;
    const char16_t* text;
  };
  static const Entry kStrings[] = {
      {51, u"Kel QLP-W4 TCP/IP Port"}, {55, u"Kel QLP-W4 NULL Port"}, {56, u"Kel QLP-W4 FILE Port"},
      {57, u"Kel QLP-K9 TCP/IP Port"}, {58, u"Kel QLP-K9 NULL Port"}, {59, u"Kel QLP-K9 FILE Port"},
  };
  for (const Entry& e : kStrings) {
    if (e.id == id) return e.text;
  }
  return {};
}

}  // namespace qlport
