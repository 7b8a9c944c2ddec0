#pragma once
// The conventions of an engine's rating written as steps on a state record.
//
// A rating procedure (MakeRatingNEW and the like) keeps its error frame and builds one record for
// the call: the record derives from RatingRecord, holds what the steps share as named fields (inputs,
// the state of the iterations, results), and its Run() lists the steps, each a member function that
// fits on a screen. Steps read and write the arrays through `a` and report through `status`: a
// warning is appended to the list, a blocking result or a failure a called procedure reported ends
// the rating through EngineStatus (StatusStop), which the error frame turns into the status pair the
// caller sees.
#include "com/array.h"
#include "engine_common/ST_mERROR.h"
#include "vb/convert.h"
#include "vb/types.h"

namespace st {

// The three arrays of a rating call (input, check values, output). Inputs and check values are read
// as Double; every result is stored as the Single the output array holds, rounded once when it is
// written. A slot outside an array's bounds is the run time's error 9, as an index of the array
// itself would be.
struct RatingArrays {
  com::Array<vb::Single>& sngIN;
  com::Array<vb::Single>& sngCheckValue;
  com::Array<vb::Single>& sngOUT;

  double In(int slot) const { return sngIN(slot); }
  double Limit(int slot) const { return sngCheckValue(slot); }
  double Out(int slot) const { return sngOUT(slot); }
  void Put(int slot, double value) const { sngOUT(slot) = vb::CSng(value); }
};

// What every rating record holds: the call's arrays and its status pair.
struct RatingRecord {
  RatingArrays a;
  EngineStatus status;

  // Appends a warning without value and limit (written as not available) to the list.
  void Warn(std::string_view code, vb::Long quantity) const {
    status.sErrMsg = AddWarning(status.sErrMsg, code, vb::NotAvailable, vb::NotAvailable, quantity);
  }
};

}  // namespace st
