#pragma once
// The runtime's small shared services: a reference-counted block allocator, value-to-name tables
// with their formatters, 8-bit/UTF-16 text conversion and the portable structure, a flat buffer
// of typed items that turns into a fixed structure with its texts and data behind it.

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>

#include "optionui/ou_pipe.h"

namespace plat {
class ManualEvent;
}

// A block allocator whose blocks live until their count drops to 0.
struct OU_REFCOUNT_ALLOC_tag {
  struct Entry {
    void* block;
    long count;
  };
  std::mutex lock;
  std::list<Entry> blocks;  // newest first
};

// One row of a value-to-name table; a table ends with the value 0xFFFFFFFF.
struct OU_KEY_STR_tag {
  std::uint32_t value;
  const char16_t* name;
};

extern "C" {
OU_EXPORT OU_REFCOUNT_ALLOC_tag* CouRefCountHeapInit();
// A zeroed block with count 1; null for a null allocator or no memory.
OU_EXPORT void* CouRefCountHeapAlloc(OU_REFCOUNT_ALLOC_tag* allocator, std::size_t size);
// 1 when counted up (or for null arguments); 0 when the block is not the allocator's.
OU_EXPORT int CouRefCountHeapAddRef(OU_REFCOUNT_ALLOC_tag* allocator, void* block);
// Counts down and frees the block at 0; 1 when found (or for null arguments), 0 when not.
OU_EXPORT int CouRefCountHeapFree(OU_REFCOUNT_ALLOC_tag* allocator, void* block);
// Frees every block still held and the allocator; 1.
OU_EXPORT int CouRefCountHeapDestroy(OU_REFCOUNT_ALLOC_tag* allocator);

// The names of every row sharing a bit with `flags`, in table order, joined by " | ".
OU_EXPORT void CouFlagsValueToString(const OU_KEY_STR_tag* table, std::uint32_t flags, char16_t* buffer,
                                     std::size_t capacity);
// The name of the first row equal to `value`, else "<unknown>".
OU_EXPORT void CouEnumValueToString(const OU_KEY_STR_tag* table, std::uint32_t value, char16_t* buffer,
                                    std::size_t capacity);

// New terminated texts in the system's 8-bit code page (UTF-8 here) and UTF-16; null input gives
// an empty text; null with 0x1002 when out of memory. Released with CouFreeText.
OU_EXPORT char16_t* CouA2W(const char* text);
OU_EXPORT char* CouW2A(const char16_t* text);
OU_EXPORT void CouFreeText(void* text);

// The runtime library's file name without folder and extension; 1, or 0 when the library's path
// cannot be told or the name (with its terminator) does not fit `capacity` units.
OU_EXPORT int CouGetModuleName(char16_t* buffer, std::size_t capacity);

// The results of CouWaitForMultipleObjects.
inline constexpr std::uint32_t OU_WAIT_OBJECT_0 = 0;
inline constexpr std::uint32_t OU_WAIT_TIMEOUT = 0x102;
inline constexpr std::uint32_t OU_WAIT_FAILED = 0xFFFFFFFF;
// Waits for any (or, with `waitAll`, all) of `count` events, for any count, at most
// `milliseconds` (0xFFFFFFFF: no limit): OU_WAIT_OBJECT_0 plus the index of the set event (0 for
// all), OU_WAIT_TIMEOUT, or OU_WAIT_FAILED for no events or an unusable one.
OU_EXPORT std::uint32_t CouWaitForMultipleObjects(std::uint32_t count, const plat::ManualEvent* const* events,
                                                  int waitAll, std::uint32_t milliseconds);

extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmFields[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmOrientation[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmPaperSize[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmDefaultSource[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmPrintQuality[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmColor[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmDuplex[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmTTOption[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmCollate[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmDisplayFlags[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmDisplayOrientation[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmDisplayFixedOutput[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmNup[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmICMMethod[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmICMIntent[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmMediaType[];
extern OU_EXPORT const OU_KEY_STR_tag keystrDevmode_dmDitherType[];
extern OU_EXPORT const OU_KEY_STR_tag keystrPrinterInfo1Flags[];
extern OU_EXPORT const OU_KEY_STR_tag keystrPrinterInfo2Attributes[];
extern OU_EXPORT const OU_KEY_STR_tag keystrPrinterInfo4Attributes[];
extern OU_EXPORT const OU_KEY_STR_tag keystrPrinterInfo5Attributes[];
extern OU_EXPORT const OU_KEY_STR_tag keystrPrinterInfo6dwStatus[];
extern OU_EXPORT const OU_KEY_STR_tag keystrPrinterInfo7dwAction[];
extern OU_EXPORT const OU_KEY_STR_tag keystrPrinterChange[];
extern OU_EXPORT const OU_KEY_STR_tag keystrJobInfo1Status[];
extern OU_EXPORT const OU_KEY_STR_tag keystrJobInfo1Priority[];
extern OU_EXPORT const OU_KEY_STR_tag keystrOptUIEventFlags[];
}

// A growable buffer of typed items: u32 type (1 DWORD, 2 UTF-16 text with its terminator,
// 3 binary), u32 id, u32 length, the data; repeated without gaps, little-endian.
class OU_EXPORT COU_PortableStruct {
 public:
  enum ItemType : std::uint32_t { kDword = 1, kText = 2, kBinary = 3 };
  // One field of a fixed structure: its type (1 DWORD, 2 text pointer, 3 binary pointer; 0 ends
  // the table), the item id that fills it and its byte offset.
  struct StaticStructDef {
    std::uint32_t type;
    std::uint32_t id;
    std::size_t offset;
  };

  COU_PortableStruct() = default;
  ~COU_PortableStruct();
  COU_PortableStruct(const COU_PortableStruct&) = delete;
  COU_PortableStruct& operator=(const COU_PortableStruct&) = delete;

  bool Append(std::uint32_t id, std::uint32_t value);
  bool Append(std::uint32_t id, const char16_t* text);
  bool Append(std::uint32_t id, const void* data, std::uint32_t length);
  void Clear() { length_ = 0; }

  // A zeroed fixed structure of `size` bytes followed by the texts and data of every text and
  // binary item: each item fills the first field of its id whose type matches (DWORDs by value,
  // texts and data by a pointer to their copy). Null when no memory or a field lies outside
  // `size`. Released with FreeStaticStruct.
  void* BuildStaticStruct(const StaticStructDef* table, std::size_t size) const;
  static void FreeStaticStruct(void* structure);

  const std::uint8_t* data() const { return buffer_; }
  std::size_t length() const { return length_; }
  std::size_t capacity() const { return capacity_; }

 private:
  bool AppendItem(std::uint32_t type, std::uint32_t id, const void* data, std::uint32_t length);
  // The first field of `id` in the table when its type is `type`; null otherwise.
  static const StaticStructDef* FindField(const StaticStructDef* table, std::uint32_t id, std::uint32_t type);
  static void BuildStaticStruct_SetDWORD(std::uint8_t* structure, const StaticStructDef& field, std::uint32_t value);
  static void BuildStaticStruct_SetBinary(std::uint8_t* structure, const StaticStructDef& field, std::uint8_t* place,
                                          const std::uint8_t* data, std::uint32_t length);

  std::uint8_t* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t length_ = 0;
};
