#pragma once
// Status value texts: ribbon colour codes, colour bits, tape types, regions, the ribbon's product
// name and item code, network addresses, the ribbon lists and the "[Rplc]" replacement, as the
// status window, its dialogs and the print log show them. Every text comes from the string table.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/system/resources.h"
#include "statusmonitor/smon_records.h"

namespace smon {

inline constexpr std::uint32_t IDS_NO_VALUE = 9;  // "- -"

struct ValueText {
  std::u16string text;
  bool found = false;  // the function's result: 0 when the no-value text stands in
};

class StatusTexts {
 public:
  StatusTexts(const plat::Resources& strings, const SmonLayout& layout) : strings_(strings), layout_(layout) {}
  std::u16string String(std::uint32_t id) const { return strings_.String(id); }
  std::u16string NoValue() const { return strings_.String(IDS_NO_VALUE); }
  const SmonLayout& layout() const { return layout_; }

  ValueText RibbonCodeToName(std::uint32_t code) const;
  ValueText RibbonCodeToUpperName(std::uint32_t code) const;
  ValueText RibbonCodeToShortName(std::uint32_t code) const;
  ValueText ColorBitToName(std::uint32_t bit) const;
  ValueText TapeTypeToName(std::int16_t type) const;
  ValueText RegionCodeToName(std::uint16_t letter) const;
  // suffix letter, number, prefix letter in record order.
  ValueText FormatRibbonProductName(char suffix, std::uint16_t number, char prefix, std::uint32_t colourCode) const;

  struct RibbonList {
    std::u16string heading, first, second;
    bool any = false;
  };
  RibbonList BuildRibbonListText(std::uint16_t mask) const;
  std::u16string FormatReplaceRibbonText(int kind, std::u16string message, std::uint16_t mask,
                                         std::uint16_t selector) const;
  ValueText FormatRibbonUseList(std::int16_t currentMethod, std::span<const std::uint32_t, 16> codes) const;

 private:
  const plat::Resources& strings_;
  const SmonLayout& layout_;
};

std::u16string FormatRibbonItemCode(std::uint32_t itemNumber);
std::u16string FormatMacAddress(std::span<const std::uint8_t, 6> mac);
std::u16string FormatIpv4Address(std::span<const std::uint8_t, 4> address);

// The three ASCII letters of a ribbon colour code ("Blk" is 0x426C6B).
constexpr std::uint32_t RibbonCode(const char (&letters)[4]) {
  return (std::uint32_t(std::uint8_t(letters[0])) << 16) | (std::uint32_t(std::uint8_t(letters[1])) << 8) |
         std::uint8_t(letters[2]);
}

}  // namespace smon
