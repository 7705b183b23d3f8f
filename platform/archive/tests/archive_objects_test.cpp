// Object references, class records and object lists against bytes spelled out by hand, and the
// refusals that keep hostile data from creating objects with two owners or none.

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"
#include "platform/archive/tests/test_classes.h"

namespace plat {
namespace {

using test::Bytes;
using test::CauseOf;
using test::Counted;
using test::TestA;
using test::TestB;
using test::TestGroup;

// The locals of a test body are destroyed before TearDown runs, so a count other than 0 there
// means that reading or refusing an object left one behind or freed one twice. SetUp resets the
// counter so that one failing test does not spoil the next.
class ArchiveObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::liveObjects = 0; }
  void TearDown() override { EXPECT_EQ(test::liveObjects, 0) << "objects leaked or freed twice"; }
};

// [A, B, null, another A, B again]. Indices: class A 1, the first A 2, class B 3, B 4, the
// second A 5 (its class by index 1); the last element refers to index 4.
std::vector<std::uint8_t> GoldenList() {
  // The list starts with its count as a WORD. A tag with bit 0x8000 set names a class by index and
  // is followed by a new object's fields, so 0x8001 is another object of class 1; a tag without
  // the bit refers to an object already met, and 0 is null. The value -1 appears as 0xFFFFFFFF.
  return Bytes()
      .u16(5)
      .newClass(1, "TestA").u32(7)
      .newClass(2, "TestB").u16(0x0102).u8(0xFF).u16(0xFFFE).u8(2).units(u"hi")
      .u16(0x0000)
      .u16(0x8001).u32(0xFFFFFFFF)
      .u16(0x0004)
      .data;
}

TEST_F(ArchiveObjectsTest, ListWithClassRecordsNullAndReferenceHasExactTags) {
  TestA a(7), a2(-1);
  TestB b(0x0102, u"hi");
  // The same address of b stands in the list twice; the second time it must come out as the
  // two-byte reference 0x0004 and not as another copy of its fields.
  const std::vector<const Object*> list{&a, &b, nullptr, &a2, &b};
  MemoryFile file;
  Archive out(file, Archive::Mode::store);
  out.WriteObjectList(list);
  // The archive is still open and has not been flushed, so this also needs what it wrote to be in
  // the file's block already.
  EXPECT_EQ(file.Detach(), GoldenList());
}

TEST_F(ArchiveObjectsTest, ReadingTheListHandsOutEachObjectOnce) {
  MemoryFile file(GoldenList());
  Archive ar(file, Archive::Mode::load);
  // The count and the elements are read one by one because the golden list ends in a reference,
  // which ReadObjectList into owning pointers refuses.
  ASSERT_EQ(ar.ReadCount(2), 5u);
  std::vector<Archive::LoadedObject> read;
  for (int i = 0; i < 5; ++i) read.push_back(ar.ReadObject(RuntimeClassOf<Counted>()));
  EXPECT_EQ(ar.BytesLeft(), 0u);

  // ASSERT rather than EXPECT: the cast below dereferences the object, which would be null after a
  // failed read.
  ASSERT_TRUE(read[0].owned);
  EXPECT_EQ(static_cast<TestA*>(read[0].object)->value, 7);
  ASSERT_TRUE(read[1].owned);
  EXPECT_EQ(static_cast<TestB*>(read[1].object)->name, u"hi");
  EXPECT_EQ(static_cast<TestB*>(read[1].object)->flags, 0x0102);
  EXPECT_EQ(read[2].object, nullptr);
  EXPECT_FALSE(read[2].owned);
  ASSERT_TRUE(read[3].owned);
  EXPECT_EQ(static_cast<TestA*>(read[3].object)->value, -1);
  EXPECT_FALSE(read[4].owned) << "a reference is not a second owner";
  EXPECT_EQ(read[4].object, read[1].object);
  // Five elements less the null and the reference leave three objects alive.
  EXPECT_EQ(test::liveObjects, 3);
}

