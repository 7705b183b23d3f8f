#include "statusmonitor/status_texts.h"

#include <cstdio>

#include "platform/base/text.h"

namespace smon {

namespace {

struct RibbonRow {
  std::uint32_t code;
  std::uint32_t name, upper, shortName;
};
constexpr RibbonRow kRibbons[] = {
    {RibbonCode("Blk"), 1010, 1100, 705}, {RibbonCode("Wht"), 1011, 1101, 708}, {RibbonCode("Red"), 1012, 1102, 706},
    {RibbonCode("Blu"), 1013, 1103, 707}, {RibbonCode("Dbl"), 1014, 1104, 709}, {RibbonCode("Dgr"), 1015, 1105, 710},
    {RibbonCode("Grn"), 1016, 1106, 711}, {RibbonCode("Yel"), 1017, 1107, 712}, {RibbonCode("Gry"), 1018, 1108, 713},
    {RibbonCode("Org"), 1019, 1109, 714}, {RibbonCode("Pbk"), 1020, 1114, 715}, {RibbonCode("Lam"), 1021, 1116, 721},
    {RibbonCode("Ctm"), 1022, 1118, 726}, {RibbonCode("Cyn"), 1023, 1110, 717}, {RibbonCode("Mag"), 1024, 1111, 718},
    {RibbonCode("Ylp"), 1025, 1112, 719}, {RibbonCode("Bkp"), 1026, 1113, 720}, {RibbonCode("Ubk"), 1027, 1115, 716},
};

constexpr std::pair<std::uint32_t, std::uint32_t> kColourBits[] = {
    {0x0001, 1010}, {0x0002, 1012}, {0x0004, 1013}, {0x0008, 1011}, {0x0010, 1014}, {0x0020, 1015},
    {0x0040, 1016}, {0x0080, 1017}, {0x0100, 1018}, {0x0200, 1019}, {0x0400, 1023}, {0x0800, 1024},
    {0x1000, 1025}, {0x2000, 1026}, {0x8000, 1021},
};

constexpr std::pair<int, std::uint32_t> kTapeTypesA9[] = {
    {0, 400},  {1, 401},  {2, 402},  {3, 403},  {4, 404},  {5, 405},  {11, 406}, {12, 407},
    {13, 408}, {14, 410}, {15, 409}, {16, 414}, {50, 411}, {51, 412}, {52, 413},
};
// The W4 and A7 tapes in the one English table: the W4's shared names keep the A9 numbers,
// its own and the A7's sheets have numbers of their own (their builds' numbers name other tapes).
constexpr std::pair<int, std::uint32_t> kTapeTypesW4[] = {
    {0, 400}, {1, 401}, {2, 415}, {3, 403}, {4, 404}, {5, 405}, {14, 410}, {15, 409}, {16, 414},
};
constexpr std::pair<int, std::uint32_t> kTapeTypesA7[] = {{0, 420}, {1, 421}, {2, 422}, {3, 423}, {4, 424}, {5, 425}};

constexpr std::uint16_t kCmykOrder[] = {0x1000, 0x0800, 0x0400, 0x2000};

std::u16string Format(const char* format, int a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a);
  return plat::FromUtf8(buffer);
}

}  // namespace

ValueText StatusTexts::RibbonCodeToName(std::uint32_t code) const {
  for (const RibbonRow& row : kRibbons)
    if (row.code == code && !(layout_.model == SmonModel::W4 && row.code == RibbonCode("Ubk")))
      return {String(row.name), true};
  return {NoValue(), false};
}

ValueText StatusTexts::RibbonCodeToUpperName(std::uint32_t code) const {
  for (const RibbonRow& row : kRibbons)
    if (row.code == code && !(layout_.model == SmonModel::W4 && row.code == RibbonCode("Ubk")))
      return {String(row.upper), true};
  return {NoValue(), false};
}

ValueText StatusTexts::RibbonCodeToShortName(std::uint32_t code) const {
  switch (code) {
    case 0x10000000: return {String(723), true};
    case 0x20000000: return {String(724), true};
    case 0x30000000: return {String(722), true};
  }
  for (const RibbonRow& row : kRibbons)
    if (row.code == code) return {String(row.shortName), true};
  return {NoValue(), false};
}

ValueText StatusTexts::ColorBitToName(std::uint32_t bit) const {
  for (const auto& [value, id] : kColourBits) {
    if (value != bit) continue;
    if (layout_.model == SmonModel::A7 && value > 0x0200 && value != 0x8000) break;
    return {String(id), true};
  }
  return {NoValue(), false};
}

ValueText StatusTexts::TapeTypeToName(std::int16_t type) const {
  std::span<const std::pair<int, std::uint32_t>> table = kTapeTypesA9;
  if (layout_.model == SmonModel::W4) table = kTapeTypesW4;
  if (layout_.model == SmonModel::A7) table = kTapeTypesA7;
  for (const auto& [value, id] : table)
    if (value == type) return {String(id), true};
  return {NoValue(), false};
}

