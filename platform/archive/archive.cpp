#include "platform/archive/archive.h"

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

// Object tags: a WORD, or the big tag and a DWORD for indices that do not fit in 15 bits.
constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000;
// The format numbers no further; a file claiming more entries is damaged.
constexpr std::uint32_t kMaxMapCount = 0x3FFFFFFE;
// Longest class name a reader takes; no writer of the format makes longer ones.
constexpr std::size_t kMaxClassName = 63;

[[noreturn]] void Throw(ArchiveCause cause) { throw ArchiveException(cause); }

// `length` UTF-16LE code units at `from` into `text`, in the room it has.
void AssignUtf16(std::u16string& text, const std::uint8_t* from, std::size_t length) {
  text.resize(length);
  if constexpr (std::endian::native == std::endian::little) {
    if (length > 0) std::memcpy(text.data(), from, 2 * length);  // the stored order already
  } else {
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(from[2 * i] | (from[2 * i + 1] << 8));
  }
}

}  // namespace

Archive::Archive(Stream& stream, Mode mode) : stream_(stream), mode_(mode) {
  if (IsLoading()) loadMap_.push_back({.kind = LoadEntry::Kind::null, .schema = 0, .cls = nullptr});
}

// Inline: asked once or twice for every object read or written.
inline void Archive::CheckStoring() const {
  if (!IsStoring()) Throw(ArchiveCause::readOnly);
}

inline void Archive::CheckLoading() const {
  if (!IsLoading()) Throw(ArchiveCause::writeOnly);
}

inline void Archive::CheckMapCount(std::uint64_t nextIndex) const {
  if (nextIndex >= kMaxMapCount) Throw(ArchiveCause::badIndex);
}

std::uint64_t Archive::BytesLeft() const {
  const std::uint64_t length = stream_.Length();
  const std::uint64_t position = stream_.Position();
  return position < length ? length - position : 0;
}

void Archive::Flush() { stream_.Flush(); }

void Archive::WriteThroughStream(const void* data, std::size_t size) {
  CheckStoring();
  stream_.Write(data, size);
}

