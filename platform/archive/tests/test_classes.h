#pragma once
// Small stored classes for the archive tests, and a builder for expected bytes written by hand.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/archive.h"

namespace plat::test {

// Every test object counts itself, so that a test can show that nothing leaked or was freed
// twice after an error.
inline int liveObjects = 0;

class Counted : public Object {
  PLAT_DYNAMIC(Counted, Object)
  Counted() { ++liveObjects; }
  Counted(const Counted&) : Object() { ++liveObjects; }
  ~Counted() override { --liveObjects; }
};

class TestA : public Counted {
  PLAT_SERIAL(TestA, Counted, 1)
  TestA() = default;
  explicit TestA(std::int32_t v) : value(v) {}
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) ar << value;
    else ar >> value;
  }
  std::int32_t value = 0;
};

class TestB : public Counted {
  PLAT_SERIAL(TestB, Counted, 2)
  TestB() = default;
  TestB(std::uint16_t f, std::u16string n) : flags(f), name(std::move(n)) {}
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) ar << flags << name;
    else ar >> flags >> name;
  }
  std::uint16_t flags = 0;
  std::u16string name;
};

// Owns its members, as a group of drawing objects does.
class TestGroup : public Counted {
  PLAT_SERIAL(TestGroup, Counted, 0)
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) ar.WriteObjectList(members);
    else ar.ReadObjectList(members);
  }
  std::vector<std::unique_ptr<Counted>> members;
};

// Field `extra` arrived with schema 2; older data lacks it.
class TestVersioned : public Counted {
  PLAT_SERIAL_VERSIONABLE(TestVersioned, Counted, 3)
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) {
      ar << value << extra;
      return;
    }
    seenSchema = ar.ObjectSchema().value_or(0xFFFF);
    ar >> value;
    if (seenSchema >= 2) ar >> extra;
  }
  std::int32_t value = 0;
  std::int32_t extra = 0;
  std::uint16_t seenSchema = 0xFFFF;
};

// Points at an object without owning it, unless the data held a new object there.
class TestLink : public Counted {
  PLAT_SERIAL(TestLink, Counted, 0)
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteObject(target);
      return;
    }
    Archive::LoadedObject loaded = ar.ReadObject(nullptr);
    target = loaded.object;
    owned = std::move(loaded.owned);
  }
  Object* target = nullptr;
  std::unique_ptr<Object> owned;
};

// Reads a child and carries on when the child is damaged, then reads a link.
class TestTolerant : public Counted {
  PLAT_SERIAL(TestTolerant, Counted, 0)
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteObject(child.get());
      ar.WriteObject(link.get());
      return;
    }
    try {
      child = ar.ReadOwned<Counted>();
    } catch (const ArchiveException&) {
      childFailed = true;
    }
    link = ar.ReadOwned<TestLink>();
  }
  std::unique_ptr<Counted> child;
  std::unique_ptr<TestLink> link;
  bool childFailed = false;
};

struct TestDocument {
  int id = 0;
};

class TestDocAware : public Counted {
  PLAT_SERIAL(TestDocAware, Counted, 0)
  void Serialize(Archive& ar) override {
    if (ar.IsLoading()) document = ar.GetDocument<TestDocument>();
  }
  TestDocument* document = nullptr;
};

// Stored, but not one of the Counted family.
class TestOther : public Object {
  PLAT_SERIAL(TestOther, Object, 0)
  TestOther() { ++created; }
  static inline int created = 0;
};

// Has a record for kind-of tests but is never stored.
class NotStored : public Object {
  PLAT_DYNAMIC(NotStored, Object)
};

// The cause of the archive exception that fn throws; none when it throws nothing.
inline ArchiveCause CauseOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ArchiveException& e) {
    return e.cause();
  }
  return ArchiveCause::none;
}

// Expected bytes, spelled out field by field in the test.
struct Bytes {
  std::vector<std::uint8_t> data;

  Bytes& u8(std::uint8_t v) {
    data.push_back(v);
    return *this;
  }
  Bytes& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Bytes& u64(std::uint64_t v) { return u32(v & 0xFFFFFFFF).u32(v >> 32); }
  Bytes& chars(std::string_view s) {
    data.insert(data.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& units(std::u16string_view s) {
    for (char16_t c : s) u16(c);
    return *this;
  }
  Bytes& fill(std::size_t n, std::uint8_t v) {
    data.insert(data.end(), n, v);
    return *this;
  }
  // A new-class record: tag, schema, name length, name.
  Bytes& newClass(std::uint16_t schema, std::string_view name) {
    return u16(0xFFFF).u16(schema).u16(static_cast<std::uint16_t>(name.size())).chars(name);
  }
};

}  // namespace plat::test
