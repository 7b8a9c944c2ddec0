#include "com/variant.h"

#include "vb/convert.h"
#include "vb/error.h"

namespace com {

namespace {

template <class>
inline constexpr bool always_false = false;

// The storage of a variant seen through any chain of references to variants.
const Variant::Storage& Resolved(const Variant::Storage& s) {
  // A Ref<Variant> may point to a variant that itself holds one; the loop stops at a plain value
  // or at a Ref to a typed variable, which VisitValue then opens.
  const Variant::Storage* p = &s;
  while (const auto* r = std::get_if<Ref<Variant>>(p)) p = &r->target->Raw();
  return *p;
}

// Visits the value, seen through any reference. The chain of references to variants is followed
// first, so that the visit itself does not recurse (a deduced return type cannot be used before
// its definition is complete).
template <class F>
decltype(auto) VisitValue(const Variant::Storage& s, F&& f) {
  return std::visit(
      [&](const auto& x) -> decltype(auto) {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, Ref<Variant>>) {
          return f(Empty{});  // not reached: Resolved never ends on a reference to a variant
        } else if constexpr (requires { x.target; }) {
          // f receives the referenced variable itself, so a Ref<vb::Long> and a stored vb::Long
          // look the same to it.
          return f(*x.target);
        } else {
          return f(x);
        }
      },
      Resolved(s));
}

[[noreturn]] void Mismatch() { vb::Raise(vb::err::TypeMismatch); }

}  // namespace

VarType Variant::Type() const {
  return VisitValue(v_, [](const auto& x) {
    using X = std::decay_t<decltype(x)>;
    if constexpr (std::is_same_v<X, Empty>) return VarType::Empty;
    else if constexpr (std::is_same_v<X, Null>) return VarType::Null;
    else if constexpr (std::is_same_v<X, Missing>) return VarType::Missing;
    else if constexpr (std::is_same_v<X, vb::Integer>) return VarType::Integer;
    else if constexpr (std::is_same_v<X, vb::Long>) return VarType::Long;
    else if constexpr (std::is_same_v<X, vb::Single>) return VarType::Single;
    else if constexpr (std::is_same_v<X, double>) return VarType::Double;
    else if constexpr (std::is_same_v<X, bool>) return VarType::Boolean;
    else if constexpr (std::is_same_v<X, std::string>) return VarType::String;
    else if constexpr (std::is_same_v<X, ObjectPtr>) return VarType::Object;
    else return VarType::Array;
  });
}

bool Variant::IsRef() const {
  return std::visit([](const auto& x) { return requires { x.target; }; }, v_);
}

// Goes by type, not content: the text "12" is not numeric here, while a Boolean is.
bool Variant::IsNumeric() const {
  switch (Type()) {
    case VarType::Integer: case VarType::Long: case VarType::Single: case VarType::Double: case VarType::Boolean:
      return true;
    default:
      return false;
  }
}

Variant Variant::Value() const {
  return VisitValue(v_, [](const auto& x) {
    Variant out;
    out.v_ = x;
    return out;
  });
}

// Missing falls to the last branch together with objects and arrays, giving error 13.
double Variant::ToDouble() const {
  return VisitValue(v_, [](const auto& x) -> double {
    using X = std::decay_t<decltype(x)>;
    if constexpr (std::is_same_v<X, Empty>) return 0.0;
    else if constexpr (std::is_same_v<X, Null>) vb::Raise(94);
    else if constexpr (std::is_same_v<X, bool>) return x ? -1.0 : 0.0;
    else if constexpr (std::is_arithmetic_v<X>) return static_cast<double>(x);
    else if constexpr (std::is_same_v<X, std::string>) return vb::CDbl(x);
    else Mismatch();
  });
}

vb::Single Variant::ToSingle() const {
  if (const auto* f = Get<vb::Single>()) return *f;
  return vb::CSng(ToDouble());
}

vb::Integer Variant::ToInteger() const {
  if (const auto* i = Get<vb::Integer>()) return *i;
  // Other types pass through double first: the text "12" becomes 12.0 and then 12, and True
  // arrives as -1.
  return vb::CInt(ToDouble());
}

vb::Long Variant::ToLong() const {
  if (const auto* i = Get<vb::Long>()) return *i;
  return vb::CLng(ToDouble());
}

