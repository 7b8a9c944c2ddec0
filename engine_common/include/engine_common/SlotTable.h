#pragma once
// One table per exchange array: the engines and the program pass one-dimensional Single or Double
// arrays whose fixed positions ("slots") are the interface. Each array is described once, as an
// X-macro list of rows
//
//     X(index, Name, UnitKind, "meaning")
//
// from which a header makes both the named index constants and a constexpr table of SlotInfo rows
// (name, unit kind, meaning). Writers of CSV headings, by-name echoes and R&D listings read the
// table; code that fills or reads an array uses the constants. A new array is one list and one line:
//
//     #define MYENGINE_MY_ARRAY(X)                              (line continuations elided)
//         X(0, Capacity, Power, "required capacity")
//         X(3, InletTemperature, Temperature, "secondary fluid in")
//     namespace myengine::MyArray {
//     ST_SLOT_TABLE(MYENGINE_MY_ARRAY)
//     }

#include <cstddef>
#include <string_view>

namespace st {

// What a slot's value measures, in the engines' SI calculation units. The text is the one the
// program's CSV files print under a column; kinds that print alike stay separate where the value's
// meaning differs (a temperature difference is not a temperature in a unit conversion).
enum class SlotUnit {
    None,                     // "-": codes, flags, counts, ratios
    Percent,                  // "%"
    Temperature,              // "°C"
    TemperatureDifference,    // "°C" (K)
    Pressure,                 // "Pa"
    PressureDifference,       // "Pa"
    Power,                    // "W"
    VolumeFlow,               // "m3/s"
    MassFlow,                 // "kg/s"
    Length,                   // "m"
    Area,                     // "m2"
    AreaPerLength,            // "m2/m"
    Velocity,                 // "m/s"
    HeatTransferCoefficient,  // "W/m2K"
    FoulingResistance,        // "m2K/W"
    Conductivity,             // "W/mK"
    Density,                  // "kg/m3"
    SpecificHeat,             // "J/kgK"
    Viscosity,                // "kg/ms"
    SpecificEnthalpy,         // "J/kg"
    SpecificEntropy,          // "J/kgK"
    SurfaceTension,           // "N/m"
    MassVelocity,             // "kg/m2s"
    HeatFlux,                 // "W/m2"
    AngleDegrees,             // "deg °"
    AngleRadians,             // "rad"
    Seconds,                  // "s"
    HeatCapacityRate,         // "W/K": mass flow times specific heat
};

// The column text of a unit kind in the program's CSV files.
constexpr std::string_view UnitText(SlotUnit u) {
    switch (u) {
        case SlotUnit::None: return "-";
        case SlotUnit::Percent: return "%";
        case SlotUnit::Temperature:
        case SlotUnit::TemperatureDifference: return "\u00b0C";
        case SlotUnit::Pressure:
        case SlotUnit::PressureDifference: return "Pa";
        case SlotUnit::Power: return "W";
        case SlotUnit::VolumeFlow: return "m3/s";
        case SlotUnit::MassFlow: return "kg/s";
        case SlotUnit::Length: return "m";
        case SlotUnit::Area: return "m2";
        case SlotUnit::AreaPerLength: return "m2/m";
        case SlotUnit::Velocity: return "m/s";
        case SlotUnit::HeatTransferCoefficient: return "W/m2K";
        case SlotUnit::FoulingResistance: return "m2K/W";
        case SlotUnit::Conductivity: return "W/mK";
        case SlotUnit::Density: return "kg/m3";
        case SlotUnit::SpecificHeat:
        case SlotUnit::SpecificEntropy: return "J/kgK";
        case SlotUnit::Viscosity: return "kg/ms";
        case SlotUnit::SpecificEnthalpy: return "J/kg";
        case SlotUnit::SurfaceTension: return "N/m";
        case SlotUnit::MassVelocity: return "kg/m2s";
        case SlotUnit::HeatFlux: return "W/m2";
        case SlotUnit::AngleDegrees: return "deg \u00b0";
        case SlotUnit::AngleRadians: return "rad";
        case SlotUnit::Seconds: return "s";
        case SlotUnit::HeatCapacityRate: return "W/K";
    }
    return "-";
}

// One slot of an exchange array.
struct SlotInfo {
    int index;
    std::string_view name;
    SlotUnit unit;
    std::string_view meaning;
};

// True when the rows are in strictly ascending slot order (each slot once).
template <std::size_t N>
constexpr bool SlotsAscending(const SlotInfo (&rows)[N]) {
    for (std::size_t i = 1; i < N; ++i)
        if (rows[i].index <= rows[i - 1].index) return false;
    return true;
}

// The row of a slot, or nullptr for a slot the table does not name.
template <std::size_t N>
constexpr const SlotInfo* FindSlot(const SlotInfo (&rows)[N], int index) {
    for (const SlotInfo& r : rows)
        if (r.index == index) return &r;
    return nullptr;
}

// The row of a slot name, or nullptr.
template <std::size_t N>
constexpr const SlotInfo* FindSlot(const SlotInfo (&rows)[N], std::string_view name) {
    for (const SlotInfo& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace st

// The two expansions of a slot list row: a named index constant, and a table row.
#define ST_SLOT_CONSTANT(index, name, unit, meaning) inline constexpr int name = index;
#define ST_SLOT_ROW(index, name, unit, meaning) ::st::SlotInfo{index, #name, ::st::SlotUnit::unit, meaning},
// Both, in the namespace of the array: the constants, kSlots and the check of its order.
#define ST_SLOT_TABLE(LIST)                                          \
  LIST(ST_SLOT_CONSTANT)                                             \
  inline constexpr ::st::SlotInfo kSlots[] = {LIST(ST_SLOT_ROW)};    \
  static_assert(::st::SlotsAscending(kSlots));
