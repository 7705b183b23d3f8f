#pragma once
// Reads and writes label files, templates, clipart and clipboard data in their stored byte
// format, which files made on other systems share, so they move both ways: little-endian
// values, counts, strings in two forms, and object references that name each object's class
// once and share objects by index.
//
// The data read comes from anywhere (files from other machines, clipboard data from any
// program), so reading checks every count, length and index against what is really there and
// throws ArchiveException instead of trusting it. Ownership of what is read is single: a new
// object is handed out as a unique_ptr exactly once; a later reference to it gives a plain
// pointer, and readers of owned objects refuse such references.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/archive/archive_exception.h"
#include "platform/archive/object.h"
#include "platform/archive/pointer_index.h"
#include "platform/archive/stream.h"
#include "platform/archive/written_index.h"
#include "platform/base/codepage.h"
#include "platform/base/geometry.h"

namespace plat {

namespace detail {
template <class T>
concept ArchiveScalar =
    (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
     !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
     !std::is_same_v<T, char32_t>) ||
    std::is_same_v<T, float> || std::is_same_v<T, double>;

// Values in their stored order (little-endian) at `bytes`.
template <ArchiveScalar T>
inline void Encode(T value, std::uint8_t* bytes) {
  using U = std::make_unsigned_t<std::conditional_t<
      std::is_floating_point_v<T>, std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t>, T>>;
  const U bits = std::bit_cast<U>(value);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes, &bits, sizeof(T));  // the stored order already
  } else {
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}
template <ArchiveScalar T>
inline T Decode(const std::uint8_t* bytes) {
  using U = std::make_unsigned_t<std::conditional_t<
      std::is_floating_point_v<T>, std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t>, T>>;
  U bits = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bits, bytes, sizeof(T));  // the stored order already
  } else {
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
  }
  return std::bit_cast<T>(bits);
}

// How a value of a run of fixed-size fields is stored: its size and its coding.
template <class T>
struct Field;
template <ArchiveScalar T>
struct Field<T> {
  static constexpr std::size_t size = sizeof(T);
  static void Put(T value, std::uint8_t* at) { Encode(value, at); }
  static void Get(T& value, const std::uint8_t* at) { value = Decode<T>(at); }
};
// Points and rectangles are their 32-bit values one after another, x before y, left, top, right,
// bottom; so are they in memory. On a little-endian machine they move as one block each (an
// object record holds a dozen of them), elsewhere value by value.
template <class T>
inline constexpr bool kStoredAsInMemory = false;
template <>
inline constexpr bool kStoredAsInMemory<Point> =
    std::endian::native == std::endian::little && sizeof(Point) == 8 && offsetof(Point, x) == 0 &&
    offsetof(Point, y) == 4 && std::is_trivially_copyable_v<Point> && sizeof(Point::x) == 4;
template <>
inline constexpr bool kStoredAsInMemory<Rect> =
    std::endian::native == std::endian::little && sizeof(Rect) == 16 && offsetof(Rect, left) == 0 &&
    offsetof(Rect, top) == 4 && offsetof(Rect, right) == 8 && offsetof(Rect, bottom) == 12 &&
    std::is_trivially_copyable_v<Rect> && sizeof(Rect::left) == 4;

template <>
struct Field<Point> {
  static constexpr std::size_t size = 8;
  static void Put(const Point& p, std::uint8_t* at) {
    if constexpr (kStoredAsInMemory<Point>) {
      std::memcpy(at, &p, size);
    } else {
      Encode(std::int32_t(p.x), at);
      Encode(std::int32_t(p.y), at + 4);
    }
  }
  static void Get(Point& p, const std::uint8_t* at) {
    if constexpr (kStoredAsInMemory<Point>) {
      std::memcpy(&p, at, size);
    } else {
      p = {Decode<std::int32_t>(at), Decode<std::int32_t>(at + 4)};
    }
  }
};
template <>
struct Field<Rect> {
  static constexpr std::size_t size = 16;
  static void Put(const Rect& r, std::uint8_t* at) {
    if constexpr (kStoredAsInMemory<Rect>) {
      std::memcpy(at, &r, size);
    } else {
      Encode(std::int32_t(r.left), at);
      Encode(std::int32_t(r.top), at + 4);
      Encode(std::int32_t(r.right), at + 8);
      Encode(std::int32_t(r.bottom), at + 12);
    }
  }
  static void Get(Rect& r, const std::uint8_t* at) {
    if constexpr (kStoredAsInMemory<Rect>) {
      std::memcpy(&r, at, size);
    } else {
      r = {Decode<std::int32_t>(at), Decode<std::int32_t>(at + 4), Decode<std::int32_t>(at + 8),
           Decode<std::int32_t>(at + 12)};
    }
  }
};
template <class T, std::size_t N>
struct Field<std::array<T, N>> {
  static constexpr std::size_t size = N * Field<T>::size;
  static void Put(const std::array<T, N>& values, std::uint8_t* at) {
    if constexpr (kStoredAsInMemory<T> && sizeof(values) == size) {
      std::memcpy(at, values.data(), size);
    } else {
      for (std::size_t i = 0; i < N; ++i) Field<T>::Put(values[i], at + i * Field<T>::size);
    }
  }
  static void Get(std::array<T, N>& values, const std::uint8_t* at) {
    if constexpr (kStoredAsInMemory<T> && sizeof(values) == size) {
      std::memcpy(values.data(), at, size);
    } else {
      for (std::size_t i = 0; i < N; ++i) Field<T>::Get(values[i], at + i * Field<T>::size);
    }
  }
};

