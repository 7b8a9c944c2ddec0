#pragma once
// Checks of the evaporator engine's rating input and computed state: the temperatures of the
// dry-expansion evaporator, of the heat-pump condenser and of the desuperheater, the secondary
// fluid's volume flow and freezing point, and the refrigerant's mass velocity and velocity. (The
// shell-side velocity, nozzle and pressure-drop checks are in MORVI_mCheck.)
//
// Each check writes one entry into the warning list when a limit is broken: a blocking entry (W5...)
// sets lngErr to 500000 and replaces the list, a warning (W0...) is appended and leaves lngErr alone.
// Comparisons are strict: a value equal to its limit passes. Where a comparison is "in Single", the
// value is rounded to a 32-bit float and compared with a 32-bit limit. Temperatures degC,
// temperature differences K, velocities m/s, mass velocities kg/(m2 s), volume flows m3/s.
// Check-value arrays are read by slot number (EvapRatingCheck: 8 superheat factor, 10/11 dew
// temperature range, 12 smallest approach, 13 highest inlet vapour temperature of the heat pump).
#include <optional>
#include <string>

#include "com/array.h"
#include "vb/types.h"

namespace st {

// Dry-expansion evaporator: wTi / wTu secondary inlet and outlet, tE evaporating dew temperature,
// subcooling and superheat, tCdew the liquid line's condensing dew temperature. Blocks with W5560,
// W5561 (dew-temperature range), W5562 (negative subcooling), W5010 (negative superheat), W5008
// (secondary fluid not cooled), W5564 (condensing less than 5 K above evaporating), W5566 (approach
// of the outlet below slot 12) or W5565 (superheat above slot 8 times the inlet, or for co-current
// flow the outlet, difference). No handler.
void CheckEvapTemperatures(double wTi, double wTu, double tE, double unused, double subcooling, double superheat,
                           double tCdew, const com::Array<vb::Single>& checkValues, vb::Integer counterCurrent,
                           vb::Long& lngErr, std::string& sErrMsg);

// Dew temperature within [lower, upper] (in Single); blocks with W5560 / W5561. No handler.
void CheckTevapLimits(double tdew, vb::Single lower, vb::Single upper, vb::Long& lngErr, std::string& sErrMsg);

// Blocks with W5550 when value exceeds limit (the secondary volume flow against its maximum). No handler.
void CheckMaxValue(double value, double limit, vb::Long& lngErr, std::string& sErrMsg);

// Desuperheater: the vapour must enter at least 5 K above the dew temperature; W5540 blocks.
// Frame "CheckDesuperheaterData".
void CheckDesuperheaterData(double unused1, double unused2, double tdew, double unused3, double tvap,
                            const com::Array<vb::Single>& unused4, double unused5, vb::Long& lngErr,
                            std::string& sErrMsg);

// Heat-pump condenser: tC condensing dew temperature, tB bubble temperature, superheat of the
// entering vapour, subcooling of the leaving liquid. Blocks with W5015 / W5016 (dew-temperature
// range), W5021 (inlet vapour above slot 13), W5010 (negative superheat), W5562 (negative
// subcooling, as the evaporator's check), W5008 (secondary fluid not heated), W5011
// (counter-current: tC - wTu below slot 12) or W5570 (otherwise: tB - wTu below slot 12). No handler.
void CheckCondTemperatures(double wTi, double wTu, double tC, double tB, double superheat, double subcooling,
                           const com::Array<vb::Single>& checkValues, vb::Integer counterCurrent, vb::Long& lngErr,
                           std::string& sErrMsg);

// Temperature t against the freezing point of the secondary fluid (the user's value for code 9999,
// otherwise the property component's, shell side); a freezing point below -275 counts as unknown.
// Blocking form: t not above it blocks (W5567). Otherwise a margin below 1 K warns (W0570, W0572
// strict, W0573 alternate) and t not above it warns (W0571, W0574 alternate) or, strict, blocks
// (W5569). No handler.
void CheckFreezingPoint(double t, vb::Long fluidCode, double unusedConcentration, double userFreezing,
                        vb::Integer blocking, vb::Long& lngErr, std::string& sErrMsg, vb::Integer strict,
                        vb::Integer alternate);

// The codes of the freezing warnings of one temperature: within 1 K above the freezing point, and at
// or below it.
struct FreezingCodes {
  const char* close;
  const char* reached;
};
// The dry-expansion search's estimate of the secondary fluid's mean temperature at the tube wall,
// (wTi + wTu) / 2 less half the effective mean temperature difference: neither the outlet (W0573,
// W0574) nor the wall temperature (W0570, W0571) a rating reports.
inline constexpr FreezingCodes kEstimatedWallFreezing{"W0568", "W0569"};

// CheckFreezingPoint's warning form for a temperature quoted under codes of its own: t within 1 K
// above the freezing point warns `codes.close` (limit the freezing point + 1), t at or below it
// `codes.reached` (limit the freezing point), values "0.00", quantity 1; nothing where the freezing
// point is unknown. Never blocks; no handler.
void WarnFreezingPoint(double t, vb::Long fluidCode, double userFreezing, const FreezingCodes& codes,
                       std::string& sErrMsg);

// Blocks with W5576 when the mean of t1 and t2 is below the limit. No handler.
void CheckMeanTemperature(double t1, double t2, double limit, vb::Long& lngErr, std::string& sErrMsg);

// Warns W0555 when the refrigerant mass velocity is below the limit (never for refrigerant 48).
// Frame "CheckRefrigerantMassVelocity".
void CheckRefrigerantMassVelocity(double G, double limit, vb::Long fluidCode, vb::Long& lngErr, std::string& sErrMsg);

// Refrigerant velocity in the tubes: mass flow kg/s over tubes per pass at the mean of d1 and d2, divided
// by the density. Every velocity outside [lower, upper] counts one offence in `offences`; from the
// third on it blocks with W5534 / W5535 (firstPair) or W5574 / W5575. Frame "CheckRefrigerantVelocity".
void CheckRefrigerantVelocity(double massFlow, double tubes, double passes, double d1, double d2, double rho,
                              double lower, double upper, vb::Long& lngErr, std::string& sErrMsg,
                              vb::Integer firstPair, vb::Integer& offences);

// The vapour velocity v (m/s) of the state a rating reports within [lower, upper], compared as the
// result list shows it, to two decimals: a velocity listed as 0.99 never passes a minimum of 1.00,
// and one listed as 1.00 is not refused by it (the limits compared as the Singles they were entered
// as). Blocks with W5534 below, W5535 above, carrying v.
// No handler.
void CheckReportedVelocity(double v, double lower, double upper, vb::Long& lngErr, std::string& sErrMsg);

// Velocity at nominal conditions within [lower, upper]: W0577 below, W0578 above, appended; true when
// an entry was written. The entry quotes v, or `quoted` where given: the velocity itself, where v is
// the velocity as the caller's rule compares it (rounded), so that the message converts the
// velocity and not its rounding. lngErr is never set. Frame "CheckVrefNominalConditions".
bool CheckVrefNominalConditions(double v, double lower, double upper, vb::Long& lngErr, std::string& sErrMsg,
                                std::optional<double> quoted = std::nullopt);

// The same with the entry replacing the list; the caller blocks on a true result.
// Frame "CheckVrefNominalConditionsNEW".
bool CheckVrefNominalConditionsNEW(double v, double lower, double upper, vb::Long& lngErr, std::string& sErrMsg,
                                   std::optional<double> quoted = std::nullopt);

}  // namespace st
