#pragma once
// The datasheets: the text builders every datasheet shares (table rows, value cells, fluid names,
// pass texts, paragraphs, the page-header style), the model designation, the page header, the
// generator frame with its drawing page, and the generators. Everything is written through the
// print-preview control; values are held in calculation units and converted only when printed.
//
// Errors: none of the builders handles errors itself; an error goes to the generator's handler
// (the frame, mPrintRoutine_Frame.h), which shows error 13 and goes on, and ends the sheet on any
// other. FillHeader and GetStrings report their own errors.
#include <optional>
#include <string>
#include <vector>

#include "LabelDictionary.h"
#include "shell/ProgramGlobals.h"
#include "shell/SharedRecords.h"
#include "vb/types.h"

namespace print {
class PrintPreview;
}

namespace trelm {

// ---------------------------------------------------------------------------------------------
// Module state

// True while the sheets carry the engineering rows of the development build: every generator
// clears it at entry and sets it when ProgramGlobals.DeveloperMode and ProgramGlobals.RDVersion are
// both set. It keeps its value after the generator returns.
inline bool ExtraContent = false;

// ---------------------------------------------------------------------------------------------
// Cells, rows and paragraphs

// The engine's mark of a value it did not compute, and the threshold from which a source value
// counts as not available: anything at or below -1E30 in calculation units is no result.
inline constexpr vb::Single kNotAvailable = -1E35f;
inline constexpr vb::Single kNotAvailableLimit = -1E30f;
// The value cell of a value that is not available, or of a computed value whose divisor is zero or
// one of whose inputs is not available.
inline constexpr const char* kNoValueCell = "-";

// A table row: the cells joined by "|", no separator before the first or after the last. A cell
// that is not passed adds nothing; an empty text adds the separator alone. At most six cells
// (error 450 beyond).
std::string JoinTableRow(const std::vector<std::string>& cells);

// A value as a cell holds it: empty when the value is not available (at or below -1E30).
using CellValue = std::optional<vb::Single>;
CellValue Available(vb::Single value);
// a / b * k, empty when b is 0 or either input is not available (ScaledRatio otherwise).
CellValue Ratio(vb::Single k, CellValue a, CellValue b);
// The sum of the values, empty when one of them is not available.
CellValue Sum(const std::vector<CellValue>& values);
// a - b, empty when either is not available.
CellValue Difference(CellValue a, CellValue b);
// A count or other whole number printed unconverted in "0"; "-" when it is not available.
std::string CountCell(CellValue value);
// A number in the general text form (up to seven significant digits, the user's decimal
// separator); "-" when it is not available.
std::string NumberText(CellValue value);

// The value cell of a value in calculation units: "-" when it is not available; otherwise
// converted to the active unit system for `quantity` and formatted with that system's display
// format, or with `pattern` when one is given.
std::string ValueCell(CellValue value, vb::Integer quantity);
std::string ValueCell(CellValue value, vb::Integer quantity, const std::string& pattern);
// The unit label of `quantity` in the active unit system.
std::string UnitCell(vb::Integer quantity);

// The value cell of a property that a user-defined fluid may replace: useFirst picks `first`
// (the user's value), else `second` (the engine's); the chosen value makes the cell as ValueCell.
std::string FormatValueCell(bool useFirst, vb::Single first, vb::Single second, vb::Integer quantity);

// The text unchanged for count 1, else the count, " x " and the text ("0 x MJX417-6").
std::string AppendCount(const std::string& text, vb::Integer count);

// The user-defined fluid's own name when it is in use; otherwise the dictionary text under the
// fluid code in decimal form, followed by " ", the concentration in "0.0" and " %" when the
// concentration is 0 or more (and available).
std::string GetFluidDisplayName(vb::Integer fluidCode, vb::Single concentration, const OtherFluidData& otherFluid,
                                LabelDictionary& labels);

// The translated pass text of a configuration code: "M"/"1P" "1 pass", "T"/"2P" "2 passes",
// "C"/"4P" "4 passes" (case-sensitive), the empty text for any other code.
std::string GetPassText(const std::string& configuration, LabelDictionary& labels);

// One paragraph in its own font (bold, italic, size, underline and name set in this order, and left
// in force); an indent above 0 cm moves the left edge to the left margin plus the indent.
void WriteParagraph(print::PrintPreview& vp, const std::string& text, vb::Single indentCm, const std::string& fontName,
                    bool bold, bool italic, bool underline, vb::Single size);

// The page-header style: left-aligned, italic, bold, 8 points, stored as the style "Header".
void SetHeaderStyle(print::PrintPreview& vp);

// ---------------------------------------------------------------------------------------------
// Model designation

// The fluid codes of ammonia (R717) and carbon dioxide (R744) in the fluid lists.
inline constexpr vb::Single kAmmoniaCode = 48;
inline constexpr vb::Single kCarbonDioxideCode = 5138;

// The designation of a condenser or desuperheater model: the catalogue name with the letters of
// the option, sea water, refrigerant and version put into its head, the tail, circuits and
// configuration joined by "-", and " - " and the refrigerant after it when the refrigerant has a
// letter. Writes option 3 (the name's tail) and option 2 ("S" when letters stand and the head holds
// no "K"). A name without "-" is its own head with an empty tail.
std::string BuildDesignation_Cond(const std::string& model, const std::string& refrigerant, const std::string& brine,
                                  const std::string& option1, const std::string& version, std::string& option2,
                                  std::string& option3, const std::string& option4, const std::string& configuration);

// The designation of an evaporator or heat-pump model (circuit character, sea-water and
// refrigerant letters, pass part for more than 2 passes, LT part). Writes option 2 and, for the
// series QN with the configuration LT, clears the version.
std::string BuildDesignation_Evap(const std::string& series, const std::string& model, const std::string& refrigerant,
                                  const std::string& brine, const std::string& option1, std::string& version,
                                  std::string& option2, const std::string& option4, const std::string& configuration,
                                  vb::Single passes);

// Splits a model name into head, tail and suffix by its series: VQ names of 8 characters or more
// after the 7th (tail), QN names "A-B-C" as head "A-B" and suffix "C", others "A-B" as head "A"
// and suffix "B". A name without the parts its series has is its own head with empty tail and
// suffix (head and suffix are cleared first; the tail is written only for long VQ names).
void SplitModelName(const std::string& series, const std::string& model, std::string& tail, std::string& head,
                    std::string& suffix);

// "P" for the hydrocarbons R290, R1270, R600a, R600 and R1150, "A" for ammonia (the name "NH3", or
// a refrigerant of the fluid lists with code 48), "K" for carbon dioxide ("CO2", or code 5138), ""
// otherwise. Names compare exactly.
void GetRefrigerantLetter(std::string& letter, const std::string& refrigerant);
// "B" for the secondary fluid "Sea water" (exactly), "" otherwise.
void GetSeaWaterLetter(std::string& letter, const std::string& brine);

// ---------------------------------------------------------------------------------------------
// Page header and header cells

// GetStrings of the language file, then the fourteen header and customer keys from ProgramGlobals
// (UserInfo in its order, PgmName, PgmVersion, PgmDate, CustomerName, CustomerReference). A header
// key that the file holds as well is error 457 for the caller; the keys after it are not added.
void LoadHeaderStrings(LabelDictionary& labels, const std::string& path);

// The contact line of the page header: the contact name, then ", Tel " phone, ", Fax " fax and ", "
// e-mail, each only when given ("Tel ", "Fax " or the address alone at the start of the line).
std::string HeaderContactLine(LabelDictionary& labels);
// The company block of the page header: three lines joined by CR LF, laid out for the products
// version (CE: company / address zip city, country / contact; ASME: company - address / city, state
// zip / contact).
std::string HeaderCompanyBlock(LabelDictionary& labels);

// The page header of the current page: the header style, the company block, two empty paragraphs
// and, unless the document is built for the word-processor export, the logo draw/logo.jpg at 15.5 cm,
// 1.5 cm, 30 %. Its own errors are shown (routine "FillHeader") and it goes on with its next step.
void FillHeader(print::PrintPreview& vp, LabelDictionary& labels, vb::Integer exportToWord);

// `count` empty paragraphs (none for 0 or less).
void AddEmptyParagraphs(print::PrintPreview& vp, vb::Integer count = 1);

// "-" for an empty PED category, the exemption text for "PedExempt", the category otherwise.
std::string GetPEDText(const std::string& category, const std::string& exemptText);
// The not-approved text for the approval "NA"; with circuits the approval's designation
// (BuildModelDesignation); otherwise the approval itself.
std::string GetAsmeText(const std::string& series, const std::string& approval, const std::string& notApprovedText,
                        const std::string& circuits);

}  // namespace trelm
