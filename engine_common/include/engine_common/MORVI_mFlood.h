#pragma once
// Flooded evaporator: the maker's performance table (evaporating temperature as a straight line of the
// capacity per row, rows by secondary-fluid temperature difference and inlet temperature), the
// interpolations of the rating, the secondary fluid's properties and connection velocities, and the
// cross-section of the shell's vapour space. Temperatures degC, capacities W, lengths m, areas m2,
// volume flows m3/s, velocities m/s. No error handlers: a fault passes to the caller's.
#include <span>
#include <string>

#include "com/array.h"
#include "engine_common/MORVI_mDeclare.h"
#include "vb/types.h"

namespace st {

// One row of the performance table: at secondary temperature difference Dtl (inlet minus outlet, K)
// and inlet temperature tlie (degC), the evaporating temperature is x m / 1000 + q at capacity x (W).
struct FloodTableRow {
  double Dtl = 0;
  double tlie = 0;
  double m = 0;  // K per kW
  double q = 0;  // degC
};

// The shell's vapour space: two chords at distances h1, h2 from the axis, n bundle elements of
// diameter c, sign factor s of the second segment; the areas and (from the checks) velocities.
struct FloodShellGeometry {
  double theta1 = 0, theta2 = 0;  // out: central angles of the chords, rad
  double c = 0;                   // in: diameter of the counted bundle elements
  double K = 0;                   // out: entrainment number
  double h1 = 0, h2 = 0;          // in: chord distances from the axis
  double s = 0;                   // in: sign factor of the second segment
  double n = 0;                   // in: number of bundle elements
  double w1 = 0;                  // out: chord width at h1
  double As1 = 0, AD = 0, As2 = 0, Aseg = 0, At = 0, Aup = 0;  // out: areas
  double v1 = 0, v2 = 0, v3 = 0, v4 = 0, v5 = 0, v6 = 0, v7 = 0;  // out: vapour velocities
};

// The refrigerant distributor: k openings of diameter d (area Ad), a second area A2 given by the driver.
struct FloodDistributor {
  double d = 0, k = 0;
  double Ad = 0;    // out
  double A2 = 0;    // in
  double vd1 = 0, vd2 = 0;  // out
};

// The secondary fluid's connections.
struct FloodBrineConnections {
  double d1 = 0, d2 = 0;  // inlet and outlet diameters
  double unused1 = 0, unused2 = 0;
  double v1 = 0, v2 = 0;    // out: velocities
  double Re1 = 0, Re2 = 0;  // out: Reynolds numbers
};

// Fills the table from four parallel zero-based arrays (one entry per row). Blocks with W5700 when the
// first row's slope or intercept is NotAvailable.
void LoadFloodTable(const com::Array<vb::Single>& Dtl, const com::Array<vb::Single>& tlie,
                    const com::Array<vb::Single>& m, const com::Array<vb::Single>& q, com::Array<FloodTableRow>& table,
                    vb::Long& lngErr, std::string& sErrMsg);

// Evaporating temperature at capacity x from a table of 1, 2 or 4 rows: one row as it stands, two rows
// linear in the inlet temperature, four rows as two pairs of equal Dtl, each linear in the inlet
// temperature, then linear in Dtl. Another row count leaves result unchanged. Four rows that do not
// form two pairs of equal Dtl are an invalid table (error 5, "...do not pair...").
void Get_FloodTableValue(double x, const com::Array<FloodTableRow>& table, double DtlIn, double tlieIn, double& result,
                         double unused1, double unused2);

// The two pairs of rows of equal Dtl in a four-row table, as the evaluation forms them: row 0 with
// row 1 when their Dtl agree to three decimals, else with row 2 or row 3 when its Dtl agrees to a
// whole unit; pair B is the other two rows. False when row 0 has no partner.
bool FloodTablePairs(const com::Array<FloodTableRow>& table, int32_t& a1, int32_t& a2, int32_t& b1, int32_t& b2);

// The four table arrays must run over the same indices; otherwise blocks with W5700 (the table of
// the model is incomplete), before a row is read.
void CheckFloodTableArrays(const com::Array<vb::Single>& Dtl, const com::Array<vb::Single>& tlie,
                           const com::Array<vb::Single>& m, const com::Array<vb::Single>& q, vb::Long& lngErr,
                           std::string& sErrMsg);

// Blocks with W5700 unless Get_FloodTableValue can evaluate the table: one row; two rows at
// different inlet temperatures; four rows forming two pairs, each of one Dtl (to three decimals)
// and two different inlet temperatures, the pairs at different Dtl. Any other table would leave the
// evaluation without a value or divide by a zero span.
void CheckFloodTable(const com::Array<FloodTableRow>& table, vb::Long& lngErr, std::string& sErrMsg);

double Get_LinearLawValue(double x, double m, double q);

// y1 + (y2 - y1) / (x2 - x1) (x - x1).
double InterpolateTwoPoints(double y1, double y2, double x1, double x2, double x);

// y1 up to x1, y2 from x2, the straight line in between.
void InterpolateClamped(double x, double x1, double x2, double y1, double y2, double& result, double unused1,
                        double unused2);

// result = t1 - t2.
void CalculateTdiff(double t1, double t2, double& result, double unused1, double unused2);

// The constant saturation temperature that gives the log-mean temperature difference LMTD with a
// stream cooled from tIn to tOut.
void Get_TsatFromLMTD(double& result, double LMTD, double tIn, double tOut, double unused1, double unused2);

// Secondary-fluid properties at t from the property component (tube side), unless the fluid is the
// user's (code 9999), whose values stay.
void CalculateFloodBrineProperties(double t, FluidProperties& fp, double unused1, double unused2);

// Velocities and Reynolds numbers of the secondary fluid (volume flow V) in its two connections.
void CalculateFloodVelocities(double V, FloodBrineConnections& connections, const FluidProperties& fp);

// Cross-section of the shell of inner diameter D at the two chords, over the length lengths[0] -
// lengths[1], the bundle elements' area and the distributor's area.
void CalculateShellSegmentAreas(double D, std::span<const double> lengths, FloodShellGeometry& shell,
                                FloodDistributor& distributor, double unused1, double unused2);

}  // namespace st
