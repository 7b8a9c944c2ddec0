#pragma once
// Objects reached by name. A class binds each public method once, in a method table, to its typed
// member function; a caller invokes a method by name with its arguments as Variants. Names are
// matched without regard to letter case, as the run time matches them.
//
// Binding rules for a parameter of type
//   T&                 (by reference) the caller's variable of exactly type T; a value passed by the
//                      caller (a literal) is coerced to T into a temporary whose changes are lost; a
//                      variable of another type is error 13.
//   T or const T&      (by value) the argument coerced to T (see Variant's conversions).
//   std::optional<T>   an optional by-value parameter; absent or Missing gives nullopt.
//   Variant& / Variant the argument as it comes.
// Too many arguments are error 450, too few error 449, an unknown name error 438.
#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "com/guid.h"
#include "com/variant.h"
#include "vb/error.h"

namespace com {

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  // Calls the method `name` with `args` (in the order the method declares its parameters).
  virtual Variant Invoke(std::string_view name, std::span<Variant> args) = 0;
  virtual std::string_view ClassName() const = 0;
  // The object's early-bound interface of identifier iid (see com/interface.h), or nullptr when it
  // implements none of that identifier: then it is reached by name only.
  virtual void* QueryInterface(const Guid& iid) { return nullptr; }
};

std::string LowerName(std::string_view name);

namespace detail {

template <class P>
struct Param {
  using Value = std::remove_cvref_t<P>;
  static constexpr bool by_ref = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;
  static constexpr bool optional = false;
};
template <class T>
struct Param<std::optional<T>> {
  using Value = std::optional<T>;
  static constexpr bool by_ref = false;
  static constexpr bool optional = true;
};

// Holds what a parameter binds to for the duration of one call.
template <class P>
struct Binder {
  using Info = Param<P>;
  using T = typename Info::Value;
  // For by-reference parameters: the bound variable; for by-value parameters: the converted value.
  std::conditional_t<Info::by_ref, T*, T> slot{};

  void Bind(Variant* arg) {
    if constexpr (std::is_same_v<T, Variant>) {
      if constexpr (Info::by_ref) {
        if (arg == nullptr) vb::Raise(vb::err::ArgumentNotOptional);
        if (auto* rv = std::get_if<Ref<Variant>>(&arg->Raw())) slot = rv->target;
        else slot = arg;
      } else {
        slot = arg ? *arg : Variant(missing);
      }
    } else if constexpr (Info::optional) {
      if (arg == nullptr || arg->IsMissing()) slot = std::nullopt;
      else slot = ConvertTo<typename T::value_type>(*arg);
    } else if constexpr (Info::by_ref) {
      if (arg == nullptr || arg->IsMissing()) vb::Raise(vb::err::ArgumentNotOptional);
      if (T* p = arg->Get<T>()) {
        slot = p;
      } else if (arg->IsRef()) {
        vb::Raise(vb::err::TypeMismatch);
      } else {
        // A value passed to a by-reference parameter: coerce it in the argument's own temporary.
        *arg = Variant(ConvertTo<T>(*arg));
        slot = arg->Get<T>();
      }
    } else {
      if (arg == nullptr || arg->IsMissing()) vb::Raise(vb::err::ArgumentNotOptional);
      slot = ConvertTo<T>(*arg);
    }
  }

  P Get() {
    if constexpr (Info::by_ref) return *slot;
    else return std::move(slot);
  }
};

template <class R, class Fn>
Variant Wrap(Fn&& fn) {
  if constexpr (std::is_void_v<R>) {
    fn();
    return {};
  } else {
    return Variant(fn());
  }
}

template <class... P>
constexpr size_t RequiredCount() {
  size_t n = 0, i = 0;
  ((++i, n = Param<P>::optional ? n : i), ...);
  return n;
}

}  // namespace detail

template <class C>
class MethodTable {
 public:
  using Thunk = std::function<Variant(C&, std::span<Variant>)>;

  template <class R, class... P>
  MethodTable& Add(std::string_view name, R (C::*method)(P...)) {
    methods_[LowerName(name)] = [method](C& self, std::span<Variant> args) -> Variant {
      constexpr size_t count = sizeof...(P);
      if (args.size() > count) vb::Raise(vb::err::WrongArgumentCount);
      if (args.size() < detail::RequiredCount<P...>()) vb::Raise(vb::err::ArgumentNotOptional);
      std::tuple<detail::Binder<P>...> binders;
      BindAll(binders, args, std::index_sequence_for<P...>{});
      return std::apply(
          [&](auto&... b) { return detail::Wrap<R>([&]() -> R { return (self.*method)(b.Get()...); }); },
          binders);
    };
    return *this;
  }

  bool Has(std::string_view name) const { return methods_.count(LowerName(name)) != 0; }

  Variant Invoke(C& self, std::string_view name, std::span<Variant> args) const {
    const auto it = methods_.find(LowerName(name));
    if (it == methods_.end()) vb::Raise(vb::err::ObjectDoesNotSupport);
    return it->second(self, args);
  }

 private:
  template <class Tuple, size_t... I>
  static void BindAll(Tuple& binders, std::span<Variant> args, std::index_sequence<I...>) {
    (std::get<I>(binders).Bind(I < args.size() ? &args[I] : nullptr), ...);
  }

  std::unordered_map<std::string, Thunk> methods_;
};

// Base of a class whose methods are reached by name: C provides
//   static const MethodTable<C>& Methods();  and  static constexpr std::string_view kClassName.
template <class C>
class Dispatch : public Object {
 public:
  Variant Invoke(std::string_view name, std::span<Variant> args) override {
    return C::Methods().Invoke(static_cast<C&>(*this), name, args);
  }
  std::string_view ClassName() const override { return C::kClassName; }
};

namespace detail {

template <class A>
Variant MakeArg(A&& a) {
  using T = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<T, Variant>) {
    if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>)
      return a.IsRef() ? a : Variant::ByRef(a);
    else return a;
  } else if constexpr (std::is_same_v<T, Missing>) {
    return Variant(missing);
  } else if constexpr ((is_scalar_v<T> || is_array<T>::value) && std::is_lvalue_reference_v<A> &&
                       !std::is_const_v<std::remove_reference_t<A>>) {
    return Variant::ByRef(a);
  } else if constexpr (std::is_same_v<T, int>) {
    return Variant(static_cast<vb::Long>(a));
  } else {
    return Variant(std::forward<A>(a));
  }
}

}  // namespace detail

// Leaves the upper halves of the vector registers of the calling thread zeroed (x86-64 with AVX;
// elsewhere nothing). Code the window system runs on the user-interface thread can leave them in
// use; the math library's scalar routines (pow, exp, log: SSE code) then pay a merge with the
// upper halves on every instruction, which made the engines' ratings on that thread five times
// slower than the same ratings on a worker thread. Worker threads start clean.
void CleanVectorUpperState() noexcept;

// Calls obj.name(args...): a non-const variable is passed by reference, anything else by value.
// The call starts with the vector registers' upper halves clean (see CleanVectorUpperState).
template <class... A>
Variant Call(Object& obj, std::string_view name, A&&... args) {
  std::array<Variant, sizeof...(A)> list{detail::MakeArg(std::forward<A>(args))...};
  CleanVectorUpperState();
  return obj.Invoke(name, list);
}

template <class... A>
Variant Call(const ObjectPtr& obj, std::string_view name, A&&... args) {
  if (!obj) vb::Raise(91);
  return Call(*obj, name, std::forward<A>(args)...);
}

}  // namespace com