TEST_F(ArchiveObjectsTest, OwnedListRefusesAReferenceAndKeepsWhatWasRead) {
  MemoryFile file(GoldenList());
  Archive ar(file, Archive::Mode::load);
  std::vector<std::unique_ptr<Counted>> list;
  // The fifth element is the tag 0x0004. Its object already belongs to list[1], and a second
  // unique_ptr to it would delete it twice.
  EXPECT_EQ(CauseOf([&] { ar.ReadObjectList(list); }), ArchiveCause::badIndex);
  // The elements before the refused one stay in the list, the null included, and their owners free
  // them as usual.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]->GetRuntimeClass(), RuntimeClassOf<TestA>());
  EXPECT_EQ(list[1]->GetRuntimeClass(), RuntimeClassOf<TestB>());
  EXPECT_EQ(list[2], nullptr);
  EXPECT_EQ(static_cast<TestA*>(list[3].get())->value, -1);
}

TEST_F(ArchiveObjectsTest, ReferencesToOwnedObjectsAreLegalOutsideOwnedLists) {
  // An owned list and then a second list of references into it, as a selection would be.
  auto a = std::make_unique<TestA>(1);
  auto b = std::make_unique<TestB>(2, u"x");
  MemoryFile file;
  {
    std::vector<std::unique_ptr<Counted>> objects;
    objects.push_back(std::move(a));
    objects.push_back(std::move(b));
    Archive out(file, Archive::Mode::store);
    out.WriteObjectList(objects);
    // Raw pointers to objects already written, in reverse order. TestA has index 2 and TestB index
    // 4, so this list is stored as a count of 2 and the tags 4 and 2, with no fields.
    out.WriteObjectList(std::vector<Counted*>{objects[1].get(), objects[0].get()});
  }
  // Writing left the position at the end of the data; the reader starts from wherever the stream
  // stands.
  file.Seek(0);
  Archive in(file, Archive::Mode::load);
  std::vector<std::unique_ptr<Counted>> objects;
  in.ReadObjectList(objects);
  // The second list is read by count and single objects, since its elements own nothing.
  ASSERT_EQ(in.ReadCount(2), 2u);
  EXPECT_EQ(in.ReadObject(RuntimeClassOf<Counted>()).object, objects[1].get());
  // Asks for TestA rather than the common base: the class of a referenced object is checked
  // against the narrower request too.
  EXPECT_EQ(in.ReadObject(RuntimeClassOf<TestA>()).object, objects[0].get());
}

TEST_F(ArchiveObjectsTest, BigTagsPastIndex0x7FFE) {
  // Class A takes index 1, so the A objects take 2 .. 0x7FFF.
  constexpr std::size_t n = 0x7FFE;
  std::vector<std::unique_ptr<TestA>> as;
  // Element i gets index i + 2, because the class record takes 1 before the first object. The last
  // one, i = 0x7FFD, therefore gets 0x7FFF.
  for (std::size_t i = 0; i < n; ++i) as.push_back(std::make_unique<TestA>(static_cast<std::int32_t>(i)));
  TestB b1(1, u""), b2(2, u"");
  TestA extra(99);

  MemoryFile file;
  Archive out(file, Archive::Mode::store);
  out.WriteObjectList(as);
  // Marks where the list ends, so that the tags written from here on can be compared without
  // spelling out the whole list.
  const std::size_t listEnd = file.Length();
  out.WriteObject(as[n - 2].get());  // index 0x7FFE: still a WORD
  out.WriteObject(as[n - 1].get());  // index 0x7FFF: big object tag
  out.WriteObject(&b1);              // class B 0x8000, object 0x8001
  out.WriteObject(&b2);              // class B by big class tag, object 0x8002
  out.WriteObject(&b2);
  out.WriteObject(&extra);           // class A by its small index, object 0x8003
  const std::vector<std::uint8_t> bytes = file.Detach();

  // 0x7FFF as a WORD announces a 32-bit tag, so index 0x7FFF itself can no longer be written
  // short. In the long form the class bit is 0x80000000: class index 0x8000 becomes 0x80008000,
  // while object 0x8002 stays 0x00008002. The short tag 0x8001 near the end means class 1, not the
  // object with index 0x8001.
  const auto tail = Bytes()
                        .u16(0x7FFE)
                        .u16(0x7FFF).u32(0x7FFF)
                        .newClass(2, "TestB").u16(1).u8(0xFF).u16(0xFFFE).u8(0)
                        .u16(0x7FFF).u32(0x80008000).u16(2).u8(0xFF).u16(0xFFFE).u8(0)
                        .u16(0x7FFF).u32(0x8002)
                        .u16(0x8001).u32(99)
                        .data;
  // Must hold before the comparison below, which reads tail.size() bytes from listEnd on.
  ASSERT_EQ(bytes.size(), listEnd + tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.begin() + static_cast<std::ptrdiff_t>(listEnd)));
  // The list itself: a count of 0x7FFE, the class record, then 0x8001 and four bytes each.
  EXPECT_EQ(listEnd, 2 + 2 + 2 + 2 + 5 + 4 + (n - 1) * 6);

  MemoryFile in(bytes);
  Archive ar(in, Archive::Mode::load);
  std::vector<std::unique_ptr<TestA>> readAs;
  ar.ReadObjectList(readAs);
  ASSERT_EQ(readAs.size(), n);
  EXPECT_EQ(readAs[n - 1]->value, static_cast<std::int32_t>(n - 1));
  // A null class asks for no particular class. Both references are read back, one in the short
  // form and one in the long.
  EXPECT_EQ(ar.ReadObject(nullptr).object, readAs[n - 2].get());
  EXPECT_EQ(ar.ReadObject(nullptr).object, readAs[n - 1].get());
  auto rb1 = ar.ReadOwned<TestB>();
  // This object's class arrives by the big class tag, which must lead to the record read just
  // before with the first TestB.
  auto rb2 = ar.ReadOwned<TestB>();
  EXPECT_EQ(rb2->flags, 2);
  EXPECT_EQ(ar.ReadObject(nullptr).object, rb2.get());
  EXPECT_EQ(ar.ReadOwned<TestA>()->value, 99);
}

