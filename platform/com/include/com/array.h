#pragma once
// Arrays with lower bounds per dimension, as the run time keeps them: elements stored with the
// first index varying fastest, an unallocated state whose bounds are error 9, and every index
// checked (error 9 outside the bounds).
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "vb/error.h"

namespace com {

struct Bounds {
  int32_t lower = 0;
  int32_t upper = -1;
  int32_t Count() const { return upper >= lower ? upper - lower + 1 : 0; }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// The bounds of an array's dimensions. Nearly every array has one or two, kept inline, so that
// making, copying and dropping an array allocates its elements alone; more go to the heap.
class DimensionList {
 public:
  DimensionList() = default;
  explicit DimensionList(std::span<const Bounds> dims) {
    n_ = dims.size();
    if (n_ <= kInline)
      std::copy(dims.begin(), dims.end(), inline_.begin());
    else
      heap_.assign(dims.begin(), dims.end());
  }
  size_t size() const { return n_; }
  Bounds& operator[](size_t i) { return n_ <= kInline ? inline_[i] : heap_[i]; }
  const Bounds& operator[](size_t i) const { return n_ <= kInline ? inline_[i] : heap_[i]; }
  void clear() { *this = DimensionList(); }
  friend bool operator==(const DimensionList& a, const DimensionList& b) {
    if (a.n_ != b.n_) return false;
    for (size_t i = 0; i < a.n_; ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }

 private:
  static constexpr size_t kInline = 2;
  std::array<Bounds, kInline> inline_{};
  size_t n_ = 0;
  std::vector<Bounds> heap_;
};

template <class T>
class Array {
 public:
  Array() = default;  // not allocated: LBound/UBound and every index are error 9
  Array(int32_t lower, int32_t upper) { ReDim({Bounds{lower, upper}}); }
  explicit Array(const std::vector<Bounds>& dims) { ReDim(dims); }

  // A one-dimensional array holding the given values from index `lower` on.
  static Array Of(int32_t lower, std::initializer_list<T> values) {
    Array a(lower, lower + static_cast<int32_t>(values.size()) - 1);
    int32_t i = lower;
    for (const T& v : values) a(i++) = v;
    return a;
  }

  void ReDim(const std::vector<Bounds>& dims) { Shape(dims); }
  void ReDim(std::initializer_list<Bounds> dims) { Shape(std::span<const Bounds>(dims.begin(), dims.size())); }
  // ReDim Preserve of the last (here: only) dimension of a one-dimensional array.
  void ReDimPreserve(int32_t upper) {
    if (!allocated_ || dims_.size() != 1) vb::Raise(vb::err::SubscriptOutOfRange);
    dims_[0].upper = upper;
    data_.resize(static_cast<size_t>(dims_[0].Count()));
  }
  void Erase() {
    dims_.clear();
    data_.clear();
    allocated_ = false;
  }

  bool IsAllocated() const { return allocated_; }
  int Dimensions() const { return allocated_ ? static_cast<int>(dims_.size()) : 0; }
  int32_t LBound(int dim = 1) const { return Dim(dim).lower; }
  int32_t UBound(int dim = 1) const { return Dim(dim).upper; }
  size_t Size() const { return data_.size(); }

  T& operator()(int32_t i) { return data_[Offset({i})]; }
  const T& operator()(int32_t i) const { return data_[Offset({i})]; }
  T& operator()(int32_t i, int32_t j) { return data_[Offset({i, j})]; }
  const T& operator()(int32_t i, int32_t j) const { return data_[Offset({i, j})]; }

  // The elements in storage order (first index fastest).
  std::vector<T>& Elements() { return data_; }
  const std::vector<T>& Elements() const { return data_; }

  friend bool operator==(const Array&, const Array&) = default;

 private:
  void Shape(std::span<const Bounds> dims) {
    size_t n = 1;
    for (const Bounds& b : dims) n *= static_cast<size_t>(b.Count());
    dims_ = DimensionList(dims);
    data_.assign(n, T{});
    allocated_ = true;
  }
  const Bounds& Dim(int dim) const {
    if (!allocated_ || dim < 1 || dim > static_cast<int>(dims_.size())) vb::Raise(vb::err::SubscriptOutOfRange);
    return dims_[static_cast<size_t>(dim - 1)];
  }
  size_t Offset(std::initializer_list<int32_t> idx) const {
    if (!allocated_ || idx.size() != dims_.size()) vb::Raise(vb::err::SubscriptOutOfRange);
    size_t off = 0, stride = 1, d = 0;
    for (int32_t i : idx) {
      const Bounds& b = dims_[d++];
      if (i < b.lower || i > b.upper) vb::Raise(vb::err::SubscriptOutOfRange);
      off += static_cast<size_t>(i - b.lower) * stride;
      stride *= static_cast<size_t>(b.Count());
    }
    return off;
  }

  DimensionList dims_;
  std::vector<T> data_;
  bool allocated_ = false;
};

}  // namespace com
