#pragma once
// Entry writers of the rating checks: value texts by format and the two ways an entry goes into the
// warning list (a blocking entry replaces the list and sets lngErr to 500000, a warning is appended).
#include <string>

#include "com/variant.h"
#include "engine_common/ST_mERROR.h"
#include "vb/convert.h"
#include "vb/format.h"
#include "vb/types.h"

namespace st::checks {

inline std::string F0(double x) { return vb::Format(x, "0"); }
inline std::string F1(double x) { return vb::Format(x, "0.0"); }
inline std::string F2(double x) { return vb::Format(x, "0.00"); }
inline std::string F2(vb::Single x) { return vb::Format(x, "0.00"); }
inline std::string F3(double x) { return vb::Format(x, "0.000"); }

// The marker of an absent value or limit.
inline com::Variant NotGiven() { return com::Variant(vb::NotAvailable); }

// Quantities of the entries (UnitQuantity indices).
inline constexpr vb::Long kQTempDiff = 0, kQTemperature = 1, kQVelocity = 16, kQNumber = 18, kQVolumeFlow = 40,
                          kQMassVelocity = 39, kQCapacity = 41, kQEntrainment = 45;

inline void Block(const char* code, const com::Variant& value, const com::Variant& limit, vb::Long quantity,
                  vb::Long& lngErr, std::string& sErrMsg) {
  lngErr = kBlockingCheck;
  sErrMsg = AddWarning("", code, value, limit, quantity);
}

inline void Warn(const char* code, const com::Variant& value, const com::Variant& limit, vb::Long quantity,
                 std::string& sErrMsg) {
  sErrMsg = AddWarning(sErrMsg, code, value, limit, quantity);
}

// A value and the limit it was compared with, each a figure with two decimals and the digits beyond
// them (st::QuotePair), for Block and Warn.
inline QuotedPair Q2(double value, double limit) { return QuotePair(value, limit, 2); }
inline void Block(const char* code, const QuotedPair& q, vb::Long quantity, vb::Long& lngErr, std::string& sErrMsg) {
  Block(code, q.value, q.limit, quantity, lngErr, sErrMsg);
}
inline void Warn(const char* code, const QuotedPair& q, vb::Long quantity, std::string& sErrMsg) {
  Warn(code, q.value, q.limit, quantity, sErrMsg);
}

// A double rounded to a 32-bit float, for the comparisons made in Single precision.
inline vb::Single S(double x) { return vb::CSng(x); }

}  // namespace st::checks
