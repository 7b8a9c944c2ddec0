#pragma once
// The engine status pair (lngErr, sErrMsg) and the warning list.
//
// lngErr 0 is success (sErrMsg empty or a list of warnings), 500000 a blocking check (sErrMsg a
// warning list starting with the blocking entry), 1000/1010/1020/1030 the property component's
// four errors, any other value a run-time error (sErrMsg: description, CR LF, procedure name).
//
// A warning list is a text of entries "Code_Value_Limit_Quantity/", each code at most once.
//
// A rating is written as a list of steps on a state record. A step that has to end the rating (a
// blocking check of its own, or a called procedure that reported lngErr > 0) throws StatusStop with
// the status pair already set; the procedure's ErrorFrame ends the body there and the caller sees the
// pair as it stands, exactly as if the body had returned at that point.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "com/variant.h"
#include "vb/error.h"
#include "vb/types.h"

namespace st {

inline constexpr vb::Long kEngineOk = 0;
inline constexpr vb::Long kBlockingCheck = 500000;

// The property component's errors, as lngErr values.
inline constexpr vb::Long kPhysPropDataUnreadable = 1000;  // Fl_data.bnr could not be read
inline constexpr vb::Long kPhysPropFileNotOpened = 1010;
inline constexpr vb::Long kPhysPropInvalidProperty = 1020;
inline constexpr vb::Long kPhysPropFluidNotSet = 1030;

// The early end of an engine procedure whose status pair already holds what the caller is to see.
struct StatusStop {};

// The status pair of one engine call as the steps of a procedure see it: they read and extend the
// warning list, and end the procedure on a failure.
struct EngineStatus {
  vb::Long& lngErr;
  std::string& sErrMsg;

  bool Failed() const { return lngErr > 0; }
  // Ends the procedure when a called procedure reported a failure (lngErr > 0) through the pair.
  void Check() const {
    if (lngErr > 0) throw StatusStop{};
  }
  // Ends the procedure as blocked by a check; `list` is the whole warning list then reported.
  [[noreturn]] void Block(std::string list) const {
    lngErr = kBlockingCheck;
    sErrMsg = std::move(list);
    throw StatusStop{};
  }
};

// Fills the status pair from a run-time error caught in procedure `procName`. The text replaces
// whatever sErrMsg held, collected warnings included.
void BuildErrorMessage(std::string_view procName, const vb::Error& error, vb::Long& lngErr, std::string& sErrMsg);

// The list with the entry code_value_limit_quantity/ appended, or the list unchanged when the code
// already occurs in it. Values are written with the run time's general text conversion of their own
// type (a Single -1E35 as "-1E+35"); a text value is written as it stands.
std::string AddWarning(const std::string& list, std::string_view code, const com::Variant& value,
                       const com::Variant& limit, vb::Long quantity);

// A value or a limit of an entry whose quantity has a unit, as the list carries it: with the
// decimals it has always been written with (`decimals`, the two of "0.00" as a rule) and the further
// digits of its Single that rounding to them would drop (2.260108, where "0.00" wrote 2.26); the
// Single's general text where that is in exponent form (4.3E-05); a value beyond the Single's range
// in the Double's. The list carries figures, not roundings: every display converts the figure to the
// user's unit system and only then rounds it to the quantity's format, as it rounds the same value
// in a table beside the message. Rounded here already, 2.2601 m/s showed as 7.41 ft/s beside the
// table's 7.42 (2.26 x 3.2808).
std::string Figure(double value, int decimals = 2);

// The texts a check writes for a value and the limit it was compared with: a Figure each. Their
// digits tell them apart wherever their Singles differ (a velocity of 2.2049 m/s above its maximum of
// 2.2 is written "2.2049" and "2.20"); where the display format would round both alike, the message
// shows them with as many more decimals as tell them apart, in the user's unit system.
struct QuotedPair {
  std::string value, limit;
};
QuotedPair QuotePair(double value, double limit, int decimals = 2);

// The list with the entries of `extra` appended whose code the list does not hold yet (an entry's
// code is what stands before its first '_'; entries of `extra` keep their order). A rating that
// starts its list afresh for an iteration puts back with it the warnings of the checks before it.
std::string MergeWarnings(std::string list, const std::string& extra);

// The frame of an engine procedure with an error handler: lngErr is set to 0, the body runs, and a
// run-time error in it ends the body and is reported through the status pair under `procName`.
// A StatusStop ends the body and leaves the pair as the body set it. Returns false when a run-time
// error was caught.
template <class Body>
bool ErrorFrame(std::string_view procName, vb::Long& lngErr, std::string& sErrMsg, Body&& body) {
  lngErr = kEngineOk;
  try {
    body();
    return true;
  } catch (const StatusStop&) {
    return true;
  } catch (const vb::Error& e) {
    BuildErrorMessage(procName, e, lngErr, sErrMsg);
  } catch (const std::bad_alloc&) {
    BuildErrorMessage(procName, vb::Error(vb::err::OutOfMemory), lngErr, sErrMsg);
  } catch (const std::exception& e) {
    BuildErrorMessage(procName, vb::Error(51, std::string("Internal error: ") + e.what()), lngErr, sErrMsg);
  }
  return false;
}

}  // namespace st
