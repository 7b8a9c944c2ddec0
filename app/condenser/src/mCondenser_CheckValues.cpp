/*
 * Fills the check array in two steps: the program-wide values are copied from slot 0 upwards, then
 * the tube's own velocity range replaces slots 1 to 4. The copy has to run first, since it would
 * overwrite a range already written.
 */
#include "mCondenser_CheckValues.h"

#include <utility>

#include "db/db.h"
#include "mCondenser_Support.h"
#include "mMsgFixed.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"

namespace trelm {

using namespace condenser_detail;
namespace chk = pelna::CondRatingCheck;

void CopyCheckValues_C(com::Array<vb::Single>& check) {
  const auto& values = ProgramGlobals.CondCheckValues;
  for (size_t i = 0; i < values.size(); ++i) check(static_cast<int32_t>(i)) = values[i];
}

void GetVelocityRange_C(com::Array<vb::Single>& check, vb::Integer idTube, const std::string& cfg,
                        const std::string& tubeMaterial) {
  try {
    db::Recordset records;
    OpenSavedQuery(records, "C_GetVelocityRange",
                   {IntegerParam("[ID_TUBE?]", idTube), TextParam("[CFG?]", cfg), TextParam("[TubeMaterial?]", tubeMaterial)});
    // Only the first row is read, even when several match.
    if (records.RecordCount() > 0) {
      records.MoveFirst();
      // The fields carry the names of the check-value slots they fill.
      constexpr std::pair<int, const char*> kRange[] = {
          {chk::Vmin1, "Vmin1"}, {chk::Vmin2, "Vmin2"}, {chk::Vmax1, "Vmax1"}, {chk::Vmax2, "Vmax2"}};
      // All four fields are converted before any slot is written, so a field that throws, say the
      // third, cannot leave a mix of new and old limits.
      vb::Single v[4];
      for (int k = 0; k < 4; ++k) v[k] = records.Field(kRange[k].second).ToSingle();
      for (int k = 0; k < 4; ++k) check(kRange[k].first) = v[k];
    } else {
      // The usual range of a copper tube when the catalogue has none for this one.
      check(chk::Vmin1) = 0.5f;
      check(chk::Vmin2) = 1.2f;
      check(chk::Vmax1) = 2.0f;
      check(chk::Vmax2) = 2.5f;
    }
    records.Close();
  } catch (const vb::Error& e) {
    // The error stops here and no status is returned, so the caller carries on with the earlier
    // limits.
    ReportError(msgkind::Critical, e, "GetVelocityRange_C");
  }
}

void AssignVelocityRange_C(com::Array<vb::Single>& check, vb::Integer idTube, const std::string& cfg,
                           const std::string& tubeMaterial) {
  GetVelocityRange_C(check, idTube, cfg, tubeMaterial);
}

void ConvertFlowPerHour_C(vb::Single& result, vb::Single value) {
  // For example, 7200 per hour gives 2 per second, while 0 gives NotAvailable.
  result = value <= 0 ? vb::NotAvailable : value / 3600.0f;
}

}  // namespace trelm
