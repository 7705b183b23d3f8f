// Run-time class records: names, kind-of tests and creation by name.

#include <gtest/gtest.h>

#include "platform/archive/object.h"
#include "platform/archive/tests/test_classes.h"

namespace plat {
namespace {

using namespace test;

// Checks the run-time class records: their fields, lookup by name, the walk along base classes and
// creation of objects. Records are compared by address, so each class must have a single record,
// whichever way it is reached. The creation test relies on a live-object counter shared with the
// test classes.
TEST(ObjectTest, ClassRecordsDescribeTheDeclaredClasses) {
  const RuntimeClass* a = RuntimeClassOf<TestA>();
  EXPECT_STREQ(a->name, "TestA");
  EXPECT_EQ(a->schema, 1);
  EXPECT_FALSE(a->versionable);
  EXPECT_EQ(a->base, RuntimeClassOf<Counted>());
  EXPECT_EQ(RuntimeClassOf<Counted>()->base, RuntimeClassOf<Object>());
  EXPECT_TRUE(RuntimeClassOf<TestVersioned>()->versionable);
  EXPECT_STREQ(RuntimeClassOf<Object>()->name, "CObject");
}

TEST(ObjectTest, LookupByExactName) {
  EXPECT_EQ(RuntimeClass::FromName("TestA"), RuntimeClassOf<TestA>());
  EXPECT_EQ(RuntimeClass::FromName("TestGroup"), RuntimeClassOf<TestGroup>());
  EXPECT_EQ(RuntimeClass::FromName("Counted"), RuntimeClassOf<Counted>());
  EXPECT_EQ(RuntimeClass::FromName("testa"), nullptr);
  EXPECT_EQ(RuntimeClass::FromName("TestA "), nullptr);
  // The root has a record with this name, yet lookup does not return it; Counted is found although
  // it cannot be created.
  EXPECT_EQ(RuntimeClass::FromName("CObject"), nullptr);
  EXPECT_EQ(RuntimeClass::FromName(""), nullptr);
}

TEST(ObjectTest, KindOfFollowsBaseClasses) {
  TestA a;
  // Going through the root type shows that the record follows the object's real class, not the
  // reference's.
  const Object& object = a;
  EXPECT_EQ(object.GetRuntimeClass(), RuntimeClassOf<TestA>());
  EXPECT_TRUE(object.IsKindOf(RuntimeClassOf<TestA>()));
  EXPECT_TRUE(object.IsKindOf(RuntimeClassOf<Counted>()));
  EXPECT_TRUE(object.IsKindOf(RuntimeClassOf<Object>()));
  EXPECT_FALSE(object.IsKindOf(RuntimeClassOf<TestB>()));
  EXPECT_FALSE(object.IsKindOf(RuntimeClassOf<TestOther>()));
  // The relation runs only from derived to base.
  EXPECT_FALSE(RuntimeClassOf<Counted>()->IsDerivedFrom(RuntimeClassOf<TestA>()));
}

TEST(ObjectTest, OnlySerialClassesAreCreatedByName) {
  // Reset first, since objects of other tests may have changed the shared counter.
  liveObjects = 0;
  {
    std::unique_ptr<Object> created = RuntimeClass::FromName("TestB")->CreateObject();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRuntimeClass(), RuntimeClassOf<TestB>());
    EXPECT_EQ(liveObjects, 1);
  }
  EXPECT_EQ(liveObjects, 0) << "deleting through the root destroys the whole object";
  EXPECT_FALSE(RuntimeClassOf<Counted>()->IsSerializable());
  // A class that cannot be created yields null, so callers must test the result.
  EXPECT_EQ(RuntimeClassOf<Counted>()->CreateObject(), nullptr);
  EXPECT_EQ(RuntimeClassOf<NotStored>()->CreateObject(), nullptr);
  EXPECT_EQ(RuntimeClassOf<Object>()->CreateObject(), nullptr);
}

}  // namespace
}  // namespace plat