TEST_F(ArchiveObjectsTest, BigTagsAreReadForSmallIndicesToo) {
  const auto bytes = Bytes()
                         .newClass(1, "TestA").u32(5)    // class 1, object 2
                         .u16(0x7FFF).u32(0x80000001).u32(6)  // class 1 by big tag, object 3
                         .u16(0x7FFF).u32(2)               // object 2
                         .data;
  // The writer would use the short tags 0x8001 and 0x0002 here; the reader must take the long
  // forms for the same indices.
  MemoryFile file(bytes);
  Archive ar(file, Archive::Mode::load);
  auto first = ar.ReadOwned<TestA>();
  auto second = ar.ReadOwned<TestA>();
  EXPECT_EQ(second->value, 6);
  EXPECT_EQ(ar.ReadObject(nullptr).object, first.get());
}

// A fixture that uses every reader: two strings, an object list with a reference, a value.
std::vector<std::uint8_t> Fixture() {
  Bytes b;
  // The bytes 0xFF and 0xFFFE mark a string of 16-bit units; the 3 after them counts units, not
  // bytes.
  b.u8(0xFF).u16(0xFFFE).u8(3).units(u"Tag");
  // Without the marker the first byte is the length and one byte per character follows. The escape
  // ends after C4 because p is not a hex digit, and that byte is U+00C4 in code page 1252.
  b.u8(4).chars("\xC4pfe");  // 8-bit, in the default code page 1252
  const auto list = GoldenList();
  b.data.insert(b.data.end(), list.begin(), list.end());
  // A plain value after the list shows whether the reader stopped exactly at the list's end.
  b.u32(0x12345678);
  return b.data;
}

// Serves both the whole fixture and its prefixes. On a prefix the read that runs out throws before
// its value is compared, so the expectations here do not fail for data that is merely short.
void ReadFixture(Archive& ar) {
  EXPECT_EQ(ar.ReadString(), u"Tag");
  EXPECT_EQ(ar.ReadString(), u"\u00c4pfe");
  std::vector<Archive::LoadedObject> read;
  // Elements are read singly, as the list ends in a reference.
  for (auto n = ar.ReadCount(2); n > 0; --n) read.push_back(ar.ReadObject(nullptr));
  std::uint32_t tail;
  ar >> tail;
  EXPECT_EQ(tail, 0x12345678u);
}

TEST_F(ArchiveObjectsTest, EveryProperPrefixIsEndOfFile) {
  const auto bytes = Fixture();
  {
    // The whole fixture must first read to its last byte; otherwise a prefix could fail for a
    // reason other than its length.
    MemoryFile file(bytes);
    Archive ar(file, Archive::Mode::load);
    ReadFixture(ar);
    EXPECT_EQ(ar.BytesLeft(), 0u);
  }
  // Cuts at every byte from the empty file to one byte short, and so also inside tags, class
  // names, string lengths and fields. TearDown then checks that objects read before the cut were
  // freed.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    MemoryFile file(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    Archive ar(file, Archive::Mode::load);
    EXPECT_EQ(CauseOf([&] { ReadFixture(ar); }), ArchiveCause::endOfFile) << "prefix of " << n << " bytes";
  }
}