std::size_t Archive::Read(void* buffer, std::size_t size) {
  CheckLoading();
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const std::size_t n = stream_.Read(out + done, size - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

void Archive::ReadExact(void* buffer, std::size_t size) {
  if (IsLoading() && stream_.Buffered() >= size) {
    if (size > 0) std::memcpy(buffer, stream_.BufferedBytes(), size);
    stream_.Consume(size);
    return;
  }
  if (Read(buffer, size) != size) Throw(ArchiveCause::endOfFile);
}

bool Archive::ReadBool() {
  std::int32_t value;
  *this >> value;
  return value != 0;
}

Archive& Archive::operator<<(const Rect& r) {
  return *this << std::int32_t(r.left) << std::int32_t(r.top) << std::int32_t(r.right) << std::int32_t(r.bottom);
}

Archive& Archive::operator>>(Point& p) {
  std::int32_t x, y;
  *this >> x >> y;
  p = {x, y};
  return *this;
}

Archive& Archive::operator>>(Size& s) {
  std::int32_t cx, cy;
  *this >> cx >> cy;
  s = {cx, cy};
  return *this;
}

Archive& Archive::operator>>(Rect& r) {
  std::int32_t left, top, right, bottom;
  *this >> left >> top >> right >> bottom;
  r = {left, top, right, bottom};
  return *this;
}

void Archive::WriteCount(std::uint64_t count) {
  if (count < 0xFFFF) {
    *this << static_cast<std::uint16_t>(count);
    return;
  }
  *this << std::uint16_t{0xFFFF};
  if (count < 0xFFFFFFFF) {
    *this << static_cast<std::uint32_t>(count);
  } else {
    *this << std::uint32_t{0xFFFFFFFF} << count;
  }
}

void Archive::ReserveLoadEntries(std::uint64_t more) {
  const std::size_t wanted = loadMap_.size() + static_cast<std::size_t>(more);
  if (wanted > loadMap_.capacity()) loadMap_.reserve(std::max(wanted, 2 * loadMap_.capacity()));
}

std::uint64_t Archive::ReadCount(std::size_t minElementSize) {
  std::uint64_t count;
  std::uint16_t word;
  *this >> word;
  if (word != 0xFFFF) {
    count = word;
  } else {
    std::uint32_t dword;
    *this >> dword;
    if (dword != 0xFFFFFFFF) {
      count = dword;
    } else {
      *this >> count;
    }
  }
  // The stream's own bytes settle most counts without asking for the length.
  if (minElementSize > 0 && count > stream_.Buffered() / minElementSize && count > BytesLeft() / minElementSize) {
    Throw(ArchiveCause::endOfFile);
  }
  return count;
}

void Archive::WriteString(std::u16string_view text) {
  // The marker of the UTF-16 form, then the length in the shortest form that holds it.
  const std::uint64_t n = text.size();
  if (n < 0xFF) {
    WriteFields(std::uint8_t{0xFF}, std::uint16_t{0xFFFE}, static_cast<std::uint8_t>(n));
  } else if (n < 0xFFFE) {
    WriteFields(std::uint8_t{0xFF}, std::uint16_t{0xFFFE}, std::uint8_t{0xFF}, static_cast<std::uint16_t>(n));
  } else if (n < 0xFFFFFFFF) {
    WriteFields(std::uint8_t{0xFF}, std::uint16_t{0xFFFE}, std::uint8_t{0xFF}, std::uint16_t{0xFFFF},
                static_cast<std::uint32_t>(n));
  } else {
    WriteFields(std::uint8_t{0xFF}, std::uint16_t{0xFFFE}, std::uint8_t{0xFF}, std::uint16_t{0xFFFF},
                std::uint32_t{0xFFFFFFFF}, n);
  }
  if constexpr (std::endian::native == std::endian::little) {
    Write(text.data(), text.size() * 2);  // the stored order already
  } else {
    for (char16_t unit : text) *this << static_cast<std::uint16_t>(unit);
  }
}

std::u16string Archive::ReadString() {
  std::u16string text;
  ReadString(text);
  return text;
}

void Archive::ReadString(std::u16string& text) {
  // Nearly every string of a label: the UTF-16 marker, a length below 255 and the text, all held
  // by the stream; taken at once rather than field by field.
  if (IsLoading() && stream_.Buffered() >= 4) {
    const std::uint8_t* bytes = stream_.BufferedBytes();
    const std::size_t length = bytes[3];
    if (bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0xFF && length < 0xFF &&
        stream_.Buffered() - 4 >= 2 * length) {
      // Empty strings are common (a rectangle's name, a text's extra text): no call for them.
      if (length == 0) text.clear();
      else AssignUtf16(text, bytes + 4, length);
      stream_.Consume(4 + 2 * length);
      return;
    }
  }
  ReadStringField(text);
}

// Apart from the common case above, so that it does not pay for this one's room on the stack.
void Archive::ReadStringField(std::u16string& text) {
  bool wide = false;
  std::uint8_t byte;
  std::uint16_t word = 0;
  *this >> byte;
  if (byte == 0xFF) {
    *this >> word;
    if (word == 0xFFFE) {
      // The UTF-16 marker; the length follows from the start, where 0xFFFE is a plain length.
      wide = true;
      *this >> byte;
      if (byte == 0xFF) *this >> word;
    }
  }
  std::uint64_t length;
  if (byte < 0xFF) {
    length = byte;
  } else if (word < 0xFFFF) {
    length = word;
  } else {
    std::uint32_t dword;
    *this >> dword;
    if (dword < 0xFFFFFFFF) {
      length = dword;
    } else {
      *this >> length;
    }
  }

  const std::size_t unit = wide ? 2 : 1;
  const bool held = length <= stream_.Buffered() / unit;  // then the bytes are surely there
  if (!held && length > BytesLeft() / unit) Throw(ArchiveCause::endOfFile);
  if (wide && held) {
    // The text is taken where the stream holds it.
    AssignUtf16(text, stream_.BufferedBytes(), static_cast<std::size_t>(length));
    stream_.Consume(text.size() * 2);
    return;
  }
  std::string bytes(static_cast<std::size_t>(length) * unit, '\0');
  ReadExact(bytes.data(), bytes.size());
  if (!wide) {
    // Old files hold mostly plain ASCII names, which these code pages keep as they are.
    const bool asciiPage =
        codePage_ == kCodePageWestern || codePage_ == kCodePageJapanese || codePage_ == kCodePageUtf8;
    if (asciiPage && std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
      text.assign(bytes.begin(), bytes.end());
    } else {
      text = DecodeCodePage(bytes, codePage_).text;
    }
    return;
  }
  AssignUtf16(text, reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::size_t>(length));
}

void Archive::WriteClass(const RuntimeClass& cls) {
  if (const std::uint32_t index = storeClasses_.Find(&cls); index != 0) {
    if (index < kBigObjectTag) {
      *this << static_cast<std::uint16_t>(kClassTag | index);
    } else {
      *this << kBigObjectTag << (kBigClassTag | index);
    }
    return;
  }
  const std::size_t nameLength = std::strlen(cls.name);
  *this << kNewClassTag << cls.schema << static_cast<std::uint16_t>(nameLength);
  Write(cls.name, nameLength);
  CheckMapCount(storeCount_);
  storeClasses_.Insert(&cls, storeCount_++);
}

void Archive::WriteObject(const Object* object) {
  CheckStoring();
  if (object == nullptr) {
    *this << kNullTag;
    return;
  }
  if (const std::uint32_t index = storeObjects_.Find(object); index != 0) {
    if (index < kBigObjectTag) {
      *this << static_cast<std::uint16_t>(index);
    } else {
      *this << kBigObjectTag << index;
    }
    return;
  }
  const RuntimeClass& cls = *object->GetRuntimeClass();
  // A class that cannot be created by name could be written but never read back; nor could
  // objects nested deeper than a reader takes them, and the writer's own recursion stops there.
  if (!cls.IsSerializable()) Throw(ArchiveCause::badClass);
  if (depth_ >= kMaxObjectDepth) Throw(ArchiveCause::generic);
  WriteClass(cls);
  CheckMapCount(storeCount_);
  // The object takes its index before its data, so that it can refer to itself.
  storeObjects_.Insert(object, storeCount_++);
  ++depth_;
  try {
    const_cast<Object*>(object)->Serialize(*this);
  } catch (...) {
    --depth_;
    throw;
  }
  --depth_;
}

const Archive::LoadEntry& Archive::ReadClassRecord() {
  std::uint16_t schema, nameLength;
  *this >> schema >> nameLength;
  if (nameLength > kMaxClassName) Throw(ArchiveCause::badClass);
  char name[kMaxClassName];
  ReadExact(name, nameLength);
  const RuntimeClass* cls = RuntimeClass::FromName(std::string_view(name, nameLength));
  if (cls == nullptr || !cls->IsSerializable()) Throw(ArchiveCause::badClass);
  if (schema != cls->schema && !cls->versionable) Throw(ArchiveCause::badSchema);
  CheckMapCount(loadMap_.size());
  return loadMap_.emplace_back(LoadEntry{.kind = LoadEntry::Kind::classRecord, .schema = schema, .cls = cls});
}

// ReadNewObject and Load are inlined into the two readers of an object reference: taken once for
// every object read, as calls they cost more than the reference itself.
[[gnu::always_inline]] inline std::unique_ptr<Object> Archive::ReadNewObject(const LoadEntry& classEntry) {
  if (depth_ >= kMaxObjectDepth) Throw(ArchiveCause::generic);
  const RuntimeClass& cls = *classEntry.cls;
  const std::uint16_t schema = classEntry.schema;  // the entry may move as the map grows
  std::unique_ptr<Object> object = cls.CreateObject();
  CheckMapCount(loadMap_.size());
  const std::size_t index = loadMap_.size();
  loadMap_.push_back({.kind = LoadEntry::Kind::object, .schema = 0, .object = object.get()});

  const std::optional<std::uint16_t> outerSchema = objectSchema_;
  objectSchema_ = schema;
  ++depth_;
  try {
    object->Serialize(*this);
  } catch (...) {
    --depth_;
    objectSchema_ = outerSchema;
    // This object and every object read inside it are destroyed as the error unwinds (or
    // belong to them); later references to any of them must not find a dangling pointer.
    for (std::size_t i = index; i < loadMap_.size(); ++i) {
      if (loadMap_[i].kind == LoadEntry::Kind::object) {
        loadMap_[i] = {.kind = LoadEntry::Kind::gone, .schema = 0, .cls = nullptr};
      }
    }
    throw;
  }
  --depth_;
  objectSchema_ = outerSchema;
  return object;
}

[[gnu::always_inline]] inline Archive::LoadedObject Archive::Load(const RuntimeClass* expected, bool allowReference) {
  CheckLoading();
  std::uint16_t word;
  *this >> word;
  std::uint32_t tag;
  if (word == kBigObjectTag) {
    *this >> tag;
  } else {
    tag = (std::uint32_t(word & kClassTag) << 16) | (word & ~kClassTag);
  }

  if ((tag & kBigClassTag) == 0) {
    // A reference to an object read before (or null).
    if (tag == 0) return {};
    if (!allowReference) Throw(ArchiveCause::badIndex);
    if (tag >= loadMap_.size() || loadMap_[tag].kind != LoadEntry::Kind::object) Throw(ArchiveCause::badIndex);
    Object* object = loadMap_[tag].object;
    if (expected != nullptr && !object->IsKindOf(expected)) Throw(ArchiveCause::badClass);
    return {nullptr, object};
  }

  const LoadEntry* classEntry;
  if (word == kNewClassTag) {
    classEntry = &ReadClassRecord();
  } else {
    const std::uint32_t classIndex = tag & ~kBigClassTag;
    if (classIndex >= loadMap_.size() || loadMap_[classIndex].kind != LoadEntry::Kind::classRecord) {
      Throw(ArchiveCause::badIndex);
    }
    classEntry = &loadMap_[classIndex];
  }
  if (expected != nullptr && !classEntry->cls->IsDerivedFrom(expected)) Throw(ArchiveCause::badClass);
  std::unique_ptr<Object> object = ReadNewObject(*classEntry);
  Object* raw = object.get();
  return {std::move(object), raw};
}

Archive::LoadedObject Archive::ReadObject(const RuntimeClass* expected) { return Load(expected, true); }

std::unique_ptr<Object> Archive::ReadOwnedObject(const RuntimeClass* expected) {
  return std::move(Load(expected, false).owned);
}

}  // namespace plat