// Where each of a run of fields starts.
template <class... T>
constexpr std::array<std::size_t, sizeof...(T)> FieldOffsets() {
  const std::size_t sizes[] = {Field<T>::size...};
  std::array<std::size_t, sizeof...(T)> offsets{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < sizeof...(T); ++i) {
    offsets[i] = at;
    at += sizes[i];
  }
  return offsets;
}
}  // namespace detail

class Archive {
 public:
  enum class Mode { store, load };

  // Deeper nesting of objects inside objects (groups of groups) is refused with the cause
  // "generic", when read rather than running out of stack on a hostile file, and when written,
  // so that nothing is written that cannot be read.
  static constexpr int kMaxObjectDepth = 1000;

  // The archive neither owns nor closes the stream.
  Archive(Stream& stream, Mode mode);
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool IsStoring() const { return mode_ == Mode::store; }
  bool IsLoading() const { return mode_ == Mode::load; }

  // The document that objects being read belong to; they take it from here. It is asked for
  // with the type it was given with: another type is a programming error (std::logic_error).
  template <class T>
  void SetDocument(T* document) {
    document_ = document;
    documentType_ = document ? &typeid(T) : nullptr;
  }
  template <class T>
  T* GetDocument() const {
    if (document_ == nullptr) return nullptr;
    if (*documentType_ != typeid(T)) throw std::logic_error("archive document asked for with another type");
    return static_cast<T*>(document_);
  }

  // Code page of 8-bit strings met while reading (old files); the application sets it from
  // its settings.
  int CodePage() const { return codePage_; }
  void SetCodePage(int codePage) { codePage_ = codePage; }

  // Bytes between the read position and the end of the data.
  std::uint64_t BytesLeft() const;
  void Flush();

  // Blocks of bytes. Read returns fewer bytes at the end of the data, as some records read a
  // block and decide themselves whether a short one is an error; ReadExact throws end of file.
  void Write(const void* data, std::size_t size) {
    // Straight into the room the stream holds when it has it.
    if (IsStoring() && size <= stream_.WriteRoom()) {
      if (size > 0) std::memcpy(stream_.WriteBytes(), data, size);
      stream_.Wrote(size);
      return;
    }
    WriteThroughStream(data, size);
  }
  std::size_t Read(void* buffer, std::size_t size);
  void ReadExact(void* buffer, std::size_t size);
  // The next `size` bytes, read past: where the stream holds them, in place (valid until the
  // next read), else copied into `scratch` (at least `size` bytes). End of file when fewer are
  // left.
  const std::uint8_t* ReadBlock(std::uint8_t* scratch, std::size_t size) {
    // (the fields of an object's record are read this way: see ReadFields)
    if (IsLoading() && stream_.Buffered() >= size) {
      const std::uint8_t* bytes = stream_.BufferedBytes();
      stream_.Consume(size);
      return bytes;
    }
    ReadExact(scratch, size);
    return scratch;
  }