// One damaged input: what names it in a failure message, and cause is the error that reading it
// must end with.
struct BadCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  ArchiveCause cause;
};

TEST_F(ArchiveObjectsTest, DamagedReferencesAreRefusedWithTheirCause) {
  // Indices start at 1, so 0x8000 and its long form 0x80000000 name class 0, which does not exist.
  // After one TestA the class has index 1 and the object index 2; 0x8002 and 0x0001 each name the
  // wrong kind of entry. A name of 64 characters is one more than a class name may have. Counted
  // has a record but no factory, and CObject is not in the name table.
  const BadCase cases[] = {
      {"unknown class name", Bytes().newClass(0, "CNoSuchThing").u32(0).data, ArchiveCause::badClass},
      {"class name case differs", Bytes().newClass(1, "testa").u32(0).data, ArchiveCause::badClass},
      {"abstract class", Bytes().newClass(0xFFFF, "Counted").data, ArchiveCause::badClass},
      {"root class", Bytes().newClass(0xFFFF, "CObject").data, ArchiveCause::badClass},
      {"class name of 64 characters", Bytes().newClass(1, std::string(64, 'A')).data, ArchiveCause::badClass},
      {"wrong schema", Bytes().newClass(9, "TestA").u32(0).data, ArchiveCause::badSchema},
      {"reference before anything was read", Bytes().u16(0x0001).data, ArchiveCause::badIndex},
      {"class index before anything was read", Bytes().u16(0x8001).data, ArchiveCause::badIndex},
      {"class index 0", Bytes().u16(0x8000).data, ArchiveCause::badIndex},
      {"big class index 0", Bytes().u16(0x7FFF).u32(0x80000000).data, ArchiveCause::badIndex},
      {"big object index past the end", Bytes().u16(0x7FFF).u32(0x7FFFFFFF).data, ArchiveCause::badIndex},
      {"class index naming an object", Bytes().newClass(1, "TestA").u32(0).u16(0x8002).data, ArchiveCause::badIndex},
      {"object reference naming a class", Bytes().newClass(1, "TestA").u32(0).u16(0x0001).data,
       ArchiveCause::badIndex},
      {"element of a foreign class", Bytes().newClass(0, "TestOther").data, ArchiveCause::badClass},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile file(c.bytes);
    Archive ar(file, Archive::Mode::load);
    // Declared outside the lambda, so objects read before the error live on until the case ends.
    std::vector<Archive::LoadedObject> read;
    // Reads until something throws, because in some cases the damaged tag follows a sound object.
    // Damage that went unnoticed would end in endOfFile and fail the comparison.
    EXPECT_EQ(CauseOf([&] {
                while (true) read.push_back(ar.ReadObject(RuntimeClassOf<Counted>()));
              }),
              c.cause);
  }
}

TEST_F(ArchiveObjectsTest, ForeignClassIsRefusedBeforeItIsCreated) {
  // The counter is static and may hold a count from an earlier test.
  test::TestOther::created = 0;
  MemoryFile file(Bytes().u16(2).newClass(1, "TestA").u32(1).newClass(0, "TestOther").data);
  Archive ar(file, Archive::Mode::load);
  std::vector<std::unique_ptr<Counted>> list;
  EXPECT_EQ(CauseOf([&] { ar.ReadObjectList(list); }), ArchiveCause::badClass);
  // The TestA before the foreign element stays in the list.
  EXPECT_EQ(list.size(), 1u);
  // The class is compared with the requested one before its factory runs, so no constructor of an
  // unwanted class is reached.
  EXPECT_EQ(test::TestOther::created, 0);
}

TEST_F(ArchiveObjectsTest, ReferenceOfTheWrongClassIsBadClass) {
  MemoryFile file(Bytes().newClass(1, "TestA").u32(1).u16(0x0002).data);
  Archive ar(file, Archive::Mode::load);
  // Keeps the object alive, so that the reference 0x0002 that follows has a valid target and can
  // fail on its class alone.
  auto a = ar.ReadOwned<TestA>();
  EXPECT_EQ(CauseOf([&] { (void)ar.ReadObject(RuntimeClassOf<TestB>()); }), ArchiveCause::badClass);
}

