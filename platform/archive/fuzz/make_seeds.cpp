// Writes the seed corpus of the archive fuzz target: documents written through the archive,
// and a few spelled out by hand for what the writer never produces (8-bit strings, big tags
// for small indices, old schemas, damaged children). Run from the build:
//   make_archive_fuzz_seeds <folder>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/fuzz/fuzz_document.h"
#include "platform/archive/memory_file.h"

namespace {

using namespace plat;
using namespace plat::fuzz;

struct Bytes {
  std::vector<std::uint8_t> data;
  Bytes& u8(std::uint8_t v) { data.push_back(v); return *this; }
  Bytes& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Bytes& chars(std::string_view s) { data.insert(data.end(), s.begin(), s.end()); return *this; }
  Bytes& wide(std::u16string_view s) {
    u8(0xFF).u16(0xFFFE).u8(static_cast<std::uint8_t>(s.size()));
    for (char16_t c : s) u16(c);
    return *this;
  }
  Bytes& newClass(std::uint16_t schema, std::string_view name) {
    return u16(0xFFFF).u16(schema).u16(static_cast<std::uint16_t>(name.size())).chars(name);
  }
};

void Save(const std::filesystem::path& folder, const std::string& name, std::uint8_t codePage,
          const std::vector<std::uint8_t>& body) {
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.put(static_cast<char>(codePage));
  out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
}

std::vector<std::uint8_t> Written(const FuzzDocument& doc) {
  MemoryFile file;
  Archive ar(file, Archive::Mode::store);
  doc.Write(ar);
  return file.Detach();
}

std::unique_ptr<FuzzLeaf> Leaf(int value, std::u16string name) {
  auto leaf = std::make_unique<FuzzLeaf>();
  leaf->value = value;
  leaf->position = {value, value + 1, value + 50, value + 20};
  leaf->name = std::move(name);
  leaf->scale = value / 4.0;
  leaf->flag = value % 2 != 0;
  return leaf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);

  {  // empty document
    FuzzDocument doc;
    Save(folder, "empty", 0, Written(doc));
  }
  {  // leaves, a group with a nested group, links, a versioned object, a selection
    FuzzDocument doc;
    doc.title = u"Label \u30e9\u30d9\u30eb";
    doc.items.push_back(Leaf(1, u"first"));
    auto group = std::make_unique<FuzzGroup>();
    group->members.push_back(Leaf(2, u"in group"));
    auto inner = std::make_unique<FuzzGroup>();
    inner->members.push_back(Leaf(3, u""));
    inner->members.push_back(nullptr);
    group->members.push_back(std::move(inner));
    FuzzItem* firstLeaf = doc.items[0].get();
    doc.items.push_back(std::move(group));
    auto link = std::make_unique<FuzzLink>();
    link->target = firstLeaf;
    doc.items.push_back(std::move(link));
    auto self = std::make_unique<FuzzLink>();
    self->target = self.get();
    doc.items.push_back(std::move(self));
    auto versioned = std::make_unique<FuzzVersioned>();
    versioned->count = 7;
    versioned->label = u"v2";
    doc.items.push_back(std::move(versioned));
    auto tolerant = std::make_unique<FuzzTolerant>();
    tolerant->child = Leaf(9, u"child");
    doc.items.push_back(std::move(tolerant));
    doc.selection = {doc.items[1].get(), doc.items[0].get(), nullptr};
    doc.trailer = 0xCAFEF00D;
    Save(folder, "document", 0, Written(doc));
    Save(folder, "document_932", 1, Written(doc));
  }
  {  // a link that owns a foreign object, and a selection with a new object
    FuzzDocument doc;
    auto foreign = std::make_unique<FuzzForeign>();
    foreign->value = -5;
    auto link = std::make_unique<FuzzLink>();
    link->target = foreign.get();
    link->owned = std::move(foreign);
    doc.items.push_back(std::move(link));
    auto extra = Leaf(4, u"extra");
    doc.selection = {extra.get(), doc.items[0].get()};
    doc.extras.push_back(std::move(extra));
    Save(folder, "link_owns", 0, Written(doc));
  }
  {  // many objects of one class
    FuzzDocument doc;
    for (int i = 0; i < 40; ++i) doc.items.push_back(Leaf(i, u"n"));
    Save(folder, "many", 0, Written(doc));
  }
  // 8-bit strings in both code pages, with a WORD length.
  Save(folder, "strings_1252", 0,
       Bytes().u8(5).chars("caf\xE9\x80").u16(1).newClass(0, "FuzzLeaf").u32(1).u32(0).u32(0).u32(9).u32(9)
           .u8(0xFF).u16(300).chars(std::string(300, 'a')).u32(0).u32(0).u32(1).u32(0).u32(0).u16(0).u32(0).data);
  Save(folder, "strings_932", 1, Bytes().u8(4).chars("\x83\x89\x83\x78").u16(0).u16(0).u32(0).data);
  // Big tags for small indices: the group class (1) and the first group (2) in their long forms.
  Save(folder, "big_tags", 0,
       Bytes().wide(u"t").u16(2)
           .newClass(1, "FuzzGroup").u16(0).u16(0)
           .u16(0x7FFF).u32(0x80000001).u16(0).u16(1)
           .u16(1).u16(0x7FFF).u32(2)
           .u32(0).data);
  // Two versioned objects of the old schema 0 (no label).
  Save(folder, "old_schema", 0,
       Bytes().wide(u"").u16(2).newClass(0, "FuzzVersioned").u32(3).u16(0x8001).u32(4).u16(0).u32(0).data);
  // A tolerant object whose child group names an unknown class, then a link to the lost child.
  Save(folder, "damaged_child", 0,
       Bytes().wide(u"").u16(2)
           .newClass(0, "FuzzTolerant").newClass(1, "FuzzGroup").u16(1).newClass(0, "Unknown")
           .newClass(0, "FuzzLink").u16(0x0004)
           .u16(0).u32(0).data);
  // A group that contains itself, and a foreign object in the item list.
  Save(folder, "self_owner", 0, Bytes().wide(u"").u16(1).newClass(1, "FuzzGroup").u16(1).u16(0x0002).data);
  Save(folder, "foreign_item", 0, Bytes().wide(u"").u16(1).newClass(0, "FuzzForeign").data);
  return 0;
}
