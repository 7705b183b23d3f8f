#pragma once
// A small document shaped like a label file or clipboard data: a title, an owned object list
// with groups, links and versioned objects, a selection of references, and a trailer. Shared
// by the fuzz target and the program that writes its seeds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/archive.h"

namespace plat::fuzz {

class FuzzItem : public Object {
  PLAT_DYNAMIC(FuzzItem, Object)
};

class FuzzLeaf : public FuzzItem {
  PLAT_SERIAL(FuzzLeaf, FuzzItem, 0)
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) {
      ar << value << position << name << scale;
      ar.WriteBool(flag);
      ar.Write(corners, sizeof corners);
      return;
    }
    ar >> value >> position >> name >> scale;
    flag = ar.ReadBool();
    ar.Read(corners, sizeof corners);  // a short block is taken as it is
  }
  std::int32_t value = 0;
  Rect position;
  std::u16string name;
  double scale = 0;
  bool flag = false;
  std::uint8_t corners[8] = {};
};

class FuzzGroup : public FuzzItem {
  PLAT_SERIAL(FuzzGroup, FuzzItem, 1)
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteObjectList(members);
      ar << state;
    } else {
      ar.ReadObjectList(members);
      ar >> state;
    }
  }
  std::vector<std::unique_ptr<FuzzItem>> members;
  std::uint16_t state = 0;
};

class FuzzLink : public FuzzItem {
  PLAT_SERIAL(FuzzLink, FuzzItem, 0)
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

// Keeps going after a damaged child, as a lenient reader might.
class FuzzTolerant : public FuzzItem {
  PLAT_SERIAL(FuzzTolerant, FuzzItem, 0)
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteObject(child.get());
      return;
    }
    try {
      child = ar.ReadOwned<FuzzItem>();
    } catch (const ArchiveException&) {
      child.reset();
    }
  }
  std::unique_ptr<FuzzItem> child;
};

class FuzzVersioned : public FuzzItem {
  PLAT_SERIAL_VERSIONABLE(FuzzVersioned, FuzzItem, 2)
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) {
      ar << count << label;
      return;
    }
    ar >> count;
    if (ar.ObjectSchema().value_or(0) >= 1) ar >> label;
  }
  std::uint32_t count = 0;
  std::u16string label;
};

// Stored, but never a FuzzItem: a list of items must refuse it.
class FuzzForeign : public Object {
  PLAT_SERIAL(FuzzForeign, Object, 0)
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) ar << value;
    else ar >> value;
  }
  std::int64_t value = 0;
};

struct FuzzDocument {
  std::u16string title;
  std::vector<std::unique_ptr<FuzzItem>> items;
  std::vector<Object*> selection;                // refers to items or to extras
  std::vector<std::unique_ptr<Object>> extras;   // objects met first in the selection
  std::uint32_t trailer = 0;

  void Write(Archive& ar) const {
    ar << title;
    ar.WriteObjectList(items);
    ar.WriteObjectList(selection);
    ar << trailer;
  }

  void Read(Archive& ar) {
    title = ar.ReadString();
    ar.ReadObjectList(items);
    for (std::uint64_t n = ar.ReadCount(2); n > 0; --n) {
      Archive::LoadedObject loaded = ar.ReadObject(&FuzzItem::runtimeClass);
      selection.push_back(loaded.object);
      if (loaded.owned) extras.push_back(std::move(loaded.owned));
    }
    ar >> trailer;
  }
};

}  // namespace plat::fuzz