TEST_F(ArchiveObjectsTest, NoObjectIsOwnedTwice) {
  // A reference is legal in itself, but not where the reader takes ownership. In the second case
  // the group has its index 2 before its members are read, so the tag finds the group while it is
  // still being built.
  const BadCase cases[] = {
      {"one object twice in a list", Bytes().u16(2).newClass(1, "TestA").u32(1).u16(0x0002).data,
       ArchiveCause::badIndex},
      // A group (index 2) whose member list names the group itself.
      {"group that contains itself", Bytes().u16(1).newClass(0, "TestGroup").u16(1).u16(0x0002).data,
       ArchiveCause::badIndex},
      // The second group's members name an object of the first group.
      {"member of two groups",
       Bytes()
           .u16(2)
           .newClass(0, "TestGroup").u16(1).newClass(1, "TestA").u32(1)  // group 2, class A 3, A 4
           .u16(0x8001).u16(1).u16(0x0004)
           .data,
       ArchiveCause::badIndex},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile file(c.bytes);
    Archive ar(file, Archive::Mode::load);
    std::vector<std::unique_ptr<Counted>> list;
    EXPECT_EQ(CauseOf([&] { ar.ReadObjectList(list); }), c.cause);
  }
}

TEST_F(ArchiveObjectsTest, ObjectDestroyedByAnErrorCannotBeReferencedLater) {
  // A tolerant reader survives a damaged child (a group whose second member has an unknown
  // class); its link then names the A inside that child, which no longer exists.
  const auto bytes = Bytes()
                         .newClass(0, "TestTolerant")                 // class 1, object 2
                         .newClass(0, "TestGroup").u16(2)             // class 3, object 4
                         .newClass(1, "TestA").u32(5)                 // class 5, object 6
                         .newClass(0, "CNoSuchThing")
                         .data;
  // The shared bytes end with the name of the unknown class. What is appended here is therefore
  // what the tolerant reader goes on with after its child has failed.
  auto withLink = Bytes{bytes};
  withLink.newClass(0, "TestLink").u16(0x0006);
  MemoryFile file(withLink.data);
  Archive ar(file, Archive::Mode::load);
  // Index 6 was given to the TestA inside the failed group. The group's destruction took that
  // object along, so the index must be refused instead of yielding a dangling pointer.
  EXPECT_EQ(CauseOf([&] { (void)ar.ReadOwned<test::TestTolerant>(); }), ArchiveCause::badIndex);

  // The class records read inside the failed child stay valid.
  auto withClass = Bytes{bytes};
  // 0x8005 names class index 5, the TestA record read inside the failed child. A class record does
  // not belong to the objects that were destroyed, so a new TestA with value 8 can be created from
  // it.
  withClass.newClass(0, "TestLink").u16(0x8005).u32(8);
  MemoryFile file2(withClass.data);
  Archive ar2(file2, Archive::Mode::load);
  auto tolerant = ar2.ReadOwned<test::TestTolerant>();
  EXPECT_TRUE(tolerant->childFailed);
  // The link read a new object rather than a reference, so it must hold it as its owner.
  ASSERT_NE(tolerant->link->owned, nullptr);
  EXPECT_EQ(static_cast<TestA*>(tolerant->link->owned.get())->value, 8);
}

TEST_F(ArchiveObjectsTest, VersionableClassAcceptsAnySchemaAndReportsIt) {
  // Covers schemas below, equal to and above 3, the one this class is written with.
  for (std::uint16_t schema : {0, 1, 2, 3, 7}) {
    SCOPED_TRACE(schema);
    auto bytes = Bytes().newClass(schema, "TestVersioned").u32(11);
    // The extra field is present from schema 2 on. The bytes must match what the object reads for
    // the schema it is told, or BytesLeft below would not be 0.
    if (schema >= 2) bytes.u32(22);
    bytes.u16(0x8001).u32(33);  // the second object of the class gets the same stored schema
    if (schema >= 2) bytes.u32(44);
    MemoryFile file(bytes.data);
    Archive ar(file, Archive::Mode::load);
    // Between objects no schema is current, before the first read as well as after the last.
    EXPECT_FALSE(ar.ObjectSchema());
    auto v = ar.ReadOwned<test::TestVersioned>();
    auto v2 = ar.ReadOwned<test::TestVersioned>();
    EXPECT_FALSE(ar.ObjectSchema());
    EXPECT_EQ(v->seenSchema, schema);
    // The tag 0x8001 carries no schema, so the archive has to remember the one stored with the
    // class record.
    EXPECT_EQ(v2->seenSchema, schema);
    EXPECT_EQ(v->extra, schema >= 2 ? 22 : 0);
    EXPECT_EQ(v2->value, 33);
    EXPECT_EQ(ar.BytesLeft(), 0u);
  }
}

