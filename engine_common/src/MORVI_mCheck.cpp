/*
 * Compares velocities and a shell pressure drop with their limits and reports through the caller's
 * lngErr and sErrMsg. A value past a hard limit sets lngErr and replaces the message; one past a
 * softer limit adds a warning and leaves lngErr alone. No state is kept here, so warnings from
 * successive checks gather in sErrMsg until a blocking one displaces them.
 */
#include "engine_common/MORVI_mCheck.h"

#include "engine_common/ST_mERROR.h"
#include "vb/format.h"

namespace st {

namespace {

constexpr vb::Long kVelocityQuantity = 16;
constexpr vb::Long kPressureDropQuantity = 30;

void Block(const char* code, const com::Variant& value, const com::Variant& limit, vb::Long quantity, vb::Long& lngErr,
           std::string& sErrMsg) {
  lngErr = kBlockingCheck;
  // Starting from an empty text drops the warnings gathered so far, so the blocking message stands
  // alone.
  sErrMsg = AddWarning("", code, value, limit, quantity);
}

void Warn(const char* code, const com::Variant& value, const com::Variant& limit, vb::Long quantity,
          std::string& sErrMsg) {
  sErrMsg = AddWarning(sErrMsg, code, value, limit, quantity);
}

// A value and the limit it was compared with, each a figure with two decimals and the digits beyond
// them (st::QuotePair).
QuotedPair Q2(double value, double limit) { return QuotePair(value, limit, 2); }
void Block(const char* code, const QuotedPair& q, vb::Long quantity, vb::Long& lngErr, std::string& sErrMsg) {
  Block(code, q.value, q.limit, quantity, lngErr, sErrMsg);
}
void Warn(const char* code, const QuotedPair& q, vb::Long quantity, std::string& sErrMsg) {
  Warn(code, q.value, q.limit, quantity, sErrMsg);
}

void CheckNozzle(const char* blockingCode, const char* warningCode, double velocity, vb::Long& lngErr,
                 std::string& sErrMsg, double& warningLimit, double& maximum) {
  // The negated test also catches NaN. Both defaults are written back through the references, so
  // the caller sees the limits that were applied.
  if (!(warningLimit > 0)) warningLimit = 1.85;
  if (!(maximum > 0)) maximum = 999;
  // The maximum goes first so that a velocity beyond both limits blocks; one equal to a limit
  // passes it. With the defaults, 1.85 is silent and 2.0 warns.
  if (velocity > maximum) {
    Block(blockingCode, Q2(velocity, maximum), kVelocityQuantity, lngErr, sErrMsg);
  } else if (velocity > warningLimit) {
    Warn(warningCode, Q2(velocity, warningLimit), kVelocityQuantity, sErrMsg);
  }
}

}  // namespace

void CheckBrineVelocity(double velocity, vb::Long& lngErr, std::string& sErrMsg) {
  if (velocity < 0) {
    Block("W5720", Q2(velocity, 0), kVelocityQuantity, lngErr, sErrMsg);
  } else if (velocity > 999) {
    // Zero is not negative, so it skips both blocking branches and only draws the low-velocity
    // warning.
    Block("W5019", Q2(velocity, 999), kVelocityQuantity, lngErr, sErrMsg);
  } else if (velocity < 0.4) {
    Warn("W0037", Q2(velocity, 0.4), kVelocityQuantity, sErrMsg);
  } else if (velocity > 1.6) {
    Warn("W0038", Q2(velocity, 1.6), kVelocityQuantity, sErrMsg);
  }
}

void CheckNozzleIn(double velocity, vb::Long& lngErr, std::string& sErrMsg, double, double, double& warningLimit,
                   double& maximum) {
  CheckNozzle("W5820", "W0820", velocity, lngErr, sErrMsg, warningLimit, maximum);
}

void CheckNozzleOut(double velocity, vb::Long& lngErr, std::string& sErrMsg, double, double, double& warningLimit,
                    double& maximum) {
  CheckNozzle("W5821", "W0821", velocity, lngErr, sErrMsg, warningLimit, maximum);
}

void CheckDpShell(double dp, double reference, double refrigerantPasses, vb::Long& lngErr, std::string& sErrMsg) {
  ErrorFrame("CheckDpShell", lngErr, sErrMsg, [&] {
    double lower = 15000, upper = 60000;
    // A negative reference selects the wider upper limit, and with exactly one pass also the
    // higher lower limit: 20000 then warns at one pass but not at two.
    if (reference < 0 && refrigerantPasses == 1) lower = 30000;
    if (reference < 0) upper = 75000;
    if (dp < lower) {
      Warn("W0802", st::Figure(dp, 1), st::Figure(lower, 1), kPressureDropQuantity, sErrMsg);
    } else if (dp > upper) {
      Warn("W0825", st::Figure(dp, 1), st::Figure(upper, 1), kPressureDropQuantity, sErrMsg);
    }
  });
}

}  // namespace st
