#pragma once
// The evaporator application's database module: a catalogue model record turned into the
// evaporator engine's input and check-value arrays (EvapRatingIn, EvapRatingCheck), for the
// dry-expansion evaporator (boEvap true) and the heat-pump condenser (boEvap false).
#include <string>

#include "com/array.h"
#include "db/db.h"
#include "vb/types.h"

namespace trelm {

// Writes the geometric slots of EvapRatingIn (Mode35 = 0, then refin to FFenhI, FFenhI again as
// the shell-side multiplier, the calculation parameters 3.0 and 1.5 and the neutral factors 1.0)
// from the current row of records, each field converted to Single in the catalogue's units. err is
// 0 on success; on a Null, missing or non-numeric field, or a slot outside ratingIn, err and errText
// take the error's number and description, the error is shown (kind 1, routine
// "AssignGeometricInputData_E") and the slots from the failing one on keep their values.
void AssignGeometricInputData_E(db::Recordset& records, com::Array<vb::Single>& ratingIn, vb::Long& err,
                                std::string& errText);

// EvapRatingCheck.WMAX from the model's WMAX: m3/h in the catalogue, m3/s for the engine.
void AssignMaxBrineFlow_E(bool boEvap, db::Recordset& records, com::Array<vb::Single>& checkValues);

// The series factor of slot 77 is 1.0 for R134a (code 81) in the FENWAX-E and FENWAX3 evaporators;
// series is compared as given (the form passes it upper-cased). Otherwise factor is unchanged.
void SetSeriesRefFactor_E(bool boEvap, const std::string& series, vb::Long refCode, vb::Single& factor);

// EvapRatingCheck from the evaporator (boEvap) or heat-pump check values loaded at start-up, element
// i to slot i; slots beyond the list keep their values.
void CopyCheckValues_E(bool boEvap, com::Array<vb::Single>& checkValues);

// The fluid code of entry `index` of the evaporator secondary fluids (ProgramGlobals.EvapBrines);
// an index outside the list is error 9 for the caller.
vb::Single GetBrineCode_E(vb::Integer index);

}  // namespace trelm
