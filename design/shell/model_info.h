#pragma once
// The installed model definition as the model-information library hands it over: a 1024-byte
// record read once at start-up, and the getters the rest of the program asks.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

class CModelInfo {
 public:
  static constexpr std::size_t kRecordSize = 1024;
  // The library's export: fills the record, returns 0 or more on success.
  using GetInfoFunction = int (*)(void* record);

  CModelInfo();

  // Fills the record through the model-information library, loaded by name from the program
  // folder (or `folder`) and freed again right after the call.
  bool Load(const std::filesystem::path& folder = {});
  // Fills the record through an already resolved export of that library.
  bool LoadFrom(GetInfoFunction getInfo);

  std::uint32_t GetMD6() const { return U32(148); }
  std::uint32_t GetMD7() const { return U32(152); }
  std::uint32_t GetMD8() const { return U32(156); }
  std::uint32_t GetMD9() const { return U32(160); }
  std::uint32_t GetMD11() const { return U32(420); }
  std::uint32_t GetMD12() const { return U32(424); }
  std::uint32_t GetMD14() const { return U32(444); }
  std::uint32_t GetMD15() const { return U32(448); }
  std::int32_t GetCharsetMask() const { return std::int32_t(U32(140)); }
  std::uint64_t GetInstalledModels() const { return U32(0) | std::uint64_t{U32(4)} << 32; }
  std::array<std::uint32_t, 4> GetMD13() const { return {U32(428), U32(432), U32(436), U32(440)}; }

  int GetMD3() const { return U32(136) != 0; }
  int GetMD5() const { return U32(144) != 0; }
  int GetMD16() const { return U32(452) != 0; }
  int GetMD19() const { return U32(712) != 0; }
  int GetMD21() const { return U32(972) != 0; }
  int IsMD12NotOne() const { return GetMD12() != 1; }
  int GetMD15Bit0() const { return (GetMD15() >> 0) & 1; }
  int GetMD15Bit1() const { return (GetMD15() >> 1) & 1; }
  int GetMD15Bit2() const { return (GetMD15() >> 2) & 1; }
  int GetMD15Bit3() const { return (GetMD15() >> 3) & 1; }

  std::u16string GetMD2Text() const { return Text(8, 64); }
  std::u16string GetMD10Text() const { return Text(164, 128); }
  std::u16string GetMD17Text() const { return Text(456, 64); }
  std::u16string GetMD18Text() const { return Text(584, 64); }
  std::u16string GetMD20Text() const { return Text(716, 128); }

  bool IsLanguageAllowed(int language) const { return (GetMD11() >> ((language - 1) & 31)) & 1; }
  bool TestInstalledModels(std::uint32_t low, std::uint32_t high) const {
    return (GetInstalledModels() & (std::uint64_t{high} << 32 | low)) != 0;
  }
  bool IsCharsetAllowed(std::uint8_t charset) const;

  // The 19 font character sets that bits of the character-set mask stand for, in bit order.
  static constexpr std::array<std::uint8_t, 19> MODEL_CHARSET_TABLE = {
      0, 186, 136, 1, 238, 134, 161, 129, 77, 255, 204, 128, 2, 162, 163, 130, 178, 177, 222};

  const std::array<std::uint8_t, kRecordSize>& Record() const { return m_record; }

 private:
  std::uint32_t U32(std::size_t offset) const;
  std::u16string Text(std::size_t offset, std::size_t units) const;

  std::array<std::uint8_t, kRecordSize> m_record{};
};