  // Values, little-endian, in their own size: BYTE uint8_t, WORD uint16_t, LONG int32_t,
  // DWORD uint32_t, LONGLONG int64_t, float, double.
  template <detail::ArchiveScalar T>
  Archive& operator<<(T value) {
    // Straight into the room the stream holds when it has it; through a write otherwise.
    if (IsStoring() && stream_.WriteRoom() >= sizeof(T)) {
      detail::Encode(value, stream_.WriteBytes());
      stream_.Wrote(sizeof(T));
      return *this;
    }
    std::uint8_t bytes[sizeof(T)];
    detail::Encode(value, bytes);
    Write(bytes, sizeof(T));
    return *this;
  }
  template <detail::ArchiveScalar T>
  Archive& operator>>(T& value) {
    // Straight from the bytes the stream holds when it has them; through a read otherwise.
    if (IsLoading() && stream_.Buffered() >= sizeof(T)) {
      value = detail::Decode<T>(stream_.BufferedBytes());
      stream_.Consume(sizeof(T));
      return *this;
    }
    std::uint8_t bytes[sizeof(T)];
    ReadExact(bytes, sizeof(T));
    value = detail::Decode<T>(bytes);
    return *this;
  }
  // A run of fixed-size fields (values, points, rectangles, arrays of them), as each would be
  // written or read on its own, but put together at offsets known when compiling and moved with
  // one call: a large label holds hundreds of thousands of object records, and a stream check
  // and update per field cost more than the fields. Always inlined: as a call, every field's
  // address went through the stack, which cost as much as moving the fields.
  template <class... T>
  [[gnu::always_inline]] void WriteFields(const T&... values) {
    constexpr auto offsets = detail::FieldOffsets<T...>();
    constexpr std::size_t size = (detail::Field<T>::size + ...);
    // Straight into the room the stream holds when it has it.
    const bool inPlace = IsStoring() && stream_.WriteRoom() >= size;
    std::uint8_t scratch[size];
    std::uint8_t* bytes = inPlace ? stream_.WriteBytes() : scratch;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (detail::Field<T>::Put(values, bytes + offsets[I]), ...);
    }(std::index_sequence_for<T...>{});
    if (inPlace) {
      stream_.Wrote(size);
    } else {
      Write(scratch, size);
    }
  }
  // End of file when fewer bytes are left than the fields take; none of them is set then.
  template <class... T>
  [[gnu::always_inline]] void ReadFields(T&... values) {
    constexpr auto offsets = detail::FieldOffsets<T...>();
    constexpr std::size_t size = (detail::Field<T>::size + ...);
    std::uint8_t scratch[size];
    const std::uint8_t* bytes = ReadBlock(scratch, size);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (detail::Field<T>::Get(values, bytes + offsets[I]), ...);
    }(std::index_sequence_for<T...>{});
  }

  // A C++ bool has no stored size of its own; the stored BOOL is 4 bytes: WriteBool/ReadBool.
  Archive& operator<<(bool) = delete;
  Archive& operator>>(bool&) = delete;
  void WriteBool(bool value) { *this << std::int32_t{value ? 1 : 0}; }
  bool ReadBool();

  // Points (8 bytes), sizes (8) and rectangles (16: left, top, right, bottom) as 32-bit values.
  Archive& operator<<(const Point& p) { return *this << std::int32_t(p.x) << std::int32_t(p.y); }
  Archive& operator<<(const Size& s) { return *this << std::int32_t(s.cx) << std::int32_t(s.cy); }
  Archive& operator<<(const Rect& r);
  Archive& operator>>(Point& p);
  Archive& operator>>(Size& s);
  Archive& operator>>(Rect& r);

  // Counts of lists and arrays: a WORD, or 0xFFFF and a DWORD, or 0xFFFFFFFF and 8 bytes more.
  void WriteCount(std::uint64_t count);
  // Refuses (end of file) a count of more elements than the bytes left could hold, each taking
  // at least minElementSize bytes (0: no check).
  std::uint64_t ReadCount(std::size_t minElementSize = 1);

  // Strings are written in the UTF-16 form; the 8-bit form of old files is read as well, in
  // CodePage().
  void WriteString(std::u16string_view text);
  std::u16string ReadString();
  // Reads into `text` in place, in the room it already has: a record's strings are read into
  // its members without a string made and moved for each. `text` is left as it was when the
  // read fails.
  void ReadString(std::u16string& text);
  Archive& operator<<(std::u16string_view text) {
    WriteString(text);
    return *this;
  }
  // Without this a literal would take the (deleted) bool overload.
  Archive& operator<<(const char16_t* text) { return *this << std::u16string_view(text); }
  Archive& operator>>(std::u16string& text) {
    ReadString(text);
    return *this;
  }

  // Objects. The first time an object is written its class (the first time) and its data go
  // out; later it is written as a reference to its index.
  void WriteObject(const Object* object);

  // What one object reference read: nothing (null), a new object (owned set: the caller takes
  // it), or an object read earlier in this archive (owned empty; object is owned elsewhere).
  struct LoadedObject {
    std::unique_ptr<Object> owned;
    Object* object = nullptr;
  };
  // Reads one object reference. With an expected class, an object of another class is "bad
  // class" (a new one is refused before it is created). The archive remembers every object it
  // hands out to resolve later references: keep them alive while the archive still reads.
  [[nodiscard]] LoadedObject ReadObject(const RuntimeClass* expected);
  // A new object or null; a reference to an object read earlier is "bad index", as that object
  // already has an owner.
  [[nodiscard]] std::unique_ptr<Object> ReadOwnedObject(const RuntimeClass* expected);
  template <class T>
  [[nodiscard]] std::unique_ptr<T> ReadOwned() {
    std::unique_ptr<Object> object = ReadOwnedObject(&T::runtimeClass);
    // The class record was checked against T, and the class macros check that each recorded
    // base is a real base, so the cast is sound.
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
  }

  // While an object reads itself: the schema stored with its class. A versionable class reads
  // older layouts by it. Empty outside of reading an object.
  std::optional<std::uint16_t> ObjectSchema() const { return objectSchema_; }

  // An object list: its count, then each element as an object reference. Elements are raw or
  // smart pointers.
  template <class List>
  void WriteObjectList(const List& list) {
    WriteCount(static_cast<std::uint64_t>(std::size(list)));
    for (const auto& element : list) WriteObject(std::to_address(element));
  }
  // Appends the elements of a stored object list to `list`, a container of
  // std::unique_ptr<T>; elements read before an error stay in it. Every element must be a new
  // object of class T or a class derived from it (else "bad class"), or null (kept as null; the
  // caller decides whether a null element is an error); a reference to an object read before is
  // "bad index", so that no object ends up in two lists.
  template <class List>
  void ReadObjectList(List& list) {
    using Element = typename List::value_type::element_type;
    std::uint64_t count = ReadCount(2);
    // Room for the elements and their entries at once, instead of growing by copying into fresh
    // memory as a large label is read: the count was checked against the bytes left (two at least
    // for each element), so the room stays in proportion to the data, and memory the elements
    // never fill is never touched.
    if constexpr (requires { list.reserve(std::size_t{}); }) list.reserve(list.size() + static_cast<std::size_t>(count));
    ReserveLoadEntries(count);
    for (; count > 0; --count) list.push_back(ReadOwned<Element>());
  }

 private:
  struct LoadEntry {
    enum class Kind : std::uint8_t { null, classRecord, object, gone };
    Kind kind;
    std::uint16_t schema;  // stored schema of a class record
    // One entry for each class and object of a large label: two words, not three.
    union {
      const RuntimeClass* cls;  // of a class record
      Object* object;           // of an object
    };
  };

  void CheckStoring() const;
  void WriteThroughStream(const void* data, std::size_t size);
  void CheckLoading() const;
  void CheckMapCount(std::uint64_t nextIndex) const;
  // Room for `more` entries of the load map; it still grows by doubling, as lists inside lists
  // ask for a little more each.
  void ReserveLoadEntries(std::uint64_t more);
  // A string in any form, field by field.
  [[gnu::noinline]] void ReadStringField(std::u16string& text);
  void WriteClass(const RuntimeClass& cls);
  const LoadEntry& ReadClassRecord();
  std::unique_ptr<Object> ReadNewObject(const LoadEntry& classEntry);
  LoadedObject Load(const RuntimeClass* expected, bool allowReference);

  Stream& stream_;
  Mode mode_;
  int codePage_ = kCodePageWestern;
  void* document_ = nullptr;
  const std::type_info* documentType_ = nullptr;

  // Storing: index of every class and object written, classes apart (each object asks for its
  // class, and those few stay at hand in a small table of their own). Loading: what each index
  // stands for (index 0 is null). Both count from 1 in the order of first appearance.
  PointerIndex storeClasses_;
  WrittenIndex storeObjects_;
  std::uint32_t storeCount_ = 1;
  std::vector<LoadEntry> loadMap_;

  std::optional<std::uint16_t> objectSchema_;
  int depth_ = 0;
};

}  // namespace plat
