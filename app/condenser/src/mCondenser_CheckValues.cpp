#include "mCondenser_CheckValues.h"

#include "db/db.h"
#include "mCondenser_Support.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"

namespace trelm {

using namespace condenser_detail;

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
    if (records.RecordCount() > 0) {
      records.MoveFirst();
      const char* fields[] = {"Vmin1", "Vmin2", "Vmax1", "Vmax2"};
      vb::Single v[4];
      for (int k = 0; k < 4; ++k) v[k] = records.Field(fields[k]).ToSingle();
      for (int k = 0; k < 4; ++k) check(1 + k) = v[k];
    } else {
      // The usual range of a copper tube when the catalogue has none for this one.
      check(1) = 0.5f;
      check(2) = 1.2f;
      check(3) = 2.0f;
      check(4) = 2.5f;
    }
    records.Close();
  } catch (const vb::Error& e) {
    ReportError(msgkind::Critical, e, "GetVelocityRange_C");
  }
}

void AssignVelocityRange_C(com::Array<vb::Single>& check, vb::Integer idTube, const std::string& cfg,
                           const std::string& tubeMaterial) {
  GetVelocityRange_C(check, idTube, cfg, tubeMaterial);
}

void ConvertFlowPerHour_C(vb::Single& result, vb::Single value) {
  result = value <= 0 ? vb::NotAvailable : value / 3600.0f;
}

}  // namespace trelm