ValueText StatusTexts::RegionCodeToName(std::uint16_t letter) const {
  switch (letter) {
    case 's': return {String(500), true};
    case 'c': return {String(501), true};
    case 'l': return {String(502), true};
    case 'u': return {String(503), true};
    case 'a': return {String(504), true};
  }
  return {NoValue(), false};
}

ValueText StatusTexts::FormatRibbonProductName(char suffix, std::uint16_t number, char prefix,
                                               std::uint32_t colourCode) const {
  char code[48];
  if (number == 122) {
    std::snprintf(code, sizeof code, "RK-%.1s%d%.1sH", &prefix, number, &suffix);
    return {plat::FromUtf8(code) + u" " + String(1117), true};
  }
  std::snprintf(code, sizeof code, "RK-%.1s%d%.1s", &prefix, number, &suffix);
  const ValueText name = RibbonCodeToUpperName(colourCode);
  return {plat::FromUtf8(code) + u" " + name.text, name.found};
}

std::u16string FormatRibbonItemCode(std::uint32_t itemNumber) { return Format("IL%d", int(itemNumber)); }

std::u16string FormatMacAddress(std::span<const std::uint8_t, 6> mac) {
  bool unknown = true;
  for (std::uint8_t b : mac) unknown = unknown && b == 0xFF;
  if (unknown) return u"--:--:--:--:--:--";
  char text[32];
  std::snprintf(text, sizeof text, "%.2X:%.2X:%.2X:%.2X:%.2X:%.2X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return plat::FromUtf8(text);
}

std::u16string FormatIpv4Address(std::span<const std::uint8_t, 4> address) {
  if (address[0] == 0xFF && address[1] == 0xFF && address[2] == 0xFF && address[3] == 0xFF) return u"--.--.--.--";
  char text[32];
  std::snprintf(text, sizeof text, "%3d.%3d.%3d.%3d", address[0], address[1], address[2], address[3]);
  return plat::FromUtf8(text);
}

StatusTexts::RibbonList StatusTexts::BuildRibbonListText(std::uint16_t mask) const {
  const bool a7 = layout_.model == SmonModel::A7;
  const int lowBits = a7 ? 10 : 14;
  const std::size_t columnSize = a7 ? 6 : 7;
  const std::u16string separator = a7 ? String(18) : u"\n";
  std::vector<std::uint16_t> order;
  if (!a7)
    for (std::uint16_t bit : kCmykOrder)
      if (mask & bit) order.push_back(bit);
  for (int i = 0; i < 10; ++i)
    if (mask & (1u << i)) order.push_back(std::uint16_t(1u << i));
  if (mask & 0x8000) order.push_back(0x8000);
  int count = 0;
  for (int i = 0; i < lowBits; ++i) count += (mask >> i) & 1;
  if (mask & 0x8000) ++count;
  RibbonList list;
  if (count == 0) return list;
  list.any = true;
  list.heading = String(4101);
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::u16string& column = i < columnSize ? list.first : list.second;
    column += ColorBitToName(order[i]).text + separator;
  }
  return list;
}

std::u16string StatusTexts::FormatReplaceRibbonText(int kind, std::u16string message, std::uint16_t mask,
                                                    std::uint16_t selector) const {
  const std::u16string suffix = kind == 1 ? String(41) : u"";
  std::u16string replacement;
  bool named = false;
  for (std::uint16_t bit : kCmykOrder) {
    if (mask & bit) {
      replacement = ColorBitToName(bit).text + suffix;
      named = true;
      break;
    }
  }
  if (!named && selector == 1) {
    for (std::uint32_t bit = 1; bit <= 0x0200 && !named; bit <<= 1)
      if (mask & bit) replacement = ColorBitToName(bit).text + suffix, named = true;
    if (!named && (mask & 0x8000)) replacement = ColorBitToName(0x8000).text + suffix, named = true;
  }
  if (!named && selector != 1) replacement = kind == 1 ? suffix : u"---";
  const std::u16string mark = u"[Rplc]";
  for (std::size_t at = message.find(mark); at != std::u16string::npos; at = message.find(mark, at + replacement.size()))
    message.replace(at, mark.size(), replacement);
  return message;
}

ValueText StatusTexts::FormatRibbonUseList(std::int16_t currentMethod, std::span<const std::uint32_t, 16> codes) const {
  if (currentMethod == 512) return {String(725), true};
  if (currentMethod != 256) return {NoValue(), false};
  std::u16string list;
  for (std::uint32_t code : codes) {
    if (code == 0xFFFFFFFF) break;
    if (!list.empty()) list += u"/";
    const ValueText name = RibbonCodeToShortName(code);
    if (name.found) {
      list += name.text;
    } else {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%8X", code);
      list += plat::FromUtf8(hex);
    }
  }
  return {list, true};
}

}  // namespace smon
