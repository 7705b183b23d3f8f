#pragma once
// Run-time class records and the root class of every object that goes through an archive.
//
// Files name the class of each stored object by its class name and schema number, so reading
// needs a table from names to factories, and the drawing code tells objects apart by walking
// base classes. A class takes part with one line at the top of its body:
//
//   class CFrame : public plat::Object {
//     PLAT_SERIAL(CFrame, plat::Object, 0)        // stored with schema 0, created by name
//    public:
//     void Serialize(plat::Archive& ar) override;
//   };
//
// PLAT_SERIAL_VERSIONABLE accepts any stored schema (the object asks the archive which one it
// got); PLAT_DYNAMIC gives an abstract or non-stored class its record and kind-of test but no
// factory. Each macro leaves the access at "public".

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

namespace plat {

class Archive;
class Object;

struct RuntimeClass {
  const char* name;         // written into files: at most 63 characters
  std::uint16_t schema;     // schema written with the class; ignored without a factory
  bool versionable;         // reading accepts any stored schema
  const RuntimeClass* base;  // null for Object only
  std::unique_ptr<Object> (*factory)();  // null: cannot be created by name (abstract)

  bool IsSerializable() const { return factory != nullptr; }
  // Both asked of every object read: inline.
  bool IsDerivedFrom(const RuntimeClass* other) const {
    for (const RuntimeClass* cls = this; cls != nullptr; cls = cls->base) {
      if (cls == other) return true;
    }
    return false;
  }
  // Null when the class has no factory.
  std::unique_ptr<Object> CreateObject() const { return factory ? factory() : nullptr; }
  // A class declared with one of the macros, by its exact (case-sensitive) name; null if none.
  static const RuntimeClass* FromName(std::string_view name);
};

class Object {
 public:
  // Not in the name table and not creatable: a stored object always names its own class.
  static constexpr RuntimeClass runtimeClass{"CObject", 0xFFFF, false, nullptr, nullptr};

  virtual ~Object() = default;
  virtual const RuntimeClass* GetRuntimeClass() const { return &runtimeClass; }
  // Writes or reads the object's own fields; see Archive::IsStoring.
  virtual void Serialize(Archive&) {}

  bool IsKindOf(const RuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

 protected:
  // Copying through the root would slice; derived classes may still copy themselves.
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;
};

template <class T>
const RuntimeClass* RuntimeClassOf() {
  return &T::runtimeClass;
}

namespace detail {

template <class T>
std::unique_ptr<Object> CreateInstance() {
  return std::make_unique<T>();
}

// Enters a class into the name table when the program starts. Two different classes under one
// name would make files ambiguous, so that stops the program with a message.
struct ClassRegistration {
  explicit ClassRegistration(const RuntimeClass& cls);
};

}  // namespace detail
}  // namespace plat

#define PLAT_RUNTIME_CLASS_(cls, baseClass, schemaNumber, isVersionable, factoryFunction)          \
 public:                                                                                          \
  static_assert(sizeof(#cls) <= 64, "class names are stored with at most 63 characters");          \
  static constexpr ::plat::RuntimeClass runtimeClass{#cls, (schemaNumber), (isVersionable),        \
                                                     &baseClass::runtimeClass, (factoryFunction)}; \
  const ::plat::RuntimeClass* GetRuntimeClass() const override {                                  \
    static_assert(std::is_base_of_v<baseClass, cls> && !std::is_same_v<baseClass, cls>,            \
                  "the base named in the class record must be a base of the class");              \
    return &runtimeClass;                                                                         \
  }                                                                                               \
                                                                                                  \
 private:                                                                                         \
  static inline const ::plat::detail::ClassRegistration platClassRegistration_{runtimeClass};     \
                                                                                                  \
 public:

#define PLAT_SERIAL(cls, baseClass, schemaNumber) \
  PLAT_RUNTIME_CLASS_(cls, baseClass, schemaNumber, false, &::plat::detail::CreateInstance<cls>)
#define PLAT_SERIAL_VERSIONABLE(cls, baseClass, schemaNumber) \
  PLAT_RUNTIME_CLASS_(cls, baseClass, schemaNumber, true, &::plat::detail::CreateInstance<cls>)
#define PLAT_DYNAMIC(cls, baseClass) PLAT_RUNTIME_CLASS_(cls, baseClass, 0xFFFF, false, nullptr)