// Numbers are compared with zero as they stand, so 0.5 gives true without being rounded first.
bool Variant::ToBool() const {
  return VisitValue(v_, [](const auto& x) -> bool {
    using X = std::decay_t<decltype(x)>;
    if constexpr (std::is_same_v<X, Empty>) return false;
    else if constexpr (std::is_same_v<X, Null>) vb::Raise(94);
    else if constexpr (std::is_arithmetic_v<X>) return x != 0;
    else if constexpr (std::is_same_v<X, std::string>) {
      // Three spellings of each word are recognised; other text must be a number, so "0" gives
      // false and "tRUE" ends in CDbl's error 13.
      if (x == "True" || x == "true" || x == "TRUE") return true;
      if (x == "False" || x == "false" || x == "FALSE") return false;
      return vb::CDbl(x) != 0.0;
    } else Mismatch();
  });
}

std::string Variant::ToString() const {
  return VisitValue(v_, [](const auto& x) -> std::string {
    using X = std::decay_t<decltype(x)>;
    if constexpr (std::is_same_v<X, Empty>) return {};
    else if constexpr (std::is_same_v<X, Null>) vb::Raise(94);
    else if constexpr (std::is_same_v<X, std::string>) return x;
    else if constexpr (std::is_same_v<X, bool> || std::is_same_v<X, vb::Integer> ||
                       std::is_same_v<X, vb::Long> || std::is_same_v<X, vb::Single> || std::is_same_v<X, double>)
      return vb::CStr(x);
    else Mismatch();
  });
}

ObjectPtr Variant::ToObject() const {
  if (const auto* o = Get<ObjectPtr>()) return *o;
  // Null is not Empty: it raises error 13 here, not 94 as in the scalar conversions.
  if (Type() == VarType::Empty) return nullptr;
  Mismatch();
}

template <class T>
T ConvertTo(const Variant& v) {
  if constexpr (std::is_same_v<T, Variant>) return v.Value();
  else if constexpr (std::is_same_v<T, double>) return v.ToDouble();
  else if constexpr (std::is_same_v<T, vb::Single>) return v.ToSingle();
  else if constexpr (std::is_same_v<T, vb::Integer>) return v.ToInteger();
  else if constexpr (std::is_same_v<T, vb::Long>) return v.ToLong();
  else if constexpr (std::is_same_v<T, bool>) return v.ToBool();
  else if constexpr (std::is_same_v<T, std::string>) return v.ToString();
  else if constexpr (std::is_same_v<T, ObjectPtr>) return v.ToObject();
  else {
    // Arrays cross only with their own element type.
    if (const T* a = v.Get<T>()) return *a;
    Mismatch();
  }
}

// The template's body is visible only in this file, so each target type used elsewhere needs an
// instantiation here; one left out fails at link time.
template double ConvertTo<double>(const Variant&);
template vb::Single ConvertTo<vb::Single>(const Variant&);
template vb::Integer ConvertTo<vb::Integer>(const Variant&);
template vb::Long ConvertTo<vb::Long>(const Variant&);
template bool ConvertTo<bool>(const Variant&);
template std::string ConvertTo<std::string>(const Variant&);
template ObjectPtr ConvertTo<ObjectPtr>(const Variant&);
template Variant ConvertTo<Variant>(const Variant&);
template Array<vb::Integer> ConvertTo<Array<vb::Integer>>(const Variant&);
template Array<vb::Long> ConvertTo<Array<vb::Long>>(const Variant&);
template Array<vb::Single> ConvertTo<Array<vb::Single>>(const Variant&);
template Array<double> ConvertTo<Array<double>>(const Variant&);
template Array<bool> ConvertTo<Array<bool>>(const Variant&);
template Array<std::string> ConvertTo<Array<std::string>>(const Variant&);
template Array<Variant> ConvertTo<Array<Variant>>(const Variant&);

void Variant::Assign(const Variant& value) {
  if (auto* rv = std::get_if<Ref<Variant>>(&v_)) {
    // Follows the chain one link per call; the last variant then replaces its value or writes
    // through its typed reference.
    rv->target->Assign(value);
    return;
  }
  // Value() copies before the assignment, so a reference passed in is stored as the value it leads
  // to, not as a reference.
  if (!IsRef()) {
    *this = value.Value();
    return;
  }
  std::visit(
      [&](auto& x) {
        if constexpr (requires { x.target; }) {
          using T = std::remove_pointer_t<decltype(x.target)>;
          // The variable keeps its type: 2.5 assigned to a vb::Long variable is stored as 2 (ties
          // to even). Conversion comes before the write, so when it raises an error the variable
          // keeps its old value.
          if constexpr (!std::is_same_v<T, Variant>) *x.target = ConvertTo<T>(value);
        }
      },
      v_);
}

}  // namespace com
