#pragma once
// The three arrays of a rating call (input, check values, output) as the steps of a rating read and
// write them. Inputs and check values are read as Double; every result is stored as the Single the
// output array holds, rounded once when it is written. A slot outside an array's bounds is the run
// time's error 9, as an index of the array itself would be.
#include "com/array.h"
#include "vb/convert.h"
#include "vb/types.h"

namespace st {

struct RatingArrays {
  com::Array<vb::Single>& sngIN;
  com::Array<vb::Single>& sngCheckValue;
  com::Array<vb::Single>& sngOUT;

  double In(int slot) const { return sngIN(slot); }
  double Limit(int slot) const { return sngCheckValue(slot); }
  double Out(int slot) const { return sngOUT(slot); }
  void Put(int slot, double value) const { sngOUT(slot) = vb::CSng(value); }
};

}  // namespace st