TEST_F(ArchiveObjectsTest, NestedObjectsKeepTheirOwnSchema) {
  // A versioned object inside a group inside a versioned object's sibling list.
  auto group = std::make_unique<TestGroup>();
  group->members.push_back(std::make_unique<test::TestVersioned>());
  MemoryFile file;
  Archive out(file, Archive::Mode::store);
  out.WriteObject(group.get());
  // Writing, too, leaves no schema current once the outermost object is done.
  EXPECT_FALSE(out.ObjectSchema());
  file.Seek(0);
  Archive in(file, Archive::Mode::load);
  auto read = in.ReadOwned<TestGroup>();
  ASSERT_EQ(read->members.size(), 1u);
  // The member must see the 3 of its own class, not the schema of the group around it.
  EXPECT_EQ(static_cast<test::TestVersioned*>(read->members[0].get())->seenSchema, 3);
}

TEST_F(ArchiveObjectsTest, RoundTripOfNestedGroupsLinksAndNulls) {
  auto inner = std::make_unique<TestGroup>();
  inner->members.push_back(std::make_unique<TestA>(3));
  inner->members.push_back(nullptr);
  auto outer = std::make_unique<TestGroup>();
  outer->members.push_back(std::make_unique<TestB>(4, u"\u00e9t\u00e9"));
  outer->members.push_back(std::move(inner));
  auto link = std::make_unique<test::TestLink>();
  // The pointer is taken while the inner group sits in outer. Moving outer into the document below
  // moves the owning pointer, not the objects, so the target stays valid.
  link->target = static_cast<TestGroup*>(outer->members[1].get())->members[0].get();
  auto self = std::make_unique<test::TestLink>();
  // A link to itself works only if an object has its index before its fields are written or read.
  self->target = self.get();

  std::vector<std::unique_ptr<Counted>> doc;
  // The groups go first: by the time the link is stored its target has an index, and the link
  // writes a reference instead of a new object.
  doc.push_back(std::move(outer));
  doc.push_back(std::move(link));
  doc.push_back(std::move(self));
  MemoryFile file;
  Archive out(file, Archive::Mode::store);
  out.WriteObjectList(doc);
  const auto first = file.Detach();

  MemoryFile in(first);
  Archive ar(in, Archive::Mode::load);
  std::vector<std::unique_ptr<Counted>> read;
  ar.ReadObjectList(read);
  ASSERT_EQ(read.size(), 3u);
  auto& readOuter = static_cast<TestGroup&>(*read[0]);
  ASSERT_EQ(readOuter.members.size(), 2u);
  EXPECT_EQ(static_cast<TestB&>(*readOuter.members[0]).name, u"\u00e9t\u00e9");
  auto& readInner = static_cast<TestGroup&>(*readOuter.members[1]);
  ASSERT_EQ(readInner.members.size(), 2u);
  EXPECT_EQ(readInner.members[1], nullptr);
  EXPECT_EQ(static_cast<test::TestLink&>(*read[1]).target, readInner.members[0].get());
  // A target reached by reference belongs to the group, so the link must not own it as well.
  EXPECT_EQ(static_cast<test::TestLink&>(*read[1]).owned, nullptr);
  EXPECT_EQ(static_cast<test::TestLink&>(*read[2]).target, read[2].get());

  MemoryFile again;
  Archive out2(again, Archive::Mode::store);
  out2.WriteObjectList(read);
  // Writing what was read gives the same bytes, which also shows that classes, references and
  // nulls kept their order.
  EXPECT_EQ(again.Detach(), first);
}

