#pragma once
// Variant: the value that crosses a late-bound call. It holds a value of one of the run time's types,
// or a reference to the caller's variable of such a type (an argument passed by reference).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "com/array.h"
#include "vb/types.h"

namespace com {

class Object;
using ObjectPtr = std::shared_ptr<Object>;
class Variant;

struct Empty {
  friend bool operator==(Empty, Empty) { return true; }
};
struct Null {
  friend bool operator==(Null, Null) { return true; }
};
// An optional argument the caller left out.
struct Missing {
  friend bool operator==(Missing, Missing) { return true; }
};
inline constexpr Missing missing{};

template <class T>
struct Ref {
  T* target;
  friend bool operator==(Ref a, Ref b) { return a.target == b.target; }
};

enum class VarType : uint8_t { Empty, Null, Missing, Integer, Long, Single, Double, Boolean, String, Object, Array };

// The element and scalar types a Variant can carry.
template <class T>
inline constexpr bool is_scalar_v = std::is_same_v<T, vb::Integer> || std::is_same_v<T, vb::Long> ||
                                    std::is_same_v<T, vb::Single> || std::is_same_v<T, double> ||
                                    std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                                    std::is_same_v<T, ObjectPtr>;
template <class T>
struct is_array : std::false_type {};
template <class T>
struct is_array<Array<T>> : std::true_type {};

class Variant {
 public:
  using Storage =
      std::variant<Empty, Null, Missing, vb::Integer, vb::Long, vb::Single, double, bool, std::string, ObjectPtr,
                   Array<vb::Integer>, Array<vb::Long>, Array<vb::Single>, Array<double>, Array<bool>,
                   Array<std::string>, Array<Variant>,
                   Ref<vb::Integer>, Ref<vb::Long>, Ref<vb::Single>, Ref<double>, Ref<bool>, Ref<std::string>,
                   Ref<ObjectPtr>, Ref<Array<vb::Integer>>, Ref<Array<vb::Long>>, Ref<Array<vb::Single>>,
                   Ref<Array<double>>, Ref<Array<bool>>, Ref<Array<std::string>>, Ref<Array<Variant>>,
                   Ref<Variant>>;

  Variant() = default;
  Variant(Empty) {}
  Variant(Null v) : v_(v) {}
  Variant(Missing v) : v_(v) {}
  Variant(vb::Integer v) : v_(v) {}
  Variant(vb::Long v) : v_(v) {}
  Variant(vb::Single v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(bool v) : v_(v) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(ObjectPtr v) : v_(std::move(v)) {}
  template <class T>
  Variant(Array<T> a) : v_(std::move(a)) {}

  // A reference to the caller's variable: the callee reads and writes that variable.
  template <class T>
  static Variant ByRef(T& variable) {
    Variant v;
    v.v_ = Ref<T>{&variable};
    return v;
  }

  VarType Type() const;        // the type of the value, seen through a reference
  bool IsRef() const;          // holds a reference to a variable
  bool IsMissing() const { return Type() == VarType::Missing; }
  bool IsEmpty() const { return Type() == VarType::Empty; }
  bool IsNull() const { return Type() == VarType::Null; }
  bool IsObject() const { return Type() == VarType::Object; }
  bool IsArray() const { return Type() == VarType::Array; }
  bool IsNumeric() const;

  // The value itself, a copy when this is a reference.
  Variant Value() const;

  // The stored T, seen through a reference: a pointer into this Variant or into the referenced
  // variable, or nullptr when the value is not exactly a T.
  template <class T>
  T* Get() {
    if (auto* p = std::get_if<T>(&v_)) return p;
    if (auto* r = std::get_if<Ref<T>>(&v_)) return r->target;
    if (auto* rv = std::get_if<Ref<Variant>>(&v_)) return rv->target->Get<T>();
    return nullptr;
  }
  template <class T>
  const T* Get() const {
    return const_cast<Variant*>(this)->Get<T>();
  }

  // Conversions as the run time coerces: numbers between each other (ties to even, error 6 out of
  // range), True as -1, text to number by CDbl (error 13 if it is none), numbers to text by CStr,
  // Empty as 0 or "", Null as error 94; objects and arrays to anything else are error 13.
  double ToDouble() const;
  vb::Single ToSingle() const;
  vb::Integer ToInteger() const;
  vb::Long ToLong() const;
  bool ToBool() const;
  std::string ToString() const;
  ObjectPtr ToObject() const;  // Nothing (an empty pointer) for Empty; error 13 for non-objects

  // Assigns through a reference when this is one, with the run time's coercion to the referenced
  // variable's type; otherwise replaces the value.
  void Assign(const Variant& value);

  const Storage& Raw() const { return v_; }
  Storage& Raw() { return v_; }

  friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

 private:
  Storage v_;
};

// Converts a variant to T with the run time's coercion (T a scalar type, an array type or Variant).
template <class T>
T ConvertTo(const Variant& v);

}  // namespace com
