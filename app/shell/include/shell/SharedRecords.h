#pragma once
// The record types the program's forms and modules share: fluid-list entries, unit systems and
// unit-table entries with the quantity index, the user information of the printout header, the
// user-defined secondary fluid and the record of one rated model.
//
// Text is kept as UTF-8 inside the program; the data files are Latin-1 on disk and are converted
// by the file layer (vb/textfile.h).
#include <string>

#include "com/array.h"
#include "vb/types.h"

namespace trelm {

// One refrigerant or secondary fluid of an application, one line of a fluid list.
struct FluidListEntry {
  std::string Name;                 // shown in the selection lists
  vb::Single FluidCode = 0;         // code passed to the engines and the property component
  vb::Integer ConcentrationFlag = 0;  // > 0 when the fluid needs a concentration
  vb::Single ConcMin = 0;           // lowest accepted concentration, % by mass
  vb::Single ConcMax = 0;           // highest accepted concentration, % by mass
  friend bool operator==(const FluidListEntry&, const FluidListEntry&) = default;
};

// Code of the user-defined secondary fluid and the code that marks a fluid without code of its
// own (sea water in the condenser and desuperheater lists).
inline constexpr vb::Single kUserDefinedFluidCode = 9999;
inline constexpr vb::Single kNoFluidCode = 10001;

// One unit system; its Name is also the stem of its unit-table file, its Id equals its index.
struct UnitSystemEntry {
  std::string Name;
  vb::Integer Id = 0;
  friend bool operator==(const UnitSystemEntry&, const UnitSystemEntry&) = default;
};

// The unit of one quantity in one unit system. A value v in this unit is worth v * Factor in the
// base common to all systems of the quantity. An empty DisplayFormat asks for the automatic format.
struct UnitTableEntry {
  std::string Label;
  vb::Single Factor = 0;
  std::string DisplayFormat;
  friend bool operator==(const UnitTableEntry&, const UnitTableEntry&) = default;
};

// Index (0 to 46) of a physical quantity in the unit tables. The indices not named here have rows
// in the unit files but no user in the program.
namespace UnitQuantity {
inline constexpr vb::Integer TemperatureDifference = 0;
inline constexpr vb::Integer Temperature = 1;
inline constexpr vb::Integer Density = 2;
inline constexpr vb::Integer SpecificHeat = 3;
inline constexpr vb::Integer ThermalConductivity = 4;
inline constexpr vb::Integer DynamicViscosity = 5;
inline constexpr vb::Integer MassFlowRate = 6;
inline constexpr vb::Integer Area = 9;
inline constexpr vb::Integer HeatTransferCoefficient = 10;
inline constexpr vb::Integer Length = 11;
inline constexpr vb::Integer Velocity = 16;
inline constexpr vb::Integer Pressure = 17;
inline constexpr vb::Integer PureNumber = 18;
inline constexpr vb::Integer SpecificEnthalpy = 19;
inline constexpr vb::Integer FoulingFactor = 22;
// Row 24 lends only its display format (the secondary-fluid flow of the combined evaporator and
// heat-pump sheets, converted as 40); row 25 only its label (beside a capacity margin in %).
inline constexpr vb::Integer FlowDisplayFormat = 24;
inline constexpr vb::Integer MarginPercent = 25;
inline constexpr vb::Integer MolarMass = 27;
inline constexpr vb::Integer SurfaceTension = 28;
inline constexpr vb::Integer PressureDrop = 30;
inline constexpr vb::Integer RefrigerantVolume = 34;
inline constexpr vb::Integer ShellSidePressureDrop = 36;
inline constexpr vb::Integer MassFlux = 39;
inline constexpr vb::Integer VolumeFlowRate = 40;
inline constexpr vb::Integer Capacity = 41;
inline constexpr vb::Integer BrineVolume = 42;
inline constexpr vb::Integer VapourQuality = 44;
inline constexpr vb::Integer Entrainment = 45;
// Quantities 0 .. kLast are held in every row of the unit table.
inline constexpr vb::Integer kLast = 46;
inline constexpr vb::Integer kCount = 47;
}  // namespace UnitQuantity

// The user information of the printout header, in the order of the user-information file.
struct UserInfo {
  std::string UCompany;
  std::string UAddress;
  std::string UZip;
  std::string UCity;
  std::string UCountry;  // the state in the ASME version
  std::string UName;
  std::string UPhone;
  std::string UFax;
  std::string UEMail;
  friend bool operator==(const UserInfo&, const UserInfo&) = default;
};

// A secondary fluid defined by the user (brine code 9999), values in calculation units. The text
// fields follow their values and are never written by the program.
struct OtherFluidData {
  std::string Name;
  vb::Integer InUse = 0;  // used as a Boolean
  vb::Single Density = 0;
  std::string DensityText;
  vb::Single SpecificHeat = 0;
  std::string SpecificHeatText;
  vb::Single Conductivity = 0;
  std::string ConductivityText;
  vb::Single Viscosity = 0;
  std::string ViscosityText;
  vb::Single FreezingPoint = 0;  // -1000 means not given
  std::string FreezingPointText;
  friend bool operator==(const OtherFluidData&, const OtherFluidData&) = default;
};

// Freezing point of a user-defined fluid that the user did not give.
inline constexpr vb::Single kFreezingPointNotGiven = -1000;

// A refrigerant connection: text and size; Value2 and Value3 per circuit (flooded evaporators).
struct ConnectionGroup {
  std::string Text;
  vb::Single Size = 0;
  vb::Single Value2 = 0;
  vb::Single Value3 = 0;
  friend bool operator==(const ConnectionGroup&, const ConnectionGroup&) = default;
};

// A secondary-fluid connection: text and size.
struct BrineConnection {
  std::string Text;
  vb::Single Size = 0;
  friend bool operator==(const BrineConnection&, const BrineConnection&) = default;
};

// The nozzle and connection data of one model.
struct Connections {
  ConnectionGroup RefIn;
  ConnectionGroup RefSecond;  // second refrigerant group, flooded evaporators only
  ConnectionGroup RefOut;
  BrineConnection BrineIn;
  BrineConnection BrineOut;
  friend bool operator==(const Connections&, const Connections&) = default;
};

// The outcome of one model's rating (ModelResult::ErrLevel).
namespace ErrLevel {
inline constexpr vb::Integer Clean = -1;     // no engine error, no warning of the application's list
inline constexpr vb::Integer Warning = 0;    // no engine error, at least one warning of that list
inline constexpr vb::Integer Blocked = 1;    // engine stopped with a blocking list (500000), no fatal code
inline constexpr vb::Integer Fatal = 2;      // a fatal code, or any other engine error
}  // namespace ErrLevel

// One rated model. Copying copies everything, the dynamic arrays and nested records included; a
// fresh record has all numbers 0, all texts empty and all arrays unallocated.
struct ModelResult {
  vb::Integer ErrLevel = 0;
  std::string Series;
  std::string Model;
  std::string DesigOption4;  // number of refrigerant circuits as text (evaporator form)
  std::string MarginText;    // "+12.3", "-4.0" or "-999"
  std::string Margin2Text;   // second deviation (condenser form)
  // Print context
  std::string TubeMaterial;
  vb::Integer AppCode = 0;  // ApplicationCode of the datasheet
  std::string Refrigerant;
  std::string Brine;
  OtherFluidData OtherFluid;
  std::string OptionsText;
  // Model record
  vb::Single DEXT = 0;      // shell outside diameter
  vb::Single Length = 0;    // overall length
  vb::Single VolumeR = 0;   // refrigerant-side volume
  vb::Single ReserveR = 0;  // refrigerant reserve
  vb::Single VolumeB = 0;   // secondary-fluid-side volume
  com::Array<vb::Single> Out;  // the engine output array, as it came back
  vb::Long EngineErr = 0;      // 0 none, 500000 blocking message list
  std::string MsgCodes;        // the warning list with the codes the form adds
  com::Array<std::string> Messages;  // texts of MsgCodes, lower bound 0
  Connections Conn;
  std::string CFG;      // configuration code; empty in element 0 = the list holds no model
  std::string Version;  // "", "HP", "T" or "N/A"
  std::string DesigOption1;
  std::string DesigOption2;
  std::string DesigOption3;
  com::Array<vb::Single> In;  // the engine input array (batch forms)
  vb::Integer SpareInt = 0;
  // The note lines of the printout (the preview window's copy: the print dialog's three lines).
  com::Array<std::string> SpareList;
  std::string SpareText1;
  std::string SpareText2;
  vb::Integer MarginOK = 0;  // Boolean: MarginText holds a calculated margin
  std::string PEDCategory;
  std::string ASME;
  std::string OilHeaterText1;
  std::string OilHeaterText2;
  vb::Single OilHeaterValue1 = 0;
  vb::Single OilHeaterValue2 = 0;
  vb::Single OilHeaterValue3 = 0;
  vb::Single OilHeaterValue4 = 0;
  // The customer of the printout (the preview window's copy only; the print dialog's texts).
  std::string CustomerName;
  std::string CustomerReference;
  friend bool operator==(const ModelResult&, const ModelResult&) = default;
};

// A result's first message text (the one a form shows for it), or "" without any.
inline std::string FirstMessage(const ModelResult& r) {
  return r.Messages.IsAllocated() && r.Messages.Size() > 0 ? r.Messages(r.Messages.LBound()) : std::string();
}

// The result list of one rating or batch form, lower bound 0.
using ModelResults = com::Array<ModelResult>;

}  // namespace trelm
