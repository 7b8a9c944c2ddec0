#pragma once
// Early binding. Beside its methods by name, an object may implement interfaces: classes of pure
// virtual methods that the object's class and its callers both compile against, as a program
// compiled against a component's declared class calls it through its vtable. Nothing is linked
// across the boundary: the object still comes from its library's class factory, and only the
// declaration is shared.
//
// An interface I declares its identifier, the interface line of the library's type library:
//   static constexpr std::string_view kIID = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
// A class offers it by deriving from I and answering QueryInterface (ImplementsInterfaces below);
// a caller asks with QueryInterface<I>(object) and gets nullptr when the object does not implement
// it (another class, or a stand-in reached by name only), and then calls by name. Both ways reach
// the same member functions, so they give the same answers.
#include <memory>
#include <string_view>

#include "com/guid.h"
#include "com/object.h"

namespace com {

// The identifier of interface I, parsed once.
template <class I>
const Guid& InterfaceId() {
  static const Guid id = [] {
    const auto g = GuidFromString(I::kIID);
    return g ? *g : Guid{};
  }();
  return id;
}

// The object's interface I, or nullptr when it has none (or there is no object).
template <class I>
I* QueryInterface(Object* object) {
  return object ? static_cast<I*>(object->QueryInterface(InterfaceId<I>())) : nullptr;
}
template <class I>
I* QueryInterface(const ObjectPtr& object) {
  return QueryInterface<I>(object.get());
}

// The body of QueryInterface for a class C that derives from the interfaces I...
template <class C, class... I>
void* ImplementsInterfaces(C& self, const Guid& iid) {
  void* found = nullptr;
  ((found = found ? found : (iid == InterfaceId<I>() ? static_cast<void*>(static_cast<I*>(&self)) : nullptr)), ...);
  return found;
}

// Interface I of the object held in a slot that its owner may fill, replace or empty at any time:
// asked again only when the slot holds another object than at the last look. It does not keep the
// object alive; an object that has gone is never answered for.
//
// The object of the last look is known by its address and its ownership: the weak reference keeps
// that ownership record from being reused while the view exists, so a slot that holds an object
// with the same address and the same ownership holds that very object, alive (the slot owns it).
// A look at an unchanged slot is thus two comparisons, without touching the reference counts.
template <class I>
class InterfaceOf {
 public:
  I* Of(const ObjectPtr& object) {
    if (object.get() != raw_ || !SameOwner(object)) {
      raw_ = object.get();
      seen_ = object;
      typed_ = QueryInterface<I>(object);
    }
    return typed_;
  }

 private:
  bool SameOwner(const ObjectPtr& object) const { return !seen_.owner_before(object) && !object.owner_before(seen_); }

  const Object* raw_ = nullptr;
  std::weak_ptr<Object> seen_;
  I* typed_ = nullptr;
};

}  // namespace com
