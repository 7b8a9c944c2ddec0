#pragma once
// The user-defined secondary fluid (brine code 9999): name, density, specific heat, thermal
// conductivity, dynamic viscosity and, optionally, freezing point. The dialog shows and accepts the
// values in the active unit system and keeps them in calculation units in its public fields; the
// rating form fills the fields before showing it and reads them after it has closed.
#include <array>
#include <string>

#include "com/object.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

// The limits of the user-defined fluid's five values in calculation units, in the order density
// (kg/m3), specific heat (J/kgK), thermal conductivity (W/mK), dynamic viscosity (kg/ms) and
// freezing point (degC): the lower one refused itself for LowerMode "S", accepted for "L"; the upper
// one accepted. The dialog checks a typed value against them, the job-file reader a file's value.
struct OtherFluidValueLimits {
  double Lower;
  const char* LowerMode;
  double Upper;
};
const OtherFluidValueLimits& OtherFluidLimits(vb::Integer field);
// A value of field (0 to 4) inside its limits; a freezing point not given (kFreezingPointNotGiven)
// is accepted too.
bool IsAcceptedOtherFluidValue(vb::Integer field, vb::Single value);

class FOtherFluid : public forms::DispatchForm<FOtherFluid> {
 public:
  FOtherFluid();
  static const com::MethodTable<FOtherFluid>& Methods();

  // Public fields, in calculation units.
  std::string Name;
  vb::Integer InUse = 0;          // True after a successful OK
  vb::Single Density = 0;         // kg/m3
  vb::Single SpecificHeat = 0;    // J/kgK
  vb::Single Conductivity = 0;    // W/mK
  vb::Single Viscosity = 0;       // kg/ms
  vb::Single FreezingPoint = 0;   // degC; -1000 (kFreezingPointNotGiven) when not given

  // Unit labels and shown values for unit system newSystem; the stored values stay as they are.
  void UpdateUnits(vb::Integer& oldSystem, vb::Integer& newSystem);

  forms::Frame& Frame2 = Add<forms::Frame>("Frame2");
  forms::Label& LabFlName = AddTo<forms::Label>(Frame2, "LabFlName");
  forms::TextBox& TxtName = AddTo<forms::TextBox>(Frame2, "TxtName");
  forms::Frame& FraPhPr = Add<forms::Frame>("FraPhPr");
  forms::Label& LabDens = AddTo<forms::Label>(FraPhPr, "LabDens");
  forms::Label& LabCalS = AddTo<forms::Label>(FraPhPr, "LabCalS");
  forms::Label& LabCondT = AddTo<forms::Label>(FraPhPr, "LabCondT");
  forms::Label& LabViscD = AddTo<forms::Label>(FraPhPr, "LabViscD");
  forms::Label& LabFreeze = AddTo<forms::Label>(FraPhPr, "LabFreeze");
  forms::ControlArray<forms::TextBox> TxtVal;
  forms::ControlArray<forms::Label> LabUnit;

 private:
  // The value boxes and unit labels are made here, before the buttons, so that the tab order runs
  // through the boxes first.
  bool MakeValueRows();
  bool rowsMade_ = MakeValueRows();

 public:
  forms::CommandButton& CmdOK = Add<forms::CommandButton>("CmdOK");
  forms::CommandButton& CmdCanc = Add<forms::CommandButton>("CmdCanc");

 protected:
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel, vb::Integer unloadMode) override;

 private:
  vb::Single& Field(vb::Integer box);
  // The check of a value box against its limits in the active unit system; false keeps the focus.
  bool CheckValueBox(vb::Integer box);
  // Stores a value box's number, read in the active unit system, in its field.
  void StoreBox(vb::Integer box);
  void RewriteBoxes(vb::Integer unitSystem);
  void TxtVal_Validate(vb::Integer box, bool& cancel);
  // What OK does; true when the fluid is complete (InUse) and the dialog may close.
  bool AcceptData();

  std::array<vb::Integer, 5> quantity_{};
};

// Shows a new dialog for the rating form's record: the record goes into the dialog when it is in
// use, and the dialog's fields come back into the record field by field when it has closed.
void EditOtherFluid(OtherFluidData& fluid);

}  // namespace trelm
