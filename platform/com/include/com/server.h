#pragma once
// The library side of object creation: a library carries its type library as the exported text
// `ComTypeLibrary` (one line per type: "coclass <name> <{guid}>" or "interface <name> <{guid}>"),
// and exports DllGetClassObject, which hands out a class factory for a class identifier.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "com/guid.h"
#include "com/object.h"

#define COM_EXPORT extern "C" __attribute__((visibility("default"), used))

namespace com {

inline constexpr std::string_view kIID_IClassFactory = "{00000001-0000-0000-C000-000000000046}";
inline constexpr std::string_view kIID_IUnknown = "{00000000-0000-0000-C000-000000000046}";

enum class TypeKind { CoClass = 5, Interface = 3, Dispatch = 4 };

struct TypeInfo {
  std::string name;
  TypeKind kind;
  Guid guid;
};

// Parses the text of a type library; lines that do not parse are ignored.
std::vector<TypeInfo> ParseTypeLibrary(std::string_view text);

// A class factory handed out by DllGetClassObject; the receiver ends its use with Release().
class ClassFactory {
 public:
  // Creates an instance; returns hr::Ok and sets `out`, or a failure code.
  virtual int32_t CreateInstance(const Guid& iid, ObjectPtr& out) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~ClassFactory() = default;
};

struct ClassEntry {
  std::string_view name;
  ObjectPtr (*create)();
};

// The body of a library's DllGetClassObject: finds the class of `clsid` in the library's type
// library text and the creator of that class name in `classes`.
int32_t GetClassObject(std::string_view typeLibrary, std::span<const ClassEntry> classes, const Guid* clsid,
                       const Guid* iid, void** factory);

}  // namespace com
