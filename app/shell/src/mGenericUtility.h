#pragma once
// Unit conversion, display formatting and the small text and value procedures the forms share.
//
// Every physical value is kept in the calculation units (row -1 of ProgramGlobals.UnitTable) and is
// converted only for display and input; temperatures convert through kelvin, every other quantity
// by the ratio of the two units' factors.
#include <string>
#include <string_view>
#include <vector>

#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace trelm {

// value converted from the unit of `quantity` in row fromSystem of the unit table into the unit of
// the same quantity in row toSystem. Temperature (quantity 1) goes through kelvin, the units being
// recognised by a capital "C", "K" or "F" in their labels (tested in that order); an unrecognised
// label shows a warning, sets errorFlag to 1 and gives -1E35. Any other error (an index outside the
// table, a zero factor) shows "Error in units conversion - quantity N" and gives 0 without setting
// errorFlag. errorFlag is otherwise left as it was.
vb::Single UnitCoversion(vb::Single value, vb::Integer fromSystem, vb::Integer toSystem, vb::Integer quantity,
                         vb::Integer& errorFlag);
vb::Single UnitCoversion(vb::Single value, vb::Integer fromSystem, vb::Integer toSystem, vb::Integer quantity);
// True when a temperature unit's label names a scale UnitCoversion converts ("°C", "K", "°F"): the
// unit tables are refused at start with a temperature label it would not know.
bool IsTemperatureUnitLabel(const std::string& label);

// value as text in `pattern`, or, when pattern is empty, in the automatic pattern: four or more
// integer digits "0", three "0.0", one or two "0.00", a pure fraction "0.000" or, when it starts with
// a zero digit, "0.00E+00", and the scientific form for magnitudes the general text writes with an
// exponent. A formatting error is shown (kind 1, "ERROR") and gives the empty string.
std::string FormatForDisplay(vb::Single value, const std::string& pattern);
std::string FormatForDisplay(double value, const std::string& pattern);

// A text made for the user (a box's text, a margin, a warning list, a message) as a file holds it:
// every one of the user's decimal separators that stands between two digits becomes ".", so that
// the file is the same whatever the user's locale and its "," separates fields only. Unchanged where
// the user's separator is the point.
std::string WithFilePoint(std::string shown);

// The number of "0" characters at the start of digits before the first other character; 0 when
// digits is empty, starts with another character or holds nothing but zeros.
vb::Integer CountLeadingZeros(std::string_view digits);

// Removes repeated entries from a "/"-separated code list (entries compared as whole texts,
// without regard to letter case). The closing "/" goes in any case; the list is rebuilt without it.
void RemoveDuplicateCodes(std::string& list);
// Keeps the first occurrence of every entry at the start of the array, in order, followed by as many
// empty entries as repeats were found; returns that number.
vb::Long RemoveDuplicates(std::vector<std::string>& entries);
// Removes every entry that contains `text` (case-sensitive) from a "/"-separated list. An empty
// text, or a text the list does not contain, leaves the list unchanged.
void RemoveEntriesContaining(std::string& list, const std::string& text);

// The field at position index (from 0) of value split at separator; an index outside the fields
// shows "Error: 9" and gives the empty text.
std::string GetComponent(std::string_view value, vb::Integer index, const std::string& separator);

// The property-data folder handed to the engines: the program folder followed by "tavrin".
std::string GetFluidDataFolder();
// The path of a library beside the program as the engine loader takes it: the program folder, "\"
// and the file name ("Morvi.dll" names the library libMorvi.so beside the program).
std::string ProgramLibraryPath(const std::string& libraryFile);

// A value in calculation units as an entry box shows it in unit system toSystem: converted and
// written in the quantity's display format; a fouling factor (quantity 22) is shown times 10000 in
// "0.00", as the fouling boxes take it.
std::string FormatBoxValue(vb::Single value, vb::Integer toSystem, vb::Integer quantity);

// The entry of a fluid list at a combo position; a position outside the list (nothing selected) is
// run-time error 9 for the caller.
const FluidListEntry& FluidAt(const std::vector<FluidListEntry>& list, vb::Integer index);

// The fluid code of entry `index` (from 0) of a fluid list; an index outside the list is error 9 for
// the caller. The application-specific code accessors are built on it.
vb::Single FluidCodeAt(const std::vector<FluidListEntry>& fluids, vb::Integer index);

// The engine code of condenser secondary fluid `index`: its fluid code, or 1 for a fluid listed
// without code (10001, sea water). An index outside the list is error 9 for the caller.
vb::Single GetCondenserBrineCode(vb::Integer index);

// Volume flow through a tube: velocity * (pi / 4) * diameter^2 * (multiplier / divisor), pi taken as
// 3.1415925. Units follow the arguments (m/s and m give m3/s before the multiplier). A divisor 0 is
// error 11 for the caller.
vb::Single FlowFromVelocity(vb::Single velocity, vb::Single diameter, vb::Single multiplier, vb::Single divisor);

// Splits text at every occurrence of separator (an empty text gives one empty field).
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// text with every occurrence of from replaced by to, left to right; an empty from changes nothing.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace trelm
