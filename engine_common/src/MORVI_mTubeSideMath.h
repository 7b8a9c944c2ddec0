#pragma once
// Arithmetic shared by the tube-side correlations: checked powers and quotients, the math object's
// logarithm and arc cosine, and the guard on the number of integration steps.
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "com/object.h"
#include "engine_common/MORVI_mDeclare.h"
#include "engine_common/ST_mMathObject.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/math.h"

namespace st::tubeside {

// Pi as the engines carry it; the condensing stratified-flow angle uses the full constant.
inline constexpr double kPi = 3.1415926;
inline constexpr double kPiFull = 3.141592653589793;
inline constexpr double kG = 9.81;  // m/s2

inline double Pw(double x, double y) { return vb::Pow(x, y); }
inline double Dv(double a, double b) { return vb::Div(a, b); }
inline double Ck(double x) { return vb::Checked(x); }

// A code or flag compared after rounding to three decimals.
inline double Code(double v) { return vb::Round(v, 3); }

// Base-10 logarithm from the thread's math object; errText receives its domain message (empty when x
// was in the domain).
inline double Log10(double x, std::string& errText) { return MathLog10(MorviGlobals(), x, errText); }

// Arc cosine in radians from the thread's math object.
inline double ACos(double x) { return MathACos(MorviGlobals(), x); }

// The integration loops count their steps in a 16-bit integer and end when the count equals N, so N
// must be a whole number from 1 to 32767; anything else would run the counter into its overflow
// after 32767 points. Raised at once as an invalid argument instead.
inline void RequireStepCount(double N) {
  if (!(N >= 1 && N <= 32767 && N == std::floor(N)))
    vb::Raise(vb::err::InvalidCall, "Number of integration steps must be a whole number from 1 to 32767, not " +
                                        vb::CStr(N));
}

// A term of a correlation that depends only on what stays the same over the points of one mean (the
// property set, the mass velocity, the heat flux, the tube): computed where the formula first needs
// it and reused by the later points of the same mean, each of which would compute the very same bits.
// A correlation evaluated at one point gets fresh terms and computes every one of them. A term whose
// computation raises is not kept.
template <class T = double>
class Once {
 public:
  template <class F>
  const T& operator()(F&& compute) {
    if (!value_) value_.emplace(compute());
    return *value_;
  }

 private:
  std::optional<T> value_;
};

// The same for a term that also depends on one input that may change from point to point (the liquid
// viscosity of a refrigerant carrying oil, the mass velocity of a regime boundary): kept for the last
// value of that input and computed afresh when its bits change.
template <class T = double>
class KeptFor {
 public:
  template <class F>
  const T& operator()(double key, F&& compute) {
    const uint64_t bits = std::bit_cast<uint64_t>(key);
    if (!value_ || bits != key_) {
      value_.emplace(compute());
      key_ = bits;
    }
    return *value_;
  }

 private:
  std::optional<T> value_;
  uint64_t key_ = 0;
};

// The last results of a pure function of N doubles, for a correlation that the ratings evaluate again
// and again at the same arguments (the quality points of one span at one property set, over the many
// means of an outlet search): a hit gives the result the function would compute again, to the bit.
// Direct-mapped on a hash of the arguments' bits; one table per thread, as the engines' state is. A
// computation that raises or fails keeps nothing.
template <size_t N, size_t Slots = 64, class T = double>
class ResultTable {
 public:
  using Key = std::array<double, N>;

  // The kept result for exactly these arguments, if any.
  const T* Find(const Key& key) const {
    const Entry& e = entries_[SlotOf(key)];
    return e.used && e.key == Bits(key) ? &e.value : nullptr;
  }
  void Keep(const Key& key, const T& value) { entries_[SlotOf(key)] = {true, Bits(key), value}; }

  // The result for these arguments: kept, or computed (and then kept).
  template <class F>
  const T& operator()(const Key& key, F&& compute) {
    if (const T* kept = Find(key)) return *kept;
    Entry& e = entries_[SlotOf(key)];
    e = {true, Bits(key), compute()};
    return e.value;
  }

 private:
  using KeyBits = std::array<uint64_t, N>;
  struct Entry {
    bool used = false;
    KeyBits key{};
    T value{};
  };
  static KeyBits Bits(const Key& key) {
    KeyBits b;
    for (size_t i = 0; i < N; ++i) b[i] = std::bit_cast<uint64_t>(key[i]);
    return b;
  }
  static size_t SlotOf(const Key& key) {
    if constexpr (Slots == 1) {
      return 0;
    } else {
      uint64_t h = 0;
      for (double v : key) h = (h ^ std::bit_cast<uint64_t>(v)) * 0x9E3779B97F4A7C15ull;
      return static_cast<size_t>(h >> 40) % Slots;
    }
  }
  std::array<Entry, Slots> entries_{};
};

// The result of such a function as this thread last computed it alone: the terms of a correlation
// that depend on the property set, the mass velocity and the tube alone, which an iteration asks again
// at every one of its steps over one set (the start of evaporation's friction over its successive
// start qualities).
template <size_t N, class T = double>
using LastResult = ResultTable<N, 1, T>;

}  // namespace st::tubeside
