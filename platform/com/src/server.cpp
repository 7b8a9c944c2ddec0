/*
 * Turns a class identifier into a factory for that class. GetClassObject looks the identifier up
 * in the library's type library text, matches the class name found there against the creator list,
 * and hands out a heap-allocated Factory whose CreateInstance runs the creator.
 */
#include "com/server.h"

#include <sstream>

namespace com {

std::vector<TypeInfo> ParseTypeLibrary(std::string_view text) {
  std::vector<TypeInfo> out;
  std::istringstream in{std::string(text)};
  std::string kind, name, guid;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    if (!(ls >> kind >> name >> guid)) continue;
    const auto g = GuidFromString(guid);
    if (!g) continue;
    // Interface lines are stored as Dispatch; GetClassObject passes over them, since it accepts
    // only CoClass.
    if (kind == "coclass") out.push_back({name, TypeKind::CoClass, *g});
    else if (kind == "interface") out.push_back({name, TypeKind::Dispatch, *g});
  }
  return out;
}

namespace {

class Factory final : public ClassFactory {
 public:
  explicit Factory(ObjectPtr (*create)()) : create_(create) {}
  int32_t CreateInstance(const Guid& iid, ObjectPtr& out) override {
    if (iid != *GuidFromString(kIID_IUnknown)) return hr::NoInterface;
    // An exception from the creator ends here, so the caller gets a result code instead.
    try {
      out = create_();
    } catch (...) {
      return hr::Fail;
    }
    return out ? hr::Ok : hr::Fail;
  }
  void Release() override { delete this; }

 private:
  ObjectPtr (*create_)();
};

}  // namespace

int32_t GetClassObject(std::string_view typeLibrary, std::span<const ClassEntry> classes, const Guid* clsid,
                       const Guid* iid, void** factory) {
  if (clsid == nullptr || iid == nullptr || factory == nullptr) return hr::Pointer;
  *factory = nullptr;
  if (*iid != *GuidFromString(kIID_IClassFactory)) return hr::NoInterface;
  for (const TypeInfo& t : ParseTypeLibrary(typeLibrary)) {
    if (t.kind != TypeKind::CoClass || t.guid != *clsid) continue;
    for (const ClassEntry& c : classes) {
      // Names must match in letter case too; a coclass without a creator lets the search go on to
      // later types.
      if (c.name == t.name) {
        // Handed across the library boundary as a plain handle; the caller's Release() frees it.
        *factory = static_cast<ClassFactory*>(new Factory(c.create));
        return hr::Ok;
      }
    }
  }
  return hr::ClassNotAvailable;
}

}  // namespace com
