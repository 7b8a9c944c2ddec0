#pragma once
// The document that the print-preview control builds, block by block, from the datasheets' calls:
// paragraphs, table rows, pictures and page breaks in the order written, with the text format each
// was written in, the named styles and the page set-up. The layout (layout.h) places it on A4 pages;
// the page painter, the RTF writer and the tests read it as it stands.
//
// Lengths are twips (1440 to the inch, 20 to the point), measured on the paper from its top-left
// corner unless a field says otherwise. Font sizes are points.
//
// Length texts (margins, picture places and sizes, table column widths) are a decimal number with
// "." as separator and a unit, with or without a blank before it: "cm", "mm", "in", "pt", or none for
// twips ("2 cm", "1.5cm", "720"). A text that does not read so is error 13 (type mismatch).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QImage;

namespace print {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerCm = kTwipsPerInch / 2.54;
inline constexpr double kTwipsPerPoint = 20.0;
// A4 portrait, 210 mm x 297 mm.
inline constexpr double kA4Width = 21.0 * kTwipsPerCm;
inline constexpr double kA4Height = 29.7 * kTwipsPerCm;

// The run-time errors of the print layer.
namespace err {
inline constexpr int NotOpen = 5;            // a writing operation on a document that is not open
inline constexpr int BadFormat = 13;         // a length or column format that does not read
inline constexpr int NoSuchCell = 9;         // a row or column the table does not have
inline constexpr int BadValue = 380;         // a property value outside its range
inline constexpr int FileNotFound = 53;      // a picture file that is not there
inline constexpr int NotAPicture = 481;      // a file that holds no picture
inline constexpr int PathNotFound = 76;      // a PDF or RTF file in a folder that does not exist
inline constexpr int FileAccess = 75;        // a PDF or RTF file that cannot be written
inline constexpr int PrinterError = 482;     // the printer cannot be reached
}  // namespace err

// A length text in twips; error 13 when it does not read.
double ParseLength(std::string_view text);
// A picture size: a length, or a per cent of the natural size ("30%"). Error 13 when neither.
struct PictureSize {
  bool Percent = false;
  double Value = 0;  // per cent, or twips
};
PictureSize ParsePictureSize(std::string_view text);

// How a paragraph or a table row is written: the format that holds at the moment of writing.
struct TextFormat {
  std::string FontName = "Arial";
  double Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int Alignment = 0;  // 0 left, 1 centred
  bool operator==(const TextFormat&) const = default;
};

struct Paragraph {
  std::string Text;  // lines separated by "\n" (a CR LF of the caller)
  TextFormat Format;
  double Left = 0;   // left edge of its lines on the paper
};

enum class CellAlign { Left, Right, Centre };

struct Column {
  CellAlign Align = CellAlign::Left;
  double Width = 0;
};
// A table format: entries joined by "|", each an alignment mark ("<" left, ">" right, "^" centred,
// "+" after it accepted and meaning nothing more) and a width length. The empty format is one column
// as wide as `textWidth`. Error 13 when an entry does not read.
std::vector<Column> ParseColumnFormat(std::string_view format, double textWidth);

struct Cell {
  std::string Text;
  bool Bold = false;
  int Span = 1;         // columns this cell covers (setting 17)
  bool Covered = false;  // lies under the span of a cell to its left
};

struct TableRow {
  std::vector<Column> Columns;  // the format this row was written with
  std::vector<Cell> Cells;      // one per column
  TextFormat Format;            // font of the row when it was added
  bool Shaded = false;          // setting 26: a light grey band (section headings)
  double TotalWidth() const;
};

struct Table {
  std::vector<TableRow> Rows;
};

// A picture as the control draws it: an image with its natural size.
class Picture {
 public:
  Picture();  // the empty picture: draws nothing
  // Loads a picture file: error 53 when it is missing, 481 when it holds no picture.
  static Picture FromFile(const std::string& path);
  // Takes an image already in memory (a null pointer or a null image is the empty picture).
  static Picture FromImage(std::shared_ptr<const QImage> image);
  bool Empty() const;
  // The natural size at the picture's own resolution (96 dots per inch when it states none).
  double NaturalWidth() const;
  double NaturalHeight() const;
  const QImage& Image() const;  // only when not Empty

 private:
  std::shared_ptr<const QImage> image_;
  double dpiX_ = 96, dpiY_ = 96;
};

struct PlacedPicture {
  Picture Image;
  double Left = 0, Top = 0, Width = 0, Height = 0;  // from the paper's top-left corner
};

struct PageSetup {
  double Width = kA4Width, Height = kA4Height;
  double MarginLeft = kTwipsPerInch, MarginTop = kTwipsPerInch;
  double MarginRight = kTwipsPerInch, MarginBottom = kTwipsPerInch;
  double TextWidth() const { return Width - MarginLeft - MarginRight; }
};

// One entry of the document in the order written.
struct Block {
  enum class Kind { Paragraph, TableRow, PageBreak, Picture };
  Kind What = Kind::Paragraph;
  int Index = 0;  // into Paragraphs or Pictures; into Tables for a row
  int Row = 0;    // the row's index in its table (from 0)
};

struct Document {
  std::vector<Block> Blocks;
  std::vector<Paragraph> Paragraphs;
  std::vector<Table> Tables;
  std::vector<PlacedPicture> Pictures;
  PageSetup Page;
  std::map<std::string, TextFormat> Styles;
  // The first blocks (paragraphs and pictures) are the page header, repeated at the top of every
  // page that the layout starts because the one before is full.
  int PageHeaderBlocks = 0;
  // Written below the repeated page header on every page the layout starts because the one before is
  // full (a sheet's title and model, which its first page has above its tables); empty text: none.
  Paragraph ContinuationHeading;
  // The page number at the foot of every page of a document of more than one page, right-aligned
  // in the bottom margin: the text with "%1" the page's number and "%2" the number of pages; empty
  // text: no numbers.
  std::string PageNumberText;
  TextFormat PageNumberFormat;

  const TableRow& RowOf(const Block& b) const { return Tables[b.Index].Rows[b.Row]; }
};

}  // namespace print