TEST_F(ArchiveObjectsTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  auto nested = [](int depth) {
    Bytes b;
    b.newClass(0, "TestGroup");
    // Each pass adds a member count of 1 and a group of class 1, and the 0 at the end closes the
    // innermost. For depth 3 the loop runs twice, which makes three groups with the first.
    for (int i = 1; i < depth; ++i) b.u16(1).u16(0x8001);
    b.u16(0);
    return b.data;
  };
  {
    // The limit itself is still accepted; one level more, below, is refused.
    MemoryFile file(nested(Archive::kMaxObjectDepth));
    Archive ar(file, Archive::Mode::load);
    EXPECT_NE(ar.ReadOwned<TestGroup>(), nullptr);
  }
  MemoryFile file(nested(Archive::kMaxObjectDepth + 1));
  Archive ar(file, Archive::Mode::load);
  EXPECT_EQ(CauseOf([&] { (void)ar.ReadOwned<TestGroup>(); }), ArchiveCause::generic);
}

// The writer takes what the reader takes: a nesting as deep as is read is written and read
// back; one deeper is refused as it is written, before the writer's recursion goes past it.
TEST_F(ArchiveObjectsTest, DeepNestingIsRefusedAsItIsWritten) {
  const auto nested = [](int depth) {
    auto top = std::make_unique<TestGroup>();
    TestGroup* at = top.get();
    // Builds downwards in a loop, so that the depth of 100000 used below needs no recursion to set
    // up.
    for (int i = 1; i < depth; ++i) at = static_cast<TestGroup*>(at->members.emplace_back(std::make_unique<TestGroup>()).get());
    return top;
  };
  // Ends a nesting a level at a time: its destructors would recurse as deep.
  const auto dismantle = [](std::unique_ptr<TestGroup> group) {
    while (group && !group->members.empty()) group.reset(static_cast<TestGroup*>(group->members.front().release()));
  };
  auto deepest = nested(Archive::kMaxObjectDepth);
  MemoryFile file;
  {
    Archive out(file, Archive::Mode::store);
    out.WriteObject(deepest.get());
    out.Flush();
  }
  file.Seek(0);
  {
    Archive in(file, Archive::Mode::load);
    auto read = in.ReadOwned<TestGroup>();
    EXPECT_NE(read, nullptr);
    // Releasing the front member before its group is reset leaves that group nothing to destroy
    // but an empty pointer, so each step goes down one level.
    dismantle(std::move(read));
  }
  dismantle(std::move(deepest));
  // One level too many checks the exact limit; 100000 checks that the writer stops there instead
  // of following the nesting to its end.
  for (const int depth : {Archive::kMaxObjectDepth + 1, 100000}) {
    auto deeper = nested(depth);
    MemoryFile refused;
    Archive out(refused, Archive::Mode::store);
    EXPECT_EQ(CauseOf([&] { out.WriteObject(deeper.get()); }), ArchiveCause::generic) << depth;
    dismantle(std::move(deeper));
  }
}

TEST_F(ArchiveObjectsTest, ObjectsReadTakeTheArchivesDocument) {
  test::TestDocument doc;
  // Two objects of one class, the second by class index 1. Neither has bytes of its own, and each
  // is read under a different document below.
  MemoryFile file(Bytes().newClass(0, "TestDocAware").u16(0x8001).data);
  Archive ar(file, Archive::Mode::load);
  EXPECT_EQ(ar.GetDocument<test::TestDocument>(), nullptr);
  ar.SetDocument(&doc);
  EXPECT_EQ(ar.ReadOwned<test::TestDocAware>()->document, &doc);
  // Sets a pointer to something other than a TestDocument. The archive must notice the type when
  // the object asks for its document, rather than hand out a wrongly typed pointer.
  ar.SetDocument(&test::liveObjects);
  EXPECT_THROW((void)ar.ReadOwned<test::TestDocAware>(), std::logic_error);
}

TEST_F(ArchiveObjectsTest, ObjectOfAClassThatCannotBeReadBackIsNotWritten) {
  test::NotStored object;
  MemoryFile file;
  Archive ar(file, Archive::Mode::store);
  // Refused while storing, with the cause a reader reports for a class it cannot create, so that
  // no file is made that cannot be loaded.
  EXPECT_EQ(CauseOf([&] { ar.WriteObject(&object); }), ArchiveCause::badClass);
}

}  // namespace
}  // namespace plat
