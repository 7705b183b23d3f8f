#pragma once
// The installed model definition: 22 values "MD0".."MD21" under one key of the local-machine
// settings, read into the 1024-byte ModelInfoRecord. MD0 is a check value over the others, so a
// definition edited by hand or half-written is told apart from one the installer wrote.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/system/settings_store.h"

namespace modelinfo {

inline constexpr std::u16string_view kModelDefinitionKey = u"SOFTWARE\\Kel\\TavikStudio\\ModelDefinition";
inline constexpr std::size_t kRecordSize = 1024;

struct ValueLayout {
  std::u16string_view name;
  std::uint32_t readLength;  // bytes asked of the store; a longer value cannot be read
  std::uint32_t offset;      // in the record
  std::uint32_t fieldSize;   // text fields are twice their read length, the second half zero
  bool text;
};

// MD1..MD21 in reading order.
inline constexpr std::array<ValueLayout, 21> kValueLayouts = {{
    {u"MD1", 8, 0, 8, false},       {u"MD2", 64, 8, 128, true},     {u"MD3", 4, 136, 4, false},
    {u"MD4", 4, 140, 4, false},     {u"MD5", 4, 144, 4, false},     {u"MD6", 4, 148, 4, false},
    {u"MD7", 4, 152, 4, false},     {u"MD8", 4, 156, 4, false},     {u"MD9", 4, 160, 4, false},
    {u"MD10", 128, 164, 256, true}, {u"MD11", 4, 420, 4, false},    {u"MD12", 4, 424, 4, false},
    {u"MD13", 16, 428, 16, false},  {u"MD14", 4, 444, 4, false},    {u"MD15", 4, 448, 4, false},
    {u"MD16", 4, 452, 4, false},    {u"MD17", 64, 456, 128, true},  {u"MD18", 64, 584, 128, true},
    {u"MD19", 4, 712, 4, false},    {u"MD20", 128, 716, 256, true}, {u"MD21", 4, 972, 4, false},
}};

// MD0 from the 16-bit running byte sum of MD1..MD21. The installer and the reader share it.
std::uint16_t CheckValue(std::uint16_t byteSum);

// Writes a record as the installer does: every value with its check value. Texts are written
// up to and including their terminating NUL. Returns the store's result.
plat::RegStatus WriteModelDefinition(const std::array<std::uint8_t, kRecordSize>& record);

// Result codes of the library's export.
inline constexpr int kResultOk = 256;
inline constexpr int kResultNoKey = -1;
inline constexpr int kResultValueMissing = -2;
inline constexpr int kResultCheckMismatch = -3;

// Fills `record` (1024 bytes) from the store; one of the result codes above.
int ReadModelDefinition(std::uint8_t* record);

}  // namespace modelinfo
