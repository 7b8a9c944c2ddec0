// The text builders of the datasheets: table rows, value and unit cells, fluid names, pass texts,
// paragraphs and the page-header style.
#include <string>
#include <vector>

#include "mGenericUtility.h"
#include "mGenericUtility_Results.h"
#include "mPrintRoutine.h"
#include "print/print_preview.h"
#include "vb/convert.h"
#include "vb/error.h"

namespace trelm {

namespace {
// The largest number of cells a datasheet row has (the widest table has six columns).
constexpr std::size_t kMaxCells = 6;
}  // namespace

// The cells become one "|"-separated row, so {"Margin", "5", "%"} gives "Margin|5|%". An empty
// list raises an error before front() is reached, and so does a seventh cell.
std::string JoinTableRow(const std::vector<std::string>& cells) {
  if (cells.empty() || cells.size() > kMaxCells) vb::Raise(vb::err::WrongArgumentCount);
  std::string row = cells.front();
  for (std::size_t i = 1; i < cells.size(); ++i) row += "|" + cells[i];
  return row;
}

// Turns the engine's marker for a missing result into an empty value. Sum, Difference and Ratio
// pass that emptiness on, so arithmetic never mixes the marker with real numbers.
CellValue Available(vb::Single value) {
  if (value <= kNotAvailableLimit) return std::nullopt;
  return value;
}

// A zero divisor counts as a missing value, so the cell shows the no-value text and nothing is
// divided by zero.
CellValue Ratio(vb::Single k, CellValue a, CellValue b) {
  if (!a || !b || *b == 0) return std::nullopt;
  return ScaledRatio(k, *a, *b);
}

// One missing term makes the whole sum missing, since a partial sum would look like a real result.
// An empty list gives 0, not a missing value.
CellValue Sum(const std::vector<CellValue>& values) {
  vb::Single sum = 0;
  for (const CellValue& v : values) {
    if (!v) return std::nullopt;
    sum += *v;
  }
  return sum;
}

CellValue Difference(CellValue a, CellValue b) {
  if (!a || !b) return std::nullopt;
  return *a - *b;
}

std::string CountCell(CellValue value) {
  if (!value) return kNoValueCell;
  return FormatForDisplay(*value, "0");
}

std::string NumberText(CellValue value) {
  if (!value) return kNoValueCell;
  return vb::CStr(*value);
}

// Takes the pattern from the unit table entry of the active unit system. Use the overload below
// where a row needs fixed decimals.
std::string ValueCell(CellValue value, vb::Integer quantity) {
  return ValueCell(value, quantity, ProgramGlobals.UnitTable(ProgramGlobals.ActiveUnitSystem, quantity).DisplayFormat);
}

std::string ValueCell(CellValue value, vb::Integer quantity, const std::string& pattern) {
  // The limit is tested before the conversion because it applies to the unconverted value; a
  // converted marker could land above it and print as a number.
  if (!value || *value <= kNotAvailableLimit) return kNoValueCell;
  return FormatForDisplay(UnitCoversion(*value, -1, ProgramGlobals.ActiveUnitSystem, quantity), pattern);
}

std::string UnitCell(vb::Integer quantity) {
  return ProgramGlobals.UnitTable(ProgramGlobals.ActiveUnitSystem, quantity).Label;
}

// Only the chosen value is tested: if it is not available the cell shows no value, even when the
// other one is.
std::string FormatValueCell(bool useFirst, vb::Single first, vb::Single second, vb::Integer quantity) {
  return ValueCell(Available(useFirst ? first : second), quantity);
}

// A count of 1 leaves the text as it is; 2 gives "2 x " before it, and so does any other count
// with its own number.
std::string AppendCount(const std::string& text, vb::Integer count) {
  if (count == 1) return text;
  return std::to_string(count) + " x " + text;
}

std::string GetFluidDisplayName(vb::Integer fluidCode, vb::Single concentration, const OtherFluidData& otherFluid,
                                LabelDictionary& labels) {
  // A user-defined fluid prints its own name alone, without a label lookup or a concentration.
  if (otherFluid.InUse != 0) return otherFluid.Name;
  std::string name = labels.Item(std::to_string(fluidCode));
  // A negative concentration means there is none to print; 0 still adds a percentage to the name.
  if (concentration >= 0) name += " " + FormatForDisplay(concentration, "0.0") + " %";
  return name;
}

// Letter codes and pass codes lead to the same three labels. The comparison is case-sensitive, and
// any other configuration gives an empty text.
std::string GetPassText(const std::string& configuration, LabelDictionary& labels) {
  if (configuration == "M" || configuration == "1P") return labels.Item("1 pass");
  if (configuration == "T" || configuration == "2P") return labels.Item("2 passes");
  if (configuration == "C" || configuration == "4P") return labels.Item("4 passes");
  return "";
}

void WriteParagraph(print::PrintPreview& vp, const std::string& text, vb::Single indentCm, const std::string& fontName,
                    bool bold, bool italic, bool underline, vb::Single size) {
  vp.VpFontProperties().SetBold(bold).SetItalic(italic).SetSize(size).SetUnderline(underline).SetName(fontName);
  // The indent is added to the margin, so 2.54 cm moves the text 1440 twips to the right of it.
  // With 0 or less the left position is not touched and stays as an earlier call set it.
  if (indentCm > 0) {
    // 1440 twips to the inch, 2.54 cm to the inch.
    const vb::Single indentTwips = indentCm * 1440.0f / 2.54f;
    vp.VpTextLeft(vp.VpMargins(49) + indentTwips);
  }
  vp.VpParagraphText(text);
}

void SetHeaderStyle(print::PrintPreview& vp) {
  vp.VpAlignment(0);
  vp.VpFontProperties().SetItalic(true).SetBold(true).SetSize(8);
  vp.VpStyleStore().Add("Header", 7);
}

}  // namespace trelm
