#pragma once
// The condenser selection run: every model of the chosen series (or the one model chosen) rated
// by the condenser engine for one duty, the result record of each, and the list the user is
// offered: outside R&D mode only the models within the margin window, closest to the duty first,
// at most six.
//
// The run takes plain records and gives plain records back. The duty is in calculation units (W,
// degC, K, m3/s, m2K/W) as the form's balance left it; the choice names the series, model,
// configuration and options, and carries the check values prepared for this duty. The run never
// touches a control: what it has to tell the user comes back as messages (and is handed, as it
// arises, to an optional sink, so that a form shows it in the order of the database module's own
// reports); progress goes to an optional callback. The engine must already hold the duty's
// refrigerant and secondary fluid (SetFluid_CAS), as the form's checks leave it.
//
// The catalogue's own rules (which refrigerants a series is approved with or built for, the shells
// without a high-pressure version, the nozzle-velocity derating for sea water) are one table in the
// module; SeriesRefrigerant_C, CatalogueRefrigerantNotice and DerateBrineNozzleVelocities read it
// for what the form does before the run.
#include <functional>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/object.h"
#include "db/db.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

// A condenser duty as the form holds it after its thermal balance.
struct CondenserDuty {
  vb::Integer BrineIndex = 0;        // position in the condenser secondary-fluid list
  vb::Single BrineFluidCode = 0;     // that entry's fluid code (10001 for sea water)
  std::string BrineConcText;         // the concentration box as typed ("" = not given)
  OtherFluidData OtherFluid;         // a user-defined secondary fluid when InUse
  vb::Single RefCode = 0;            // refrigerant code of the chosen list entry
  std::string Refrigerant;           // its name as the list shows it
  vb::Single Capacity = 0;           // W
  vb::Single BrineInletTemp = 0;     // degC
  vb::Single BrineOutletTemp = 0;    // degC
  vb::Single BrineFlow = 0;          // m3/s
  vb::Single BrineFouling = 0;       // m2K/W
  vb::Single DewTemp = 0;            // degC
  vb::Single VapourInletTemp = 0;    // degC
  vb::Single Subcooling = 0;         // K
  vb::Single RefFouling = 0;         // m2K/W
  bool FindTdew = true;              // also find the dew temperature that meets the capacity
  bool CounterCurrent = true;        // flow arrangement; co-current rates single-pass models only
  bool SuphTreated = false;          // the superheat as a zone of its own
  bool SubcTreated = false;          // the subcooling zone rated
  bool RecomputeProperties = false;  // recompute the refrigerant properties at every dew temperature
  // The user's own refrigerant nozzles (R&D mode, one model chosen): the boxes as typed, bores in mm.
  bool NozzlesOffered = false;
  bool OwnNozzles = false;
  std::string NozzleInText, NozzleInCountText, NozzleOutText, NozzleOutCountText;
};

// What to rate and how.
struct CondenserChoice {
  std::string Series;
  std::string Model = "%";  // "%" = every model of the series
  std::string PassCode;     // configuration code ("1P", "2P", "4P")
  std::string TubeMaterial;
  vb::Long Correction = 0;  // position in the correction list (CorrectionChoice)
  vb::Long CorrRefCode = -1;  // reference refrigerant of the correction factors; -1 none
  std::string SeriesVersion;  // design version the duty needs ("", "HP", "T", "N/A")
  com::Array<vb::Single> Check{0, 25};  // check values prepared for the duty (CondRatingCheck)
  vb::Single MarginMin = 0;   // margin window, %
  vb::Single MarginMax = 0;
  bool RDVersion = false;     // R&D mode: every rated model listed, catalogue refusals only warned
};

struct SelectionMessage {
  vb::Integer Kind = 0;  // msgkind
  std::string Text;
  friend bool operator==(const SelectionMessage&, const SelectionMessage&) = default;
};

// The outcome of a run. Results is the list to show when Listed; after a run stopped on the way
// (a correction factor missing, no model records) it holds what was rated until then and nothing
// is to be shown.
struct SelectionResult {
  ModelResults Results{0, 0};
  std::vector<SelectionMessage> Messages;
  bool Listed = false;  // the list is to be shown
  bool Rated = false;   // the engine rated at least one model
  bool Failed = false;  // a run-time error ended the run (its message is the last)
  // The state the run leaves, as the form keeps it: the check values of the last model, the last
  // engine input and output, the design version, the designation option of the last model.
  com::Array<vb::Single> Check{0, 25};
  com::Array<vb::Single> In{0, 110};
  com::Array<vb::Single> Out{0, 201};
  std::string SeriesVersion;
  std::string DesigOption;
  vb::Integer OwnNozzles = 0;
};

struct SelectionEvents {
  std::function<void(const SelectionMessage&)> Message;   // each message as it arises
  std::function<void(const std::string& model)> Progress;  // the model about to be rated
};

SelectionResult RunSelection_C(const CondenserDuty& duty, const CondenserChoice& choice, com::ObjectPtr& engine,
                               const SelectionEvents& events = {});

// The duty's part of the engine input (fluids, duty, switches: slots 1 to 34), the model record's
// method flags and geometry, and the user's own nozzles. desigOption and ownNozzles receive the
// model's designation option ("S" for a special) and whether the own nozzles were used. err is 0 on
// success; an error is reported (routine "AssignInputData") with err and errText set.
void AssignInputData_C(const CondenserDuty& duty, db::Recordset& model, com::Array<vb::Single>& ratingIn,
                       std::string& desigOption, vb::Integer& ownNozzles, vb::Long& err, std::string& errText);

// The refrigerant a series is built for (the series name compared without regard to case), or ""
// for a series open to every refrigerant its approvals allow.
std::string SeriesRefrigerant_C(const std::string& series);

// The notice for a series built for one refrigerant when another is chosen (compared without
// regard to case), or "" when the catalogue has nothing against the choice.
std::string CatalogueRefrigerantNotice(const std::string& series, const std::string& refrigerant);

// The condensing-pressure limit (Pa) of the standard version, at which a shell that the series
// builds without a high-pressure version is rated when the duty needs the high-pressure version.
inline constexpr vb::Single kStandardMaximumPressure_C = 3.1e6f;
// True when the series builds no high-pressure version of a shell of that outside diameter (m).
bool ShellWithoutHighPressureVersion_C(const std::string& series, vb::Single dext);

// Derates the nozzle-velocity limits of the check values for a secondary fluid the catalogue
// derates (sea water, by name without regard to case).
void DerateBrineNozzleVelocities(com::Array<vb::Single>& check, const std::string& brineName);
// The same for the secondary fluid of a list entry, by its fluid code (10001 for sea water), so that
// a renamed entry keeps its derating.
void DerateBrineNozzleVelocities(com::Array<vb::Single>& check, vb::Single brineFluidCode);

}  // namespace trelm
